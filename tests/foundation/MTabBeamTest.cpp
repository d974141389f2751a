// Tab strip: adding, removing, hiding and selecting tabs with the notifications each sends
// (and the ones it must not), the container's veto on clicks, the scroll buttons, and the
// "TabBeamDebug" message with its atoms.
#include "foundation/MTabBeam.h"
#include "foundation/MTabWnd.h"
#include "platform/win32/kernel/Atom.h"
#include "platform/win32/user/User.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_beamLog;

// A tab's window: logs the strip's notifications it receives.
class BeamPage : public CWnd {
public:
    explicit BeamPage(const char* name) : m_name(name) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_NOTIFY) {
            const auto* record = reinterpret_cast<const TABNOTIFY*>(lParam);
            g_beamLog.push_back(m_name + ":" + std::to_string(record->hdr.code) + " " +
                                std::to_string(record->index));
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::string m_name;
};

// The container, here also the frame: logs message 1825 and may refuse a switch.
class Container : public MTabWnd {
public:
    BOOL OKToSwitch() override { return m_ok; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == MTabBeam::TabSwitchedTo) {
            EXPECT_EQ(reinterpret_cast<CWnd*>(lParam), this);
            g_beamLog.push_back("frame:1825 " + std::to_string(wParam));
            return 0;
        }
        return MTabWnd::WindowProc(message, wParam, lParam);
    }
    BOOL m_ok = TRUE;
};

class TabBeamTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_beamLog.clear();
        ASSERT_TRUE(container.CreateEx(0, AfxDefaultWindowClass(), "Tabs", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                       CRect(0, 0, 400, 300), nullptr, 0));
        ASSERT_TRUE(strip.Create(WS_VISIBLE, CRect(0, 280, 400, 300), &container, MTabBeam::StripId));
        strip.MoveWindow(0, 280, 400, strip.GetHeight());
    }
    void TearDown() override {
        container.DestroyWindow();
        for (BeamPage* page : pages) {
            delete page;
        }
    }

    // A page added as a tab; its window object goes with its tab when that is removed.
    BeamPage* Add(const char* name, BOOL hidden = FALSE) {
        auto* page = new BeamPage(name);
        EXPECT_TRUE(page->Create(nullptr, name, WS_CHILD, CRect(0, 0, 400, 280), &container, 100));
        pages.push_back(page);
        strip.AddTab(page, name, strip.GetTabCount(), hidden);
        return page;
    }
    void Remove(int index) {
        if (MTab* tab = strip.GetTab(index)) {
            std::erase(pages, static_cast<BeamPage*>(tab->m_window));
        }
        strip.RemoveTab(index);
    }
    void Click(int x) {
        strip.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 5));
        strip.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, 5));
    }
    int Width() {
        CRect client;
        strip.GetClientRect(&client);
        return client.Width();
    }
    void ClickTab(int index) { Click(strip.TabX(index) + strip.TabSpan(index) / 2); }
    std::vector<std::string> TakeLog() { return std::exchange(g_beamLog, {}); }

    Container container;
    MTabBeam strip;
    std::vector<BeamPage*> pages;
};

using Log = std::vector<std::string>;

} // namespace

TEST_F(TabBeamTest, AddedTabsBecomeCurrentAndAreNotified) {
    BeamPage* a = Add("A");
    EXPECT_EQ(TakeLog(), (Log{"frame:1825 0", "A:1825 0"})); // no window was current before
    EXPECT_TRUE(a->IsWindowVisible());
    EXPECT_EQ(a->GetDlgCtrlID(), MTabBeam::PaneId);

    Add("H", TRUE);
    EXPECT_EQ(TakeLog(), Log{});
    EXPECT_EQ(strip.GetCurrentTab(), 0);
    EXPECT_EQ(strip.GetVisibleCount(), 1);
    EXPECT_EQ(strip.GetTabCount(), 2);

    BeamPage* b = Add("B");
    EXPECT_EQ(TakeLog(), (Log{"A:1826 2", "frame:1825 2", "B:1825 2"}));
    EXPECT_FALSE(a->IsWindowVisible());
    EXPECT_EQ(a->GetDlgCtrlID(), 2);
    EXPECT_TRUE(b->IsWindowVisible());
    EXPECT_EQ(strip.GetCurrentWindow(), b);
    EXPECT_EQ(strip.FindTabByTitle("H"), 1);
    EXPECT_EQ(strip.FindTabByTitle("h"), -1);
    EXPECT_EQ(strip.GetTabTitle(5), "");
}

