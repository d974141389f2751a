// TableDrawInfo: the cell decisions (texts and fonts of faulted and highlighted cells, text
// colours, heading and corner colours), the pages of a printed table (rows per page, column
// blocks with repeated headings, the print title, pages asked for out of order, the end), the
// corner's icon and the check-box cell printed through MBitmap.
#include "platform/mfc/drawing/CDC.h"
#include "platform/mfc/drawing/CGdiObject.h"
#include "platform/mfc/drawing/CPrintInfo.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "table/drawing/CheckBoxCell.h"
#include "tests/graphics/support/MetafileRecords.h"
#include "tests/graphics/support/RasterTarget.h"
#include "tests/graphics/support/TestIcon.h"
#include "tests/table/support/SampleRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

using namespace zvr::test;

namespace {

// Faults the area of the second row and highlights the name of the third.
class MarkedInfo : public TableDrawInfo {
public:
    using TableDrawInfo::TableDrawInfo;
    BOOL IsDataFaulted(RowDef* row, ColDef* column) override {
        return row->m_index == 1 && column->GetFieldId() == FArea;
    }
    BOOL IsDataHighlighted(const CellDef& cell) override {
        return cell.m_row->m_index == 2 && cell.m_col->GetFieldId() == FName;
    }
};

// Over a long column: faults row 5,000 and highlights row 7,000 of every column; the cells may be
// asked from several threads when `threads`.
class LongMarkedInfo : public TableDrawInfo {
public:
    LongMarkedInfo(TableDrawable* drawable, bool threads) : TableDrawInfo(drawable), m_threads(threads) {}
    BOOL IsDataFaulted(RowDef* row, ColDef*) override { return row->m_index == 5000; }
    BOOL IsDataHighlighted(const CellDef& cell) override { return cell.m_row->m_index == 7000; }

protected:
    bool CellQueriesOnThreads() const override { return m_threads; }

private:
    const bool m_threads;
};

// Each drawn text with the text colour in force when it was drawn.
std::multimap<std::string, COLORREF> TextColours(const std::vector<EmfRec>& records) {
    std::multimap<std::string, COLORREF> out;
    COLORREF colour = 0;
    for (const EmfRec& r : records) {
        if (r.type == EMR_SETTEXTCOLOR) {
            colour = COLORREF(r.I32(8));
        } else if (r.type == EMR_EXTTEXTOUTW && !r.Text().empty()) {
            out.emplace(r.Text(), colour);
        }
    }
    return out;
}

} // namespace

TEST(TableDrawInfoTest, FaultedAndHighlightedCellsAreMeasuredInTheirFonts) {
    std::vector<SampleRow> rows = MakeRows(3);
    rows[0].name = "MMMM";
    rows[1].name = "ab";
    rows[2].name = "MMMM"; // highlighted: the bold font 4
    rows[0].area = 1.0;
    rows[1].area = 5.0; // faulted: font 3, made large
    rows[2].area = 3.0;
    TableDrawable table;
    Fill(table, rows);
    MarkedInfo marked(&table);
    table.SetDrawInfo(&marked);
    DefTable& def = *table.GetDefTable();
    for (int font : {DefTable::FontFaulted, DefTable::FontHighlighted}) {
        LOGFONT large = def.m_fonts[font];
        large.lfHeight = 30;
        def.SetLogFont(large, font);
    }

    ScreenDC dc;
    CFontPenInfo info(&dc, &def, CSize(0, 0), CSize(0, 0), CSize(0, 0));
    EXPECT_EQ(marked.GetMaxColumnDataWidth(&dc, table.FindColDefFromFieldId(FName), info),
              TextWidth(dc, def, DefTable::FontHighlighted, "MMMM"));
    EXPECT_GT(TextWidth(dc, def, DefTable::FontHighlighted, "MMMM"),
              TextWidth(dc, def, DefTable::FontData, "MMMM"));
    EXPECT_EQ(marked.GetMaxColumnDataWidth(&dc, table.FindColDefFromFieldId(FArea), info),
              TextWidth(dc, def, DefTable::FontFaulted, "5"));

    TableDrawable empty;
    empty.SetCols(&SampleFields());
    CFontPenInfo emptyInfo(&dc, empty.GetDefTable(), CSize(0, 0), CSize(0, 0), CSize(0, 0));
    EXPECT_EQ(empty.GetDrawInfo()->GetMaxColumnDataWidth(&dc, empty.GetCol(1), emptyInfo), 0);
}

