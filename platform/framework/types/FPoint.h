// World point and extent of doubles; y grows upwards.
#pragma once

struct FPoint {
    double x = 0.0;
    double y = 0.0;

    FPoint() = default;
    FPoint(double x0, double y0) : x(x0), y(y0) {}
    bool operator==(const FPoint&) const = default;
};
