/*
 * Stores the dissolution plot's settings after the DrawDef2D part: first the two field lists, then
 * the switches, sizes, brushes, pen and colours in one fixed order for saving and loading.
 */
#include "platform/datamodel/definitions/plots/DefDissolutionPlot.h"

#include "platform/datamodel/definitions/ArchiveRecords.h"

IMPLEMENT_SERIAL(DefDissolutionPlot, DrawDef2D, DrawDef::Schema)

namespace {

constexpr int kMaxMarker = 10000; // logical units

} // namespace

void DefDissolutionPlot::Serialize(CArchive& ar) {
    DrawDef2D::Serialize(ar);
    m_fields.Serialize(ar);
    m_sortFields.Serialize(ar);
    using zvr::archive::Check;
    zvr::archive::Io(ar, m_overlay, m_legend, m_claimedLegend, m_bathsTogether, m_vesselsTogether,
                     m_channelsTogether, m_yMode, m_markers, m_markerSize, m_markerBrush, m_lines,
                     m_finalPoint, m_finalMarkerSize, m_finalBrush, m_spec, m_specMarkerSize, m_specBrush,
                     m_specPen, m_finalTextColor, m_specTextColor);
    // Only the overlay mode and the three marker diameters have limits, 0 to 2 and 0 to 10000; the
    // switches and the y mode count any nonzero value.
    Check(ar, m_overlay, OverlayNone, OverlayOnce);
    Check(ar, m_markerSize, 0, kMaxMarker);
    Check(ar, m_finalMarkerSize, 0, kMaxMarker);
    Check(ar, m_specMarkerSize, 0, kMaxMarker);
}