TEST_F(TabBeamTest, RemovingTabsKeepsOrMovesTheCurrentOne) {
    Add("A");
    Add("B");
    BeamPage* c = Add("C");
    TakeLog();
    // Removing a tab before the current one keeps the same window current, one lower.
    Remove(0);
    EXPECT_EQ(TakeLog(), Log{});
    EXPECT_EQ(strip.GetCurrentTab(), 1);
    EXPECT_EQ(strip.GetCurrentWindow(), c);
    // Removing the current tab makes the first visible tab current, with notifications
    // but none to the removed window.
    Remove(1);
    EXPECT_EQ(TakeLog(), (Log{"frame:1825 0", "B:1825 0"}));
    EXPECT_EQ(strip.GetCurrentTab(), 0);
    // The last tab leaves an empty strip with no current tab.
    Remove(0);
    EXPECT_EQ(TakeLog(), Log{});
    EXPECT_EQ(strip.GetCurrentTab(), -1);
    EXPECT_EQ(strip.GetCurrentWindow(), nullptr);
    EXPECT_EQ(strip.GetTabCount(), 0);
    EXPECT_EQ(strip.GetVisibleCount(), 0);
    Remove(0); // nothing left to remove
}

TEST_F(TabBeamTest, HidingTheCurrentTabActivatesTheFirstVisibleOneQuietly) {
    Add("A");
    BeamPage* b = Add("B");
    strip.SetTabHidden(0, TRUE);
    strip.SetTabHidden(1, TRUE);
    TakeLog();
    EXPECT_EQ(strip.GetCurrentTab(), -1);
    strip.SetTabHidden(0, FALSE);
    strip.SelectTab(0);
    strip.SetTabHidden(1, FALSE);
    TakeLog();
    strip.SelectTab(1);
    TakeLog();
    strip.SetTabHidden(1, TRUE);
    EXPECT_EQ(TakeLog(), Log{"B:1826 0"}); // the window left is told, the new one is not
    EXPECT_EQ(strip.GetCurrentTab(), 0);
    EXPECT_FALSE(b->IsWindowVisible());
    strip.SelectTab(1); // hidden tabs cannot be selected
    EXPECT_EQ(strip.GetCurrentTab(), 0);
}

TEST_F(TabBeamTest, ClicksAskTheContainerWhileTheDebugMessageDoesNot) {
    Add("First");
    Add("Second");
    TakeLog();
    ClickTab(0);
    EXPECT_EQ(TakeLog(), (Log{"Second:1826 0", "frame:1825 0", "First:1825 0"}));
    container.m_ok = FALSE;
    ClickTab(1);
    EXPECT_EQ(TakeLog(), Log{});
    EXPECT_EQ(strip.GetCurrentTab(), 0);
    EXPECT_EQ(strip.SendMessage(g_tabBeamDebugMessage, MTabBeam::DebugSelect, 1), 1);
    EXPECT_EQ(strip.GetCurrentTab(), 1);
    Click(Width() - 2); // past the last tab: nothing
}

TEST_F(TabBeamTest, NotificationsOffStillTellsTheWindowLeft) {
    Add("A");
    Add("B");
    TakeLog();
    strip.m_notifyOff = TRUE;
    strip.SelectTab(0);
    EXPECT_EQ(TakeLog(), Log{"B:1826 0"});
}

