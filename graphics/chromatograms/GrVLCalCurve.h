// GrVLCalCurve: the viscosity-law view of a GPC calibration curve: its viscosity-law line and
// every calibration point at (viscosity-law x, log10 of the hydrodynamic volume), crossed
// when the point carries the viscosity-law mark, the selected point last in its own pen.
#pragma once

#include "graphics/chromatograms/GrCurve.h"

class CalCurveGPC;
class CalPointGPC;
class DefGPCCalPlot;

class GrVLCalCurve : public GrCurve {
    DECLARE_DYNCREATE(GrVLCalCurve)
public:
    GrVLCalCurve() = default;
    // The members are borrowed pointers and flags; GrCurve copies the iterator.
    GrVLCalCurve(const GrVLCalCurve& other) = default;
    GrVLCalCurve& operator=(const GrVLCalCurve& other) = default;
    ~GrVLCalCurve() override;

    // The curve is borrowed; its viscosity-law line is read as 100 points.
    void SetCalCurveGPC(CalCurveGPC* curve);
    void SetSelectedPoint(CObject* point) { m_selected = point; }
    CObject* GetSelectedPoint() const { return m_selected; }
    int IsCurvePicked() const { return m_curvePicked; }
    int IsPointPicked() const { return m_pointPicked; }

    void Draw(MDC* dc, DrawDef2D* def, int index) override;
    int Picked(MDC* dc, DrawDef2D* def, PickRegion region) override;
    FRect GetMinMax(DrawDef2D* def, FRect limits) override;

    // (viscosity-law x, log10 viscosity-law y); not finite when y is 0 or below.
    static FPoint Plotted(const CalPointGPC& point);

protected:
    void DrawCalPointsGPC(MDC* dc, CalCurveGPC* curve, DefGPCCalPlot* def);
    void DrawCalPointGPC(MDC* dc, CPen* pen, CalPointGPC* point);
    CObject* PickedPointGPC(MDC* dc, CalCurveGPC* curve, DefGPCCalPlot* def, PickRegion region);

private:
    DefGPCCalPlot* Pair(DrawDef2D* def) const;

    CalCurveGPC* m_calCurve = nullptr;
    CObject* m_selected = nullptr;
    int m_curvePicked = 0;
    int m_pointPicked = 0;
};
