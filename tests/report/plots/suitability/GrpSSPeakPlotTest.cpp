// The system-suitability peak plot: the tangents of the processing tool on a peak of known
// shape, the tangent lines the chromatogram object draws, and the plot group on the demo's
// suitability injections: tangents per peak type, the information block, the definition
// left as it was, failures of the processing method, printing and the design preview.
#include "platform/framework/types/Missing.h"
#include "tests/graphics/support/MetafileRecords.h"
#include "tests/graphics/support/RasterTarget.h"
#include "tests/platform/datamodel/support/DemoFixture.h"
#include "tests/report/plots/support/PlotTestSupport.h"
#include "tests/report/support/ReportTestSupport.h"

#include "graphics/drawing/MDC.h"
#include "platform/datamodel/definitions/plots/suitability/DefSSSumPlot.h"
#include "platform/datamodel/methods/ProcMethLC.h"
#include "platform/datamodel/results/Peak.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/signals/Chrom2D.h"
#include "platform/datamodel/storage/DbQuery.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/framework/ui/MDrawable.h"
#include "platform/mfc/drawing/CMetaFileDC.h"
#include "platform/processing/SysSuitTool.h"
#include "platform/win32/metafile/EmfRecord.h"
#include "report/engine/RptMethod.h"
#include "report/output/RgRepGen.h"
#include "report/plots/suitability/GrpSSPeakPlot.h"
#include "tests/graphics/support/AutoRange.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace zvr::test;

using zvr::test::CountInLog;

namespace {

using zvr::test::M;
constexpr COLORREF kTangent = RGB(1, 2, 3);

// A peak of straight edges: flat until 1 min, up to 10 at 2 min, down to 0 at 4 min.
class TriangleChrom : public Chrom2D {
public:
    TriangleChrom() {
        std::vector<double> y;
        for (int i = 0; i <= 500; ++i) {
            const double t = i / 100.0;
            y.push_back(t < 1 ? 0 : t < 2 ? 10 * (t - 1) : t < 4 ? 10 - 5 * (t - 2) : 0);
        }
        SetCurve(0.0, 100.0, y);
    }
};

Peak* TrianglePeak() {
    auto* peak = new Peak;
    peak->m_startTime = 1.0;
    peak->m_retTime = 2.0;
    peak->m_endTime = 4.0;
    peak->m_type = 1;
    return peak;
}

// The lines drawn in the tangent pen, as (x0, y0, x1, y1) in logical units.
std::vector<CRect> TangentLines(HENHMETAFILE emf) {
    std::map<LONG, COLORREF> pens;
    COLORREF pen = 0;
    CPoint at;
    std::vector<CRect> lines;
    for (const EmfRec& r : AsMovesAndLines(RecordsOf(emf))) {
        if (r.type == EMR_CREATEPEN || r.type == EMR_EXTCREATEPEN)
            pens[r.I32(8)] = r.PenColour();
        else if (r.type == EMR_SELECTOBJECT && pens.count(r.I32(8)))
            pen = pens[r.I32(8)];
        else if (r.type == EMR_MOVETOEX)
            at = CPoint(r.I32(8), r.I32(12));
        else if (r.type == EMR_LINETO && pen == kTangent)
            lines.emplace_back(at.x, at.y, r.I32(8), r.I32(12));
    }
    return lines;
}

GrpSSPeakPlot* PeakGroup(bool fields = true) {
    auto* def = new DefSSPeakPlot("peaks");
    def->m_title = "Suitability";
    def->m_size = CSize(7500, 3000);
    def->m_tangentPen = LOGPEN{PS_SOLID, {0, 0}, kTangent};
    if (fields) {
        def->m_legendFields.Add(Peak::m_fields.GetCurrent(1)->GetDef(30624)->Clone());
        def->m_legendFields.Add(Peak::m_fields.GetCurrent(1)->GetDef(30631)->Clone());
    }
    auto* group = new GrpSSPeakPlot(def);
    group->Origin(CPoint(500, 0));
    return group;
}

// The group showing any peak of its first result.
class AnyPeakGroup : public GrpSSPeakPlot {
public:
    using GrpSSPeakPlot::GrpSSPeakPlot;
    void Show(int peak) { m_peak = peak; }
};

// Whether a pixel inside the box of the green text is of another hue: a curve or a tangent.
// Black and grey (the frame) and the text's own blend with white are not.
bool ForeignUnderGreen(const RasterTarget& raster) {
    CRect green(raster.Width(), raster.Height(), 0, 0);
    auto at = [&](int x, int y) { return raster.Pixels()[y * raster.Width() + x]; };
    for (int y = 0; y < raster.Height(); ++y)
        for (int x = 0; x < raster.Width(); ++x) {
            const uint32_t p = at(x, y);
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (g > r + 60 && g > b + 60)
                green = CRect(std::min<int>(green.left, x), std::min<int>(green.top, y),
                              std::max<int>(green.right, x + 1), std::max<int>(green.bottom, y + 1));
        }
    EXPECT_LT(green.left, green.right) << "the block is written";
    for (int y = green.top + 1; y < green.bottom - 1; ++y)
        for (int x = green.left + 1; x < green.right - 1; ++x) {
            const uint32_t p = at(x, y);
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (r > g + 20 || b > g + 20)
                return true;
        }
    return false;
}

// The demo's suitability injections, processed with a method of tangent setting 3.
class PeakPlotTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseHostStrings();
        OpenDemo(connection);
        gen.SetUserNameTypeProj("me", "Analyst", &project, "");
        gen.m_dbClass = DbResult;
        UINT id = 0;
        DbQuery results("SELECT id FROM result WHERE name LIKE 'Suitability%' ORDER BY id");
        results.Out(id);
        for (bool ok = results.Run() && results.Next(); ok; ok = results.Next())
            gen.m_ids.Add(id);
        ASSERT_GE(gen.m_ids.GetSize(), 2);
        Link(3, ProcMethLC::KindLC);
    }
    void Link(int setting, int kind) {
        ProcMethLC method("Suitability processing");
        method.m_tangentSetting = setting;
        method.m_procType = kind;
        const int id = method.Store(1);
        DbQuery link("UPDATE result SET procmeth_id = :m WHERE name LIKE 'Suitability%'");
        ASSERT_TRUE(link.In(":m", id).Run());
    }
    int PeaksOf(UINT result) {
        return DbQuery::LookUp("SELECT count(*) FROM peak WHERE result_id = :id", result);
    }
    SqlConnection connection;
    TestProject project{2};
    RgRepGen gen;
};

} // namespace

