// Cairo back ends: raster (memory bitmaps, windows, PNG files) and PDF documents.
//
// Raster output follows GDI to the pixel where it can: no antialiasing, thin lines by Bresenham with the
// last pixel left out, rectangles and ellipses right/bottom exclusive, and mix modes (ROP2, ternary raster
// operations) applied bit by bit. PDF output is vector: the same geometry at 600 dots per inch, with mix
// modes other than copying left out (a PDF page has no destination pixels to combine with).
#include "platform/win32/gdi/DeviceContext.h"

#include "platform/win32/gdi/Dib.h"
#include "platform/win32/gdi/GlyphRun.h"
#include "platform/win32/gdi/Rect.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/gdi/cairo/CairoMade.h"
#include "platform/win32/gdi/png/PngEncoder.h"
#include "platform/win32/gdi/png/PngResolution.h"
#include "platform/win32/kernel/SplitRange.h"
#include "platform/win32/kernel/files/OutputFile.h"
#include "platform/win32/text/FontEngine.h"

#include <algorithm>
#include <cairo-pdf.h>
#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>

namespace zvr::win32 {

namespace {

constexpr int kPdfDpi = 600;
// A document's thinnest line, in its device units: a pixel of a 150 dpi picture (0.48 pt), so that
// a page on screen is as dark as our own pictures of it, and no hairline vanishes on paper.
constexpr double kPdfThinnestLine = kPdfDpi / 150.0;
// A styled line longer than this many repeats of its pattern draws solid: no page shows that many, and
// a document device would write every dash.
constexpr double kMostDashRepeats = 1 << 12;
// Lines run through the middle of device pixels.
constexpr double kPixelMiddle = 0.5;
// Cairo holds coordinates in 24.8 fixed point, about 8 million device units either way. A curved shape
// reaching past half of that is left out: no page is that large, and Cairo's stroker fails on it.
constexpr LONG kMostShapeCoord = 1 << 22;
// Ellipses up to this size in device pixels, outlined by pens up to this wide, are drawn once a look and
// copied; at most this many looks are kept at a time.
constexpr LONG kMostCopiedEllipse = 128;
constexpr size_t kMostEllipseLooks = 32;
constexpr double kMostCopiedPen = 8;

using DrawFn = std::function<void(cairo_t*)>;

struct SurfaceRelease {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
// A raster surface of our own, let go with its owner; null for one that could not be made.
using OwnedSurface = std::unique_ptr<cairo_surface_t, SurfaceRelease>;

void SetColor(cairo_t* cr, COLORREF c) {
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

constexpr std::uint32_t kOpaque = 0xFF000000; // the alpha byte Cairo sets in the pixels it fills

std::uint32_t Pixel(COLORREF c) {
    return std::uint32_t(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c);
}

COLORREF ColorOf(std::uint32_t pixel) {
    return RGB(pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF);
}

// Ternary raster operation: the truth table of P(attern), S(ource) and D(estination), bit by bit.
std::uint32_t Rop3(BYTE table, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
    std::uint32_t r = 0;
    for (int i = 0; i < 8; ++i) {
        if (table >> i & 1) {
            r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
        }
    }
    return r & 0xFFFFFF;
}

// One colour mixed into destination pixels by a ternary table with no source. Every bit of the
// result follows the same bit of the destination alone, so the table's results over a
// destination of all ones and of all zeros settle every pixel. With no source, only the table's
// entries for a source bit of 0 count: over ones, entry 5 (pattern bit set) and entry 1 (clear);
// over zeros, entries 4 and 0.
class ColorMix {
public:
    ColorMix(BYTE table, std::uint32_t color)
        : m_ones(Under(table, 5, 1, color)), m_zeros(Under(table, 4, 0, color)) {}
    std::uint32_t operator()(std::uint32_t d) const { return (d & m_ones) | (~d & m_zeros); }

private:
    // The table's result over one destination bit value: `set` is its entry for a pattern bit of 1
    // there, `clear` for a pattern bit of 0.
    static std::uint32_t Under(BYTE table, int set, int clear, std::uint32_t pattern) {
        return ((table >> set & 1 ? pattern : 0) | (table >> clear & 1 ? ~pattern : 0)) & 0xFFFFFF;
    }

    std::uint32_t m_ones;
    std::uint32_t m_zeros;
};

// A binary mix mode as a ternary table that ignores the source.
BYTE Rop2Table(int rop2) {
    const int v = rop2 - 1;
    BYTE table = 0;
    for (int i = 0; i < 8; ++i) {
        const int p = i >> 2 & 1, d = i & 1;
        table |= static_cast<BYTE>((v >> (p * 2 + d) & 1) << i);
    }
    return table;
}

// The length of the current path once flattened, in user units.
double PathLength(cairo_t* cr) {
    cairo_path_t* path = cairo_copy_path_flat(cr);
    double length = 0, x = 0, y = 0, startX = 0, startY = 0;
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t& head = path->data[i];
        double toX = startX, toY = startY; // a closing segment ends where its figure began
        if (head.header.type != CAIRO_PATH_CLOSE_PATH) {
            toX = path->data[i + 1].point.x;
            toY = path->data[i + 1].point.y;
        }
        if (head.header.type == CAIRO_PATH_MOVE_TO) {
            startX = toX;
            startY = toY;
        } else {
            length += std::hypot(toX - x, toY - y);
        }
        x = toX;
        y = toY;
    }
    cairo_path_destroy(path);
    return length;
}

// Whether a ternary table's result changes with the pattern (bit 2 of its index), the source
// (bit 1) or the destination (bit 0).
bool UsesPattern(BYTE table) {
    return (table >> 4 & 0x0F) != (table & 0x0F);
}
bool UsesSource(BYTE table) {
    return (table >> 2 & 0x33) != (table & 0x33);
}
bool UsesDestination(BYTE table) {
    return (table >> 1 & 0x55) != (table & 0x55);
}

BYTE RopTable(DWORD rop) {
    return static_cast<BYTE>(rop >> 16 & 0xFF);
}

// Cosmetic pen styles, in pixels on and off. A styled pen created wider than one unit draws solid,
// whatever the mapping makes of its width.
std::vector<int> CosmeticDashes(const Pen& pen) {
    if (pen.Log().lopnWidth.x > 1) {
        return {};
    }
    switch (pen.Style()) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    default: return {};
    }
}

constexpr int kHatchCell = 8; // the side of a hatch brush's cell, in screen pixels

// Hatch lines of a cell: is pixel (x, y) on a line?
bool Hatched(ULONG_PTR hatch, int x, int y) {
    switch (hatch) {
    case HS_HORIZONTAL: return y == 4;
    case HS_VERTICAL: return x == 4;
    case HS_FDIAGONAL: return x == y;
    case HS_BDIAGONAL: return x == 7 - y;
    case HS_CROSS: return x == 4 || y == 4;
    default: return x == y || x == 7 - y;
    }
}

class CairoBackend : public DeviceBackend {
public:
    CairoBackend(DeviceKind kind, cairo_surface_t* target, HBITMAP targetBitmap)
        : m_kind(kind), m_target(target ? cairo_surface_reference(target) : nullptr),
          m_targetBitmap(reinterpret_cast<HGDIOBJ>(targetBitmap)) {}

    // A PDF document of pages of the given size in points, streamed into `file` when there is one:
    // the file is kept only when the document ends whole.
    CairoBackend(cairo_surface_t* pdf, double widthPoints, double heightPoints,
                 std::unique_ptr<OutputFile> file)
        : m_kind(DeviceKind::Pdf), m_target(pdf), m_pageWidth(widthPoints), m_pageHeight(heightPoints),
          m_file(std::move(file)) {}

    ~CairoBackend() override {
        ShowPending();
        if (m_target) {
            cairo_surface_destroy(m_target);
        }
    }

