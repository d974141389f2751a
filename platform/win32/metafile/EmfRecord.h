// Enhanced-metafile records: type numbers, the structures callers read from enumerated records,
// a little-endian writer and a bounds-checked validator. Records are written field by field, so
// the bytes are those of the public format whatever the host's struct layout is.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/win32/kernel/ByteArena.h"

#include <bit>
#include <cstddef>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using RECTL = RECT;
using POINTL = POINT;
using SIZEL = SIZE;

constexpr DWORD EMR_HEADER = 1;
constexpr DWORD EMR_POLYBEZIER = 2;
constexpr DWORD EMR_POLYGON = 3;
constexpr DWORD EMR_POLYLINE = 4;
constexpr DWORD EMR_POLYBEZIERTO = 5;
constexpr DWORD EMR_POLYLINETO = 6;
constexpr DWORD EMR_POLYPOLYLINE = 7;
constexpr DWORD EMR_POLYPOLYGON = 8;
constexpr DWORD EMR_SETWINDOWEXTEX = 9;
constexpr DWORD EMR_SETWINDOWORGEX = 10;
constexpr DWORD EMR_SETVIEWPORTEXTEX = 11;
constexpr DWORD EMR_SETVIEWPORTORGEX = 12;
constexpr DWORD EMR_SETBRUSHORGEX = 13;
constexpr DWORD EMR_EOF = 14;
constexpr DWORD EMR_SETPIXELV = 15;
constexpr DWORD EMR_SETMAPPERFLAGS = 16;
constexpr DWORD EMR_SETMAPMODE = 17;
constexpr DWORD EMR_SETBKMODE = 18;
constexpr DWORD EMR_SETPOLYFILLMODE = 19;
constexpr DWORD EMR_SETROP2 = 20;
constexpr DWORD EMR_SETSTRETCHBLTMODE = 21;
constexpr DWORD EMR_SETTEXTALIGN = 22;
constexpr DWORD EMR_SETTEXTCOLOR = 24;
constexpr DWORD EMR_SETBKCOLOR = 25;
constexpr DWORD EMR_OFFSETCLIPRGN = 26;
constexpr DWORD EMR_MOVETOEX = 27;
constexpr DWORD EMR_EXCLUDECLIPRECT = 29;
constexpr DWORD EMR_INTERSECTCLIPRECT = 30;
constexpr DWORD EMR_SAVEDC = 33;
constexpr DWORD EMR_RESTOREDC = 34;
constexpr DWORD EMR_SELECTOBJECT = 37;
constexpr DWORD EMR_CREATEPEN = 38;
constexpr DWORD EMR_CREATEBRUSHINDIRECT = 39;
constexpr DWORD EMR_DELETEOBJECT = 40;
constexpr DWORD EMR_ELLIPSE = 42;
constexpr DWORD EMR_RECTANGLE = 43;
constexpr DWORD EMR_ROUNDRECT = 44;
constexpr DWORD EMR_ARC = 45;
constexpr DWORD EMR_SELECTPALETTE = 48;
constexpr DWORD EMR_CREATEPALETTE = 49;
constexpr DWORD EMR_REALIZEPALETTE = 52;
constexpr DWORD EMR_LINETO = 54;
constexpr DWORD EMR_GDICOMMENT = 70;
constexpr DWORD EMR_FILLRGN = 71;
constexpr DWORD EMR_EXTSELECTCLIPRGN = 75;
constexpr DWORD EMR_BITBLT = 76;
constexpr DWORD EMR_STRETCHBLT = 77;
constexpr DWORD EMR_SETDIBITSTODEVICE = 80;
constexpr DWORD EMR_STRETCHDIBITS = 81;
constexpr DWORD EMR_EXTCREATEFONTINDIRECTW = 82;
constexpr DWORD EMR_EXTTEXTOUTA = 83;
constexpr DWORD EMR_EXTTEXTOUTW = 84;
constexpr DWORD EMR_POLYBEZIER16 = 85;
constexpr DWORD EMR_POLYGON16 = 86;
constexpr DWORD EMR_POLYLINE16 = 87;
constexpr DWORD EMR_POLYBEZIERTO16 = 88;
constexpr DWORD EMR_POLYLINETO16 = 89;
constexpr DWORD EMR_POLYPOLYLINE16 = 90;
constexpr DWORD EMR_POLYPOLYGON16 = 91;
constexpr DWORD EMR_EXTCREATEPEN = 95;

