// World extent of doubles.
#pragma once

struct FSize {
    double cx = 0.0;
    double cy = 0.0;

    FSize() = default;
    FSize(double w, double h) : cx(w), cy(h) {}
    bool operator==(const FSize&) const = default;
};
