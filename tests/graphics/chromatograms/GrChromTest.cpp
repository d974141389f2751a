// GrChrom: reduced drawing, peak scaling modes, peak framing, picking, and the peak annotation
// (markers, labels, fraction marks) as metafile records.
#include "graphics/chromatograms/GrChrom.h"
#include "platform/datamodel/results/Peaks.h"
#include "platform/datamodel/signals/Chrom2D.h"
#include "platform/framework/curves/Itr2D.h"
#include "platform/framework/types/Missing.h"
#include "platform/framework/ui/MDrawable.h"
#include "tests/graphics/support/AutoRange.h"
#include "tests/graphics/support/MetafileRecords.h"
#include "tests/graphics/support/RasterTarget.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>

using zvr::test::AsMovesAndLines;
using zvr::test::EmfRec;
using zvr::test::HostStrings;
using zvr::test::MarkSegments;
using zvr::test::MetafileCapture;
using zvr::test::OfType;

namespace {

using zvr::test::kAuto;
using zvr::test::M;

struct FunctionChrom : Chrom2D {
    // `count` points from `start` at `rate` points per minute, y = f(t).
    FunctionChrom(double start, double rate, int count, const std::function<double(double)>& f) {
        std::vector<double> y;
        for (int i = 0; i < count; ++i)
            y.push_back(f(start + i / rate));
        SetCurve(start, rate, std::move(y));
        m_name = "Sample 1";
        m_startTime = float(start);
        m_endTime = float(start + (count - 1) / rate);
    }
    void Fail() { m_curve.SetFailed(1); }
};

// The segments of the marks drawn over the chromatogram, the longest a triangle.
std::vector<EmfRec> Marks(const std::vector<EmfRec>& records) {
    return MarkSegments(records, 4);
}

double TwoPeaks(double t) {
    return 200.0 * std::exp(-0.5 * std::pow((t - 2.5) / 0.1, 2)) +
           100.0 * std::exp(-0.5 * std::pow((t - 6) / 0.1, 2));
}

Peak* PeakAt(double apex, double start, double end, const char* name = "", const char* code = "BB") {
    auto* p = new Peak;
    p->m_retTime = p->m_apexTime = apex;
    p->m_startTime = start;
    p->m_endTime = end;
    p->m_name = name;
    p->m_baselineCode = code;
    return p;
}

// Two peaks over 0 to 10 minutes, drawn on 10000 x 5000 device units: one minute is 1000 units,
// one y unit 10, and y 0 lies at device y 4500.
class GrChromTest : public ::testing::Test {
protected:
    GrChromTest() : chrom(0.0, 100.0, 1001, TwoPeaks) {
        peaks.Add(PeakAt(2.5, 2.0, 3.0, "Caffeine", "BV"));
        peaks.Add(PeakAt(6.0, 5.5, 6.5));
        object.SetChrom(&chrom);
        object.SetPeaks(&peaks);
        def.m_baselines = 0;
        def.m_markers = 0;
        def.m_names = 0;
        def.m_times = 0;
    }
    std::vector<EmfRec> DrawIn(FRect view) {
        MetafileCapture capture;
        {
            MDC dc(&capture.dc(), device, view, Rotate0, MDC::OriginLeft);
            object.Draw(&dc, &def, 0);
        }
        return capture.Finish();
    }

