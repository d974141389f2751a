/*
 * Holds the state of device contexts and maps between logical and device units. Contexts are owned
 * by one process-wide handle table, and callers reach them by looking up an HDC. A setter changes
 * m_state first and then notifies the back end, which can therefore read the new state from the
 * context it is given. The map mode chooses the extents, extents and origins drive LPtoDP and
 * DPtoLP, and the clip rectangles and pen widths depend on that mapping. The clip region itself is
 * kept in device units. SaveDC copies the whole state, and RestoreDC puts a copy back and drops
 * the levels saved after it.
 */
#include "platform/win32/gdi/DeviceContext.h"

#include "platform/win32/HandleTable.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>

namespace zvr::win32 {

namespace {

using DcTable = HandleTable<DeviceContext>;

// Created on first use and not deleted, so look-ups still work while other static objects are
// destroyed at exit. The tag makes the table refuse handles from the other handle tables.
DcTable& TheDcTable() {
    static DcTable* table = new DcTable(kDeviceContextTag);
    return *table;
}

// GDI rounds mapped coordinates to the nearest unit, halves upwards; far-off points stay far off,
// inside [-limit, limit).
LONG Round(double v, double limit = 2147483648.0) {
    // NaN becomes 0, since converting it to an integer is undefined. The upper bound is limit - 1
    // because 2147483648 does not fit a LONG. Halves go up on both sides of zero: 2.5 gives 3 and
    // -2.5 gives -2.
    return v != v ? 0 : static_cast<LONG>(std::clamp(std::floor(v + 0.5), -limit, limit - 1));
}

} // namespace

// The back end must not be null: its kind is asked here, through m_backend because the parameter
// is empty after the move. These first selections are made without notifying the back end.
DeviceContext::DeviceContext(std::unique_ptr<DeviceBackend> backend) : m_backend(std::move(backend)) {
    m_state.pen = ObjectRef(GetStockObject(BLACK_PEN));
    m_state.brush = ObjectRef(GetStockObject(WHITE_BRUSH));
    m_state.font = ObjectRef(GetStockObject(SYSTEM_FONT));
    m_state.palette = ObjectRef(GetStockObject(DEFAULT_PALETTE));
    if (m_backend->Kind() == DeviceKind::Memory) {
        m_state.bitmap = ObjectRef(reinterpret_cast<HGDIOBJ>(DefaultBitmap()));
    }
}

DeviceContext::~DeviceContext() = default;

// Ownership passes to the table. When the table gives no handle the context has already been
// destroyed, so raw may be used only after the handle has been checked.
HDC DeviceContext::Add(std::unique_ptr<DeviceContext> dc) {
    DeviceContext* raw = dc.get();
    const auto handle = static_cast<HDC>(TheDcTable().Add(std::move(dc)));
    if (handle) {
        raw->m_handle = handle; // nobody else knows the handle yet
    }
    return handle;
}

// The table keeps ownership: the pointer is good only until Delete is called for the handle. A
// stale handle gives null.
DeviceContext* DeviceContext::FromHandle(HDC hdc) {
    return TheDcTable().Find(hdc);
}

// The temporary returned by Remove destroys the context at the end of the statement. A second call
// with the same handle finds nothing and returns FALSE.
BOOL DeviceContext::Delete(HDC hdc) {
    // The DC lets go of its objects outside the table's lock.
    return TheDcTable().Remove(hdc) ? TRUE : FALSE;
}

// ---- Mapping

void DeviceContext::ResetExtents() {
    State& s = m_state;
    // A device may answer 0 for its resolution; at least 1 keeps the viewport extents, and so the
    // scale that DPtoLP divides by, away from zero.
    const int dpiX = std::max(Caps(LOGPIXELSX), 1);
    const int dpiY = std::max(Caps(LOGPIXELSY), 1);
    // Logical units per inch of the fixed modes; y grows upwards in all of them.
    int perInch = 0;
    switch (s.mapMode) {
    // MM_ISOTROPIC starts out with the MM_LOMETRIC scale until the caller sets extents.
    case MM_LOMETRIC:
    case MM_ISOTROPIC: perInch = 254; break;
    case MM_HIMETRIC: perInch = 2540; break;
    case MM_LOENGLISH: perInch = 100; break;
    case MM_HIENGLISH: perInch = 1000; break;
    case MM_TWIPS: perInch = 1440; break;
    default:
        s.windowExt = SIZE{1, 1};
        s.viewportExt = SIZE{1, 1};
        return;
    }
    // Units per inch against pixels per inch: in MM_LOMETRIC at 96 dpi the scale is 96/254, so 254
    // units cover 96 pixels. The minus sign turns the y axis upwards.
    s.windowExt = SIZE{perInch, perInch};
    s.viewportExt = SIZE{dpiX, -dpiY};
}

// Makes one logical unit equally long on both axes by shrinking the viewport. With a 100 by 100
// window and a 200 by 100 viewport the scales are 2 and 1, so the viewport becomes 100 by 100. The
// extent asked for is not kept, so a later window extent works on the shrunken viewport and the
// order of the two setters matters.
void DeviceContext::FixIsotropic() {
    State& s = m_state;
    if (s.mapMode != MM_ISOTROPIC) {
        return;
    }
    const double xdim = std::fabs(double(s.viewportExt.cx) / s.windowExt.cx);
    const double ydim = std::fabs(double(s.viewportExt.cy) / s.windowExt.cy);
    // The larger scale shrinks to the smaller, keeping its sign.
    if (xdim > ydim) {
        const LONG cx = Round(std::fabs(s.viewportExt.cx * ydim / xdim));
        // At least 1, since an extent rounded to 0 would make the scale zero and DPtoLP divides by
        // it.
        s.viewportExt.cx = (s.viewportExt.cx < 0 ? -1 : 1) * std::max<LONG>(cx, 1);
    } else if (ydim > xdim) {
        const LONG cy = Round(std::fabs(s.viewportExt.cy * xdim / ydim));
        s.viewportExt.cy = (s.viewportExt.cy < 0 ? -1 : 1) * std::max<LONG>(cy, 1);
    }
}

// Returns the mode before, or 0 for an unknown mode; 0 is not a mode, so the two cannot be
// confused.
int DeviceContext::SetMapMode(int mode) {
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC) {
        return 0;
    }
    const int old = m_state.mapMode;
    m_state.mapMode = mode;
    // Changing to MM_ANISOTROPIC keeps the extents of the mode before, so a fixed scale carries over.
    if (mode != MM_ANISOTROPIC && mode != old) {
        // Setting the current mode again skips this, so extents the caller chose in MM_ISOTROPIC
        // survive.
        ResetExtents();
    }
    m_backend->OnSetMapMode(*this, mode);
    return old;
}

