// The dissolution plot: the extent and drawing of one series (markers, lines, final point and
// limit point), the whole-minute time axis, and the plot group on the small
// dissolution database: plots per component, bath and channel, series colours and their
// legend lines, the claimed-amount line, design data and progress.
#include "platform/framework/types/Missing.h"
#include "tests/graphics/support/MetafileRecords.h"
#include "tests/report/plots/support/PlotTestSupport.h"
#include "tests/report/support/DissDatabase.h"
#include "tests/report/support/ReportTestSupport.h"

#include "graphics/drawing/MDC.h"
#include "graphics/drawing/PlotScale.h"
#include "platform/datamodel/definitions/plots/DefDissolutionPlot.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/mfc/drawing/CMetaFileDC.h"
#include "platform/win32/metafile/EmfRecord.h"
#include "report/engine/RptMethod.h"
#include "report/output/RgRepGen.h"
#include "report/plots/chromatograms/DissDrawable.h"
#include "report/plots/chromatograms/DissGrob.h"
#include "report/plots/chromatograms/GrpDissolutionPlot.h"
#include "tests/graphics/support/AutoRange.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace zvr::test;

namespace {

using zvr::test::M;

// Rows of one series as the plot group's query lays them out.
class SeriesRows {
public:
    struct Point {
        const char* bath;
        int vessel;
        double time, amount, pct;
    };
    explicit SeriesRows(std::initializer_list<Point> points) {
        fields.Add(new FieldDef(28769, FieldDef::Text, 8, "vial", "vessel"));
        fields.Add(new FieldDef(28770, FieldDef::Long, 0, "vial", "vessel_no"));
        fields.Add(new FieldDef(28771, FieldDef::Double, 0, "vial", "sampling_time"));
        fields.Add(new FieldDef(30818, FieldDef::Double, 0, "peak", "amount"));
        fields.Add(new FieldDef(30819, FieldDef::Double, 0, "peak", "pct_amount"));
        const int size = SqlHelper::FigureOffsets(fields);
        for (const Point& p : points) {
            void* row = RowArray::NewRow(size);
            fields.GetAt(0)->Set(row, p.bath, 0);
            fields.GetAt(1)->Set(row, p.vessel);
            fields.GetAt(2)->Set(row, p.time);
            fields.GetAt(3)->Set(row, p.amount);
            fields.GetAt(4)->Set(row, p.pct);
            rows.Add(row);
        }
    }
    DissGrob Grob(const char* bath = "A", int vessel = 1) {
        DissGrob grob(&rows, nullptr, fields);
        grob.m_bath = bath;
        grob.m_vessel = vessel;
        return grob;
    }
    FieldDefPtrs fields{1};
    RowArray rows{1};
};

// Record counts of one drawing.
struct Drawn {
    int circles = 0, squares = 0, lines = 0;
    std::vector<std::string> texts;
};

Drawn DrawGrob(DissGrob& grob, DefDissolutionPlot& def, FRect world, int index = 0) {
    CMetaFileDC dc;
    dc.CreateEnhanced(nullptr, nullptr, nullptr, "zvr\0test\0");
    {
        MDC map(&dc, CRect(0, 0, 6000, 4000), world, Rotate0, MDC::OriginLeft);
        grob.Draw(&map, &def, index);
    }
    HENHMETAFILE emf = dc.CloseEnhanced();
    Drawn d;
    for (const EmfRec& r : AsMovesAndLines(RecordsOf(emf))) {
        d.circles += r.type == EMR_ELLIPSE;
        d.squares += r.type == EMR_ROUNDRECT;
        d.lines += r.type == EMR_LINETO;
    }
    d.texts = Texts(emf);
    DeleteEnhMetaFile(emf);
    return d;
}

} // namespace

