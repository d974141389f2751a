/*
 * Plays the records of an enhanced metafile onto a target device context. The constructor takes
 * the reference device's size from the header and, given a rectangle, the stretch of the frame
 * onto it; Play then takes one record at a time and either changes the mapping held here or draws
 * through GDI with points already mapped. Objects are kept as record bodies and made when they are
 * used, for the scale then in force. The destructor puts the target's state back before it deletes
 * them. Living players are listed per thread, so that a handle table or a piece of record data can
 * be traced to its player.
 */
#include "platform/win32/metafile/EmfPlayer.h"

#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/Dib.h"
#include "platform/win32/gdi/Region.h"
#include "platform/win32/text/FontEngine.h"
#include "platform/win32/text/GdiText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace zvr::win32 {

namespace {

// Borrowed pointers: the constructor adds its player at its end and the destructor takes it out
// first, so the list holds only players that stand. Several stand at once when playings nest.
thread_local std::vector<EmfPlayer*> t_players;

// To whole units, held within the device coordinate range whatever a damaged record asks for, so that
// the difference or sum of two results fits an int. Halves go away from zero, as std::lround has it,
// without the library call that every played point would make: the cast truncates, and the remainder
// it leaves is exact.
LONG round(double v) {
    constexpr double kLimit = DeviceContext::kDeviceLimit;
    // Only a NaN differs from itself. It would pass through the clamp, and its cast to an integer
    // is undefined.
    if (v != v)
        return 0;
    v = std::clamp(v, -kLimit, kLimit);
    const auto whole = static_cast<long long>(v);
    const double rest = v - static_cast<double>(whole);
    // 2.5 leaves whole 2 and rest 0.5, giving 3; -2.5 leaves -2 and -0.5, giving -3.
    return static_cast<LONG>(whole + (rest >= 0.5) - (rest <= -0.5));
}

// A rectangle from a corner and an extent, without overflow.
RECT span(LONG x, LONG y, LONG cx, LONG cy) {
    // The sum is made in double, where two large values cannot wrap, and round then clamps it; x
    // and y pass as they are.
    return {x, y, round(double(x) + cx), round(double(y) + cy)};
}

// Logical units per millimetre of the fixed mapping modes.
double unitsPerMm(int mode) {
    // An inch is 25.4 mm, so twips come to 1440 / 25.4, about 56.7 to the millimetre. The 0 for
    // other modes tells setMapMode that the mode fixes no extents.
    switch (mode) {
    case MM_LOMETRIC: return 10.0;
    case MM_HIMETRIC: return 100.0;
    case MM_LOENGLISH: return 100.0 / 25.4;
    case MM_HIENGLISH: return 1000.0 / 25.4;
    case MM_TWIPS: return 1440.0 / 25.4;
    default: return 0;
    }
}

double sign(double v) {
    return v < 0 ? -1.0 : 1.0;
}

// Typed handles to and from HGDIOBJ.
template <class H> HGDIOBJ gdi(H handle) {
    return reinterpret_cast<HGDIOBJ>(handle);
}
template <class H> H as(HGDIOBJ obj) {
    return reinterpret_cast<H>(obj);
}

} // namespace

EmfPlayer::EmfPlayer(HDC target, const BYTE* emf, const RECT* rect) : m_target(target) {
    ENHMETAHEADER h = EmfReadHeader(emf);
    // At least 1 in each direction, since the size is divided by when a pen's width is judged and
    // scales the frame below.
    m_device = {std::max<LONG>(1, h.szlDevice.cx), std::max<LONG>(1, h.szlDevice.cy)};
    bool micrometres = h.szlMicrometers.cx > 0 && h.szlMicrometers.cy > 0; // zero when the header has none
    // Micrometres are the finer measure and win when both are there: 320500 gives 320.5 mm, where
    // the millimetre field holds whole numbers.
    m_mmX = micrometres ? h.szlMicrometers.cx / 1000.0 : std::max<LONG>(1, h.szlMillimeters.cx);
    m_mmY = micrometres ? h.szlMicrometers.cy / 1000.0 : std::max<LONG>(1, h.szlMillimeters.cy);
    if (rect) {
        // The frame (0.01 mm) in reference-device units, stretched onto the rectangle.
        double l = double(h.rclFrame.left) * m_device.cx / (m_mmX * 100),
               r = double(h.rclFrame.right) * m_device.cx / (m_mmX * 100);
        double t = double(h.rclFrame.top) * m_device.cy / (m_mmY * 100),
               b = double(h.rclFrame.bottom) * m_device.cy / (m_mmY * 100);
        // With a device of 1000 units over 200 mm, a frame from 0 to 10000 (100 mm) spans 500
        // units. Stretched onto 50 to 1050 it gives m_fx = 1000 / 500 = 2 and m_fdx = 50. A frame
        // without width or height would divide by zero and takes the scale 1.
        m_fx = r != l ? (double(rect->right) - rect->left) / (r - l) : 1.0;
        m_fy = b != t ? (double(rect->bottom) - rect->top) / (b - t) : 1.0;
        m_fdx = rect->left - l * m_fx;
        m_fdy = rect->top - t * m_fy;
    }
    // The handle table and the slots have one size, so an index checked against m_slots holds for
    // m_handles too.
    m_handles.assign(std::max<WORD>(1, h.nHandles), nullptr);
    m_slots.resize(m_handles.size());
    if (m_target) {
        // The level is kept because records may save the target's state without restoring it;
        // going back to this level undoes those saves as well.
        m_savedLevel = SaveDC(m_target);
        m_initialClip = CreateRectRgn(0, 0, 0, 0);
        // GetClipRgn answers 1 only when the target has a clip. Otherwise m_initialClip stays
        // null, and selecting a null region later means no clip at all.
        if (GetClipRgn(m_target, m_initialClip) != 1) {
            DeleteObject(gdi(m_initialClip));
            m_initialClip = nullptr;
        }
    }
    updateTransform();
    t_players.push_back(this);
}

