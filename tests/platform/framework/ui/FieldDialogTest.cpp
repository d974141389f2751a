// The framework's window helpers: fields exchanged with a dialog's controls (loading, saving,
// a refused text), enabling by field map, an edit that filters what is typed into a field,
// string look-ups, and menus and cursors found by number among the host's resources.
#include "platform/framework/types/MStringArray.h"
#include "platform/framework/ui/MDialog.h"
#include "platform/framework/ui/MEdit.h"
#include "platform/framework/ui/MPopupMenu.h"
#include "platform/mfc/drawing/CDC.h"
#include "platform/win32/kernel/Resource.h"
#include "platform/win32/user/UserHooks.h"

#include <gtest/gtest.h>

namespace {

// Dialog 200 holds the controls 301 to 303 that kMap binds. Menu 4117 and cursor 4097 are the only
// ones defined, so the last test can use 4118 and 4099 as numbers that are not found.
const char* kResources = R"(
DIALOG 200 10 10 200 80
  STYLE 0x80C800C0
  CAPTION "Column"
  FONT 8 "MS Sans Serif"
  CONTROL 301 "EDIT" 0x50810080 0 60 7 100 14 ""
  CONTROL 302 "EDIT" 0x50810080 0 60 25 60 14 ""
  CONTROL 303 "BUTTON" 0x50010003 0 7 45 80 10 "Hidden"
  CONTROL 1 "BUTTON" 0x50010001 0 143 60 50 14 "OK"
END
MENU 4117
  POPUP "Table"
    ITEM 5114 "Column properties"
  END
END
CURSOR 4097
)";

struct Column {
    CString heading;
    double width = 1.5;
    int hidden = 0;
};

// The definitions are built on the first call and then live until the program ends, so an edit may
// be handed a pointer from GetDef. The sample s dies with the lambda: its address and the member's
// serve only to tell where the member lies, and each exchange passes its own Column.
const FieldDefs& ColumnFields() {
    static const FieldDefs fields = [] {
        FieldDefs f;
        Column s;
        f.AppendMember(1, FieldDef::String, "Column", "heading", "Heading", &s, &s.heading);
        f.AppendMember(2, FieldDef::Double, "Column", "width", "Width", &s, &s.width);
        f.AppendMember(3, FieldDef::Boolean, "Column", "hidden", "Hidden", &s, &s.hidden);
        f.GetDef(2)->SetFormat(8, 2);
        // With this range 3.5 is stored, while 12 is refused.
        f.GetDef(2)->SetRange(0.0, 10.0);
        return f;
    }();
    return fields;
}

// Each entry pairs a control with a field number. The last one matches neither a control of dialog
// 200 nor a field of ColumnFields, so exchanging all four entries also shows that such a pair is
// passed over, both loading and saving.
const MFieldMap kMap[] = {{301, 1}, {302, 2}, {303, 3}, {304, 9}};

class FieldDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        s_module = ResourceLoadModuleText(kResources, "host", "", &error);
        ASSERT_NE(s_module, nullptr) << error;
    }
    static void TearDownTestSuite() { ResourceFreeModule(s_module); }
    void TearDown() override { zvr::user::ResetForTest(); }

    static std::string Text(CWnd& dlg, int id) {
        CString s;
        dlg.GetDlgItemText(id, s);
        return static_cast<LPCTSTR>(s);
    }

    static inline HINSTANCE s_module = nullptr;
};

} // namespace

