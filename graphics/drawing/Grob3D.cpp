/*
 * Draws lines of a 3-D plot coloured by intensity. ReadData takes the data and derives the box and
 * the definition's level limits from them. Prepare comes before a drawing: it stores the
 * definition, rebuilds the cut-offs around the data minimum and bins the data when that is due.
 * The colour routines rely on that definition and those cut-offs, with BandOf turning a value into
 * a band and BandPen a band into a pen. DataRange scans the data once and keeps the result until
 * ReadData takes new data.
 */
#include "graphics/drawing/Grob3D.h"

#include "platform/datamodel/definitions/plots/Def3D.h"
#include "platform/datamodel/signals/Chrom3D.h"
#include "platform/framework/types/Missing.h"
#include "platform/mfc/drawing/CGdiObject.h"
#include "platform/mfc/drawing/GdiSelection.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNAMIC(Grob3D, CObject)

namespace {

// The definition's own copy, of its own class.
DefContour* CopyDefinition(const DefContour& def) {
    // The derived class is tested for first: a Def3D is also a DefContour, and copied as one it
    // would lose its own part.
    if (def.IsKindOf(RUNTIME_CLASS(Def3D)))
        return new Def3D(static_cast<const Def3D&>(def));
    return new DefContour(def);
}

// Repairs an empty or reversed range: with only the low end given, the range runs one unit up
// from it; otherwise it ends where it ends and starts one unit below.
void RepairRange(double& low, double& high, double givenLow, double givenHigh) {
    if (high > low)
        return;
    // Data ending at 3 with only a low end of 5 given become 5 to 6; a constant 4 with neither end
    // given becomes 3 to 4.
    if (givenLow != kMissing && givenHigh == kMissing)
        high = givenLow + 1.0;
    else
        low = high - 1.0;
}

} // namespace

Grob3D::Grob3D() = default;

Grob3D::Grob3D(const Grob3D& other) : CObject(other) {
    CopyCommon(other);
}

Grob3D& Grob3D::operator=(const Grob3D& other) {
    // Without this test a self-assignment would release the pen in CopyCommon before it could be
    // copied.
    if (this != &other)
        CopyCommon(other);
    return *this;
}

// Defined here because the header only forward-declares some of the types that the unique_ptr
// members delete.
Grob3D::~Grob3D() = default;

void Grob3D::CopyCommon(const Grob3D& other) {
    extent = other.extent;
    reserved = other.reserved;
    penOffset = other.penOffset;
    altCutoffs = other.altCutoffs;
    pen.reset();
    if (other.pen) {
        // The pen is rebuilt from its description, so that each object has a GDI handle of its own
        // to delete.
        LOGPEN lp{};
        other.pen->GetObject(sizeof lp, &lp);
        pen = std::make_unique<CPen>();
        pen->CreatePenIndirect(&lp);
    }
    // The copy gets its own definition even when the source only borrowed one, so it does not
    // depend on that one's lifetime.
    ownDefinition.reset(other.definition ? CopyDefinition(*other.definition) : nullptr);
    definition = ownDefinition.get();
    data.reset(other.data ? new Itr3D(*other.data) : nullptr);
    resampled.reset();
    needsResample = 1;
    rangeKnown = other.rangeKnown;
    dataMin = other.dataMin;
    dataMax = other.dataMax;
}

void Grob3D::Draw(MDC3D*, DrawDef2D*) {}

bool Grob3D::Usable(const Itr3D* itr) {
    return itr && !itr->IsEmpty() && itr->XCount() >= 2 && itr->ZCount() >= 2;
}

void Grob3D::ReadData(const Chrom3D& chrom, DefContour* def, bool onlyUsable) {
    data.reset(chrom.Read());
    needsResample = 1;
    // Must be cleared before GetMinMax, which would otherwise get the previous data's range from
    // DataRange.
    rangeKnown = false;
    // Returning here leaves extent and the definition's limits as they were, although the new data
    // are already in place.
    if (onlyUsable && !Usable(data.get()))
        return;
    GetMinMax(FRect3D(kMissing, kMissing, kMissing, kMissing, kMissing, kMissing));
    if (def)
        def->SetLimits(extent.bottom, extent.top);
}

