/*
 * Checks how messages reach windows and what depends on that: the posted queue, timers, focus,
 * capture, injected input, painting, scrolling, cursors, menus and message boxes. The fixture
 * creates a top-level window and a child whose procedure, LogProc, appends the messages of
 * interest to the global g_seenMessages, and the tests read that log back, often through Messages.
 * Sent messages are logged at once, posted and injected ones only when a test pumps. Tests
 * therefore clear the log just before the step they measure, and often pump first to get the
 * initial paints out of the way. Timers run on a clock that is advanced by hand, except where a
 * test switches to the real one.
 */
#include "platform/win32/gdi/Gdi.h"
#include "platform/win32/user/User.h"
#include "platform/win32/user/UserHooks.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace zvr::user;

namespace {

struct SeenMessage {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};
// Holds the messages of all logged windows in order of arrival, so tests can compare the order
// across windows as well as within one.
std::vector<SeenMessage> g_seenMessages;
// Points at the sender's structure, which need not outlive the WM_HELP message. Afterwards only
// the pointer itself may be compared; the contents are read from g_helpCopy.
const HELPINFO* g_help = nullptr;
HELPINFO g_helpCopy{};

// Tests compare whole lists and exact counts, so adding a message here can break those that look
// at the log by size or position.
bool Logged(UINT msg) {
    return msg == WM_TIMER || msg == WM_SETFOCUS || msg == WM_KILLFOCUS || msg == WM_CAPTURECHANGED ||
           msg == WM_SETCURSOR || (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) ||
           (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || msg >= WM_USER || msg == WM_PAINT ||
           msg == WM_ERASEBKGND || msg == WM_VSCROLL || msg == WM_SIZE || msg == WM_COMMAND;
}

// Logs before acting, so a message stands in the log ahead of whatever its handling causes. Apart
// from the two WM_USER answers and WM_HELP, everything goes on to DefWindowProc, including button
// messages after the capture has changed.
LRESULT LogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (Logged(msg))
        g_seenMessages.push_back({hwnd, msg, wParam, lParam});
    if (msg == WM_USER + 1) // re-entrant: a send inside a send
        return SendMessage(hwnd, WM_USER + 2, wParam + 1, 0) + 1;
    if (msg == WM_USER + 2)
        return (LRESULT)wParam * 10;
    // Only a window without a parent answers. A child lets WM_HELP fall through to DefWindowProc,
    // which passes it up to the parent.
    if (msg == WM_HELP && !GetParent(hwnd)) {
        g_help = (const HELPINFO*)lParam;
        g_helpCopy = *g_help;
        return TRUE;
    }
    if (msg == WM_LBUTTONDOWN)
        SetCapture(hwnd);
    // Releasing here sends WM_CAPTURECHANGED while the button message is still being handled, so
    // it is logged right after the WM_LBUTTONUP.
    if (msg == WM_LBUTTONUP)
        ReleaseCapture();
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Both bounds are inclusive, so passing the same message twice selects just that one. The window
// is dropped; tests that care which window was told read g_seenMessages itself.
std::vector<UINT> Messages(UINT lo = 0, UINT hi = 0xFFFF) {
    std::vector<UINT> out;
    for (const SeenMessage& s : g_seenMessages)
        if (s.msg >= lo && s.msg <= hi)
            out.push_back(s.msg);
    return out;
}

class MessageTest : public testing::Test {
protected:
    void SetUp() override {
        g_seenMessages.clear();
        g_help = nullptr;
        WNDCLASS wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = LogProc;
        wc.hCursor = LoadCursor(nullptr, IDC_CROSS);
        // A class brush may be given as a system colour index plus one; the one added keeps index
        // 0 apart from having no brush.
        wc.hbrBackground = (HBRUSH)(5 + 1);
        wc.lpszClassName = "MsgWindow";
        RegisterClass(&wc);
        top = CreateWindowEx(0, "MsgWindow", "top", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                             nullptr, nullptr, nullptr);
        // For a child window the menu argument is its control id. The help test expects this 5
        // back as iCtrlId.
        child = CreateWindowEx(0, "MsgWindow", "child", WS_CHILD | WS_VISIBLE, 10, 10, 100, 50, top, (HMENU)5,
                               nullptr, nullptr);
        // Creating and showing the windows has already logged messages that no test wants to see.
        g_seenMessages.clear();
    }
    void TearDown() override {
        ResetForTest();
        UnregisterClass("MsgWindow", nullptr);
    }
    // Runs the pump until it has nothing left to do.
    static void Pump() {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    HWND top = nullptr;
    HWND child = nullptr;
};

TEST_F(MessageTest, SendIsSynchronousAndReentrant) {
    // The outer call sends WM_USER + 2 with 4 + 1 = 5, which answers 5 * 10 = 50, and adds 1 to
    // make 51.
    EXPECT_EQ(SendMessage(top, WM_USER + 1, 4, 0), 51);
    EXPECT_EQ(Messages(WM_USER), (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
}

TEST_F(MessageTest, PostedMessagesWaitForThePumpInOrder) {
    Pump(); // the first paints
    g_seenMessages.clear();
    PostMessage(child, WM_USER + 3, 1, 0);
    PostMessage(top, WM_USER + 4, 2, 0);
    EXPECT_TRUE(g_seenMessages.empty());
    MSG msg;
    // PM_NOREMOVE leaves the message in the queue, which is why the same one can be taken again
    // after the filtered peek.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, (UINT)(WM_USER + 3));
    ASSERT_TRUE(PeekMessage(&msg, top, WM_USER + 4, WM_USER + 4, PM_REMOVE)) << "filters pick past the first";
    EXPECT_EQ(msg.wParam, 2u);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, (UINT)(WM_USER + 3));
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageTest, QuitEndsGetMessageAfterThePostedMessages) {
    Pump();
    PostMessage(top, WM_USER + 5, 0, 0);
    // WM_QUIT waits until the posted messages are gone. GetMessage returns zero for it, so the
    // loop ends without dispatching or counting it.
    PostQuitMessage(3);
    MSG msg;
    int dispatched = 0;
    while (GetMessage(&msg, nullptr, 0, 0)) {
        DispatchMessage(&msg);
        ++dispatched;
    }
    EXPECT_EQ(msg.message, (UINT)WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_EQ(msg.lParam, 0) << "a real quit";
    EXPECT_EQ(Messages(WM_USER), (std::vector<UINT>{WM_USER + 5}));
    // The quit has been used up and no timer is running, so on the hand-driven clock nothing could
    // ever wake this call. It returns at once instead of hanging, and lParam 1 tells this apart
    // from the real quit, which has 0.
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.lParam, 1) << "with nothing left to happen the pump answers as if quit";
}

TEST_F(MessageTest, PostToAGoneWindowIsDropped) {
    // The message is already queued when its window is destroyed, so it has to be discarded from
    // the queue, not just refused on posting.
    PostMessage(child, WM_USER + 6, 0, 0);
    DestroyWindow(child);
    g_seenMessages.clear();
    Pump();
    EXPECT_TRUE(Messages(WM_USER).empty());
}

TEST_F(MessageTest, TimersFireFromTheClockOncePerDuePeriod) {
    EXPECT_EQ(SetTimer(top, 7, 100, nullptr), 7u);
    Pump();
    EXPECT_TRUE(Messages(WM_TIMER, WM_TIMER).empty());
    // The timer is due at 100: at 99 nothing comes, and one more millisecond brings the first
    // message.
    AdvanceClock(99);
    Pump();
    EXPECT_TRUE(Messages(WM_TIMER, WM_TIMER).empty());
    AdvanceClock(1);
    Pump();
    EXPECT_EQ(Messages(WM_TIMER, WM_TIMER).size(), 1u);
    // The clock goes from 100 to 450, past the due times 200, 300 and 400, yet the total rises
    // only from 1 to 2.
    AdvanceClock(350);
    Pump();
    EXPECT_EQ(Messages(WM_TIMER, WM_TIMER).size(), 2u)
        << "a late timer fires once, not once per period missed";
    EXPECT_EQ(g_seenMessages.back().wParam, 7u);
    EXPECT_TRUE(KillTimer(top, 7));
    EXPECT_FALSE(KillTimer(top, 7));
    AdvanceClock(1000);
    Pump();
    EXPECT_EQ(Messages(WM_TIMER, WM_TIMER).size(), 2u);

    static int procCalls;
    // The counter is static because a lambda used as a timer procedure cannot capture. It would
    // keep its value if the test were repeated in the same process, hence the reset.
    procCalls = 0;
    // Without a window the id passed in is not used; the call returns a new one.
    UINT_PTR id = SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) { ++procCalls; });
    EXPECT_NE(id, 0u);
    // Two separate ticks make the timer due twice. A single step of 20 would count as one late
    // firing.
    Script().Tick(10).Tick(10);
    Pump();
    EXPECT_EQ(procCalls, 2);
}

TEST_F(MessageTest, SettingATimerAgainRestartsItUnderItsOwnId) {
    EXPECT_EQ(SetTimer(top, 7, 100, nullptr), 7u);
    // Set again at 60, the timer is due at 160. At 120 the first setting would already have fired
    // at 100, so silence there proves the restart, and the last 40 bring the message.
    AdvanceClock(60);
    EXPECT_EQ(SetTimer(top, 7, 100, nullptr), 7u) << "the id a caller kills it by";
    AdvanceClock(60);
    Pump();
    EXPECT_TRUE(Messages(WM_TIMER, WM_TIMER).empty()) << "the period starts again";
    AdvanceClock(40);
    Pump();
    EXPECT_EQ(Messages(WM_TIMER, WM_TIMER).size(), 1u);
    EXPECT_TRUE(KillTimer(top, 7));

    static int procCalls;
    procCalls = 0;
    TIMERPROC proc = [](HWND, UINT, UINT_PTR, DWORD) { ++procCalls; };
    UINT_PTR id = SetTimer(nullptr, 0, 10, proc);
    EXPECT_EQ(SetTimer(nullptr, id, 50, proc), id) << "a thread timer is replaced by its own id";
    // The replaced period would have fired at 10 and again at 50. The new one fires only at 50, so
    // the count is 1.
    Script().Tick(10).Tick(40);
    Pump();
    EXPECT_EQ(procCalls, 1);
    EXPECT_TRUE(KillTimer(nullptr, id));
}

TEST_F(MessageTest, FocusAndCaptureTellBothWindows) {
    SetFocus(top);
    g_seenMessages.clear();
    // SetFocus returns the window that had the focus before. The loser is told first, and each
    // message names the other window in wParam.
    EXPECT_EQ(SetFocus(child), top);
    ASSERT_EQ(g_seenMessages.size(), 2u);
    EXPECT_EQ(g_seenMessages[0].hwnd, top);
    EXPECT_EQ(g_seenMessages[0].msg, (UINT)WM_KILLFOCUS);
    EXPECT_EQ(g_seenMessages[0].wParam, (WPARAM)child);
    EXPECT_EQ(g_seenMessages[1].hwnd, child);
    EXPECT_EQ(g_seenMessages[1].msg, (UINT)WM_SETFOCUS);
    EXPECT_EQ(g_seenMessages[1].wParam, (WPARAM)top);

    g_seenMessages.clear();
    // Nobody had the capture before, so this first call tells no one. The single message logged
    // comes from the second call, which takes the capture away from top.
    SetCapture(top);
    SetCapture(child);
    ASSERT_EQ(g_seenMessages.size(), 1u);
    EXPECT_EQ(g_seenMessages[0].hwnd, top);
    EXPECT_EQ(g_seenMessages[0].msg, (UINT)WM_CAPTURECHANGED);
    EXPECT_EQ(g_seenMessages[0].lParam, (LPARAM)child);
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(g_seenMessages.back().hwnd, child);

    DestroyWindow(child);
    EXPECT_EQ(GetFocus(), nullptr) << "the focus does not stay on a gone window";
}

TEST_F(MessageTest, InjectedMouseGoesToTheWindowUnderItAndFollowsTheCapture) {
    Pump();
    g_seenMessages.clear();
    // The point is given in the child's client coordinates, so it comes back unchanged in lParam.
    // The click includes a move to that place before the press.
    Script().Click(child, {5, 6});
    Pump();
    std::vector<UINT> mouse = Messages(WM_MOUSEFIRST, WM_MOUSELAST);
    EXPECT_EQ(mouse, (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}));
    for (const SeenMessage& s : g_seenMessages)
        if (s.msg == WM_LBUTTONDOWN) {
            EXPECT_EQ(s.hwnd, child);
            EXPECT_EQ(s.lParam, MAKELPARAM(5, 6));
            EXPECT_EQ(s.wParam, (WPARAM)MK_LBUTTON);
        }
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_CROSS)) << "WM_SETCURSOR set the class cursor";

    // Pressed on the child and released over the parent: the capture keeps the release with the child.
    g_seenMessages.clear();
    // The two points are relative to different windows. The release at 150,150 in the parent lies
    // well outside the child, which covers 10 to 110 across and 10 to 60 down.
    POINT down{5, 5}, up{150, 150};
    ClientToScreen(child, &down);
    ClientToScreen(top, &up);
    InjectMouse(WM_LBUTTONDOWN, down);
    Pump();
    InjectMouse(WM_LBUTTONUP, up);
    Pump();
    ASSERT_EQ(g_seenMessages.back().msg, (UINT)WM_CAPTURECHANGED);
    // LogProc gives up the capture while it handles the release, so the release is the last entry
    // but one.
    const SeenMessage& release = g_seenMessages[g_seenMessages.size() - 2];
    EXPECT_EQ(release.msg, (UINT)WM_LBUTTONUP);
    EXPECT_EQ(release.hwnd, child);
    // The coordinates are relative to the child, whose left edge is at 10 in the parent. The
    // result, 140, is beyond its width of 100, as capture allows.
    EXPECT_EQ(GET_X_LPARAM(release.lParam), 150 - 10);
}

