// Tab window and tab view: the layout of strip, shared scroll bar and splitter bar; scrolling that
// reaches the current tab's window through the shared bar, the wheel and tab switches; the splitter
// dragged by the mouse within its limits and kept in proportion on resizing; the host's veto; hidden
// tabs; tabs added and removed with their windows; a tab view in a frame; a picture of it all.
#include "foundation/MTabWnd.h"
#include "platform/mfc/app/AfxResource.h"
#include "platform/mfc/drawing/CDC.h"
#include "platform/mfc/windows/CDocument.h"
#include "platform/mfc/windows/CFrameWnd.h"
#include "platform/win32/user/UserHooks.h"
#include "views/DynSplitterWnd.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace zvr::user;

namespace tab_wnd_test {

// Shared by the views and the tests. The fixture clears it in SetUp and again after AddBoth, so a
// test that calls AddBoth sees only the entries its own steps cause.
std::vector<std::string> g_log;

// A tab's view: logs the scrolling and the strip's notifications it receives.
class LogView : public CView {
    DECLARE_DYNAMIC(LogView)
public:
    void OnDraw(CDC* dc) override {
        CRect client;
        GetClientRect(&client);
        dc->FillSolidRect(&client, RGB(255, 255, 255));
        dc->TextOut(4, 4, Name().c_str());
    }
    // Taken from the runtime class, so one WindowProc serves both views and their entries still
    // differ. A derived class without its own DECLARE macro would log under its base's name.
    std::string Name() const { return GetRuntimeClass()->m_lpszClassName; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_HSCROLL || message == WM_VSCROLL) {
            // The low word is the scroll code, so a line down on RightView gives "RightView:h1" or
            // "RightView:v1". The thumb position in the high word is not logged.
            g_log.push_back(Name() + (message == WM_HSCROLL ? ":h" : ":v") + std::to_string(LOWORD(wParam)));
        } else if (message == WM_NOTIFY) {
            // Only the code is kept, not the tab index that follows the header: 1826 goes to the
            // window being left, 1825 to the one becoming current.
            g_log.push_back(Name() + ":" + std::to_string(reinterpret_cast<NMHDR*>(lParam)->code));
        }
        return CView::WindowProc(message, wParam, lParam);
    }
};

IMPLEMENT_DYNAMIC(LogView, CView)

class LeftView : public LogView {
    DECLARE_DYNCREATE(LeftView)
};
IMPLEMENT_DYNCREATE(LeftView, LogView)

class RightView : public LogView {
    DECLARE_DYNCREATE(RightView)
};
IMPLEMENT_DYNCREATE(RightView, LogView)

// No object can be made of this class.
class FixedView : public LogView {
    DECLARE_DYNAMIC(FixedView)
};
IMPLEMENT_DYNAMIC(FixedView, LogView)

class Tabs : public MTabWnd {
public:
    using MTabWnd::HideTabs;
    // Answers the question asked before a switch; a test sets m_ok to FALSE to refuse.
    BOOL OKToSwitch() override { return m_ok; }
    BOOL m_ok = TRUE;
};

// Gives "left,top,right,bottom", so a failed comparison prints the edges of both rectangles.
std::string Str(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// The child's screen rectangle is turned into the parent's client coordinates, the ones the
// expected layouts are written in.
std::string RectIn(CWnd* child, CWnd* parent) {
    CRect r;
    child->GetWindowRect(&r);
    parent->ScreenToClient(&r);
    return Str(r);
}

int WidthIn(CWnd* child) {
    CRect r;
    child->GetWindowRect(&r);
    return r.Width();
}

int LeftIn(CWnd* child, CWnd* parent) {
    CRect r;
    child->GetWindowRect(&r);
    parent->ScreenToClient(&r);
    return r.left;
}

// Empties the queue without waiting, including messages posted while earlier ones are dispatched,
// and returns once nothing is left.
void Pump() {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// The mouse at a client point of the window, as the user moves it.
void Mouse(CWnd* wnd, UINT message, CPoint point) {
    // InjectMouse is given a screen point. The conversion changes only this function's copy, so
    // callers can reuse their client point, and pumping here lets the effects show before the next
    // line of the test.
    wnd->ClientToScreen(&point);
    InjectMouse(message, point);
    Pump();
}

class TabWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        // Made with new because an MFC frame window deletes itself when its window is destroyed;
        // hence TearDown has no delete.
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 480, 320)));
        ASSERT_TRUE(tabs.CreateWnd(frame, nullptr, nullptr));
        frame->RecalcLayout();
    }
    void TearDown() override {
        // The tab window goes before its parent frame. It is a member of the fixture, so its
        // object outlives its window, unlike the frame's.
        tabs.DestroyWindow();
        frame->DestroyWindow();
        ResetForTest();
    }
    // Leaves Right, tab 1, current, since each visible tab added takes over, and drops the
    // notifications of adding. A failed ASSERT returns from this helper only; the calling test
    // goes on.
    void AddBoth() {
        ASSERT_TRUE(tabs.AddView("Left", RUNTIME_CLASS(LeftView), nullptr));
        ASSERT_TRUE(tabs.AddView("Right", RUNTIME_CLASS(RightView), nullptr));
        g_log.clear();
    }
    // The bottom row is three pixels lower than the strip was made.
    int RowTop() { return Client().bottom - (tabs.GetStrip()->GetHeight() - 3); }
    CRect Client() {
        CRect client;
        tabs.GetClientRect(&client);
        return client;
    }

    CFrameWnd* frame = nullptr;
    Tabs tabs;
};

