/*
 * Holds one packed DIB, with header, colour table and bits in a single block, and loads, paints,
 * edits and saves it. Work on the picture goes through LockChecked, which checks the header
 * against the block's size and fills a DibLayout with the offsets to use; a successful lock needs
 * one Unlock. Loaders first Clear the old picture, then Adopt a new block or keep a resource
 * handle. The palette is built from the colour table on first need and dropped when that table
 * changes. Several bare-handle routines borrow a caller's DIB through a temporary MBitmap, while
 * others read header fields directly.
 */
#include "foundation/MBitmap.h"

#include "platform/mfc/drawing/CDC.h"
#include "platform/mfc/objects/CException.h"
#include "platform/win32/gdi/Dib.h"
#include "platform/win32/kernel/Resource.h"
#include "platform/win32/user/User.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

static_assert(std::endian::native == std::endian::little, "DIB fields are read in place");

namespace {

constexpr WORD kBitmapMagic = 0x4D42; // "BM"
constexpr DWORD kCoreHeader = 12;
constexpr DWORD kInfoHeader = 40;
constexpr DWORD kMaxColors = 256;
// A run-length row can describe at most this many pixels per stored byte; more is not a real picture.
constexpr uint64_t kMaxRlePixelsPerByte = 256;

// Copies the bytes out rather than casting the pointer, so a field may lie at any alignment. The
// caller makes sure that offset + sizeof(T) bytes are there.
template <typename T> T Read(const BYTE* p, size_t offset) {
    T value;
    std::memcpy(&value, p + offset, sizeof value);
    return value;
}

template <typename T> void Write(BYTE* p, size_t offset, T value) {
    std::memcpy(p + offset, &value, sizeof value);
}

// The 12-byte core header predates 16 and 32 bits per pixel, so those depths need a larger header.
bool ValidBitCount(WORD bits, bool core) {
    switch (bits) {
    case 1:
    case 4:
    case 8:
    case 24: return true;
    case 16:
    case 32: return !core;
    default: return false;
    }
}

// Run-length data is tied to its own depth and must be stored bottom-up. Bit-field masks make
// sense only for 16 and 32 bits.
bool ValidCompression(DWORD compression, WORD bits, bool topDown) {
    switch (compression) {
    case BI_RGB: return true;
    case BI_RLE8: return bits == 8 && !topDown;
    case BI_RLE4: return bits == 4 && !topDown;
    case BI_BITFIELDS: return bits == 16 || bits == 32;
    default: return false;
    }
}

// The header and colour table, checked against `size`; the bits are not looked at.
std::optional<DibLayout> CheckHeader(const BYTE* p, size_t size) {
    const std::optional<zvr::win32::DibHeader> header = zvr::win32::ReadDibHeader(p, size);
    if (!header)
        return std::nullopt;
    DibLayout l;
    l.headerSize = header->size;
    l.core = header->core;
    l.width = header->width;
    l.height = header->height;
    l.topDown = header->topDown;
    l.bitCount = header->bitCount;
    l.compression = header->compression;
    const WORD planes = header->planes;
    const DWORD clrUsed = header->clrUsed;
    const DWORD sizeImage = header->sizeImage;
    if (l.width <= 0 || l.height <= 0 || planes != 1 || !ValidBitCount(l.bitCount, l.core) ||
        !ValidCompression(l.compression, l.bitCount, l.topDown))
        return std::nullopt;

    // Up to 8 bits the depth limits the table, so a 4-bit picture may name at most 16 colours, and
    // a count of 0 means the full 16. Deeper pictures need no table, yet may carry one of up to
    // 256 entries, which still has to be skipped to reach the bits.
    const DWORD byBits = l.bitCount <= 8 ? 1u << l.bitCount : 0;
    if (clrUsed > kMaxColors || (byBits && clrUsed > byBits))
        return std::nullopt;
    l.colors = static_cast<WORD>(clrUsed ? clrUsed : byBits);
    l.colorTableBytes = size_t(l.colors) * (l.core ? sizeof(RGBTRIPLE) : sizeof(RGBQUAD));
    // A 40-byte header keeps its three bit-field masks after itself; larger headers hold them inside.
    if (l.headerSize == kInfoHeader && l.compression == BI_BITFIELDS)
        l.maskBytes = 3 * sizeof(DWORD);
    // Callers read the table and subtract BitsOffset from the size, so both rely on this test
    // having passed.
    if (size < l.BitsOffset())
        return std::nullopt;

    // Rows are padded to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // units, so 16 bytes. At most 32 bits per pixel and 31-bit dimensions keep the products within
    // 64 bits.
    const uint64_t stride = (uint64_t(l.bitCount) * uint64_t(l.width) + 31) / 32 * 4;
    const uint64_t pixels = uint64_t(l.width) * uint64_t(l.height);
    uint64_t image = stride * uint64_t(l.height);
    if (l.compression == BI_RLE8 || l.compression == BI_RLE4) {
        // The size of run-length data cannot be worked out from the dimensions, so the header must
        // give it. With 100 bytes stored, at most 25,600 pixels are accepted, which keeps a tiny
        // block from claiming a huge picture.
        if (sizeImage == 0 || pixels > kMaxRlePixelsPerByte * sizeImage)
            return std::nullopt;
        image = sizeImage;
    }
    // Leaves room to add the offset of the bits in size_t without wrapping, and makes the
    // narrowing casts below lossless.
    if (image > SIZE_MAX / 2)
        return std::nullopt;
    l.stride = static_cast<size_t>(stride);
    l.imageSize = static_cast<size_t>(image);
    return l;
}

// Row r counted from the top of the picture.
size_t StoredRow(const DibLayout& l, LONG r) {
    // In a bottom-up picture 10 rows high, the top row 0 is stored as row 9; in a top-down one it
    // stays row 0.
    return static_cast<size_t>(l.topDown ? r : l.height - 1 - r);
}

// The palette of a checked DIB's colour table.
BOOL MakePalette(const BYTE* p, const DibLayout& l, CPalette& palette) {
    if (l.colors == 0)
        return FALSE;
    // LOGPALETTE already contains one entry, so this has room for one more than is used.
    std::vector<BYTE> buffer(sizeof(LOGPALETTE) + l.colors * sizeof(PALETTEENTRY));
    auto* log = reinterpret_cast<LOGPALETTE*>(buffer.data());
    log->palVersion = 0x300;
    log->palNumEntries = l.colors;
    const BYTE* table = p + l.TableOffset();
    const size_t entry = l.core ? sizeof(RGBTRIPLE) : sizeof(RGBQUAD);
    for (WORD i = 0; i < l.colors; ++i) {
        // RGBTRIPLE and RGBQUAD begin with the same three bytes, so only the step between entries
        // differs. PALETTEENTRY wants red first, hence the reversed indexes.
        const BYTE* c = table + i * entry; // blue, green, red
        log->palPalEntry[i] = PALETTEENTRY{c[2], c[1], c[0], 0};
    }
    return palette.CreatePalette(log);
}

} // namespace