TEST_F(MessageTest, APressAsksWhetherToActivateAndWhetherToEatTheClick) {
    // Static so that the window procedure, a lambda without captures, can read the answer of the
    // current case.
    static LRESULT answer;
    WNDCLASS wc{};
    wc.lpfnWndProc = [](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
        return msg == WM_MOUSEACTIVATE ? answer : LogProc(hwnd, msg, wParam, lParam);
    };
    wc.lpszClassName = "AnsweringWindow";
    RegisterClass(&wc);
    HWND other = CreateWindowEx(0, "MsgWindow", "other", WS_OVERLAPPED | WS_VISIBLE, 400, 0, 100, 100,
                                nullptr, nullptr, nullptr, nullptr);
    // Placed at y 70, below the fixture's child, which ends at 60, so that the press hits this
    // window and no other.
    HWND field = CreateWindowEx(0, "AnsweringWindow", "", WS_CHILD | WS_VISIBLE, 10, 70, 50, 50, top, nullptr,
                                nullptr, nullptr);
    POINT at{5, 5};
    ClientToScreen(field, &at);
    struct Case {
        LRESULT answer;
        bool activates;
        bool delivered;
    } cases[] = {
        {MA_ACTIVATE, true, true},
        {MA_NOACTIVATE, false, true},
        {MA_ACTIVATEANDEAT, true, false},
        {MA_NOACTIVATEANDEAT, false, false},
    };
    for (const Case& c : cases) {
        // Each case starts with the other window active; otherwise an activation left from the
        // case before would pass for this one's.
        SetActiveWindow(other);
        answer = c.answer;
        g_seenMessages.clear();
        InjectMouse(WM_LBUTTONDOWN, at);
        InjectMouse(WM_LBUTTONUP, at);
        Pump();
        // The press lands on a child, but what becomes active is its top-level window.
        EXPECT_EQ(GetActiveWindow(), c.activates ? top : other) << c.answer;
        EXPECT_EQ(Messages(WM_LBUTTONDOWN, WM_LBUTTONDOWN).size(), c.delivered ? 1u : 0u) << c.answer;
    }
    // The class is local to this test, and its window has to go before it can be unregistered.
    DestroyWindow(field);
    UnregisterClass("AnsweringWindow", nullptr);
}

