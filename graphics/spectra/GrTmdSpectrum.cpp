/*
 * Adds a chemical structure to the stick drawing of library hits. SetSpectrum hands over the data,
 * SpreadStructures gives each hit a grid cell and RoomAbove keeps the upper half clear for it.
 * After the sticks, DrawStructure expands the structure once into m_cache, measures it, fits it to
 * its cell and gives PutFigure a callback that paints it at the place finally chosen. That
 * callback holds the cache by shared pointer and the pen by value, so it does not depend on the
 * object still existing.
 */
#include "graphics/spectra/GrTmdSpectrum.h"

#include "graphics/labels/LabelRoom.h"
#include "graphics/spectra/SpectrumLabel.h"
#include "platform/datamodel/definitions/plots/DefMatchPlot.h"
#include "platform/datamodel/definitions/plots/DefSpectraPlot.h"
#include "platform/datamodel/signals/Spectrum.h"
#include "platform/mfc/drawing/GdiSelection.h"
#include "platform/structure/StructureLib.h"

#include <algorithm>
#include <optional>
#include <vector>

IMPLEMENT_DYNAMIC(GrTmdSpectrum, GrStick)

GrTmdSpectrum::GrTmdSpectrum(const GrTmdSpectrum& other) : GrStick(other) {
    CopyCommon(other);
}

GrTmdSpectrum& GrTmdSpectrum::operator=(const GrTmdSpectrum& other) {
    if (this == &other)
        return *this;
    // The cache was expanded from the old spectrum; kept, it would make DrawStructure go on
    // showing that structure after the assignment.
    m_cache.reset();
    GrStick::operator=(other);
    CopyCommon(other);
    return *this;
}

GrTmdSpectrum::~GrTmdSpectrum() = default;

void GrTmdSpectrum::CopyCommon(const GrTmdSpectrum& other) {
    m_spectrum = other.m_spectrum;
    m_intLabel = other.m_intLabel;
    m_secondLabel = other.m_secondLabel;
    m_structureIndex = other.m_structureIndex;
    m_structureCount = other.m_structureCount;
}

// Runs when the last holder lets go, be it the object or a callback still waiting to paint.
GrTmdSpectrum::StructureCache::~StructureCache() {
    PAL_FreeMem(memory);
}

void GrTmdSpectrum::SetSpectrum(Spectrum* s, int n, int m) {
    m_intLabel = n;
    m_secondLabel = m;
    m_spectrum = s;
    Init(s ? s->Data() : nullptr, 1, 0);
}

void GrTmdSpectrum::SetSpectrumLabel(DrawDef2D* def) {
    CString fifth;
    if (m_secondLabel != SpectrumLabel::NoInteger)
        fifth.Format("%d", m_secondLabel);
    SpectrumLabel(*this, m_spectrum, true, m_intLabel, fifth).Apply(def);
}

void GrTmdSpectrum::Draw(MDC* dc, DrawDef2D* def, int index) {
    GrStick::Draw(dc, def, index);
    DrawStructure(dc, def, false);
}

// Each of these definitions has its own switch, so the type decides which is read. Without a
// definition, or with one of another kind, the structure is shown.
bool GrTmdSpectrum::ShowsStructure(DrawDef2D* def) const {
    if (!def)
        return true;
    if (def->IsKindOf(RUNTIME_CLASS(DefSpectraPlot)))
        return static_cast<DefSpectraPlot*>(def)->m_showStructure != 0;
    if (def->IsKindOf(RUNTIME_CLASS(DefMatchPlot)))
        return static_cast<DefMatchPlot*>(def)->m_showStructure != 0;
    if (def->IsKindOf(RUNTIME_CLASS(DefTriplePlot)))
        return static_cast<DefTriplePlot*>(def)->m_showStructure != 0;
    if (def->IsKindOf(RUNTIME_CLASS(DefSpecIndex)))
        return static_cast<DefSpecIndex*>(def)->m_showStructure != 0;
    return true;
}

