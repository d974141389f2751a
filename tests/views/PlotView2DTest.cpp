// The 2-D plot view driven as a user drives it: rubber-band zoom, the zoom stack, scroll bars and the
// wheel, picking, the read-out, the context menu and its commands, the owner messages and printing.
#include "views/plot/PlotView2D.h"

#include "graphics/drawing/Grob.h"
#include "platform/datamodel/definitions/DrawDef2D.h"
#include "platform/framework/ui/MDrawable.h"
#include "platform/mfc/dialogs/CtrlWnd.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/mfc/drawing/CPrintJob.h"
#include "platform/mfc/transfer/COleDataObject.h"
#include "platform/mfc/transfer/COleDropTarget.h"
#include "platform/mfc/windows/CMenu.h"
#include "platform/win32/user/UserHooks.h"
#include "tests/graphics/support/MetafileRecords.h"
#include "tests/views/support/PlotViewSupport.h"
#include "views/plot/PlotHostLink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

using namespace zvr::test;
using namespace zvr::user;
using I = PlotInteractor2D;

namespace {

// Stands in for a host: it writes the callbacks into log in the order they come and gives the
// answers preset in rbutton and popup. The tests check both the order of the entries and their
// absence.
class TestView : public PlotView2D {
public:
    explicit TestView(PlotDrawable2D* drawable) { m_drawable = drawable; }
    void ViewUpdate(PlotInteractor2D::UpdateReason reason) override {
        // The numbers the tests meet are 1 after a zoom in, 3 after the full view command, 4 after
        // a thumb move, 5 at the end of scrolling and 6 after a turn of the wheel.
        log.push_back("update " + std::to_string(reason));
    }
    void PropertiesUpdate() override { log.push_back("properties"); }
    void GrobPicked(Grob* grob) override { log.push_back("picked " + std::string(grob->m_title)); }
    int RButtonNotify(CPoint) override {
        // An answer of 0 lets the view go on to its menu, a command id is carried out with no
        // menu, and a number that is no command, such as 9999, ends the click there.
        log.push_back("rbutton");
        return rbutton;
    }
    int ExecutePopupMenu(CPoint, CMenu& menu) override {
        log.push_back("menu");
        // The states are read during the call, while the menu is at hand. An answer of -1 leaves
        // the view to show the menu itself; a command id is run without showing it.
        zoomOutState = menu.GetMenuState(I::IdZoomOut, MF_BYCOMMAND);
        scrollBarsState = menu.GetMenuState(I::IdScrollBars, MF_BYCOMMAND);
        return popup;
    }

    std::vector<std::string> log;
    int rbutton = 0;
    int popup = -1;
    UINT zoomOutState = 0, scrollBarsState = 0;
};

// Takes any drop and reads what a file manager or a document would: the files and the metafile.
class DropRecorder : public COleDropTarget {
public:
    // Both drag callbacks have to accept, because a drag released over a target that answers with
    // no effect ends without OnDrop.
    DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) override { return DROPEFFECT_COPY; }
    DROPEFFECT OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) override { return DROPEFFECT_COPY; }
    BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT, CPoint) override {
        STGMEDIUM drop, emf;
        // The medium is filled only when GetData succeeds, so it is released inside the branch and
        // not after it.
        if (data->GetData(CF_HDROP, &drop)) {
            files = DroppedFiles(drop.hGlobal);
            ReleaseStgMedium(&drop);
        }
        if (data->GetData(CF_ENHMETAFILE, &emf)) {
            points = LongestPolyline(emf.hEnhMetaFile);
            ReleaseStgMedium(&emf);
        }
        hasText = data->IsDataAvailable(CF_TEXT);
        return TRUE;
    }
    std::vector<std::string> files;
    int points = 0;
    BOOL hasText = FALSE;
};

