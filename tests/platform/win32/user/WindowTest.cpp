/*
 * Checks the window calls of the Win32 user layer, from class registration through creation,
 * moving and showing to destruction, by their return values and by the messages a window procedure
 * receives. Tests create windows of the class LogWindow, whose procedure appends each message to
 * g_seen before answering it. A test then reads that log, often after clearing it just before the
 * step under test. Two globals let a test make creation fail from inside the procedure. The log
 * and these answers are shared by all windows, so SetUp resets them before each test.
 */
#include "platform/win32/user/User.h"
#include "platform/win32/user/UserHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Seen {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};
// Arrival order across all windows, which lets a test compare the order between parent and child
// as well as within one window.
std::vector<Seen> g_seen;
// TRUE lets WM_NCCREATE go on to DefWindowProc; any other value is returned in its place.
LRESULT g_ncCreateResult = TRUE;
LRESULT g_createResult = 0;

// Logs before it answers, so messages that DefWindowProc sends while handling this one come after
// it in the log, and a refused creation still leaves its trace.
LRESULT CALLBACK_Log(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    g_seen.push_back({hwnd, msg, wParam, lParam});
    if (msg == WM_NCCREATE && g_ncCreateResult != TRUE)
        return g_ncCreateResult;
    if (msg == WM_CREATE)
        return g_createResult;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Works on the handle's value alone, so it can also be asked about a window that is already
// destroyed.
std::vector<UINT> Messages(HWND hwnd) {
    std::vector<UINT> out;
    for (const Seen& s : g_seen)
        if (s.hwnd == hwnd)
            out.push_back(s.msg);
    return out;
}

class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        g_seen.clear();
        g_ncCreateResult = TRUE;
        g_createResult = 0;
        WNDCLASS wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = CALLBACK_Log;
        // Room for two 8-byte values, at offsets 0 and 8; StylesLongsAndSubclassing depends on
        // this size.
        wc.cbWndExtra = 16;
        wc.lpszClassName = "LogWindow";
        RegisterClass(&wc);
    }
    // Many tests leave their windows open, and Win32 refuses to unregister a class that still has
    // windows, so the reset has to come first.
    void TearDown() override {
        zvr::user::ResetForTest();
        UnregisterClass("LogWindow", nullptr);
    }
    // The rectangle holds screen edges, turned here into position and size: the default gives a
    // 200 by 200 window at 100,50. Without WS_VISIBLE in the style the window starts hidden.
    HWND Top(DWORD style = WS_OVERLAPPED | WS_BORDER, RECT r = {100, 50, 300, 250}) {
        return CreateWindowEx(0, "LogWindow", "top", style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                              nullptr, nullptr, nullptr, nullptr);
    }
    // The rectangle is relative to the parent's client area. For a child window the menu argument
    // carries the control id, hence the cast.
    HWND Child(HWND parent, int id, RECT r = {10, 20, 60, 50}, DWORD style = WS_VISIBLE) {
        return CreateWindowEx(0, "LogWindow", "child", WS_CHILD | style, r.left, r.top, r.right - r.left,
                              r.bottom - r.top, parent, (HMENU)(UINT_PTR)id, nullptr, nullptr);
    }
};

TEST_F(WindowTest, ClassesAreFoundByNameWhateverTheCase) {
    WNDCLASS wc{};
    ASSERT_TRUE(GetClassInfo(nullptr, "logwindow", &wc));
    EXPECT_EQ(wc.lpfnWndProc, &CALLBACK_Log);
    EXPECT_EQ(wc.style, (UINT)CS_DBLCLKS);
    WNDCLASS again{};
    again.lpfnWndProc = CALLBACK_Log;
    again.lpszClassName = "LOGWINDOW";
    EXPECT_EQ(RegisterClass(&again), 0) << "a class name is registered once";
    EXPECT_TRUE(GetClassInfo(nullptr, "Button", &wc)) << "standard controls are always there";
    EXPECT_FALSE(UnregisterClass("Button", nullptr)) << "and stay";
    EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
}

TEST_F(WindowTest, CreationSendsItsMessagesInOrder) {
    HWND top = Top(WS_OVERLAPPED | WS_BORDER | WS_VISIBLE);
    ASSERT_TRUE(IsWindow(top));
    std::vector<UINT> got = Messages(top);
    // The first five messages are compared exactly; WM_SHOWWINDOW is merely looked for, so its
    // place among the later ones stays open.
    std::vector<UINT> start(got.begin(), got.begin() + 5);
    EXPECT_EQ(start, (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}));
    EXPECT_NE(std::find(got.begin(), got.end(), WM_SHOWWINDOW), got.end());
    char text[16];
    EXPECT_EQ(GetWindowText(top, text, sizeof text), 3);
    EXPECT_STREQ(text, "top");
}