    DeviceKind Kind() const override { return m_kind; }

    int DeviceCaps(int index) const override {
        if (m_kind != DeviceKind::Pdf) {
            return ScreenDeviceCaps(index);
        }
        const auto at = [](double points, double unitsPerInch) {
            return static_cast<int>(std::lround(points / 72.0 * unitsPerInch));
        };
        const FixedDevice page{.technology = DT_RASPRINTER,
                               .width = at(m_pageWidth, kPdfDpi),
                               .height = at(m_pageHeight, kPdfDpi),
                               .widthMm = at(m_pageWidth, 25.4),
                               .heightMm = at(m_pageHeight, 25.4),
                               .dpi = kPdfDpi,
                               .bitsPixel = 24,
                               .aspect = kPdfDpi,
                               .aspectXY = static_cast<int>(std::lround(kPdfDpi * std::sqrt(2.0)))};
        return FixedDeviceCaps(page, index);
    }

    cairo_surface_t* Surface() const override {
        if (m_kind == DeviceKind::Pdf) {
            return nullptr;
        }
        return SurfaceOf(TargetBitmap());
    }

    void OnBitmapSelected(DeviceContext&, HBITMAP bitmap) override {
        m_targetBitmap = ObjectRef(reinterpret_cast<HGDIOBJ>(bitmap));
    }

    int EndPage(DeviceContext&) override {
        ShowPending();
        int shown = 1;
        if (m_kind == DeviceKind::Pdf && !m_finished) {
            cairo_t* cr = Made(cairo_create(m_target), &m_lost);
            if (cr) {
                cairo_show_page(cr);
                cairo_destroy(cr);
            } else {
                shown = -1;
            }
            ThrowIfOutOfMemory();
        }
        return shown;
    }

    int EndDoc(DeviceContext&) override {
        ShowPending();
        if (m_kind == DeviceKind::Pdf && !m_finished) {
            cairo_surface_finish(m_target);
            m_finished = true;
            // A document that lost a drawing is not whole either, though Cairo wrote the rest of it.
            const bool whole =
                cairo_surface_status(m_target) == CAIRO_STATUS_SUCCESS && m_lost == CAIRO_STATUS_SUCCESS;
            if (!whole || (m_file && !m_file->Commit()))
                m_failed = true;
            m_file.reset();
            ThrowIfOutOfMemory();
        }
        return cairo_surface_status(m_target) == CAIRO_STATUS_SUCCESS && !m_failed ? 1 : -1;
    }

    // A document that ran out of memory fails as any allocation does, not as a file that could
    // not be written.
    void ThrowIfOutOfMemory() const {
        if (cairo_surface_status(m_target) == CAIRO_STATUS_NO_MEMORY || m_lost == CAIRO_STATUS_NO_MEMORY)
            throw std::bad_alloc();
    }

    // ---- Drawing

    bool LineTo(DeviceContext& dc, POINT from, POINT to) override {
        const POINT points[2] = {from, to};
        return Polyline(dc, points);
    }

    bool Polyline(DeviceContext& dc, std::span<const POINT> points) override {
        const Pen& pen = dc.SelectedPen();
        if (pen.Style() == PS_NULL || dc.Current().rop2 == R2_NOP) {
            return true;
        }
        std::vector<POINT>& device = m_device;
        device.resize(points.size());
        dc.LPtoDP(points, device.data());
        if (IsRaster() && dc.WidthToDevice(pen.Log().lopnWidth.x) <= 1) {
            ThinPolyline(dc, device);
            return true;
        }
        if (!IsRaster() && JoinPendingStroke(dc, device)) {
            return true;
        }
        return Render(dc, Rop2Table(dc.Current().rop2), [&](cairo_t* cr) {
            PathPolyline(cr, device, false);
            StrokeWithPen(cr, dc);
        });
    }

    bool Polygon(DeviceContext& dc, std::span<const POINT> points) override {
        std::vector<POINT> device(points.size());
        dc.LPtoDP(points, device.data());
        bool filled = true;
        if (SetBrushSourcePossible(dc)) {
            filled = Render(dc, Rop2Table(dc.Current().rop2), [&](cairo_t* cr) {
                PathPolyline(cr, device, true);
                cairo_set_fill_rule(cr, dc.Current().polyFillMode == WINDING ? CAIRO_FILL_RULE_WINDING
                                                                             : CAIRO_FILL_RULE_EVEN_ODD);
                SetBrushSource(cr, dc, dc.SelectedBrush());
                cairo_fill(cr);
            });
        }
        device.push_back(device.front());
        return OutlineWithPen(dc, device) && filled;
    }

    bool Rectangle(DeviceContext& dc, RECT rect) override {
        const RECT r = NormalizedRect(dc.LPtoDP(rect));
        const Pen& pen = dc.SelectedPen();
        const bool noPen = pen.Style() == PS_NULL;
        // Without a pen the figure is one pixel smaller; with one, the pen covers the border.
        const RECT inner = noPen ? RECT{r.left, r.top, r.right - 1, r.bottom - 1}
                                 : RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        bool filled = true;
        if (SetBrushSourcePossible(dc) && inner.right > inner.left && inner.bottom > inner.top) {
            filled = Render(dc, Rop2Table(dc.Current().rop2), [&](cairo_t* cr) {
                cairo_rectangle(cr, inner.left, inner.top, inner.right - inner.left,
                                inner.bottom - inner.top);
                SetBrushSource(cr, dc, dc.SelectedBrush());
                cairo_fill(cr);
            });
        }
        if (noPen || r.right - r.left < 1 || r.bottom - r.top < 1) {
            return filled;
        }
        const double w = dc.WidthToDevice(pen.Log().lopnWidth.x);
        if (IsRaster() && w <= 1) {
            std::vector<POINT> frame = {{r.left, r.top},
                                        {r.right - 1, r.top},
                                        {r.right - 1, r.bottom - 1},
                                        {r.left, r.bottom - 1},
                                        {r.left, r.top}};
            ThinPolyline(dc, frame);
            return filled;
        }
        const double inset = pen.Style() == PS_INSIDEFRAME ? w / 2 : 0.5;
        const bool outlined = Render(dc, Rop2Table(dc.Current().rop2), [&](cairo_t* cr) {
            cairo_rectangle(cr, r.left + inset, r.top + inset, r.right - r.left - 2 * inset,
                            r.bottom - r.top - 2 * inset);
            StrokeWithPen(cr, dc);
        });
        return outlined && filled;
    }

    bool RoundRect(DeviceContext& dc, RECT rect, SIZE corner) override {
        const RECT r = NormalizedRect(dc.LPtoDP(rect));
        const double rx = std::min(std::fabs(corner.cx * dc.ScaleX()) / 2, (r.right - r.left) / 2.0);
        const double ry = std::min(std::fabs(corner.cy * dc.ScaleY()) / 2, (r.bottom - r.top) / 2.0);
        return Shape(dc, r, [&](cairo_t* cr) {
            const double l = r.left + 0.5, t = r.top + 0.5, rr = r.right - 0.5, b = r.bottom - 0.5;
            if (rx < 0.5 || ry < 0.5) {
                cairo_rectangle(cr, l, t, rr - l, b - t);
                return;
            }
            const auto corner = [&](double cx, double cy, double from) {
                cairo_save(cr);
                cairo_translate(cr, cx, cy);
                cairo_scale(cr, rx, ry);
                cairo_arc(cr, 0, 0, 1, from, from + M_PI / 2);
                cairo_restore(cr);
            };
            cairo_new_sub_path(cr);
            corner(rr - rx, t + ry, -M_PI / 2);
            corner(rr - rx, b - ry, 0);
            corner(l + rx, b - ry, M_PI / 2);
            corner(l + rx, t + ry, M_PI);
            cairo_close_path(cr);
        });
    }

