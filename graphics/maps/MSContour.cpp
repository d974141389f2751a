/*
 * Draws a contour map as horizontal runs of pixels. Draw reads the data inside the plot's world
 * rectangle and works out once where its columns, z points and plot rows lie. It then walks the
 * columns with two row buffers, the current and the next column, and joins them row by row with a
 * pixel, a line of one colour or a line that changes colour. The helpers rely on dc, definition,
 * pixelRect and levelCount, so Draw sets these before it calls them.
 */
#include "graphics/maps/MSContour.h"

#include "graphics/drawing/Grob3D.h"
#include "graphics/maps/Contour.h"
#include "platform/datamodel/definitions/plots/DefContour.h"
#include "platform/datamodel/signals/Chrom3D.h"

#include <cmath>
#include <vector>

MSContour::MSContour() : intensityRange(Itr3D::SeededInfo()) {}

MSContour::MSContour(const MSContour& other) : Grob(other) {
    CopyCommon(other);
}

MSContour& MSContour::operator=(const MSContour& other) {
    if (this != &other) {
        Grob::operator=(other);
        CopyCommon(other);
    }
    return *this;
}

// Defined here because the header only forward-declares DefContour, and unique_ptr needs the
// complete type to delete it.
MSContour::~MSContour() = default;

// The pens and the pixel geometry belong to one drawing and are not copied. The other object's
// definition must still exist here; afterwards the copy uses its own.
void MSContour::CopyCommon(const MSContour& other) {
    levelCount = other.levelCount;
    intensityRange = other.intensityRange;
    chrom = other.chrom;
    dc = other.dc;
    threshold = other.threshold;
    data.reset(other.data ? new Itr3D(*other.data) : nullptr);
    ownDefinition.reset(other.definition ? new DefContour(*other.definition) : nullptr);
    definition = ownDefinition.get();
}

void MSContour::SetChrom(Chrom3DMS* source, DefContour* def) {
    chrom = source;
    if (!chrom)
        return;
    data.reset(chrom->Read());
    Contour::MeasureRange(data.get(), def, intensityRange);
}

FRect MSContour::GetMinMax(DrawDef2D* def, FRect limits) {
    return Contour::GridMinMax(*this, data.get(), def, limits);
}

int MSContour::IntensityToLevel(double v) const {
    if (levelCount < 1 || !definition)
        return 0;
    const std::vector<double>& cut = definition->m_cutoffs;
    // Keeps cut[level + 1] in range; an empty list gives -1 and so level 0. With cut-offs 0, 10,
    // 20, 30 and three levels, 25 passes 10 and 20 but not 30 and gets level 2.
    const int last = std::min(levelCount, static_cast<int>(cut.size()) - 1);
    int level = 0;
    while (level < last && v >= cut[static_cast<size_t>(level) + 1])
        ++level;
    return level;
}

COLORREF MSContour::GetPenColor(int level) const {
    return definition ? definition->BandPen(level).lopnColor : RGB(0, 0, 0);
}

void MSContour::FillPlotSpectrumWithIntensities(int column, double* plotSpectrum, double* buffer,
                                                const Itr3D* itr, const CArray<int, int>& rowOfZ,
                                                double floor) {
    std::fill(plotSpectrum, plotSpectrum + ZPlotSize(), 0.0);
    const int nz = itr->ZCount();
    itr->ReadChunkOfZ(buffer, column, 0, nz);
    for (int i = 0; i < nz; ++i) {
        const int k = rowOfZ[i];
        if (k != -1 && buffer[i] >= floor && buffer[i] > plotSpectrum[k])
            plotSpectrum[k] = buffer[i];
    }
}

void MSContour::SetPixel(int x, int y, int level) {
    ::SetPixel(dc->m_hDC, x, y, GetPenColor(level));
}

void MSContour::SelectLevelPen(int level) {
    // Pens are kept by pen number, not by level, so levels that share a pen cause no new
    // selection. The number indexes levelPens and must lie in 0 to 7.
    const int pen = definition ? definition->PenOfBand(level) : 0;
    if (pen == selectedLevel)
        return;
    if (!levelPens[pen]) {
        levelPens[pen] = std::make_unique<CPen>();
        levelPens[pen]->CreatePen(PS_SOLID, 1, GetPenColor(level));
    }
    CPen* old = dc->SelectObject(levelPens[pen].get());
    // Only the first selection returns the pen that was in dc before the drawing; later ones
    // return a level pen.
    if (selectedLevel < 0)
        previousPen = old;
    selectedLevel = pen;
}

void MSContour::ReleaseLevelPens() {
    // The earlier pen goes back first, because a GDI pen must not be deleted while it is selected
    // in a context.
    if (selectedLevel >= 0)
        dc->SelectObject(previousPen);
    selectedLevel = -1;
    previousPen = nullptr;
    for (std::unique_ptr<CPen>& pen : levelPens)
        pen.reset();
}

void MSContour::DrawLine(int x1, int y1, int x2, int y2, int level) {
    SelectLevelPen(level);
    dc->CDC::MoveTo(x1, y1);
    // LineTo leaves out its end point, so the extra unit includes x2, and a run with x1 equal to
    // x2 still shows.
    dc->CDC::LineTo(x2 + 1, y2);
}