TEST_F(WindowTest, FailedCreationLeavesNoWindow) {
    g_createResult = -1;
    EXPECT_EQ(Top(), nullptr);
    // Back to the normal answer, so that the second attempt fails through WM_NCCREATE alone.
    g_createResult = 0;
    g_ncCreateResult = FALSE;
    EXPECT_EQ(Top(), nullptr);
    ASSERT_FALSE(g_seen.empty());
    // The log still holds both attempts, so its last entry belongs to the second: even a window
    // refused at WM_NCCREATE ends with WM_NCDESTROY.
    EXPECT_EQ(g_seen.back().msg, (UINT)WM_NCDESTROY);
}

TEST_F(WindowTest, TreeOrderAndIds) {
    HWND top = Top();
    HWND a = Child(top, 1), b = Child(top, 2), c = Child(top, 3);
    EXPECT_EQ(GetWindow(top, GW_CHILD), a) << "children keep creation order";
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    EXPECT_EQ(GetWindow(c, GW_HWNDPREV), b);
    EXPECT_EQ(GetParent(b), top);
    EXPECT_TRUE(IsChild(top, c));
    EXPECT_EQ(GetDlgItem(top, 2), b);
    EXPECT_EQ(GetDlgCtrlID(c), 3);
    // Moves c in front of its siblings; the two flags make the zero position and size count for
    // nothing.
    SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(top, GW_CHILD), c);
    SetWindowLongPtr(c, GWL_ID, 7);
    EXPECT_EQ(GetDlgItem(top, 7), c);
}

// The one-pixel border puts the client origin of the top window at 101,51, so the child at 10,20
// lies at 111,71 on the screen. The child has no border, so its client area starts at that same
// point.
TEST_F(WindowTest, RectanglesAndCoordinates) {
    HWND top = Top(WS_OVERLAPPED | WS_BORDER);
    HWND child = Child(top, 1, {10, 20, 60, 50});
    RECT r;
    GetWindowRect(top, &r);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 50);
    GetClientRect(top, &r);
    EXPECT_EQ(r.right, 198) << "one pixel of border on each side";
    EXPECT_EQ(r.bottom, 198);
    GetWindowRect(child, &r);
    EXPECT_EQ(r.left, 111);
    EXPECT_EQ(r.top, 71);
    POINT p{0, 0};
    ClientToScreen(child, &p);
    EXPECT_EQ(p.x, 111);
    ScreenToClient(top, &p);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 20);
    POINT q{5, 5};
    MapWindowPoints(child, top, &q, 1);
    EXPECT_EQ(q.x, 15);
    EXPECT_EQ(q.y, 25);
}

TEST_F(WindowTest, MoveAndFrameChangeReportSizeThroughMessages) {
    HWND top = Top();
    HWND child = Child(top, 1);
    g_seen.clear();
    MoveWindow(child, 5, 6, 70, 40, TRUE);
    std::vector<UINT> got = Messages(child);
    EXPECT_EQ(
        got, (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}));
    // WM_SIZE carries the client size, which equals the window size of 70 by 40 while the child
    // has no border.
    EXPECT_EQ(g_seen.back().lParam, MAKELPARAM(70, 40));

    SetWindowLong(child, GWL_STYLE, GetWindowLong(child, GWL_STYLE) | WS_BORDER);
    g_seen.clear();
    // Nothing moves or changes size here; SWP_FRAMECHANGED alone asks for a new client area, so
    // that the border just added to the style takes effect: 70 - 2 = 68 and 40 - 2 = 38.
    SetWindowPos(child, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    got = Messages(child);
    EXPECT_NE(std::find(got.begin(), got.end(), WM_NCCALCSIZE), got.end());
    RECT r;
    GetClientRect(child, &r);
    EXPECT_EQ(r.right, 68);
    EXPECT_EQ(r.bottom, 38);
}

TEST_F(WindowTest, StylesLongsAndSubclassing) {
    HWND top = Top();
    EXPECT_EQ(SetWindowLongPtr(top, 8, 0x1234), 0);
    EXPECT_EQ(GetWindowLongPtr(top, 8), 0x1234);
    // An 8-byte read at offset 12 would end at 20, past the 16 extra bytes, though it starts
    // inside them.
    EXPECT_EQ(GetWindowLongPtr(top, 12), 0) << "out of the extra bytes reads nothing";
    EXPECT_EQ(SetWindowLongPtr(top, 100, 1), 0);

    // Static because the replacement procedure must convert to a plain function pointer and so
    // cannot capture locals.
    static WNDPROC old;
    static int calls;
    calls = 0;
    old = (WNDPROC)SetWindowLongPtr(
        top, GWL_WNDPROC, (LONG_PTR) + [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            if (m == WM_USER + 5) {
                ++calls;
                return 42;
            }
            return CallWindowProc(old, h, m, w, l);
        });
    EXPECT_EQ(old, &CALLBACK_Log);
    EXPECT_EQ(SendMessage(top, WM_USER + 5, 0, 0), 42);
    EXPECT_EQ(calls, 1);
    SendMessage(top, WM_USER + 6, 0, 0);
    EXPECT_EQ(g_seen.back().msg, (UINT)(WM_USER + 6)) << "other messages reach the original procedure";
}

