// The chromatogram plot: gradient overlay and alternate axis, the acquisition notice, and a
// whole plot of a chromatogram with peaks laid out and drawn into a metafile and a raster.
#include "graphics/chromatograms/ChromDrawable.h"

#include "graphics/chromatograms/GrChrom.h"
#include "graphics/chromatograms/GrCurve.h"
#include "graphics/labels/PlotLabels.h"
#include "platform/datamodel/definitions/plots/DefChrom.h"
#include "platform/datamodel/results/Peaks.h"
#include "platform/datamodel/signals/Chrom2D.h"
#include "platform/framework/database/SqlConnection.h"
#include "platform/framework/ui/MDrawable.h"
#include "tests/graphics/support/MetafileRecords.h"
#include "tests/graphics/support/RasterTarget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

using zvr::test::EmfRec;
using zvr::test::HostStrings;
using zvr::test::MetafileCapture;
using zvr::test::OfType;

namespace {

// Texts the plots look up by number; the tests compare drawn titles and the notice with these
// exact words, so a change here must be repeated there.
const std::vector<std::pair<UINT, std::string>> kStrings = {{5048, "Time (min)"},
                                                            {5049, "Signal (mV)"},
                                                            {5061, "Composition (%)"},
                                                            {5062, "Flow (mL/min)"},
                                                            {16073, "Acquisition parameters changed"}};

// Ten minutes at 100 points a minute: peaks on a slowly drifting baseline.
struct TestChrom : Chrom2D {
    // `scale` times the signal `lead` minutes ahead: a taller run that elutes a little earlier.
    explicit TestChrom(int points = 1001, double minutes = 10.0, double scale = 1.0, double lead = 0.0) {
        // The last point falls exactly on `minutes`: 1001 points over 10 minutes give a rate of
        // 100, and point 1000 lies at 10.0. At least two points are needed, since one gives a rate
        // of 0 and a division by it below.
        const double rate = (points - 1) / minutes;
        std::vector<double> y(points);
        for (int i = 0; i < points; i++)
            y[i] = scale * Signal(i / rate + lead);
        SetCurve(0.0, rate, std::move(y));
        m_name = "Standard 1";
        m_startTime = 0.0f;
        m_endTime = float(minutes);
    }
    // A Gaussian whose `width` is its standard deviation: one width from the apex about 61 % of
    // the height is left.
    static double Peak(double t, double apex, double height, double width) {
        return height * std::exp(-0.5 * std::pow((t - apex) / width, 2));
    }
    // The peaks at 3.2 and 3.6 overlap, so the signal between them does not come back to the
    // baseline. The highest point is about 306.6, from 5 + 1.6 of baseline and 300 of peak.
    static double Signal(double t) {
        return 5.0 + 0.5 * t + Peak(t, 1.5, 120, 0.06) + Peak(t, 3.2, 300, 0.08) + Peak(t, 3.6, 180, 0.07) +
               Peak(t, 6.0, 90, 0.1) + Peak(t, 8.4, 40, 0.12);
    }
};

Peak* MakePeak(double apex, double start, double end, const char* name, const char* code = "BB") {
    auto* p = new Peak;
    p->m_retTime = p->m_apexTime = apex;
    p->m_startTime = start;
    p->m_endTime = end;
    // The baseline ends are read from the unscaled signal, so they lie on the curve only of a
    // TestChrom with `scale` 1 and `lead` 0.
    p->m_startY = TestChrom::Signal(start);
    p->m_endY = TestChrom::Signal(end);
    p->m_name = name;
    p->m_baselineCode = code;
    return p;
}

// The apexes repeat those in TestChrom::Signal and must change with them. The second and third
// peaks share the boundary 3.42, which is why their codes are BV and VB; the fourth has no name.
void AddPeaks(Peaks& peaks) {
    peaks.Add(MakePeak(1.5, 1.2, 1.8, "Uracil"));
    peaks.Add(MakePeak(3.2, 2.9, 3.42, "Caffeine", "BV"));
    peaks.Add(MakePeak(3.6, 3.42, 3.9, "Theophylline", "VB"));
    peaks.Add(MakePeak(6.0, 5.6, 6.4, ""));
    peaks.Add(MakePeak(8.4, 7.9, 8.9, "Benzoic acid"));
}

// A gradient table in an in-memory database: 90/10 A/B to 10/90 over ten minutes, the flow
// rising from 1.0 to 1.5 mL/min.
class GradientDb {
public:
    GradientDb() {
        EXPECT_EQ(m_db.Open(":memory:"), 0);
        // The plot is handed only a method id, so it has to find the gradient rows through the
        // current connection.
        SqlConnection::SetCurrent(&m_db);
        // Only method 7 has rows. The composition holds until 2 minutes and reaches its final
        // values at 9, and a test that wants no gradient asks for another id.
        m_db.ExecuteScript("CREATE TABLE gradient (instmeth_id INTEGER, seq INTEGER, time REAL, flow REAL,"
                           " pct_a REAL, pct_b REAL, pct_c REAL, pct_d REAL);"
                           "INSERT INTO gradient VALUES (7, 1, 0.0, 1.0, 90, 10, 0, 0);"
                           "INSERT INTO gradient VALUES (7, 2, 2.0, 1.0, 90, 10, 0, 0);"
                           "INSERT INTO gradient VALUES (7, 3, 9.0, 1.5, 10, 90, 0, 0);");
    }
    // This body runs before m_db is destroyed, so the current connection never points at a dead
    // object.
    ~GradientDb() { SqlConnection::SetCurrent(nullptr); }

private:
    SqlConnection m_db;
};

class ChromDrawableTest : public ::testing::Test {
protected:
    HostStrings strings{kStrings};
    GradientDb db;
    DefChrom def;
};

TEST_F(ChromDrawableTest, CompositionCurvesGiveTheCompositionAxis) {
    def.m_showGradA = def.m_showGradB = 1;
    ChromDrawable plot;
    plot.SetDrawDef(&def, 0);
    unsigned id = 7;
    plot.SetInstMethId(0.0, 10.0, id);
    ASSERT_NE(plot.m_gradientObjects[ChromDrawable::GradientA], nullptr);
    EXPECT_EQ(plot.m_gradientObjects[ChromDrawable::GradientFlow], nullptr);
    // The rectangle reads left, top, right, bottom. The axis spans 0 to 100 percent with 5 more at
    // either end, not the 10 to 90 the table holds.
    EXPECT_EQ(plot.m_altFullView, FRect(0, 105, 10, -5));
    // The gradient's time range shown is the plot's current one (still the default 0 to 1).
    EXPECT_EQ(plot.m_altView, FRect(0, 105, 1, -5));
    EXPECT_EQ(plot.m_rightTitle, "Composition (%)");
    // The mask takes in bits 21 to 24 together, so the comparison also fails if a second one of
    // them is set beside bit 21.
    EXPECT_EQ(plot.m_features & 0x1E00020, 0x200020);

    // Zooming moves the gradient's time range, never its y range.
    plot.m_fullView = FRect(0, 100, 10, 0);
    FRect zoom(2, 50, 6, 10);
    plot.UpdateZoomAxes(zoom);
    EXPECT_EQ(plot.m_altView, FRect(2, 105, 6, -5));

    // A rotated definition puts the alternate axis opposite its y scale.
    def.m_rotation = 2;
    // A copy is handed over, so the check below also depends on the copy constructor carrying the
    // rotation and the gradient flags.
    DefChrom turned(def);
    plot.SetDrawDef(&turned, 0);
    EXPECT_EQ(plot.m_features & 0x1E00002, 0x800002);
}

TEST_F(ChromDrawableTest, FlowAloneGivesTheFlowAxis) {
    def.m_showFlow = 1;
    ChromDrawable plot;
    plot.SetDrawDef(&def, 0);
    unsigned id = 7;
    plot.SetInstMethId(0.0, 10.0, id);
    ASSERT_NE(plot.m_gradientObjects[ChromDrawable::GradientFlow], nullptr);
    const FRect& flow = plot.m_gradientObjects[ChromDrawable::GradientFlow]->m_extent;
    // The extent must take in the table's flows of 1.0 and 1.5, but how much margin it adds is
    // left open; the tolerance only absorbs rounding.
    EXPECT_LT(flow.bottom, 1.0 + 1e-9);
    EXPECT_GT(flow.top, 1.5 - 1e-9);
    EXPECT_EQ(plot.m_altFullView, FRect(0, flow.top, 10, flow.bottom));
    EXPECT_EQ(plot.m_rightTitle, "Flow (mL/min)");
}

TEST_F(ChromDrawableTest, OnlyAChromatogramDefinitionGetsAGradient) {
    DrawDef2D plain;
    ChromDrawable plot;
    plot.SetDrawDef(&plain, 0);
    unsigned id = 7;
    plot.SetInstMethId(0.0, 10.0, id);
    for (GrCurve* object : plot.m_gradientObjects)
        EXPECT_EQ(object, nullptr);
    EXPECT_EQ(plot.m_features & PlotDrawable2D::AltAxisBits, 0);
    EXPECT_FALSE(plot.m_altView.IsValid());

    // Nor does a method without a gradient.
    def.m_showGradA = 1;
    // The definition now asks for a gradient, so the empty slot below can only come from id 99
    // having no rows.
    plot.SetDrawDef(&def, 0);
    unsigned none = 99;
    plot.SetInstMethId(0.0, 10.0, none);
    EXPECT_EQ(plot.m_gradientObjects[ChromDrawable::GradientA], nullptr);
}

TEST_F(ChromDrawableTest, PickingAGradientSwitchesTheAxis) {
    def.m_showGradA = def.m_showFlow = 1;
    ChromDrawable plot;
    plot.SetDrawDef(&def, 0);
    // The view is set before SetInstMethId, which takes the alternate axis's time range from it.
    // With the default 0 to 1 the point picked at 5 minutes would lie outside.
    plot.m_fullView = plot.m_view = FRect(0, 100, 10, 0);
    unsigned id = 7;
    plot.SetInstMethId(0.0, 10.0, id);
    EXPECT_EQ(plot.m_rightTitle, "Composition (%)");
    plot.m_plotArea = CRect(0, 0, 1000, 500);

    // The flow curve at 5 minutes, in device units of its own mapping.
    const FRect& flow = plot.m_gradientObjects[ChromDrawable::GradientFlow]->m_extent;
    // No device context is needed because the mapping only converts coordinates. It must repeat
    // the plot area and the flow curve's own range: 5 of 10 minutes on 1000 units gives x 500.
    MDC map(nullptr, plot.m_plotArea, FRect(0, flow.top, 10, flow.bottom), Rotate0, MDC::OriginLeft);
    CPoint onFlow = map.WPtoLP(FPoint(5.0, plot.m_gradientCurves[ChromDrawable::GradientFlow]->Y(5.0)));
    EXPECT_EQ(plot.PickedGradient(0, onFlow), 1);
    EXPECT_EQ(plot.m_rightTitle, "Flow (mL/min)");
    EXPECT_EQ(plot.m_altView.top, flow.top);

    // The same x as the hit, but above the plot area. A miss must leave the axis chosen by the
    // last hit.
    CPoint nowhere(500, -400);
    EXPECT_EQ(plot.PickedGradient(0, nowhere), 0);
    EXPECT_EQ(plot.m_rightTitle, "Flow (mL/min)");
}

TEST_F(ChromDrawableTest, AcquisitionFlagShowsTheNotice) {
    TestChrom flagged;
    flagged.m_acqParam = 1;
    ChromDrawable plot;
    auto* object = new GrChrom;
    object->SetChrom(&flagged);
    plot.AddGrob(object);
    EXPECT_EQ(plot.m_notice, "Acquisition parameters changed");
    plot.RemoveGrob(object);
    EXPECT_TRUE(plot.m_notice.IsEmpty());
    // The plot let go of the object in RemoveGrob, so the test has to delete it.
    delete object;
}

// ---- A whole plot

// Lays out and draws a chromatogram plot into `dc`, in the report mapping.
class PlotFixture {
public:
    PlotFixture(int rotation, int points = 1001) : chrom(points) {
        AddPeaks(peaks);
        def.m_rotation = rotation;
        def.m_showGradA = def.m_showGradB = 1;
        plot.SetDrawDef(&def, 0);
        plot.SetReporting(1);
        auto* object = new GrChrom;
        object->SetChrom(&chrom);
        object->SetPeaks(&peaks);
        // Marks the run as the highlighted one, which is drawn last when others are added.
        object->m_altPen = 1;
        plot.AddGrob(object);
        unsigned id = 7;
        plot.SetInstMethId(0.0, 10.0, id);
    }
    // The order matters: the mapping is set first because `bounds` is in logical units, and the
    // layout needs the rectangle before anything is drawn.
    void Draw(CDC* dc, const CRect& bounds) {
        MDrawable::OnPrepareDC(dc);
        plot.SetBoundingRect(bounds, dc);
        plot.Draw(dc);
    }

