/*
 * Drives dialogs built from text resource templates, with no person at the screen, and checks
 * control creation, data exchange, modal loops, notifications and window lifetime. The suite first
 * loads the templates and registers the two custom window classes that they name, since the
 * dialogs need both. PeakDialog ties the controls to its members in DoDataExchange and records
 * timer ticks and notifications through its message map. Modal tests install a hook that is given
 * the dialog's window and queues scripted input, which the modal loop then plays.
 */
#include "platform/mfc/dialogs/CDialog.h"
#include "platform/mfc/dialogs/CtrlWnd.h"
#include "platform/win32/user/UserHooks.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace zvr::user;

namespace {

// Styles spelled out: WS_POPUP|WS_CAPTION|WS_SYSMENU|DS_MODALFRAME|DS_SETFONT, WS_CHILD|WS_VISIBLE
// (0x50000000) with WS_BORDER, WS_TABSTOP, WS_GROUP and the control's own style bits.
const char* kResources = R"(
DIALOG 100 10 10 200 124
  STYLE 0x80C800C0
  CAPTION "Peak settings"
  FONT 8 "MS Sans Serif"
  CONTROL 1000 "STATIC" 0x50000000 0 7 9 50 8 "Count:"
  CONTROL 1001 "EDIT" 0x50810080 0 60 7 60 14 ""
  CONTROL 1005 "STATIC" 0x50000000 0 7 27 50 8 "Threshold:"
  CONTROL 1002 "EDIT" 0x50810080 0 60 25 60 14 ""
  CONTROL 1006 "STATIC" 0x50000000 0 7 45 50 8 "Name:"
  CONTROL 1003 "EDIT" 0x50810080 0 60 43 100 14 ""
  CONTROL 1004 "BUTTON" 0x50010003 0 7 62 80 10 "Baseline"
  CONTROL 1009 "BUTTON" 0x50000007 0 96 56 60 34 "Side"
  CONTROL 1010 "BUTTON" 0x50030009 0 100 66 40 10 "Left"
  CONTROL 1011 "BUTTON" 0x50000009 0 100 77 40 10 "Right"
  CONTROL 1012 "COMBOBOX" 0x50230003 0 7 80 80 60 ""
  CONTROL 1020 "msctls_progress32" 0x50800000 0 7 100 100 8 ""
  CONTROL 1030 "ZvrNotifier" 0x50000000 0 120 100 10 10 ""
  CONTROL 1 "BUTTON" 0x50010001 0 143 104 50 14 "OK"
  CONTROL 2 "BUTTON" 0x50010000 0 143 7 50 14 "Cancel"
END
DIALOG 101 0 0 100 40
  STYLE 0x80C800C0
  CAPTION "Owner of a self-deleting control"
  FONT 8 "MS Sans Serif"
  CONTROL 1040 "ZvrSelfDeleting" 0x50000000 0 7 7 40 20 ""
END
)";

// A record a control hands its parent with WM_NOTIFY.
struct CellNotify {
    // The header has to stay the first member: handlers receive a pointer to it and cast it back
    // to the whole record.
    NMHDR hdr;
    int row;
    int col;
};

// A child that reports to its parent, and handles code 20 itself by reflection.
class Notifier : public CWnd {
public:
    int reflected = 0;
    BOOL passOn = FALSE;

protected:
    // A plain reflected handler ends the notification at the child. The 7 is what the sender gets
    // back from SendMessage, which tells this answer from the parent's 1.
    void OnSized(NMHDR*, LRESULT* result) {
        ++reflected;
        *result = 7;
    }
    // In the _EX form the return value decides: TRUE keeps the notification here, FALSE lets it go
    // on to the parent's own map.
    BOOL OnSizedEx(NMHDR*, LRESULT*) {
        ++reflected;
        return !passOn;
    }
    DECLARE_MESSAGE_MAP()
};

// Code 28 has no entry here, so it goes straight to the parent's handler.
BEGIN_MESSAGE_MAP(Notifier, CWnd)
ON_NOTIFY_REFLECT(20, OnSized)
ON_NOTIFY_REFLECT_EX(21, OnSizedEx)
END_MESSAGE_MAP()

class PeakDialog : public CDialog {
public:
    PeakDialog() : CDialog(100) {}

