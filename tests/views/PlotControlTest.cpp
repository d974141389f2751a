// The plot control: made by its window class or by taking over a window, its WM_NOTIFY records with the
// parent's answers, its repaint after a scroll step and its life with its window.
#include "views/plot/PlotControl.h"

#include "graphics/drawing/Grob.h"
#include "graphics/drawing/PlotDrawable2D.h"
#include "platform/datamodel/definitions/DrawDef2D.h"
#include "platform/mfc/dialogs/CtrlWnd.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/mfc/drawing/CPrintJob.h"
#include "platform/win32/user/UserHooks.h"
#include "tests/views/support/PlotViewSupport.h"
#include "views/plot/PlotHostLink.h"
#include "views/plot/PlotInteractor2D.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace zvr::test;
using namespace zvr::user;
using I = PlotInteractor2D;

namespace {

// The child window id, which the control must repeat in each notification as wParam and as idFrom.
constexpr UINT ControlId = 77;

// A dialog-like parent that records the control's notifications and answers them as told.
class Parent : public CWnd {
public:
    // The answers travel back in the record that lParam points to, not in the return value, so
    // they must be written before this returns. Other messages take the normal route.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_NOTIFY)
            return CWnd::WindowProc(message, wParam, lParam);
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        EXPECT_EQ(wParam, static_cast<WPARAM>(ControlId));
        EXPECT_EQ(hdr->idFrom, static_cast<UINT_PTR>(ControlId));
        EXPECT_NE(hdr->hwndFrom, nullptr);
        // The code is logged as a signed number because the common control codes such as NM_DBLCLK
        // are negative values stored in an unsigned field.
        std::string entry = std::to_string(static_cast<int>(hdr->code));
        switch (static_cast<int>(hdr->code)) {
        // An answer of 0 leaves the click undecided, so the control goes on to ask about the menu;
        // a command id is carried out at once.
        case PlotNotifyRButton: reinterpret_cast<PlotPointNotify*>(hdr)->result = rbutton; break;
        case PlotNotifyPopupMenu: {
            auto* record = reinterpret_cast<PlotMenuNotify*>(hdr);
            // The record arrives with -1, meaning no answer. If it stays -1, the control shows the
            // menu itself.
            EXPECT_EQ(record->result, -1);
            EXPECT_NE(record->menu, nullptr);
            record->result = popup;
            break;
        }
        case PlotNotifyViewUpdate:
            entry += " reason " + std::to_string(reinterpret_cast<PlotReasonNotify*>(hdr)->reason);
            break;
        case PlotNotifyGrobPicked:
            entry += " " + std::string(reinterpret_cast<PlotGrobNotify*>(hdr)->grob->m_title);
            break;
        case static_cast<int>(NM_DBLCLK): {
            auto* record = reinterpret_cast<PlotPointNotify*>(hdr);
            entry += " at " + std::to_string(record->x) + "," + std::to_string(record->y);
            break;
        }
        }
        log.push_back(entry);
        return 0;
    }
    std::vector<std::string> log;
    int rbutton = 0;
    int popup = -1;
};

class PlotControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseHostResources();
        ASSERT_TRUE(PlotControl::Register());
        ASSERT_TRUE(parent.CreateEx(0, AfxDefaultWindowClass(), "Parent", WS_POPUP | WS_VISIBLE,
                                    CRect(0, 0, 700, 500), nullptr, 0));
    }
    void TearDown() override {
        // The test that takes over a window destroys the parent itself, so the handle may already
        // be gone.
        if (parent.GetSafeHwnd())
            parent.DestroyWindow();
        ResetForTest();
    }
    // A control made from its class name, as a dialog template makes it.
    PlotControl* MadeByClass() {
        // For a child window the menu argument carries the control id.
        const HWND hwnd = ::CreateWindowEx(0, PlotControl::ClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, 600,
                                           400, parent.m_hWnd, (HMENU)(UINT_PTR)ControlId, nullptr, nullptr);
        // Only the permanent map is searched, so a result shows that the window class attached its
        // own C++ object and that this is no temporary wrapper.
        auto* control = dynamic_cast<PlotControl*>(CWnd::FromHandlePermanent(hwnd));
        EXPECT_NE(control, nullptr);
        // Lets the control handle its pending messages before a test measures or clicks it.
        Pump();
        return control;
    }
    static CPoint Centre(PlotControl* control) {
        return ToClient(*control, control->GetDrawable()->m_plotArea).CenterPoint();
    }

    Parent parent;
};

// The pixels of a rectangle of a window, every other one.
std::vector<COLORREF> Pixels(CWnd& wnd, const CRect& r) {
    // Reads what is on the window now, without causing a repaint. Taking every second pixel in
    // both directions leaves a quarter of the reads.
    CClientDC dc(&wnd);
    std::vector<COLORREF> out;
    for (int y = r.top; y < r.bottom; y += 2)
        for (int x = r.left; x < r.right; x += 2)
            out.push_back(dc.GetPixel(x, y));
    return out;
}

} // namespace

