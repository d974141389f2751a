// The up-down control and the framework's field exchange over it: proposals its parent may refuse, a buddy
// that shows the position, a field's edit stepped within the field's range, enumerations in combo boxes.
#include "platform/framework/fields/FieldDefs.h"
#include "platform/framework/types/Missing.h"
#include "platform/framework/ui/FieldExchange.h"
#include "platform/mfc/dialogs/CtrlWnd.h"
#include "platform/win32/kernel/Resource.h"
#include "platform/win32/user/UserHooks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// An edit with a spin after it (the spin's buddy by creation order) and a combo box.
const char* kSpinResources = R"(
DIALOG 200 10 10 200 80
  STYLE 0x80C800C0
  CAPTION "Peaks"
  FONT 8 "MS Sans Serif"
  CONTROL 301 "EDIT" 0x50810080 0 60 7 50 14 ""
  CONTROL 302 "msctls_updown32" 0x50000000 0 110 7 10 14 ""
  CONTROL 303 "COMBOBOX" 0x50210003 0 60 25 80 60 ""
  CONTROL 304 "EDIT" 0x50810080 0 60 45 50 14 ""
  CONTROL 305 "msctls_updown32" 0x50000032 0 110 45 10 14 ""
END
)";

struct Trace {
    double width = 1.5;
    int smoothing = 3;
    int kind = 2;
};

const FieldDefs& TraceFields() {
    static const FieldDefs fields = [] {
        FieldDefs f;
        Trace s;
        f.AppendMember(1, FieldDef::Double, "Trace", "width", "Width", &s, &s.width);
        f.AppendMember(2, FieldDef::Long, "Trace", "smoothing", "Smoothing", &s, &s.smoothing);
        f.AppendMember(3, FieldDef::Enumeration, "Trace", "kind", "Kind", &s, &s.kind);
        f.GetDef(1)->SetFormat(8, 2);
        f.GetDef(1)->SetRange(0.0, 2.0);
        f.GetDef(2)->SetRange(1.0, kMissing);
        EnumDefs kinds;
        kinds.Add(0, "Line");
        kinds.Add(2, "Bars");
        kinds.Add(5, "Sticks");
        f.GetDef(3)->SetEnumDefs(kinds);
        return f;
    }();
    return fields;
}

// A dialog that records the spins' proposals and scroll messages and the edits' changes, and refuses the
// proposals while told to.
class SpinDialog : public CDialog {
public:
    SpinDialog() : CDialog(200) {}
    BOOL refuse = FALSE;
    std::vector<int> deltas;
    std::vector<int> scrolls;
    int changes = 0;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        if (((NMHDR*)lParam)->code == UDN_DELTAPOS && ((NMHDR*)lParam)->idFrom == 305) {
            deltas.push_back(((NMUPDOWN*)lParam)->iDelta);
            *result = refuse;
            return TRUE;
        }
        return CDialog::OnNotify(wParam, lParam, result);
    }
    void OnVScroll(UINT code, UINT pos, CScrollBar*) {
        if (code == SB_THUMBPOSITION)
            scrolls.push_back((int)pos);
    }
    void OnChange() { ++changes; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SpinDialog, CDialog)
ON_WM_VSCROLL()
ON_EN_CHANGE(301, OnChange)
END_MESSAGE_MAP()

class FieldSpinTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        s_module = ResourceLoadModuleText(kSpinResources, "host", "", &error);
        ASSERT_NE(s_module, nullptr) << error;
    }
    static void TearDownTestSuite() { ResourceFreeModule(s_module); }
    void SetUp() override { ASSERT_TRUE(dlg.Create(200)); }
    void TearDown() override {
        dlg.DestroyWindow();
        zvr::user::ResetForTest();
    }

    std::string Text(int id) {
        CString s;
        dlg.GetDlgItemText(id, s);
        return static_cast<LPCTSTR>(s);
    }
    // A click on the upper (up) or lower (down) half of a spin.
    void Click(int id, bool up) {
        HWND spin = dlg.GetDlgItem(id)->m_hWnd;
        RECT r;
        ::GetClientRect(spin, &r);
        LPARAM at = MAKELPARAM(r.right / 2, up ? 1 : r.bottom - 2);
        ::SendMessage(spin, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::SendMessage(spin, WM_LBUTTONUP, 0, at);
    }
    void Exchange(BOOL save, Trace& trace) {
        CDataExchange dx(&dlg, save);
        DDX_Field(&dx, 301, TraceFields().GetDef(1), &trace, 0, 1);
        DDX_CBField(&dx, 303, TraceFields().GetDef(3), &trace);
    }

    SpinDialog dlg;
    static inline HINSTANCE s_module = nullptr;
};

} // namespace

