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
    // What stands in a cell: a drawn figure, a label, or both.
    enum Kind : std::uint8_t { Drawn = 1, Label = 2 };
    // What a box holds: a text across the device or up or down it, whose edges beside the letters
    // may stand on a line; or a figure, whose ink may reach every edge.
    enum class Box : std::uint8_t { Text, UprightText, Figure };

    // A grid of at most kMostCells cells along the frame's longer side.
    explicit LabelRoom(const CRect& frame);

    const CRect& Frame() const { return m_frame; }
    // Marks the cells the segment crosses; parts outside the frame are left out.
    void MarkSegment(CPoint a, CPoint b, Kind kind = Drawn);
    // Marks the cells the box covers.
    void MarkBox(const CRect& box, Kind kind = Drawn);
    // Whether the box lies inside the frame and covers no marked cell. A text's box may cover marks
    // along its edges above and below its letters, and only its ends keep half a cell off the frame;
    // a figure's box covers none and keeps half a cell off the frame all round.
    bool IsFree(const CRect& box, Box what = Box::Text) const;
    // The shift that moves the box to a free place: the fewest of up to `steps` steps along `step`;
    // failing that, also up to `asides` steps of `aside` to either side, the nearer side first. With
    // a `tip`, the leader from it to the moved box crosses no label, and a box moved aside takes a
    // place whose leader is clear (LeaderClear); one moved only along `step` stays in line with
    // what it names and may do without its leader.
    std::optional<CPoint> FindRoom(const CRect& box, CPoint step, int steps, CPoint aside, int asides,
                                   std::optional<CPoint> tip = std::nullopt, Box what = Box::Text) const;
    // Whether a leader from `tip` to `end` crosses nothing marked beyond the cells next to its tip,
    // so that it never runs along or across a curve and cannot be read as one.
    bool LeaderClear(CPoint tip, CPoint end) const;
    // Each column of cells that holds something drawn: its span and the lower edge of its highest
    // such cell, which lies no higher than what is drawn there.
    struct DrawnColumn {
        long left = 0, right = 0, y = 0;
    };
    std::vector<DrawnColumn> DrawnTops() const;
    // Where a leader from `tip` toward `end` first meets the box, or `end` when it does not: a leader
    // stops at its label's edge and never runs through its letters.
    static CPoint LeaderEnd(const CRect& box, CPoint tip, CPoint end);

    static constexpr int kMostCells = 400;
    // The side of a cell of the grid over `frame`.
    static long CellSize(const CRect& frame);

private:
    int Column(long x) const;
    int Row(long y) const;
    std::uint8_t& Cell(int column, int row);
    std::uint8_t Cell(int column, int row) const;
    // Calls f(column, row) for the cells the segment crosses inside the frame, until f returns true;
    // whether one did.
    template <class F> bool ForSegment(CPoint a, CPoint b, F f) const;

    CRect m_frame;
    long m_cell = 1;
    int m_columns = 0, m_rows = 0;
    std::vector<std::uint8_t> m_used; // kinds by row, then column
};