// Holds a view with one curve, A, in an 800 by 500 window, and the tools to drive it: points are
// given as fractions of the plot area or as world values, events are scripted, and Pump runs them.
// plot and view are plain pointers that no test deletes; once the view's window is destroyed, both
// must be assigned again before use.
class PlotView2DTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseHostResources();
        MakeView();
    }
    void TearDown() override {
        // The copy test destroys the window itself, so there may be nothing left to destroy here.
        if (top->GetSafeHwnd())
            top->DestroyWindow();
        ResetForTest();
    }
    void MakeView() {
        plot = new PlotDrawable2D(&def);
        plot->AddGrob(MakePeakCurve(0.0, 100.0, 1001, "A"), 1);
        view = new TestView(plot);
        ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), &*top,
                                 AFX_IDW_PANE_FIRST));
        // The first paint lays the plot out, and Area, At and the two conversions depend on the
        // plot area it sets. Whatever is logged on the way belongs to no test and is cleared.
        Pump();
        view->log.clear();
    }
    I& interactor() { return *view->GetInteractor(); }
    CRect Area() { return ToClient(*view, plot->m_plotArea); }
    // A point of the plot area by fractions of its width and height from its top left corner.
    CPoint At(double fx, double fy) {
        // Offsets are cut to whole pixels: in an area 600 wide, 0.4 gives 240 from the left edge.
        const CRect a = Area();
        return CPoint(a.left + static_cast<int>(fx * a.Width()), a.top + static_cast<int>(fy * a.Height()));
    }
    // The client point of a world point of the first curve.
    CPoint ClientOf(FPoint world) {
        // Works in two steps, from world to logical units through the first curve's view, then
        // from logical units to client pixels through the window's prepared DC. Band goes the
        // opposite way.
        MDC map(nullptr, plot->m_plotArea, plot->m_grobs[0]->m_view, plot->m_rotation,
                plot->m_originPosition);
        CPoint p = map.WPtoLP(world);
        CClientDC dc(view);
        MDrawable::OnPrepareDC(&dc);
        dc.LPtoDP(&p);
        return p;
    }
    // The world rectangle that a band between two client points selects in the current view.
    FRect Band(CPoint a, CPoint b) {
        CClientDC dc(view);
        MDrawable::OnPrepareDC(&dc);
        CRect r(a, b);
        dc.DPtoLP(&r);
        // Uses the view as it stands, so call Band before the drag whose result it is to predict.
        MDC map(nullptr, plot->m_plotArea, plot->m_view, plot->m_rotation, plot->m_originPosition);
        FRect w = map.LPtoWP(r);
        w.NormalizeRect();
        return w;
    }
    void Drag(CPoint from, CPoint to) {
        // All three events are queued before Pump runs them, because a press may start tracking a
        // band that needs the move and the release to be waiting.
        Script().Press(view->m_hWnd, from).MouseMove(view->m_hWnd, to).Release(view->m_hWnd, to);
        Pump();
    }
    static void ExpectView(const FRect& actual, const FRect& expected) {
        // For a view 100 wide the tolerance is 1e-9 * 101, about 1e-7. It is taken from the
        // horizontal extent and used for the top and bottom as well.
        const double tol = 1e-9 * (1.0 + std::fabs(expected.right - expected.left));
        EXPECT_NEAR(actual.left, expected.left, tol);
        EXPECT_NEAR(actual.right, expected.right, tol);
        EXPECT_NEAR(actual.top, expected.top, tol);
        EXPECT_NEAR(actual.bottom, expected.bottom, tol);
    }

    // Declared ahead of the window and so destroyed after it, because the plot is built on its
    // address. Tests also change it in place to change how the plot behaves.
    DrawDef2D def;
    TopWindow top{800, 500};
    PlotDrawable2D* plot = nullptr;
    TestView* view = nullptr;
};

} // namespace

TEST_F(PlotView2DTest, ARubberBandZoomsInWhicheverWayItIsDragged) {
    const CPoint start = At(0.4, 0.3);
    // Seen from the start, the four ends lie below right, above left, above right and below left.
    for (const CPoint end : {At(0.7, 0.6), At(0.1, 0.1), At(0.7, 0.1), At(0.1, 0.6)}) {
        // Going back to the full view empties the zoom stack, so that every direction ends at a
        // depth of 1; the log is cleared after it because this step reports to the host too.
        interactor().FullView();
        view->log.clear();
        const FRect expected = Band(start, end);
        Drag(start, end);
        ExpectView(plot->m_view, expected);
        EXPECT_EQ(plot->GetZoomStackSize(), 1);
        EXPECT_EQ(view->log, std::vector<std::string>{"update 1"});
    }
}

