// ChromSysConfig: a chromatographic system configuration, the instruments a sample set ran
// on, in order; ChromSysConfigDB is one read from the database.
#pragma once

#include "platform/datamodel/methods/InstConfig.h"
#include "platform/framework/fields/FieldDefs.h"
#include "platform/framework/types/MObArray.h"
#include "platform/mfc/objects/CObject.h"
#include "platform/mfc/objects/CString.h"

class ChromSysConfig : public CObject {
    DECLARE_DYNCREATE(ChromSysConfig)
public:
    ChromSysConfig() = default;

    // Reads configuration `id` with its instruments; 0 on success, nonzero when there is none.
    int Fetch(UINT id);
    // The fields of a configuration: name, description and creation.
    static const FieldDefs& GetFieldDefs();
    virtual const FieldDefs* VGetFieldDefs() const { return &GetFieldDefs(); }

    UINT m_id = 0;
    CString m_name;
    CString m_description;
    CString m_created;
    InstConfigs m_insts;
};

class ChromSysConfigDB : public ChromSysConfig {
    DECLARE_DYNCREATE(ChromSysConfigDB)
public:
    ChromSysConfigDB() = default;
    ChromSysConfigDB(LPCTSTR name, LPCTSTR description) {
        m_name = name;
        m_description = description;
    }
};
