// The instruments of an instrument method and the records of their set-up.
//
// InstRecord: one record of an instrument's set-up: a line of its event, gradient, ramp or
// ion-monitor tables, or one of its channels, injectors, inlets, columns or detectors. Its
// record class (the instrument's own name for it, such as "MdlDEventLine") chooses its
// field list; the values are held as texts, so that a cleared value prints empty.
// InstRecords: an owning, ordered list of them.
//
// Inst: one instrument of a system configuration or of a method: its name, kind, model,
// serial number, firmware, address, type code, acquisition mode, and its set-up record
// lists. Which lists an instrument fills depends on its type.
// InstConfigs: the owning, ordered list of the instruments of a configuration or a method.
//
// Archives (schema 1): a record is its class, in-use flag and values; an instrument its
// name, kind, model, serial number, firmware, address, type, mode and the seven record
// lists in declared order.
#pragma once

#include "platform/framework/FieldDefs.h"
#include "platform/framework/MObArray.h"
#include "platform/mfc/CString.h"

#include <initializer_list>

class InstRecord : public CObject {
    DECLARE_SERIAL(InstRecord)
public:
    enum { ValueCount = 5 };

    InstRecord() = default;
    InstRecord(LPCTSTR recordClass, std::initializer_list<const char*> values, int inUse = 1);
    InstRecord(const InstRecord&) = default;
    InstRecord& operator=(const InstRecord&) = default;
    InstRecord* Clone() const { return new InstRecord(*this); }

    void Serialize(CArchive& ar) override;
    // The fields of a record class, in order; null for a class the data model does not know.
    static const FieldDefs* GetFieldDefs(LPCTSTR recordClass);
    const FieldDefs* Fields() const { return GetFieldDefs(m_class); }
    // The value of field `id`; empty when the record has no such field.
    CString Value(UINT id) const;
    // Empties field `id`.
    void Clear(UINT id);

    CString m_class;
    int m_inUse = 1;
    CString m_values[ValueCount];

private:
    int IndexOf(UINT id) const;
};

class InstRecords : public MObArray {
public:
    InstRecords() : MObArray(1, RUNTIME_CLASS(InstRecord)) {}

    InstRecord* GetAt(int i) const { return static_cast<InstRecord*>(MObArray::GetAt(i)); }
    // The `n`th record (from 0) of a record class; null when there is none.
    InstRecord* Find(LPCTSTR recordClass, int n) const;
};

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
    int m_mode = 0; // acquisition mode of a mass-selective detector
    InstRecords m_events;     // event lines; of a two-channel detector, its first channel's
    InstRecords m_events2;    // its second channel's event lines, or a detector's threshold events
    InstRecords m_gradient;   // gradient lines
    InstRecords m_ramps;      // temperature ramp lines
    InstRecords m_ions;       // ion-monitor lines
    InstRecords m_channels;   // embedded channels, in order
    InstRecords m_parts;      // detectors, injectors, inlets and columns, front before back
};

class InstConfigs : public MObArray {
public:
    InstConfigs() : MObArray(1, RUNTIME_CLASS(Inst)) {}
    Inst* GetAt(int i) const { return static_cast<Inst*>(MObArray::GetAt(i)); }
};

// The name an instrument is shown by: its name and, when it has one, its kind in brackets.
void GetInstName(const Inst* inst, CString& name);