// Records of one figure (count at 24, points at 28) and of several (counts at 32, then points).
inline bool EmfIsPoly(DWORD type) {
    return (type >= EMR_POLYBEZIER && type <= EMR_POLYLINETO) ||
           (type >= EMR_POLYBEZIER16 && type <= EMR_POLYLINETO16);
}
inline bool EmfIsPolyPoly(DWORD type) {
    return type == EMR_POLYPOLYLINE || type == EMR_POLYPOLYGON || type == EMR_POLYPOLYLINE16 ||
           type == EMR_POLYPOLYGON16;
}
inline bool EmfIs16Bit(DWORD type) {
    return type >= EMR_POLYBEZIER16 && type <= EMR_POLYPOLYGON16;
}
// Whether a record draws text.
inline bool EmfIsText(DWORD type) {
    return type == EMR_EXTTEXTOUTA || type == EMR_EXTTEXTOUTW;
}

// What playing a record does to a device context: sets state that later records work in, only
// draws, draws a line and leaves the current position at its end, or is a comment. Other records
// (curves and lines drawn from the current position, and those this system never plays) have none of
// these roles.
enum class EmfRole { State, Draws, LineTo, Comment, Other };
EmfRole EmfRoleOf(DWORD type);

constexpr DWORD ENHMETA_SIGNATURE = 0x464D4520; // " EMF"
constexpr DWORD ENHMETA_STOCK_OBJECT = 0x80000000;

// Sizes of the fixed parts, in bytes, as the format defines them.
constexpr DWORD EMF_HEADER_SIZE = 108;    // with both header extensions
constexpr DWORD EMF_HEADER_MIN_SIZE = 88; // the original header
constexpr DWORD EMF_EXTTEXTOUT_SIZE = 76; // record up to the end of its EMRTEXT
constexpr DWORD EMF_LOGFONTW_SIZE = 92;   // LOGFONTW
constexpr DWORD EMF_LOGFONTPANOSE_SIZE = 320;

// Where the fields of the header record stand, in bytes from the record's start; a size's or a
// point's second coordinate follows its first at 4 bytes.
namespace EmfHeaderAt {
constexpr DWORD Type = 0, Size = 4, Bounds = 8, Frame = 24, Signature = 40, Version = 44, Bytes = 48;
constexpr DWORD Records = 52, Handles = 56, Reserved = 58, DescriptionChars = 60, DescriptionOffset = 64;
constexpr DWORD PaletteEntries = 68, DevicePixels = 72, DeviceMillimetres = 80;
constexpr DWORD PixelFormatSize = 88, PixelFormatOffset = 92, OpenGL = 96, Micrometres = 100;
} // namespace EmfHeaderAt

// The header as GetEnhMetaFileHeader hands it out (filled field by field from the bytes).
struct ENHMETAHEADER {
    DWORD iType;
    DWORD nSize;
    RECTL rclBounds;
    RECTL rclFrame;
    DWORD dSignature;
    DWORD nVersion;
    DWORD nBytes;
    DWORD nRecords;
    WORD nHandles;
    WORD sReserved;
    DWORD nDescription;
    DWORD offDescription;
    DWORD nPalEntries;
    SIZEL szlDevice;
    SIZEL szlMillimeters;
    DWORD cbPixelFormat;
    DWORD offPixelFormat;
    DWORD bOpenGL;
    SIZEL szlMicrometers;
};

// Views of enumerated records. Every field is four bytes wide, so on a little-endian host these
// structures match the record bytes exactly; the validator has checked each record's extent.
static_assert(std::endian::native == std::endian::little, "metafile record views need a little-endian host");

struct ENHMETARECORD {
    DWORD iType;
    DWORD nSize;
    DWORD dParm[1];
};
using PENHMETARECORD = ENHMETARECORD*;
using LPENHMETARECORD = ENHMETARECORD*;

struct EMR {
    DWORD iType;
    DWORD nSize;
};

struct EMRTEXT {
    POINTL ptlReference;
    DWORD nChars;
    DWORD offString;
    DWORD fOptions;
    RECTL rcl;
    DWORD offDx;
};

struct EMREXTTEXTOUTW {
    EMR emr;
    RECTL rclBounds;
    DWORD iGraphicsMode;
    FLOAT exScale;
    FLOAT eyScale;
    EMRTEXT emrtext;
};
using EMREXTTEXTOUTA = EMREXTTEXTOUTW;
using PEMREXTTEXTOUTW = EMREXTTEXTOUTW*;

struct EMRGDICOMMENT {
    EMR emr;
    DWORD cbData;
    BYTE Data[1];
};
using PEMRGDICOMMENT = EMRGDICOMMENT*;

static_assert(offsetof(EMREXTTEXTOUTW, emrtext) == 36 && sizeof(EMREXTTEXTOUTW) == EMF_EXTTEXTOUT_SIZE);
static_assert(offsetof(EMRGDICOMMENT, Data) == 12);

