/*
 * Converts a page-number field to and from the bytes of a GDI comment. Build writes the fixed
 * fields and the label; FromRecord does the reverse after CommentData has checked the record's
 * type, size and signature. BytesOf relies on FromRecord's checks before it copies the raw bytes.
 */
#include "report/output/PageNumberComment.h"

#include <algorithm>
#include <cstring>

namespace {

// Writes the lowest byte first whatever the machine's byte order, so 0x100 is stored as 00 01 00
// 00. The caller must have room for four bytes at `at`.
void Put(std::vector<BYTE>& out, size_t at, DWORD value) {
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<size_t>(i)] = static_cast<BYTE>(value >> (8 * i));
}

DWORD Take(const BYTE* data, size_t at) {
    DWORD value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<DWORD>(data[at + static_cast<size_t>(i)]) << (8 * i);
    return value;
}

// The comment data of a GDI comment record and how many bytes of it the record really holds.
const BYTE* CommentData(const ENHMETARECORD* record, size_t& size) {
    // The 12 bytes are the record type, record size and comment length. Requiring them first keeps
    // the read of dParm[0] inside the record and the subtraction below from wrapping.
    if (!record || record->iType != EMR_GDICOMMENT || record->nSize < 12)
        return nullptr;
    const DWORD declared = record->dParm[0];
    size = std::min<size_t>(declared, record->nSize - 12);
    const BYTE* data = reinterpret_cast<const BYTE*>(record) + 12;
    // The least acceptable size is 41: 40 bytes of fixed fields and the label's closing zero,
    // without the 3 slack bytes.
    if (size < static_cast<size_t>(PageNumberComment::FixedSize) - 3 ||
        Take(data, 0) != PageNumberComment::Identifier || Take(data, 4) != PageNumberComment::Type)
        return nullptr;
    return data;
}

} // namespace

std::vector<BYTE> PageNumberComment::Build() const {
    const size_t length = static_cast<size_t>(label.GetLength());
    // Zero filling supplies the terminator and the slack. A label of 4 characters gives 48 bytes:
    // label at 40 to 43, zero at 44, slack at 45 to 47.
    std::vector<BYTE> out(length + FixedSize, 0);
    Put(out, 0, Identifier);
    Put(out, 4, Type);
    Put(out, 8, 0);
    Put(out, 12, static_cast<DWORD>(out.size()));
    Put(out, 16, static_cast<DWORD>(rect.left));
    Put(out, 20, static_cast<DWORD>(rect.top));
    Put(out, 24, static_cast<DWORD>(rect.right));
    Put(out, 28, static_cast<DWORD>(rect.bottom));
    Put(out, 32, static_cast<DWORD>(labelPos));
    Put(out, 36, static_cast<DWORD>(align));
    if (length)
        std::memcpy(out.data() + 40, (LPCTSTR)label, length);
    return out;
}

std::optional<PageNumberComment> PageNumberComment::FromRecord(const ENHMETARECORD* record) {
    size_t size = 0;
    const BYTE* data = CommentData(record, size);
    if (!data)
        return std::nullopt;
    const DWORD own = Take(data, 12);
    // The lower bound leaves at least one byte for the search below, since own - 40 would
    // otherwise wrap; the upper bound keeps that search inside the record.
    if (own < FixedSize - 3 || own > size)
        return std::nullopt;
    const BYTE* label = data + 40;
    const void* end = std::memchr(label, 0, own - 40);
    if (!end)
        return std::nullopt;
    PageNumberComment c;
    // Coordinates travel as unsigned 32-bit values and are cast back, so a left edge of -5, stored
    // as 0xFFFFFFFB, returns as -5.
    c.rect = CRect(static_cast<LONG>(Take(data, 16)), static_cast<LONG>(Take(data, 20)),
                   static_cast<LONG>(Take(data, 24)), static_cast<LONG>(Take(data, 28)));
    c.labelPos = static_cast<int>(Take(data, 32));
    c.align = static_cast<int>(Take(data, 36));
    c.label = CString(reinterpret_cast<const char*>(label),
                      static_cast<int>(static_cast<const BYTE*>(end) - label));
    return c;
}

std::vector<BYTE> PageNumberComment::BytesOf(const ENHMETARECORD* record) {
    // Must precede the copy: it proves that the size field read below does not exceed the data
    // present.
    if (!FromRecord(record))
        return {};
    const BYTE* data = reinterpret_cast<const BYTE*>(record) + 12;
    return std::vector<BYTE>(data, data + Take(data, 12));
}
