// TableDrawable: measuring (column widths from headings and contents, row heights, heading
// heights, row headings with labels or images), the paged draw (rows that fit, column blocks,
// frozen columns, blocks side by side), numbers lined up on their decimal points, keyboard navigation,
// ownership and the print title.
#include "platform/mfc/drawing/CDC.h"
#include "platform/mfc/drawing/CGdiObject.h"
#include "platform/mfc/drawing/CImageList.h"
#include "platform/win32/user/User.h"
#include "tests/graphics/support/MetafileRecords.h"
#include "tests/table/support/SampleRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

using namespace zvr::test;

namespace {

// The size of a text drawn as a heading, in font `font` of the definition.
CSize TextSize(CDC& dc, const DefTable& def, int font, const char* text) {
    CFont f;
    def.CreateFont(&dc, f, font);
    CFont* old = dc.SelectObject(&f);
    CRect r(0, 0, 0, 0);
    dc.DrawText(text, -1, &r, DT_CALCRECT | DT_CENTER | DT_NOPREFIX);
    dc.SelectObject(old);
    return CSize(r.Width(), r.Height());
}

bool Has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class TableDrawableTest : public ::testing::Test {
protected:
    void SetUp() override { Fill(table, rows); }

    std::vector<SampleRow> rows = MakeRows(12);
    TableDrawable table;
    ScreenDC dc;
};

} // namespace

TEST_F(TableDrawableTest, ColumnWidthsComeFromTheWiderOfHeadingAndContents) {
    DefTable& def = *table.GetDefTable();
    table.CalcColSize(&dc);
    const int extra =
        table.GetColPadding(&dc).cx + std::max(def.GetPenWidth(&dc, 1), def.GetPenWidth(&dc, 2));
    struct Case {
        UINT field;
        const char* widestText; // the longest cell text of the rows
    };
    int total = 0;
    for (const Case& c : {Case{FNumber, "12"}, Case{FName, "Peak 12"}, Case{FRetTime, "3.250"},
                          Case{FArea, "101000"}, Case{FPctArea, "10.10"}}) {
        ColDef* col = table.FindColDefFromFieldId(c.field);
        const int heading = TextSize(dc, def, DefTable::FontHeadings, col->Heading(1)).cx;
        const int data = TextWidth(dc, def, DefTable::FontData, c.widestText);
        EXPECT_EQ(col->m_size.cx, std::max(heading, data) + extra) << col->Heading(1);
        total += col->m_size.cx;
    }
    EXPECT_EQ(table.TotalColWidth(), total);
    // Measured widths are kept as the columns' stored widths, without the grid pen.
    const int pen = std::max(def.GetPenWidth(&dc, 1), def.GetPenWidth(&dc, 2));
    for (int i = 0; i < table.NumCols(); ++i) {
        EXPECT_EQ(table.GetCol(i)->GetWidth(&dc) + pen, table.GetCol(i)->m_size.cx);
    }
}

TEST_F(TableDrawableTest, StoredWidthsHiddenColumnsAndListEditors) {
    DefTable& def = *table.GetDefTable();
    const int pen = std::max(def.GetPenWidth(&dc, 1), def.GetPenWidth(&dc, 2));
    ColDef* name = table.FindColDefFromFieldId(FName);
    name->m_width = 2000; // two inches
    EXPECT_EQ(table.SizeNeededForCol(&dc, name, 0, 0).cx, 192 + pen);
    def.m_widthFromContent = 1;
    const int fromContent = table.SizeNeededForCol(&dc, name, 1, 0).cx;
    EXPECT_LT(fromContent, 192);
    name->m_editKind = ColDef::EditDropList; // room for the drop-down button
    EXPECT_EQ(table.SizeNeededForCol(&dc, name, 1, 0).cx, fromContent + table.GetEnumPadding(&dc).cx);
    name->m_editKind = 0;

    // A stored width of 0, and a column inserted with one, measure their heading and values as no width
    // does: a column of no width would be missing.
    def.m_widthFromContent = 0;
    name->m_width = 0;
    EXPECT_EQ(table.SizeNeededForCol(&dc, name, 1, 0).cx, fromContent);
    table.InsertCol(0, SampleFields().GetDef(FName), 0);
    EXPECT_EQ(table.GetCol(0)->StoredWidth(), -1);

    // A hidden middle column measures nothing and keeps its cached size.
    ColDef* ret = table.FindColDefFromFieldId(FRetTime);
    ret->m_size = CSize(77, 7);
    ret->m_hidden = 1;
    table.InitSizes();
    table.CalcColSize(&dc);
    EXPECT_EQ(ret->m_size, CSize(77, 7));
    EXPECT_EQ(table.SizeNeededForCol(&dc, ret, 1, 0), CSize(0, 0));
}

