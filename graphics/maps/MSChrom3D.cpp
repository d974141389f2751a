/*
 * Draws binned mass-spectrometer data slice by slice in a 3-D box, as filled outlines or as single
 * sticks. Both classes pass a new source to ReadData, and when drawing go on only if Prepare
 * succeeds, then walk the binned grid through EachSlice. Heights are clamped to the box before
 * they become drawing points, so a peak above the top is cut off flat.
 */
#include "graphics/maps/MSChrom3D.h"

#include "platform/datamodel/definitions/plots/DefContour.h"
#include "platform/datamodel/signals/Chrom3D.h"
#include "platform/mfc/drawing/GdiSelection.h"

#include <algorithm>
#include <vector>

namespace {

double Clamp(double y, const FRect3D& box) {
    return std::max(std::min(y, box.top), box.bottom);
}

} // namespace

void MSChrom3D::SetChrom(Chrom3DMS* source, DefContour* def) {
    chrom = source;
    if (chrom)
        ReadData(*chrom, def, false);
}

void MSChrom3D::Draw(MDC3D* dc, DrawDef2D* def) {
    if (!Prepare(dc, def))
        return;
    const int nx = resampled->XCount();
    const FRect3D& box = dc->box;
    Itr3D::MinMaxInfo range = Itr3D::SeededInfo();
    resampled->GetMinMaxInfo(&range, true);
    if (range.maxY < box.bottom)
        return;
    // Intensity 0 need not lie inside the box: with limits 10 to 100 the baseline moves up to 10,
    // with -5 to 50 it stays at 0.
    const double baseline = Clamp(0.0, box);
    std::vector<CPoint> polygon(static_cast<size_t>(nx) + 2);
    EachSlice(dc, [&](int slice) {
        bool visible = false;
        for (int i = 0; i < nx; ++i) {
            const double y = resampled->Y(i, slice);
            visible = visible || y >= box.bottom;
            polygon[static_cast<size_t>(i)] = dc->WPtoLP(FPoint(resampled->XAt(i), Clamp(y, box)));
        }
        // The two extra points run back along the baseline, last column first, so that the outline
        // closes without crossing itself.
        polygon[static_cast<size_t>(nx)] = dc->WPtoLP(FPoint(resampled->XAt(nx - 1), baseline));
        polygon[static_cast<size_t>(nx) + 1] = dc->WPtoLP(FPoint(resampled->XAt(0), baseline));
        const LOGPEN lp = GetLogicalPen(penOffset + slice);
        SelectedPen pen(dc, lp);
        SelectedBrush brush(dc, lp.lopnColor);
        // A slice wholly below the box would be clamped to a flat line on its floor, so it is
        // skipped.
        if (visible)
            ::Polygon(dc->m_hDC, polygon.data(), nx + 2);
    });
}

void MSStick3D::SetChrom(Chrom3DMS* source, DefContour* def) {
    if (source)
        resampled.reset();
    chrom = source;
    if (chrom)
        ReadData(*chrom, def, false);
}

void MSStick3D::Draw(MDC3D* dc, DrawDef2D* def) {
    if (!Prepare(dc, def))
        return;
    const int nx = resampled->XCount();
    const FRect3D& box = dc->box;
    const double baseline = Clamp(0.0, box);
    std::vector<CPoint> tops(static_cast<size_t>(nx)), bases(static_cast<size_t>(nx));
    std::vector<double> intensities(static_cast<size_t>(nx));
    EachSlice(dc, [&](int slice) {
        for (int i = 0; i < nx; ++i) {
            const double v = resampled->Y(i, slice);
            const double x = resampled->XAt(i);
            // The unclamped value is kept because clamping would turn NoValue into a height of the
            // box, and the comparison below would no longer find it.
            intensities[static_cast<size_t>(i)] = v;
            tops[static_cast<size_t>(i)] = dc->WPtoLP(FPoint(x, Clamp(v, box)));
            bases[static_cast<size_t>(i)] = dc->WPtoLP(FPoint(x, baseline));
        }
        for (size_t i = 0; i < static_cast<size_t>(nx); ++i) {
            if (intensities[i] != NoValue)
                DrawColorSegments(dc, tops[i], bases[i], intensities[i], 0.0);
        }
    });
}
