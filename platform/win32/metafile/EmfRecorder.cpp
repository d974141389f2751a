#include "platform/win32/metafile/EmfRecorder.h"

#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/GdiObject.h"
#include "platform/win32/gdi/Region.h"
#include "platform/win32/text/FontEngine.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstring>
#include <limits>

namespace zvr::win32 {

namespace {

constexpr DWORD GM_COMPATIBLE = 1;
constexpr DWORD kHeaderSize = EMF_HEADER_SIZE;
constexpr size_t kFirstCapacity = size_t{64} << 10; // bytes
// Records held in memory before a metafile recorded for a file spills them.
constexpr size_t kSpillBytes = size_t{4} << 20;

// The smallest rectangle holding both inclusive bounds.
RECT enclosing(const RECT& a, const RECT& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

bool fitsShort(LONG v) {
    return v >= std::numeric_limits<SHORT>::min() && v <= std::numeric_limits<SHORT>::max();
}

// A hairline (a solid pen of width 0, or one thinner than a device pixel, which the device draws a
// pixel wide as it draws width 0) or a dashed or dotted pen no wider than a pixel.
bool isThinStyled(const DeviceContext& dc, const LOGPEN& pen) {
    if (pen.lopnStyle == PS_SOLID)
        return std::abs(pen.lopnWidth.x * dc.ScaleX()) < 1;
    return pen.lopnStyle >= PS_DASH && pen.lopnStyle <= PS_DASHDOTDOT && pen.lopnWidth.x <= 1;
}

// Lines of a solid pen drawn one after another look the same as one polyline; styled ones do not,
// as their dashes start again with each line.
bool joinsLines(const Pen& pen) {
    return pen.Style() == PS_SOLID || pen.Style() == PS_INSIDEFRAME || pen.Style() == PS_NULL;
}

// A thin pen as a geometric pen as wide as a pixel of the 96 dpi screen it is made for: readers
// that size a dash pattern by the pen's width then draw it about as a printer does, readers that
// draw a width of 0 as nothing still show a hairline, and players take it back as the thin pen.
void thinStyledPen(EmfWriter& w, const DeviceContext& dc, const LOGPEN& pen) {
    const double devicePixels = std::max(dc.Caps(LOGPIXELSX), 1) / 96.0;
    const double pixel = std::min(devicePixels / std::max(std::abs(dc.ScaleX()), 1e-9), 1e9);
    w.zeros(16); // no brush bitmap
    w.u32(PS_GEOMETRIC | PS_ENDCAP_FLAT | pen.lopnStyle);
    w.u32(static_cast<DWORD>(std::max(1.0, std::round(pixel))));
    w.u32(BS_SOLID);
    w.u32(pen.lopnColor);
    w.u32(0); // no hatch
    w.u32(0); // no style entries
}

// The body of the record that creates an object (everything after the table index), or empty
// for objects a metafile does not hold. Thin styled pens depend on the mapping in force.
std::string creationBody(const DeviceContext& dc, HGDIOBJ obj, DWORD& type) {
    EmfWriter w;
    GdiObject* object = GdiObjectTable::Find(obj);
    switch (object ? object->Type() : 0) {
    case OBJ_PEN: {
        const LOGPEN& pen = static_cast<Pen*>(object)->Log();
        if (isThinStyled(dc, pen)) {
            type = EMR_EXTCREATEPEN;
            thinStyledPen(w, dc, pen);
            break;
        }
        type = EMR_CREATEPEN;
        w.u32(pen.lopnStyle);
        w.point(pen.lopnWidth);
        w.u32(pen.lopnColor);
        break;
    }
    case OBJ_BRUSH: {
        const LOGBRUSH& brush = static_cast<Brush*>(object)->Log();
        type = EMR_CREATEBRUSHINDIRECT;
        // Pattern brushes go out as solid brushes of their colour; a metafile keeps no bitmaps of ours.
        bool plain = brush.lbStyle == BS_SOLID || brush.lbStyle == BS_NULL || brush.lbStyle == BS_HATCHED;
        w.u32(plain ? brush.lbStyle : BS_SOLID);
        w.u32(brush.lbColor);
        w.u32(brush.lbStyle == BS_HATCHED ? static_cast<DWORD>(brush.lbHatch) : 0);
        break;
    }
    case OBJ_FONT: {
        const LOGFONT& lf = static_cast<Font*>(object)->Log();
        type = EMR_EXTCREATEFONTINDIRECTW;
        w.i32(lf.lfHeight);
        w.i32(lf.lfWidth);
        w.i32(lf.lfEscapement);
        w.i32(lf.lfOrientation);
        w.i32(lf.lfWeight);
        for (BYTE b : {lf.lfItalic, lf.lfUnderline, lf.lfStrikeOut, lf.lfCharSet, lf.lfOutPrecision,
                       lf.lfClipPrecision, lf.lfQuality, lf.lfPitchAndFamily})
            w.u8(b);
        size_t faceLength = std::find(lf.lfFaceName, lf.lfFaceName + LF_FACESIZE, '\0') - lf.lfFaceName;
        std::u16string face = EmfUtf16(lf.lfFaceName, faceLength);
        face.resize(LF_FACESIZE - 1);
        for (int i = 0; i < LF_FACESIZE; ++i)
            w.u16(i < LF_FACESIZE - 1 ? face[i] : 0);
        // The rest of the panose form stays zero, which every reader takes as "not given".
        w.zeros(EMF_LOGFONTPANOSE_SIZE - EMF_LOGFONTW_SIZE);
        break;
    }
    case OBJ_PAL: {
        const std::vector<PALETTEENTRY>& entries = static_cast<Palette*>(object)->Entries();
        type = EMR_CREATEPALETTE;
        w.u16(0x300);
        w.u16(static_cast<WORD>(entries.size()));
        for (const PALETTEENTRY& e : entries)
            for (BYTE b : {e.peRed, e.peGreen, e.peBlue, e.peFlags})
                w.u8(b);
        break;
    }
    default: return {};
    }
    return std::string(w.bytes().begin(), w.bytes().end());
}

// Every field a font's creation record is made from, the face name up to its end.
std::array<LONG, 16> fontKey(const LOGFONT& lf) {
    std::array<LONG, 16> key{lf.lfHeight, lf.lfWidth, lf.lfEscapement, lf.lfOrientation, lf.lfWeight};
    const BYTE flags[8] = {lf.lfItalic,       lf.lfUnderline,     lf.lfStrikeOut, lf.lfCharSet,
                           lf.lfOutPrecision, lf.lfClipPrecision, lf.lfQuality,   lf.lfPitchAndFamily};
    std::array<BYTE, 8 + LF_FACESIZE> bytes{};
    std::copy(flags, flags + 8, bytes.begin());
    const size_t faceLength = std::find(lf.lfFaceName, lf.lfFaceName + LF_FACESIZE, '\0') - lf.lfFaceName;
    std::copy(lf.lfFaceName, lf.lfFaceName + faceLength, bytes.begin() + 8);
    static_assert(5 * sizeof(LONG) + sizeof(bytes) <= sizeof(key));
    std::memcpy(key.data() + 5, bytes.data(), bytes.size());
    return key;
}

int stockIndex(HGDIOBJ obj) {
    GdiObject* object = GdiObjectTable::Find(obj);
    if (!object || !object->IsStock())
        return -1;
    for (int i = WHITE_BRUSH; i <= DEFAULT_GUI_FONT; ++i)
        if (GdiObjectTable::Stock(i) == obj)
            return i;
    return -1;
}

} // namespace

EmfRecorder::EmfRecorder(const DeviceCapsTable& reference, const RECT* frame, std::u16string description)
    : m_caps(reference), m_hasFrame(frame != nullptr), m_frame(frame ? *frame : RECT{}) {
    // Room for a page of a table report at once: growing by doubling from a few bytes copies
    // the page over and over into fresh memory.
    m_out.reserve(kFirstCapacity);
    size_t start = m_out.begin(EMR_HEADER);
    m_out.zeros(kHeaderSize - 8); // completed by Finish
    for (char16_t c : description)
        m_out.u16(c);
    closeRecord(start);
    m_out.put32(EmfHeaderAt::DescriptionChars, static_cast<DWORD>(description.size()));
    m_out.put32(EmfHeaderAt::DescriptionOffset, description.empty() ? 0 : kHeaderSize);
    m_headerSize = m_out.pos();
}

void EmfRecorder::SpillRecords() {
    m_spill = std::make_unique<ScratchFile>();
    if (m_spill->Error() != 0)
        m_spill.reset();
}

void EmfRecorder::spillIfLarge() {
    if (!m_spill || m_spill->Error() != 0 || m_out.pos() - m_headerSize < kSpillBytes)
        return;
    ArenaBytes& bytes = m_out.bytes();
    const std::string_view records(reinterpret_cast<const char*>(bytes.data() + m_headerSize),
                                   bytes.size() - m_headerSize);
    // A file that cannot take them leaves them, and those to come, in memory: the file keeps
    // what it took before. (Records this many are written out at once.)
    if (!m_spill->Write(records))
        return;
    m_spilled += records.size();
    bytes.resize(m_headerSize);
}

// The size of a reference pixel in 0.01 mm, from the device's resolution (its size in whole
// millimetres is rounded).
double EmfRecorder::hundredthsPerPixel(bool horizontal) const {
    int dpi = DeviceCaps(horizontal ? LOGPIXELSX : LOGPIXELSY);
    if (dpi > 0)
        return 2540.0 / dpi;
    int mm = DeviceCaps(horizontal ? HORZSIZE : VERTSIZE),
        pixels = DeviceCaps(horizontal ? HORZRES : VERTRES);
    return mm * 100.0 / std::max(1, pixels);
}

int EmfRecorder::DeviceCaps(int index) const {
    return index >= 0 && index < static_cast<int>(m_caps.size()) ? m_caps[index] : 0;
}

void EmfRecorder::closeRecord(size_t start) {
    m_out.end(start);
    ++m_records;
}

size_t EmfRecorder::beginRecord(DWORD type) {
    spillIfLarge();
    flushLineRun();
    return m_out.begin(type);
}

BYTE* EmfRecorder::fixedRecord(DWORD type, size_t body) {
    spillIfLarge();
    flushLineRun();
    ++m_records;
    return m_out.record(type, body);
}

void EmfRecorder::simple(DWORD type, DWORD value) {
    emfPut32(fixedRecord(type, 4), value);
}

void EmfRecorder::pointRecord(DWORD type, POINT p) {
    emfPut32(emfPut32(fixedRecord(type, 8), static_cast<DWORD>(p.x)), static_cast<DWORD>(p.y));
}

void EmfRecorder::sizeRecord(DWORD type, SIZE s) {
    emfPut32(emfPut32(fixedRecord(type, 8), static_cast<DWORD>(s.cx)), static_cast<DWORD>(s.cy));
}

void EmfRecorder::rectRecord(DWORD type, const RECT& r) {
    BYTE* at =
        emfPut32(emfPut32(fixedRecord(type, 16), static_cast<DWORD>(r.left)), static_cast<DWORD>(r.top));
    emfPut32(emfPut32(at, static_cast<DWORD>(r.right)), static_cast<DWORD>(r.bottom));
}

// ---- Mapping

namespace {

// Texts placed by their bottom are written on their baseline: readers guess the descent of a
// font below its baseline differently, while the baseline is where every reader puts it.
bool alignsOnBottom(UINT align) {
    return (align & TA_BASELINE) == TA_BOTTOM && !(align & TA_UPDATECP);
}

LONG Negated(LONG v) {
    return v == std::numeric_limits<LONG>::min() ? std::numeric_limits<LONG>::max() : -v;
}

LONG Magnitude(LONG v) {
    return v < 0 ? Negated(v) : v;
}

} // namespace

EmfRecorder::Mapping EmfRecorder::Normalised(const DeviceContext& dc) {
    const DeviceContext::State& s = dc.Current();
    Mapping m;
    m.flipX = (s.windowExt.cx < 0) != (s.viewportExt.cx < 0);
    m.flipY = (s.windowExt.cy < 0) != (s.viewportExt.cy < 0);
    m.windowExtX = Magnitude(s.windowExt.cx), m.windowExtY = Magnitude(s.windowExt.cy);
    m.viewportExtX = Magnitude(s.viewportExt.cx), m.viewportExtY = Magnitude(s.viewportExt.cy);
    m.windowOrgX = m.flipX ? Negated(s.windowOrg.x) : s.windowOrg.x;
    m.windowOrgY = m.flipY ? Negated(s.windowOrg.y) : s.windowOrg.y;
    m.viewportOrgX = s.viewportOrg.x, m.viewportOrgY = s.viewportOrg.y;
    return m;
}

void EmfRecorder::syncMapping(const DeviceContext& dc) {
    // Most records come under the mapping the last one had: the DC's own fields tell at once.
    const DeviceContext::State& s = dc.Current();
    const std::array<LONG, 8> from{s.windowOrg.x,  s.windowOrg.y,  s.viewportOrg.x,  s.viewportOrg.y,
                                   s.windowExt.cx, s.windowExt.cy, s.viewportExt.cx, s.viewportExt.cy};
    if (m_syncedFrom == from)
        return;
    m_syncedFrom = from;
    Mapping m = Normalised(dc);
    if (m == m_mapping)
        return;
    if (!(m_dcPen & ENHMETA_STOCK_OBJECT))
        selectPen(); // a waiting pen of ours is made under the mapping it was selected in
    m_mapping = m;
    simple(EMR_SETMAPMODE, MM_ANISOTROPIC);
    sizeRecord(EMR_SETWINDOWEXTEX, {m.windowExtX, m.windowExtY});
    sizeRecord(EMR_SETVIEWPORTEXTEX, {m.viewportExtX, m.viewportExtY});
    pointRecord(EMR_SETWINDOWORGEX, {m.windowOrgX, m.windowOrgY});
    pointRecord(EMR_SETVIEWPORTORGEX, {m.viewportOrgX, m.viewportOrgY});
}

POINT EmfRecorder::out(POINT p) const {
    return {m_mapping.flipX ? Negated(p.x) : p.x, m_mapping.flipY ? Negated(p.y) : p.y};
}

// Corner by corner, so a rectangle runs the way it runs on the device.
RECT EmfRecorder::out(const RECT& r) const {
    POINT a = out(POINT{r.left, r.top}), b = out(POINT{r.right, r.bottom});
    return {a.x, a.y, b.x, b.y};
}

// ---- State

void EmfRecorder::OnSetTextColor(DeviceContext&, COLORREF color) {
    simple(EMR_SETTEXTCOLOR, color);
}
void EmfRecorder::OnSetBkColor(DeviceContext&, COLORREF color) {
    simple(EMR_SETBKCOLOR, color);
}
void EmfRecorder::OnSetBkMode(DeviceContext&, int mode) {
    simple(EMR_SETBKMODE, mode);
}
void EmfRecorder::OnSetTextAlign(DeviceContext&, UINT align) {
    simple(EMR_SETTEXTALIGN, alignsOnBottom(align) ? (align & ~TA_BASELINE) | TA_BASELINE : align);
}
void EmfRecorder::OnSetROP2(DeviceContext&, int rop2) {
    simple(EMR_SETROP2, rop2);
}
void EmfRecorder::OnSetPolyFillMode(DeviceContext&, int mode) {
    simple(EMR_SETPOLYFILLMODE, mode);
}
void EmfRecorder::OnSetStretchBltMode(DeviceContext&, int mode) {
    simple(EMR_SETSTRETCHBLTMODE, mode);
}
void EmfRecorder::OnSetBrushOrg(DeviceContext&, POINT org) {
    pointRecord(EMR_SETBRUSHORGEX, org);
}
// Lines carry their own start, so a move is written only before a record that starts at the
// current position.
void EmfRecorder::OnMoveTo(DeviceContext&, POINT) {
    m_positionWritten = false;
}

void EmfRecorder::writePosition(DeviceContext& dc, POINT position) {
    if (m_positionWritten)
        return;
    syncMapping(dc);
    pointRecord(EMR_MOVETOEX, out(position));
    m_positionWritten = true;
}
void EmfRecorder::OnIntersectClipRect(DeviceContext& dc, RECT r) {
    syncMapping(dc);
    rectRecord(EMR_INTERSECTCLIPRECT, out(r));
}
void EmfRecorder::OnExcludeClipRect(DeviceContext& dc, RECT r) {
    syncMapping(dc);
    rectRecord(EMR_EXCLUDECLIPRECT, out(r));
}
void EmfRecorder::OnRealizePalette(DeviceContext&) {
    closeRecord(beginRecord(EMR_REALIZEPALETTE));
}

void EmfRecorder::OnSaveDC(DeviceContext&) {
    closeRecord(beginRecord(EMR_SAVEDC));
    ++m_saveDepth;
    m_saved.push_back({m_mapping, m_dcPen, m_readerPen});
}

// The format knows only relative levels: an absolute level n becomes the distance to it.
void EmfRecorder::OnRestoreDC(DeviceContext&, int savedDC) {
    int relative = savedDC < 0 ? savedDC : savedDC - m_saveDepth - 1;
    if (relative >= 0 || -relative > m_saveDepth)
        return;
    simple(EMR_RESTOREDC, static_cast<DWORD>(relative));
    m_saveDepth += relative;
    m_mapping = m_saved[m_saveDepth].mapping;
    m_dcPen = m_saved[m_saveDepth].dcPen;
    m_readerPen = m_saved[m_saveDepth].readerPen;
    m_saved.resize(m_saveDepth);
    m_syncedFrom.reset();
    m_positionWritten = false; // the reader's position may differ from the DC's
}

// Each distinct object description is created once and then selected by its index, so a report
// that makes the same pen for every line still writes one pen.
DWORD EmfRecorder::objectIndex(const DeviceContext& dc, HGDIOBJ obj) {
    if (int stock = stockIndex(obj); stock >= 0)
        return ENHMETA_STOCK_OBJECT | static_cast<DWORD>(stock);
    // A plain pen's or a font's record holds its description alone, so one made again is known by that.
    const Pen* pen = GdiObjectTable::FindAs<Pen>(obj);
    const bool plainPen = pen && !isThinStyled(dc, pen->Log());
    const PenKey penKey = plainPen ? PenKey{static_cast<LONG>(pen->Log().lopnStyle), pen->Log().lopnWidth.x,
                                            pen->Log().lopnWidth.y, static_cast<LONG>(pen->Log().lopnColor)}
                                   : PenKey{};
    if (plainPen)
        if (auto known = m_plainPens.find(penKey); known != m_plainPens.end())
            return known->second;
    const Font* font = plainPen ? nullptr : GdiObjectTable::FindAs<Font>(obj);
    const FontKey key = font ? fontKey(font->Log()) : FontKey{};
    if (font)
        if (auto known = m_fonts.find(key); known != m_fonts.end())
            return known->second;
    DWORD type = 0;
    std::string body = creationBody(dc, obj, type);
    if (body.empty())
        return 0;
    body.insert(body.begin(), static_cast<char>(type));
    auto [it, added] = m_objects.try_emplace(body, static_cast<DWORD>(m_objects.size() + 1));
    if (added) {
        size_t start = beginRecord(type);
        m_out.u32(it->second);
        m_out.raw(body.data() + 1, body.size() - 1);
        closeRecord(start);
    }
    if (plainPen)
        m_plainPens.emplace(penKey, it->second);
    if (font)
        m_fonts.emplace(key, it->second);
    return it->second;
}

// Players make pens and fonts for the mapping in force when they are selected. A pen is
// selected in the reader only before something is drawn with it: code that selects a pen for
// each line and puts the old one back then leaves the lines of one pen connected.
void EmfRecorder::OnSelectObject(DeviceContext& dc, HGDIOBJ obj) {
    syncMapping(dc);
    const DWORD index = objectIndex(dc, obj);
    if (index == 0)
        return;
    if (GdiObjectTable::FindAs<Pen>(obj))
        m_dcPen = index;
    else
        simple(EMR_SELECTOBJECT, index);
}

void EmfRecorder::OnSelectPalette(DeviceContext& dc, HPALETTE palette) {
    if (DWORD index = objectIndex(dc, reinterpret_cast<HGDIOBJ>(palette)); index != 0)
        simple(EMR_SELECTPALETTE, index);
}

// Region data: the 32-byte header, then the rectangles, in device units.
void EmfRecorder::regionData(const Region* rgn) {
    const std::vector<RECT> none;
    const std::vector<RECT>& rects = rgn ? rgn->Rects() : none;
    RECT box = rgn ? rgn->Box() : RECT{};
    m_out.u32(32);
    m_out.u32(1); // RDH_RECTANGLES
    m_out.u32(static_cast<DWORD>(rects.size()));
    m_out.u32(static_cast<DWORD>(rects.size() * 16));
    m_out.rect(box);
    for (const RECT& r : rects)
        m_out.rect(r);
}

void EmfRecorder::OnSelectClipRgn(DeviceContext&, const Region* rgn) {
    size_t start = beginRecord(EMR_EXTSELECTCLIPRGN);
    m_out.u32(rgn ? static_cast<DWORD>(32 + rgn->Rects().size() * 16) : 0);
    m_out.u32(RGN_COPY);
    if (rgn)
        regionData(rgn);
    closeRecord(start);
}

// ---- Bounds

RECT EmfRecorder::toDevice(DeviceContext& dc, POINT a, POINT b) const {
    return NormalizedRect(dc.LPtoDP(RECT{a.x, a.y, b.x, b.y}));
}

// The device box of a figure, widened by half a geometric pen; exclusive figures lose their
// right and bottom edge as GDI draws them.
RECT EmfRecorder::shapeBounds(DeviceContext& dc, POINT a, POINT b, bool exclusive) const {
    RECT r = toDevice(dc, a, b);
    if (exclusive) {
        r.right = std::max(r.left, r.right - 1);
        r.bottom = std::max(r.top, r.bottom - 1);
    }
    const Pen& pen = dc.SelectedPen();
    if (pen.Style() != PS_NULL && pen.Log().lopnWidth.x > 1) {
        LONG half = static_cast<LONG>(std::ceil(dc.WidthToDevice(pen.Log().lopnWidth.x) / 2));
        r = {r.left - half, r.top - half, r.right + half, r.bottom + half};
    }
    return r;
}

void EmfRecorder::addBounds(const RECT& r) {
    if (!m_hasBounds) {
        m_bounds = r;
        m_hasBounds = true;
        return;
    }
    m_bounds = enclosing(m_bounds, r);
}

// ---- Drawing

// A line that goes on from where the last one ended joins its run, written as one polyline
// when another record comes; other readers draw such runs whole, where some keep only the
// first line of a move and its line-tos.
bool EmfRecorder::LineTo(DeviceContext& dc, POINT from, POINT to) {
    const RECT bounds = shapeBounds(dc, from, to, false);
    addBounds(bounds);
    syncMapping(dc);
    selectPen();
    if (!joinsLines(dc.SelectedPen())) {
        writePosition(dc, from);
        pointRecord(EMR_LINETO, out(to));
        return true;
    }
    const POINT start = out(from), end = out(to);
    if (m_lineRun.empty() || m_lineRun.back().x != start.x || m_lineRun.back().y != start.y) {
        flushLineRun();
        m_lineRun.push_back(start);
        m_lineRunBounds = bounds;
    }
    m_lineRun.push_back(end);
    m_lineRunBounds = enclosing(m_lineRunBounds, bounds);
    m_positionWritten = false;
    return true;
}

void EmfRecorder::flushLineRun() {
    if (m_lineRun.empty())
        return;
    writePoly(EMR_POLYLINE, EMR_POLYLINE16, m_lineRunBounds, m_lineRun);
    m_lineRun.clear();
}

void EmfRecorder::polyRecord(DeviceContext& dc, DWORD type32, DWORD type16, std::span<const POINT> points) {
    if (points.empty())
        return;
    POINT lo = points[0], hi = points[0];
    for (const POINT& p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    RECT bounds = shapeBounds(dc, lo, hi, false);
    addBounds(bounds);
    syncMapping(dc);
    selectPen();
    flushLineRun();
    std::vector<POINT>& written = m_polyPoints;
    written.resize(points.size());
    std::transform(points.begin(), points.end(), written.begin(), [this](POINT p) { return out(p); });
    writePoly(type32, type16, bounds, written);
}

// The 16-bit form whenever every coordinate fits, as GDI writes it.
void EmfRecorder::writePoly(DWORD type32, DWORD type16, const RECT& bounds, std::span<const POINT> points) {
    const bool small = std::all_of(points.begin(), points.end(),
                                   [](const POINT& p) { return fitsShort(p.x) && fitsShort(p.y); });
    size_t start = m_out.begin(small ? type16 : type32);
    m_out.rect(bounds);
    m_out.u32(static_cast<DWORD>(points.size()));
    BYTE* at = m_out.extend(points.size() * (small ? 4 : 8));
    for (const POINT& p : points) {
        if (small) {
            at = emfPut16(emfPut16(at, static_cast<WORD>(p.x)), static_cast<WORD>(p.y));
        } else {
            at = emfPut32(emfPut32(at, static_cast<DWORD>(p.x)), static_cast<DWORD>(p.y));
        }
    }
    closeRecord(start);
}

bool EmfRecorder::Polyline(DeviceContext& dc, std::span<const POINT> points) {
    polyRecord(dc, EMR_POLYLINE, EMR_POLYLINE16, points);
    return true;
}

bool EmfRecorder::Polygon(DeviceContext& dc, std::span<const POINT> points) {
    polyRecord(dc, EMR_POLYGON, EMR_POLYGON16, points);
    return true;
}

bool EmfRecorder::Rectangle(DeviceContext& dc, RECT rect) {
    addBounds(shapeBounds(dc, {rect.left, rect.top}, {rect.right, rect.bottom}, true));
    syncMapping(dc);
    selectPen();
    rectRecord(EMR_RECTANGLE, out(rect));
    return true;
}

bool EmfRecorder::Ellipse(DeviceContext& dc, RECT rect) {
    addBounds(shapeBounds(dc, {rect.left, rect.top}, {rect.right, rect.bottom}, true));
    syncMapping(dc);
    selectPen();
    rectRecord(EMR_ELLIPSE, out(rect));
    return true;
}

bool EmfRecorder::RoundRect(DeviceContext& dc, RECT rect, SIZE corner) {
    addBounds(shapeBounds(dc, {rect.left, rect.top}, {rect.right, rect.bottom}, true));
    syncMapping(dc);
    selectPen();
    size_t start = beginRecord(EMR_ROUNDRECT);
    m_out.rect(out(rect));
    m_out.size(corner);
    closeRecord(start);
    return true;
}

COLORREF EmfRecorder::SetPixel(DeviceContext& dc, POINT pt, COLORREF color) {
    addBounds(toDevice(dc, pt, pt));
    syncMapping(dc);
    size_t start = beginRecord(EMR_SETPIXELV);
    m_out.point(out(pt));
    m_out.u32(color);
    closeRecord(start);
    return color;
}

bool EmfRecorder::FillRgn(DeviceContext& dc, const Region& deviceRgn, HBRUSH brush) {
    DWORD index = objectIndex(dc, reinterpret_cast<HGDIOBJ>(brush));
    if (index == 0 || deviceRgn.IsEmpty())
        return true;
    RECT box = deviceRgn.Box();
    RECT bounds{box.left, box.top, box.right - 1, box.bottom - 1};
    addBounds(bounds);
    size_t start = beginRecord(EMR_FILLRGN);
    m_out.rect(bounds);
    m_out.u32(static_cast<DWORD>(32 + deviceRgn.Rects().size() * 16));
    m_out.u32(index);
    regionData(&deviceRgn);
    closeRecord(start);
    return true;
}

void EmfRecorder::GdiComment(DeviceContext&, std::span<const BYTE> data) {
    size_t start = beginRecord(EMR_GDICOMMENT);
    m_out.u32(static_cast<DWORD>(data.size()));
    m_out.raw(data.data(), data.size());
    closeRecord(start);
}

// The text box in device units: the advances along the baseline, the font's ascent and descent
// across it, placed by the text alignment and turned by the escapement.
std::pair<LONG, LONG> EmfRecorder::fontHeights(DeviceContext& dc) {
    const LOGFONT& font = dc.SelectedFont().Log();
    const double scaleX = dc.ScaleX(), scaleY = dc.ScaleY();
    if (m_fontHeights && m_fontHeights->scaleX == scaleX && m_fontHeights->scaleY == scaleY &&
        std::memcmp(&m_fontHeights->font, &font, sizeof font) == 0)
        return {m_fontHeights->ascent, m_fontHeights->height};
    TEXTMETRIC tm{};
    if (!GetTextMetrics(dc.Handle(), &tm))
        return {0, 0};
    m_fontHeights = FontHeights{font, scaleX, scaleY, tm.tmAscent, tm.tmHeight};
    return {tm.tmAscent, tm.tmHeight};
}

RECT EmfRecorder::textBounds(DeviceContext& dc, const TextCall& call, int width) {
    const bool hasBox = call.rect && (call.options & (ETO_OPAQUE | ETO_CLIPPED));
    RECT box{0, 0, -1, -1};
    if (hasBox) {
        box = toDevice(dc, {call.rect->left, call.rect->top}, {call.rect->right, call.rect->bottom});
        box.right -= 1;
        box.bottom -= 1;
    }
    const auto [fontAscent, fontHeight] = fontHeights(dc);
    double sx = std::abs(dc.ScaleX()), sy = std::abs(dc.ScaleY());
    POINT origin = dc.LPtoDP(call.origin);
    double w = width * sx, ascent = fontAscent * sy, height = fontHeight * sy;
    UINT align = dc.Current().textAlign;
    double x0 = (align & TA_CENTER) == TA_CENTER ? -w / 2 : (align & TA_RIGHT) ? -w : 0;
    double y0 = (align & TA_BASELINE) == TA_BASELINE ? -ascent : (align & TA_BOTTOM) ? -height : 0;
    const LOGFONT& lf = dc.SelectedFont().Log();
    double angle = lf.lfEscapement * M_PI / 1800.0, c = std::cos(angle), s = std::sin(angle);
    double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
    for (double dx : {x0, x0 + w})
        for (double dy : {y0, y0 + height}) {
            // Counter-clockwise on the page, with device y growing downwards.
            double x = origin.x + dx * c + dy * s, y = origin.y - dx * s + dy * c;
            lo[0] = std::min(lo[0], x), lo[1] = std::min(lo[1], y);
            hi[0] = std::max(hi[0], x), hi[1] = std::max(hi[1], y);
        }
    RECT r{LONG(std::floor(lo[0])), LONG(std::floor(lo[1])), LONG(std::ceil(hi[0])) - 1,
           LONG(std::ceil(hi[1])) - 1};
    if (hasBox) {
        if (call.options & ETO_CLIPPED)
            r = {std::max(r.left, box.left), std::max(r.top, box.top), std::min(r.right, box.right),
                 std::min(r.bottom, box.bottom)};
        if (call.options & ETO_OPAQUE)
            r = {std::min(r.left, box.left), std::min(r.top, box.top), std::max(r.right, box.right),
                 std::max(r.bottom, box.bottom)};
    }
    return r;
}

// The baseline under a text's bottom `origin`: up by the font's descent, across the escapement.
POINT EmfRecorder::baselineOf(DeviceContext& dc, POINT origin) {
    const auto [ascent, height] = fontHeights(dc);
    const double descent = (height - ascent) * std::abs(dc.ScaleY()); // device units
    const double angle = dc.SelectedFont().Log().lfEscapement * M_PI / 1800.0;
    const double dx = -descent * std::sin(angle) / dc.ScaleX(), dy = -descent * std::cos(angle) / dc.ScaleY();
    return {origin.x + static_cast<LONG>(std::lround(dx)), origin.y + static_cast<LONG>(std::lround(dy))};
}

// EMR_EXTTEXTOUTW: the fixed part, the UTF-16 string and one advance per UTF-16 unit (the second
// unit of a surrogate pair advances by 0).
bool EmfRecorder::ExtTextOut(DeviceContext& dc, const TextCall& call) {
    const std::u32string_view text = call.chars;
    // An empty text draws nothing but its opaque box, when it has one; other readers draw a text
    // record without characters in ways of their own, so none is written.
    if (text.empty()) {
        if (call.rect && (call.options & ETO_OPAQUE))
            opaqueBox(dc, *call.rect);
        return true;
    }
    // UTF-16 units: a character past the basic plane takes two, its advance then a zero.
    size_t units = 0;
    int width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        units += text[i] >= 0x10000 ? 2 : 1;
        width += i < call.dx.size() ? call.dx[i] : 0;
    }
    RECT bounds = textBounds(dc, call, width);
    if (bounds.right >= bounds.left && bounds.bottom >= bounds.top)
        addBounds(bounds);
    const POINT origin = alignsOnBottom(dc.Current().textAlign) ? baselineOf(dc, call.origin) : call.origin;
    const DWORD chars = static_cast<DWORD>(units);
    const DWORD offString = EMF_EXTTEXTOUT_SIZE;
    const DWORD offDx = offString + ((chars * 2 + 3) & ~3u);

    syncMapping(dc);
    if (dc.Current().textAlign & TA_UPDATECP)
        writePosition(dc, call.origin); // the reader starts the text there
    size_t start = beginRecord(EMR_EXTTEXTOUTW);
    m_out.rect(bounds);
    m_out.u32(GM_COMPATIBLE);
    m_out.f32(static_cast<FLOAT>(hundredthsPerPixel(true)));
    m_out.f32(static_cast<FLOAT>(hundredthsPerPixel(false)));
    m_out.point(out(origin));
    m_out.u32(chars);
    m_out.u32(offString);
    m_out.u32(call.options);
    m_out.rect(call.rect ? out(*call.rect) : RECT{0, 0, 0, 0});
    m_out.u32(chars ? offDx : 0);
    // The string, padded to four bytes, then the advances, written in place.
    BYTE* string = m_out.extend(offDx - offString + size_t{chars} * 4);
    BYTE* advances = string + (offDx - offString);
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        const INT advance = i < call.dx.size() ? call.dx[i] : 0;
        advances = emfPut32(advances, static_cast<DWORD>(advance));
        if (c >= 0x10000) {
            string = emfPut16(string, WORD(0xD800 + ((c - 0x10000) >> 10)));
            string = emfPut16(string, WORD(0xDC00 + ((c - 0x10000) & 0x3FF)));
            advances = emfPut32(advances, 0);
        } else {
            string = emfPut16(string, WORD(c));
        }
    }
    closeRecord(start);
    return true;
}

// A solid fill (an opaque box without text): other readers skip a text record that has no
// characters, so it goes out as what they all draw, the box painted with a solid brush of the
// background colour; the DC's own brush is selected again after it.
void EmfRecorder::opaqueBox(DeviceContext& dc, RECT box) {
    HBRUSH fill = CreateSolidBrush(dc.Current().bkColor);
    const DWORD index = objectIndex(dc, reinterpret_cast<HGDIOBJ>(fill));
    DeleteObject(reinterpret_cast<HGDIOBJ>(fill));
    if (index == 0)
        return;
    simple(EMR_SELECTOBJECT, index);
    blitRecord(dc, box, PATCOPY, nullptr, {});
    if (const DWORD own = objectIndex(dc, dc.SelectedBrush().Handle()); own != 0)
        simple(EMR_SELECTOBJECT, own);
}

// ---- Bitmaps

// The DIB's header and colour table as the caller's bytes hold them, padded to four bytes.
void EmfRecorder::dibPayload(const DibSource& dib) {
    m_out.raw(dib.info, dib.infoSize);
    m_out.pad4();
}

namespace {

DWORD paddedInfoSize(const DibSource& dib) {
    return static_cast<DWORD>((dib.infoSize + 3) & ~size_t(3));
}

// The source's y as the format counts it: from the bottom row for bottom-up DIBs.
LONG formatY(const DibSource& dib, const RECT& src) {
    const BYTE* info = reinterpret_cast<const BYTE*>(dib.info);
    bool core = emfGet32(info) == 12;
    LONG height = core ? emfGet16(info + 6) : emfGetLong(info + 8);
    return height > 0 ? height - src.bottom : src.top;
}

} // namespace

bool EmfRecorder::StretchDIBits(DeviceContext& dc, RECT dest, RECT src, const DibSource& dib, DWORD rop) {
    RECT bounds = shapeBounds(dc, {dest.left, dest.top}, {dest.right, dest.bottom}, true);
    addBounds(bounds);
    syncMapping(dc);
    dest = out(dest);
    const DWORD fixed = 80, cbBmi = paddedInfoSize(dib);
    size_t start = beginRecord(EMR_STRETCHDIBITS);
    m_out.rect(bounds);
    for (LONG v :
         {dest.left, dest.top, src.left, formatY(dib, src), src.right - src.left, src.bottom - src.top})
        m_out.i32(v);
    m_out.u32(fixed);
    m_out.u32(cbBmi);
    m_out.u32(fixed + cbBmi);
    m_out.u32(static_cast<DWORD>(dib.bitsSize));
    m_out.u32(dib.usage);
    m_out.u32(rop);
    m_out.i32(dest.right - dest.left);
    m_out.i32(dest.bottom - dest.top);
    dibPayload(dib);
    m_out.raw(dib.bits, dib.bitsSize);
    closeRecord(start);
    return true;
}

// The band arrives as a DIB of its own, so the record starts at its first scan line and holds all of them.
bool EmfRecorder::SetDIBitsToDevice(DeviceContext& dc, POINT dest, RECT src, const DibSource& dib) {
    LONG w = src.right - src.left, h = src.bottom - src.top;
    POINT far = dc.DPtoLP(POINT{dc.LPtoDP(dest).x + w, dc.LPtoDP(dest).y + h});
    RECT bounds = shapeBounds(dc, dest, far, true);
    addBounds(bounds);
    const BYTE* info = reinterpret_cast<const BYTE*>(dib.info);
    LONG height = emfGet32(info) == 12 ? emfGet16(info + 6) : emfGetLong(info + 8);
    const DWORD fixed = 76, cbBmi = paddedInfoSize(dib);
    syncMapping(dc);
    dest = out(dest);
    size_t start = beginRecord(EMR_SETDIBITSTODEVICE);
    m_out.rect(bounds);
    for (LONG v : {dest.x, dest.y, src.left, formatY(dib, src), w, h})
        m_out.i32(v);
    m_out.u32(fixed);
    m_out.u32(cbBmi);
    m_out.u32(fixed + cbBmi);
    m_out.u32(static_cast<DWORD>(dib.bitsSize));
    m_out.u32(dib.usage);
    m_out.u32(0);
    m_out.u32(static_cast<DWORD>(std::abs(height)));
    dibPayload(dib);
    m_out.raw(dib.bits, dib.bitsSize);
    closeRecord(start);
    return true;
}

// EMR_BITBLT (or EMR_STRETCHBLT when the sizes differ). A source is carried as a 32-bit DIB of
// the source rectangle, so the record's source offset is (0, 0) with an identity transform.
void EmfRecorder::blitRecord(DeviceContext& dc, RECT dest, DWORD rop, const ArenaBytes* dib, SIZE srcSize) {
    RECT bounds = shapeBounds(dc, {dest.left, dest.top}, {dest.right, dest.bottom}, true);
    addBounds(bounds);
    syncMapping(dc);
    if (!dib)
        nullPenForBlits(dc);
    dest = out(dest);
    LONG cx = dest.right - dest.left, cy = dest.bottom - dest.top;
    bool stretch = dib && (srcSize.cx != cx || srcSize.cy != cy);
    const DWORD fixed = stretch ? 108 : 100;
    size_t start = beginRecord(stretch ? EMR_STRETCHBLT : EMR_BITBLT);
    m_out.rect(bounds);
    for (LONG v : {dest.left, dest.top, cx, cy})
        m_out.i32(v);
    m_out.u32(rop);
    m_out.i32(0);
    m_out.i32(0);
    for (FLOAT f : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f})
        m_out.f32(f);
    m_out.u32(dib ? dc.Current().bkColor : 0);
    m_out.u32(DIB_RGB_COLORS);
    DWORD bitsSize = dib ? static_cast<DWORD>(dib->size() - 40) : 0;
    m_out.u32(dib ? fixed : 0);
    m_out.u32(dib ? 40 : 0);
    m_out.u32(dib ? fixed + 40 : 0);
    m_out.u32(bitsSize);
    if (stretch) {
        m_out.i32(srcSize.cx);
        m_out.i32(srcSize.cy);
    }
    if (dib)
        m_out.raw(dib->data(), dib->size());
    closeRecord(start);
}

