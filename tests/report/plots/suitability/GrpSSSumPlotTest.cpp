// The system-suitability summary plot: the extent and figures of one row group (bars,
// markers, joining lines, labels, limit lines, the fitted or mean line), and the plot group
// on the demo's suitability injections: groups per peak, limits from the processing method,
// the fit in the axis's units, previews and printing.
#include "platform/framework/types/Missing.h"
#include "tests/graphics/support/MetafileRecords.h"
#include "tests/graphics/support/RasterTarget.h"
#include "tests/platform/datamodel/support/DemoFixture.h"
#include "tests/report/plots/support/PlotTestSupport.h"
#include "tests/report/support/ReportTestSupport.h"

#include "graphics/drawing/MDC.h"
#include "graphics/labels/PlotLabels.h"
#include "platform/datamodel/definitions/plots/suitability/DefSSSumPlot.h"
#include "platform/datamodel/methods/ProcMethLC.h"
#include "platform/datamodel/storage/DbQuery.h"
#include "platform/datamodel/storage/RowArray.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/framework/ui/MDrawable.h"
#include "platform/mfc/drawing/CMetaFileDC.h"
#include "platform/win32/metafile/EmfRecord.h"
#include "report/engine/RptMethod.h"
#include "report/output/RgRepGen.h"
#include "report/plots/suitability/GrpSSSumPlot.h"
#include "report/plots/suitability/PlotLimit.h"
#include "report/plots/suitability/SSDrawable.h"
#include "tests/graphics/support/AutoRange.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace zvr::test;

using zvr::test::CountInLog;

