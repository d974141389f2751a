/*
 * Keeps the loaded tables and draws either the one at m_index or all of them in turn. Draw loads
 * on demand through the derived class's LoadPoints, whereas PrintTables takes the count as it
 * stands, so its callers load first. PrintTables changes m_index and m_origin around its calls of
 * Draw and puts them back afterwards.
 */
#include "report/spectra/GrpPointsTable.h"

#include "platform/datamodel/definitions/tables/DefTable.h"
#include "platform/datamodel/signals/SpectrumPoints.h"
#include "report/engine/RgAssist.h"

namespace {

constexpr int kNextTableTop = 100; // the y of every table after the first one printed

} // namespace

GrpPointsTable& GrpPointsTable::operator=(const GrpPointsTable& other) {
    if (this != &other) {
        RptGrp::operator=(other);
        // Tables loaded for the former definition don't fit the one just assigned; the virtual
        // call also clears what a derived class keeps.
        ResetData();
    }
    return *this;
}

GrpPointsTable::~GrpPointsTable() {
    m_spectra.DeleteAll();
}

void GrpPointsTable::ResetData() {
    m_spectra.DeleteAll();
    m_index = 0;
}

SpectrumPoints* GrpPointsTable::Table(int i) const {
    return static_cast<SpectrumPoints*>(m_spectra.GetAt(i));
}

CDC* GrpPointsTable::Draw(CDC* dc, DrawDef* def) {
    CDC* out = dc;
    if (!BeginPlot(dc, def, ProjectBase::PhotodiodeArray, ProjectBase::MassSpectra, &out))
        return out;
    auto* stored = dynamic_cast<DefTable*>(m_def);
    if (!stored)
        return RptGrp::Draw(dc, def);
    if (m_spectra.GetSize() == 0)
        LoadPoints();

    const CRect bounds = GetBoundingRect();
    CPoint pen = bounds.TopLeft(), corner = bounds.BottomRight();
    // With nothing loaded, no table is drawn, but EndDraw still closes the plot.
    if (m_index >= 0 && m_index < m_spectra.GetSize()) {
        SpectrumPoints* points = Table(m_index);
        // The spectrum's line goes under the title of a copy, so the stored definition keeps its own.
        DefTable work(*stored);
        if (!work.m_title.IsEmpty())
            work.m_title += "\r\n";
        work.m_title += points->m_title;
        dc = m_assist->DrawTable(dc, &points->Fields(), points->m_points, pen, corner, work);
    }
    if (!dc)
        return dc;
    // In print the plot ends at the pen, otherwise at the bottom of its bounds.
    return EndDraw(dc, dc->IsPrinting() ? pen.y : bounds.bottom);
}

CDC* GrpPointsTable::PrintTables(CDC* dc, DrawDef* def, UINT actionId) {
    const CPoint origin = m_origin;
    const int n = m_spectra.GetSize();
    CString text;
    for (m_index = 0; m_index < n && dc && m_assist->OkToContinue(); ++m_index) {
        text.Format(actionId, m_index + 1, n);
        m_assist->SetGrpAction(text);
        dc = Draw(dc, def);
        m_assist->IncGrpBar(1);
        // Set after drawing, so the first table keeps the group's own top: three tables start at
        // the origin's y, 100 and 100.
        m_origin.y = kNextTableTop;
    }
    m_origin = origin;
    m_index = 0;
    return dc;
}
