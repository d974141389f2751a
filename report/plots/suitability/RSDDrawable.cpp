/*
 * Draws a %RSD series as one bar or range per field along an axis of categories. Field i, counted
 * from 0, stands at i + 1, a rule shared by GetMinMax, RSDGrob::Draw and the axis labels.
 * GetMinMax fixes the world rectangle, Draw puts the bars into it, and DrawCategories writes field
 * names in place of numbers. Upright decides which of the two scales carries the categories; the
 * other goes to PlotDrawable2D.
 */
#include "report/plots/suitability/RSDDrawable.h"

#include "graphics/drawing/MDC.h"
#include "platform/datamodel/definitions/plots/suitability/DefSSRSDPlot.h"
#include "platform/framework/types/Missing.h"
#include "platform/mfc/drawing/GdiSelection.h"
#include "report/engine/RgAssist.h"
#include "report/plots/chromatograms/WholeTicks.h"
#include "report/plots/suitability/RSDPoint.h"

#include <algorithm>
#include <cmath>

using zvr::plots::IsWhole;

namespace {

constexpr int kCategoryTick = 30;
constexpr double kRsdMargin = 0.05; // of the span shown, above and below the values

} // namespace

RSDDrawable::RSDDrawable(DefSSRSDPlot* def, RSDPoints* series)
    : PlotDrawable2D(def), m_rsdDef(def), m_series(series) {
    m_bottomTitle.LoadString(16761);
    m_leftTitle.Empty();
}

void RSDDrawable::DrawHorizontalScale(CDC* dc, ScaleType type, int withLabels, const PlotScale& scale,
                                      const FRect& view) {
    if (!Upright()) {
        PlotDrawable2D::DrawHorizontalScale(dc, type, withLabels, scale, view);
        return;
    }
    DrawCategories(dc, type, withLabels, scale, view, true);
}

void RSDDrawable::DrawVerticalScale(CDC* dc, ScaleType type, int withLabels, const PlotScale& scale,
                                    const FRect& view) {
    if (Upright()) {
        PlotDrawable2D::DrawVerticalScale(dc, type, withLabels, scale, view);
        return;
    }
    DrawCategories(dc, type, withLabels, scale, view, false);
}

// Small ticks go to whole numbers only, since nothing stands between two categories. The window
// origin goes back to 0, 0 on both ways out, also when there are no fields.
void RSDDrawable::DrawCategories(CDC* dc, ScaleType type, int withLabels, const PlotScale& scale,
                                 const FRect& view, bool horizontal) {
    const int n = m_rsdDef ? m_rsdDef->m_fields.GetSize() : 0;
    if (n == 0) {
        dc->SetWindowOrg(0, 0);
        return;
    }
    MDC map(nullptr, m_plotArea, view, m_rotation, MDC::OriginLeft);
    if (map.IsMapped()) {
        const double first = horizontal ? scale.firstTickH : scale.firstTickV;
        const double step = horizontal ? scale.tickStepH : scale.tickStepV;
        const double end = horizontal ? scale.endH : scale.endV;
        zvr::plots::ForEachTick(first, step, end, [&](double v) {
            if (IsWhole(v))
                DrawTick(dc, type, kCategoryTick, DevicePosition(map, v, horizontal));
        });
        CFont font;
        m_rsdDef->CreateFontA(dc, font, 4);
        CFont* oldFont = dc->GetCurrentFont();
        const COLORREF oldColor = dc->GetTextColor();
        // k counts from 1, so label 2 takes the field and the point at index 1. Positions that are
        // not whole or lie outside 1 to n, such as 0.5 or n + 1, get no label. Font and colour go
        // back after each label, so that a faulted one does not mark the next.
        auto label = [&](double v) {
            const long k = std::lround(v);
            if (!IsWhole(v) || k < 1 || k > n)
                return;
            CString name;
            m_rsdDef->m_fields.GetAt(static_cast<int>(k) - 1)->GetName(name, 1);
            if (m_series && k - 1 < m_series->GetSize() &&
                m_series->GetAt(static_cast<int>(k) - 1)->faulted) {
                dc->SelectObject(&font);
                dc->SetTextColor(m_rsdDef->m_faultTextColor);
            }
            if (horizontal)
                DrawMajorHorizontalTick(dc, scale, type, withLabels, view, v, name);
            else
                DrawMajorVerticalTick(dc, scale, type, withLabels, view, v, name);
            dc->SelectObject(oldFont);
            dc->SetTextColor(oldColor);
        };
        double firstMajor = horizontal ? scale.firstMajorH : scale.firstMajorV;
        double majorStep = horizontal ? scale.majorStepH : scale.majorStepV;
        // A scale of a single label step still names every category.
        if (!(std::ceil((end - firstMajor) / majorStep) > 1)) {
            // With first 0.5, end 3.5, first major 0 and step 5 the quotient is 0.7 and its
            // ceiling 1, so the labels start at 1 and go up by 1. The negated test also leads here
            // when the quotient is not a number.
            firstMajor = std::ceil(first);
            majorStep = 1.0;
        }
        zvr::plots::ForEachTick(firstMajor, majorStep, end, label);
    }
    dc->SetWindowOrg(0, 0);
}

void RSDGrob::Pump(int i) const {
    if (m_assist && i % 20 == 0)
        m_assist->PeekAndPump();
}

