/*
 * Answers queries for system metrics, system colours and device capabilities. Metrics and colours
 * are looked up first among the overrides, then in the built-in defaults. Overrides and cached
 * brushes live in one shared Values object whose mutex guards every access to its maps. Device
 * capabilities take no part in this: they come from a FixedDevice description alone, so overriding
 * a screen metric does not change them.
 */
#include "platform/win32/gdi/SystemMetrics.h"

#include "platform/win32/gdi/GdiObject.h"

#include <map>
#include <mutex>

namespace zvr::win32 {

namespace {

constexpr int kColorCount = 31;

// The maps hold only overridden metrics and colours. Brushes are keyed by index and colour
// together, so a changed colour gets a brush of its own and never a stale one.
struct Values {
    std::mutex mutex;
    std::map<int, int> metrics;
    std::map<int, COLORREF> colors;
    std::map<std::pair<int, COLORREF>, HBRUSH> brushes;
};

// Made on first use; the language guarantees that only one thread constructs a function's static
// object.
Values& TheValues() {
    static Values values;
    return values;
}

int DefaultMetric(int index) {
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN: return ScreenDevice::kWidth;
    case SM_CYSCREEN: return ScreenDevice::kHeight;
    // 768 - 19 - 28 = 721 rows.
    case SM_CYFULLSCREEN: return ScreenDevice::kHeight - 19 - 28; // less the caption and the task bar
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CYCAPTION:
    case SM_CYMENU: return 19;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXSIZE:
    case SM_CYSIZE: return 18;
    case SM_CXFRAME:
    case SM_CYFRAME:
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG: return 4;
    case SM_CXMINTRACK: return 112;
    case SM_CYMINTRACK: return 27;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING: return 75;
    case SM_CMOUSEBUTTONS: return 3;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXMAXIMIZED: return ScreenDevice::kWidth + 8;
    // 768 - 28 + 8 = 748: the height above the task bar, plus 8 as for the width.
    case SM_CYMAXIMIZED: return ScreenDevice::kHeight - 28 + 8;
    default: return 0;
    }
}

// The table is ordered by the COLOR_ constants, so an entry's position is its index, 0 to 30.
COLORREF DefaultColor(int index) {
    static const COLORREF colors[kColorCount] = {
        RGB(212, 208, 200), RGB(58, 110, 165),  RGB(10, 36, 106),   RGB(128, 128, 128), RGB(212, 208, 200),
        RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
        RGB(212, 208, 200), RGB(212, 208, 200), RGB(128, 128, 128), RGB(10, 36, 106),   RGB(255, 255, 255),
        RGB(212, 208, 200), RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(212, 208, 200),
        RGB(255, 255, 255), RGB(64, 64, 64),    RGB(212, 208, 200), RGB(0, 0, 0),       RGB(255, 255, 225),
        RGB(181, 181, 181), RGB(0, 0, 128),     RGB(166, 202, 240), RGB(192, 192, 192), RGB(10, 36, 106),
        RGB(212, 208, 200)};
    // An index outside the table gives 0, which is also black; callers cannot tell the two apart.
    return index >= 0 && index < kColorCount ? colors[index] : 0;
}

} // namespace

int FixedDeviceCaps(const FixedDevice& d, int index) {
    switch (index) {
    case TECHNOLOGY: return d.technology;
    case HORZSIZE: return d.widthMm;
    case VERTSIZE: return d.heightMm;
    case HORZRES:
    case PHYSICALWIDTH: return d.width;
    case VERTRES:
    case PHYSICALHEIGHT: return d.height;
    case LOGPIXELSX:
    case LOGPIXELSY: return d.dpi;
    case BITSPIXEL: return d.bitsPixel;
    case PLANES: return 1;
    // The device has no colour table of limited size to count, which GDI reports as -1.
    case NUMCOLORS: return -1;
    case ASPECTX:
    case ASPECTY: return d.aspect;
    case ASPECTXY: return d.aspectXY;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case COLORRES: return 24;
    default: return 0;
    }
}

// The aspect figures describe a square pixel and its diagonal: 36 * sqrt(2) = 50.9, rounded to 51.
int ScreenDeviceCaps(int index) {
    using S = ScreenDevice;
    static constexpr FixedDevice screen{.technology = DT_RASDISPLAY,
                                        .width = S::kWidth,
                                        .height = S::kHeight,
                                        .widthMm = S::kWidthMm,
                                        .heightMm = S::kHeightMm,
                                        .dpi = S::kDpi,
                                        .bitsPixel = S::kBitsPixel,
                                        .aspect = 36,
                                        .aspectXY = 51};
    return FixedDeviceCaps(screen, index);
}

void OverrideSystemMetric(int index, int value) {
    Values& v = TheValues();
    std::lock_guard lock(v.mutex);
    v.metrics[index] = value;
}

void OverrideSysColor(int index, COLORREF color) {
    Values& v = TheValues();
    std::lock_guard lock(v.mutex);
    v.colors[index] = color;
}

// The brushes stay, because callers may still hold their handles. Once a colour is back at its
// default, its earlier brush is found again under the same key.
void ResetSystemValues() {
    Values& v = TheValues();
    std::lock_guard lock(v.mutex);
    v.metrics.clear();
    v.colors.clear();
}

} // namespace zvr::win32

using namespace zvr::win32;

// An override wins even for an index that DefaultMetric does not know, which otherwise gives 0.
int GetSystemMetrics(int index) {
    Values& v = TheValues();
    std::lock_guard lock(v.mutex);
    auto it = v.metrics.find(index);
    return it != v.metrics.end() ? it->second : DefaultMetric(index);
}

DWORD GetSysColor(int index) {
    Values& v = TheValues();
    std::lock_guard lock(v.mutex);
    auto it = v.colors.find(index);
    return it != v.colors.end() ? it->second : DefaultColor(index);
}

HBRUSH GetSysColorBrush(int index) {
    if (index < 0 || index >= kColorCount) {
        return nullptr;
    }
    // Must come before the lock below: GetSysColor takes the same mutex, and a std::mutex locked
    // twice by one thread would hang or worse.
    const COLORREF color = GetSysColor(index);
    Values& v = TheValues();
    std::lock_guard lock(v.mutex);
    // The reference points into the map: a missing key is inserted as null, and the assignment
    // below fills that entry. Later calls with the same index and colour return the same handle.
    HBRUSH& brush = v.brushes[{index, color}];
    if (!brush) {
        brush = reinterpret_cast<HBRUSH>(
            GdiObjectTable::AddPermanent(std::make_unique<Brush>(LOGBRUSH{BS_SOLID, color, 0})));
    }
    return brush;
}