BOOL DeviceContext::SetWindowExt(int cx, int cy, LPSIZE old) {
    if (old) {
        *old = m_state.windowExt;
    }
    // The fixed modes own their extents: the call succeeds without changing anything, and the back
    // end is not told.
    if (m_state.mapMode != MM_ISOTROPIC && m_state.mapMode != MM_ANISOTROPIC) {
        return TRUE;
    }
    // ScaleX and ScaleY divide by the window extent, so zero must not get into the state.
    if (cx == 0 || cy == 0) {
        return FALSE;
    }
    m_state.windowExt = SIZE{cx, cy};
    FixIsotropic();
    m_backend->OnSetWindowExt(*this, SIZE{cx, cy});
    return TRUE;
}

BOOL DeviceContext::SetViewportExt(int cx, int cy, LPSIZE old) {
    if (old) {
        *old = m_state.viewportExt;
    }
    if (m_state.mapMode != MM_ISOTROPIC && m_state.mapMode != MM_ANISOTROPIC) {
        return TRUE;
    }
    if (cx == 0 || cy == 0) {
        return FALSE;
    }
    m_state.viewportExt = SIZE{cx, cy};
    FixIsotropic();
    // Passes the extent as asked for; m_state may hold a smaller one after FixIsotropic.
    m_backend->OnSetViewportExt(*this, SIZE{cx, cy});
    return TRUE;
}

// The window origin is the logical point that lands on the viewport origin: unscaled, with window
// x 100 and viewport x 10, logical x 100 maps to device x 10.
BOOL DeviceContext::SetWindowOrg(int x, int y, LPPOINT old) {
    if (old) {
        *old = m_state.windowOrg;
    }
    m_state.windowOrg = POINT{x, y};
    m_backend->OnSetWindowOrg(*this, m_state.windowOrg);
    return TRUE;
}

BOOL DeviceContext::SetViewportOrg(int x, int y, LPPOINT old) {
    if (old) {
        *old = m_state.viewportOrg;
    }
    m_state.viewportOrg = POINT{x, y};
    m_backend->OnSetViewportOrg(*this, m_state.viewportOrg);
    return TRUE;
}

