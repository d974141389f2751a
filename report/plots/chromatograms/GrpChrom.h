// GrpChrom: chromatograms on a report page, one plot per chromatogram or all of them overlaid,
// each with its integrated peaks when it comes from a result. A plot taller than the page is
// split over pages in bands.
#pragma once

#include "platform/framework/types/MObArray.h"
#include "report/engine/RptGrpOf.h"
#include "report/engine/RptRecords.h"

#include <memory>
#include <vector>

class DefChrom;
class DrawDef2D;
class PlotDrawable2D;
class ResultGPCV;

class GrpChrom : public RptGrpOf<GrpChrom> {
    DECLARE_SERIAL(GrpChrom)
public:
    // The pens of the chromatograms: the first for a single one, in turn for an overlay.
    static constexpr int FirstTracePen = 8;
    static constexpr int LastTracePen = 15;

    explicit GrpChrom(DrawDef* def = nullptr);
    GrpChrom(const GrpChrom& other);
    ~GrpChrom() override;
    GrpChrom& operator=(const GrpChrom& other) {
        RptGrp::operator=(other);
        return *this;
    }
    using RptGrpOf::operator=;

    void ResetData() override;
    int TotalProgressTicks() override;
    bool TakesClass(int dbClass) const override { return IsRunClass(dbClass); }
    CDC* Print(CDC* dc, DrawDef* def) override;
    CDC* Draw(CDC* dc, DrawDef* def) override;
    using RptGrp::Draw;

    int NumChroms() const { return m_chroms.GetSize(); }
    const LegendLines& Legends() const { return m_legends; }
    int IsPreview() const { return m_preview; }

protected:
    void LoadData(int progress);
    CDC* SpanAndDraw(CDC* dc, DefChrom* def, CPoint& origin);

private:
    void LoadIds(int progress);
    void Failed(UINT id, unsigned object);
    // The partner of a viscometry result, right after it; a partner that cannot be shown is
    // logged.
    void AddPartner(ResultGPCV& result, DrawDef2D* def);
    // Gives the printed runs' plain results to an overlay of the method and lets go of the rest of
    // what the group read, which is read again should the group be drawn once more.
    void HandResultsToOverlay();
    // The runs a draw shows by unit: every run of an overlay, else the current run alone.
    std::vector<UnitMembers> ShownByUnit(const DefChrom& def) const;
    // The plot of `runs`, which carry one unit, titled with it.
    std::unique_ptr<PlotDrawable2D> UnitPlot(DefChrom& def, const std::vector<int>& runs);
    // The pen of run `run`: the first for a single one, in turn for an overlay.
    static int PenOf(const DefChrom& def, int run);

    MObArray m_chroms{0};
    MObArray m_results{0};
    LegendLines m_legends;
    CRect m_span;
    int m_index = 0;
    int m_ownsResults = 0;
    int m_ownsChroms = 0;
    int m_preview = 0;
};
