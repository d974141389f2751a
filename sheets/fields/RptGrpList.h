// RptGrpList: the report-group lists that the table, summary, order-by and legend pages
// exchange through the clipboard and by dragging. Each is one object array written with the
// framework's object-array serialisation into an archive with a 4096-byte buffer; a reader
// keeps only the elements of the list's own exact class.
#pragma once

#include "platform/mfc/objects/CObject.h"

class CFile;
class CObArray;
class COleDataObject;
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

    // Whether the data offers the kind's format.
    static BOOL Offers(COleDataObject& data, Kind kind);
    // Reads the kind's list from dropped or pasted data as Read does; FALSE when the data
    // does not offer the format or the list is damaged.
    static BOOL Read(COleDataObject& data, Kind kind, MObArray& items);
    // Reads the kind's list from the clipboard; FALSE when it holds none.
    static BOOL Paste(Kind kind, MObArray& items);
    // Puts the items on the clipboard as the kind's list; FALSE when the clipboard is busy.
    static BOOL Copy(const CObArray& items, Kind kind);
};
