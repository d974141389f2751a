// Grob3D and its leaves: the data box, the alternative cut-offs and band colours, the
// wireframe's bins, fill and slice order, and the LC/MS slices and sticks.
#include "graphics/drawing/Grob3D.h"
#include "graphics/maps/MSChrom3D.h"
#include "graphics/maps/Wireframe.h"
#include "platform/datamodel/definitions/plots/Def3D.h"
#include "platform/framework/types/Missing.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "tests/graphics/support/AutoRange.h"
#include "tests/graphics/support/Grid3D.h"
#include "tests/graphics/support/MetafileRecords.h"
#include "tests/graphics/support/RasterTarget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using zvr::test::AsMovesAndLines;
using zvr::test::EmfRec;
using zvr::test::Grid;
using zvr::test::GridChrom;
using zvr::test::MetafileCapture;
using zvr::test::OfType;

namespace {

using zvr::test::M;
const FRect3D kAuto(M, M, M, M, M, M);

// A wireframe whose level machinery a test can drive without drawing.
class Probe : public Wireframe {
public:
    void Use(DefContour* def) {
        definition = def;
        BuildAlternativeCutoffs(def);
    }
};

Def3D Levels(std::vector<double> cutoffs) {
    return zvr::test::LevelDef<Def3D>(std::move(cutoffs));
}

// The colours of the pens created, in order.
std::vector<COLORREF> PenColours(const std::vector<EmfRec>& records) {
    std::vector<COLORREF> colours;
    for (const EmfRec& r : Pens(records))
        colours.push_back(r.PenColour());
    return colours;
}

COLORREF LevelColour(const DefContour& def, int pen) {
    return def.m_levelPens[pen].lopnColor;
}

TEST(Grob3DTest, AlternativeCutoffsCollapseAtTheDataMinimum) {
    struct Case {
        double minimum;
        std::vector<double> list;
        int penOffset;
    };
    const Case cases[] = {
        {5.0, {0, 5, 6, 8, 10}, 9},       // k = 3
        {1.0, {0, 1, 2, 4, 6, 8, 10}, 7}, // below cut[1]: k = 1
        {9.0, {0, 9, 10}, 11},            // above cut[N]: k = N + 1
    };
    for (const Case& c : cases) {
        GridChrom<Chrom3DPDA> chrom(Grid(3, 3, [&](int i, int j) { return c.minimum + i + j; }));
        Def3D def = Levels({0, 2, 4, 6, 8, 10});
        Probe p;
        p.SetChrom(&chrom, nullptr);
        p.Use(&def);
        EXPECT_EQ(p.AltCutoffs(), c.list) << c.minimum;
        EXPECT_EQ(p.PenOffset(), c.penOffset) << c.minimum;
    }
}

// Data from 5 to 10 under the cut-offs 0, 2, 4, 6, 8, 10: the alternative list 0, 5, 6, 8, 10
// with pen offset 9; the band search starts at index 2.
class LevelTest : public testing::Test {
protected:
    void SetUp() override {
        p.SetChrom(&chrom, nullptr);
        p.Use(&def);
    }
    GridChrom<Chrom3DPDA> chrom{Grid(3, 3, [](int i, int j) { return 5.0 + 2.5 * (i + j) / 2; })};
    Def3D def = Levels({0, 2, 4, 6, 8, 10});
    Probe p;
};

TEST_F(LevelTest, BandSearchStaysInsideTheList) {
    const std::pair<double, int> cases[] = {{-1, 0}, {5.5, 1}, {6, 2}, {7, 2}, {8, 2}, {9, 3}, {11, 3}};
    for (auto [v, band] : cases)
        EXPECT_EQ(p.BandOf(v), band) << v;
}

TEST_F(LevelTest, SegmentIsCutAtEveryBoundaryFromItsHighEnd) {
    MetafileCapture capture;
    {
        MDC3D dc(&capture.dc(), CRect(0, 0, 100, 100), FRect3D(0, 10, 1, 0, 0, 1), 0, 1, 0, 0.9, 0.7);
        // drawn from the end with the higher value
        p.DrawColorSegments(&dc, CPoint(0, 350), CPoint(0, 0), 5.5, 9.0);
    }
    const std::vector<EmfRec> records = AsMovesAndLines(capture.Finish());
    EXPECT_EQ(PenColours(records),
              (std::vector<COLORREF>{LevelColour(def, 4), LevelColour(def, 3), LevelColour(def, 2)}));
    const std::vector<EmfRec> lines = OfType(records, EMR_LINETO);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(OfType(records, EMR_MOVETOEX)[0].Point().y, 0);
    EXPECT_EQ(lines[0].Point().y, 100); // t = 1 / 3.5 of 350
    EXPECT_EQ(lines[1].Point().y, 300); // t = 0.8 of the 250 left
    EXPECT_EQ(lines[2].Point().y, 350);
}

TEST_F(LevelTest, SegmentOutsideTheDataRangeOrBelowItsMinimum) {
    MetafileCapture capture;
    {
        MDC3D dc(&capture.dc(), CRect(0, 0, 100, 100), FRect3D(0, 10, 1, 0, 0, 1), 0, 1, 0, 0.9, 0.7);
        p.DrawColorSegments(&dc, CPoint(0, 0), CPoint(0, 10), 11.0, 12.0); // above: nothing
        p.DrawColorSegments(&dc, CPoint(0, 0), CPoint(0, 10), 1.0, 2.0);   // below: nothing
        // from 12 (clamped to 10) down to 0: stops at the data minimum 5
        p.DrawColorSegments(&dc, CPoint(0, 0), CPoint(0, 120), 12.0, 0.0);
    }
    const std::vector<EmfRec> records = AsMovesAndLines(capture.Finish());
    EXPECT_EQ(PenColours(records),
              (std::vector<COLORREF>{LevelColour(def, 4), LevelColour(def, 3), LevelColour(def, 2)}));
    const std::vector<EmfRec> lines = OfType(records, EMR_LINETO);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2].Point().y, 60); // 5 of the 10 from the top end
}