// DrawStructure relies on this type test for its cast to MSSpectrumWiley.
bool GrTmdSpectrum::HasStructure() const {
    return m_spectrum && m_spectrum->IsKindOf(RUNTIME_CLASS(MSSpectrumWiley));
}

void GrTmdSpectrum::SetStructurePlace(int index, int count) {
    // The count is raised to 1 first, so the clamp has a valid range; index 5 of 3 becomes 2.
    m_structureCount = std::max(count, 1);
    m_structureIndex = std::clamp(index, 0, m_structureCount - 1);
}

void GrTmdSpectrum::SpreadStructures(const Grobs& grobs) {
    // The hits are collected before any place is given, because every cell depends on the total.
    // Spectra without a structure use up no cell.
    std::vector<GrTmdSpectrum*> hits;
    for (int i = 0; i < grobs.GetSize(); ++i)
        if (auto* hit = dynamic_cast<GrTmdSpectrum*>(grobs[i]); hit && hit->HasStructure())
            hits.push_back(hit);
    for (size_t k = 0; k < hits.size(); ++k)
        hits[k]->SetStructurePlace(static_cast<int>(k), static_cast<int>(hits.size()));
}

// Two columns at least, so that a structure alone takes the upper-left quarter.
CRect GrTmdSpectrum::StructureCell(const CRect& area) const {
    // Ten structures take 8 columns and 2 rows (17 / 8), and the one with index 9 goes to column 1
    // of row 1.
    const int columns = std::clamp(m_structureCount, 2, MostStructureColumns);
    const int rows = (m_structureCount + columns - 1) / columns;
    const int column = m_structureIndex % columns, row = m_structureIndex / columns;
    const int width = area.Width(), height = area.Height() / 2;
    // Edges are computed from the full width, not from a rounded cell width, so neighbours share
    // them exactly: a width of 100 in three columns splits at 0, 33, 66 and 100.
    return CRect(area.left + width * column / columns, area.top + height * row / rows,
                 area.left + width * (column + 1) / columns, area.top + height * (row + 1) / rows);
}

namespace {

// The structure library's block for drawing an expanded structure on `dc`, with its bounds measured
// there (device units, from the origin).
PltDrawBlock MeasuredStructure(HDC dc, HGLOBAL memory, short atoms, short bonds) {
    PltDrawBlock block;
    block.dc = dc;
    block.structure = memory;
    block.atoms = atoms;
    block.bonds = bonds;
    PLT_FindStructSize(&block);
    return block;
}

// The box a structure of the `natural` size (device units) takes at the top left of `cell` (logical
// units), shrunk to fit the cell where it is larger, as the structure library draws it.
CRect FittedStructureBox(HDC attrib, const CRect& cell, CSize natural) {
    CRect d = cell;
    ::LPtoDP(attrib, reinterpret_cast<LPPOINT>(&d), 2);
    // The mapping may flip an axis, which would make width or height negative in the division
    // below.
    d.NormalizeRect();
    // The smaller ratio keeps the proportions and 1.0 prevents enlarging: a 400 by 200 structure
    // in a 200 by 150 cell is scaled by 0.5 to 200 by 100. The natural size must be positive.
    const double f = std::min({1.0, double(d.Width()) / natural.cx, double(d.Height()) / natural.cy});
    CRect fitted(d.left, d.top, d.left + static_cast<int>(natural.cx * f),
                 d.top + static_cast<int>(natural.cy * f));
    ::DPtoLP(attrib, reinterpret_cast<LPPOINT>(&fitted), 2);
    fitted.NormalizeRect();
    return fitted;
}

// A structure that finds data in its place looks further down by this part of its height at a time.
constexpr int kStructureStepsPerHeight = 4;

} // namespace

double GrTmdSpectrum::RoomAbove(DrawDef2D* def) const {
    const double sticks = GrStick::RoomAbove(def);
    if (!HasStructure() || !ShowsStructure(def))
        return sticks;
    // With the bottom ExtentMargin below the span, the plot's middle then lies `sticks` above the
    // largest stick.
    return 1.0 + ExtentMargin + 2.0 * sticks;
}

