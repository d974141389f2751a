// Inst: one instrument of a system configuration or of a method: its name, kind, model,
// serial number, firmware, address, type code, acquisition mode, and its set-up record
// lists (MethodRecord). Which lists an instrument fills depends on its type.
// InstConfigs: the owning, ordered list of the instruments of a configuration or a method.
//
// Archive of an instrument (schema 1): its name, kind, model, serial number, firmware,
// address, type, mode and the seven record lists in declared order.
#pragma once

#include "platform/datamodel/methods/MethodRecord.h"

class Inst : public CObject {
    DECLARE_SERIAL(Inst)
public:
    Inst() = default;
    Inst(LPCTSTR name, int type, LPCTSTR model) : m_name(name), m_model(model), m_type(type) {}

    void Serialize(CArchive& ar) override;
    // The fields of an instrument: kind, model, serial number, firmware and address.
    static const FieldDefs& GetFieldDefs();
    virtual const FieldDefs* VGetFieldDefs() const { return &GetFieldDefs(); }

    CString m_name;
    CString m_kind; // what the instrument is, such as "Pump"
    CString m_model;
    CString m_serialNo;
    CString m_firmware;
    CString m_address;
    int m_type = 0;
    int m_mode = 0;           // acquisition mode of a mass-selective detector
    MethodRecords m_events;   // event lines; of a two-channel detector, its first channel's
    MethodRecords m_events2;  // its second channel's event lines, or a detector's threshold events
    MethodRecords m_gradient; // gradient lines
    MethodRecords m_ramps;    // temperature ramp lines
    MethodRecords m_ions;     // ion-monitor lines
    MethodRecords m_channels; // embedded channels, in order
    MethodRecords m_parts;    // detectors, injectors, inlets and columns, front before back
};

class InstConfigs : public MObArray {
public:
    InstConfigs() : MObArray(1, RUNTIME_CLASS(Inst)) {}
    Inst* GetAt(int i) const { return static_cast<Inst*>(MObArray::GetAt(i)); }
};

// The name an instrument is shown by: its name and, when it has one, its kind in brackets.
void GetInstName(const Inst* inst, CString& name);