    FunctionChrom chrom;
    Peaks peaks;
    GrChrom object;
    DefChrom def;
    const CRect device{0, 0, 10000, 5000};
    const FRect world{0, 450, 10, -50};
};

TEST_F(GrChromTest, DrawingReducesTheVisibleRangeTo2000Points) {
    FunctionChrom big(0.0, 20000.0, 200001, TwoPeaks); // 10 minutes, 200001 points
    object.SetChrom(&big);
    EXPECT_EQ(object.m_name, "Sample 1");
    ASSERT_NE(object.GetFullCurve(), nullptr);
    EXPECT_EQ(object.GetFullCurve()->Count(), 200001);
    EXPECT_LE(object.m_curve->Count(), GrChrom::DrawnPoints);
    const std::vector<POINT> whole = OfType(DrawIn(world), EMR_POLYLINE16).at(0).Points();

    std::vector<EmfRec> polys = OfType(DrawIn(FRect(2, 450, 3, -50)), EMR_POLYLINE16);
    ASSERT_EQ(polys.size(), 1u);
    std::vector<POINT> points = polys[0].Points();
    EXPECT_GE(points.size(), 500u);
    EXPECT_LE(points.size(), size_t(GrChrom::DrawnPoints) + 2); // with a neighbour on either side
    EXPECT_TRUE(points.front().x == 0 || points.front().x == -1);
    EXPECT_TRUE(points.back().x == 10000 || points.back().x == 10001);
    // Drawn whole again, the curve is what it was before the zoom.
    const std::vector<POINT> again = OfType(DrawIn(world), EMR_POLYLINE16).at(0).Points();
    EXPECT_TRUE(std::equal(again.begin(), again.end(), whole.begin(), whole.end(),
                           [](POINT a, POINT b) { return a.x == b.x && a.y == b.y; }));
    // The apex survives the reduction.
    auto top = std::min_element(points.begin(), points.end(), [](POINT a, POINT b) { return a.y < b.y; });
    EXPECT_EQ(top->y, 4500 - 2000);
}

TEST_F(GrChromTest, AnUnreadableChromatogramShowsOnlyTheHostString) {
    HostStrings strings({{5036, "No data"}});
    FunctionChrom broken(0.0, 100.0, 11, TwoPeaks);
    broken.Fail();
    object.SetChrom(&broken);
    FRect r = object.GetMinMax(&def, kAuto);
    EXPECT_EQ(r, FRect(0, 1, 1, 0));
    std::vector<EmfRec> records = DrawIn(world);
    EXPECT_TRUE(OfType(records, EMR_POLYLINE16).empty());
    std::vector<EmfRec> texts = OfType(records, EMR_EXTTEXTOUTW);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Text(), "No data");
}

TEST_F(GrChromTest, PeakScalingModes) {
    def.m_yScaling = 4;
    def.m_yScalingPct = 50;
    FRect r = object.GetMinMax(&def, kAuto);
    EXPECT_NEAR(r.top, 105, 1e-6);
    EXPECT_NEAR(r.bottom, -5, 1e-6);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 10);
    EXPECT_EQ(object.m_view, r);

    // Mode 2 with one peak in the window behaves as mode 1.
    def.m_limits = FRect(2, M, 5, M);
    def.m_yScaling = 2;
    FRect two = object.GetMinMax(&def, def.m_limits);
    def.m_yScaling = 1;
    EXPECT_EQ(object.GetMinMax(&def, def.m_limits), two);
    EXPECT_NEAR(two.top, 210, 1e-6);

    // An apex on the window's edge does not count: the plain curve extent stays.
    def.m_limits = FRect(5, M, 6, M);
    FRect plain = object.GetMinMax(&def, def.m_limits);
    def.m_yScaling = 0;
    EXPECT_EQ(object.GetMinMax(&def, def.m_limits), plain);

    // A level below the curve's floor frames nothing.
    def.m_limits = kAuto;
    def.m_yScaling = 4;
    def.m_yScalingPct = -10;
    def.m_yScaling = 0;
    FRect whole = object.GetMinMax(&def, kAuto);
    def.m_yScaling = 4;
    EXPECT_EQ(object.GetMinMax(&def, kAuto), whole);
}

TEST_F(GrChromTest, BaselineScaling) {
    const struct { double slope, bottom, top; } cases[] = {{2.0, 9.6, 14.4}, {0.0, 9.9, 10.1}};
    for (const auto& c : cases) {
        FunctionChrom ramp(0.0, 10.0, 101, [&](double t) { return 10 + c.slope * t; });
        Peaks one;
        one.Add(PeakAt(1.0, 0.0, 2.0));
        GrChrom g;
        g.SetChrom(&ramp);
        g.SetPeaks(&one);
        def.m_yScaling = 3;
        FRect r = g.GetMinMax(&def, kAuto);
        EXPECT_NEAR(r.bottom, c.bottom, 1e-9);
        EXPECT_NEAR(r.top, c.top, 1e-9);
        g.SetPeaks(nullptr);
    }
}

TEST_F(GrChromTest, ScaleToPeakFramesTheHighlightedPeak) {
    EXPECT_EQ(object.ScaleToPeak(0).right, -1.0); // none highlighted
    object.m_highlightedPeak = 0;
    FRect r = object.ScaleToPeak(0);
    EXPECT_DOUBLE_EQ(r.left, 1.95);
    EXPECT_DOUBLE_EQ(r.right, 3.05);
    EXPECT_NEAR(r.bottom, -20, 1e-9);
    EXPECT_NEAR(r.top, 220, 1e-9);
    r = object.ScaleToPeak(1);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 10);

    peaks.Add(PeakAt(9.9, 9.5, 10.5)); // clipped to the chromatogram's end
    object.m_highlightedPeak = 2;
    EXPECT_DOUBLE_EQ(object.ScaleToPeak(0).right, 10.0);
    peaks.Add(PeakAt(12, 11, 13)); // outside the run
    object.m_highlightedPeak = 3;
    EXPECT_EQ(object.ScaleToPeak(0).right, -1.0);
}

