/*
 * Turns the GDI calls made on a recording DC into the bytes of an old-style metafile. The
 * constructor reserves the header and sets the window, the state and drawing methods append
 * records to m_out, and Finish adds the closing record and fills in the header. Records are
 * written one at a time between begin and end, which also tracks the largest one for the header.
 * Pens, brushes and fonts are numbered through m_objects, and their creation records must be
 * complete before the record that selects them is begun.
 */
#include "platform/win32/metafile/WmfRecorder.h"

#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/GdiObject.h"
#include "platform/win32/text/FontEngine.h"

#include <algorithm>

namespace zvr::win32 {

namespace {

// Old-format record functions.
constexpr WORD META_EOF = 0x0000;
constexpr WORD META_SAVEDC = 0x001E;
constexpr WORD META_SETBKMODE = 0x0102;
constexpr WORD META_SETROP2 = 0x0104;
constexpr WORD META_SETPOLYFILLMODE = 0x0106;
constexpr WORD META_SETSTRETCHBLTMODE = 0x0107;
constexpr WORD META_RESTOREDC = 0x0127;
constexpr WORD META_SELECTOBJECT = 0x012D;
constexpr WORD META_SETTEXTALIGN = 0x012E;
constexpr WORD META_SETBKCOLOR = 0x0201;
constexpr WORD META_SETTEXTCOLOR = 0x0209;
constexpr WORD META_SETWINDOWORG = 0x020B;
constexpr WORD META_SETWINDOWEXT = 0x020C;
constexpr WORD META_LINETO = 0x0213;
constexpr WORD META_MOVETO = 0x0214;
constexpr WORD META_CREATEPENINDIRECT = 0x02FA;
constexpr WORD META_CREATEFONTINDIRECT = 0x02FB;
constexpr WORD META_CREATEBRUSHINDIRECT = 0x02FC;
constexpr WORD META_POLYGON = 0x0324;
constexpr WORD META_POLYLINE = 0x0325;
constexpr WORD META_EXCLUDECLIPRECT = 0x0415;
constexpr WORD META_INTERSECTCLIPRECT = 0x0416;
constexpr WORD META_ELLIPSE = 0x0418;
constexpr WORD META_RECTANGLE = 0x041B;
constexpr WORD META_SETPIXEL = 0x041F;
constexpr WORD META_ROUNDRECT = 0x061C;
constexpr WORD META_PATBLT = 0x061D;
constexpr WORD META_EXTTEXTOUT = 0x0A32;
constexpr WORD META_STRETCHDIB = 0x0F43;

constexpr size_t kWmfHeaderSize = 18;

// Saturates instead of wrapping: 40000 becomes 32767, where a plain cast would read back as
// -25536.
WORD clamp16(LONG v) {
    return static_cast<WORD>(std::clamp<LONG>(v, -32768, 32767));
}

} // namespace

WmfRecorder::WmfRecorder(const DeviceCapsTable& reference, SIZE window) : m_caps(reference) {
    // Nine zero words keep the header's place, so that every record offset is already final.
    for (size_t i = 0; i < kWmfHeaderSize / 2; ++i)
        m_out.u16(0); // completed by Finish
    simple(META_SETWINDOWORG, {0, 0});
    // Height goes before width, as in the other records that list their parameters in reverse.
    simple(META_SETWINDOWEXT, {window.cy, window.cx});
}

int WmfRecorder::DeviceCaps(int index) const {
    return index >= 0 && index < static_cast<int>(m_caps.size()) ? m_caps[index] : 0;
}

// A record: its size in words, its function, then its parameters in the format's (reversed) order.
size_t WmfRecorder::begin(WORD function) {
    size_t start = m_out.pos();
    m_out.u32(0);
    m_out.u16(function);
    return start;
}

void WmfRecorder::end(size_t start) {
    // Sizes are counted in words, so an odd record gets a zero byte. Every record therefore starts
    // at an even offset.
    if (m_out.pos() % 2 != 0)
        m_out.u8(0);
    // The count includes the size field and the function: a META_LINETO has 4 + 2 + 4 bytes, so 5
    // words.
    DWORD words = static_cast<DWORD>((m_out.pos() - start) / 2);
    m_out.put32(start, words);
    m_maxRecord = std::max(m_maxRecord, words);
}

void WmfRecorder::word(LONG v) {
    m_out.u16(clamp16(v));
}

void WmfRecorder::words(std::initializer_list<LONG> values) {
    for (LONG v : values)
        word(v);
}

// Colours need all 32 bits, so they bypass word, which would clamp them to 16.
void WmfRecorder::color(COLORREF c) {
    m_out.u32(c);
}

void WmfRecorder::simple(WORD function, std::initializer_list<LONG> values) {
    size_t start = begin(function);
    words(values);
    end(start);
}

void WmfRecorder::box(WORD function, const RECT& r) {
    simple(function, {r.bottom, r.right, r.top, r.left});
}

// ---- State

void WmfRecorder::OnSaveDC(DeviceContext&) {
    simple(META_SAVEDC, {});
}
void WmfRecorder::OnRestoreDC(DeviceContext&, int savedDC) {
    simple(META_RESTOREDC, {savedDC < 0 ? savedDC : -1});
}
void WmfRecorder::OnSetBkMode(DeviceContext&, int mode) {
    // The zero fills the record's reserved second word; the other mode records below do the same.
    simple(META_SETBKMODE, {mode, 0});
}
void WmfRecorder::OnSetTextAlign(DeviceContext&, UINT align) {
    simple(META_SETTEXTALIGN, {LONG(align), 0});
}
void WmfRecorder::OnSetROP2(DeviceContext&, int rop2) {
    simple(META_SETROP2, {rop2, 0});
}
void WmfRecorder::OnSetPolyFillMode(DeviceContext&, int mode) {
    simple(META_SETPOLYFILLMODE, {mode, 0});
}
void WmfRecorder::OnSetStretchBltMode(DeviceContext&, int mode) {
    simple(META_SETSTRETCHBLTMODE, {mode, 0});
}
void WmfRecorder::OnMoveTo(DeviceContext&, POINT pt) {
    simple(META_MOVETO, {pt.y, pt.x});
}
void WmfRecorder::OnIntersectClipRect(DeviceContext&, RECT r) {
    box(META_INTERSECTCLIPRECT, r);
}
void WmfRecorder::OnExcludeClipRect(DeviceContext&, RECT r) {
    box(META_EXCLUDECLIPRECT, r);
}

void WmfRecorder::OnSetTextColor(DeviceContext&, COLORREF c) {
    size_t start = begin(META_SETTEXTCOLOR);
    color(c);
    end(start);
}

void WmfRecorder::OnSetBkColor(DeviceContext&, COLORREF c) {
    size_t start = begin(META_SETBKCOLOR);
    color(c);
    end(start);
}

// The old format has no stock objects: every object, stock or not, is created from its
// description, once per distinct description.
WORD WmfRecorder::objectIndex(HGDIOBJ obj) {
    GdiObject* object = GdiObjectTable::Find(obj);
    if (!object)
        return 0xFFFF;
    EmfWriter body;
    WORD function = 0;
    switch (object->Type()) {
    case OBJ_PEN: {
        const LOGPEN& pen = static_cast<Pen*>(object)->Log();
        function = META_CREATEPENINDIRECT;
        body.u16(static_cast<WORD>(pen.lopnStyle));
        body.u16(clamp16(pen.lopnWidth.x));
        // The pen width is stored as a point; its y is not used.
        body.u16(0);
        body.u32(pen.lopnColor);
        break;
    }
    case OBJ_BRUSH: {
        const LOGBRUSH& brush = static_cast<Brush*>(object)->Log();
        // Other styles, such as pattern brushes, become solid in lbColor, and so share one object
        // with a real solid brush of that colour.
        bool plain = brush.lbStyle == BS_SOLID || brush.lbStyle == BS_NULL || brush.lbStyle == BS_HATCHED;
        function = META_CREATEBRUSHINDIRECT;
        body.u16(static_cast<WORD>(plain ? brush.lbStyle : BS_SOLID));
        body.u32(brush.lbColor);
        body.u16(static_cast<WORD>(brush.lbStyle == BS_HATCHED ? brush.lbHatch : 0));
        break;
    }
    case OBJ_FONT: {
        const LOGFONT& lf = static_cast<Font*>(object)->Log();
        function = META_CREATEFONTINDIRECT;
        // The font's body has a fixed length: five words, eight single bytes and the whole face
        // name array.
        for (LONG v : {lf.lfHeight, lf.lfWidth, lf.lfEscapement, lf.lfOrientation, lf.lfWeight})
            body.u16(clamp16(v));
        for (BYTE b : {lf.lfItalic, lf.lfUnderline, lf.lfStrikeOut, lf.lfCharSet, lf.lfOutPrecision,
                       lf.lfClipPrecision, lf.lfQuality, lf.lfPitchAndFamily})
            body.u8(b);
        body.raw(lf.lfFaceName, LF_FACESIZE);
        break;
    }
    default: return 0xFFFF;
    }
    // The function's low byte goes into the key so that objects of different kinds cannot match.
    std::string key(1, static_cast<char>(function & 0xFF));
    key.append(body.bytes().begin(), body.bytes().end());
    // The map's size is taken before the insertion, so the first object gets 0, the next 1. This
    // matches the slots a player assigns, because no record here ever deletes an object.
    auto [it, added] = m_objects.try_emplace(key, static_cast<WORD>(m_objects.size()));
    if (added) {
        size_t start = begin(function);
        m_out.raw(body.bytes().data(), body.bytes().size());
        end(start);
    }
    return it->second;
}

void WmfRecorder::OnSelectObject(DeviceContext&, HGDIOBJ obj) {
    if (WORD index = objectIndex(obj); index != 0xFFFF)
        simple(META_SELECTOBJECT, {index});
}

// ---- Drawing

bool WmfRecorder::LineTo(DeviceContext&, POINT, POINT to) {
    // The start point is not recorded: the record draws from the current position left by the last
    // move or line.
    simple(META_LINETO, {to.y, to.x});
    return true;
}

void WmfRecorder::poly(WORD function, std::span<const POINT> points) {
    // A record's point count is one signed word: longer lines go out in pieces that share their ends.
    constexpr size_t kMost = 0x7FFF;
    // The second condition lets a single point still produce one record. For a polyline of 40000
    // points the first record takes points 0 to 32766, the second starts again at 32766 and takes
    // the remaining 7234.
    for (size_t first = 0; first + 1 < points.size() || (first == 0 && !points.empty());) {
        size_t n = std::min(kMost, points.size() - first);
        size_t start = begin(function);
        word(static_cast<LONG>(n));
        // Points are stored x first, unlike the reversed parameters elsewhere.
        for (size_t i = first; i < first + n; ++i)
            words({points[i].x, points[i].y});
        end(start);
        // A polygon ends after one record, since separate pieces would each be closed and filled
        // on their own.
        if (function == META_POLYGON || first + n == points.size())
            break;
        first += n - 1;
    }
}

bool WmfRecorder::Polyline(DeviceContext&, std::span<const POINT> points) {
    poly(META_POLYLINE, points);
    return true;
}
bool WmfRecorder::Polygon(DeviceContext&, std::span<const POINT> points) {
    poly(META_POLYGON, points);
    return true;
}
bool WmfRecorder::Rectangle(DeviceContext&, RECT r) {
    box(META_RECTANGLE, r);
    return true;
}
bool WmfRecorder::Ellipse(DeviceContext&, RECT r) {
    box(META_ELLIPSE, r);
    return true;
}

bool WmfRecorder::RoundRect(DeviceContext&, RECT r, SIZE corner) {
    simple(META_ROUNDRECT, {corner.cy, corner.cx, r.bottom, r.right, r.top, r.left});
    return true;
}

COLORREF WmfRecorder::SetPixel(DeviceContext&, POINT pt, COLORREF c) {
    size_t start = begin(META_SETPIXEL);
    color(c);
    words({pt.y, pt.x});
    end(start);
    // Nothing is drawn that could be read back, so the requested colour is returned.
    return c;
}

bool WmfRecorder::PatBlt(DeviceContext&, RECT r, DWORD rop) {
    size_t start = begin(META_PATBLT);
    m_out.u32(rop);
    // The record wants height and width, not the far edges.
    words({r.bottom - r.top, r.right - r.left, r.top, r.left});
    end(start);
    return true;
}

// Selects the brush in the recorded stream only; the DC's own selection is untouched.
void WmfRecorder::selectBrush(HGDIOBJ brush) {
    if (WORD index = objectIndex(brush); index != 0xFFFF)
        simple(META_SELECTOBJECT, {index});
}

// Each rectangle of the region painted with the brush, then the DC's own brush again.
bool WmfRecorder::FillRgn(DeviceContext& dc, const Region& deviceRgn, HBRUSH brush) {
    selectBrush(reinterpret_cast<HGDIOBJ>(brush));
    for (const RECT& d : deviceRgn.Rects()) {
        // The region is in device units, while records hold logical ones.
        POINT a = dc.DPtoLP({d.left, d.top}), b = dc.DPtoLP({d.right, d.bottom});
        PatBlt(dc, {a.x, a.y, b.x, b.y}, PATCOPY);
    }
    // Without this, later shapes in the metafile would be filled with the region's brush.
    selectBrush(dc.SelectedBrush().Handle());
    return true;
}

// Text in the single-byte code page: characters beyond it become '?', one advance each. An opaque
// rectangle without text is a solid fill and is kept.
bool WmfRecorder::ExtTextOut(DeviceContext&, const TextCall& call) {
    const std::u32string_view text = call.chars;
    UINT options = call.options & (ETO_OPAQUE | ETO_CLIPPED);
    // Empty text with no opaque rectangle draws nothing, so no record is written.
    if (text.empty() && !(call.rect && (options & ETO_OPAQUE)))
        return true;
    size_t start = begin(META_EXTTEXTOUT);
    words({call.origin.y, call.origin.x, static_cast<LONG>(text.size()), static_cast<LONG>(options)});
    // Here the order is left, top, right, bottom, not the reversed one of box. The rectangle is
    // left out when neither flag is set.
    if (call.rect && options)
        words({call.rect->left, call.rect->top, call.rect->right, call.rect->bottom});
    // One byte per character keeps the string as long as the count written above.
    for (char32_t c : text)
        m_out.u8(c < 0x100 ? static_cast<BYTE>(c) : '?');
    // The advances must start on a word boundary. Three characters take 3 bytes, one zero and
    // three advance words; without a rectangle that makes a record of 24 bytes, or 12 words.
    if (m_out.pos() % 2 != 0)
        m_out.u8(0);
    // A dx array shorter than the text is filled up with zeros, so there is one advance for each
    // character.
    if (!call.dx.empty())
        for (size_t i = 0; i < text.size(); ++i)
            word(i < call.dx.size() ? call.dx[i] : 0);
    end(start);
    return true;
}

bool WmfRecorder::StretchDIBits(DeviceContext&, RECT dest, RECT src, const DibSource& dib, DWORD rop) {
    const BYTE* info = reinterpret_cast<const BYTE*>(dib.info);
    // A header of 12 bytes is the core form, with a 16-bit height at offset 6; the others have a
    // signed 32-bit height at offset 8.
    LONG height = emfGet32(info) == 12 ? emfGet16(info + 6) : emfGetLong(info + 8);
    // A positive height means the rows are stored bottom up, so the source offset is counted from
    // the bottom: with height 100 and src from 10 to 30, ySrc is 70. A top-down bitmap keeps
    // src.top.
    LONG ySrc = height > 0 ? height - src.bottom : src.top;
    size_t start = begin(META_STRETCHDIB);
    m_out.u32(rop);
    words({static_cast<LONG>(dib.usage), src.bottom - src.top, src.right - src.left, ySrc, src.left,
           dest.bottom - dest.top, dest.right - dest.left, dest.top, dest.left});
    // The bits must follow the header and colour table directly, as a reader finds them by the
    // size of what comes before.
    m_out.raw(dib.info, dib.infoSize);
    m_out.raw(dib.bits, dib.bitsSize);
    end(start);
    return true;
}

bool WmfRecorder::SetDIBitsToDevice(DeviceContext& dc, POINT dest, RECT src, const DibSource& dib) {
    // The image covers one device pixel per source pixel, so its far corner is found in device
    // units and turned back into logical ones. At two logical units per pixel, a source 100 wide
    // covers 200 units.
    POINT d = dc.LPtoDP(dest);
    POINT far = dc.DPtoLP({d.x + src.right - src.left, d.y + src.bottom - src.top});
    return StretchDIBits(dc, {dest.x, dest.y, far.x, far.y}, src, dib, SRCCOPY);
}

// Blits from a raster source are not carried into the old format; pattern blits are.
bool WmfRecorder::StretchBlt(DeviceContext& dc, RECT dest, const DeviceContext* src, RECT, DWORD rop) {
    // A blit with a source reports success although it adds no record.
    return src || PatBlt(dc, dest, rop);
}

// Call once, after the last drawing call, since each call appends another EOF record.
std::vector<BYTE> WmfRecorder::Finish() {
    // Written before the header is filled in, so that the total size and the largest record both
    // count it.
    simple(META_EOF, {});
    ArenaBytes& b = m_out.bytes();
    DWORD words = static_cast<DWORD>(b.size() / 2);
    auto put16 = [&](size_t at, WORD v) { b[at] = BYTE(v), b[at + 1] = BYTE(v >> 8); };
    put16(0, 1);      // in memory
    put16(2, 9);      // header words
    put16(4, 0x0300); // version
    // 32-bit values are stored low word first: 0x00012345 words give 0x2345 here and 0x0001 in the
    // next field.
    put16(6, WORD(words));
    put16(8, WORD(words >> 16));
    // The number of object slots a player has to provide, one for each distinct description.
    put16(10, static_cast<WORD>(m_objects.size()));
    put16(12, WORD(m_maxRecord));
    put16(14, WORD(m_maxRecord >> 16));
    put16(16, 0);
    return std::vector<BYTE>(b.begin(), b.end());
}

} // namespace zvr::win32
