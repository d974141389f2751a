/*
 * Checks how PlotDrawable2D turns a drawing definition, a list of objects and a bounding rectangle
 * into views, a layout and drawn output. SetBoundingRect works out the plot area and the scale,
 * scroll bar and sub-plot rectangles, and drawing relies on them, so tests that call DrawViewport
 * or CalculateScales without it fill in m_plotArea by hand. Layout results are read from the
 * members, with text measured in the same context. Drawing is observed through objects that log
 * their calls or through metafile records, taken once the drawing is done. Objects given to
 * AddGrob pass to the plot, while a definition passed in stays with the test.
 */
#include "graphics/drawing/PlotDrawable2D.h"

#include "graphics/chromatograms/GrCurve.h"
#include "platform/framework/curves/Itr2D.h"

#include "platform/datamodel/definitions/plots/DefChrom.h"
#include "platform/framework/types/Missing.h"
#include "platform/framework/ui/MDrawable.h"
#include "platform/mfc/drawing/CDC.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "tests/graphics/support/AutoRange.h"
#include "tests/graphics/support/MetafileRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

namespace {

using zvr::test::M;

// Opens the layout and scale operations to the tests.
class Plot : public PlotDrawable2D {
public:
    using PlotDrawable2D::AdjustScales;
    using PlotDrawable2D::ArrangeElements;
    using PlotDrawable2D::CalculateZAxisOffsets;
    using PlotDrawable2D::HasAltScales;
    using PlotDrawable2D::PlotDrawable2D;
};

// The object is on the heap because the plot takes it over in AddGrob; a test that takes it back
// with RemoveGrob has to delete it. The view starts equal to the extent, so a later difference
// comes from the plot's scaling. Without a reference value the missing marker M is stored.
Grob* MakeGrob(FRect extent, double ref = M) {
    auto* g = new Grob;
    g->m_extent = extent;
    g->m_view = extent;
    g->m_refValue = ref;
    return g;
}

// A curve of three points from x0 to x1.
Grob* MakeCurve(double x0, double x1) {
    auto* g = new GrCurve;
    g->Init(new Itr2D({x0, (x0 + x1) / 2, x1}, {1.0, 4.0, 2.0}), 1, 1);
    return g;
}

// A screen-compatible memory DC in plain device units.
class ScreenDC {
public:
    // A null argument asks for a memory context compatible with the screen. It measures text
    // without a window, and its default mapping is one unit per pixel.
    ScreenDC() { m_dc.CreateCompatibleDC(nullptr); }
    CDC* operator->() { return &m_dc; }
    CDC* get() { return &m_dc; }

private:
    CDC m_dc;
};

// The low eight bits hold the scale sides. The default definition adds 0x41 to the constructor's
// 0x11382, which gives 0x113C3; without both scales those eight bits are all clear and 0x11300
// remains.
TEST(PlotDrawable2DTest, FeatureWordAndReporting) {
    // The constructor's word 0x11382 gets the scale sides of the definition: a default one
    // shows the bottom and left bands with their plain bits too.
    DrawDef2D def;
    Plot plot(&def);
    EXPECT_EQ(plot.m_features, 0x113C3);
    EXPECT_EQ(plot.m_scrollBarMask, 0x1200);
    EXPECT_EQ(plot.m_fullView, FRect(0, 1, 1, 0));
    EXPECT_EQ(plot.m_view, FRect(0, 1, 1, 0));
    EXPECT_FALSE(plot.m_altView.IsValid());

    // Reporting clears 0x11200 from the word, and switching it off must bring back the same bits.
    // The scroll bar part of them, 0x1200, is what m_scrollBarMask remembers.
    plot.SetReporting(1);
    EXPECT_EQ(plot.m_features, 0x1C3);
    EXPECT_TRUE(plot.IsReporting());
    plot.SetReporting(0);
    EXPECT_EQ(plot.m_features, 0x113C3);

    // SubtractFeature takes the bit out of the mask too, so 0x200 is gone for good, whereas
    // SetFeatures leaves the mask as it is.
    plot.SubtractFeature(PlotDrawable2D::LeftScrollBar);
    EXPECT_EQ(plot.m_scrollBarMask, 0x1000);
    plot.SetFeatures(0);
    EXPECT_EQ(plot.m_scrollBarMask, 0x1000);

    DrawDef2D hidden;
    hidden.m_xScale = hidden.m_yScale = 0;
    Plot bare(&hidden);
    EXPECT_EQ(bare.m_features, 0x11300);
}

// A missing limit takes the default 0 or 1. If that leaves no positive range, the missing side
// moves to one unit from the fixed one: with a minimum of 10 the maximum becomes 11. If both sides
// are fixed and equal, the left or the bottom gives way.
TEST(PlotDrawable2DTest, DefinitionLimitsGiveTheFullView) {
    struct Case {
        FRect limits;
        FRect full;
    } cases[] = {
        {{5, M, 5, M}, {4, 1, 5, 0}},       // zero width: left = right - 1
        {{10, M, M, M}, {10, 1, 11, 0}},    // only x minimum: right = left + 1
        {{M, M, -3, M}, {-4, 1, -3, 0}},    // only x maximum below the default left
        {{M, 7, M, 7}, {0, 7, 1, 6}},       // zero height
        {{M, M, M, 20}, {0, 21, 1, 20}},    // only y minimum
        {{1, 50, 9, -50}, {1, 50, 9, -50}}, // all fixed
    };
    for (const Case& c : cases) {
        DrawDef2D def;
        def.m_limits = c.limits;
        Plot plot(&def);
        EXPECT_EQ(plot.m_fullView, c.full) << c.limits.left << " " << c.limits.right;
        // The current view starts as the full view, so a new plot is not zoomed.
        EXPECT_EQ(plot.m_view, c.full);
    }
}

TEST(PlotDrawable2DTest, ScaleSidesAndAlternateAxisFollowTheRotation) {
    // Two adjacent bits belong to each side, and a quarter turn moves the pattern by two bits:
    // 0xC3 becomes 0xF0, then 0x3C, then 0x0F.
    const long scaleBits[4] = {0xC3, 0xF0, 0x3C, 0x0F};
    // Each entry joins the alternate-axis bit with one scale bit. That scale bit, 0x20 at rotation
    // 0, is not among the sides in scaleBits, so the alternate axis gets a side of its own.
    const long altBits[4] = {0x200020, 0x400008, 0x800002, 0x1000080};
    for (int r = 0; r < 4; r++) {
        DrawDef2D def;
        def.m_rotation = r;
        Plot plot(&def);
        EXPECT_EQ(plot.m_features & 0xFF, scaleBits[r]) << r;
        plot.AddFeature(PlotDrawable2D::RightAltAxis);
        // Passing the definition already in use must not turn the axis. The copy on the next line
        // is a different object with equal contents, and that is what makes the plot work out the
        // side anew.
        plot.SetDrawDef(&def, 0); // the same definition: nothing changes
        plot.PlotDrawable2D::SetDrawDef(new DrawDef2D(def), 0);
        EXPECT_EQ(plot.m_features & PlotDrawable2D::AltAxisBits, altBits[r] & PlotDrawable2D::AltAxisBits)
            << r;
        EXPECT_EQ(plot.m_features & altBits[r], altBits[r]) << r;
        // The copy was made for this plot only. Detaching hands it back, and the test then deletes
        // it.
        delete plot.DetachDrawDef();
    }
    // Without a y scale the alternate axis is dropped.
    DrawDef2D def;
    def.m_yScale = 0;
    Plot plot(&def);
    plot.AddFeature(PlotDrawable2D::LeftAltAxis);
    DrawDef2D other(def);
    // A second definition object is needed here because setting the same one again changes
    // nothing.
    plot.SetDrawDef(&other, 0);
    EXPECT_EQ(plot.m_features & PlotDrawable2D::AltAxisBits, 0);
}

TEST(PlotDrawable2DTest, CommonAndIndividualScaling) {
    DrawDef2D def;
    Plot plot(&def);
    // With an empty list there is no extent to combine, so the modes are stored and even the
    // factor 2.0 leaves the views alone.
    plot.SetScaling(PlotDrawable2D::ScaleIndividual, PlotDrawable2D::ScaleCommon, 2.0);
    EXPECT_EQ(plot.m_xScaling, PlotDrawable2D::ScaleIndividual);
    EXPECT_EQ(plot.m_fullView, FRect(0, 1, 1, 0)); // no objects: views unchanged

    Grob* a = MakeGrob({0, 5, 10, 1});
    Grob* b = MakeGrob({5, 8, 20, 2});
    plot.AddGrob(a, 0);
    plot.AddGrob(b, 0);
    plot.SetScaling(PlotDrawable2D::ScaleCommon, PlotDrawable2D::ScaleCommon, 1.0);
    // The common range is the union of the extents: the smallest left and bottom, 0 and 1, and the
    // largest right and top, 20 and 8. Each object then gets this range as its view.
    EXPECT_EQ(plot.m_fullView, FRect(0, 8, 20, 1));
    EXPECT_EQ(a->m_view, FRect(0, 8, 20, 1));
    EXPECT_EQ(b->m_view, FRect(0, 8, 20, 1));

    // Zoomed to the left half, a rescale keeps the left half of the new range.
    plot.m_view = FRect(0, 8, 10, 1);
    b->m_extent = FRect(5, 8, 40, 2);
    plot.SetScaling(PlotDrawable2D::ScaleCommon, PlotDrawable2D::ScaleCommon, 1.0);
    EXPECT_EQ(plot.m_fullView, FRect(0, 8, 40, 1));
    // The zoom is kept as a fraction of the full view: 0 to 10 was the first half of 0 to 20, so
    // it becomes 0 to 20 of the new 0 to 40.
    EXPECT_EQ(plot.m_view, FRect(0, 8, 20, 1));

    // Individually each object keeps its own x range; the plot's stays.
    plot.m_view = plot.m_fullView;
    // With individual x scaling the objects' views differ from the plot's, so a position on the x
    // axis no longer means the same value for each curve.
    plot.SetScaling(PlotDrawable2D::ScaleIndividual, PlotDrawable2D::ScaleCommon, 1.0);
    EXPECT_EQ(plot.m_fullView.right, 40);
    EXPECT_EQ(a->m_view.left, 0);
    EXPECT_EQ(a->m_view.right, 10);
    EXPECT_EQ(b->m_view.left, 5);
    EXPECT_EQ(b->m_view.right, 40);

    // A hidden object counts for nothing.
    b->m_visible = 0;
    plot.SetScaling(PlotDrawable2D::ScaleCommon, PlotDrawable2D::ScaleCommon, 1.0);
    // With b hidden, the range shrinks to the extent of a alone.
    EXPECT_EQ(plot.m_fullView, FRect(0, 5, 10, 1));
}

// The first object sets the relative height of the reference, and the others get a new top that
// puts their own reference there. In a, 50 lies halfway between 0 and 100. For b the bottom stays
// 0 and 30 has to lie halfway as well, so its top becomes 60.
TEST(PlotDrawable2DTest, NormalisedScalingLinesUpTheReferenceValues) {
    DrawDef2D def;
    Plot plot(&def);
    Grob* a = MakeGrob({0, 100, 10, 0}, 50);
    Grob* b = MakeGrob({0, 40, 10, 0}, 30);
    plot.AddGrob(a, 0);
    plot.AddGrob(b, 0);
    plot.SetScaling(PlotDrawable2D::ScaleCommon, PlotDrawable2D::ScaleNormalized, 1.0);
    EXPECT_EQ(plot.m_xScaling, PlotDrawable2D::ScaleCommon);
    EXPECT_EQ(a->m_extent.top, 100);
    EXPECT_EQ(b->m_extent.top, 60);
    EXPECT_EQ(b->m_view.top, 60);
}

// The new top comes from dividing by 1 - r, where r is the distance of the first object's
// reference from its top as a share of its height. A reference at the bottom gives r = 1 and a
// flat object has no height to divide by, so both need a way out that keeps the numbers finite.
TEST(PlotDrawable2DTest, NormalisedScalingOfAFlatFirstObjectLeavesTheExtents) {
    struct Case {
        FRect first;
        double ref;
    } cases[] = {
        {{0, 0, 10, 0}, 0},   // no height: the first object's extent is widened, the ref sits at its top
        {{0, 100, 10, 0}, 0}, // reference at the bottom: r = 1
    };
    for (const Case& c : cases) {
        DrawDef2D def;
        Plot plot(&def);
        Grob* a = MakeGrob(c.first, c.ref);
        Grob* b = MakeGrob({0, 40, 10, 0}, 30);
        plot.AddGrob(a, 0);
        plot.AddGrob(b, 0);
        plot.SetScaling(PlotDrawable2D::ScaleCommon, PlotDrawable2D::ScaleNormalized, 1.0);
        EXPECT_TRUE(std::isfinite(b->m_extent.top));
        EXPECT_TRUE(std::isfinite(b->m_view.top));
        EXPECT_TRUE(std::isfinite(plot.m_view.left));
        // The exact value is checked where r = 1, because there the extent of b must stay as it
        // was. For the flat object finite results are enough.
        if (c.first.top == 100) {
            EXPECT_EQ(b->m_extent.top, 40);
        }
    }
}

// PushZoom saves the current view and UpdateZoomAxes then replaces it, so the push has to come
// first. Each PopZoom goes back one step, and with an empty stack it does nothing.
TEST(PlotDrawable2DTest, ZoomStackPushAndPop) {
    DrawDef2D def;
    def.m_limits = FRect(0, 100, 10, 0);
    Plot plot(&def);
    EXPECT_EQ(plot.GetNDC(plot.m_fullView, plot.m_fullView), FRect(0, 1, 1, 0));

    plot.PopZoom(); // empty: nothing happens
    EXPECT_EQ(plot.m_view, FRect(0, 100, 10, 0));

    FRect thin(3, 90, 3, 10); // zero width: refused
    plot.UpdateZoomAxes(thin);
    EXPECT_EQ(plot.m_view, FRect(0, 100, 10, 0));

    plot.PushZoom();
    FRect zoom(6, 20, 2, 80); // normalised before use
    plot.UpdateZoomAxes(zoom);
    EXPECT_EQ(plot.m_view, FRect(2, 80, 6, 20));
    plot.PushZoom();
    FRect deeper(3, 70, 4, 30);
    plot.UpdateZoomAxes(deeper);
    EXPECT_EQ(plot.GetZoomStackSize(), 2);
    // GetNDC and CalcView undo each other. Within 0 to 10 and 0 to 100, the view (3, 70, 4, 30)
    // becomes the fractions (0.3, 0.7, 0.4, 0.3) and comes back as it was.
    EXPECT_EQ(plot.CalcView(plot.GetNDC(plot.m_fullView, deeper), plot.m_fullView), deeper);

    plot.PopZoom();
    EXPECT_EQ(plot.m_view, FRect(2, 80, 6, 20));
    plot.PopZoom();
    EXPECT_EQ(plot.m_view, FRect(0, 100, 10, 0));
    EXPECT_FALSE(plot.IsZoomed());
    // The empty alternate view survives the round trip.
    EXPECT_EQ(plot.m_altView.right, -1.0);

    plot.PushZoom();
    DrawDef2D other(def);
    // Saved views belong to the ranges of the old definition, so a new one empties the stack.
    plot.SetDrawDef(&other, 0);
    EXPECT_EQ(plot.GetZoomStackSize(), 0);

    // Over a full range of no width a zoom of no width is refused too.
    plot.m_fullView = plot.m_view = FRect(3, 100, 3, 0);
    FRect none(3, 90, 3, 10);
    plot.UpdateZoomAxes(none);
    EXPECT_EQ(plot.m_view, FRect(3, 100, 3, 0));
}

TEST(PlotDrawable2DTest, ObjectListAndDefinitionHandOver) {
    DrawDef2D def;
    Plot plot(&def);
    Grob* a = MakeGrob({0, 5, 10, 1});
    plot.AddGrob(a, 1);
    // Clearing the flag by hand makes it visible whether a later call asks for a new layout.
    plot.m_layoutNeeded = 0;
    const FRect full = plot.m_fullView;

    // An object that is not in the list changes nothing, not even with rescale.
    Grob stranger;
    stranger.m_extent = FRect(-100, 100, 100, -100);
    plot.DeleteGrob(&stranger, 1);
    plot.RemoveGrob(&stranger, 1);
    EXPECT_EQ(plot.m_grobs.GetSize(), 1);
    EXPECT_EQ(plot.m_layoutNeeded, 0);
    EXPECT_EQ(plot.m_fullView, full);

    plot.RemoveGrob(a, 1); // handed back, not deleted
    EXPECT_EQ(plot.m_grobs.GetSize(), 0);
    EXPECT_EQ(plot.m_layoutNeeded, 1);
    delete a;

    // A detached default definition belongs to the caller alone.
    DrawDef2D* detached = nullptr;
    {
        Plot own;
        // Without a definition the plot makes its own DefChrom. After the detach the plot must let
        // go of it, otherwise its destructor and the delete below would free it twice.
        detached = own.DetachDrawDef();
        EXPECT_TRUE(detached->IsKindOf(RUNTIME_CLASS(DefChrom)));
    }
    delete detached;
}

// One step is m_zOffset per cent of the 500 units of height: 10 gives 50. At angle 0 it lies along
// the direction world x takes on the device, so it is horizontal at rotation 0 and vertical at 1.
// The result is a size without a sign; the direction is applied while drawing.
TEST(PlotDrawable2DTest, ZOffsets) {
    DrawDef2D def;
    Plot plot(&def);
    plot.m_plotArea = CRect(0, 0, 1000, 500);
    plot.m_zOffset = 10;
    struct Case {
        int rotation, angle;
        double cx, cy;
    } cases[] = {
        {0, 0, 50, 0},
        {1, 0, 0, 50},
        {0, 90, 0, 50},
        {3, 90, 0, 50},
        {2, 30, 50 * std::cos(30 * 0.01745329541779437), 50 * std::sin(30 * 0.01745329541779437)},
    };
    for (const Case& c : cases) {
        plot.m_rotation = static_cast<RotationAngle>(c.rotation);
        plot.m_zAngle = c.angle;
        FSize offset;
        plot.CalculateZAxisOffsets(offset);
        // The factor in the 30 degree case turns degrees into radians but differs slightly from pi
        // / 180. At 30 degrees this shifts the results by about 2e-6 and 4e-6, more than the
        // tolerance, so a more exact constant in the code would fail here.
        EXPECT_NEAR(offset.cx, c.cx, 1e-6) << c.rotation << " " << c.angle;
        EXPECT_NEAR(offset.cy, c.cy, 1e-6) << c.rotation << " " << c.angle;
    }
}

// Notes where each object's world origin lands on the device.
class OriginGrob : public Grob {
public:
    // The log is held by reference and must exist for as long as the object may draw.
    OriginGrob(std::map<int, CPoint>& log, int id) : m_log(log), m_id(id) {
        m_extent = m_view = FRect(0, 10, 10, 0);
    }
    // The context arrives with any shift already applied, so mapping the world origin shows where
    // this object's drawing would start.
    void Draw(MDC* mdc, DrawDef2D*, int) override { m_log[m_id] = mdc->WPtoLP(FPoint(0, 0)); }

private:
    std::map<int, CPoint>& m_log;
    int m_id;
};

TEST(PlotDrawable2DTest, ZOffsetOverlayShiftsTheCurvesBehind) {
    // d = 500 x 10 % = 50 device units per step; three curves, none highlighted: object 2 lies
    // two steps behind, object 1 one step, object 0 in front.
    struct Case {
        int rotation, angle;
        CPoint perStep;
    } cases[] = {
        {0, 0, {50, 0}},   // to the right
        {2, 0, {-50, 0}},  // to the left
        {0, 90, {0, -50}}, // upwards, whatever the rotation
        {1, 0, {0, -50}},  {3, 0, {0, 50}},
    };
    for (const Case& c : cases) {
        DrawDef2D def;
        def.m_multiCurve = 2;
        def.m_rotation = c.rotation;
        Plot plot(&def);
        std::map<int, CPoint> log;
        for (int i = 0; i < 3; i++)
            plot.AddGrob(new OriginGrob(log, i), 1);
        // The offset has a switch of its own; the percentage and the angle take effect in this
        // test with it set.
        plot.m_zOffsetOn = 1;
        plot.m_zOffset = 10;
        plot.m_zAngle = c.angle;
        plot.m_plotArea = CRect(0, 0, 1000, 500);
        ScreenDC dc;
        plot.DrawViewport(dc.get());
        ASSERT_EQ(log.size(), 3u);
        for (int j = 1; j < 3; j++) {
            // Positions are taken relative to object 0, which stands in front without a shift.
            // Object 2 is then expected at twice the step, such as 100 to the right at rotation 0.
            EXPECT_EQ(log[j].x - log[0].x, c.perStep.x * j) << c.rotation << " " << c.angle << " " << j;
            EXPECT_EQ(log[j].y - log[0].y, c.perStep.y * j) << c.rotation << " " << c.angle << " " << j;
        }
    }
}

// ---- Layout

struct LabelSizes {
    int cy;     // height of "X" in the scale font
    int xLabel; // widest x label ("10.00")
    int yLabel; // widest y label ("100.00")
};

// Uses the plot's scale font and the longest labels of the ranges 0 to 10 and 0 to 100, so the
// layout can be computed independently. The old font goes back before the local one is destroyed.
LabelSizes Measure(CDC* dc, const DrawDef2D& def) {
    CFont font;
    def.CreateFont(dc, font, 2);
    CFont* old = dc->SelectObject(&font);
    LabelSizes s{dc->GetTextExtent(CString("X")).cy, dc->GetTextExtent(CString("10.00")).cx,
                 dc->GetTextExtent(CString("100.00")).cx};
    dc->SelectObject(old);
    return s;
}

// With titles hidden and two labelled bands, the plot area follows from the margins and the label
// sizes. At odd rotations the axes change sides and the labels are turned, so text height and text
// length swap roles.
TEST(PlotDrawable2DTest, LayoutBandsUnderTheFourRotations) {
    ScreenDC dc;
    for (int r = 0; r < 4; r++) {
        DrawDef2D def;
        def.m_limits = FRect(0, 100, 10, 0);
        def.m_rotation = r;
        Plot plot(&def);
        plot.SetFeatures(PlotDrawable2D::LeftScaleLabel | PlotDrawable2D::BottomScaleLabel |
                         PlotDrawable2D::HideXTitles | PlotDrawable2D::HideYTitles);
        const CRect bounds(0, 0, 2000, 1200);
        plot.SetBoundingRect(bounds, dc.get());

        const LabelSizes s = Measure(dc.get(), def);
        const bool upright = r % 2 == 0;
        const int vWidth = upright ? s.yLabel + 30 : s.xLabel;
        const int hWidth = upright ? s.xLabel : s.yLabel + 30;
        // A labelled band takes 60 for the ticks plus the room across its labels, next to the
        // outer margin of 50. Upright y labels 40 wide would give 50 + (40 + 30) + 60 = 180.
        const int left = 50 + (upright ? vWidth : s.cy) + 60;
        const int bottom = 50 + (upright ? s.cy : hWidth) + 60;
        // The last label is centred on the end of its axis, so half of it reaches past the plot
        // area. That half counts only if it exceeds the margin of 50.
        const int top = std::max(50, (upright ? s.cy : vWidth) / 2);
        const int right = std::max(50, (upright ? hWidth : s.cy) / 2);
        EXPECT_EQ(plot.m_plotArea, CRect(left, top, 2000 - right, 1200 - bottom)) << "rotation " << r;

        const CRect& a = plot.m_plotArea;
        const int o = upright ? s.cy : hWidth;
        const int p = upright ? hWidth : s.cy;
        // The band covers everything between the outer margin and the plot area, stops one unit
        // short of the area and runs past both its ends by o, which leaves room for the labels
        // there.
        EXPECT_EQ(plot.m_leftScaleRect, CRect(a.left - 1 - (left - 50), a.top - o, a.left - 1, a.bottom + o));
        EXPECT_EQ(plot.m_bottomScaleRect,
                  CRect(a.left - p, a.bottom + 1, a.right + p, a.bottom + 1 + bottom - 50));
        // No scale is shown on the right or at the top, so these bands have no thickness, yet they
        // keep their place at the plot area for later code to read.
        EXPECT_EQ(plot.m_rightScaleRect, CRect(a.right + 1, a.top - o, a.right + 1, a.bottom + o));
        EXPECT_EQ(plot.m_topScaleRect, CRect(a.left - p, a.top, a.right + p, a.top));
        EXPECT_EQ(plot.m_margins, CRect(50, 50, 50, 50));
    }
}

// A band without labels is 60 deep and takes the place of the 50 margin instead of adding to it:
// 100 + 60 = 160. The title is set on purpose and must not add any room, while the other three
// sides keep their 50.
TEST(PlotDrawable2DTest, PlainScaleBandReplacesTheMargin) {
    ScreenDC dc;
    DrawDef2D def;
    Plot plot(&def);
    plot.m_leftTitle = "Signal";
    plot.SetFeatures(PlotDrawable2D::LeftScale | PlotDrawable2D::LeftScrollBar);
    plot.SetBoundingRect(CRect(100, 100, 1100, 900), dc.get());
    EXPECT_EQ(plot.m_plotArea.left, 160);
    EXPECT_EQ(plot.m_plotArea.top, 150);
    EXPECT_EQ(plot.m_plotArea.right, 1050);
    EXPECT_EQ(plot.m_plotArea.bottom, 850);
    // The scroll bar stands 50 beyond the band.
    const int sx = GetSystemMetrics(SM_CXVSCROLL);
    EXPECT_EQ(plot.m_leftScrollRect,
              CRect(plot.m_leftScaleRect.left - 50 - sx, 150, plot.m_leftScaleRect.left - 50, 850));
}

// Both layouts use the same bounds and definition, so their difference is exactly the room that
// reporting frees.
TEST(PlotDrawable2DTest, ReportingRemovesScrollBarAndReadoutRoom) {
    ScreenDC dc;
    DrawDef2D def;
    def.m_showXTitle = def.m_showYTitle = 0;
    Plot plot(&def);
    const CRect bounds(0, 0, 1500, 1000);
    plot.SetBoundingRect(bounds, dc.get());
    const CRect interactive = plot.m_plotArea;
    EXPECT_FALSE(plot.m_bottomScrollRect.IsRectEmpty());
    plot.SetReporting(1);
    // SetReporting changes the features; the rectangles follow with the next layout.
    plot.SetBoundingRect(bounds, dc.get());
    const CRect report = plot.m_plotArea;
    EXPECT_TRUE(plot.m_bottomScrollRect.IsRectEmpty());
    EXPECT_TRUE(plot.m_leftScrollRect.IsRectEmpty());

    CFont font;
    def.CreateFont(dc.get(), font, 3);
    CFont* old = dc->SelectObject(&font);
    const int hx = dc->GetTextExtent(CString("X")).cy;
    dc->SelectObject(old);
    EXPECT_EQ(interactive.left - report.left, 50 + GetSystemMetrics(SM_CXVSCROLL));
    // The bottom loses a scroll bar with its gap of 50 and, in addition, one line of text in font
    // 3 with 20 units around it. The left loses a scroll bar and its gap only.
    EXPECT_EQ(report.bottom - interactive.bottom, 50 + GetSystemMetrics(SM_CYHSCROLL) + hx + 20);
    EXPECT_EQ(interactive.top, report.top);
    EXPECT_EQ(interactive.right, report.right);
}

TEST(PlotDrawable2DTest, LeftLabelsReachOverTheTopAndBottomMargins) {
    // In report units half a label height exceeds the 50 of the outer margin.
    ScreenDC dc;
    MDrawable::OnPrepareDC(dc.get());
    DrawDef2D def;
    Plot plot(&def);
    plot.SetFeatures(PlotDrawable2D::LeftScaleLabel | PlotDrawable2D::HideYTitles);
    const CRect bounds(0, 0, 8000, 5000);
    plot.SetBoundingRect(bounds, dc.get());
    const int half = Measure(dc.get(), def).cy / 2;
    // Makes sure the case is really met: with a smaller font the margin of 50 would win and the
    // checks below would test something else.
    ASSERT_GT(half, 50);
    EXPECT_EQ(plot.m_plotArea.top, half);
    EXPECT_EQ(plot.m_plotArea.bottom, 5000 - half);
}

// A band is pushed back when it reaches into the plot area. A top edge at 100 may stay and 101
// goes to 99, while a bottom band at 400 already goes to 401. The new edge is one unit outside the
// area.
TEST(PlotDrawable2DTest, AdjustScalesIsStrictAtTopAndLeftInclusiveAtBottomAndRight) {
    // Each band's inner edge against the plot area (100, 100, 500, 400), before and after.
    struct Case {
        int top, bottom, left, right; // inner edges before
        int topAfter, bottomAfter, leftAfter, rightAfter;
    } cases[] = {
        {100, 400, 100, 500, 100, 401, 100, 501}, // touching
        {101, 399, 101, 499, 99, 401, 99, 501},   // one unit inside
        {99, 401, 99, 501, 99, 401, 99, 501},     // one unit off: all left alone
    };
    ScreenDC dc;
    for (const Case& c : cases) {
        DrawDef2D def;
        Plot plot(&def);
        plot.m_plotArea = CRect(100, 100, 500, 400);
        // The bands are set by hand, so a change can come from AdjustScales alone. Just the inner
        // edge may move; the outer edge and the extent along the plot stay.
        plot.m_topScaleRect = CRect(40, 0, 560, c.top);
        plot.m_bottomScaleRect = CRect(40, c.bottom, 560, 480);
        plot.m_leftScaleRect = CRect(0, 80, c.left, 420);
        plot.m_rightScaleRect = CRect(c.right, 80, 600, 420);
        plot.AdjustScales(dc.get());
        EXPECT_EQ(plot.m_topScaleRect, CRect(40, 0, 560, c.topAfter)) << c.top;
        EXPECT_EQ(plot.m_bottomScaleRect, CRect(40, c.bottomAfter, 560, 480)) << c.bottom;
        EXPECT_EQ(plot.m_leftScaleRect, CRect(0, 80, c.leftAfter, 420)) << c.left;
        EXPECT_EQ(plot.m_rightScaleRect, CRect(c.rightAfter, 80, 600, 420)) << c.right;
    }
}

TEST(PlotDrawable2DTest, ClippingRegion) {
    ScreenDC dc;
    DrawDef2D def;
    Plot plot(&def);
    // If this clip survived, the box below would end at 50 by 50.
    dc->IntersectClipRect(0, 0, 50, 50); // an earlier clip is dropped
    plot.SetClippingRegion(dc.get(), CRect(10, 20, 300, 200));
    CRect box;
    dc->GetClipBox(&box);
    EXPECT_EQ(box, CRect(10, 20, 300, 200));

    // A clip rectangle of the drawable narrows it further.
    dc->SelectClipRgn(nullptr);
    plot.m_clipRect = CRect(50, 0, 400, 150);
    plot.SetClippingRegion(dc.get(), CRect(10, 20, 300, 200));
    dc->GetClipBox(&box);
    // The result is the overlap of both rectangles: the larger left and top, 50 and 20, and the
    // smaller right and bottom, 300 and 150.
    EXPECT_EQ(box, CRect(50, 20, 300, 150));
}

// Three of the four curves are visible, so the height is shared by three areas of equal size with
// gaps of 50 between them.
TEST(PlotDrawable2DTest, StackedSubPlotsShareTheHeight) {
    ScreenDC dc;
    DrawDef2D def;
    def.m_multiCurve = 1;
    // Only y is fixed. The x range has to come from the curves: 0 to 12 over the visible ones,
    // while the hidden curve starting at -5 must not widen it.
    def.m_limits = FRect(M, 10, M, 0);
    Plot plot(&def);
    plot.SetReporting(1);
    plot.AddGrob(MakeCurve(0, 10), 1);
    plot.AddGrob(MakeCurve(2, 8), 1);
    Grob* hidden = MakeCurve(-5, 1);
    hidden->m_visible = 0;
    plot.AddGrob(hidden, 1);
    plot.AddGrob(MakeCurve(1, 12), 1);
    plot.SetBoundingRect(CRect(0, 0, 1500, 1500), dc.get());

    ASSERT_EQ(plot.m_subPlots.size(), 3u);
    const CRect& first = plot.m_subPlots[0].m_area;
    for (int k = 1; k < 3; k++) {
        const CRect& s = plot.m_subPlots[k].m_area;
        const CRect& prev = plot.m_subPlots[k - 1].m_area;
        EXPECT_EQ(s.Height(), first.Height());
        EXPECT_EQ(s.left, first.left);
        EXPECT_EQ(s.right, first.right);
        EXPECT_EQ(s.top - prev.bottom, 50) << k;
    }
    // Every sub-plot shows the combined x range and the definition's y limits.
    for (const auto& sub : plot.m_subPlots)
        EXPECT_EQ(sub.m_fullView, FRect(0, 10, 12, 0));
    // A sub-plot refers to an object that stays in the plot's own list, and the list keeps the
    // hidden object too.
    EXPECT_EQ(plot.m_subPlots[1].m_grob, plot.m_grobs[1]);
    EXPECT_EQ(plot.m_grobs.GetSize(), 4);
}

TEST(PlotDrawable2DTest, ScaleTicksOfAView) {
    DrawDef2D def;
    def.m_limits = FRect(0, 100, 10, 0);
    Plot plot(&def);
    plot.m_plotArea = CRect(0, 0, 600, 400);
    plot.CalculateScales();
    const PlotScale& s = plot.m_scale;
    EXPECT_EQ(s.tickStepH, 2.0);
    EXPECT_EQ(s.majorStepH, 10.0);
    EXPECT_EQ(s.firstTickH, 0.0);
    // A negative zero compares equal to 0.0 but prints with a minus sign, so the sign bit is
    // checked separately.
    EXPECT_FALSE(std::signbit(s.firstTickH));
    EXPECT_EQ(s.firstMajorH, 0.0);
    // The end lies a little past the right limit of 10, so that steps of 2 added up with rounding
    // errors still reach the last tick.
    EXPECT_DOUBLE_EQ(s.endH, 10.005);

    // Rotation 1: the horizontal device axis shows world y with spacing 60.
    plot.m_rotation = Rotate90;
    plot.CalculateScales();
    // The expected steps come from ChooseFormat itself, so this part checks which range, length
    // and spacing are handed to it. Vertically that is world x, 10 over 400 units with spacing
    // 100.
    double step = 0, major = 0;
    PlotScale::ChooseFormat(100.0, 600, 60, &step, &major);
    EXPECT_EQ(plot.m_scale.tickStepH, step);
    PlotScale::ChooseFormat(10.0, 400, 100, &step, &major);
    EXPECT_EQ(plot.m_scale.tickStepV, step);

    // An alternate bit with an empty alternate view leaves the alternate scale alone.
    plot.m_altScale.tickStepH = 123.0;
    plot.AddFeature(PlotDrawable2D::RightAltAxis);
    EXPECT_EQ(plot.HasAltScales(), 0);
    plot.CalculateScales();
    EXPECT_EQ(plot.m_altScale.tickStepH, 123.0);
}

// ---- Drawing

// Notes the order in which objects draw.
class LoggingGrob : public Grob {
public:
    LoggingGrob(std::vector<int>& log, int id, FRect extent) : m_log(log), m_id(id) {
        m_extent = m_view = extent;
    }
    // Drawing nothing and noting the number is enough, since these tests ask who draws and when.
    void Draw(MDC*, DrawDef2D*, int) override { m_log.push_back(m_id); }

private:
    std::vector<int>& m_log;
    int m_id;
};

// In single mode one object draws. In overlay mode later objects lie further back and draw first,
// and the highlighted one moves to the end so that nothing covers it: with object 1 highlighted
// the order 2, 1, 0 becomes 2, 0, 1.
TEST(PlotDrawable2DTest, WhichObjectsDrawAndInWhatOrder) {
    struct Case {
        int mode;
        int primary; // -1: none
        std::vector<int> order;
    } cases[] = {
        {0, -1, {0}},       // single mode: object 0 only
        {0, 1, {1}},        // or the highlighted one
        {2, 1, {2, 0, 1}},  // overlay: back to front, the highlighted one last
        {2, -1, {2, 1, 0}}, // overlay without highlight
    };
    for (const Case& c : cases) {
        DrawDef2D def;
        def.m_multiCurve = c.mode;
        Plot plot(&def);
        // The log is destroyed before the plot and its objects, so LoggingGrob must not touch it
        // outside Draw.
        std::vector<int> log;
        for (int i = 0; i < 3; i++)
            plot.AddGrob(new LoggingGrob(log, i, FRect(0, 10, 10, 0)), 1);
        if (c.primary >= 0)
            plot.m_grobs[c.primary]->m_altPen = 1;
        ScreenDC dc;
        plot.m_plotArea = CRect(0, 0, 1000, 500);
        plot.DrawViewport(dc.get());
        EXPECT_EQ(log, c.order) << "mode " << c.mode << " primary " << c.primary;
    }
}

TEST(PlotDrawable2DTest, StackedPlotDrawsEachVisibleObjectInItsSubPlot) {
    DrawDef2D def;
    def.m_multiCurve = 1;
    Plot plot(&def);
    std::vector<int> log;
    // The tops differ, 10 to 13, so that a mixed-up or overwritten extent would be noticed.
    for (int i = 0; i < 4; i++)
        plot.AddGrob(new LoggingGrob(log, i, FRect(0, 10 + i, 10, 0)), 1);
    plot.m_grobs[2]->m_visible = 0;
    ScreenDC dc;
    plot.SetBoundingRect(CRect(0, 0, 1500, 1500), dc.get());
    const CRect area = plot.m_plotArea;
    plot.Draw(dc.get());
    EXPECT_EQ(log, (std::vector<int>{0, 1, 3}));
    // Drawing the sub-plots must leave the plot as it was: the list with its hidden object, the
    // extents and the plot area.
    EXPECT_EQ(plot.m_grobs.GetSize(), 4);
    EXPECT_EQ(plot.m_grobs[3]->m_extent.top, 13);
    EXPECT_EQ(plot.m_plotArea, area);
}

// The reference point and alignment of every text record.
struct TextOut {
    std::string text;
    POINT at;
    DWORD align;
};

// The texts with the alignment they were placed by.
std::vector<TextOut> TextsWithAlignment(const std::vector<zvr::test::EmfRec>& records) {
    // Alignment is state in a metafile, so each text gets the value of the last alignment record
    // before it. The start value 0 is the GDI default, left and top.
    std::vector<TextOut> out;
    DWORD align = 0;
    for (const auto& r : zvr::test::WithTextsByTheirBottom(records)) {
        if (r.type == EMR_SETTEXTALIGN)
            align = DWORD(r.I32(8));
        else if (r.type == EMR_EXTTEXTOUTW)
            out.push_back({r.Text(), r.TextAt(), align});
    }
    return out;
}

// A label is placed at its tick and turned with the plot. At odd rotations the horizontal device
// axis shows world y, hence the tick at 40 instead of 4.
TEST(PlotDrawable2DTest, TickLabelsTurnWithThePlot) {
    const UINT align[4] = {TA_TOP | TA_CENTER, TA_BOTTOM | TA_RIGHT, TA_BOTTOM | TA_CENTER,
                           TA_BOTTOM | TA_LEFT};
    // Turned labels stand on end and are anchored by one edge, so they move by half the text
    // height to be centred on the tick. A height of 40 means 20 to the right at rotation 1 and 20
    // to the left at rotation 3.
    const int halves[4] = {0, 1, 0, -1};
    for (int r = 0; r < 4; r++) {
        DrawDef2D def;
        def.m_rotation = r;
        def.m_limits = FRect(0, 100, 10, 0);
        Plot plot(&def);
        zvr::test::MetafileCapture capture;
        CDC* dc = &capture.dc();
        plot.SetBoundingRect(CRect(0, 0, 3000, 2000), dc);
        const CSize extent = dc->GetTextExtent(CString("Label"));
        const FRect view = plot.m_view;
        plot.DrawMajorHorizontalTick(dc, plot.m_scale, PlotDrawable2D::ScaleBottom, 1, view,
                                     r % 2 ? 40.0 : 4.0, "Label");
        const auto texts = TextsWithAlignment(capture.Finish());
        ASSERT_EQ(texts.size(), 1u);
        // A separate mapping over the same area and view gives the tick position independently of
        // the drawing code.
        MDC map(nullptr, plot.m_plotArea, view, static_cast<RotationAngle>(r), MDC::OriginLeft);
        const int x = map.WPtoLP(r % 2 ? FPoint(0, 40.0) : FPoint(4.0, 0)).x;
        EXPECT_EQ(texts[0].text, "Label");
        EXPECT_EQ(texts[0].at.x, x + halves[r] * (extent.cy / 2)) << r;
        // The labels start 60 below the top of the band, the same depth the layout reserves for
        // the ticks.
        EXPECT_EQ(texts[0].at.y, plot.m_bottomScaleRect.top + 60) << r;
        EXPECT_EQ(texts[0].align, align[r]) << r;
    }
}

TEST(PlotDrawable2DTest, ShortAxisLabelsBothEnds) {
    DrawDef2D def;
    Plot plot(&def);
    zvr::test::MetafileCapture capture;
    CDC* dc = &capture.dc();
    plot.SetBoundingRect(CRect(0, 0, 3000, 2000), dc);
    // Filled by hand to get an axis without a usable major tick: the minor ones stand at 0.2, 0.4,
    // 0.6 and 0.8, and the next one, 1.0, lies past the end of 0.9.
    PlotScale scale{};
    scale.decimalsH = 2;
    scale.firstTickH = 0.2;
    scale.tickStepH = 0.2;
    scale.firstMajorH = 1.0; // the only major tick lies past the end
    scale.majorStepH = 1.0;
    scale.endH = 0.9;
    const FRect view(0.1, 1, 0.9, 0);
    plot.DrawHorizontalScale(dc, PlotDrawable2D::ScaleBottom, 1, scale, view);
    plot.DrawHorizontalScale(dc, PlotDrawable2D::ScaleTop, 0, scale, view); // ticks only
    // Whatever drawing a scale does to the window origin has to be undone when it returns.
    EXPECT_EQ(dc->GetWindowOrg(), CPoint(0, 0));
    const auto records = zvr::test::AsMovesAndLines(capture.Finish());
    std::vector<std::string> texts;
    for (const auto& t : TextsWithAlignment(records))
        texts.push_back(t.text);
    // With no major tick to label, the axis would carry no numbers, so its first and last minor
    // ticks are labelled and drawn as major ones, with two decimals.
    EXPECT_EQ(texts, (std::vector<std::string>{"0.20", "0.80"}));
    // Four minor and two major ticks per scale.
    EXPECT_EQ(zvr::test::OfType(records, EMR_LINETO).size(), 12u);
}

// The frame goes out as one polyline around the plot area, and no line is left as a move and its
// line-to: readers that keep only the first line of such a run draw the frame whole.
TEST(PlotDrawable2DTest, TheFrameIsOnePolylineAroundThePlotArea) {
    DrawDef2D def;
    def.m_frame = 1;
    Plot plot(&def);
    plot.AddGrob(MakeCurve(0, 10), 1);
    zvr::test::MetafileCapture capture;
    plot.SetBoundingRect(CRect(0, 0, 3000, 2000), &capture.dc());
    plot.Draw(&capture.dc());
    const auto records = capture.Finish();
    EXPECT_TRUE(zvr::test::OfType(records, EMR_MOVETOEX).empty());
    EXPECT_TRUE(zvr::test::OfType(records, EMR_LINETO).empty());
    const CRect& a = plot.m_plotArea;
    // The path starts at the bottom left, goes round and repeats its first point, because a
    // polyline does not close itself.
    const std::vector<std::pair<LONG, LONG>> frame = {
        {a.left, a.bottom}, {a.left, a.top}, {a.right, a.top}, {a.right, a.bottom}, {a.left, a.bottom}};
    int frames = 0;
    // The curve is a polyline as well, so the frame is recognised by its points, and it must occur
    // exactly once.
    for (const auto& r : zvr::test::OfType(records, EMR_POLYLINE16)) {
        std::vector<std::pair<LONG, LONG>> points;
        for (const POINT& p : r.Points())
            points.emplace_back(p.x, p.y);
        frames += points == frame;
    }
    EXPECT_EQ(frames, 1);
}

TEST(PlotDrawable2DTest, DefinitionTitlesShowOnlyWhileDrawing) {
    // Needed before the plot is built, as the constructor already reads the default titles from
    // these strings.
    zvr::test::HostStrings strings({{5048, "Time"}, {5049, "Signal"}});
    DrawDef2D def;
    def.m_xTitle = "Minutes";
    def.m_yTitle = "Absorbance";
    Plot plot(&def);
    // The definition's title is not copied on construction; the stored one is still the default.
    EXPECT_EQ(plot.m_bottomTitle, "Time");
    plot.AddGrob(MakeCurve(0, 10), 1);
    zvr::test::MetafileCapture capture;
    plot.SetBoundingRect(CRect(0, 0, 3000, 2000), &capture.dc());
    plot.Draw(&capture.dc());
    std::vector<std::string> texts;
    for (const auto& t : TextsWithAlignment(capture.Finish()))
        texts.push_back(t.text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Minutes"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Absorbance"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "Time"), texts.end());
    // Draw puts the definition's titles in for the time of the call and has to restore the stored
    // ones afterwards.
    EXPECT_EQ(plot.m_bottomTitle, "Time");
    EXPECT_EQ(plot.m_leftTitle, "Signal");
}

