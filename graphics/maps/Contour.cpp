#include "graphics/maps/Contour.h"

#include "graphics/drawing/Grob3D.h"
#include "platform/datamodel/definitions/plots/DefContour.h"
#include "platform/datamodel/signals/Chrom3D.h"
#include "platform/framework/types/Missing.h"
#include "platform/mfc/drawing/GdiSelection.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Grid points checked at once for lying inside the band of the point before them.
constexpr int RunLength = 16;

// An index computed from world coordinates, truncated toward zero and kept within int range.
int TruncIndex(double v) {
    if (std::isnan(v))
        return 0;
    return static_cast<int>(std::trunc(std::fmax(-1e9, std::fmin(1e9, v))));
}

// The next edge of a line that entered a cell through the edge a -> b, by which of the corners
// a, p (next to a) and q (next to b) lie above the level; a saddle turns towards the corner of
// the entry edge that the entry point is nearer to.
void NextEdge(bool A, bool P, bool Q, double t, int a, int b, int p, int q, int& na, int& nb) {
    if (P == Q && P != A) { // p and q on the far side from a: out through (a, p)
        na = a, nb = p;
    } else if (P == A && Q == A) { // only b differs: out through (q, b)
        na = q, nb = b;
    } else if (P == A && Q != A) { // out through (p, q)
        na = p, nb = q;
    } else if (t < 0.5) { // saddle
        na = a, nb = p;
    } else {
        na = q, nb = b;
    }
}

// Whether every value of a run lies within [low, high]; NaN does not.
bool RunWithin(const float* v, float low, float high) {
    int inside = 0;
    for (int k = 0; k < RunLength; ++k)
        inside += (v[k] >= low) & (v[k] <= high);
    return inside == RunLength;
}

} // namespace

// The decimated index window of one drawing.
struct Contour::Window {
    int i0 = 0, j0 = 0, stepX = 1, stepZ = 1, nz = 0;
    int width = 0; // columns of a whole strip
    double x0 = 0.0, xc = 0.0;
};

Contour::Contour() : intensityRange(Itr3D::SeededInfo()) {}

Contour::Contour(const Contour& other) : Grob(other) {
    CopyGrid(other);
}

Contour& Contour::operator=(const Contour& other) {
    if (this != &other) {
        Grob::operator=(other);
        CopyGrid(other);
    }
    return *this;
}

void Contour::CopyGrid(const Contour& other) {
    reserved = other.reserved;
    cols = other.cols;
    rows = other.rows;
    stripWidth = other.stripWidth;
    cellWidth = other.cellWidth;
    cellHeight = other.cellHeight;
    stripX = other.stripX;
    firstY = other.firstY;
    intensityRange = other.intensityRange;
    chrom = other.chrom;
    data.reset(other.data ? new Itr3D(*other.data) : nullptr);
    strip = ContourStrip{};
    levels.clear();
    bounds.clear();
    edgeMarks.clear();
    points.clear();
    stripStarts.clear();
}

Contour::~Contour() = default;

void Contour::SetChrom(Chrom3D* source, DefContour* def) {
    chrom = source;
    data.reset(chrom ? chrom->Read() : nullptr);
    MeasureRange(data.get(), def, intensityRange);
}

void Contour::MeasureRange(const Itr3D* grid, DefContour* def, Itr3D::MinMaxInfo& range) {
    if (!Grob3D::Usable(grid))
        return;
    // A fresh record, so that a second data set is not measured against the first one's range.
    range = Itr3D::SeededInfo();
    grid->GetMinMaxInfo(&range, true); // infinities have no place on a scale
    if (def)
        def->SetLimits(range.minY, range.maxY);
}

void Contour::DrawNoData(Grob& object, MDC* dc, DrawDef2D* def, int index) {
    CString text;
    text.LoadString(NoDataString);
    object.SetTitle(text, 2, 1, MDC::TopLeft);
    object.Grob::Draw(dc, def, index);
}

FRect Contour::GetMinMax(DrawDef2D* def, FRect limits) {
    return GridMinMax(*this, data.get(), def, limits);
}

FRect Contour::GridMinMax(Grob& object, const Itr3D* grid, DrawDef2D* def, FRect limits) {
    FRect& e = object.m_extent;
    if (Grob3D::Usable(grid)) {
        e = limits;
        if (e.left == kMissing)
            e.left = grid->XAt(0);
        if (e.right == kMissing)
            e.right = grid->XAt(grid->XCount() - 1);
        if (e.top == kMissing)
            e.top = grid->ZAt(grid->ZCount() - 1);
        if (e.bottom == kMissing)
            e.bottom = grid->ZAt(0);
    } else {
        e = FRect(0.0, 800.0, 1.0, 190.0);
    }
    object.Grob::GetMinMax(def, limits);
    object.m_view = e;
    return e;
}

