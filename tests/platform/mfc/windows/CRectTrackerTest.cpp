// The rubber-band tracker: its capture loop driven by scripted input, AdjustRect, inverting and cancelling.
#include "platform/mfc/windows/CRectTracker.h"
#include "platform/mfc/app/CWinApp.h"
#include "platform/mfc/drawing/CDC.h"
#include "platform/mfc/windows/CWnd.h"
#include "platform/win32/user/UserHooks.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zvr::user;

namespace {

// Holds the moving corner inside a box, as a plot holds the band inside its plot area, and records calls.
class BoxedTracker : public CRectTracker {
public:
    // Limits only right and bottom, which are the corner being dragged, and leaves the start point
    // alone. With the box (30, 30, 120, 100), a mouse at (190, 140) becomes (120, 100) and one at
    // (5, 140) becomes (30, 100).
    void AdjustRect(int handle, LPRECT rect) override {
        handles.push_back(handle);
        rect->right = std::min<LONG>(std::max<LONG>(rect->right, box.left), box.right);
        rect->bottom = std::min<LONG>(std::max<LONG>(rect->bottom, box.top), box.bottom);
    }
    // The default is larger than the test window, so nothing is limited until a test narrows it.
    CRect box{0, 0, 1000, 1000};
    std::vector<int> handles;
};

class CRectTrackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(wnd.CreateEx(0, AfxDefaultWindowClass(), "Plot", WS_POPUP | WS_VISIBLE,
                                 CRect(0, 0, 200, 150), nullptr, 0));
        wnd.SetFocus(); // Escape goes to the focus
    }
    // The window goes first, then the shared input state is reset so that leftovers cannot reach
    // the next test.
    void TearDown() override {
        wnd.DestroyWindow();
        ResetForTest();
    }
    // The pixels of a row of the client area, where a band from (50, 40) has its top edge.
    std::vector<COLORREF> Row(int y) {
        // The device context is borrowed for the reads and must be given back to the same window.
        // The 40 pixels from 50 to 89 cover the top edge of a band dragged to x = 90.
        CDC* dc = wnd.GetDC();
        std::vector<COLORREF> row;
        for (int x = 50; x < 90; ++x)
            row.push_back(dc->GetPixel(x, y));
        wnd.ReleaseDC(dc);
        return row;
    }

    CWnd wnd;
};

} // namespace

TEST_F(CRectTrackerTest, ABandFollowsTheMouseInEveryDirection) {
    struct Case {
        CPoint to;
        BOOL allowInvert;
        CRect expected;
        BOOL result;
    };
    // Expected rectangles are not normalised: the start stays in left and top, even when the mouse
    // ends above or to the left. Without inversion a side that would turn negative collapses to
    // zero, and the result is FALSE only when both do.
    const Case cases[] = {
        {{90, 70}, TRUE, {50, 40, 90, 70}, TRUE},   // down and right
        {{20, 10}, TRUE, {50, 40, 20, 10}, TRUE},   // up and left: inverted
        {{90, 10}, TRUE, {50, 40, 90, 10}, TRUE},   // up and right
        {{20, 70}, TRUE, {50, 40, 20, 70}, TRUE},   // down and left
        {{20, 10}, FALSE, {50, 40, 50, 40}, FALSE}, // cannot invert: nothing dragged
        {{20, 70}, FALSE, {50, 40, 50, 70}, TRUE},  // only the height is left
    };
    for (const Case& c : cases) {
        CRectTracker tracker;
        // The input is queued first because TrackRubberBand runs its own loop and returns only
        // when the drag has ended.
        Script().MouseMove(wnd.m_hWnd, {70, 60}).Release(wnd.m_hWnd, c.to);
        EXPECT_EQ(tracker.TrackRubberBand(&wnd, CPoint(50, 40), c.allowInvert), c.result);
        EXPECT_EQ(tracker.m_rect, c.expected) << c.to.x << "," << c.to.y;
        // The capture must be given up whether the drag succeeded or not.
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
    }
}

