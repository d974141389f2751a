// GDI objects behind HPEN, HBRUSH, HFONT, HBITMAP, HRGN and HPALETTE, and the table that hands out their
// handles. An object that a DC (or a DC's saved state) still holds is only marked by DeleteObject and goes
// when the last holder lets go, so a handle never dangles inside a DC.
#pragma once

#include "platform/win32/HandleTable.h"
#include "platform/win32/gdi/Gdi.h"
#include "platform/win32/gdi/Region.h"
#include "platform/win32/kernel/LargePages.h"

#include <memory>
#include <utility>
#include <vector>

struct _cairo_surface;

namespace zvr::win32 {

struct DibFormat;

class GdiObject {
public:
    virtual ~GdiObject() = default;
    virtual int Type() const = 0; // OBJ_*
    // GetObject: copies the object's description; with a null buffer, returns the size needed.
    virtual int Describe(int size, void* buffer) const { return 0; }

    HGDIOBJ Handle() const { return m_handle; }
    bool IsStock() const { return m_stock; }

private:
    friend class GdiObjectTable;
    HGDIOBJ m_handle = nullptr;
    bool m_stock = false;
    bool m_deletePending = false;
    int m_holders = 0;
};

class Pen final : public GdiObject {
public:
    static constexpr int kType = OBJ_PEN;
    explicit Pen(const LOGPEN& pen) : m_pen(pen) {}
    int Type() const override { return kType; }
    int Describe(int size, void* buffer) const override;
    const LOGPEN& Log() const { return m_pen; }
    int Style() const { return static_cast<int>(m_pen.lopnStyle & PS_STYLE_MASK); }

private:
    LOGPEN m_pen;
};

class Bitmap;

class Brush final : public GdiObject {
public:
    static constexpr int kType = OBJ_BRUSH;
    explicit Brush(const LOGBRUSH& brush, std::shared_ptr<const std::vector<std::uint32_t>> pattern = {},
                   SIZE patternSize = {});
    int Type() const override { return kType; }
    int Describe(int size, void* buffer) const override;
    const LOGBRUSH& Log() const { return m_brush; }
    // A pattern brush keeps its own copy of the pattern (0x00RRGGBB pixels, top row first).
    const std::vector<std::uint32_t>* Pattern() const { return m_pattern.get(); }
    SIZE PatternSize() const { return m_patternSize; }

private:
    LOGBRUSH m_brush;
    std::shared_ptr<const std::vector<std::uint32_t>> m_pattern;
    SIZE m_patternSize;
};

class Font final : public GdiObject {
public:
    static constexpr int kType = OBJ_FONT;
    explicit Font(const LOGFONT& font) : m_font(font) {}
    int Type() const override { return kType; }
    int Describe(int size, void* buffer) const override;
    const LOGFONT& Log() const { return m_font; }

private:
    LOGFONT m_font;
};

class Palette final : public GdiObject {
public:
    static constexpr int kType = OBJ_PAL;
    explicit Palette(std::vector<PALETTEENTRY> entries) : m_entries(std::move(entries)) {}
    int Type() const override { return kType; }
    int Describe(int size, void* buffer) const override; // the entry count, as a WORD
    const std::vector<PALETTEENTRY>& Entries() const { return m_entries; }

private:
    std::vector<PALETTEENTRY> m_entries;
};

class RegionObject final : public GdiObject {
public:
    static constexpr int kType = OBJ_REGION;
    explicit RegionObject(Region region = {}) : m_region(std::move(region)) {}
    int Type() const override { return kType; }
    Region& Get() { return m_region; }
    const Region& Get() const { return m_region; }

private:
    Region m_region;
};

// A bitmap's pixels live in a Cairo RGB24 image surface. A DIB section also has the caller's bits in
// the DIB's own format; they are read into the surface before it is used and written back after the
// surface was drawn on. A bitmap whose surface Cairo could not make (larger than a surface may be, or
// out of memory) has a null one, and is never given a handle.
class Bitmap final : public GdiObject {
public:
    static constexpr int kType = OBJ_BITMAP;
    Bitmap(int width, int height, int bitsPixel);
    // A DIB section of `format`, whose header with its colour table is `info`, over zeroed bits.
    Bitmap(const DibFormat& format, std::vector<BYTE> info);
    ~Bitmap() override;
    int Type() const override { return kType; }
    int Describe(int size, void* buffer) const override;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int BitsPixel() const { return m_bitsPixel; }
    _cairo_surface* Surface() const;
    void SurfaceChanged();

    // A DIB section's bits; null for another bitmap.
    BYTE* DibBits() { return m_dibBits.empty() ? nullptr : m_dibBits.data(); }

private:
    int m_width;
    int m_height;
    int m_bitsPixel;
    std::vector<BYTE> m_dibInfo; // a DIB section's header with its colour table
    ZeroedLargeVector<BYTE> m_dibBits;
    bool m_shared = false; // the surface draws straight into m_dibBits
    _cairo_surface* m_surface;
    mutable ZeroedLargeVector<BYTE> m_syncedBits; // the bits as the surface last showed them
};

// The handle table. A handle carries its object's type, so a look-up for one type refuses another's
// handle before it looks in the table.
class GdiObjectTable {
public:
    static HGDIOBJ Add(std::unique_ptr<GdiObject> object);
    static GdiObject* Find(HGDIOBJ handle);
    template <class T, class H> static T* FindAs(H handle) {
        const auto object = reinterpret_cast<HGDIOBJ>(handle);
        return TypeOf(object) == T::kType ? static_cast<T*>(Find(object)) : nullptr;
    }
    // The type a handle was given out with, whether or not the object is still there.
    static int TypeOf(HGDIOBJ handle) { return static_cast<int>(HandleKind(handle) & kTypeMask); }
    // Whether the handle was given out for an object DeleteObject leaves alone.
    static bool IsPermanent(HGDIOBJ handle) { return (HandleKind(handle) & kPermanent) != 0; }
    static BOOL Delete(HGDIOBJ handle);
    // A DC state holds or lets go of an object.
    static void Hold(HGDIOBJ handle);
    static void Release(HGDIOBJ handle);
    static HGDIOBJ Stock(int index);
    // An object that DeleteObject leaves alone, such as a system-colour brush.
    static HGDIOBJ AddPermanent(std::unique_ptr<GdiObject> object);
    static size_t Count(); // live objects, for leak checks

private:
    static constexpr unsigned kTypeMask = 0x0F;  // the handle's kind: the type (OBJ_*) ...
    static constexpr unsigned kPermanent = 0x10; // ... and whether the object is permanent
};

// The 1-by-1 monochrome bitmap a new memory DC holds.
HBITMAP DefaultBitmap();

// A counted reference from a DC state to an object.
class ObjectRef {
public:
    ObjectRef() = default;
    explicit ObjectRef(HGDIOBJ handle) : m_handle(handle) { GdiObjectTable::Hold(m_handle); }
    ObjectRef(const ObjectRef& other) : ObjectRef(other.m_handle) {}
    ObjectRef& operator=(const ObjectRef& other) {
        ObjectRef copy(other);
        std::swap(m_handle, copy.m_handle);
        return *this;
    }
    // A hold handed over, not taken again: selecting an object is one hold and one release.
    ObjectRef(ObjectRef&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
    ObjectRef& operator=(ObjectRef&& other) noexcept {
        std::swap(m_handle, other.m_handle);
        return *this;
    }
    ~ObjectRef() { GdiObjectTable::Release(m_handle); }
    HGDIOBJ Get() const { return m_handle; }

private:
    HGDIOBJ m_handle = nullptr;
};

} // namespace zvr::win32
