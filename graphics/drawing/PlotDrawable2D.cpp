/*
 * Keeps a plot's feature word, views and zoom stack in step with its definition and its list of
 * graphic objects. SetDrawDef drops the zooms, takes the full view from the limits and sets the
 * features, ending in SetScaling. SetScaling has the visible objects measured, merges their
 * extents on common axes and calls NewView, which hands each object its part of the view. A zoom
 * travels between ranges as fractions, made by GetNDC and turned back by CalcView, so it survives
 * a change of the full range.
 */
#include "graphics/drawing/PlotDrawable2D.h"

#include "platform/datamodel/definitions/DrawDef2D.h"
#include "platform/framework/types/Missing.h"

#include <algorithm>
#include <cmath>

namespace {

// The scale and label bits of each side, by the side that shows an axis under each rotation.
constexpr long kXScaleBits[4] = {0xC0, 0x30, 0x0C, 0x03};
// At rotation 0 x has the bottom (0xC0) and y the left (0x03); at index 1 x has the right and y
// the bottom. The two tables never give both axes the same side.
constexpr long kYScaleBits[4] = {0x03, 0xC0, 0x30, 0x0C};

} // namespace

PlotDrawable2D::PlotDrawable2D(DrawDef2D* def) : PlotDrawable(def) {
    m_fullView = m_view = FRect(0.0, 1.0, 1.0, 0.0);
    m_altFullView = m_altView = FRect(0.0, 0.0, -1.0, 0.0);
    SetFeatures(0x182);
    m_margins = CRect(0, 0, 0, 0);
    AddFeature(LeftScrollBar | BottomScrollBar);
    AddFeature(ReadoutLine);
    m_bottomTitle.LoadString(5048);
    m_topTitle = m_bottomTitle;
    m_leftTitle.LoadString(5049);
    m_rightTitle = m_leftTitle;
    // The base call inside returns at once because m_def is already set, but the steps after it
    // still run and fill the views and features. It comes last because ApplyDefinition changes the
    // feature word built above.
    PlotDrawable2D::SetDrawDef(m_def, 0);
}

PlotDrawable2D::~PlotDrawable2D() {
    DeleteZoomStack();
}

void PlotDrawable2D::SetFeatures(long features) {
    m_features = features;
    m_savedFeatures = features;
    // A word without scroll-bar bits keeps the earlier mask, whereas SubtractFeature given such a
    // bit rewrites the mask, even to 0.
    if (features & ScrollBarBits)
        m_scrollBarMask = features & ScrollBarBits;
}

void PlotDrawable2D::AddFeature(long features) {
    m_features |= features;
    m_savedFeatures = m_features;
    if (features & ScrollBarBits)
        m_scrollBarMask = m_features & ScrollBarBits;
}

void PlotDrawable2D::SubtractFeature(long features) {
    m_features &= ~features;
    m_savedFeatures = m_features;
    if (features & ScrollBarBits)
        m_scrollBarMask = m_features & ScrollBarBits;
}

void PlotDrawable2D::SetReporting(int on) {
    m_reporting = on;
    if (on) {
        m_savedFeatures = m_features;
        m_features &= ~(ScrollBarBits | ReadoutLine);
    } else {
        m_features = m_savedFeatures;
    }
}

// The drawable goes on using the definition, so the caller must keep it alive until another one is
// set.
DrawDef2D* PlotDrawable2D::DetachDrawDef() {
    m_ownsDef = 0;
    return m_def;
}

// The definition must not be null, as the steps below read it. Passing the current one again keeps
// it but reads its limits and switches anew, which also drops all zooms.
void PlotDrawable2D::SetDrawDef(DrawDef2D* def, int deleteOld) {
    PlotDrawable::SetDrawDef(def, deleteOld);
    DeleteZoomStack();
    SetViewsFromLimits();
    ApplyDefinition();
}

void PlotDrawable2D::SetViewsFromLimits() {
    // Automatic limits stay marked as missing here, because SetScaling passes them on to the
    // objects; the gaps are filled only in m_fullView.
    m_scalingRect = m_def->m_limits;
    m_layoutNeeded = 1;

    const FRect& limits = m_scalingRect;
    if (limits.left == kMissing || limits.top == kMissing || limits.right == kMissing ||
        limits.bottom == kMissing || limits.right - limits.left == 0.0 || limits.top - limits.bottom == 0.0) {
        FRect full(0.0, 1.0, 1.0, 0.0);
        if (limits.left != kMissing)
            full.left = limits.left;
        if (limits.top != kMissing)
            full.top = limits.top;
        if (limits.right != kMissing)
            full.right = limits.right;
        if (limits.bottom != kMissing)
            full.bottom = limits.bottom;
        // A degenerate range widens by one unit, on the side left automatic.
        auto widen = [](double& lo, double& hi, double limitLo, double limitHi) {
            if (hi > lo)
                return;
            if (limitLo != kMissing && limitHi == kMissing)
                hi = lo + 1.0;
            else
                lo = hi - 1.0;
        };
        // A left limit of 5 with an automatic right starts as 5 to 1 and becomes 5 to 6. A right
        // limit of -3 with an automatic left becomes -4 to -3, and 5 given for both becomes 4 to
        // 5.
        widen(full.left, full.right, limits.left, limits.right);
        widen(full.bottom, full.top, limits.bottom, limits.top);
        m_fullView = full;
    } else {
        m_fullView = limits;
    }
    m_view = m_fullView;
}