TEST(PlotDrawable2DTest, TitlesTurnToTheirSidesAndHide) {
    // At rotation 1 the left side shows the stored top title, the right the bottom one, the
    // bottom the left one and the top the right one.
    for (const bool hideX : {false, true}) {
        DrawDef2D def;
        def.m_rotation = 1;
        def.m_showXTitle = hideX ? 0 : 1;
        Plot plot(&def);
        plot.m_leftTitle = "L";
        plot.m_rightTitle = "R";
        plot.m_bottomTitle = "B";
        plot.m_topTitle = "T";
        // Labels are switched on for all four sides, so that each side has a band with room for
        // its title.
        plot.AddFeature(PlotDrawable2D::LeftScaleLabel | PlotDrawable2D::RightScaleLabel |
                        PlotDrawable2D::BottomScaleLabel | PlotDrawable2D::TopScaleLabel);
        zvr::test::MetafileCapture capture;
        CDC* dc = &capture.dc();
        plot.SetBoundingRect(CRect(0, 0, 3000, 2000), dc);
        // The scales are drawn directly, since Draw would show the definition's titles in place of
        // the letters stored here.
        plot.DrawVerticalScales(dc);
        plot.DrawHorizontalScales(dc);
        std::map<std::string, CPoint> at;
        for (const auto& t : TextsWithAlignment(capture.Finish()))
            at[t.text] = CPoint(t.at.x, t.at.y);

        const CRect& a = plot.m_plotArea;
        const int midX = a.left + a.Width() / 2, midY = a.top + a.Height() / 2;
        // The top and bottom titles belong to x even when they are drawn at the sides, so hiding
        // the x title removes these two and leaves L and R.
        EXPECT_EQ(at.count("T"), hideX ? 0u : 1u);
        EXPECT_EQ(at.count("B"), hideX ? 0u : 1u);
        if (!hideX) {
            // A title is centred along its side and anchored at the outer edge of the band, away
            // from the plot area.
            EXPECT_EQ(at["T"], CPoint(plot.m_leftScaleRect.left, midY));
            EXPECT_EQ(at["B"], CPoint(plot.m_rightScaleRect.right, midY));
        }
        EXPECT_EQ(at["L"], CPoint(midX, plot.m_bottomScaleRect.bottom));
        EXPECT_EQ(at["R"], CPoint(midX, plot.m_topScaleRect.top));
    }
}

// Doubles near 1e20 are 16384 apart, so adding a smaller tick step leaves the value unchanged and
// a loop up to the end would not finish. With NaN each ordering comparison is false, which can
// defeat a loop condition as well.
TEST(PlotDrawable2DTest, DegenerateViewsDrawInBoundedTime) {
    // A view too narrow for its magnitude, and one of NaN: no endless tick walk, no crash.
    const FRect views[] = {{1e20, 1, 1e20 + 1e5, 0}, {std::nan(""), 1, 1, 0}};
    for (const FRect& v : views) {
        DrawDef2D def;
        Plot plot(&def);
        plot.m_view = plot.m_fullView = v;
        zvr::test::MetafileCapture capture;
        plot.SetBoundingRect(CRect(0, 0, 3000, 2000), &capture.dc());
        plot.Draw(&capture.dc());
        // The limit is generous; it tells a bounded tick walk from a runaway one and does not fix
        // the number of records.
        EXPECT_LT(capture.Finish().size(), 400000u);
    }
}

} // namespace