using Log = std::vector<std::string>;

} // namespace tab_wnd_test

using namespace tab_wnd_test;

TEST_F(TabWndTest, StripScrollBarAndWindowsShareTheClientArea) {
    AddBoth();
    const CRect client = Client();
    const int top = RowTop(), half = client.Width() / 2;
    EXPECT_EQ(tabs.GetSplitterPos(), half);
    EXPECT_EQ(RectIn(tabs.GetStrip(), &tabs), Str(CRect(0, top, half, client.bottom)));
    // The six pixels between strip and scroll bar are the splitter bar. In a client area 470 wide
    // the strip spans 0 to 235 and the scroll bar 241 to 470.
    EXPECT_EQ(RectIn(tabs.GetDlgItem(MTabWnd::HScrollId), &tabs),
              Str(CRect(half + 6, top, client.right, client.bottom)));
    EXPECT_EQ(tabs.GetDlgItem(MTabWnd::VScrollId), nullptr);
    // Both windows fill the area above the bottom row, the one out of sight included, so a switch
    // needs no new layout.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(RectIn(tabs.GetStrip()->GetTab(i)->m_window, &tabs), Str(CRect(0, 0, client.right, top)));
    }
    // The last visible tab added is current, with the pane id, and the frame's active view.
    CView* right = tabs.GetCurrentView();
    ASSERT_NE(right, nullptr);
    EXPECT_TRUE(right->IsKindOf(RUNTIME_CLASS(RightView)));
    EXPECT_TRUE(right->IsWindowVisible());
    EXPECT_EQ(right->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    EXPECT_EQ(frame->GetActiveView(), right);
    EXPECT_FALSE(tabs.FindTabView(RUNTIME_CLASS(LeftView))->IsWindowVisible());

    EXPECT_EQ(tabs.GetNumTabs(), 2);
    EXPECT_EQ(tabs.GetCurrentTabNum(), 1);
    EXPECT_EQ(tabs.GetCurrentTabTitle(), "Right");
    EXPECT_EQ(tabs.FindTabNum("Left"), 0);
    EXPECT_EQ(tabs.FindTabNum("left"), -1);
    EXPECT_EQ(tabs.FindTabTitle(1), "Right");
    EXPECT_EQ(tabs.FindTabTitle(2), "");
    // LogView is the base of both views in the tabs, yet it matches neither.
    EXPECT_EQ(tabs.FindTabForView(RUNTIME_CLASS(LogView)), -1) << "classes compare exactly";
    EXPECT_TRUE(tabs.ViewExists(RUNTIME_CLASS(LeftView)));
    EXPECT_TRUE(tabs.HasHScroll());
    EXPECT_FALSE(tabs.HasVScroll());
}

