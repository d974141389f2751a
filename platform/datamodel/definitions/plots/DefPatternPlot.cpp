/*
 * Sets up and stores the pattern-match plot, whose three point styles are tables of pens, brushes
 * and sizes with one index.
 */
#include "platform/datamodel/definitions/plots/DefPatternPlot.h"

#include "platform/datamodel/definitions/ArchiveRecords.h"

IMPLEMENT_SERIAL(DefPatternPlot, DrawDef2D, DrawDef::Schema)

DefPatternPlot::DefPatternPlot(LPCTSTR name) : DrawDef2D(name) {
    m_multiCurve = 1;
    // The zero and unity lines: faint, behind the curves.
    m_pens[ZeroPen] = LOGPEN{PS_DOT, {0, 0}, RGB(128, 128, 128)};
    // The styles begin as copies of the first three marker pens and brushes of the base class; a
    // later change to those does not reach them.
    for (int i = 0; i < StyleCount; ++i) {
        m_stylePens[i] = m_markerPens[i];
        m_styleBrushes[i] = m_markerBrushes[i];
    }
}

void DefPatternPlot::Serialize(CArchive& ar) {
    DrawDef2D::Serialize(ar);
    zvr::archive::Io(ar, m_showRSD, m_showNormalized, m_showOffset, m_secondReference, m_rsdMode,
                     m_markNormalized, m_lowerLimitMarks, m_upperLimitMarks, m_listA, m_listB);
    // The tables have StyleCount entries each, so that count is part of the archive's layout.
    zvr::archive::SerializeTable(ar, m_stylePens);
    zvr::archive::SerializeTable(ar, m_styleBrushes);
    zvr::archive::SerializeTable(ar, m_styleSizes);
}