TEST_F(MessageTest, KeyStateFollowsTheMessagesThePumpTook) {
    SetFocus(child);
    Script().KeyDown(VK_SHIFT).Type("a").KeyUp(VK_SHIFT);
    MSG msg;
    std::vector<SHORT> shiftSeen;
    std::vector<WPARAM> chars;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // GetKeyState reflects the messages taken so far, so it is read right as the key is taken.
        // After the loop Shift is already up again.
        if (msg.message == WM_KEYDOWN && msg.wParam == 'A')
            shiftSeen.push_back(GetKeyState(VK_SHIFT));
        if (msg.message == WM_CHAR)
            chars.push_back(msg.wParam);
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    ASSERT_EQ(shiftSeen.size(), 1u);
    EXPECT_LT(shiftSeen[0], 0) << "Shift was down when the key came";
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    EXPECT_EQ(chars, (std::vector<WPARAM>{'A'}));
    // The capital C brings its own Shift press and release, which must not leak into the letter
    // before it.
    Script().Type("bC");
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_CHAR)
            chars.push_back(msg.wParam);
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    EXPECT_EQ(chars, (std::vector<WPARAM>{'A', 'b', 'C'})) << "typing holds Shift for capitals only";
}

// Alt+F4 closes the window that has the keys before Alt is released: the release, which no window takes,
// still leaves Alt up.
TEST_F(MessageTest, AKeyReleasedAfterItsWindowHasGoneIsUp) {
    SetFocus(child);
    InjectKey(VK_MENU, true);
    Pump();
    ASSERT_LT(GetKeyState(VK_MENU), 0);
    // With its windows gone the release has no window to go to, so the key state has to be updated
    // without one.
    DestroyWindow(top);
    InjectKey(VK_MENU, false);
    Pump();
    EXPECT_GE(GetKeyState(VK_MENU), 0);
    EXPECT_GE(GetAsyncKeyState(VK_MENU), 0);
}