bool EmfRecorder::PatBlt(DeviceContext& dc, RECT rect, DWORD rop) {
    blitRecord(dc, rect, rop, nullptr, {});
    return true;
}

// Some readers outline a pattern blit with the selected pen, so the null pen is selected for
// blits and the DC's own put back before the next record that draws with it.
void EmfRecorder::nullPenForBlits(DeviceContext& dc) {
    const bool drawsNothing = m_readerPen == m_dcPen && dc.SelectedPen().Style() == PS_NULL;
    if (m_readerPen == kNullPen || drawsNothing)
        return;
    simple(EMR_SELECTOBJECT, kNullPen);
    m_readerPen = kNullPen;
}

void EmfRecorder::selectPen() {
    if (m_readerPen == m_dcPen)
        return;
    simple(EMR_SELECTOBJECT, m_dcPen);
    m_readerPen = m_dcPen;
}

namespace {

// The source rectangle (device units of the source) as a bottom-up 32-bit DIB: header, then bits.
ArenaBytes captureDib(_cairo_surface* surface, RECT src) {
    LONG w = std::abs(src.right - src.left), h = std::abs(src.bottom - src.top);
    LONG x0 = std::min(src.left, src.right), y0 = std::min(src.top, src.bottom);
    EmfWriter out;
    out.u32(40);
    out.i32(w);
    out.i32(h);
    out.u16(1);
    out.u16(32);
    out.u32(BI_RGB);
    out.u32(static_cast<DWORD>(w * h * 4));
    out.zeros(16);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int sw = cairo_image_surface_get_width(surface), sh = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (LONG row = h - 1; row >= 0; --row)
        for (LONG col = 0; col < w; ++col) {
            LONG x = x0 + col, y = y0 + row;
            DWORD pixel = 0xFFFFFF;
            if (data && x >= 0 && y >= 0 && x < sw && y < sh)
                pixel = reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] & 0xFFFFFF;
            out.u32(pixel);
        }
    return std::move(out.bytes());
}

} // namespace