TEST(TableDrawInfoTest, LongColumnsMeasureAlikeOnOneThreadAndOnMany) {
    std::vector<SampleRow> rows = MakeRows(10000);
    for (SampleRow& row : rows)
        row.name = "ab";
    rows[9999].name = "MMMMMM"; // the widest in the data font, in the last thread's part
    rows[5000].name = "MMM";    // faulted: large
    rows[7000].name = "MMMM";   // highlighted: larger
    ScreenDC dc;
    for (const bool threads : {false, true}) {
        SCOPED_TRACE(threads ? "threads" : "one thread");
        TableDrawable table;
        Fill(table, rows);
        LongMarkedInfo marked(&table, threads);
        table.SetDrawInfo(&marked);
        DefTable& def = *table.GetDefTable();
        for (const auto& [font, height] :
             {std::pair{DefTable::FontFaulted, 30}, {DefTable::FontHighlighted, 40}}) {
            LOGFONT large = def.m_fonts[font];
            large.lfHeight = height;
            def.SetLogFont(large, font);
        }
        CFontPenInfo info(&dc, &def, CSize(0, 0), CSize(0, 0), CSize(0, 0));
        const int widest = std::max({TextWidth(dc, def, DefTable::FontData, "MMMMMM"),
                                     TextWidth(dc, def, DefTable::FontFaulted, "MMM"),
                                     TextWidth(dc, def, DefTable::FontHighlighted, "MMMM")});
        EXPECT_EQ(marked.GetMaxColumnDataWidth(&dc, table.FindColDefFromFieldId(FName), info), widest);
        EXPECT_GT(widest, TextWidth(dc, def, DefTable::FontData, "MMMMMM"));

        // The fonts are selected as a pass down the column selects them: the data font, the
        // faulted, the data, the highlighted, the data, then the one before.
        MetafileCapture capture;
        CFontPenInfo recorded(&capture.dc(), &def, CSize(0, 0), CSize(0, 0), CSize(0, 0));
        marked.GetMaxColumnDataWidth(&capture.dc(), table.FindColDefFromFieldId(FName), recorded);
        EXPECT_EQ(OfType(capture.Finish(), EMR_SELECTOBJECT).size(), 6u);

        rows[7000].name = "ab"; // the table reads the rows themselves
        EXPECT_EQ(marked.GetMaxColumnDataWidth(&dc, table.FindColDefFromFieldId(FName), info),
                  std::max(TextWidth(dc, def, DefTable::FontData, "MMMMMM"),
                           TextWidth(dc, def, DefTable::FontFaulted, "MMM")));
        rows[7000].name = "MMMM";
    }
}

TEST(TableDrawInfoTest, TextColoursOfHeadingsDataAndFaults) {
    std::vector<SampleRow> rows = MakeRows(3);
    rows[1].area = 5.0;
    TableDrawable table;
    Fill(table, rows);
    MarkedInfo marked(&table);
    table.SetDrawInfo(&marked);
    DefTable& def = *table.GetDefTable();
    def.SetFontColor(DefTable::FontHeadings, RGB(0, 0, 120));
    def.SetFontColor(DefTable::FontData, RGB(10, 10, 10));
    def.SetFontColor(DefTable::FontFaulted, RGB(200, 0, 0));
    MetafileCapture capture;
    CRect rect(0, 0, 3000, 3000);
    CRect cells(0, 0, 0, 2);
    table.Draw(&capture.dc(), rect, cells, 0, 0, 0);
    const auto colours = TextColours(capture.Finish());
    EXPECT_EQ(colours.find("Name")->second, RGB(0, 0, 120));
    EXPECT_EQ(colours.find("Peak 1")->second, RGB(10, 10, 10));
    EXPECT_EQ(colours.find("5")->second, RGB(200, 0, 0)); // the faulted area
    EXPECT_EQ(colours.find("Peak 3")->second, RGB(10, 10, 10));
    EXPECT_EQ(colours.find("3")->second, RGB(0, 0, 120)); // a row heading
}