TEST_F(PlotView2DTest, ABandDraggedOutOfThePlotStopsAtItsEdgeOnTheMovingCornerOnly) {
    const CRect area = Area();
    const CPoint start = At(0.5, 0.5);
    const FRect full = plot->m_view;
    // A band without size gives the world position of the start point itself.
    const FRect from = Band(start, start);
    Drag(start, CPoint(area.right + 60, area.bottom + 40));
    const double tol = 1e-9 * (full.right - full.left);
    EXPECT_NEAR(plot->m_view.right, full.right, tol);
    EXPECT_NEAR(plot->m_view.bottom, full.bottom, tol);
    EXPECT_NEAR(plot->m_view.left, from.left, tol) << "the start stays where it was";
    EXPECT_NEAR(plot->m_view.top, from.top, tol);
}

TEST_F(PlotView2DTest, TheZoomStackGoesBackOneStepAtATimeAndFullViewEmptiesIt) {
    std::vector<FRect> views{plot->m_view};
    // Each band keeps 0.6 of the width, so three of them leave about 0.216 of the full range. The
    // index into views equals the depth of the zoom stack at that view.
    for (int i = 0; i < 3; ++i) {
        Drag(At(0.2, 0.2), At(0.8, 0.8));
        views.push_back(plot->m_view);
    }
    EXPECT_EQ(plot->GetZoomStackSize(), 3);
    view->ZoomOut();
    ExpectView(plot->m_view, views[2]);
    view->popup = I::IdZoomOut; // the host chooses the command itself: no menu is tracked
    Script().RightClick(view->m_hWnd, At(0.5, 0.5));
    Pump();
    ExpectView(plot->m_view, views[1]);
    EXPECT_TRUE(MenusShown().empty());
    view->FullView();
    ExpectView(plot->m_view, views[0]);
    EXPECT_EQ(plot->GetZoomStackSize(), 0);
    // Back to letting the view show its own menu; otherwise the next right click would run the
    // zoom-out command again.
    view->popup = -1;
    Script().RightClick(view->m_hWnd, At(0.5, 0.5));
    Pump();
    EXPECT_TRUE(view->zoomOutState & MF_GRAYED) << "nothing to go back to";
    EXPECT_EQ(view->log.back(), "menu");
}

TEST_F(PlotView2DTest, ARefusedZoomLeavesTheStackAndTheHostAlone) {
    const FRect before = plot->m_view;
    FRect tiny(10.0, 50.0, 10.0 + 1e-9, 49.0);
    // Goes straight to ZoomIn with a range only 1e-9 wide, which no drag could produce; the drag
    // further down covers a band of no width.
    interactor().ZoomIn(tiny, 1);
    EXPECT_EQ(plot->GetZoomStackSize(), 0);
    EXPECT_TRUE(view->log.empty());
    ExpectView(plot->m_view, before);
    Drag(At(0.5, 0.5), At(0.5, 0.5) + CPoint(0, 40)); // no width at all
    EXPECT_EQ(plot->GetZoomStackSize(), 0);
    EXPECT_TRUE(view->log.empty());
}

