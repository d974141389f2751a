// The live table's properties sheet: opened from the popup on a copy of the definition; Cancel leaves the
// table as it was, Apply shows the changes while the sheet stays open and Cancel after it keeps them, OK
// carries them in; a table that refuses column sizing opens the layout page with automatic widths fixed;
// the layout page's fixed-column choice and hidden columns, and a stored count beyond the columns.
#include "sheets/TablePropSheet.h"
#include "platform/datamodel/definitions/tables/DefTable.h"
#include "platform/framework/ui/controls/MCheckListBox.h"
#include "platform/win32/kernel/Resource.h"
#include "platform/win32/user/UserHooks.h"
#include "sheets/pages/list/PgTableColumn.h"
#include "tests/table/support/TestTableWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

using namespace zvr::test;
using zvr::user::Script;

namespace table_prop_sheet_test {

// The command of the "Table properties" item in kMenu; the two numbers have to stay equal, since
// the tests open the sheet by choosing this command.
constexpr UINT kTableProps = 4702;
// These are control IDs on the layout page and must match the resource file loaded in
// SetUpTestSuite. kFixed is a combo box, kColumns the check list of columns, and the others are
// buttons.
constexpr int kFixed = 16000;
constexpr int kColumns = 16002;
constexpr int kAutoWidths = 16003;
constexpr int kUserWidths = 16004;
constexpr int kHideAll = 17079;

const char* kMenu = R"(
MENU 4117
  POPUP "Table"
    ITEM 4700 "Hide columns"
    ITEM 4702 "Table properties"
  END
END
)";

// Gives each test a table of four rows, along with a way to open its properties sheet, act on the
// layout page and close it. The resource modules are shared by the whole suite, while the table is
// new for every test.
class TablePropSheetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        // The sheet's resources come from a file and the popup menu from the text above. Both must
        // be loaded before a test opens the popup.
        s_pages = ResourceLoadModule(ZVR_TEST_DATA "/../../../host/zvr2-sheet-resources.txt", &error);
        ASSERT_NE(s_pages, nullptr) << error;
        s_menu = ResourceLoadModuleText(kMenu, "menu", "", &error);
        ASSERT_NE(s_menu, nullptr) << error;
    }
    static void TearDownTestSuite() {
        ResourceFreeModule(s_menu);
        ResourceFreeModule(s_pages);
    }
    TablePropSheetTest() : f(4) {}
    // A hook left behind would still hold references to the finished test's local variables and
    // could run in a later modal loop.
    ~TablePropSheetTest() override { zvr::user::SetModalHook(nullptr); }

    // Fetched from the drawable on every call, so a check made after the sheet has closed sees the
    // definition the table holds by then.
    DefTable& Live() { return *f.table.drawable.GetDefTable(); }

    // Opens the sheet from the table's popup; `steps` runs in the sheet's layout page once it is up, then
    // the sheet's button `close` ends it.
    void OpenAndClose(std::function<void(HWND sheet, PgTableColumn& page)> steps, int close) {
        const CPoint cell = f.CellPoint(1, 1);
        // The right click, the menu choice and the modal hook are all set up first; Pump then
        // plays them through. Pump comes back when the sheet has closed, so `steps` may refer to
        // the caller's local variables.
        Script().RightClick(f.table.m_hWnd, cell);
        zvr::user::ScriptMenuCommand(kTableProps);
        zvr::user::SetModalHook([steps, close](HWND hwnd) {
            Script()
                .Call([hwnd, steps] {
                    // FromHandlePermanent returns the object already attached to the window, never
                    // a temporary wrapper, which the cast to TablePropSheet depends on. The cast
                    // to PgTableColumn depends on the layout page being the active one when the
                    // sheet opens.
                    auto* sheet = static_cast<TablePropSheet*>(CWnd::FromHandlePermanent(hwnd));
                    steps(hwnd, *static_cast<PgTableColumn*>(sheet->GetActivePage()));
                })
                .Click([hwnd, close] { return ::GetDlgItem(hwnd, close); });
        });
        TableFixture::Pump();
    }
    static MCheckListBox& Lines(PgTableColumn& page) {
        return *static_cast<MCheckListBox*>(CWnd::FromHandlePermanent(::GetDlgItem(page.m_hWnd, kColumns)));
    }
    static void Hide(PgTableColumn& page, int line) {
        // A checked line means a hidden column, and line n stands for column n. The page is then
        // sent the notification that a user's click in the list would produce, so that it takes
        // note of the change.
        Lines(page).SetCheck(line, 1);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(kColumns, CLBN_CHKCHANGE), (LPARAM)Lines(page).m_hWnd);
    }
    // The message is sent, not posted, so the changes have been applied by the time this returns
    // and a step can look at the live table straight away.
    static void Apply(HWND sheet) {
        ::SendMessage(sheet, WM_COMMAND, MAKEWPARAM(ID_APPLY_NOW, BN_CLICKED),
                      (LPARAM)::GetDlgItem(sheet, ID_APPLY_NOW));
    }

    static inline HINSTANCE s_pages = nullptr;
    static inline HINSTANCE s_menu = nullptr;
    TableFixture f;
};

} // namespace table_prop_sheet_test

