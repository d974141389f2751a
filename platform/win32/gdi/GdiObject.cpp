/*
 * Keeps pens, brushes, fonts, palettes, bitmaps and regions behind GDI handles and draws bitmaps
 * through cairo image surfaces. The flat functions check their arguments, build an object and give
 * it to one process-wide table; later calls turn the handle back into the object and ask it. Two
 * locks guard the table: one for its entries, one for the holder counts that let a deleted object
 * live on until its last holder lets go. Stock objects are made on first request and stay. A DIB
 * may have its pixels twice, as the caller's bits and as a surface, so Surface() must come before
 * drawing and SurfaceChanged() after it.
 */
#include "platform/win32/gdi/GdiObject.h"

#include "platform/win32/HandleTable.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/Dib.h"
#include "platform/win32/gdi/cairo/CairoMade.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cairo.h>
#include <cstring>
#include <mutex>
#include <thread>

namespace zvr::win32 {

namespace {

// A null buffer asks for the size needed; otherwise the copy is cut to the smaller of the two
// sizes and its length returned. With a 4-byte value, size 10 copies 4 and size 2 copies 2.
template <class T> int CopyOut(const T& value, int size, void* buffer) {
    if (!buffer) {
        return sizeof(T);
    }
    const int n = std::min<int>(size, sizeof(T));
    // A negative size has to stop here, since memcpy would take it as a huge unsigned count.
    if (n <= 0) {
        return 0;
    }
    std::memcpy(buffer, &value, n);
    return n;
}

constexpr int kStockCount = 32; // stock object indices are below this

// Guards the holder counts and the deletions that wait for them. Every select takes it for a moment, so
// it spins rather than sleeps; inside it, only the table's own mutex is ever taken.
class HoldLock {
public:
    void lock() {
        // The acquire here pairs with the release in unlock(), so a new owner sees the counts the
        // last one wrote. The inner loop only reads, which spares the cache line while waiting.
        // The lock is not recursive: a thread that takes it twice spins forever.
        while (m_taken.test_and_set(std::memory_order_acquire)) {
            while (m_taken.test(std::memory_order_relaxed)) {
                std::this_thread::yield();
            }
        }
    }
    void unlock() { m_taken.clear(std::memory_order_release); }

private:
    std::atomic_flag m_taken;
};

// Where both locks are needed, holds comes first and the objects' mutex second. Stock() and
// Count() take only the objects' lock, so the order is never reversed; keep it that way or two
// threads can block each other.
struct Table {
    // The mutex is recursive because Stock() and Count() keep it locked while they call the table
    // again.
    HandleTable<GdiObject, std::recursive_mutex> objects{kGdiObjectTag};
    HoldLock holds;
    std::array<std::atomic<HGDIOBJ>, kStockCount> stock{}; // made once, under the objects' lock
    size_t stockMade = 0;                                  // under the objects' lock
};

Table& TheTable() {
    static Table* table = new Table; // lives as long as the process: DCs may go after static destruction
    return *table;
}

constexpr int kDefaultBitmap = 21; // a memory DC's 1-by-1 monochrome bitmap

// The values set before the switch are those of the system font; each case changes only what
// differs. SYSTEM_FIXED_FONT, for one, keeps the height of 16 and the bold weight.
LOGFONT StockFont(int index) {
    LOGFONT lf{};
    const char* face = "System";
    lf.lfHeight = 16;
    lf.lfWeight = FW_BOLD;
    switch (index) {
    case OEM_FIXED_FONT:
        face = "Terminal";
        lf.lfHeight = 12;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = OEM_CHARSET;
        lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
        break;
    case ANSI_FIXED_FONT:
        face = "Courier";
        lf.lfHeight = 12;
        lf.lfWeight = FW_NORMAL;
        lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
        break;
    case ANSI_VAR_FONT:
        face = "MS Sans Serif";
        lf.lfHeight = 12;
        lf.lfWeight = FW_NORMAL;
        lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
        break;
    case SYSTEM_FIXED_FONT:
        face = "Fixedsys";
        lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
        break;
    case DEFAULT_GUI_FONT:
        face = "MS Shell Dlg";
        // A negative height asks for the height of the characters; a positive one, as in the other
        // cases, asks for the height of the cell.
        lf.lfHeight = -11;
        lf.lfWeight = FW_NORMAL;
        lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
        break;
    default: // SYSTEM_FONT, DEVICE_DEFAULT_FONT
        lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
        break;
    }
    // At most LF_FACESIZE - 1 characters are copied into a zeroed struct, so the name stays
    // terminated.
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

// The order matters, because callers see these positions as palette indices.
std::vector<PALETTEENTRY> DefaultPaletteEntries() {
    static const BYTE colors[20][3] = {{0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},
                                       {0, 0, 128},     {128, 0, 128},   {0, 128, 128},   {192, 192, 192},
                                       {192, 220, 192}, {166, 202, 240}, {255, 251, 240}, {160, 160, 164},
                                       {128, 128, 128}, {255, 0, 0},     {0, 255, 0},     {255, 255, 0},
                                       {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
    std::vector<PALETTEENTRY> entries;
    for (const auto& c : colors) {
        entries.push_back(PALETTEENTRY{c[0], c[1], c[2], 0});
    }
    return entries;
}

// Indices without an object, such as 9, give null, which Stock() passes on without storing
// anything.
std::unique_ptr<GdiObject> MakeStock(int index) {
    const auto brush = [](UINT style, COLORREF color) {
        return std::make_unique<Brush>(LOGBRUSH{style, color, 0});
    };
    const auto pen = [](UINT style, COLORREF color) {
        return std::make_unique<Pen>(LOGPEN{style, POINT{0, 0}, color});
    };
    switch (index) {
    case WHITE_BRUSH: return brush(BS_SOLID, RGB(255, 255, 255));
    case LTGRAY_BRUSH: return brush(BS_SOLID, RGB(192, 192, 192));
    case GRAY_BRUSH: return brush(BS_SOLID, RGB(128, 128, 128));
    case DKGRAY_BRUSH: return brush(BS_SOLID, RGB(64, 64, 64));
    case BLACK_BRUSH: return brush(BS_SOLID, RGB(0, 0, 0));
    case NULL_BRUSH: return brush(BS_NULL, 0);
    case WHITE_PEN: return pen(PS_SOLID, RGB(255, 255, 255));
    case BLACK_PEN: return pen(PS_SOLID, RGB(0, 0, 0));
    case NULL_PEN: return pen(PS_NULL, 0);
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case SYSTEM_FIXED_FONT:
    case DEFAULT_GUI_FONT: return std::make_unique<Font>(StockFont(index));
    case DEFAULT_PALETTE: return std::make_unique<Palette>(DefaultPaletteEntries());
    case kDefaultBitmap: return std::make_unique<Bitmap>(1, 1, 1);
    default: return nullptr;
    }
}

} // namespace

// ---- Objects

int Pen::Describe(int size, void* buffer) const {
    return CopyOut(m_pen, size, buffer);
}

// The pattern is rows of patternSize.cx pixels with no padding between them, as
// CreateBrushIndirect packs them.
Brush::Brush(const LOGBRUSH& brush, std::shared_ptr<const std::vector<std::uint32_t>> pattern,
             SIZE patternSize)
    : m_brush(brush), m_pattern(std::move(pattern)), m_patternSize(patternSize) {}

int Brush::Describe(int size, void* buffer) const {
    return CopyOut(m_brush, size, buffer);
}

int Font::Describe(int size, void* buffer) const {
    return CopyOut(m_font, size, buffer);
}

// Only the number of entries is described, as a WORD: the default palette yields 20 and a return
// value of 2. The colors themselves come from GetPaletteEntries.
int Palette::Describe(int size, void* buffer) const {
    return CopyOut(static_cast<WORD>(m_entries.size()), size, buffer);
}

// The surface has 32-bit pixels whatever bitsPixel says; the depth is kept for Describe().
// m_dibBits stays empty, which is how the other methods tell such a bitmap from a DIB.
Bitmap::Bitmap(int width, int height, int bitsPixel)
    : m_width(width), m_height(height), m_bitsPixel(bitsPixel),
      m_surface(Made(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height))) {}

// A shared surface draws straight into m_dibBits, so the vector must exist before the surface and
// must never be resized afterwards. Members are built in the order the class declares them, so
// m_dibBits, m_shared and m_surface have to be declared in that order. Other formats get a surface
// of their own, which Surface() and SurfaceChanged() keep in step with the bits.
Bitmap::Bitmap(const DibFormat& format, std::vector<BYTE> info)
    : m_width(format.width), m_height(format.height), m_bitsPixel(format.bitCount),
      m_dibInfo(std::move(info)),
      // Fresh zeroed storage: the pixels' first write is the caller's own fill.
      m_dibBits(format.imageSize),
      // Top-down 32-bit rows are laid out as the surface's own: share them, nothing to convert.
      m_shared(format.bitCount == 32 && format.topDown && format.compression == BI_RGB &&
               static_cast<int>(format.stride) == cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, m_width)),
      m_surface(Made(m_shared
                         ? cairo_image_surface_create_for_data(m_dibBits.data(), CAIRO_FORMAT_RGB24, m_width,
                                                               m_height, static_cast<int>(format.stride))
                         : cairo_image_surface_create(CAIRO_FORMAT_RGB24, m_width, m_height))) {}

Bitmap::~Bitmap() {
    // The body runs before the members go, so the reference to a shared surface is dropped while
    // its bits still exist.
    cairo_surface_destroy(m_surface);
}

int Bitmap::Describe(int size, void* buffer) const {
    BITMAP bm{};
    bm.bmWidth = m_width;
    bm.bmHeight = m_height;
    // Rows of a plain bitmap are padded to 16 bits: 17 pixels at 1 bit give (17 + 15) / 16 * 2 = 4
    // bytes.
    bm.bmWidthBytes = ((m_width * m_bitsPixel + 15) / 16) * 2;
    bm.bmPlanes = 1;
    bm.bmBitsPixel = static_cast<WORD>(m_bitsPixel);
    // The caller may write through this pointer even though the method is const. No call announces
    // such writes; Surface() finds them by comparing.
    bm.bmBits = m_dibBits.empty() ? nullptr : const_cast<BYTE*>(m_dibBits.data());
    if (!m_dibBits.empty()) {
        // DIB rows are padded to 32 bits instead: 3 pixels at 24 bits give (72 + 31) / 32 * 4 = 12
        // bytes.
        bm.bmWidthBytes = ((m_width * m_bitsPixel + 31) / 32) * 4;
    }
    return CopyOut(bm, size, buffer);
}

// Brings the surface up to date before handing it out. For a DIB with a separate surface the whole
// pixel buffer is compared with the copy from the last sync, and on a difference each row is
// decoded again. That overwrites the surface, so drawing that was not passed to SurfaceChanged()
// is lost once the caller writes a bit.
_cairo_surface* Bitmap::Surface() const {
    if (m_surface && !m_shared && !m_dibBits.empty() && m_dibBits != m_syncedBits) {
        // The caller wrote the bits since the surface last showed them.
        const auto format = ParseDib(m_dibInfo.data(), m_dibInfo.size());
        // Cairo wants a flush before its pixels are touched directly and a mark_dirty after they
        // were changed.
        cairo_surface_flush(m_surface);
        auto* data = cairo_image_surface_get_data(m_surface);
        const int stride = cairo_image_surface_get_stride(m_surface);
        for (LONG y = 0; y < format->height; ++y) {
            DecodeDibRow(*format, DibRow(*format, m_dibBits.data(), y),
                         reinterpret_cast<std::uint32_t*>(data + y * stride));
        }
        cairo_surface_mark_dirty(m_surface);
        m_syncedBits = m_dibBits;
    }
    return m_surface;
}

// Call this after drawing on the surface: it encodes the rows back into the bits the caller sees.
// Shared storage needs no copy, and a plain bitmap has no bits to update.
void Bitmap::SurfaceChanged() {
    if (!m_surface || m_shared || m_dibBits.empty()) {
        return;
    }
    const auto format = ParseDib(m_dibInfo.data(), m_dibInfo.size());
    cairo_surface_flush(m_surface);
    const auto* data = cairo_image_surface_get_data(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);
    for (LONG y = 0; y < format->height; ++y) {
        EncodeDibRow(*format, reinterpret_cast<const std::uint32_t*>(data + y * stride),
                     DibRow(*format, m_dibBits.data(), y));
    }
    // Recording the bits as synced keeps the next Surface() from decoding them over the drawing,
    // which would lose colors in a format that cannot hold them exactly.
    m_syncedBits = m_dibBits;
}

// ---- The table

HGDIOBJ GdiObjectTable::Add(std::unique_ptr<GdiObject> object) {
    // The pointer is taken first, because the move below empties the unique_ptr.
    GdiObject* raw = object.get();
    // The permanent mark goes into the kind stored with the handle, so m_stock must be set before
    // Add is called, as Stock() and AddPermanent() do.
    const unsigned kind = raw ? static_cast<unsigned>(raw->Type()) | (raw->m_stock ? kPermanent : 0) : 0;
    const auto handle = static_cast<HGDIOBJ>(TheTable().objects.Add(std::move(object), kind));
    // Without a handle raw must not be touched, since ownership has already been moved away.
    if (handle) {
        raw->m_handle = handle; // nobody else knows the handle yet
    }
    return handle;
}

GdiObject* GdiObjectTable::Find(HGDIOBJ handle) {
    // An object deleted while a DC holds it lives on, usable, until the DC lets go of it.
    return TheTable().objects.Find(handle);
}

// Returns FALSE for an unknown handle and for a second delete of an object that is still held. A
// stock object reports TRUE but stays. A held object is only marked, and the last Release()
// removes it.
BOOL GdiObjectTable::Delete(HGDIOBJ handle) {
    // Locals are destroyed in reverse order, so declaring this before the lock lets the destructor
    // run once the spinning threads can go on.
    std::unique_ptr<GdiObject> doomed; // goes after the lock
    Table& t = TheTable();
    auto& objects = t.objects;
    std::lock_guard lock(t.holds);
    GdiObject* object = objects.Find(handle);
    if (!object || object->m_deletePending) {
        return FALSE;
    }
    if (object->m_stock) {
        return TRUE;
    }
    if (object->m_holders > 0) {
        object->m_deletePending = true;
    } else {
        doomed = objects.Remove(handle);
    }
    return TRUE;
}

void GdiObjectTable::Hold(HGDIOBJ handle) {
    if (IsPermanent(handle)) {
        return; // never goes, so nobody counts its holders
    }
    // Lookup and increment share one lock, so Delete() cannot see a count of zero in between and
    // remove the object.
    Table& t = TheTable();
    std::lock_guard lock(t.holds);
    if (GdiObject* object = t.objects.Find(handle)) {
        ++object->m_holders;
    }
}

// Each call must match an earlier Hold(). With two holders and a pending delete the count goes 2,
// 1, 0, and the object is removed at 0; without a pending delete it stays in the table at 0.
void GdiObjectTable::Release(HGDIOBJ handle) {
    if (IsPermanent(handle)) {
        return;
    }
    std::unique_ptr<GdiObject> doomed; // goes after the lock
    Table& t = TheTable();
    auto& objects = t.objects;
    std::lock_guard lock(t.holds);
    GdiObject* object = objects.Find(handle);
    if (object && --object->m_holders == 0 && object->m_deletePending) {
        doomed = objects.Remove(handle);
    }
}

// Makes the object on first use and returns the same handle from then on.
HGDIOBJ GdiObjectTable::Stock(int index) {
    if (index < 0 || index >= kStockCount) {
        return nullptr;
    }
    Table& t = TheTable();
    auto& made = t.stock[static_cast<size_t>(index)];
    // The usual path takes no lock. Acquire pairs with the release store below, so a thread that
    // sees the handle also sees the finished object.
    if (HGDIOBJ handle = made.load(std::memory_order_acquire)) {
        return handle;
    }
    auto lock = t.objects.Lock();
    // Relaxed is enough here, as the lock already orders this read after the other thread's store.
    if (HGDIOBJ handle = made.load(std::memory_order_relaxed)) {
        return handle; // another thread made it meanwhile
    }
    auto object = MakeStock(index);
    if (!object) {
        return nullptr;
    }
    object->m_stock = true;
    const HGDIOBJ handle = Add(std::move(object));
    if (handle) {
        made.store(handle, std::memory_order_release);
        ++t.stockMade;
    }
    return handle;
}

// The object must not be null. It gets the same protection from Delete() as a stock object, but is
// not counted in stockMade, so Count() includes it.
HGDIOBJ GdiObjectTable::AddPermanent(std::unique_ptr<GdiObject> object) {
    object->m_stock = true;
    return Add(std::move(object));
}

size_t GdiObjectTable::Count() {
    Table& t = TheTable();
    // One lock covers both numbers; otherwise a stock object made between the reads could be
    // subtracted without having been counted.
    auto lock = t.objects.Lock();
    return t.objects.Size() - t.stockMade;
}

HBITMAP DefaultBitmap() {
    return reinterpret_cast<HBITMAP>(GdiObjectTable::Stock(kDefaultBitmap));
}

} // namespace zvr::win32

using namespace zvr::win32;

// ---- Flat functions

HPEN CreatePen(int style, int width, COLORREF color) {
    const LOGPEN pen{static_cast<UINT>(style), POINT{width, 0}, color};
    return CreatePenIndirect(&pen);
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
    // Only the style bits are compared, so PS_USERSTYLE and the values above it are refused while
    // other flags pass.
    if (!pen || (pen->lopnStyle & PS_STYLE_MASK) > PS_INSIDEFRAME) {
        return nullptr;
    }
    LOGPEN copy = *pen;
    // The stored pen is normalized, and GetObject reports it that way: a width of (-3, 7) becomes
    // (0, 0).
    copy.lopnWidth.x = std::max<LONG>(copy.lopnWidth.x, 0);
    copy.lopnWidth.y = 0;
    return reinterpret_cast<HPEN>(GdiObjectTable::Add(std::make_unique<Pen>(copy)));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    const LOGBRUSH brush{BS_SOLID, color, 0};
    return CreateBrushIndirect(&brush);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
    const LOGBRUSH brush{BS_HATCHED, color, static_cast<ULONG_PTR>(hatch)};
    return CreateBrushIndirect(&brush);
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    const LOGBRUSH brush{BS_PATTERN, 0, reinterpret_cast<ULONG_PTR>(bitmap)};
    return CreateBrushIndirect(&brush);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
    if (!brush) {
        return nullptr;
    }
    switch (brush->lbStyle) {
    case BS_SOLID:
    case BS_NULL: break;
    case BS_HATCHED:
        // lbHatch is unsigned, so a negative hatch from CreateHatchBrush arrives as a huge value
        // and is refused by this one test.
        if (brush->lbHatch > HS_DIAGCROSS) {
            return nullptr;
        }
        break;
    case BS_PATTERN: {
        // The brush keeps a copy, so the bitmap may be deleted afterwards.
        auto* bitmap = GdiObjectTable::FindAs<Bitmap>(reinterpret_cast<HGDIOBJ>(brush->lbHatch));
        if (!bitmap) {
            return nullptr;
        }
        // Going through Surface() picks up what the caller wrote into a DIB's bits.
        cairo_surface_t* s = bitmap->Surface();
        cairo_surface_flush(s);
        auto pixels = std::make_shared<std::vector<std::uint32_t>>();
        const int stride = cairo_image_surface_get_stride(s);
        const BYTE* data = cairo_image_surface_get_data(s);
        // Rows are found by the surface's stride but stored one after another, so pixel (x, y)
        // ends up at y * width + x.
        for (int y = 0; y < bitmap->Height(); ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
            pixels->insert(pixels->end(), row, row + bitmap->Width());
        }
        // The LOGBRUSH is stored as given, so GetObject still reports the bitmap's handle in
        // lbHatch, even after that bitmap is deleted.
        return reinterpret_cast<HBRUSH>(GdiObjectTable::Add(
            std::make_unique<Brush>(*brush, std::move(pixels), SIZE{bitmap->Width(), bitmap->Height()})));
    }
    default: return nullptr;
    }
    return reinterpret_cast<HBRUSH>(GdiObjectTable::Add(std::make_unique<Brush>(*brush)));
}

HPALETTE CreatePalette(const LOGPALETTE* palette) {
    if (!palette || palette->palVersion != 0x300 || palette->palNumEntries == 0) {
        return nullptr;
    }
    // palPalEntry is declared with one element, but the entries run on past it; the caller's
    // memory must really hold palNumEntries of them.
    std::vector<PALETTEENTRY> entries(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
    return reinterpret_cast<HPALETTE>(GdiObjectTable::Add(std::make_unique<Palette>(std::move(entries))));
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
    auto* p = GdiObjectTable::FindAs<Palette>(palette);
    if (!p) {
        return 0;
    }
    const UINT size = static_cast<UINT>(p->Entries().size());
    // Without a buffer the answer is the full size, whatever start and count say.
    if (!entries) {
        return size;
    }
    UINT n = 0;
    // The copy stops at the palette's end: with 20 entries, start 18 and count 5 give 2. A start
    // at or past the end gives 0.
    for (; n < count && start + n < size; ++n) {
        entries[n] = p->Entries()[start + n];
    }
    return n;
}

// Picks the entry with the smallest squared RGB distance. In the default palette (200, 200, 200)
// is 3 * 64 = 192 away from (192, 192, 192), so the answer is index 7.
UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color) {
    auto* p = GdiObjectTable::FindAs<Palette>(palette);
    if (!p) {
        return CLR_INVALID;
    }
    UINT best = 0;
    int bestDistance = INT32_MAX;
    for (UINT i = 0; i < p->Entries().size(); ++i) {
        const PALETTEENTRY& e = p->Entries()[i];
        const int dr = e.peRed - GetRValue(color), dg = e.peGreen - GetGValue(color),
                  db = e.peBlue - GetBValue(color);
        const int d = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the lowest index on a tie. The largest distance, 3 * 255 *
        // 255 = 195075, fits an int easily.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

HGDIOBJ GetStockObject(int index) {
    return GdiObjectTable::Stock(index);
}

int GetObject(HGDIOBJ obj, int size, LPVOID buffer) {
    GdiObject* object = GdiObjectTable::Find(obj);
    return object ? object->Describe(size, buffer) : 0;
}

int GetObjectType(HGDIOBJ obj) {
    if (GdiObject* object = GdiObjectTable::Find(obj)) {
        return object->Type();
    }
    // DC handles answer too, by the kind of device.
    const DeviceContext* dc = DeviceContext::FromHandle(reinterpret_cast<HDC>(obj));
    if (!dc) {
        return 0;
    }
    switch (dc->Backend().Kind()) {
    case DeviceKind::Memory: return OBJ_MEMDC;
    case DeviceKind::Metafile: return OBJ_ENHMETADC;
    default: return OBJ_DC;
    }
}

BOOL DeleteObject(HGDIOBJ obj) {
    return GdiObjectTable::Delete(obj);
}

// ---- Regions

namespace {

RegionObject* FindRegion(HRGN rgn) {
    return GdiObjectTable::FindAs<RegionObject>(rgn);
}

} // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    return reinterpret_cast<HRGN>(GdiObjectTable::Add(
        std::make_unique<RegionObject>(Region(NormalizedRect(RECT{left, top, right, bottom})))));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom) {
    RegionObject* r = FindRegion(rgn);
    if (!r) {
        return FALSE;
    }
    r->Get() = Region(NormalizedRect(RECT{left, top, right, bottom}));
    return TRUE;
}