// Scaling types, titles, scale sides and the Z offset from the definition.
void PlotDrawable2D::ApplyDefinition() {
    const DrawDef2D& def = *m_def;
    ScalingType x = def.m_xIndividual ? ScaleIndividual : ScaleCommon;
    ScalingType y = ScaleCommon;
    if (def.m_yIndividual) {
        // Normalising counts only when y is individual; otherwise the earlier m_normFactor stays.
        y = def.m_yNormalize ? ScaleNormalized : ScaleIndividual;
        if (y == ScaleNormalized)
            m_normFactor = def.m_normFactor;
    }

    if (def.m_showXTitle)
        SubtractFeature(HideXTitles);
    else
        AddFeature(HideXTitles);
    if (def.m_showYTitle)
        SubtractFeature(HideYTitles);
    else
        AddFeature(HideYTitles);

    // An axis on which each object has its own range has no single scale to show, unless
    // m_forcedScales asks for one.
    const bool showX = def.m_xScale && (!def.m_xIndividual || m_forcedScales);
    const bool showY = def.m_yScale && (!def.m_yIndividual || m_forcedScales);

    // A rotation out of range maps as 0.
    m_rotation =
        def.m_rotation >= 0 && def.m_rotation <= 3 ? static_cast<RotationAngle>(def.m_rotation) : Rotate0;
    SubtractFeature(LeftScale | LeftScaleLabel | RightScale | RightScaleLabel | BottomScale |
                    BottomScaleLabel | TopScale | TopScaleLabel);
    if (showX)
        AddFeature(kXScaleBits[m_rotation]);
    if (showY)
        AddFeature(kYScaleBits[m_rotation]);

    // Read before the bits are cleared, so that the alternate axis can move to the side of the new
    // rotation. Its label bit was cleared with the scale bits above, so it must be added after
    // them. If y shows no scale, the axis is dropped and a later call does not bring it back.
    const bool hadAltAxis = Has(AltAxisBits);
    SubtractFeature(AltAxisBits);
    if (hadAltAxis && showY)
        AddFeature(AltAxisSide[m_rotation]);

    m_zOffsetOn = def.m_zOffsetOn;
    m_zGrid = def.m_zGrid;
    m_zAngle = def.m_zAngle;
    m_zOffset = def.m_zOffset;
    SetScaling(x, y, m_normFactor);
}

int PlotDrawable2D::CountVisible() const {
    int n = 0;
    for (int i = 0; i < m_grobs.GetSize(); i++)
        n += m_grobs[i]->m_visible ? 1 : 0;
    return n;
}

// ---- Graphic objects

void PlotDrawable2D::AddGrob(Grob* grob, int rescale) {
    m_grobs.Add(grob);
    if (rescale)
        Rescale();
}

// An object that is not in the list is left alone: it is not deleted and nothing is rescaled.
void PlotDrawable2D::DeleteGrob(Grob* grob, int rescale) {
    if (TakeOutGrob(grob, rescale))
        delete grob;
}

void PlotDrawable2D::RemoveGrob(Grob* grob, int rescale) {
    TakeOutGrob(grob, rescale);
}

bool PlotDrawable2D::TakeOutGrob(Grob* grob, int rescale) {
    int index = 0;
    if (!m_grobs.Find(grob, index, 0))
        return false;
    // Taken out before rescaling, so that the new ranges come from the remaining objects. When
    // none remain, SetScaling stops early and the full view keeps its last range.
    m_grobs.RemoveAt(index);
    if (rescale)
        Rescale();
    return true;
}

void PlotDrawable2D::Rescale() {
    SetScaling(m_xScaling, m_yScaling, m_normFactor);
    m_layoutNeeded = 1;
}

std::vector<Grob*> PlotDrawable2D::TakeAllGrobs() {
    std::vector<Grob*> all;
    for (int i = 0; i < m_grobs.GetSize(); i++)
        all.push_back(m_grobs[i]);
    m_grobs.RemoveAll();
    return all;
}

