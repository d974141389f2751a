/*
 * Wraps a GDI device context in an object that can hold two handles: m_hDC receives the output,
 * and m_hAttribDC answers most questions about attributes, mapping and text size. Attach sets both
 * to the same DC; SetOutputDC and SetAttribDC can part them, and then settings go to both while
 * drawing goes to the output alone. Two maps under one lock tie handles to objects: Attach and
 * Detach keep the permanent one, and FromHandle adds temporary objects that last until
 * DeleteTempMap.
 */
#include "platform/mfc/drawing/CDC.h"

#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/kernel/Kernel.h"

#include <cstdlib>
#include <memory>
#include <mutex>
#include <unordered_map>

IMPLEMENT_DYNAMIC(CDC, CObject)

namespace {

// One lock covers both maps. A handle may be in both at once, and FromHandle looks in the
// permanent one first.
struct DcMaps {
    std::mutex mutex;
    // Plain pointers to objects owned elsewhere; Detach, which the destructor calls, has to take
    // them out before the object goes.
    std::unordered_map<HDC, CDC*> permanent;
    // These objects belong to the map, but the DCs they refer to do not.
    std::unordered_map<HDC, std::unique_ptr<CDC>> temporary;
};

DcMaps& Maps() {
    // Allocated once and never freed, so CDC objects destroyed late in program exit can still
    // reach the maps.
    static DcMaps* maps = new DcMaps;
    return *maps;
}

// Turns the handle that a selection replaced into an object the caller can select back later.
template <class T, class H> T* Previous(H handle) {
    return T::FromHandle(handle);
}

} // namespace

namespace zvr::mfc {
CDC* DCFromHandle(HDC hdc) {
    return CDC::FromHandle(hdc);
}
} // namespace zvr::mfc

// Detach runs before ::DeleteDC because it supplies the argument, so the map entry is gone before
// the handle becomes invalid. A separate attribute DC is not deleted.
CDC::~CDC() {
    if (m_hDC) {
        // A CDC owns the DC attached to it; temporary ones are detached before they go.
        ::DeleteDC(Detach());
    }
}

// ---- The DC itself

BOOL CDC::Attach(HDC hDC) {
    // An object takes one DC at a time; a second has to wait for Detach, otherwise the first
    // handle would be lost.
    if (!hDC || m_hDC) {
        return FALSE;
    }
    m_hDC = hDC;
    m_hAttribDC = hDC;
    if (auto* dc = zvr::win32::DeviceContext::FromHandle(hDC)) {
        m_bPrinting = dc->IsPrinting();
    }
    DcMaps& maps = Maps();
    std::lock_guard lock(maps.mutex);
    // The last object attached to a handle wins the entry, and any temporary object for the handle
    // is hidden from now on.
    maps.permanent[hDC] = this;
    return TRUE;
}

// Hands the DC back to the caller, who then has to delete or release it. Both handles are cleared,
// and the result is null if there was no output DC.
HDC CDC::Detach() {
    HDC hDC = m_hDC;
    if (hDC) {
        DcMaps& maps = Maps();
        std::lock_guard lock(maps.mutex);
        // Another object may have been attached to the same handle since; its entry must stay, so
        // only one that points here is erased.
        if (auto it = maps.permanent.find(hDC); it != maps.permanent.end() && it->second == this) {
            maps.permanent.erase(it);
        }
    }
    ReleaseAttribDC();
    ReleaseOutputDC();
    return hDC;
}

// Changes only where queries go. The handle is neither entered in the maps nor deleted by this
// class.
void CDC::SetAttribDC(HDC hDC) {
    m_hAttribDC = hDC;
}
// Makes no map entry, yet the destructor and DeleteDC delete whatever m_hDC holds; call
// ReleaseOutputDC first if the DC belongs to someone else.
void CDC::SetOutputDC(HDC hDC) {
    m_hDC = hDC;
}
void CDC::ReleaseAttribDC() {
    m_hAttribDC = nullptr;
}
// Forgets the handle without deleting it and leaves the permanent map alone; Detach is the call
// that does both halves.
void CDC::ReleaseOutputDC() {
    m_hDC = nullptr;
}

