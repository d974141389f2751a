// In-place editing as a user does it: each editor opened by a click or a key, typed into,
// accepted and refused by the host, with the refusal's message beside the cell; the keys
// that move between cells; the fill commands Ctrl+D and Ctrl+R.
#include "platform/framework/fields/EnumDefs.h"
#include "platform/mfc/dialogs/CDialog.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/mfc/objects/CException.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/user/UserHooks.h"
#include "table/drawing/CheckBoxCell.h"
#include "tests/table/support/TestTableWindow.h"

#include <gtest/gtest.h>

using namespace zvr::test;
using zvr::user::Script;

namespace {

class TableEdit : public ::testing::Test {
protected:
    TableEdit() : f(6, CRect(0, 0, 500, 220), true) { f.AllowEditing(); }
    HWND T() { return f.table.GetSafeHwnd(); }
    // Opens the editor on a cell and gives it the keyboard, as a click does.
    void Edit(int row, int col) {
        // A failed ASSERT leaves only this helper, not the test that called it, so the lines after
        // Edit() still run.
        ASSERT_TRUE(f.It().StartCellEdit(CellDef(f.Row(row), f.Col(col), CellDef::Data, 0)));
        f.It().Editor().SetFocus(FALSE);
    }
    // Null when the cell has only a focus frame, so tests check the editor's type or mode before
    // using the pointer.
    CWnd* Editor() { return f.It().Editor().CurrentEditor(); }
    // A click on a cell, which opens its editor with the caret where the click was, then Ctrl+A, which
    // selects the editor's text for typing over it.
    zvr::user::InputScript& ClickToRetype(int row, int col) {
        // Nothing is pumped here: the script is returned still open, so a caller can chain the
        // typing onto it. Ctrl is released before that, otherwise the letters that follow would
        // arrive as commands.
        return Script().Click(T(), f.CellPoint(row, col)).KeyDown(VK_CONTROL).Key('A').KeyUp(VK_CONTROL);
    }
    // Makes the host refuse each change from now on. The lambda keeps only the pointer, so the
    // message must outlive the rule, as a string literal does.
    void RefuseChanges(const char* message) {
        f.host.rules[TN_OKTOCHANGECELL] = [message](TableNotifyInfo& info) {
            *reinterpret_cast<CString*>(info.words[TableNotifyInfo::W14]) = message;
            // Zero in W20 is the refusal, and W14 is then read as the reason. If W20 is left
            // alone, a text written to W14 replaces the value to be stored, as
            // AHostMayRewriteTheText shows.
            info.words[TableNotifyInfo::W20] = 0;
        };
    }
    TableFixture f;
};

TEST_F(TableEdit, TypedTextIsStoredWhenTheUserMovesOn) {
    // Rows and columns count from 0 here, so row 1 is the one named "Peak 2". Its text is selected
    // in full, which is why "Solvent" replaces it instead of being inserted at the caret.
    ClickToRetype(1, 1);
    f.Pump();
    ASSERT_EQ(f.It().Editor().CurrentEditorType(), TableEntry::EntryEdit);
    CString shown;
    Editor()->GetWindowText(shown);
    EXPECT_EQ(shown, "Peak 2");
    Script().Type("Solvent").Key(VK_RETURN);
    f.Pump();
    EXPECT_EQ(f.rows[1].name, "Solvent");
    EXPECT_EQ(f.It().GetFocusCell().m_row, f.Row(2)) << "Enter moves down";
    // Counted before the next move, so it covers the one stored edit and nothing that Shift+Enter
    // does.
    EXPECT_EQ(f.host.Count(TN_CELLCHANGEDUPDATE), 1);
    EXPECT_GE(f.host.Count(TN_ONMODIFIED), 1);
    Script().KeyDown(VK_SHIFT).Key(VK_RETURN).KeyUp(VK_SHIFT);
    f.Pump();
    EXPECT_EQ(f.It().GetFocusCell().m_row, f.Row(1)) << "Shift+Enter moves up";
}

TEST_F(TableEdit, ARefusedValueKeepsTheEditorOpenWithTheHostsMessageBesideIt) {
    RefuseChanges("Names are fixed");
    // The list of beeps does not belong to the fixture, so a beep from an earlier test would
    // otherwise satisfy the check below.
    zvr::user::Beeps().clear();
    // Tab tries to leave the cell, which makes the table offer "Other" to the host. The refusal
    // has to cancel the move as well as the store.
    ClickToRetype(1, 1).Type("Other").Key(VK_TAB);
    f.Pump();
    EXPECT_EQ(f.rows[1].name, "Peak 2");
    EXPECT_EQ(f.It().EditorMode(), 1);
    EXPECT_EQ(f.It().GetFocusCell().m_col, f.Col(1)) << "the focus stays on the refused cell";
    CString kept;
    Editor()->GetWindowText(kept);
    EXPECT_EQ(kept, "Other");
    EXPECT_FALSE(zvr::user::Beeps().empty());
    // An ASSERT, because the pointer is used two lines further on.
    ASSERT_NE(f.It().FailureTip(), nullptr);
    CString tip;
    f.It().FailureTip()->GetWindowText(tip);
    EXPECT_EQ(tip, "Names are fixed");
    // Storing it as a way out of the cell (another page, a command) is refused alike, with the reason.
    CString why;
    // StoreEdit() hands the host's message back through its argument and leaves the editor open,
    // so a caller that wants to leave the cell must stop when it returns FALSE.
    EXPECT_FALSE(f.It().StoreEdit(&why));
    EXPECT_EQ(why, "Names are fixed");
    EXPECT_EQ(f.It().EditorMode(), 1);
    // The host still refuses everything at this point, so Escape must close the editor without
    // offering the text again.
    Script().Key(VK_ESCAPE);
    f.Pump();
    EXPECT_EQ(f.It().EditorMode(), 0) << "Escape drops the edit";
    EXPECT_EQ(f.It().FailureTip(), nullptr);
}

TEST_F(TableEdit, AHostMayRewriteTheText) {
    // W20 is not touched, so the change is accepted, and the text left in W14 is stored instead of
    // what was typed.
    f.host.rules[TN_OKTOCHANGECELL] = [](TableNotifyInfo& info) {
        *reinterpret_cast<CString*>(info.words[TableNotifyInfo::W14]) = "Peak X";
    };
    Script().Click(T(), f.CellPoint(0, 1)).Type("x").Key(VK_RETURN);
    f.Pump();
    EXPECT_EQ(f.rows[0].name, "Peak X");
}

TEST_F(TableEdit, UnchangedTextCommitsNothingUnlessAsked) {
    const CellDef cell(f.Row(0), f.Col(1), CellDef::Data, 0);
    // The text equals the stored one, so the call succeeds before the host is asked.
    EXPECT_TRUE(f.It().SetValue(cell, "Peak 1", nullptr, FALSE, TRUE));
    EXPECT_EQ(f.host.Count(TN_OKTOCHANGECELL), 0);
    // With this style the shortcut for equal texts is off and the host is asked once. The update
    // count stays at 0 because this form of the call only validates.
    f.It().SetStyles(f.It().GetStyles() | TS_COMMITUNCHANGED);
    EXPECT_TRUE(f.It().SetValue(cell, "Peak 1", nullptr, FALSE, TRUE));
    EXPECT_EQ(f.host.Count(TN_OKTOCHANGECELL), 1);
    EXPECT_EQ(f.host.Count(TN_CELLCHANGEDUPDATE), 0) << "only validated, not stored";
    const CellDef number(f.Row(0), f.Col(0), CellDef::Data, 0);
    CString error;
    // Column 0 holds numbers, so "abc" fails although no host rule is set here.
    EXPECT_FALSE(f.It().SetValue(number, "abc", &error, FALSE, TRUE));
    EXPECT_FALSE(error.IsEmpty()) << "the data model's reason";
}

TEST_F(TableEdit, ACheckBoxCellTogglesItsBoolean) {
    Script().Click(T(), f.CellPoint(0, 5));
    f.Pump();
    ASSERT_EQ(f.It().Editor().CurrentEditorType(), TableEntry::EntryCheck);
    // The click that opened the editor must not also toggle the box: it still shows the stored
    // value.
    EXPECT_EQ(Editor()->SendMessage(BM_GETCHECK), BST_UNCHECKED);
    // BM_CLICK toggles the box as a user's click would. Nothing is stored until the Down key
    // leaves the cell.
    Editor()->SendMessage(BM_CLICK);
    Script().Key(VK_DOWN);
    f.Pump();
    EXPECT_EQ(f.rows[0].integrated, 1);
    EXPECT_EQ(f.It().GetFocusCell().m_row, f.Row(1));
}

TEST_F(TableEdit, AThreeStateCheckBoxTakesAnUnknownValue) {
    FieldDefs fields = SampleFields();
    // The change is made on a copy of the sample fields, which the table then takes through
    // SetCols(). The copy is also used below to set the field to null and to test it for null.
    fields.GetDef(FIntegrated)->SetThreeState(TRUE);
    f.It().SetCols(&fields);
    // Paints what SetCols() left pending now, before the click is aimed at a cell.
    f.table.UpdateWindow();
    fields.GetDef(FIntegrated)->SetNull(&f.rows[1]);
    Script().Click(T(), f.CellPoint(1, 5));
    f.Pump();
    ASSERT_EQ(f.It().Editor().CurrentEditorType(), TableEntry::EntryCheck);
    EXPECT_EQ(Editor()->SendMessage(BM_GETCHECK), BST_INDETERMINATE) << "an empty cell opens unknown";
    // Starts as "x" so that the empty result proves GetValue() wrote to it.
    CString value("x");
    f.It().Editor().GetValue(value);
    EXPECT_EQ(value, "");
    // A three-state box goes from unknown to unchecked to checked, so two clicks are needed to
    // reach checked.
    Editor()->SendMessage(BM_CLICK);
    Editor()->SendMessage(BM_CLICK);
    EXPECT_EQ(Editor()->SendMessage(BM_GETCHECK), BST_CHECKED);
    Script().Key(VK_DOWN);
    f.Pump();
    EXPECT_EQ(f.rows[1].integrated, 1);

    Edit(1, 5);
    Editor()->SendMessage(BM_CLICK); // back to unknown
    Script().Key(VK_UP);
    f.Pump();
    // Unknown is stored as a null field, not as a third number, so the cell opens as unknown
    // again.
    EXPECT_TRUE(fields.GetDef(FIntegrated)->IsNull(&f.rows[1]));
}

TEST_F(TableEdit, AListDropsAsWideAsItsLongestChoice) {
    f.Col(1)->m_editKind = ColDef::EditDropList;
    const CString longest = "A choice much wider than the column it is offered in";
    // The choices are not kept in the column: the table asks the host for them and passes a string
    // array in W14 to be filled.
    f.host.rules[TN_LOADENUMLIST] = [&longest](TableNotifyInfo& info) {
        auto* list = reinterpret_cast<CStringArray*>(info.words[TableNotifyInfo::W14]);
        list->Add("Short");
        list->Add(longest);
    };
    Script().Click(T(), f.CellPoint(2, 1));
    f.Pump();
    ASSERT_EQ(f.It().Editor().CurrentEditorType(), TableEntry::EntryCombo);
    ScreenDC dc;
    // The dropped width is the longest choice measured in the data font, plus a vertical scroll
    // bar, plus 6 pixels. The column's own width plays no part.
    const int expected = TextWidth(dc, *f.table.drawable.GetDefTable(), DefTable::FontData, longest) +
                         GetSystemMetrics(SM_CXVSCROLL) + 6;
    EXPECT_EQ(Editor()->SendMessage(CB_GETDROPPEDWIDTH), expected);
}

// A list cell drops its choices in the table's cell font every time, after a text cell was edited as well,
// in whole lines: all of them up to ten, a scrolling list beyond. Enter in the dropped list takes the
// highlighted choice and closes the list; the next Enter stores it and moves on.
TEST_F(TableEdit, AListDropsWholeLinesInTheCellFontAndEnterChoosesInIt) {
    f.Col(1)->m_editKind = ColDef::EditDropCombo;
    int choices = 0;
    // The count is captured by reference, so each pass of the loop below changes how many choices
    // the same rule supplies.
    f.host.rules[TN_LOADENUMLIST] = [&choices](TableNotifyInfo& info) {
        auto* list = reinterpret_cast<CStringArray*>(info.words[TableNotifyInfo::W14]);
        for (int i = 0; i < choices; ++i) {
            list->Add(CString("Choice ") + char('A' + i));
        }
    };
    ScreenDC dc;
    CFont cellFont;
    // Creates the cell font from the table's own definition. The list has a font handle of its
    // own, so the two are compared by their LOGFONT fields and not by handle.
    f.table.drawable.GetDefTable()->CreateFont(&dc, cellFont, DefTable::FontData);
    LOGFONT expected{};
    cellFont.GetLogFont(&expected);
    struct Case {
        int choices, lines;
    };
    // Eight choices fit and give eight lines; twelve exceed the limit and give ten lines with
    // scrolling.
    for (const Case& c : {Case{8, 8}, Case{12, 10}}) {
        SCOPED_TRACE(c.choices);
        choices = c.choices;
        Script().Click(T(), f.CellPoint(2, 1));
        f.Pump();
        ASSERT_EQ(f.It().Editor().CurrentEditorType(), TableEntry::EntryCombo);
        Editor()->SendMessage(CB_SHOWDROPDOWN, TRUE);
        // The dropped list of a combo box is not a child of the combo but a window of the desktop,
        // so it is looked up by its class among the top-level windows.
        HWND list = FindWindowEx(nullptr, nullptr, "ComboLBox", nullptr);
        ASSERT_NE(list, nullptr);
        LOGFONT shown{};
        ASSERT_NE(
            GetObject(reinterpret_cast<HFONT>(SendMessage(list, WM_GETFONT, 0, 0)), sizeof shown, &shown), 0);
        EXPECT_EQ(shown.lfHeight, expected.lfHeight);
        EXPECT_EQ(shown.lfWeight, expected.lfWeight);
        EXPECT_STREQ(shown.lfFaceName, expected.lfFaceName);
        RECT client;
        GetClientRect(list, &client);
        // The client height must be an exact multiple of the line height. With 12 choices it is 10
        // lines, and a partly visible eleventh would make it larger.
        EXPECT_EQ(client.bottom, c.lines * SendMessage(list, LB_GETITEMHEIGHT, 0, 0));

        // End highlights the last choice and this Enter only closes the list. The value is stored
        // by the second Enter, after the checks that the focus has not moved.
        Script().Key(VK_END).Key(VK_RETURN);
        f.Pump();
        EXPECT_FALSE(Editor()->SendMessage(CB_GETDROPPEDSTATE)) << "Enter closes the list";
        EXPECT_EQ(f.It().GetFocusCell().m_row, f.Row(2)) << "and stays in the cell";
        Script().Key(VK_RETURN);
        f.Pump();
        // The last choice is 'A' + 8 - 1, "Choice H", in the first pass and "Choice L" in the
        // second, so the second pass cannot succeed on what the first one stored.
        EXPECT_EQ(f.rows[2].name, CString("Choice ") + char('A' + c.choices - 1));
        EXPECT_EQ(f.It().GetFocusCell().m_row, f.Row(3));

        // A text cell edited between two drops.
        Script().Key(VK_ESCAPE).Click(T(), f.CellPoint(3, 2)).Type("7");
        f.Pump();
        ASSERT_EQ(f.It().Editor().CurrentEditorType(), TableEntry::EntryEdit);
        // Drops the "7" and closes the text editor, so the next pass starts with no edit open.
        Script().Key(VK_ESCAPE);
        f.Pump();
    }
}

// In a window, a boolean column's data is one check box wide whatever its values (its texts
// are 0 and 1, narrower than the box, or long when the host shows other values); a list
// column's data is as wide as its widest entry when that is wider than its values.
TEST_F(TableEdit, BooleanAndListColumnsMeasureWhatTheyShow) {
    ScreenDC dc;
    const DefTable& def = *f.table.drawable.GetDefTable();
    CFontPenInfo info(&dc, &def, CSize(0, 0), CSize(0, 0), CSize(0, 0));
    TableDrawInfo* drawInfo = f.table.drawable.GetDrawInfo();
    const int box = CheckBoxCell::BoxSize().cx;
    // If the box had no size, the equality below could hold between two zeros and prove nothing.
    ASSERT_GT(box, 0);
    EXPECT_EQ(drawInfo->GetMaxColumnDataWidth(&dc, f.Col(5), info), box);

    const CString longest = "A choice much wider than the column it is offered in";
    f.host.rules[TN_LOADENUMLIST] = [&longest](TableNotifyInfo& notify) {
        auto* list = reinterpret_cast<CStringArray*>(notify.words[TableNotifyInfo::W14]);
        list->Add("Short");
        list->Add(longest);
    };
    // Measured before the column becomes a list, so this is the width of the values alone,
    // although the host rule is already in place.
    const int values = drawInfo->GetMaxColumnDataWidth(&dc, f.Col(1), info);
    const int entry = TextWidth(dc, def, DefTable::FontData, longest);
    // Checks the example itself: unless the entry is wider than the values, the loop below could
    // not tell which of the two was measured.
    ASSERT_GT(entry, values);
    for (int kind : {ColDef::EditDropList, ColDef::EditDropCombo}) {
        f.Col(1)->m_editKind = kind;
        EXPECT_EQ(drawInfo->GetMaxColumnDataWidth(&dc, f.Col(1), info), entry) << kind;
    }
    // With "x" as the only entry the same column falls back to the width of its values, so the
    // result is the larger of the two. It also shows that the list is asked for again at each
    // measurement.
    f.host.rules[TN_LOADENUMLIST] = [](TableNotifyInfo& notify) {
        reinterpret_cast<CStringArray*>(notify.words[TableNotifyInfo::W14])->Add("x");
    };
    EXPECT_EQ(drawInfo->GetMaxColumnDataWidth(&dc, f.Col(1), info), values) << "the values are wider";
}

TEST_F(TableEdit, DraggingOutOfTheEditSweepsACellRange) {
    // The table must be allowed this state before a drag can enter it.
    f.It().SetAllowedStates(f.It().GetAllowedStates() | StateCellRange);
    Script().Click(T(), f.CellPoint(1, 1));
    f.Pump();
    ASSERT_EQ(f.It().EditorMode(), 1);
    // The press goes to the editor's window, in its own coordinates, and the moves and the release
    // go to the table. The drag starts as a text selection and has to be handed over when it
    // leaves the edited cell.
    Script()
        .Press(Editor()->m_hWnd, {3, 3})
        .MouseMove(T(), f.CellPoint(3, 2))
        .MouseMove(T(), f.CellPoint(3, 2))
        .Release(T(), f.CellPoint(3, 2));
    f.Pump();
    EXPECT_EQ(f.It().GetState(), StateCellRange);
    // Left and right are columns, top and bottom are rows, and both ends are included: columns 1
    // to 2 and rows 1 to 3.
    EXPECT_EQ(f.It().CellRange(), CRect(1, 1, 2, 3));
    EXPECT_EQ(f.It().EditorMode(), 0);
}

// Escape drops what was typed or clicked into a text, a number or a check-box cell: a click elsewhere
// afterwards stores nothing, and the keys go to the table again. A quick click, whose release came before
// the editor did, leaves no editor holding the mouse.
TEST_F(TableEdit, EscapeLeavesEveryKindOfCellAsItWas) {
    // Copied before the first edit, so all three passes are compared with the same untouched row.
    const SampleRow original = f.rows[2];
    for (int column : {1, 2, 5}) {
        SCOPED_TRACE(column);
        // Cleared in each pass, so that the count of updates below belongs to this column alone.
        f.host.log.clear();
        Script().Click(T(), f.CellPoint(2, column));
        f.Pump();
        ASSERT_EQ(f.It().EditorMode(), 1);
        // The editor appears after the mouse button is already up. Had it taken the capture, no
        // release would come to free it.
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
        if (column == 5) {
            Editor()->SendMessage(BM_CLICK);
        } else {
            Script().Type("9");
        }
        Script().Key(VK_ESCAPE);
        f.Pump();
        EXPECT_EQ(f.It().EditorMode(), 0);
        EXPECT_EQ(CWnd::GetFocus(), &f.table);
        // A click on another cell is what normally stores an edit. An edit that Escape had merely
        // hidden would be written here.
        Script().Click(T(), f.CellPoint(4, column)).Key(VK_ESCAPE);
        f.Pump();
        EXPECT_EQ(f.host.Count(TN_CELLCHANGEDUPDATE), 0);
        EXPECT_EQ(f.rows[2].name, original.name);
        EXPECT_EQ(f.rows[2].retTime, original.retTime);
        EXPECT_EQ(f.rows[2].integrated, original.integrated);
    }
}

TEST_F(TableEdit, AChoiceOnlyListRefusesTextsOutsideIt) {
    f.Col(1)->m_editKind = ColDef::EditDropCombo;
    f.host.rules[TN_LOADENUMLIST] = [](TableNotifyInfo& info) {
        auto* list = reinterpret_cast<CStringArray*>(info.words[TableNotifyInfo::W14]);
        list->Add("Alpha");
        list->Add("Beta");
    };
    Script().Click(T(), f.CellPoint(2, 1));
    f.Pump();
    ASSERT_EQ(f.It().Editor().CurrentEditorType(), TableEntry::EntryCombo);
    EXPECT_EQ(Editor()->SendMessage(CB_GETCOUNT), 2);
    // CB_SETCURSEL sends the parent no selection notification, so the table has to read the choice
    // from the combo itself when Tab leaves the cell.
    Editor()->SendMessage(CB_SETCURSEL, 1);
    Script().Key(VK_TAB);
    f.Pump();
    EXPECT_EQ(f.rows[2].name, "Beta");
    CString error;
    // The list also binds values that come from code: "Gamma" is not among the two choices and is
    // refused without any editor being involved.
    EXPECT_FALSE(
        f.It().SetValue(CellDef(f.Row(3), f.Col(1), CellDef::Data, 0), "Gamma", &error, FALSE, TRUE));
    EXPECT_EQ(f.rows[3].name, "Peak 4");
}

TEST_F(TableEdit, AButtonCellCarriesItsCommand) {
    // A number that is not one of the edit kinds makes the cell a button and becomes the button's
    // control id, which is what a WM_COMMAND message carries to tell buttons apart.
    f.Col(1)->m_editKind = 5000;
    ASSERT_TRUE(f.It().StartCellEdit(CellDef(f.Row(0), f.Col(1), CellDef::Data, 0)));
    ASSERT_EQ(f.It().Editor().CurrentEditorType(), TableEntry::EntryButton);
    EXPECT_EQ(Editor()->GetDlgCtrlID(), 5000);
    CString text;
    Editor()->GetWindowText(text);
    EXPECT_EQ(text, "Peak 1");
}

TEST_F(TableEdit, ACellTheHostLeavesUneditableGetsAFocusFrameInstead) {
    // Clearing the row's flags takes away its permission to be edited. The click still moves the
    // focus there, but mode 2 means a frame without an editor window, where mode 1 means an open
    // editor.
    f.Row(2)->m_flags = 0;
    Script().Click(T(), f.CellPoint(2, 1));
    f.Pump();
    EXPECT_EQ(f.It().EditorMode(), 2);
    EXPECT_EQ(f.It().Editor().CurrentEditor(), nullptr);
    // Row 1 still has its flags, so here the host's answer alone makes the cell uneditable.
    f.host.rules[TN_OKTOEDITCELL] = [](TableNotifyInfo& info) { info.words[TableNotifyInfo::W20] = 0; };
    EXPECT_FALSE(f.It().IsEditable(CellDef(f.Row(1), f.Col(1), CellDef::Data, 0)));
}

TEST_F(TableEdit, TabWalksTheEditableCellsAndAppendsAtTheEnd) {
    // The host has one more row to give. Starting at row 5, column 4, the first Tab reaches the
    // last cell of the table and the second needs that new row, which becomes row 6.
    f.SupplyRows(1);
    Edit(5, 4);
    Script().Key(VK_TAB);
    f.Pump();
    EXPECT_EQ(f.It().GetFocusCell().m_col, f.Col(5));
    Script().Key(VK_TAB);
    f.Pump();
    ASSERT_EQ(f.table.drawable.NumRows(), 7) << "Tab on the last cell appends a row the host supplies";
    EXPECT_EQ(f.It().GetFocusCell().m_row, f.Row(6));
    EXPECT_EQ(f.It().GetFocusCell().m_col, f.Col(0));
    Script().KeyDown(VK_SHIFT).Key(VK_TAB).KeyUp(VK_SHIFT);
    f.Pump();
    EXPECT_EQ(f.It().GetFocusCell().m_row, f.Row(5)) << "Shift+Tab goes back over the row edge";
}

TEST_F(TableEdit, ATypedKeyOpensTheEditorWithThatKey) {
    ASSERT_TRUE(f.It().StartCellEdit(CellDef(f.Row(0), f.Col(1), CellDef::Data, 0)));
    // Opening and hiding the editor leaves the focus cell set with no editor on it. The table then
    // needs the keyboard itself, or the typed key would not reach it.
    f.It().HideEditor();
    f.table.SetFocus();
    Script().Type("q");
    f.Pump();
    ASSERT_EQ(f.It().EditorMode(), 1);
    CString text;
    Editor()->GetWindowText(text);
    // The key replaces "Peak 1" instead of being added to it.
    EXPECT_EQ(text, "q");
}

TEST_F(TableEdit, CtrlDFillsDownSkippingRefusedCellsCtrlRStopsAtTheFirst) {
    // W10 carries the row of the cell being changed, so the rule can refuse one row and accept the
    // others.
    RowDef* refused = f.Row(2);
    f.host.rules[TN_OKTOCHANGECELL] = [refused](TableNotifyInfo& info) {
        if (reinterpret_cast<RowDef*>(info.words[TableNotifyInfo::W10]) == refused) {
            info.words[TableNotifyInfo::W20] = 0;
        }
    };
    Edit(1, 3);
    Script().KeyDown(VK_CONTROL).Key('D').KeyUp(VK_CONTROL);
    f.Pump();
    EXPECT_EQ(f.rows[0].area, MakeRows(6)[0].area) << "rows above are left alone";
    // MakeRows(6) builds the sample rows afresh, which gives the original values to compare with.
    // The rows after the refused one are still filled.
    EXPECT_EQ(f.rows[2].area, MakeRows(6)[2].area) << "the refused cell is skipped";
    for (int r : {3, 4, 5}) {
        EXPECT_EQ(f.rows[static_cast<size_t>(r)].area, f.rows[1].area) << "row " << r;
    }
    // Across: retention time, area and % area are all numbers, so the fill runs to the boolean.
    Edit(4, 2);
    Script().KeyDown(VK_CONTROL).Key('R').KeyUp(VK_CONTROL);
    f.Pump();
    // The first fill had already put row 1's area in this cell, so 1.5 can only have come from the
    // fill across, starting at column 2.
    EXPECT_DOUBLE_EQ(f.rows[4].area, 1.5);
    EXPECT_DOUBLE_EQ(f.rows[4].pctArea, 1.5);
    EXPECT_EQ(f.rows[4].integrated, MakeRows(6)[4].integrated) << "a boolean is not a number";
}

} // namespace

