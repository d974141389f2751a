// One edit on each kind of page of a demo report method's groups, applied with OK as a user applies it: the
// stored method changes by exactly that edit, and the next report shows it and nothing else.
#include "platform/datamodel/definitions/DrawDef2D.h"
#include "platform/datamodel/definitions/tables/DefTable.h"
#include "sheets/pages/list/PgOrderBy.h"
#include "sheets/pages/list/PgTable.h"
#include "sheets/pages/look/Pg2DScaling.h"
#include "sheets/pages/look/PgFont.h"
#include "sheets/pages/look/PgPen.h"
#include "tests/host/sheets/support/MethodSheets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <sstream>

using namespace zvr::test;

namespace {

constexpr const char* kMethod = "Chromatogram report";

// Controls of the pages, as the host's templates number them.
constexpr int kTableTitle = 16149, kTableTree = 16597, kTableAdd = 16943;
constexpr int kOrderTree = 16597, kOrderAdd = 16216;
constexpr int kXAuto = 16240, kXMax = 16626;
constexpr int kPenWidth = 16167, kTracePen = 16178; // the chromatogram's trace, pen 8
constexpr int kItalic = 16006;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// What the next report's text shows of an edit, from its text before.
using ReportCheck = std::function<void(const std::string& before, const std::string& after)>;

void Unchanged(const std::string& before, const std::string& after) {
    EXPECT_EQ(after, before);
}

// The first chromatogram's time scale runs to 5 minutes; nothing of the tables changed.
void TimeScaleTo5(const std::string& before, const std::string& after) {
    const std::vector<std::string> lines = Lines(after);
    const auto title = std::find(lines.begin(), lines.end(), "\"Time (min)\"\r");
    ASSERT_NE(title, lines.end());
    ASSERT_NE(title, lines.begin());
    EXPECT_EQ((title - 1)->substr((title - 1)->rfind('\t') + 1), "\"5.00\"\r");
    const size_t tables = after.find("\"Result name\""), tablesBefore = before.find("\"Result name\"");
    ASSERT_NE(tables, std::string::npos);
    ASSERT_NE(tablesBefore, std::string::npos);
    EXPECT_EQ(after.substr(tables), before.substr(tablesBefore));
}

// The heading of a peak table (the component summary has one of its own), after the table's corner cell.
bool IsPeakHeading(const std::string& line) {
    return line.rfind("\"\"\t\"Result name\"", 0) == 0 && line.find("\"Peak number\"") != std::string::npos;
}

// The peak tables gained a last column: its heading, and a cell at the end of each of their lines.
void StartTimeAppended(const std::string& before, const std::string& after) {
    const std::vector<std::string> was = Lines(before), is = Lines(after);
    ASSERT_EQ(is.size(), was.size());
    int headings = 0;
    for (size_t i = 0; i < is.size(); ++i) {
        if (is[i] == was[i])
            continue;
        const std::string old = was[i].substr(0, was[i].size() - 1); // without the line's \r
        EXPECT_EQ(is[i].rfind(old + "\t", 0), 0u) << was[i] << " became " << is[i];
        headings += is[i] == old + "\t\"Start time\"\r";
    }
    EXPECT_EQ(headings, std::count_if(was.begin(), was.end(), IsPeakHeading)) << "one heading a peak table";
}

// The cells of a line of the report's text.
std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::istringstream in(line.substr(0, line.find('\r')));
    for (std::string cell; std::getline(in, cell, '\t');)
        cells.push_back(cell);
    return cells;
}

bool IsDataRow(const std::string& line) {
    return line.size() > 1 && line[0] == '"' && std::isdigit(static_cast<unsigned char>(line[1]));
}

