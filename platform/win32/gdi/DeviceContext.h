// The device-context core behind HDC. It keeps every attribute of a DC and the SaveDC stack, maps
// logical to device units as GDI does, validates drawing calls and hands them to its back end
// (DeviceBackend.h). The flat functions of Gdi.h find the DC by handle and call in here.
#pragma once

#include "platform/win32/gdi/DeviceBackend.h"
#include "platform/win32/gdi/GdiObject.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zvr::win32 {

class DeviceContext {
public:
    // Device coordinates stay within this many units of the origin, so that differences and sums of two
    // of them fit an int; a point mapped further off stops there.
    static constexpr LONG kDeviceLimit = 1 << 27;
    // The widest pen in device units (about 70 cm on a 600 dpi page): no sound drawing asks for more, and
    // wider pens cost the rasteriser time in proportion to their width.
    static constexpr double kWidestPen = 1 << 14;

    struct State {
        int mapMode = MM_TEXT;
        POINT windowOrg{0, 0};
        POINT viewportOrg{0, 0};
        SIZE windowExt{1, 1};
        SIZE viewportExt{1, 1};
        ObjectRef pen;
        ObjectRef brush;
        ObjectRef font;
        ObjectRef bitmap;
        ObjectRef palette;
        COLORREF textColor = RGB(0, 0, 0);
        COLORREF bkColor = RGB(255, 255, 255);
        int bkMode = OPAQUE;
        UINT textAlign = TA_LEFT | TA_TOP | TA_NOUPDATECP;
        int rop2 = R2_COPYPEN;
        int polyFillMode = ALTERNATE;
        int stretchBltMode = BLACKONWHITE;
        POINT brushOrg{0, 0};
        POINT position{0, 0};
        std::optional<Region> clip; // device units; none means the whole device
    };

    explicit DeviceContext(std::unique_ptr<DeviceBackend> backend);
    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    // The DC table: Add takes ownership and gives the handle; DeleteDC destroys.
    static HDC Add(std::unique_ptr<DeviceContext> dc);
    static DeviceContext* FromHandle(HDC hdc);
    static BOOL Delete(HDC hdc);
    HDC Handle() const { return m_handle; }

    DeviceBackend& Backend() const { return *m_backend; }
    const State& Current() const { return m_state; }
    int Caps(int index) const { return m_backend->DeviceCaps(index); }
    bool IsPrinting() const { return m_printing; }
    void SetPrinting(bool printing) { m_printing = printing; }

    // ---- Mapping
    int SetMapMode(int mode);
    BOOL SetWindowExt(int cx, int cy, LPSIZE old);
    BOOL SetViewportExt(int cx, int cy, LPSIZE old);
    BOOL SetWindowOrg(int x, int y, LPPOINT old);
    BOOL SetViewportOrg(int x, int y, LPPOINT old);
    POINT LPtoDP(POINT p) const;
    POINT DPtoLP(POINT p) const;
    RECT LPtoDP(const RECT& r) const;
    // Maps logical.size() points into `device`.
    void LPtoDP(std::span<const POINT> logical, POINT* device) const;
    // Device units per logical unit, signed (negative where an axis is flipped).
    double ScaleX() const;
    double ScaleY() const;
    // A logical pen or line width in device units, never below one nor above kWidestPen.
    double WidthToDevice(int logicalWidth) const;

    // ---- Attributes
    HGDIOBJ SelectObject(HGDIOBJ obj);
    HPALETTE SelectPalette(HPALETTE palette);
    UINT RealizePalette();
    int SaveDC();
    BOOL RestoreDC(int savedDC);
    COLORREF SetTextColor(COLORREF color);
    COLORREF SetBkColor(COLORREF color);
    int SetBkMode(int mode);
    UINT SetTextAlign(UINT align);
    int SetROP2(int rop2);
    int SetPolyFillMode(int mode);
    int SetStretchBltMode(int mode);
    BOOL SetBrushOrg(int x, int y, LPPOINT old);
    BOOL MoveTo(int x, int y, LPPOINT old);
    // For the font engine: the current position after TA_UPDATECP output.
    void SetPosition(POINT logical) { m_state.position = logical; }

    // ---- Clipping, in device units
    int SelectClipRgn(const Region* rgn);
    int IntersectClipRect(const RECT& logical);
    int ExcludeClipRect(const RECT& logical);
    int ClipKind() const;
    RECT ClipBox() const; // logical units
    // The area drawing may touch, in device units: the clip region, or the device's extent.
    Region VisibleRegion() const;

    // Pen, brush and font selected; never null.
    const Pen& SelectedPen() const;
    const Brush& SelectedBrush() const;
    const Font& SelectedFont() const;
    Bitmap* SelectedBitmap() const;
    const std::vector<PALETTEENTRY>* SelectedPaletteEntries() const;

private:
    void ResetExtents();
    void FixIsotropic();
    void ReplaceState(State state);

    std::unique_ptr<DeviceBackend> m_backend;
    State m_state;
    std::vector<State> m_saved;
    HDC m_handle = nullptr;
    bool m_printing = false;
};

// Internal DCs: a memory DC (1-by-1 bitmap selected), a DC that draws like the screen into a bitmap
// (windows render through it), and a PDF document of pages of the given size in points.
HDC CreateMemoryDC();
HDC CreateScreenDC(HBITMAP target);
// `title`, when given, is the document's title (UTF-8).
HDC CreatePdfDC(const char* path, double widthPoints, double heightPoints, const char* title = nullptr);
// The same, the document's bytes appended to `out` as it is made; `out` outlives the DC.
HDC CreatePdfStreamDC(std::string& out, double widthPoints, double heightPoints, const char* title = nullptr);
// A DC that answers as a PDF page of that size (device caps, printing) for recording metafiles
// against, and keeps nothing drawn into it: no document is made.
HDC CreatePdfInfoDC(double widthPoints, double heightPoints);
// Sets a report page's mapping on `dc`: logical units of a thousandth of an inch with y growing
// downwards from the top left corner (the scale of MM_HIENGLISH, anisotropic, the window's y turned).
void SetPageMapping(HDC dc);
// Writes a bitmap as a PNG file that states its resolution; FALSE when it cannot be written.
BOOL SaveBitmapAsPng(HBITMAP bitmap, const char* path, int dpi = 96);
// The same PNG's bytes, into `png`; FALSE when there is no such bitmap or it cannot be encoded.
BOOL BitmapAsPng(HBITMAP bitmap, std::string& png, int dpi = 96);

} // namespace zvr::win32