// A null pDC gives a memory DC that matches the screen. If GDI creates none, Attach receives null
// and the result is FALSE.
BOOL CDC::CreateCompatibleDC(CDC* pDC) {
    return Attach(::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr));
}

BOOL CDC::DeleteDC() {
    return m_hDC ? ::DeleteDC(Detach()) : FALSE;
}

int CDC::GetDeviceCaps(int nIndex) const {
    return ::GetDeviceCaps(m_hAttribDC, nIndex);
}

// With a single DC this is its own level, say 1 for the first save. With an output DC apart from
// the attribute DC, both are saved and the result is -1.
int CDC::SaveDC() {
    int saved = m_hAttribDC ? ::SaveDC(m_hAttribDC) : 0;
    // With two DCs a level number means nothing to both: -1 restores the last save of each.
    if (m_hDC != m_hAttribDC && ::SaveDC(m_hDC) != 0) {
        saved = -1;
    }
    return saved;
}

// Takes the value from SaveDC. When that is -1, each DC goes back to its latest save even if their
// level numbers differ.
BOOL CDC::RestoreDC(int nSavedDC) {
    BOOL ok = TRUE;
    if (m_hDC != m_hAttribDC) {
        ok = ::RestoreDC(m_hDC, nSavedDC);
    }
    if (m_hAttribDC) {
        // The call stands before "&& ok" so that the attribute DC is restored even when the output
        // DC failed.
        ok = ::RestoreDC(m_hAttribDC, nSavedDC) && ok;
    }
    return ok;
}

int CDC::StartPage() {
    return ::StartPage(m_hDC);
}
int CDC::EndPage() {
    return ::EndPage(m_hDC);
}
int CDC::EndDoc() {
    return ::EndDoc(m_hDC);
}

// The same handle gives the same object until it is attached, detached or dropped by
// DeleteTempMap, so do not keep the pointer of a temporary object for later.
CDC* CDC::FromHandle(HDC hDC) {
    if (!hDC) {
        return nullptr;
    }
    DcMaps& maps = Maps();
    std::lock_guard lock(maps.mutex);
    if (auto it = maps.permanent.find(hDC); it != maps.permanent.end()) {
        return it->second;
    }
    // Indexing adds an empty slot for an unknown handle, which the test below then fills.
    auto& slot = maps.temporary[hDC];
    if (!slot) {
        slot = std::make_unique<CDC>();
        // The handles are set directly because Attach would lock the mutex already held here and
        // would enter the object as permanent.
        slot->m_hDC = hDC;
        slot->m_hAttribDC = hDC;
        if (auto* dc = zvr::win32::DeviceContext::FromHandle(hDC)) {
            slot->m_bPrinting = dc->IsPrinting();
        }
    }
    return slot.get();
}

// Pointers that FromHandle gave out for unattached DCs are invalid after this; permanent objects
// are not affected.
void CDC::DeleteTempMap() {
    DcMaps& maps = Maps();
    std::unordered_map<HDC, std::unique_ptr<CDC>> doomed;
    {
        std::lock_guard lock(maps.mutex);
        // The map is emptied in one step under the lock, and the objects are destroyed after it is
        // released.
        doomed.swap(maps.temporary);
    }
    for (auto& [hdc, dc] : doomed) {
        // With m_hDC null the destructor skips both Detach and ::DeleteDC.
        dc->m_hDC = nullptr; // not ours to delete
        dc->m_hAttribDC = nullptr;
    }
}

// ---- Objects

CPen* CDC::SelectObject(CPen* pPen) {
    // The lambda takes the DC as its parameter so that one selection can be made on the output and
    // the attribute DC alike. A null pen changes nothing and returns null.
    return pPen
               ? Previous<CPen>(reinterpret_cast<HPEN>(Both([&](HDC h) { return ::SelectObject(h, *pPen); })))
               : nullptr;
}

