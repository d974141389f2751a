/*
 * Sends messages, clicks and menu choices to windows and checks which message-map handler runs,
 * mostly by reading the strings that handlers append to the view's log. The fixture makes a frame
 * and a View child for each test, and some tests hang further windows below that view. Sent
 * messages have run their handlers when the call returns, while scripted input and posted commands
 * wait for Pump, so a test must pump before it looks at their effect.
 */
#include "platform/mfc/app/CWinApp.h"
#include "platform/mfc/dialogs/CtrlWnd.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/mfc/windows/CMenu.h"
#include "platform/win32/kernel/Atom.h"
#include "platform/win32/user/UserHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zvr::user;

namespace {

UINT g_tableInfo = RegisterWindowMessage("TableInfo");

enum : UINT { ID_COPY = 0xE122, ID_PASTE = 0xE125, ID_CUT = 0xE123 };

class BaseView : public CWnd {
public:
    std::vector<std::string> log;

protected:
    // Passes the base result on, because a WM_CREATE handler that returns -1 makes the window's
    // creation fail.
    int OnCreate(LPCREATESTRUCT cs) {
        log.push_back("create");
        return CWnd::OnCreate(cs);
    }
    void OnSize(UINT, int cx, int cy) {
        log.push_back("size " + std::to_string(cx) + "x" + std::to_string(cy));
    }
    void OnCopy() { log.push_back("base copy"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BaseView, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_COMMAND(ID_COPY, OnCopy)
END_MESSAGE_MAP()

class View : public BaseView {
public:
    BOOL canPaste = FALSE;

protected:
    void OnCopy() { log.push_back("copy"); } // hides the base class's entry
    void OnPaste() { log.push_back("paste"); }
    void OnUpdatePaste(CCmdUI* ui) { ui->Enable(canPaste); }
    // Adding one to the argument lets the caller see that wParam came in and the result went back:
    // 41 gives 42.
    LRESULT OnInfo(WPARAM w, LPARAM) {
        log.push_back("info");
        return (LRESULT)w + 1;
    }
    LRESULT OnPrivate(WPARAM, LPARAM l) { return l * 2; }
    void OnLButtonDown(UINT flags, CPoint p) {
        log.push_back("down " + std::to_string(p.x) + "," + std::to_string(p.y) +
                      ((flags & MK_CONTROL) ? " ctrl" : ""));
    }
    void OnButton() { log.push_back("button"); }
    DECLARE_MESSAGE_MAP()
};

// Lookup starts in this map and moves to BaseView's only when no entry here fits. ID_COPY stands
// in both, so this one wins, while WM_CREATE and WM_SIZE are found in the base map.
BEGIN_MESSAGE_MAP(View, BaseView)
ON_COMMAND(ID_COPY, OnCopy)
ON_COMMAND(ID_PASTE, OnPaste)
ON_UPDATE_COMMAND_UI(ID_PASTE, OnUpdatePaste)
ON_REGISTERED_MESSAGE(g_tableInfo, OnInfo)
ON_MESSAGE(WM_USER + 9, OnPrivate)
ON_WM_LBUTTONDOWN()
ON_BN_CLICKED(77, OnButton)
END_MESSAGE_MAP()

// A button that handles its own click by reflection: its parent never hears of it.
class SelfClickingButton : public CButton {
public:
    int clicks = 0;

protected:
    void OnClicked() { ++clicks; }
    DECLARE_MESSAGE_MAP()
};

// A button's click is sent to its parent as WM_COMMAND; the framework first offers it back to the
// button, and an entry of this kind with a void handler ends the search there.
BEGIN_MESSAGE_MAP(SelfClickingButton, CButton)
ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

// Paints through the framework's DC objects.
class Swatch : public CWnd {
public:
    int erased = 0;
    // Both handles are kept only to be compared after painting; the paint DC has ended by then and
    // must not be drawn on.
    HDC paintDC = nullptr;
    HDC eraseDC = nullptr;

protected:
    BOOL OnEraseBkgnd(CDC* pDC) {
        ++erased;
        eraseDC = pDC->m_hDC;
        pDC->FillSolidRect(0, 0, 40, 40, RGB(0, 0, 255));
        return TRUE;
    }
    void OnPaint() {
        // The constructor calls BeginPaint, which sends WM_ERASEBKGND if an erase is pending, so
        // OnEraseBkgnd has run before the red square is drawn over its blue. The destructor calls
        // EndPaint; without this pair the area would stay invalid.
        CPaintDC dc(this);
        paintDC = dc.m_hDC;
        dc.FillSolidRect(0, 0, 10, 10, RGB(255, 0, 0));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Swatch, CWnd)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
END_MESSAGE_MAP()

class MessageMapTest : public testing::Test {
protected:
    void SetUp() override {
        frame = CreateWindowEx(0, AfxDefaultWindowClass(), "frame", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300,
                               nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(
            view.Create(nullptr, "", WS_VISIBLE, CRect(10, 10, 210, 110), CWnd::FromHandle(frame), 1));
    }
    // The view's window goes first, before the shared state is reset; the temporary wrappers go
    // last, so none is found under a reused handle in the next test.
    void TearDown() override {
        view.DestroyWindow();
        ResetForTest();
        CWnd::DeleteTempMap();
        CMenu::DeleteTempMap();
    }
    static void Pump() {
        while (AfxPumpMessage())
            ;
    }
    HWND frame = nullptr;
    View view;
};

TEST_F(MessageMapTest, MessagesReachTheMostDerivedHandler) {
    EXPECT_EQ(view.log, (std::vector<std::string>{"create", "size 200x100"}));
    EXPECT_EQ(CWnd::FromHandlePermanent(view.m_hWnd), &view);
    view.SendMessage(WM_COMMAND, ID_COPY);
    EXPECT_EQ(view.log.back(), "copy");
    EXPECT_EQ(view.SendMessage(g_tableInfo, 41), 42);
    EXPECT_EQ(view.SendMessage(WM_USER + 9, 0, 21), 42);
    EXPECT_EQ(view.SendMessage(WM_USER + 10), 0) << "unmapped messages go to the window's default procedure";
    view.MoveWindow(0, 0, 50, 60);
    EXPECT_EQ(view.log.back(), "size 50x60");
    Script().KeyDown(VK_CONTROL).Click(view.m_hWnd, {3, 4}).KeyUp(VK_CONTROL);
    Pump();
    EXPECT_NE(std::find(view.log.begin(), view.log.end(), "down 3,4 ctrl"), view.log.end());
}

TEST_F(MessageMapTest, ControlNotificationsAndReflection) {
    CButton plain;
    // Both buttons have id 77, which View maps to OnButton, so only the reflection entry can
    // account for the different outcome.
    ASSERT_TRUE(plain.Create("Plain", BS_PUSHBUTTON | WS_VISIBLE, CRect(0, 0, 50, 20), &view, 77));
    SelfClickingButton own;
    ASSERT_TRUE(own.Create("Own", BS_PUSHBUTTON | WS_VISIBLE, CRect(0, 30, 50, 50), &view, 77));
    view.log.clear();
    plain.SendMessage(BM_CLICK);
    EXPECT_EQ(view.log, (std::vector<std::string>{"button"}));
    own.SendMessage(BM_CLICK);
    EXPECT_EQ(own.clicks, 1);
    EXPECT_EQ(view.log.size(), 1u) << "the reflected click stays with the button";
}

TEST_F(MessageMapTest, PopupMenuItemsAreUpdatedAndChosenByScript) {
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, ID_COPY, "&Copy");
    menu.AppendMenu(MF_STRING, ID_CUT, "Cu&t");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, ID_PASTE, "&Paste");
    ScriptMenuCommand(ID_PASTE);
    // The popup updates its items through the view before the scripted choice is made; canPaste is
    // still FALSE, so the choice yields 0.
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, 20, 30, &view), 0)
        << "Paste is disabled by its update handler";
    EXPECT_EQ(menu.GetMenuState(ID_PASTE, MF_BYCOMMAND) & MF_GRAYED, (UINT)MF_GRAYED);
    EXPECT_EQ(menu.GetMenuState(ID_CUT, MF_BYCOMMAND) & MF_GRAYED, (UINT)MF_GRAYED)
        << "no handler, no command";
    EXPECT_EQ(menu.GetMenuState(ID_COPY, MF_BYCOMMAND) & MF_GRAYED, 0u);

    view.canPaste = TRUE;
    ScriptMenuCommand(ID_PASTE);
    // With TPM_RETURNCMD the chosen id is the result; without it, below, the result only tells
    // success and the id is posted to the view as a command.
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 20, 30, &view), (BOOL)ID_PASTE);
    ScriptMenuCommand(ID_PASTE);
    EXPECT_TRUE(menu.TrackPopupMenu(0, 20, 30, &view));
    // Clearing after the menu closes and before pumping shows that the command was posted: had it
    // been sent, its entry would be lost here.
    view.log.clear();
    Pump();
    EXPECT_EQ(view.log, (std::vector<std::string>{"paste"}));
    ASSERT_EQ(MenusShown().size(), 3u);
    EXPECT_EQ(MenusShown()[0].screen.x, 20);
    CString text;
    menu.GetMenuString(ID_CUT, text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "Cu&t");
}