TEST(TableDrawInfoTest, CornerHeadingsAndBackgroundColours) {
    std::vector<SampleRow> rows = MakeRows(3);
    struct Case {
        int sysHead;
        COLORREF expected;
    };
    for (const Case& c : {Case{0, RGB(200, 220, 240)}, Case{1, GetSysColor(COLOR_WINDOW)}}) {
        TableDrawable table;
        Fill(table, rows);
        DefTable& def = *table.GetDefTable();
        def.m_sysHeadColor = c.sysHead;
        def.m_headColor = RGB(200, 220, 240);
        def.m_sysBkColor = 0;
        def.m_bkColor = RGB(250, 250, 200);
        RasterTarget raster(600, 200);
        raster.dc().FillSolidRect(0, 0, 600, 200, RGB(255, 255, 255));
        CRect rect(0, 0, 600, 200);
        CRect cells(0, 0, 0, 2);
        table.Draw(&raster.dc(), rect, cells, 0, 0, 0);
        const auto pixel = [&](int x, int y) {
            const uint32_t p = raster.Pixels()[y * 600 + x];
            return RGB(p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF);
        };
        const int head = table.HeadHeight() > 0 ? table.HeadHeight() : 20;
        (void)head;
        ScreenDC dc;
        table.CalcColSize(&dc);
        EXPECT_EQ(pixel(table.RowHeadWidth() / 2, 4), c.expected) << "corner";
        EXPECT_EQ(pixel(table.RowHeadWidth() + 4, 4), c.expected) << "column headings";
        EXPECT_EQ(pixel(4, table.HeadHeight() + table.RowHeight() / 2), c.expected) << "row headings";
        EXPECT_EQ(pixel(table.RowHeadWidth() + 4, table.HeadHeight() + 3), RGB(250, 250, 200)) << "data";
    }
}

namespace {

constexpr COLORREF kCornerColour = RGB(200, 220, 240);
constexpr COLORREF kIconRed = RGB(200, 0, 0);

// A table whose corner has its own colour, and the corner icon on the resource chain: its left half red,
// its right half clear.
class CornerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Fill(table, rows);
        table.GetDefTable()->m_sysHeadColor = 0;
        table.GetDefTable()->m_headColor = kCornerColour;
        const auto leftHalfRed = [](int size, int x, int) { return x < size / 2 ? kIconRed : kClearPixel; };
        ResourceGetModule(icons)->AddBinary(RT_ICON, 4118, IcoFile({32}, leftHalfRed));
        ResourceAddToChain(icons);
    }
    void TearDown() override { ResourceFreeModule(icons); }

    // The bitmap blits of the corner as "x,y cx*cy rop" that printing does not draw: the icon's.
    std::vector<std::string> IconBlits(int mapMode, const CRect& rect) {
        const auto blits = [&](BOOL printing) {
            MetafileCapture capture;
            capture.dc().SetMapMode(mapMode);
            capture.dc().m_bPrinting = printing;
            info.DrawCorner(&capture.dc(), rect);
            std::vector<std::string> out;
            for (const EmfRec& r : capture.Finish()) {
                const bool dib = r.type == EMR_STRETCHDIBITS;
                if (dib || r.type == EMR_BITBLT || r.type == EMR_STRETCHBLT) {
                    const int size = dib ? 72 : 32, rop = dib ? 68 : 40;
                    out.push_back(std::to_string(r.I32(24)) + "," + std::to_string(r.I32(28)) + " " +
                                  std::to_string(r.I32(size)) + "*" + std::to_string(r.I32(size + 4)) + " " +
                                  std::to_string(r.I32(rop)));
                }
            }
            return out;
        };
        const std::vector<std::string> printed = blits(TRUE), shown = blits(FALSE);
        if (shown.size() < printed.size() || !std::equal(printed.begin(), printed.end(), shown.begin())) {
            ADD_FAILURE() << "the screen's corner lacks what the printed one draws";
            return {};
        }
        return std::vector<std::string>(shown.begin() + std::ptrdiff_t(printed.size()), shown.end());
    }

    std::vector<SampleRow> rows = MakeRows(1);
    TableDrawable table;
    TableDrawInfo info{&table};
    HINSTANCE icons = ResourceCreateModule("corner icon");
};

} // namespace