TEST_F(GrChromTest, PicksCurvePeakAndMarkers) {
    MDC dc(nullptr, device, world, Rotate0, MDC::OriginLeft);
    // On the apex of a chromatogram that is not highlighted: only the curve.
    EXPECT_EQ(object.Picked(&dc, &def, object.CalcPickRegion(&dc, CPoint(2500, 2500))), 1);
    EXPECT_EQ(object.m_curveHit, 1);
    EXPECT_EQ(object.m_peakHit, 0);
    // Inside the first peak, below the curve: the peak.
    EXPECT_EQ(object.Picked(&dc, &def, object.CalcPickRegion(&dc, CPoint(2500, 3500))), 0);
    object.m_altPen = 1;
    EXPECT_EQ(object.Picked(&dc, &def, object.CalcPickRegion(&dc, CPoint(2500, 3500))), 1);
    EXPECT_EQ(object.m_peakHit, 1);
    EXPECT_EQ(object.m_highlightedPeak, 0);
    // Just below the baseline's ends: a start marker and a valley end marker.
    EXPECT_EQ(object.Picked(&dc, &def, object.CalcPickRegion(&dc, CPoint(2010, 4550))), 1);
    EXPECT_EQ(object.m_startMarkerHit, 1);
    EXPECT_EQ(object.m_pickedMarkerPeak, 0);
    EXPECT_EQ(object.Picked(&dc, &def, object.CalcPickRegion(&dc, CPoint(2990, 4550))), 1);
    EXPECT_EQ(object.m_valleyEndMarkerHit, 1);
    EXPECT_EQ(object.m_startMarkerHit, 0);
    // Ctrl on the curve stops before the peaks.
    PickRegion ctrl = object.CalcPickRegion(&dc, CPoint(2500, 2500));
    ctrl.m_control = 1;
    EXPECT_EQ(object.Picked(&dc, &def, ctrl), 1);
    EXPECT_EQ(object.m_curveHitCtrl, 1);
}

TEST_F(GrChromTest, TheHighlightedPeakIsRedrawnOverItsSpan) {
    object.m_highlightedPeak = 0;
    std::vector<EmfRec> polys = OfType(DrawIn(world), EMR_POLYLINE16);
    ASSERT_EQ(polys.size(), 2u);
    std::vector<POINT> peak = polys[1].Points();
    ASSERT_FALSE(peak.empty());
    EXPECT_GE(peak.front().x, 2000);
    EXPECT_LE(peak.back().x, 3000);
    EXPECT_LE(peak.size(), polys[0].Points().size() / 5); // a part of the drawn curve only
}

TEST(GrChromNameTest, MakePeakName) {
    DefChrom def;
    Peak plain;
    plain.m_name = "Caffeine";
    plain.m_retTime = 2.5;
    PeakMS ms;
    ms.m_name = "X";
    ms.m_altName = "Library X";
    ms.m_retTime = 1.25;
    ms.m_baseMass = 194;
    PeakGPC gpc;
    gpc.m_tag = 12345.6;
    gpc.m_name = "Polymer";
    DrawDef2D other;

    auto name = [](DrawDef2D* d, Peak* p) {
        CString out;
        GrChrom::MakePeakName(out, d, p);
        return std::string(static_cast<const char*>(out));
    };
    EXPECT_EQ(name(&def, &plain), "Caffeine - 2.500");
    EXPECT_EQ(name(&other, &plain), "");
    EXPECT_EQ(name(&def, &gpc), "12346");
    def.m_times = 0;
    EXPECT_EQ(name(&def, &plain), "Caffeine");
    def.m_names = 0;
    def.m_times = 1;
    EXPECT_EQ(name(&def, &plain), "2.500");
    plain.m_name = "";
    EXPECT_EQ(name(&def, &plain), ""); // unnamed, and unnamed peaks are off
    def.m_unnamedTags = 1;
    plain.m_tag = 3.7;
    def.m_names = 1;
    EXPECT_EQ(name(&def, &plain), "4 - 2.500");
    def.m_pdaMsNames = 1;
    def.m_msTimeChoice = 1;
    EXPECT_EQ(name(&def, &ms), "Library X - 194");
    ms.m_baseMass = INT_MIN;
    EXPECT_EQ(name(&def, &ms), "Library X - 1.250");
    def.m_msTimeChoice = 2;
    EXPECT_EQ(name(&def, &ms), "Library X");
    def.m_names = 0;
    def.m_times = 0;
    EXPECT_EQ(name(&def, &gpc), "12346");
}

