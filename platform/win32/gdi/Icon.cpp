/*
 * Turns the bytes of icon and cursor files into mask and image pixels, keeps them behind handles
 * and draws icons with StretchDIBits. Parsing picks one directory entry, decodes its DIB and works
 * out which pixels are transparent; the cursor path then adds the hot spot from the same entry.
 * Icons and cursors live in separate handle tables, each built on first use, so a handle has to be
 * looked up in the table that gave it out. Drawing blits the two pixel arrays as they are, since
 * decoding has already fitted them to the AND and XOR steps.
 */
#include "platform/win32/gdi/Icon.h"

#include "platform/win32/HandleTable.h"
#include "platform/win32/gdi/Dib.h"

#include <algorithm>
#include <memory>

namespace zvr::win32 {

namespace {

constexpr size_t kDirectorySize = 6;
constexpr size_t kEntrySize = 16;
constexpr size_t kInfoHeaderSize = 40;
constexpr LONG kMaxIconSide = 256;
constexpr std::uint32_t kWhite = 0x00FFFFFF;

HandleTable<IconImage>& Icons() {
    static HandleTable<IconImage> table(kIconTag);
    return table;
}

HandleTable<CursorImage>& Cursors() {
    static HandleTable<CursorImage> table(kCursorTag);
    return table;
}

constexpr WORD kIconFile = 1;
constexpr WORD kCursorFile = 2;

// One picture of an .ico or .cur file: its bytes and its directory entry.
struct Chosen {
    // Both members point into the caller's file bytes, so they are good only while those bytes
    // are.
    std::span<const BYTE> bytes;
    const BYTE* entry;
};

// The 32 by 32 picture, or the first; nothing when the file is not of `type` or its directory is malformed
// or points outside the file.
std::optional<Chosen> ChoosePicture(std::span<const BYTE> file, WORD type) {
    const BYTE* p = file.data();
    if (file.size() < kDirectorySize || ReadLe16(p) != 0 || ReadLe16(p + 2) != type) {
        return std::nullopt;
    }
    const size_t count = ReadLe16(p + 4);
    // The count is 16 bits, so the product stays small: at most 65535 entries of 16 bytes. Past
    // this check each entry can be read without further bounds tests.
    if (count == 0 || file.size() < kDirectorySize + count * kEntrySize) {
        return std::nullopt;
    }
    size_t chosen = 0;
    for (size_t i = 0; i < count; ++i) {
        const BYTE* entry = p + kDirectorySize + i * kEntrySize;
        // The first match in directory order wins, whatever its colour depth. Without a match,
        // chosen stays 0, the first entry.
        if (entry[0] == 32 && entry[1] == 32) {
            chosen = i;
            break;
        }
    }
    const BYTE* entry = p + kDirectorySize + chosen * kEntrySize;
    const size_t size = ReadLe32(entry + 8);
    const size_t offset = ReadLe32(entry + 12);
    // Subtracting after the offset is known to fit avoids a sum that could wrap where size_t is 32
    // bits.
    if (offset > file.size() || size > file.size() - offset) {
        return std::nullopt;
    }
    return Chosen{file.subspan(offset, size), entry};
}

// An alpha channel that is zero throughout counts as unused; taken at its word, it would make the
// whole picture transparent. The caller then falls back to the AND mask.
bool AlphaUsed(const DibFormat& f, const BYTE* bits) {
    if (f.bitCount != 32) {
        return false;
    }
    for (LONG y = 0; y < f.height; ++y) {
        const BYTE* row = DibRow(f, bits, y);
        for (LONG x = 0; x < f.width; ++x) {
            if (row[x * 4 + 3] != 0) {
                return true;
            }
        }
    }
    return false;
}

// A picture is a DIB whose header counts the colour rows and the AND mask's rows together, followed by
// the colour bits and the mask (one bit a pixel, rows padded to 4 bytes, bottom row first).
std::optional<IconImage> DecodePicture(std::span<const BYTE> bytes) {
    if (bytes.size() < kInfoHeaderSize || ReadLe32(bytes.data()) != kInfoHeaderSize) {
        return std::nullopt; // also a PNG picture, which we do not read
    }
    const auto both = static_cast<LONG>(ReadLe32(bytes.data() + 8));
    if (both <= 0 || both % 2 != 0) {
        return std::nullopt;
    }
    std::vector<BYTE> dib(bytes.begin(), bytes.end());
    const LONG height = both / 2;
    // Writes the halved height back, low byte first, so that the DIB parser counts the colour rows
    // alone: a stored 64 becomes 32. This is done on a copy, as the file's bytes are const.
    for (int i = 0; i < 4; ++i) {
        dib[8 + i] = static_cast<BYTE>(static_cast<DWORD>(height) >> (8 * i));
    }
    const auto f = ParsePackedDib(dib);
    if (!f || f->compression != BI_RGB || f->width > kMaxIconSide || f->height > kMaxIconSide) {
        return std::nullopt;
    }
    // One bit a pixel, rounded up to whole 32-bit words: a width of 48 gives 79 / 32 * 4 = 8 bytes
    // a row.
    const size_t maskStride = (static_cast<size_t>(f->width) + 31) / 32 * 4;
    const size_t maskAt = f->InfoSize() + f->imageSize;
    // The mask must be there in full even for a picture that turns out to use its alpha.
    if (dib.size() - maskAt < maskStride * static_cast<size_t>(f->height)) {
        return std::nullopt;
    }
    const BYTE* bits = dib.data() + f->InfoSize();
    const bool alpha = AlphaUsed(*f, bits);
    IconImage icon{f->width, f->height, {}, {}};
    icon.mask.resize(size_t(f->width) * size_t(f->height));
    icon.image.resize(icon.mask.size());
    std::vector<std::uint32_t> colours(static_cast<size_t>(f->width));
    for (LONG y = 0; y < f->height; ++y) {
        const BYTE* row = DibRow(*f, bits, y);
        DecodeDibRow(*f, row, colours.data());
        // The mask is stored bottom row first while y counts from the top: at a height of 32, y =
        // 0 reads mask row 31.
        const BYTE* maskRow = dib.data() + maskAt + size_t(f->height - 1 - y) * maskStride;
        for (LONG x = 0; x < f->width; ++x) {
            // Alpha 127 is clear and 128 covers. In the mask the leftmost pixel is the high bit: x
            // = 10 is bit 5 of byte 1.
            const bool clear = alpha ? row[x * 4 + 3] < 128 : (maskRow[x / 8] >> (7 - x % 8) & 1) != 0;
            const size_t at = size_t(y) * size_t(f->width) + size_t(x);
            icon.mask[at] = clear ? kWhite : 0;
            icon.image[at] = clear ? 0 : colours[size_t(x)];
        }
    }
    return icon;
}

} // namespace

std::optional<IconImage> ParseIco(std::span<const BYTE> file) {
    const auto picture = ChoosePicture(file, kIconFile);
    return picture ? DecodePicture(picture->bytes) : std::nullopt;
}

std::optional<CursorImage> ParseCur(std::span<const BYTE> file) {
    const auto picture = ChoosePicture(file, kCursorFile);
    auto image = picture ? DecodePicture(picture->bytes) : std::nullopt;
    if (!image) {
        return std::nullopt;
    }
    // A cursor's entry holds its hot spot where an icon's holds planes and bits.
    const POINT hotSpot{std::min<LONG>(ReadLe16(picture->entry + 4), image->width - 1),
                        std::min<LONG>(ReadLe16(picture->entry + 6), image->height - 1)};
    return CursorImage{std::move(*image), hotSpot};
}

HCURSOR CreateCursorFromCur(std::span<const BYTE> file) {
    auto cursor = ParseCur(file);
    if (!cursor) {
        return nullptr;
    }
    return reinterpret_cast<HCURSOR>(Cursors().Add(std::make_unique<CursorImage>(std::move(*cursor))));
}

const CursorImage* FindCursor(HCURSOR cursor) {
    return Cursors().Find(cursor);
}

HICON CreateIconFromIco(std::span<const BYTE> file) {
    auto icon = ParseIco(file);
    if (!icon) {
        return nullptr;
    }
    return reinterpret_cast<HICON>(Icons().Add(std::make_unique<IconImage>(std::move(*icon))));
}

} // namespace zvr::win32

