/*
 * Builds enhanced-metafile records in a growing byte buffer, and checks, decodes and classifies
 * records held as raw bytes. For writing, begin() opens a record and returns its offset, the put
 * methods append fields, and end() takes that offset back to fill in the size. For reading,
 * EmfValidate checks the header and then walks the records one by one; EmfReadHeader does no
 * checks of its own and relies on that walk having succeeded. The text helpers go through UTF-32
 * code points, so surrogate pairs are joined and split in one place each.
 */
#include "platform/win32/metafile/EmfRecord.h"

#include "platform/win32/text/FontEngine.h"

#include <algorithm>

// Returns an offset, not a pointer, because appending fields may reallocate the buffer before
// end() uses it.
size_t EmfWriter::begin(DWORD type) {
    const size_t start = bytes_.size();
    emfPut32(extend(8), type); // the size follows at end()
    return start;
}

// Pads before measuring, so the stored size covers the padding and is a multiple of 4, as
// EmfValidate demands. A record starting at 100 with 13 bytes written is padded to 116 and stores
// 16.
void EmfWriter::end(size_t start) {
    pad4();
    put32(start + 4, static_cast<DWORD>(bytes_.size() - start));
}

void EmfWriter::u16(WORD v) {
    emfPut16(extend(2), v);
}

void EmfWriter::u32(DWORD v) {
    emfPut32(extend(4), v);
}

void EmfWriter::point(POINT p) {
    emfPut32(emfPut32(extend(8), static_cast<DWORD>(p.x)), static_cast<DWORD>(p.y));
}

void EmfWriter::size(SIZE s) {
    i32(s.cx);
    i32(s.cy);
}

void EmfWriter::rect(const RECT& r) {
    BYTE* at = emfPut32(emfPut32(extend(16), static_cast<DWORD>(r.left)), static_cast<DWORD>(r.top));
    emfPut32(emfPut32(at, static_cast<DWORD>(r.right)), static_cast<DWORD>(r.bottom));
}

// The first operand matters when the capacity is still 0 or when one request exceeds four times
// the capacity.
void EmfWriter::grow(size_t n) {
    // Fourfold: a page of a million records copies a third of itself on the way, not all of it.
    bytes_.reserve(std::max(bytes_.size() + n, 4 * bytes_.capacity()));
}

// Aligns the whole buffer, not the current record; the two agree because each end() leaves the
// next record starting on a multiple of 4.
void EmfWriter::pad4() {
    if (bytes_.size() % 4 != 0)
        extend(4 - bytes_.size() % 4);
}

// Overwrites four bytes that must already exist, lowest byte first whatever the host's byte order.
void EmfWriter::put32(size_t at, DWORD v) {
    for (int i = 0; i < 4; ++i)
        bytes_[at + i] = BYTE(v >> (8 * i));
}