EmfPlayer::~EmfPlayer() {
    std::erase(t_players, this);
    // The state comes back before the objects go, so that the target no longer has the player's
    // pens, brushes or fonts selected when they are deleted.
    if (m_target && m_savedLevel > 0)
        RestoreDC(m_target, m_savedLevel);
    for (Slot& slot : m_slots)
        if (slot.made)
            DeleteObject(slot.made);
    if (m_initialClip)
        DeleteObject(gdi(m_initialClip));
}

EmfPlayer* EmfPlayer::ForTable(const HANDLETABLE* table) {
    for (EmfPlayer* player : t_players)
        if (player->Table() == table)
            return player;
    return nullptr;
}

// Tells whether `data` begins inside a record now being played, by a player of this thread, and
// `size` bytes from there would run past that record's end. Data outside those records gives
// false, since nothing is known of its length.
bool EmfPlayer::OverrunsVisitedRecord(const BYTE* data, size_t size) {
    const auto at = reinterpret_cast<std::uintptr_t>(data);
    for (const EmfPlayer* player : t_players) {
        const BYTE* record = player->m_current;
        const auto start = reinterpret_cast<std::uintptr_t>(record);
        if (!record || at < start)
            continue;
        // The record's length stands 4 bytes into it. For a record of 100 bytes with data at
        // offset 80, 20 bytes remain, so a size of 30 overruns. Subtracting only after offset <
        // length holds keeps the unsigned difference from wrapping, as adding offset and size
        // might.
        const std::uintptr_t offset = at - start, length = emfGet32(record + 4);
        if (offset < length && size > length - offset)
            return true;
    }
    return false;
}

// ---- Mapping

void EmfPlayer::setMapMode(int mode) {
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return;
    // The isotropic and anisotropic modes match neither branch below: they keep the extents of the
    // mode before until records set others.
    m_map.mode = mode;
    if (mode == MM_TEXT) {
        m_map.wex = m_map.wey = m_map.vex = m_map.vey = 1;
    } else if (double u = unitsPerMm(mode); u != 0) {
        // The window extent is the whole device in logical units, the viewport extent the same in
        // device units: 320 mm in MM_LOMETRIC give 3200 units over m_device.cx. The negative vey
        // makes y grow upwards, as the fixed modes have it.
        m_map.wex = m_mmX * u;
        m_map.wey = m_mmY * u;
        m_map.vex = m_device.cx;
        m_map.vey = -m_device.cy;
    }
    updateTransform();
}

// Isotropic mapping keeps logical units square by shrinking the larger viewport scale.
void EmfPlayer::fitIsotropic() {
    if (m_map.mode != MM_ISOTROPIC)
        return;
    // A window of 100 by 100 with a viewport of 200 by 400 has the scales 2 and 4, so vey shrinks
    // to 100 * 2 = 200. The sign is kept, so a flipped axis stays flipped. None of the extents may
    // be zero, which Play sees to.
    double xs = std::abs(m_map.vex / m_map.wex), ys = std::abs(m_map.vey / m_map.wey);
    if (xs < ys)
        m_map.vey = sign(m_map.vey) * std::abs(m_map.wey) * xs;
    else
        m_map.vex = sign(m_map.vex) * std::abs(m_map.wex) * ys;
}

// Folds two steps into one factor and one offset per axis: window to viewport, then the frame's
// stretch. With wox 10, vox 5, kx 2 and no stretch, m_ax is 2 and m_bx is 5 - 20 = -15, so that x
// = 10 lands on 5. It must run after each change of m_map, as map reads only the folded values.
void EmfPlayer::updateTransform() {
    double kx = m_map.vex / m_map.wex, ky = m_map.vey / m_map.wey;
    m_ax = kx * m_fx;
    m_ay = ky * m_fy;
    m_bx = (m_map.vox - m_map.wox * kx) * m_fx + m_fdx;
    m_by = (m_map.voy - m_map.woy * ky) * m_fy + m_fdy;
}