using namespace table_prop_sheet_test;

TEST_F(TablePropSheetTest, CancelWithoutApplyLeavesTheTableAsItWas) {
    OpenAndClose([](HWND, PgTableColumn& page) { Hide(page, 0); }, IDCANCEL);
    EXPECT_EQ(f.Col(0)->m_hidden, 0);
    EXPECT_EQ(f.host.Count(TN_ONCHANGEPROPERTIES), 0);
}

TEST_F(TablePropSheetTest, ApplyShowsTheChangesAtOnceAndCancelAfterwardsKeepsThem) {
    int hiddenWhileOpen = -1;
    OpenAndClose(
        [&](HWND sheet, PgTableColumn& page) {
            Hide(page, 1);
            page.UpdateData(TRUE); // the page hands its controls to the copy when it commits
            Apply(sheet);
            // Read inside the step, while the sheet is still open, to show that Apply alone
            // changed the table and not the closing.
            hiddenWhileOpen = f.Col(1)->m_hidden;
        },
        IDCANCEL);
    EXPECT_EQ(hiddenWhileOpen, 1) << "the live table took the copy while the sheet was open";
    EXPECT_EQ(f.Col(1)->m_hidden, 1);
    // The single notice comes from Apply; the Cancel that follows neither adds another nor takes
    // the change back.
    EXPECT_EQ(f.host.Count(TN_ONCHANGEPROPERTIES), 1);
}

TEST_F(TablePropSheetTest, OkCarriesTheLayoutIntoTheLiveTable) {
    // The pictures are there to be looked at; for the table's two only the success of saving is
    // checked. The folder has to exist before the first one is written.
    std::filesystem::create_directories("sheets-png");
    EXPECT_TRUE(zvr::user::SaveWindowPng(f.table.m_hWnd, "sheets-png/table-before.png"));
    OpenAndClose(
        [](HWND sheet, PgTableColumn& page) {
            zvr::user::SaveWindowPng(sheet, "sheets-png/table-properties.png");
            ::SendDlgItemMessage(page.m_hWnd, kFixed, CB_SETCURSEL, 2, 0);
            // CB_SETCURSEL does not notify the parent, so the selection change is reported by
            // hand. Likewise BM_SETCHECK on one button does not clear its partner, so both width
            // buttons are set explicitly.
            page.SendMessage(WM_COMMAND, MAKEWPARAM(kFixed, CBN_SELCHANGE),
                             (LPARAM)::GetDlgItem(page.m_hWnd, kFixed));
            ::SendDlgItemMessage(page.m_hWnd, kAutoWidths, BM_SETCHECK, BST_CHECKED, 0);
            ::SendDlgItemMessage(page.m_hWnd, kUserWidths, BM_SETCHECK, BST_UNCHECKED, 0);
            Hide(page, 1);
        },
        IDOK);
    EXPECT_TRUE(zvr::user::SaveWindowPng(f.table.m_hWnd, "sheets-png/table-after.png"));
    EXPECT_EQ(Live().m_frozenCols, 2) << "the third combo line fixes two columns";
    EXPECT_EQ(Live().m_widthFromContent, 1);
    // The loop covers every column, so an OK that hid a neighbour as well as column 1 would be
    // caught.
    for (int i = 0; i < Live().NumCols(); ++i)
        EXPECT_EQ(f.Col(i)->m_hidden, i == 1 ? 1 : 0) << i;
    EXPECT_EQ(f.host.Count(TN_ONCHANGEPROPERTIES), 1);
}