TEST_F(TableDrawableTest, RowHeightsAndHeadingHeights) {
    DefTable& def = *table.GetDefTable();
    const int frame = def.GetPenWidth(&dc, DefTable::PenFrame);
    const int pen = std::max(def.GetPenWidth(&dc, 1), def.GetPenWidth(&dc, 2));
    const CSize number = TextSize(dc, def, DefTable::FontData, "12");
    const CSize padding = table.GetRowPadding(&dc);
    EXPECT_EQ(table.CalcRowSize(&dc), CSize(number.cx + padding.cx + frame, number.cy + padding.cy + pen));

    // A label wider than the row numbers widens the row headings.
    table.GetRows()[3]->m_label = "Standard";
    table.RowHeadSizeChanged();
    EXPECT_EQ(table.CalcRowSize(&dc).cx,
              TextWidth(dc, def, DefTable::FontData, "Standard") + padding.cx + frame);

    // A fixed row height wins; hidden row headings keep only the frame.
    table.SetRowHeight(&dc, 40);
    table.m_hideRowHeadings = TRUE;
    EXPECT_EQ(table.CalcRowSize(&dc), CSize(frame, 40));
    EXPECT_EQ(table.GetRowPadding(&dc).cy, 0);

    // A heading with its unit wraps onto two lines, and the band takes the tallest heading.
    table.CalcColSize(&dc);
    const CSize twoLines = TextSize(dc, def, DefTable::FontHeadings, "Retention time\n(min)");
    const CSize oneLine = TextSize(dc, def, DefTable::FontHeadings, "Peak");
    EXPECT_GT(twoLines.cy, oneLine.cy);
    EXPECT_EQ(table.FindColDefFromFieldId(FRetTime)->m_size.cy, twoLines.cy);
    EXPECT_EQ(table.HeadHeight(), twoLines.cy + frame + table.GetColPadding(&dc).cy);
    EXPECT_EQ(table.MinTableHeight(&dc), frame + 40 + table.HeadHeight());
}

TEST_F(TableDrawableTest, AnImageListMakesTheRowHeadings) {
    CBitmap strip;
    ASSERT_TRUE(strip.CreateCompatibleBitmap(&dc, 32, 12)); // two images of 16 by 12
    CImageList images;
    ASSERT_TRUE(images.Create(16, 12, ILC_COLOR32 | ILC_MASK, 2, 0));
    ASSERT_EQ(images.Add(&strip, RGB(255, 0, 255)), 0);
    EXPECT_TRUE(table.SetImageList(&images, 1));
    EXPECT_FALSE(table.SetImageList(&images, 1));
    const DefTable& def = *table.GetDefTable();
    const int frame = def.GetPenWidth(&dc, DefTable::PenFrame);
    const int pen = std::max(def.GetPenWidth(&dc, 1), def.GetPenWidth(&dc, 2));
    const CSize padding = table.GetRowPadding(&dc);
    const CSize size = table.CalcRowSize(&dc);
    EXPECT_EQ(size, CSize(16 + padding.cx + frame, 12 + padding.cy + pen));
    table.CalcColSize(&dc);

    // Each row heading is the row's image, centred and drawn through its mask.
    table.GetRows()[1]->m_image = 1;
    MetafileCapture capture;
    CRect rect(0, 0, 2000, 2000);
    CRect cells(0, 0, 0, 1);
    table.Draw(&capture.dc(), rect, cells, 0, 0, 0);
    const auto records = capture.Finish();
    const auto blits = OfType(records, EMR_STRETCHDIBITS);
    // Two rows, each a mask and an image; the corner fill is the first.
    ASSERT_EQ(blits.size(), 5u);
    const int top = table.HeadHeight() + size.cy; // the second row
    const EmfRec& image = blits[4];
    EXPECT_EQ(image.I32(24), frame + (size.cx - frame - 16) / 2); // xDest
    EXPECT_EQ(image.I32(28), top + (size.cy - 12) / 2);           // yDest
    EXPECT_EQ(DWORD(image.I32(68)), DWORD(SRCPAINT));
    EXPECT_EQ(DWORD(blits[3].I32(68)), DWORD(SRCAND));
    const auto texts = Texts(records);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "2"), 1); // the peak number, no row number
    EXPECT_TRUE(Has(Texts(records), "Peak 2"));
}

