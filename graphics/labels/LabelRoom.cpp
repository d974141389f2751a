#include "graphics/labels/LabelRoom.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

LabelRoom::LabelRoom(const CRect& frame) : m_frame(frame) {
    m_frame.NormalizeRect();
    m_cell = CellSize(m_frame);
    m_columns = static_cast<int>(m_frame.Width() / m_cell + 1);
    m_rows = static_cast<int>(m_frame.Height() / m_cell + 1);
    m_used.assign(static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows), 0);
}

long LabelRoom::CellSize(const CRect& frame) {
    const long longer = std::max<long>(std::abs(frame.Width()), std::abs(frame.Height()));
    return std::max<long>(1, (longer + kMostCells - 1) / kMostCells);
}

int LabelRoom::Column(long x) const {
    return static_cast<int>(std::clamp<long>((x - m_frame.left) / m_cell, 0, m_columns - 1));
}

int LabelRoom::Row(long y) const {
    return static_cast<int>(std::clamp<long>((y - m_frame.top) / m_cell, 0, m_rows - 1));
}

std::uint8_t& LabelRoom::Cell(int column, int row) {
    return m_used[static_cast<size_t>(row) * static_cast<size_t>(m_columns) + static_cast<size_t>(column)];
}

std::uint8_t LabelRoom::Cell(int column, int row) const {
    return m_used[static_cast<size_t>(row) * static_cast<size_t>(m_columns) + static_cast<size_t>(column)];
}

namespace {

// The part [t0, t1] of the segment from a to b that lies inside the rectangle (Liang and Barsky's cut at
// each edge); false when none does.
bool CutToRect(const CRect& r, CPoint a, CPoint b, double& t0, double& t1) {
    const double x0 = a.x, y0 = a.y;
    const double dx = double(b.x) - x0, dy = double(b.y) - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - r.left, r.right - x0, y0 - r.top, r.bottom - y0};
    t0 = 0.0;
    t1 = 1.0;
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0.0) {
            if (q[k] < 0.0)
                return false;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    return t0 <= t1;
}

} // namespace

template <class F> bool LabelRoom::ForSegment(CPoint a, CPoint b, F f) const {
    // Only the part inside the frame.
    double t0 = 0.0, t1 = 1.0;
    if (!CutToRect(m_frame, a, b, t0, t1))
        return false;
    double x0 = a.x, y0 = a.y;
    const double dx = double(b.x) - x0, dy = double(b.y) - y0;
    const double x1 = x0 + dx * t1, y1 = y0 + dy * t1;
    x0 += dx * t0;
    y0 += dy * t0;
    // Half a cell a step, so that no cell the segment crosses is missed by more than a corner.
    const double length = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    const long steps = static_cast<long>(length * 2.0 / static_cast<double>(m_cell)) + 1;
    for (long i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(steps);
        if (f(Column(static_cast<long>(x0 + (x1 - x0) * t)), Row(static_cast<long>(y0 + (y1 - y0) * t))))
            return true;
    }
    return false;
}

void LabelRoom::MarkSegment(CPoint a, CPoint b, Kind kind) {
    ForSegment(a, b, [&](int column, int row) {
        Cell(column, row) |= kind;
        return false;
    });
}

void LabelRoom::MarkBox(const CRect& box, Kind kind) {
    CRect b = box;
    b.NormalizeRect();
    if (b.right < m_frame.left || b.left > m_frame.right || b.bottom < m_frame.top || b.top > m_frame.bottom)
        return;
    for (int row = Row(b.top); row <= Row(b.bottom); ++row)
        for (int column = Column(b.left); column <= Column(b.right); ++column)
            Cell(column, row) |= kind;
}

