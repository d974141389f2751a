// What another program reads and drives of a table: the "TableInfo" message with its
// strings as global atoms, and the list-view messages, whose pointers are checked.
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/win32/kernel/Atom.h"
#include "platform/win32/user/UserHooks.h"
#include "tests/table/support/TestTableWindow.h"

#include <gtest/gtest.h>

#include <string>

using namespace zvr::test;

namespace {

// The base of the tests that talk to the table from outside. A request number goes in wParam and
// up to two small numbers in lParam. Cells are addressed by column and then row, counted from 1,
// with 0 meaning the headings, so column 2 and row 3 are f.Col(1) and f.rows[2]. Editing is off
// until a test calls AllowEditing().
class TableInfo : public ::testing::Test {
protected:
    TableInfo() : f(6) {}
    LRESULT Ask(WPARAM request, int low = 0, int high = 0) {
        // Each number gets 16 bits of lParam, the first in the low half.
        return f.table.SendMessage(TableInteractor::m_uInfoMessage, request, MAKELPARAM(low, high));
    }
    // The text of an atom answer, deleting the atom as a caller must.
    static std::string Take(LRESULT atom) {
        char buffer[256] = {};
        if (!atom || !GlobalGetAtomName(static_cast<ATOM>(atom), buffer, sizeof buffer)) {
            return "<none>";
        }
        // Global atoms are counted and outlive the program that made them, so one that is not
        // deleted stays in the system's table.
        GlobalDeleteAtom(static_cast<ATOM>(atom));
        return buffer;
    }
    // The text holds the column, the row and the new value separated by semicolons, as in
    // "2;2;Internal standard". It travels as an atom because a pointer would mean nothing in
    // another process.
    LRESULT SetCell(const char* text) {
        return f.table.SendMessage(TableInteractor::m_uInfoMessage, 0x1040025, GlobalAddAtom(text));
    }
    TableFixture f;
};

TEST_F(TableInfo, CountsAndTexts) {
    EXPECT_EQ(Ask(0x1040001), 5);
    EXPECT_EQ(Ask(0x1040002), 6);
    const struct {
        int col, row;
        const char* text;
    } cases[] = {
        {0, 0, "<none>"}, // the corner: an empty string makes no atom
        {2, 0, "Name"},   // a heading
        {0, 3, "3"},      // an unlabelled row: its number
        {2, 3, "Peak 3"}, // a cell
        {4, 2, "38000"},  // a number as the column formats it
        {6, 1, "<none>"}, // past the last column
        {1, 7, "<none>"}, // past the last row
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Take(Ask(0x1040003, c.col, c.row)), c.text) << c.col << "," << c.row;
    }
    // The label takes the place of the row number: heading 3 belongs to Row(2), which answered "3"
    // above.
    f.Row(2)->m_label = "Std";
    EXPECT_EQ(Take(Ask(0x1040003, 0, 3)), "Std");
}

TEST_F(TableInfo, ReadingACellClosesAnOpenEditorWithoutCommitting) {
    f.AllowEditing();
    ASSERT_TRUE(f.It().StartCellEdit(CellDef(f.Row(0), f.Col(1), CellDef::Data, 0)));
    // Puts text in the editor without storing it. The request that follows must answer with the
    // stored name and drop this text.
    f.It().Editor().SetValue("typed");
    EXPECT_EQ(Take(Ask(0x1040003, 2, 1)), "Peak 1");
    EXPECT_EQ(f.It().EditorMode(), 0);
    EXPECT_EQ(f.rows[0].name, "Peak 1");
}