TEST_F(PlotView2DTest, ScrollBarsFollowTheViewAndMoveIt) {
    FRect zoom = plot->m_fullView;
    zoom.left = 25.0;
    zoom.right = 50.0;
    interactor().ZoomIn(zoom, 1);
    Pump();
    auto* bottom = static_cast<CScrollBar*>(view->GetDlgItem(I::BottomBarId));
    ASSERT_NE(bottom, nullptr);
    EXPECT_TRUE(bottom->IsWindowVisible());
    // The position is the left edge over the free travel, on a scale of 1000: 25 / (100 - 25)
    // gives 333.
    EXPECT_EQ(bottom->GetScrollPos(), 333);
    view->log.clear();
    view->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 333), (LPARAM)bottom->m_hWnd);
    // The same sum backwards: 0.333 * 75 = 24.975, and the view keeps its width of 25. The
    // rounding to whole positions is why the edge does not come back to 25.0.
    EXPECT_NEAR(plot->m_view.left, 24.975, 1e-9);
    EXPECT_NEAR(plot->m_view.right, 49.975, 1e-9);
    EXPECT_EQ(view->log, std::vector<std::string>{"update 4"});
    // Only the plot area is to be painted again after a step.
    CRect update;
    // Read before any Pump, since a paint would empty the update region.
    view->GetUpdateRect(&update);
    EXPECT_EQ(update, Area());

    view->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 1000), (LPARAM)bottom->m_hWnd);
    EXPECT_NEAR(plot->m_view.right, 100.0, 1e-9);
    view->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), (LPARAM)bottom->m_hWnd);
    // One more step to the left at position 0 must neither go below it nor move the view.
    view->SendMessage(WM_HSCROLL, SB_LINELEFT, (LPARAM)bottom->m_hWnd);
    EXPECT_EQ(bottom->GetScrollPos(), 0);
    EXPECT_NEAR(plot->m_view.left, 0.0, 1e-9);
    view->SendMessage(WM_HSCROLL, SB_PAGERIGHT, (LPARAM)bottom->m_hWnd);
    // A page is shorter than the view: 251 of 1000 over a travel of 75 is about 18.8 against a
    // width of 25, so neighbouring pages overlap.
    EXPECT_EQ(bottom->GetScrollPos(), 251);
    auto* above = static_cast<CScrollBar*>(view->GetDlgItem(I::TopBarId));
    EXPECT_EQ(above->GetScrollPos(), 251) << "the other bar along the axis follows the one moved";
    view->log.clear();
    view->SendMessage(WM_HSCROLL, SB_ENDSCROLL, (LPARAM)bottom->m_hWnd);
    EXPECT_EQ(view->log, std::vector<std::string>{"update 5"});
}

TEST_F(PlotView2DTest, AViewOfTheWholeRangeOrOfNoRangeDoesNotScroll) {
    auto* bottom = static_cast<CScrollBar*>(view->GetDlgItem(I::BottomBarId));
    // With the whole range in view there is no free travel to divide by, and the thumb rests in
    // the middle of the scale.
    EXPECT_EQ(bottom->GetScrollPos(), 500);
    const FRect before = plot->m_view;
    view->SendMessage(WM_HSCROLL, SB_PAGERIGHT, (LPARAM)bottom->m_hWnd);
    EXPECT_TRUE(view->log.empty());
    ExpectView(plot->m_view, before);

    // A full range of no extent: no NaN reaches a scroll position.
    plot->m_fullView = FRect(5.0, 1.0, 5.0, 0.0);
    // View and full range are now equal and have no width, so offset and travel are both 0, and 0
    // / 0 would give NaN.
    plot->m_view = plot->m_fullView;
    interactor().DrawHorizontalBars(1);
    EXPECT_EQ(bottom->GetScrollPos(), 500);
    view->SendMessage(WM_HSCROLL, SB_LINERIGHT, (LPARAM)bottom->m_hWnd);
    EXPECT_TRUE(view->log.empty());
}

TEST_F(PlotView2DTest, TheWheelAndASharedOrMissingBarScrollTheViewsOwnBars) {
    FRect zoom = plot->m_fullView;
    zoom.bottom = 20.0;
    zoom.top = 60.0;
    interactor().ZoomIn(zoom, 1);
    Pump();
    auto* left = static_cast<CScrollBar*>(view->GetDlgItem(I::LeftBarId));
    const int pos = left->GetScrollPos();
    view->log.clear();
    // One notch is 120 and travels in the high word; the cast cuts the negative value to 16 bits.
    // Bar positions grow downwards while the axis grows upwards, so the position rises as the top
    // of the view falls.
    view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)-120), 0);
    EXPECT_GT(left->GetScrollPos(), pos);
    auto* right = static_cast<CScrollBar*>(view->GetDlgItem(I::RightBarId));
    EXPECT_EQ(right->GetScrollPos(), left->GetScrollPos()) << "both vertical bars follow the wheel";
    EXPECT_LT(plot->m_view.top, 60.0) << "down the axis";
    EXPECT_EQ(view->log, std::vector<std::string>{"update 6"});

    // Switched off, the bars still scroll with the wheel.
    view->popup = I::IdScrollBars;
    // popup holds the command, so the right click switches the bars off without a menu being
    // shown.
    Script().RightClick(view->m_hWnd, At(0.5, 0.5));
    Pump();
    EXPECT_FALSE(left->IsWindowVisible());
    const double upper = plot->m_view.top;
    view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    EXPECT_GT(plot->m_view.top, upper);

    // A tab window passes on its own scroll bar, a frame none: the view's bar answers for both.
    CScrollBar shared;
    shared.Create(WS_CHILD | SBS_HORZ, CRect(0, 0, 100, 16), &*top, 59904);
    FRect wide = plot->m_fullView;
    wide.left = 0.0;
    // The view starts at the left end and takes half the range, which leaves room for both steps
    // to the right.
    wide.right = 50.0;
    interactor().ZoomIn(wide, 1);
    Pump();
    for (HWND bar : {shared.m_hWnd, HWND(nullptr)}) {
        const double before = plot->m_view.left;
        view->SendMessage(WM_HSCROLL, SB_LINERIGHT, (LPARAM)bar);
        EXPECT_GT(plot->m_view.left, before);
    }
}

