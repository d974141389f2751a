// MDC3D: the drawing context of a 3-D plot, an oblique projection of a data box onto a device
// rectangle. The front face of the box takes a fraction of the rectangle's width and height;
// each step in z shifts the face diagonally up, to the right (or to the left), so that the far
// face ends in the opposite corner. Drawing code sets the current z plane and maps (x, y)
// points of that plane to device points.
#pragma once

#include "platform/framework/types/FPoint.h"
#include "platform/framework/types/FRect3D.h"
#include "platform/mfc/drawing/CDC.h"

class MDC3D : public CDC {
public:
    // With a null source the context only converts coordinates. A source whose handle cannot
    // be shared, or a box without a positive x or y range, leaves the mapping unset: every
    // point then maps to the device origin (0, 0).
    MDC3D(CDC* source, const CRect& deviceRect, const FRect3D& box, double z, BYTE zMaxFront, BYTE depthLeft,
          double frontFx, double frontFy);
    ~MDC3D() override;
    MDC3D(const MDC3D&) = delete;
    MDC3D& operator=(const MDC3D&) = delete;

    void CalcExtents();
    void CalcZOrigin();
    void SetZ(double z);

    int WPXtoLPX(double x) const;
    int WPYtoLPY(double y) const;
    CPoint WPtoLP(FPoint p) const { return CPoint(WPXtoLPX(p.x), WPYtoLPY(p.y)); }

    FRect3D GetBoundingWP() const { return box; }
    // Replaces the rectangle later code reads; the mapping stays as it is.
    CRect SetBoundingLP(const CRect& r);

    CDC* sourceDC = nullptr;
    CRect deviceRect;
    FRect3D box;
    double frontFx = 0.0;
    double frontFy = 0.0;
    BYTE depthLeft = 0;
    BYTE zMaxFront = 0;
    double z = 0.0;
    CPoint origin;
    double xScale = 0.0;
    double yScale = 0.0;
    double xShift = 0.0;
    double yShift = 0.0;
};