POINT EmfPlayer::map(LONG x, LONG y) const {
    return {round(m_ax * x + m_bx), round(m_ay * y + m_by)};
}

// The corners are mapped one by one, so a flipped axis leaves left beyond right or top beyond
// bottom; callers that need them in order normalise the result.
RECT EmfPlayer::mapRect(const RECT& r) const {
    POINT a = map(r.left, r.top), b = map(r.right, r.bottom);
    return {a.x, a.y, b.x, b.y};
}

// ---- Objects

void EmfPlayer::createObject(const BYTE* r, DWORD type, DWORD size) {
    DWORD index = emfGet32(r + 8);
    // Entry 0 of a handle table stands for the metafile itself and is never an object's; an index
    // past the table is passed over too.
    if (index == 0 || index >= m_slots.size())
        return;
    // A record may reuse an index that was never deleted, so the earlier object goes first. The
    // body is copied, without the 12 bytes of type, size and index, because realise may read it
    // again at another scale long after this record. Offsets there are thus 12 less than in the
    // record.
    deleteObject(index);
    m_slots[index].type = type;
    m_slots[index].body.assign(r + 12, r + size);
}

// A font size in the target's logical units, no larger than glyphs a rasteriser can take: a damaged
// mapping must not ask for letters miles high.
LONG EmfPlayer::fontSize(double logical, bool vertical) const {
    constexpr double kLargestGlyph = 16384; // device pixels
    DeviceContext* dc = DeviceContext::FromHandle(m_target);
    double scale = dc ? std::abs(vertical ? dc->ScaleY() : dc->ScaleX()) : 1.0;
    // At 4 device pixels to a logical unit the limit is 16384 / 4 = 4096 units. The floor under
    // the scale keeps a scale of zero from dividing.
    double most = kLargestGlyph / std::max(scale, 1e-9);
    return round(std::clamp(logical, -most, most));
}

// The target object for a slot, made for the present scale: pen widths and font sizes are in
// the records' logical units.
HGDIOBJ EmfPlayer::realise(Slot& slot) {
    // A font is measured by its height and follows the vertical scale, the rest the horizontal
    // one. Brushes and palettes have no size, so one made serves at every scale, while a pen or
    // font is made again when the scale has changed.
    double scale = slot.type == EMR_EXTCREATEFONTINDIRECTW ? std::abs(m_ay) : std::abs(m_ax);
    if (slot.made &&
        (slot.scale == scale || slot.type == EMR_CREATEBRUSHINDIRECT || slot.type == EMR_CREATEPALETTE))
        return slot.made;
    const BYTE* b = slot.body.data();
    HGDIOBJ made = nullptr;
    switch (slot.type) {
    case EMR_CREATEPEN: {
        // Zero stays zero, the thinnest pen there is, but a width that was positive never falls to
        // it: 1 at a scale of 0.25 rounds to 0 and is raised to 1.
        LONG width = emfGetLong(b + 4);
        LOGPEN pen{
            emfGet32(b), {width > 0 ? std::max<LONG>(1, round(width * scale)) : 0, 0}, emfGet32(b + 12)};
        made = gdi(CreatePenIndirect(&pen));
        break;
    }
    case EMR_EXTCREATEPEN: {
        // The extended pen's bitmap and style entries are dropped; style, width and colour remain. A
        // dashed or dotted pen no wider than a pixel of a 96 dpi screen is a thin pen, and so is a
        // solid one of that pixel's width, which is how a hairline is written.
        LONG width = emfGetLong(b + 20);
        UINT style = emfGet32(b + 16) & PS_STYLE_MASK;
        bool styled = style >= PS_DASH && style <= PS_DASHDOTDOT;
        // Logical width to reference-device units, to inches, to pixels at 96 to the inch. On a
        // device of 2000 units over 254 mm with equal extents, a width of 2 is 0.01 inch or 0.96
        // pixels, thin in either case; a width of 3 is 1.44 pixels, thin when dashed and not when
        // solid.
        double pixels = std::abs(width * m_map.vex / m_map.wex) * m_mmX / (m_device.cx * 25.4) * 96;
        // The limit of 0.0 is never undercut, so a pen of another style is thin only by its width
        // of 1 or less.
        bool thin = width <= 1 || pixels < (styled ? 1.5 : style == PS_SOLID ? 1.1 : 0.0);
        LOGPEN pen{style, {thin ? 0 : round(width * scale), 0}, emfGet32(b + 28)};
        made = gdi(CreatePenIndirect(&pen));
        break;
    }
    case EMR_CREATEBRUSHINDIRECT: {
        UINT style = emfGet32(b);
        // Styles other than null and hatched fall back to a solid brush of the record's colour.
        LOGBRUSH brush{style == BS_NULL || style == BS_HATCHED ? style : BS_SOLID, emfGet32(b + 4),
                       emfGet32(b + 8)};
        made = gdi(CreateBrushIndirect(&brush));
        break;
    }
    case EMR_EXTCREATEFONTINDIRECTW: {
        LOGFONT lf{};
        // The scale is positive, so the height keeps its sign, by which GDI tells a character
        // height (negative) from a cell height (positive).
        lf.lfHeight = fontSize(emfGetLong(b) * scale, true);
        lf.lfWidth = fontSize(emfGetLong(b + 4) * std::abs(m_ax), false);
        lf.lfEscapement = emfGetLong(b + 8);
        lf.lfOrientation = emfGetLong(b + 12);
        lf.lfWeight = emfGetLong(b + 16);
        // The record holds these eight one-byte fields in a row from offset 20, in the order
        // listed here.
        BYTE* bytes[] = {&lf.lfItalic,       &lf.lfUnderline,     &lf.lfStrikeOut, &lf.lfCharSet,
                         &lf.lfOutPrecision, &lf.lfClipPrecision, &lf.lfQuality,   &lf.lfPitchAndFamily};
        for (int i = 0; i < 8; ++i)
            *bytes[i] = b[20 + i];
        size_t chars = 0;
        // A name that fills its field has no NUL, so the count stops at LF_FACESIZE.
        while (chars < LF_FACESIZE && emfGet16(b + 28 + 2 * chars) != 0)
            ++chars;
        std::string face = EmfUtf8(b + 28, chars);
        // One UTF-16 unit can take up to three bytes in UTF-8, so the name is cut again in bytes.
        // The last byte of lfFaceName stays the zero that `lf{}` put there.
        face.resize(std::min<size_t>(face.size(), LF_FACESIZE - 1));
        std::memcpy(lf.lfFaceName, face.data(), face.size());
        made = gdi(CreateFontIndirect(&lf));
        break;
    }
    case EMR_CREATEPALETTE: {
        WORD count = emfGet16(b + 2);
        // LOGPALETTE declares one entry itself, so there is room for one even when the count is 0;
        // only the entries counted are copied, after 4 bytes of version and count.
        std::vector<BYTE> log(4 + 4 * std::max<WORD>(1, count));
        std::memcpy(log.data(), b, 4 + 4 * count);
        made = gdi(CreatePalette(reinterpret_cast<const LOGPALETTE*>(log.data())));
        break;
    }
    default: return nullptr;
    }
    if (slot.made)
        DeleteObject(slot.made); // a DC that still holds it keeps it until it lets go
    slot.made = made;
    slot.scale = scale;
    return made;
}

