#include "platform/datamodel/definitions/tables/DefSpectraTable.h"

#include "platform/datamodel/definitions/ArchiveRecords.h"

IMPLEMENT_SERIAL(DefSpectraTable, DefTable, DrawDef::Schema)

void DefSpectraTable::Serialize(CArchive& ar) {
    const UINT schema = zvr::archive::StoredSchema(ar, *this);
    DefTable::Serialize(ar);
    // Read whole before any member changes, so that a damaged archive leaves this part as it was.
    double from = m_from, to = m_to, interval = m_interval, smoothing = m_smoothing, threshold = m_threshold;
    int derivative = m_derivative;
    // Both off: what an archive written before them means.
    BOOL splineBase = ar.IsStoring() ? m_splineBase : FALSE,
         splineMinima = ar.IsStoring() ? m_splineMinima : FALSE;
    zvr::archive::Io(ar, from, to, interval, smoothing, derivative, threshold);
    zvr::archive::Check(ar, derivative, 0, 2);
    if (schema >= TableSplineSchema)
        zvr::archive::Io(ar, splineBase, splineMinima);
    m_from = from;
    m_to = to;
    m_interval = interval;
    m_smoothing = smoothing;
    m_derivative = derivative;
    m_threshold = threshold;
    m_splineBase = splineBase ? TRUE : FALSE;
    m_splineMinima = splineMinima ? TRUE : FALSE;
}
