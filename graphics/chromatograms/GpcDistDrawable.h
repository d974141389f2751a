// GpcDistDrawable: the molecular-weight distribution plot of one or several GPC peaks. Every
// peak has a record of up to eight distribution curves, one per y field of the definition,
// all over one x field. Curve k of every peak shares one y range; every curve shares one x
// range. The first y field goes on the main y scale, the second on the alternate one.
#pragma once

#include "graphics/drawing/PlotDrawable2D.h"

class DefGPCDistPlot;
class GrDistCurve;
class Peak;
class PeakGPC;
class Peaks;

class GpcDistDrawable : public PlotDrawable2D {
public:
    static constexpr int Slots = 8;
    // Overlaid peaks take the pens the definition hands out, the current one its own pen; a plot of one
    // peak draws slot k in pen FirstSlotPen + k.
    static constexpr int CurrentPeakPen = 3, FirstSlotPen = 4;

    // One peak's curves; slot k draws the k-th y field.
    struct PeakGrobs {
        GrDistCurve* curves[Slots] = {};
        PeakGPC* peak = nullptr; // not owned
        bool AnyAltPen() const;
    };

    explicit GpcDistDrawable(DrawDef2D* def = nullptr);
    ~GpcDistDrawable() override;

    using PlotDrawable2D::SetDrawDef;
    void SetDrawDef(DrawDef2D* def, int deleteOld) override;
    void DrawObjects(CDC* dc) override;
    void NewView() override;
    void SetScaling(ScalingType x, ScalingType y, double factor) override;

    // Objects that are not GPC peaks are ignored; the peaks must outlive the drawable.
    void SetPeak(Peak* peak, DefGPCDistPlot* def);
    void SetPeaks(Peaks* peaks, DefGPCDistPlot* def);
    void AddPeak(Peak* peak, DefGPCDistPlot* def);
    void RemovePeak(Peak* peak, bool rescale);

    int GetRecordCount() const { return static_cast<int>(m_records.GetSize()); }
    PeakGrobs* GetRecord(int i) const { return static_cast<PeakGrobs*>(m_records.GetAt(i)); }

    CPtrArray m_records; // owned PeakGrobs*, in the order added
    FRect m_commonView;  // x range of the current view that every curve shares
    FRect m_commonFull;  // x range of the full view

protected:
    void AddPeakGPC(PeakGPC* peak, DefGPCDistPlot* def);
    void ClearCurves();
    void DrawPeakGrobs(CDC* dc, PeakGrobs* record, int zIndex);
    void DrawGrobCurrentView(CDC* dc, Grob* grob, int zIndex);

    // Scaling
    void NewGrobView(Grob* grob, FRect f);
    void SetAxisScaling();
    void ScaleForCurve();
    void UpdateXRange(FRect full, FRect current);

private:
    void Rescale() { SetScaling(m_xScaling, m_yScaling, m_normFactor); }
    // Fills the object list with the slot's curves that have points; true when any.
    bool ListSlot(int slot);
};
