// InjectionDB: a stored injection from a vial with its error log, and the look-ups from an
// injection id to the rows above it.
#pragma once

#include "platform/framework/fields/FieldDefs.h"
#include "platform/framework/types/OraDate.h"
#include "platform/mfc/collections/CObArray.h"
#include "platform/mfc/objects/CObject.h"
#include "platform/mfc/objects/CString.h"

class InjectionDB : public CObject {
    DECLARE_DYNCREATE(InjectionDB)
public:
    InjectionDB() = default;

    // Reads injection `id` with its error log; 0 on success, nonzero when there is none.
    int Fetch(UINT id);
    // The fields a listing shows: number, volume, run time and method set.
    static const FieldDefs& GetFieldDefs();
    virtual const FieldDefs* VGetFieldDefs() const { return &GetFieldDefs(); }

    // The injection's label: its number in its vial.
    CString Label() const;

    static UINT GetVialId(UINT id);
    static UINT GetSampleSetId(UINT id);
    static UINT GetSampleSetMethodId(UINT id);
    static UINT GetChromSysConfigId(UINT id);

    UINT m_id = 0;
    UINT m_vialId = 0;
    int m_injNo = 0;
    UINT m_instMethId = 0;
    double m_volume = 0.0;  // microlitres
    double m_runTime = 0.0; // minutes
    OraDate m_injected;
    CString m_methodSetName; // the method set of the acquisition
    CStringArray m_errorLog;
};