// A display may hand the pump many keys at once, some of them as characters of their own (a key the layout
// has no virtual key for): each key's character still comes before the keys typed after it.
TEST_F(MessageTest, KeysQueuedTogetherTypeTheirCharactersInOrder) {
    SetFocus(child);
    // TranslateMessage makes the character for A only when that key is taken, by which time the
    // slash and B are already queued. The character must go in ahead of them; added at the end, it
    // would come out after the slash.
    InjectKey('A', true);
    InjectKey('A', false);
    PostMessage(child, WM_CHAR, '/', 1);
    InjectKey('B', true);
    InjectKey('B', false);
    Pump();
    std::string typed;
    for (const SeenMessage& s : g_seenMessages)
        if (s.msg == WM_CHAR)
            typed += (char)s.wParam;
    EXPECT_EQ(typed, "a/b");
}

TEST_F(MessageTest, WheelGoesToTheFocusAndF1AsksForHelp) {
    SetFocus(child);
    g_seenMessages.clear();
    // The wheel turns over the parent, but the message goes to the child because it has the focus.
    // DefWindowProc then passes it up, so both windows log it.
    Script().Wheel(top, -120).Key(VK_F1);
    Pump();
    std::vector<HWND> wheel;
    for (const SeenMessage& s : g_seenMessages)
        if (s.msg == WM_MOUSEWHEEL) {
            wheel.push_back(s.hwnd);
            EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(s.wParam), -120);
        }
    EXPECT_EQ(wheel, (std::vector<HWND>{child, top})) << "to the focus, then on up to its parent";
    ASSERT_NE(g_help, nullptr) << "the child passed WM_HELP on to its parent";
    EXPECT_EQ(g_helpCopy.iCtrlId, 5);
    EXPECT_EQ(g_helpCopy.hItemHandle, (HANDLE)child);
}