void GrTmdSpectrum::DrawStructure(MDC* dc, DrawDef2D* def, bool whole) {
    if (!HasStructure() || !ShowsStructure(def))
        return;
    if (!m_cache) {
        m_cache = std::make_shared<StructureCache>();
        // The library expands a duplicate, so the structure stored in the spectrum stays as it
        // was.
        PAL_DuplicateMem(static_cast<MSSpectrumWiley*>(m_spectrum)->m_structure, &m_cache->memory);
        BYTE failed = 0;
        PLT_ExpandStructure(&m_cache->memory, &failed, &m_cache->atoms, &m_cache->bonds);
    }
    // The pen's description is kept rather than its handle, because a pen made here is deleted at
    // once while the callback may paint later.
    std::optional<LOGPEN> pen;
    if (CPen* made = GetSpectPen(dc, def)) {
        LOGPEN lp{};
        if (made->GetObject(sizeof(lp), &lp))
            pen = lp;
        if (made != m_pen)
            delete made;
    }
    const RECT bounds = MeasuredStructure(dc->m_hDC, m_cache->memory, m_cache->atoms, m_cache->bonds).bounds;
    const CSize natural(bounds.right - bounds.left, bounds.bottom - bounds.top);
    // Nothing measurable means nothing to draw, and a zero size would be a divisor in
    // FittedStructureBox.
    if (natural.cx <= 0 || natural.cy <= 0)
        return;
    const CRect area = dc->GetBoundingLP();
    // Inset by a cell of the labels' grid, a structure in its place keeps off the frame and its neighbours.
    CRect place = whole ? area : StructureCell(area);
    const int inset = static_cast<int>(LabelRoom::CellSize(area));
    place.DeflateRect(inset, inset);
    const CRect box = FittedStructureBox(dc->m_hAttribDC, place, natural);
    // A box 100 high moves by 25, so 90 units of space below it allow 3 moves. The minimum of 1
    // avoids dividing by zero for boxes under four units high.
    const int step = std::max(1, box.Height() / kStructureStepsPerHeight);
    dc->PutFigure(
        box, LabelMove{CPoint(0, step), std::max(0, area.bottom - box.bottom) / step, std::nullopt},
        [pen, cache = m_cache](CDC* out, const CRect& at) { DrawStructureIn(out, at, pen, *cache); });
}

void GrTmdSpectrum::DrawStructureIn(CDC* out, const CRect& box, const std::optional<LOGPEN>& pen,
                                    const StructureCache& structure) {
    // The box has to be converted before the mapping mode changes below, while the context's own
    // mapping still applies.
    CRect target = box;
    ::LPtoDP(out->m_hAttribDC, reinterpret_cast<LPPOINT>(&target), 2);
    target.NormalizeRect();
    DCScope scope(out);
    scope.Save();
    out->SetMapMode(MM_ANISOTROPIC);
    if (pen)
        scope.Select(*pen);
    scope.TextColor(pen ? pen->lopnColor : RGB(0, 0, 0));

    // The structure is measured again because this context need not be the one DrawStructure
    // measured on.
    PltDrawBlock block = MeasuredStructure(out->m_hDC, structure.memory, structure.atoms, structure.bonds);
    // Logical units are device units for the structure library.
    const RECT& b = block.bounds;
    // Window and viewport get the same origin and the same extents, so the mapping cancels out to
    // one device unit per logical unit.
    const CPoint origin(b.left - target.left, b.top - target.top);
    out->SetWindowOrg(origin);
    out->SetViewportOrg(origin);
    out->SetWindowExt(CSize(b.right - b.left, b.bottom - b.top));
    out->SetViewportExt(CSize(b.right - b.left, b.bottom - b.top));
    PLT_DrawStructure(&block, target, 0);
}