std::optional<DibLayout> DibCheckLayout(const BYTE* p, size_t size) {
    auto l = CheckHeader(p, size);
    // CheckHeader has already ensured that size is at least BitsOffset, so the subtraction cannot
    // wrap. This is the stricter check, for blocks whose bits directly follow the table.
    if (!l || l->imageSize > size - l->BitsOffset())
        return std::nullopt;
    return l;
}

// ---- MBitmap

MBitmap::MBitmap(HDIB dib, int resource) : m_hDib(dib), m_bOwned(dib == nullptr), m_bResource(resource) {}

MBitmap::~MBitmap() {
    Clear();
}

// Frees the block only if this object owns it; a borrowed handle or a resource is merely
// forgotten. The palette goes too, since it was made from the old picture's colours. Calling it
// again does nothing more.
void MBitmap::Clear() {
    if (m_hDib && m_bOwned && !m_bResource)
        GlobalFree(m_hDib);
    m_hDib = nullptr;
    m_bOwned = FALSE;
    m_bResource = FALSE;
    m_palette.DeleteObject();
}

// Does not release an earlier block, so callers Clear first. From here on the object frees
// `block`, which must come from GlobalAlloc.
void MBitmap::Adopt(HGLOBAL block) {
    m_hDib = block;
    m_bOwned = TRUE;
    m_bResource = FALSE;
}

