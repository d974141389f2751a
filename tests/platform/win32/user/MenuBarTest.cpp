// A top-level window's menu bar (its room in the frame, a press on an item and Alt with a mnemonic opening
// the item's menu, the command chosen coming as WM_COMMAND), Alt+F4 closing the window from any of its
// windows, and the frame left to a window manager where the display has one.
#include "platform/win32/user/MenuBar.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/user/DisplayBackEnd.h"
#include "platform/win32/user/User.h"
#include "platform/win32/user/UserHooks.h"
#include "tests/platform/win32/user/support/BlankDisplay.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zvr::user;

namespace {

constexpr UINT kOpen = 101, kQuit = 102, kCopy = 201;

// Shared by all windows of the class and outlives a single test, so SetUp empties it.
std::vector<UINT> g_menuCommands;

// Notes the item id, which WM_COMMAND carries in the low word of wParam, and hands every message
// on to DefWindowProc. The hit test, the opening of menus and Alt+F4 are the default processing
// under test, so swallowing a message here would hide it.
LRESULT MenuOwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND)
        g_menuCommands.push_back(LOWORD(wParam));
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

void PumpAll() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

// Builds a bar of two popups, File (Open, Quit) and Edit (Copy), but no window: a test makes its
// own and attaches the bar with SetMenu. From then on the bar and its popups go with the window.
class MenuBarTest : public testing::Test {
protected:
    void SetUp() override {
        g_menuCommands.clear();
        WNDCLASS wc{};
        wc.lpfnWndProc = MenuOwnerProc;
        wc.lpszClassName = "MenuOwner";
        RegisterClass(&wc);
        file = CreatePopupMenu();
        AppendMenu(file, MF_STRING, kOpen, "&Open");
        AppendMenu(file, MF_STRING, kQuit, "&Quit");
        edit = CreatePopupMenu();
        AppendMenu(edit, MF_STRING, kCopy, "&Copy");
        bar = CreateMenu();
        AppendMenu(bar, MF_POPUP, (UINT_PTR)file, "&File");
        AppendMenu(bar, MF_POPUP, (UINT_PTR)edit, "&Edit");
    }
    void TearDown() override {
        // The tests leave windows open, and a class cannot be unregistered while it still has
        // windows, so the reset comes first.
        ResetForTest();
        UnregisterClass("MenuOwner", nullptr);
    }
    HWND Window(DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE) {
        return CreateWindowEx(0, "MenuOwner", "owner", style, 100, 50, 300, 200, nullptr, nullptr, nullptr,
                              nullptr);
    }
    // A point of the menu bar, `x` pixels from the client area's left edge.
    static POINT OnTheBar(HWND hwnd, int x) {
        // The bar lies just above the client area, so its client y is negative. Half the row
        // height hits the middle: a bar 20 pixels high gives y = -10.
        POINT at{x, -GetSystemMetrics(SM_CYMENU) / 2};
        ClientToScreen(hwnd, &at);
        return at;
    }
    HMENU file, edit, bar;
};

TEST_F(MenuBarTest, TheBarTakesItsRoomAboveTheClientAreaAndGoesWithItsWindow) {
    HWND hwnd = Window();
    RECT before{}, after{};
    GetClientRect(hwnd, &before);
    ASSERT_TRUE(SetMenu(hwnd, bar));
    EXPECT_EQ(GetMenu(hwnd), bar);
    GetClientRect(hwnd, &after);
    EXPECT_EQ(after.bottom, before.bottom - GetSystemMetrics(SM_CYMENU));
    // WM_NCHITTEST takes screen coordinates, which OnTheBar has already converted to.
    EXPECT_EQ(SendMessage(hwnd, WM_NCHITTEST, 0, MAKELPARAM(OnTheBar(hwnd, 5).x, OnTheBar(hwnd, 5).y)),
              HTMENU);
    RECT frame{0, 0, 0, 0}, framed{0, 0, 0, 0};
    // An empty client rectangle at the origin grows outwards, so its top turns negative. The menu
    // flag must push it up by exactly one more row.
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    AdjustWindowRectEx(&framed, WS_OVERLAPPEDWINDOW, TRUE, 0);
    EXPECT_EQ(framed.top, frame.top - GetSystemMetrics(SM_CYMENU));
    DestroyWindow(hwnd);
    EXPECT_FALSE(IsMenu(bar)) << "the window destroys its menu";
    EXPECT_FALSE(IsMenu(file));
}