// Starts from the limits in the definition, where kMissing marks a side to be worked out from the
// points. With three points the categories run from 0.5 to 3.5, half a step beyond the first and
// last.
FRect RSDGrob::GetMinMax(DrawDef2D* def, FRect) {
    FRect r(kMissing, def ? def->m_limits.top : kMissing, kMissing, def ? def->m_limits.bottom : kMissing);
    const int n = m_series ? m_series->GetSize() : 0;
    if (n == 0) {
        r.left = 0.0;
        r.right = 5.0;
        if (r.top == kMissing)
            r.top = 1.0;
        if (r.bottom == kMissing)
            r.bottom = 0.0;
    } else {
        r.left = 0.5;
        r.right = n + 0.5;
        if (r.top == kMissing || r.bottom == kMissing) {
            bool found = false;
            double lo = 0.0, hi = 0.0;
            for (int i = 0; i < n; ++i) {
                Pump(i);
                const RSDPoint* p = m_series->GetAt(i);
                if (p->value == kMissing)
                    continue;
                if (!found) {
                    lo = hi = p->value;
                    found = true;
                }
                lo = std::min(lo, p->value);
                hi = std::max(hi, p->value);
                if (p->low != kMissing)
                    lo = std::min(lo, p->low);
                if (p->high != kMissing)
                    hi = std::max(hi, p->high);
            }
            // A %RSD counts from zero, so the axis holds zero, and the margins are 5 % of the span
            // shown: a figure near zero keeps clear of the frame, and a bar's length reads true.
            lo = std::min(lo, 0.0);
            // Values 2 and 10 give lo 0 and hi 10, a margin of 0.5 and an axis from 0 to 10.5. The
            // lower margin is added only when something lies below zero.
            hi = std::max(hi, 0.0);
            const double margin = kRsdMargin * (hi - lo);
            const double top = hi + margin, bottom = lo < 0.0 ? lo - margin : 0.0;
            if (found && r.top == kMissing) {
                // A set limit gives way when it would turn the axis over: with a set bottom of 20
                // and a top worked out as 10.5, the bottom becomes 0.
                r.top = top;
                if (r.top < r.bottom)
                    r.bottom = bottom;
            }
            if (found && r.bottom == kMissing) {
                r.bottom = bottom;
                if (r.top < r.bottom)
                    r.top = top;
            }
        }
        // An axis without height, as when all values are 0, is opened by 1 on both sides: 0 to 0
        // becomes -1 to 1.
        if (r.top == r.bottom && r.bottom != kMissing) {
            r.top += 1.0;
            r.bottom -= 1.0;
        }
    }
    if (r.top == kMissing && r.bottom == kMissing) {
        r.bottom = 0.0;
        r.top = 1.0;
    }
    m_extent = m_view = r;
    return r;
}

void RSDGrob::Draw(MDC* dc, DrawDef2D* def, int) {
    auto* rsdDef = dynamic_cast<DefSSRSDPlot*>(def);
    CDC* cdc = dc ? dc->GetDC() : nullptr;
    if (!rsdDef || !cdc || !m_series)
        return;
    auto* overall = dynamic_cast<DefSSOverallRSD*>(def);
    // These are declared ahead of the DCScope objects, so the scopes put the old pen and brush
    // back before these are destroyed.
    CPen barPen, faultBarPen, rangePen, faultRangePen;
    CBrush barBrush, faultBarBrush;
    barPen.CreatePenIndirect(&rsdDef->m_barPen);
    faultBarPen.CreatePenIndirect(&rsdDef->m_faultBarPen);
    barBrush.CreateBrushIndirect(&rsdDef->m_barBrush);
    faultBarBrush.CreateBrushIndirect(&rsdDef->m_faultBarBrush);
    if (overall) {
        rangePen.CreatePenIndirect(&overall->m_rangePen);
        faultRangePen.CreatePenIndirect(&overall->m_faultRangePen);
    }
    // The pen goes back first, then the brush, then the colour.
    DCScope colour(cdc), brush(cdc), pen(cdc);
    pen.Select(&barPen);
    brush.Select(&barBrush);
    colour.TextColor(rsdDef->m_textColor);
    const FRect world = dc->GetBoundingWP();
    for (int i = 0; i < m_series->GetSize(); ++i) {
        Pump(i);
        const RSDPoint* p = m_series->GetAt(i);
        if (p->value == kMissing)
            continue;
        // Each bar is half a unit wide around i + 1: the first spans 0.75 to 1.25.
        const double left = i + 0.75, right = i + 1.25;
        // An overall plot spans low to high, the others run from the base to the value. In a view
        // from 5 to 20 a bar of 12 starts at 5.
        const double top = overall ? p->high : p->value;
        // Bars stand on zero, or on the edge of a view that leaves zero out.
        const double bottom = overall ? p->low : std::clamp(0.0, world.bottom, world.top);
        // Skips what lies wholly outside the view; a bar that just touches the edge is still
        // drawn.
        if (!(world.left <= right && left <= world.right && world.bottom <= top && bottom <= world.top))
            continue;
        cdc->SelectObject(p->faulted ? &faultBarPen : &barPen);
        cdc->SelectObject(p->faulted ? &faultBarBrush : &barBrush);
        if (!overall) {
            dc->Rectangle(left, top, right, bottom);
            continue;
        }
        cdc->SelectObject(p->faulted ? &faultRangePen : &rangePen);
        dc->MoveTo(i + 1.0, p->low);
        dc->LineTo(i + 1.0, p->high);
        cdc->SelectObject(p->faulted ? &faultBarPen : &barPen);
        // Only the centre of the marker is mapped from world coordinates, so its size does not
        // change with the scale. The ellipse goes to cdc directly, and MarkDrawn tells dc which
        // rectangle it took.
        const int half = (p->faulted ? overall->m_faultMarkerSize : overall->m_markerSize) / 2;
        const CPoint c = dc->WPtoLP(FPoint(i + 1.0, p->value));
        cdc->Ellipse(c.x - half, c.y - half, c.x + half, c.y + half);
        dc->MarkDrawn(CRect(c.x - half, c.y - half, c.x + half, c.y + half));
    }
}
