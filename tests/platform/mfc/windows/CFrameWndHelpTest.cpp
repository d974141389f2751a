// The frame's help mode driven by scripted input: Shift+F1 and its command, the help cursor, the window under
// the click and its parents asked for their topic, and the ways out that ask for nothing.
#include "platform/mfc/app/CWinApp.h"
#include "platform/mfc/windows/CFrameWnd.h"
#include "platform/win32/user/UserHooks.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zvr::user;

namespace {

const HCURSOR kHelpCursor = ::LoadCursor(nullptr, MAKEINTRESOURCE(32651));

// A child that names its help topic by the client point it is asked about.
class Answering : public CWnd {
public:
    explicit Answering(std::function<DWORD(POINT)> topic) : m_topic(std::move(topic)) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_HELPHITTEST)
            return m_topic({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    std::function<DWORD(POINT)> m_topic;
};

constexpr DWORD kPanelTopic = 0x20001;
constexpr DWORD kFieldTopic = 0x50007;

// A frame at the screen's origin; its left half a panel with a topic of its own, holding a field that answers
// only over its left part (its own client x under 50), so that the rest falls to the panel.
class FrameHelp : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new CFrameWnd; // deletes itself with its window
        ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200)));
        window = frame->m_hWnd;
        ASSERT_TRUE(panel.CreateEx(0, AfxDefaultWindowClass(), "", WS_CHILD | WS_VISIBLE,
                                   CRect(0, 0, 150, 200), frame, 1));
        ASSERT_TRUE(field.CreateEx(0, AfxDefaultWindowClass(), "", WS_CHILD | WS_VISIBLE,
                                   CRect(10, 10, 110, 60), &panel, 2));
        frame->SetFocus();
    }
    void TearDown() override {
        if (::IsWindow(window)) // a test may have closed the frame, and so deleted it
            ::DestroyWindow(window);
        ResetForTest();
    }
    static void Pump() {
        while (AfxPumpMessage()) {
        }
    }
    // Shift+F1 as a user types it.
    static InputScript& ShiftF1() { return Script().KeyDown(VK_SHIFT).Key(VK_F1).KeyUp(VK_SHIFT); }
    // Notes whether the frame is in help mode showing the help cursor when the step runs.
    void NoteMode() {
        Script().Call([this] { helpShown = frame->IsInHelpMode() && ::GetCursor() == kHelpCursor; });
    }

    CFrameWnd* frame = nullptr;
    HWND window = nullptr;
    Answering panel{[](POINT) { return kPanelTopic; }};
    Answering field{[](POINT p) { return p.x < 50 ? kFieldTopic : 0u; }};
    bool helpShown = false;
};

TEST_F(FrameHelp, AClickAsksTheWindowUnderItThenItsParentsAndShowsTheTopic) {
    struct Case {
        const char* where;
        std::function<HWND()> window;
        POINT client;
        UINT command;
        DWORD topic;
    } cases[] = {
        {"the field's left part", [&] { return field.m_hWnd; }, {20, 20}, HELP_CONTEXT, kFieldTopic},
        {"the field's right part: the panel",
         [&] { return field.m_hWnd; },
         {80, 20},
         HELP_CONTEXT,
         kPanelTopic},
        {"the panel itself", [&] { return panel.m_hWnd; }, {5, 150}, HELP_CONTEXT, kPanelTopic},
        {"the frame, where none answers: the contents",
         [&] { return frame->m_hWnd; },
         {250, 100},
         HELP_FINDER,
         0},
    };
    for (const Case& c : cases) {
        HelpRequests().clear();
        helpShown = false;
        ShiftF1();
        NoteMode();
        Script().Click(c.window, c.client);
        Pump();
        EXPECT_TRUE(helpShown) << c.where;
        ASSERT_EQ(HelpRequests().size(), 1u) << c.where;
        EXPECT_EQ(HelpRequests()[0].hwnd, frame->m_hWnd) << c.where;
        EXPECT_EQ(HelpRequests()[0].command, c.command) << c.where;
        EXPECT_EQ(HelpRequests()[0].data, c.topic) << c.where;
        EXPECT_FALSE(frame->IsInHelpMode());
        EXPECT_EQ(CWnd::GetCapture(), nullptr) << c.where;
        EXPECT_NE(::GetCursor(), kHelpCursor) << c.where;
    }
}

TEST_F(FrameHelp, TheCommandEntersTheModeAndEscapeOrARightClickLeaveItAskingNothing) {
    struct Case {
        const char* way;
        std::function<void()> leave;
    } cases[] = {
        {"Escape", [] { Script().Key(VK_ESCAPE); }},
        {"a right click",
         [&] {
             Script().RightClick(field.m_hWnd, {20, 20});
         }},
    };
    for (const Case& c : cases) {
        HelpRequests().clear();
        helpShown = false;
        frame->PostMessage(WM_COMMAND, ID_CONTEXT_HELP);
        NoteMode();
        c.leave();
        Script().Click(field.m_hWnd, {20, 20}); // after the mode: an ordinary click
        Pump();
        EXPECT_TRUE(helpShown) << c.way;
        EXPECT_TRUE(HelpRequests().empty()) << c.way;
        EXPECT_FALSE(frame->IsInHelpMode()) << c.way;
    }
}

TEST_F(FrameHelp, AFrameClosedInHelpModeEndsItAskingNothing) {
    ShiftF1();
    Script().Call([this] { ::PostMessage(window, WM_CLOSE, 0, 0); });
    Pump();
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_TRUE(HelpRequests().empty());
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST_F(FrameHelp, F1WithoutShiftIsNoHelpMode) {
    Script().Key(VK_F1);
    NoteMode();
    Script().Click(field.m_hWnd, {20, 20});
    Pump();
    EXPECT_FALSE(helpShown);
    for (const HelpRecord& request : HelpRequests())
        EXPECT_NE(request.data, kFieldTopic);
}

} // namespace
