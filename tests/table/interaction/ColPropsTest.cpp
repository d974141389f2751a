// The column properties dialog: opened from the table's popup on a selected column and accepted;
// headings equal to the field's name kept empty and headings naming another column refused; number
// settings only for floating-point fields; stepping between columns; revert followed by cancel; a value out
// of range refused naming its box and the range; the host's template labelling every box.
#include "table/interaction/ColProps.h"
#include "platform/mfc/dialogs/CDialog.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/win32/kernel/Resource.h"
#include "platform/win32/user/UserHooks.h"
#include "tests/table/support/TestTableWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace zvr::test;
using zvr::user::Script;

namespace col_props_test {

// The order of the controls matters. The alignment and decimals boxes each come straight after a
// STATIC with text, which a refusal message names them by. Box 16729 follows another edit box, so
// it has no label, and the range test relies on that to see the name taken from the field. Strings
// 16130 and 16131 are the two captions of the Cancel button, and 12040 is the refusal of a heading
// that another column shows.
const char* kResources = R"(
DIALOG 16848 10 10 260 120
  STYLE 0x80C800C0
  CAPTION "Column"
  FONT 8 "MS Sans Serif"
  CONTROL 16924 "STATIC" 0x50000000 0 7 7 120 10 ""
  CONTROL 16926 "STATIC" 0x50000000 0 130 7 120 10 ""
  CONTROL 16922 "EDIT" 0x50810080 0 60 20 120 14 ""
  CONTROL 65535 "STATIC" 0x50000000 0 7 40 50 10 "&Alignment:"
  CONTROL 16907 "EDIT" 0x50810080 0 60 38 40 14 ""
  CONTROL 65535 "STATIC" 0x50000000 0 7 58 50 10 "Number of &decimals:"
  CONTROL 16726 "EDIT" 0x50810080 0 60 56 40 14 ""
  CONTROL 16729 "EDIT" 0x50810080 0 60 74 40 14 ""
  CONTROL 17105 "BUTTON" 0x50010000 0 7 98 40 14 "<"
  CONTROL 17107 "BUTTON" 0x50010000 0 50 98 40 14 ">"
  CONTROL 17108 "BUTTON" 0x50010000 0 93 98 40 14 "Revert"
  CONTROL 17109 "BUTTON" 0x50010000 0 136 98 40 14 "Apply"
  CONTROL 1 "BUTTON" 0x50010001 0 180 80 40 14 "OK"
  CONTROL 2 "BUTTON" 0x50010000 0 180 98 40 14 "Cancel"
END
MENU 4117
  POPUP "Table"
    ITEM 4999 "Rows"
    ITEM 4706 "Append a row"
    ITEM 5114 "Column properties"
  END
END
STRING 16130 "Cancel"
STRING 16131 "Close"
STRING 12040 "Another column shows a field of that name"
STRING 1378 "Id\nShort\nLong\nFloat\nDouble\nText\nChoice\nDate and time\nYes or no\nString\nDate"
)";

// These repeat the control numbers in the resource text above, so the two have to change together.
constexpr int kHeading = 16922;
constexpr int kAlignment = 16907;
constexpr int kDecimals = 16726;
constexpr int kNotation = 16729;

class ColPropsTest : public ::testing::Test {
protected:
    // The module is loaded once and shared by every test of the suite. It has to be there before
    // Create looks up the template.
    static void SetUpTestSuite() {
        std::string error;
        s_module = ResourceLoadModuleText(kResources, "host", "", &error);
        ASSERT_NE(s_module, nullptr) << error;
    }
    static void TearDownTestSuite() { ResourceFreeModule(s_module); }

    ColPropsTest() : f(4) {}
    // The window goes while the table it was created on still exists, and before the reset of the
    // user layer. A test that opened no dialog through Open leaves the pointer null.
    ~ColPropsTest() override {
        if (dialog) {
            dialog->DestroyWindow();
        }
        zvr::user::ResetForTest();
    }
    // The dialog on column `column`, shown modeless so that a test can look at it between steps.
    ColProps& Open(int column) {
        CClientDC dc(&f.table);
        f.It().SetState(StateColSelect, FALSE);
        f.It().SelectColumn(&dc, f.Col(column), TRUE);
        dialog = std::make_unique<ColProps>(&f.It(), f.Col(column), &f.table);
        EXPECT_TRUE(dialog->Create(ColProps::IDD, &f.table));
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return a reference.
        return *dialog;
    }
    std::string Text(int id) {
        CString text;
        dialog->GetDlgItemText(id, text);
        return static_cast<LPCTSTR>(text);
    }
    bool Enabled(int id) { return dialog->GetDlgItem(id)->IsWindowEnabled(); }

