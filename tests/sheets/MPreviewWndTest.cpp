// The preview window: the drawable's extent scaled into the client area inside the edge with its proportions,
// laid out anew for the area where it would be too small to read, the signed extents of a rectangle upside
// down, and nothing drawn where there is no scale or no sheet.
#include "sheets/MPreviewWnd.h"

#include "platform/datamodel/definitions/DefShape.h"
#include "platform/framework/ui/MDrawable.h"
#include "platform/mfc/drawing/CDC.h"
#include "platform/win32/user/UserHooks.h"
#include "sheets/MPreviewSheet.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records the mapping it is drawn under.
class MappedDrawable : public MDrawable {
public:
    CRect bounds;
    int draws = 0;
    CSize windowExt, viewportExt;
    CPoint windowOrg, viewportOrg, topLeft;
    int mapMode = 0, bkMode = 0;

    bool fixed = false; // keeps its size, as a table does
    CRect laidOut, current;

    CRect GetBoundingRect() override { return current.IsRectNull() ? bounds : current; }
    int SetBoundingRect(const CRect& rect, CDC*) override {
        if (fixed)
            return 1;
        if (draws == 0)
            laidOut = rect;
        current = rect;
        return 1;
    }
    CDC* Draw(CDC* dc, DrawDef*) override {
        ++draws;
        windowExt = dc->GetWindowExt();
        viewportExt = dc->GetViewportExt();
        windowOrg = dc->GetWindowOrg();
        viewportOrg = dc->GetViewportOrg();
        mapMode = dc->GetMapMode();
        bkMode = dc->GetBkMode();
        topLeft = bounds.TopLeft();
        dc->LPtoDP(&topLeft);
        return dc;
    }
};

struct Case {
    const char* what;
    CRect bounds;
    bool fixed;
    CSize client;
    bool drawn;
    CSize windowExt; // the size the drawing is laid out for
    CSize viewportExt;
};

void PaintIn(CWnd& parent, const CSize& client) {
    MPreviewWnd preview;
    ASSERT_TRUE(preview.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, 0, 0, client.cx, client.cy,
                                 parent.m_hWnd, nullptr));
    preview.UpdateWindow();
    preview.DestroyWindow();
}

class MPreviewWndTest : public testing::Test {
protected:
    void TearDown() override { zvr::user::ResetForTest(); }
};

} // namespace

TEST_F(MPreviewWndTest, TheDrawingKeepsItsProportionsAndIsLaidOutAnewWhereItWouldNotRead) {
    // The area inside the edge is 11 pixels smaller than the client area; the screen has 96 pixels an inch
    // and the drawing's units are thousandths of an inch.
    const Case cases[] = {
        {"1000 by 500 into 207 by 107", CRect(0, 0, 1000, 500), false, CSize(207, 107), true,
         CSize(1000, 500), CSize(192, 96)},
        {"offset rectangle", CRect(250, -40, 1250, 460), false, CSize(207, 107), true, CSize(1000, 500),
         CSize(192, 96)},
        {"bottom above top", CRect(0, 500, 1000, 0), false, CSize(120, 60), true, CSize(1000, -500),
         CSize(98, 49)},
        {"a page into a small preview: laid out for the area at three quarters of its size",
         CRect(0, 0, 7500, 4200), false, CSize(240, 300), true, CSize(3181, 4014), CSize(229, 289)},
        {"a drawing that keeps its size into a small preview: the whole, scaled down",
         CRect(0, 0, 7500, 4200), true, CSize(240, 300), true, CSize(7500, 4200), CSize(229, 128)},
        {"no width", CRect(10, 0, 10, 500), false, CSize(207, 107), false, {}, {}},
        {"no height", CRect(0, 7, 1000, 7), false, CSize(207, 107), false, {}, {}},
        {"area too narrow", CRect(0, 0, 1000, 500), false, CSize(11, 107), false, {}, {}},
        {"no client area", CRect(0, 0, 1000, 500), false, CSize(0, 0), false, {}, {}},
    };
    DefLine def;
    for (const Case& c : cases) {
        MappedDrawable drawable;
        drawable.bounds = c.bounds;
        drawable.fixed = c.fixed;
        MPreviewSheet sheet("Line", nullptr, &def, 0, &drawable);
        ASSERT_TRUE(sheet.Create());
        PaintIn(sheet, c.client);
        ASSERT_EQ(drawable.draws, c.drawn ? 1 : 0) << c.what;
        if (!c.drawn)
            continue;
        EXPECT_EQ(drawable.mapMode, MM_ANISOTROPIC) << c.what;
        EXPECT_EQ(drawable.bkMode, TRANSPARENT) << c.what;
        EXPECT_EQ(drawable.windowExt, c.windowExt) << c.what << ": signed extents";
        const bool anew = c.windowExt != c.bounds.Size();
        EXPECT_EQ(drawable.laidOut, anew ? CRect(c.bounds.TopLeft(), c.windowExt) : CRect()) << c.what;
        EXPECT_EQ(drawable.GetBoundingRect(), c.bounds) << c.what << ": given back";
        EXPECT_EQ(drawable.windowOrg, c.bounds.TopLeft()) << c.what;
        EXPECT_EQ(drawable.viewportExt, c.viewportExt) << c.what;
        EXPECT_EQ(drawable.viewportOrg, CPoint(5, 5)) << c.what;
        EXPECT_EQ(drawable.topLeft, CPoint(5, 5)) << c.what;
    }
}

TEST_F(MPreviewWndTest, AParentThatIsNoPreviewSheetPaintsOnlyTheGround) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "host", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
    PaintIn(parent, CSize(207, 107)); // nothing to read a drawable from: no crash, nothing drawn
    parent.DestroyWindow();

    DefLine def;
    MPreviewSheet sheet("Line", nullptr, &def, 0, nullptr); // no drawable
    ASSERT_TRUE(sheet.Create());
    PaintIn(sheet, CSize(207, 107));
}
