// A region as a set of rectangles: y-bands of non-overlapping rectangles, merged so that equal regions
// have equal rectangle lists. Regions here are clip areas and a few rectangles, so the combination works
// on the grid of all edges, which is simple and exact.
#pragma once

#include "platform/win32/gdi/Gdi.h"

#include <vector>

namespace zvr::win32 {

// The rectangle with left <= right and top <= bottom; mapping may have swapped its edges.
RECT NormalizedRect(const RECT& r);

class Region {
public:
    Region() = default;
    explicit Region(const RECT& rect);

    bool IsEmpty() const { return m_rects.empty(); }
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int Kind() const;
    RECT Box() const; // all zero when empty
    const std::vector<RECT>& Rects() const { return m_rects; }

    // RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF or RGN_COPY (a).
    static Region Combine(const Region& a, const Region& b, int mode);
    void Offset(int dx, int dy);
    bool Contains(int x, int y) const;
    bool Intersects(const RECT& rect) const;

    bool operator==(const Region& other) const;

private:
    std::vector<RECT> m_rects;
};

} // namespace zvr::win32