// On success the block stays locked and the caller must Unlock it once. On failure the lock is
// already undone, `layout` is untouched and the result is null. The check runs anew on each lock,
// so a change made to the block in between is noticed.
BYTE* MBitmap::LockChecked(DibLayout& layout) const {
    if (!m_hDib)
        return nullptr;
    BYTE* p = nullptr;
    size_t size = 0;
    if (m_bResource) {
        p = static_cast<BYTE*>(LockResource(m_hDib));
        size = SizeofResource(nullptr, reinterpret_cast<HRSRC>(m_hDib));
    } else {
        p = static_cast<BYTE*>(GlobalLock(m_hDib));
        size = GlobalSize(m_hDib);
    }
    // A failed lock passes size 0 along with the null pointer, so it ends as a failed check.
    auto checked = DibCheckLayout(p, p ? size : 0);
    if (!checked) {
        if (p)
            Unlock();
        return nullptr;
    }
    layout = *checked;
    return p;
}

// The pointer is null for an empty or malformed picture; otherwise the caller pairs it with
// Unlock.
BITMAPINFO* MBitmap::Lock() {
    DibLayout l;
    return reinterpret_cast<BITMAPINFO*>(LockChecked(l));
}

const BITMAPINFO* MBitmap::Lock() const {
    DibLayout l;
    return reinterpret_cast<const BITMAPINFO*>(LockChecked(l));
}

// Resources are not counted by a global lock, so there is nothing to undo for them.
void MBitmap::Unlock() const {
    if (m_hDib && !m_bResource)
        GlobalUnlock(m_hDib);
}

// Gives (-1, -1) when there is no valid picture. The layout is a copy, so it can still be read
// after the block is unlocked.
CSize MBitmap::Size() const {
    DibLayout l;
    if (!LockChecked(l))
        return CSize(-1, -1);
    Unlock();
    return CSize(l.width, l.height);
}

// FALSE can mean a top-down picture or none at all.
BOOL MBitmap::IsBottomUpDIB() const {
    DibLayout l;
    if (!LockChecked(l))
        return FALSE;
    Unlock();
    return !l.topDown;
}

// The old picture is dropped before reading, so a failed load leaves the object empty.
BOOL MBitmap::LoadFile(CFile& file) {
    Clear();
    HDIB dib = DibReadFile(file);
    if (!dib)
        return FALSE;
    Adopt(dib);
    return TRUE;
}

BOOL MBitmap::Store(CFile& file) {
    return DibWriteFile(m_hDib, file);
}

BOOL MBitmap::LoadResource(HINSTANCE module, LPCSTR name) {
    Clear();
    HRSRC found = FindResource(module, name, RT_BITMAP);
    HGLOBAL handle = found ? ::LoadResource(module, found) : nullptr;
    if (!handle)
        return FALSE;
    m_hDib = handle;
    // Must be set before Lock, because the flag selects the resource path in LockChecked and keeps
    // Clear from freeing the handle.
    m_bResource = TRUE;
    if (!Lock()) {
        Clear(); // a malformed picture is no picture
        return FALSE;
    }
    Unlock();
    return TRUE;
}

// Unlike LoadResource, this makes a private writable copy, so Trim and AlterColor, which refuse
// resources, can work on it. The bytes are checked before anything is allocated.
BOOL MBitmap::CopyResource(HINSTANCE module, LPCSTR name) {
    Clear();
    HRSRC found = FindResource(module, name, RT_BITMAP);
    if (!found)
        return FALSE;
    const void* bytes = LockResource(::LoadResource(module, found));
    const DWORD size = SizeofResource(module, found);
    if (!bytes || !DibCheckLayout(static_cast<const BYTE*>(bytes), size))
        return FALSE;
    HGLOBAL block = GlobalAlloc(GHND, size);
    if (!block)
        return FALSE;
    std::memcpy(GlobalLock(block), bytes, size);
    GlobalUnlock(block);
    Adopt(block);
    return TRUE;
}