TEST_F(MessageTest, RealClockWaitsForTheNextTimer) {
    // On the hand-driven clock time would not pass by itself, and this test is about GetMessage
    // really waiting.
    UseRealClock(true);
    SetTimer(top, 1, 20, nullptr);
    DWORD start = Now();
    MSG msg;
    do {
        ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
        DispatchMessage(&msg);
    } while (msg.message != WM_TIMER);
    // The start is read after the timer was set and the clock counts whole milliseconds, so one
    // millisecond of the 20 may already have gone.
    EXPECT_GE(Now() - start, 19u);
}

TEST_F(MessageTest, AnotherThreadMayPostToTheWindow) {
    // The initial paints are taken first, so that the next message can only be the one from the
    // worker.
    Pump();
    // On the hand-driven clock GetMessage would answer as if quit when it found the queue empty,
    // instead of waiting for the worker.
    UseRealClock(true);
    std::thread worker([this] { PostMessage(top, WM_USER + 7, 1, 2); });
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0)) << "the pump waits for the other thread";
    worker.join();
    EXPECT_EQ(msg.message, (UINT)(WM_USER + 7));
    EXPECT_EQ(msg.hwnd, top);
}

TEST_F(MessageTest, PaintingFollowsInvalidation) {
    Pump();
    g_seenMessages.clear();
    // The right and bottom edges are exclusive, so this part ends exactly where the child begins
    // at 10,10, and the two do not overlap.
    RECT part{0, 0, 10, 10};
    InvalidateRect(top, &part, FALSE);
    RECT update;
    EXPECT_TRUE(GetUpdateRect(top, &update, FALSE));
    EXPECT_EQ(update.right, 10);
    EXPECT_FALSE(GetUpdateRect(child, &update, FALSE)) << "the child lies outside the invalid part";
    Pump();
    EXPECT_EQ(Messages(WM_PAINT, WM_PAINT).size(), 1u);
    // The area was invalidated without asking for an erase, so the paint comes without
    // WM_ERASEBKGND.
    EXPECT_TRUE(Messages(WM_ERASEBKGND, WM_ERASEBKGND).empty());
    EXPECT_FALSE(GetUpdateRect(top, &update, FALSE));

    g_seenMessages.clear();
    InvalidateRect(top, nullptr, TRUE);
    // Validating the parent clears only its own update area; the child keeps the one it got from
    // the line above.
    ValidateRect(top, nullptr);
    Pump();
    EXPECT_EQ(Messages(WM_PAINT, WM_PAINT).size(), 1u)
        << "the child, invalidated with its parent, still paints";
    EXPECT_EQ(g_seenMessages[0].hwnd, child);

    g_seenMessages.clear();
    RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_EQ(Messages(WM_PAINT, WM_PAINT).size(), 2u) << "painted at once, without the pump";
    EXPECT_EQ(Messages(WM_ERASEBKGND, WM_ERASEBKGND).size(), 2u);
}

