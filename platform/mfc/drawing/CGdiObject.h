// Wrappers of GDI objects: a CGdiObject owns its handle and deletes it when destroyed, unless it was
// detached first.
#pragma once

#include "platform/mfc/objects/CObject.h"
#include "platform/win32/gdi/Gdi.h"

// Declares a base wrapper that holds any GDI handle and six typed ones that add creation, queries
// and a conversion to their own handle type. The typed classes have no handle of their own: they
// share m_hObject and cast it on the way out, while their creating calls cast it on the way in
// through AttachHandle. A wrapper starts empty, is filled once, and must be emptied by
// DeleteObject or Detach before it is filled again. CDC is only named here, because CDC.h includes
// this header.
class CDC;

class CGdiObject : public CObject {
    DECLARE_DYNAMIC(CGdiObject)

public:
    CGdiObject() = default;
    ~CGdiObject() override;
    // Two wrappers with one handle would both claim to own it, so ownership moves by Detach from
    // one and Attach to the other.
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    // A handle here doesn't prove ownership, since temporary wrappers have one too. Writing it
    // directly skips the map that Attach keeps, and DeleteObject would then refuse to free it.
    HGDIOBJ m_hObject = nullptr;

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    // Lends the handle to a GDI call; the wrapper keeps it, so it must outlive that use.
    operator HGDIOBJ() const { return m_hObject; }
    BOOL Attach(HGDIOBJ hObject);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    int GetObject(int nCount, LPVOID lpObject) const;
    UINT GetObjectType() const;
    BOOL CreateStockObject(int nIndex);

    // A wrapper of a handle owned elsewhere, kept until DeleteTempMap.
    static CGdiObject* FromHandle(HGDIOBJ hObject);
    // Pointers from any class's FromHandle may dangle afterwards, as all of them share one
    // temporary map. Call it where no such pointer is still in use.
    static void DeleteTempMap();

protected:
    // Takes a newly created handle; a wrapper that already holds one lets the new one go rather than leak it.
    template <class H> BOOL AttachHandle(H handle) {
        // GDI handle types are distinct, so the template does just the cast and leaves the work to
        // one ordinary function.
        return AttachCreated(reinterpret_cast<HGDIOBJ>(handle));
    }

private:
    // Takes responsibility for the handle in either case: on FALSE it is already gone, and the
    // caller must not delete it.
    BOOL AttachCreated(HGDIOBJ handle);
};

class CPen : public CGdiObject {
    DECLARE_DYNAMIC(CPen)

public:
    CPen() = default;
    CPen(int nPenStyle, int nWidth, COLORREF crColor);
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
    BOOL CreatePenIndirect(const LOGPEN* lpLogPen);
    int GetLogPen(LOGPEN* pLogPen) const;
    // The cast is only as good as the handle inside: Attach accepts any HGDIOBJ and doesn't check
    // that it is a pen.
    operator HPEN() const { return reinterpret_cast<HPEN>(m_hObject); }
    static CPen* FromHandle(HPEN hPen);
};

class CBitmap;

class CBrush : public CGdiObject {
    DECLARE_DYNAMIC(CBrush)

public:
    CBrush() = default;
    // Explicit, so that a plain colour number isn't silently turned into a brush where one is
    // expected.
    explicit CBrush(COLORREF crColor);
    CBrush(int nIndex, COLORREF crColor);
    explicit CBrush(CBitmap* pBitmap);
    BOOL CreateSolidBrush(COLORREF crColor);
    BOOL CreateHatchBrush(int nIndex, COLORREF crColor);
    BOOL CreatePatternBrush(CBitmap* pBitmap);
    BOOL CreateBrushIndirect(const LOGBRUSH* lpLogBrush);
    // Takes a COLOR_* index, not a colour value.
    BOOL CreateSysColorBrush(int nIndex);
    int GetLogBrush(LOGBRUSH* pLogBrush) const;
    operator HBRUSH() const { return reinterpret_cast<HBRUSH>(m_hObject); }
    static CBrush* FromHandle(HBRUSH hBrush);
};

class CFont : public CGdiObject {
    DECLARE_DYNAMIC(CFont)

public:
    // There is no creating constructor as in CPen and CBrush, so a font is empty until one of
    // these calls succeeds.
    BOOL CreateFontIndirect(const LOGFONT* lpLogFont);
    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                    BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                    BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename);
    int GetLogFont(LOGFONT* pLogFont) const;
    operator HFONT() const { return reinterpret_cast<HFONT>(m_hObject); }
    static CFont* FromHandle(HFONT hFont);
};

class CBitmap : public CGdiObject {
    DECLARE_DYNAMIC(CBitmap)

public:
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    // A bitmap from a packed DIB among the resources.
    BOOL LoadBitmap(UINT nIDResource);
    // A system bitmap (OBM_*).
    BOOL LoadOEMBitmap(UINT nIDBitmap);
    // Fills in size and format; bmBits isn't a way to the pixels of a device-dependent bitmap.
    int GetBitmap(BITMAP* pBitMap) const;
    operator HBITMAP() const { return reinterpret_cast<HBITMAP>(m_hObject); }
    static CBitmap* FromHandle(HBITMAP hBitmap);
};

class CRgn : public CGdiObject {
    DECLARE_DYNAMIC(CRgn)

public:
    BOOL CreateRectRgn(int x1, int y1, int x2, int y2);
    BOOL CreateRectRgnIndirect(LPCRECT lpRect);
    void SetRectRgn(int x1, int y1, int x2, int y2);
    void SetRectRgn(LPCRECT lpRect);
    // The int results of the region calls are region kinds: ERROR is 0, and an empty result is
    // NULLREGION, which is not a failure.
    int CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode);
    int CopyRgn(const CRgn* pRgnSrc);
    BOOL EqualRgn(const CRgn* pRgn) const;
    int OffsetRgn(int x, int y);
    int OffsetRgn(POINT point);
    int GetRgnBox(LPRECT lpRect) const;
    BOOL PtInRegion(int x, int y) const;
    BOOL PtInRegion(POINT point) const;
    BOOL RectInRegion(LPCRECT lpRect) const;
    operator HRGN() const { return reinterpret_cast<HRGN>(m_hObject); }
    static CRgn* FromHandle(HRGN hRgn);
};

class CPalette : public CGdiObject {
    DECLARE_DYNAMIC(CPalette)

public:
    BOOL CreatePalette(LPLOGPALETTE lpLogPalette);
    // Zero stands both for a failed query and for an empty wrapper.
    int GetEntryCount() const;
    UINT GetPaletteEntries(UINT nStartIndex, UINT nNumEntries, PALETTEENTRY* lpPaletteColors) const;
    UINT GetNearestPaletteIndex(COLORREF crColor) const;
    operator HPALETTE() const { return reinterpret_cast<HPALETTE>(m_hObject); }
    static CPalette* FromHandle(HPALETTE hPalette);
};