// The peaks come in the order of their names (a table whose peaks have none shows no name column), every
// peak still there.
void SortedByName(const std::string& before, const std::string& after) {
    std::vector<std::string> names;
    bool peaks = false;
    int nameColumn = -1;
    for (const std::string& line : Lines(after)) {
        const std::vector<std::string> cells = Cells(line);
        if (!cells.empty() && cells[0] == "\"Result name\"") {
            peaks = IsPeakHeading(line);
            const auto at = std::find(cells.begin(), cells.end(), "\"Name\"");
            nameColumn =
                at == cells.end() ? -1 : static_cast<int>(at - cells.begin()) + 1; // after the row's number
        } else if (peaks && IsDataRow(line)) {
            names.push_back(nameColumn < 0 ? "" : cells.at(static_cast<size_t>(nameColumn)));
        }
    }
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    const auto rows = [](const std::string& text) {
        const std::vector<std::string> lines = Lines(text);
        return std::count_if(lines.begin(), lines.end(), IsDataRow);
    };
    EXPECT_EQ(rows(after), rows(before));
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

struct Edit {
    const char* what;
    const char* defClass;
    CRuntimeClass* page;
    std::function<void(MethodSheets::Sheet&)> byHand;
    // The same edit made on the definition itself; null where the page makes what it adds.
    std::function<void(DrawDef&)> direct;
    ReportCheck report;
};

TEST(SheetChangeTest, EachKindOfPageChangesTheStoredMethodAndTheNextReportByItsEditAlone) {
    MethodSheets demo;
    const Edit edits[] = {
        {"a table's title", "DefTable", RUNTIME_CLASS(PgTable),
         [](MethodSheets::Sheet& s) { s.Type(kTableTitle, "Peaks found"); },
         [](DrawDef& d) { static_cast<DefTable&>(d).m_title = "Peaks found"; },
         [](const std::string& before, const std::string& after) {
             EXPECT_EQ(after, Replaced(before, "\"Peak results\"", "\"Peaks found\""));
         }},
        {"an axis limit", "DefChrom", RUNTIME_CLASS(Pg2DScaling),
         [](MethodSheets::Sheet& s) {
             s.Click(kXAuto);
             s.Type(kXMax, "5");
         },
         [](DrawDef& d) {
             auto& plot = static_cast<DrawDef2D&>(d);
             plot.m_xAuto = 0;
             plot.m_limits.right = 5;
         },
         TimeScaleTo5},
        {"a pen", "DefChrom", RUNTIME_CLASS(PgPen),
         [](MethodSheets::Sheet& s) {
             s.Click(kTracePen);
             s.Type(kPenWidth, "3");
         },
         [](DrawDef& d) {
             d.m_curPen = 8;
             static_cast<DrawDef2D&>(d).m_pens[8].lopnWidth.x = 3;
         },
         Unchanged},
        {"a font", "DefChrom", RUNTIME_CLASS(PgFont), [](MethodSheets::Sheet& s) { s.Click(kItalic); },
         [](DrawDef& d) { d.m_fonts[d.m_curFont].lfItalic = 1; }, Unchanged},
        {"a column from the field tree", "DefTable", RUNTIME_CLASS(PgTable),
         [](MethodSheets::Sheet& s) {
             ASSERT_TRUE(s.Select(kTableTree, "Peak", "Start time"));
             s.Click(kTableAdd);
         },
         nullptr, StartTimeAppended},
        {"a sort key from the field tree", "DefTable", RUNTIME_CLASS(PgOrderBy),
         [](MethodSheets::Sheet& s) {
             ASSERT_TRUE(s.Select(kOrderTree, "Peak", "Name"));
             s.Click(kOrderAdd);
         },
         nullptr, SortedByName},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        const int number = demo.FindGroup(kMethod, edit.defClass);
        ASSERT_NE(number, 0);
        const std::string before = demo.ReportText(kMethod);
        const std::vector<BYTE> expected =
            edit.direct ? demo.Archive(kMethod, number, edit.direct) : std::vector<BYTE>();
        {
            MethodSheets::Sheet sheet(kMethod, number);
            ASSERT_TRUE(sheet.ShowEveryPage());
            ASSERT_TRUE(sheet.Show(edit.page));
            edit.byHand(sheet);
            ASSERT_TRUE(sheet.PressOk());
        }
        if (edit.direct) {
            EXPECT_EQ(demo.Archive(kMethod), expected) << "the stored method differs by more than the edit";
        }
        edit.report(before, demo.ReportText(kMethod));
    }
}

} // namespace