    int count = 5;
    double threshold = 0.25;
    CString name = "Main";
    int baseline = 1;
    // The index of the chosen button within the radio group, not a control id: 0 is control 1010
    // and 1 is control 1011.
    int side = 1;
    int unit = 2;
    int ticks = 0;
    std::vector<CellNotify> notes;
    CProgressCtrl progress;
    Notifier notifier;

protected:
    // Runs in both directions: from members to controls on creation, and back on UpdateData(TRUE).
    // The order matters. Each DDV check follows the DDX call for its own field, because a failure
    // moves the focus to the control exchanged last. A failure also abandons the rest, so a bad
    // count or threshold leaves name and everything below it unread.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, 1020, progress);
        DDX_Control(pDX, 1030, notifier);
        DDX_Text(pDX, 1001, count);
        DDV_MinMaxInt(pDX, count, 1, 100);
        DDX_Text(pDX, 1002, threshold);
        DDV_MinMaxDouble(pDX, threshold, 0.0, 1.0);
        DDX_Text(pDX, 1003, name);
        DDX_Check(pDX, 1004, baseline);
        // Only the first button of the group is named. It carries the WS_GROUP style in the
        // template, and the next group begins at the combo box.
        DDX_Radio(pDX, 1010, side);
        DDX_CBIndex(pDX, 1012, unit);
    }
    BOOL OnInitDialog() override {
        // The strings have to be in the list before the base class call below, which moves the
        // members into the controls: unit is 2, and an empty list has no item 2 to select.
        for (const char* u : {"min", "s", "ms"})
            SendDlgItemMessage(1012, CB_ADDSTRING, 0, (LPARAM)u);
        CDialog::OnInitDialog();
        // This has to follow the base class call, since it is the DDX_Control in that first
        // exchange that attaches progress to its window.
        progress.SetRange(0, 100);
        SetTimer(1, 100, nullptr);
        return TRUE;
    }
    void OnTimer(UINT_PTR) {
        ++ticks;
        progress.OffsetPos(10);
    }
    void OnCell(NMHDR* nm, LRESULT* result) {
        // The whole record is copied, as the sender's one need not outlive the message. The cast
        // requires every sender of these codes from control 1030 to pass a CellNotify.
        notes.push_back(*reinterpret_cast<CellNotify*>(nm));
        *result = 1;
    }
    DECLARE_MESSAGE_MAP()
};

// Codes 20 and 21 are handled here as well as in Notifier, so the size of notes shows whether the
// child kept a notification or let it through.
BEGIN_MESSAGE_MAP(PeakDialog, CDialog)
ON_WM_TIMER()
ON_NOTIFY(28, 1030, OnCell)
ON_NOTIFY(20, 1030, OnCell)
ON_NOTIFY(21, 1030, OnCell)
END_MESSAGE_MAP()

// The object behind a window of a registered class: made by the class procedure, gone with the window.
class SelfDeleting : public CWnd {
public:
    // Counts the living objects, so a test can see the deletion without touching the deleted
    // object.
    static inline int alive = 0;
    SelfDeleting() { ++alive; }
    ~SelfDeleting() override { --alive; }

protected:
    // This is the last call an object gets for its window, so deleting here is possible, but
    // nothing may use the object afterwards and it must have been made with new.
    void PostNcDestroy() override { delete this; }
};

// Serves only until an object takes over: at WM_NCCREATE it makes one and subclasses the window,
// and later messages go to that object first. The result of SubclassWindow is also the answer to
// WM_NCCREATE, where zero would make the creation of the window fail.
LRESULT SelfDeletingClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE)
        return (new SelfDeleting)->SubclassWindow(hwnd);
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

void RegisterTestClasses() {
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = &DefWindowProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "ZvrNotifier";
    EXPECT_TRUE(AfxRegisterClass(&wc));
    wc.lpfnWndProc = &SelfDeletingClassProc;
    wc.lpszClassName = "ZvrSelfDeleting";
    EXPECT_TRUE(AfxRegisterClass(&wc));
    EXPECT_TRUE(AfxRegisterClass(&wc)) << "registering again finds the class there";
}

class DialogTest : public testing::Test {
protected:
    // Runs once for the suite. If the templates do not parse, the assertion leaves the function
    // with the parser's message before the classes are registered.
    static void SetUpTestSuite() {
        std::string error;
        s_module = ResourceLoadModuleText(kResources, "dialogs", "", &error);
        ASSERT_NE(s_module, nullptr) << error;
        RegisterTestClasses();
    }
    static void TearDownTestSuite() { ResourceFreeModule(s_module); }
    void TearDown() override { ResetForTest(); }

