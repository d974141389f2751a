// DCScope: what a drawing step changes goes back whole, however the step ends.
#include "platform/mfc/drawing/GdiSelection.h"
#include "tests/platform/mfc/drawing/MemoryDc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

namespace {

// The attributes a scope may change, as a memory DC holds them.
struct Attributes {
    HGDIOBJ pen, brush, font;
    COLORREF text, back;
    int mode, rop2;
    UINT align;
    CPoint origin;
    CRect clip;

    // Takes handles and not wrapper pointers, because a temporary wrapper may be replaced by
    // another one for the same object. The clip is kept as its bounding box, so two regions with
    // equal boxes compare as equal.
    static Attributes Of(CDC& dc) {
        CRect clip;
        dc.GetClipBox(&clip);
        return {dc.GetCurrentPen()->m_hObject,
                dc.GetCurrentBrush()->m_hObject,
                dc.GetCurrentFont()->m_hObject,
                dc.GetTextColor(),
                dc.GetBkColor(),
                dc.GetBkMode(),
                dc.GetROP2(),
                dc.GetTextAlign(),
                dc.GetWindowOrg(),
                clip};
    }
    bool operator==(const Attributes&) const = default;
};

// A memory DC and a font to select into it.
class Scope : public zvr::test::MemoryDc {
protected:
    void SetUp() override {
        // The base has to run first, as it creates the DC and selects the bitmap; gtest calls only
        // the most derived SetUp.
        MemoryDc::SetUp();
        std::strcpy(lf.lfFaceName, "Arial");
        lf.lfHeight = -12;
    }

    LOGFONT lf{};
};

} // namespace

TEST_F(Scope, EveryChangeGoesBackWhenTheStepThrows) {
    const Attributes before = Attributes::Of(dc);
    CPen red(PS_SOLID, 0, RGB(255, 0, 0));
    try {
        DCScope scope(&dc);
        // The clip below is changed on `dc` itself and not through the scope, so it is this save
        // that brings it back.
        scope.Save();
        dc.IntersectClipRect(2, 2, 8, 8);
        scope.Select(&red);
        scope.SelectStock(NULL_BRUSH);
        scope.Select(lf);
        scope.TextColor(RGB(0, 0, 255));
        scope.BkColor(RGB(0, 255, 0));
        scope.BkMode(TRANSPARENT);
        scope.TextAlign(TA_RIGHT | TA_BOTTOM);
        scope.ROP2(R2_NOT);
        scope.WindowOrg(CPoint(5, 7));
        // Without this check the test would also pass if none of the changes had taken effect.
        ASSERT_NE(Attributes::Of(dc), before);
        // Unwinding destroys the scope before the handler runs, so everything is back by the
        // comparison below.
        throw std::runtime_error("drawing failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(Attributes::Of(dc), before);
}

TEST_F(Scope, AnAttributeChangedTwiceGetsItsFirstValueBack) {
    const Attributes before = Attributes::Of(dc);
    // The pens are declared outside the block so that they outlive the scope, which still has to
    // take them out of the DC.
    CPen red(PS_SOLID, 0, RGB(255, 0, 0)), blue(PS_SOLID, 0, RGB(0, 0, 255));
    {
        DCScope scope(&dc);
        scope.Select(&red);
        scope.TextColor(RGB(1, 2, 3));
        // At this point the current pen is `red`. The scope must keep the pen it found at the
        // first Select, or the block would end with `red` selected.
        scope.Select(&blue);
        scope.TextColor(RGB(4, 5, 6));
    }
    EXPECT_EQ(Attributes::Of(dc), before);
}

TEST_F(Scope, RestoreGivesBackOnceAndForgetLeavesTheChanges) {
    const COLORREF original = dc.GetTextColor();
    {
        DCScope scope(&dc);
        scope.TextColor(RGB(1, 2, 3));
        scope.Restore();
        EXPECT_EQ(dc.GetTextColor(), original);
        dc.SetTextColor(RGB(7, 8, 9)); // not the scope's: it has nothing left to put back
    }
    EXPECT_EQ(dc.GetTextColor(), RGB(7, 8, 9));
    {
        // The colour is now (7, 8, 9) from the block above, so the final (1, 2, 3) can only mean
        // that Forget stopped the scope from putting it back.
        DCScope scope(&dc);
        scope.TextColor(RGB(1, 2, 3));
        scope.Forget();
    }
    EXPECT_EQ(dc.GetTextColor(), RGB(1, 2, 3));
}
