// Dynamic splitter: panes added and removed in row and column mode with the placeholder view when
// there is none, their ratios from ideal and from current sizes, proportional resizing, a bar dragged
// by the mouse, and the failures that must leave everything as it was.
#include "views/DynSplitterWnd.h"
#include "platform/mfc/windows/CFrameWnd.h"
#include "platform/win32/user/UserHooks.h"
#include "tests/views/support/PlotViewSupport.h"

#include <gtest/gtest.h>

using namespace zvr::user;
using zvr::test::Pump;

namespace dyn_splitter_test {

// Counts its initial updates, so a test can tell that adding a pane sends exactly one. The dynamic
// creation macros matter: a pane is handed to the splitter as a runtime class, which has to be
// able to make the object.
class PaneView : public CView {
    DECLARE_DYNCREATE(PaneView)
public:
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override { ++m_updates; }
    int m_updates = 0;
};
IMPLEMENT_DYNCREATE(PaneView, CView)

class OtherView : public PaneView {
    DECLARE_DYNCREATE(OtherView)
};
IMPLEMENT_DYNCREATE(OtherView, PaneView)

// No object can be made of this class.
class FixedView : public PaneView {
    // DECLARE_DYNAMIC gives a runtime class without a creation function, so adding this pane has
    // to fail while the class can still be used for lookups.
    DECLARE_DYNAMIC(FixedView)
};
IMPLEMENT_DYNAMIC(FixedView, PaneView)

// Opens the ideal sizes, which only the layout reads.
class Splitter : public DynSplitterWnd {
public:
    // Reads the row or column array by mode without a range check, so the index must stay below
    // InfoSize().
    int Ideal(int i) const { return (GetMode() == Rows ? m_pRowInfo : m_pColInfo)[i].nIdealSize; }
    // The rows or columns laid out, not the panes: an empty splitter still has one line, taken by
    // the placeholder, while GetPaneCount() is 0.
    int Lines() const { return GetMode() == Rows ? m_nRows : m_nCols; }
    int InfoSize() const { return GetMode() == Rows ? m_nMaxRows : m_nMaxCols; }
};

// The point is in client coordinates of the window and is turned into screen coordinates for the
// injection. Pumping at once lets the splitter handle each step before the test looks at it or
// sends the next.
void Mouse(CWnd* wnd, UINT message, CPoint point) {
    wnd->ClientToScreen(&point);
    InjectMouse(message, point);
    Pump();
}

class DynSplitterTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 500)));
    }
    // The splitter is a member and the frame is on the heap. The splitter's window goes first,
    // while its parent still exists; the frame needs no delete because an MFC frame window frees
    // itself when its window is destroyed.
    void TearDown() override {
        splitter.DestroyWindow();
        frame->DestroyWindow();
        ResetForTest();
    }
    // The default height of 414 is 400 pixels for panes plus two bars of 7, so panes of 100, 100
    // and 200 fit exactly.
    void Make(DynSplitterWnd::SplitterMode mode, int cx = 300, int cy = 414) {
        ASSERT_TRUE(splitter.Create(frame, nullptr, mode));
        splitter.MoveWindow(0, 0, cx, cy);
    }
    // The size counts along the splitter's direction: the height in row mode, the width in column
    // mode. The other dimension gets a nominal 10.
    CWnd* Add(CRuntimeClass* cls, int size) {
        const CSize initial = splitter.GetMode() == DynSplitterWnd::Rows ? CSize(10, size) : CSize(size, 10);
        return splitter.AddPane(cls, initial, TRUE);
    }
    // The size from the last layout, as opposed to Ideal(), which is what the next layout will aim
    // for.
    int Current(int index) {
        int current = 0, minimum = 0;
        splitter.GetPaneInfo(index, current, minimum);
        return current;
    }

    CFrameWnd* frame = nullptr;
    Splitter splitter;
};

} // namespace dyn_splitter_test

using namespace dyn_splitter_test;