TEST_F(MessageMapTest, SubclassingTakesOverAndGivesBack) {
    HWND edit = CreateWindowEx(0, "Edit", "abc", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, view.m_hWnd, (HMENU)5,
                               nullptr, nullptr);
    CWnd* temp = CWnd::FromHandle(edit);
    EXPECT_EQ(CWnd::FromHandlePermanent(edit), nullptr);
    EXPECT_EQ(view.GetDlgItem(5), temp) << "temporary objects are kept for the handle";
    CEdit wrapper;
    ASSERT_TRUE(wrapper.SubclassWindow(edit));
    EXPECT_FALSE(CEdit().SubclassWindow(edit)) << "one object per window";
    EXPECT_EQ(view.GetDlgItem(5), &wrapper);
    // 0 to -1 selects the whole text, so abc is replaced and not added to.
    wrapper.SetSel(0, -1);
    wrapper.ReplaceSel("xyz");
    CString text;
    wrapper.GetWindowText(text);
    EXPECT_STREQ(text, "xyz") << "the control's own procedure still does the work";
    EXPECT_EQ(wrapper.UnsubclassWindow(), edit);
    EXPECT_EQ(CWnd::FromHandlePermanent(edit), nullptr);
    WNDCLASS wc{};
    GetClassInfo(nullptr, "Edit", &wc);
    EXPECT_EQ(GetWindowLongPtr(edit, GWL_WNDPROC), (LONG_PTR)wc.lpfnWndProc);
}

