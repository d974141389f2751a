#include "platform/datamodel/definitions/plots/Def3D.h"

#include "platform/datamodel/definitions/ArchiveRecords.h"

IMPLEMENT_SERIAL(Def3D, DefContour, 1)

void Def3D::Serialize(CArchive& ar) {
    DefContour::Serialize(ar);
    zvr::archive::Io(ar, m_limits3D, m_viewAngle, m_depthPct, m_zDirection, m_msLinePlot);
}