TEST_F(MessageTest, ScrollWindowMovesThePixelsAndInvalidatesWhatItUncovers) {
    Pump();
    HDC dc = GetDC(child);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // The mark covers rows 0 to 5 and moves down by 20 to rows 20 to 25, so the pixel at y 22 is
    // red. The uncovered strip is rows 0 to 20 over the full width of 100.
    RECT mark{0, 0, 10, 5};
    FillRect(dc, &mark, red);
    ReleaseDC(child, dc);
    ScrollWindow(child, 0, 20, nullptr, nullptr);
    dc = GetDC(child);
    EXPECT_EQ(GetPixel(dc, 5, 22), RGB(255, 0, 0));
    ReleaseDC(child, dc);
    RECT update;
    ASSERT_TRUE(GetUpdateRect(child, &update, FALSE));
    EXPECT_EQ(update.top, 0);
    EXPECT_EQ(update.bottom, 20);
    EXPECT_EQ(update.right, 100);
    DeleteObject(red);
}

TEST_F(MessageTest, ScrollBarsOfAWindowComeAndGoWithTheirRange) {
    HWND view = CreateWindowEx(0, "MsgWindow", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 0, 100, 100, top,
                               nullptr, nullptr, nullptr);
    RECT r;
    GetClientRect(view, &r);
    // The bar takes 16 of the 100 pixels.
    EXPECT_EQ(r.right, 84);
    // The range 0 to 9 has ten positions and the page holds ten, so all of it shows. The bar goes,
    // and the requested position 3 is pulled back to 0.
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 9, 10, 3, 0};
    SetScrollInfo(view, SB_VERT, &si, TRUE);
    GetClientRect(view, &r);
    EXPECT_EQ(r.right, 100) << "a page that shows everything needs no bar";
    EXPECT_FALSE(GetWindowLong(view, GWL_STYLE) & WS_VSCROLL);
    EXPECT_EQ(GetScrollPos(view, SB_VERT), 0) << "the position is kept within the range";
    si.nMax = 99;
    SetScrollInfo(view, SB_VERT, &si, TRUE);
    GetClientRect(view, &r);
    EXPECT_EQ(r.right, 84);
    // The same structure, still asking for position 3, now fits the range up to 99, and
    // SetScrollPos returns that old position. The 500 is cut to 99 - 10 + 1 = 90.
    EXPECT_EQ(SetScrollPos(view, SB_VERT, 500, TRUE), 3);
    EXPECT_EQ(GetScrollPos(view, SB_VERT), 90) << "the last page starts at max - page + 1";

    g_seenMessages.clear();
    POINT origin{0, 0};
    ClientToScreen(view, &origin);
    // The bar covers x 84 to 100, and y 95 lies in the arrow at its lower end. The press alone
    // yields both the line step and the end of scrolling.
    InjectMouse(WM_LBUTTONDOWN, {origin.x + 92, origin.y + 95});
    Pump();
    std::vector<WPARAM> codes;
    for (const SeenMessage& s : g_seenMessages)
        if (s.msg == WM_VSCROLL)
            codes.push_back(LOWORD(s.wParam));
    EXPECT_EQ(codes, (std::vector<WPARAM>{SB_LINEDOWN, SB_ENDSCROLL}));
}