namespace {

// Whether [off, off + len) lies inside a block of `size` bytes; 64-bit so that no sum wraps.
bool fits(std::uint64_t size, std::uint64_t off, std::uint64_t len) {
    // The first test keeps the subtraction from wrapping. With size 100, offset 96 and length 8,
    // only 4 bytes remain, so the range is refused.
    return off <= size && len <= size - off;
}

// The smallest size of each record type this system reads; unknown types need only the 8-byte head.
DWORD minimumSize(DWORD type) {
    // The sizes cover the fixed fields, so once a record passes, those can be read without further
    // checks. A type added here with counts or offsets also needs a case in recordFits.
    switch (type) {
    case EMR_SAVEDC:
    case EMR_REALIZEPALETTE: return 8;
    case EMR_SETMAPPERFLAGS:
    case EMR_SETMAPMODE:
    case EMR_SETBKMODE:
    case EMR_SETPOLYFILLMODE:
    case EMR_SETROP2:
    case EMR_SETSTRETCHBLTMODE:
    case EMR_SETTEXTALIGN:
    case EMR_SETTEXTCOLOR:
    case EMR_SETBKCOLOR:
    case EMR_RESTOREDC:
    case EMR_SELECTOBJECT:
    case EMR_DELETEOBJECT:
    case EMR_SELECTPALETTE:
    case EMR_GDICOMMENT: return 12;
    case EMR_SETWINDOWEXTEX:
    case EMR_SETWINDOWORGEX:
    case EMR_SETVIEWPORTEXTEX:
    case EMR_SETVIEWPORTORGEX:
    case EMR_SETBRUSHORGEX:
    case EMR_OFFSETCLIPRGN:
    case EMR_MOVETOEX:
    case EMR_LINETO:
    case EMR_EXTSELECTCLIPRGN:
    case EMR_CREATEPALETTE: return 16;
    case EMR_EOF:
    case EMR_SETPIXELV: return 20;
    case EMR_EXCLUDECLIPRECT:
    case EMR_INTERSECTCLIPRECT:
    case EMR_CREATEBRUSHINDIRECT:
    case EMR_ELLIPSE:
    case EMR_RECTANGLE: return 24;
    case EMR_CREATEPEN: return 28;
    case EMR_ROUNDRECT:
    case EMR_FILLRGN: return 32;
    case EMR_ARC: return 40;
    case EMR_EXTCREATEPEN: return 52;
    case EMR_SETDIBITSTODEVICE:
    case EMR_EXTTEXTOUTA:
    case EMR_EXTTEXTOUTW: return 76;
    case EMR_STRETCHDIBITS: return 80;
    case EMR_BITBLT: return 100;
    case EMR_STRETCHBLT: return 108;
    case EMR_EXTCREATEFONTINDIRECTW: return 12 + EMF_LOGFONTW_SIZE;
    // Both families start with the 8-byte head and 16 bytes of bounds; then comes one count (28)
    // or two, polygons and points (32).
    default: return EmfIsPoly(type) ? 28 : EmfIsPolyPoly(type) ? 32 : 8;
    }
}

// A bitmap payload: its header and its bits lie inside the record, after the fixed part.
bool payloadFits(const BYTE* r, DWORD size, DWORD fixed, size_t offBmi) {
    // Four DWORDs in a row: offset and size of the bitmap header, then offset and size of the
    // bits. An offset whose size is 0 is not checked and must not be followed.
    DWORD off = emfGet32(r + offBmi), cb = emfGet32(r + offBmi + 4);
    DWORD offBits = emfGet32(r + offBmi + 8), cbBits = emfGet32(r + offBmi + 12);
    if (cb != 0 && (off < fixed || !fits(size, off, cb)))
        return false;
    return cbBits == 0 || (offBits >= fixed && fits(size, offBits, cbBits));
}

// The counts array starts at 32 and the points follow it. Two polygons with 7 points of 4 bytes
// need 8 + 28 bytes after the fixed part, so at least 68 in all.
bool polyPolyFits(const BYTE* r, DWORD size, std::uint64_t pointSize) {
    std::uint64_t polys = emfGet32(r + 24), points = emfGet32(r + 28);
    if (!fits(size, 32, polys * 4 + points * pointSize))
        return false;
    // Reading the counts is in bounds only after the check above. Their sum must equal the stated
    // total, or a reader stepping through the points polygon by polygon would leave the array.
    std::uint64_t total = 0;
    for (std::uint64_t i = 0; i < polys; ++i)
        total += emfGet32(r + 32 + 4 * i);
    return total == points;
}

// A region's byte count (the DWORD at `p`), then its data: the 32-byte header and its rectangles.
bool regionFits(const BYTE* p, DWORD available) {
    // `available` is counted from p, and the data starts 8 bytes on because another DWORD sits
    // between the count and the data.
    DWORD cb = emfGet32(p);
    if (cb < 32 || !fits(available, 8, cb))
        return false;
    // The header's rectangle count is its third DWORD. Two rectangles of 16 bytes need a cb of at
    // least 64.
    return fits(cb, 32, std::uint64_t(emfGet32(p + 8 + 8)) * 16);
}

bool textFits(const BYTE* r, DWORD type, DWORD size) {
    std::uint64_t chars = emfGet32(r + 44), offString = emfGet32(r + 48), options = emfGet32(r + 52);
    std::uint64_t offDx = emfGet32(r + 72);
    std::uint64_t charSize = type == EMR_EXTTEXTOUTW ? 2 : 1;
    // With no characters neither offset is checked, so a reader must test the count before using
    // them.
    if (chars == 0)
        return true;
    if (offString < 8 || !fits(size, offString, chars * charSize))
        return false;
    constexpr DWORD ETO_PDY_FLAG = 0x2000;
    // With this flag each character has two advances, x and y: 10 characters take 80 bytes, not
    // 40. An offDx of 0 means the record carries no advances.
    std::uint64_t dxSize = chars * ((options & ETO_PDY_FLAG) ? 8 : 4);
    return offDx == 0 || (offDx >= 8 && fits(size, offDx, dxSize));
}

bool recordFits(const BYTE* r, DWORD type, DWORD size) {
    // Must come first: the checks below read counts at fixed offsets, and the `size - 24` for
    // regions would wrap on a shorter record.
    if (size < minimumSize(type))
        return false;
    if (EmfIsPoly(type))
        return fits(size, 28, std::uint64_t(emfGet32(r + 24)) * (EmfIs16Bit(type) ? 4 : 8));
    if (EmfIsPolyPoly(type))
        return polyPolyFits(r, size, EmfIs16Bit(type) ? 4 : 8);
    switch (type) {
    case EMR_GDICOMMENT: return fits(size, 12, emfGet32(r + 8));
    // A count of zero is accepted here, as a clip selection may carry no region, while EMR_FILLRGN
    // must have one.
    case EMR_EXTSELECTCLIPRGN: return emfGet32(r + 8) == 0 || regionFits(r + 8, size - 8);
    case EMR_FILLRGN: return regionFits(r + 24, size - 24);
    case EMR_EXTTEXTOUTA:
    case EMR_EXTTEXTOUTW: return textFits(r, type, size);
    case EMR_BITBLT: return payloadFits(r, size, 100, 84);
    case EMR_STRETCHBLT: return payloadFits(r, size, 108, 84);
    case EMR_SETDIBITSTODEVICE:
    case EMR_STRETCHDIBITS: return payloadFits(r, size, minimumSize(type), 48);
    case EMR_EXTCREATEPEN:
        return payloadFits(r, size, 52, 12) && fits(size, 52, std::uint64_t(emfGet32(r + 48)) * 4);
    case EMR_CREATEPALETTE: return fits(size, 16, std::uint64_t(emfGet16(r + 14)) * 4);
    case EMR_EOF: {
        std::uint64_t entries = emfGet32(r + 8), off = emfGet32(r + 12);
        return entries == 0 || (off >= 16 && fits(size, off, entries * 4));
    }
    // Other types pass on their minimum size alone; for an unlisted type that vouches for the
    // 8-byte head and nothing more.
    default: return true;
    }
}

// The header's fixed part ends where its description or pixel format starts: an original
// 88-byte header is followed at once by its description, whatever the record's size.
DWORD fixedHeaderSize(const BYTE* data) {
    // A 108-byte record whose description starts at 88 yields 88, so description text is never
    // taken for the later header fields.
    DWORD size = emfGet32(data + EmfHeaderAt::Size);
    DWORD chars = emfGet32(data + EmfHeaderAt::DescriptionChars),
          offDesc = emfGet32(data + EmfHeaderAt::DescriptionOffset);
    if (chars != 0 && offDesc >= EMF_HEADER_MIN_SIZE)
        size = std::min(size, offDesc);
    // The pixel format fields end at byte 100, so they can be read only if the fixed part reaches
    // that far.
    if (size >= 100) {
        DWORD cbPixel = emfGet32(data + EmfHeaderAt::PixelFormatSize),
              offPixel = emfGet32(data + EmfHeaderAt::PixelFormatOffset);
        if (cbPixel != 0 && offPixel >= EMF_HEADER_MIN_SIZE)
            size = std::min(size, offPixel);
    }
    return size;
}

bool headerFits(const BYTE* data, size_t size) {
    if (size < EMF_HEADER_MIN_SIZE || emfGet32(data) != EMR_HEADER ||
        emfGet32(data + EmfHeaderAt::Signature) != ENHMETA_SIGNATURE)
        return false;
    DWORD headerSize = emfGet32(data + EmfHeaderAt::Size), bytes = emfGet32(data + EmfHeaderAt::Bytes);
    // The buffer may be longer than the metafile's stated length, and the excess is ignored. The
    // description and pixel format must lie inside the header record itself, not just inside the
    // file.
    if (headerSize < EMF_HEADER_MIN_SIZE || headerSize % 4 != 0 || bytes > size || headerSize > bytes)
        return false;
    std::uint64_t chars = emfGet32(data + EmfHeaderAt::DescriptionChars),
                  offDesc = emfGet32(data + EmfHeaderAt::DescriptionOffset);
    if (chars != 0 && (offDesc < EMF_HEADER_MIN_SIZE || !fits(headerSize, offDesc, chars * 2)))
        return false;
    if (fixedHeaderSize(data) >= 100) {
        std::uint64_t cbPixel = emfGet32(data + EmfHeaderAt::PixelFormatSize),
                      offPixel = emfGet32(data + EmfHeaderAt::PixelFormatOffset);
        if (cbPixel != 0 && (offPixel < EMF_HEADER_MIN_SIZE || !fits(headerSize, offPixel, cbPixel)))
            return false;
    }
    return true;
}

} // namespace