// The destination must already exist, and it may also be a source, because the result is complete
// before it is assigned. On ERROR it is left unchanged.
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
    RegionObject* d = FindRegion(dest);
    RegionObject* a = FindRegion(src1);
    // RGN_COPY ignores src2, which may then be null; reusing the first source lets the check below
    // pass.
    RegionObject* b = mode == RGN_COPY ? a : FindRegion(src2);
    if (!d || !a || !b || mode < RGN_AND || mode > RGN_COPY) {
        return ERROR;
    }
    d->Get() = Region::Combine(a->Get(), b->Get(), mode);
    return d->Get().Kind();
}

BOOL EqualRgn(HRGN a, HRGN b) {
    RegionObject* ra = FindRegion(a);
    RegionObject* rb = FindRegion(b);
    // Two handles that name no region are not equal: the answer is FALSE.
    return ra && rb && ra->Get() == rb->Get();
}

int OffsetRgn(HRGN rgn, int dx, int dy) {
    RegionObject* r = FindRegion(rgn);
    if (!r) {
        // ERROR is 0 and differs from NULLREGION, so callers can tell a bad handle from an empty
        // region.
        return ERROR;
    }
    r->Get().Offset(dx, dy);
    return r->Get().Kind();
}

int GetRgnBox(HRGN rgn, LPRECT rect) {
    RegionObject* r = FindRegion(rgn);
    if (!r || !rect) {
        return ERROR;
    }
    *rect = r->Get().Box();
    return r->Get().Kind();
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
    RegionObject* r = FindRegion(rgn);
    return r && r->Get().Contains(x, y);
}

