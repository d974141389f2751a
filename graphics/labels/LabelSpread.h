// LabelSpread: places labels side by side along one line of a plot so that none overlaps the
// next, each as near the place it wants as the others leave it, and all inside a range.
#pragma once

#include <span>
#include <vector>

// A label along the line: where its near edge wants to be, and how much of the line it takes.
struct LabelSpan {
    int start = 0;
    int length = 0;
};

// The near edge of each label, in the order given. Labels keep their order along the line and
// stand `gap` apart; a crowd is spread about its wanted places, then moved inside [lo, hi].
// Labels that need more room than the range has start at lo and run past hi.
std::vector<int> SpreadLabels(std::span<const LabelSpan> labels, int lo, int hi, int gap);