TEST_F(TableDrawableTest, APagedDrawTakesTheRowsThatFitAndAtLeastOne) {
    table.CalcColSize(&dc);
    const int frame = table.GetDefTable()->GetPenWidth(&dc, DefTable::PenFrame);
    const int head = table.HeadHeight(), row = table.RowHeight();
    struct Case {
        int height, firstRow, lastWanted;
        int lastDrawn, drawnHeight;
    };
    for (const Case& c : {Case{head + frame + 4 * row, 0, 11, 3, head + frame + 4 * row},
                          Case{head + frame + 4 * row + row - 1, 2, 11, 5, head + frame + 4 * row},
                          Case{head + frame + row / 2, 0, 11, 0, head + frame + row / 2}, // still one row
                          Case{head + frame + 20 * row, 8, 11, 11, head + frame + 4 * row},
                          Case{head + frame + 20 * row, 3, 4, 4, head + frame + 2 * row}}) {
        CRect rect(100, 50, 100 + 2000, 50 + c.height);
        CRect cells(0, c.firstRow, 0, c.lastWanted);
        table.Draw(&dc, rect, cells, 1, 0, 0);
        EXPECT_EQ(cells.bottom, c.lastDrawn) << c.height << " from " << c.firstRow;
        EXPECT_EQ(rect.Height(), c.drawnHeight) << c.height << " from " << c.firstRow;
        EXPECT_EQ(rect.Width(), table.RowHeadWidth() + table.TotalColWidth() + frame);
        EXPECT_EQ(cells.right, 4);
    }
}

TEST_F(TableDrawableTest, NarrowPagesCutTheColumnsIntoBlocksWithTheirHeadings) {
    table.CalcColSize(&dc);
    const int frame = table.GetDefTable()->GetPenWidth(&dc, DefTable::PenFrame);
    const int start = frame + table.RowHeadWidth();
    // Room for the first two columns and half the third.
    const int width =
        start + table.GetCol(0)->m_size.cx + table.GetCol(1)->m_size.cx + table.GetCol(2)->m_size.cx / 2;
    MetafileCapture capture;
    CRect rect(0, 0, width, 3000);
    CRect cells(0, 0, 0, 11);
    table.Draw(&capture.dc(), rect, cells, 0, 0, 0);
    EXPECT_EQ(cells.right, 1);
    EXPECT_EQ(rect.Width(), start + table.GetCol(0)->m_size.cx + table.GetCol(1)->m_size.cx);
    CRect next(0, 0, width, 3000);
    CRect nextCells(2, 0, 0, 11);
    table.Draw(&capture.dc(), next, nextCells, 0, 0, 0);
    EXPECT_EQ(nextCells.right, 2);
    const auto texts = Texts(capture.Finish());
    // Each block has its own headings and row numbers.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "12"), 3); // row heading twice, peak number once
    EXPECT_TRUE(Has(texts, "Name"));
    EXPECT_TRUE(Has(texts, "Retention time"));

    // A column wider than the page is drawn cut rather than never.
    CRect tiny(0, 0, start + 5, 3000);
    CRect tinyCells(3, 0, 0, 11);
    table.Draw(&dc, tiny, tinyCells, 1, 0, 0);
    EXPECT_EQ(tinyCells.right, 3);
    EXPECT_EQ(tiny.Width(), start + 5);
}

