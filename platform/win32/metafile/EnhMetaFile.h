// Enhanced metafiles (recording, files, bits, playback and enumeration) and the old-style metafiles
// made from them. A metafile handle owns the metafile's bytes; every metafile that comes in from a
// file, the clipboard or a stored picture is checked whole before a handle is made for it.
#pragma once

#include "platform/win32/gdi/Gdi.h"
#include "platform/win32/metafile/EmfRecord.h"

#include <cstddef>
#include <type_traits>

using ENHMFENUMPROC = int (*)(HDC hdc, HANDLETABLE* table, const ENHMETARECORD* record, int handles,
                              LPARAM data);

// frame: 0.01 mm, or null to take the drawing's bounds. description: "application\0title\0\0",
// read up to its two closing zeros but never past `size` bytes; a text that ends before its second
// zero gets it added. fileName: null for a metafile in memory.
HDC CreateEnhMetaFileBounded(HDC hdcRef, LPCSTR fileName, const RECT* frame, LPCSTR description, size_t size);

// The usual call. A description in an array (a literal, a buffer) is bounded by the array, so a
// plain "title" literal is never read past its end; one behind a pointer is read as GDI reads it.
template <size_t N>
HDC CreateEnhMetaFile(HDC hdcRef, LPCSTR fileName, const RECT* frame, const char (&description)[N]) {
    return CreateEnhMetaFileBounded(hdcRef, fileName, frame, description, N);
}
template <class Text>
requires(!std::is_array_v<std::remove_cvref_t<Text>> && std::is_convertible_v<Text, LPCSTR>) HDC
    CreateEnhMetaFile(HDC hdcRef, LPCSTR fileName, const RECT* frame, Text&& description) {
    return CreateEnhMetaFileBounded(hdcRef, fileName, frame, static_cast<LPCSTR>(description), 0x10000);
}
inline HDC CreateEnhMetaFile(HDC hdcRef, LPCSTR fileName, const RECT* frame, std::nullptr_t) {
    return CreateEnhMetaFileBounded(hdcRef, fileName, frame, nullptr, 0);
}
HENHMETAFILE CloseEnhMetaFile(HDC hdc);
// Ends a metafile DC made with a file name without a handle to the metafile: the file is written
// whole when `write`, else what stands under its name stays. A metafile too large for memory is
// then never held whole. TRUE when the file was written.
BOOL FinishEnhMetaFile(HDC hdc, BOOL write = TRUE);
HENHMETAFILE GetEnhMetaFile(LPCSTR fileName);
HENHMETAFILE CopyEnhMetaFile(HENHMETAFILE emf, LPCSTR fileName);
UINT GetEnhMetaFileBits(HENHMETAFILE emf, UINT size, LPBYTE data);
HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data);
UINT GetEnhMetaFileHeader(HENHMETAFILE emf, UINT size, ENHMETAHEADER* header);
// The description as UTF-8 with its embedded zeros; with a null buffer, the length it needs.
UINT GetEnhMetaFileDescription(HENHMETAFILE emf, UINT size, LPSTR description);
BOOL DeleteEnhMetaFile(HENHMETAFILE emf);

// Plays the metafile with its frame mapped onto rect (logical units of hdc).
BOOL PlayEnhMetaFile(HDC hdc, HENHMETAFILE emf, const RECT* rect);
// Calls proc for every record, in order, until it returns 0. With an hdc, the records that
// PlayEnhMetaFileRecord plays land in rect as PlayEnhMetaFile would place them.
BOOL EnumEnhMetaFile(HDC hdc, HENHMETAFILE emf, ENHMFENUMPROC proc, LPVOID data, const RECT* rect);
BOOL PlayEnhMetaFileRecord(HDC hdc, HANDLETABLE* table, const ENHMETARECORD* record, UINT handles);

BOOL GdiComment(HDC hdc, UINT size, const BYTE* data);

// ---- Old-style metafiles

struct METAFILEPICT {
    LONG mm;
    LONG xExt;
    LONG yExt;
    HMETAFILE hMF;
};
using LPMETAFILEPICT = METAFILEPICT*;

// The metafile converted to the old format; with a null buffer, the size it needs.
UINT GetWinMetaFileBits(HENHMETAFILE emf, UINT size, LPBYTE data, INT mapMode, HDC hdcRef);
HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE* data);
UINT GetMetaFileBitsEx(HMETAFILE mf, UINT size, LPVOID data);
// fileName: null for a copy in memory.
HMETAFILE CopyMetaFile(HMETAFILE mf, LPCSTR fileName);
BOOL DeleteMetaFile(HMETAFILE mf);