void Contour::Draw(MDC* dc, DrawDef2D* def, int index) {
    if (!Grob3D::Usable(data.get())) {
        DrawNoData(*this, dc, def, index);
        return;
    }
    if (!chrom || !def || !def->IsKindOf(RUNTIME_CLASS(DefContour)))
        return;
    auto* levelDef = static_cast<DefContour*>(def);
    Window w;
    if (!Layout(dc, *levelDef, w))
        return;
    const int levelCount = static_cast<int>(levels.size()) - 2;
    for (int s = 0; s < cols - 1; s += w.width - 1)
        stripStarts.push_back(s);
    for (const int start : stripStarts) {
        strip.start = start;
        FillStrip(strip, w);
        stripWidth = strip.width;
        stripX = strip.start * cellWidth + w.xc + w.x0;
        std::fill(edgeMarks.begin(), edgeMarks.end(), 0);
        for (int level = 0; level <= levelCount; ++level)
            TraceLevel(dc, level, levelDef);
    }
}

// The index window of the view, its decimation to the device size, the strip width and the
// work buffers. False when nothing is to be drawn.
bool Contour::Layout(MDC* dc, const DefContour& def, Window& w) {
    stripStarts.clear();
    cols = rows = 0;
    const int nx = data->XCount();
    const int nz = data->ZCount();
    const double x0 = data->XAt(0), x1 = data->XAt(nx - 1);
    const double z0 = data->ZAt(0), z1 = data->ZAt(nz - 1);
    const FRect& v = m_view;
    if (v.left > x1 || v.right < x0 || v.bottom > z1 || v.top < z0)
        return false;
    CRect device = dc->GetBoundingLP();
    dc->LPtoDP(&device);
    const int width = std::abs(device.right - device.left);
    const int height = std::abs(device.bottom - device.top);
    // A grid without spacing along an axis (all its points at one coordinate) has no area.
    const double dx = (x1 - x0) / (nx - 1);
    const double dz = (z1 - z0) / (nz - 1);
    if (width == 0 || height == 0 || !(dx > 0.0) || !(dz > 0.0))
        return false;
    const int i0 = std::max(TruncIndex((v.left - x0) / dx) - 1, 0);
    const int i1 = std::min(TruncIndex((v.right - x0) / dx) + 1, nx - 1);
    const int j0 = std::max(TruncIndex((v.bottom - z0) / dz) - 1, 0);
    const int j1 = std::min(TruncIndex((v.top - z0) / dz) + 1, nz - 1);
    const int stepX = (i1 - i0) / width + 1;
    const int stepZ = (j1 - j0) / height + 1;
    cols = (i1 - i0 + 1) / stepX;
    rows = (j1 - j0 + 1) / stepZ;
    // At least two columns a strip, so that strips always advance, however many rows.
    stripWidth = std::min(std::max(StripBytes / (BytesPerPoint * std::max(rows, 1)), 2), cols);
    cellWidth = stepX * dx;
    cellHeight = stepZ * dz;
    firstY = ((stepZ - 1) * 0.5 + j0) * dz + z0;
    w = Window{i0, j0, stepX, stepZ, nz, stripWidth, x0, ((stepX - 1) * 0.5 + i0) * dx};
    const size_t gridPoints =
        static_cast<size_t>(std::max(rows, 0)) * static_cast<size_t>(std::max(stripWidth, 0));
    strip.values.assign(gridPoints, 0.0f);
    edgeMarks.assign(2 * gridPoints, 0);
    strip.bands.assign(gridPoints, 0);
    strip.crossings.clear();
    levels.assign(def.m_cutoffs.begin(), def.m_cutoffs.end());
    bounds = levels;
    if (!bounds.empty())
        bounds.front() = -std::numeric_limits<float>::infinity();
    bounds.push_back(std::numeric_limits<float>::infinity());
    points.assign(PolylinePoints, POINT{0, 0});
    // A single row leaves no cell to trace, and neighbours along a row and along a column could
    // not be told apart.
    return cols >= 2 && rows >= 2 && levels.size() >= 2;
}

void Contour::FillStrip(ContourStrip& s, const Window& w) const {
    s.width = std::min(w.width, cols - s.start);
    for (int c = 0; c < s.width; ++c) {
        const int dataColumn = s.start * w.stepX + w.stepX / 2 + w.i0 + c * w.stepX;
        data->ReadSpacedZ(s.values.data() + static_cast<size_t>(c) * rows, dataColumn, w.stepZ / 2 + w.j0,
                          w.stepZ, rows);
    }
    ComputeBands(s);
}

