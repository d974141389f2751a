// InstStatus: one status record of an instrument as it last reported it: the type code of
// the instrument and a record whose class names its fields (such as "InstStatusMdlT").
// InstStatuses: an owning, ordered list of them. NamedValue: one field of a record and the
// number it held.
#pragma once

#include "platform/datamodel/methods/MethodRecord.h"
#include "platform/framework/types/Missing.h"

class InstStatus : public MethodRecord {
    DECLARE_DYNCREATE(InstStatus)
public:
    InstStatus() = default;
    InstStatus(int type, LPCTSTR recordClass, std::initializer_list<const char*> values)
        : MethodRecord(recordClass, values), m_type(type) {}

    int m_type = 0;
};

class InstStatuses : public MObArray {
public:
    InstStatuses() : MObArray(1, RUNTIME_CLASS(InstStatus)) {}
    InstStatus* GetAt(int i) const { return static_cast<InstStatus*>(MObArray::GetAt(i)); }
};

class NamedValue : public CObject {
    DECLARE_DYNAMIC(NamedValue)
public:
    // Field `id` of `fields` and its value in `record`; a value that is empty or no number
    // is missing (-50000).
    NamedValue(const FieldDefs& fields, UINT id, const MethodRecord& record);
    NamedValue(const NamedValue&) = default;
    NamedValue* Clone() const { return new NamedValue(*this); }

    FieldDef m_field;
    double m_value = kMissing;
};