// With more bands than pens the colours never come round again: a segment down through every band
// starts in the highest pen and steps down through the others to the lowest.
TEST(Grob3DTest, TheHighestBandDrawsInTheHighestPen) {
    GridChrom<Chrom3DPDA> chrom(Grid(3, 3, [](int i, int j) { return 1.0 * (i + j); })); // 0 to 4
    Def3D def = Levels({0, 0.4, 0.8, 1.2, 1.6, 2, 2.4, 2.8, 3.2, 3.6, 4});               // ten bands
    Probe p;
    p.SetChrom(&chrom, nullptr);
    p.Use(&def);
    MetafileCapture capture;
    {
        MDC3D dc(&capture.dc(), CRect(0, 0, 100, 100), FRect3D(0, 4, 1, 0, 0, 1), 0, 1, 0, 0.9, 0.7);
        p.DrawColorSegments(&dc, CPoint(0, 0), CPoint(0, 1000), 4.0, 0.0);
    }
    std::vector<int> pens;
    for (COLORREF colour : PenColours(capture.Finish())) {
        int pen = 0;
        while (pen < DefContour::LevelPenCount && LevelColour(def, pen) != colour)
            ++pen;
        pens.push_back(pen);
    }
    ASSERT_FALSE(pens.empty());
    EXPECT_EQ(pens.front(), DefContour::LevelPenCount - 1);
    EXPECT_EQ(pens.back(), 0);
    EXPECT_TRUE(std::is_sorted(pens.rbegin(), pens.rend()));
}

// Band pens are kept between pieces: one edited in the definition meanwhile is made anew.
TEST_F(LevelTest, APenEditedBetweenPiecesDrawsInItsNewColour) {
    const COLORREF before = LevelColour(def, 4), after = RGB(1, 2, 3);
    ASSERT_NE(before, after);
    MetafileCapture capture;
    {
        MDC3D dc(&capture.dc(), CRect(0, 0, 100, 100), FRect3D(0, 10, 1, 0, 0, 1), 0, 1, 0, 0.9, 0.7);
        p.DrawColorSegments(&dc, CPoint(0, 0), CPoint(0, 10), 9.5, 9.0);
        p.DrawColorSegments(&dc, CPoint(0, 0), CPoint(0, 10), 9.5, 9.0);
        def.m_levelPens[4].lopnColor = after;
        p.DrawColorSegments(&dc, CPoint(0, 0), CPoint(0, 10), 9.5, 9.0);
    }
    EXPECT_EQ(PenColours(capture.Finish()), (std::vector<COLORREF>{before, after}));
}

