// SurfaceCover: what the strips of a wireframe's surface paint over, for the wireframe to leave
// out the lines that would be painted over after they are drawn. Rows of points (the projected
// slices) are added from the front of the box to the back. Where every row added spans a column,
// the strips between neighbouring rows cover it from the lowest of the rows to the highest, so a
// line lying inside that band, away from its edges by a margin for the line's width and
// smoothing, is hidden by the surface in front of it.
#pragma once

#include "platform/mfc/objects/CRect.h"

#include <vector>

class SurfaceCover {
public:
    explicit SurfaceCover(int margin);

    // Adds a row of n points. The cover holds only rows whose x runs strictly one way; any
    // other row (or a rotated picture) leaves it empty from then on.
    void Add(const CPoint* row, int n);
    // True when the segment from a to b, and every point within the margin of it, is covered.
    bool Hides(CPoint a, CPoint b) const;

private:
    // A row's heights at the ends of column c (from x to x + 1) widen the band covered over it:
    // as every row is straight over a column, the band spans at least from the lowest of the
    // rows' higher ends to the highest of their lower ends.
    void Widen(size_t c, double yLeft, double yRight);

    int m_margin;
    bool m_usable = true;
    bool m_empty = true;
    LONG m_left = 0; // the columns every row spans, from the first to the last x
    LONG m_right = 0;
    LONG m_origin = 0;          // the x of column 0
    std::vector<double> m_low;  // per column, the band covered over all of it
    std::vector<double> m_high; // (empty where m_low > m_high)
};