using zvr::win32::IconImage;

BOOL DrawIconEx(HDC hdc, int x, int y, HICON handle, int cx, int cy, UINT step, HBRUSH brush, UINT flags) {
    const IconImage* icon = zvr::win32::Icons().Find(handle);
    if (!icon || step != 0 || brush || (flags & DI_NORMAL) == 0) {
        return FALSE;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = icon->width;
    // A negative height marks the rows as top first, the order decoding stores them in.
    info.bmiHeader.biHeight = -icon->height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const auto blit = [&](const std::vector<std::uint32_t>& bits, DWORD rop) {
        return StretchDIBits(hdc, x, y, cx ? cx : icon->width, cy ? cy : icon->height, 0, 0, icon->width,
                             icon->height, bits.data(), &info, DIB_RGB_COLORS, rop) != 0;
    };
    if ((flags & DI_NORMAL) == DI_NORMAL) {
        // The mask has to go first. Where it is white the AND keeps the destination and the XOR
        // with black leaves it so; where it is black the AND clears the destination and the XOR
        // puts the icon's colour there.
        return blit(icon->mask, SRCAND) && blit(icon->image, SRCINVERT) ? TRUE : FALSE;
    }
    return blit((flags & DI_MASK) ? icon->mask : icon->image, SRCCOPY) ? TRUE : FALSE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
    return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL);
}

BOOL DestroyIcon(HICON icon) {
    return zvr::win32::Icons().Remove(icon) ? TRUE : FALSE;
}
