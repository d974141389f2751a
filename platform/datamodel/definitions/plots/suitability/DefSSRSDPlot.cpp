/*
 * Archives the %RSD bar plot and the overall plot built on it. One Serialize covers storing and
 * loading, so the order of its calls is the stored layout, and the derived plot's part follows the
 * base's.
 */
#include "platform/datamodel/definitions/plots/suitability/DefSSRSDPlot.h"

#include "platform/datamodel/definitions/ArchiveRecords.h"

IMPLEMENT_SERIAL(DefSSRSDPlot, DrawDef2D, DrawDef::Schema)
IMPLEMENT_SERIAL(DefSSOverallRSD, DefSSRSDPlot, DrawDef::Schema)

void DefSSRSDPlot::Serialize(CArchive& ar) {
    DrawDef2D::Serialize(ar);
    m_fields.Serialize(ar);
    zvr::archive::Io(ar, m_textColor, m_faultTextColor, m_barPen, m_faultBarPen, m_barBrush, m_faultBarBrush);
    // Six bare values with no count before them, so resizing the array changes the layout.
    for (int& accept : m_acceptTypes)
        zvr::archive::Io(ar, accept);
    zvr::archive::Io(ar, m_rejectMin1, m_rejectMin2);
}

void DefSSOverallRSD::Serialize(CArchive& ar) {
    DefSSRSDPlot::Serialize(ar);
    zvr::archive::Io(ar, m_rangePen, m_faultRangePen, m_markerSize, m_faultMarkerSize);
    zvr::archive::Check(ar, m_markerSize, 0, 10000);
    zvr::archive::Check(ar, m_faultMarkerSize, 0, 10000);
}
