// GrpSSPeakPlot: the system-suitability peak plots. For every peak of every reported result
// that passes the peak filter, the result's chromatogram framed to that peak, with the peak's
// leading and trailing tangents as the processing method's tangent setting gives them, and a
// block of the peak's field values inside the plot where the curve leaves it room, else under it.
// PeakTangent: the two tangents of one peak, hung on the peak while its result is loaded.
// TangentChromGrob: the chromatogram object that draws the tangents of its peaks.
#pragma once

#include "graphics/chromatograms/GrChrom.h"
#include "graphics/labels/LabelRoom.h"
#include "platform/framework/types/Missing.h"
#include "report/plots/spectra/GrpPeakPlot.h"

#include <vector>

class DefSSPeakPlot;

class PeakTangent : public CObject {
    DECLARE_DYNAMIC(PeakTangent)
public:
    double leftSlope = kMissing, leftIntercept = kMissing;   // leading edge
    double rightSlope = kMissing, rightIntercept = kMissing; // trailing edge
};

class TangentChromGrob : public GrChrom {
public:
    void Draw(MDC* dc, DrawDef2D* def, int select) override;
};

class GrpSSPeakPlot : public RptGrpOf<GrpSSPeakPlot, GrpPeakPlot> {
    DECLARE_SERIAL(GrpSSPeakPlot)
public:
    static constexpr int ChromPen = 8; // the chromatogram's, with its peaks' marks

    explicit GrpSSPeakPlot(DrawDef* def = nullptr) : RptGrpOf(def) {}
    ~GrpSSPeakPlot() override;

    void ResetData() override;
    int TotalProgressTicks() override { return 2 * GetNumObjs() + 1; }
    CDC* Draw(CDC* dc, DrawDef* def) override;
    using RptGrp::Draw;

protected:
    bool TakesResultType(int type) const override;
    bool TakesChrom(const Chrom2D* chrom) const override;
    const PeakFilterDef* Filter() const override;
    const Ids& LegendIds(Ids& own) const override;
    void ResultLoaded(DataType type) override;
    CString PeakAction(int object, int objects, int peak, int peaks) const override;

    // The plot's title: the definition's, then the peak's name on a line of its own.
    void DeterminePlotTitle(DefSSPeakPlot* def);
    // The block of the peak's values in `area`: where the plot's drawing (in `room`, when given)
    // leaves it room, written smaller where it finds none at its size; without a room at its own
    // size, where it stands or, when `area` is a band of its own, in the band's far corner.
    // Whether it was written.
    bool DrawPeakInfo(CDC* dc, DefSSPeakPlot* def, const CRect& area, int peak, LabelRoom* room,
                      bool band = false);
    // The size the block takes at its own size; none without a row.
    CSize PeakInfoSize(CDC* dc, DefSSPeakPlot* def, int peak);

private:
    // The names and values of the block's lines; false without a row or a line.
    bool PeakInfoLines(int peak, std::vector<CString>& names, std::vector<CString>& values);
    void LoadTangents();
    void LoadPreview();
    void DeleteTangents();
};