// Converts a GDI bitmap into a packed DIB in two passes: the first GetDIBits call completes the
// header, which gives the final size, and the second fetches the bits. The source bitmap remains
// the caller's.
BOOL MBitmap::LoadBitmap(HBITMAP bitmap) {
    Clear();
    BITMAP bm{};
    if (!bitmap || !GetObject(bitmap, sizeof bm, &bm))
        return FALSE;
    // Room for the largest colour table GetDIBits may write, bit-field masks included.
    const size_t infoRoom = kInfoHeader + kMaxColors * sizeof(RGBQUAD) + 3 * sizeof(DWORD);
    HGLOBAL block = GlobalAlloc(GHND, infoRoom);
    if (!block)
        return FALSE;
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
    header->biSize = kInfoHeader;
    header->biWidth = bm.bmWidth;
    header->biHeight = bm.bmHeight;
    header->biPlanes = 1;
    header->biBitCount = static_cast<WORD>(bm.bmPlanes * bm.bmBitsPixel);
    header->biCompression = BI_RGB;

    // The screen DC only serves the colour conversion; the default palette is selected for it and
    // put back before the DC is released.
    HDC screen = GetDC(nullptr);
    HPALETTE oldPalette =
        SelectPalette(screen, reinterpret_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    RealizePalette(screen);

    BOOL ok = GetDIBits(screen, bitmap, 0, static_cast<UINT>(bm.bmHeight), nullptr,
                        reinterpret_cast<BITMAPINFO*>(header), DIB_RGB_COLORS) != 0;
    std::optional<DibLayout> layout;
    if (ok) {
        // Only the header can be checked yet, as the block has no room for bits. The resulting
        // layout places them right after the table actually in use, not after the largest one
        // allowed for.
        layout = CheckHeader(reinterpret_cast<BYTE*>(header), infoRoom);
        ok = layout.has_value();
        if (ok && header->biSizeImage == 0)
            header->biSizeImage = static_cast<DWORD>(layout->imageSize);
    }
    if (ok) {
        // The block may move when resized, so it is unlocked first and the header pointer fetched
        // again after. A 24-bit picture of 100 by 10 ends up with 40 + 300 * 10 = 3040 bytes. If
        // resizing fails, the old block is still valid; it is locked again all the same, so that
        // the common unlock and free below fit both cases.
        GlobalUnlock(block);
        HGLOBAL grown = GlobalReAlloc(block, layout->BitsOffset() + layout->imageSize, GMEM_MOVEABLE);
        ok = grown != nullptr;
        if (grown)
            block = grown;
        header = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
    }
    if (ok)
        ok = GetDIBits(screen, bitmap, 0, static_cast<UINT>(bm.bmHeight),
                       reinterpret_cast<BYTE*>(header) + layout->BitsOffset(),
                       reinterpret_cast<BITMAPINFO*>(header), DIB_RGB_COLORS) != 0;

    SelectPalette(screen, oldPalette, TRUE);
    ReleaseDC(nullptr, screen);
    GlobalUnlock(block);
    if (!ok) {
        GlobalFree(block);
        return FALSE;
    }
    Adopt(block);
    return TRUE;
}

// Builds an 8-bit DIB of one pixel whose single table entry is the colour. Header, entry and
// padded row take 40 + 4 + 4 = 48 bytes, which fit the block.
BOOL MBitmap::CreateOnePixel(COLORREF colour) {
    Clear();
    HGLOBAL block = GlobalAlloc(GHND, 52);
    if (!block)
        return FALSE;
    auto* p = static_cast<BYTE*>(GlobalLock(block));
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(p);
    header->biSize = kInfoHeader;
    header->biWidth = 1;
    header->biHeight = 1;
    header->biPlanes = 1;
    header->biBitCount = 8;
    header->biCompression = BI_RGB;
    // Without this count the table would be taken as 256 entries, or 1024 bytes, and the block
    // would fail its size check.
    header->biClrUsed = 1;
    header->biClrImportant = 1;
    // RGBQUAD stores blue first, while a COLORREF has red in its lowest byte.
    const RGBQUAD entry{GetBValue(colour), GetGValue(colour), GetRValue(colour), 0};
    std::memcpy(p + kInfoHeader, &entry, sizeof entry);
    // The one pixel is colour index 0, already zero.
    GlobalUnlock(block);
    Adopt(block);
    return TRUE;
}

// The result is a separate GDI bitmap that suits `dc`; the caller must delete it. It is null when
// the picture is not valid.
HBITMAP MBitmap::ToBitmap(CDC* dc) {
    DibLayout l;
    BYTE* p = LockChecked(l);
    if (!p)
        return nullptr;
    const auto* info = reinterpret_cast<const BITMAPINFO*>(p);
    HBITMAP bitmap = CreateDIBitmap(dc->GetSafeHdc(), &info->bmiHeader, CBM_INIT, p + l.BitsOffset(), info,
                                    DIB_RGB_COLORS);
    Unlock();
    return bitmap;
}

// Builds the palette once and keeps it until Clear or AlterColor drops it. A picture without a
// colour table gives FALSE.
BOOL MBitmap::CreatePalette() {
    if (m_palette.GetSafeHandle())
        return TRUE;
    DibLayout l;
    const BYTE* p = LockChecked(l);
    if (!p)
        return FALSE;
    const BOOL made = MakePalette(p, l, m_palette);
    Unlock();
    return made;
}

CPalette* MBitmap::GetPalette() {
    return m_palette.GetSafeHandle() || CreatePalette() ? &m_palette : nullptr;
}

// Draws the whole picture into a temporary bitmap matching `dc` and reads the point there, so the
// answer is the colour as that device shows it, and each call costs a full paint. x and y count
// from the top left. Failure gives 0, which is also black.
COLORREF MBitmap::GetPixel(CDC* dc, int x, int y, CPalette* palette) {
    if (!palette)
        palette = GetPalette();
    DibLayout l;
    const BYTE* p = LockChecked(l);
    if (!p)
        return 0;
    COLORREF colour = 0;
    HDC memory = CreateCompatibleDC(dc->GetSafeHdc());
    HBITMAP bitmap = memory ? CreateCompatibleBitmap(dc->GetSafeHdc(), l.width, l.height) : nullptr;
    if (bitmap) {
        HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
        HPALETTE oldPalette = nullptr;
        if (palette) {
            oldPalette = SelectPalette(memory, *palette, FALSE);
            RealizePalette(memory);
        }
        SetDIBitsToDevice(memory, 0, 0, l.width, l.height, 0, 0, 0, l.height, p + l.BitsOffset(),
                          reinterpret_cast<const BITMAPINFO*>(p), DIB_RGB_COLORS);
        colour = ::GetPixel(memory, x, y);
        if (palette)
            SelectPalette(memory, oldPalette, TRUE);
        // GDI cannot delete a bitmap that is still selected into a DC, so the old one goes back
        // first.
        SelectObject(memory, oldBitmap);
        DeleteObject(bitmap);
    }
    if (memory)
        DeleteDC(memory);
    Unlock();
    return colour;
}

BOOL MBitmap::Paint(CDC& dc, RECT const* dest, RECT const* src, CPalette* palette, DWORD rop) {
    return dest && PaintDC(dc.GetSafeHdc(), *dest, src, palette, rop);
}

// Without `src` the whole picture is drawn, and without `palette` its own is used, if it has one.
// The source rectangle counts from the top left, whichever way the rows are stored.
BOOL MBitmap::PaintDC(HDC dc, RECT const& dest, RECT const* src, CPalette* palette, DWORD rop) {
    if (!palette)
        palette = GetPalette();
    DibLayout l;
    const BYTE* p = LockChecked(l);
    if (!p)
        return FALSE;
    HPALETTE oldPalette = nullptr;
    if (palette) {
        oldPalette = SelectPalette(dc, *palette, FALSE);
        RealizePalette(dc);
    }
    RECT s = src ? *src : RECT{0, 0, l.width, l.height};
    const int sw = s.right - s.left;
    const int sh = s.bottom - s.top;
    const int dw = dest.right - dest.left;
    const int dh = dest.bottom - dest.top;
    SetStretchBltMode(dc, COLORONCOLOR);
    // The DIB functions count source rows of a bottom-up DIB from its bottom line.
    if (!l.topDown) {
        // With a height of 100, a source from 10 to 30 becomes 70 to 90: 100 - 10 - 20 = 70.
        s.top = l.height - s.top - sh;
        s.bottom = s.top + sh;
    }
    const auto* info = reinterpret_cast<const BITMAPINFO*>(p);
    const BYTE* bits = p + l.BitsOffset();
    BOOL result;
    // Equal sizes and a plain copy need no scaling, so the rows go straight to the device. Any
    // other raster operation needs StretchDIBits even at equal size.
    if (dw == sw && dh == sh && rop == SRCCOPY)
        result = SetDIBitsToDevice(dc, dest.left, dest.top, dw, dh, s.left, s.top, 0, l.height, bits, info,
                                   DIB_RGB_COLORS);
    else
        result = StretchDIBits(dc, dest.left, dest.top, dw, dh, s.left, s.top, sw, sh, bits, info,
                               DIB_RGB_COLORS, rop) != 0;
    if (palette)
        SelectPalette(dc, oldPalette, TRUE);
    Unlock();
    return result;
}

// Cuts the picture down to `keep` inside its own block, which is not made smaller. Only
// uncompressed 8-bit pictures without a core header qualify, as there one pixel is one byte and
// the fields written below exist. An empty rectangle or one reaching outside the picture is
// refused unchanged.
BOOL MBitmap::Trim(CRect const& keep) {
    if (m_bResource)
        return FALSE; // a resource is shared and read-only
    DibLayout l;
    BYTE* p = LockChecked(l);
    if (!p)
        return FALSE;
    if (l.core || l.bitCount != 8 || l.compression != BI_RGB || keep.left < 0 || keep.top < 0 ||
        keep.left >= keep.right || keep.top >= keep.bottom || keep.right > l.width ||
        keep.bottom > l.height) {
        Unlock();
        return FALSE;
    }
    const LONG width = keep.Width();
    const LONG height = keep.Height();
    // Rounds up to a multiple of 4, so a width of 5 gives 8 bytes. The buffer starts zeroed, which
    // leaves the padding zero.
    const size_t stride = (size_t(width) + 3) & ~size_t(3);
    BYTE* bits = p + l.BitsOffset();
    // Old and new rows overlap in the block, so the result is assembled aside and copied back
    // whole. It fits, since neither the row length nor the row count can grow.
    std::vector<BYTE> buffer(stride * height);
    DibLayout trimmed = l;
    trimmed.width = width;
    trimmed.height = height;
    for (LONG i = 0; i < height; ++i)
        std::memcpy(&buffer[StoredRow(trimmed, i) * stride],
                    bits + StoredRow(l, keep.top + i) * l.stride + keep.left, width);
    std::memcpy(bits, buffer.data(), buffer.size());
    // Offsets 4, 8 and 20 are the width, height and image size of the header. A negative height
    // marks top-down rows, so the sign is kept.
    Write<LONG>(p, 4, width);
    Write<LONG>(p, 8, l.topDown ? -height : height);
    Write<DWORD>(p, 20, static_cast<DWORD>(buffer.size()));
    Unlock();
    return TRUE;
}

// Replaces the colour in the table, which recolours each pixel using a matching entry without
// touching the bits. TRUE means the table was searched, even if nothing matched.
BOOL MBitmap::AlterColor(COLORREF from, COLORREF to) {
    // The cached palette would still show the old colour; the next GetPalette builds it anew.
    m_palette.DeleteObject();
    if (m_bResource)
        return FALSE;
    DibLayout l;
    BYTE* p = LockChecked(l);
    if (!p)
        return FALSE;
    // Core tables have 3-byte entries, which the RGBQUAD loop below would step through wrongly.
    if (l.core || l.colors == 0) {
        Unlock();
        return FALSE;
    }
    auto* table = reinterpret_cast<RGBQUAD*>(p + l.TableOffset());
    for (WORD i = 0; i < l.colors; ++i) {
        RGBQUAD& c = table[i];
        if (RGB(c.rgbRed, c.rgbGreen, c.rgbBlue) == (from & 0xFFFFFF)) {
            c.rgbRed = GetRValue(to);
            c.rgbGreen = GetGValue(to);
            c.rgbBlue = GetBValue(to);
        }
    }
    Unlock();
    return TRUE;
}

// Replaces the picture with a scaled copy drawn on a bitmap matching `dc`, so its depth may
// change. If that bitmap cannot be made, the old picture stays; if reading it back fails, the
// object is left empty.
BOOL MBitmap::Stretch(CDC* dc, SIZE const& size) {
    if (!IsLoaded() || size.cx <= 0 || size.cy <= 0)
        return FALSE;
    HDC memory = CreateCompatibleDC(dc->GetSafeHdc());
    HBITMAP bitmap = memory ? CreateCompatibleBitmap(dc->GetSafeHdc(), size.cx, size.cy) : nullptr;
    BOOL ok = FALSE;
    if (bitmap) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        PaintDC(memory, RECT{0, 0, size.cx, size.cy}, nullptr, nullptr, SRCCOPY);
        Clear();
        // GetDIBits, used by LoadBitmap, requires that the bitmap is not selected into a DC.
        SelectObject(memory, old);
        ok = LoadBitmap(bitmap);
        DeleteObject(bitmap);
    }
    if (memory)
        DeleteDC(memory);
    return ok;
}

