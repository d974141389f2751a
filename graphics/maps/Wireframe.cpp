/*
 * Draws a surface as filled strips between neighbouring slices, with coloured lines on top.
 * Project turns the slices into rows of points, FindHidden marks the lines that later strips would
 * cover, and Draw then paints from the back row to the front: the strip, its ribs, then the curve
 * of its farther row. This order matters, since the fill of a nearer strip is what hides the lines
 * behind it.
 */
#include "graphics/maps/Wireframe.h"

#include "graphics/maps/SurfaceCover.h"
#include "platform/datamodel/definitions/plots/DefContour.h"
#include "platform/datamodel/signals/Chrom3D.h"
#include "platform/mfc/drawing/GdiSelection.h"
#include "platform/win32/gdi/SystemMetrics.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// How far inside the surface in front a line must lie to be left out, beyond its pen's half
// width: a little more than the widest smoothing of an edge where the picture is shown.
constexpr int kCoverMarginsPerInch = 64;

} // namespace

void Wireframe::SetChrom(Chrom3D* source, DefContour* def) {
    chrom = source;
    if (chrom)
        ReadData(*chrom, def, true);
}

void Wireframe::Draw(MDC3D* dc, DrawDef2D* def) {
    if (!Usable(data.get()) || !Prepare(dc, def))
        return;
    const int nx = resampled->XCount();
    if (!definition->m_noAreaFill)
        fillColour = definition->m_areaColor;
    else if (!definition->m_noBackFill)
        fillColour = definition->m_backColor;
    else
        fillColour = GetSysColor(COLOR_WINDOW);
    SelectedBrush brush(dc, fillColour);
    const Rows rows = Project(dc);
    const Hidden hidden = FindHidden(dc, rows);
    std::vector<CPoint> points(2 * static_cast<size_t>(nx));
    std::vector<double> values(2 * static_cast<size_t>(nx));
    size_t h = 0;
    for (size_t s = 0; s < rows.count; ++s) {
        std::copy_n(rows.points.begin() + static_cast<std::ptrdiff_t>(s * rows.nx), nx, points.begin() + h);
        std::copy_n(rows.values.begin() + static_cast<std::ptrdiff_t>(s * rows.nx), nx, values.begin() + h);
        // The two halves of the buffers take rows in turn. After this flip h is the half holding
        // the previous, farther row, whose curve is drawn over the strip just filled.
        h = h ? 0 : static_cast<size_t>(nx);
        if (s > 0) {
            FillSpecial(dc, nx, points.data(), values.data(), hidden.ribs.data() + s * rows.nx);
            DrawCurve(dc, nx, points.data() + h, values.data() + h, hidden.curves.data() + (s - 1) * rows.nx);
        }
    }
    // The half written last holds the front row. No strip is painted after it, so it needs no
    // hidden flags.
    const size_t last = h ? 0 : static_cast<size_t>(nx);
    DrawColorSegments(dc, nx, points.data() + last, values.data() + last);
}

Wireframe::Rows Wireframe::Project(MDC3D* dc) const {
    Rows rows;
    rows.nx = static_cast<size_t>(resampled->XCount());
    rows.count = static_cast<size_t>(resampled->ZCount());
    rows.points.reserve(rows.nx * rows.count);
    rows.values.reserve(rows.nx * rows.count);
    const FRect3D& box = dc->box;
    EachSlice(dc, [&](int slice) {
        for (size_t i = 0; i < rows.nx; ++i) {
            const int x = static_cast<int>(i);
            const double y = std::max(std::min(resampled->Y(x, slice), box.top), box.bottom);
            rows.values.push_back(y);
            rows.points.push_back(dc->WPtoLP(FPoint(resampled->XAt(x), y)));
        }
    });
    return rows;
}