namespace {

using zvr::test::M;

// Rows of one group: the plotted value, a horizontal value and a label text.
class GroupRows {
public:
    struct Row {
        double y, x;
        const char* label;
    };
    GroupRows(std::initializer_list<Row> list, int plottedType = FieldDef::Double) {
        fields.Add(
            new FieldDef(30631, plottedType, plottedType == FieldDef::Text ? 16 : 0, "peak", "area", "Area"));
        fields.Add(new FieldDef(30624, FieldDef::Double, 0, "peak", "ret_time", "Time"));
        fields.Add(new FieldDef(30623, FieldDef::Text, 16, "peak", "name", "Inj"));
        const int size = SqlHelper::FigureOffsets(fields);
        for (const Row& r : list) {
            void* row = RowArray::NewRow(size);
            if (plottedType == FieldDef::Double)
                fields.GetAt(0)->Set(row, r.y);
            fields.GetAt(1)->Set(row, r.x);
            fields.GetAt(2)->Set(row, r.label, 0);
            rows.Add(row);
        }
        def.m_field.reset(fields.GetAt(0)->Clone());
        def.m_xField.reset(fields.GetAt(1)->Clone());
        def.m_labelFields.Add(fields.GetAt(2)->Clone());
        for (int& on : def.m_limitLines)
            on = 0;
        def.m_bars = 0;
        for (int k = 0; k < 5; ++k)
            def.m_pens[k] = LOGPEN{PS_SOLID, {0, 0}, RGB(10 * (k + 1), 0, 0)};
    }
    FRect Extent(PlotLimit* limit = nullptr, FRect given = FRect(M, M, M, M)) {
        BarGrob grob(&rows, limit, nullptr);
        return grob.GetMinMax(&def, given);
    }
    FieldDefPtrs fields{1};
    RowArray rows{1};
    DefSSSumPlot def{"summary"};
};

// What one drawing recorded, with each figure's pen or brush colour as selected then.
struct Drawn {
    struct Box {
        CRect r;
        COLORREF color; // the brush of a bar, the pen of a line
    };
    std::vector<Box> bars, markers, lines;
    std::vector<std::pair<std::string, COLORREF>> texts;
    std::vector<CRect> textBoxes; // bounds, in device units
};

// The strip beside the plot of DrawGroup where its limit lines' labels stand.
const CRect kLimitStrip(6050, 0, 7000, 4000);

Drawn DrawGroup(GroupRows& g, PlotLimit* limit, FRect world) {
    CMetaFileDC dc;
    dc.CreateEnhanced(nullptr, nullptr, nullptr, "zvr\0test\0");
    {
        BarGrob grob(&g.rows, limit, nullptr);
        grob.GetMinMax(&g.def, world);
        MDC map(&dc, CRect(0, 0, 6000, 4000), world, Rotate0, MDC::OriginLeft);
        grob.Draw(&map, &g.def, 0);
        grob.WriteLimitLabels(&map, &g.def, kLimitStrip);
    }
    HENHMETAFILE emf = dc.CloseEnhanced();
    const std::vector<std::string> texts = Texts(emf);
    Drawn d;
    std::map<LONG, COLORREF> pens, brushes;
    COLORREF pen = 0, brush = 0, text = 0;
    CPoint at;
    size_t t = 0;
    for (const EmfRec& r : AsMovesAndLines(RecordsOf(emf))) {
        auto box = [&] { return CRect(r.I32(8), r.I32(12), r.I32(16), r.I32(20)); };
        switch (r.type) {
        case EMR_CREATEPEN:
        case EMR_EXTCREATEPEN: pens[r.I32(8)] = r.PenColour(); break;
        case EMR_CREATEBRUSHINDIRECT: brushes[r.I32(8)] = static_cast<COLORREF>(r.I32(16)); break;
        case EMR_SELECTOBJECT:
            if (pens.count(r.I32(8)))
                pen = pens[r.I32(8)];
            if (brushes.count(r.I32(8)))
                brush = brushes[r.I32(8)];
            break;
        case EMR_SETTEXTCOLOR: text = static_cast<COLORREF>(r.I32(8)); break;
        case EMR_RECTANGLE: d.bars.push_back({box(), brush}); break;
        case EMR_ELLIPSE: d.markers.push_back({box(), brush}); break;
        case EMR_MOVETOEX: at = CPoint(r.I32(8), r.I32(12)); break;
        case EMR_LINETO: d.lines.push_back({CRect(at.x, at.y, r.I32(8), r.I32(12)), pen}); break;
        case EMR_EXTTEXTOUTW:
            d.texts.emplace_back(texts.at(t++), text);
            d.textBoxes.push_back(box());
            break;
        default: break;
        }
    }
    DeleteEnhMetaFile(emf);
    return d;
}

// The raster a plot is drawn on, and how many of its placed labels there were and how many of
// them had a pixel drawn before them inside their box.
RasterTarget* g_raster = nullptr;
int g_labels = 0, g_crowded = 0;

void LookUnderLabel(CDC* dc, const CRect& box, const CString&) {
    CRect d = box;
    dc->LPtoDP(&d);
    d.NormalizeRect();
    d.IntersectRect(&d, CRect(0, 0, g_raster->Width(), g_raster->Height()));
    ++g_labels;
    // Inside the edge: anti-aliased neighbours may touch the edge itself.
    for (int y = d.top + 1; y < d.bottom - 1; ++y)
        for (int x = d.left + 1; x < d.right - 1; ++x)
            if ((g_raster->Pixels()[y * g_raster->Width() + x] & 0xFFFFFF) != 0xFFFFFF) {
                ++g_crowded;
                return;
            }
}

// The group's fit, on rows made here.
class FitProbe : public GrpSSSumPlot {
public:
    using GrpSSSumPlot::FindFit;
};

GrpSSSumPlot* SumGroup(const char* table, int fit = 0) {
    auto* def = new DefSSSumPlot("summary");
    def->m_title = "Suitability";
    def->m_size = CSize(7500, 3000);
    def->m_tableName = table;
    def->m_field.reset(new FieldDef(30631, FieldDef::Double, 0, "peak", "area", "Area"));
    def->m_fit = fit;
    auto* group = new GrpSSSumPlot(def);
    group->Origin(CPoint(500, 0));
    return group;
}

// The demo's suitability injections, processed with a method that sets area limits per
// component: lower, upper and three further values 1 to 5 above the component's rank.
class SumPlotTest : public ::testing::Test {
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
        CString name;
        DbQuery names("SELECT DISTINCT p.name FROM peak p JOIN result r ON r.id = p.result_id "
                      "WHERE r.name LIKE 'Suitability%' AND p.name <> '' ORDER BY p.name");
        names.Out(name);
        for (bool ok = names.Run() && names.Next(); ok; ok = names.Next())
            peakNames.push_back((LPCTSTR)name);
        ASSERT_GE(peakNames.size(), 2u);
        methodId = StoreMethod(0.0);
        Link(methodId, "");
    }
    int StoreMethod(double shift) {
        ProcMethLC method("Suitability processing");
        for (size_t k = 0; k < peakNames.size(); ++k) {
            BaseComponent component;
            component.m_name = peakNames[k].c_str();
            SuitLimit limit;
            limit.m_fieldId = 30631;
            for (int v = 0; v < 5; ++v)
                limit.m_values[v] = 1000.0 * k + v + 1 + shift;
            component.m_limits.Add(limit);
            method.m_components.Add(component);
        }
        return method.Store(1);
    }
    // Points the suitability results (or those whose id is in `only`) at method `id`.
    void Link(int id, const char* only) {
        CString sql = "UPDATE result SET procmeth_id = :m WHERE name LIKE 'Suitability%'";
        sql += only;
        DbQuery link(sql);
        ASSERT_TRUE(link.In(":m", id).Run());
    }
    SqlConnection connection;
    TestProject project{2};
    RgRepGen gen;
    std::vector<std::string> peakNames;
    int methodId = 0;
};

} // namespace