TEST_F(PlotView2DTest, AClickOnACurvePicksItAndStartsNoBand) {
    // B is made from the same values as A under another name, and the pick is expected to go to A,
    // the one added first.
    plot->AddGrob(MakePeakCurve(0.0, 100.0, 1001, "B"), 1);
    Pump();
    view->log.clear();
    Script().Click(view->m_hWnd, ClientOf(FPoint(50.0, 110.0)));
    Pump();
    EXPECT_EQ(view->log, std::vector<std::string>{"picked A"});
    EXPECT_EQ(plot->GetZoomStackSize(), 0);

    view->log.clear();
    Script().RightClick(view->m_hWnd, ClientOf(FPoint(20.0, 10.0)));
    Pump();
    // Stops the test here if nothing was logged, because front() on an empty vector is undefined.
    ASSERT_FALSE(view->log.empty());
    EXPECT_EQ(view->log.front(), "picked A") << "a right click picks too, before the menu";

    // No zooming: a click on the empty plot does nothing.
    plot->m_features |= PlotDrawable2D::NoZoomTracker;
    view->log.clear();
    Drag(At(0.2, 0.2), At(0.6, 0.6));
    EXPECT_TRUE(view->log.empty());
    EXPECT_EQ(plot->GetZoomStackSize(), 0);
}

TEST_F(PlotView2DTest, TheReadOutFollowsTheMouseWithoutARepaint) {
    Script().MouseMove(view->m_hWnd, At(0.5, 0.5));
    Pump();
    EXPECT_GT(interactor().ReadoutWidth(), 0);
    CRect update;
    // FALSE means that no part of the window waits for a paint after the move, although the
    // read-out has a width by now.
    EXPECT_FALSE(view->GetUpdateRect(&update));
    // This point lies outside the plot area, where there is no position to read.
    Script().MouseMove(view->m_hWnd, CPoint(2, 2));
    Pump();
    EXPECT_EQ(interactor().ReadoutWidth(), 0);
}

TEST_F(PlotView2DTest, TheReadOutShowsTheAxesThatAreNotAutomatic) {
    plot->m_bottomTitle = "min";
    plot->m_leftTitle = "mAU";
    auto text = [&] {
        const CPoint centre = plot->m_plotArea.CenterPoint();
        {
            CClientDC dc(view);
            MDrawable::OnPrepareDC(&dc);
            interactor().DrawXYCoord(&dc, centre, 0); // nothing shown before
        }
        MetafileCapture capture;
        // The capture needs the same preparation as the window's DC, because the centre point is
        // in logical units.
        MDrawable::OnPrepareDC(&capture.dc());
        interactor().DrawXYCoord(&capture.dc(), centre, 1);
        std::string line;
        // The text may be spread over several records, so they are joined before the search.
        for (const EmfRec& r : OfType(capture.Finish(), EMR_EXTTEXTOUTW))
            line += r.Text();
        return line;
    };
    const std::string both = text();
    // The comma after the unit shows that the x part is followed by another one, not just that the
    // title occurs.
    EXPECT_NE(both.find(" min, "), std::string::npos) << both;
    EXPECT_NE(both.find(" mAU"), std::string::npos) << both;
    // The plot reads the definition afresh, so the flag takes the x part out of the next read-out
    // without a new layout.
    def.m_xIndividual = 1;
    const std::string yOnly = text();
    EXPECT_EQ(yOnly.find("min"), std::string::npos) << yOnly;
    EXPECT_NE(yOnly.find(" mAU"), std::string::npos) << yOnly;
}