TEST_F(TablePropSheetTest, HideAllThenOkHidesEveryColumn) {
    OpenAndClose(
        [](HWND, PgTableColumn& page) {
            // The button's message goes straight to the page. No line is checked by hand, so the
            // hidden columns must come from the page's own handling of it.
            page.SendMessage(WM_COMMAND, MAKEWPARAM(kHideAll, BN_CLICKED),
                             (LPARAM)::GetDlgItem(page.m_hWnd, kHideAll));
        },
        IDOK);
    for (int i = 0; i < Live().NumCols(); ++i)
        EXPECT_EQ(f.Col(i)->m_hidden, 1) << i;
}

TEST_F(TablePropSheetTest, ATableThatRefusesColumnSizingOpensWithAutomaticWidthsAndNoChoice) {
    // Only column sizing is taken away; the other allowed states stay as they were.
    f.It().SetAllowedStates(f.It().GetAllowedStates() & ~StateColSizing);
    // Both flags start with the opposite of what is expected, so the test also fails if the sheet
    // never opens and the step never runs.
    bool autoChecked = false, choiceEnabled = true;
    OpenAndClose(
        [&](HWND, PgTableColumn& page) {
            autoChecked = page.IsDlgButtonChecked(kAutoWidths) == BST_CHECKED;
            // Either button being enabled counts as a choice, so both have to be disabled.
            choiceEnabled = ::IsWindowEnabled(::GetDlgItem(page.m_hWnd, kAutoWidths)) ||
                            ::IsWindowEnabled(::GetDlgItem(page.m_hWnd, kUserWidths));
        },
        IDOK);
    EXPECT_TRUE(autoChecked);
    EXPECT_FALSE(choiceEnabled);
    // OK stores what the page showed, so the live table ends up with automatic widths although
    // nobody touched a control.
    EXPECT_EQ(Live().m_widthFromContent, 1);
}

TEST_F(TablePropSheetTest, TheFixedColumnsComboOffersAnEmptyLineAndOneLinePerColumn) {
    const int columns = Live().NumCols();
    // A count beyond the columns shows (and keeps) all of them fixed instead of storing -1.
    for (int stored : {0, 2, columns, columns + 1, 99, -3}) {
        Live().m_frozenCols = stored;
        int lines = 0, shown = -1;
        OpenAndClose(
            [&](HWND, PgTableColumn& page) {
                lines = (int)::SendDlgItemMessage(page.m_hWnd, kFixed, CB_GETCOUNT, 0, 0);
                shown = (int)::SendDlgItemMessage(page.m_hWnd, kFixed, CB_GETCURSEL, 0, 0);
            },
            IDOK);
        const int expected = std::clamp(stored, 0, columns);
        EXPECT_EQ(lines, columns + 1);
        EXPECT_EQ(shown, expected) << stored;
        EXPECT_EQ(Live().m_frozenCols, expected) << stored;
    }
}

TEST_F(TablePropSheetTest, ATableInTheMiddleOfAnEditThatCannotBeCommittedBeepsAndOpensNoSheet) {
    f.AllowEditing();
    // A 0 in W20 refuses every change, so the text put into the editor below can never be
    // committed.
    f.host.rules[TN_OKTOCHANGECELL] = [](TableNotifyInfo& info) { info.words[TableNotifyInfo::W20] = 0; };
    ASSERT_TRUE(f.It().StartCellEdit(CellDef(f.Row(0), f.Col(1), CellDef::Data, 0)));
    ::SetWindowText(f.It().Editor().CurrentEditor()->m_hWnd, "Refused");
    bool opened = false;
    // The hook would run if any modal window came up. It only records that, so `opened` staying
    // false shows that no sheet was started.
    zvr::user::SetModalHook([&](HWND) { opened = true; });
    zvr::user::Beeps().clear();
    // Called directly instead of through the popup, so the return value can be checked: a sheet
    // that could not open counts as cancelled.
    EXPECT_EQ(f.It().ShowProperties(), IDCANCEL);
    EXPECT_FALSE(opened);
    EXPECT_FALSE(zvr::user::Beeps().empty());
}
