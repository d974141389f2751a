// LegendRows: the rows that a plot's legend fields read for many objects, in one row query, so
// that each object's legend line is made without a query of its own.
#pragma once

#include "platform/datamodel/storage/RowArray.h"
#include "platform/framework/fields/FieldDef.h"
#include "platform/framework/fields/FieldDefs.h"
#include "platform/framework/types/Ids.h"

#include <unordered_map>
#include <unordered_set>
#include <utility>

class LegendRows {
public:
    // Reads the values of `wanted`, which it lays out for the rows (SqlHelper::FigureOffsets), for
    // the objects `ids` of database class `dbClass`; id 0 names none.
    LegendRows(const Ids& ids, int dbClass, FieldDefPtrs& wanted);
    LegendRows(const LegendRows&) = delete;
    LegendRows& operator=(const LegendRows&) = delete;

    // Whether the rows of object `id` were read.
    bool Holds(UINT id) const { return m_asked.count(id) > 0; }
    // The first row of object `id`, or null; `found` is its number of rows.
    const void* First(UINT id, int& found) const;

private:
    FieldDef m_key; // the object's id, after the wanted fields in each row
    RowArray m_rows;
    std::unordered_set<UINT> m_asked;
    std::unordered_map<UINT, std::pair<const void*, int>> m_byId;
};