    bool Ellipse(DeviceContext& dc, RECT rect) override {
        const RECT r = NormalizedRect(dc.LPtoDP(rect));
        return CopyEllipse(dc, r) || Shape(dc, r, [&](cairo_t* cr) { EllipsePath(cr, r); });
    }

    static void EllipsePath(cairo_t* cr, const RECT& r) {
        const double rx = (r.right - r.left - 1) / 2.0, ry = (r.bottom - r.top - 1) / 2.0;
        if (rx <= 0 || ry <= 0) {
            return;
        }
        cairo_save(cr);
        cairo_translate(cr, (r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0);
        cairo_scale(cr, rx, ry);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_close_path(cr);
        cairo_restore(cr);
    }

    // Many ellipses of one size and look (a plate's wells, markers) are drawn once each on a small picture
    // that is then copied to their places. Without antialiasing a shape moved by whole pixels covers the
    // same pixels moved, so the copies are what drawing each would give. Plain solid looks only; false for
    // any other, which is drawn as it comes, and when the copy could not be made or drawn.
    bool CopyEllipse(DeviceContext& dc, const RECT& r) {
        const LOGBRUSH& brush = dc.SelectedBrush().Log();
        const Pen& pen = dc.SelectedPen();
        const LONG w = r.right - r.left, h = r.bottom - r.top;
        if (!IsRaster() || Rop2Table(dc.Current().rop2) != RopTable(PATCOPY) ||
            (brush.lbStyle != BS_SOLID && brush.lbStyle != BS_NULL) ||
            (pen.Style() != PS_SOLID && pen.Style() != PS_NULL) || w < 3 || h < 3 || w > kMostCopiedEllipse ||
            h > kMostCopiedEllipse || r.left < -kMostShapeCoord || r.top < -kMostShapeCoord ||
            r.right > kMostShapeCoord || r.bottom > kMostShapeCoord) {
            return false;
        }
        const bool outlined = pen.Style() == PS_SOLID;
        const double penWidth = outlined ? dc.WidthToDevice(pen.Log().lopnWidth.x) : 0.0;
        if (penWidth > kMostCopiedPen) {
            return false;
        }
        const EllipseLook look{w,
                               h,
                               brush.lbStyle == BS_SOLID,
                               brush.lbColor,
                               outlined,
                               outlined ? pen.Log().lopnColor : 0,
                               penWidth};
        // Room around the rectangle for an outline wider than a pixel.
        const LONG margin = static_cast<LONG>(std::ceil(look.penWidth / 2)) + 1;
        auto it = m_ellipses.find(look);
        if (it == m_ellipses.end()) {
            OwnedSurface drawn = DrawnEllipse(look, margin);
            if (!drawn) {
                return false;
            }
            if (m_ellipses.size() >= kMostEllipseLooks) {
                m_ellipses.clear();
            }
            it = m_ellipses.emplace(look, std::move(drawn)).first;
        }
        cairo_surface_t* picture = it->second.get();
        return Draw(dc, Target(), [&](cairo_t* cr) {
            cairo_set_source_surface(cr, picture, r.left - margin, r.top - margin);
            cairo_rectangle(cr, r.left - margin, r.top - margin, w + 2 * margin, h + 2 * margin);
            cairo_fill(cr);
        });
    }

    struct EllipseLook {
        LONG width, height;
        bool filled;
        COLORREF fill;
        bool outlined;
        COLORREF pen;
        double penWidth;
        auto operator<=>(const EllipseLook&) const = default;
    };

    // The ellipse drawn as Shape draws it, in a rectangle `margin` in from a clear picture's corner;
    // null when the picture could not be made.
    OwnedSurface DrawnEllipse(const EllipseLook& look, LONG margin) {
        OwnedSurface picture(Made(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, look.width + 2 * margin,
                                                             look.height + 2 * margin)));
        const bool drawn =
            picture && DrawOn(picture.get(), nullptr, [&](cairo_t* cr) {
                EllipsePath(cr, RECT{margin, margin, margin + look.width, margin + look.height});
                if (look.filled) {
                    SetColor(cr, look.fill);
                    cairo_fill_preserve(cr);
                }
                if (look.outlined) {
                    Stroke(cr, look.penWidth, {}, look.pen);
                }
            });
        return drawn ? std::move(picture) : OwnedSurface();
    }

    bool PatBlt(DeviceContext& dc, RECT rect, DWORD rop) override {
        const RECT r = NormalizedRect(dc.LPtoDP(rect));
        if (r.right <= r.left || r.bottom <= r.top) {
            return true;
        }
        if (rop == PATCOPY) {
            if (!SetBrushSourcePossible(dc)) {
                return true;
            }
            const LOGBRUSH& brush = dc.SelectedBrush().Log();
            if (IsRaster() && brush.lbStyle == BS_SOLID) {
                // The opaque pixel that Cairo's fill of the rectangle writes, set row by row.
                FillVisible(dc, r, kOpaque | Pixel(brush.lbColor));
                return true;
            }
            return Render(dc, RopTable(PATCOPY), [&](cairo_t* cr) { FillWithPattern(cr, dc, r); });
        }
        if (!IsRaster()) {
            return VectorRop(dc, r, rop);
        }
        if (!UsesPattern(RopTable(rop))) {
            // Operations that ignore the pattern (blackness, whiteness, inversion) need no picture of it.
            Combine(dc, r, nullptr, nullptr, RopTable(rop), POINT{r.left, r.top});
            return true;
        }
        // The pattern's picture covers only what shows, however far beyond the target the rectangle
        // reaches: a picture may be no wider than Cairo's largest.
        RECT shown{};
        const RECT visible = dc.VisibleRegion().Box();
        if (!IntersectRect(&shown, &r, &visible)) {
            return true;
        }
        const OwnedSurface pattern = NewOver(shown);
        if (!pattern || !Draw(dc, pattern.get(), [&](cairo_t* cr) { FillWithPattern(cr, dc, shown); })) {
            return false;
        }
        Combine(dc, shown, pattern.get(), nullptr, RopTable(rop), POINT{shown.left, shown.top});
        return true;
    }

    bool FillRgn(DeviceContext& dc, const Region& deviceRgn, HBRUSH brush) override {
        auto* b = GdiObjectTable::FindAs<Brush>(brush);
        if (!b || b->Log().lbStyle == BS_NULL) {
            return true;
        }
        return Render(dc, RopTable(PATCOPY), [&](cairo_t* cr) {
            for (const RECT& r : deviceRgn.Rects()) {
                AddOnSurface(cr, r);
            }
            SetBrushSource(cr, dc, *b);
            cairo_fill(cr);
        });
    }

    COLORREF SetPixel(DeviceContext& dc, POINT pt, COLORREF color) override {
        const POINT p = dc.LPtoDP(pt);
        if (!IsRaster()) {
            const bool drawn = Render(dc, RopTable(PATCOPY), [&](cairo_t* cr) {
                cairo_rectangle(cr, p.x, p.y, 1, 1);
                SetColor(cr, color);
                cairo_fill(cr);
            });
            return drawn ? color : CLR_INVALID;
        }
        const Region visible = dc.VisibleRegion();
        if (!visible.Contains(p.x, p.y)) {
            return CLR_INVALID;
        }
        cairo_surface_t* s = Surface();
        cairo_surface_flush(s);
        *PixelAt(s, p.x, p.y) = Pixel(color);
        Changed(s);
        return color;
    }

    COLORREF GetPixel(const DeviceContext& dc, POINT pt) const override {
        cairo_surface_t* s = Surface();
        const POINT p = dc.LPtoDP(pt);
        if (!s || p.x < 0 || p.y < 0 || p.x >= cairo_image_surface_get_width(s) ||
            p.y >= cairo_image_surface_get_height(s)) {
            return CLR_INVALID;
        }
        cairo_surface_flush(s);
        return ColorOf(*PixelAt(s, p.x, p.y));
    }

