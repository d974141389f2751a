// GrStick: a spectrum drawn as sticks, one vertical line from zero to every point's value
// over a base line at zero. Mass spectra are drawn with it. Its maxima labels are found in a
// fixed window of points, so a stick spectrum of any spacing is labelled alike.
#pragma once

#include "graphics/chromatograms/GrCurve.h"

class GrStick : public GrCurve {
    DECLARE_DYNAMIC(GrStick)
public:
    // A label needs no neighbour in this window greater than itself: seven points before the
    // point and six after it.
    static constexpr int WindowBefore = 7;
    static constexpr int WindowAfter = 6;
    // The least threshold of a label, whatever the percent.
    static constexpr double MinThreshold = 9.090909090909091e-06;
    // The automatic extent's room beyond the outer sticks and the largest: this share of the
    // span (above the largest, a labelled spectrum's room for its labels), and beyond the outer
    // sticks at least one mass unit, so that none stands on the frame.
    static constexpr double ExtentMargin = 0.05;
    static constexpr double LeastEndMargin = 1.0;

    GrStick() = default;
    GrStick(const GrStick& other) = default;
    GrStick& operator=(const GrStick& other) = default;
    ~GrStick() override;

    void Draw(MDC* dc, DrawDef2D* def, int index) override;
    // A stick spectrum is never picked with the mouse.
    int Picked(MDC* dc, DrawDef2D* def, PickRegion region) override;
    // One label at the largest value, or one at every point whose magnitude reaches `percent`
    // of the largest and that no point of its window exceeds in magnitude. LabelValue shows
    // `values` at the point's index ("%.1f"), empty beyond the buffer.
    void SetLabels(int on, int fontIndex, double percent, int allMaxima, LabelData what, const CString& text,
                   const Data1DBuffer* values) override;

    // The curve's extent, widened where automatic: the outer sticks stand inside it and the
    // sticks' base line at zero lies within it, however few sticks there are.
    FRect GetMinMax(DrawDef2D* def, FRect limits) override;

    // The pen of the sticks; the caller deletes it unless it is the object's own pen.
    virtual CPen* GetSpectPen(MDC* dc, DrawDef2D* def);

protected:
    // The automatic extent's room above the largest stick, as a share of the span.
    virtual double RoomAbove(DrawDef2D* def) const;

private:
    void AddStickLabel(int i, LabelData what, const CString& text, const Data1DBuffer* values);
};
