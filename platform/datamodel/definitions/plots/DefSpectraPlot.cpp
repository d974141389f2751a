#include "platform/datamodel/definitions/plots/DefSpectraPlot.h"

#include "platform/datamodel/definitions/ArchiveRecords.h"

IMPLEMENT_SERIAL(DefSpectraPlot, DrawDef2D, VERSIONABLE_SCHEMA | DrawDef2D::LegendSchema)
IMPLEMENT_SERIAL(DefExtractPlot, DefSpectraPlot, VERSIONABLE_SCHEMA | DrawDef2D::LegendSchema)

void DefSpectraPlot::Serialize(CArchive& ar) {
    DrawDef2D::Serialize(ar);
    zvr::archive::Io(ar, m_overlay, m_labels, m_uvLabelContent, m_uvLabelPlacement, m_uvLabelParam,
                     m_msLabelContent, m_msLabelPlacement, m_msLabelParam, m_showStructure);
}

void DefExtractPlot::Serialize(CArchive& ar) {
    DefSpectraPlot::Serialize(ar);
    zvr::archive::Io(ar, m_darkSpectrum);
    m_chromExtracts.Serialize(ar);
    m_spectExtracts.Serialize(ar);
}