    bool ExtTextOut(DeviceContext& dc, const TextCall& call) override {
        if (JoinPendingText(dc, call)) {
            return true;
        }
        return Draw(dc, Target(), [&](cairo_t* cr) {
            RECT r{};
            const bool clipped = call.rect && (call.options & ETO_CLIPPED);
            if (call.rect) {
                r = NormalizedRect(dc.LPtoDP(*call.rect));
                AddOnSurface(cr, r);
                if (call.options & ETO_OPAQUE) {
                    SetColor(cr, dc.Current().bkColor);
                    cairo_fill_preserve(cr);
                }
                if (clipped && IsRaster()) {
                    cairo_clip(cr);
                }
                cairo_new_path(cr);
            }
            if (call.painter && !call.text.empty()) {
                cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
                call.painter->Paint(cr, dc, call, clipped && !IsRaster() ? &r : nullptr);
            }
        });
    }

    bool StretchBlt(DeviceContext& dc, RECT dest, const DeviceContext* src, RECT srcRect,
                    DWORD rop) override {
        const RECT d = dc.LPtoDP(dest);
        const RECT area = NormalizedRect(d);
        if (area.right <= area.left || area.bottom <= area.top) {
            return true;
        }
        if (!src) {
            return PatBlt(dc, dest, rop);
        }
        const RECT s = src->LPtoDP(srcRect);
        OwnedSurface source(cairo_surface_reference(src->Backend().Surface()));
        if (source.get() == Target()) {
            // Blits within one picture (scrolling) read a copy, as Cairo may not read what it writes.
            OwnedSurface copy = NewLike();
            const bool copied = copy && Draw(dc, copy.get(), [&](cairo_t* cr) {
                                    cairo_reset_clip(cr);
                                    cairo_set_source_surface(cr, source.get(), 0, 0);
                                    cairo_paint(cr);
                                });
            if (!copied) {
                return false;
            }
            source = std::move(copy);
        }
        const auto paintSource = [&](cairo_t* cr) { PaintScaled(cr, dc, source.get(), d, s); };
        if (rop == SRCCOPY || !IsRaster()) {
            if (!IsRaster() && rop != SRCCOPY) {
                return VectorRop(dc, area, rop);
            }
            return Draw(dc, Target(), paintSource);
        }
        const OwnedSurface sourceCopy = NewLike();
        const OwnedSurface pattern = NewLike();
        if (!sourceCopy || !pattern || !Draw(dc, sourceCopy.get(), paintSource) ||
            !Draw(dc, pattern.get(), [&](cairo_t* cr) {
                cairo_rectangle(cr, area.left, area.top, area.right - area.left, area.bottom - area.top);
                if (SetBrushSource(cr, dc, dc.SelectedBrush())) {
                    cairo_fill(cr);
                }
            })) {
            return false;
        }
        Combine(dc, area, pattern.get(), sourceCopy.get(), RopTable(rop), POINT{0, 0});
        return true;
    }

    bool StretchDIBits(DeviceContext& dc, RECT dest, RECT srcRect, const DibSource& dib, DWORD rop) override {
        const OwnedSurface picture = DecodeDib(dc, dib);
        if (!picture) {
            return false;
        }
        // Blit from a transient memory DC that holds the picture.
        TransientSource source(picture.get());
        return StretchBlt(dc, dest, &source.dc, srcRect, rop);
    }

    bool SetDIBitsToDevice(DeviceContext& dc, POINT dest, RECT srcRect, const DibSource& dib) override {
        const OwnedSurface picture = DecodeDib(dc, dib);
        if (!picture) {
            return false;
        }
        const POINT d = dc.LPtoDP(dest);
        const RECT deviceDest{d.x, d.y, d.x + srcRect.right - srcRect.left,
                              d.y + srcRect.bottom - srcRect.top};
        return Draw(dc, Target(),
                    [&](cairo_t* cr) { PaintScaled(cr, dc, picture.get(), deviceDest, srcRect); });
    }

private:
    // A memory DC over a picture, for blits from DIBs; never in the DC table.
    struct TransientSource {
        explicit TransientSource(cairo_surface_t* picture)
            : dc(std::make_unique<CairoBackend>(DeviceKind::Screen, picture, nullptr)) {}
        DeviceContext dc;
    };

    bool IsRaster() const { return m_kind != DeviceKind::Pdf; }

    cairo_surface_t* Target() const { return IsRaster() ? Surface() : m_target; }

    static std::uint32_t* PixelAt(cairo_surface_t* s, int x, int y) {
        return PixelAt(cairo_image_surface_get_data(s), cairo_image_surface_get_stride(s), x, y);
    }
    static std::uint32_t* PixelAt(unsigned char* data, int stride, int x, int y) {
        return reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride) + x;
    }

    // A raster surface over one device rectangle only, drawn on in device units: a pattern combined with
    // the target there (see Combine). A band of a few pixels then costs a few pixels, not the target's size.
    static OwnedSurface NewOver(const RECT& r) {
        OwnedSurface s(
            Made(cairo_image_surface_create(CAIRO_FORMAT_RGB24, r.right - r.left, r.bottom - r.top)));
        if (s) {
            cairo_surface_set_device_offset(s.get(), -r.left, -r.top);
        }
        return s;
    }

    // A raster surface the size of the target, for patterns and sources of raster operations.
    OwnedSurface NewLike() const {
        cairo_surface_t* t = Surface();
        return OwnedSurface(Made(cairo_image_surface_create(
            CAIRO_FORMAT_RGB24, cairo_image_surface_get_width(t), cairo_image_surface_get_height(t))));
    }

    // The bitmap selected into a memory DC, if any, and the surface drawn on with it.
    Bitmap* TargetBitmap() const { return GdiObjectTable::FindAs<Bitmap>(m_targetBitmap.Get()); }
    cairo_surface_t* SurfaceOf(Bitmap* bitmap) const { return bitmap ? bitmap->Surface() : m_target; }

    void Changed(cairo_surface_t* s) { Changed(s, TargetBitmap()); }
    void Changed(cairo_surface_t* s, Bitmap* bitmap) {
        cairo_surface_mark_dirty(s);
        if (bitmap) {
            bitmap->SurfaceChanged(); // a DIB section's bits follow the drawing
        }
    }

    // Adds to the path as much of a device rectangle as lies on the drawing's surface (the PDF page):
    // Cairo's fixed-point coordinates fail on clip areas far beyond it.
    void AddOnSurface(cairo_t* cr, const RECT& r) const {
        cairo_surface_t* s = cairo_get_target(cr);
        const bool image = cairo_surface_get_type(s) == CAIRO_SURFACE_TYPE_IMAGE;
        const LONG width = image ? cairo_image_surface_get_width(s) : DeviceCaps(HORZRES);
        const LONG height = image ? cairo_image_surface_get_height(s) : DeviceCaps(VERTRES);
        // A surface made over a rectangle (NewOver) starts at the rectangle's corner, not at (0, 0).
        double dx = 0, dy = 0;
        cairo_surface_get_device_offset(s, &dx, &dy);
        const auto x0 = static_cast<LONG>(-dx), y0 = static_cast<LONG>(-dy);
        const LONG left = std::max(r.left, x0), top = std::max(r.top, y0);
        const LONG right = std::min(r.right, x0 + width), bottom = std::min(r.bottom, y0 + height);
        if (right > left && bottom > top) {
            cairo_rectangle(cr, left, top, right - left, bottom - top);
        }
    }