TEST_F(WindowTest, ShowEnableAndVisibility) {
    HWND top = Top();
    HWND child = Child(top, 1);
    EXPECT_FALSE(IsWindowVisible(child)) << "a visible child of a hidden window is not visible";
    ShowWindow(top, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_FALSE(EnableWindow(child, FALSE));
    EXPECT_FALSE(IsWindowEnabled(child));
    EXPECT_TRUE(EnableWindow(child, TRUE)) << "returns whether it was disabled";
    EXPECT_EQ(Messages(child).back(), (UINT)WM_ENABLE);
}

TEST_F(WindowTest, DisablingCancelsTheMouseModeFirst) {
    HWND top = Top(WS_OVERLAPPED | WS_VISIBLE);
    // Without a capture to lose, there would be no WM_CAPTURECHANGED to place between the other
    // two.
    SetCapture(top);
    g_seen.clear();
    EXPECT_FALSE(EnableWindow(top, FALSE));
    std::vector<UINT> got;
    for (UINT msg : Messages(top))
        if (msg == WM_CANCELMODE || msg == WM_CAPTURECHANGED || msg == WM_ENABLE)
            got.push_back(msg);
    EXPECT_EQ(got, (std::vector<UINT>{WM_CANCELMODE, WM_CAPTURECHANGED, WM_ENABLE}));
    EXPECT_EQ(GetCapture(), nullptr);
    g_seen.clear();
    EXPECT_TRUE(EnableWindow(top, TRUE));
    EXPECT_EQ(Messages(top), (std::vector<UINT>{WM_ENABLE}));
}

// WM_DESTROY runs from the parent down and WM_NCDESTROY from the deepest child up, so a parent's
// handle outlasts those of its children.
TEST_F(WindowTest, DestructionOrderAndSelfDeletingWindows) {
    HWND top = Top();
    HWND child = Child(top, 1);
    HWND grandchild = Child(child, 2);
    g_seen.clear();
    EXPECT_TRUE(DestroyWindow(top));
    std::vector<std::pair<HWND, UINT>> order;
    for (const Seen& s : g_seen)
        if (s.msg == WM_DESTROY || s.msg == WM_NCDESTROY)
            order.emplace_back(s.hwnd, s.msg);
    std::vector<std::pair<HWND, UINT>> expected{{top, WM_DESTROY},        {child, WM_DESTROY},
                                                {grandchild, WM_DESTROY}, {grandchild, WM_NCDESTROY},
                                                {child, WM_NCDESTROY},    {top, WM_NCDESTROY}};
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(grandchild));
    g_seen.clear();
    EXPECT_EQ(SendMessage(child, WM_USER, 0, 0), 0) << "a destroyed window gets nothing";
    EXPECT_FALSE(PostMessage(child, WM_USER, 0, 0));
    EXPECT_FALSE(DestroyWindow(child));
    EXPECT_TRUE(g_seen.empty());
}

TEST_F(WindowTest, OwnedWindowsGoWithTheirOwner) {
    HWND owner = Top();
    // WS_POPUP without WS_CHILD makes the window passed as parent the owner instead.
    HWND popup =
        CreateWindowEx(0, "LogWindow", "popup", WS_POPUP, 0, 0, 10, 10, owner, nullptr, nullptr, nullptr);
    EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
    EXPECT_EQ(GetParent(popup), owner);
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(popup));
}

TEST_F(WindowTest, WindowTextHonoursTheBufferLength) {
    HWND top = Top();
    SetWindowText(top, "abcdef");
    char buffer[8] = "xxxxxxx";
    // The length counts the terminator: 4 leaves three characters and a zero at index 3, and index
    // 4 must keep its old content.
    EXPECT_EQ(GetWindowText(top, buffer, 4), 3);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(buffer[4], 'x');
    EXPECT_EQ(GetWindowTextLength(top), 6);
    EXPECT_EQ(GetWindowText(top, buffer, 0), 0);
}

TEST_F(WindowTest, WindowFromPointFindsTheDeepestVisibleChild) {
    HWND top = Top(WS_OVERLAPPED | WS_VISIBLE);
    HWND child = Child(top, 1, {10, 10, 100, 100});
    HWND inner = Child(child, 2, {5, 5, 20, 20});
    HWND hidden = Child(child, 3, {50, 50, 80, 80}, 0);
    // The top window has no border style, so the sums start from its corner at 100,50. The inner
    // window begins at 115,65, and the point 116,66 is one pixel inside it.
    EXPECT_EQ(WindowFromPoint({100 + 10 + 6, 50 + 10 + 6}), inner);
    // The point 170,120 lies within the hidden window, which spans 160,110 to 190,140, so the
    // search has to fall back to its parent.
    EXPECT_EQ(WindowFromPoint({100 + 10 + 60, 50 + 10 + 60}), child) << "hidden windows are skipped";
    EXPECT_EQ(WindowFromPoint({100 + 150, 50 + 150}), top);
    EXPECT_EQ(WindowFromPoint({5, 5}), nullptr);
    (void)hidden;
}

} // namespace