// Appends in the order given, so the objects regain their old indexes only if the list is still
// empty. Neither this nor TakeAllGrobs rescales.
void PlotDrawable2D::PutBackGrobs(const std::vector<Grob*>& all) {
    for (Grob* g : all)
        m_grobs.Add(g);
}

// ---- Scaling

void PlotDrawable2D::SetScaling(ScalingType x, ScalingType y, double factor) {
    m_xScaling = x;
    m_yScaling = y;
    m_normFactor = factor;
    const int count = m_grobs.GetSize();
    if (count == 0)
        return;

    // An axis that is not common passes no limits to the objects, even where the definition gives
    // some.
    FRect limits = m_scalingRect;
    if (x != ScaleCommon)
        limits.left = limits.right = kMissing;
    if (y != ScaleCommon)
        limits.top = limits.bottom = kMissing;
    for (int i = 0; i < count; i++) {
        if (m_grobs[i]->m_visible)
            m_grobs[i]->GetMinMax(m_def, limits);
    }

    if (y == ScaleNormalized) {
        x = m_xScaling = ScaleCommon;
        // Where the first reference value sits in its object's range; every other range is
        // stretched so that its reference sits there too. Undefined for a flat first object
        // or a reference at its bottom: the extents then stay as they are.
        double r = 0.0;
        bool defined = true;
        for (int i = 0; i < count; i++) {
            const Grob* g = m_grobs[i];
            if (g->m_refValue == kMissing)
                continue;
            const double height = g->m_extent.top - g->m_extent.bottom;
            // With a first object from 0 to 10 and its reference at 8, r is 0.2. Another object
            // with bottom 0 and reference 4 then gets t = 4 / 0.8 = 5 as its top, which again
            // leaves a fifth above the reference. A height of 0 gives infinity or NaN here, which
            // the next line catches.
            r = (g->m_extent.top - g->m_refValue) / height;
            defined = height != 0.0 && std::isfinite(r) && r != 1.0;
            break;
        }
        for (int i = 0; defined && i < count; i++) {
            Grob* g = m_grobs[i];
            if (g->m_refValue == kMissing)
                continue;
            const double t = (g->m_refValue - g->m_extent.bottom * r) / (1.0 - r);
            // A top at or below the bottom would empty or invert the range, so such an object
            // keeps its extent.
            if (t > g->m_extent.bottom) {
                g->m_extent.top = t;
                g->m_view = g->m_extent;
            }
        }
    }

    if (x == ScaleCommon || y == ScaleCommon) {
        // Starts inside out, so that the first counted object replaces all four sides.
        FRect u(1e30, -1e30, -1e30, 1e30);
        bool counted = false;
        for (int i = 0; i < count; i++) {
            const Grob* g = m_grobs[i];
            if (!g->m_visible || (m_def->m_multiCurve == 0 && !g->m_altPen))
                continue;
            u.left = std::min(u.left, g->m_extent.left);
            u.top = std::max(u.top, g->m_extent.top);
            u.right = std::max(u.right, g->m_extent.right);
            u.bottom = std::min(u.bottom, g->m_extent.bottom);
            counted = true;
        }
        // Without this the inside-out start values would become the full range.
        if (!counted)
            u = m_grobs[0]->m_extent;
        // Taken before the full range changes, so that the zoom keeps its place: a view of 2 to 4
        // in 0 to 10 becomes 4 to 8 when the range grows to 0 to 20.
        const FRect f = GetNDC(m_fullView, m_view);
        TakeCommonRanges(m_fullView, u);
        m_view = CalcView(f, m_fullView);
    }
    NewView();
}

void PlotDrawable2D::TakeCommonRanges(FRect& to, const FRect& from) const {
    if (m_xScaling == ScaleCommon) {
        to.left = from.left;
        to.right = from.right;
    }
    if (m_yScaling == ScaleCommon) {
        to.top = from.top;
        to.bottom = from.bottom;
    }
}

// Each object shows the same fractions of its own extent as the plot does of its full range,
// except that common axes take the plot's view itself. With fractions 0.2 to 0.4, an object from 0
// to 50 shows 10 to 20 on an individual axis.
void PlotDrawable2D::NewView() {
    const FRect f = GetNDC(m_fullView, m_view);
    for (int i = 0; i < m_grobs.GetSize(); i++) {
        Grob* g = m_grobs[i];
        FRect v = CalcView(f, g->m_extent);
        TakeCommonRanges(v, m_view);
        g->m_view = v;
    }
    if (m_grobs.GetSize() > 0)
        m_layoutNeeded = 1;
}

// ---- Zoom