TEST(BarGrobTest, ExtentOfTheRowsWithMarginsOutwardsAndTheLimitsItCovers) {
    PlotLimit limits;
    limits.lowerLimit = 4.0;
    limits.upperLimit = 8.0;
    limits.fifthLimit = 20.0; // its line is off
    struct Case {
        const char* why;
        std::initializer_list<GroupRows::Row> rows;
        int indexAxis;
        bool withLimits;
        FRect expected; // left, top, right, bottom
        int bars = 0;
    } cases[] = {
        {"index axis", {{10, 0, ""}, {20, 0, ""}, {15, 0, ""}}, 1, false, FRect(0.5, 21, 3.5, 9.5)},
        {"all values 2", {{2, 0, ""}, {2, 0, ""}}, 1, false, FRect(0.5, 2.1, 2.5, 1.9)},
        {"all values 0", {{0, 0, ""}, {0, 0, ""}}, 1, false, FRect(0.5, 1, 2.5, -1)},
        {"negative values", {{-10, 0, ""}, {-20, 0, ""}}, 1, false, FRect(0.5, -9.5, 2.5, -21)},
        {"limits on", {{5, 0, ""}, {6, 0, ""}}, 1, true, FRect(0.5, 8.4, 2.5, 3.8)},
        {"field axis", {{5, 10, ""}, {6, 20, ""}, {7, M, ""}}, 0, false, FRect(9.5, 7.35, 21, 4.75)},
        {"negative field axis", {{5, -10, ""}, {6, -20, ""}}, 0, false, FRect(-21, 6.3, -9.5, 4.75)},
        {"bars from zero", {{4120, 0, ""}, {4650, 0, ""}}, 1, false, FRect(0.5, 4882.5, 2.5, 0), 1},
        {"negative bars to zero", {{-10, 0, ""}, {-20, 0, ""}}, 1, false, FRect(0.5, 0, 2.5, -21), 1},
        {"bars and limits", {{5, 0, ""}, {6, 0, ""}}, 1, true, FRect(0.5, 8.4, 2.5, 0), 1},
        {"no values", {{M, 0, ""}}, 1, false, FRect(0.5, 1, 1.5, 0)},
        {"no rows", {}, 1, false, FRect(0, 1, 5, 0)},
    };
    for (const Case& c : cases) {
        GroupRows g(c.rows);
        g.def.m_indexAxis = c.indexAxis;
        g.def.m_bars = c.bars;
        g.def.m_limitLines[DefSSSumPlot::LowerLine] = g.def.m_limitLines[DefSSSumPlot::UpperLine] = 1;
        const FRect r = g.Extent(c.withLimits ? &limits : nullptr);
        EXPECT_DOUBLE_EQ(r.left, c.expected.left) << c.why;
        EXPECT_DOUBLE_EQ(r.right, c.expected.right) << c.why;
        EXPECT_DOUBLE_EQ(r.top, c.expected.top) << c.why;
        EXPECT_DOUBLE_EQ(r.bottom, c.expected.bottom) << c.why;
    }
}