TEST_F(LevelTest, PolylineRunsShareOnePolylinePerBandAndOutOfRangeDrawsNothing) {
    const CPoint pts[4] = {{0, 0}, {10, 0}, {20, 0}, {30, 0}};
    const double oneBand[4] = {8.5, 9, 9.5, 9};
    const double outside[4] = {8.5, 9, 10.5, 9};
    const double twoBands[4] = {6.5, 7, 9, 9.5};
    MetafileCapture capture;
    {
        MDC3D dc(&capture.dc(), CRect(0, 0, 100, 100), FRect3D(0, 10, 1, 0, 0, 1), 0, 1, 0, 0.9, 0.7);
        p.DrawColorSegments(&dc, 4, pts, oneBand);
        p.DrawColorSegments(&dc, 4, pts, outside);
        p.DrawColorSegments(&dc, 4, pts, twoBands);
    }
    const std::vector<EmfRec> records = capture.Finish();
    // One band; then the run 6.5-7, the line 7 to 9 cut at 8 into two pens, and the run 9-9.5.
    std::vector<size_t> points;
    for (const EmfRec& r : OfType(records, EMR_POLYLINE16))
        points.push_back(r.Points().size());
    EXPECT_EQ(points, (std::vector<size_t>{4, 2, 2, 2, 2}));
}

TEST(Grob3DTest, DataBoxFillsAutomaticSidesAndRepairsEmptyRanges) {
    GridChrom<Chrom3DPDA> chrom(Grid(
        3, 4, [](int i, int j) { return i * 10.0 + j; }, 1.0, 1.0, 200.0, 10.0));
    GridChrom<Chrom3DPDA> sameX(Grid(
        3, 4, [](int, int j) { return j; }, 3.0, 0.0));
    struct Case {
        Chrom3D* chrom;
        FRect3D limits;
        FRect3D box;
    };
    const Case cases[] = {
        {&chrom, kAuto, {1, 23, 3, 0, 200, 230}},
        {&chrom, {M, M, M, M, 300, 300}, {1, 23, 3, 0, 299, 300}},
        {&chrom, {5, M, M, M, M, M}, {5, 23, 6, 0, 200, 230}}, // only the left end given
        {&chrom, {M, 5, M, 9, M, M}, {1, 5, 3, 4, 200, 230}},
        {&sameX, kAuto, {2, 3, 3, 0, 0, 3}},
        {nullptr, kAuto, {0, 1, 1, 0, 200, 600}},
    };
    for (const Case& c : cases) {
        Wireframe w;
        w.SetChrom(c.chrom, nullptr);
        EXPECT_EQ(w.GetMinMax(c.limits), c.box);
    }
}

TEST(Grob3DTest, SetChromSetsTheLevelLimitsOnlyFromUsableData) {
    Def3D def;
    GridChrom<Chrom3DPDA> chrom(Grid(3, 3, [](int i, int j) { return 2.0 + i + j; }));
    GridChrom<Chrom3DPDA> oneX(Grid(1, 3, [](int, int j) { return 2.0 + j; }));
    GridChrom<Chrom3DMS> oneMS(Grid(1, 3, [](int, int j) { return 2.0 + j; }));
    Wireframe w;
    w.SetChrom(&chrom, &def);
    EXPECT_EQ(def.m_lowLimit, 2.0);
    EXPECT_EQ(def.m_highLimit, 6.0);
    Def3D untouched;
    w.SetChrom(&oneX, &untouched);
    EXPECT_EQ(untouched.m_lowLimit, kMissing);
    MSStick3D s; // tests nothing first: the default box's 0 to 1
    s.SetChrom(&oneMS, &untouched);
    EXPECT_EQ(untouched.m_lowLimit, 0.0);
    EXPECT_EQ(untouched.m_highLimit, 1.0);
}

// Draws `object` on a metafile through a context over `box` filling `rect`.
template <class Object>
std::vector<EmfRec> DrawOn(Object& object, DrawDef2D* def, const CRect& rect, const FRect3D& box,
                           BYTE zMaxFront) {
    MetafileCapture capture;
    {
        MDC3D dc(&capture.dc(), rect, box, 0.0, zMaxFront, 0, 0.9, 0.7);
        object.Draw(&dc, def);
    }
    return capture.Finish();
}

