// SqlHelper: row layouts of field lists, and the tables behind database classes.
#pragma once

#include "platform/framework/fields/FieldDefs.h"
#include "platform/framework/types/IdentDates.h"
#include "platform/framework/types/Ids.h"

// Database classes: what a list of ids refers to.
enum DbClass {
    DbNone = 0,
    DbVial = 2,
    DbChromatogram = 3,
    DbResult = 4,
    DbCalCurve = 6,
    DbPeakGPC = 7,
    DbMethod = 17,
    DbSampleSet = 18,
    DbInjection = 20,
    DbResultSet = 21,
    DbLibrary = 22,
    DbUVLibSpectrum = 23,
    DbMSLibSpectrum = 24
};

class SqlHelper {
public:
    // Text fields held as a CString member (type 9) take this many bytes in a row record.
    static constexpr int RowTextSize = 256;

    // Lays the fields out one after another in a row record, each at an offset aligned to
    // its size (up to 8), and returns the record's size. A text member field (type 9)
    // becomes a text field (type 5) of RowTextSize bytes, since records are plain bytes.
    static int FigureOffsets(FieldDefPtrs& fields);
    // "table.id" of a class's own table; empty for a class without one.
    static CString ClassToTableCol(int dbClass);
    // The table of a class, as the database names it ("zelvar.library"); empty when none.
    static CString ClassTable(int dbClass);
    // Whether any field comes from `table` (compared without case).
    static BOOL HasSpecificFields(const FieldDefPtrs& fields, LPCTSTR table);
    // Whether any field carries a summary function (a legend field's or a column's).
    static BOOL HasSumFuncs(const FieldDefPtrs& fields);
    // The ids as a JSON array, bound as one parameter and opened as a table by SqlDialect::IdList;
    // with dates, as [id, "date"] pairs.
    static CString JsonIds(const Ids& ids);
    static CString JsonIds(const IdentDates& ids);
    // What a message calls the stored value of a peak's column: "the area of peak 3 of result 1",
    // the same wherever the peak is read, so that the report tells a value once.
    static CString PeakValue(const CString& column, int peakNumber, UINT resultId);
};