TEST_F(CornerTest, TheIconSitsCentredOrShrunkOnScreenOnly) {
    const std::string andRop = std::to_string(SRCAND), invertRop = std::to_string(SRCINVERT),
                      copyRop = std::to_string(SRCCOPY);
    struct Case {
        int mapMode;
        CRect rect;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {MM_TEXT, CRect(10, 20, 50, 60), {"14,24 32*32 " + andRop, "14,24 32*32 " + invertRop}},
        {MM_TEXT, CRect(0, 0, 20, 20), {"2,2 16*16 " + copyRop}},
        {MM_TEXT, CRect(0, 0, 40, 20), {"12,2 16*16 " + copyRop}},
        {MM_ANISOTROPIC, CRect(0, 0, 20, 33), {"2,8 16*16 " + copyRop}},
        {MM_LOMETRIC, CRect(0, 0, 20, 20), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IconBlits(c.mapMode, c.rect), c.expected) << c.mapMode << " " << c.rect.Width();
    }
}

TEST_F(CornerTest, TheIconsPixelsReachTheScreen) {
    RasterTarget raster(80, 40);
    info.DrawCorner(&raster.dc(), CRect(0, 0, 40, 40));
    info.DrawCorner(&raster.dc(), CRect(40, 0, 60, 20));
    const auto pixel = [&](int x, int y) {
        const uint32_t p = raster.Pixels()[y * 80 + x];
        return RGB(p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF);
    };
    EXPECT_EQ(pixel(4, 4), kIconRed);
    EXPECT_EQ(pixel(19, 35), kIconRed);
    EXPECT_EQ(pixel(20, 20), kCornerColour);
    EXPECT_EQ(pixel(42 + 1, 10), kIconRed);
    EXPECT_EQ(pixel(42 + 12, 10), kCornerColour);
}

namespace {

// Prints the table page after page as a host would; the texts of each page.
std::vector<std::vector<std::string>> PrintAll(TableDrawable& table, CRect page, UINT limit = 50) {
    std::vector<std::vector<std::string>> pages;
    ScreenDC reference;
    table.OnBeginPrinting(&reference, nullptr);
    CPrintInfo info;
    info.m_rectDraw = page;
    for (info.m_nCurPage = 1; info.m_bContinuePrinting && info.m_nCurPage <= limit; ++info.m_nCurPage) {
        MetafileCapture capture;
        table.OnPrint(&capture.dc(), &info);
        pages.push_back(Texts(capture.Finish()));
    }
    table.OnEndPrinting(&reference, nullptr);
    return pages;
}

size_t Count(const std::vector<std::string>& texts, const std::string& text) {
    return size_t(std::count(texts.begin(), texts.end(), text));
}

class TablePrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        Fill(table, rows);
        table.CalcColSize(&dc);
        frame = table.GetDefTable()->GetPenWidth(&dc, DefTable::PenFrame);
        blockWidth = frame + table.RowHeadWidth() + table.TotalColWidth();
    }
    // A page as wide as one block that holds `rowsPerPage` rows under the headings.
    CRect Page(int rowsPerPage, int width = 0) const {
        return CRect(0, 0, width ? width : blockWidth + 10,
                     table.HeadHeight() + frame + rowsPerPage * table.RowHeight() + table.RowHeight() / 2);
    }

    std::vector<SampleRow> rows = MakeRows(25);
    TableDrawable table;
    ScreenDC dc;
    int frame = 0, blockWidth = 0;
};

} // namespace

