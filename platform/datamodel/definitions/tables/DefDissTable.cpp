/*
 * Copies and archives a dissolution table definition, which owns one field beyond its DefTable
 * part. The base part is handled first throughout, and copies clone the field, so two definitions
 * do not share one.
 */
#include "platform/datamodel/definitions/tables/DefDissTable.h"

#include "platform/mfc/objects/CArchive.h"

IMPLEMENT_SERIAL(DefDissTable, DefTable, DrawDef::Schema)

DefDissTable::DefDissTable(const DefDissTable& other)
    : DefTable(other), m_dissField(other.m_dissField ? other.m_dissField->Clone() : nullptr) {}

DefDissTable& DefDissTable::operator=(const DefDissTable& other) {
    if (this != &other) {
        DefTable::operator=(other);
        m_dissField.reset(other.m_dissField ? other.m_dissField->Clone() : nullptr);
    }
    return *this;
}

void DefDissTable::Serialize(CArchive& ar) {
    DefTable::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<const CObject*>(m_dissField.get());
        return;
    }
    std::unique_ptr<CObject> field(ar.ReadOwnedObject(RUNTIME_CLASS(FieldDef)));
    // Reached only on loading; a null read clears the field held before.
    m_dissField.reset(static_cast<FieldDef*>(field.release()));
}
