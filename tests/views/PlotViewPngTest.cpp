// Pictures of the plot views after scripted input, for a person to look at: a zoomed chromatogram with its
// scroll bars and read-out, a stacked view and a 3-D view. Written to views-png/ in the working folder.
#include "views/plot/PlotView2D.h"
#include "views/plot/PlotView3D.h"

#include "graphics/drawing/PlotDrawable3D.h"
#include "graphics/maps/Wireframe.h"
#include "platform/datamodel/definitions/DrawDef2D.h"
#include "platform/datamodel/definitions/plots/Def3D.h"
#include "platform/datamodel/signals/Chrom3D.h"
#include "platform/win32/user/UserHooks.h"
#include "tests/graphics/support/Grid3D.h"
#include "tests/views/support/PlotViewSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using namespace zvr::test;
using namespace zvr::user;

namespace {

// Builds plots with known curves, moves the mouse over them by script and saves the top window as
// a PNG. The two small view classes just take a drawable that the test has made, so the test keeps
// its pointer and can ask the plot for its areas. The order in each test is create, Pump, read
// positions, script input, Pump again, save: positions come from the plot once its window stands,
// and the picture shows the state after the last Pump.
class View2D : public PlotView2D {
public:
    explicit View2D(PlotDrawable2D* drawable) { m_drawable = drawable; }
};

class View3D : public PlotView3D {
public:
    explicit View3D(PlotDrawable3D* drawable) { m_drawable = drawable; }
};

std::string PngPath(const char* name) {
    // An existing folder is no error here, so the tests may call this in turn.
    std::filesystem::create_directories("views-png");
    return (std::filesystem::path("views-png") / name).string();
}

class PlotViewPngTest : public ::testing::Test {
protected:
    void SetUp() override { UseHostResources(); }
    void TearDown() override {
        top->DestroyWindow();
        ResetForTest();
    }
    TopWindow top{1000, 600};
};

} // namespace

TEST_F(PlotViewPngTest, AZoomedChromatogramWithScrollBarsAndReadOut) {
    TestChrom chrom(1'000'000, 30.0, 12);
    DrawDef2D def;
    def.m_xTitle = "Time (min)";
    def.m_title = "Zoomed chromatogram";
    auto* plot = new PlotDrawable2D(&def);
    plot->AddGrob(MakeChromGrob(&chrom, "Detector A"), 1);
    plot->m_leftTitle = "mAU";
    plot->m_features |= PlotDrawable2D::ScrollBarBits;
    auto* view = new View2D(plot);
    ASSERT_TRUE(
        view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 600), &*top, AFX_IDW_PANE_FIRST));
    Pump();
    const CRect area = ToClient(*view, plot->m_plotArea);
    // The shares are taken in client pixels, like the mouse input. Multiplying before dividing
    // keeps them in whole numbers: 900 * 3 / 10 is 270, where 3 / 10 first would give 0.
    const CPoint from(area.left + area.Width() * 3 / 10, area.top + area.Height() / 10);
    const CPoint to(area.left + area.Width() / 2, area.bottom - 5);
    Script().Press(view->m_hWnd, from).MouseMove(view->m_hWnd, to).Release(view->m_hWnd, to);
    // The move after the release, with no button down, brings up the read-out that ReadoutWidth
    // checks.
    Script().MouseMove(view->m_hWnd, area.CenterPoint());
    Pump();
    EXPECT_EQ(plot->GetZoomStackSize(), 1);
    EXPECT_GT(view->GetInteractor()->ReadoutWidth(), 0);
    EXPECT_TRUE(SaveWindowPng(top->m_hWnd, PngPath("chromatogram-zoomed.png")));
}

TEST_F(PlotViewPngTest, AStackedView) {
    DrawDef2D def;
    def.m_multiCurve = 1;
    def.m_xTitle = "Time (min)";
    auto* plot = new PlotDrawable2D(&def);
    plot->AddGrob(MakePeakCurve(0.0, 10.0, 2001, "UV 254 nm"), 1);
    plot->AddGrob(MakePeakCurve(0.0, 10.0, 2001, "UV 280 nm"), 1);
    plot->AddGrob(MakePeakCurve(0.0, 10.0, 2001, "Fluorescence"), 1);
    auto* view = new View2D(plot);
    ASSERT_TRUE(
        view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 600), &*top, AFX_IDW_PANE_FIRST));
    Pump();
    // A fatal check, because the next line reads the second of the sub-plots; three curves with
    // m_multiCurve set give three of them.
    ASSERT_EQ(plot->m_subPlots.size(), 3u);
    Script().MouseMove(view->m_hWnd, ToClient(*view, plot->m_subPlots[1].m_area).CenterPoint());
    Pump();
    EXPECT_TRUE(SaveWindowPng(top->m_hWnd, PngPath("stacked.png")));
}

TEST_F(PlotViewPngTest, A3DViewTurnedByItsHotSpot) {
    GridChrom<Chrom3DPDA> chrom(Grid(
        120, 60,
        [](int i, int j) {
            // A round peak of 1000 at i = 50, j = 25, with standard deviations of 8 in i and 10 in
            // j, and a ridge of 300 along i = 90 that is the same for every j.
            const double t = (i - 50) / 8.0, w = (j - 25) / 10.0;
            return 1000.0 * std::exp(-0.5 * (t * t + w * w)) +
                   300.0 * std::exp(-0.5 * ((i - 90) * (i - 90) / 30.0));
        },
        0.0, 0.1, 200.0, 5.0));
    Def3D def;
    auto* plot = new PlotDrawable3D;
    plot->SetDrawDef(&def, 0);
    auto* wireframe = new Wireframe;
    wireframe->SetChrom(&chrom, &def);
    plot->SetGrob(wireframe, 1);
    plot->xTitle = "Time (min)";
    plot->yTitle = "Absorbance";
    auto* view = new View3D(plot);
    ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 600), &*top, 1));
    Pump();
    const CPoint hot = ToClient(*view, CRect(plot->hotSpot, plot->hotSpot)).TopLeft();
    // The hot spot was read once, before the turn moves it, so press, move and release are
    // measured from one start.
    Script()
        .Press(view->m_hWnd, hot)
        .MouseMove(view->m_hWnd, hot + CPoint(60, 30))
        .Release(view->m_hWnd, hot + CPoint(60, 30));
    Pump();
    EXPECT_NE(def.m_viewAngle, 30.0);
    EXPECT_TRUE(SaveWindowPng(top->m_hWnd, PngPath("3d.png")));
}
