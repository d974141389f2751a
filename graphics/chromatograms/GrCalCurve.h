// GrCalCurve: one calibration curve in a calibration plot: the fitted curve as a line, the
// calibration points as small squares (crossed when marked, that is left out of the fit), an
// LC curve's level averages as double squares with error-bar caps, and one selected point or
// level in its own pen on top. It picks the point or level under the mouse.
//
// CalMarks holds what it shares with the viscosity-law view of a GPC curve (GrVLCalCurve).
#pragma once

#include "graphics/chromatograms/GrCurve.h"

class CalAvg;
class CalCurve;
class CalCurveGPC;
class CalCurveLC;
class CalPoint;
class DefCalPlot;
class DefGPCCalPlot;
class DefLCCalPlot;

namespace CalMarks {

constexpr int Half = 50;      // half side of a point's square, logical units
constexpr int InnerHalf = 25; // half side of a level's inner square
constexpr int CapHalf = 75;   // half length of an error-bar cap
// Pen table entries in the modes other than overlay; in overlay mode each curve draws all its marks in
// pens of its own.
constexpr int LinePen = 3;
constexpr int PointsPen = 4;
constexpr int LevelsPen = 5;    // LC level averages
constexpr int ErrorBarsPen = 6; // LC levels' error bars
constexpr int Overlay = 2;      // the multi-curve mode of the curves' own pens
// Of the width, either side, when the points count: enough that the outermost point's square
// and caps (CapHalf) stay clear of the frame on a plot two inches wide.
constexpr double MarginX = 0.06;
constexpr double MarginY = 0.15; // of the height

// An outline through the four corners.
void DrawRect(CDC* dc, const CRect& r);
// The square of a point at a world position, crossed when `crossed`; nothing for a position
// that is missing, not finite or outside the x range of `view`.
void DrawPoint(MDC* dc, CPen* pen, FPoint at, bool crossed, const FRect& view);
// Whether the mouse point of the region lies within Half of `p` on both axes.
int PointPicked(const CPoint& p, const PickRegion& region);
// `r` joined with `points` and widened by the margins.
FRect Widened(const FRect& r, const FRect& points);
// A position that can be placed on the device: both coordinates finite and not missing.
bool Placeable(FPoint p);
// Draws the curve's line through GrCurve::Draw: in overlay mode with the object's own pens,
// else with entry LinePen.
void DrawLine(GrCurve& grob, MDC* dc, DrawDef2D* def, int index);
// A pen of the definition's pen table.
CPen* NewPen(DrawDef2D* def, int entry);

} // namespace CalMarks

class GrCalCurve : public GrCurve {
    DECLARE_DYNCREATE(GrCalCurve)
public:
    GrCalCurve() = default;
    // The members are borrowed pointers and flags; GrCurve copies the iterator.
    GrCalCurve(const GrCalCurve& other) = default;
    GrCalCurve& operator=(const GrCalCurve& other) = default;
    ~GrCalCurve() override;

    // The curve is borrowed; its fitted line is read as 100 points. Not null.
    void SetCalCurve(CalCurve* curve);
    // One of the curve's points or levels, or null.
    void SetSelectedPoint(CObject* point) { m_selected = point; }
    CObject* GetSelectedPoint() const { return m_selected; }
    int IsCurvePicked() const { return m_curvePicked; }
    int IsPointPicked() const { return m_pointPicked; }

    void Draw(MDC* dc, DrawDef2D* def, int index) override;
    int Picked(MDC* dc, DrawDef2D* def, PickRegion region) override;
    FRect GetMinMax(DrawDef2D* def, FRect limits) override;

    // Where a point or level is plotted: the fit type's coordinates (1 / x for the inverse
    // fit, logarithms for the log-log fit) where they exist, else as stored.
    FPoint Plotted(double x, double y) const;

protected:
    void DrawCalPointsLC(MDC* dc, CalCurveLC* curve, DefLCCalPlot* def);
    void DrawCalPointsGPC(MDC* dc, CalCurveGPC* curve, DefGPCCalPlot* def);
    void DrawCalPoint(MDC* dc, CPen* pen, CalPoint* point);
    void DrawAvgPoint(MDC* dc, CPen* pen, CalAvg* level);
    void DrawErrorBars(MDC* dc, CPen* pen, CalAvg* level);
    CObject* PickedPointLC(MDC* dc, CalCurveLC* curve, DefLCCalPlot* def, PickRegion region);
    CObject* PickedPointGPC(MDC* dc, CalCurveGPC* curve, DefGPCCalPlot* def, PickRegion region);

private:
    CalCurveLC* LCPair(DrawDef2D* def) const;
    CalCurveGPC* GPCPair(DrawDef2D* def) const;
    // The pen of a role: the fixed entry, or the object's own pens in overlay mode.
    CPen* RolePen(DrawDef2D* def, int entry, bool selected) const;

    CalCurve* m_calCurve = nullptr;
    CObject* m_selected = nullptr;
    int m_curvePicked = 0;
    int m_pointPicked = 0;
};