// From the front row to the back, each row added to the cover before the lines drawn with the
// strip behind it are tested: the ribs of that strip and the curve of its farther row.
Wireframe::Hidden Wireframe::FindHidden(MDC3D* dc, const Rows& rows) const {
    Hidden hidden;
    hidden.ribs.assign(rows.nx * rows.count, 0);
    hidden.curves.assign(rows.nx * rows.count, 0);
    const int margin = CoverMargin(dc);
    if (margin < 0)
        return hidden;
    SurfaceCover cover(margin);
    const int nx = static_cast<int>(rows.nx);
    // When strip s is tested the cover holds row s and those in front of it, whose strips are
    // painted later. Row s - 1 must not be in it yet, because the strip between the two is painted
    // before these lines.
    for (size_t s = rows.count; s-- > 1;) {
        const CPoint* nearer = rows.points.data() + s * rows.nx;
        const CPoint* farther = nearer - rows.nx;
        cover.Add(nearer, nx);
        for (size_t i = 0; i < rows.nx; ++i) {
            hidden.ribs[s * rows.nx + i] = cover.Hides(farther[i], nearer[i]);
            if (i + 1 < rows.nx)
                hidden.curves[(s - 1) * rows.nx + i] = cover.Hides(farther[i], farther[i + 1]);
        }
    }
    return hidden;
}

int Wireframe::CoverMargin(MDC3D* dc) const {
    LONG penWidth = 0;
    for (const LOGPEN& pen : definition->m_levelPens) {
        // a styled line runs its pattern over the whole curve, which a gap would restart
        if (pen.lopnStyle != PS_SOLID)
            return -1;
        penWidth = std::max(penWidth, pen.lopnWidth.x);
    }
    // At 96 dots per inch this is 1 device unit, at 600 it is 9. With one logical unit per device
    // unit and a pen 4 wide, 600 gives a margin of 9 + 2 + 1 = 12.
    const int device = std::max(dc->GetDeviceCaps(LOGPIXELSX) / kCoverMarginsPerInch, 1);
    SIZE smoothing{device, device};
    dc->DPtoLP(&smoothing);
    return static_cast<int>(std::max(std::abs(smoothing.cx), std::abs(smoothing.cy)) + penWidth / 2 + 1);
}

void Wireframe::DrawCurve(MDC3D* dc, int n, const CPoint* points, const double* values, const char* hidden) {
    double low = 0.0, high = 0.0;
    DataRange(low, high);
    if (std::any_of(values, values + n, [&](double v) { return v > high || v < low; }))
        return; // a curve leaving the data range is not drawn at all
    // The flag hidden[i] belongs to the segment from point i to i + 1. With six points and flags
    // 0, 0, 1, 0, 0 the runs are points 0 to 2 and 3 to 5.
    int i = 0;
    while (i + 1 < n) {
        if (hidden[i]) {
            ++i;
            continue;
        }
        int j = i + 1;
        while (j + 1 < n && !hidden[j])
            ++j;
        DrawColorSegments(dc, j - i + 1, points + i, values + i);
        i = j;
    }
}

void Wireframe::FillSpecial(MDC3D* dc, int n, const CPoint* points, const double* values,
                            const char* hiddenRibs) {
    std::vector<CPoint> polygon;
    polygon.reserve(2 * static_cast<size_t>(n));
    // One row backwards and the other forwards make a ring: for n = 3 the order is 2, 1, 0, 3, 4,
    // 5. It works whichever half holds the farther row.
    for (int i = n - 1; i >= 0; --i)
        polygon.push_back(points[i]);
    for (int i = n; i < 2 * n; ++i)
        polygon.push_back(points[i]);
    SelectedPen fillPen(dc, fillColour);
    ::Polygon(dc->m_hDC, polygon.data(), 2 * n);
    // The ribs come after the fill, which would otherwise paint over them.
    for (int i = 0; i < n; ++i)
        if (!hiddenRibs[i])
            DrawColorSegments(dc, points[i], points[n + i], values[i], values[n + i]);
}
