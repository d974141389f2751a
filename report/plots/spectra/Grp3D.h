// The plot groups of 3-D chromatograms: Grp3D draws a 3-D view, GrpContour (its own file) a
// contour map, each of one photodiode-array or mass-spectral run per plot, optionally with a
// level legend. Grp3DBase holds what they share: the objects are loaded one at a time, and
// the (chromatogram, blank) pairs already printed are remembered, so that several reported
// results of one run give one plot.
#pragma once

#include "platform/framework/types/Ids.h"
#include "report/engine/RptGrpOf.h"
#include "report/engine/RptRecords.h"

class Chrom3D;
class DefContour;
class LegendLine;

class Grp3DBase : public RptGrp {
public:
    ~Grp3DBase() override;

    void ResetData() override { ResetData(true); }
    int TotalProgressTicks() override { return 2 * GetNumObjs(); }
    CDC* Print(CDC* dc, DrawDef* def) override;
    CDC* Draw(CDC* dc, DrawDef* def) override;
    using RptGrp::Draw;

    Chrom3D* Data() const { return m_data; }
    const Ids& ObjectIds() const { return m_ids; }
    int NumUsedPairs() const { return m_used.GetSize(); }

protected:
    explicit Grp3DBase(DrawDef* def) : RptGrp(def) {}
    Grp3DBase(const Grp3DBase& other) : RptGrp(other) {}
    Grp3DBase& operator=(const Grp3DBase& other) {
        RptGrp::operator=(other);
        return *this;
    }

    void ResetData(bool all);
    int GetNumObjs();
    void LoadData(int i);

    // The progress strings of loading and drawing an object.
    virtual UINT LoadingString() const = 0;
    virtual UINT DrawingString() const = 0;
    // Draws the plot and its level legend into `whole`, the group's rectangle.
    virtual CDC* DrawPlot(CDC* dc, DefContour* def, CRect& whole) = 0;
    // The level legend of the map's levels in `rect`; `side` is where it stands of the plot,
    // `removed` the scales it goes without.
    CDC* DrawLevelLegend(CDC* dc, DefContour* def, const CRect& rect, long removed, long withoutScale);
    // Draws the title and the legend line above the plot; shrinks `rect`.
    CDC* DrawHeading(CDC* dc, DefContour* def, CRect& rect);

    LegendLine* m_legend = nullptr;
    Chrom3D* m_data = nullptr;

private:
    bool OwnsData();

    Ids m_ids;
    UsedIds m_used{1};
    int m_count = -1;
};

class Grp3D : public RptGrpOf<Grp3D, Grp3DBase> {
    DECLARE_SERIAL(Grp3D)
public:
    explicit Grp3D(DrawDef* def = nullptr) : RptGrpOf(def) {}

protected:
    UINT LoadingString() const override { return 16681; }
    UINT DrawingString() const override { return 16684; }
    CDC* DrawPlot(CDC* dc, DefContour* def, CRect& whole) override;
};