TEST(DissGrobTest, ExtentWidensTheDataByAFifthOfItsSizeButATwentiethOfItsSpanAtLeast) {
    struct Case {
        const char* why;
        std::vector<double> xs;
        FRect expected; // left, top, right, bottom
    } cases[] = {
        {"all x equal 10", {10, 10}, FRect(8, 12, 12, 8)},
        {"all x equal 0", {0, 0}, FRect(-1, 1, 1, -1)},
        // A side at or near zero gets a twentieth of the span, clear of the frame.
        {"x from 0 to 20", {0, 20}, FRect(-1, 24, 24, -1)},
        {"x from 5 to 25", {5, 25}, FRect(4, 30, 30, 4)},
        {"x from 5 to 60", {5, 60}, FRect(2.25, 72, 72, 2.25)},
        // Negative data keep their margins outside the data.
        {"x from -20 to -10", {-20, -10}, FRect(-24, -8, -8, -24)},
    };
    for (const Case& c : cases) {
        SeriesRows series({{"A", 1, c.xs[0], c.xs[0], c.xs[0]}, {"A", 1, c.xs[1], c.xs[1], c.xs[1]}});
        DissGrob grob = series.Grob();
        DefDissolutionPlot def;
        def.m_spec = 0;
        const FRect r = grob.GetMinMax(&def, FRect(M, M, M, M));
        EXPECT_DOUBLE_EQ(r.left, c.expected.left) << c.why;
        EXPECT_DOUBLE_EQ(r.right, c.expected.right) << c.why;
        EXPECT_DOUBLE_EQ(r.top, c.expected.top) << c.why;
        EXPECT_DOUBLE_EQ(r.bottom, c.expected.bottom) << c.why;
    }
}

TEST(DissGrobTest, ExtentWithoutValuesAndWithTheLimitPoint) {
    DefDissolutionPlot def;
    {
        // No time and no y: the x sides stay automatic and y runs from 0 to 1.
        SeriesRows series({{"A", 1, M, M, M}, {"A", 1, M, M, M}});
        DissGrob grob = series.Grob();
        def.m_spec = 0;
        const FRect r = grob.GetMinMax(&def, FRect(M, M, M, M));
        EXPECT_EQ(r.left, M);
        EXPECT_EQ(r.right, M);
        EXPECT_EQ(r.bottom, 0.0);
        EXPECT_EQ(r.top, 1.0);
    }
    // In amount mode the limit point sits at claimed amount x percent / 100 and
    // widens both ranges.
    SeriesRows series({{"A", 1, 5, 100, 20}, {"A", 1, 15, 200, 40}});
    DissGrob grob = series.Grob();
    grob.m_claimed[DissGrob::BathA] = 500;
    grob.m_specPct[DissGrob::BathA] = 80;
    grob.m_specTime[DissGrob::BathA] = 30;
    def.m_spec = 1;
    def.m_yMode = 0;
    const FRect r = grob.GetMinMax(&def, FRect(M, M, M, M));
    EXPECT_DOUBLE_EQ(r.top, 480.0);
    EXPECT_DOUBLE_EQ(r.bottom, 80.0);
    EXPECT_DOUBLE_EQ(r.right, 36.0);
    EXPECT_DOUBLE_EQ(r.left, 5.0 - 0.05 * 25.0); // a twentieth of 5..30 is more than a fifth of 5
    // A given side stays as given.
    const FRect fixed = grob.GetMinMax(&def, FRect(M, 1000, M, 10));
    EXPECT_EQ(fixed.top, 1000);
    EXPECT_EQ(fixed.bottom, 10);
}