bool EmfValidate(const BYTE* data, size_t size) {
    if (data == nullptr || !headerFits(data, size))
        return false;
    const DWORD total = emfGet32(data + EmfHeaderAt::Bytes), expected = emfGet32(data + EmfHeaderAt::Records);
    DWORD records = 0, lastType = 0;
    for (DWORD at = 0; at < total;) {
        // Fewer than 8 bytes cannot hold a type and a size, and reading them would run past the
        // stated length.
        if (total - at < 8)
            return false;
        const BYTE* r = data + at;
        DWORD type = emfGet32(r), recordSize = emfGet32(r + 4);
        // The lower limit guarantees progress, and the upper one keeps `at` from passing `total`
        // or wrapping.
        if (recordSize < 8 || recordSize % 4 != 0 || recordSize > total - at)
            return false;
        // Nothing may follow the end record, and a header may stand only at the start.
        if (lastType == EMR_EOF || (at != 0 && type == EMR_HEADER))
            return false;
        // The header is skipped because headerFits has already checked it.
        if (at != 0 && !recordFits(r, type, recordSize))
            return false;
        lastType = type;
        at += recordSize;
        ++records;
    }
    // The count includes the header and the end record: a metafile with one drawing record states
    // 3.
    return lastType == EMR_EOF && records == expected;
}

