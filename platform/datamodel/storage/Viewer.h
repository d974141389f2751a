// Viewer: the row query. For a list of ids of one database class it reads the wanted
// fields, from whichever tables they live in, into one row record per database row.
#pragma once

#include "platform/datamodel/storage/RowArray.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/framework/types/IdentDates.h"
#include "platform/framework/types/Ids.h"

class Viewer {
public:
    // Appends to `rows` one record per row of the class's objects `ids` joined with the
    // tables of the wanted fields, laid out by SqlHelper::FigureOffsets(wanted), ordered by
    // `orderBy` (a FieldOrder may ask for descending order) and then by the position of
    // the id in `ids`. Fields without a known table and column stay missing in the
    // records. `flags` is reserved. 0 on success, nonzero when the query failed (the
    // reason is on the message board).
    static int Apply(FieldDefPtrs& wanted, int dbClass, const Ids& ids, FieldDefPtrs& orderBy, RowArray& rows,
                     int flags);
    // The same for library spectra, identified by id and date.
    static int Apply(FieldDefPtrs& wanted, int dbClass, const IdentDates& ids, FieldDefPtrs& orderBy,
                     RowArray& rows, int flags);
    // Whether the rows of the class's objects reach the table of any of the wanted fields, so that
    // Apply on ids of the class finds their values; fields without a table are left aside, and
    // wanted fields of which none names a table are reached from any class.
    static bool Reaches(int dbClass, const FieldDefPtrs& wanted);
};