TEST_F(TabWndTest, TheSharedScrollBarAndTheWheelScrollTheCurrentTab) {
    AddBoth();
    CWnd* bar = tabs.GetDlgItem(MTabWnd::HScrollId);
    CRect barClient;
    bar->GetClientRect(&barClient);
    // Two pixels inside the right end of the bar and halfway down, which lands on its right arrow.
    const CPoint rightArrow(barClient.right - 2, barClient.Height() / 2);

    Mouse(bar, WM_LBUTTONDOWN, rightArrow);
    Mouse(bar, WM_LBUTTONUP, rightArrow);
    EXPECT_EQ(g_log, (Log{"RightView:h1", "RightView:h8"})); // SB_LINEDOWN, SB_ENDSCROLL

    g_log.clear();
    // The CString selects the overload that looks up a title. The window left is told before the
    // new one.
    tabs.SwitchToTab(CString("Left"));
    EXPECT_EQ(g_log, (Log{"RightView:1826", "LeftView:1825"}));
    EXPECT_EQ(frame->GetActiveView(), tabs.FindTabView(RUNTIME_CLASS(LeftView)));
    g_log.clear();
    // No release is injected this time, yet the expected log has the end of scrolling ahead of the
    // wheel's entries.
    Mouse(bar, WM_LBUTTONDOWN, rightArrow);
    // The wheel distance is in the high word: 120 arrives at the current view as a line up (v0),
    // -120 as a line down (v1), although this tab window has no vertical bar.
    tabs.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    tabs.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_EQ(g_log, (Log{"LeftView:h1", "LeftView:h8", "LeftView:v0", "LeftView:v1"}));
}

TEST_F(TabWndTest, TheSplitterIsDraggedWithinItsLimitsAndKeepsItsProportion) {
    AddBoth();
    const CRect client = Client();
    const int stripHeight = tabs.GetStrip()->GetHeight();
    // The splitter may stand anywhere from lowest to highest, both included. The moves below try
    // each limit and the pixel just beyond it.
    const int lowest = tabs.GetStrip()->GetButtonArea() + 20;
    const int highest = client.Width() - 2 * stripHeight;
    const int y = RowTop() + 3;
    const int start = tabs.GetSplitterPos();

    // Three pixels in is the middle of the six-pixel bar. LoadCursor returns the same shared
    // handle for the same resource, so the handles can be compared.
    Mouse(&tabs, WM_MOUSEMOVE, CPoint(start + 3, y));
    EXPECT_EQ(::GetCursor(),
              ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(MTabWnd::SplitterCursorId)));
    Mouse(&tabs, WM_LBUTTONDOWN, CPoint(start + 3, y));
    // A move beyond a limit is dropped, not clamped: the splitter stays at start instead of going
    // to lowest.
    Mouse(&tabs, WM_MOUSEMOVE, CPoint(lowest - 1, y));
    EXPECT_EQ(tabs.GetSplitterPos(), start) << "too close to the scroll buttons";
    Mouse(&tabs, WM_MOUSEMOVE, CPoint(lowest, y));
    // The pointer's x itself becomes the position; the three pixels between the bar's edge and the
    // point of the press are not subtracted.
    EXPECT_EQ(tabs.GetSplitterPos(), lowest);
    // During the drag this follows the splitter's position; the release sets it back to -1.
    EXPECT_EQ(tabs.GetStrip()->m_repaintFrom, lowest);
    Mouse(&tabs, WM_MOUSEMOVE, CPoint(highest + 1, y));
    EXPECT_EQ(tabs.GetSplitterPos(), lowest) << "too close to the right edge";
    Mouse(&tabs, WM_MOUSEMOVE, CPoint(highest, y));
    Mouse(&tabs, WM_LBUTTONUP, CPoint(highest, y));
    EXPECT_EQ(tabs.GetSplitterPos(), highest);
    EXPECT_EQ(tabs.GetStrip()->m_repaintFrom, -1);
    EXPECT_EQ(WidthIn(tabs.GetStrip()), highest);
    EXPECT_EQ(LeftIn(tabs.GetDlgItem(MTabWnd::HScrollId), &tabs), highest + 6);

    // Resized, the splitter keeps its share of the width beyond the buttons.
    const int offset = (tabs.GetStrip()->GetButtonArea() - 20) * 100;
    const int width = client.Width();
    tabs.MoveWindow(0, 0, width * 2, client.Height());
    // Worked in hundredths. With a button area of 40, a width of 470 and highest at 430, offset is
    // 2000; the remaining 41000 doubles to 82000, and 84000 / 100 puts the splitter at 840.
    EXPECT_EQ(tabs.GetSplitterPos(), (offset + (highest * 100 - offset) * (width * 2) / width) / 100);
    tabs.MoveWindow(0, 0, 0, client.Height());
    EXPECT_EQ(WidthIn(tabs.GetStrip()), tabs.GetSplitterPos()) << "an empty size is ignored";
}

