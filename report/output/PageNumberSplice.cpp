/*
 * Inserts separately recorded text into the bytes of a page metafile, in front of its page-number
 * comments. Comments finds their offsets; the text for them is recorded between pairs of marks
 * from WriteMark, and Drawings cuts that recording into one byte block per pair. Splice joins the
 * two by position, the first drawing going to the first comment, then corrects the header.
 * OnlyDraws is a separate test of a record's type.
 */
#include "report/output/PageNumberSplice.h"

#include "platform/win32/metafile/EnhMetaFile.h"
#include "report/output/PageNumberComment.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr std::array<BYTE, 8> kMark = {'Z', 'V', 'R', 'S', 'P', 'L', 'I', 'C'};

void Put32(zvr::win32::ArenaBytes& out, size_t at, DWORD value) {
    for (size_t i = 0; i < 4; ++i)
        out[at + i] = static_cast<BYTE>(value >> (8 * i));
}

bool IsMark(const BYTE* record, DWORD type, DWORD size) {
    // The size test comes first so that the length at offset 8 and the 8 mark bytes at offset 12
    // are read only when the record holds them.
    return type == EMR_GDICOMMENT && size >= 12 + kMark.size() && emfGet32(record + 8) == kMark.size() &&
           std::equal(kMark.begin(), kMark.end(), record + 12);
}

// The union of two device rectangles; an empty one (right < left) counts for nothing.
RECTL Union(const RECTL& a, const RECTL& b) {
    if (b.right < b.left || b.bottom < b.top)
        return a;
    if (a.right < a.left || a.bottom < a.top)
        return b;
    return RECTL{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom)};
}

RECTL BoundsAt(const BYTE* p) {
    return RECTL{emfGetLong(p), emfGetLong(p + 4), emfGetLong(p + 8), emfGetLong(p + 12)};
}

} // namespace

// The offsets come out in page order, ascending, which is the order Splice needs.
std::vector<size_t> PageNumberSplice::Comments(std::span<const BYTE> page) {
    std::vector<size_t> at;
    EmfForEachRecord(page, [&](size_t offset, DWORD type, DWORD) {
        if (type == EMR_GDICOMMENT &&
            PageNumberComment::FromRecord(reinterpret_cast<const ENHMETARECORD*>(page.data() + offset)))
            at.push_back(offset);
    });
    return at;
}

// This is an allow-list: a type not named here, including one that selects objects or changes
// clipping, gives false. Add a type only after checking that callers may treat it as drawing.
bool PageNumberSplice::OnlyDraws(DWORD type) {
    switch (type) {
    case EMR_POLYBEZIER:
    case EMR_POLYGON:
    case EMR_POLYLINE:
    case EMR_POLYBEZIERTO:
    case EMR_POLYLINETO:
    case EMR_POLYPOLYLINE:
    case EMR_POLYPOLYGON:
    case EMR_SETPIXELV:
    case EMR_ELLIPSE:
    case EMR_RECTANGLE:
    case EMR_ROUNDRECT:
    case EMR_ARC:
    case EMR_LINETO:
    case EMR_FILLRGN:
    case EMR_BITBLT:
    case EMR_STRETCHBLT:
    case EMR_SETDIBITSTODEVICE:
    case EMR_STRETCHDIBITS:
    case EMR_EXTTEXTOUTA:
    case EMR_EXTTEXTOUTW:
    case EMR_POLYBEZIER16:
    case EMR_POLYGON16:
    case EMR_POLYLINE16:
    case EMR_POLYBEZIERTO16:
    case EMR_POLYLINETO16:
    case EMR_POLYPOLYLINE16:
    case EMR_POLYPOLYGON16: return true;
    default: return false;
    }
}

void PageNumberSplice::WriteMark(HDC hdc) {
    GdiComment(hdc, static_cast<UINT>(kMark.size()), kMark.data());
}

std::optional<std::vector<std::vector<BYTE>>> PageNumberSplice::Drawings(std::span<const BYTE> recorded,
                                                                         size_t count) {
    std::vector<std::vector<BYTE>> drawings;
    bool inside = false, plain = true;
    EmfForEachRecord(recorded, [&](size_t offset, DWORD type, DWORD size) {
        const BYTE* record = recorded.data() + offset;
        if (IsMark(record, type, size)) {
            // Opening and closing marks are identical, so each one flips the state. Mark, text,
            // mark, mark, text, mark gives two drawings; a pair with nothing between gives an
            // empty one, which still counts.
            inside = !inside;
            if (inside)
                drawings.emplace_back();
        } else if (inside) {
            // One record other than text or a text alignment change, found between marks, makes
            // the whole result nullopt, since such a record could rely on or alter state that the
            // page does not share.
            plain = plain && (EmfIsText(type) || type == EMR_SETTEXTALIGN);
            drawings.back().insert(drawings.back().end(), record, record + size);
        }
    });
    // Also rejects a recording that ends inside a pair or whose pairs do not match the expected
    // number, because Splice pairs drawings with comments by index alone.
    if (!plain || inside || drawings.size() != count)
        return std::nullopt;
    return drawings;
}

zvr::win32::ArenaBytes PageNumberSplice::Splice(std::span<const BYTE> page,
                                                const std::vector<size_t>& comments,
                                                const std::vector<std::vector<BYTE>>& drawings) {
    size_t added = 0;
    for (const auto& drawing : drawings)
        added += drawing.size();
    // One copy of the page; then, from the last comment back, the part from each comment on moves
    // up by the drawings before it and its own drawing goes into the gap. The number is in a
    // header or footer, so little moves.
    zvr::win32::ArenaBytes out(page.data(), page.size());
    out.resize(page.size() + added);
    size_t end = page.size();
    // Needs ascending offsets and one drawing per comment. With a page of 1000 bytes, comments at
    // 200 and 600 and drawings of 50 and 30 bytes, bytes 600 to 999 move up by 80 and the second
    // drawing lands at 650; then bytes 200 to 599 move up by 50 and the first lands at 200. Each
    // comment stays, directly after its drawing.
    for (size_t i = comments.size(); i-- > 0;) {
        const size_t from = comments[i];
        // Source and destination can overlap, which memmove allows and memcpy does not.
        std::memmove(out.data() + from + added, out.data() + from, end - from);
        added -= drawings[i].size();
        std::copy(drawings[i].begin(), drawings[i].end(), out.data() + from + added);
        end = from;
    }
    // Starts from the page's own record count and bounds; each inserted record raises the count,
    // but only text records carry bounds to merge.
    DWORD records = emfGet32(page.data() + 52);
    RECTL bounds = BoundsAt(page.data() + 8);
    for (const auto& drawing : drawings)
        EmfForEachRecord(drawing, [&](size_t offset, DWORD type, DWORD) {
            ++records;
            if (EmfIsText(type))
                bounds = Union(bounds, BoundsAt(drawing.data() + offset + 8));
        });
    Put32(out, 8, static_cast<DWORD>(bounds.left));
    Put32(out, 12, static_cast<DWORD>(bounds.top));
    Put32(out, 16, static_cast<DWORD>(bounds.right));
    Put32(out, 20, static_cast<DWORD>(bounds.bottom));
    // The metafile header stores the total bytes at offset 48 and the record count at 52. Both
    // must match the enlarged data, or a reader would see a damaged or truncated metafile.
    Put32(out, 48, static_cast<DWORD>(out.size()));
    Put32(out, 52, records);
    return out;
}
