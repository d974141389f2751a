/*
 * Archives the calibration plots in layers: the 2-D plot part, the switches they share, then the
 * averages and error bars of DefLCCalPlot. Each level calls its base first, and reading depends on
 * that order.
 */
#include "platform/datamodel/definitions/plots/DefCalPlot.h"

#include "platform/datamodel/definitions/ArchiveRecords.h"

IMPLEMENT_SERIAL(DefCalPlot, DrawDef2D, DrawDef::Schema)
IMPLEMENT_SERIAL(DefLCCalPlot, DefCalPlot, DrawDef::Schema)
IMPLEMENT_SERIAL(DefGPCCalPlot, DefCalPlot, DrawDef::Schema)
IMPLEMENT_SERIAL(DefGPCViscCalPlot, DefGPCCalPlot, DrawDef::Schema)
IMPLEMENT_SERIAL(DefPdaCalPlot, DefCalPlot, DrawDef::Schema)

void DefCalPlot::Serialize(CArchive& ar) {
    DrawDef2D::Serialize(ar);
    zvr::archive::Io(ar, m_showUnmarked, m_showMarked, m_overlay);
    zvr::archive::Check(ar, m_overlay, 0, 2);
}

void DefLCCalPlot::Serialize(CArchive& ar) {
    DefCalPlot::Serialize(ar);
    zvr::archive::Io(ar, m_showAverages, m_showErrorBars);
}