TEST_F(MessageMapTest, PaintingGoesThroughThePaintDC) {
    Swatch swatch;
    ASSERT_TRUE(swatch.Create(nullptr, "", WS_VISIBLE, CRect(0, 0, 40, 40), &view, 2));
    swatch.UpdateWindow();
    EXPECT_EQ(swatch.erased, 1);
    EXPECT_EQ(swatch.eraseDC, swatch.paintDC) << "the background is erased in the paint DC";
    CClientDC dc(&swatch);
    EXPECT_EQ(dc.GetPixel(5, 5), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(20, 20), RGB(0, 0, 255));
    swatch.UpdateWindow();
    EXPECT_EQ(swatch.erased, 1) << "nothing invalid, nothing painted";
    // This corner misses the red square, and FALSE asks for no erase, so the count stays at 1.
    RECT part{30, 30, 40, 40};
    swatch.InvalidateRect(&part, FALSE);
    swatch.UpdateWindow();
    EXPECT_EQ(swatch.erased, 1);
    EXPECT_EQ(dc.GetPixel(5, 5), RGB(255, 0, 0)) << "the paint DC is clipped to the invalid part";
}

TEST_F(MessageMapTest, HelpAndMessageBoxesGoThroughTheApplication) {
    CWinApp app("Zvr2 test");
    app.m_pszHelpFilePath = "zvr2.hlp";
    view.WinHelp(0x20010, HELP_CONTEXT);
    ASSERT_EQ(HelpRequests().size(), 1u);
    EXPECT_EQ(HelpRequests()[0].file, "zvr2.hlp");
    EXPECT_EQ(HelpRequests()[0].hwnd, view.m_hWnd);
    // A null caption falls back to the application's name, given to the constructor above.
    EXPECT_EQ(view.MessageBox("Overwrite?", nullptr, MB_OKCANCEL), IDOK);
    EXPECT_EQ(MessageBoxes().back().caption, "Zvr2 test");
}

} // namespace
