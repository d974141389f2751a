// LabelRoom: what is drawn in a plot's frame, on a coarse grid, so that labels stand where nothing
// else is. Curves, bars, markers and placed labels mark the cells they cross; a label looks for a
// place along its leader where all its cells are free. Device units, y growing downward.
#pragma once

#include "platform/mfc/objects/CRect.h"

#include <cstdint>
#include <optional>
#include <vector>

class LabelRoom {
public:
    // A grid of at most kMostCells cells along the frame's longer side.
    explicit LabelRoom(const CRect& frame);

    const CRect& Frame() const { return m_frame; }
    // Marks the cells the segment crosses; parts outside the frame are left out.
    void MarkSegment(CPoint a, CPoint b);
    // Marks the cells the box covers.
    void MarkBox(const CRect& box);
    // Whether the box lies inside the frame and covers no marked cell but at its edge.
    bool IsFree(const CRect& box) const;
    // The shift that moves the box to a free place: the fewest of up to `steps` steps along `step`;
    // failing that, also up to `asides` steps of `aside` to either side, the nearer side first.
    std::optional<CPoint> FindRoom(const CRect& box, CPoint step, int steps, CPoint aside, int asides) const;

    static constexpr int kMostCells = 400;

private:
    int Column(long x) const;
    int Row(long y) const;
    void Mark(int column, int row);

    CRect m_frame;
    long m_cell = 1;
    int m_columns = 0, m_rows = 0;
    std::vector<std::uint8_t> m_used; // by row, then column
};
