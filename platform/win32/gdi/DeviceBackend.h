// The interface between the device-context core and the devices behind it.
//
// The core (DeviceContext) keeps every attribute: mapping, selected objects, colours, modes, clip region,
// current position and the SaveDC stack. It tells its back end about each state change after applying it,
// and hands it each drawing call in logical units, after validating the arguments. A recording back end
// writes each call as it comes (metafile records are in logical units); a drawing back end maps through
// dc.LPtoDP and friends and draws. State is always read back from the DeviceContext, never kept twice.
//
// Text: the font engine (TextOut, ExtTextOut, DrawText) resolves the selected LOGFONT, fills the dx array
// (one advance per character, logical units) and passes a TextCall, with the text decoded and the font
// realised once for all who read them. Recorders use text/dx/rect as they are.
// Cairo back ends fill the ETO_OPAQUE rectangle with the background colour themselves, then hand their
// Cairo context (device units, the DC's clip applied) to call.painter, which lays out and shows the glyphs
// (alignment, escapement, background of the text box in OPAQUE mode, underline, strike-out). Raster back
// ends clip to the ETO_CLIPPED rectangle before; the PDF back end hands it to the painter, which clips
// only text that reaches out of it, so that a page of table cells is not a clip per cell. The PDF back
// end also gathers consecutive text that only shows glyphs (TextPainter::Plain) and shows it at once.
#pragma once

#include "platform/win32/gdi/Gdi.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

struct _cairo;
struct _cairo_surface;

namespace zvr::win32 {

class DeviceContext;
class GlyphRun;
class Region;
class ScaledFont;
struct TextCall;

// Paints a text call onto a Cairo context in device units. Implemented by the font engine.
class TextPainter {
public:
    virtual ~TextPainter() = default;
    // `clip`, in device units, when given: what the text may not paint outside of.
    virtual void Paint(_cairo* cr, const DeviceContext& dc, const TextCall& call, const RECT* clip) const = 0;
    // Lays the call's glyphs out into `run`, started afresh, and says whether showing them is all
    // the call draws: no background, no underline or strike-out, no escapement, and ink inside
    // `clip` when given. `cr` serves to measure the glyphs only; it may be left with the run's font.
    virtual bool Plain(_cairo* cr, const DeviceContext& dc, const TextCall& call, const RECT* clip,
                       GlyphRun& run) const = 0;
};

struct TextCall {
    POINT origin;               // the reference point in logical units, before text alignment
    UINT options = 0;           // ETO_*
    const RECT* rect = nullptr; // logical, for ETO_OPAQUE / ETO_CLIPPED; null when none
    std::string_view text;      // UTF-8
    std::u32string_view chars;  // the text decoded, one code point per character
    std::span<const INT> dx;    // advance per character (code point), logical units; empty for no text
    const TextPainter* painter = nullptr;
    const ScaledFont* font = nullptr; // the selected font realised for the DC, for the painter
};

// A DIB the core has validated: the header and colour table, and enough bits for every scan line.
struct DibSource {
    const BITMAPINFO* info = nullptr;
    size_t infoSize = 0; // header plus colour table, in bytes
    const BYTE* bits = nullptr;
    size_t bitsSize = 0;
    UINT usage = DIB_RGB_COLORS;
};

enum class DeviceKind {
    Screen,   // a window's or the screen's DC: raster, screen resolution
    Memory,   // a memory DC with its selected bitmap
    Pdf,      // a PDF document, one page after the other
    Metafile, // an enhanced-metafile recorder
};

class DeviceBackend {
public:
    virtual ~DeviceBackend() = default;

    virtual DeviceKind Kind() const = 0;
    // GetDeviceCaps for this device; 0 for indexes the device does not answer.
    virtual int DeviceCaps(int index) const = 0;