CBrush* CDC::SelectObject(CBrush* pBrush) {
    return pBrush ? Previous<CBrush>(
                        reinterpret_cast<HBRUSH>(Both([&](HDC h) { return ::SelectObject(h, *pBrush); })))
                  : nullptr;
}

CFont* CDC::SelectObject(CFont* pFont) {
    return pFont ? Previous<CFont>(
                       reinterpret_cast<HFONT>(Both([&](HDC h) { return ::SelectObject(h, *pFont); })))
                 : nullptr;
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
    // Goes to the output DC alone, since GDI lets a bitmap be selected into only one DC at a time.
    return pBitmap ? Previous<CBitmap>(reinterpret_cast<HBITMAP>(::SelectObject(m_hDC, *pBitmap))) : nullptr;
}

int CDC::SelectObject(CRgn* pRgn) {
    // Selecting a region means clipping to it, so the result is a region kind and not an earlier
    // object. Null is refused here, while SelectClipRgn takes it as the request to remove the
    // clipping.
    return pRgn ? SelectClipRgn(pRgn) : ERROR;
}

CGdiObject* CDC::SelectObject(CGdiObject* pObject) {
    if (!pObject) {
        return nullptr;
    }
    const HGDIOBJ object = pObject->m_hObject;
    return CGdiObject::FromHandle(Both([&](HDC h) { return ::SelectObject(h, object); }));
}

// An index that GDI does not know gives null and leaves the selection as it was. Stock objects
// need no deleting.
CGdiObject* CDC::SelectStockObject(int nIndex) {
    const HGDIOBJ object = ::GetStockObject(nIndex);
    return object ? CGdiObject::FromHandle(Both([&](HDC h) { return ::SelectObject(h, object); })) : nullptr;
}

CPalette* CDC::SelectPalette(CPalette* pPalette, BOOL bForceBackground) {
    if (!pPalette) {
        return nullptr;
    }
    // The palette is selected into the output DC only, and its colours take effect with
    // RealizePalette.
    return Previous<CPalette>(::SelectPalette(m_hDC, *pPalette, bForceBackground));
}

UINT CDC::RealizePalette() {
    return ::RealizePalette(m_hDC);
}

CPen* CDC::GetCurrentPen() const {
    // This and the next three ask the output DC what is selected, unlike the attribute queries
    // further down.
    return CPen::FromHandle(reinterpret_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN)));
}

CBrush* CDC::GetCurrentBrush() const {
    return CBrush::FromHandle(reinterpret_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH)));
}

CFont* CDC::GetCurrentFont() const {
    return CFont::FromHandle(reinterpret_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT)));
}

CBitmap* CDC::GetCurrentBitmap() const {
    return CBitmap::FromHandle(reinterpret_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}

// ---- Mapping

int CDC::SetMapMode(int nMapMode) {
    return Both([&](HDC h) { return ::SetMapMode(h, nMapMode); });
}

int CDC::GetMapMode() const {
    return ::GetMapMode(m_hAttribDC);
}

CPoint CDC::SetWindowOrg(int x, int y) {
    CPoint old;
    // Each call made for a DC writes old, so with two DCs the last one called decides the returned
    // origin. The other setters with an old value work the same way.
    Both([&](HDC h) { return ::SetWindowOrgEx(h, x, y, &old); });
    return old;
}

CPoint CDC::GetWindowOrg() const {
    CPoint p;
    ::GetWindowOrgEx(m_hAttribDC, &p);
    return p;
}

// Moves the origin relative to where it is: from (10, 10) an offset of (5, -5) leads to (15, 5).
CPoint CDC::OffsetWindowOrg(int nWidth, int nHeight) {
    CPoint old;
    Both([&](HDC h) { return ::OffsetWindowOrgEx(h, nWidth, nHeight, &old); });
    return old;
}

// Extents count only in the isotropic and anisotropic mapping modes, so set the mode first; the
// fixed modes ignore the call.
CSize CDC::SetWindowExt(int cx, int cy) {
    CSize old;
    Both([&](HDC h) { return ::SetWindowExtEx(h, cx, cy, &old); });
    return old;
}

CSize CDC::GetWindowExt() const {
    CSize s;
    ::GetWindowExtEx(m_hAttribDC, &s);
    return s;
}

CPoint CDC::SetViewportOrg(int x, int y) {
    CPoint old;
    Both([&](HDC h) { return ::SetViewportOrgEx(h, x, y, &old); });
    return old;
}

CPoint CDC::GetViewportOrg() const {
    CPoint p;
    ::GetViewportOrgEx(m_hAttribDC, &p);
    return p;
}

CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight) {
    CPoint old;
    Both([&](HDC h) { return ::OffsetViewportOrgEx(h, nWidth, nHeight, &old); });
    return old;
}