TEST(WireframeTest, BinsTheDataToFivePixelsAcrossAndTwelveDown) {
    GridChrom<Chrom3DPDA> chrom(Grid(500, 100, [](int i, int j) { return (i * 7 + j * 3) % 11; }));
    Def3D def;
    Wireframe w;
    w.SetChrom(&chrom, &def);
    const FRect3D box = w.GetMinMax(kAuto);
    DrawOn(w, &def, CRect(0, 0, 1000, 600), box, 1);
    ASSERT_NE(w.Resampled(), nullptr);
    EXPECT_EQ(w.Resampled()->XCount(), 200);
    EXPECT_EQ(w.Resampled()->ZCount(), 50);
    EXPECT_FALSE(w.NeedsResample());
    // each bin keeps its greatest value
    EXPECT_EQ(w.Resampled()->Y(0, 0), std::max({0.0, 3.0, 7.0, 10.0}));
    // a smaller device gives fewer bins, but only after a resample
    DrawOn(w, &def, CRect(0, 0, 500, 120), box, 1);
    EXPECT_EQ(w.Resampled()->XCount(), 200);
    w.Resample();
    DrawOn(w, &def, CRect(0, 0, 500, 120), box, 1);
    EXPECT_EQ(w.Resampled()->XCount(), 100);
    EXPECT_EQ(w.Resampled()->ZCount(), 10);
}

TEST(WireframeTest, PaintsOneStripPerPairOfSlicesBackToFront) {
    // x 0..9 by three slices; one bin per point on a 50 x 36 device
    GridChrom<Chrom3DPDA> chrom(Grid(10, 3, [](int i, int) { return 1.0 + i; }));
    for (BYTE zMaxFront : {BYTE(1), BYTE(0)}) {
        Def3D def;
        Wireframe w;
        w.SetChrom(&chrom, &def);
        const std::vector<EmfRec> records =
            DrawOn(w, &def, CRect(0, 0, 50, 36), w.GetMinMax(kAuto), zMaxFront);
        const std::vector<EmfRec> polygons = OfType(records, EMR_POLYGON16);
        ASSERT_EQ(polygons.size(), 2u);
        // the first strip: the back row reversed, then the next row; the back lies higher up
        const std::vector<POINT> strip = polygons[0].Points();
        ASSERT_EQ(strip.size(), 20u);
        EXPECT_LT(strip[9].y, strip[10].y) << int(zMaxFront);
        EXPECT_GT(strip[0].x, strip[9].x);
        // two curves over the strips, then the front curve
        EXPECT_EQ(OfType(records, EMR_POLYLINE16).size() + OfType(records, EMR_LINETO).size() > 0, true);
    }
}

TEST(WireframeTest, ASingleSliceIsOneCurveWithoutFill) {
    GridChrom<Chrom3DPDA> chrom(Grid(10, 3, [](int, int j) { return 1.0 + j; }));
    Def3D def;
    Wireframe w;
    w.SetChrom(&chrom, &def);
    // 12 device units give one slice, the greatest of the three: one band, one polyline
    const std::vector<EmfRec> records = DrawOn(w, &def, CRect(0, 0, 50, 12), w.GetMinMax(kAuto), 1);
    EXPECT_EQ(OfType(records, EMR_POLYGON16).size(), 0u);
    const std::vector<EmfRec> polylines = OfType(records, EMR_POLYLINE16);
    ASSERT_EQ(polylines.size(), 1u);
    EXPECT_EQ(polylines[0].Points().size(), 10u);
}

// A wireframe painted with every line, none left out, back to front: the picture to keep.
class EveryLine : public Wireframe {
public:
    void Draw(MDC3D* dc, DrawDef2D* def) override {
        if (!Prepare(dc, def))
            return;
        fillColour = definition->m_areaColor;
        SelectedBrush brush(dc, fillColour);
        const int nx = resampled->XCount();
        std::vector<CPoint> points(2 * static_cast<size_t>(nx));
        std::vector<double> values(2 * static_cast<size_t>(nx));
        const std::vector<char> none(static_cast<size_t>(nx), 0);
        size_t h = 0;
        bool first = true;
        EachSlice(dc, [&](int slice) {
            for (int i = 0; i < nx; ++i) {
                const double y = std::max(std::min(resampled->Y(i, slice), dc->box.top), dc->box.bottom);
                values[h + static_cast<size_t>(i)] = y;
                points[h + static_cast<size_t>(i)] = dc->WPtoLP(FPoint(resampled->XAt(i), y));
            }
            h = h ? 0 : static_cast<size_t>(nx);
            if (!first) {
                FillSpecial(dc, nx, points.data(), values.data(), none.data());
                DrawColorSegments(dc, nx, points.data() + h, values.data() + h);
            }
            first = false;
        });
        const size_t last = h ? 0 : static_cast<size_t>(nx);
        DrawColorSegments(dc, nx, points.data() + last, values.data() + last);
    }
};