TEST_F(CRectTrackerTest, AdjustRectHoldsTheMovingCornerAndTheMinimumSizeHolds) {
    BoxedTracker tracker;
    tracker.box = CRect(30, 30, 120, 100);
    Script().MouseMove(wnd.m_hWnd, {190, 140}).Release(wnd.m_hWnd, {5, 140});
    EXPECT_TRUE(tracker.TrackRubberBand(&wnd, CPoint(60, 50)));
    EXPECT_EQ(tracker.m_rect, CRect(60, 50, 30, 100)) << "the start point is never moved";
    // The release moves the mouse there first: two moves and the release.
    EXPECT_EQ(tracker.handles, std::vector<int>(3, CRectTracker::hitBottomRight));

    CRectTracker sized;
    // The release gives a width of 3, which is widened to 10, so right becomes 60. The height is
    // -20, already longer than the minimum although inverted, so bottom stays 20.
    sized.m_sizeMin = CSize(10, 10);
    Script().Release(wnd.m_hWnd, {53, 20});
    EXPECT_TRUE(sized.TrackRubberBand(&wnd, CPoint(50, 40)));
    EXPECT_EQ(sized.m_rect, CRect(50, 40, 60, 20));
}

TEST_F(CRectTrackerTest, EscapeTheRightButtonALostCaptureOrAnEndedScriptCancel) {
    // A picture of the row before any band is drawn, for comparison after each way of cancelling.
    const std::vector<COLORREF> before = Row(40);
    const std::vector<std::function<void()>> cancels = {
        [&] {
            // The release after Escape must not turn the cancelled drag into a finished one.
            Script().MouseMove(wnd.m_hWnd, {90, 70}).Key(VK_ESCAPE).Release(wnd.m_hWnd, {90, 70});
        },
        [&] {
            Script().MouseMove(wnd.m_hWnd, {90, 70}).RightClick(wnd.m_hWnd, {90, 70});
        },
        [&] {
            // The capture is dropped from inside the loop, as when another window takes it. The
            // move that follows must not extend the band.
            Script()
                .MouseMove(wnd.m_hWnd, {90, 70})
                .Call([] { ReleaseCapture(); })
                .MouseMove(wnd.m_hWnd, {9, 7});
        },
        [&] {
            // No release follows, so the loop runs out of input and has to end as a cancel instead
            // of waiting.
            Script().MouseMove(wnd.m_hWnd, {90, 70});
        },
    };
    for (size_t i = 0; i < cancels.size(); ++i) {
        SCOPED_TRACE(i);
        cancels[i]();
        CRectTracker tracker;
        EXPECT_FALSE(tracker.TrackRubberBand(&wnd, CPoint(50, 40)));
        // Cancelling drops the dragged size and leaves an empty rectangle at the start point, not
        // the last band shown.
        EXPECT_EQ(tracker.m_rect, CRect(50, 40, 50, 40));
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
        EXPECT_EQ(Row(40), before) << "the band is taken off the screen";
        // A cancelled loop can stop before the script is used up. Remaining steps would otherwise
        // play at the start of the next case.
        Script().Clear();
    }
}

TEST_F(CRectTrackerTest, TheBandIsOnScreenWhileTrackingAndGoneAfter) {
    const std::vector<COLORREF> before = Row(40);
    // Starts as a copy of the earlier row, so the inequality below fails if the scripted call
    // never runs or no band is drawn.
    std::vector<COLORREF> during = before;
    // The call sits between the move and the release, the span in which the band is on screen. It
    // samples the row from inside the tracking loop.
    Script().MouseMove(wnd.m_hWnd, {90, 70}).Call([&] { during = Row(40); }).Release(wnd.m_hWnd, {90, 70});
    CRectTracker tracker;
    EXPECT_TRUE(tracker.TrackRubberBand(&wnd, CPoint(50, 40)));
    EXPECT_NE(during, before);
    EXPECT_EQ(Row(40), before);
}

TEST_F(CRectTrackerTest, AWindowlessBandTracksNothing) {
    CRectTracker tracker;
    // Without a window there is nothing to capture or draw on, so the call fails at once, yet the
    // rectangle is still set to the start point.
    EXPECT_FALSE(tracker.TrackRubberBand(nullptr, CPoint(5, 6)));
    EXPECT_EQ(tracker.m_rect, CRect(5, 6, 5, 6));
}