    // A context on a surface in device units, clipped to `clip` (device units) when given; null when
    // Cairo could not make it.
    cairo_t* NewContext(cairo_surface_t* surface, const std::vector<RECT>* clip) {
        cairo_t* cr = Made(cairo_create(surface), &m_lost);
        if (!cr) {
            return nullptr;
        }
        if (!IsRaster()) {
            cairo_scale(cr, 72.0 / kPdfDpi, 72.0 / kPdfDpi);
        } else {
            cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        }
        if (clip) {
            for (const RECT& r : *clip) {
                AddOnSurface(cr, r);
            }
            cairo_clip(cr);
        }
        return cr;
    }

    // Runs a drawing function on a surface in device units, clipped to the DC's visible region; false
    // when it could not be drawn (see DrawOn).
    bool Draw(DeviceContext& dc, cairo_surface_t* surface, const DrawFn& draw) {
        if (!surface) {
            return true; // a memory DC before its first bitmap: nothing shows, and nothing fails
        }
        ShowPending();
        const auto& clip = dc.Current().clip;
        const bool drawn = DrawOn(surface, clip ? &clip->Rects() : nullptr, draw);
        if (surface == Target() && IsRaster()) {
            Changed(surface);
        }
        return drawn;
    }

    // Runs a drawing function on a new context over a surface (see NewContext); false when the context
    // could not be made, or failed while drawing (with a pattern Cairo could not make): from there on
    // it drew nothing.
    bool DrawOn(cairo_surface_t* surface, const std::vector<RECT>* clip, const DrawFn& draw) {
        cairo_t* cr = NewContext(surface, clip);
        if (!cr) {
            return false;
        }
        draw(cr);
        const cairo_status_t status = cairo_status(cr);
        cairo_destroy(cr);
        if (status == CAIRO_STATUS_NO_MEMORY && m_lost == CAIRO_STATUS_SUCCESS) {
            m_lost = status;
        }
        return status == CAIRO_STATUS_SUCCESS;
    }

    // On PDF, text that only shows glyphs joins the text waiting to be shown when it has the same
    // face, size, colour and clip; all of it is shown at once before anything else is drawn. Text
    // in another style shows what waits and starts anew.
    bool JoinPendingText(DeviceContext& dc, const TextCall& call) {
        if (IsRaster() || !call.painter || call.text.empty() || (call.rect && (call.options & ETO_OPAQUE))) {
            return false;
        }
        RECT r{};
        const bool clipped = call.rect && (call.options & ETO_CLIPPED);
        if (clipped) {
            r = NormalizedRect(dc.LPtoDP(*call.rect));
        }
        if (!m_measure) {
            m_measure.reset(NewContext(m_target, nullptr));
            if (!m_measure) {
                return false;
            }
            cairo_set_antialias(m_measure.get(), CAIRO_ANTIALIAS_DEFAULT);
        }
        if (!call.painter->Plain(m_measure.get(), dc, call, clipped ? &r : nullptr, m_laidText)) {
            return false;
        }
        if (!m_pendingText.Empty() && m_pendingText.Joins(m_laidText)) {
            m_pendingText.Append(m_laidText);
        } else {
            ShowPending();
            swap(m_pendingText, m_laidText);
        }
        return true;
    }

    // On PDF, a solid line joins the lines waiting to be stroked when it has the same colour, width
    // and clip; all of them are stroked as one path before anything else is drawn. A line in another
    // pen or clip strokes what waits and starts anew. A wireframe of a million short pieces in a few
    // pens is so a few thousand drawing operations of the document, not a million.
    bool JoinPendingStroke(DeviceContext& dc, std::span<const POINT> device) {
        const Pen& pen = dc.SelectedPen();
        const double width = dc.WidthToDevice(pen.Log().lopnWidth.x);
        if (width <= 1 && !CosmeticDashes(pen).empty()) {
            return false; // dashes run over the whole path, so a styled line is stroked alone
        }
        const COLORREF color = pen.Log().lopnColor;
        const std::optional<Region>& clip = dc.Current().clip;
        PendingStroke* waiting = m_pendingStroke.get();
        if (!waiting || waiting->color != color || waiting->width != width || waiting->clip != clip) {
            ShowPending();
            m_pendingStroke = std::make_unique<PendingStroke>(PendingStroke{color, width, clip, {}, {}});
            waiting = m_pendingStroke.get();
        }
        waiting->points.insert(waiting->points.end(), device.begin(), device.end());
        waiting->lengths.push_back(device.size());
        return true;
    }

    // Shows the text or strokes the lines that wait; at most one of them waits at a time.
    void ShowPending() {
        ShowPendingText();
        ShowPendingStroke();
    }

    void ShowPendingStroke() {
        std::unique_ptr<PendingStroke> lines = std::move(m_pendingStroke);
        if (!lines || m_finished) {
            return;
        }
        DrawOn(m_target, lines->clip ? &lines->clip->Rects() : nullptr, [&](cairo_t* cr) {
            // Moved to the middle of the pixels as a whole, the points stay whole device units, which a
            // document writes in the fewest digits.
            cairo_translate(cr, kPixelMiddle, kPixelMiddle);
            std::span<const POINT> rest(lines->points);
            for (const size_t length : lines->lengths) {
                PathPolyline(cr, rest.first(length), false, 0);
                rest = rest.subspan(length);
            }
            Stroke(cr, lines->width, {}, lines->color);
        });
    }

    void ShowPendingText() {
        if (m_pendingText.Empty()) {
            return;
        }
        if (!m_finished) {
            DrawOn(m_target, m_pendingText.Clip(), [&](cairo_t* cr) {
                cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
                m_pendingText.SetFont(cr);
                m_pendingText.Show(cr);
            });
        }
        m_pendingText.Clear();
    }

