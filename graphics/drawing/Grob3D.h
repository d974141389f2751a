// Grob3D: the base of the graphic objects of 3-D plots. It holds the data iterator over the
// whole data set and a copy binned to the device size, the data box, the definition in use,
// and the level machinery: the definition's cut-offs rebuilt around the minimum of the data
// drawn, the band of an intensity, and lines drawn so that every piece lies in one band and
// carries that band's pen.
#pragma once

#include "graphics/drawing/MDC3D.h"
#include "platform/framework/curves/Itr3D.h"
#include "platform/framework/types/FRect3D.h"
#include "platform/mfc/drawing/GdiSelection.h"
#include "platform/mfc/objects/CObject.h"

#include <memory>
#include <vector>

class CPen;
class Chrom3D;
class DefContour;
class DrawDef2D;

class Grob3D : public CObject {
    DECLARE_DYNAMIC(Grob3D)
public:
    Grob3D();
    // A copy owns its own data, definition copy, pen copy and cut-offs; it is resampled
    // before it is drawn.
    Grob3D(const Grob3D& other);
    Grob3D& operator=(const Grob3D& other);
    ~Grob3D() override;

    // A new object of the same kind, copied from this one; the caller owns it.
    virtual Grob3D* Clone() const = 0;
    virtual void Draw(MDC3D* dc, DrawDef2D* def);
    virtual FRect3D GetMinMax(FRect3D limits);
    virtual void Resample();

    void BuildAlternativeCutoffs(const DefContour* def);
    LOGPEN GetLogicalPen(int level) const;
    // A polyline drawn in band colours; nothing at all when a value lies outside the data range.
    void DrawColorSegments(MDC3D* dc, int n, const CPoint* points, const double* values);
    // One segment drawn in band colours from its higher end down to its lower end; the part
    // below the data minimum is not drawn.
    void DrawColorSegments(MDC3D* dc, CPoint from, CPoint to, double fromValue, double toValue);

    // The band of v in the alternative cut-offs (0 to their count - 2).
    int BandOf(double v) const;
    const std::vector<double>& AltCutoffs() const { return altCutoffs; }
    int PenOffset() const { return penOffset; }
    bool NeedsResample() const { return needsResample != 0; }
    const Itr3D* Resampled() const { return resampled.get(); }

    FRect3D extent;

    // Usable data: at least 2 x and 2 z points.
    static bool Usable(const Itr3D* itr);

protected:
    // Takes a new iterator over the whole data set of `chrom`; the binned data are rebuilt at the
    // next drawing. Then the definition's level limits become the data's intensity range (the
    // default box's 0 to 1 without usable data, unless `onlyUsable`).
    void ReadData(const Chrom3D& chrom, DefContour* def, bool onlyUsable);
    // The drawing preparation every leaf shares: keeps the definition, builds the alternative
    // cut-offs and rebins the data to the device size when needed. False when there are no data,
    // `def` is no level definition or the binned data hold no point.
    bool Prepare(MDC3D* dc, DrawDef2D* def);
    // Calls f(z index) for every slice of `resampled` from the back of the box to the front,
    // with the context set to the slice's plane.
    template <class F> void EachSlice(MDC3D* dc, F f) const {
        const int count = resampled->ZCount();
        for (int s = 0; s < count; ++s) {
            const int slice = dc->zMaxFront ? s : count - 1 - s;
            dc->SetZ(resampled->ZAt(slice));
            f(slice);
        }
    }
    // The intensity range of the whole data set.
    void DataRange(double& low, double& high);

    int reserved = 0;
    std::unique_ptr<CPen> pen;        // only a copy makes one
    DefContour* definition = nullptr; // the definition in use; owned only while ownDefinition holds it
    std::unique_ptr<DefContour> ownDefinition; // a copy's own definition
    std::vector<double> altCutoffs;
    int penOffset = 0;
    int needsResample = 1;
    std::unique_ptr<Itr3D> data;
    std::unique_ptr<Itr3D> resampled;

private:
    void CopyCommon(const Grob3D& other);
    // The pen of a band, made once and kept while the definition's pen stays the same.
    CPen* BandPen(int band);

    PenCache bandPens;
    bool rangeKnown = false;
    double dataMin = 0.0;
    double dataMax = 0.0;
};
