// SampleSetDB: a stored sample set: a run of vials acquired with one sample set method.
#pragma once

#include "platform/framework/fields/FieldDefs.h"
#include "platform/framework/types/OraDate.h"
#include "platform/mfc/objects/CObject.h"
#include "platform/mfc/objects/CString.h"

class SqlCursor;

class SampleSetDB : public CObject {
    DECLARE_DYNCREATE(SampleSetDB)
public:
    SampleSetDB() = default;

    // Reads sample set `id` through `cursor`; 0 on success, nonzero when there is none.
    int Fetch(UINT id, SqlCursor& cursor);
    // The fields a listing shows: name, id and system configuration.
    static const FieldDefs& GetFieldDefs();
    virtual const FieldDefs* VGetFieldDefs() const { return &GetFieldDefs(); }
    // The sample set's system configuration; 0 when there is none.
    static UINT GetChromSysConfigId(UINT id);

    UINT m_id = 0;
    UINT m_projectId = 0;
    CString m_name;
    UINT m_setMethodId = 0;
    UINT m_chromSysConfigId = 0;
    OraDate m_acquired;
};