namespace {

TEST_F(TableEdit, AResizeWhileARefusedEditIsOpenKeepsTheTypedText) {
    RefuseChanges("");
    ClickToRetype(1, 1).Type("Kept");
    f.Pump();
    // Cleared after the typing, so a beep found below comes from the resize, which tries to store
    // the edit and is refused.
    zvr::user::Beeps().clear();
    f.table.MoveWindow(0, 0, 450, 200);
    ASSERT_EQ(f.It().EditorMode(), 1);
    CString text;
    f.It().Editor().GetValue(text);
    EXPECT_EQ(text, "Kept");
    EXPECT_FALSE(zvr::user::Beeps().empty());
}

// A text cell's editor takes what its field holds and no more, typed or pasted, and cuts between characters,
// so what it shows is what is stored; a field of no size holds any name. Pasted text comes as one line: a tab
// or a line break between lines becomes a space, other control characters go.
TEST_F(TableEdit, TheEditorTakesOneLineOfNoMoreThanItsFieldHolds) {
    const std::string acetone = "Ac\xC3\xA9tone";
    // Sizes count bytes with the terminator. Size 6 leaves 5, "Solve". Size 5 leaves 4, which just
    // holds "Ac" and the two-byte letter; size 4 leaves 3, which would split that letter, so it
    // goes whole. In the pasted lines \r\n gives one space and the final \n none. The last text is
    // written in pieces because a hex escape would swallow a following B, D or e as another digit.
    const struct Case {
        int size; // of the name's field, its terminator included
        const char* typed;
        std::string pasted;
        std::string stored;
    } cases[] = {
        {0, "", std::string(40, 'n'), std::string(40, 'n')},
        {6, "Solvent", "", "Solve"},
        {5, "", acetone, "Ac\xC3\xA9"},
        {4, "", acetone, "Ac"},
        {0, "", "Pasted\tTab\r\nSecond\rline\n", "Pasted Tab Second line"},
        {0, "",
         "Esc\x1b"
         "Bel\x07"
         "Del\x7F"
         "C1\xC2\x85"
         "end",
         "EscBelDelC1end"},
    };
    for (const Case& c : cases) {
        FieldDefs fields = SampleFields();
        fields.GetDef(FName)->SetSize(c.size);
        f.It().SetCols(&fields);
        f.table.UpdateWindow();
        PutClipboardText(c.pasted);
        // With nothing typed the old name stays selected, so the paste that follows replaces it
        // entirely.
        ClickToRetype(1, 1).Type(c.typed);
        f.Pump();
        if (!c.pasted.empty())
            Editor()->SendMessage(WM_PASTE);
        CString shown;
        Editor()->GetWindowText(shown);
        EXPECT_EQ(std::string(shown), c.stored) << c.typed << c.pasted;
        // Enter stores the text and moves down, and Escape closes whatever editor that opened, so
        // the next case starts clean.
        Script().Key(VK_RETURN).Key(VK_ESCAPE);
        f.Pump();
        EXPECT_EQ(std::string(f.rows[1].name), c.stored) << c.typed << c.pasted;
    }
}

// Keys in row mode move and extend the row selection instead of an editor.
TEST(TableKeys, ArrowsSpaceAndCtrlAWorkOnRows) {
    TableFixture f(6);
    Script().Click(f.table.GetSafeHwnd(), f.CellPoint(2, 0));
    Script().Key(VK_DOWN);
    f.Pump();
    EXPECT_EQ(f.Selected(), (std::vector<int>{3}));
    // Row 3 is the anchor and stays selected while two steps down extend the range to row 5.
    Script().KeyDown(VK_SHIFT).Key(VK_DOWN).Key(VK_DOWN).KeyUp(VK_SHIFT);
    f.Pump();
    EXPECT_EQ(f.Selected(), (std::vector<int>{3, 4, 5}));
    Script().Key(VK_DOWN);
    f.Pump();
    EXPECT_EQ(f.Selected(), (std::vector<int>{5})) << "the last row is never passed";
    // The focus goes from row 5 to 4 to 3 while the selection stays at row 5, then Space adds row
    // 3. The result lists rows in the order they were selected, not sorted.
    Script().KeyDown(VK_CONTROL).Key(VK_UP).Key(VK_UP).Key(VK_SPACE).KeyUp(VK_CONTROL);
    f.Pump();
    EXPECT_EQ(f.Selected(), (std::vector<int>{5, 3})) << "Ctrl moves only the focus; Ctrl+Space toggles";
    Script().KeyDown(VK_CONTROL).Key('A').KeyUp(VK_CONTROL);
    f.Pump();
    EXPECT_EQ(f.Selected().size(), 6u);
    EXPECT_EQ(f.host.Of(TN_ONROWSELECTCHANGE).back().w18, 256);
}

} // namespace

