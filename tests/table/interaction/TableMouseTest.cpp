// A table driven by the mouse as a user drives it: clicks, Shift- and Ctrl-clicks and sweeps
// that select rows, columns and cell ranges (with the host's vetoes), the sizing borders,
// moving a column by its heading, appending below the last row, double clicks.
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/win32/user/UserHooks.h"
#include "tests/table/support/TestTableWindow.h"

#include <gtest/gtest.h>

using namespace zvr::test;
using zvr::user::Script;

namespace {

// Collects the reason word of each selection notice whose new flag equals `selected`, in the order
// sent: 1 picks rows that became selected, 0 rows that were dropped.
std::vector<LPARAM> Reasons(const HostWindow& host, int selected) {
    std::vector<LPARAM> out;
    for (const Notice& n : host.Of(TN_ONROWSELECTCHANGE)) {
        if (n.w10 == selected) {
            out.push_back(n.w18);
        }
    }
    return out;
}

// Follows one selection through every kind of click. Selected() lists rows in the order they were
// selected, not by index, so the expected vectors also fix the order in which rows are visited.
TEST(TableMouse, ClicksSelectRowsAndModifiersExtendOrToggle) {
    TableFixture f(8);
    HWND t = f.table.GetSafeHwnd();
    Script().Click(t, f.CellPoint(1, 1));
    f.Pump();
    EXPECT_EQ(f.Selected(), (std::vector<int>{1}));
    Script().KeyDown(VK_CONTROL).Click(t, f.CellPoint(3, 2)).KeyUp(VK_CONTROL);
    f.Pump();
    EXPECT_EQ(f.Selected(), (std::vector<int>{1, 3}));
    Script().KeyDown(VK_SHIFT).Click(t, f.CellPoint(5, 0)).KeyUp(VK_SHIFT);
    f.Pump();
    // The anchor is still row 1, as the Ctrl+click on row 3 did not move it; from row 3 the range
    // would have lacked row 2. Rows 1 and 3 are already selected and keep their places, and 2, 4
    // and 5 are added behind them.
    EXPECT_EQ(f.Selected(), (std::vector<int>{1, 3, 2, 4, 5}))
        << "from the anchor row down to the clicked one";
    // One reason for each newly selected row: 1 for the plain click, 3 for the Ctrl+click, and 4
    // for each of the three rows the Shift+click added. Rows that were already selected send
    // nothing again.
    EXPECT_EQ(Reasons(f.host, 1), (std::vector<LPARAM>{1, 3, 4, 4, 4}));
    Script().KeyDown(VK_CONTROL).Click(t, f.CellPoint(3, 2)).KeyUp(VK_CONTROL);
    f.Pump();
    EXPECT_EQ(f.Selected(), (std::vector<int>{1, 2, 4, 5})) << "Ctrl+click toggles";
    Script().Click(t, f.CellPoint(6, 0));
    f.Pump();
    EXPECT_EQ(f.Selected(), (std::vector<int>{6}));
}

TEST(TableMouse, AHostVetoStopsARangeWhereItHappens) {
    TableFixture f(8);
    HWND t = f.table.GetSafeHwnd();
    RowDef* refused = f.Row(4);
    // Writing 2 into the answer word refuses row 4, whatever was asked about it. Other rows keep
    // the starting answer, which allows the change.
    f.host.rules[TN_OKTOSELECTROW] = [refused](TableNotifyInfo& info) {
        if (reinterpret_cast<RowDef*>(info.words[TableNotifyInfo::W0C]) == refused) {
            info.words[TableNotifyInfo::W10] = 2;
        }
    };
    Script().Click(t, f.CellPoint(2, 0)).KeyDown(VK_SHIFT).Click(t, f.CellPoint(6, 0)).KeyUp(VK_SHIFT);
    f.Pump();
    // The range runs from 2 to 6 but ends at the refused row 4, so rows 5 and 6 are left out
    // although the host has nothing against them.
    EXPECT_EQ(f.Selected(), (std::vector<int>{2, 3}));
    // The anchor stays at row 2 after the shortened range. Row 3 lies outside the new range 0 to 2
    // and is dropped, while row 2 keeps its place at the front.
    Script().KeyDown(VK_SHIFT).Click(t, f.CellPoint(0, 0)).KeyUp(VK_SHIFT);
    f.Pump();
    EXPECT_EQ(f.Selected(), (std::vector<int>{2, 1, 0}))
        << "upwards from the anchor, rows visited from the bottom";
}

TEST(TableMouse, WithoutMultiRowSelectionACtrlClickBeepsAndKeepsTheFirst) {
    TableFixture f(4);
    // Only the one bit is cleared, so the other default styles still govern the clicks.
    f.It().SetStyles(f.It().GetStyles() & ~TS_MULTIROWS);
    HWND t = f.table.GetSafeHwnd();
    // The list of beeps is global, so earlier entries have to go before the single expected one
    // can be counted.
    zvr::user::Beeps().clear();
    Script().Click(t, f.CellPoint(0, 1)).KeyDown(VK_CONTROL).Click(t, f.CellPoint(2, 1)).KeyUp(VK_CONTROL);
    f.Pump();
    EXPECT_EQ(f.Selected(), (std::vector<int>{0}));
    EXPECT_EQ(zvr::user::Beeps().size(), 1u);
}

// A plain left click on row 3 would reduce the selection to that row. The right press must leave
// both rows, so that a popup command applies to all of them.
TEST(TableMouse, ARightPressOnASelectedRowKeepsTheSelectionForThePopup) {
    TableFixture f(6);
    HWND t = f.table.GetSafeHwnd();
    Script().Click(t, f.CellPoint(1, 0)).KeyDown(VK_CONTROL).Click(t, f.CellPoint(3, 0)).KeyUp(VK_CONTROL);
    Script().RightClick(t, f.CellPoint(3, 2));
    f.Pump();
    EXPECT_EQ(f.Selected(), (std::vector<int>{1, 3}));
}

TEST(TableMouse, TheCornerSweepSelectsACellRange) {
    TableFixture f(6);
    // Cell ranges are outside the default mask; without this the sweep could not enter
    // StateCellRange.
    f.It().SetAllowedStates(f.It().GetAllowedStates() | StateCellRange);
    // CellPoint takes the row, then the column, and -1 stands for the heading, so (-1, -1) is the
    // corner where the two headings meet.
    f.Press(f.CellPoint(-1, -1));
    f.MoveTo(f.CellPoint(2, 3));
    // The second move takes in one row more and one column less than the first, so the range has
    // to shrink as well as grow with the pointer.
    f.MoveTo(f.CellPoint(3, 2));
    f.Release(f.CellPoint(3, 2));
    EXPECT_EQ(f.It().GetState(), StateCellRange);
    // Left and right are columns, top and bottom are rows, and both ends are included: row 3,
    // column 2 is inside and row 4 is not. This differs from a usual CRect, whose right and bottom
    // edges lie outside.
    EXPECT_EQ(f.It().CellRange(), CRect(0, 0, 2, 3));
    EXPECT_TRUE(f.It().IsCellInSelection(CellDef(f.Row(3), f.Col(2), CellDef::Data, 0)));
    EXPECT_FALSE(f.It().IsCellInSelection(CellDef(f.Row(4), f.Col(2), CellDef::Data, 0)));
    CellDef heading;
    // A heading is named by its column alone. Column 0 is within the range, yet its heading must
    // not count as selected.
    heading.Set(f.Col(0), 0);
    EXPECT_FALSE(f.It().IsCellInSelection(heading)) << "a heading is never in the selection";
}

// A click on the corner selects every cell, and each shows the selection's background, whichever column is
// hidden: the range's ends are its outermost shown columns.
TEST(TableMouse, TheCornerPaintsEveryCellSelectedWithAColumnHidden) {
    // -1 hides nothing and serves as the plain case; 0 hides the column where the range would
    // otherwise begin.
    for (int hidden : {-1, 0, 4}) {
        SCOPED_TRACE(hidden);
        TableFixture f(3, CRect(0, 0, 600, 200));
        f.It().SetAllowedStates(f.It().GetAllowedStates() | StateCellRange);
        if (hidden >= 0) {
            ASSERT_TRUE(f.It().HideCol(f.Col(hidden)));
            f.table.UpdateWindow();
        }
        Script().Click(f.table.GetSafeHwnd(), f.CellPoint(-1, -1));
        f.Pump();
        // Pixels are read below, so the pending paint has to be carried out first.
        f.table.UpdateWindow();
        ASSERT_EQ(f.It().GetState(), StateCellRange);
        const COLORREF selected = f.table.drawable.GetDefTable()->m_look.selectionBk;
        CClientDC dc(&f.table);
        for (int column = 0; column < f.It().NumCols(); ++column) {
            if (column == hidden) {
                continue;
            }
            CRect cell;
            ASSERT_TRUE(f.It().CalcCellRect(&dc, CellDef(f.Row(1), f.Col(column), CellDef::Data, 0), cell,
                                            nullptr, FALSE));
            // The rectangle is already inside the grid lines, and one more pixel in from its top
            // left corner should show plain background.
            EXPECT_EQ(dc.GetPixel(cell.left + 1, cell.top + 1), selected) << "column " << column;
        }
    }
}

TEST(TableMouse, BordersSizeRowsAndColumnsNeverBelowThreePixels) {
    TableFixture f(5);
    TableDrawable& d = f.table.drawable;
    const int rowHeight = d.RowHeight();
    // The border is grabbed on the last pixel of row 0, and x = 4 keeps the pointer in the row
    // heading.
    const int rowBorder = d.HeadHeight() + rowHeight - 1;
    f.Drag(CPoint(4, rowBorder), CPoint(4, rowBorder + 10));
    // The drawable has one row height, so dragging the border of row 0 changes it for the whole
    // table.
    EXPECT_EQ(d.RowHeight(), rowHeight + 10);
    EXPECT_EQ(f.It().GetState(), StateNone);

    CClientDC dc(&f.table);
    CRect heading;
    CellDef cell;
    cell.Set(f.Col(1), 0);
    f.It().CalcCellRect(&dc, cell, heading, nullptr, TRUE);
    const int width = f.Col(1)->m_size.cx;
    f.Drag(CPoint(heading.right, 5), CPoint(heading.right + 15, 5));
    f.table.UpdateWindow();
    EXPECT_EQ(f.Col(1)->m_size.cx, width + 15);
    // The column is now 15 pixels wider, so its right border has to be measured again before it
    // can be grabbed.
    f.It().CalcCellRect(&dc, cell, heading, nullptr, TRUE);
    // The drag ends 40 pixels left of the column's own left edge. Without a lower limit the width
    // would come out at about -40; it stops at 3.
    f.Drag(CPoint(heading.right, 5), CPoint(heading.left - 40, 5));
    f.table.UpdateWindow();
    EXPECT_EQ(f.Col(1)->m_size.cx, 3);
}

// With the widths locked, a press on the border takes the capture but does not start the sizing
// state, so the 20 pixel move that follows changes nothing.
TEST(TableMouse, LockedWidthsOnlyCaptureTheMouse) {
    TableFixture f(3);
    f.table.drawable.GetDefTable()->m_look.lockColWidths = 1;
    CClientDC dc(&f.table);
    CRect heading;
    CellDef cell;
    cell.Set(f.Col(0), 0);
    f.It().CalcCellRect(&dc, cell, heading, nullptr, TRUE);
    const int width = f.Col(0)->m_size.cx;
    f.Press(CPoint(heading.right, 5));
    EXPECT_EQ(f.It().GetState(), StateNone);
    EXPECT_EQ(CWnd::GetCapture(), &f.table);
    f.MoveTo(CPoint(heading.right + 20, 5));
    f.Release(CPoint(heading.right + 20, 5));
    EXPECT_EQ(f.Col(0)->m_size.cx, width);
}

TEST(TableMouse, AHeadingDraggedOntoAnotherMovesItsColumn) {
    TableFixture f(3);
    // The pointer is kept because f.Col(0) names a different column after the move. The definition
    // itself changes place, and its m_index is renumbered to match.
    ColDef* moved = f.Col(0);
    f.Drag(f.CellPoint(-1, 0), f.CellPoint(-1, 2));
    EXPECT_EQ(f.Col(2), moved);
    EXPECT_EQ(moved->m_index, 2);
    EXPECT_EQ(f.host.Count(TN_ONCOLMOVED), 1);
    EXPECT_EQ(f.It().GetState(), StateNone);
}

TEST(TableMouse, AHeadingClickSelectsItsColumnUnlessTheHostTakesIt) {
    TableFixture f(3);
    HWND t = f.table.GetSafeHwnd();
    Script().Click(t, f.CellPoint(-1, 1));
    f.Pump();
    EXPECT_EQ(f.It().GetState(), StateColSelect);
    EXPECT_TRUE(f.Col(1)->m_selected);
    EXPECT_EQ(f.host.Count(TN_ONCOLSELECTCHANGE), 1);
    // A nonzero W18 tells the table that the host has dealt with the heading click. The table then
    // does not select column 2, and it has also left the column selection made by the first click.
    f.host.rules[TN_COLHEADCLICKED] = [](TableNotifyInfo& info) { info.words[TableNotifyInfo::W18] = 1; };
    Script().Click(t, f.CellPoint(-1, 2));
    f.Pump();
    EXPECT_EQ(f.It().GetState(), StateNone) << "the host handled the click";
    EXPECT_FALSE(f.Col(2)->m_selected);
}

TEST(TableMouse, AClickBelowTheLastRowAppendsOnlyWhenTheHostGivesARow) {
    TableFixture f(3, CRect(0, 0, 400, 300));
    f.AllowEditing();
    HWND t = f.table.GetSafeHwnd();
    // The point is two row heights below a point in the last row, so it hits no row but keeps the
    // x of column 1. That x decides which cell of the appended row gets the focus.
    const CPoint below(f.CellPoint(2, 1).x, f.CellPoint(2, 1).y + 2 * f.table.drawable.RowHeight());
    Script().Click(t, below);
    f.Pump();
    EXPECT_EQ(f.table.drawable.NumRows(), 3) << "no data object, no row";
    f.SupplyRows(1);
    Script().Click(t, below);
    f.Pump();
    // The checks below use f.Row(3), which exists only if the row was appended, so a failure must
    // end the test here.
    ASSERT_EQ(f.table.drawable.NumRows(), 4);
    EXPECT_EQ(f.It().GetFocusCell().m_row, f.Row(3));
    EXPECT_EQ(f.It().GetFocusCell().m_col, f.Col(1));
    EXPECT_EQ(f.It().EditorMode(), 1);
    EXPECT_EQ(f.host.Count(TN_ONMODIFIED), 1);
}

TEST(TableMouse, ADoubleClickReachesTheHostOnlyWhenTheEditorCloses) {
    TableFixture f(3);
    HWND t = f.table.GetSafeHwnd();
    Script().DoubleClick(t, f.CellPoint(1, 2));
    f.Pump();
    const auto clicks = f.host.Of(TN_DOUBLECLICK);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].w0C, reinterpret_cast<LPARAM>(f.Col(2)));
    EXPECT_EQ(clicks[0].w10, reinterpret_cast<LPARAM>(f.Row(1)));

    f.AllowEditing();
    // The refusal keeps the editor from committing its value, and an editor that cannot commit
    // stays open.
    f.host.rules[TN_OKTOCHANGECELL] = [](TableNotifyInfo& info) { info.words[TableNotifyInfo::W20] = 0; };
    ASSERT_TRUE(f.It().StartCellEdit(CellDef(f.Row(0), f.Col(1), CellDef::Data, 0)));
    // The changed value gives the editor something to commit, so that the host is asked and can
    // refuse.
    f.It().Editor().SetValue("changed");
    // The first half already logged a double click, which would spoil the count of 0 below.
    f.host.log.clear();
    Script().DoubleClick(t, f.CellPoint(2, 2));
    f.Pump();
    EXPECT_EQ(f.host.Count(TN_DOUBLECLICK), 0);
    EXPECT_EQ(f.It().EditorMode(), 1);
}

} // namespace
