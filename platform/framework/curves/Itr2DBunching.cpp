/*
 * Cuts a curve down to a bounded number of points for drawing. The constructor finds the index
 * range to show, shares it when it is short enough, and otherwise has Reduce copy the points that
 * Picks chooses. Picks works on indexes alone, so each x stays with its y.
 */
#include "platform/framework/curves/Itr2DBunching.h"

#include <algorithm>
#include <cstdint>

Itr2DBunching::Itr2DBunching(const Itr2D* source, double from, double to, int points, Type) {
    if (!source) {
        SetFailed(1);
        return;
    }
    SetFailed(source->Failed());
    int first = 0;
    int last = -1;
    // The failure flag is copied before this return, so an empty result still tells whether the
    // source had failed.
    if (points <= 0 || !source->XAxis()->CoveringRange(from, to, first, last))
        return;
    const int count = last - first + 1;
    if (count <= points)
        AssignSlice(*source, first, count);
    else
        Reduce(*source, first, last, points);
}

void Itr2DBunching::Reduce(const Itr2D& source, int first, int last, int points) {
    const std::vector<int> picks = Picks(source.YData(), first, last, points);
    std::vector<double> xs(picks.size());
    std::vector<double> ys(picks.size());
    const Data1D* axis = source.XAxis();
    for (size_t k = 0; k < picks.size(); ++k) {
        xs[k] = axis->Value(picks[k]);
        ys[k] = source.YAt(picks[k]);
    }
    Assign(new Data1DBuffer(std::move(xs)), Data1DBuffer(std::move(ys)));
}

std::vector<int> Itr2DBunching::Picks(const Data1DBuffer& y, int first, int last, int points) {
    // Each bin gives up to four points; fewer than four points allowed keep one bin's
    // extremes only.
    const int64_t bins = std::max(points / 4, 1);
    const bool edges = points >= 4;
    const bool bothExtremes = points >= 2;
    const int64_t count = last - first + 1;

    std::vector<int> picks;
    picks.reserve(static_cast<size_t>(bins) * 4);
    for (int64_t b = 0; b < bins; ++b) {
        // The 64-bit product cannot overflow, and neighbouring bins share a bound: 10 points in 3
        // bins split at 0, 3, 6 and 10. Reduce is called only when count exceeds points, so no bin
        // is empty.
        const int begin = first + static_cast<int>(b * count / bins);
        const int end = first + static_cast<int>((b + 1) * count / bins); // exclusive
        int minAt = 0;
        int maxAt = 0;
        y.Extremes(begin, end, minAt, maxAt);
        int bin[4];
        int n = 0;
        if (edges)
            bin[n++] = begin;
        if (bothExtremes)
            bin[n++] = std::min(minAt, maxAt);
        // With a single point allowed, the greatest value is the one kept.
        bin[n++] = bothExtremes ? std::max(minAt, maxAt) : maxAt;
        if (edges)
            bin[n++] = end - 1;
        // A bin's first point may also be its least, giving the same index twice in a row; only
        // one is kept.
        for (int k = 0; k < n; ++k)
            if (picks.empty() || picks.back() != bin[k])
                picks.push_back(bin[k]);
    }
    return picks;
}