TEST_F(PlotView2DTest, TheMenuShowsItsStateAndRunsTheChosenCommand) {
    // A zoom has to come first, or the zoom-out item would be grayed as it is at the full view.
    Drag(At(0.2, 0.2), At(0.8, 0.8));
    // Queued before the click, because the menu waits for its choice while the click is being
    // handled.
    ScriptMenuCommand(I::IdFullView);
    Script().RightClick(view->m_hWnd, At(0.5, 0.5));
    Pump();
    EXPECT_EQ(plot->GetZoomStackSize(), 0);
    EXPECT_FALSE(view->zoomOutState & MF_GRAYED);
    EXPECT_TRUE(view->scrollBarsState & MF_CHECKED);
    ASSERT_EQ(MenusShown().size(), 1u);
    EXPECT_EQ(MenusShown()[0].owner, view->m_hWnd);
    EXPECT_EQ(view->log, (std::vector<std::string>{"update 1", "rbutton", "menu", "update 3"}));

    // The scroll-bar command twice gives every bit back.
    const long features = plot->m_features;
    for (int i = 0; i < 2; ++i) {
        ScriptMenuCommand(I::IdScrollBars);
        Script().RightClick(view->m_hWnd, At(0.5, 0.5));
        Pump();
        // Compared without the scroll bar bits, which the first of the two commands does change;
        // the full comparison follows after the second.
        EXPECT_EQ(plot->m_features & ~plot->m_scrollBarMask, features & ~plot->m_scrollBarMask);
    }
    EXPECT_EQ(plot->m_features, features);

    // A host answer that is no command does nothing.
    view->rbutton = 9999;
    view->log.clear();
    Script().RightClick(view->m_hWnd, At(0.5, 0.5));
    Pump();
    EXPECT_EQ(view->log, std::vector<std::string>{"rbutton"});
}

TEST_F(PlotView2DTest, TheCopyCommandLeavesThePlotOnTheClipboard) {
    view->rbutton = I::IdCopy; // the host picks copy: no menu
    Script().RightClick(view->m_hWnd, At(0.5, 0.5));
    Pump();
    EXPECT_TRUE(MenusShown().empty());
    top->DestroyWindow(); // the plot goes, its picture stays
    COleDataObject data;
    ASSERT_TRUE(data.AttachClipboard());
    STGMEDIUM emf;
    ASSERT_TRUE(data.GetData(CF_ENHMETAFILE, &emf));
    EXPECT_GT(LongestPolyline(emf.hEnhMetaFile), 10);
    ReleaseStgMedium(&emf);
    EXPECT_TRUE(data.IsDataAvailable(CF_METAFILEPICT));
}

TEST_F(PlotView2DTest, OwnerMessagesTakeTheViewOrTheFullRangeIntoTheDefinition) {
    FRect zoom = plot->m_fullView;
    zoom.left = 30.0;
    zoom.right = 40.0;
    interactor().ZoomIn(zoom, 1);
    DrawDef2D edited;
    EXPECT_EQ(view->SendMessage(WM_USER + 3, 0, (LPARAM)&edited), 0);
    EXPECT_DOUBLE_EQ(edited.m_limits.left, 30.0);
    EXPECT_DOUBLE_EQ(edited.m_limits.right, 40.0);
    Grob notADefinition;
    // lParam carries an untyped pointer, so the view has to find out for itself that this object
    // is no definition. Only the answer of 0 is checked.
    EXPECT_EQ(view->SendMessage(WM_USER + 3, 0, (LPARAM)&notADefinition), 0);

    EXPECT_EQ(view->OnChangeNormalization(0, (LPARAM)&edited), 0);
    EXPECT_DOUBLE_EQ(edited.m_limits.left, plot->m_fullView.left);
    EXPECT_DOUBLE_EQ(edited.m_limits.right, plot->m_fullView.right);
}