void EmfPlayer::selectObject(DWORD index) {
    // The flag marks one of the system's own objects, the other bits being its number for
    // GetStockObject. Such an object has no slot and is not the player's to delete.
    if (index & ENHMETA_STOCK_OBJECT) {
        int stock = static_cast<int>(index & ~ENHMETA_STOCK_OBJECT);
        if (stock == DEFAULT_PALETTE)
            SelectPalette(m_target, as<HPALETTE>(GetStockObject(stock)), FALSE);
        else if (stock >= WHITE_BRUSH && stock <= DEFAULT_GUI_FONT)
            SelectObject(m_target, GetStockObject(stock));
        return;
    }
    // Type 0 marks a slot that holds no object.
    if (index == 0 || index >= m_slots.size() || m_slots[index].type == 0)
        return;
    HGDIOBJ obj = realise(m_slots[index]);
    // Written at each selection, as realise may have replaced the handle by one for the present
    // scale.
    m_handles[index] = obj;
    if (m_slots[index].type == EMR_CREATEPALETTE)
        SelectPalette(m_target, as<HPALETTE>(obj), FALSE);
    else if (obj)
        SelectObject(m_target, obj);
}

void EmfPlayer::deleteObject(DWORD index) {
    if (index == 0 || index >= m_slots.size())
        return;
    if (m_slots[index].made)
        DeleteObject(m_slots[index].made);
    // Slot and table entry are cleared together, so that the table keeps no handle of a deleted
    // object.
    m_slots[index] = Slot{};
    m_handles[index] = nullptr;
}

// ---- Drawing

void EmfPlayer::poly(const BYTE* r, DWORD type) {
    DWORD count = emfGet32(r + 24);
    bool small = EmfIs16Bit(type);
    m_points.resize(count);
    for (DWORD i = 0; i < count; ++i) {
        // The 16-bit records pack a point into 4 bytes, the others into 8; the points begin after
        // the count at offset 24.
        const BYTE* p = r + 28 + i * (small ? 4 : 8);
        m_points[i] = small ? map(emfGetShort(p), emfGetShort(p + 2)) : map(emfGetLong(p), emfGetLong(p + 4));
    }
    switch (type) {
    case EMR_POLYLINE:
    case EMR_POLYLINE16: ::Polyline(m_target, m_points.data(), static_cast<int>(count)); break;
    case EMR_POLYGON:
    case EMR_POLYGON16: ::Polygon(m_target, m_points.data(), static_cast<int>(count)); break;
    case EMR_POLYLINETO:
    case EMR_POLYLINETO16:
        // LineTo starts at the target's current position and moves it along, so the next LineTo
        // record goes on from the last point here.
        for (const POINT& p : m_points)
            ::LineTo(m_target, p.x, p.y);
        break;
    default: break; // Bézier curves are not drawn by this system's GDI
    }
}