    // Draws with a raster operation: copying draws straight on; anything else draws the colours and the
    // coverage apart and combines them with the destination bit by bit.
    bool Render(DeviceContext& dc, BYTE table, const DrawFn& draw) {
        if (table == RopTable(PATCOPY) || !IsRaster()) {
            return table == 0xAA || Draw(dc, Target(), draw); // 0xAA leaves the destination as it is
        }
        cairo_surface_t* t = Surface();
        const int width = cairo_image_surface_get_width(t), height = cairo_image_surface_get_height(t);
        const OwnedSurface colors = NewLike();
        const OwnedSurface mask(Made(cairo_image_surface_create(CAIRO_FORMAT_A8, width, height)));
        if (!colors || !mask || !Draw(dc, colors.get(), draw) || !Draw(dc, mask.get(), draw)) {
            return false;
        }
        cairo_surface_flush(t);
        cairo_surface_flush(colors.get());
        cairo_surface_flush(mask.get());
        const BYTE* m = cairo_image_surface_get_data(mask.get());
        const int maskStride = cairo_image_surface_get_stride(mask.get());
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (m[y * maskStride + x] >= 0x80) {
                    std::uint32_t* d = PixelAt(t, x, y);
                    *d = Rop3(table, *PixelAt(colors.get(), x, y), 0, *d);
                }
            }
        }
        Changed(t);
        return true;
    }

    // Combines pattern and source surfaces with the target inside a device rectangle and the clip. The
    // surfaces' pixel (0, 0) lies at `origin` of the target: (0, 0) for surfaces like the target, the
    // rectangle's corner for surfaces made over it (NewOver).
    void Combine(DeviceContext& dc, const RECT& area, cairo_surface_t* pattern, cairo_surface_t* source,
                 BYTE table, POINT origin) {
        if (!UsesPattern(table) && !UsesSource(table) && !UsesDestination(table)) {
            FillVisible(dc, area, Rop3(table, 0, 0, 0));
            return;
        }
        cairo_surface_t* t = Surface();
        const Region inside = Region::Combine(dc.VisibleRegion(), Region(area), RGN_AND);
        cairo_surface_flush(t);
        for (cairo_surface_t* s : {pattern, source}) {
            if (s) {
                cairo_surface_flush(s);
            }
        }
        for (const RECT& r : inside.Rects()) {
            for (LONG y = r.top; y < r.bottom; ++y) {
                for (LONG x = r.left; x < r.right; ++x) {
                    std::uint32_t* d = PixelAt(t, x, y);
                    const int px = x - origin.x, py = y - origin.y;
                    *d = Rop3(table, pattern ? *PixelAt(pattern, px, py) : 0,
                              source ? *PixelAt(source, px, py) : 0, *d);
                }
            }
        }
        Changed(t);
    }

    // Sets the pixels of a device rectangle inside the clip to one value.
    void FillVisible(DeviceContext& dc, const RECT& area, std::uint32_t value) {
        cairo_surface_t* t = Surface();
        if (!t) {
            return;
        }
        cairo_surface_flush(t);
        const Region inside = Region::Combine(dc.VisibleRegion(), Region(area), RGN_AND);
        for (const RECT& r : inside.Rects()) {
            FillRows(t, r, value);
        }
        Changed(t);
    }

    // Sets every pixel of a device rectangle to one value. A large rectangle (a fresh page made white,
    // a plot's background) is shared out by rows between threads, each faulting in and filling rows of
    // its own.
    static void FillRows(cairo_surface_t* t, const RECT& r, std::uint32_t value) {
        constexpr int kRowPixels = 1 << 18; // pixels of rows that one thread takes at least
        const LONG width = r.right - r.left;
        if (width <= 0)
            return;
        const int minRows = std::max(1, static_cast<int>(kRowPixels / width));
        // Each thread fills the first of its rows pixel by pixel and copies it to the others, which
        // goes at the speed of memory where a pixel at a time does not.
        zvr::win32::SplitRange(static_cast<int>(r.bottom - r.top), minRows, [&](int begin, int end) {
            std::uint32_t* const first = PixelAt(t, r.left, r.top + begin);
            std::fill(first, first + width, value);
            for (LONG y = r.top + begin + 1; y < r.top + end; ++y)
                std::memcpy(PixelAt(t, r.left, y), first, static_cast<size_t>(width) * sizeof value);
        });
    }

    // PDF pages cannot combine with what is under them: inversions become differences, the rest copies.
    bool VectorRop(DeviceContext& dc, const RECT& r, DWORD rop) {
        return Draw(dc, m_target, [&](cairo_t* cr) {
            cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
            switch (rop) {
            case BLACKNESS: cairo_set_source_rgb(cr, 0, 0, 0); break;
            case WHITENESS: cairo_set_source_rgb(cr, 1, 1, 1); break;
            case DSTINVERT:
            case PATINVERT:
                cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
                cairo_set_source_rgb(cr, 1, 1, 1);
                break;
            default: return;
            }
            cairo_fill(cr);
        });
    }

    // A path through the device points, each moved by `offset` in both directions.
    static void PathPolyline(cairo_t* cr, std::span<const POINT> points, bool close,
                             double offset = kPixelMiddle) {
        cairo_move_to(cr, points.front().x + offset, points.front().y + offset);
        for (size_t i = 1; i < points.size(); ++i) {
            cairo_line_to(cr, points[i].x + offset, points[i].y + offset);
        }
        if (close) {
            cairo_close_path(cr);
        }
    }

    void StrokeWithPen(cairo_t* cr, DeviceContext& dc) {
        const Pen& pen = dc.SelectedPen();
        const double w = dc.WidthToDevice(pen.Log().lopnWidth.x);
        std::vector<double> dashes;
        if (w <= 1) {
            // Thin styled lines; wider ones draw solid. Dashes are sized for a 96 dpi screen.
            const double scale = DeviceCaps(LOGPIXELSX) / 96.0;
            double period = 0;
            for (int d : CosmeticDashes(pen)) {
                dashes.push_back(d * scale);
                period += d * scale;
            }
            if (!dashes.empty() && PathLength(cr) > period * kMostDashRepeats) {
                dashes.clear();
            }
        }
        Stroke(cr, w, dashes, pen.Log().lopnColor);
    }

    // Strokes the path `width` device units wide: round ends and joins, or for thin lines butt ends
    // and the dashes given.
    void Stroke(cairo_t* cr, double width, const std::vector<double>& dashes, COLORREF color) const {
        cairo_set_line_width(cr, IsRaster() ? width : std::max(width, kPdfThinnestLine));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        if (width <= 1) {
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
            cairo_set_dash(cr, dashes.data(), static_cast<int>(dashes.size()), 0);
        }
        SetColor(cr, color);
        cairo_stroke(cr);
    }

    bool OutlineWithPen(DeviceContext& dc, const std::vector<POINT>& device) {
        const Pen& pen = dc.SelectedPen();
        if (pen.Style() == PS_NULL) {
            return true;
        }
        if (IsRaster() && dc.WidthToDevice(pen.Log().lopnWidth.x) <= 1) {
            ThinPolyline(dc, device);
            return true;
        }
        return Render(dc, Rop2Table(dc.Current().rop2), [&](cairo_t* cr) {
            PathPolyline(cr, device, true);
            StrokeWithPen(cr, dc);
        });
    }

    // A closed shape within the device rectangle `bounds`: filled with the brush, outlined with the pen.
    bool Shape(DeviceContext& dc, const RECT& bounds, const std::function<void(cairo_t*)>& path) {
        for (LONG c : {bounds.left, bounds.top, bounds.right, bounds.bottom}) {
            if (c < -kMostShapeCoord || c > kMostShapeCoord) {
                return true;
            }
        }
        const BYTE table = Rop2Table(dc.Current().rop2);
        const bool fill = SetBrushSourcePossible(dc), outline = dc.SelectedPen().Style() != PS_NULL;
        if (fill && outline && IsRaster() && table == RopTable(PATCOPY)) {
            // Both on one context, the path made once: the same pixels for half the work.
            return Draw(dc, Target(), [&](cairo_t* cr) {
                path(cr);
                SetBrushSource(cr, dc, dc.SelectedBrush());
                cairo_fill_preserve(cr);
                StrokeWithPen(cr, dc);
            });
        }
        const bool filled = !fill || Render(dc, table, [&](cairo_t* cr) {
            path(cr);
            SetBrushSource(cr, dc, dc.SelectedBrush());
            cairo_fill(cr);
        });
        const bool outlined = !outline || Render(dc, table, [&](cairo_t* cr) {
            path(cr);
            StrokeWithPen(cr, dc);
        });
        return filled && outlined;
    }

    static bool SetBrushSourcePossible(const DeviceContext& dc) {
        return dc.SelectedBrush().Log().lbStyle != BS_NULL && dc.Current().rop2 != R2_NOP;
    }

    // Fills device rectangle r with the selected brush, or black for a hollow one: the pattern of a
    // pattern blit.
    void FillWithPattern(cairo_t* cr, const DeviceContext& dc, const RECT& r) {
        cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
        if (!SetBrushSource(cr, dc, dc.SelectedBrush())) {
            cairo_set_source_rgb(cr, 0, 0, 0);
        }
        cairo_fill(cr);
    }

    // Sets the brush as the source; false for a hollow brush.
    bool SetBrushSource(cairo_t* cr, const DeviceContext& dc, const Brush& brush) {
        const LOGBRUSH& lb = brush.Log();
        if (lb.lbStyle == BS_NULL) {
            return false;
        }
        if (lb.lbStyle == BS_SOLID) {
            SetColor(cr, lb.lbColor);
            return true;
        }
        cairo_surface_t* cell = BrushCell(dc, brush);
        if (!cell) {
            return false;
        }
        // A cell Cairo could not make fails the pattern made of it, and the context that pattern is set
        // on: the drawing then draws nothing more and fails (see DrawOn).
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(cell);
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
        const double scale = DeviceCaps(LOGPIXELSX) / 96.0;
        cairo_matrix_t m;
        cairo_matrix_init_scale(&m, 1 / scale, 1 / scale);
        cairo_matrix_translate(&m, -dc.Current().brushOrg.x, -dc.Current().brushOrg.y);
        cairo_pattern_set_matrix(pattern, &m);
        cairo_set_source(cr, pattern);
        cairo_pattern_destroy(pattern);
        cairo_surface_destroy(cell);
        return true;
    }

    // One cell of a hatch or pattern brush, in screen-sized pixels; null for another brush. A cell
    // Cairo could not make is handed on unfilled, to fail what it is used in.
    static cairo_surface_t* BrushCell(const DeviceContext& dc, const Brush& brush) {
        const LOGBRUSH& lb = brush.Log();
        const std::vector<std::uint32_t>* pixels = brush.Pattern();
        const bool hatched = lb.lbStyle == BS_HATCHED;
        if (!hatched && !pixels) {
            return nullptr;
        }
        const SIZE size = hatched ? SIZE{kHatchCell, kHatchCell} : brush.PatternSize();
        cairo_surface_t* cell =
            cairo_image_surface_create(hatched ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, size.cx, size.cy);
        if (cairo_surface_status(cell) != CAIRO_STATUS_SUCCESS) {
            return cell;
        }
        if (hatched) {
            const bool opaque = dc.Current().bkMode == OPAQUE;
            for (int y = 0; y < kHatchCell; ++y) {
                for (int x = 0; x < kHatchCell; ++x) {
                    const bool on = Hatched(lb.lbHatch, x, y);
                    *PixelAt(cell, x, y) = on       ? 0xFF000000 | Pixel(lb.lbColor)
                                           : opaque ? 0xFF000000 | Pixel(dc.Current().bkColor)
                                                    : 0;
                }
            }
        } else {
            for (int y = 0; y < size.cy; ++y) {
                std::memcpy(PixelAt(cell, 0, y), pixels->data() + size_t(y) * size.cx, size.cx * 4);
            }
        }
        cairo_surface_mark_dirty(cell);
        return cell;
    }

    // Paints source rectangle s of a surface onto device rectangle d; negative extents mirror.
    void PaintScaled(cairo_t* cr, const DeviceContext& dc, cairo_surface_t* source, const RECT& d,
                     const RECT& s) {
        if (d.right == d.left || d.bottom == d.top || s.right == s.left || s.bottom == s.top) {
            return;
        }
        AddOnSurface(cr, NormalizedRect(d));
        cairo_clip(cr);
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(source);
        cairo_matrix_t m;
        const double sx = double(s.right - s.left) / (d.right - d.left);
        const double sy = double(s.bottom - s.top) / (d.bottom - d.top);
        cairo_matrix_init(&m, sx, 0, 0, sy, s.left - d.left * sx, s.top - d.top * sy);
        cairo_pattern_set_matrix(pattern, &m);
        cairo_pattern_set_filter(pattern, dc.Current().stretchBltMode == HALFTONE ? CAIRO_FILTER_GOOD
                                                                                  : CAIRO_FILTER_NEAREST);
        cairo_set_source(cr, pattern);
        cairo_paint(cr);
        cairo_pattern_destroy(pattern);
    }

    // The whole DIB as a raster surface, top row first; null for a DIB that does not check out or is
    // larger than a surface may be.
    static OwnedSurface DecodeDib(const DeviceContext& dc, const DibSource& dib) {
        auto format = ParseDib(dib.info, dib.infoSize, dib.usage, dc.SelectedPaletteEntries());
        if (!format || dib.bitsSize < format->imageSize) {
            return nullptr;
        }
        OwnedSurface s(Made(cairo_image_surface_create(CAIRO_FORMAT_RGB24, format->width, format->height)));
        if (!s) {
            return nullptr;
        }
        for (LONG y = 0; y < format->height; ++y) {
            DecodeDibRow(*format, DibRow(*format, dib.bits, y), PixelAt(s.get(), 0, y));
        }
        cairo_surface_mark_dirty(s.get());
        return s;
    }

    // The part of a surface inside a clip of at most one rectangle; all zero when nothing is visible.
    static RECT SurfaceBox(cairo_surface_t* s, const std::optional<Region>& clip) {
        RECT box{0, 0, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)};
        if (clip) {
            const RECT c = clip->Box();
            box = RECT{std::max(box.left, c.left), std::max(box.top, c.top), std::min(box.right, c.right),
                       std::min(box.bottom, c.bottom)};
        }
        return box.right > box.left && box.bottom > box.top ? box : RECT{};
    }

    // A solid run of `count` line steps inside one visible box: the major coordinate starts at `major`
    // and moves `step` a step, all inside the box; the minor one starts at `minor` and moves
    // `minorStep` each time `rest`, growing by `rise`, reaches `run`. The pixel is walked by its byte
    // offset, and only the minor coordinate needs testing against the box.
    static void SolidSteps(unsigned char* data, int stride, const RECT& box, bool xMajor, std::int64_t major,
                           std::int64_t step, std::int64_t minor, std::int64_t minorStep, std::int64_t count,
                           std::int64_t rise, std::int64_t run, std::int64_t rest, const ColorMix& color) {
        const std::int64_t pixel = sizeof(std::uint32_t);
        const std::int64_t low = xMajor ? box.top : box.left;
        const std::uint64_t span = static_cast<std::uint64_t>((xMajor ? box.bottom : box.right) - low);
        const std::int64_t majorBytes = step * (xMajor ? pixel : stride);
        const std::int64_t minorBytes = minorStep * (xMajor ? stride : pixel);
        std::int64_t offset = xMajor ? minor * stride + major * pixel : major * stride + minor * pixel;
        for (std::int64_t k = 0; k < count; ++k) {
            if (static_cast<std::uint64_t>(minor - low) < span) {
                auto* p = reinterpret_cast<std::uint32_t*>(data + offset);
                *p = color(*p);
            }
            offset += majorBytes;
            rest += rise;
            if (rest >= run) {
                rest -= run;
                minor += minorStep;
                offset += minorBytes;
            }
        }
    }

    // Lines one device pixel wide, as GDI draws them: one pixel per step along the longer axis, the
    // other axis rounded to the nearest pixel, every segment without its last pixel, styles running on
    // over the joints, gaps in the background colour when the mode is OPAQUE. Only the steps inside the
    // visible box are walked, so a line far outside costs nothing.
    void ThinPolyline(DeviceContext& dc, const std::vector<POINT>& points) {
        if (m_kind == DeviceKind::Pdf) {
            return;
        }
        // One look-up of the bitmap serves the whole line.
        Bitmap* const bitmap = TargetBitmap();
        cairo_surface_t* s = SurfaceOf(bitmap);
        if (!s) {
            return;
        }
        cairo_surface_flush(s);
        // A clip of one rectangle (the usual case) is met by the box alone, with no region made.
        const std::optional<Region>& clip = dc.Current().clip;
        const bool single = !clip || clip->Rects().size() <= 1;
        const Region visible = single ? Region() : dc.VisibleRegion();
        const RECT box = single ? SurfaceBox(s, clip) : visible.Box();
        const Pen& pen = dc.SelectedPen();
        const BYTE table = Rop2Table(dc.Current().rop2);
        const ColorMix color(table, Pixel(pen.Log().lopnColor));
        const ColorMix gap(table, Pixel(dc.Current().bkColor));
        const bool fillGaps = dc.Current().bkMode == OPAQUE;
        unsigned char* const data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        std::vector<bool> style; // on or off, pixel by pixel over one period of the style
        const std::vector<int> dashes = CosmeticDashes(pen);
        for (size_t d = 0; d < dashes.size(); ++d) {
            style.insert(style.end(), dashes[d], d % 2 == 0);
        }
        std::uint64_t phase = 0;
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const std::int64_t x0 = points[i].x, y0 = points[i].y;
            const std::int64_t dx = std::int64_t(points[i + 1].x) - x0,
                               dy = std::int64_t(points[i + 1].y) - y0;
            const std::int64_t n = std::max(std::abs(dx), std::abs(dy));
            if (n == 0) {
                continue;
            }
            // Steps whose major coordinate lies inside the box.
            const bool xMajor = std::abs(dx) >= std::abs(dy);
            const std::int64_t m0 = xMajor ? x0 : y0;
            const std::int64_t step = (xMajor ? dx : dy) < 0 ? -1 : 1;
            const std::int64_t lo = xMajor ? box.left : box.top, hi = (xMajor ? box.right : box.bottom) - 1;
            std::int64_t first = step > 0 ? lo - m0 : m0 - hi, last = step > 0 ? hi - m0 : m0 - lo;
            first = std::max<std::int64_t>(first, 0);
            last = std::min<std::int64_t>(last, n - 1);
            // At step k the major axis has moved k pixels and the minor one (2k|d| + n) / 2n,
            // rounded down, towards the sign of its distance d: quotient and remainder are
            // carried from step to step.
            const std::int64_t d = xMajor ? dy : dx;
            const std::int64_t minor0 = xMajor ? y0 : x0;
            const std::int64_t minorStep = d < 0 ? -1 : 1;
            const std::int64_t rise = 2 * std::abs(d), run = 2 * n;
            // From the first step (the usual start) nothing has moved yet: no division is needed.
            std::int64_t moved = first == 0 ? 0 : (rise * first + n) / run;
            std::int64_t rest = first == 0 ? n : (rise * first + n) % run;
            if (single && style.empty()) {
                SolidSteps(data, stride, box, xMajor, m0 + step * first, step, minor0 + minorStep * moved,
                           minorStep, last - first + 1, rise, run, rest, color);
                phase += static_cast<std::uint64_t>(n);
                continue;
            }
            for (std::int64_t k = first; k <= last; ++k) {
                const bool on = style.empty() || style[(phase + k) % style.size()];
                if (on || fillGaps) {
                    const std::int64_t major = m0 + step * k, minor = minor0 + minorStep * moved;
                    const std::int64_t x = xMajor ? major : minor;
                    const std::int64_t y = xMajor ? minor : major;
                    const bool inside =
                        single ? (x >= box.left && x < box.right && y >= box.top && y < box.bottom)
                               : visible.Contains(static_cast<int>(x), static_cast<int>(y));
                    if (inside) {
                        std::uint32_t* pixel =
                            PixelAt(data, stride, static_cast<int>(x), static_cast<int>(y));
                        *pixel = on ? color(*pixel) : gap(*pixel);
                    }
                }
                rest += rise;
                if (rest >= run) {
                    rest -= run;
                    ++moved;
                }
            }
            phase += static_cast<std::uint64_t>(n);
        }
        Changed(s, bitmap);
    }

    DeviceKind m_kind;
    cairo_surface_t* m_target; // a picture drawn on without a bitmap (a DIB being blitted); PDF: the document
    ObjectRef m_targetBitmap;  // the bitmap a memory DC or a window's DC draws into
    std::vector<POINT> m_device; // a polyline's points in device units, kept to spare an allocation a line
    std::map<EllipseLook, OwnedSurface> m_ellipses; // drawn once, copied to their places (see CopyEllipse)
    double m_pageWidth = 0;
    double m_pageHeight = 0;
    bool m_finished = false;
    std::unique_ptr<OutputFile> m_file; // the document's file until it ends
    bool m_failed = false;              // the file could not be written whole
    // The first failure of a context Cairo could not make, or that ran out of memory while drawing: a
    // document that lost a drawing is not whole.
    cairo_status_t m_lost = CAIRO_STATUS_SUCCESS;
    GlyphRun m_pendingText; // PDF text waiting to be shown; empty for none
    GlyphRun m_laidText;    // a text call laid out to join it, kept to be laid out afresh
    // A context on the document that only measures the text joining m_pendingText, kept from text
    // to text with its font: making one, and its scaled font, for every text cost more than the rest.
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> m_measure{nullptr, cairo_destroy};
    // PDF lines of one colour, width and clip waiting to be stroked: their device points, polyline
    // after polyline, and the number of points of each.
    struct PendingStroke {
        COLORREF color;
        double width;
        std::optional<Region> clip;
        std::vector<POINT> points;
        std::vector<size_t> lengths;
    };
    std::unique_ptr<PendingStroke> m_pendingStroke;
};

