// MethodRecord: one record of a stored method: a line of an instrument's event, gradient,
// ramp or ion-monitor tables, one of its channels or parts, or a parameter set, event,
// limit, default value, group or region of a processing method. Its record class (the name
// the method gives it, such as "MdlDEventLine" or "IntEvent") chooses its field list; the
// values are held as texts, so that a cleared value prints empty. MethodRecords: an owning,
// ordered list of them.
//
// Archive (schema 2): the class, the in-use flag and six values, or one a field for a class with more
// fields (a pump's gradient line: seven). Schema 1 kept six values of every class.
#pragma once

#include "platform/framework/fields/FieldDefs.h"
#include "platform/framework/types/MObArray.h"
#include "platform/mfc/objects/CString.h"

#include <initializer_list>

class MethodRecord : public CObject {
    DECLARE_SERIAL(MethodRecord)
public:
    enum { ValueCount = 7 };

    MethodRecord() = default;
    MethodRecord(LPCTSTR recordClass, std::initializer_list<const char*> values, int inUse = 1);
    MethodRecord(const MethodRecord&) = default;
    MethodRecord& operator=(const MethodRecord&) = default;
    MethodRecord* Clone() const { return new MethodRecord(*this); }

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

class MethodRecords : public MObArray {
public:
    MethodRecords() : MObArray(1, RUNTIME_CLASS(MethodRecord)) {}
    // Copies hold copies of the records.
    MethodRecords(const MethodRecords& other) : MethodRecords() { AssignClones<MethodRecord>(other); }
    MethodRecords& operator=(const MethodRecords& other) {
        AssignClones<MethodRecord>(other);
        return *this;
    }

    MethodRecord* GetAt(int i) const { return static_cast<MethodRecord*>(MObArray::GetAt(i)); }
    // The `n`th record (from 0) of a record class; null when there is none.
    MethodRecord* Find(LPCTSTR recordClass, int n) const;
    // The class of the first record; empty for an empty list.
    CString RecordClass() const;
};