TEST_F(MessageTest, ScrollRangeOfEveryIntKeepsItsPageAndPosition) {
    HWND view = CreateWindowEx(0, "MsgWindow", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 0, 100, 100, top,
                               nullptr, nullptr, nullptr);
    // This range holds 2^32 positions, more than a 32-bit integer can count, so sizes have to be
    // worked out in something wider. The requested INT_MAX is cut to INT_MAX - 1000 + 1.
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, INT_MIN, INT_MAX, 1000, INT_MAX, 0};
    EXPECT_EQ(SetScrollInfo(view, SB_VERT, &si, TRUE), INT_MAX - 999)
        << "the last page starts at max - page + 1";
    SCROLLINFO got{sizeof got, SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(view, SB_VERT, &got));
    EXPECT_EQ(got.nPage, 1000u);
    RedrawWindow(view, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW); // draws the thumb
}

TEST_F(MessageTest, AScrollBarComingOrGoingResizesTheClientArea) {
    HWND view = CreateWindowEx(0, "MsgWindow", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, top, nullptr,
                               nullptr, nullptr);
    SCROLLINFO many{sizeof many, SIF_RANGE | SIF_PAGE, 0, 99, 10, 0, 0};
    SCROLLINFO few{sizeof few, SIF_RANGE | SIF_PAGE, 0, 9, 10, 0, 0};
    // The steps build on each other: the bar appears, the same range changes nothing, the bar
    // goes, a horizontal bar takes 16 off the height, and a frame change that leaves the size
    // alone sends no WM_SIZE.
    struct Step {
        std::function<void()> act;
        std::vector<LPARAM> sizes; // WM_SIZE to the view
    } steps[] = {
        {[&] { SetScrollInfo(view, SB_VERT, &many, TRUE); }, {MAKELPARAM(84, 100)}},
        {[&] { SetScrollInfo(view, SB_VERT, &many, TRUE); }, {}},
        {[&] { SetScrollInfo(view, SB_VERT, &few, TRUE); }, {MAKELPARAM(100, 100)}},
        {[&] { ShowScrollBar(view, SB_HORZ, TRUE); }, {MAKELPARAM(100, 84)}},
        {[&] {
             SetWindowPos(view, nullptr, 0, 0, 0, 0,
                          SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
         },
         {}},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        g_seenMessages.clear();
        steps[i].act();
        std::vector<LPARAM> sizes;
        // The parent logs into the same list, so only messages to the view count.
        for (const SeenMessage& s : g_seenMessages)
            if (s.hwnd == view && s.msg == WM_SIZE)
                sizes.push_back(s.lParam);
        EXPECT_EQ(sizes, steps[i].sizes) << "step " << i;
    }
}

TEST_F(MessageTest, CursorsComeFromTheSystemOrTheHostsResources) {
    HINSTANCE host = ResourceLoadModuleText("CURSOR 200\n", "cursors", "");
    ASSERT_NE(host, nullptr);
    // The module defines only cursor 200, so 201 must come back null and not some default.
    HCURSOR own = LoadCursor(host, MAKEINTRESOURCE(200));
    EXPECT_NE(own, nullptr);
    EXPECT_EQ(LoadCursor(host, MAKEINTRESOURCE(201)), nullptr);
    EXPECT_NE(LoadCursor(nullptr, IDC_ARROW), LoadCursor(nullptr, IDC_WAIT));
    // A system cursor is one shared handle, which is what lets the mouse test compare cursors by
    // handle.
    EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), LoadCursor(nullptr, IDC_ARROW));
    SetCursor(own);
    // SetCursor returns the cursor it replaces, which shows that the line before took effect.
    EXPECT_EQ(SetCursor(nullptr), own);
    ResourceFreeModule(host);
}