TEST(BarGrobTest, GivenSidesStayAndATextFieldGivesTheDefaultExtent) {
    GroupRows g({{5, 0, ""}, {6, 0, ""}});
    const FRect given = g.Extent(nullptr, FRect(M, 100, 10, M));
    EXPECT_EQ(given.top, 100);
    EXPECT_EQ(given.right, 10);
    EXPECT_DOUBLE_EQ(given.left, 0.5);
    EXPECT_DOUBLE_EQ(given.bottom, 4.75);

    GroupRows text({{0, 0, "a"}, {0, 0, "b"}}, FieldDef::Text);
    const FRect r = text.Extent();
    EXPECT_EQ(r, FRect(0, 1, 5, 0));
    text.def.m_bars = text.def.m_markers = text.def.m_labels = 1;
    text.def.m_limitLines[DefSSSumPlot::UpperLine] = 1;
    PlotLimit limit;
    limit.upperLimit = 1;
    const Drawn d = DrawGroup(text, &limit, r);
    EXPECT_TRUE(d.bars.empty() && d.markers.empty() && d.lines.empty() && d.texts.empty());
}

TEST(BarGrobTest, BarsStandOnZeroAndOutOfLimitValuesTakeTheFaultedLook) {
    UseHostStrings();
    GroupRows g({{5, 0, "1"}, {9, 0, "2"}, {8, 0, "3"}});
    g.def.m_bars = g.def.m_labels = 1;
    PlotLimit limit;
    limit.upperLimit = 8.0; // equal to a limit is within it
    // World 0.5..3.5 by 0..10 over 6000 by 4000 units: 2000 units an injection, 400 a unit up.
    const Drawn d = DrawGroup(g, &limit, FRect(0.5, 10, 3.5, 0));
    ASSERT_EQ(d.bars.size(), 3u);
    EXPECT_EQ(d.bars[0].r, CRect(500, 2000, 1500, 4000));
    EXPECT_EQ(d.bars[1].r, CRect(2500, 400, 3500, 4000));
    EXPECT_EQ(d.bars[0].color, g.def.m_barBrush.lbColor);
    EXPECT_EQ(d.bars[1].color, g.def.m_faultBarBrush.lbColor);
    EXPECT_EQ(d.bars[2].color, g.def.m_barBrush.lbColor);
    ASSERT_EQ(d.texts.size(), 3u);
    EXPECT_EQ(d.texts[0], std::make_pair(std::string("Inj 1"), g.def.m_labelColor));
    EXPECT_EQ(d.texts[1], std::make_pair(std::string("Inj 2"), g.def.m_faultLabelColor));
    EXPECT_EQ(d.texts[2].second, g.def.m_labelColor);

    // A view reaching below zero: the bars still stand on zero (400 units above the bottom).
    const Drawn below = DrawGroup(g, &limit, FRect(0.5, 9, 3.5, -1));
    ASSERT_EQ(below.bars.size(), 3u);
    EXPECT_EQ(below.bars[0].r, CRect(500, 1600, 1500, 3600));
}

TEST(BarGrobTest, MissingValueBreaksTheJoiningLineAndItsLabelSitsOnTheBottom) {
    UseHostStrings();
    GroupRows g({{1, 0, "a"}, {M, 0, "b"}, {3, 0, "c"}, {4, 0, "d"}});
    g.def.m_lines = g.def.m_markers = g.def.m_labels = 1;
    PlotLimit limit;
    limit.lowerLimit = 2.0;
    const Drawn d = DrawGroup(g, &limit, FRect(0.5, 5, 4.5, 0));
    ASSERT_EQ(d.markers.size(), 3u);
    // Radius of half the marker size, the faulted size below the lower limit.
    EXPECT_EQ(d.markers[0].r.Width(), g.def.m_faultMarkerSize);
    EXPECT_EQ(d.markers[1].r.Width(), g.def.m_markerSize);
    ASSERT_EQ(d.lines.size(), 1u); // only from the third row to the fourth
    EXPECT_EQ(d.lines[0].r, CRect(3750, 1600, 5250, 800));
    EXPECT_EQ(d.lines[0].color, g.def.m_pens[0].lopnColor);
    ASSERT_EQ(d.texts.size(), 4u);
    EXPECT_EQ(d.texts[1].second, g.def.m_faultLabelColor); // a missing value is faulted
}