// ---- Routines on bare handles

BOOL DibPaintToDC(HDC dc, RECT const* dest, HDIB dib, RECT const* src, CPalette* palette) {
    // A handle given to the constructor is only borrowed, so the destructor leaves it to the
    // caller. A null handle makes PaintDC return FALSE.
    MBitmap bitmap(dib);
    return dest && bitmap.PaintDC(dc, *dest, src, palette, SRCCOPY);
}

// Fills the caller's palette rather than the temporary object's own, which is destroyed on return.
BOOL DibMakePalette(HDIB dib, CPalette* palette) {
    if (!dib || !palette)
        return FALSE;
    MBitmap bitmap(dib);
    DibLayout l;
    const BYTE* p = bitmap.LockChecked(l);
    if (!p)
        return FALSE;
    const BOOL made = MakePalette(p, l, *palette);
    bitmap.Unlock();
    return made;
}

// Works from the header alone, with no size to check against, so the caller must pass a complete
// header. With 40 bytes and 256 colours the bits start at 40 + 1024 = 1064.
LPBYTE DibBitsPointer(const void* header) {
    auto* p = static_cast<BYTE*>(const_cast<void*>(header));
    return p + Read<DWORD>(p, 0) + DibColorTableBytes(header);
}

// The core header stores 16-bit dimensions at offsets 4 and 6; the larger ones store 32-bit values
// at 4 and 8.
DWORD DibPixelWidth(const void* header) {
    auto* p = static_cast<const BYTE*>(header);
    return Read<DWORD>(p, 0) == kCoreHeader ? Read<WORD>(p, 4) : static_cast<DWORD>(Read<LONG>(p, 4));
}