bool LabelRoom::IsFree(const CRect& box, Box what) const {
    CRect b = box;
    b.NormalizeRect();
    // Along its text a label's first and last letters reach the box's ends: they keep off whatever is
    // drawn, and half a cell off the frame's line (a plot's own margin for its labels is no wider). Across
    // the text the box's edges hold only the room above and below the letters: a cell there is shared
    // with what stands beside, so a label may stand on its line. A figure's ink reaches all its edges.
    const int cell = static_cast<int>(m_cell), half = (cell + 1) / 2;
    CRect inside = m_frame;
    switch (what) {
    case Box::Text: inside.DeflateRect(half, 0); break;
    case Box::UprightText: inside.DeflateRect(0, half); break;
    case Box::Figure: inside.DeflateRect(half, half); break;
    }
    if (b.left < inside.left || b.right > inside.right || b.top < inside.top || b.bottom > inside.bottom)
        return false;
    if (what == Box::UprightText && b.Width() > 2 * m_cell)
        b.DeflateRect(cell, 0);
    else if (what == Box::Text && b.Height() > 2 * m_cell)
        b.DeflateRect(0, cell);
    for (int row = Row(b.top); row <= Row(b.bottom); ++row)
        for (int column = Column(b.left); column <= Column(b.right); ++column)
            if (Cell(column, row))
                return false;
    return true;
}

bool LabelRoom::LeaderClear(CPoint tip, CPoint end) const {
    const int tipColumn = Column(tip.x), tipRow = Row(tip.y);
    const int endColumn = Column(end.x), endRow = Row(end.y);
    auto blocked = [&](int column, int row) {
        // A leader leaves what it names through the cells next to its tip, and meets its label in the
        // cell of the label's edge, which the label may share with a line.
        const bool leaving = std::abs(column - tipColumn) <= 1 && std::abs(row - tipRow) <= 1;
        const bool meeting = column == endColumn && row == endRow;
        return !leaving && !meeting && Cell(column, row) != 0;
    };
    int lastColumn = tipColumn, lastRow = tipRow;
    return !ForSegment(tip, end, [&](int column, int row) {
        // A step to a diagonal neighbour passes the corner of the two cells beside it, where a line
        // that crosses the other way has its marks.
        const bool corner =
            column != lastColumn && row != lastRow && (blocked(column, lastRow) || blocked(lastColumn, row));
        lastColumn = column;
        lastRow = row;
        return corner || blocked(column, row);
    });
}

std::vector<LabelRoom::DrawnColumn> LabelRoom::DrawnTops() const {
    std::vector<DrawnColumn> tops;
    for (int column = 0; column < m_columns; ++column) {
        for (int row = 0; row < m_rows; ++row) {
            if (Cell(column, row) & Drawn) {
                const long left = m_frame.left + column * m_cell;
                tops.push_back({left, std::min<long>(left + m_cell - 1, m_frame.right),
                                std::min<long>(m_frame.top + (row + 1) * m_cell - 1, m_frame.bottom)});
                break;
            }
        }
    }
    return tops;
}

CPoint LabelRoom::LeaderEnd(const CRect& box, CPoint tip, CPoint end) {
    CRect b = box;
    b.NormalizeRect();
    double t0 = 0.0, t1 = 1.0;
    if (!CutToRect(b, tip, end, t0, t1))
        return end;
    return CPoint(static_cast<int>(std::lround(tip.x + (double(end.x) - tip.x) * t0)),
                  static_cast<int>(std::lround(tip.y + (double(end.y) - tip.y) * t0)));
}

std::optional<CPoint> LabelRoom::FindRoom(const CRect& box, CPoint step, int steps, CPoint aside, int asides,
                                          std::optional<CPoint> tip, Box what) const {
    auto leaderFits = [&](CPoint shift, bool inLine) {
        if (!tip)
            return true;
        CRect moved = box;
        moved.OffsetRect(shift);
        const CPoint end = LeaderEnd(moved, *tip, *tip + shift);
        if (ForSegment(*tip, end, [&](int column, int row) { return (Cell(column, row) & Label) != 0; }))
            return false;
        return inLine || LeaderClear(*tip, end);
    };
    for (int j = 0; j <= asides; ++j) {
        for (const int side : {j, -j}) {
            for (int k = 0; k <= steps; ++k) {
                const CPoint shift(step.x * k + aside.x * side, step.y * k + aside.y * side);
                CRect moved = box;
                moved.OffsetRect(shift);
                if (IsFree(moved, what) && leaderFits(shift, side == 0))
                    return shift;
            }
            if (j == 0)
                break;
        }
    }
    return std::nullopt;
}