TEST_F(TableInfo, RowsAndColumnsAreSelectedShownAndMoved) {
    EXPECT_EQ(Ask(0x1040014, 6, 2), 1);
    EXPECT_EQ(Ask(0x1050024), 1);
    EXPECT_EQ(Ask(0x1050035, 6), 1);
    EXPECT_EQ(f.host.Of(TN_ONROWSELECTCHANGE).back().w18, 0xA00);
    // Row 6 of the request is row index 5, the last one, which is now in view.
    EXPECT_TRUE(f.It().IsRowVisible(5));
    EXPECT_EQ(Ask(0x1040014, 6, 0), 1);
    EXPECT_EQ(Ask(0x1050024), 0);
    EXPECT_EQ(Ask(0x1040014, 9, 1), 0) << "out of range";

    EXPECT_EQ(Ask(0x1040047, 2, 0), 1);
    EXPECT_EQ(Ask(0x104008B), 1);
    EXPECT_EQ(Ask(0x104009C, 2), 1);
    EXPECT_EQ(Ask(0x1040047, 2, 1), 1);
    EXPECT_EQ(Ask(0x104008B), 0);

    ColDef* name = f.Col(1);
    // Column 2 goes to place 4, which is index 1 to index 3. As the answer says nothing, the move
    // is checked by finding the same ColDef at its new index.
    EXPECT_EQ(Ask(0x1040058, 2, 4), 0) << "the answer is 0 whether or not the column moved";
    EXPECT_EQ(f.Col(3), name);
    EXPECT_EQ(f.It().GetState(), StateNone);

    EXPECT_EQ(Ask(0x1040036, 1, 1), 1);
    EXPECT_TRUE(f.Col(0)->m_selected);
}

TEST_F(TableInfo, CellRectanglesAreInClientCoordinates) {
    CClientDC dc(&f.table);
    CRect rect;
    ASSERT_TRUE(
        f.It().CalcCellRect(&dc, CellDef(f.Row(1), f.Col(2), CellDef::Data, 0), rect, nullptr, FALSE));
    char expected[64];
    // The answer is left:top:right:bottom. Column 3 and row 2 of the request are the Col(2) and
    // Row(1) measured above.
    std::snprintf(expected, sizeof expected, "%d:%d:%d:%d", rect.left, rect.top, rect.right, rect.bottom);
    EXPECT_EQ(Take(Ask(0x1040069, 3, 2)), expected);
    EXPECT_EQ(Take(Ask(0x1040069, 0, 0)), "<none>");
    EXPECT_NE(Take(Ask(0x1040069, 0, 2)), "<none>") << "a row heading";
    EXPECT_EQ(Take(Ask(0x1050013)), "Jul 26 1999 22:41:11");
}

// A value set from outside counts as a change of the table, so the host hears of it.
TEST_F(TableInfo, SettingACellAsksTheHostAndReportsTheChange) {
    f.AllowEditing();
    EXPECT_EQ(SetCell("2;2;Internal standard"), 1);
    EXPECT_EQ(f.rows[1].name, "Internal standard");
    EXPECT_EQ(f.host.Count(TN_OKTOCHANGECELL), 1);
    EXPECT_EQ(f.host.Count(TN_CELLCHANGEDUPDATE), 1);
    EXPECT_EQ(f.host.Count(TN_ONMODIFIED), 1);
    // Cleared so that the next count shows only the repeated text, which succeeds without the host
    // being asked.
    f.host.log.clear();
    EXPECT_EQ(SetCell("2;2;Internal standard"), 1) << "its own text again";
    EXPECT_EQ(f.host.Count(TN_OKTOCHANGECELL), 0);
    // In turn: a column that is no number, a row past the sixth, a comma where a semicolon
    // belongs, the heading column, and no text part at all. Each must be answered with 0.
    for (const char* bad : {"x;2;a", "2;9;a", "2,2;a", "0;1;a", "2;2"}) {
        EXPECT_EQ(SetCell(bad), 0) << bad;
    }
    f.host.rules[TN_OKTOCHANGECELL] = [](TableNotifyInfo& info) { info.words[TableNotifyInfo::W20] = 0; };
    EXPECT_EQ(SetCell("3;2;No"), 0);
    EXPECT_EQ(f.rows[2].name, "Peak 3");
}

// ---- List-view messages