TEST(BarGrobTest, FieldAxisBarsAreHalfTheViewOverRowsPlusOneWide) {
    GroupRows g({{5, 10, ""}, {6, 20, ""}});
    g.def.m_indexAxis = 0;
    g.def.m_bars = 1;
    const Drawn d = DrawGroup(g, nullptr, FRect(0, 10, 30, 0));
    ASSERT_EQ(d.bars.size(), 2u);
    // Half width 30 / 3 / 2 = 5 world units, 1000 logical units.
    EXPECT_EQ(d.bars[0].r.left, 1000);
    EXPECT_EQ(d.bars[0].r.right, 3000);
    EXPECT_EQ(d.bars[1].r.left, 3000);
}

TEST(BarGrobTest, LimitLinesAndFitLinesSpanTheExtentWithTheirTexts) {
    UseHostStrings();
    GroupRows g({{5, 0, ""}, {6, 0, ""}});
    g.def.m_limitLines[DefSSSumPlot::LowerLine] = 1;
    g.def.m_limitLines[DefSSSumPlot::UpperLine] = 1;
    g.def.m_limitLines[DefSSSumPlot::FifthLine] = 1;
    g.def.m_limitLabels[DefSSSumPlot::LowerLine] = "Low";
    g.def.m_limitLabels[DefSSSumPlot::UpperLine] = "High";
    g.def.m_limitLabels[DefSSSumPlot::FifthLine] = "Target";
    g.def.m_fit = 1;
    PlotLimit limit;
    limit.lowerLimit = 2;
    limit.upperLimit = 8;
    limit.thirdLimit = 7; // its switch is off
    limit.fifthLimit = 5;
    limit.slope = 0.0; // a flat line is a line
    limit.intercept = 4;
    limit.statistic = 0.5;
    limit.fitText = "y = 4";
    const Drawn d = DrawGroup(g, &limit, FRect(0.5, 10, 2.5, 0));
    ASSERT_EQ(d.lines.size(), 4u);
    EXPECT_EQ(d.lines[0].r, CRect(0, 3200, 6000, 3200));
    EXPECT_EQ(d.lines[0].color, g.def.m_pens[4].lopnColor);
    EXPECT_EQ(d.lines[2].r, CRect(0, 2000, 6000, 2000));
    EXPECT_EQ(d.lines[2].color, g.def.m_pens[1].lopnColor);
    EXPECT_EQ(d.lines[3].r, CRect(0, 2400, 6000, 2400));
    EXPECT_EQ(d.lines[3].color, g.def.m_pens[2].lopnColor);
    std::vector<std::string> texts;
    for (const auto& t : d.texts)
        texts.push_back(t.first);
    EXPECT_EQ(texts, (std::vector<std::string>{"y = 4", "R^2 = 0.5000", "Low", "High", "Target"}));

    // The mean line, and no line without a mean; the texts stand either way.
    g.def.m_fitKind = DefSSSumPlot::MeanLine;
    limit.mean = M;
    g.def.m_limitLines[DefSSSumPlot::LowerLine] = g.def.m_limitLines[DefSSSumPlot::UpperLine] = 0;
    g.def.m_limitLines[DefSSSumPlot::FifthLine] = 0;
    const Drawn noMean = DrawGroup(g, &limit, FRect(0.5, 10, 2.5, 0));
    EXPECT_TRUE(noMean.lines.empty());
    EXPECT_EQ(noMean.texts.size(), 2u);
    limit.mean = 5.5;
    const Drawn mean = DrawGroup(g, &limit, FRect(0.5, 10, 2.5, 0));
    ASSERT_EQ(mean.lines.size(), 1u);
    EXPECT_EQ(mean.lines[0].r, CRect(0, 1800, 6000, 1800));
}