void EmfPlayer::polyPoly(const BYTE* r, DWORD type) {
    DWORD polys = emfGet32(r + 24);
    bool small = EmfIs16Bit(type);
    // The counts of all the polygons come first, from offset 32, and then the points of all in one
    // run: with 3 polygons the points begin at 32 + 12 = 44. `p` is not reset between polygons, so
    // each takes up where the one before ended.
    const BYTE* p = r + 32 + 4 * polys;
    for (DWORD k = 0; k < polys; ++k) {
        DWORD count = emfGet32(r + 32 + 4 * k);
        m_points.resize(count);
        for (DWORD i = 0; i < count; ++i, p += small ? 4 : 8)
            m_points[i] =
                small ? map(emfGetShort(p), emfGetShort(p + 2)) : map(emfGetLong(p), emfGetLong(p + 4));
        if (type == EMR_POLYPOLYGON || type == EMR_POLYPOLYGON16)
            ::Polygon(m_target, m_points.data(), static_cast<int>(count));
        else
            ::Polyline(m_target, m_points.data(), static_cast<int>(count));
    }
}

// Text goes out as UTF-8 with one advance per character, the advances scaled to the target so
// that their sum does not drift. A record without characters (a solid fill) or with glyph indexes,
// which name no characters, still paints its opaque rectangle.
void EmfPlayer::text(const BYTE* r, DWORD type) {
    // Both offsets are counted from the start of the record. An offDx of 0 means that it has no
    // advances, and the target's font then sets the spacing.
    DWORD chars = emfGet32(r + 44), offString = emfGet32(r + 48), options = emfGet32(r + 52);
    DWORD offDx = emfGet32(r + 72);
    constexpr DWORD kGlyphIndex = 0x0010, kPdy = 0x2000;
    if (options & kGlyphIndex)
        chars = 0;
    // An empty text draws nothing but a fill; a clipped one (a table's empty cell) is played on
    // all the same, so that a metafile recorded from the playing keeps it.
    if (chars == 0 && !(options & (ETO_OPAQUE | ETO_CLIPPED)))
        return;
    m_codes.clear();
    m_advances.clear();
    for (DWORD i = 0; i < chars; ++i) {
        char32_t c = type == EMR_EXTTEXTOUTW ? emfGet16(r + offString + 2 * i) : r[offString + i];
        // With kPdy each character has a pair of distances, across and down, hence the step of 8;
        // only the one across is read.
        double dx = offDx ? emfGetLong(r + offDx + i * ((options & kPdy) ? 8 : 4)) : 0;
        if (c >= 0xDC00 && c < 0xE000 && !m_codes.empty() && m_codes.back() >= 0xD800 &&
            m_codes.back() < 0xDC00) {
            // The units D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The two
            // advances are added up, so that the joined character takes the room of both.
            m_codes.back() = 0x10000 + ((m_codes.back() - 0xD800) << 10) + (c - 0xDC00);
            m_advances.back() += dx;
            continue;
        }
        m_codes.push_back(c);
        m_advances.push_back(dx);
    }
    // Runs after the pairs are joined, so a surrogate still here has no partner, and before the
    // encoding, as UTF-8 has no form for one.
    for (char32_t& c : m_codes)
        if (c >= 0xD800 && c < 0xE000)
            c = U'\uFFFD'; // a lone surrogate
    m_utf8.clear();
    EncodeTextTo(m_codes, m_utf8);
    // One advance for every character, which ExtTextOut takes with the characters as they are.
    m_dx.assign(m_codes.size(), 0);
    double at = 0;
    LONG reached = 0; // `at` rounded
    for (size_t i = 0; i < m_dx.size(); ++i) {
        // The running total is rounded, not each advance. Three advances of 1.4 reach 1.4, 2.8 and
        // 4.2, rounded 1, 3 and 4, so they go out as 1, 2 and 1; rounded singly they would come to
        // 3 and the text would fall short.
        double next = at + m_advances[i] * std::abs(m_ax);
        const LONG ends = round(next);
        m_dx[i] = round(double(ends) - reached);
        at = next;
        reached = ends;
    }
    POINT p = map(emfGetLong(r + 36), emfGetLong(r + 40));
    RECT box = mapRect(emfGetRect(r + 56));
    UINT used = options & (ETO_OPAQUE | ETO_CLIPPED);
    ExtTextOutDecoded(m_target, p.x, p.y, used, used ? &box : nullptr, m_utf8, m_codes,
                      offDx ? m_dx.data() : nullptr);
}