struct HANDLETABLE {
    HGDIOBJ objectHandle[1];
};
using LPHANDLETABLE = HANDLETABLE*;

// Little-endian field access on raw record bytes.
inline DWORD emfGet32(const BYTE* p) {
    return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
}
inline LONG emfGetLong(const BYTE* p) {
    return static_cast<LONG>(emfGet32(p));
}
inline WORD emfGet16(const BYTE* p) {
    return WORD(p[0] | p[1] << 8);
}
inline SHORT emfGetShort(const BYTE* p) {
    return static_cast<SHORT>(emfGet16(p));
}
// Little-endian stores; each returns the byte after the field.
inline BYTE* emfPut16(BYTE* p, WORD v) {
    p[0] = BYTE(v);
    p[1] = BYTE(v >> 8);
    return p + 2;
}
inline BYTE* emfPut32(BYTE* p, DWORD v) {
    return emfPut16(emfPut16(p, WORD(v)), WORD(v >> 16));
}
inline FLOAT emfGetFloat(const BYTE* p) {
    return std::bit_cast<FLOAT>(emfGet32(p));
}
inline RECT emfGetRect(const BYTE* p) {
    return {emfGetLong(p), emfGetLong(p + 4), emfGetLong(p + 8), emfGetLong(p + 12)};
}

// Appends records to a byte buffer. begin() opens a record, end() pads it to four bytes and
// writes its size.
class EmfWriter {
public:
    size_t begin(DWORD type);
    void end(size_t start);

    void u8(BYTE v) { raw(&v, 1); }
    void u16(WORD v);
    void u32(DWORD v);
    void i32(LONG v) { u32(static_cast<DWORD>(v)); }
    void f32(FLOAT v) { u32(std::bit_cast<DWORD>(v)); }
    void point(POINT p);
    void size(SIZE s);
    void rect(const RECT& r);
    // Room for n more bytes before the buffer grows again.
    void reserve(size_t n) {
        if (n > bytes_.capacity() - bytes_.size())
            grow(n);
    }
    // n more bytes at the end, zero until the caller writes them.
    BYTE* extend(size_t n) {
        if (n > bytes_.capacity() - bytes_.size())
            grow(n);
        bytes_.resize(bytes_.size() + n);
        return bytes_.data() + bytes_.size() - n;
    }
    void raw(const void* data, size_t n) {
        if (n > 0)
            std::memcpy(extend(n), data, n);
    }
    void zeros(size_t n) { extend(n); }
    // A whole record of fixed size at once: its type and size, then room for `body` bytes (a multiple
    // of four) that the caller fills.
    BYTE* record(DWORD type, size_t body) {
        BYTE* at = extend(8 + body);
        return emfPut32(emfPut32(at, type), static_cast<DWORD>(8 + body));
    }
    void pad4();
    void put32(size_t at, DWORD v);

    size_t pos() const { return bytes_.size(); }
    zvr::win32::ArenaBytes& bytes() { return bytes_; }

private:
    // Room for n more bytes. A page of many records grows to tens of megabytes: in huge pages.
    void grow(size_t n);

    zvr::win32::ArenaBytes bytes_;
};

// Calls visit(offset, type, size) for each record of checked metafile bytes, from the header on.
template <class Visit> void EmfForEachRecord(std::span<const BYTE> bytes, Visit visit) {
    for (size_t at = 0; at + 8 <= bytes.size();) {
        const DWORD size = emfGet32(bytes.data() + at + 4);
        if (size < 8 || size > bytes.size() - at)
            return;
        visit(at, emfGet32(bytes.data() + at), size);
        at += size;
    }
}

// Checks that `size` bytes hold a whole, well-formed enhanced metafile: the header, every record's
// size (at least 8, a multiple of 4, inside the file), the record count and total size the header
// states, the closing EOF record, and the inner counts and offsets of the records that carry them.
// Only a metafile that passes is ever played or enumerated.
bool EmfValidate(const BYTE* data, size_t size);

// The header fields of validated bytes.
ENHMETAHEADER EmfReadHeader(const BYTE* data);

// Text of descriptions and text records: UTF-16 from code points (and back, a lone surrogate
// becoming U+FFFD), and from or to the system's UTF-8 text, which may hold embedded zeros.
std::u16string EmfUtf16(std::u32string_view codes);
std::u32string EmfCodes(const char16_t* text, size_t n);
std::u16string EmfUtf16(const char* text, size_t n);
std::string EmfUtf8(const char16_t* text, size_t n);
std::string EmfUtf8(const BYTE* utf16le, size_t chars);