TEST_F(TableDrawableTest, FrozenColumnsStayAndScrolledOnesFollowThem) {
    table.GetDefTable()->m_frozenCols = 1;
    table.ColHeadSizeChanged(1);
    MetafileCapture capture;
    CRect rect(0, 0, 3000, 3000);
    CRect cells(2, 0, 0, 0); // from the third column
    table.Draw(&capture.dc(), rect, cells, 0, 0, 0);
    table.CalcColSize(&dc);
    const auto records = capture.Finish();
    const auto texts = Texts(records);
    EXPECT_TRUE(Has(texts, "Peak"));  // the frozen column
    EXPECT_FALSE(Has(texts, "Name")); // scrolled out
    EXPECT_FALSE(Has(texts, "Peak 1"));
    EXPECT_TRUE(Has(texts, "Area"));
    // The third column starts where the frozen one ends.
    for (const EmfRec& r : OfType(records, EMR_EXTTEXTOUTW)) {
        if (r.Text() == "0.500") {
            EXPECT_LT(r.TextAt().x, table.FrozenX() + table.GetCol(2)->m_size.cx);
            EXPECT_GT(r.TextAt().x, table.FrozenX());
        }
    }
}

TEST_F(TableDrawableTest, BlocksOfAShortNarrowTableStandSideBySide) {
    rows = MakeRows(10);
    Fill(table, rows);
    table.RemoveAllCols();
    table.InsertCol(0, SampleFields().GetDef(FNumber), -1);
    table.CalcColSize(&dc);
    const int frame = table.GetDefTable()->GetPenWidth(&dc, DefTable::PenFrame);
    const int blockWidth = frame + table.RowHeadWidth() + table.TotalColWidth();
    const int height = table.HeadHeight() + frame + 4 * table.RowHeight();
    CRect rect(0, 0, 3 * blockWidth + 2 * 100 + 10, height);
    CRect cells(0, 0, 0, 9);
    MetafileCapture capture;
    table.Draw(&capture.dc(), rect, cells, 0, 100, 0);
    EXPECT_EQ(cells.bottom, 9);
    EXPECT_EQ(rect.right, 3 * blockWidth + 200);
    // Row 9 heads the third block.
    for (const EmfRec& r : OfType(capture.Finish(), EMR_EXTTEXTOUTW)) {
        if (r.Text() == "9") {
            EXPECT_GT(r.TextAt().x, 2 * blockWidth + 200);
        }
    }
    // Without room for a third block the rest waits.
    CRect two(0, 0, 2 * blockWidth + 100 + 10, height);
    CRect twoCells(0, 0, 0, 9);
    table.Draw(&dc, two, twoCells, 1, 100, 0);
    EXPECT_EQ(twoCells.bottom, 7);
}

