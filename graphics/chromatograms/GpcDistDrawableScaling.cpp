// Scaling of the distribution plot: one pass per curve slot, each over the slot's curves of
// every peak, so curve k of all peaks shares one y range; the x ranges of all passes join.
#include "graphics/chromatograms/GpcDistDrawable.h"

#include "graphics/chromatograms/GrDistCurve.h"
#include "platform/datamodel/definitions/DrawDef2D.h"
#include "platform/framework/curves/Itr2D.h"
#include "platform/framework/types/Missing.h"

#include <algorithm>

namespace {} // namespace

// The zoom is carried over as f, the place of m_view within m_fullView, and applied to each
// curve's own extent. Curves with different extents thus show the same fraction of themselves.
void GpcDistDrawable::NewView() {
    const FRect f = GetNDC(m_fullView, m_view);
    for (int i = 0; i < GetRecordCount(); ++i)
        for (GrDistCurve* c : GetRecord(i)->curves)
            NewGrobView(c, f);
}

// A record may leave a slot null, and NewView passes such slots on unchecked.
void GpcDistDrawable::NewGrobView(Grob* grob, FRect f) {
    if (grob)
        grob->m_view = CalcView(f, grob->m_extent);
}

// Works on the curves ListSlot put in m_grobs. With an empty list it returns at once, so
// m_fullView and m_view keep the values of the previous pass.
void GpcDistDrawable::SetAxisScaling() {
    const int n = m_grobs.GetSize();
    if (n == 0)
        return;
    FRect limits = m_scalingRect;
    // An axis that is not common gets kMissing as its limits, so m_scalingRect bounds a common
    // axis and no other.
    if (m_xScaling != ScaleCommon)
        limits.left = limits.right = kMissing;
    if (m_yScaling != ScaleCommon)
        limits.top = limits.bottom = kMissing;
    for (int i = 0; i < n; ++i)
        if (m_grobs[i]->m_visible)
            m_grobs[i]->GetMinMax(m_def, limits);
    if (m_xScaling != ScaleCommon && m_yScaling != ScaleCommon)
        return;
    // The seeds are inside out, so the first curve that counts replaces all four sides.
    FRect u(1e30, -1e30, -1e30, 1e30);
    for (int i = 0; i < n; ++i) {
        const Grob* g = m_grobs[i];
        if (!g->m_visible || !(m_def->m_multiCurve != 0 || g->m_altPen))
            continue;
        u.left = std::min(u.left, g->m_extent.left);
        u.top = std::max(u.top, g->m_extent.top);
        u.right = std::max(u.right, g->m_extent.right);
        u.bottom = std::min(u.bottom, g->m_extent.bottom);
    }
    // An untouched seed means that no curve counted; the first listed curve then gives the range,
    // even if it is hidden.
    if (u.left == 1e30)
        u = m_grobs[0]->m_extent;
    // Taken before m_fullView changes: f holds the old zoom, which CalcView below applies to the
    // new range.
    const FRect f = GetNDC(m_fullView, m_view);
    if (m_xScaling == ScaleCommon) {
        m_fullView.left = u.left;
        m_fullView.right = u.right;
    }
    if (m_yScaling == ScaleCommon) {
        m_fullView.top = u.top;
        m_fullView.bottom = u.bottom;
    }
    m_view = CalcView(f, m_fullView);
    for (int i = 0; i < n; ++i)
        NewGrobView(m_grobs[i], f);
}

// Drops the y limits for one pass, so that a slot after the first finds its own y range while the
// x limits still hold.
void GpcDistDrawable::ScaleForCurve() {
    const FRect kept = m_scalingRect;
    m_scalingRect.top = m_scalingRect.bottom = kMissing;
    SetAxisScaling();
    m_scalingRect = kept;
}

void GpcDistDrawable::UpdateXRange(FRect full, FRect current) {
    m_commonFull.left = std::min(m_commonFull.left, full.left);
    m_commonFull.right = std::max(m_commonFull.right, full.right);
    m_commonView.left = std::min(m_commonView.left, current.left);
    m_commonView.right = std::max(m_commonView.right, current.right);
}

// Curves without points are left out, since their extent would distort the joined range. The list
// borrows the pointers.
bool GpcDistDrawable::ListSlot(int slot) {
    m_grobs.RemoveAll();
    for (int i = 0; i < GetRecordCount(); ++i) {
        GrDistCurve* c = GetRecord(i)->curves[slot];
        if (c && c->m_curve && c->m_curve->Count() > 0)
            m_grobs.Add(c);
    }
    return m_grobs.GetSize() > 0;
}

// Slot 0 is scaled first, with the y limits in force, and the later slots through ScaleForCurve.
// The joined x range is complete only after the last pass, so it is written to the views and
// curves afterwards.
void GpcDistDrawable::SetScaling(ScalingType x, ScalingType y, double factor) {
    m_xScaling = x;
    m_yScaling = y;
    m_normFactor = factor;
    FRect full[Slots], view[Slots];

    bool any = ListSlot(0);
    SetAxisScaling();
    full[0] = m_fullView;
    view[0] = m_view;
    bool xSet = false;
    if (any) {
        m_commonFull = m_fullView;
        m_commonView = m_view;
        xSet = true;
    }
    for (int k = 1; k < Slots; ++k) {
        any = ListSlot(k);
        ScaleForCurve();
        full[k] = m_fullView;
        view[k] = m_view;
        // When slot 0 lists nothing, the pass of slot 1 starts the joined range, which
        // UpdateXRange can only widen.
        if (k == 1 && !xSet) {
            m_commonFull = m_fullView;
            m_commonView = m_view;
            xSet = true;
        }
        if (any)
            UpdateXRange(m_fullView, m_view);
    }
    m_grobs.RemoveAll();

    auto withCommonX = [this](FRect r, const FRect& common) {
        r.left = common.left;
        r.right = common.right;
        return r;
    };
    m_fullView = withCommonX(full[0], m_commonFull);
    m_view = withCommonX(view[0], m_commonView);
    m_altFullView = withCommonX(full[1], m_commonFull);
    m_altView = withCommonX(view[1], m_commonView);
    full[0] = m_fullView;
    full[1] = m_altFullView;
    // Curves that ListSlot passed over get the ranges too. The x range is the same for all slots,
    // while y comes from the curve's own slot: a curve in slot 1 takes full[1].top.
    for (int i = 0; i < GetRecordCount(); ++i) {
        for (int k = 0; k < Slots; ++k) {
            GrDistCurve* c = GetRecord(i)->curves[k];
            if (!c)
                continue;
            if (x == ScaleCommon) {
                c->m_extent.left = m_commonFull.left;
                c->m_extent.right = m_commonFull.right;
                c->m_view.left = m_commonView.left;
                c->m_view.right = m_commonView.right;
            }
            if (y == ScaleCommon) {
                c->m_extent.top = full[k].top;
                c->m_extent.bottom = full[k].bottom;
                c->m_view.top = view[k].top;
                c->m_view.bottom = view[k].bottom;
            }
        }
    }
    m_layoutNeeded = 1;
}