    // The plot and its objects hold pointers to the members above it. Being declared last, it is
    // destroyed first, while they still exist.
    TestChrom chrom;
    Peaks peaks;
    DefChrom def;
    ChromDrawable plot;
};

std::vector<std::string> Texts(const std::vector<EmfRec>& records) {
    std::vector<std::string> texts;
    for (const EmfRec& r : OfType(records, EMR_EXTTEXTOUTW))
        texts.push_back(r.Text());
    return texts;
}

// Whole strings are compared, so "0.00" is not satisfied by "10.00".
bool Contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST_F(ChromDrawableTest, DrawsScalesTitlesPeaksAndGradientIntoAMetafile) {
    for (int rotation = 0; rotation < 4; rotation++) {
        PlotFixture fixture(rotation);
        MetafileCapture capture;
        fixture.Draw(&capture.dc(), CRect(0, 0, 8000, 5000));
        const std::vector<EmfRec> records = capture.Finish();
        const std::vector<std::string> texts = Texts(records);
        // "320.00" can only come from the signal scale, as time ends at 10 and the composition
        // axis at 105.
        for (const char* expected : {"0.00", "2.00", "10.00", "Time (min)", "Signal (mV)", "Composition (%)",
                                     "Uracil - 1.500", "Caffeine - 3.200", "90.00", "320.00"})
            EXPECT_TRUE(Contains(texts, expected)) << expected << " at rotation " << rotation;

        // Tick labels turn with the plot.
        bool turned = false;
        // The font record has 12 bytes before its LOGFONT, and the escapement lies 8 bytes into
        // that, in tenths of a degree: rotation 1 must give 900.
        for (const EmfRec& r : OfType(records, EMR_EXTCREATEFONTINDIRECTW))
            turned = turned || r.I32(12 + 8) == rotation * 900;
        EXPECT_TRUE(turned) << rotation;
        EXPECT_FALSE(fixture.plot.m_layoutNeeded);
    }
}

TEST_F(ChromDrawableTest, MetafileHoldsTheBunchedCurveNotEveryPoint) {
    PlotFixture fixture(0, 200001);
    MetafileCapture capture;
    fixture.Draw(&capture.dc(), CRect(0, 0, 8000, 5000));
    // The chromatogram is taken to be the longest polyline. The lower limit below shows that it
    // keeps its detail, the upper one that the 200001 points were reduced.
    size_t longest = 0;
    for (const EmfRec& r : capture.Finish())
        if (r.type == EMR_POLYLINE || r.type == EMR_POLYLINE16)
            longest = std::max(longest, r.Points().size());
    EXPECT_GT(longest, 1000u);
    EXPECT_LE(longest, 2010u);
}

TEST_F(ChromDrawableTest, DrawsIntoARaster) {
    // Pictures are written only when this variable names a directory; otherwise the test just
    // counts pixels.
    const char* dir = std::getenv("ZVR_PLOT_PNG_DIR");
    for (int rotation = 0; rotation < 4; rotation++) {
        PlotFixture fixture(rotation);
        // The sides swap for the odd rotations, so the time axis always runs along the longer one.
        const int width = rotation % 2 ? 1200 : 2000, height = rotation % 2 ? 2000 : 1200;
        zvr::test::RasterTarget raster(width, height);
        MDrawable::OnPrepareDC(&raster.dc());
        CRect bounds(0, 0, width, height);
        raster.dc().DPtoLP(&bounds);
        fixture.Draw(&raster.dc(), bounds);
        EXPECT_GT(raster.CountNonWhite(), 2000) << rotation;
        if (dir) {
            const std::string path = std::string(dir) + "/chrom-rotation" + std::to_string(rotation) + ".png";
            EXPECT_TRUE(raster.SavePng(path.c_str()));
        }
    }
}

// The raster being drawn, and the labels whose box held a pixel drawn before them.
zvr::test::RasterTarget* g_raster = nullptr;
// The watcher receives only the context, box and text, so it reaches the raster and its counts
// through globals, which must be set anew before each drawing.
int g_crowded = 0, g_labels = 0;

void LookUnderLabel(CDC* dc, const CRect& box, const CString&) {
    CRect d = box;
    dc->LPtoDP(&d);
    // The mapping can turn the box upside down. Without this the intersection would be empty and
    // the label would pass unexamined.
    d.NormalizeRect();
    ++g_labels;
    // A pixel inside the edge: anti-aliased neighbours may touch the edge itself.
    d.IntersectRect(&d, CRect(0, 0, g_raster->Width(), g_raster->Height()));
    // Clipping to the raster keeps the index inside the pixel buffer. A box from 10 to 20 is
    // searched from 11 to 18, and one under three pixels wide not at all.
    for (int y = d.top + 1; y < d.bottom - 1; ++y)
        for (int x = d.left + 1; x < d.right - 1; ++x)
            if ((g_raster->Pixels()[y * g_raster->Width() + x] & 0xFFFFFF) != 0xFFFFFF) {
                // A label counts once, however many pixels lie under it.
                ++g_crowded;
                return;
            }
}

TEST_F(ChromDrawableTest, OverlaidRunsLeaveTheirPeakLabelsClearOfEveryCurveAndLabel) {
    // The first run's labels stand where the second, taller run's peaks rise; the first run is
    // drawn last, as the highlighted one.
    for (int rotation = 0; rotation < 4; rotation++) {
        PlotFixture fixture(rotation);
        // Its tallest peak reaches about 766 at 3.15 minutes, beside the first run's 306.6 at 3.2.
        TestChrom taller(1001, 10.0, 2.5, 0.05);
        auto* second = new GrChrom;
        second->SetChrom(&taller);
        fixture.plot.AddGrob(second);
        // Set after SetDrawDef but before Draw, which lays the labels out.
        fixture.def.m_multiCurve = 1;

        const int width = rotation % 2 ? 500 : 800, height = rotation % 2 ? 800 : 500;
        zvr::test::RasterTarget raster(width, height);
        MDrawable::OnPrepareDC(&raster.dc());
        CRect bounds(0, 0, width, height);
        raster.dc().DPtoLP(&bounds);
        g_raster = &raster;
        g_crowded = g_labels = 0;
        PlotLabels::s_watcher = LookUnderLabel;
        fixture.Draw(&raster.dc(), bounds);
        // The raster ends with this pass of the loop, so a watcher left in place would look into a
        // destroyed one at the next drawing.
        PlotLabels::s_watcher = nullptr;
        // Without this, a plot that wrote no labels would pass the check for crowded ones.
        EXPECT_GE(g_labels, 2) << rotation;
        EXPECT_EQ(g_crowded, 0) << rotation;
    }
}

} // namespace