namespace {

TEST_F(TableEdit, ADataExchangeFailsOnTheFirstCellTheHostRefuses) {
    RowDef* bad = f.Row(2);
    // Every cell of row 2 is refused, so the failure is expected at its first column, and rows 0
    // and 1 must have passed before it.
    f.host.rules[TN_OKTOCHANGECELL] = [bad](TableNotifyInfo& info) {
        if (reinterpret_cast<RowDef*>(info.words[TableNotifyInfo::W10]) == bad) {
            *reinterpret_cast<CString*>(info.words[TableNotifyInfo::W14]) = "Check this row";
            info.words[TableNotifyInfo::W20] = 0;
        }
    };
    CDataExchange dx(&f.host, TRUE);
    bool failed = false;
    try {
        f.It().Exchange(&dx, TRUE, TRUE);
    } catch (CUserException* e) {
        failed = true;
        // An MFC exception caught by pointer belongs to the handler and is freed with Delete(),
        // not with delete.
        e->Delete();
    }
    EXPECT_TRUE(failed);
    EXPECT_EQ(f.It().GetFocusCell().m_row, bad);
    EXPECT_EQ(f.It().GetFocusCell().m_col, f.Col(0));
    EXPECT_EQ(f.It().EditorMode(), 1);
    // The exchange names the open text editor as its last control, so the dialog's failure
    // handling leads the user to the refused cell.
    EXPECT_EQ(dx.m_idLastControl, static_cast<UINT>(TableEntry::EntryEdit));
    ASSERT_NE(f.It().FailureTip(), nullptr);
    CDataExchange quiet(&f.host, TRUE);
    // The host would still refuse this row, but with both flags FALSE nothing is thrown. An
    // exception here would fail the test, as there is no try block around it.
    f.It().Exchange(&quiet, FALSE, FALSE);
    EXPECT_EQ(f.It().EditorMode(), 0) << "without failing, the editor just closes";
}

} // namespace