TEST(DissGrobTest, SeriesDrawsItsOwnPointsWithFinalAndLimitPoints) {
    UseHostStrings();
    // Vessel 2's rows sit inside the group; they are not drawn and do not break the line.
    SeriesRows series({{"A", 1, 5, 10, 10},
                       {"A", 2, 7, 12, 12},
                       {"A", 1, 15, 30, 30},
                       {"A", 1, 30, 60, 60},
                       {"A", 2, 30, 62, 62}});
    DefDissolutionPlot def;
    def.m_spec = 0;
    def.m_finalPoint = 0;
    const FRect world(0, 100, 60, 0);
    {
        DissGrob grob = series.Grob();
        const Drawn d = DrawGrob(grob, def, world);
        EXPECT_EQ(d.circles, 3); // vessel 1's three points
        EXPECT_EQ(d.squares, 0);
        EXPECT_EQ(d.lines, 2);
        EXPECT_TRUE(d.texts.empty());
    }
    // A flagged bath's last point is a square, not joined, and labelled; the limit
    // point is a circle with its label, once at the series' end.
    def.m_finalPoint = 1;
    def.m_spec = 1;
    DissGrob grob = series.Grob();
    grob.m_finalPoint[DissGrob::BathA] = 1;
    grob.m_specTime[DissGrob::BathA] = 30;
    grob.m_specPct[DissGrob::BathA] = 80;
    const Drawn d = DrawGrob(grob, def, world);
    EXPECT_EQ(d.squares, 1);
    EXPECT_EQ(d.circles, 2 + 1);
    EXPECT_EQ(d.lines, 1);
    EXPECT_EQ(d.texts, (std::vector<std::string>{"Final point", "Specification: 30 min, 80"}));
    // In a plot of a series each, the vessels end together: the first series alone labels the
    // end, the others draw their final points unlabelled.
    DissGrob later = series.Grob();
    later.m_finalPoint[DissGrob::BathA] = 1;
    later.m_specTime[DissGrob::BathA] = 30;
    later.m_specPct[DissGrob::BathA] = 80;
    const Drawn unlabelled = DrawGrob(later, def, world, 1);
    EXPECT_EQ(unlabelled.squares, 1);
    EXPECT_TRUE(unlabelled.texts.empty());
    // Labelled once per plot: only the series holding the group's last row labels.
    def.m_overlay = DefDissolutionPlot::OverlayOnce;
    DissGrob first = series.Grob("A", 1), second = series.Grob("A", 2);
    for (DissGrob* g : {&first, &second}) {
        g->m_finalPoint[DissGrob::BathA] = 1;
        g->m_specTime[DissGrob::BathA] = 30;
        g->m_specPct[DissGrob::BathA] = 80;
    }
    EXPECT_TRUE(DrawGrob(first, def, world).texts.empty());
    EXPECT_EQ(DrawGrob(second, def, world).texts.size(), 2u);
    // The markers take the series colour without writing it into the definition.
    EXPECT_EQ(def.m_markerBrush.lbColor, DefDissolutionPlot().m_markerBrush.lbColor);
    EXPECT_EQ(def.m_finalBrush.lbColor, DefDissolutionPlot().m_finalBrush.lbColor);
}

TEST(DissGrobTest, OnlyAFlaggedBathEndsInAFinalPointWhenBothShareAPlot) {
    UseHostStrings();
    // Bath A's rows come first: its final point must not carry over to bath B's series.
    SeriesRows series(
        {{"A", 1, 15, 30, 30}, {"A", 1, 60, 90, 90}, {"B", 1, 15, 20, 20}, {"B", 1, 60, 95, 95}});
    DefDissolutionPlot def;
    def.m_spec = 0;
    def.m_finalPoint = 1;
    def.m_overlay = DefDissolutionPlot::OverlayOnce;
    const FRect world(0, 100, 70, 0);
    struct Case {
        const char* bath;
        int circles, squares, lines;
        std::vector<std::string> texts;
    };
    for (const Case& c : {Case{"A", 1, 1, 0, {"Final point"}}, Case{"B", 2, 0, 1, {}}}) {
        SCOPED_TRACE(c.bath);
        DissGrob grob = series.Grob(c.bath, 1);
        grob.m_finalPoint[DissGrob::BathA] = 1;
        const Drawn d = DrawGrob(grob, def, world);
        EXPECT_EQ(d.circles, c.circles);
        EXPECT_EQ(d.squares, c.squares);
        EXPECT_EQ(d.lines, c.lines);
        EXPECT_EQ(d.texts, c.texts);
    }
}