TEST_F(PlotControlTest, ATemplateControlShowsADefaultPlotWithItsScrollBars) {
    PlotControl* control = MadeByClass();
    ASSERT_NE(control->GetDrawable(), nullptr);
    ASSERT_NE(control->GetInteractor(), nullptr);
    EXPECT_FALSE(control->GetDrawable()->m_plotArea.IsRectEmpty());
    // The default features put bars on the left and at the bottom.
    EXPECT_TRUE(control->GetDlgItem(I::LeftBarId)->IsWindowVisible());
    // Visibility is checked, not existence: all four bars can be fetched by id, and the right and
    // top ones are merely hidden.
    EXPECT_TRUE(control->GetDlgItem(I::BottomBarId)->IsWindowVisible());
    EXPECT_FALSE(control->GetDlgItem(I::RightBarId)->IsWindowVisible());
    EXPECT_FALSE(control->GetDlgItem(I::TopBarId)->IsWindowVisible());
    // It answers none of the sheet's owner messages.
    for (UINT message = WM_USER + 1; message <= WM_USER + 4; ++message)
        EXPECT_EQ(control->SendMessage(message, 0, 0), 0);
}

TEST_F(PlotControlTest, TheParentHearsEveryEventAndAnswersTheMenuQuestions) {
    PlotControl* control = MadeByClass();
    control->GetDrawable()->AddGrob(MakePeakCurve(0.0, 100.0, 1001, "A"), 1);
    control->Invalidate();
    Pump();

    Script().DoubleClick(control->m_hWnd, {120, 90});
    Pump();
    ASSERT_FALSE(parent.log.empty());
    // The record holds client coordinates, so they equal the point that was clicked.
    EXPECT_EQ(parent.log.back(), std::to_string(static_cast<int>(NM_DBLCLK)) + " at 120,90");

    // No answers: both questions asked, then the menu shown.
    parent.log.clear();
    Script().RightClick(control->m_hWnd, Centre(control));
    Pump();
    // 14 is the right button question and 17 the menu question. The second is asked only because
    // the first got no answer.
    EXPECT_EQ(parent.log, (std::vector<std::string>{"14", "17"}));
    ASSERT_EQ(MenusShown().size(), 1u);

    // A band zooms; the parent answers the right button with "zoom out", then the menu with "full view".
    parent.log.clear();
    const CRect area = ToClient(*control, control->GetDrawable()->m_plotArea);
    Script()
        .Press(control->m_hWnd, {area.left + 10, area.top + 10})
        .MouseMove(control->m_hWnd, {area.left + 200, area.top + 100})
        .Release(control->m_hWnd, {area.left + 200, area.top + 100});
    Pump();
    // The drag from (10, 10) to (200, 100) inside the plot area zooms in, reported as a view
    // update with reason 1.
    EXPECT_EQ(parent.log, std::vector<std::string>{"18 reason 1"});
    parent.rbutton = I::IdZoomOut;
    Script().RightClick(control->m_hWnd, {area.left + 5, area.top + 5});
    Pump();
    // The log was not cleared, so the zoom's entry still leads. The answered 14 is followed
    // directly by the update, with no 17 in between.
    EXPECT_EQ(parent.log, (std::vector<std::string>{"18 reason 1", "14", "18 reason 2"}));
    parent.rbutton = 0;
    parent.popup = I::IdFullView;
    parent.log.clear();
    Script().RightClick(control->m_hWnd, {area.left + 5, area.top + 5});
    Pump();
    // This time 14 stays unanswered and the menu question gets the command, which the control then
    // carries out as reason 3.
    EXPECT_EQ(parent.log, (std::vector<std::string>{"14", "17", "18 reason 3"}));
    EXPECT_EQ(MenusShown().size(), 1u) << "answered by the parent, the menu is not shown";

    // A click on the curve picks it.
    parent.log.clear();
    const Grob* curve = control->GetDrawable()->m_grobs[0];
    // Rebuilds the curve's mapping from world to plot coordinates without a device, to find the
    // pixel where the point (50, 110) is drawn.
    MDC map(nullptr, control->GetDrawable()->m_plotArea, curve->m_view, Rotate0, MDC::OriginLeft);
    CPoint onCurve = map.WPtoLP(FPoint(50.0, 110.0));
    // ToClient converts rectangles, so the point goes through it as an empty one.
    onCurve = ToClient(*control, CRect(onCurve, onCurve)).TopLeft();
    Script().Click(control->m_hWnd, onCurve);
    Pump();
    EXPECT_EQ(parent.log, std::vector<std::string>{"20 A"});

    parent.log.clear();
    control->GetInteractor()->UpdateProperties(control->GetDrawable()->GetDrawDef());
    // No Pump is needed before this check: the notification is sent during the call, not posted.
    EXPECT_EQ(parent.log, std::vector<std::string>{"19"});
}

