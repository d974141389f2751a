// PatternDrawable: the pattern-match plot: the chromatograms, the RSD curves, the normalised
// sample and the offset of one sweep, each in its own sub-plot when the definition stacks
// them. A picked time can be marked with a cross on every sub-plot shown.
#pragma once

#include "graphics/drawing/PlotDrawable2D.h"

class PatMatchChromGrob;
class PatMatchNormGrob;
class PatMatchOffsetGrob;
class PatMatchRSDGrob;
class SweepTool;

class PatternDrawable : public PlotDrawable2D {
public:
    // The four objects are made here and held by the object list; the definition comes with
    // SetDrawDef or with Draw(dc, def).
    explicit PatternDrawable(DrawDef2D* def = nullptr);
    ~PatternDrawable() override = default;

    // The sweep is borrowed and must outlive drawing and picking.
    void SetSweep(SweepTool* sweep);
    using PlotDrawable2D::SetDrawDef;
    // Shows the RSD, normalised and offset sub-plots as a pattern definition asks; a
    // definition of another class shows them all.
    void SetDrawDef(DrawDef2D* def, int deleteOld) override;
    // A cross at `time` on the curve of every sub-plot shown, in the pen selected in `dc`.
    void AnnotatePickedTime(CDC* dc, double time);

    PatMatchChromGrob* ChromGrob() const { return m_chromGrob; }
    PatMatchRSDGrob* RSDGrob() const { return m_rsdGrob; }
    PatMatchNormGrob* NormGrob() const { return m_normGrob; }
    PatMatchOffsetGrob* OffsetGrob() const { return m_offsetGrob; }

private:
    PatMatchChromGrob* m_chromGrob = nullptr; // the four are owned by the object list
    PatMatchRSDGrob* m_rsdGrob = nullptr;
    PatMatchNormGrob* m_normGrob = nullptr;
    PatMatchOffsetGrob* m_offsetGrob = nullptr;
    SweepTool* m_sweep = nullptr; // borrowed
};
