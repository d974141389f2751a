// World rectangle of doubles with y growing upwards: a valid extent has left < right
// and bottom < top.
#pragma once

#include "platform/framework/types/FPoint.h"

struct FRect {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;

    FRect() = default;
    FRect(double l, double t, double r, double b) : left(l), top(t), right(r), bottom(b) {}
    bool operator==(const FRect&) const = default;

    double Width() const { return right - left; }
    double Height() const { return top - bottom; }
    bool IsValid() const { return right > left && top > bottom; }
    bool PtInRect(const FPoint& p) const;

    // Orders the sides: left below right, bottom below top.
    void NormalizeRect();
    // The smallest rectangle holding both (normalised) rectangles.
    static void UnionRect(FRect& out, const FRect& a, const FRect& b);
};