// The band of every grid point of the strip, walked in grid order from band 0; a value equal
// to a cut-off keeps the band it was reached from. A run of points inside the band of the point
// before them takes that band at once. The edges along a column whose ends lie in different
// bands are listed as the walk passes them, column by column, down each column.
void Contour::ComputeBands(ContourStrip& s) const {
    const int count = rows * s.width;
    const float* v = s.values.data();
    const float* bound = bounds.data();
    std::vector<unsigned char>& bands = s.bands;
    std::vector<int>& crossings = s.crossings;
    crossings.clear();
    int b = 0;
    int p = 0;
    while (p < count) {
        const int end = std::min(p + RunLength, count);
        if (end - p == RunLength && RunWithin(v + p, bound[b], bound[b + 1])) {
            std::memset(bands.data() + p, b, RunLength);
            p = end;
            continue;
        }
        for (; p < end; ++p) {
            const int before = b;
            while (v[p] < bound[b])
                --b;
            while (v[p] > bound[b + 1])
                ++b;
            bands[static_cast<size_t>(p)] = static_cast<unsigned char>(b);
            if (b != before && p % rows != 0)
                crossings.push_back(p - 1);
        }
    }
}

void Contour::TraceLevel(MDC* dc, int level, DefContour* def) {
    auto above = [&](int p) { return strip.bands[static_cast<size_t>(p)] > level; };
    // Down each column, column by column: only edges that cross a band can cross this level.
    for (const int p : strip.crossings) {
        if (above(p) == above(p + 1) || edgeMarks[2 * static_cast<size_t>(p)] > level)
            continue;
        const int c = p / rows;
        if (c > 0)
            FollowContour(dc, level, p, p + 1, def);
        if (c < stripWidth - 1)
            FollowContour(dc, level, p + 1, p, def);
    }
    for (int c = 0; c < stripWidth - 1; ++c) {
        const int p = c * rows;
        const int q = p + rows;
        if (above(p) != above(q) && edgeMarks[static_cast<size_t>(Edge(p, q))] <= level)
            FollowContour(dc, level, p, q, def);
    }
}

FPoint Contour::Crossing(int level, int a, int b, double& t) const {
    const double va = strip.values[static_cast<size_t>(a)];
    const double d = strip.values[static_cast<size_t>(b)] - va;
    t = (d > -1e-10 && d < 1e-10) ? 0.5 : (levels[static_cast<size_t>(level) + 1] - va) / d;
    const double x = (a / rows) * cellWidth + stripX;
    const double y = (a % rows) * cellHeight + firstY;
    if (b == a + rows)
        return FPoint(x + t * cellWidth, y);
    if (b == a - rows)
        return FPoint(x - t * cellWidth, y);
    if (b == a + 1)
        return FPoint(x, y + t * cellHeight);
    return FPoint(x, y - t * cellHeight);
}

void Contour::Flush(MDC* dc, int& count) {
    if (count > 1)
        ::Polyline(dc->m_hDC, points.data(), count);
    count = 0;
}

void Contour::FollowContour(MDC* dc, int level, int a, int b, DefContour* def) {
    const int slot = def->PenOfBand(level);
    ScopedPen pen(dc, pens.Get(static_cast<size_t>(slot), def->m_levelPens[slot]));
    auto above = [&](int p) { return strip.bands[static_cast<size_t>(p)] > level; };
    const auto mark = static_cast<unsigned char>(level + 1);
    int count = 0;
    for (;;) {
        double t = 0.0;
        points[static_cast<size_t>(count++)] = dc->WPtoLP(Crossing(level, a, b, t));
        edgeMarks[static_cast<size_t>(Edge(a, b))] = mark;
        const int ra = a % rows;
        const int ca = a / rows;
        int p = 0, q = 0;
        bool ends = false;
        if (b == a + rows) {
            p = a + 1, q = b + 1, ends = ra == rows - 1;
        } else if (b == a + 1) {
            p = a - rows, q = b - rows, ends = ca == 0;
        } else if (b == a - rows) {
            p = a - 1, q = b - 1, ends = ra == 0;
        } else {
            p = a + rows, q = b + rows, ends = ca == stripWidth - 1;
        }
        if (ends)
            break;
        if (count == PolylinePoints) {
            const POINT last = points[static_cast<size_t>(count) - 1];
            Flush(dc, count);
            points[static_cast<size_t>(count++)] = last;
        }
        int na = 0, nb = 0;
        NextEdge(above(a), above(p), above(q), t, a, b, p, q, na, nb);
        a = na;
        b = nb;
        if (edgeMarks[static_cast<size_t>(Edge(a, b))] > level) {
            points[static_cast<size_t>(count++)] = dc->WPtoLP(Crossing(level, a, b, t));
            break;
        }
    }
    Flush(dc, count);
}