void Grob3D::DataRange(double& low, double& high) {
    if (!rangeKnown) {
        Itr3D::MinMaxInfo info = Itr3D::SeededInfo();
        if (data)
            data->GetMinMaxInfo(&info, true); // infinities have no place on a scale
        dataMin = info.minY;
        dataMax = info.maxY;
        rangeKnown = true;
    }
    low = dataMin;
    high = dataMax;
}

FRect3D Grob3D::GetMinMax(FRect3D limits) {
    if (!Usable(data.get())) {
        extent = FRect3D(0.0, 1.0, 1.0, 0.0, 200.0, 600.0);
        return extent;
    }
    // A given limit wins over the data. The x and z ends are read from the first and last points,
    // which relies on ascending axes.
    FRect3D e = limits;
    if (e.left == kMissing)
        e.left = data->XAt(0);
    if (e.right == kMissing)
        e.right = data->XAt(data->XCount() - 1);
    if (e.z0 == kMissing)
        e.z0 = data->ZAt(0);
    if (e.z1 == kMissing)
        e.z1 = data->ZAt(data->ZCount() - 1);
    if (e.top == kMissing || e.bottom == kMissing) {
        double low = 0.0, high = 0.0;
        DataRange(low, high);
        if (e.top == kMissing)
            e.top = high;
        if (e.bottom == kMissing)
            e.bottom = low;
    }
    // The limits are passed along because e no longer shows which ends were given.
    RepairRange(e.left, e.right, limits.left, limits.right);
    RepairRange(e.bottom, e.top, limits.bottom, limits.top);
    RepairRange(e.z0, e.z1, limits.z0, limits.z1);
    extent = e;
    return extent;
}

void Grob3D::Resample() {
    needsResample = 1;
}

// Replaces the cut-offs below the data minimum m by m itself, keeping the first and the last. For
// cut-offs 0, 10, 20, 30 and m = 12, n is 2 and k stops at 2, which gives 0, 12, 20, 30.
// Alternative band 1 (12 to 20) then takes the pen of definition band 1 (10 to 20), so the colour
// stays the same.
void Grob3D::BuildAlternativeCutoffs(const DefContour* def) {
    double m = 0.0, unused = 0.0;
    DataRange(m, unused);
    const std::vector<double>& cut = def->m_cutoffs;
    const int n = static_cast<int>(cut.size()) - 2; // the level count the cut-offs hold
    // With fewer than two cut-offs there are no levels to keep, only one band of zero width at the
    // minimum.
    if (n < 0) {
        altCutoffs.assign({m, m});
        penOffset = 0;
        return;
    }
    int k = 1;
    while (k < n + 1 && cut[static_cast<size_t>(k)] < m)
        ++k;
    altCutoffs.clear();
    altCutoffs.reserve(static_cast<size_t>(n - k + 4));
    altCutoffs.push_back(cut[0]);
    altCutoffs.push_back(m);
    for (int i = k; i <= n; ++i)
        altCutoffs.push_back(cut[static_cast<size_t>(i)]);
    altCutoffs.push_back(cut[static_cast<size_t>(n + 1)]);
    penOffset = k + 6;
}

LOGPEN Grob3D::GetLogicalPen(int level) const {
    return definition->m_levelPens[level % DefContour::LevelPenCount];
}

CPen* Grob3D::BandPen(int band) {
    // The offset is k + 6, congruent to the definition band k - 2 of alternative band 0.
    const int pen = definition->PenOfBand(penOffset + band - DefContour::LevelPenCount);
    return bandPens.Get(static_cast<size_t>(pen), definition->m_levelPens[pen]);
}

// Walks from the middle down, then up. A value equal to a cut-off falls in the band above it when
// that cut-off lies at or below the middle, else in the band below.
int Grob3D::BandOf(double v) const {
    const int count = static_cast<int>(altCutoffs.size());
    int i = count / 2;
    while (i > 0 && altCutoffs[static_cast<size_t>(i)] > v)
        --i;
    while (i < count - 2 && altCutoffs[static_cast<size_t>(i) + 1] < v)
        ++i;
    return i;
}

