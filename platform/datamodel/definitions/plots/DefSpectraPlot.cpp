/*
 * Stores the settings of the spectra plot and of the extract plot derived from it, which appends
 * its own switch and its two extract lists.
 */
#include "platform/datamodel/definitions/plots/DefSpectraPlot.h"

#include "platform/datamodel/definitions/ArchiveRecords.h"

IMPLEMENT_SERIAL(DefSpectraPlot, DrawDef2D, DrawDef::Schema)
IMPLEMENT_SERIAL(DefExtractPlot, DefSpectraPlot, DrawDef::Schema)

void DefSpectraPlot::Serialize(CArchive& ar) {
    const UINT schema = zvr::archive::StoredSchema(ar, *this);
    DrawDef2D::Serialize(ar);
    zvr::archive::Io(ar, m_overlay, m_labels, m_uvLabelContent, m_uvLabelPlacement, m_uvLabelParam,
                     m_msLabelContent, m_msLabelPlacement, m_msLabelParam, m_showStructure);
    // Leaves the spline, smoothing, derivative and threshold members as they are. For a
    // DefExtractPlot this ends only the base part, and its own members are still read next.
    if (schema < PagesSchema)
        return;
    zvr::archive::Io(ar, m_splineBase, m_splineMinima, m_smoothing, m_derivative, m_autoSmoothing,
                     m_msThreshold);
    // Reached only when the members were in the archive; the derivative order runs from 0 to 2.
    zvr::archive::Check(ar, m_smoothing, 0, MaxSmoothing);
    zvr::archive::Check(ar, m_derivative, 0, 2);
}

void DefExtractPlot::Serialize(CArchive& ar) {
    DefSpectraPlot::Serialize(ar);
    zvr::archive::Io(ar, m_darkSpectrum);
    m_chromExtracts.Serialize(ar);
    m_spectExtracts.Serialize(ar);
}
