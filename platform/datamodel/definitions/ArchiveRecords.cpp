/*
 * Writes and reads drawing records, rectangles, number lists and text lists in a fixed binary
 * layout, and finds the schema an object is read in. Each reading operator takes the values in the
 * order its writing partner puts them, so the two must change together. Damaged input ends in an
 * archive exception; list counts are compared with the caller's limit before anything is
 * allocated.
 */
#include "platform/datamodel/definitions/ArchiveRecords.h"

#include "platform/mfc/objects/CException.h"

#include <cstring>

CArchive& operator<<(CArchive& ar, const LOGPEN& pen) {
    // Four values of 4 bytes make the 16-byte record. The y of the width is kept for the layout,
    // although GDI ignores it.
    return ar << static_cast<DWORD>(pen.lopnStyle) << static_cast<LONG>(pen.lopnWidth.x)
              << static_cast<LONG>(pen.lopnWidth.y) << static_cast<DWORD>(pen.lopnColor);
}

CArchive& operator>>(CArchive& ar, LOGPEN& pen) {
    DWORD style = 0, color = 0;
    LONG x = 0, y = 0;
    ar >> style >> x >> y >> color;
    pen.lopnStyle = style;
    pen.lopnWidth.x = x;
    pen.lopnWidth.y = y;
    pen.lopnColor = color;
    return ar;
}

CArchive& operator<<(CArchive& ar, const LOGBRUSH& brush) {
    // lbHatch is pointer-sized in memory, 8 bytes in a 64-bit build; the cast to DWORD keeps the
    // record at 12 bytes.
    return ar << static_cast<DWORD>(brush.lbStyle) << static_cast<DWORD>(brush.lbColor)
              << static_cast<DWORD>(brush.lbHatch);
}

CArchive& operator>>(CArchive& ar, LOGBRUSH& brush) {
    DWORD style = 0, color = 0, hatch = 0;
    ar >> style >> color >> hatch;
    brush.lbStyle = style;
    brush.lbColor = color;
    brush.lbHatch = hatch;
    return ar;
}

CArchive& operator<<(CArchive& ar, const LOGFONT& f) {
    ar << f.lfHeight << f.lfWidth << f.lfEscapement << f.lfOrientation << f.lfWeight;
    ar << f.lfItalic << f.lfUnderline << f.lfStrikeOut << f.lfCharSet << f.lfOutPrecision << f.lfClipPrecision
       << f.lfQuality << f.lfPitchAndFamily;
    // The face name goes out as the whole fixed array, not as a counted string, so its length in
    // the archive does not depend on the name.
    ar.Write(f.lfFaceName, LF_FACESIZE);
    return ar;
}

CArchive& operator>>(CArchive& ar, LOGFONT& f) {
    ar >> f.lfHeight >> f.lfWidth >> f.lfEscapement >> f.lfOrientation >> f.lfWeight;
    ar >> f.lfItalic >> f.lfUnderline >> f.lfStrikeOut >> f.lfCharSet >> f.lfOutPrecision >>
        f.lfClipPrecision >> f.lfQuality >> f.lfPitchAndFamily;
    if (ar.Read(f.lfFaceName, LF_FACESIZE) != LF_FACESIZE) {
        AfxThrowArchiveException(CArchiveException::endOfFile);
    }
    // The stored name may fill the whole array, so the terminator is forced before the name is
    // used as a string.
    f.lfFaceName[LF_FACESIZE - 1] = '\0';
    return ar;
}

CArchive& operator<<(CArchive& ar, const FRect& r) {
    return ar << r.left << r.top << r.right << r.bottom;
}

CArchive& operator>>(CArchive& ar, FRect& r) {
    return ar >> r.left >> r.top >> r.right >> r.bottom;
}

CArchive& operator<<(CArchive& ar, const FRect3D& r) {
    return ar << r.left << r.top << r.right << r.bottom << r.z0 << r.z1;
}

CArchive& operator>>(CArchive& ar, FRect3D& r) {
    return ar >> r.left >> r.top >> r.right >> r.bottom >> r.z0 >> r.z1;
}

namespace zvr::archive {

void Refuse() {
    AfxThrowArchiveException(CArchiveException::badSchema);
}

void SerializeDoubles(CArchive& ar, std::vector<double>& values, DWORD limit) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(values.size()));
        for (double v : values) {
            ar << v;
        }
        return;
    }
    const DWORD count = ar.ReadCount();
    // With a limit of 100, a count of 101 is refused here, before the list is resized.
    if (count > limit) {
        Refuse();
    }
    values.assign(count, 0.0);
    for (double& v : values) {
        ar >> v;
    }
}

void SerializeStrings(CArchive& ar, CStringArray& texts, DWORD limit) {
    if (ar.IsStoring()) {
        // The count is a plain DWORD here, while SerializeDoubles uses WriteCount, which takes
        // only 2 bytes for small counts. The two forms cannot be exchanged without making stored
        // archives unreadable.
        ar << static_cast<DWORD>(texts.GetSize());
        for (int i = 0; i < texts.GetSize(); ++i)
            ar << texts[i];
        return;
    }
    DWORD count = 0;
    ar >> count;
    if (count > limit)
        Refuse();
    texts.RemoveAll();
    for (DWORD i = 0; i < count; ++i) {
        CString text;
        ar >> text;
        texts.Add(text);
    }
}

} // namespace zvr::archive

UINT zvr::archive::StoredSchema(CArchive& ar, const CObject& object) {
    // The versionable flag shares this word with the schema number and must be masked off before
    // comparing.
    const UINT own = object.GetRuntimeClass()->m_wSchema & ~VERSIONABLE_SCHEMA;
    if (ar.IsStoring())
        return own;
    // Put back at once: every class of the object, and a definition it holds as a plain member, reads the
    // same number (the archive restores it after any object read inside this one).
    const UINT stored = ar.GetObjectSchema();
    ar.SetObjectSchema(stored);
    if (stored == static_cast<UINT>(-1))
        return own; // read directly, not as an object: the form this class writes
    // Put back for the base classes' parts of the same object, which read the same number.
    ar.SetObjectSchema(stored);
    // For a class at schema 3, a stored 1 is returned as 1 so the caller can read the older form,
    // while a stored 4 is refused.
    if (stored > own)
        AfxThrowArchiveException(CArchiveException::badSchema);
    return stored;
}