ENHMETAHEADER EmfReadHeader(const BYTE* d) {
    ENHMETAHEADER h{};
    h.iType = emfGet32(d + EmfHeaderAt::Type);
    h.nSize = emfGet32(d + EmfHeaderAt::Size);
    h.rclBounds = emfGetRect(d + EmfHeaderAt::Bounds);
    h.rclFrame = emfGetRect(d + EmfHeaderAt::Frame);
    h.dSignature = emfGet32(d + EmfHeaderAt::Signature);
    h.nVersion = emfGet32(d + EmfHeaderAt::Version);
    h.nBytes = emfGet32(d + EmfHeaderAt::Bytes);
    h.nRecords = emfGet32(d + EmfHeaderAt::Records);
    h.nHandles = emfGet16(d + EmfHeaderAt::Handles);
    h.sReserved = emfGet16(d + EmfHeaderAt::Reserved);
    h.nDescription = emfGet32(d + EmfHeaderAt::DescriptionChars);
    h.offDescription = emfGet32(d + EmfHeaderAt::DescriptionOffset);
    h.nPalEntries = emfGet32(d + EmfHeaderAt::PaletteEntries);
    h.szlDevice = {emfGetLong(d + EmfHeaderAt::DevicePixels), emfGetLong(d + EmfHeaderAt::DevicePixels + 4)};
    h.szlMillimeters = {emfGetLong(d + EmfHeaderAt::DeviceMillimetres),
                        emfGetLong(d + EmfHeaderAt::DeviceMillimetres + 4)};
    // Fields beyond the fixed part keep the zeros from the initialiser, so a short header reads as
    // having no pixel format and no micrometre size.
    const DWORD fixed = fixedHeaderSize(d);
    if (fixed >= 100) {
        h.cbPixelFormat = emfGet32(d + EmfHeaderAt::PixelFormatSize);
        h.offPixelFormat = emfGet32(d + EmfHeaderAt::PixelFormatOffset);
        h.bOpenGL = emfGet32(d + EmfHeaderAt::OpenGL);
    }
    if (fixed >= 108)
        h.szlMicrometers = {emfGetLong(d + EmfHeaderAt::Micrometres),
                            emfGetLong(d + EmfHeaderAt::Micrometres + 4)};
    return h;
}

