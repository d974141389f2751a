// 3-D data box: x minimum (left), y maximum (top), x maximum (right), y minimum (bottom),
// then the two z bounds.
#pragma once

struct FRect3D {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    double z0 = 0.0;
    double z1 = 0.0;

    FRect3D() = default;
    FRect3D(double l, double t, double r, double b, double zFrom, double zTo)
        : left(l), top(t), right(r), bottom(b), z0(zFrom), z1(zTo) {}
    bool operator==(const FRect3D&) const = default;
};