TEST_F(GrChromTest, MarkersTakeTheValleyShapeAtAValleyEnd) {
    def.m_markers = 1;
    peaks.DeleteAt(1);
    std::vector<POINT> path;
    for (const EmfRec& r : Marks(DrawIn(world)))
        if (r.type == EMR_MOVETOEX || r.type == EMR_LINETO)
            path.push_back(r.Point());
    // A triangle at the start (2000, 4500), size 8; a bar across the time axis at the end.
    const std::vector<std::pair<int, int>> want = {{2000, 4500}, {2004, 4508}, {1996, 4508},
                                                   {2000, 4500}, {3000, 4504}, {3000, 4496}};
    ASSERT_EQ(path.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(path[i].x, want[i].first) << i;
        EXPECT_EQ(path[i].y, want[i].second) << i;
    }
}

TEST(GrChromMarkerTest, MarkerShapesTurnWithThePlot) {
    MetafileCapture capture;
    {
        MDC dc(&capture.dc(), CRect(0, 0, 100, 100), FRect(0, 1, 1, 0), Rotate90, MDC::OriginLeft);
        GrChrom::DrawPeakMarker(&dc, CPoint(50, 50), DefChrom::Diamond, 8);
        GrChrom::DrawPeakMarker(&dc, CPoint(50, 50), DefChrom::Cross, 8);
        GrChrom::DrawPeakMarker(&dc, CPoint(50, 50), DefChrom::MarkerType(9), 8);
    }
    std::vector<POINT> path;
    for (const EmfRec& r : AsMovesAndLines(capture.Finish()))
        if (r.type == EMR_MOVETOEX || r.type == EMR_LINETO)
            path.push_back(r.Point());
    const std::vector<std::pair<int, int>> want = {{50, 50}, {54, 46}, {58, 50}, {54, 54}, {50, 50},
                                                   {46, 54}, {54, 46}, {46, 46}, {54, 54}};
    ASSERT_EQ(path.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(path[i].x, want[i].first) << i;
        EXPECT_EQ(path[i].y, want[i].second) << i;
    }
}

TEST(GrChromMarkerTest, AStoredMarkerSizeOutOfAllProportionIsLimited) {
    MetafileCapture capture;
    {
        MDC dc(&capture.dc(), CRect(0, 0, 100, 100), FRect(0, 1, 1, 0), Rotate0, MDC::OriginLeft);
        GrChrom::DrawPeakMarker(&dc, CPoint(50, 50), DefChrom::Triangle, INT_MAX);
    }
    std::vector<POINT> path;
    for (const EmfRec& r : AsMovesAndLines(capture.Finish()))
        if (r.type == EMR_MOVETOEX || r.type == EMR_LINETO)
            path.push_back(r.Point());
    // s = 32767, h = 16383
    const std::vector<std::pair<int, int>> want = {{50, 50}, {16433, 32817}, {-16334, 32817}, {49, 50}};
    ASSERT_EQ(path.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(path[i].x, want[i].first) << i;
        EXPECT_EQ(path[i].y, want[i].second) << i;
    }
}

TEST_F(GrChromTest, LabelsAtTheApexOrByArrow) {
    def.m_names = 1;
    def.m_times = 1;
    def.m_labelPlacement = 1; // upper side
    peaks.DeleteAt(1);
    std::vector<EmfRec> texts = OfType(DrawIn(world), EMR_EXTTEXTOUTW);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Text(), "Caffeine - 2.500");
    EXPECT_EQ(texts[0].TextAt().y, 2500 - 25);

    // An arrow label from a start left of the view is not written; from a visible start it is,
    // beside the start (2000, 4500): right of it, 25 units up.
    def.m_labelPlacement = 3;
    EXPECT_TRUE(OfType(DrawIn(FRect(2.2, 450, 10, -50)), EMR_EXTTEXTOUTW).empty());
    texts = OfType(DrawIn(world), EMR_EXTTEXTOUTW);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Text(), "Caffeine - 2.500");
    EXPECT_EQ(texts[0].TextAt().y, 4500 - 25);
}