TEST_F(TablePrintTest, RowsRunDownThePagesWithTheirHeadings) {
    const auto pages = PrintAll(table, Page(10));
    ASSERT_EQ(pages.size(), 3u);
    for (size_t p = 0; p < pages.size(); ++p) {
        EXPECT_EQ(Count(pages[p], "Name"), 1u) << "page " << p + 1;
    }
    EXPECT_EQ(Count(pages[0], "Peak 10"), 1u);
    EXPECT_EQ(Count(pages[0], "Peak 11"), 0u);
    EXPECT_EQ(Count(pages[1], "Peak 11"), 1u);
    EXPECT_EQ(Count(pages[2], "Peak 25"), 1u);
    EXPECT_EQ(Count(pages[2], "Peak 20"), 0u);
}

TEST_F(TablePrintTest, WideTablesPrintTheirColumnBlocksAfterTheRows) {
    // Room for the row headings and the first three columns only.
    int width = frame + table.RowHeadWidth();
    for (int i = 0; i < 3; ++i) {
        width += table.GetCol(i)->m_size.cx;
    }
    const auto pages = PrintAll(table, Page(10, width + 5));
    ASSERT_EQ(pages.size(), 6u);
    EXPECT_EQ(Count(pages[0], "Retention time"), 1u);
    EXPECT_EQ(Count(pages[0], "Area"), 0u);
    EXPECT_EQ(Count(pages[2], "Peak 25"), 1u);
    // The second block starts again at the first row, with its own headings and row numbers.
    EXPECT_EQ(Count(pages[3], "Area"), 1u);
    EXPECT_EQ(Count(pages[3], "% Area"), 1u);
    EXPECT_EQ(Count(pages[3], "Peak 1"), 0u);
    EXPECT_EQ(Count(pages[3], "1"), 1u);
    EXPECT_EQ(Count(pages[5], "25"), 1u);
}

TEST_F(TablePrintTest, TheTitleHeadsEveryPageAndTakesItsRoom) {
    table.SetPrintTitle("Peak table");
    const auto plain = PrintAll(table, Page(10));
    EXPECT_EQ(plain.size(), 3u);
    for (const auto& page : plain) {
        EXPECT_EQ(Count(page, "Peak table"), 1u);
        EXPECT_EQ(Count(page, "Name"), 1u);
    }
    // The title's line leaves room for fewer rows per page.
    EXPECT_EQ(Count(plain[0], "Peak 10"), 0u);
    EXPECT_EQ(Count(plain[1], "Peak 10"), 1u);

    // An empty print title takes the definition's; a title of any length prints whole.
    std::string words;
    for (int i = 0; i < 60; ++i) {
        words += "word" + std::to_string(i) + " ";
    }
    words += "end";
    table.SetPrintTitleText("");
    table.GetDefTable()->m_title = words.c_str();
    const auto titled = PrintAll(table, CRect(0, 0, blockWidth + 10, 3000));
    ASSERT_EQ(titled.size(), 1u);
    std::string printed;
    for (const std::string& t : titled[0]) {
        printed += t + " ";
    }
    EXPECT_NE(printed.find("word59 end"), std::string::npos);
    EXPECT_EQ(table.GetPrintTitle(), words.c_str());
}

TEST_F(TablePrintTest, APageAskedForDirectlyLaysOutTheOnesBeforeWithoutDrawing) {
    ScreenDC reference;
    table.OnBeginPrinting(&reference, nullptr);
    CPrintInfo info;
    info.m_rectDraw = Page(10);
    info.m_nCurPage = 3;
    MetafileCapture capture;
    table.OnPrint(&capture.dc(), &info);
    const auto texts = Texts(capture.Finish());
    EXPECT_EQ(Count(texts, "Peak 21"), 1u);
    EXPECT_EQ(Count(texts, "Peak 1"), 0u);
    EXPECT_EQ(Count(texts, "Name"), 1u);
    EXPECT_FALSE(info.m_bContinuePrinting); // that was the last page
    // The same page asked for again draws nothing and ends the job.
    info.m_bContinuePrinting = TRUE;
    MetafileCapture again;
    table.OnPrint(&again.dc(), &info);
    EXPECT_TRUE(Texts(again.Finish()).empty());
    EXPECT_FALSE(info.m_bContinuePrinting);
}