TEST_F(TabWndTest, TheHostCanRefuseASwitch) {
    AddBoth();
    // The refusal covers switching by number, by title and by click, and not even the window that
    // would be left is notified.
    tabs.m_ok = FALSE;
    tabs.SwitchToTab(0);
    tabs.SwitchToTab(CString("Left"));
    MTabBeam* strip = tabs.GetStrip();
    Mouse(strip, WM_LBUTTONDOWN, CPoint(strip->TabX(0) + strip->TabSpan(0) / 2, 5));
    Mouse(strip, WM_LBUTTONUP, CPoint(strip->TabX(0) + strip->TabSpan(0) / 2, 5));
    EXPECT_EQ(tabs.GetCurrentTabNum(), 1);
    EXPECT_EQ(g_log, Log{});

    // The same click now switches, which shows that the earlier one did hit the tab and was
    // stopped by the host alone.
    tabs.m_ok = TRUE;
    Mouse(strip, WM_LBUTTONDOWN, CPoint(strip->TabX(0) + strip->TabSpan(0) / 2, 5));
    Mouse(strip, WM_LBUTTONUP, CPoint(strip->TabX(0) + strip->TabSpan(0) / 2, 5));
    EXPECT_EQ(tabs.GetCurrentTabNum(), 0);
}

TEST_F(TabWndTest, HiddenTabsSendOnlyTheLeavingNotification) {
    AddBoth();
    // With the tabs hidden a switch still takes place, but the new window gets no 1825.
    tabs.HideTabs();
    tabs.SwitchToTab(0);
    EXPECT_EQ(g_log, Log{"RightView:1826"});
    EXPECT_EQ(tabs.GetCurrentTabNum(), 0);
}

TEST_F(TabWndTest, TabsComeAndGoWithTheirWindows) {
    // A class without dynamic creation and a null class both make AddView fail, and neither leaves
    // a tab behind.
    EXPECT_FALSE(tabs.AddView("Fixed", RUNTIME_CLASS(FixedView), nullptr));
    EXPECT_FALSE(tabs.AddView("None", nullptr, nullptr));
    EXPECT_EQ(tabs.GetNumTabs(), 0);
    EXPECT_EQ(tabs.GetCurrentView(), nullptr);

    CDocument document;
    CCreateContext context;
    // The document in the context is what the new views attach to, so its view list shows whether
    // a removed tab's view is really gone.
    context.m_pCurrentDoc = &document;
    ASSERT_TRUE(tabs.AddView("Left", RUNTIME_CLASS(LeftView), &context));
    ASSERT_TRUE(tabs.AddView("Right", RUNTIME_CLASS(RightView), &context, TRUE));
    EXPECT_EQ(document.GetViews().size(), 2u);
    EXPECT_EQ(tabs.GetCurrentTabNum(), 0) << "a hidden tab does not become current";

    // A hidden tab cannot be selected, so it has to be shown before the switch. Hiding it while
    // current then hands over to the first visible tab.
    tabs.ShowTab(RUNTIME_CLASS(RightView));
    tabs.SwitchToTab(1);
    tabs.HideTab(RUNTIME_CLASS(RightView));
    EXPECT_EQ(tabs.GetCurrentTabNum(), 0);

    tabs.DeleteView(RUNTIME_CLASS(RightView));
    EXPECT_EQ(document.GetViews().size(), 1u);
    tabs.DeleteView(RUNTIME_CLASS(RightView)); // nothing left of that class
    EXPECT_EQ(tabs.GetNumTabs(), 1);
    tabs.DeleteView(0);
    EXPECT_EQ(tabs.GetNumTabs(), 0);
    EXPECT_EQ(tabs.GetCurrentTabNum(), -1);
    EXPECT_EQ(tabs.GetCurrentView(), nullptr);
    EXPECT_EQ(frame->GetActiveView(), nullptr) << "the active view went with its tab";
    EXPECT_TRUE(document.GetViews().empty());
}

