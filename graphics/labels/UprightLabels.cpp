#include "graphics/labels/UprightLabels.h"

#include "graphics/labels/LabelSpread.h"

#include <algorithm>

namespace {

// How far a label looks aside for room, as a share of the frame's width.
constexpr int kUprightAsideDivisor = 6;

// The foot of a label standing in the column at `left`: above the curve and the point it names, and
// when `level`, no lower than that point wherever the column stands.
int UprightFoot(const UprightLabel& label, int left, const CurveSkyline& curve, int gap, bool level) {
    int top = curve.Top(left, left + label.breadth);
    if (level || (label.x >= left && label.x <= left + label.breadth))
        top = std::min(top, label.y);
    return top - gap;
}

bool UprightRoom(const UprightLabel& label, int left, const CurveSkyline& curve, int gap, int margin,
                 bool level) {
    return left >= curve.Left() + margin && left + label.breadth <= curve.Right() - margin &&
           UprightFoot(label, left, curve, gap, level) - label.length >= curve.TopEdge() + margin;
}

// The column nearest `from` where `fits` holds, looking aside by half a label at a time; `from` when
// none does.
template <class Fits>
int NearestUprightColumn(const UprightLabel& label, int from, const CurveSkyline& curve, Fits fits) {
    const int step = std::max(1, label.breadth / 2);
    const int farthest = (curve.Right() - curve.Left()) / kUprightAsideDivisor;
    for (int aside = 0; aside <= farthest; aside += step)
        for (int left : {from + aside, from - aside})
            if (fits(left))
                return left;
    return from;
}

// As NearestUprightColumn, where the label also has room: beside a taller curve (another run's peak)
// a label first looks for a column where it stands level with its point, and sinks into a valley
// beside it only where none is.
template <class Also>
int NearestUprightRoom(const UprightLabel& label, int from, const CurveSkyline& curve, int gap, int margin,
                       Also also) {
    for (const bool level : {true, false}) {
        const int left = NearestUprightColumn(label, from, curve, [&](int l) {
            return also(l) && UprightRoom(label, l, curve, gap, margin, level);
        });
        if (UprightRoom(label, left, curve, gap, margin, level) && also(left))
            return left;
    }
    return from;
}

} // namespace

CurveSkyline::CurveSkyline(int left, int top, int right, int bottom)
    : m_left(left), m_top(top), m_right(right), m_bottom(bottom),
      m_highest(static_cast<size_t>(std::max(0, right - left + 1)), bottom) {}

void CurveSkyline::AddSegment(int x0, int y0, int x1, int y1) {
    // The segment lies between its ends' heights: its higher end stands for it over its span.
    const int high = std::min(y0, y1);
    const int from = std::max(std::min(x0, x1), m_left), to = std::min(std::max(x0, x1), m_right);
    for (int x = from; x <= to; ++x) {
        int& column = m_highest[static_cast<size_t>(x - m_left)];
        column = std::min(column, high);
    }
}

int CurveSkyline::Top(int from, int to) const {
    from = std::max(from, m_left);
    to = std::min(to, m_right);
    int top = m_bottom;
    for (int x = from; x <= to; ++x)
        top = std::min(top, m_highest[static_cast<size_t>(x - m_left)]);
    return top;
}

std::vector<UprightPlace> PlaceUprightLabels(std::span<const UprightLabel> labels, const CurveSkyline& curve,
                                             int gap, int margin) {
    auto anywhere = [](int) { return true; };
    std::vector<LabelSpan> spans;
    spans.reserve(labels.size());
    for (const UprightLabel& label : labels)
        spans.push_back({NearestUprightRoom(label, label.x - label.breadth / 2, curve, gap, margin, anywhere),
                         label.breadth});
    std::vector<int> lefts = SpreadLabels(spans, curve.Left() + margin, curve.Right() - margin, gap);
    // A label the spreading pushed onto the curve looks for room again, off the others.
    for (size_t i = 0; i < labels.size(); ++i) {
        if (UprightRoom(labels[i], lefts[i], curve, gap, margin, false))
            continue;
        lefts[i] = NearestUprightRoom(labels[i], lefts[i], curve, gap, margin, [&](int left) {
            for (size_t j = 0; j < labels.size(); ++j)
                if (j != i && left < lefts[j] + labels[j].breadth + gap &&
                    lefts[j] < left + labels[i].breadth + gap)
                    return false;
            return true;
        });
    }
    std::vector<UprightPlace> places;
    places.reserve(labels.size());
    for (size_t i = 0; i < labels.size(); ++i) {
        const bool level = UprightRoom(labels[i], lefts[i], curve, gap, margin, true);
        int foot = UprightFoot(labels[i], lefts[i], curve, gap, level);
        foot = std::max(foot, curve.TopEdge() + margin + labels[i].length);
        foot = std::min(foot, curve.Bottom() - margin);
        places.push_back({lefts[i], foot});
    }
    return places;
}