BOOL RectInRegion(HRGN rgn, const RECT* rect) {
    RegionObject* r = FindRegion(rgn);
    return r && rect && r->Get().Intersects(NormalizedRect(*rect));
}

// ---- Bitmap file headers, 14 bytes little-endian

void WriteBitmapFileHeader(const BITMAPFILEHEADER& h, BYTE out[kBitmapFileHeaderSize]) {
    // Fields are written byte by byte, since the struct in memory may have padding after the
    // 2-byte bfType. A bfType of 0x4D42 becomes 42 4D, the letters BM.
    const auto put16 = [&](int at, WORD v) { out[at] = v & 0xFF, out[at + 1] = v >> 8; };
    const auto put32 = [&](int at, DWORD v) {
        for (int i = 0; i < 4; ++i) {
            out[at + i] = static_cast<BYTE>(v >> (8 * i));
        }
    };
    put16(0, h.bfType);
    put32(2, h.bfSize);
    put16(6, h.bfReserved1);
    put16(8, h.bfReserved2);
    put32(10, h.bfOffBits);
}

BITMAPFILEHEADER ReadBitmapFileHeader(const BYTE in[kBitmapFileHeaderSize]) {
    const auto get16 = [&](int at) { return static_cast<WORD>(in[at] | in[at + 1] << 8); };
    const auto get32 = [&](int at) {
        // The top byte is widened before the shift, because a value of 0x80 or more shifted by 24
        // does not fit an int. The lower three bytes do fit.
        return static_cast<DWORD>(in[at] | in[at + 1] << 8 | in[at + 2] << 16 | DWORD(in[at + 3]) << 24);
    };
    // The offsets must match those in WriteBitmapFileHeader; the last field starts at 10 and ends
    // the 14 bytes.
    return BITMAPFILEHEADER{get16(0), get32(2), get16(6), get16(8), get32(10)};
}