TEST_F(DynSplitterTest, ThePlaceholderFillsAnEmptySplitter) {
    Make(DynSplitterWnd::Rows);
    EXPECT_EQ(splitter.GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    EXPECT_EQ(splitter.GetPaneCount(), 0);
    EXPECT_TRUE(splitter.IsDummyShown());
    ASSERT_NE(splitter.GetPane(0), nullptr);
    EXPECT_TRUE(splitter.GetPane(0)->IsKindOf(RUNTIME_CLASS(DummySplitterView)));
    EXPECT_EQ(frame->GetActiveView(), splitter.GetPane(0));
    // Lookup by class counts matches from 1, whereas GetPane(int) takes an index from 0.
    EXPECT_EQ(splitter.GetPane(RUNTIME_CLASS(CView), 1), nullptr) << "the placeholder is no pane";
}

TEST_F(DynSplitterTest, PanesGetRatiosFromTheirIdealSizesAndKeepThemWhenResized) {
    Make(DynSplitterWnd::Rows);
    auto* first = dynamic_cast<PaneView*>(Add(RUNTIME_CLASS(PaneView), 100));
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(splitter.IsDummyShown());
    EXPECT_EQ(first->m_updates, 1);
    EXPECT_EQ(first->GetDlgCtrlID(), splitter.IdFromRowCol(0, 0));
    ASSERT_NE(Add(RUNTIME_CLASS(OtherView), 100), nullptr);
    CWnd* third = Add(RUNTIME_CLASS(PaneView), 200);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->GetDlgCtrlID(), splitter.IdFromRowCol(2, 0));
    EXPECT_EQ(splitter.GetPaneCount(), 3);
    EXPECT_EQ(splitter.Lines(), 3);
    // 100, 100 and 200 out of 400. These quarters are exact in binary, so the doubles can be
    // compared with plain equality.
    EXPECT_EQ(splitter.GetRatios(), (std::vector<double>{0.25, 0.25, 0.5}));
    // Laid out in 414 pixels with two bars of 7: the last pane takes the rest.
    EXPECT_EQ(Current(0), 100);
    EXPECT_EQ(Current(1), 100);
    EXPECT_EQ(Current(2), 414 - 200 - 14);

    // A quarter of 90 is 22.5, cut to 22 for the first two panes. The last gets 90 - 44 = 46
    // instead of its own 45, so rounding loses no pixel. The bars are not deducted here.
    splitter.PropSize(300, 90);
    EXPECT_EQ(splitter.Ideal(0), 22);
    EXPECT_EQ(splitter.Ideal(1), 22);
    EXPECT_EQ(splitter.Ideal(2), 46);

    int index = -1;
    EXPECT_TRUE(splitter.IsChildPane(third, index));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(splitter.IsChildPane(frame, index));
    EXPECT_EQ(splitter.GetPane(RUNTIME_CLASS(PaneView), 2), splitter.GetPane(1))
        << "kinds include derived classes";
    EXPECT_EQ(splitter.GetPane(RUNTIME_CLASS(PaneView), 3), third);
    // Only the middle pane is an OtherView; the base class does not match a lookup for the derived
    // one.
    EXPECT_EQ(splitter.GetPane(RUNTIME_CLASS(OtherView), 2), nullptr);
}

TEST_F(DynSplitterTest, RemovedPanesCloseUpAndThePlaceholderComesBack) {
    Make(DynSplitterWnd::Rows);
    Add(RUNTIME_CLASS(PaneView), 100);
    CWnd* other = Add(RUNTIME_CLASS(OtherView), 100);
    CWnd* last = Add(RUNTIME_CLASS(PaneView), 200);
    // The pane about to be removed is made the active one, so that its removal has to pass the
    // activation on.
    splitter.SetActivePane(0, 0);
    ASSERT_EQ(frame->GetActiveView(), splitter.GetPane(0));

    // Both calls find no match, one because there is a single OtherView and the other because no
    // pane is of that class. Neither may disturb the three panes.
    EXPECT_FALSE(splitter.RemovePane(RUNTIME_CLASS(OtherView), 2));
    EXPECT_FALSE(splitter.RemovePane(RUNTIME_CLASS(FixedView), 1));
    EXPECT_EQ(splitter.GetPaneCount(), 3);

    EXPECT_TRUE(splitter.RemovePane(RUNTIME_CLASS(PaneView), 1));
    EXPECT_EQ(frame->GetActiveView(), other) << "the next pane became active";
    EXPECT_EQ(splitter.GetPane(0), other);
    EXPECT_EQ(splitter.GetPane(1), last);
    // Control ids encode the position, so the pane that was in row 2 must be renumbered for row 1.
    EXPECT_EQ(last->GetDlgCtrlID(), splitter.IdFromRowCol(1, 0));
    EXPECT_EQ(splitter.Lines(), 2);
    EXPECT_EQ(splitter.InfoSize(), 3) << "the information keeps its size";
    // Ratios now come from the current sizes in the client height.
    const auto& ratios = splitter.GetRatios();
    ASSERT_EQ(ratios.size(), 2u);
    // The divisor is the whole client height, bar included. The last ratio is the remainder up to
    // 1 and therefore also covers the 7 pixels of the bar.
    EXPECT_DOUBLE_EQ(ratios[0], Current(0) / 414.0);
    EXPECT_DOUBLE_EQ(ratios[0] + ratios[1], 1.0);

    // The last pane is taken first; with one left, the first match is the remaining pane.
    EXPECT_TRUE(splitter.RemovePane(RUNTIME_CLASS(CView), 2));
    EXPECT_TRUE(splitter.RemovePane(RUNTIME_CLASS(CView), 1));
    EXPECT_EQ(splitter.GetPaneCount(), 0);
    EXPECT_EQ(splitter.Lines(), 1);
    EXPECT_TRUE(splitter.IsDummyShown());
    EXPECT_TRUE(splitter.GetPane(0)->IsKindOf(RUNTIME_CLASS(DummySplitterView)));
}

