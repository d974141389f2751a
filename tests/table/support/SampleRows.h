// Test helpers of the table engine: host rows of a small peak table with the fields that
// describe them, a drawable filled with such rows, and measuring and reading back drawings.
#pragma once

#include "platform/framework/fields/FieldDefs.h"
#include "platform/mfc/drawing/CDC.h"
#include "table/drawing/TableDrawable.h"
#include "tests/graphics/support/MetafileRecords.h"

#include <string>
#include <vector>

namespace zvr::test {

struct SampleRow {
    int number = 0;
    CString name;
    double retTime = 0.0;
    double area = 0.0;
    double pctArea = 0.0;
    int integrated = 1; // a boolean: 0, 1, or anything else for a damaged value
};

// Field ids of the sample rows' members.
enum SampleField : UINT { FNumber = 1, FName = 2, FRetTime = 3, FArea = 4, FPctArea = 5, FIntegrated = 6 };

// The fields of SampleRow: number, name, retention time (min, 3 decimals), area
// (uV*sec, 0 decimals), % area (2 decimals), integrated (a boolean).
const FieldDefs& SampleFields();

// `count` rows of a regular pattern: peak i is "Peak i" at 0.5 + i / 4 minutes.
std::vector<SampleRow> MakeRows(int count);

// A DC of the fixed 96-per-inch screen.
struct ScreenDC : CDC {
    ScreenDC() { CreateCompatibleDC(nullptr); }
};

// The width of a text in font `font` of the definition.
int TextWidth(CDC& dc, const DefTable& def, int font, const CString& text);

// The non-empty texts a metafile drew, in order.
std::vector<std::string> Texts(const std::vector<EmfRec>& records);

// Puts the rows into the table with one column per field (the boolean left out unless asked).
void Fill(TableDrawable& table, std::vector<SampleRow>& rows, bool withBoolean = false);

} // namespace zvr::test