    static inline HINSTANCE s_module = nullptr;
    // Declared before the dialog, so it is destroyed after it: the dialog is given pointers to
    // this table and one of its columns.
    TableFixture f;
    std::unique_ptr<ColProps> dialog;
};

} // namespace col_props_test

using namespace col_props_test;

// The whole route is lined up before Pump runs it: the click selects the column, the right click
// opens the popup, the scripted command picks item 5114, and the modal hook acts once the dialog
// is up.
TEST_F(ColPropsTest, OpenedFromThePopupItStoresWhatTheUserTyped) {
    const CPoint heading = f.CellPoint(-1, 2);
    Script().Click(f.table.m_hWnd, heading).RightClick(f.table.m_hWnd, heading);
    zvr::user::ScriptMenuCommand(5114);
    zvr::user::SetModalHook([](HWND hwnd) {
        EXPECT_EQ(CWnd::FromHandle(hwnd)->GetDlgItem(kHeading)->GetWindowTextLength(), 14)
            << "Retention time";
        // The texts are set in a step ahead of the click, so OK finds them in the boxes. The
        // handle is captured by value because the step may run after the hook has returned.
        Script()
            .Call([hwnd] {
                ::SetDlgItemText(hwnd, kHeading, "RT");
                ::SetDlgItemText(hwnd, kDecimals, "4");
            })
            .Click(::GetDlgItem(hwnd, IDOK));
    });
    TableFixture::Pump();
    ColDef* column = f.Col(2);
    EXPECT_EQ(column->m_heading, "RT");
    EXPECT_EQ(column->m_decimals, 4);
    EXPECT_EQ(column->m_notation, ColDef::FieldNotation) << "fixed, as the field has it";
    // One notification covers both changes, heading and decimals.
    EXPECT_EQ(f.host.Count(TN_ONCHANGEPROPERTIES), 1);
    zvr::user::SetModalHook(nullptr);
}

TEST_F(ColPropsTest, AFieldsOwnValuesAreStoredAsTheFieldsAndOtherColumnsNamesRefused) {
    ColProps& props = Open(2); // Retention time, 3 decimals
    EXPECT_EQ(Text(kHeading), "Retention time");
    EXPECT_EQ(Text(kDecimals), "3");
    EXPECT_EQ(Text(16926), "Double");
    // Typing the field's own values again must not pin them to the column: the heading is stored
    // as empty and the decimals as FieldDecimals. The alignment of 1 is stored as Centre.
    dialog->SetDlgItemText(kHeading, "Retention time");
    dialog->SetDlgItemText(kDecimals, "3");
    dialog->SetDlgItemText(kAlignment, "1");
    props.OnApply();
    EXPECT_EQ(f.Col(2)->m_heading, "");
    EXPECT_EQ(f.Col(2)->m_decimals, ColDef::FieldDecimals);
    EXPECT_EQ(f.Col(2)->m_alignment, ColDef::Centre);
    EXPECT_EQ(Text(IDCANCEL), "Close");

    // The comparison ignores case and spaces: "% area" differs from "% Area" in case, "%AREA" also
    // lacks the space, and " name" has one too many.
    for (const char* other : {"% area", "%AREA", " name"}) {
        zvr::user::MessageBoxes().clear();
        dialog->SetDlgItemText(kHeading, other);
        props.OnApply();
        EXPECT_EQ(f.Col(2)->m_heading, "") << other;
        ASSERT_EQ(zvr::user::MessageBoxes().size(), 1u) << other;
        EXPECT_EQ(zvr::user::MessageBoxes()[0].text, "Another column shows a field of that name");
        EXPECT_EQ(CWnd::GetFocus(), dialog->GetDlgItem(kHeading));
    }
    // The box still holds " name" from the last round, so the step is refused and the current
    // column stays.
    EXPECT_FALSE(props.GoToColumn(3)) << "nor can the user step away";
    EXPECT_EQ(props.Current(), f.Col(2));
}

