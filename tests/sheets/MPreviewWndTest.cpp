// The preview window: the drawable's extent scaled into the client area inside the edge with its proportions;
// where it would be too small to read, a plot laid out anew for the area and any other drawing shown as its
// page at print size, scrolled by the preview's bars; the signed extents of a rectangle upside down, and
// nothing drawn where there is no scale or no sheet.
#include "sheets/MPreviewWnd.h"

#include "platform/datamodel/definitions/DefShape.h"
#include "platform/datamodel/definitions/plots/DefChrom.h"
#include "platform/framework/ui/MDrawable.h"
#include "platform/mfc/drawing/CDC.h"
#include "platform/win32/gdi/SystemMetrics.h"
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
    DrawDef* def;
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
    DefLine line;
    DefChrom plot;
    const Case cases[] = {
        {"1000 by 500 into 207 by 107", &line, CRect(0, 0, 1000, 500), false, CSize(207, 107), true,
         CSize(1000, 500), CSize(192, 96)},
        {"offset rectangle", &line, CRect(250, -40, 1250, 460), false, CSize(207, 107), true,
         CSize(1000, 500), CSize(192, 96)},
        {"bottom above top", &line, CRect(0, 500, 1000, 0), false, CSize(120, 60), true, CSize(1000, -500),
         CSize(98, 49)},
        {"a plot into a small preview: laid out for the area at three quarters of its size", &plot,
         CRect(0, 0, 7500, 4200), false, CSize(240, 300), true, CSize(3181, 4014), CSize(229, 289)},
        {"a plot that keeps its size into a small preview: the whole, scaled down", &plot,
         CRect(0, 0, 7500, 4200), true, CSize(240, 300), true, CSize(7500, 4200), CSize(229, 128)},
        {"another drawing into a small preview: its page at print size, from its top left", &line,
         CRect(0, 0, 7500, 4200), false, CSize(240, 300), true, CSize(7500, 4200), CSize(720, 403)},
        {"no width", &line, CRect(10, 0, 10, 500), false, CSize(207, 107), false, {}, {}},
        {"no height", &line, CRect(0, 7, 1000, 7), false, CSize(207, 107), false, {}, {}},
        {"area too narrow", &line, CRect(0, 0, 1000, 500), false, CSize(11, 107), false, {}, {}},
        {"no client area", &line, CRect(0, 0, 1000, 500), false, CSize(0, 0), false, {}, {}},
    };
    for (const Case& c : cases) {
        MappedDrawable drawable;
        drawable.bounds = c.bounds;
        drawable.fixed = c.fixed;
        MPreviewSheet sheet("Line", nullptr, c.def, 0, &drawable);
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

// A page larger than the preview gets the bars it needs, which scroll it within its extent, as the wheel
// does; a plot in the same preview needs none.
TEST_F(MPreviewWndTest, APageLargerThanThePreviewScrollsByItsBarsAndTheWheel) {
    DefLine def;
    MappedDrawable drawable;
    drawable.bounds = CRect(0, 0, 7500, 4200); // 720 by 403 pixels
    MPreviewSheet sheet("Line", nullptr, &def, 0, &drawable);
    ASSERT_TRUE(sheet.Create());
    MPreviewWnd& preview = sheet.GetPreviewWnd();
    ASSERT_TRUE(
        preview.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, 0, 0, 240, 300, sheet.m_hWnd, nullptr));
    preview.UpdateWindow();
    ASSERT_TRUE(preview.GetStyle() & WS_HSCROLL);
    ASSERT_TRUE(preview.GetStyle() & WS_VSCROLL);
    // The area left beside the bars, 11 pixels less than the client area.
    const int shownAcross = 240 - GetSystemMetrics(SM_CXVSCROLL) - 11;
    const int shownDown = 300 - GetSystemMetrics(SM_CYHSCROLL) - 11;
    SCROLLINFO across{sizeof across, SIF_ALL, 0, 0, 0, 0, 0};
    preview.GetScrollInfo(SB_HORZ, &across);
    EXPECT_EQ(across.nMax, 719);
    EXPECT_EQ(across.nPage, static_cast<UINT>(shownAcross));
    const int right = 720 - shownAcross, bottom = 403 - shownDown;
    const struct {
        UINT message;
        WPARAM request;
        CPoint scrolled;
    } steps[] = {
        {WM_HSCROLL, SB_PAGEDOWN, {shownAcross, 0}},
        {WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 5000), {right, 0}},
        {WM_VSCROLL, SB_LINEDOWN, {right, 16}},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, 120), {right, 0}},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)-1200), {right, bottom}},
    };
    for (const auto& step : steps) {
        preview.SendMessage(step.message, step.request, 0);
        preview.UpdateWindow();
        EXPECT_EQ(preview.GetScrolled(), step.scrolled) << step.message << " " << step.request;
        EXPECT_EQ(drawable.viewportOrg, CPoint(5 - step.scrolled.x, 5 - step.scrolled.y));
    }

    // A plot is laid out for the preview: no bars.
    DefChrom plot;
    MPreviewSheet plotSheet("Plot", nullptr, &plot, 0, &drawable);
    ASSERT_TRUE(plotSheet.Create());
    MPreviewWnd& plotPreview = plotSheet.GetPreviewWnd();
    ASSERT_TRUE(plotPreview.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, 0, 0, 240, 300, plotSheet.m_hWnd,
                                     nullptr));
    plotPreview.UpdateWindow();
    EXPECT_FALSE(plotPreview.GetStyle() & (WS_HSCROLL | WS_VSCROLL));
    EXPECT_EQ(plotPreview.GetScrolled(), CPoint(0, 0));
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