std::u16string EmfUtf16(std::u32string_view codes) {
    std::u16string out;
    out.reserve(codes.size());
    for (char32_t c : codes) {
        // U+1F600 less 0x10000 is 0xF600; its top bits give 0xD83D and its low ten bits give
        // 0xDE00.
        if (c >= 0x10000 && c <= 0x10FFFF) {
            out.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            // Values above 0x10FFFF have no UTF-16 form and become the replacement character.
            out.push_back(c > 0xFFFF ? u'\uFFFD' : char16_t(c));
        }
    }
    return out;
}

std::u32string EmfCodes(const char16_t* text, size_t n) {
    std::u32string out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        char32_t c = text[i];
        bool high = c >= 0xD800 && c < 0xDC00;
        // The bound is tested before looking ahead, so a high surrogate at the very end counts as
        // lone. A matched pair consumes both units through the `++i` below.
        if (high && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            out.push_back(0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00));
        else
            out.push_back(c >= 0xD800 && c < 0xE000 ? U'\uFFFD' : c); // a lone surrogate
    }
    return out;
}

std::u16string EmfUtf16(const char* text, size_t n) {
    return EmfUtf16(zvr::win32::DecodeText(std::string_view(text, n)));
}

std::string EmfUtf8(const char16_t* text, size_t n) {
    return zvr::win32::EncodeText(EmfCodes(text, n));
}

// `chars` counts 16-bit units, so twice as many bytes must be readable. Units are fetched one at a
// time instead of casting the pointer, which may not be aligned for char16_t.
std::string EmfUtf8(const BYTE* utf16le, size_t chars) {
    std::u16string wide(chars, u'\0');
    for (size_t i = 0; i < chars; ++i)
        wide[i] = char16_t(emfGet16(utf16le + 2 * i));
    return EmfUtf8(wide.data(), wide.size());
}

// LineTo has a role of its own because it both draws and moves the current position, which later
// records start from. A type without a case here falls to Other, even if minimumSize knows it.
EmfRole EmfRoleOf(DWORD type) {
    switch (type) {
    case EMR_SETMAPMODE:
    case EMR_SETWINDOWEXTEX:
    case EMR_SETWINDOWORGEX:
    case EMR_SETVIEWPORTEXTEX:
    case EMR_SETVIEWPORTORGEX:
    case EMR_SAVEDC:
    case EMR_RESTOREDC:
    case EMR_SETBKMODE:
    case EMR_SETPOLYFILLMODE:
    case EMR_SETROP2:
    case EMR_SETSTRETCHBLTMODE:
    case EMR_SETTEXTALIGN:
    case EMR_SETTEXTCOLOR:
    case EMR_SETBKCOLOR:
    case EMR_MOVETOEX:
    case EMR_CREATEPEN:
    case EMR_EXTCREATEPEN:
    case EMR_CREATEBRUSHINDIRECT:
    case EMR_EXTCREATEFONTINDIRECTW:
    case EMR_CREATEPALETTE:
    case EMR_SELECTOBJECT:
    case EMR_SELECTPALETTE:
    case EMR_DELETEOBJECT:
    case EMR_REALIZEPALETTE:
    case EMR_INTERSECTCLIPRECT:
    case EMR_EXCLUDECLIPRECT:
    case EMR_EXTSELECTCLIPRGN: return EmfRole::State;
    case EMR_POLYBEZIER:
    case EMR_POLYGON:
    case EMR_POLYLINE:
    case EMR_POLYPOLYLINE:
    case EMR_POLYPOLYGON:
    case EMR_POLYBEZIER16:
    case EMR_POLYGON16:
    case EMR_POLYLINE16:
    case EMR_POLYPOLYLINE16:
    case EMR_POLYPOLYGON16:
    case EMR_SETPIXELV:
    case EMR_RECTANGLE:
    case EMR_ELLIPSE:
    case EMR_ROUNDRECT:
    case EMR_FILLRGN:
    case EMR_EXTTEXTOUTA:
    case EMR_EXTTEXTOUTW:
    case EMR_BITBLT:
    case EMR_STRETCHBLT:
    case EMR_STRETCHDIBITS:
    case EMR_SETDIBITSTODEVICE: return EmfRole::Draws;
    case EMR_LINETO: return EmfRole::LineTo;
    case EMR_GDICOMMENT: return EmfRole::Comment;
    default: return EmfRole::Other;
    }
}