// Region data in reference-device units, as a region in the target's device units.
HRGN EmfPlayer::regionFrom(const BYTE* data, DWORD cb) const {
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    DWORD count = emfGet32(data + 8);
    for (DWORD i = 0; i < count; ++i) {
        // The rectangles follow a header of 32 bytes, 16 bytes each, their number standing at
        // offset 8.
        RECT r = emfGetRect(data + 32 + 16 * i);
        // Region data is not in logical units, so the window and viewport mapping is left out and
        // only the frame's stretch applies.
        POINT pts[2] = {{round(r.left * m_fx + m_fdx), round(r.top * m_fy + m_fdy)},
                        {round(r.right * m_fx + m_fdx), round(r.bottom * m_fy + m_fdy)}};
        // GDI takes clip regions in device units, so the target's own mapping is applied here as
        // well. It may flip an axis, hence the normalising after it.
        LPtoDP(m_target, pts, 2);
        RECT d = NormalizedRect({pts[0].x, pts[0].y, pts[1].x, pts[1].y});
        HRGN part = CreateRectRgn(d.left, d.top, d.right, d.bottom);
        CombineRgn(rgn, rgn, part, RGN_OR);
        DeleteObject(gdi(part));
    }
    return rgn;
}

// Clip regions combine with the clip the target had when playing began, which a reset restores.
void EmfPlayer::selectClip(const BYTE* r) {
    DWORD cb = emfGet32(r + 8), mode = emfGet32(r + 12);
    // A record without region data resets the clip when its mode is RGN_COPY, and does nothing in
    // another mode.
    if (cb == 0) {
        if (mode == RGN_COPY)
            SelectClipRgn(m_target, m_initialClip);
        return;
    }
    HRGN rgn = regionFrom(r + 16, cb);
    HRGN current = CreateRectRgn(0, 0, 0, 0);
    if (mode == RGN_COPY) {
        // Cut down to the clip the target came with, so that a new clip does not open parts of the
        // surface that were closed when playing began.
        if (m_initialClip)
            CombineRgn(rgn, rgn, m_initialClip, RGN_AND);
        SelectClipRgn(m_target, rgn);
    } else if (mode >= RGN_AND && mode <= RGN_DIFF && GetClipRgn(m_target, current) == 1) {
        // GetClipRgn has filled `current` with a copy of the clip in force, which is the left
        // operand: RGN_DIFF takes the record's region away from it.
        CombineRgn(current, current, rgn, static_cast<int>(mode));
        SelectClipRgn(m_target, current);
    } else if (mode == RGN_AND || mode == RGN_OR) {
        SelectClipRgn(m_target, rgn); // no clip yet: the whole surface combined with rgn
    }
    // SelectClipRgn works with a copy of the region, so both handles are still this method's to
    // delete.
    DeleteObject(gdi(current));
    DeleteObject(gdi(rgn));
}

void EmfPlayer::fillRegion(const BYTE* r) {
    DWORD index = emfGet32(r + 28);
    HBRUSH brush = nullptr;
    if (index & ENHMETA_STOCK_OBJECT)
        brush = as<HBRUSH>(GetStockObject(static_cast<int>(index & ~ENHMETA_STOCK_OBJECT)));
    else if (index < m_slots.size() && m_slots[index].type == EMR_CREATEBRUSHINDIRECT)
        brush = as<HBRUSH>(realise(m_slots[index]));
    // An index that names neither a stock object nor a brush slot leaves nothing to fill with.
    if (!brush)
        return;
    const BYTE* data = r + 32;
    DWORD count = emfGet32(data + 8);
    for (DWORD i = 0; i < count; ++i) {
        RECT d = emfGetRect(data + 32 + 16 * i);
        // FillRect takes logical units of the target, so the rectangles need the frame's stretch
        // but no LPtoDP, unlike those of regionFrom.
        RECT t{round(d.left * m_fx + m_fdx), round(d.top * m_fy + m_fdy), round(d.right * m_fx + m_fdx),
               round(d.bottom * m_fy + m_fdy)};
        FillRect(m_target, &t, brush);
    }
}

// A DIB inside a record, checked against its extents before GDI reads it.
void EmfPlayer::drawDib(RECT dest, RECT src, const BYTE* r, DWORD offBmi, DWORD cbBmi, DWORD offBits,
                        DWORD cbBits, UINT usage, DWORD rop) {
    // Colour tables of palette indexes are not played, only those that hold colours themselves.
    if (usage != DIB_RGB_COLORS || cbBmi == 0)
        return;
    // The header is copied to storage aligned for its 32-bit fields, rounded up to whole DWORDs:
    // 41 bytes take 11.
    std::vector<DWORD> info((cbBmi + 3) / 4);
    std::memcpy(info.data(), r + offBmi, cbBmi);
    std::optional<DibFormat> format = ParseDib(info.data(), cbBmi);
    // The size that the header's dimensions call for must fit into the bytes the record gives, or
    // StretchDIBits would read beyond them.
    if (!format || format->imageSize > cbBits)
        return;
    ::StretchDIBits(m_target, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, src.left,
                    src.top, src.right - src.left, src.bottom - src.top, r + offBits,
                    reinterpret_cast<const BITMAPINFO*>(info.data()), usage, rop);
}