// Device units per logical unit, with a sign: a negative scale flips the axis.
double DeviceContext::ScaleX() const {
    return double(m_state.viewportExt.cx) / m_state.windowExt.cx;
}
double DeviceContext::ScaleY() const {
    return double(m_state.viewportExt.cy) / m_state.windowExt.cy;
}

POINT DeviceContext::LPtoDP(POINT p) const {
    POINT d;
    LPtoDP(std::span<const POINT>(&p, 1), &d);
    return d;
}

// The output needs room for as many points as the input. It may be the same array, because each
// point is copied before its place is written.
void DeviceContext::LPtoDP(std::span<const POINT> logical, POINT* device) const {
    const State& s = m_state;
    const double scaleX = ScaleX();
    const double scaleY = ScaleY();
    if (scaleX == 1.0 && scaleY == 1.0) {
        // Unscaled, as a played page's bitmap is: a whole shift, which is what the rounding gives.
        const long long dx = 0LL + s.viewportOrg.x - s.windowOrg.x,
                        dy = 0LL + s.viewportOrg.y - s.windowOrg.y;
        // The sums are taken in 64 bits so that distant origins cannot overflow, then held to the
        // same range as Round uses below.
        const auto held = [](long long v) {
            return static_cast<LONG>(std::clamp<long long>(v, -kDeviceLimit, kDeviceLimit - 1));
        };
        for (const POINT p : logical)
            *device++ = POINT{held(p.x + dx), held(p.y + dy)};
        return;
    }
    for (const POINT p : logical)
        *device++ = POINT{Round((double(p.x) - s.windowOrg.x) * scaleX + s.viewportOrg.x, kDeviceLimit),
                          Round((double(p.y) - s.windowOrg.y) * scaleY + s.viewportOrg.y, kDeviceLimit)};
}

// Inverse of LPtoDP only up to rounding: at a scale of 96/254, logical 1 maps to device 0, which
// maps back to 0. Results are bounded by the LONG range, not by kDeviceLimit.
POINT DeviceContext::DPtoLP(POINT p) const {
    const State& s = m_state;
    return POINT{Round((double(p.x) - s.viewportOrg.x) / ScaleX() + s.windowOrg.x),
                 Round((double(p.y) - s.viewportOrg.y) / ScaleY() + s.windowOrg.y)};
}

// Maps the two corners and keeps their roles, so with an upward y axis top may come out below
// bottom. Callers that need ordered edges normalise the result.
RECT DeviceContext::LPtoDP(const RECT& r) const {
    const POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    POINT d[2];
    LPtoDP(corners, d);
    return RECT{d[0].x, d[0].y, d[1].x, d[1].y};
}

// Uses the horizontal scale alone, without its sign. Width 0 still gives one pixel; width 10 at a
// scale of 96/254 is 3.78 and gives 4.
double DeviceContext::WidthToDevice(int logicalWidth) const {
    return std::clamp(std::round(std::fabs(logicalWidth * ScaleX())), 1.0, kWidestPen);
}

// ---- Objects

HGDIOBJ DeviceContext::SelectObject(HGDIOBJ obj) {
    GdiObject* object = GdiObjectTable::Find(obj);
    if (!object) {
        return nullptr;
    }
    ObjectRef* slot = nullptr;
    switch (object->Type()) {
    case OBJ_PEN: slot = &m_state.pen; break;
    case OBJ_BRUSH: slot = &m_state.brush; break;
    case OBJ_FONT: slot = &m_state.font; break;
    case OBJ_BITMAP:
        // Only a memory context can change its bitmap; elsewhere the selection is refused with
        // null and the state stays as it was.
        if (m_backend->Kind() != DeviceKind::Memory) {
            return nullptr;
        }
        slot = &m_state.bitmap;
        break;
    case OBJ_REGION: {
        // Selecting a region makes a copy of it the clip region; the result is the region kind.
        const Region copy = static_cast<RegionObject*>(object)->Get();
        // The handle returned here is really the small integer from ClipKind, so it must not be
        // selected back. The back end hears of it through OnSelectClipRgn, not OnSelectObject.
        return reinterpret_cast<HGDIOBJ>(static_cast<INT_PTR>(SelectClipRgn(&copy)));
    }
    default: return nullptr;
    }
    const HGDIOBJ previous = slot->Get();
    *slot = ObjectRef(obj);
    if (object->Type() == OBJ_BITMAP) {
        // The back end switches to the new bitmap before it gets the general selection notice
        // below.
        m_backend->OnBitmapSelected(*this, reinterpret_cast<HBITMAP>(obj));
    }
    m_backend->OnSelectObject(*this, obj);
    return previous;
}