TEST_F(TablePrintTest, PrintingEndsAfterTheLastBlockOrWhenNothingFits) {
    EXPECT_EQ(PrintAll(table, CRect(0, 0, blockWidth + 10, 5000)).size(), 1u);
    // A page lower than the headings and one row: no endless empty pages.
    const auto none = PrintAll(table, CRect(0, 0, blockWidth + 10, table.HeadHeight()));
    EXPECT_EQ(none.size(), 1u);
    // An empty table prints its headings once.
    rows.clear();
    Fill(table, rows);
    const auto empty = PrintAll(table, CRect(0, 0, blockWidth + 10, 3000));
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(Count(empty[0], "Name"), 1u);
}

TEST(CheckBoxCellTest, TicksAndPrintsTheSystemBoxesThroughTheBitmap) {
    std::vector<SampleRow> rows = MakeRows(1);
    const FieldDef* field = SampleFields().GetDef(FIntegrated);
    const CSize box = CheckBoxCell::BoxSize();
    ASSERT_GT(box.cx, 0);
    const CRect cell(1000, 2000, 2000, 2400); // thousandths of an inch
    struct Case {
        int value;
        BOOL enabled;
        int tileX, tileY; // -1: nothing drawn
    };
    for (const Case& c : {Case{1, TRUE, 1, 0}, Case{0, TRUE, 0, 0}, Case{0, FALSE, 1, 2},
                          Case{1, FALSE, 3, 2}, Case{2, TRUE, -1, -1}}) {
        rows[0].integrated = c.value;
        MetafileCapture capture;
        MDrawable::OnPrepareDC(&capture.dc());
        capture.dc().m_bPrinting = TRUE;
        CheckBoxCell::Draw(&capture.dc(), field, &rows[0], cell, c.enabled);
        const auto records = capture.Finish();
        const auto blits = OfType(records, EMR_STRETCHDIBITS);
        if (c.tileX < 0) {
            EXPECT_TRUE(blits.empty());
            EXPECT_TRUE(OfType(records, EMR_SETBKCOLOR).empty()); // not even the face
            continue;
        }
        ASSERT_EQ(blits.size(), 1u) << c.value;
        const EmfRec& b = blits[0];
        const int w = box.cx * 1000 / 96, h = box.cy * 1000 / 96; // as large as on screen
        EXPECT_NEAR(b.I32(72), w, 1);
        EXPECT_NEAR(b.I32(76), h, 1);
        EXPECT_NEAR(b.I32(24), cell.left + (cell.Width() - w) / 2, 1);
        EXPECT_NEAR(b.I32(28), cell.top + (cell.Height() - h) / 2, 1);
        EXPECT_EQ(b.I32(32), c.tileX * box.cx);
        EXPECT_EQ(b.I32(40), box.cx);
        EXPECT_EQ(COLORREF(OfType(records, EMR_SETBKCOLOR)[0].I32(8)), GetSysColor(COLOR_BTNFACE));
    }
    // On screen the box is copied one to one; in a cell too small it shrinks to a square.
    rows[0].integrated = 1;
    MetafileCapture shown;
    CheckBoxCell::Draw(&shown.dc(), field, &rows[0], CRect(0, 0, 40, 20), TRUE);
    CheckBoxCell::Draw(&shown.dc(), field, &rows[0], CRect(0, 0, 40, box.cy - 4), TRUE);
    const auto records = shown.Finish();
    const auto copies = OfType(records, EMR_BITBLT);
    // The face behind each box is a fill, a blit without a source bitmap.
    ASSERT_EQ(std::count_if(copies.begin(), copies.end(), [](const EmfRec& b) { return b.I32(88) != 0; }), 1);
    ASSERT_EQ(OfType(records, EMR_STRETCHBLT).size(), 1u);
}