TEST_F(TableInfo, ListViewTextsAreCutToTheCallersBuffer) {
    f.rows[0].name = "0123456789";
    char buffer[5] = {'x', 'x', 'x', 'x', 'x'};
    LVITEM item{};
    item.iSubItem = 2;
    item.pszText = buffer;
    item.cchTextMax = 5;
    // The answer is the full length of the text, 10, although only four characters and the
    // terminator fit. A caller can tell from it that the text was cut.
    EXPECT_EQ(f.table.SendMessage(LVM_GETITEMTEXT, 0, reinterpret_cast<LPARAM>(&item)), 10);
    EXPECT_STREQ(buffer, "0123");
    item.iSubItem = 0;
    // List-view rows count from 0 while sub-item 0 is the row heading, so item 3 reads "4".
    EXPECT_EQ(f.table.SendMessage(LVM_GETITEMTEXT, 3, reinterpret_cast<LPARAM>(&item)), 1);
    EXPECT_STREQ(buffer, "4");
    item.pszText = nullptr;
    EXPECT_EQ(f.table.SendMessage(LVM_GETITEMTEXT, 0, reinterpret_cast<LPARAM>(&item)), 0)
        << "no buffer: refused";
    EXPECT_EQ(f.table.SendMessage(LVM_GETITEMTEXT, 0, 0), 0);
    EXPECT_EQ(f.table.SendMessage(LVM_GETITEMTEXT, 6, reinterpret_cast<LPARAM>(&item)), 0);

    char heading[32] = {};
    // The format starts at -1 so that the check below proves it was filled in. Column 0 is the row
    // headings, and its width is that of the heading band.
    LVCOLUMN column{LVCF_FMT | LVCF_TEXT | LVCF_WIDTH, -1, 0, heading, 32, 0};
    EXPECT_EQ(f.table.SendMessage(LVM_GETCOLUMN, 0, reinterpret_cast<LPARAM>(&column)), 1);
    EXPECT_EQ(column.fmt, LVCFMT_CENTER);
    EXPECT_STREQ(heading, "");
    EXPECT_EQ(column.cx, f.table.drawable.RowHeadWidth());
    EXPECT_EQ(f.table.SendMessage(LVM_GETCOLUMN, 4, reinterpret_cast<LPARAM>(&column)), 1);
    EXPECT_EQ(column.fmt, LVCFMT_RIGHT);
    EXPECT_STREQ(heading, "Area\n(uV*sec)");
    // The mask still asks for the text, so a missing buffer makes the whole request fail.
    column.pszText = nullptr;
    EXPECT_EQ(f.table.SendMessage(LVM_GETCOLUMN, 1, reinterpret_cast<LPARAM>(&column)), 0);
    EXPECT_EQ(f.table.SendMessage(LVM_GETCOLUMN, 6, reinterpret_cast<LPARAM>(&column)), 0);
}

TEST_F(TableInfo, ListViewSetItemGoesThroughTheEditor) {
    f.AllowEditing();
    char text[] = "Blank";
    LVITEM item{};
    item.mask = LVIF_TEXT;
    // The item counts from 0 but the sub-item counts the heading as 0, so this is the name in
    // f.rows[1].
    item.iItem = 1;
    item.iSubItem = 2;
    item.pszText = text;
    EXPECT_EQ(f.table.SendMessage(LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&item)), 1);
    EXPECT_EQ(f.rows[1].name, "Blank");
    f.host.rules[TN_OKTOCHANGECELL] = [](TableNotifyInfo& info) { info.words[TableNotifyInfo::W20] = 0; };
    char refused[] = "Nope";
    item.pszText = refused;
    // The answer is 1 even though the host refused, so it does not tell a caller that the value
    // was stored. The open editor does.
    EXPECT_EQ(f.table.SendMessage(LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&item)), 1);
    EXPECT_EQ(f.It().EditorMode(), 1) << "the editor stays open with the refused text";
    CString shown;
    f.It().Editor().GetValue(shown);
    EXPECT_EQ(shown, "Nope");
    item.mask = LVIF_TEXT | LVIF_STATE;
    item.iSubItem = 0;
    EXPECT_EQ(f.table.SendMessage(LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&item)), 0);
    EXPECT_EQ(f.Row(1)->m_label, "Nope") << "the label is set all the same";
    item.pszText = nullptr;
    EXPECT_EQ(f.table.SendMessage(LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&item)), 0);
}

TEST_F(TableInfo, ThePrintTitleTakesABandAboveTheTable) {
    CRect before;
    f.table.GetClientRect(&before);
    // The title is a format with its arguments, as for printf, giving "Peaks of run 7".
    f.It().SetPrintTitle("Peaks of %s", "run 7");
    CRect after;
    f.table.GetClientRect(&after);
    EXPECT_LT(after.Height(), before.Height());
    // The band is taken from the client area: the title is exactly as high as what the table lost,
    // and an empty title gives all of it back.
    EXPECT_EQ(f.It().TitleArea().Height(), before.Height() - after.Height());
    EXPECT_EQ(f.It().TitleArea().top, 0) << "relative to the window, which has no border";
    f.It().SetPrintTitle("");
    f.table.GetClientRect(&after);
    EXPECT_EQ(after.Height(), before.Height()) << "no title, no band";
}

} // namespace
