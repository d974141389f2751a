// Test helpers of the report engine: the host's strings on the resource chain, report groups
// made from their definitions, and the records and texts of page metafiles.
#pragma once

#include "platform/mfc/objects/CRect.h"
#include "platform/win32/metafile/EnhMetaFile.h"

#include <string>
#include <vector>

class DrawDef;
class GrpObjList;
class RgRepGen;
class RptGrp;

namespace zvr::test {

// Loads the host's resource file onto the chain for the whole test program.
void UseHostStrings();

// A text definition of that size, its fonts 10 points of Arial.
DrawDef* TextDef(const char* text, CSize size, int align = 0);
// Groups on new definitions, placed at `origin` with `size` (thousandths of an inch).
RptGrp* TextGroup(const char* text, CPoint origin, CSize size, int align = 0);
RptGrp* InfoGroup(int kind, const char* label, CPoint origin, CSize size, int labelPos = 0, int align = 0);
RptGrp* PageBreak(int height = 0);
RptGrp* LineGroup(int direction, CPoint origin, CSize size);

struct PageRecord {
    DWORD type = 0;
    std::vector<BYTE> bytes;
    LONG I32(size_t at) const;
    // Whether the record creates a pen (EMR_CREATEPEN, or EMR_EXTCREATEPEN for hairlines and
    // thin styled pens), and that pen's colour.
    bool CreatesPen() const { return type == EMR_CREATEPEN || type == EMR_EXTCREATEPEN; }
    COLORREF PenColour() const { return static_cast<COLORREF>(I32(type == EMR_EXTCREATEPEN ? 40 : 24)); }
};
std::vector<PageRecord> Records(HENHMETAFILE emf);
// The texts of the text records, in order.
std::vector<std::string> Texts(HENHMETAFILE emf);
// The text records' texts with the top of their bounds, in the metafile's device units, and
// the x of their reference point, in the page's logical units.
struct PlacedText {
    std::string text;
    LONG top;
    LONG x;
};
std::vector<PlacedText> PlacedTexts(HENHMETAFILE emf);

// The texts of `group` drawn once, at its own definition, into a screen metafile.
std::vector<std::string> DrawOnScreen(RptGrp& group);
// The texts of every page of a report named `name` whose body is `group` alone (which the report's
// method then owns); the report must succeed.
std::vector<std::string> PrintAlone(RgRepGen& gen, RptGrp* group, const char* name);
// The objects `group` lists, counted afresh with `gen` as its context, for the ids of class
// `dbClass`.
std::vector<UINT> Listed(RgRepGen& gen, GrpObjList& group, int dbClass, const std::vector<UINT>& ids);
// The messages of `gen`'s last report that hold `text`.
int CountInLog(RgRepGen& gen, const std::string& text);
// Whether `text` is one of `texts`.
bool Has(const std::vector<std::string>& texts, const std::string& text);

} // namespace zvr::test
