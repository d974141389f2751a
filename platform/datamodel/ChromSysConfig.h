// ChromSysConfig: a chromatographic system configuration, the instruments a sample set ran
// on; ChromSysConfigDB is one read from the database. Inst: one instrument of a
// configuration, InstConfigs the configuration's owning list of them, in order.
#pragma once

#include "platform/framework/FieldDefs.h"
#include "platform/framework/MObArray.h"
#include "platform/mfc/CObject.h"
#include "platform/mfc/CString.h"

class Inst : public CObject {
    DECLARE_DYNCREATE(Inst)
public:
    Inst() = default;
    // The fields of an instrument: type, model, serial number, firmware and address.
    static const FieldDefs& GetFieldDefs();
    virtual const FieldDefs* VGetFieldDefs() const { return &GetFieldDefs(); }

    CString m_type;
    CString m_name;
    CString m_model;
    CString m_serialNo;
    CString m_firmware;
    CString m_address;
};

class InstConfigs : public MObArray {
public:
    InstConfigs() : MObArray(1, RUNTIME_CLASS(Inst)) {}
    Inst* GetAt(int i) const { return static_cast<Inst*>(MObArray::GetAt(i)); }
};

// The name an instrument is shown by: its name and, when it has one, its type in brackets.
void GetInstName(const Inst* inst, CString& name);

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
