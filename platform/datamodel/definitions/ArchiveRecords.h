// Archive forms of the drawing records a definition holds, in their 32-bit layouts:
// LOGPEN 16 bytes, LOGBRUSH 12, LOGFONT 60; world rectangles as doubles.
#pragma once

#include "platform/framework/types/FRect.h"
#include "platform/framework/types/FRect3D.h"
#include "platform/mfc/collections/CObArray.h"
#include "platform/mfc/objects/CArchive.h"
#include "platform/win32/gdi/Gdi.h"

#include <vector>

CArchive& operator<<(CArchive& ar, const LOGPEN& pen);
CArchive& operator>>(CArchive& ar, LOGPEN& pen);
CArchive& operator<<(CArchive& ar, const LOGBRUSH& brush);
CArchive& operator>>(CArchive& ar, LOGBRUSH& brush);
CArchive& operator<<(CArchive& ar, const LOGFONT& font);
CArchive& operator>>(CArchive& ar, LOGFONT& font);
CArchive& operator<<(CArchive& ar, const FRect& r);
CArchive& operator>>(CArchive& ar, FRect& r);
CArchive& operator<<(CArchive& ar, const FRect3D& r);
CArchive& operator>>(CArchive& ar, FRect3D& r);

namespace zvr::archive {

// A table of fixed size: its count, then the entries. A stored count other than the
// table's size is refused (CArchiveException badSchema), so a damaged archive cannot
// overrun the table.
template <typename T, size_t N> void SerializeTable(CArchive& ar, T (&table)[N]);

// A list of doubles: count, then the values; at most `limit` values are accepted.
void SerializeDoubles(CArchive& ar, std::vector<double>& values, DWORD limit);

// A list of texts: count, then the texts; at most `limit` texts are accepted.
void SerializeStrings(CArchive& ar, CStringArray& texts, DWORD limit);

// Refuses the archive: a value out of its range.
[[noreturn]] void Refuse();

// The schema an object of a versionable class is read in (its most derived class's; each of its classes
// may ask, and so may a member object it serializes directly, which was written with it), or the class's
// own when storing or when read directly rather than as an object. A schema newer than the class's own is
// refused (CArchiveException badSchema).
UINT StoredSchema(CArchive& ar, const CObject& object);

// Stores or loads each value in turn, by the archive's direction.
template <typename... T> void Io(CArchive& ar, T&... values) {
    if (ar.IsStoring()) {
        ((ar << values), ...);
    } else {
        ((ar >> values), ...);
    }
}

// Refuses a loaded value outside [lo, hi].
inline void Check(CArchive& ar, int value, int lo, int hi) {
    if (ar.IsLoading() && (value < lo || value > hi)) {
        Refuse();
    }
}

} // namespace zvr::archive

template <typename T, size_t N> void zvr::archive::SerializeTable(CArchive& ar, T (&table)[N]) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(N));
        for (const T& entry : table) {
            ar << entry;
        }
        return;
    }
    if (ar.ReadCount() != N) {
        Refuse();
    }
    for (T& entry : table) {
        ar >> entry;
    }
}