TEST(SysSuitToolTest, TangentsThroughTheSteepestPointsOfEachEdge) {
    TriangleChrom chrom;
    Result result;
    ProcMeth method;
    SysSuitTool tool;
    ASSERT_EQ(tool.Init(result, method, chrom), 0);
    std::unique_ptr<Peak> peak(TrianglePeak());
    double ls = 0, li = 0, rs = 0, ri = 0;
    const double width = tool.TangentWidth(*peak, 2.0, &ls, &li, &rs, &ri);
    EXPECT_NEAR(ls, 10.0, 1e-6);
    EXPECT_NEAR(li, -10.0, 1e-6);
    EXPECT_NEAR(rs, -5.0, 1e-6);
    EXPECT_NEAR(ri, 20.0, 1e-6);
    EXPECT_NEAR(width, 3.0, 1e-6); // crossing the baseline 0 at 1 and at 4 min

    // A peak without an end gets no tangents.
    peak->m_endTime = M;
    EXPECT_EQ(tool.TangentWidth(*peak, 2.0, &ls, &li, &rs, &ri), M);
    EXPECT_EQ(ls, M);
    EXPECT_EQ(ri, M);
}

TEST(TangentChromGrobTest, EveryFoundTangentIsDrawnWhenItsEdgeIsInView) {
    Peaks peaks;
    Peak* peak = TrianglePeak();
    peaks.Add(peak);
    PeakTangent tangent;
    tangent.leftSlope = 0.0; // flat and through zero: still a tangent
    tangent.leftIntercept = 0.0;
    tangent.rightSlope = -5.0;
    tangent.rightIntercept = 20.0;
    peak->m_attached = &tangent;
    DefSSPeakPlot def("d");
    def.m_tangentPen = LOGPEN{PS_SOLID, {0, 0}, kTangent};
    auto draw = [&](FRect world) {
        CMetaFileDC dc;
        dc.CreateEnhanced(nullptr, nullptr, nullptr, "zvr\0test\0");
        {
            TangentChromGrob grob;
            grob.SetPeaks(&peaks);
            MDC map(&dc, CRect(0, 0, 5000, 1000), world, Rotate0, MDC::OriginLeft);
            grob.Draw(&map, &def, 0);
        }
        HENHMETAFILE emf = dc.CloseEnhanced();
        const std::vector<CRect> lines = TangentLines(emf);
        DeleteEnhMetaFile(emf);
        return lines;
    };
    // World 0..5 min by 0..10: 1000 units a minute, 100 a unit up.
    const std::vector<CRect> both = draw(FRect(0, 10, 5, 0));
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0], CRect(1000, 1000, 2000, 1000));
    EXPECT_EQ(both[1], CRect(2000, 0, 4000, 1000));
    // The start out of view: only the trailing tangent.
    EXPECT_EQ(draw(FRect(1.5, 10, 5, 0)).size(), 1u);
    // No tangents record: nothing.
    peak->m_attached = nullptr;
    EXPECT_TRUE(draw(FRect(0, 10, 5, 0)).empty());
}