    static std::string Text(CWnd& dlg, int id) {
        CString s;
        dlg.GetDlgItemText(id, s);
        return (LPCTSTR)s;
    }

    // Static, because the suite-wide set-up and tear-down have no fixture object to keep it in.
    static inline HINSTANCE s_module = nullptr;
};

TEST_F(DialogTest, ControlsComeFromTheTemplateInOrder) {
    PeakDialog dlg;
    ASSERT_TRUE(dlg.Create(100));
    char cls[32];
    GetClassName(dlg.GetDlgItem(1012)->m_hWnd, cls, sizeof cls);
    // The template spells the class COMBOBOX. Class names are matched without regard to case, and
    // the name reported is the one used at registration.
    EXPECT_STREQ(cls, "ComboBox");
    // The first child in window order is the first control of the template.
    EXPECT_EQ(::GetWindow(dlg.m_hWnd, GW_CHILD), dlg.GetDlgItem(1000)->m_hWnd);
    // Control 1005 stands between the two edit fields in the template, but it is a static text
    // without WS_TABSTOP, so the tab order passes over it.
    EXPECT_EQ(::GetNextDlgTabItem(dlg.m_hWnd, dlg.GetDlgItem(1001)->m_hWnd, FALSE),
              dlg.GetDlgItem(1002)->m_hWnd);
    // The template places the field at 60, 7 with size 60 by 14, so its edges in dialog units are
    // 60, 7, 60 + 60 = 120 and 7 + 14 = 21. MapDialogRect turns them into pixels for the
    // comparison.
    RECT r{60, 7, 120, 21};
    dlg.MapDialogRect(&r);
    RECT placed;
    dlg.GetDlgItem(1001)->GetWindowRect(&placed);
    dlg.ScreenToClient(&placed);
    EXPECT_EQ(placed.left, r.left);
    EXPECT_EQ(placed.top, r.top);
    EXPECT_EQ(placed.right, r.right);
    EXPECT_EQ(dlg.GetDefID(), (DWORD)MAKELONG(IDOK, DC_HASDEFID));
}

TEST_F(DialogTest, DataGoesBothWays) {
    PeakDialog dlg;
    ASSERT_TRUE(dlg.Create(100));
    // Create has already run OnInitDialog, so the initial member values are in the controls with
    // no call to UpdateData here.
    EXPECT_EQ(Text(dlg, 1001), "5");
    EXPECT_EQ(Text(dlg, 1002), "0.25");
    EXPECT_EQ(Text(dlg, 1003), "Main");
    EXPECT_EQ(dlg.IsDlgButtonChecked(1004), 1u);
    EXPECT_EQ(dlg.IsDlgButtonChecked(1010), 0u);
    EXPECT_EQ(dlg.IsDlgButtonChecked(1011), 1u);
    EXPECT_EQ(dlg.SendDlgItemMessage(1012, CB_GETCURSEL), 2);
    EXPECT_NE(dlg.progress.m_hWnd, nullptr) << "DDX_Control attached the member to the control";

    // Blanks around a number are accepted, and so is the exponent form in the next line.
    dlg.SetDlgItemText(1001, " 42 ");
    dlg.SetDlgItemText(1002, "1e-1");
    dlg.SetDlgItemText(1003, "Peak 7");
    dlg.CheckDlgButton(1004, 0);
    dlg.CheckRadioButton(1010, 1011, 1010);
    dlg.SendDlgItemMessage(1012, CB_SETCURSEL, 0);
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.count, 42);
    EXPECT_DOUBLE_EQ(dlg.threshold, 0.1);
    EXPECT_STREQ(dlg.name, "Peak 7");
    EXPECT_EQ(dlg.baseline, 0);
    EXPECT_EQ(dlg.side, 0);
    EXPECT_EQ(dlg.unit, 0);
    EXPECT_TRUE(MessageBoxes().empty());
}