CSize CDC::SetViewportExt(int cx, int cy) {
    CSize old;
    Both([&](HDC h) { return ::SetViewportExtEx(h, cx, cy, &old); });
    return old;
}

CSize CDC::GetViewportExt() const {
    CSize s;
    ::GetViewportExtEx(m_hAttribDC, &s);
    return s;
}

// Each extent is multiplied by Num and divided by Denom: 200 with 3 and 4 becomes 150. A zero
// argument makes GDI refuse.
CSize CDC::ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom) {
    CSize old;
    Both([&](HDC h) { return ::ScaleViewportExtEx(h, xNum, xDenom, yNum, yDenom, &old); });
    return old;
}

// Works on the other side of the mapping: a larger window extent makes the same drawing smaller.
CSize CDC::ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom) {
    CSize old;
    Both([&](HDC h) { return ::ScaleWindowExtEx(h, xNum, xDenom, yNum, yDenom, &old); });
    return old;
}

void CDC::LPtoDP(LPPOINT lpPoints, int nCount) const {
    ::LPtoDP(m_hAttribDC, lpPoints, nCount);
}

// A RECT has the layout of two POINTs, its top left and bottom right corners. The result is not
// put in order, so with an upward y axis top and bottom can swap in size.
void CDC::LPtoDP(LPRECT lpRect) const {
    ::LPtoDP(m_hAttribDC, reinterpret_cast<LPPOINT>(lpRect), 2);
}

// Sizes scale by the extents alone, without origins or signs.
void CDC::LPtoDP(LPSIZE lpSize) const {
    const CSize window = GetWindowExt();
    const CSize viewport = GetViewportExt();
    // With a window extent of 1000 and a viewport extent of 500 a width of 200 becomes 100. MulDiv
    // keeps a 64-bit product and rounds, and the absolute values keep the sign of the size itself.
    lpSize->cx = MulDiv(lpSize->cx, std::abs(viewport.cx), std::abs(window.cx));
    lpSize->cy = MulDiv(lpSize->cy, std::abs(viewport.cy), std::abs(window.cy));
}

void CDC::DPtoLP(LPPOINT lpPoints, int nCount) const {
    ::DPtoLP(m_hAttribDC, lpPoints, nCount);
}

