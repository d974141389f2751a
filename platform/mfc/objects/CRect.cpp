/*
 * Rectangle arithmetic in which the operators work on a copy and leave their operands unchanged.
 */
#include "platform/mfc/objects/CRect.h"

#include <utility>

CRect CPoint::operator+(const RECT* lpRect) const {
    CRect rect(lpRect);
    rect.OffsetRect(x, y);
    return rect;
}

CRect CPoint::operator-(const RECT* lpRect) const {
    CRect rect(lpRect);
    rect.OffsetRect(-x, -y);
    return rect;
}

// Positive amounts move each side outwards, negative ones inwards.
void CRect::InflateRect(int l, int t, int r, int b) {
    left -= l;
    top -= t;
    right += r;
    bottom += b;
}

// Each axis is swapped on its own: (10, 0, 5, 8) becomes (5, 0, 10, 8).
void CRect::NormalizeRect() {
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}

CRect CRect::operator+(POINT point) const {
    CRect rect(*this);
    rect.OffsetRect(point);
    return rect;
}

CRect CRect::operator-(POINT point) const {
    CRect rect(*this);
    rect.OffsetRect(-point.x, -point.y);
    return rect;
}

// A size shifts the rectangle, as a point does; it does not enlarge it.
CRect CRect::operator+(SIZE size) const {
    return *this + CPoint(size);
}
CRect CRect::operator-(SIZE size) const {
    return *this - CPoint(size);
}

// Here lpRect holds four margins, one for each side, rather than an area to merge; operator| does
// that.
CRect CRect::operator+(const RECT* lpRect) const {
    CRect rect(*this);
    rect.InflateRect(lpRect);
    return rect;
}

CRect CRect::operator-(const RECT* lpRect) const {
    CRect rect(*this);
    rect.DeflateRect(lpRect);
    return rect;
}

CRect CRect::operator&(const RECT& rect2) const {
    CRect rect;
    ::IntersectRect(&rect, this, &rect2);
    return rect;
}

CRect CRect::operator|(const RECT& rect2) const {
    CRect rect;
    ::UnionRect(&rect, this, &rect2);
    return rect;
}