TEST_F(MessageTest, BeepsHelpAndMenusAreRecordedAndAnswered) {
    MessageBeep(MB_ICONEXCLAMATION);
    EXPECT_EQ(Beeps(), (std::vector<UINT>{MB_ICONEXCLAMATION}));
    WinHelp(top, "zvr.hlp", HELP_CONTEXT, 0x50005);
    ASSERT_EQ(HelpRequests().size(), 1u);
    EXPECT_EQ(HelpRequests()[0].file, "zvr.hlp");
    EXPECT_EQ(HelpRequests()[0].data, 0x50005u);

    HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, 101, "Copy");
    AppendMenu(menu, MF_STRING | MF_GRAYED, 102, "Paste");
    // Scripted choices are used up one for each menu shown: the first menu takes 101 and the
    // second 102, which is refused. The third finds none left and counts as dismissed.
    ScriptMenuCommand(101);
    ScriptMenuCommand(102);
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 5, 5, 0, top, nullptr), 101);
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 5, 5, 0, top, nullptr), 0)
        << "a grayed item cannot be chosen";
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 5, 5, 0, top, nullptr), 0) << "dismissed";
    ScriptMenuCommand(101);
    g_seenMessages.clear();
    EXPECT_TRUE(TrackPopupMenu(menu, 0, 5, 5, 0, top, nullptr));
    Pump();
    EXPECT_EQ(Messages(WM_COMMAND, WM_COMMAND).size(), 1u)
        << "without TPM_RETURNCMD the choice comes as a command";
    // Every menu shown is recorded, including the one whose choice was refused and the one
    // dismissed.
    EXPECT_EQ(MenusShown().size(), 4u);
    DestroyMenu(menu);

    // With no hook set the box answers with its default button, here the second of Yes, No and
    // Cancel.
    EXPECT_EQ(MessageBox(top, "Save?", "zvr", MB_YESNOCANCEL | MB_DEFBUTTON2), IDNO);
    // From here on the hook gives the answer, and the box is recorded together with the answer it
    // got.
    SetMessageBoxHook([](const MessageBoxRecord& r) { return r.text == "Save?" ? IDCANCEL : IDOK; });
    EXPECT_EQ(MessageBox(top, "Save?", "zvr", MB_YESNOCANCEL), IDCANCEL);
    ASSERT_EQ(MessageBoxes().size(), 2u);
    EXPECT_EQ(MessageBoxes()[1].answer, IDCANCEL);
}

} // namespace