// Labels of limit lines closer than a line of text are moved apart across the lines in the
// strip beside the plot, and the label of a line at the top of the plot stays inside the strip.
TEST(BarGrobTest, LimitLabelsOfCloseLinesStandApartInTheStripBesideThePlot) {
    UseHostStrings();
    GroupRows g({{5, 0, ""}, {6, 0, ""}});
    const std::pair<int, const char*> labels[] = {{DefSSSumPlot::LowerLine, "Lower limit"},
                                                  {DefSSSumPlot::UpperLine, "Upper limit"},
                                                  {DefSSSumPlot::FifthLine, "Target"}};
    for (const auto& [line, text] : labels) {
        g.def.m_limitLines[line] = 1;
        g.def.m_limitLabels[line] = text;
    }
    PlotLimit limit;
    limit.lowerLimit = 5.0;
    limit.fifthLimit = 5.01; // 4 units above the lower limit's line, less than a text high
    limit.upperLimit = 10.0; // at the top of the plot
    const Drawn d = DrawGroup(g, &limit, FRect(0.5, 10, 2.5, 0));
    ASSERT_EQ(d.textBoxes.size(), 3u);
    for (size_t i = 0; i < d.textBoxes.size(); ++i) {
        EXPECT_GE(d.textBoxes[i].top, kLimitStrip.top) << d.texts[i].first;
        EXPECT_GE(d.textBoxes[i].left, kLimitStrip.left) << d.texts[i].first;
        EXPECT_LE(d.textBoxes[i].right, kLimitStrip.right) << d.texts[i].first;
        for (size_t j = 0; j < i; ++j)
            EXPECT_TRUE(d.textBoxes[i].top > d.textBoxes[j].bottom ||
                        d.textBoxes[j].top > d.textBoxes[i].bottom)
                << d.texts[j].first << " and " << d.texts[i].first;
    }
    // The labels keep the order of their lines.
    EXPECT_LT(d.textBoxes[2].bottom, d.textBoxes[0].top);
}

// Bars from zero as tall as limits a hair apart, as a suitability set gives them, on a plot of
// the demo report's size: every bar's label stands above the bars and lines clear of them and of
// each other, and the three limit labels stand beside the plot past the lines' ends, whichever way
// the plot turns; none is left out.
TEST(SSDrawableTest, EveryBarAndLimitLabelStandsClearOfTheBarsLinesAndEachOther) {
    UseHostStrings();
    GroupRows g({{4380, 0, "28"},
                 {4410, 0, "28"},
                 {4375, 0, "28"},
                 {4340, 0, "28"},
                 {4330, 0, "28"},
                 {4385, 0, "28"}});
    g.def.m_bars = g.def.m_labels = g.def.m_fit = 1;
    g.def.m_fitKind = DefSSSumPlot::MeanLine;
    const std::pair<int, const char*> lines[] = {{DefSSSumPlot::LowerLine, "Lower limit"},
                                                 {DefSSSumPlot::UpperLine, "Upper limit"},
                                                 {DefSSSumPlot::FifthLine, "Target"}};
    for (const auto& [line, text] : lines) {
        g.def.m_limitLines[line] = 1;
        g.def.m_limitLabels[line] = text;
    }
    PlotLimit limit;
    limit.lowerLimit = 4358;
    limit.upperLimit = 4402;
    limit.fifthLimit = 4389;
    limit.mean = limit.intercept = 4370;
    limit.fitText = "Mean = 4370";
    const CRect bounds(0, 0, 7500, 3600);
    auto draw = [&](CDC& dc) {
        MDrawable::OnPrepareDC(&dc);
        SSDrawable plot(&g.def);
        plot.AddGrob(new BarGrob(&g.rows, &limit, nullptr), 1);
        plot.SetBoundingRect(bounds, &dc);
        plot.Draw(&dc);
    };
    for (int rotation = 0; rotation < 4; ++rotation) {
        g.def.m_rotation = rotation;
        RasterTarget raster(760, 380);
        raster.dc().FillSolidRect(0, 0, raster.Width(), raster.Height(), RGB(255, 255, 255));
        g_raster = &raster;
        g_labels = g_crowded = 0;
        PlotLabels::s_watcher = LookUnderLabel;
        draw(raster.dc());
        PlotLabels::s_watcher = nullptr;
        EXPECT_EQ(g_labels, 7) << "six bar labels and the mean's text, rotation " << rotation;
        EXPECT_EQ(g_crowded, 0) << rotation;

        CMetaFileDC dc;
        dc.CreateEnhanced(nullptr, nullptr, nullptr, "zvr\0test\0");
        draw(dc);
        HENHMETAFILE emf = dc.CloseEnhanced();
        const std::vector<PlacedText> texts = PlacedTexts(emf);
        DeleteEnhMetaFile(emf);
        LONG barsEnd = 0;
        for (const PlacedText& t : texts)
            if (t.text == "Inj 28")
                barsEnd = std::max(barsEnd, t.x);
        for (const auto& [line, text] : lines) {
            const auto label =
                std::find_if(texts.begin(), texts.end(), [&](const PlacedText& t) { return t.text == text; });
            ASSERT_NE(label, texts.end()) << text << ", rotation " << rotation;
            if (rotation == 0) {
                EXPECT_GT(label->x, barsEnd) << text;
            }
        }
    }
}

