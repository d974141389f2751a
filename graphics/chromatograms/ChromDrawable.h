// ChromDrawable: the chromatogram plot. Beside its chromatogram objects it overlays the solvent
// gradient of the instrument method (compositions A to D and the flow) against an alternate
// axis opposite the y scale, and shows a notice when a chromatogram's acquisition parameters
// changed during the run.
#pragma once

#include "graphics/drawing/PlotDrawable2D.h"

class Chrom2D;
class DefChrom;
class GrCurve;
class Itr2D;

class ChromDrawable : public PlotDrawable2D {
public:
    enum { GradientA = 0, GradientB, GradientC, GradientD, GradientFlow, GradientCount };
    // Gradient i draws in pen FirstGradientPen + i of the definition.
    static constexpr int FirstGradientPen = 8;
    // Whether the definition shows gradient i (GradientA to GradientFlow).
    static bool ShowsGradient(const DefChrom& def, int gradient);

    // The plot makes and owns its default chromatogram definition; a definition is handed over
    // with SetDrawDef.
    explicit ChromDrawable(DrawDef2D* def = nullptr);
    ~ChromDrawable() override;

    using PlotDrawable2D::SetDrawDef;
    void SetDrawDef(DrawDef2D* def, int deleteOld) override;
    void DrawObjects(CDC* dc) override;
    void UpdateZoomAxes(FRect& r) override;

    // Object list operations that rescale and check the acquisition flags.
    using PlotDrawable2D::AddGrob;
    using PlotDrawable2D::DeleteGrob;
    using PlotDrawable2D::RemoveGrob;
    virtual void AddGrob(Grob* grob);
    virtual void DeleteGrob(Grob* grob);
    virtual void RemoveGrob(Grob* grob);

    // The gradient of the method that acquired the chromatogram, over its time range.
    void SetChrom2D(Chrom2D* chrom);
    void SetInstMethId(double start, double end, unsigned int& id);
    // Nonzero when the point picks a gradient curve; the alternate axis then switches to the
    // composition or the flow scale. flags: the key state of the mouse message.
    int PickedGradient(unsigned int flags, CPoint& point);

    unsigned int m_instMethId = 0;
    CString m_notice;
    double m_startTime = 0.0;
    double m_endTime = 1.0;
    Itr2D* m_gradientCurves[GradientCount] = {};
    GrCurve* m_gradientObjects[GradientCount] = {};

protected:
    // The chromatogram whose instrument method m_instMethId is to be: it is looked up when a gradient
    // is shown, as most plots show none.
    unsigned int m_methodOfChrom = 0;

    void InitGradients();
    void InitAltAxis();
    void ClearGradients();
    void DrawGradients(CDC* dc);
    void CheckAcqParam();

private:
    void ResetGradients();
    // The world rectangle a gradient is drawn and picked in.
    FRect GradientWorld(int gradient) const;
    void ShowCompositionScale();
    void ShowFlowScale();
};