namespace {

class TimeAxis : public DissDrawable {
public:
    explicit TimeAxis(DefDissolutionPlot* def) : DissDrawable(def) {
        m_plotArea = CRect(1000, 0, 7000, 3000);
    }
    // The lines and labels of the time scale: at the bottom, or at the left when turned.
    Drawn Draw(double first, double step, double firstMajor, double majorStep, double end) {
        const bool turned = !Upright();
        PlotScale scale{};
        (turned ? scale.firstTickV : scale.firstTickH) = first;
        (turned ? scale.tickStepV : scale.tickStepH) = step;
        (turned ? scale.firstMajorV : scale.firstMajorH) = firstMajor;
        (turned ? scale.majorStepV : scale.majorStepH) = majorStep;
        (turned ? scale.endV : scale.endH) = end;
        CMetaFileDC dc;
        dc.CreateEnhanced(nullptr, nullptr, nullptr, "zvr\0test\0");
        if (turned)
            DrawVerticalScale(&dc, ScaleLeft, 1, scale, FRect(0, 100, end, 0));
        else
            DrawHorizontalScale(&dc, ScaleBottom, 1, scale, FRect(0, 100, end, 0));
        HENHMETAFILE emf = dc.CloseEnhanced();
        Drawn d;
        for (const EmfRec& r : AsMovesAndLines(RecordsOf(emf)))
            d.lines += r.type == EMR_LINETO;
        d.texts = Texts(emf);
        DeleteEnhMetaFile(emf);
        return d;
    }
};

} // namespace

TEST(DissDrawableTest, TimeAxisTicksAndLabelsWholeMinutesOnly) {
    UseHostStrings();
    DefDissolutionPlot def;
    TimeAxis axis(&def);
    EXPECT_EQ(axis.m_bottomTitle, "Time (min)");
    EXPECT_EQ(axis.m_leftTitle, "Percent dissolved");
    // Minor ticks at 0, 5 ... 55 (2.5, 7.5 ... skipped), labelled ticks at 0, 10 ... 50.
    Drawn d = axis.Draw(0, 2.5, 0, 10, 60);
    EXPECT_EQ(d.texts, (std::vector<std::string>{"0", "10", "20", "30", "40", "50"}));
    EXPECT_EQ(d.lines, 12 + 6);
    // One labelled interval: the two ends of the minor ticks are labelled.
    d = axis.Draw(0, 0.5, 0, 2, 1.5);
    EXPECT_EQ(d.texts, (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(d.lines, 2 + 2);
    // Turned a quarter, the time runs up the vertical scale.
    axis.m_rotation = Rotate90;
    d = axis.Draw(0, 2.5, 0, 10, 60);
    EXPECT_EQ(d.texts, (std::vector<std::string>{"0", "10", "20", "30", "40", "50"}));
    EXPECT_EQ(d.lines, 12 + 6);
    def.m_yMode = 0;
    EXPECT_EQ(DissDrawable(&def).m_rightTitle, "Amount dissolved");
}

namespace {

class DissPlotTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseHostStrings();
        OpenDissolutionDatabase(db, results);
        gen.SetUserNameTypeProj("me", "Analyst", &project, "");
        gen.m_dbClass = 4;
        gen.m_ids = results;
    }
    void TearDown() override { SqlConnection::SetCurrent(nullptr); }

    static DefDissolutionPlot* Def(int overlay) {
        auto* def = new DefDissolutionPlot("dissolution");
        def->m_title = "Release";
        def->m_size = CSize(7500, 3000);
        def->m_overlay = overlay;
        def->m_legendFields.Add(new FieldDef(0, FieldDef::Text, 64, "vial", "vessel", "Bath"));
        return def;
    }
    static std::unique_ptr<GrpDissolutionPlot> Group(DefDissolutionPlot* def) {
        auto group = std::make_unique<GrpDissolutionPlot>(def);
        group->Origin(CPoint(500, 0));
        return group;
    }
    static std::vector<int> Pens(const GrpDissolutionPlot& group) {
        std::vector<int> pens;
        for (int i = 0; i < group.Legends().GetSize(); ++i)
            pens.push_back(group.Legends().GetAt(i)->m_pen);
        return pens;
    }

    SqlConnection db;
    Ids results;
    TestProject project{12};
    RgRepGen gen;
};

} // namespace