TEST_F(SumPlotTest, PeakTableGivesAPlotPerPeakWithItsComponentsLimits) {
    std::unique_ptr<GrpSSSumPlot> group(SumGroup("Peak"));
    const auto texts = DrawTexts(*group, gen);
    const RowArrays& groups = group->Groups();
    // One group per named peak.
    ASSERT_EQ(groups.GetSize(), static_cast<int>(peakNames.size()));
    int named = 0;
    for (int g = 0; g < groups.GetSize(); ++g) {
        EXPECT_EQ(groups.GetAt(g)->GetSize(), gen.m_ids.GetSize()) << g;
        const PlotLimit* limit = group->Limits().GetAt(g);
        if (limit->lowerLimit == M)
            continue;
        ++named;
        // Stored lower, upper, then the fifth, fourth and third limits.
        const double base = limit->lowerLimit - 1.0;
        EXPECT_EQ(limit->upperLimit, base + 2);
        EXPECT_EQ(limit->fifthLimit, base + 3);
        EXPECT_EQ(limit->fourthLimit, base + 4);
        EXPECT_EQ(limit->thirdLimit, base + 5);
    }
    EXPECT_EQ(named, static_cast<int>(peakNames.size()));
    EXPECT_NE(std::find_if(
                  texts.begin(), texts.end(),
                  [](const std::string& t) { return t.find("Summary for channel UV 254 nm, peak ") == 0; }),
              texts.end());

    RptMethod method("m");
    method.Groups(RptMethod::Body).Add(SumGroup("Peak"));
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    EXPECT_EQ(CountInReport(gen, "Suitability"), groups.GetSize());
    EXPECT_EQ(CountInLog(gen, "different methods"), 0);
}

TEST_F(SumPlotTest, VialTableGivesOneGroupWithoutLimitsAndThePlainTitle) {
    std::unique_ptr<GrpSSSumPlot> group(SumGroup("Vial"));
    const auto texts = DrawTexts(*group, gen);
    ASSERT_EQ(group->Groups().GetSize(), 1);
    EXPECT_GT(group->Groups().GetAt(0)->GetSize(), gen.m_ids.GetSize());
    EXPECT_EQ(group->Limits().GetAt(0)->upperLimit, M);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Suitability"), texts.end());
    EXPECT_EQ(static_cast<DefSSSumPlot*>(group->Def())->m_title, "Suitability");
}

TEST_F(SumPlotTest, RowsOfTwoMethodsWarnOnceAPlotAndTakeTheFirstRowsLimits) {
    const int other = StoreMethod(0.5);
    CString last;
    last.Format(" AND id = %u", gen.m_ids[gen.m_ids.GetSize() - 1]);
    Link(other, last);
    RptMethod method("m");
    method.Groups(RptMethod::Body).Add(SumGroup("Peak"));
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    // Every group holds a row of each result.
    EXPECT_EQ(CountInLog(gen, "different methods"), static_cast<int>(peakNames.size()));
    EXPECT_EQ(CountInLog(gen, "differs from method"), static_cast<int>(peakNames.size()));

    std::unique_ptr<GrpSSSumPlot> group(SumGroup("Peak"));
    DrawTexts(*group, gen);
    for (int g = 0; g < group->Limits().GetSize(); ++g) {
        const double lower = group->Limits().GetAt(g)->lowerLimit;
        EXPECT_TRUE(lower == M || lower == std::floor(lower)) << lower; // not the other method's
    }
}