HDC AddDc(std::unique_ptr<CairoBackend> backend, bool printing) {
    auto dc = std::make_unique<DeviceContext>(std::move(backend));
    dc->SetPrinting(printing);
    return DeviceContext::Add(std::move(dc));
}

} // namespace

HDC CreateMemoryDC() {
    return AddDc(std::make_unique<CairoBackend>(DeviceKind::Memory, nullptr, nullptr), false);
}

HDC CreateScreenDC(HBITMAP target) {
    auto* bitmap = GdiObjectTable::FindAs<Bitmap>(target);
    if (!bitmap) {
        return nullptr;
    }
    return AddDc(std::make_unique<CairoBackend>(DeviceKind::Screen, nullptr, target), false);
}

namespace {

HDC AddPdfDc(cairo_surface_t* pdf, double widthPoints, double heightPoints, const char* title,
             std::unique_ptr<OutputFile> file = nullptr) {
    if (cairo_surface_status(pdf) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(pdf);
        return nullptr;
    }
    if (title && *title) // as UTF-8 throughout, which the document's metadata must be
        cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_TITLE, EncodeText(DecodeText(title)).c_str());
    return AddDc(std::make_unique<CairoBackend>(pdf, widthPoints, heightPoints, std::move(file)), true);
}

cairo_status_t AppendTo(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

cairo_status_t WriteTo(void* closure, const unsigned char* data, unsigned int length) {
    return static_cast<OutputFile*>(closure)->Write(data, length) ? CAIRO_STATUS_SUCCESS
                                                                  : CAIRO_STATUS_WRITE_ERROR;
}

} // namespace