TEST_F(TabBeamTest, DebugMessageAnswersByCode) {
    Add("Alpha");
    Add("Beta");
    const auto send = [&](WPARAM code, LPARAM value) {
        return strip.SendMessage(g_tabBeamDebugMessage, code, value);
    };
    EXPECT_EQ(send(MTabBeam::DebugCount, 0), 2);
    EXPECT_EQ(send(MTabBeam::DebugCurrent, 0), 1);
    EXPECT_EQ(send(MTabBeam::DebugSelect, 2), 0);
    EXPECT_EQ(send(MTabBeam::DebugSelect, -1), 0);
    EXPECT_EQ(send(0x0ABBEA00, 0), 0);
    EXPECT_EQ(send(0x0ABBEA57, 0), 0);

    const ATOM titleAtom = static_cast<ATOM>(send(MTabBeam::DebugTitleAtom, 0));
    ASSERT_NE(titleAtom, 0);
    char text[32] = {};
    GlobalGetAtomName(titleAtom, text, sizeof text);
    EXPECT_STREQ(text, "Alpha");
    GlobalDeleteAtom(titleAtom);
    EXPECT_EQ(send(MTabBeam::DebugTitleAtom, 7), 0);

    // Title atoms are read and deleted by the strip.
    const ATOM beta = GlobalAddAtom("Beta");
    EXPECT_EQ(send(MTabBeam::DebugFindTitle, beta), 1);
    EXPECT_EQ(GlobalGetAtomName(beta, text, sizeof text), 0u);
    EXPECT_EQ(send(MTabBeam::DebugFindTitle, GlobalAddAtom("Gamma")), -1);
    EXPECT_EQ(send(MTabBeam::DebugFindTitle, 0), 0);
    strip.SelectTab(1);
    EXPECT_EQ(send(MTabBeam::DebugSelectTitle, GlobalAddAtom("Alpha")), 1);
    EXPECT_EQ(strip.GetCurrentTab(), 0);
    EXPECT_EQ(send(MTabBeam::DebugSelectTitle, GlobalAddAtom("alpha")), 0);
    EXPECT_EQ(send(MTabBeam::DebugSelectTitle, 0), 0);
}

TEST_F(TabBeamTest, ScrollButtonsMoveOnlyWhenThereIsSomewhereToGo) {
    Add("One");
    Add("Two");
    const int leftButton = strip.GetButtonArea() / 4, rightButton = strip.GetButtonArea() * 3 / 4;
    EXPECT_FALSE(strip.CanScroll(0));
    EXPECT_FALSE(strip.CanScroll(1));
    strip.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(rightButton, 5)); // ends the button's loop
    Click(rightButton);
    EXPECT_EQ(strip.GetFirstShown(), 0);
    for (int i = 0; i < 20; ++i) {
        Add(("Tab number " + std::to_string(i)).c_str());
    }
    strip.SelectTab(0);
    EXPECT_EQ(strip.GetFirstShown(), 0);
    EXPECT_FALSE(strip.CanScroll(0));
    ASSERT_TRUE(strip.CanScroll(1));
    const int secondX = strip.TabX(1);
    strip.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(rightButton, 5));
    Click(rightButton);
    EXPECT_EQ(strip.GetFirstShown(), 1);
    EXPECT_EQ(strip.TabX(1), strip.GetButtonArea() + 1);
    EXPECT_LT(strip.TabX(1), secondX);
    strip.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(leftButton, 5));
    Click(leftButton);
    EXPECT_EQ(strip.GetFirstShown(), 0);
    // Selecting a tab beyond the right edge brings it fully into view.
    strip.SelectTab(21);
    EXPECT_LE(strip.TabX(21) + strip.TabSpan(21), Width());
    EXPECT_GT(strip.GetFirstShown(), 0);
    // Scrolling right stops once the last tabs fill the strip.
    for (int i = 0; i < 30; ++i) {
        strip.ScrollTabs(1);
    }
    const int furthest = strip.GetFirstShown();
    strip.ScrollTabs(1);
    EXPECT_EQ(strip.GetFirstShown(), furthest);
    EXPECT_LT(strip.TabX(21), Width());
    EXPECT_GE(strip.TabX(21) + strip.TabSpan(21), Width() - strip.TabSpan(20));
}