void Grob3D::DrawColorSegments(MDC3D* dc, int n, const CPoint* points, const double* values) {
    if (!definition || altCutoffs.size() < 2)
        return;
    double low = 0.0, high = 0.0;
    DataRange(low, high);
    std::vector<int> band(static_cast<size_t>(std::max(n, 0)));
    // All bands are found before the first stroke, so a value out of range leaves nothing half
    // drawn.
    for (int i = 0; i < n; ++i) {
        if (values[i] > high || values[i] < low)
            return;
        band[static_cast<size_t>(i)] = BandOf(values[i]);
    }
    int i = 0;
    // Bands 1 1 2 2 give a polyline over points 0 and 1, a split segment from 1 to 2 and a
    // polyline over 2 and 3. Each step starts at the point where the last one ended, so no gap
    // appears.
    while (i < n - 1) {
        if (band[static_cast<size_t>(i)] != band[static_cast<size_t>(i) + 1]) {
            DrawColorSegments(dc, points[i], points[i + 1], values[i], values[i + 1]);
            ++i;
            continue;
        }
        int j = i + 1;
        while (j + 1 < n && band[static_cast<size_t>(j) + 1] == band[static_cast<size_t>(i)])
            ++j;
        ScopedPen runPen(dc, BandPen(band[static_cast<size_t>(i)]));
        ::Polyline(dc->m_hDC, points + i, j - i + 1);
        i = j;
    }
}

void Grob3D::DrawColorSegments(MDC3D* dc, CPoint from, CPoint to, double fromValue, double toValue) {
    if (!definition || altCutoffs.size() < 2)
        return;
    double low = 0.0, high = 0.0;
    DataRange(low, high);
    if ((fromValue > high && toValue > high) || (fromValue < low && toValue < low))
        return;
    if (fromValue < toValue) {
        std::swap(from, to);
        std::swap(fromValue, toValue);
    }
    const double vLow = toValue;
    double vC = std::max(std::min(fromValue, high), low);
    int b = BandOf(vC);
    CPoint c = from;
    dc->MoveTo(c.x, c.y);
    // BandOf leaves the band's lower cut-off at or below vC, and the loop needs it above vLow, so
    // the divisor is never zero. With cut-offs 0, 12, 20, 30 and a line from 25 to 15, band 2 is
    // drawn to t = (20 - 25) / (15 - 25) = 0.5, the halfway point, and band 1 covers the rest.
    while (b > 0 && altCutoffs[static_cast<size_t>(b)] > vLow) {
        const double t = (altCutoffs[static_cast<size_t>(b)] - vC) / (vLow - vC);
        const CPoint q(c.x + static_cast<int>(std::trunc((to.x - c.x) * t)),
                       c.y + static_cast<int>(std::trunc((to.y - c.y) * t)));
        ScopedPen piece(dc, BandPen(b));
        dc->LineTo(q.x, q.y);
        c = q;
        vC = altCutoffs[static_cast<size_t>(b)];
        --b;
    }
    // Band 0 lies below the data minimum, so a line that has come down to it ends at the minimum.
    if (b > 0) {
        ScopedPen piece(dc, BandPen(b));
        dc->LineTo(to.x, to.y);
    }
}

bool Grob3D::Prepare(MDC3D* dc, DrawDef2D* def) {
    if (!data || !def || !def->IsKindOf(RUNTIME_CLASS(DefContour)))
        return false;
    // Stored before ownDefinition is checked, since def may be this object's own definition and
    // must then survive.
    definition = static_cast<DefContour*>(def);
    if (ownDefinition.get() != definition)
        ownDefinition.reset();
    CRect device = dc->deviceRect;
    dc->LPtoDP(&device);
    const int w = device.right - device.left;
    const int h = device.bottom - device.top;
    BuildAlternativeCutoffs(definition);
    // The bin counts follow the device size: 1000 by 600 asks for 200 x and 50 z. A change of size
    // alone does not rebin; needsResample has to be set, as Resample does.
    if (needsResample) {
        const FRect3D& box = dc->box;
        resampled = std::make_unique<Itr3DBunching>(data.get(), box.left, box.right, w / 5, box.z0, box.z1,
                                                    h / 12, true);
        needsResample = 0;
    }
    return resampled->XCount() > 0 && resampled->ZCount() > 0;
}
