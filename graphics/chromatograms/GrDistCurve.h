// GrDistCurve: one molecular-weight distribution of a GPC peak: one field of the slices
// against another, as a curve. The curve of a peak that carries the markers also draws the
// peak's molecular-weight averages: six labelled ticks on the curve and six labelled
// vertical lines across the plot.
#pragma once

#include "graphics/chromatograms/GrCurve.h"
#include "platform/framework/fields/FieldDef.h"

class DefGPCDistPlot;
class PeakGPC;

class GrDistCurve : public GrCurve {
    DECLARE_DYNAMIC(GrDistCurve)
public:
    // Field ids of the slices.
    static constexpr UINT LogMwField = 31773;  // the default x: marker values go at their log10
    static constexpr UINT DwdlogMField = 31778; // the default y: first choice for the markers
    static constexpr UINT HeightField = 31777;  // second choice
    static constexpr UINT CumPctField = 31792;  // third choice
    static constexpr int MarkerPen = 13;

    // An x id of 0 is the default x field; a y id of 0 the default y field, with the markers.
    explicit GrDistCurve(int xId = -1, int yId = -1);
    // A copy takes the peak only.
    GrDistCurve(const GrDistCurve& other);
    GrDistCurve& operator=(const GrDistCurve& other);
    ~GrDistCurve() override;

    // The peak is borrowed; its slices are read, ascending in x.
    void SetPeakGPC(PeakGPC* peak);
    PeakGPC* GetPeakGPC() const { return m_peak; }

    void Draw(MDC* dc, DrawDef2D* def, int index) override;
    int Picked(MDC* dc, DrawDef2D* def, PickRegion region) override;

    const FieldDef& XField() const { return m_xField; }
    const FieldDef& YField() const { return m_yField; }

    int m_markers = 0; // this curve draws the peak's molecular-weight markers
    int m_picked = 0;

protected:
    void DrawMwMarkers(MDC* dc, DefGPCDistPlot* def);
    void DrawMarkerTick(MDC* dc, LOGFONT& font, double value, unsigned int stringId, int logX);
    void DrawMarkerLine(MDC* dc, LOGFONT& font, double value, unsigned int stringId, int logX);

private:
    // The marker's x, or false when it is missing, cannot be placed or lies outside the view.
    bool MarkerX(double value, int logX, double& x) const;

    PeakGPC* m_peak = nullptr;
    FieldDef m_xField;
    FieldDef m_yField;
};