TEST_F(DissPlotTest, OnePlotPerComponentBathAndChannelWithASeriesPerVessel) {
    auto group = Group(Def(1));
    const auto texts = DrawTexts(*group, gen);
    // Caffeine in baths A and B, Theobromine in A and B (its 5 min rows have no amount).
    const RowArrays& groups = group->Groups();
    ASSERT_EQ(groups.GetSize(), 4);
    const int sizes[] = {6, 2, 4, 1};
    for (int g = 0; g < 4; ++g)
        EXPECT_EQ(groups.GetAt(g)->GetSize(), sizes[g]) << g;
    // The first plot: two vessels, overlaid in pens 3 and 4, one legend line each.
    EXPECT_EQ(Pens(*group), (std::vector<int>{3, 4}));
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Dissolution profile:  Caffeine"), texts.end());
    // The title is the stored one again.
    EXPECT_EQ(group->Def()->m_size, CSize(7500, 3000));
    EXPECT_EQ(static_cast<DefDissolutionPlot*>(group->Def())->m_title, "Release");

    // Printed: one plot per row group, titled with its component.
    RptMethod method("m");
    method.Groups(RptMethod::Body).Add(Group(Def(1)).release());
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    EXPECT_EQ(CountInReport(gen, "Dissolution profile:  Caffeine"), 2);
    EXPECT_EQ(CountInReport(gen, "Dissolution profile:  Theobromine"), 2);
}

TEST_F(DissPlotTest, SeriesColoursWrapAndTheLegendShowsEachSeriesOwnColour) {
    // Vessels 3 to 10 join bath A: ten overlaid series in the first plot.
    for (int vessel = 3; vessel <= 10; ++vessel)
        gen.m_ids.Add(AddSampling("A", vessel, 5));
    auto group = Group(Def(1));
    DrawTexts(*group, gen);
    EXPECT_EQ(Pens(*group), (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 4}));

    // Without overlay every series takes pen 3.
    auto single = Group(Def(0));
    DrawTexts(*single, gen);
    EXPECT_EQ(Pens(*single), std::vector<int>(10, 3));
}

TEST_F(DissPlotTest, ClaimedAmountLineComesFromTheSampleSetMethodsBathTable) {
    DefDissolutionPlot* def = Def(1);
    def->m_claimedLegend = 1;
    def->m_legend = 0;
    auto group = Group(def);
    DrawTexts(*group, gen);
    ASSERT_EQ(group->Legends().GetSize(), 1);
    EXPECT_EQ(std::string(group->Legends().GetAt(0)->m_text), " Bath A claimed 500 mg");
    EXPECT_EQ(group->Legends().GetAt(0)->m_pen, -1);

    // Baths together and overlaid: both baths' claims on one line.
    def->m_bathsTogether = 1;
    def->m_changed = 1;
    DrawTexts(*group, gen);
    ASSERT_EQ(group->Legends().GetSize(), 1);
    EXPECT_EQ(std::string(group->Legends().GetAt(0)->m_text),
              " Bath A claimed 500 mg; Bath B claimed 250 mg");
}

TEST_F(DissPlotTest, DesignDataMakeOnePlotOfFivePointsAndPrintNothing) {
    gen.m_ids.RemoveAll();
    gen.m_dbClass = 0;
    auto group = Group(Def(1));
    const auto texts = DrawTexts(*group, gen);
    EXPECT_EQ(group->IsPreview(), 1);
    ASSERT_EQ(group->Groups().GetSize(), 1);
    EXPECT_EQ(group->Groups().GetAt(0)->GetSize(), 5);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Dissolution profile:  Component"), texts.end());

    RptMethod method("m");
    method.Groups(RptMethod::Body).Add(Group(Def(1)).release());
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    EXPECT_EQ(CountInReport(gen, "Dissolution profile:  Component"), 0);
}

TEST_F(DissPlotTest, ProgressTicksAndTheMissingOption) {
    gen.m_ids.SetSize(4);
    for (int overlay : {0, 1, 2}) {
        auto group = Group(Def(overlay));
        group->SetAssist(&gen);
        EXPECT_EQ(group->TotalProgressTicks(), overlay ? 5 : 8) << overlay;
    }
    TestProject without{2};
    gen.SetUserNameTypeProj("me", "Analyst", &without, "");
    auto group = Group(Def(1));
    DrawTexts(*group, gen);
    EXPECT_EQ(group->Groups().GetSize(), 0);
}