TEST_F(ColPropsTest, AnIntegerColumnHasNoNumberSettings) {
    ColProps& props = Open(0); // Peak number, a long
    EXPECT_FALSE(Enabled(kDecimals));
    EXPECT_FALSE(Enabled(kNotation));
    EXPECT_FALSE(Enabled(17105)) << "no column before the first";
    EXPECT_TRUE(Enabled(17107));
    // Set behind the open dialog, to show that Apply puts FieldDecimals in place of a number that
    // an integer column cannot use.
    f.Col(0)->m_decimals = 5;
    dialog->SetDlgItemText(kHeading, "No.");
    props.OnApply();
    EXPECT_EQ(f.Col(0)->m_heading, "No.");
    EXPECT_EQ(f.Col(0)->m_decimals, ColDef::FieldDecimals);
    EXPECT_EQ(f.Col(0)->m_notation, ColDef::FieldNotation);
}

TEST_F(ColPropsTest, StepsThroughTheColumnsSelectingEach) {
    ColProps& props = Open(3);
    // SendMessage returns after the command is handled, so the checks can follow at once. Going
    // from column 3 to 4 reaches the last of the five columns, which disables the ">" button.
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(17107, BN_CLICKED));
    EXPECT_EQ(props.Current(), f.Col(4));
    EXPECT_TRUE(f.Col(4)->m_selected);
    EXPECT_FALSE(f.Col(3)->m_selected);
    EXPECT_EQ(Text(kHeading), "% Area");
    EXPECT_FALSE(Enabled(17107)) << "the last column";
    EXPECT_TRUE(Enabled(17105));
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(17105, BN_CLICKED));
    EXPECT_EQ(props.Current(), f.Col(3));
}

TEST_F(ColPropsTest, RevertThenCancelLeavesTheColumnAsItWas) {
    f.Col(1)->m_heading = "Compound";
    f.Col(1)->m_alignment = ColDef::Right;
    Open(1);
    // Revert fills the boxes from the field and not from what the column held on opening: "Name"
    // appears, not "Compound".
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(17108, BN_CLICKED));
    EXPECT_EQ(Text(kHeading), "Name");
    EXPECT_EQ(Text(kAlignment), "0") << "text aligns left";
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
    EXPECT_EQ(f.Col(1)->m_heading, "Compound");
    EXPECT_EQ(f.Col(1)->m_alignment, ColDef::Right);
}

TEST_F(ColPropsTest, AValueOutOfRangeIsRefusedNamingItsBoxAndTheRange) {
    struct Case {
        int box;
        const char* typed;
        const char* message; // the box is named by its label, or without one by its field
    };
    // The values try both ends of the ranges: -1 lies just below 0, and 3 just above 2. The label
    // "&Alignment:" appears in the message without its ampersand.
    const Case cases[] = {
        {kAlignment, "5", "Alignment: The value must lie from 0 to 2."},
        {kDecimals, "-1", "Number of decimals: The value must lie from 0 to 15."},
        {kNotation, "3", "Notation: The value must lie from 0 to 2."},
    };
    ColProps& props = Open(2);
    const int alignment = f.Col(2)->m_alignment;
    for (const Case& c : cases) {
        zvr::user::MessageBoxes().clear();
        dialog->SetDlgItemText(c.box, c.typed);
        props.OnApply();
        ASSERT_EQ(zvr::user::MessageBoxes().size(), 1u) << c.typed;
        EXPECT_EQ(zvr::user::MessageBoxes()[0].text, c.message);
        EXPECT_EQ(CWnd::GetFocus(), dialog->GetDlgItem(c.box));
        // 1 is within the range of all three boxes, so the next round's single message can only be
        // about its own box.
        dialog->SetDlgItemText(c.box, "1");
    }
    EXPECT_EQ(f.Col(2)->m_alignment, alignment) << "nothing refused was stored";
}

// Unlike the small template above, the host's has to give the notation box a label too.
TEST(ColPropsTemplate, TheHostsTemplateLabelsEveryBox) {
    std::string error;
    HINSTANCE host = ResourceLoadModule(ZVR_VIEW_RESOURCES, &error);
    ASSERT_NE(host, nullptr) << error;
    const ResDialogTemplate* dialog = ResourceGetModule(host)->FindDialog(ColProps::IDD);
    ASSERT_NE(dialog, nullptr);
    for (int box : {kHeading, kAlignment, kDecimals, kNotation}) {
        const auto it =
            std::find_if(dialog->items.begin(), dialog->items.end(),
                         [box](const ResDialogItem& item) { return item.id == static_cast<UINT>(box); });
        ASSERT_NE(it, dialog->items.end()) << box;
        // A box that came first would have no item before it, and the checks below look at the one
        // before.
        ASSERT_NE(it, dialog->items.begin()) << box;
        EXPECT_EQ((it - 1)->className, "STATIC") << box;
        EXPECT_NE((it - 1)->text, "") << box;
    }
    ResourceFreeModule(host);
}
