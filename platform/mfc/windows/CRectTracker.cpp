/*
 * Paints a rectangle as a selection frame and lets the user drag out a new one. TrackRubberBand
 * pumps messages itself: each mouse position goes through MovedTo and AdjustRect into m_rect, and
 * DrawTrackerRect shows the result. Since the band is drawn by inversion, it must be erased with
 * exactly the rectangle it was drawn with before that rectangle changes.
 */
#include "platform/mfc/windows/CRectTracker.h"

#include "platform/mfc/drawing/CDC.h"
#include "platform/mfc/drawing/CGdiObject.h"
#include "platform/mfc/windows/CWnd.h"

#include <cstdlib>

void CRectTracker::Draw(CDC* dc) const {
    if (!dc || !dc->GetSafeHdc() || !(m_nStyle & (solidLine | dottedLine)))
        return;
    // The frame is drawn in device units, whatever the mapping.
    const int saved = dc->SaveDC();
    dc->SetMapMode(MM_TEXT);
    dc->SetWindowOrg(0, 0);
    dc->SetViewportOrg(0, 0);
    CPen pen;
    pen.CreatePen((m_nStyle & dottedLine) ? PS_DOT : PS_SOLID, 0, RGB(0, 0, 0));
    dc->SelectObject(&pen);
    dc->SelectStockObject(NULL_BRUSH);
    // Works on a normalized copy, as m_rect may be inverted after a drag up or left.
    CRect r = m_rect;
    r.NormalizeRect();
    dc->Rectangle(&r);
    if (m_nStyle & (resizeInside | resizeOutside)) {
        dc->SelectStockObject(BLACK_BRUSH);
        const int h = m_nHandleSize;
        // Three positions on each axis form a grid whose centre is left out. With left 0, right
        // 100 and size 8 they are 0, 46 and 92.
        const int xs[] = {r.left, r.CenterPoint().x - h / 2, r.right - h};
        const int ys[] = {r.top, r.CenterPoint().y - h / 2, r.bottom - h};
        for (int x : xs)
            for (int y : ys)
                if (x != xs[1] || y != ys[1])
                    dc->PatBlt(x, y, h, h, BLACKNESS);
    }
    // Must come before pen goes out of scope, so that the pen is no longer selected when it is
    // deleted.
    dc->RestoreDC(saved);
}

void CRectTracker::AdjustRect(int, LPRECT) {}

void CRectTracker::OnChangedRect(const CRect&) {}

void CRectTracker::DrawTrackerRect(LPCRECT rect, CWnd*, CDC* dc, CWnd*) {
    CRect r(rect);
    r.NormalizeRect();
    if (dc && !r.IsRectEmpty())
        dc->DrawFocusRect(&r);
}

namespace {

// One axis of the moving corner: at least `minimum` away from the anchor, on the side it was dragged to
// (or, without inverting, never before the anchor).
int HeldEdge(int anchor, int edge, int minimum, BOOL allowInvert) {
    // With anchor 50 and minimum 10, edge 45 becomes 40 when inverting is allowed and 60 when not;
    // edge 53 becomes 60 either way.
    const int extent = edge - anchor;
    if (!allowInvert && extent < minimum)
        return anchor + minimum;
    if (std::abs(extent) < minimum)
        return extent < 0 ? anchor - minimum : anchor + minimum;
    return edge;
}

} // namespace

CRect CRectTracker::MovedTo(CPoint to, BOOL allowInvert) const {
    // Left and top stay as the anchor; only the right and bottom edges follow the pointer.
    CRect moved = m_rect;
    moved.right = HeldEdge(moved.left, to.x, m_sizeMin.cx, allowInvert);
    moved.bottom = HeldEdge(moved.top, to.y, m_sizeMin.cy, allowInvert);
    return moved;
}

BOOL CRectTracker::TrackRubberBand(CWnd* wnd, CPoint point, BOOL allowInvert) {
    m_rect.SetRect(point.x, point.y, point.x, point.y);
    if (!wnd || !wnd->GetSafeHwnd())
        return FALSE;
    const CRect start = m_rect;
    wnd->UpdateWindow(); // the band inverts what is on screen: that must be current first
    wnd->SetCapture();
    CDC* dc = wnd->GetDC();
    bool shown = false;
    bool accepted = false;
    for (bool tracking = true; tracking;) {
        MSG msg;
        if (!::GetMessage(&msg, nullptr, 0, 0)) {
            if (msg.lParam == 0) // a real quit: the loop that pumps outside must see it too
                ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (CWnd::GetCapture() != wnd)
            break;
        switch (msg.message) {
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP: {
            const CRect old = m_rect;
            CRect moved = MovedTo(CPoint(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)), allowInvert);
            // The hook runs before the comparison with the old rectangle, so a tracker that snaps
            // to a grid causes no redraw while the snapped result stays the same.
            AdjustRect(hitBottomRight, &moved);
            if (shown && (moved != old || msg.message == WM_LBUTTONUP)) {
                // Drawing the old rectangle again removes it. On release this happens even without
                // movement, so no band stays on screen.
                DrawTrackerRect(&old, wnd, dc, wnd);
                shown = false;
            }
            m_rect = moved;
            if (moved != old)
                OnChangedRect(old);
            if (msg.message == WM_LBUTTONUP) {
                accepted = true;
                tracking = false;
            } else if (!shown) {
                DrawTrackerRect(&m_rect, wnd, dc, wnd);
                shown = true;
            }
            break;
        }
        case WM_KEYDOWN: tracking = msg.wParam != VK_ESCAPE; break;
        case WM_RBUTTONDOWN: tracking = false; break;
        default:
            // Other mouse messages are swallowed during the drag; the rest, such as paints, still
            // reach their windows.
            if (msg.message < WM_MOUSEFIRST || msg.message > WM_MOUSELAST)
                ::DispatchMessage(&msg);
            break;
        }
    }
    // A cancelled drag can leave the band visible. It is erased here, while m_rect still holds the
    // drawn rectangle.
    if (shown)
        DrawTrackerRect(&m_rect, wnd, dc, wnd);
    wnd->ReleaseDC(dc);
    if (CWnd::GetCapture() == wnd)
        ::ReleaseCapture();
    if (!accepted)
        m_rect = start;
    // A cancelled drag has just restored start and so gives FALSE, as does a release that leaves
    // the rectangle empty at the start point.
    return m_rect != start;
}
