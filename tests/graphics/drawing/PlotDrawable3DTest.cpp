// PlotDrawable3D: view settings from the definition, the data box, the hot spot and the
// angle dragged from it, the box drawing behind the object with the three titles, and copies of the owned
// object.
#include "graphics/drawing/PlotDrawable3D.h"
#include "graphics/maps/Wireframe.h"
#include "platform/datamodel/definitions/plots/Def3D.h"
#include "platform/framework/types/Missing.h"
#include "tests/graphics/support/Grid3D.h"
#include "tests/graphics/support/MetafileRecords.h"

#include <gtest/gtest.h>

using zvr::test::AsMovesAndLines;
using zvr::test::EmfRec;
using zvr::test::Grid;
using zvr::test::GridChrom;
using zvr::test::MetafileCapture;
using zvr::test::OfType;

namespace {

TEST(PlotDrawable3DTest, ViewSettingsComeFromTheDefinition) {
    struct Case {
        double angle, depth;
        int zDirection;
        double fx, fy;
        BYTE depthLeft, zMaxFront;
    };
    const Case cases[] = {
        {0, 30, 0, 1.0, 0.7, 0, 1},
        {30, 0, 1, 0.6666666666666667, 1.0, 0, 0},
        {-30, 50, 0, 0.6666666666666667, 0.5, 1, 1},
    };
    for (const Case& c : cases) {
        Def3D def;
        def.m_viewAngle = c.angle;
        def.m_depthPct = c.depth;
        def.m_zDirection = c.zDirection;
        PlotDrawable3D plot;
        plot.SetDrawDef(&def, 0);
        EXPECT_DOUBLE_EQ(plot.frontFx, c.fx) << c.angle;
        EXPECT_DOUBLE_EQ(plot.frontFy, c.fy) << c.angle;
        EXPECT_EQ(plot.depthLeft, c.depthLeft) << c.angle;
        EXPECT_EQ(plot.zMaxFront, c.zMaxFront) << c.angle;
    }
}

TEST(PlotDrawable3DTest, BoxFromTheLimitsOrTheObject) {
    Def3D def;
    PlotDrawable3D plot;
    plot.SetDrawDef(&def, 0); // automatic limits without an object: the default box
    EXPECT_EQ(plot.box, FRect3D(0, 1, 1, 0, 190, 800));
    def.m_limits3D = FRect3D(1, 9, 5, 2, 300, 400);
    plot.SetDrawDef(&def, 0);
    EXPECT_EQ(plot.fullBox, FRect3D(1, 9, 5, 2, 300, 400));
    GridChrom<Chrom3DPDA> chrom(Grid(
        4, 3, [](int i, int j) { return i + j; }, 2.0, 1.0, 250.0, 50.0));
    auto* w = new Wireframe;
    w->SetChrom(&chrom, &def);
    def.m_limits3D = FRect3D(kMissing, 20, kMissing, 0, kMissing, kMissing);
    plot.SetGrob(w, 1);
    EXPECT_EQ(plot.box, FRect3D(2, 20, 5, 0, 250, 350));
}

TEST(PlotDrawable3DTest, HotSpotAndTheAngleDraggedFromIt) {
    PlotDrawable3D plot;
    plot.deviceRect = CRect(0, 0, 1000, 800);
    plot.frontFx = 0.6;
    plot.ComputeHotSpot();
    EXPECT_EQ(plot.hotSpot, CPoint(300, 800 - 560));
    plot.depthLeft = 1;
    plot.ComputeHotSpot();
    EXPECT_EQ(plot.hotSpot, CPoint(1000 - 300, 240));
    plot.hotSpot = CPoint(200, 400); // the left half
    plot.ComputeAngle();
    EXPECT_EQ(plot.depthLeft, 0);
    EXPECT_DOUBLE_EQ(plot.frontFx, 0.4);
    EXPECT_DOUBLE_EQ(plot.frontFy, 0.5);
    plot.hotSpot = CPoint(800, 600); // past the middle
    plot.ComputeAngle();
    EXPECT_EQ(plot.depthLeft, 1);
    EXPECT_DOUBLE_EQ(plot.frontFx, 0.4);
    EXPECT_DOUBLE_EQ(plot.frontFy, 0.25);
}

TEST(PlotDrawable3DTest, DrawsTheBoxAxesObjectAndHandle) {
    Def3D def;
    def.m_viewAngle = 45; // front face half the width
    def.m_depthPct = 50;
    GridChrom<Chrom3DPDA> chrom(Grid(40, 30, [](int i, int j) { return (i - 20) * (i - 20) + j; }));
    PlotDrawable3D plot;
    plot.SetDrawDef(&def, 0);
    auto* w = new Wireframe;
    w->SetChrom(&chrom, &def);
    plot.SetGrob(w, 1);
    plot.xTitle = "Time";
    plot.yTitle = "Absorbance";
    plot.zTitle = "Wavelength (nm)";
    MetafileCapture capture;
    plot.SetBoundingRect(CRect(0, 0, 6000, 4000), &capture.dc());
    plot.Draw(&capture.dc());
    const std::vector<EmfRec> records = capture.Finish();
    const CRect& r = plot.deviceRect;
    // the silhouette filled in the plot-area colour
    const std::vector<EmfRec> polygons = OfType(records, EMR_POLYGON16);
    ASSERT_FALSE(polygons.empty());
    const std::vector<POINT> silhouette = polygons[0].Points();
    ASSERT_EQ(silhouette.size(), 6u);
    EXPECT_EQ(silhouette[0].x, r.right - r.Width() / 2);
    EXPECT_EQ(silhouette[0].y, r.top);
    // the handle: the circle of radius 40 around the middle of the front face's top edge
    const std::vector<EmfRec> ellipses = OfType(records, EMR_ELLIPSE);
    ASSERT_EQ(ellipses.size(), 1u);
    EXPECT_EQ(ellipses[0].I32(8), r.left + r.Width() / 2 / 2 - 40);
    EXPECT_EQ(ellipses[0].I32(12), r.bottom - r.Height() / 2 - 40);
    // labels and both titles
    std::vector<std::string> texts;
    for (const EmfRec& t : OfType(records, EMR_EXTTEXTOUTW))
        texts.push_back(t.Text());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Time"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Absorbance"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Wavelength (nm)"), texts.end());
    EXPECT_GT(texts.size(), 8u);
    // The front edges go before the object, which hides them where it stands in front of them; the handle
    // goes last. The first piece of the front face's top edge ends short of the handle.
    auto first = [&records](auto is) {
        return std::find_if(records.begin(), records.end(), is) - records.begin();
    };
    const POINT edgeEnd{r.left + r.Width() / 2 / 2 - 40, r.bottom - r.Height() / 2};
    const auto edge = first([&](const EmfRec& e) {
        const std::vector<POINT> points = e.type == EMR_POLYLINE16 ? e.Points() : std::vector<POINT>{};
        const POINT end = e.type == EMR_LINETO ? e.Point() : points.size() == 2 ? points[1] : POINT{-1, -1};
        return end.x == edgeEnd.x && end.y == edgeEnd.y;
    });
    const auto object =
        first([](const EmfRec& e) { return e.type == EMR_POLYLINE16 && e.Points().size() > 2; });
    const auto handle = first([](const EmfRec& e) { return e.type == EMR_ELLIPSE; });
    ASSERT_LT(edge, static_cast<long>(records.size()));
    EXPECT_LT(edge, object);
    EXPECT_LT(object, handle);
}

// The wireframe's lines go out as polylines, connected ones in one: no run of line-tos is left for
// readers that keep only a run's first line, and the lines take fewer records than they have
// segments.
TEST(PlotDrawable3DTest, TheWireframeGoesOutAsPolylines) {
    constexpr int kScans = 40, kPoints = 30;
    Def3D def;
    GridChrom<Chrom3DPDA> chrom(Grid(kScans, kPoints, [](int i, int j) { return (i - 20) * (i - 20) + j; }));
    PlotDrawable3D plot;
    plot.SetDrawDef(&def, 0);
    auto* w = new Wireframe;
    w->SetChrom(&chrom, &def);
    plot.SetGrob(w, 1);
    MetafileCapture capture;
    plot.SetBoundingRect(CRect(0, 0, 6000, 4000), &capture.dc());
    plot.Draw(&capture.dc());
    const std::vector<EmfRec> records = capture.Finish();
    for (size_t i = 1; i < records.size(); ++i)
        EXPECT_FALSE(records[i - 1].type == EMR_LINETO && records[i].type == EMR_LINETO) << i;
    const size_t lines = OfType(records, EMR_POLYLINE16).size() + OfType(records, EMR_LINETO).size();
    const size_t segments = OfType(AsMovesAndLines(records), EMR_LINETO).size();
    EXPECT_GT(segments, size_t(kScans + kPoints));
    EXPECT_LT(lines, segments * 9 / 10);
}

TEST(PlotDrawable3DTest, CopiesDrawTheirOwnObject) {
    Def3D def;
    GridChrom<Chrom3DPDA> chrom(Grid(4, 3, [](int i, int j) { return i + j; }));
    auto* plot = new PlotDrawable3D;
    plot->SetDrawDef(&def, 0);
    auto* w = new Wireframe;
    w->SetChrom(&chrom, &def);
    plot->SetGrob(w, 1);
    PlotDrawable3D copy(*plot);
    PlotDrawable3D assigned;
    assigned = *plot;
    assigned = assigned;
    ASSERT_NE(copy.grob, nullptr);
    EXPECT_NE(copy.grob, plot->grob);
    EXPECT_NE(assigned.grob, plot->grob);
    delete plot;
    EXPECT_EQ(copy.grob->GetMinMax(def.m_limits3D), FRect3D(0, 5, 3, 0, 0, 2));
}

} // namespace