// Palettes are selected only here, since SelectObject refuses them. A handle that is not a
// palette's gives null and changes nothing.
HPALETTE DeviceContext::SelectPalette(HPALETTE palette) {
    if (!GdiObjectTable::FindAs<Palette>(palette)) {
        return nullptr;
    }
    const HGDIOBJ previous = m_state.palette.Get();
    m_state.palette = ObjectRef(reinterpret_cast<HGDIOBJ>(palette));
    m_backend->OnSelectPalette(*this, palette);
    return reinterpret_cast<HPALETTE>(previous);
}

UINT DeviceContext::RealizePalette() {
    // True colour: every entry is there already, none has to be mapped.
    m_backend->OnRealizePalette(*this);
    return 0;
}

// Falls back to the stock pen when the selected handle no longer finds a pen, so callers always
// get a reference. The brush and font do the same.
const Pen& DeviceContext::SelectedPen() const {
    auto* pen = GdiObjectTable::FindAs<Pen>(m_state.pen.Get());
    return pen ? *pen : *GdiObjectTable::FindAs<Pen>(GetStockObject(BLACK_PEN));
}

const Brush& DeviceContext::SelectedBrush() const {
    auto* brush = GdiObjectTable::FindAs<Brush>(m_state.brush.Get());
    return brush ? *brush : *GdiObjectTable::FindAs<Brush>(GetStockObject(WHITE_BRUSH));
}

const Font& DeviceContext::SelectedFont() const {
    auto* font = GdiObjectTable::FindAs<Font>(m_state.font.Get());
    return font ? *font : *GdiObjectTable::FindAs<Font>(GetStockObject(SYSTEM_FONT));
}

// Has no stock fallback, unlike the pen, so callers must be ready for null.
Bitmap* DeviceContext::SelectedBitmap() const {
    return GdiObjectTable::FindAs<Bitmap>(m_state.bitmap.Get());
}

const std::vector<PALETTEENTRY>* DeviceContext::SelectedPaletteEntries() const {
    auto* palette = GdiObjectTable::FindAs<Palette>(m_state.palette.Get());
    return palette ? &palette->Entries() : nullptr;
}

// ---- Saved states

int DeviceContext::SaveDC() {
    m_saved.push_back(m_state);
    m_backend->OnSaveDC(*this);
    // The new depth is also the level RestoreDC takes: the first save returns 1.
    return static_cast<int>(m_saved.size());
}

void DeviceContext::ReplaceState(State state) {
    const HGDIOBJ bitmap = m_state.bitmap.Get();
    m_state = std::move(state);
    // The back end is pointed at another bitmap only if the restored state selects a different
    // one; the old handle is read above, before the move replaces it.
    if (m_state.bitmap.Get() != bitmap && m_backend->Kind() == DeviceKind::Memory) {
        m_backend->OnBitmapSelected(*this, reinterpret_cast<HBITMAP>(m_state.bitmap.Get()));
    }
}

BOOL DeviceContext::RestoreDC(int savedDC) {
    const int depth = static_cast<int>(m_saved.size());
    // Negative levels count back from the current one: -1 is the state saved last.
    const int level = savedDC < 0 ? depth + 1 + savedDC : savedDC;
    // With three saved states, -1 means level 3 and -3 level 1; 0, 4 and -4 are refused.
    if (level < 1 || level > depth) {
        return FALSE;
    }
    // Moved out first, because the resize destroys this level together with the ones above it.
    State state = std::move(m_saved[level - 1]);
    m_saved.resize(level - 1);
    ReplaceState(std::move(state));
    m_backend->OnRestoreDC(*this, savedDC);
    return TRUE;
}

// ---- Attributes

COLORREF DeviceContext::SetTextColor(COLORREF color) {
    const COLORREF old = m_state.textColor;
    m_state.textColor = color;
    m_backend->OnSetTextColor(*this, color);
    return old;
}

COLORREF DeviceContext::SetBkColor(COLORREF color) {
    const COLORREF old = m_state.bkColor;
    m_state.bkColor = color;
    m_backend->OnSetBkColor(*this, color);
    return old;
}

int DeviceContext::SetBkMode(int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE) {
        return 0;
    }
    const int old = m_state.bkMode;
    m_state.bkMode = mode;
    m_backend->OnSetBkMode(*this, mode);
    return old;
}

UINT DeviceContext::SetTextAlign(UINT align) {
    const UINT old = m_state.textAlign;
    // Bits outside TA_MASK are dropped, and the back end gets the masked value too.
    m_state.textAlign = align & TA_MASK;
    m_backend->OnSetTextAlign(*this, m_state.textAlign);
    return old;
}

