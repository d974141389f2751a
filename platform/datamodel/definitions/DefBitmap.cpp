/*
 * Stores a picture as its kind, byte count and raw bytes after the base part, and refuses a kind
 * or size out of range when loading.
 */
#include "platform/datamodel/definitions/DefBitmap.h"

#include "platform/datamodel/definitions/ArchiveRecords.h"

IMPLEMENT_SERIAL(DefBitmap, DrawDef, DrawDef::Schema)

void DefBitmap::Serialize(CArchive& ar) {
    DrawDef::Serialize(ar);
    zvr::archive::Io(ar, m_kind);
    zvr::archive::Check(ar, m_kind, PackedDib, EnhMetafile);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(m_picture.size()));
        if (!m_picture.empty())
            ar.Write(m_picture.data(), static_cast<UINT>(m_picture.size()));
        return;
    }
    const DWORD size = ar.ReadCount();
    // Tested before the resize, so a damaged count cannot demand a huge buffer.
    if (size > MaxBytes)
        zvr::archive::Refuse();
    m_picture.resize(size);
    if (size && ar.Read(m_picture.data(), size) != size)
        zvr::archive::Refuse();
}