void CDC::DPtoLP(LPRECT lpRect) const {
    ::DPtoLP(m_hAttribDC, reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CDC::DPtoLP(LPSIZE lpSize) const {
    const CSize window = GetWindowExt();
    const CSize viewport = GetViewportExt();
    // The same extents with their roles exchanged. Rounding keeps it from being an exact inverse:
    // at 1000 to 500, a width of 3 becomes 2 and comes back as 4.
    lpSize->cx = MulDiv(lpSize->cx, std::abs(window.cx), std::abs(viewport.cx));
    lpSize->cy = MulDiv(lpSize->cy, std::abs(window.cy), std::abs(viewport.cy));
}

// ---- Attributes

COLORREF CDC::SetTextColor(COLORREF crColor) {
    // Like the other attribute setters below, returns the earlier value, so a caller can save it
    // and set it back when done.
    return Both([&](HDC h) { return ::SetTextColor(h, crColor); });
}

COLORREF CDC::GetTextColor() const {
    // Attribute queries read the attribute DC, which is why the setters must reach that one too.
    return ::GetTextColor(m_hAttribDC);
}

COLORREF CDC::SetBkColor(COLORREF crColor) {
    return Both([&](HDC h) { return ::SetBkColor(h, crColor); });
}

COLORREF CDC::GetBkColor() const {
    return ::GetBkColor(m_hAttribDC);
}

// TRANSPARENT leaves the gaps in text, hatches and broken lines alone; OPAQUE fills them with the
// background colour.
int CDC::SetBkMode(int nBkMode) {
    return Both([&](HDC h) { return ::SetBkMode(h, nBkMode); });
}

int CDC::GetBkMode() const {
    return ::GetBkMode(m_hAttribDC);
}

UINT CDC::SetTextAlign(UINT nFlags) {
    return Both([&](HDC h) { return ::SetTextAlign(h, nFlags); });
}

UINT CDC::GetTextAlign() const {
    return ::GetTextAlign(m_hAttribDC);
}

int CDC::SetROP2(int nDrawMode) {
    return Both([&](HDC h) { return ::SetROP2(h, nDrawMode); });
}

int CDC::GetROP2() const {
    return ::GetROP2(m_hAttribDC);
}

int CDC::SetPolyFillMode(int nPolyFillMode) {
    return Both([&](HDC h) { return ::SetPolyFillMode(h, nPolyFillMode); });
}

int CDC::GetPolyFillMode() const {
    return ::GetPolyFillMode(m_hAttribDC);
}

int CDC::SetStretchBltMode(int nStretchMode) {
    return Both([&](HDC h) { return ::SetStretchBltMode(h, nStretchMode); });
}

int CDC::GetStretchBltMode() const {
    return ::GetStretchBltMode(m_hAttribDC);
}

// Only output uses the brush origin, so the attribute DC is left out.
CPoint CDC::SetBrushOrg(int x, int y) {
    CPoint old;
    ::SetBrushOrgEx(m_hDC, x, y, &old);
    return old;
}

// ---- Clipping: the output DC's result

int CDC::SelectClipRgn(CRgn* pRgn) {
    // A null region removes the clipping, so that drawing reaches the whole DC again.
    const HRGN rgn = pRgn ? HRGN(*pRgn) : nullptr;
    const int kind = ::SelectClipRgn(m_hDC, rgn);
    // The attribute DC follows so that the two agree, and it is skipped when it is the same DC.
    // The result stays that of the output DC, as in the two calls below.
    if (m_hAttribDC && m_hAttribDC != m_hDC) {
        ::SelectClipRgn(m_hAttribDC, rgn);
    }
    return kind;
}

// Can only make the clipping smaller; to widen it again, use SelectClipRgn or restore a saved
// state.
int CDC::IntersectClipRect(int x1, int y1, int x2, int y2) {
    const int kind = ::IntersectClipRect(m_hDC, x1, y1, x2, y2);
    if (m_hAttribDC && m_hAttribDC != m_hDC) {
        ::IntersectClipRect(m_hAttribDC, x1, y1, x2, y2);
    }
    return kind;
}

int CDC::IntersectClipRect(LPCRECT r) {
    return IntersectClipRect(r->left, r->top, r->right, r->bottom);
}

int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2) {
    const int kind = ::ExcludeClipRect(m_hDC, x1, y1, x2, y2);
    if (m_hAttribDC && m_hAttribDC != m_hDC) {
        ::ExcludeClipRect(m_hAttribDC, x1, y1, x2, y2);
    }
    return kind;
}

int CDC::ExcludeClipRect(LPCRECT r) {
    return ExcludeClipRect(r->left, r->top, r->right, r->bottom);
}

int CDC::GetClipBox(LPRECT lpRect) const {
    // Visibility is asked of the output DC, in this and the next two methods, because that is
    // where drawing gets clipped.
    return ::GetClipBox(m_hDC, lpRect);
}

BOOL CDC::PtVisible(int x, int y) const {
    return ::PtVisible(m_hDC, x, y);
}

BOOL CDC::RectVisible(LPCRECT lpRect) const {
    return ::RectVisible(m_hDC, lpRect);
}

// ---- Lines and shapes

CPoint CDC::MoveTo(int x, int y) {
    CPoint old;
    Both([&](HDC h) { return ::MoveToEx(h, x, y, &old); });
    return old;
}

CPoint CDC::GetCurrentPosition() const {
    // Read from the attribute DC, which is right only because MoveTo and LineTo keep its position
    // up to date.
    CPoint p;
    ::GetCurrentPositionEx(m_hAttribDC, &p);
    return p;
}

BOOL CDC::LineTo(int x, int y) {
    // The attribute DC just moves to the end point and draws nothing; without this
    // GetCurrentPosition would still report the start of the line.
    if (m_hAttribDC && m_hAttribDC != m_hDC) {
        ::MoveToEx(m_hAttribDC, x, y, nullptr);
    }
    return ::LineTo(m_hDC, x, y);
}

// Starts at the first point given and neither uses nor moves the current position, so the
// attribute DC needs no update.
BOOL CDC::Polyline(const POINT* lpPoints, int nCount) {
    return ::Polyline(m_hDC, lpPoints, nCount);
}

BOOL CDC::Polygon(const POINT* lpPoints, int nCount) {
    return ::Polygon(m_hDC, lpPoints, nCount);
}

// Outlined with the current pen and filled with the current brush; the right and bottom edges lie
// just outside the shape.
BOOL CDC::Rectangle(int x1, int y1, int x2, int y2) {
    return ::Rectangle(m_hDC, x1, y1, x2, y2);
}

BOOL CDC::Rectangle(LPCRECT r) {
    return ::Rectangle(m_hDC, r->left, r->top, r->right, r->bottom);
}

// x3 and y3 are the width and height of the ellipse that rounds the corners, not a third point.
BOOL CDC::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
    return ::RoundRect(m_hDC, x1, y1, x2, y2, x3, y3);
}

