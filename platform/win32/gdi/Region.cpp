/*
 * Does set arithmetic on areas made of rectangles. Combine cuts the plane along the edges of both
 * operands, asks Inside and Apply whether each grid cell belongs to the result, and joins the
 * chosen cells into spans and then into bands. The resulting order, top to bottom and left to
 * right within a band, is what lets equality compare the lists item by item. Hit tests and the
 * bounding box just walk the list.
 */
#include "platform/win32/gdi/Region.h"

#include <algorithm>

namespace zvr::win32 {

namespace {

bool IsEmptyRect(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

bool Inside(const std::vector<RECT>& rects, LONG x, LONG y) {
    return std::any_of(rects.begin(), rects.end(), [&](const RECT& r) {
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    });
}

// Decides one cell from its membership in a and b. An unknown mode keeps a.
bool Apply(bool a, bool b, int mode) {
    switch (mode) {
    case RGN_AND: return a && b;
    case RGN_OR: return a || b;
    case RGN_XOR: return a != b;
    case RGN_DIFF: return a && !b;
    default: return a;
    }
}

std::vector<LONG> Edges(const std::vector<RECT>& a, const std::vector<RECT>& b, bool horizontal) {
    std::vector<LONG> edges;
    for (const auto* list : {&a, &b}) {
        for (const RECT& r : *list) {
            edges.push_back(horizontal ? r.left : r.top);
            edges.push_back(horizontal ? r.right : r.bottom);
        }
    }
    // std::unique drops only neighbouring duplicates, so the edges must be sorted first.
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    return edges;
}

} // namespace

RECT NormalizedRect(const RECT& r) {
    return RECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                std::max(r.top, r.bottom)};
}

// A rectangle with swapped edges gives an empty region, as nothing is reordered here; pass it
// through NormalizedRect first if its edges may be swapped.
Region::Region(const RECT& rect) {
    if (!IsEmptyRect(rect)) {
        m_rects.push_back(rect);
    }
}

int Region::Kind() const {
    if (m_rects.empty()) {
        return NULLREGION;
    }
    return m_rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

RECT Region::Box() const {
    if (m_rects.empty()) {
        return RECT{0, 0, 0, 0};
    }
    RECT box = m_rects.front();
    for (const RECT& r : m_rects) {
        box.left = std::min(box.left, r.left);
        box.top = std::min(box.top, r.top);
        box.right = std::max(box.right, r.right);
        box.bottom = std::max(box.bottom, r.bottom);
    }
    return box;
}

Region Region::Combine(const Region& a, const Region& b, int mode) {
    if (mode == RGN_COPY) {
        return a;
    }
    const std::vector<LONG> xs = Edges(a.m_rects, b.m_rects, true);
    const std::vector<LONG> ys = Edges(a.m_rects, b.m_rects, false);
    Region result;
    std::vector<RECT> previousBand;
    // Written as j + 1 < size because size() - 1 would wrap round for two empty operands, which
    // have no edges.
    for (size_t j = 0; j + 1 < ys.size(); ++j) {
        // Spans of this band, merged horizontally.
        std::vector<RECT> band;
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            // Testing the top left corner settles the whole cell, since no edge of either operand
            // runs through its inside. For (0, 0, 10, 10) XOR (5, 0, 15, 10) the columns start at
            // 0, 5 and 10, and only the middle one is dropped.
            if (!Apply(Inside(a.m_rects, xs[i], ys[j]), Inside(b.m_rects, xs[i], ys[j]), mode)) {
                continue;
            }
            // The cell touches the span before it, so that span grows instead of a new one
            // starting.
            if (!band.empty() && band.back().right == xs[i]) {
                band.back().right = xs[i + 1];
            } else {
                band.push_back(RECT{xs[i], ys[j], xs[i + 1], ys[j + 1]});
            }
        }
        // A band with the same spans as the one above it extends that one downwards.
        const bool sameSpans =
            !band.empty() && band.size() == previousBand.size() && previousBand.front().bottom == ys[j] &&
            std::equal(band.begin(), band.end(), previousBand.begin(),
                       [](const RECT& p, const RECT& q) { return p.left == q.left && p.right == q.right; });
        if (sameSpans) {
            // The band above was the last one appended, so its rectangles are the last band.size()
            // entries of the result.
            for (size_t k = result.m_rects.size() - band.size(); k < result.m_rects.size(); ++k) {
                result.m_rects[k].bottom = ys[j + 1];
            }
            // The copy must grow too: its bottom is compared with the top of the next band, and a
            // third equal band would otherwise start new rectangles.
            for (RECT& r : previousBand) {
                r.bottom = ys[j + 1];
            }
            continue;
        }
        result.m_rects.insert(result.m_rects.end(), band.begin(), band.end());
        previousBand = std::move(band);
    }
    return result;
}

void Region::Offset(int dx, int dy) {
    for (RECT& r : m_rects) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
}

bool Region::Contains(int x, int y) const {
    return Inside(m_rects, x, y);
}

// The comparisons are strict, so rectangles that only share an edge do not intersect.
bool Region::Intersects(const RECT& rect) const {
    return std::any_of(m_rects.begin(), m_rects.end(), [&](const RECT& r) {
        return r.left < rect.right && rect.left < r.right && r.top < rect.bottom && rect.top < r.bottom;
    });
}

bool Region::operator==(const Region& other) const {
    return std::equal(m_rects.begin(), m_rects.end(), other.m_rects.begin(), other.m_rects.end(),
                      [](const RECT& p, const RECT& q) {
                          return p.left == q.left && p.top == q.top && p.right == q.right &&
                                 p.bottom == q.bottom;
                      });
}

} // namespace zvr::win32