    // ---- State changes, each after the core applied it. Values are the ones the caller passed.
    virtual void OnSetMapMode(DeviceContext& dc, int mode) {}
    virtual void OnSetWindowExt(DeviceContext& dc, SIZE ext) {}
    virtual void OnSetViewportExt(DeviceContext& dc, SIZE ext) {}
    virtual void OnSetWindowOrg(DeviceContext& dc, POINT org) {}
    virtual void OnSetViewportOrg(DeviceContext& dc, POINT org) {}
    virtual void OnSelectObject(DeviceContext& dc, HGDIOBJ obj) {}
    virtual void OnSelectPalette(DeviceContext& dc, HPALETTE palette) {}
    virtual void OnRealizePalette(DeviceContext& dc) {}
    virtual void OnSaveDC(DeviceContext& dc) {}
    virtual void OnRestoreDC(DeviceContext& dc, int savedDC) {} // as passed: absolute or negative
    virtual void OnSetTextColor(DeviceContext& dc, COLORREF color) {}
    virtual void OnSetBkColor(DeviceContext& dc, COLORREF color) {}
    virtual void OnSetBkMode(DeviceContext& dc, int mode) {}
    virtual void OnSetTextAlign(DeviceContext& dc, UINT align) {}
    virtual void OnSetROP2(DeviceContext& dc, int rop2) {}
    virtual void OnSetPolyFillMode(DeviceContext& dc, int mode) {}
    virtual void OnSetStretchBltMode(DeviceContext& dc, int mode) {}
    virtual void OnSetBrushOrg(DeviceContext& dc, POINT org) {}
    virtual void OnMoveTo(DeviceContext& dc, POINT pt) {}
    // Clipping. SelectClipRgn passes the region in device units, or null for "no clipping".
    virtual void OnSelectClipRgn(DeviceContext& dc, const Region* rgn) {}
    virtual void OnIntersectClipRect(DeviceContext& dc, RECT logical) {}
    virtual void OnExcludeClipRect(DeviceContext& dc, RECT logical) {}

    // ---- Drawing, in logical units. The core has updated the current position where the call moves it.
    // Each says whether the device drew the call whole: false when a picture or context it needed
    // could not be made, as the flat function then fails.
    virtual bool LineTo(DeviceContext& dc, POINT from, POINT to) = 0;
    virtual bool Polyline(DeviceContext& dc, std::span<const POINT> points) = 0;
    virtual bool Polygon(DeviceContext& dc, std::span<const POINT> points) = 0;
    virtual bool Rectangle(DeviceContext& dc, RECT rect) = 0;
    virtual bool RoundRect(DeviceContext& dc, RECT rect, SIZE corner) = 0;
    virtual bool Ellipse(DeviceContext& dc, RECT rect) = 0;
    // Pattern blit with the selected brush: FillRect, FrameRect, InvertRect, DrawFocusRect and DrawEdge
    // come down to this, as they select their brush around it.
    virtual bool PatBlt(DeviceContext& dc, RECT rect, DWORD rop) = 0;
    virtual bool FillRgn(DeviceContext& dc, const Region& deviceRgn, HBRUSH brush) = 0;
    virtual COLORREF SetPixel(DeviceContext& dc, POINT pt, COLORREF color) = 0;
    virtual COLORREF GetPixel(const DeviceContext& dc, POINT pt) const { return CLR_INVALID; }
    virtual bool ExtTextOut(DeviceContext& dc, const TextCall& call) = 0;
    // Blits from another DC. Rectangles are left/top plus width/height as right/bottom, so negative
    // extents (mirroring) survive; src is null for source-less raster operations.
    virtual bool StretchBlt(DeviceContext& dc, RECT dest, const DeviceContext* src, RECT srcRect,
                            DWORD rop) = 0;
    // DIB source rectangles are in picture coordinates (row 0 is the top row, whatever the DIB's row
    // order) and lie inside the DIB. SetDIBitsToDevice gets the band of scan lines the caller passed,
    // as a DIB of its own, and copies unscaled: the source size in device pixels.
    virtual bool StretchDIBits(DeviceContext& dc, RECT dest, RECT srcRect, const DibSource& dib,
                               DWORD rop) = 0;
    virtual bool SetDIBitsToDevice(DeviceContext& dc, POINT dest, RECT srcRect, const DibSource& dib) = 0;
    virtual void GdiComment(DeviceContext& dc, std::span<const BYTE> data) {}

    // ---- Raster access for blits and GetDIBits; null for devices without pixels (metafiles).
    virtual _cairo_surface* Surface() const { return nullptr; }
    // A memory DC's bitmap changed; the back end draws into the new one.
    virtual void OnBitmapSelected(DeviceContext& dc, HBITMAP bitmap) {}

    // ---- Pages, for document devices (PDF). Others ignore them.
    virtual int StartPage(DeviceContext& dc) { return 1; }
    virtual int EndPage(DeviceContext& dc) { return 1; }
    virtual int EndDoc(DeviceContext& dc) { return 1; }
};

} // namespace zvr::win32