bool PlotDrawable2D::SetZoomView(FRect& r) {
    // Changes the caller's rectangle even when the zoom is then refused. In a full range of 0 to
    // 1000 the narrowest view taken is 0.05 wide.
    r.NormalizeRect();
    // Written as "not at least", so that a full range of no size (a fraction of NaN) refuses too.
    if (!(std::fabs(r.left - r.right) / (m_fullView.right - m_fullView.left) >= ZoomLimit) ||
        !(std::fabs(r.top - r.bottom) / (m_fullView.top - m_fullView.bottom) >= ZoomLimit))
        return false;
    m_view = r;
    return true;
}

void PlotDrawable2D::UpdateZoomAxes(FRect& r) {
    if (!SetZoomView(r) || !HasAltScales())
        return;
    // The alternate axis zooms to the same fractions as the main one. If its part is too small,
    // m_altView stays while the main zoom still holds.
    const FRect a = CalcView(GetNDC(m_fullView, r), m_altFullView);
    if (std::fabs(a.left - a.right) / (m_altFullView.right - m_altFullView.left) >= ZoomLimit &&
        std::fabs(a.top - a.bottom) / (m_altFullView.top - m_altFullView.bottom) >= ZoomLimit)
        m_altView = a;
}

// Must run before the view changes, since it stores the current one.
void PlotDrawable2D::PushZoom() {
    auto* entry = new PlotZoomEntry;
    entry->m_main = GetNDC(m_fullView, m_view);
    entry->m_alt = GetNDC(m_altFullView, m_altView);
    m_zoomStack.AddTail(entry);
}

// Restores only the plot's own views; the objects follow at the next NewView. On an empty stack
// nothing changes.
void PlotDrawable2D::PopZoom() {
    if (m_zoomStack.GetCount() == 0)
        return;
    auto* entry = static_cast<PlotZoomEntry*>(m_zoomStack.RemoveTail());
    m_view = CalcView(entry->m_main, m_fullView);
    m_altView = CalcView(entry->m_alt, m_altFullView);
    delete entry;
}

void PlotDrawable2D::DeleteZoomStack() {
    DropZoomsBeyond(0);
}

void PlotDrawable2D::DropZoomsBeyond(int depth) {
    // A negative depth counts as 0, or the loop would go on removing from an empty list.
    while (GetZoomStackSize() > std::max(depth, 0))
        delete static_cast<PlotZoomEntry*>(m_zoomStack.RemoveTail());
}

PlotViewState PlotDrawable2D::GetViewState() const {
    return {m_plotArea, m_fullView, m_view, GetZoomStackSize()};
}

void PlotDrawable2D::SetViewState(const PlotViewState& state) {
    m_plotArea = state.plotArea;
    m_fullView = state.fullView;
    m_view = state.view;
    DropZoomsBeyond(state.zoomDepth);
}

PlotViewState PlotDrawable2D::GetSubPlotState(int index) const {
    // A negative index becomes a huge one in the cast, so that at() throws instead of reading
    // outside the vector.
    const SubPlotInfo& pane = m_subPlots.at(static_cast<size_t>(index));
    return {pane.m_area, pane.m_fullView, pane.m_view, GetZoomStackSize()};
}

void PlotDrawable2D::SetAltAxis(const FRect& r) {
    m_altView = r;
    m_altFullView = r;
}

// A full range of no width gives the fractions 0 and 1, so that a view of an empty range
// survives the round trip instead of turning into NaN.
FRect PlotDrawable2D::GetNDC(const FRect& full, const FRect& view) {
    FRect f(0.0, 1.0, 1.0, 0.0);
    const double w = full.right - full.left;
    // Heights count from the bottom, so an unzoomed view has bottom 0 and top 1.
    const double h = full.top - full.bottom;
    if (w != 0.0) {
        f.left = (view.left - full.left) / w;
        f.right = (view.right - full.left) / w;
    }
    if (h != 0.0) {
        f.top = (view.top - full.bottom) / h;
        f.bottom = (view.bottom - full.bottom) / h;
    }
    return f;
}

// Undoes GetNDC for the same full range. A range of no width puts both sides on full.left.
FRect PlotDrawable2D::CalcView(FRect ndc, FRect full) {
    const double w = full.right - full.left;
    const double h = full.top - full.bottom;
    return FRect(ndc.left * w + full.left, ndc.top * h + full.bottom, ndc.right * w + full.left,
                 ndc.bottom * h + full.bottom);
}

// Leaves the definition's limits alone, so the next SetDrawDef replaces this rectangle. Without
// objects the full view does not change.
void PlotDrawable2D::SetScalingRect(FRect r) {
    m_scalingRect = r;
    SetScaling(m_xScaling, m_yScaling, m_normFactor);
}

int PlotDrawable2D::DeviceUnits(double v) {
    constexpr double kLimit = static_cast<double>(MDC::kDeviceLimit);
    // Tested first, because clamp does not catch a NaN and converting one to int is undefined.
    if (std::isnan(v))
        return 0;
    return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}