TEST_F(FieldDialogTest, FieldsGoToTheControlsAndBackThroughTheirChecks) {
    MDialog dlg(200);
    ASSERT_TRUE(dlg.Create(200));
    Column column{"Area", 2.25, 1};
    {
        // FALSE carries the column's values to the controls; TRUE, further down, carries the
        // controls' texts back into the column.
        CDataExchange dx(&dlg, FALSE);
        DDX_Fields(&dx, kMap, 4, &column, ColumnFields());
    }
    EXPECT_EQ(Text(dlg, 301), "Area");
    EXPECT_EQ(Text(dlg, 302), "2.25");
    EXPECT_EQ(dlg.GetDlgItem(303)->SendMessage(BM_GETCHECK), BST_CHECKED);

    dlg.SetDlgItemText(301, "Peak area");
    dlg.SetDlgItemText(302, "3.5");
    dlg.GetDlgItem(303)->SendMessage(BM_SETCHECK, BST_UNCHECKED);
    {
        CDataExchange dx(&dlg, TRUE);
        DDX_Fields(&dx, kMap, 4, &column, ColumnFields());
    }
    EXPECT_EQ(column.heading, "Peak area");
    EXPECT_EQ(column.width, 3.5);
    EXPECT_EQ(column.hidden, 0);

    // A value out of the field's range is refused with its message, at its control.
    dlg.SetDlgItemText(302, "12");
    // Emptied first, so that the single message counted below can only come from this refusal.
    zvr::user::MessageBoxes().clear();
    bool failed = false;
    try {
        CDataExchange dx(&dlg, TRUE);
        DDX_Fields(&dx, kMap, 4, &column, ColumnFields());
    } catch (CUserException* e) {
        // The exception arrives as a pointer and whoever catches it must end it with Delete.
        failed = true;
        e->Delete();
    }
    EXPECT_TRUE(failed);
    // Still the 3.5 of the previous save: the refused 12 never reached the member.
    EXPECT_EQ(column.width, 3.5);
    ASSERT_EQ(zvr::user::MessageBoxes().size(), 1u);
    EXPECT_EQ(::GetFocus(), dlg.GetDlgItem(302)->m_hWnd);

    // A count of 2 takes only the first two entries of the map, which is why control 303 stays
    // enabled.
    FieldsEnable(&dlg, kMap, 2, FALSE);
    EXPECT_FALSE(dlg.GetDlgItem(301)->IsWindowEnabled());
    EXPECT_FALSE(dlg.GetDlgItem(302)->IsWindowEnabled());
    EXPECT_TRUE(dlg.GetDlgItem(303)->IsWindowEnabled());
    dlg.DestroyWindow();
}

TEST_F(FieldDialogTest, AnEditBoundToAFieldRefusesWhatCannotBelongToIt) {
    MDialog dlg(200);
    ASSERT_TRUE(dlg.Create(200));
    MEdit number;
    ASSERT_TRUE(number.SubclassDlgItem(302, &dlg));
    number.SetFieldDef(ColumnFields().GetDef(2));
    // The x and the ! are dropped and the rest is kept. On the way the text is "1.5e" and then
    // "1.5e-", which are not yet numbers, so the filter must let through whatever can still become
    // one.
    for (char c : std::string("1x.5e-3!")) {
        number.SendMessage(WM_CHAR, static_cast<WPARAM>(c), 1);
    }
    EXPECT_EQ(Text(dlg, 302), "1.5e-3");

    // Declared before the edit that is given its address, so it outlives that edit.
    FieldDef shortText(7, FieldDef::Text, 4, "Column", "code"); // three characters and the end
    MEdit code;
    ASSERT_TRUE(code.SubclassDlgItem(301, &dlg));
    code.SetFieldDef(&shortText);
    for (char c : std::string("ABCD")) {
        code.SendMessage(WM_CHAR, static_cast<WPARAM>(c), 1);
    }
    EXPECT_EQ(Text(dlg, 301), "ABC");
    // Backspace has to pass even when the text is full, or "ABC" could no longer be corrected.
    EXPECT_TRUE(code.Accepts(VK_BACK));
    // Both edits let go of their windows first, so the dialog alone destroys the controls and the
    // local objects end without a window.
    code.Detach();
    number.Detach();
    dlg.DestroyWindow();
}

TEST_F(FieldDialogTest, StringsMenusAndCursorsByNumber) {
    MStringArray list;
    list.Add("Unknown");
    list.Add("Standard");
    list.Add("Internal standard");
    EXPECT_EQ(list.Find("Standard"), 1);
    EXPECT_EQ(list.Find("standard"), -1);
    // The second argument is the index to start from and the third ignores case. Starting at 1
    // misses "Unknown" at 0, so the search does not wrap around.
    EXPECT_EQ(list.Find("standard", 0, TRUE), 1);
    EXPECT_EQ(list.Find("Unknown", 1), -1);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    // The third string is the widest, and 17 is its length. Both sides measure with the same dc,
    // so the check does not depend on the font.
    EXPECT_EQ(list.MaxWidthPixels(&dc), dc.GetTextExtent("Internal standard", 17).cx);
    EXPECT_EQ(MStringArray().MaxWidthPixels(&dc), 0);

    MPopupMenu menu;
    EXPECT_EQ(menu.GetPopup(), nullptr);
    ASSERT_TRUE(menu.LoadMenu(4117));
    ASSERT_NE(menu.GetPopup(), nullptr);
    EXPECT_EQ(menu.GetPopup()->GetMenuItemID(0), 5114u);
    MPopupMenu missing;
    EXPECT_FALSE(missing.LoadMenu(4118));

    EXPECT_NE(MLoadCursor(4097), nullptr);
    // An unknown number yields the arrow, so a non-null result alone would not prove that 4097 was
    // found.
    EXPECT_NE(MLoadCursor(4097), ::LoadCursor(nullptr, IDC_ARROW));
    EXPECT_EQ(MLoadCursor(4099), ::LoadCursor(nullptr, IDC_ARROW));
}