BOOL CDC::RoundRect(LPCRECT r, POINT point) {
    return ::RoundRect(m_hDC, r->left, r->top, r->right, r->bottom, point.x, point.y);
}

BOOL CDC::Ellipse(int x1, int y1, int x2, int y2) {
    return ::Ellipse(m_hDC, x1, y1, x2, y2);
}

BOOL CDC::Ellipse(LPCRECT r) {
    return ::Ellipse(m_hDC, r->left, r->top, r->right, r->bottom);
}

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush) {
    if (pBrush) {
        ::FillRect(m_hDC, lpRect, *pBrush);
    }
}

// The border is painted with the brush, not the pen, and is one unit thick.
void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush) {
    if (pBrush) {
        ::FrameRect(m_hDC, lpRect, *pBrush);
    }
}

// A second call with the same rectangle brings the old pixels back.
void CDC::InvertRect(LPCRECT lpRect) {
    ::InvertRect(m_hDC, lpRect);
}

// Drawn by exclusive-or, so calling it again on the same rectangle erases it; calls have to come
// in pairs.
void CDC::DrawFocusRect(LPCRECT lpRect) {
    ::DrawFocusRect(m_hDC, lpRect);
}

// The rectangle is not const because BF_ADJUST shrinks it to the area inside the edge.
BOOL CDC::DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags) {
    return ::DrawEdge(m_hDC, lpRect, nEdge, nFlags);
}

// An opaque, empty ExtTextOut: one record in a metafile, one fill elsewhere.
void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr) {
    ::SetBkColor(m_hDC, clr);
    ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, lpRect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
    // Negative sizes are passed on as reversed edges, which Draw3dRect counts on.
    const RECT r{x, y, x + cx, y + cy};
    // The output DC keeps clr as its background colour afterwards; nothing sets the old one back.
    FillSolidRect(&r, clr);
}

void CDC::Draw3dRect(LPCRECT r, COLORREF clrTopLeft, COLORREF clrBottomRight) {
    Draw3dRect(r->left, r->top, r->right - r->left, r->bottom - r->top, clrTopLeft, clrBottomRight);
}

// At (10, 10) and size 20 by 20 the first colour covers row 10 and column 10 up to 28. The
// negative sizes then grow back from 30, so the second colour takes column 29 and row 29 whole,
// including the top right and bottom left corners.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight) {
    FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
    FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
    FillSolidRect(x + cx, y, -1, cy, clrBottomRight);
    FillSolidRect(x, y + cy, cx, -1, clrBottomRight);
}

