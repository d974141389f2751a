#include "platform/datamodel/definitions/plots/DefCalPlot.h"

#include "platform/datamodel/definitions/ArchiveRecords.h"

IMPLEMENT_SERIAL(DefCalPlot, DrawDef2D, VERSIONABLE_SCHEMA | DrawDef2D::LegendSchema)
IMPLEMENT_SERIAL(DefLCCalPlot, DefCalPlot, VERSIONABLE_SCHEMA | DrawDef2D::LegendSchema)
IMPLEMENT_SERIAL(DefGPCCalPlot, DefCalPlot, VERSIONABLE_SCHEMA | DrawDef2D::LegendSchema)
IMPLEMENT_SERIAL(DefGPCViscCalPlot, DefGPCCalPlot, VERSIONABLE_SCHEMA | DrawDef2D::LegendSchema)
IMPLEMENT_SERIAL(DefPdaCalPlot, DefCalPlot, VERSIONABLE_SCHEMA | DrawDef2D::LegendSchema)

void DefCalPlot::Serialize(CArchive& ar) {
    DrawDef2D::Serialize(ar);
    zvr::archive::Io(ar, m_showUnmarked, m_showMarked, m_overlay);
    zvr::archive::Check(ar, m_overlay, 0, 2);
}

void DefLCCalPlot::Serialize(CArchive& ar) {
    DefCalPlot::Serialize(ar);
    zvr::archive::Io(ar, m_showAverages, m_showErrorBars);
}