TEST(WireframeTest, LeavesOutOnlyTheLinesTheSurfaceInFrontPaintsOver) {
    // a rippled floor with a tall ridge across the middle slices, which hides the floor behind it;
    // one bin per point on a 400 x 300 device
    GridChrom<Chrom3DPDA> chrom(Grid(80, 25, [](int i, int j) {
        return j >= 10 && j < 15 && i >= 20 && i < 60 ? 10.0 - (i - 40) * (i - 40) / 50.0
                                                      : 1.0 + (i * 7 + j * 3) % 5 / 10.0;
    }));
    constexpr int kWidth = 400, kHeight = 300;
    const CRect rect(0, 0, kWidth, kHeight);
    for (const BYTE zMaxFront : {BYTE(1), BYTE(0)}) {
        Def3D def;
        def.m_noAreaFill = 0;
        def.m_areaColor = RGB(250, 250, 240);
        Wireframe culled;
        EveryLine every;
        culled.SetChrom(&chrom, &def);
        every.SetChrom(&chrom, &def);
        const FRect3D box = culled.GetMinMax(kAuto);
        zvr::test::RasterTarget kept(kWidth, kHeight), reference(kWidth, kHeight);
        const BYTE depthLeft = zMaxFront ? 0 : 1; // the depth runs right, then left
        {
            MDC3D dc(&kept.dc(), rect, box, 0.0, zMaxFront, depthLeft, 0.9, 0.7);
            culled.Draw(&dc, &def);
        }
        {
            MDC3D dc(&reference.dc(), rect, box, 0.0, zMaxFront, depthLeft, 0.9, 0.7);
            every.Draw(&dc, &def);
        }
        EXPECT_EQ(std::memcmp(kept.Pixels(), reference.Pixels(), sizeof(uint32_t) * kWidth * kHeight), 0)
            << int(zMaxFront);
        // ... while lines were left out
        culled.Resample();
        every.Resample();
        const auto lines = [](const std::vector<EmfRec>& records) {
            return OfType(records, EMR_LINETO).size() + OfType(records, EMR_POLYLINE16).size();
        };
        const size_t drawn = lines(DrawOn(culled, &def, rect, box, zMaxFront));
        const size_t all = lines(DrawOn(every, &def, rect, box, zMaxFront));
        EXPECT_LT(drawn, all * 9 / 10) << int(zMaxFront);
    }
}

TEST(WireframeTest, HidesWithTheAreaThenTheBackgroundThenTheWindowColour) {
    GridChrom<Chrom3DPDA> chrom(Grid(4, 4, [](int i, int j) { return i + j; }));
    struct Case {
        int noArea, noBack;
        COLORREF expected;
    };
    const Case cases[] = {{0, 0, RGB(1, 2, 3)}, {1, 0, RGB(4, 5, 6)}, {1, 1, GetSysColor(COLOR_WINDOW)}};
    for (const Case& c : cases) {
        Def3D def;
        def.m_areaColor = RGB(1, 2, 3);
        def.m_backColor = RGB(4, 5, 6);
        def.m_noAreaFill = c.noArea;
        def.m_noBackFill = c.noBack;
        Wireframe w;
        w.SetChrom(&chrom, &def);
        DrawOn(w, &def, CRect(0, 0, 50, 50), w.GetMinMax(kAuto), 1);
        EXPECT_EQ(w.FillColour(), c.expected);
    }
}

TEST(Grob3DTest, CopiesOwnTheirDataAndAreResampled) {
    GridChrom<Chrom3DPDA> chrom(Grid(20, 20, [](int i, int j) { return i + j; }));
    Def3D def;
    auto* w = new Wireframe;
    w->SetChrom(&chrom, &def);
    DrawOn(*w, &def, CRect(0, 0, 50, 50), w->GetMinMax(kAuto), 1);
    std::unique_ptr<Grob3D> copy(w->Clone());
    Wireframe assigned;
    assigned = *w;
    assigned = assigned;
    delete w; // the copies keep their own data
    EXPECT_TRUE(copy->NeedsResample());
    EXPECT_EQ(copy->Resampled(), nullptr);
    EXPECT_EQ(copy->GetMinMax(kAuto), FRect3D(0, 38, 19, 0, 0, 19));
    EXPECT_EQ(assigned.GetMinMax(kAuto), FRect3D(0, 38, 19, 0, 0, 19));
    DrawOn(assigned, &def, CRect(0, 0, 50, 50), assigned.GetMinMax(kAuto), 1);
    EXPECT_FALSE(assigned.NeedsResample());
}

