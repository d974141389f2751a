// The tooltip control: tools over a rectangle or a whole window, fixed and asked-for texts, the three
// delays on the clock, a click that keeps the tip away until the tool is left, and removed tools.
#include "platform/mfc/dialogs/CToolTipCtrl.h"
#include "platform/mfc/app/CWinApp.h"
#include "platform/win32/user/UserHooks.h"

#include <gtest/gtest.h>
#include <string>

using namespace zvr::user;

namespace {

// A window whose tools ask it for their text.
class Owner : public CWnd {
public:
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT*) override {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
        if (info->hdr.code != TTN_NEEDTEXTA) {
            return FALSE;
        }
        ++asked;
        if (info->hdr.idFrom == 2) {
            info->lpszText = const_cast<LPSTR>("from a pointer");
        } else {
            std::snprintf(info->szText, sizeof info->szText, "tool %u",
                          static_cast<unsigned>(info->hdr.idFrom));
        }
        return TRUE;
    }
    int asked = 0;
};

class ToolTipTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(owner.CreateEx(0, AfxDefaultWindowClass(), "Owner", WS_POPUP | WS_VISIBLE,
                                   CRect(0, 0, 300, 200), nullptr, 0));
        ASSERT_TRUE(tip.Create(&owner, TTS_ALWAYSTIP));
        const CRect left(0, 0, 100, 200), middle(100, 0, 200, 200);
        ASSERT_TRUE(tip.AddTool(&owner, LPSTR_TEXTCALLBACK, &left, 1));
        ASSERT_TRUE(tip.AddTool(&owner, LPSTR_TEXTCALLBACK, &middle, 2));
        ASSERT_TRUE(tip.AddTool(&owner, "Fixed text", CRect(200, 0, 300, 100), 3));
        tip.SetDelayTime(100);
    }
    void TearDown() override {
        tip.DestroyWindow();
        owner.DestroyWindow();
        ResetForTest();
    }
    // The owner relays its mouse messages, as a window with tools does in its pre-translation.
    void Move(int x, int y, UINT message = WM_MOUSEMOVE) {
        MSG msg{owner.m_hWnd, message, 0, MAKELPARAM(x, y), 0, {x, y}};
        tip.RelayEvent(&msg);
    }
    void Wait(DWORD ms) {
        AdvanceClock(ms);
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::DispatchMessage(&msg);
        }
    }
    std::string Shown() {
        if (!tip.IsWindowVisible()) {
            return "";
        }
        CString text;
        tip.GetWindowText(text);
        return std::string(text);
    }

    Owner owner;
    CToolTipCtrl tip;
};

TEST_F(ToolTipTest, DelaysFollowTheAutomaticOne) {
    EXPECT_EQ(tip.GetToolCount(), 3);
    EXPECT_EQ(tip.GetDelayTime(TTDT_INITIAL), 100);
    EXPECT_EQ(tip.GetDelayTime(TTDT_RESHOW), 20);
    EXPECT_EQ(tip.GetDelayTime(TTDT_AUTOPOP), 1000);
    tip.SetDelayTime(TTDT_AUTOPOP, 300);
    EXPECT_EQ(tip.GetDelayTime(TTDT_AUTOPOP), 300);
    EXPECT_EQ(tip.GetDelayTime(TTDT_INITIAL), 100);
}

TEST_F(ToolTipTest, ATipShowsAfterTheDelayAndGoesByItself) {
    Move(50, 50);
    Wait(99);
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(owner.asked, 0);
    Wait(1);
    EXPECT_EQ(Shown(), "tool 1");
    EXPECT_EQ(owner.asked, 1);
    Move(60, 50); // within the same tool: nothing new
    Wait(500);
    EXPECT_EQ(owner.asked, 1);
    Wait(500);
    EXPECT_EQ(Shown(), ""); // the auto-pop delay
}

TEST_F(ToolTipTest, MovingOnToAnotherToolWaitsOnlyTheReshowDelay) {
    Move(50, 50);
    Wait(100);
    Move(150, 50);
    EXPECT_EQ(Shown(), "");
    Wait(20);
    EXPECT_EQ(Shown(), "from a pointer");
    Move(250, 50);
    Wait(20);
    EXPECT_EQ(Shown(), "Fixed text"); // not asked for
    EXPECT_EQ(owner.asked, 2);
    Move(250, 150); // on no tool
    EXPECT_EQ(Shown(), "");
    Wait(1000);
    EXPECT_EQ(Shown(), "");
}

TEST_F(ToolTipTest, AClickKeepsTheTipAwayUntilTheToolIsLeft) {
    Move(50, 50);
    Wait(100);
    Move(50, 50, WM_LBUTTONDOWN);
    EXPECT_EQ(Shown(), "");
    Move(55, 50);
    Wait(1000);
    EXPECT_EQ(Shown(), "");
    Move(150, 50);
    Wait(100);
    EXPECT_EQ(Shown(), "from a pointer");
    // Deactivated: hidden, and nothing shows while inactive.
    tip.Activate(FALSE);
    EXPECT_EQ(Shown(), "");
    Move(50, 50);
    Wait(1000);
    EXPECT_EQ(Shown(), "");
}

TEST_F(ToolTipTest, RemovedToolsAndWholeWindowTools) {
    tip.DelTool(&owner, 1);
    EXPECT_EQ(tip.GetToolCount(), 2);
    Move(50, 50);
    Wait(1000);
    EXPECT_EQ(Shown(), "");
    // A tool over the whole window: its id is the window's handle.
    ASSERT_TRUE(tip.AddTool(&owner, "Whole window"));
    tip.SetToolRect(&owner, 2, CRect(0, 0, 0, 0)); // the middle tool now covers nothing
    Move(150, 50);
    Wait(100);
    EXPECT_EQ(Shown(), "Whole window");
}

} // namespace
