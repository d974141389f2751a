// UprightLabels: places labels that stand upright over a curve, as a chromatogram's peak labels do:
// each in a column of its own above the curve, as near the point it names as the curve and the other
// labels leave it, clear of the curve and inside the frame. Device units, y growing downward.
#pragma once

#include <span>
#include <vector>

// A label to place: the point it names, and the text's length (up its column) and breadth (across).
struct UprightLabel {
    int x = 0, y = 0;
    int length = 0, breadth = 0;
};

// Where a label stands: its column [left, left + breadth) and its text from foot up to foot - length.
struct UprightPlace {
    int left = 0, foot = 0;
};

// The frame a curve is drawn in and the highest point of the curve over each of its columns.
class CurveSkyline {
public:
    CurveSkyline(int left, int top, int right, int bottom);
    // Adds a segment of the curve (both ends in device units); parts outside the frame are left out.
    void AddSegment(int x0, int y0, int x1, int y1);
    // The highest (least) y of the curve over [from, to], the frame's bottom where it has none.
    int Top(int from, int to) const;

    int Left() const { return m_left; }
    int TopEdge() const { return m_top; }
    int Right() const { return m_right; }
    int Bottom() const { return m_bottom; }

private:
    int m_left, m_top, m_right, m_bottom;
    std::vector<int> m_highest; // by column from m_left
};

// The place of each label, in the order given. A label keeps `gap` off the curve and the point it
// names, and `margin` inside the frame; where it has no room above the curve at its point it moves
// aside to the nearest column that has, and labels that would overlap are spread along the frame;
// one the spreading puts on the curve looks for room again beside the others.
// A label that finds no room stands at the frame's top.
std::vector<UprightPlace> PlaceUprightLabels(std::span<const UprightLabel> labels, const CurveSkyline& curve,
                                             int gap, int margin);
