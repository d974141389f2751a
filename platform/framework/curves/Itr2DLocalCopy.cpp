/*
 * Reads the source point by point into fresh vectors and initialises the base from a curve built
 * on them.
 */
#include "platform/framework/curves/Itr2DLocalCopy.h"

#include <vector>

namespace {

Itr2D Copied(const Itr2D* source) {
    if (!source)
        return Itr2D();
    const int n = source->Count();
    std::vector<double> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        x[static_cast<size_t>(i)] = source->XAt(i);
        y[static_cast<size_t>(i)] = source->YAt(i);
    }
    Itr2D copy(std::move(x), std::move(y));
    // The flag is not part of the points, so it is carried over separately.
    copy.SetFailed(source->Failed());
    return copy;
}

} // namespace

Itr2DLocalCopy::Itr2DLocalCopy(const Itr2D* source) : Itr2D(Copied(source)) {}
