/*
 * Stores extract settings in archives and tells whether an extract applies to a chromatogram type.
 * Both classes share one helper for that choice.
 */
#include "platform/datamodel/signals/SpectExtract.h"

#include "platform/datamodel/definitions/ArchiveRecords.h"
#include "platform/datamodel/signals/ChromDB.h"

IMPLEMENT_SERIAL(SpectExtract, CObject, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(ChromExtract, CObject, 1)

namespace {

int UseWith(int chromType, int pda, int ms) {
    if (chromType == ChromDB::TypePDA)
        return pda;
    if (chromType == ChromDB::TypeMS)
        return ms;
    return 0;
}

} // namespace

void SpectExtract::Serialize(CArchive& ar) {
    const UINT schema = zvr::archive::StoredSchema(ar, *this);
    zvr::archive::Io(ar, m_time, m_offset, m_param, m_usePDA, m_useMS, m_smoothNum, m_derivLevel, m_a, m_b,
                     m_c);
    // An entry of schema 1 ends before this flag; reading it there would consume the next object's
    // bytes.
    if (schema >= 2)
        zvr::archive::Io(ar, m_autoSmoothing);
}

int SpectExtract::UseWith(int chromType) const {
    // The leading :: is needed, because the member of the same name hides the helper.
    return ::UseWith(chromType, m_usePDA, m_useMS);
}

void ChromExtract::Serialize(CArchive& ar) {
    zvr::archive::Io(ar, m_start, m_end, m_reference, m_operator, m_usePDA, m_useMS);
}

int ChromExtract::UseWith(int chromType) const {
    return ::UseWith(chromType, m_usePDA, m_useMS);
}
