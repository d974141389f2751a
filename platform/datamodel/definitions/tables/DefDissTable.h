// DefDissTable: the definition of a dissolution table: a table definition whose time columns
// are made from the dissolution value field, one per sampling time.
//
// Archive (schema 1), after the DefTable part: the dissolution value field (a FieldDef
// object, or null).
#pragma once

#include "platform/datamodel/definitions/tables/DefTable.h"

#include <memory>

class DefDissTable : public DefTable {
    DECLARE_SERIAL(DefDissTable)
public:
    DefDissTable() : DefDissTable(nullptr) {}
    explicit DefDissTable(char const* name) : DefTable(name) {}
    DefDissTable(const DefDissTable& other);
    DefDissTable& operator=(const DefDissTable& other);

    void Serialize(CArchive& ar) override;

    std::unique_ptr<FieldDef> m_dissField; // the value each time column shows; null: none
};
