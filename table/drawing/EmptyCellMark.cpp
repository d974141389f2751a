/*
 * Writes an empty cell's mark into the page as a GDI comment and recognises it again among the
 * page's records.
 */
#include "table/drawing/EmptyCellMark.h"

#include "platform/mfc/drawing/CDC.h"
#include "platform/win32/metafile/EnhMetaFile.h"

#include <algorithm>

namespace EmptyCellMark {

void Write(CDC* dc, const RECT& cell) {
    POINT corners[2] = {{cell.left, cell.top}, {cell.right, cell.bottom}};
    // Which corner is the top depends on the direction of the mapping's y axis, so both are
    // converted and the smaller device y is stored.
    dc->LPtoDP(corners, 2);
    BYTE data[Size];
    emfPut32(emfPut32(emfPut32(data, Identifier), Type),
             static_cast<DWORD>(std::min(corners[0].y, corners[1].y)));
    GdiComment(dc->GetSafeHdc(), Size, data);
}

std::optional<LONG> TopOf(const ENHMETARECORD* record) {
    // The record's type and size, the comment's size, then its data.
    constexpr DWORD kDataAt = 12;
    // The size is tested before the data is read: 12 bytes of header and 12 of data make at least
    // 24.
    if (!record || record->iType != EMR_GDICOMMENT || record->nSize < kDataAt + Size ||
        record->dParm[0] != Size)
        return std::nullopt;
    const BYTE* data = reinterpret_cast<const BYTE*>(record) + kDataAt;
    if (emfGet32(data) != Identifier || emfGet32(data + 4) != Type)
        return std::nullopt;
    return emfGetLong(data + 8);
}

} // namespace EmptyCellMark