TEST_F(DialogTest, FailedCheckTellsTheUserAndMovesTheFocusToTheField) {
    struct Case {
        int id;
        const char* text;
        const char* message;
    };
    // Text that is no number and a number out of range give different messages. 99999999999 does
    // not fit in an int and counts as no integer, instead of wrapping to some value that might
    // pass the range check.
    const Case cases[] = {
        {1001, "500", "Please enter an integer between 1 and 100."},
        {1001, "12abc", "Please enter an integer."},
        {1001, "99999999999", "Please enter an integer."},
        {1002, "", "Please enter a number."},
        {1002, "1.5", "Please enter a number between 0 and 1."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PeakDialog dlg;
        ASSERT_TRUE(dlg.Create(100));
        // The focus starts on a field that is not under test, so finding it on the failing field
        // shows that the check moved it.
        dlg.GetDlgItem(1003)->SetFocus();
        dlg.SetDlgItemText(c.id, c.text);
        MessageBoxes().clear();
        EXPECT_FALSE(dlg.UpdateData(TRUE));
        ASSERT_EQ(MessageBoxes().size(), 1u);
        EXPECT_EQ(MessageBoxes()[0].text, c.message);
        EXPECT_EQ(GetFocus(), dlg.GetDlgItem(c.id)->m_hWnd);
        // The starting values are deliberately not a valid selection, so a start that EM_GETSEL
        // left unwritten would be noticed.
        DWORD start = 1, end = 0;
        dlg.SendDlgItemMessage(c.id, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
        EXPECT_EQ(start, 0u);
        EXPECT_EQ(end, strlen(c.text)) << "the field's text is selected for retyping";
        EXPECT_STREQ(dlg.name, "Main") << "fields after the failing one are not read";
    }
}

TEST_F(DialogTest, ModalDialogRunsFromAScriptOfInput) {
    PeakDialog dlg;
    SetModalHook([](HWND hwnd) {
        HWND count = GetDlgItem(hwnd, 1001);
        // Selecting all the text makes the typed 42 replace the 5 instead of joining it. The two
        // ticks of 100 ms each fire the dialog's timer once. Clicking "Left" gives side 0, the Up
        // key moves the combo box from item 2 to item 1, and Return presses the default OK button,
        // which reads the fields back.
        Script()
            .Click(count)
            .Call([count] { SendMessage(count, EM_SETSEL, 0, -1); })
            .Type("42")
            .Tick(100)
            .Tick(100)
            .Click(GetDlgItem(hwnd, 1010))
            .Key(VK_TAB) // to the combo box, the next group
            .Key(VK_UP)
            .Key(VK_RETURN);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The windows are gone once DoModal returns, and the attached member controls are detached
    // too, so results have to be read from the members.
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_EQ(dlg.count, 42);
    EXPECT_EQ(dlg.side, 0);
    EXPECT_EQ(dlg.unit, 1);
    EXPECT_EQ(dlg.ticks, 2);
    EXPECT_EQ(dlg.progress.m_hWnd, nullptr);
}

TEST_F(DialogTest, OwnerTakesNoInputWhileTheDialogRuns) {
    PeakDialog owner;
    ASSERT_TRUE(owner.Create(100));
    owner.ShowWindow(SW_SHOW);
    owner.SetWindowPos(nullptr, 500, 400, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // This box starts out checked because baseline is 1. It toggles by itself, so a click that got
    // through would leave it unchecked.
    HWND ownerCheck = owner.GetDlgItem(1004)->m_hWnd;
    CDialog modal(101, &owner);
    SetModalHook([&](HWND hwnd) {
        EXPECT_FALSE(owner.IsWindowEnabled());
        Script().Click(ownerCheck).Key(VK_ESCAPE);
    });
    EXPECT_EQ(modal.DoModal(), IDCANCEL);
    EXPECT_EQ(owner.IsDlgButtonChecked(1004), 1u) << "the click on the disabled owner was dropped";
    EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST_F(DialogTest, TheKeysGoBackToTheControlThatHadThemWhenTheDialogEnds) {
    HWND owner = CreateWindowEx(0, "ZvrNotifier", "Methods", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                                nullptr, nullptr, nullptr, nullptr);
    HWND tree = CreateWindowEx(0, "ZvrNotifier", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, owner, nullptr,
                               nullptr, nullptr);
    // The focus is put on a child and not on the owner itself, so that giving it back merely to
    // the owner would not be enough.
    SetFocus(tree);
    CDialog modal(101, CWnd::FromHandle(owner));
    SetModalHook([](HWND) { Script().Key(VK_ESCAPE); });
    EXPECT_EQ(modal.DoModal(), IDCANCEL);
    EXPECT_EQ(GetFocus(), tree);
}

TEST_F(DialogTest, EscapeCancelsAndAnEmptyScriptEndsTheLoop) {
    PeakDialog dlg;
    SetModalHook([](HWND) { Script().Key(VK_ESCAPE); });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Cancelling ends the dialog without reading the fields back.
    EXPECT_EQ(dlg.count, 5);

    PeakDialog idle;
    SetModalHook(nullptr);
    EXPECT_EQ(idle.DoModal(), -1) << "nothing left to happen: the loop ends instead of waiting for ever";

    // No template 4711 is loaded, so the dialog cannot be created; DoModal reports this with -1 as
    // well.
    CDialog missing(4711);
    EXPECT_EQ(missing.DoModal(), -1);
}

TEST_F(DialogTest, NotifyReachesTheParentWithItsRecord) {
    PeakDialog dlg;
    ASSERT_TRUE(dlg.Create(100));
    HWND child = dlg.notifier.m_hWnd;
    // The inner braces are the header in the order window, control id, code; 4 and 9 are the row
    // and column.
    CellNotify note{{child, 1030, 28}, 4, 9};
    // The 1 is the result that OnCell set, passed back through the dialog as the answer to the
    // message.
    EXPECT_EQ(::SendMessage(dlg.m_hWnd, WM_NOTIFY, 1030, (LPARAM)&note), 1);
    ASSERT_EQ(dlg.notes.size(), 1u);
    EXPECT_EQ(dlg.notes[0].hdr.hwndFrom, child);
    EXPECT_EQ(dlg.notes[0].hdr.idFrom, 1030u);
    EXPECT_EQ(dlg.notes[0].hdr.code, 28u);
    EXPECT_EQ(dlg.notes[0].row, 4);
    EXPECT_EQ(dlg.notes[0].col, 9);

    CellNotify sized{{child, 1030, 20}, 0, 0};
    EXPECT_EQ(::SendMessage(dlg.m_hWnd, WM_NOTIFY, 1030, (LPARAM)&sized), 7)
        << "the child's answer comes back";
    EXPECT_EQ(dlg.notifier.reflected, 1);
    EXPECT_EQ(dlg.notes.size(), 1u) << "a reflected notification stays with the child";

    CellNotify both{{child, 1030, 21}, 0, 0};
    ::SendMessage(dlg.m_hWnd, WM_NOTIFY, 1030, (LPARAM)&both);
    // passOn is still FALSE, so OnSizedEx returned TRUE and the parent's list did not grow.
    EXPECT_EQ(dlg.notes.size(), 1u);
    dlg.notifier.passOn = TRUE;
    ::SendMessage(dlg.m_hWnd, WM_NOTIFY, 1030, (LPARAM)&both);
    EXPECT_EQ(dlg.notes.size(), 2u) << "an _EX handler that returns FALSE lets the parent see it too";
}

TEST_F(DialogTest, SelfDeletingControlGoesAfterNcDestroy) {
    CDialog owner(101);
    ASSERT_TRUE(owner.Create(101));
    HWND control = ::GetDlgItem(owner.m_hWnd, 1040);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(SelfDeleting::alive, 1);
    EXPECT_NE(dynamic_cast<SelfDeleting*>(CWnd::FromHandlePermanent(control)), nullptr);
    // Destroying the owner destroys its child window too, whose PostNcDestroy then deletes the
    // object behind it.
    owner.DestroyWindow();
    EXPECT_EQ(SelfDeleting::alive, 0);
    // The handle map must have dropped its entry, or this would return a pointer to the deleted
    // object.
    EXPECT_EQ(CWnd::FromHandlePermanent(control), nullptr);
    EXPECT_EQ(::SendMessage(control, WM_USER, 0, 0), 0) << "the gone window takes no more messages";
}

TEST_F(DialogTest, DialogRendersToAPicture) {
    PeakDialog dlg;
    ASSERT_TRUE(dlg.Create(100));
    dlg.progress.SetPos(60);
    dlg.GetDlgItem(1001)->SetFocus();
    std::string path = testing::TempDir() + "/peak_dialog.png";
    ASSERT_TRUE(SaveWindowPng(dlg.m_hWnd, path));
    RECT r;
    dlg.GetWindowRect(&r);
    // A rough lower limit: it shows that a picture of some substance was written, not what is in
    // it.
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    // The template is 200 dialog units wide, so more than 300 pixels means that the units were
    // scaled and not taken as pixels.
    EXPECT_GT(r.right - r.left, 300);
}

} // namespace
