// PlotDrawable3D: one 3-D plot: an oblique axis box with a filled or outlined back, value axes
// for x, y and z with ticks, labels and titles, the one 3-D object it owns, and the
// front edges of the box with a round handle (the hot spot) in the middle of the front face's
// top edge, which a view drags to change the depth angle and height of the box.
#pragma once

#include "graphics/drawing/Grob3D.h"
#include "graphics/drawing/MDC3D.h"
#include "graphics/drawing/PlotDrawable.h"
#include "platform/mfc/objects/CString.h"

class PlotDrawable3D : public PlotDrawable {
public:
    // What DrawBack and DrawFront draw: the outline, its erasure, or a filled back and handle.
    enum Mode { Outline = 0, Erase = 1, Filled = 2 };

    PlotDrawable3D();
    // A copy draws its own clone of the object.
    PlotDrawable3D(const PlotDrawable3D& other);
    PlotDrawable3D& operator=(const PlotDrawable3D& other);
    ~PlotDrawable3D() override;

    CDC* Draw(CDC* dc) override;
    using PlotDrawable::Draw;
    int SetBoundingRect(const CRect& r, CDC* dc) override;
    void SetDrawDef(DrawDef2D* def, int deleteOld) override;
    using PlotDrawable::SetDrawDef;

    // Takes `g` (owned from now on); the current object is deleted first when deleteOld is set.
    void SetGrob(Grob3D* g, int deleteOld);
    Grob3D* GetGrob() const { return grob; }

    void ArrangeElements(CDC* dc);
    void DrawBack(CDC* dc, int mode);
    void DrawFront(CDC* dc, int mode);
    void DrawAxis(MDC3D* m);
    void ComputeHotSpot();
    // The view settings from a hot spot the user has moved.
    void ComputeAngle();

    Grob3D* grob = nullptr;
    CRect deviceRect;
    CPoint hotSpot;
    FRect3D fullBox{0.0, 1.0, 1.0, 0.0, 190.0, 800.0};
    FRect3D box{0.0, 1.0, 1.0, 0.0, 190.0, 800.0};
    double frontFx = 0.9;
    double frontFy = 0.7;
    BYTE depthLeft = 0;
    BYTE zMaxFront = 1;
    CString xTitle;
    CString yTitle;
    CString zTitle; // along the depth axis

private:
    // The 3-D limits of the definition, all automatic without a 3-D definition.
    FRect3D Limits() const;
    // The pen of DrawBack and DrawFront for a mode.
    LOGPEN OutlinePen(int mode) const;
    // The two parts of DrawFront.
    void DrawFrontEdges(CDC* dc, int mode);
    void DrawHotSpot(CDC* dc, int mode);
};