void EmfPlayer::blit(const BYTE* r, DWORD type) {
    LONG x = emfGetLong(r + 24), y = emfGetLong(r + 28), cx = emfGetLong(r + 32), cy = emfGetLong(r + 36);
    DWORD rop = emfGet32(r + 40);
    RECT dest = mapRect(span(x, y, cx, cy));
    DWORD cbBmi = emfGet32(r + 88);
    // Without a bitmap the raster operation works on the target and its selected brush alone,
    // which is what PatBlt does.
    if (cbBmi == 0) {
        ::PatBlt(m_target, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, rop);
        return;
    }
    LONG xs = emfGetLong(r + 44), ys = emfGetLong(r + 48);
    // EMR_BITBLT carries no source extent: it equals the destination's extent as recorded, before
    // mapping. EMR_STRETCHBLT has its own at offsets 100 and 104.
    LONG cxs = type == EMR_STRETCHBLT ? emfGetLong(r + 100) : cx,
         cys = type == EMR_STRETCHBLT ? emfGetLong(r + 104) : cy;
    drawDib(dest, span(xs, ys, cxs, cys), r, emfGet32(r + 84), cbBmi, emfGet32(r + 92), emfGet32(r + 96),
            emfGet32(r + 80), rop);
}

void EmfPlayer::dibits(const BYTE* r, DWORD type) {
    LONG x = emfGetLong(r + 24), y = emfGetLong(r + 28), xs = emfGetLong(r + 32), ys = emfGetLong(r + 36);
    LONG cxs = emfGetLong(r + 40), cys = emfGetLong(r + 44);
    bool stretch = type == EMR_STRETCHDIBITS;
    RECT dest;
    if (stretch) {
        dest = mapRect(span(x, y, emfGetLong(r + 72), emfGetLong(r + 76)));
    } else { // unscaled: the size is in pixels of the reference device
        POINT p = map(x, y);
        // The source size counts as device pixels, so it passes through the frame's stretch alone,
        // while the corner is a logical point and goes through the whole mapping.
        dest = {p.x, p.y, round(p.x + cxs * m_fx), round(p.y + cys * m_fy)};
    }
    // Both records have the bitmap's offsets and sizes at the same places; only EMR_STRETCHDIBITS
    // names a raster operation, and the other copies.
    drawDib(dest, span(xs, ys, cxs, cys), r, emfGet32(r + 48), emfGet32(r + 52), emfGet32(r + 56),
            emfGet32(r + 60), emfGet32(r + 64), stretch ? emfGet32(r + 68) : SRCCOPY);
}

// ---- One record

