#include "graphics/spectra/GrTmdSpectrum.h"

#include "graphics/spectra/SpectrumLabel.h"
#include "platform/datamodel/definitions/plots/DefMatchPlot.h"
#include "platform/datamodel/definitions/plots/DefSpectraPlot.h"
#include "platform/datamodel/signals/Spectrum.h"
#include "platform/mfc/drawing/GdiSelection.h"
#include "platform/structure/StructureLib.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(GrTmdSpectrum, GrStick)

GrTmdSpectrum::GrTmdSpectrum(const GrTmdSpectrum& other) : GrStick(other) {
    CopyCommon(other);
}

GrTmdSpectrum& GrTmdSpectrum::operator=(const GrTmdSpectrum& other) {
    if (this == &other)
        return *this;
    FreeCache();
    GrStick::operator=(other);
    CopyCommon(other);
    return *this;
}

GrTmdSpectrum::~GrTmdSpectrum() {
    FreeCache();
}

void GrTmdSpectrum::CopyCommon(const GrTmdSpectrum& other) {
    m_spectrum = other.m_spectrum;
    m_intLabel = other.m_intLabel;
    m_secondLabel = other.m_secondLabel;
    m_structureIndex = other.m_structureIndex;
    m_structureCount = other.m_structureCount;
}

void GrTmdSpectrum::FreeCache() {
    if (!m_cache)
        return;
    PAL_FreeMem(m_cache->memory);
    delete m_cache;
    m_cache = nullptr;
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

bool GrTmdSpectrum::HasStructure() const {
    return m_spectrum && m_spectrum->IsKindOf(RUNTIME_CLASS(MSSpectrumWiley));
}

void GrTmdSpectrum::SetStructurePlace(int index, int count) {
    m_structureCount = std::max(count, 1);
    m_structureIndex = std::clamp(index, 0, m_structureCount - 1);
}

void GrTmdSpectrum::SpreadStructures(const Grobs& grobs) {
    std::vector<GrTmdSpectrum*> hits;
    for (int i = 0; i < grobs.GetSize(); ++i)
        if (auto* hit = dynamic_cast<GrTmdSpectrum*>(grobs[i]); hit && hit->HasStructure())
            hits.push_back(hit);
    for (size_t k = 0; k < hits.size(); ++k)
        hits[k]->SetStructurePlace(static_cast<int>(k), static_cast<int>(hits.size()));
}

// Two columns at least, so that a structure alone takes the upper-left quarter.
CRect GrTmdSpectrum::StructureCell(const CRect& area) const {
    const int columns = std::clamp(m_structureCount, 2, MostStructureColumns);
    const int rows = (m_structureCount + columns - 1) / columns;
    const int column = m_structureIndex % columns, row = m_structureIndex / columns;
    const int width = area.Width(), height = area.Height() / 2;
    return CRect(area.left + width * column / columns, area.top + height * row / rows,
                 area.left + width * (column + 1) / columns, area.top + height * (row + 1) / rows);
}

void GrTmdSpectrum::DrawStructure(MDC* dc, DrawDef2D* def, bool whole) {
    if (!HasStructure() || !ShowsStructure(def))
        return;
    CRect target = dc->GetBoundingLP();
    dc->MarkDrawn(whole ? target : StructureCell(target));
    ::LPtoDP(dc->m_hAttribDC, reinterpret_cast<LPPOINT>(&target), 2);
    if (!whole)
        target = StructureCell(target);
    DCScope scope(dc);
    scope.Save();
    dc->SetMapMode(MM_ANISOTROPIC);
    CPen* pen = GetSpectPen(dc, def);
    LOGPEN lp{};
    COLORREF color = RGB(0, 0, 0);
    if (pen && pen->GetObject(sizeof(lp), &lp))
        color = lp.lopnColor;
    if (pen)
        scope.Select(pen);
    scope.TextColor(color);

    if (!m_cache) {
        m_cache = new StructureCache;
        PAL_DuplicateMem(static_cast<MSSpectrumWiley*>(m_spectrum)->m_structure, &m_cache->memory);
        BYTE failed = 0;
        PLT_ExpandStructure(&m_cache->memory, &failed, &m_cache->atoms, &m_cache->bonds);
    }
    PltDrawBlock block;
    block.dc = dc->m_hDC;
    block.structure = m_cache->memory;
    block.atoms = m_cache->atoms;
    block.bonds = m_cache->bonds;
    PLT_FindStructSize(&block);
    const RECT& b = block.bounds;
    const CPoint origin(b.left - target.left, b.top - target.top);
    dc->SetWindowOrg(origin);
    dc->SetViewportOrg(origin);
    dc->SetWindowExt(CSize(b.right - b.left, b.bottom - b.top));
    dc->SetViewportExt(CSize(b.right - b.left, b.bottom - b.top));
    PLT_DrawStructure(&block, target, 0);

    scope.Restore();
    if (pen != m_pen)
        delete pen;
}
