/*
 * Stores the spectrum-index plot together with the chromatogram definition it contains. Members
 * added later stand at the end, behind a test of the stored schema.
 */
#include "platform/datamodel/definitions/plots/DefSpecIndex.h"

#include "platform/datamodel/definitions/ArchiveRecords.h"

IMPLEMENT_SERIAL(DefSpecIndex, DrawDef2D, DrawDef::Schema)

CArchive& operator<<(CArchive& ar, const SpectrumSettings& s) {
    return ar << s.param << s.smoothing << s.derivative << s.a << s.b << s.c;
}

CArchive& operator>>(CArchive& ar, SpectrumSettings& s) {
    return ar >> s.param >> s.smoothing >> s.derivative >> s.a >> s.b >> s.c;
}

void DefSpecIndex::Serialize(CArchive& ar) {
    const UINT schema = zvr::archive::StoredSchema(ar, *this);
    DrawDef2D::Serialize(ar);
    zvr::archive::Io(ar, m_apex, m_inflection, m_boundary, m_offset, m_offsetPct, m_libraryHit, m_spectrum,
                     m_horizontal, m_showTime, m_maxLabels, m_specMin, m_specMax, m_showStructure);
    zvr::archive::SerializeTable(ar, m_pdaTimes);
    // Held by value and written in place by a direct call, with its own DrawDef2D part; any change
    // to the layout of DefChrom therefore changes this archive too.
    m_chromDef.Serialize(ar);
    zvr::archive::Io(ar, m_placement, m_windowMode, m_windowStart, m_windowEnd, m_peaksPerPlot);
    // Earlier archives leave these three at their defaults in a new object.
    if (schema >= PagesSchema)
        zvr::archive::Io(ar, m_showPeakNames, m_showPurity, m_massThreshold);
}