TEST_F(MenuBarTest, APressOnAnItemOpensItsMenuBelowItAndTheChoiceComesAsACommand) {
    HWND hwnd = Window();
    SetMenu(hwnd, bar);
    // The choice is scripted before the press, because the menu opens and is answered while
    // PumpAll runs.
    ScriptMenuCommand(kQuit);
    // Five pixels from the left falls on the first item, File.
    const POINT at = OnTheBar(hwnd, 5);
    InjectMouse(WM_MOUSEMOVE, at);
    InjectMouse(WM_LBUTTONDOWN, at);
    PumpAll();
    ASSERT_EQ(MenusShown().size(), 1u);
    EXPECT_EQ(MenusShown()[0].menu, file);
    POINT client{0, 0};
    // Client y 0 is the bar's lower edge, which is where the popup has to start.
    ClientToScreen(hwnd, &client);
    EXPECT_EQ(MenusShown()[0].screen.y, client.y) << "the menu opens below the bar";
    EXPECT_EQ(g_menuCommands, std::vector<UINT>{kQuit});

    // A disabled item opens nothing.
    EnableMenuItem(bar, 0, MF_BYPOSITION | MF_GRAYED);
    // Position 0 is File, the item under the same point. The record of the first menu stays, so a
    // count still at 1 means that nothing new opened.
    InjectMouse(WM_LBUTTONDOWN, at);
    PumpAll();
    EXPECT_EQ(MenusShown().size(), 1u);
}

TEST_F(MenuBarTest, AltWithAMnemonicOpensItsMenuAndAltF4ClosesTheWindowFromAnyOfItsWindows) {
    HWND hwnd = Window();
    SetMenu(hwnd, bar);
    HWND child = CreateWindowEx(0, "MenuOwner", "child", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, hwnd, nullptr,
                                nullptr, nullptr);
    // The keys arrive at the child, which has no menu of its own, so the mnemonic has to find its
    // way to the bar of the top-level window.
    SetFocus(child);
    ScriptMenuCommand(kCopy);
    // Alt is not released after the mnemonic: it is still held when F4 is pressed further down.
    InjectKey(VK_MENU, true);
    InjectKey('E', true);
    InjectKey('E', false);
    PumpAll();
    ASSERT_EQ(MenusShown().size(), 1u);
    EXPECT_EQ(MenusShown()[0].menu, edit);
    EXPECT_EQ(g_menuCommands, std::vector<UINT>{kCopy});

    // With Alt still down this is Alt+F4. The child has the focus, yet the top-level window is the
    // one that closes.
    InjectKey(VK_F4, true);
    PumpAll();
    EXPECT_FALSE(IsWindow(hwnd));

    // Without Alt, F4 is a key like any other.
    HWND other = Window();
    SetFocus(other);
    // Alt has been down since the first half of the test, and unless it is released this F4 would
    // close the window too.
    InjectKey(VK_MENU, false);
    InjectKey(VK_F4, true);
    PumpAll();
    EXPECT_TRUE(IsWindow(other));
}

// A display whose window manager frames the top-level windows, and shows nothing.
class FramingDisplay : public zvr::test::BlankDisplay {
public:
    bool DrawsFrames() const override { return true; }
};

TEST_F(MenuBarTest, AWindowManagersFrameIsTheOnlyFrameOfATopLevelWindow) {
    FramingDisplay display;
    // Installed before the window is created, so that the window gets its frame from this display
    // from the start.
    SetDisplayBackEnd(&display);
    HWND hwnd = Window();
    SetMenu(hwnd, bar);
    RECT window{}, client{};
    GetWindowRect(hwnd, &window);
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, window.right - window.left) << "no border of our own";
    EXPECT_EQ(client.bottom, window.bottom - window.top - GetSystemMetrics(SM_CYMENU))
        << "the menu bar stays";
    // Windows the manager leaves alone keep theirs.
    struct Case {
        DWORD style;
        bool framed;
    };
    // A style that the manager frames gets nothing added, so top stays 0. A popup with only a
    // border, and a child even with a caption, still grow upwards to a negative top.
    for (const Case& c : {Case{WS_POPUP | WS_CAPTION, true}, Case{WS_POPUP | WS_BORDER, false},
                          Case{WS_CHILD | WS_CAPTION, false}}) {
        RECT r{0, 0, 0, 0};
        AdjustWindowRectEx(&r, c.style, FALSE, 0);
        EXPECT_EQ(r.top == 0, c.framed) << std::hex << c.style;
    }
    // The display is a local of this test, so it must be taken out before it is destroyed; the
    // fixture's TearDown runs only after that.
    SetDisplayBackEnd(nullptr);
}

} // namespace
