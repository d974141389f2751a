#include "platform/datamodel/definitions/tables/DefSpectraTable.h"

#include "platform/datamodel/definitions/ArchiveRecords.h"

IMPLEMENT_SERIAL(DefSpectraTable, DefTable, DrawDef::Schema)

void DefSpectraTable::Serialize(CArchive& ar) {
    DefTable::Serialize(ar);
    double from = m_from, to = m_to, interval = m_interval, smoothing = m_smoothing, threshold = m_threshold;
    int derivative = m_derivative;
    zvr::archive::Io(ar, from, to, interval, smoothing, derivative, threshold);
    zvr::archive::Check(ar, derivative, 0, 2);
    m_from = from;
    m_to = to;
    m_interval = interval;
    m_smoothing = smoothing;
    m_derivative = derivative;
    m_threshold = threshold;
}