TEST_F(FieldSpinTest, TheSpinProposesEachStepAndWritesItsBuddyUnlessRefused) {
    // Spin 305 sets its buddy's number (UDS_SETBUDDYINT), is its own auto buddy's and reads arrow keys.
    HWND spin = dlg.GetDlgItem(305)->m_hWnd;
    EXPECT_EQ((HWND)::SendMessage(spin, UDM_GETBUDDY, 0, 0), dlg.GetDlgItem(304)->m_hWnd);
    ::SendMessage(spin, UDM_SETRANGE32, 0, 10);
    ::SendMessage(spin, UDM_SETPOS32, 0, 9);
    EXPECT_EQ(Text(304), "9");
    Click(305, true);
    Click(305, true); // at the top of the range: proposed, but the position stays
    EXPECT_EQ(Text(304), "10");
    EXPECT_EQ(dlg.scrolls, (std::vector<int>{10, 10}));

    // A number typed into the buddy is where the next step starts from.
    dlg.SetDlgItemText(304, "4");
    Click(305, false);
    EXPECT_EQ(::SendMessage(spin, UDM_GETPOS32, 0, 0), 3);

    dlg.refuse = TRUE;
    Click(305, false);
    EXPECT_EQ(Text(304), "3");
    EXPECT_EQ(dlg.deltas, (std::vector<int>{1, 1, -1, -1}));

    // Windows' default range runs from 100 down to 0: the up arrow then proposes -1.
    ::SendMessage(spin, UDM_SETRANGE, 0, MAKELPARAM(0, 100));
    Click(305, true);
    EXPECT_EQ(dlg.deltas.back(), -1);
}

TEST_F(FieldSpinTest, AFieldSpinStepsItsEditWithinTheFieldsRange) {
    Trace trace;
    Exchange(FALSE, trace);
    EXPECT_EQ(Text(301), "1.50");
    ASSERT_TRUE(FieldSpin(302, &dlg, TraceFields().GetDef(1), 0.25));
    EXPECT_FALSE(FieldSpin(399, &dlg, TraceFields().GetDef(1), 0.25)) << "no such control";

    dlg.changes = 0;
    Click(302, true);
    EXPECT_EQ(Text(301), "1.75");
    Click(302, true);
    EXPECT_EQ(dlg.changes, 2) << "each step is a change of the edit, as if typed";
    Click(302, true);
    EXPECT_EQ(Text(301), "2.00") << "held at the field's upper end";

    dlg.SetDlgItemText(301, "");
    Click(302, false);
    EXPECT_EQ(Text(301), "0.00") << "an empty edit starts at the range's low end";

    dlg.SetDlgItemText(301, "0.1");
    Click(302, false);
    EXPECT_EQ(Text(301), "0.00");

    dlg.SetDlgItemText(301, "1.2");
    Exchange(TRUE, trace);
    EXPECT_DOUBLE_EQ(trace.width, 1.2);
}

TEST_F(FieldSpinTest, AnIntegerFieldSpinWritesWholeNumbers) {
    ASSERT_TRUE(FieldSpin(302, &dlg, TraceFields().GetDef(2), 1.0));
    dlg.SetDlgItemText(301, "3");
    Click(302, true);
    EXPECT_EQ(Text(301), "4");
    dlg.SetDlgItemText(301, "1");
    Click(302, false);
    EXPECT_EQ(Text(301), "1") << "the field's lower end";
}

TEST_F(FieldSpinTest, AnEnumerationFieldFillsItsComboAndStoresTheChosenValue) {
    Trace trace;
    Exchange(FALSE, trace);
    const auto combo = [this](UINT message, WPARAM wParam = 0) {
        return (int)dlg.SendDlgItemMessage(303, message, wParam, 0);
    };
    ASSERT_EQ(combo(CB_GETCOUNT), 3);
    EXPECT_EQ(combo(CB_GETCURSEL), 1) << "value 2 is the second text";

    Exchange(FALSE, trace); // a second load keeps the list as it is
    EXPECT_EQ(combo(CB_GETCOUNT), 3);

    combo(CB_SETCURSEL, 2);
    Exchange(TRUE, trace);
    EXPECT_EQ(trace.kind, 5);

    trace.kind = 4; // no text for it: nothing is selected, and saving keeps the value
    Exchange(FALSE, trace);
    EXPECT_EQ(combo(CB_GETCURSEL), -1);
    Exchange(TRUE, trace);
    EXPECT_EQ(trace.kind, 4);
}

TEST_F(FieldSpinTest, AMissingControlOrFieldExchangesNothing) {
    Trace trace;
    CDataExchange dx(&dlg, TRUE);
    DDX_Field(&dx, 399, TraceFields().GetDef(1), &trace);
    DDX_Field(&dx, 301, nullptr, &trace);
    DDX_CBField(&dx, 399, TraceFields().GetDef(3), &trace);
    EXPECT_DOUBLE_EQ(trace.width, 1.5);
    EXPECT_EQ(trace.kind, 2);
}