void MSContour::DrawMultiColoredLine(int x1, int y1, double startValue, int level1, int x2, int y2,
                                     double endValue, int level2) {
    const std::vector<double>& cut = definition->m_cutoffs;
    const double dx = x2 - x1, dy = y2 - y1, dv = endValue - startValue;
    int cx = x1, cy = y1, l = level1;
    // A run from x 100 to 140 rising from 5 to 25 over cut-offs 0, 10, 20, 30 has t 0.25 and 0.75:
    // 100 to 110 is drawn in level 0, 110 to 130 in level 1 and the rest in level 2. The division
    // needs dv other than 0, which holds when the two levels differ.
    auto piece = [&](double cutoff) {
        const double t = (cutoff - startValue) / dv;
        const int qx = static_cast<int>(std::trunc(dx * t + x1));
        const int qy = static_cast<int>(std::trunc(dy * t + y1));
        DrawLine(cx, cy, qx, qy, l);
        cx = qx;
        cy = qy;
    };
    if (endValue > startValue) {
        for (; l < level2; ++l)
            piece(cut[static_cast<size_t>(l) + 1]);
    } else {
        // Falling out of level l crosses its lower cut-off, cut[l]; rising crosses the upper one,
        // cut[l + 1].
        for (; l > level2; --l)
            piece(cut[static_cast<size_t>(l)]);
    }
    DrawLine(cx, cy, x2, y2, level2);
}

void MSContour::Draw(MDC* context, DrawDef2D* def, int index) {
    if (!chrom || !context)
        return;
    dc = context;
    if (!def || !def->IsKindOf(RUNTIME_CLASS(DefContour)))
        return;
    definition = static_cast<DefContour*>(def);
    // A copy's own definition is dropped once another one is drawn, but kept when it is the one
    // passed in, as definition now points to it.
    if (ownDefinition.get() != definition)
        ownDefinition.reset();
    if (!Grob3D::Usable(data.get())) {
        Contour::DrawNoData(*this, dc, def, index);
        return;
    }
    if (definition->m_cutoffs.size() < 2)
        return;
    levelCount = definition->m_levelCount;
    world = dc->GetBoundingWP();
    deviceRect = dc->GetBoundingLP();
    pixelRect = deviceRect;
    dc->LPtoDP(&pixelRect);
    // Conversion to device units can turn the rectangle upside down, and the row arithmetic needs
    // top to be the smaller y.
    pixelRect.NormalizeRect();
    const std::unique_ptr<Itr3D> window(chrom->Read(world.left, world.right, world.bottom, world.top));
    const int nx = window->XCount();
    const int nz = window->ZCount();
    threshold = definition->m_cutoffs[1];

    CArray<int, int> rowOfZ;
    rowOfZ.SetSize(nz);
    for (int i = 0; i < nz; ++i) {
        CPoint p = dc->WPtoLP(FPoint(world.left, window->ZAt(i)));
        dc->LPtoDP(&p, 1);
        rowOfZ[i] = p.y >= pixelRect.top && p.y <= pixelRect.bottom ? DPToZPlotIndex(p.y) : -1;
    }
    // The drawing x of each column; a column that falls outside the plot area is not drawn.
    std::vector<int> columnX(static_cast<size_t>(nx));
    std::vector<bool> inside(static_cast<size_t>(nx));
    for (int j = 0; j < nx; ++j) {
        CPoint p = dc->WPtoLP(FPoint(window->XAt(j), world.bottom));
        dc->LPtoDP(&p, 1);
        inside[static_cast<size_t>(j)] = p.x >= pixelRect.left && p.x <= pixelRect.right;
        CPoint q(p.x, pixelRect.bottom);
        dc->DPtoLP(&q, 1);
        columnX[static_cast<size_t>(j)] = q.x;
    }
    const int size = ZPlotSize();
    std::vector<int> rowY(static_cast<size_t>(size));
    for (int k = 0; k < size; ++k) {
        CPoint q(pixelRect.left, ZPlotIndexToDP(k));
        dc->DPtoLP(&q, 1);
        rowY[static_cast<size_t>(k)] = q.y;
    }
    std::vector<double> current(static_cast<size_t>(size)), next(static_cast<size_t>(size));
    std::vector<double> buffer(static_cast<size_t>(nz));
    for (int j = 0; j < nx; ++j) {
        if (j == 0)
            FillPlotSpectrumWithIntensities(0, current.data(), buffer.data(), window.get(), rowOfZ,
                                            threshold);
        else
            current.swap(next);
        const bool hasNext = j + 1 < nx;
        if (hasNext)
            FillPlotSpectrumWithIntensities(j + 1, next.data(), buffer.data(), window.get(), rowOfZ,
                                            threshold);
        // This test comes after the next column is read, because the swap in the following round
        // needs that column even when this one is not drawn.
        if (!inside[static_cast<size_t>(j)])
            continue;
        // A next column outside the plot area ends the run here, like the last column.
        const bool run = hasNext && inside[static_cast<size_t>(j) + 1];
        const int xa = columnX[static_cast<size_t>(j)];
        const int xb = run ? columnX[static_cast<size_t>(j) + 1] : xa;
        for (int k = 0; k < size; ++k) {
            const double v = current[static_cast<size_t>(k)];
            if (v < threshold)
                continue;
            const int y = rowY[static_cast<size_t>(k)];
            const int l1 = IntensityToLevel(v);
            const double w = run ? next[static_cast<size_t>(k)] : 0.0;
            // A weak or absent neighbour leaves a single pixel. Where only the next column is
            // strong enough, its point is drawn in its own round.
            if (!run || w < threshold) {
                SetPixel(xa, y, l1);
                continue;
            }
            const int l2 = IntensityToLevel(w);
            if (l1 == l2)
                DrawLine(xa, y, xb, y, l1);
            else
                DrawMultiColoredLine(xa, y, v, l1, xb, y, w, l2);
        }
    }
    ReleaseLevelPens();
}
