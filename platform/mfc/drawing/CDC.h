// A device context: output goes to m_hDC, queries (mapping, text extents, device caps, colours) are
// answered by m_hAttribDC, and settings go to both. Attach sets both to one DC; a print preview or a
// metafile may give them apart.
#pragma once

#include "platform/mfc/drawing/CGdiObject.h"
#include "platform/mfc/objects/CRect.h"
#include "platform/mfc/objects/CString.h"

// Wraps a device context for drawing, with most calls carrying the names of their GDI
// counterparts. Callers attach or create a DC, set objects, mapping and attributes, draw, then
// select the old objects back before the DC goes. Several overloads taking a POINT or SIZE forward
// to the one taking plain numbers, so the work stays in one place. The private template Both
// carries a setting to the two handles, which must agree: if mapping or font differed between
// them, text would be measured one way and drawn another.
class CDC : public CObject {
    DECLARE_DYNAMIC(CDC)

public:
    CDC() = default;
    ~CDC() override;
    // A copy would hold the same handles as the original, with nothing to say which of the two
    // releases them. Pass a pointer or reference instead.
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC = nullptr;
    // Both calls this DC last and returns its answer, so a previous value obtained that way is the
    // attribute DC's, even if the output DC held another.
    HDC m_hAttribDC = nullptr;
    BOOL m_bPrinting = FALSE;

    // ---- The DC itself
    HDC GetSafeHdc() const { return m_hDC; }
    // Gives the output handle without handing it over. Code that queries through this conversion
    // bypasses m_hAttribDC, which matters once the two handles differ.
    operator HDC() const { return m_hDC; }
    BOOL Attach(HDC hDC);
    HDC Detach();
    // These four are virtual so that a derived class can steer the two handles separately. As soon
    // as they differ, Both runs each setting twice, once per DC.
    virtual void SetAttribDC(HDC hDC);
    virtual void SetOutputDC(HDC hDC);
    virtual void ReleaseAttribDC();
    virtual void ReleaseOutputDC();
    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL DeleteDC();
    BOOL IsPrinting() const { return m_bPrinting; }
    int GetDeviceCaps(int nIndex) const;
    int SaveDC();
    BOOL RestoreDC(int nSavedDC);
    int StartPage();
    int EndPage();
    int EndDoc();

    // A CDC for a DC owned elsewhere: the attached one, or a temporary kept until DeleteTempMap.
    static CDC* FromHandle(HDC hDC);
    // A pointer from FromHandle may be a temporary, so don't keep it in a member or across this
    // call; keep the HDC and ask again.
    static void DeleteTempMap();

    // ---- Objects
    CPen* SelectObject(CPen* pPen);
    // The returned object is what was selected before; select it back before deleting the new one.
    // It may be a temporary wrapper, so it has to be used before CGdiObject::DeleteTempMap.
    CBrush* SelectObject(CBrush* pBrush);
    CFont* SelectObject(CFont* pFont);
    CBitmap* SelectObject(CBitmap* pBitmap);
    // A region gives back a number describing its complexity, not the previous object, so there is
    // nothing here to select back later.
    int SelectObject(CRgn* pRgn);
    // Overloads are picked by the static type of the pointer: a CPen held as a CGdiObject* lands
    // here, not in the CPen version.
    CGdiObject* SelectObject(CGdiObject* pObject);
    CGdiObject* SelectStockObject(int nIndex);
    // Palettes have their own call because GDI doesn't accept them through SelectObject.
    CPalette* SelectPalette(CPalette* pPalette, BOOL bForceBackground);
    UINT RealizePalette();
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;

