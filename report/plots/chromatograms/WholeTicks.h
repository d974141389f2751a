// Scale positions at whole numbers: the category axis of the %RSD plots and the time axis of
// the dissolution plot tick and label only the positions that "%.0lf" writes exactly.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zvr::plots {

// Whether a scale position is a whole number as "%.0lf" writes it.
inline bool IsWhole(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0lf", v);
    return std::fabs(std::atof(text) - v) < 1e-06;
}

// Walks the positions from `first` by `step` while below `end`; returns the first position
// not walked (`first` when the step is not positive).
template <class F> double ForEachTick(double first, double step, double end, F f) {
    if (!(step > 0.0))
        return first;
    for (long i = 0;; ++i) {
        const double v = first + static_cast<double>(i) * step;
        if (!(v < end))
            return v;
        f(v);
    }
}

} // namespace zvr::plots