TEST_F(TableDrawableTest, NextCellForAKey) {
    table.CalcColSize(&dc);
    RowDefs& r = table.GetRows();
    ColDef* first = table.GetCol(0);
    ColDef* last = table.GetCol(4);
    table.GetCol(3)->m_hidden = 1;
    struct Case {
        UINT key;
        RowDef* row;
        ColDef* col;
        BOOL moved;
        RowDef* toRow;
        ColDef* toCol;
    };
    for (const Case& c :
         {Case{VK_RIGHT, r[0], table.GetCol(2), TRUE, r[0], last}, // over the hidden one
          Case{VK_RIGHT, r[0], last, TRUE, r[1], first}, Case{VK_RIGHT, r[11], last, FALSE, r[11], last},
          Case{VK_LEFT, r[1], first, TRUE, r[0], last}, Case{VK_LEFT, r[0], first, FALSE, r[0], first},
          Case{VK_UP, r[0], first, FALSE, r[0], first}, Case{VK_DOWN, r[4], last, TRUE, r[5], last},
          Case{VK_DOWN, r[11], last, FALSE, r[11], last}, Case{VK_HOME, r[4], last, FALSE, r[4], last},
          Case{VK_DOWN, nullptr, nullptr, TRUE, r[0], first}}) {
        CellDef cell(c.row, c.col, CellDef::Data, 0);
        EXPECT_EQ(table.FindNextCell(c.key, cell), c.moved) << c.key;
        EXPECT_EQ(cell.m_row, c.toRow) << c.key;
        EXPECT_EQ(cell.m_col, c.toCol) << c.key;
    }
    TableDrawable empty;
    CellDef none;
    EXPECT_FALSE(empty.FindNextCell(VK_DOWN, none));
}

TEST_F(TableDrawableTest, DefinitionOwnershipAndColumnVisibility) {
    auto* mine = new DefTable("Mine");
    EXPECT_TRUE(table.SetDefTable(mine, 0));
    EXPECT_FALSE(table.SetDefTable(mine, 1));        // the same one: only the flag changes
    EXPECT_TRUE(table.SetDefTable(new DefTable, 1)); // deletes `mine`, now owned
    // Hiding and showing need a place to draw in.
    table.SetCols(&SampleFields());
    EXPECT_FALSE(table.HideCol(FName));
    EXPECT_FALSE(table.SetBoundingRect(CRect(-1, 0, 100, 100), &dc));
    EXPECT_TRUE(table.SetBoundingRect(CRect(0, 0, 100, 100), &dc));
    EXPECT_TRUE(table.HideCol(FName));
    EXPECT_FALSE(table.HideCol(FName));
    EXPECT_TRUE(table.ShowAllCols());
    EXPECT_FALSE(table.ShowAllCols());
}

TEST_F(TableDrawableTest, ThePrintTitleIsKeptWholeHoweverLong) {
    const std::string sample(300, 'x');
    EXPECT_TRUE(table.SetPrintTitle("Sample %s, vial %d", sample.c_str(), 7));
    EXPECT_EQ(table.GetPrintTitle().GetLength(), 7 + 300 + 7 + 1);
    EXPECT_EQ(table.GetDefTable()->m_title, table.GetPrintTitle());
    EXPECT_FALSE(table.SetPrintTitle("Sample %s, vial %d", sample.c_str(), 7));
}

TEST_F(TableDrawableTest, ATraceLevelKeepsItsDigitsAndItsColumnItsDecimalPoints) {
    rows[1].pctArea = 0.00319; // "0.00" at the column's two decimals
    table.ResetSizes(0);
    table.CalcColSize(&dc);
    MetafileCapture capture;
    CRect rect(0, 0, 3000, 3000);
    CRect cells(0, 0, 0, 2);
    table.Draw(&capture.dc(), rect, cells, 0, 0, 0);
    std::map<std::string, LONG> right; // where each text ends: the column is right-aligned
    for (const EmfRec& r : OfType(capture.Finish(), EMR_EXTTEXTOUTW))
        right[r.Text()] = r.TextAt().x;
    ASSERT_TRUE(right.count("0.00319"));
    ASSERT_TRUE(right.count("0.10"));
    // The shorter tail ends three digits short of the longer one, so that the points line up.
    const DefTable& def = *table.GetDefTable();
    EXPECT_EQ(right["0.00319"] - right["0.10"], TextWidth(dc, def, DefTable::FontData, "000"));
    // The column makes room for both.
    const ColDef* column = table.FindColDefFromFieldId(FPctArea);
    EXPECT_GE(column->m_size.cx,
              TextWidth(dc, def, DefTable::FontData, "10.10000") + table.GetColPadding(&dc).cx);
}