    // ---- Mapping
    int SetMapMode(int nMapMode);
    int GetMapMode() const;
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT point) { return SetWindowOrg(point.x, point.y); }
    CPoint GetWindowOrg() const;
    CPoint OffsetWindowOrg(int nWidth, int nHeight);
    // Extents count only in MM_ISOTROPIC and MM_ANISOTROPIC; the fixed mapping modes ignore them,
    // so set the mode first.
    CSize SetWindowExt(int cx, int cy);
    CSize SetWindowExt(SIZE size) { return SetWindowExt(size.cx, size.cy); }
    CSize GetWindowExt() const;
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT point) { return SetViewportOrg(point.x, point.y); }
    CPoint GetViewportOrg() const;
    CPoint OffsetViewportOrg(int nWidth, int nHeight);
    CSize SetViewportExt(int cx, int cy);
    CSize SetViewportExt(SIZE size) { return SetViewportExt(size.cx, size.cy); }
    CSize GetViewportExt() const;
    // Each extent is multiplied by its numerator, then divided by its denominator: 200 scaled by 3
    // and 2 becomes 300. A denominator must not be zero.
    CSize ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom);
    CSize ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom);
    // The pointer type picks the conversion. A RECT cast to LPPOINT with the default count would
    // have just its left and top converted.
    void LPtoDP(LPPOINT lpPoints, int nCount = 1) const;
    void LPtoDP(LPRECT lpRect) const;
    void LPtoDP(LPSIZE lpSize) const;
    void DPtoLP(LPPOINT lpPoints, int nCount = 1) const;
    void DPtoLP(LPRECT lpRect) const;
    void DPtoLP(LPSIZE lpSize) const;

    // ---- Attributes
    COLORREF SetTextColor(COLORREF crColor);
    COLORREF GetTextColor() const;
    COLORREF SetBkColor(COLORREF crColor);
    COLORREF GetBkColor() const;
    int SetBkMode(int nBkMode);
    int GetBkMode() const;
    UINT SetTextAlign(UINT nFlags);
    UINT GetTextAlign() const;
    int SetROP2(int nDrawMode);
    int GetROP2() const;
    int SetPolyFillMode(int nPolyFillMode);
    int GetPolyFillMode() const;
    int SetStretchBltMode(int nStretchMode);
    int GetStretchBltMode() const;
    CPoint SetBrushOrg(int x, int y);
    CPoint SetBrushOrg(POINT point) { return SetBrushOrg(point.x, point.y); }

    // ---- Clipping
    int SelectClipRgn(CRgn* pRgn);
    int IntersectClipRect(int x1, int y1, int x2, int y2);
    int IntersectClipRect(LPCRECT lpRect);
    int ExcludeClipRect(int x1, int y1, int x2, int y2);
    int ExcludeClipRect(LPCRECT lpRect);
    int GetClipBox(LPRECT lpRect) const;
    BOOL PtVisible(int x, int y) const;
    BOOL PtVisible(POINT point) const { return PtVisible(point.x, point.y); }
    BOOL RectVisible(LPCRECT lpRect) const;

    // ---- Lines and shapes
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
    CPoint GetCurrentPosition() const;
    // The end point becomes the current position but is not itself drawn: with a thin pen in
    // MM_TEXT, MoveTo(0, 0) and LineTo(10, 0) colour x 0 to 9.
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }
    BOOL Polyline(const POINT* lpPoints, int nCount);
    BOOL Polygon(const POINT* lpPoints, int nCount);
    BOOL Rectangle(int x1, int y1, int x2, int y2);
    BOOL Rectangle(LPCRECT lpRect);
    BOOL RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
    BOOL RoundRect(LPCRECT lpRect, POINT point);
    BOOL Ellipse(int x1, int y1, int x2, int y2);
    BOOL Ellipse(LPCRECT lpRect);
    void FillRect(LPCRECT lpRect, CBrush* pBrush);
    void FrameRect(LPCRECT lpRect, CBrush* pBrush);
    void InvertRect(LPCRECT lpRect);
    // Drawn by XOR, so a second call with the same rectangle removes the first.
    void DrawFocusRect(LPCRECT lpRect);
    // The rectangle isn't const because BF_ADJUST shrinks it to the area inside the edge.
    BOOL DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags);
    void FillSolidRect(LPCRECT lpRect, COLORREF clr);
    // Takes an origin and a size, while Rectangle takes two corners: 10, 20, 30, 40 here ends at x
    // 40, y 60.
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
    void Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight);
    BOOL FillRgn(CRgn* pRgn, CBrush* pBrush);
    COLORREF SetPixel(int x, int y, COLORREF crColor);
    COLORREF SetPixel(POINT point, COLORREF crColor) { return SetPixel(point.x, point.y, crColor); }
    COLORREF GetPixel(int x, int y) const;
    COLORREF GetPixel(POINT point) const { return GetPixel(point.x, point.y); }

    // ---- Bitmaps
    BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop);
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop);
    BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                    int nSrcHeight, DWORD dwRop);

    // ---- Text
    BOOL TextOut(int x, int y, LPCTSTR lpszString, int nCount);
    BOOL TextOut(int x, int y, const CString& str);
    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount,
                    LPINT lpDxWidths);
    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, LPINT lpDxWidths);
    // The rectangle is written to with DT_CALCRECT, which measures the text instead of drawing it.
    int DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat);
    int DrawText(const CString& str, LPRECT lpRect, UINT nFormat);
    CSize GetTextExtent(LPCTSTR lpszString, int nCount) const;
    CSize GetTextExtent(const CString& str) const;
    // Measures on m_hDC where GetTextExtent asks m_hAttribDC; with one DC behind both handles the
    // results are the same.
    CSize GetOutputTextExtent(LPCTSTR lpszString, int nCount) const;
    CSize GetOutputTextExtent(const CString& str) const;
    BOOL GetTextMetrics(LPTEXTMETRIC lpMetrics) const;
    BOOL GetOutputTextMetrics(LPTEXTMETRIC lpMetrics) const;
    int GetTextFace(int nCount, LPTSTR lpszFacename) const;
    int GetTextFace(CString& rString) const;

private:
    // Settings go to the output DC and, when it is another one, to the attribute DC; the attribute DC
    // gives the result.
    template <class F> auto Both(F&& f) {
        // Skipping an equal handle keeps relative changes right: an offset of 5 applied twice to
        // one DC would move it by 10. A null output DC is skipped as well, so settings can be made
        // with just an attribute DC.
        if (m_hDC && m_hDC != m_hAttribDC) {
            f(m_hDC);
        }
        // Runs even when the first call was made, and the first result is dropped. The callable
        // must therefore bear being run twice.
        return f(m_hAttribDC);
    }
};
