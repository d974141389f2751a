// RptGrpList: the report-group lists that the table, summary, order-by and legend pages
// exchange through the clipboard and by dragging. Each is one object array written with the
// framework's object-array serialisation into an archive with a 4096-byte buffer; a reader
// keeps only the elements of the list's own exact class.
#pragma once

#include "platform/mfc/objects/CObject.h"

class CFile;
class CObArray;
class MObArray;

class RptGrpList {
public:
    enum Kind { Columns = 0, ColumnSummaries = 1, Order = 2, Legend = 3, KindCount = 4 };

    // The registered name of the kind's clipboard format ("Rpt Grp Column List" ...).
    static LPCTSTR FormatName(Kind kind);
    // The kind's clipboard format, registered on first use.
    static UINT Format(Kind kind);
    // The class of the kind's elements: FieldCol, SumDef, FieldOrder or FieldSum.
    static const CRuntimeClass* ElementClass(Kind kind);

    // Writes the items as one list into the file.
    static void Write(CFile& file, const CObArray& items);
    // Reads one list from the file and appends to `items` the elements of the kind's exact
    // class, which `items` then holds; the others are freed. FALSE for a damaged or cut
    // list, of which nothing is kept.
    static BOOL Read(CFile& file, Kind kind, MObArray& items);
};
