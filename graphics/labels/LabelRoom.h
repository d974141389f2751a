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

    // A grid of at most kMostCells cells along the frame's longer side.
    explicit LabelRoom(const CRect& frame);

    const CRect& Frame() const { return m_frame; }
    // Marks the cells the segment crosses; parts outside the frame are left out.
    void MarkSegment(CPoint a, CPoint b, Kind kind = Drawn);
    // Marks the cells the box covers.
    void MarkBox(const CRect& box, Kind kind = Drawn);
    // Whether the box of a text lies inside the frame and covers no marked cell but along the edges
    // above and below its letters; its ends keep half a cell off the frame. `upright`: the text runs up
    // or down the device, not across it.
    bool IsFree(const CRect& box, bool upright = false) const;
    // The shift that moves the box to a free place: the fewest of up to `steps` steps along `step`;
    // failing that, also up to `asides` steps of `aside` to either side, the nearer side first. With
    // a `tip`, the leader from it to the moved box crosses no label either.
    std::optional<CPoint> FindRoom(const CRect& box, CPoint step, int steps, CPoint aside, int asides,
                                   std::optional<CPoint> tip = std::nullopt, bool upright = false) const;
    // Where a leader from `tip` toward `end` first meets the box, or `end` when it does not: a leader
    // stops at its label's edge and never runs through its letters.
    static CPoint LeaderEnd(const CRect& box, CPoint tip, CPoint end);

    static constexpr int kMostCells = 400;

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