TEST(MSChrom3DTest, SlicesTakeThePenOfTheirZIndexInEitherOrder) {
    // data minimum 0 at or below cut[1]: pen offset 7
    GridChrom<Chrom3DMS> chrom(Grid(10, 3, [](int i, int j) { return i + j; }));
    for (BYTE zMaxFront : {BYTE(1), BYTE(0)}) {
        Def3D def;
        MSChrom3D m;
        m.SetChrom(&chrom, &def);
        const std::vector<EmfRec> records =
            DrawOn(m, &def, CRect(0, 0, 50, 36), m.GetMinMax(kAuto), zMaxFront);
        EXPECT_EQ(m.PenOffset(), 7);
        std::vector<COLORREF> expected = {LevelColour(def, 7), LevelColour(def, 0), LevelColour(def, 1)};
        if (!zMaxFront)
            std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(PenColours(records), expected);
        const std::vector<EmfRec> polygons = OfType(records, EMR_POLYGON16);
        ASSERT_EQ(polygons.size(), 3u);
        EXPECT_EQ(polygons[0].Points().size(), 12u); // ten points and two baseline corners
    }
}

TEST(MSChrom3DTest, SlicesBelowTheBoxFloorAreSkipped) {
    // slice 0 lies below 10, slice 1 touches it with one point, slice 2 lies above
    GridChrom<Chrom3DMS> chrom(Grid(10, 3, [](int i, int j) {
        return j == 0 ? 5.0 : j == 1 ? (i == 3 ? 10.0 : 2.0) : 20.0;
    }));
    Def3D def;
    MSChrom3D m;
    m.SetChrom(&chrom, &def);
    FRect3D box = m.GetMinMax(kAuto);
    box.bottom = 10;
    EXPECT_EQ(OfType(DrawOn(m, &def, CRect(0, 0, 50, 36), box, 1), EMR_POLYGON16).size(), 2u);
    box.bottom = 25; // everything below the floor
    box.top = 30;
    EXPECT_EQ(OfType(DrawOn(m, &def, CRect(0, 0, 50, 36), box, 1), EMR_POLYGON16).size(), 0u);
}

TEST(MSStick3DTest, SticksEndAtTheDataMinimumAndColourByTheirOwnValue) {
    // one slice of two sticks: 9 and the minimum 5; cut-offs 0, 2, 4, 6, 8, 10
    GridChrom<Chrom3DMS> chrom(Grid(2, 2, [](int i, int) { return i == 0 ? 9.0 : 5.0; }));
    Def3D def = Levels({0, 2, 4, 6, 8, 10});
    MSStick3D s;
    s.SetChrom(&chrom, nullptr);
    struct Case {
        double boxTop;
        int top;                 // device y of the stick's top
        std::vector<int> pieces; // device y where each coloured piece ends (stick of 9)
    };
    // 70 device units per unit under a box top of 10; with a top of 7 the stick is clamped to
    // the box while its colours still follow its value 9
    const Case cases[] = {{10, 70, {140, 280, 350}}, {7, 0, {77, 232, 310}}};
    for (const Case& c : cases) {
        MetafileCapture capture;
        {
            MDC3D dc(&capture.dc(), CRect(0, 0, 10, 700), FRect3D(0, c.boxTop, 1, 0, 0, 1), 0.0, 1, 0, 1.0,
                     1.0);
            s.Draw(&dc, &def);
        }
        const std::vector<EmfRec> records = AsMovesAndLines(capture.Finish());
        const std::vector<COLORREF> pens = PenColours(records);
        ASSERT_GE(pens.size(), 3u);
        EXPECT_EQ(std::vector<COLORREF>(pens.begin(), pens.begin() + 3),
                  (std::vector<COLORREF>{LevelColour(def, 4), LevelColour(def, 3), LevelColour(def, 2)}));
        EXPECT_EQ(OfType(records, EMR_MOVETOEX)[0].Point().y, c.top);
        const std::vector<EmfRec> lines = OfType(records, EMR_LINETO);
        ASSERT_GE(lines.size(), 3u);
        for (size_t k = 0; k < 3; ++k)
            EXPECT_EQ(lines[k].Point().y, c.pieces[k]) << c.boxTop << " piece " << k;
    }
}

} // namespace
