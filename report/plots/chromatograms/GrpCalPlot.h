// The calibration curve plot groups: one plot per curve or all curves in one plot.
// GrpLCCalPlot draws LC curves; GrpGPCCalPlot draws GPC curves, or their viscosity-law form for
// a viscosity calibration plot. The curves come by curve id, or as the curves of results of
// the group's kind. GrpCalPlot holds what the two share.
#pragma once

#include "platform/framework/types/MObArray.h"
#include "report/engine/RptGrpOf.h"
#include "report/engine/RptRecords.h"

class CalCurveDb;
class DefCalPlot;
class Grob;
class PlotDrawable2D;

class GrpCalPlot : public RptGrp {
public:
    // Overlaid curves take these pens in turn, where the definition gives each curve its own.
    static constexpr int FirstPen = 4;
    static constexpr int LastPen = 11;

    ~GrpCalPlot() override;

    void ResetData() override;
    int TotalProgressTicks() override;
    CDC* Print(CDC* dc, DrawDef* def) override;
    CDC* Draw(CDC* dc, DrawDef* def) override;
    using RptGrp::Draw;

    int NumCurves() const { return m_curves.GetSize(); }
    CalCurveDb* GetCurve(int i) const;
    const LegendLines& Legends() const { return m_legends; }
    const Ids& CurveIds() const { return m_curveIds; }
    int CurrentIndex() const { return m_index; }

protected:
    explicit GrpCalPlot(DrawDef* def) : RptGrp(def) {}
    GrpCalPlot(const GrpCalPlot& other) : RptGrp(other) {}
    GrpCalPlot& operator=(const GrpCalPlot& other) {
        RptGrp::operator=(other);
        return *this;
    }

    int GetNumObjs();
    void LoadData(int progress);
    int IsPeakOk(CalCurveDb* curve);
    void FindFirstPeak();

    // What tells the two groups apart.
    virtual bool IsOfKind(const CObject* curve) const = 0;
    // Whether the group draws GPC curves, those of the results of the GPC types, rather than LC ones.
    virtual bool ForGPC() const = 0;
    virtual bool ReordersCurvesOfResults() const = 0;
    virtual UINT FetchFailedString() const = 0;
    virtual UINT DrawingString() const = 0;
    virtual int SinglePen() const = 0;
    // Whether the project allows the plot; else the placeholder goes to *out.
    virtual bool PassesGate(CDC* dc, DrawDef* def, CDC** out);
    // The graphic object of a curve with the drawable's axis titles; the default draws the
    // calibration curve.
    virtual Grob* MakeGrob(CalCurveDb* curve, PlotDrawable2D& plot, bool titles);
    // The title drawn in place of the definition's, or null for the definition's own.
    virtual const char* FixedTitle() { return nullptr; }

private:
    void Failed(UINT id, UINT object);

    LegendLines m_legends{1};
    MObArray m_curves{1};
    int m_index = 0;
    Ids m_curveIds;
    Ids m_resultsWithCurves; // the reported results that gave m_curveIds
    int m_count = -1;
};

class GrpLCCalPlot : public RptGrpOf<GrpLCCalPlot, GrpCalPlot> {
    DECLARE_SERIAL(GrpLCCalPlot)
public:
    // The pen of the curves when they do not take pens in turn.
    static constexpr int OwnPen = 4;
    explicit GrpLCCalPlot(DrawDef* def = nullptr) : RptGrpOf(def) {}

protected:
    bool IsOfKind(const CObject* curve) const override;
    bool ForGPC() const override { return false; }
    bool ReordersCurvesOfResults() const override { return true; }
    UINT FetchFailedString() const override { return 16861; }
    UINT DrawingString() const override { return 16859; }
    int SinglePen() const override { return OwnPen; }
};

class GrpGPCCalPlot : public RptGrpOf<GrpGPCCalPlot, GrpCalPlot> {
    DECLARE_SERIAL(GrpGPCCalPlot)
public:
    static constexpr int OwnPen = 3;
    explicit GrpGPCCalPlot(DrawDef* def = nullptr) : RptGrpOf(def) {}

protected:
    bool IsOfKind(const CObject* curve) const override;
    bool ForGPC() const override { return true; }
    bool ReordersCurvesOfResults() const override { return false; }
    UINT FetchFailedString() const override { return 16865; }
    UINT DrawingString() const override { return 16864; }
    int SinglePen() const override { return OwnPen; }
    bool PassesGate(CDC* dc, DrawDef* def, CDC** out) override;
    Grob* MakeGrob(CalCurveDb* curve, PlotDrawable2D& plot, bool titles) override;
    const char* FixedTitle() override;

private:
    bool IsViscosity() const;
    CString m_fixedTitle;
};
