// The field catalogue kept in the database (tables fieldcatalog, fieldenum, fieldview):
// for each field id its table, column, type, caption, unit, format and enumeration, and
// the database classes whose reports may show it.
#pragma once

#include "platform/framework/database/SqlConnection.h"
#include "platform/framework/fields/FieldDefs.h"

#include <vector>

class FieldCatalog {
public:
    // Appends the fields of `table` (every field when null; the name in any case), in id
    // order, with their enumerations and without a place in any record. The catalogue
    // spells table names as the field tree matches them: "SampleSet", "Peak". 0, or the cursor's failure.
    static int Load(SqlConnection* connection, LPCTSTR table, FieldDefs& fields);
    // Appends the fields that reports of database class `dbClass` may show, in id order.
    static int LoadViewable(SqlConnection* connection, int dbClass, FieldDefs& fields);
    // Writes (or replaces) a field with its enumeration and the classes that may show it.
    // Not committed.
    static int Store(SqlConnection* connection, const FieldDef& field, const std::vector<int>& viewableIn);
};