TEST_F(PlotView2DTest, AppliedPropertiesTakeEffectAndTellTheHost) {
    // A copy is edited, as a properties dialog would do, so the checks on def show that the values
    // were carried over into the plot's own definition.
    DrawDef2D edited = def;
    edited.m_title = "Edited";
    edited.m_backColor = RGB(1, 2, 3);
    interactor().UpdateProperties(&edited);
    EXPECT_EQ(def.m_title, CString("Edited"));
    EXPECT_EQ(def.m_backColor, RGB(1, 2, 3));
    EXPECT_EQ(view->log, std::vector<std::string>{"properties"});
    Grob other;
    // With nothing to apply the host is not told either, so the log keeps its single entry.
    interactor().UpdateProperties(nullptr);
    EXPECT_EQ(view->log.size(), 1u);
}

TEST_F(PlotView2DTest, PrintingWritesAPdfAndLeavesTheDefinitionAsItWas) {
    const std::filesystem::path pdf =
        std::filesystem::temp_directory_path() / ("zvr-plot-print-" + std::to_string(::getpid()) + ".pdf");
    // All four pairs of starting flags are tried, so that setting fixed values after printing
    // instead of the former ones would fail. m_printNoFill is on because it makes printing deal
    // with the fills.
    for (int back : {0, 1})
        for (int area : {0, 1}) {
            // A file left by the round before would let the check for the PDF mark pass even if
            // nothing were printed.
            std::filesystem::remove(pdf);
            def.m_printNoFill = 1;
            def.m_noBackFill = back;
            def.m_noAreaFill = area;
            const CRect bounds = plot->m_boundingRect;
            ASSERT_TRUE(view->PrintToFile(pdf.c_str()));
            std::ifstream in(pdf, std::ios::binary);
            // Four of the five bytes are read, so the last one stays zero and ends the string for
            // the comparison.
            char magic[5] = {};
            in.read(magic, 4);
            EXPECT_STREQ(magic, "%PDF");
            EXPECT_EQ(def.m_noBackFill, back);
            EXPECT_EQ(def.m_noAreaFill, area);
            EXPECT_EQ(plot->m_boundingRect, bounds) << "the screen layout comes back";
        }
    // The menu's print command prints to the chosen print file.
    std::filesystem::remove(pdf);
    CPrintJob::SetPrintFile(pdf.c_str());
    view->rbutton = I::IdPrint;
    Script().RightClick(view->m_hWnd, At(0.5, 0.5));
    Pump();
    EXPECT_TRUE(std::filesystem::exists(pdf));
    std::filesystem::remove(pdf);
    // The folder does not exist, so the print file cannot be created and the call has to report
    // that.
    EXPECT_FALSE(view->PrintToFile("/nonexistent-folder/plot.pdf"));
}

TEST_F(PlotView2DTest, StackedPanesAnswerTheMouseAndAMouseBeforeThePaintIsHarmless) {
    view->DestroyWindow();
    def.m_multiCurve = 1;
    plot = new PlotDrawable2D(&def);
    plot->AddGrob(MakePeakCurve(0.0, 100.0, 1001, "A"), 1);
    plot->AddGrob(MakePeakCurve(0.0, 100.0, 1001, "B"), 1);
    plot->AddGrob(MakePeakCurve(0.0, 100.0, 1001, "C"), 1);
    view = new TestView(plot);
    ASSERT_TRUE(
        view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), &*top, AFX_IDW_PANE_FIRST));
    // Nothing painted yet: no panes.
    view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(400, 250));
    // SendMessage calls the window procedure at once, so no paint comes in between as it could
    // with Pump. Not even the host's right-button callback is expected in the log.
    view->SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(400, 250));
    EXPECT_TRUE(view->log.empty());
}

