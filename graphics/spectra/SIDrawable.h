// SIDrawable: the spectrum-index plot. The plot area is cut into one cell per peak shown,
// side by side along the plot's x direction; each cell holds that peak's spectra on one
// common wavelength (or mass) axis, each spectrum scaled to its own height, with a caption
// naming the peak. The first tick of each cell's axis is drawn long, to part the cells.
#pragma once

#include "graphics/drawing/PlotDrawable2D.h"

#include <vector>

class SIInfo;

class SIDrawable : public PlotDrawable2D {
public:
    static constexpr int LongTick = 240;

    explicit SIDrawable(DrawDef2D* def = nullptr);
    ~SIDrawable() override = default;

    using PlotDrawable2D::SetDrawDef;
    void SetDrawDef(DrawDef2D* def, int deleteOld) override;
    // 0: each cell shows the wavelength axis along the plot's y direction, the spectra turned
    // a quarter; nonzero: along x. Replaces the feature word.
    void SetDrawHoriz(int horizontal);
    void SetInfo(SIInfo* info);
    // Chooses the peaks whose retention time lies in the index range's time window and cuts
    // the plot area into their cells.
    void DivideViewport();
    // The position in the index of the peak whose cell holds the point; -1 for none.
    int FindPeakIndex(CPoint point) const;
    void SetSelectedPeakIndex(int index) { m_selectedPeak = index; }

    CDC* Draw(CDC* dc, DrawDef* def) override;
    CDC* Draw(CDC* dc) override;
    void DrawMajorVerticalTick(CDC* dc, const PlotScale& scale, ScaleType type, int withLabel,
                               const FRect& view, double value, CString label) override;
    void DrawMajorHorizontalTick(CDC* dc, const PlotScale& scale, ScaleType type, int withLabel,
                                 const FRect& view, double value, CString label) override;

    FRect m_indexRange; // left, right: the time window; top, bottom: the last and first wavelength
    int m_horizontal = 0;
    SIInfo* m_info = nullptr; // not owned
    std::vector<CRect> m_cells;
    int m_noTicks = 0;
    int m_longFirstTick = 1;
    int m_firstPeak = -1;
    int m_selectedPeak = -1;

private:
    struct Caption {
        CString text;
        int width = 0;
    };
    std::vector<Caption> m_captions; // of the peaks shown, in cell order
    int m_captionLines = 1;

    void DrawCell(CDC* dc, int cell, int labelSwitch);
    void DrawCellSpectra(CDC* dc, int cell, const FRect& view, int labelSwitch);
    // The peaks in the time window: their count, the first at m_firstPeak.
    int ShownPeaks();
    void MakeCaptions(CDC* dc);
    // Lays the plot out with the fewest caption lines on which no caption meets another.
    void ArrangeWithCaptions(CDC* dc);
    // Where each caption's middle lies along the cells: over its cell's, kept inside the plot.
    std::vector<int> CaptionCentres() const;
    bool CaptionsApart(const std::vector<int>& centres) const;
    void DrawCaptions(CDC* dc);
    void DrawCaption(CDC* dc, const CString& caption, int lines);
    void DrawMajor(CDC* dc, int decimals, ScaleType type, int withLabel, const FRect& view, double value,
                   const CString& label, bool horizontal, bool longFirst, double reference);
};