TEST_F(DynSplitterTest, APaneThatCannotBeMadeChangesNothing) {
    Make(DynSplitterWnd::Rows);
    EXPECT_EQ(Add(RUNTIME_CLASS(FixedView), 50), nullptr);
    EXPECT_EQ(splitter.GetPaneCount(), 0);
    EXPECT_EQ(splitter.Lines(), 1);
    // Two entries exist even without a pane, which is why the two panes added below fit without
    // the arrays growing.
    EXPECT_EQ(splitter.InfoSize(), 2);
    EXPECT_TRUE(splitter.IsDummyShown());
    EXPECT_TRUE(splitter.GetPane(0)->IsKindOf(RUNTIME_CLASS(DummySplitterView)));

    Add(RUNTIME_CLASS(PaneView), 100);
    Add(RUNTIME_CLASS(PaneView), 300);
    EXPECT_EQ(Add(RUNTIME_CLASS(FixedView), 50), nullptr);
    EXPECT_EQ(splitter.GetPaneCount(), 2);
    EXPECT_EQ(splitter.InfoSize(), 2);
    // Ideal sizes of 100 and 300 give 0.25 and 0.75. If the failed pane's 50 had stayed in the
    // sum, the first ratio would be 100 / 450.
    EXPECT_EQ(splitter.Ideal(1), 300);
    EXPECT_EQ(splitter.GetRatios(), (std::vector<double>{0.25, 0.75}));
}

TEST_F(DynSplitterTest, ColumnsStandSideBySideAndADraggedBarSetsNewRatios) {
    // 407 is 100 + 7 + 300, so both panes get their ideal widths and the second starts at 107.
    Make(DynSplitterWnd::Columns, 407, 200);
    CWnd* left = Add(RUNTIME_CLASS(PaneView), 100);
    CWnd* right = Add(RUNTIME_CLASS(OtherView), 300);
    EXPECT_EQ(right->GetDlgCtrlID(), splitter.IdFromRowCol(0, 1));
    CRect leftRect, rightRect;
    left->GetWindowRect(&leftRect);
    right->GetWindowRect(&rightRect);
    splitter.ScreenToClient(&leftRect);
    splitter.ScreenToClient(&rightRect);
    EXPECT_EQ(leftRect.right, 100);
    EXPECT_EQ(rightRect.left, 107);
    EXPECT_EQ(rightRect.right, 407);
    EXPECT_EQ(rightRect.Height(), 200);

    // The user drags the bar from x 103 to 203; Escape during another drag changes nothing.
    Mouse(&splitter, WM_LBUTTONDOWN, CPoint(103, 50));
    EXPECT_TRUE(splitter.IsTracking());
    Mouse(&splitter, WM_MOUSEMOVE, CPoint(203, 60));
    Mouse(&splitter, WM_LBUTTONUP, CPoint(203, 60));
    EXPECT_FALSE(splitter.IsTracking());
    // The pane ends where the pointer was released. The bar began at 100 and was gripped at 103,
    // but that offset of 3 is not kept, so the width is 203 and not 200.
    EXPECT_EQ(Current(0), 203);
    ASSERT_EQ(splitter.GetRatios().size(), 2u);
    EXPECT_DOUBLE_EQ(splitter.GetRatios()[0], 203 / 407.0);

    // After the first drag the bar starts at 203, so 206 lies on it. The pointer then moves far to
    // the left, and only the cancelled drag keeps the width at 203.
    Mouse(&splitter, WM_LBUTTONDOWN, CPoint(206, 50));
    Mouse(&splitter, WM_MOUSEMOVE, CPoint(20, 60));
    splitter.SetFocus();
    splitter.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(splitter.IsTracking());
    EXPECT_EQ(Current(0), 203);
    EXPECT_DOUBLE_EQ(splitter.GetRatios()[0], 203 / 407.0);

    // The host's resizing: proportional ideal sizes, then the move.
    splitter.PropSize(814, 200);
    // The move lays the panes out from the ideal sizes, so PropSize has to come first. Doubling
    // the width from 407 to 814 doubles the first pane from 203 to 406.
    splitter.MoveWindow(0, 0, 814, 200);
    EXPECT_EQ(Current(0), 406);
}