// A pane lends its own area and ranges to the read-out, the pick and the band; the plot's view state stays
// as it was until a band zooms, and then the zoom is the pane's.
TEST_F(PlotView2DTest, AStackedPaneLendsItsRangesToTheMouseAndKeepsThePlotsViewWhole) {
    view->DestroyWindow();
    def.m_multiCurve = 1;
    plot = new PlotDrawable2D(&def);
    for (const char* name : {"A", "B", "C"})
        plot->AddGrob(MakePeakCurve(0.0, 100.0, 1001, name), 1);
    view = new TestView(plot);
    ASSERT_TRUE(
        view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), &*top, AFX_IDW_PANE_FIRST));
    Pump();
    // Stops the test if the paint gave another number of panes, because the second one is used by
    // its index below.
    ASSERT_EQ(plot->m_subPlots.size(), 3u);
    // Taken after the paint, so that any difference from it can only come from the mouse.
    const PlotViewState before = plot->GetViewState();
    const CString title = plot->m_leftTitle;
    const CRect pane = ToClient(*view, plot->m_subPlots[1].m_area);
    Script().MouseMove(view->m_hWnd, pane.CenterPoint());
    Pump();
    view->SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(pane.CenterPoint().x, pane.CenterPoint().y));
    const PlotViewState after = plot->GetViewState();
    EXPECT_EQ(after.plotArea, before.plotArea);
    EXPECT_TRUE(after.view == before.view);
    EXPECT_TRUE(after.fullView == before.fullView);
    EXPECT_EQ(after.zoomDepth, 0);
    EXPECT_EQ(plot->m_leftTitle, title);

    // From a quarter to three quarters of the pane, so that both corners of the band lie in the
    // same pane.
    Drag(CPoint(pane.left + pane.Width() / 4, pane.top + pane.Height() / 4),
         CPoint(pane.left + pane.Width() * 3 / 4, pane.top + pane.Height() * 3 / 4));
    Pump();
    EXPECT_EQ(plot->GetZoomStackSize(), 1);
    const FRect zoomed = plot->GetViewState().view;
    EXPECT_GT(zoomed.left, before.view.left);
    EXPECT_LT(zoomed.right, before.view.right);
}

TEST_F(PlotView2DTest, ThePlotDragsOutAsAFileAMetafileAndText) {
    CWnd elsewhere;
    ASSERT_TRUE(elsewhere.CreateEx(0, AfxDefaultWindowClass(), "Elsewhere", WS_POPUP | WS_VISIBLE,
                                   CRect(900, 0, 1200, 300), nullptr, 0));
    DropRecorder target;
    ASSERT_TRUE(target.Register(&elsewhere));
    // Queued before DoDragDrop, which keeps control until the scripted release drops the data on
    // the other window.
    Script().MouseMove(elsewhere.m_hWnd, {50, 50}).Release(elsewhere.m_hWnd, {60, 60});
    interactor().DoDragDrop(1);
    ASSERT_EQ(target.files.size(), 1u);
    EXPECT_EQ(std::filesystem::path(target.files[0]).filename(), "zvrplot.emf");
    EXPECT_GT(target.points, 10);
    EXPECT_TRUE(target.hasText);
    // The drop target is withdrawn while its window still exists.
    target.Revoke();
    elsewhere.DestroyWindow();
}

TEST_F(PlotView2DTest, AScrollStepRepaintsThePlotAreaAsAWholeRepaintWould) {
    FRect zoom = plot->m_fullView;
    zoom.left = 40.0;
    zoom.right = 60.0;
    interactor().ZoomIn(zoom, 1);
    Pump();
    auto pixels = [&] {
        const CRect area = Area();
        CClientDC dc(view);
        std::vector<COLORREF> out;
        // Every second pixel in both directions is compared, a quarter of the area.
        for (int y = area.top; y < area.bottom; y += 2)
            for (int x = area.left; x < area.right; x += 2)
                out.push_back(dc.GetPixel(x, y));
        return out;
    };
    auto* bottom = view->GetDlgItem(I::BottomBarId);
    // Nothing is painted between the three steps, so the moved picture and the parts still to be
    // painted have to add up over all of them.
    for (int step = 0; step < 3; ++step)
        view->SendMessage(WM_HSCROLL, SB_LINERIGHT, (LPARAM)bottom->m_hWnd);
    view->UpdateWindow();
    const std::vector<COLORREF> stepped = pixels();
    // Marks the whole window, so that the second picture owes nothing to the scrolling.
    view->Invalidate(TRUE);
    view->UpdateWindow();
    EXPECT_EQ(stepped, pixels());
}