TEST_F(PlotControlTest, AScrollStepRepaintsThePlotAreaAsAWholeRepaintWould) {
    PlotControl* control = MadeByClass();
    PlotDrawable2D* plot = control->GetDrawable();
    plot->AddGrob(MakePeakCurve(0.0, 100.0, 1001, "A"), 1);
    FRect zoom = plot->m_fullView;
    // Showing 40 to 60 of a curve that runs from 0 to 100 leaves room to scroll three steps to the
    // right.
    zoom.left = 40.0;
    zoom.right = 60.0;
    control->GetInteractor()->ZoomIn(zoom, 1);
    auto* bottom = control->GetDlgItem(I::BottomBarId);
    // Both settings are needed, since the background behind the curve is drawn differently with
    // and without the area fill.
    for (int noAreaFill : {0, 1}) {
        plot->GetDrawDef()->m_noAreaFill = noAreaFill;
        plot->GetDrawDef()->m_backColor = RGB(250, 240, 200);
        control->Invalidate(TRUE);
        // Paints the starting picture first; without it there would be no old curve on the window
        // that a step could leave behind.
        Pump();
        for (int step = 0; step < 3; ++step)
            control->SendMessage(WM_HSCROLL, SB_LINERIGHT, (LPARAM)bottom->m_hWnd);
        // Paints just what the scroll steps invalidated. The second picture, after invalidating
        // everything, is the reference it has to match.
        control->UpdateWindow();
        const CRect area = ToClient(*control, plot->m_plotArea);
        const std::vector<COLORREF> stepped = Pixels(*control, area);
        control->Invalidate(TRUE);
        control->UpdateWindow();
        EXPECT_EQ(stepped, Pixels(*control, area))
            << "no trace of the curve before the step, fill " << noAreaFill;
    }
}

TEST_F(PlotControlTest, TakingOverAWindowGivesItAPlotBarsAndALayout) {
    PlotControl nothing;
    // A null window is refused with 0 and creates nothing, so the control has no drawable.
    EXPECT_EQ(nothing.ReclassPlot(nullptr), 0);
    EXPECT_EQ(nothing.GetDrawable(), nullptr);

    // A control that is a member of the host's own object, on a window the host made.
    struct Host {
        CWnd child;
        PlotControl control;
    } host;
    ASSERT_TRUE(
        host.child.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 510, 360), &parent, ControlId));
    ASSERT_EQ(host.control.ReclassPlot(&host.child), 1);
    // The handle moved to the control: two C++ objects must not own one window, so the host's
    // object is left empty.
    EXPECT_EQ(host.child.GetSafeHwnd(), nullptr);
    ASSERT_NE(host.control.GetDrawable(), nullptr);
    EXPECT_FALSE(host.control.GetDrawable()->m_plotArea.IsRectEmpty());
    ASSERT_NE(host.control.GetDlgItem(I::BottomBarId), nullptr);
    EXPECT_TRUE(host.control.GetDlgItem(I::BottomBarId)->IsWindowVisible());
    host.control.GetDrawable()->AddGrob(MakePeakCurve(0.0, 100.0, 1001, "A"), 1);
    Pump();
    Script().DoubleClick(host.control.m_hWnd, {30, 40});
    Pump();
    EXPECT_EQ(parent.log.back(), std::to_string(static_cast<int>(NM_DBLCLK)) + " at 30,40");
    // The window goes; the member stays for its owner to destroy.
    parent.DestroyWindow();
    // Destroying the parent takes the child window with it. The control must clear its handle but
    // not delete itself, because it lives inside a local object that is destroyed at the end of
    // the test; its drawable stays with it.
    EXPECT_EQ(host.control.GetSafeHwnd(), nullptr);
    EXPECT_NE(host.control.GetDrawable(), nullptr);
}

TEST_F(PlotControlTest, ThePrintCommandWritesThePrintFile) {
    PlotControl* control = MadeByClass();
    // The process id in the name keeps test runs at the same time from sharing a file.
    const std::filesystem::path pdf =
        std::filesystem::temp_directory_path() / ("zvr-control-print-" + std::to_string(::getpid()) + ".pdf");
    // Removes any leftover, so that the file's existence afterwards proves that this command wrote
    // it.
    std::filesystem::remove(pdf);
    CPrintJob::SetPrintFile(pdf.c_str());
    // The parent answers the right button with the print command, which runs it without a menu.
    parent.rbutton = I::IdPrint;
    Script().RightClick(control->m_hWnd, Centre(control));
    Pump();
    EXPECT_TRUE(std::filesystem::exists(pdf));
    std::filesystem::remove(pdf);
}