TEST_F(PeakPlotTest, TangentsForIntegratedPeaksAndTheDefinitionLeftAsItWas) {
    std::unique_ptr<GrpSSPeakPlot> group(PeakGroup());
    auto* def = static_cast<DefSSPeakPlot*>(group->Def());
    const auto texts = DrawTexts(*group, gen);
    const Result* result = group->LoadedResult();
    ASSERT_NE(result, nullptr);
    int tangents = 0;
    for (int i = 0; i < result->m_peaks.GetSize(); ++i) {
        const Peak* peak = result->m_peaks.GetAt(i);
        const bool integrated =
            peak->m_type == 1 || peak->m_type == 2 || peak->m_type == 5 || peak->m_type == 6;
        const auto* t = dynamic_cast<const PeakTangent*>(peak->m_attached);
        EXPECT_EQ(t != nullptr, integrated) << i;
        if (t && t->leftSlope != M) {
            ++tangents;
            EXPECT_GT(t->leftSlope, 0.0) << i;
            EXPECT_LT(t->rightSlope, 0.0) << i;
        }
    }
    EXPECT_GT(tangents, 0);
    const Peak* shown = result->m_peaks.GetAt(group->CurrentPeak());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "peak " + std::string((LPCTSTR)shown->m_name)),
              texts.end());
    // The information block: names, then values with their units.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Retention time"), texts.end());
    CString time;
    time.Format("%.3f(min)", shown->m_retTime);
    EXPECT_NE(std::find(texts.begin(), texts.end(), std::string((LPCTSTR)time)), texts.end());
    EXPECT_EQ(def->m_title, "Suitability");
    EXPECT_EQ(def->m_limits, FRect(M, M, M, M));
    // The y axis is titled with the channel's unit, not a bare "Response".
    EXPECT_NE(std::find(texts.begin(), texts.end(), "mV"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "Response"), texts.end());
}

TEST_F(PeakPlotTest, PrintingGivesAPlotPerPeakAndTheLoadsReleaseTheTangents) {
    const UINT first = gen.m_ids[0], second = gen.m_ids[1];
    gen.m_ids.RemoveAll();
    gen.m_ids.Add(first);
    gen.m_ids.Add(second);
    RptMethod method("m");
    method.Groups(RptMethod::Body).Add(PeakGroup(false));
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    // Every peak type passes the default filter.
    EXPECT_EQ(CountInReport(gen, "Suitability"), PeaksOf(first) + PeaksOf(second));
}

TEST_F(PeakPlotTest, AMethodWithoutTangentsIsLoggedAndThePlotsStay) {
    struct Case {
        int setting, kind;
    } cases[] = {{ProcMethLC::NoTangents, ProcMethLC::KindLC}, {3, 2}};
    for (const Case& c : cases) {
        Link(c.setting, c.kind);
        RptMethod method("m");
        method.Groups(RptMethod::Body).Add(PeakGroup(false));
        ASSERT_EQ(gen.GenerateReport(&method), 0);
        EXPECT_EQ(CountInLog(gen, "gives no tangents"), gen.m_ids.GetSize()) << c.setting;
        EXPECT_GT(CountInReport(gen, "Suitability"), 0);
    }
    DbQuery unlink("UPDATE result SET procmeth_id = 0 WHERE name LIKE 'Suitability%'");
    ASSERT_TRUE(unlink.Run());
    RptMethod method("m");
    method.Groups(RptMethod::Body).Add(PeakGroup(false));
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    EXPECT_EQ(CountInLog(gen, "Processing method 0 was not found"), gen.m_ids.GetSize());
}

TEST_F(PeakPlotTest, PreviewShowsTheMadeUpPeakAndPrintsNothing) {
    gen.m_ids.RemoveAll();
    gen.m_dbClass = 0;
    std::unique_ptr<GrpSSPeakPlot> group(PeakGroup());
    const auto texts = DrawTexts(*group, gen);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "peak Peak"), texts.end());
    RptMethod method("m");
    method.Groups(RptMethod::Body).Add(PeakGroup());
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    EXPECT_TRUE(Texts(gen.Page(0)).empty());
}

TEST_F(PeakPlotTest, TheBlockOfValuesCoversNoCurveOrTangentOnAPlotAsSmallAsTheDemoReports) {
    // The demo report's half-page plot with its three lines of values, in the demo's type size
    // and in one too large for the plot to hold the block anywhere.
    for (const LONG points : {10, 20}) {
        auto* def = new DefSSPeakPlot("peaks");
        def->m_size = CSize(3700, 2800);
        def->m_textColor = RGB(0, 160, 0);
        def->m_tangentPen = LOGPEN{PS_SOLID, {0, 0}, RGB(192, 0, 0)};
        def->m_fonts[1].lfHeight = points;
        for (const UINT id : {30624, 30631, 30637})
            def->m_legendFields.Add(Peak::m_fields.GetCurrent(1)->GetDef(id)->Clone());
        AnyPeakGroup group(def);
        group.SetAssist(&gen);
        DrawTexts(group, gen); // loads the first result
        ASSERT_NE(group.LoadedResult(), nullptr);
        for (int peak = 0; peak < group.LoadedResult()->m_peaks.GetSize(); ++peak) {
            group.Show(peak);
            RasterTarget raster(400, 320);
            raster.dc().FillSolidRect(0, 0, raster.Width(), raster.Height(), RGB(255, 255, 255));
            MDrawable::OnPrepareDC(&raster.dc());
            gen.m_pen = CPoint(0, 0);
            group.Draw(&raster.dc(), def);
            EXPECT_FALSE(ForeignUnderGreen(raster)) << points << " points, peak " << peak;
        }
    }
}