TEST_F(SumPlotTest, AMethodThatCannotBeReadLeavesTheLimitsUnset) {
    Link(0, "");
    RptMethod method("m");
    method.Groups(RptMethod::Body).Add(SumGroup("Peak"));
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    EXPECT_EQ(CountInLog(gen, "Processing method 0 was not found"), static_cast<int>(peakNames.size()));
    std::unique_ptr<GrpSSSumPlot> group(SumGroup("Peak"));
    DrawTexts(*group, gen);
    for (int g = 0; g < group->Limits().GetSize(); ++g)
        EXPECT_EQ(group->Limits().GetAt(g)->upperLimit, M);
}

TEST_F(SumPlotTest, PreviewFitsSixMadeUpRowsAndPrintsNothing) {
    gen.m_ids.RemoveAll();
    gen.m_dbClass = 0;
    std::unique_ptr<GrpSSSumPlot> group(SumGroup("Peak", 1));
    DrawTexts(*group, gen);
    EXPECT_TRUE(group->IsPreview());
    ASSERT_EQ(group->Groups().GetSize(), 1);
    EXPECT_EQ(group->Groups().GetAt(0)->GetSize(), 6);
    // Values 0, 1, ..., 5 at injections 1 to 6.
    const PlotLimit* fit = group->Limits().GetAt(0);
    EXPECT_NEAR(fit->slope, 1.0, 1e-12);
    EXPECT_NEAR(fit->intercept, -1.0, 1e-12);
    EXPECT_NEAR(fit->mean, 2.5, 1e-12);

    RptMethod method("m");
    method.Groups(RptMethod::Body).Add(SumGroup("Peak", 1));
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    EXPECT_TRUE(Texts(gen.Page(0)).empty());
}

TEST_F(SumPlotTest, FitStandsWhereThePlotShowsThePoints) {
    struct Case {
        const char* why;
        std::initializer_list<GroupRows::Row> rows;
        int indexAxis, kind;
        double slope, intercept, mean;
    } cases[] = {
        // A missing value keeps its injection number: the points stand at 1, 3 and 4.
        {"index axis", {{1, 0, ""}, {M, 0, ""}, {3, 0, ""}, {4, 0, ""}}, 1, 0, 1.0, 0.0, 8.0 / 3},
        {"field axis", {{1, 10, ""}, {2, 20, ""}, {3, 30, ""}}, 0, 0, 0.1, 0.0, 2.0},
        {"mean", {{1, 0, ""}, {4, 0, ""}}, 1, 1, M, 2.5, 2.5},
        // Nothing to average: no mean, no line, no text.
        {"mean of nothing", {{M, 0, ""}}, 1, 1, M, M, M},
        // Too few points for a line: no line rather than y = 0.
        {"one point", {{1, 0, ""}}, 1, 0, M, M, 1.0},
    };
    FitProbe group;
    group.SetAssist(&gen);
    FieldDefPtrs none(0);
    for (const Case& c : cases) {
        GroupRows g(c.rows);
        g.def.m_fit = 1;
        g.def.m_fitKind = c.kind;
        g.def.m_indexAxis = c.indexAxis;
        PlotLimit limit;
        group.FindFit(&g.def, none, &g.rows, &limit);
        EXPECT_NEAR(limit.slope, c.slope, 1e-9) << c.why;
        EXPECT_NEAR(limit.intercept, c.intercept, 1e-9) << c.why;
        EXPECT_NEAR(limit.mean, c.mean, 1e-9) << c.why;
        EXPECT_EQ(limit.fitText.IsEmpty(), c.intercept == M) << c.why;
        // A mean line is no fit: it has no goodness of fit to print beside it.
        if (c.kind == DefSSSumPlot::MeanLine) {
            EXPECT_EQ(limit.statistic, kMissing) << c.why;
        }
    }
}