int DeviceContext::SetROP2(int rop2) {
    if (rop2 < R2_BLACK || rop2 > R2_WHITE) {
        return 0;
    }
    const int old = m_state.rop2;
    m_state.rop2 = rop2;
    m_backend->OnSetROP2(*this, rop2);
    return old;
}

int DeviceContext::SetPolyFillMode(int mode) {
    if (mode != ALTERNATE && mode != WINDING) {
        return 0;
    }
    const int old = m_state.polyFillMode;
    m_state.polyFillMode = mode;
    m_backend->OnSetPolyFillMode(*this, mode);
    return old;
}

int DeviceContext::SetStretchBltMode(int mode) {
    if (mode < BLACKONWHITE || mode > HALFTONE) {
        return 0;
    }
    const int old = m_state.stretchBltMode;
    m_state.stretchBltMode = mode;
    m_backend->OnSetStretchBltMode(*this, mode);
    return old;
}

BOOL DeviceContext::SetBrushOrg(int x, int y, LPPOINT old) {
    if (old) {
        *old = m_state.brushOrg;
    }
    m_state.brushOrg = POINT{x, y};
    m_backend->OnSetBrushOrg(*this, m_state.brushOrg);
    return TRUE;
}

BOOL DeviceContext::MoveTo(int x, int y, LPPOINT old) {
    if (old) {
        *old = m_state.position;
    }
    // Stored in logical units, so a later mapping change moves the place where it lands on the
    // device.
    m_state.position = POINT{x, y};
    m_backend->OnMoveTo(*this, m_state.position);
    return TRUE;
}

// ---- Clipping

Region DeviceContext::VisibleRegion() const {
    // Raster devices end where their surface ends: a memory DC's bitmap, a window's picture.
    RECT extent{0, 0, Caps(HORZRES), Caps(VERTRES)};
    // A metafile has no surface: what it records is placed when it is played, so nothing is cut
    // at the reference device's size (a report page is larger than a screen).
    if (m_backend->Kind() == DeviceKind::Metafile) {
        // Far beyond a page, yet the full width of 2^28 still fits a LONG.
        constexpr LONG kOpen = 1 << 27;
        extent = RECT{-kOpen, -kOpen, kOpen, kOpen};
    }
    // The real surface size wins over the device capabilities. Cairo reports 0 for a surface that
    // is not an image surface, which would leave nothing visible.
    if (cairo_surface_t* surface = m_backend->Surface()) {
        extent = RECT{0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
    }
    return m_state.clip ? Region::Combine(*m_state.clip, Region(extent), RGN_AND) : Region(extent);
}

// Takes a region in device units and copies it; null removes clipping. The region is stored uncut,
// and VisibleRegion limits it to the device.
int DeviceContext::SelectClipRgn(const Region* rgn) {
    if (rgn) {
        m_state.clip = *rgn;
    } else {
        m_state.clip.reset();
    }
    m_backend->OnSelectClipRgn(*this, rgn);
    return ClipKind();
}

int DeviceContext::IntersectClipRect(const RECT& logical) {
    const Region rect(NormalizedRect(LPtoDP(logical)));
    // Starting from the visible region covers the case without a clip. The result is in device
    // units, so later mapping changes do not move it.
    m_state.clip = Region::Combine(VisibleRegion(), rect, RGN_AND);
    m_backend->OnIntersectClipRect(*this, logical);
    return ClipKind();
}

int DeviceContext::ExcludeClipRect(const RECT& logical) {
    const Region rect(NormalizedRect(LPtoDP(logical)));
    // A difference needs something to subtract from: with no clip on a 100 by 50 surface,
    // excluding x 0 to 40 over the full height leaves x 40 to 100.
    m_state.clip = Region::Combine(VisibleRegion(), rect, RGN_DIFF);
    m_backend->OnExcludeClipRect(*this, logical);
    return ClipKind();
}

int DeviceContext::ClipKind() const {
    // Without a clip region the whole device is visible: one rectangle.
    return m_state.clip ? m_state.clip->Kind() : SIMPLEREGION;
}

RECT DeviceContext::ClipBox() const {
    const RECT box = VisibleRegion().Box();
    const POINT a = DPtoLP(POINT{box.left, box.top});
    const POINT b = DPtoLP(POINT{box.right, box.bottom});
    // Mapping back can swap the edges when an axis is flipped, so they are put in order again.
    return NormalizedRect(RECT{a.x, a.y, b.x, b.y});
}

} // namespace zvr::win32
