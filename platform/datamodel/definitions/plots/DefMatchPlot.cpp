/*
 * Stores the match, triple and purity plots, each as its DrawDef2D part followed by its own
 * members. All three include a PeakFilterDef, whose two stream operators must agree on order and
 * types.
 */
#include "platform/datamodel/definitions/plots/DefMatchPlot.h"

#include "platform/datamodel/definitions/ArchiveRecords.h"

IMPLEMENT_SERIAL(DefMatchPlot, DrawDef2D, DrawDef::Schema)
IMPLEMENT_SERIAL(DefTriplePlot, DrawDef2D, DrawDef::Schema)
IMPLEMENT_SERIAL(DefPurity, DrawDef2D, DrawDef::Schema)

CArchive& operator<<(CArchive& ar, const PeakFilterDef& filter) {
    // A double, a float and six ints with no count before them; another peak type would shift
    // whatever follows the filter in all three plots.
    ar << filter.minimum1 << filter.minimum2;
    for (int on : filter.typeSwitches)
        ar << on;
    return ar;
}

CArchive& operator>>(CArchive& ar, PeakFilterDef& filter) {
    ar >> filter.minimum1 >> filter.minimum2;
    for (int& on : filter.typeSwitches)
        ar >> on;
    return ar;
}

void DefMatchPlot::Serialize(CArchive& ar) {
    DrawDef2D::Serialize(ar);
    zvr::archive::Io(ar, m_labels, m_showStructure, m_peakFilter);
}

void DefTriplePlot::Serialize(CArchive& ar) {
    DrawDef2D::Serialize(ar);
    zvr::archive::Io(ar, m_spectrum, m_labels, m_showStructure, m_arrangement, m_diffRange, m_peakFilter);
    zvr::archive::SerializeTable(ar, m_hitSwitches);
    zvr::archive::Io(ar, m_zeroPen);
}

void DefPurity::Serialize(CArchive& ar) {
    const UINT schema = zvr::archive::StoredSchema(ar, *this);
    DrawDef2D::Serialize(ar);
    zvr::archive::Io(ar, m_marks, m_passes, m_placement, m_peakFilter);
    // Purity plots per peak, 0 to 4, then the side they stand on, 0 to 3.
    zvr::archive::Check(ar, m_passes, 0, 4);
    zvr::archive::Check(ar, m_placement, 0, 3);
    // Stored last, so that earlier archives simply end before it and the threshold stays on by
    // default.
    if (schema >= PagesSchema)
        zvr::archive::Io(ar, m_showThreshold);
}