HDC CreatePdfDC(const char* path, double widthPoints, double heightPoints, const char* title) {
    if (!path || widthPoints <= 0 || heightPoints <= 0) {
        return nullptr;
    }
    auto file = std::make_unique<OutputFile>(path);
    if (!file->IsOpen()) {
        return nullptr;
    }
    OutputFile* stream = file.get();
    return AddPdfDc(cairo_pdf_surface_create_for_stream(WriteTo, stream, widthPoints, heightPoints),
                    widthPoints, heightPoints, title, std::move(file));
}

HDC CreatePdfInfoDC(double widthPoints, double heightPoints) {
    if (widthPoints <= 0 || heightPoints <= 0) {
        return nullptr;
    }
    // An empty picture in place of the document: whatever is drawn falls outside it.
    return AddPdfDc(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 0, 0), widthPoints, heightPoints, nullptr);
}

HDC CreatePdfStreamDC(std::string& out, double widthPoints, double heightPoints, const char* title) {
    if (widthPoints <= 0 || heightPoints <= 0) {
        return nullptr;
    }
    return AddPdfDc(cairo_pdf_surface_create_for_stream(AppendTo, &out, widthPoints, heightPoints),
                    widthPoints, heightPoints, title);
}

BOOL BitmapAsPng(HBITMAP bitmap, std::string& png, int dpi) {
    auto* b = GdiObjectTable::FindAs<Bitmap>(bitmap);
    png.clear();
    if (!b || !EncodePng(b->Surface(), png)) {
        return FALSE;
    }
    AddPngResolution(png, dpi);
    return TRUE;
}

BOOL SaveBitmapAsPng(HBITMAP bitmap, const char* path, int dpi) {
    std::string png;
    return path && BitmapAsPng(bitmap, png, dpi) && OutputFile::WriteWhole(path, png) ? TRUE : FALSE;
}

} // namespace zvr::win32