void EmfPlayer::Play(const BYTE* r) {
    const DWORD type = emfGet32(r), size = emfGet32(r + 4);
    // The mapping records come before the test for a target, so that a player without one still
    // follows the mapping.
    if (type == EMR_SETMAPMODE) {
        setMapMode(static_cast<int>(emfGet32(r + 8)));
        return;
    }
    // The four window and viewport records have consecutive numbers, so one range test finds them.
    if (type >= EMR_SETWINDOWEXTEX && type <= EMR_SETVIEWPORTORGEX) {
        double x = emfGetLong(r + 8), y = emfGetLong(r + 12);
        // Extents count only in the two modes that leave them free. Zero is refused because
        // updateTransform divides by the window's extents and fitIsotropic by the scales' parts.
        // Origins are taken in every mode.
        bool scalable = m_map.mode == MM_ISOTROPIC || m_map.mode == MM_ANISOTROPIC;
        if (type == EMR_SETWINDOWORGEX)
            m_map.wox = x, m_map.woy = y;
        else if (type == EMR_SETVIEWPORTORGEX)
            m_map.vox = x, m_map.voy = y;
        else if (scalable && x != 0 && y != 0) {
            (type == EMR_SETWINDOWEXTEX ? m_map.wex : m_map.vex) = x;
            (type == EMR_SETWINDOWEXTEX ? m_map.wey : m_map.vey) = y;
            fitIsotropic();
        }
        updateTransform();
        return;
    }
    if (!m_target)
        return;
    if (EmfIsPoly(type))
        return poly(r, type);
    if (EmfIsPolyPoly(type))
        return polyPoly(r, type);
    switch (type) {
    case EMR_SAVEDC:
        SaveDC(m_target);
        // The mapping is kept here and not in the target, so it is saved beside each SaveDC; the
        // two stacks must grow and shrink together.
        m_saved.push_back(m_map);
        break;
    case EMR_RESTOREDC: {
        LONG relative = emfGetLong(r + 8);
        // Only relative levels are followed, -1 being the latest save. The value is widened before
        // it is negated, as the lowest 32-bit number has no positive counterpart. A level beyond
        // the records' own saves is ignored, which keeps the constructor's save out of their
        // reach.
        if (relative >= 0 || static_cast<size_t>(-static_cast<std::int64_t>(relative)) > m_saved.size())
            break;
        RestoreDC(m_target, relative);
        // With 3 mappings saved, -2 brings back the one at index 1 and leaves 1 on the stack: the
        // restored save and those made after it are gone, as in the target.
        m_map = m_saved[m_saved.size() + relative];
        m_saved.resize(m_saved.size() + relative);
        updateTransform();
        break;
    }
    case EMR_SETBKMODE: SetBkMode(m_target, static_cast<int>(emfGet32(r + 8))); break;
    case EMR_SETPOLYFILLMODE: SetPolyFillMode(m_target, static_cast<int>(emfGet32(r + 8))); break;
    case EMR_SETROP2: SetROP2(m_target, static_cast<int>(emfGet32(r + 8))); break;
    case EMR_SETSTRETCHBLTMODE: SetStretchBltMode(m_target, static_cast<int>(emfGet32(r + 8))); break;
    case EMR_SETTEXTALIGN: SetTextAlign(m_target, emfGet32(r + 8)); break;
    case EMR_SETTEXTCOLOR: SetTextColor(m_target, emfGet32(r + 8)); break;
    case EMR_SETBKCOLOR: SetBkColor(m_target, emfGet32(r + 8)); break;
    case EMR_MOVETOEX: {
        POINT p = map(emfGetLong(r + 8), emfGetLong(r + 12));
        MoveToEx(m_target, p.x, p.y, nullptr);
        break;
    }
    case EMR_LINETO: {
        POINT p = map(emfGetLong(r + 8), emfGetLong(r + 12));
        ::LineTo(m_target, p.x, p.y);
        break;
    }
    case EMR_SETPIXELV: {
        POINT p = map(emfGetLong(r + 8), emfGetLong(r + 12));
        ::SetPixel(m_target, p.x, p.y, emfGet32(r + 16));
        break;
    }
    case EMR_RECTANGLE:
    case EMR_ELLIPSE:
    case EMR_ROUNDRECT: {
        // Corners of a rounded rectangle are sizes and not points, so further down they are only
        // scaled, by the absolute factors and without the offset.
        RECT b = mapRect(emfGetRect(r + 8));
        if (type == EMR_RECTANGLE)
            ::Rectangle(m_target, b.left, b.top, b.right, b.bottom);
        else if (type == EMR_ELLIPSE)
            ::Ellipse(m_target, b.left, b.top, b.right, b.bottom);
        else
            ::RoundRect(m_target, b.left, b.top, b.right, b.bottom,
                        round(emfGetLong(r + 24) * std::abs(m_ax)),
                        round(emfGetLong(r + 28) * std::abs(m_ay)));
        break;
    }
    case EMR_CREATEPEN:
    case EMR_EXTCREATEPEN:
    case EMR_CREATEBRUSHINDIRECT:
    case EMR_EXTCREATEFONTINDIRECTW:
    case EMR_CREATEPALETTE: createObject(r, type, size); break;
    case EMR_SELECTOBJECT:
    // Both selections go one way, since selectObject tells a palette by its slot's type or its
    // stock number.
    case EMR_SELECTPALETTE: selectObject(emfGet32(r + 8)); break;
    case EMR_DELETEOBJECT: deleteObject(emfGet32(r + 8)); break;
    case EMR_REALIZEPALETTE: RealizePalette(m_target); break;
    case EMR_INTERSECTCLIPRECT:
    case EMR_EXCLUDECLIPRECT: {
        // A flipped axis would hand over the edges in reverse order, so they are put in order
        // before they clip.
        RECT c = NormalizedRect(mapRect(emfGetRect(r + 8)));
        if (type == EMR_INTERSECTCLIPRECT)
            IntersectClipRect(m_target, c.left, c.top, c.right, c.bottom);
        else
            ExcludeClipRect(m_target, c.left, c.top, c.right, c.bottom);
        break;
    }
    case EMR_EXTSELECTCLIPRGN: selectClip(r); break;
    case EMR_FILLRGN: fillRegion(r); break;
    case EMR_EXTTEXTOUTA:
    case EMR_EXTTEXTOUTW: text(r, type); break;
    case EMR_BITBLT:
    case EMR_STRETCHBLT: blit(r, type); break;
    case EMR_STRETCHDIBITS:
    case EMR_SETDIBITSTODEVICE: dibits(r, type); break;
    default: break; // comments, the header, the end and records this system never draws
    }
}

} // namespace zvr::win32