bool EmfRecorder::StretchBlt(DeviceContext& dc, RECT dest, const DeviceContext* src, RECT srcRect,
                             DWORD rop) {
    _cairo_surface* surface = src ? src->Backend().Surface() : nullptr;
    if (!surface) {
        blitRecord(dc, dest, rop, nullptr, {});
        return true;
    }
    ArenaBytes dib = captureDib(surface, src->LPtoDP(srcRect));
    SIZE srcSize{srcRect.right - srcRect.left, srcRect.bottom - srcRect.top};
    blitRecord(dc, dest, rop, &dib, srcSize);
    return true;
}

// ---- Ending

// A picture recorded on a given frame is placed on it: its bounds reach back to the frame's
// top-left corner, as readers that place a picture by its bounds' corner would otherwise drop
// the margins of a page.
RECT EmfRecorder::placedBounds(double pixelX, double pixelY) const {
    RECT bounds = m_bounds;
    if (m_hasFrame) {
        bounds.left = std::min(bounds.left, LONG(std::lround(m_frame.left / pixelX)));
        bounds.top = std::min(bounds.top, LONG(std::lround(m_frame.top / pixelY)));
    }
    return bounds;
}

ArenaBytes EmfRecorder::Finish() {
    size_t start = beginRecord(EMR_EOF);
    m_out.u32(0);  // no palette entries
    m_out.u32(16); // where they would start
    m_out.u32(20); // this record's size, for readers walking backwards
    closeRecord(start);

    const int devX = DeviceCaps(HORZRES), devY = DeviceCaps(VERTRES);
    const int mmX = DeviceCaps(HORZSIZE), mmY = DeviceCaps(VERTSIZE);
    const double pixelX = hundredthsPerPixel(true), pixelY = hundredthsPerPixel(false);
    RECT frame = m_frame;
    if (!m_hasFrame) {
        // From the bounds: device pixels to 0.01 mm on the reference device, both edges inclusive.
        frame = m_hasBounds ? RECT{LONG(std::lround(m_bounds.left * pixelX)),
                                   LONG(std::lround(m_bounds.top * pixelY)),
                                   LONG(std::lround(m_bounds.right * pixelX)),
                                   LONG(std::lround(m_bounds.bottom * pixelY))}
                            : RECT{0, 0, -1, -1};
    }
    ArenaBytes& b = m_out.bytes();
    auto put = [&](size_t at, DWORD v) { m_out.put32(at, v); };
    auto putRect = [&](size_t at, const RECT& r) {
        put(at, r.left), put(at + 4, r.top), put(at + 8, r.right), put(at + 12, r.bottom);
    };
    putRect(EmfHeaderAt::Bounds, m_hasBounds ? placedBounds(pixelX, pixelY) : RECT{0, 0, -1, -1});
    putRect(EmfHeaderAt::Frame, frame);
    put(EmfHeaderAt::Signature, ENHMETA_SIGNATURE);
    put(EmfHeaderAt::Version, 0x10000);
    put(EmfHeaderAt::Bytes, static_cast<DWORD>(m_spilled + b.size()));
    put(EmfHeaderAt::Records, m_records);
    put(EmfHeaderAt::Handles,
        static_cast<DWORD>(std::min<size_t>(m_objects.size() + 1, 0xFFFF))); // nHandles, sReserved 0
    put(EmfHeaderAt::PaletteEntries, 0);
    put(EmfHeaderAt::DevicePixels, devX), put(EmfHeaderAt::DevicePixels + 4, devY),
        put(EmfHeaderAt::DeviceMillimetres, mmX), put(EmfHeaderAt::DeviceMillimetres + 4, mmY);
    put(EmfHeaderAt::PixelFormatSize, 0), put(EmfHeaderAt::PixelFormatOffset, 0), put(EmfHeaderAt::OpenGL, 0);
    put(EmfHeaderAt::Micrometres,
        static_cast<DWORD>(std::lround(devX * pixelX * 10))); // the exact size, in micrometres
    put(EmfHeaderAt::Micrometres + 4, static_cast<DWORD>(std::lround(devY * pixelY * 10)));
    // A small picture does not keep the room made for a page. A page in an arena block gives back
    // all its spare room: on huge pages every byte of the block is memory in use.
    if (b.capacity() > 2 * b.size() || b.capacity() <= ByteArena::kOwnMapping)
        b.shrink_to_fit();
    return std::move(b);
}

} // namespace zvr::win32