TEST(TabViewTest, ATabViewFillsItsFrameWithTabs) {
    auto* frame = new CFrameWnd;
    CCreateContext context;
    // The frame creates a view of this class as its first pane while it is itself being created.
    context.m_pNewViewClass = RUNTIME_CLASS(MTabView);
    ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300),
                              nullptr, nullptr, 0, &context));
    auto* view = dynamic_cast<MTabView*>(frame->GetDlgItem(AFX_IDW_PANE_FIRST));
    ASSERT_NE(view, nullptr);
    MTabWnd& tabs = view->GetTabWnd();
    ASSERT_EQ(tabs.GetParent(), view);
    // The view has this same id in the frame. That is no clash, as a child id only has to be
    // unique within its parent.
    EXPECT_EQ(tabs.GetDlgCtrlID(), AFX_IDW_PANE_FIRST);

    ASSERT_TRUE(view->CreateView("Left", RUNTIME_CLASS(LeftView), &context));
    ASSERT_TRUE(view->CreateView("Right", RUNTIME_CLASS(RightView), &context));
    // Right was added last, but tab 0 is current after this call.
    view->InitTabs(0);
    EXPECT_EQ(tabs.GetCurrentTabNum(), 0);
    CRect frameClient, tabsRect;
    frame->GetClientRect(&frameClient);
    // The new size has to pass from the frame through the view to the tab window, which must then
    // cover the frame's whole client area.
    frame->MoveWindow(0, 0, 500, 400);
    frame->GetClientRect(&frameClient);
    EXPECT_EQ(RectIn(&tabs, frame), Str(frameClient));

    g_log.clear();
    view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_EQ(g_log, Log{}) << "the view's wheel scrolls the view itself";
    // This test has no fixture, so it cleans up itself. Neither frame nor tabs may be used after
    // this line.
    frame->DestroyWindow();
    ResetForTest();
}

// A tab window whose first tab is a splitter of two views; the picture is for the eye.
class SplitterTab : public CWnd {
    DECLARE_DYNCREATE(SplitterTab)
public:
    int OnCreate(LPCREATESTRUCT cs) {
        // Returning -1 makes the creation of the window fail, so there is never a tab without its
        // splitter.
        if (CWnd::OnCreate(cs) == -1 || !m_splitter.Create(this, nullptr, DynSplitterWnd::Rows)) {
            return -1;
        }
        m_splitter.AddPane(RUNTIME_CLASS(LeftView), CSize(0, 60), TRUE);
        m_splitter.AddPane(RUNTIME_CLASS(RightView), CSize(0, 120), TRUE);
        return 0;
    }
    void OnSize(UINT type, int cx, int cy) {
        // The panes are scaled to the new size before the splitter window itself takes it.
        m_splitter.PropSize(cx, cy);
        m_splitter.MoveWindow(0, 0, cx, cy);
    }
    DynSplitterWnd m_splitter;
    // OnCreate and OnSize are reached through this map; without their entries the splitter would
    // be neither created nor sized.
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(SplitterTab, CWnd)
BEGIN_MESSAGE_MAP(SplitterTab, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
END_MESSAGE_MAP()

TEST_F(TabWndTest, ATabWithASplitterRendersToAPicture) {
    ASSERT_TRUE(tabs.AddView("Split", RUNTIME_CLASS(SplitterTab), nullptr));
    ASSERT_TRUE(tabs.AddView("Other", RUNTIME_CLASS(LeftView), nullptr));
    ASSERT_TRUE(tabs.AddView("Third tab", RUNTIME_CLASS(RightView), nullptr));
    // Third tab became current when added; switching back puts the splitter in the picture.
    tabs.SwitchToTab(0);
    auto* tab = dynamic_cast<SplitterTab*>(tabs.GetStrip()->GetCurrentWindow());
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->m_splitter.GetPaneCount(), 2);
    // The panes share the tab's height one to two.
    int top = 0, bottom = 0, minimum = 0;
    tab->m_splitter.GetPaneInfo(0, top, minimum);
    tab->m_splitter.GetPaneInfo(1, bottom, minimum);
    // The initial heights 60 and 120 act as shares of 180, rounded down: a tab 280 high gives the
    // top pane 93.
    EXPECT_EQ(top, (RowTop() * 60) / 180);

    const std::string path = testing::TempDir() + "/tab_window_splitter.png";
    ASSERT_TRUE(SaveWindowPng(frame->m_hWnd, path));
    // Only guards against an empty or failed picture; its content is not compared.
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
}