BOOL CDC::FillRgn(CRgn* pRgn, CBrush* pBrush) {
    // A missing region or brush gives FALSE before anything is drawn.
    return pRgn && pBrush && ::FillRgn(m_hDC, *pRgn, *pBrush);
}

// Returns the colour really drawn, which may be only the nearest the device has, or CLR_INVALID if
// the point could not be set.
COLORREF CDC::SetPixel(int x, int y, COLORREF crColor) {
    return ::SetPixel(m_hDC, x, y, crColor);
}

COLORREF CDC::GetPixel(int x, int y) const {
    return ::GetPixel(m_hDC, x, y);
}

// ---- Bitmaps

BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop) {
    // Paints with the current brush; dwRop must be an operation that needs no source.
    return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop);
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop) {
    // The source may be null for operations that read none, such as BLACKNESS. Otherwise its
    // output DC is read, even if it has an attribute DC of its own.
    return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc, dwRop);
}

// Sizes of opposite sign mirror the picture, and the mode from SetStretchBltMode decides how
// pixels are merged when it shrinks.
BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                     int nSrcHeight, DWORD dwRop) {
    return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc, nSrcWidth,
                        nSrcHeight, dwRop);
}

// ---- Text

BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount) {
    return ::TextOut(m_hDC, x, y, lpszString, nCount);
}

BOOL CDC::TextOut(int x, int y, const CString& str) {
    // Passing the length spares GDI from looking for a terminator.
    return ::TextOut(m_hDC, x, y, str, str.GetLength());
}

// lpDxWidths, if given, holds one advance for each character; null leaves the font's own spacing.
BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount,
                     LPINT lpDxWidths) {
    return ::ExtTextOut(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, LPINT lpDxWidths) {
    return ::ExtTextOut(m_hDC, x, y, nOptions, lpRect, str, static_cast<UINT>(str.GetLength()), lpDxWidths);
}

// With DT_CALCRECT nothing is drawn and lpRect is resized to fit the text. A count of -1 takes a
// terminated string.
int CDC::DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
    return ::DrawText(m_hDC, lpszString, nCount, lpRect, nFormat);
}

int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat) {
    return ::DrawText(m_hDC, str, str.GetLength(), lpRect, nFormat);
}

// Measured with the attribute DC's font and mapping, so layout follows that device even when the
// output goes to another.
CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const {
    CSize size;
    ::GetTextExtentPoint32(m_hAttribDC, lpszString, nCount, &size);
    return size;
}

CSize CDC::GetTextExtent(const CString& str) const {
    return GetTextExtent(str, str.GetLength());
}

// The counterpart for the output DC. It differs from GetTextExtent only while the two handles
// differ.
CSize CDC::GetOutputTextExtent(LPCTSTR lpszString, int nCount) const {
    CSize size;
    ::GetTextExtentPoint32(m_hDC, lpszString, nCount, &size);
    return size;
}

CSize CDC::GetOutputTextExtent(const CString& str) const {
    return GetOutputTextExtent(str, str.GetLength());
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC lpMetrics) const {
    return ::GetTextMetrics(m_hAttribDC, lpMetrics);
}

BOOL CDC::GetOutputTextMetrics(LPTEXTMETRIC lpMetrics) const {
    return ::GetTextMetrics(m_hDC, lpMetrics);
}

// nCount is the size of the buffer with room for the terminator; a longer name is cut.
int CDC::GetTextFace(int nCount, LPTSTR lpszFacename) const {
    return ::GetTextFace(m_hAttribDC, nCount, lpszFacename);
}

int CDC::GetTextFace(CString& rString) const {
    // LF_FACESIZE includes the terminator, and the zero fill makes the name empty if the call
    // fails.
    char face[LF_FACESIZE] = {};
    const int n = ::GetTextFace(m_hAttribDC, LF_FACESIZE, face);
    rString = face;
    return n;
}
