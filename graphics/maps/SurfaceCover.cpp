/*
 * Keeps, for each column of x, the band of heights enclosed by the rows added so far, and tells
 * whether a line lies well inside it. Add narrows the common x range and widens the bands; Hides
 * reads both, so its answer counts only the rows added before the call. One unsuitable row turns
 * the cover off for good, and Hides then returns false.
 */
#include "graphics/maps/SurfaceCover.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// The height at x of the line through a and b (a.x != b.x).
double HeightAt(CPoint a, CPoint b, double x) {
    return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
}

} // namespace

SurfaceCover::SurfaceCover(int margin) : m_margin(std::max(margin, 1)) {}

void SurfaceCover::Add(const CPoint* row, int n) {
    if (!m_usable)
        return;
    const bool rising = n >= 2 && row[1].x > row[0].x;
    for (int i = 0; i + 1 < n && m_usable; ++i)
        m_usable = rising ? row[i + 1].x > row[i].x : row[i + 1].x < row[i].x;
    if (n < 2 || !m_usable) {
        m_usable = false;
        return;
    }
    const LONG first = std::min(row[0].x, row[n - 1].x), last = std::max(row[0].x, row[n - 1].x);
    if (m_empty) {
        m_origin = m_left = first;
        m_right = last;
        const auto columns = static_cast<size_t>(last - first);
        m_low.assign(columns, std::numeric_limits<double>::infinity());
        m_high.assign(columns, -std::numeric_limits<double>::infinity());
        m_empty = false;
    }
    // The range only shrinks and m_origin stays put, so x - m_origin remains a valid index
    // whatever a later row spans.
    m_left = std::max(m_left, first);
    m_right = std::min(m_right, last);
    if (m_left >= m_right) {
        m_usable = false;
        return;
    }
    for (int i = 0; i + 1 < n; ++i) {
        CPoint a = row[i], b = row[i + 1];
        if (a.x > b.x)
            std::swap(a, b);
        for (LONG x = std::max(a.x, m_left); x < std::min(b.x, m_right); ++x)
            Widen(static_cast<size_t>(x - m_origin), HeightAt(a, b, x), HeightAt(a, b, x + 1.0));
    }
}

void SurfaceCover::Widen(size_t c, double yLeft, double yRight) {
    // Rows running 10 to 14 and 30 to 26 over a column give low 14 and high 26. The first row
    // alone gives low 14 and high 10, an empty band.
    m_low[c] = std::min(m_low[c], std::max(yLeft, yRight));
    m_high[c] = std::max(m_high[c], std::min(yLeft, yRight));
}

bool SurfaceCover::Hides(CPoint a, CPoint b) const {
    if (!m_usable || m_empty)
        return false;
    if (a.x > b.x)
        std::swap(a, b);
    if (a.x - m_margin < m_left || b.x + m_margin > m_right)
        return false;
    for (LONG x = a.x - m_margin; x < b.x + m_margin; ++x) {
        // the heights of the segment within the margin of column x
        double low = std::min(a.y, b.y), high = std::max(a.y, b.y);
        // A sloping line is tested only with the heights it has near this column; a vertical one
        // keeps its whole span.
        if (a.x != b.x) {
            const double y0 = HeightAt(a, b, std::max<double>(a.x, x - m_margin));
            const double y1 = HeightAt(a, b, std::min<double>(b.x, x + 1.0 + m_margin));
            low = std::min(y0, y1);
            high = std::max(y0, y1);
        }
        const auto c = static_cast<size_t>(x - m_origin);
        if (low - m_margin < m_low[c] || high + m_margin > m_high[c])
            return false;
    }
    return true;
}