// Labels whose side the plot chooses stand clear of the curve and of the frame, on the drawn picture:
// the curve in blue, labels in red; no label's box (the columns its ink spans, top to bottom of its
// ink) holds a pixel of the curve, and no label touches the frame's edge. The tall peak reaches near
// the top, where its label has no room above it; three more peaks crowd close together.
TEST_F(GrChromTest, LabelsPlacedByThePlotStandClearOfTheCurveAndTheFrame) {
    constexpr uint32_t kBlue = 0x0000FF;
    peaks.Add(PeakAt(6.1, 5.9, 6.3, "Theophylline"));
    peaks.Add(PeakAt(6.2, 6.0, 6.4, "Paraxanthine"));
    peaks.GetAt(1)->m_name = "Theobromine";
    def.m_names = 1;
    def.m_times = 1;
    for (LOGPEN& pen : def.m_pens)
        pen.lopnColor = RGB(0, 0, 255);
    def.SetFontColor(4, RGB(255, 0, 0));
    const int width = 1600, height = 800;
    zvr::test::RasterTarget raster(width, height);
    MDrawable::OnPrepareDC(&raster.dc());
    CRect bounds(0, 0, width, height);
    raster.dc().DPtoLP(&bounds);
    {
        MDC dc(&raster.dc(), bounds, FRect(0, 205, 10, -5), Rotate0, MDC::OriginLeft);
        object.Draw(&dc, &def, 0);
    }
    if (const char* dir = std::getenv("ZVR_PLOT_PNG_DIR"))
        raster.SavePng((std::string(dir) + "/chrom-labels.png").c_str());
    const uint32_t* pixels = raster.Pixels();
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFF; };
    auto ink = [&](int x, int y) { // the label's, its smoothed edges included
        const uint32_t p = at(x, y);
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        return r > g + 60 && r > b + 60;
    };
    std::vector<bool> inked(width, false);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height && !inked[x]; ++y)
            inked[x] = ink(x, y);
    int labels = 0;
    for (int x = 0; x < width;) {
        if (!inked[x]) {
            ++x;
            continue;
        }
        int right = x;
        while (right + 1 < width && inked[right + 1])
            ++right;
        int top = height, bottom = -1;
        for (int cx = x; cx <= right; ++cx)
            for (int y = 0; y < height; ++y)
                if (ink(cx, y)) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        ++labels;
        EXPECT_GT(top, 0) << "label at x " << x;
        EXPECT_GT(x, 0);
        EXPECT_LT(right, width - 1);
        int crossed = 0;
        for (int cx = x; cx <= right; ++cx)
            for (int y = top; y <= bottom; ++y)
                crossed += at(cx, y) == kBlue;
        EXPECT_EQ(crossed, 0) << "label at x " << x << ".." << right << ", y " << top << ".." << bottom;
        x = right + 1;
    }
    EXPECT_EQ(labels, 4);
}

struct FractionCase {
    double first, end, interval;
    std::vector<int> marks;   // device x of the marks
    std::vector<int> numbers; // the fraction numbers written
    std::vector<int> numberX; // and where
};

TEST_F(GrChromTest, FractionMarks) {
    peaks.DeleteAll();
    def.m_fractions = 1;
    def.m_fractionNumbers = 1;
    const FractionCase cases[] = {
        {1.0, 2.0, 30, {1000, 1500, 2000}, {1, 2}, {1250, 1750}},
        // before the curve: cut at its first point
        {-1.0, 1.5, 60, {0, 1000, 1500}, {2, 3}, {500, 1250}},
        // past the curve's end: closed at its last point, nothing later
        {9.0, 20.0, 60, {9000, 10000}, {1}, {9500}},
        {1.0, 2.0, -30, {}, {}, {}},
        {1.0, 2.0, 0, {}, {}, {}},
    };
    for (const FractionCase& c : cases) {
        def.m_fractionStart = c.first;
        def.m_fractionEnd = c.end;
        def.m_fractionInterval = c.interval;
        std::vector<EmfRec> records = DrawIn(world);
        std::vector<int> marks, numbers, numberX;
        for (const EmfRec& r : OfType(Marks(records), EMR_MOVETOEX)) {
            marks.push_back(r.Point().x);
            EXPECT_EQ(r.Point().y, 4450); // 50 above the curve's foot
        }
        for (const EmfRec& r : OfType(records, EMR_EXTTEXTOUTW)) {
            numbers.push_back(std::stoi(r.Text()));
            numberX.push_back(r.TextAt().x);
        }
        EXPECT_EQ(marks, c.marks) << c.first << " " << c.interval;
        EXPECT_EQ(numbers, c.numbers) << c.first << " " << c.interval;
        EXPECT_EQ(numberX, c.numberX) << c.first << " " << c.interval;
    }
}

} // namespace
