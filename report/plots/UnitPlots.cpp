#include "report/plots/UnitPlots.h"

#include "graphics/drawing/PlotDrawable2D.h"
#include "platform/mfc/drawing/CDC.h"

#include <algorithm>

namespace {

// Lays the plots out in bands of `rect`, top to bottom, as high as `heights`.
void LayOutBands(CDC* dc, const CRect& rect, const std::vector<int>& heights,
                 const std::vector<std::unique_ptr<PlotDrawable2D>>& plots, std::vector<CRect>& bands) {
    bands.clear();
    int top = rect.top;
    for (size_t k = 0; k < plots.size(); ++k) {
        const int bottom = k + 1 < plots.size() ? top + heights[k] : rect.bottom;
        bands.emplace_back(rect.left, top, rect.right, bottom);
        plots[k]->SetBoundingRect(bands.back(), dc);
        top = bottom;
    }
}

} // namespace

CDC* DrawUnitPlots(CDC* dc, const CRect& rect, const std::vector<std::unique_ptr<PlotDrawable2D>>& plots) {
    const int count = static_cast<int>(plots.size());
    std::vector<CRect> bands;
    std::vector<int> heights(plots.size(), count > 0 ? rect.Height() / count : 0);
    LayOutBands(dc, rect, heights, plots, bands);
    if (count > 1) {
        // The bands' plot areas as high as one another: a band whose axis takes room below it
        // (the time axis of the lowest) is higher by that room.
        int around = 0;
        for (int k = 0; k < count; ++k)
            around += bands[k].Height() - plots[k]->m_plotArea.Height();
        const int plotHeight = std::max((rect.Height() - around) / count, 0);
        for (int k = 0; k < count; ++k)
            heights[k] = bands[k].Height() - plots[k]->m_plotArea.Height() + plotHeight;
        LayOutBands(dc, rect, heights, plots, bands);
    }
    // A band whose scale labels take less room than the widest's is narrowed by the difference.
    int left = 0, right = 0;
    for (int k = 0; k < count; ++k) {
        left = std::max(left, static_cast<int>(plots[k]->m_plotArea.left - bands[k].left));
        right = std::max(right, static_cast<int>(bands[k].right - plots[k]->m_plotArea.right));
    }
    for (int k = 0; k < count && dc; ++k) {
        CRect band = bands[k];
        band.left += left - (plots[k]->m_plotArea.left - bands[k].left);
        band.right -= right - (bands[k].right - plots[k]->m_plotArea.right);
        if (band != bands[k])
            plots[k]->SetBoundingRect(band, dc);
        dc = plots[k]->Draw(dc);
    }
    return dc;
}
