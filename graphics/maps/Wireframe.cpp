#include "graphics/maps/Wireframe.h"

#include "platform/datamodel/definitions/plots/DefContour.h"
#include "platform/datamodel/signals/Chrom3D.h"
#include "platform/mfc/drawing/GdiSelection.h"
#include "platform/win32/gdi/SystemMetrics.h"

#include <algorithm>
#include <vector>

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
    const FRect3D& box = dc->box;
    std::vector<CPoint> points(2 * static_cast<size_t>(nx));
    std::vector<double> values(2 * static_cast<size_t>(nx));
    size_t h = 0;
    bool first = true;
    EachSlice(dc, [&](int slice) {
        for (int i = 0; i < nx; ++i) {
            const double y = std::max(std::min(resampled->Y(i, slice), box.top), box.bottom);
            values[h + static_cast<size_t>(i)] = y;
            points[h + static_cast<size_t>(i)] = dc->WPtoLP(FPoint(resampled->XAt(i), y));
        }
        h = h ? 0 : static_cast<size_t>(nx);
        if (!first) {
            FillSpecial(dc, nx, points.data(), values.data());
            DrawColorSegments(dc, nx, points.data() + h, values.data() + h);
        }
        first = false;
    });
    const size_t last = h ? 0 : static_cast<size_t>(nx);
    DrawColorSegments(dc, nx, points.data() + last, values.data() + last);
}

void Wireframe::FillSpecial(MDC3D* dc, int n, const CPoint* points, const double* values) {
    std::vector<CPoint> polygon;
    polygon.reserve(2 * static_cast<size_t>(n));
    for (int i = n - 1; i >= 0; --i)
        polygon.push_back(points[i]);
    for (int i = n; i < 2 * n; ++i)
        polygon.push_back(points[i]);
    SelectedPen fillPen(dc, fillColour);
    ::Polygon(dc->m_hDC, polygon.data(), 2 * n);
    for (int i = 0; i < n; ++i)
        DrawColorSegments(dc, points[i], points[n + i], values[i], values[n + i]);
}