DWORD DibPixelHeight(const void* header) {
    auto* p = static_cast<const BYTE*>(header);
    if (Read<DWORD>(p, 0) == kCoreHeader)
        return Read<WORD>(p, 6);
    const LONG height = Read<LONG>(p, 8);
    // Top-down pictures have a negative height, so -5 gives 5. Negating as unsigned also keeps the
    // lowest LONG value from overflowing.
    return height < 0 ? 0u - static_cast<DWORD>(height) : static_cast<DWORD>(height);
}

WORD DibColorCount(const void* header) {
    auto* p = static_cast<const BYTE*>(header);
    const bool core = Read<DWORD>(p, 0) == kCoreHeader;
    if (!core) {
        // An explicit count wins over the depth; a core header has no such field, so there the
        // depth alone decides.
        if (const DWORD used = Read<DWORD>(p, 32))
            return static_cast<WORD>(used);
    }
    switch (Read<WORD>(p, core ? 10 : 14)) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

WORD DibColorTableBytes(const void* header) {
    auto* p = static_cast<const BYTE*>(header);
    const DWORD size = Read<DWORD>(p, 0);
    if (size == kCoreHeader)
        return static_cast<WORD>(DibColorCount(header) * sizeof(RGBTRIPLE));
    // The three masks after a 40-byte header count as part of the table, so DibBitsPointer skips
    // them as well. A 16-bit picture with masks and no colours gives 12.
    const bool masks = size == kInfoHeader && Read<DWORD>(p, 16) == BI_BITFIELDS;
    return static_cast<WORD>(DibColorCount(header) * sizeof(RGBQUAD) + (masks ? 3 * sizeof(DWORD) : 0));
}

// Copies the whole block, whatever it contains, into a new one that the caller must free. The
// source is left unlocked as often as it was locked here.
HGLOBAL DuplicateGlobal(HGLOBAL block) {
    if (!block)
        return nullptr;
    const SIZE_T size = GlobalSize(block);
    const void* from = GlobalLock(block);
    HGLOBAL copy = from ? GlobalAlloc(GHND, size) : nullptr;
    if (copy) {
        std::memcpy(GlobalLock(copy), from, size);
        GlobalUnlock(copy);
    }
    if (from)
        GlobalUnlock(block);
    return copy;
}

// Reads from the current position to the end of the file and returns a packed block that the
// caller owns. Bad data, a short read or a file exception gives null.
HDIB DibReadFile(CFile& file) {
    try {
        const DWORD length = file.GetLength();
        const DWORD position = file.GetPosition();
        BYTE fileHeader[kBitmapFileHeaderSize];
        if (length < position + kBitmapFileHeaderSize ||
            file.Read(fileHeader, kBitmapFileHeaderSize) != kBitmapFileHeaderSize)
            return nullptr;
        const BITMAPFILEHEADER header = ReadBitmapFileHeader(fileHeader);
        if (header.bfType != kBitmapMagic)
            return nullptr;
        std::vector<BYTE> rest(length - position - kBitmapFileHeaderSize);
        if (file.Read(rest.data(), static_cast<UINT>(rest.size())) != rest.size())
            return nullptr;

        // The bits start where the file header says, which need not be right after the colour table.
        const auto l = CheckHeader(rest.data(), rest.size());
        if (!l || header.bfOffBits < kBitmapFileHeaderSize)
            return nullptr;
        // The file header counts from its own start, while `rest` begins after it: an offset of
        // 1078 becomes 1078 - 14 = 1064.
        const size_t bitsAt = header.bfOffBits - kBitmapFileHeaderSize;
        // The order matters: bitsAt is known to be within `rest` before it is subtracted from the
        // size.
        if (bitsAt < l->BitsOffset() || bitsAt > rest.size() || l->imageSize > rest.size() - bitsAt)
            return nullptr;

        HGLOBAL block = GlobalAlloc(GHND, l->BitsOffset() + l->imageSize);
        if (!block)
            return nullptr;
        auto* p = static_cast<BYTE*>(GlobalLock(block));
        // Header and table, then bits, are copied separately, which closes a gap between them and
        // drops bytes after the image.
        std::memcpy(p, rest.data(), l->BitsOffset());
        std::memcpy(p + l->BitsOffset(), rest.data() + bitsAt, l->imageSize);
        GlobalUnlock(block);
        return block;
    } catch (CFileException* e) {
        e->Delete();
        return nullptr;
    }
}

BOOL DibWriteFile(HDIB dib, CFile& file) {
    MBitmap bitmap(dib);
    DibLayout l;
    BYTE* p = bitmap.LockChecked(l);
    if (!p)
        return FALSE;
    // A core header is only 12 bytes long and has no image size field at offset 20 to write.
    if (l.core) {
        bitmap.Unlock();
        return FALSE;
    }
    // Run-length images keep the size their header gives; others get theirs written in.
    if (l.compression != BI_RLE8 && l.compression != BI_RLE4)
        Write<DWORD>(p, 20, static_cast<DWORD>(l.imageSize));
    BITMAPFILEHEADER header{};
    header.bfType = kBitmapMagic;
    header.bfOffBits = static_cast<DWORD>(kBitmapFileHeaderSize + l.BitsOffset());
    header.bfSize = static_cast<DWORD>(header.bfOffBits + l.imageSize);
    BYTE fileHeader[kBitmapFileHeaderSize];
    WriteBitmapFileHeader(header, fileHeader);
    try {
        file.Write(fileHeader, kBitmapFileHeaderSize);
        file.Write(p, static_cast<UINT>(l.BitsOffset() + l.imageSize));
    } catch (CFileException*) {
        // The lock must be undone before the exception goes on. Write errors thus reach the caller
        // as exceptions, while FALSE means that the DIB was unfit.
        bitmap.Unlock();
        throw;
    }
    bitmap.Unlock();
    return TRUE;
}
