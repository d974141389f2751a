// CRectTracker: a rectangle that the user sees and changes with the mouse. Draw paints it as the selection
// frame of an object in a layout editor; TrackRubberBand lets the user drag out a new one from a point,
// running its own loop on the thread's queue with the mouse captured, as a modal loop does, so tests drive
// it with the input script.
#pragma once

#include "platform/mfc/objects/CRect.h"

class CDC;
class CWnd;

class CRectTracker {
public:
    enum StyleFlags {
        solidLine = 1,
        dottedLine = 2,
        hatchedBorder = 4,
        resizeInside = 8,
        resizeOutside = 16,
        hatchInside = 32
    };
    // The handle that a track moves; a rubber band moves the bottom right corner.
    enum TrackerHit {
        hitNothing = -1,
        hitTopLeft = 0,
        hitTopRight = 1,
        hitBottomRight = 2,
        hitBottomLeft = 3,
        hitTop = 4,
        hitRight = 5,
        hitBottom = 6,
        hitLeft = 7,
        hitMiddle = 8
    };

    CRectTracker() = default;
    CRectTracker(LPCRECT rect, UINT style) : m_rect(*rect), m_nStyle(style) {}
    virtual ~CRectTracker() = default;

    // The frame in device units of `dc`: a solid or dotted line, handles when resizable.
    void Draw(CDC* dc) const;

    // Drags a rectangle out of `point` (client coordinates of `wnd`) while the left button is down: the
    // mouse moves its bottom right corner, the release accepts it, Escape, the right button or a lost
    // capture cancel. TRUE when accepted and different from the start point; m_rect then holds it (left
    // and top the start point, inverted when the user dragged up or left and `allowInvert` is set).
    // Cancelled, m_rect is the empty rectangle at the point.
    BOOL TrackRubberBand(CWnd* wnd, CPoint point, BOOL allowInvert = TRUE);

    // Called with every new rectangle before it is shown; a derived tracker may change it.
    virtual void AdjustRect(int handle, LPRECT rect);
    // Shows (or, drawn again, hides) the band: an inverted dotted frame on the window's device context.
    virtual void DrawTrackerRect(LPCRECT rect, CWnd* clipTo, CDC* dc, CWnd* wnd);
    // Called after the band moved, with the rectangle it had before.
    virtual void OnChangedRect(const CRect& rectOld);

    CRect m_rect;
    UINT m_nStyle = solidLine;
    CSize m_sizeMin{0, 0};
    int m_nHandleSize = 8;

private:
    // The band with its moving corner at `to`, held at the minimum size and, unless inverting is allowed,
    // never crossing the start point.
    CRect MovedTo(CPoint to, BOOL allowInvert) const;
};
