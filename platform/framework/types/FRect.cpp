/*
 * Point test, ordering and union for rectangles whose sides may come in either order.
 */
#include "platform/framework/types/FRect.h"

#include <algorithm>
#include <utility>

bool FRect::PtInRect(const FPoint& p) const {
    return p.x >= std::min(left, right) && p.x <= std::max(left, right) && p.y >= std::min(bottom, top) &&
           p.y <= std::max(bottom, top);
}

void FRect::NormalizeRect() {
    if (left > right)
        std::swap(left, right);
    if (bottom > top)
        std::swap(bottom, top);
}

// Works on ordered copies, so out may be a or b itself. A default rectangle counts as the point
// (0, 0) and stretches the union to the origin.
void FRect::UnionRect(FRect& out, const FRect& a, const FRect& b) {
    FRect na = a;
    FRect nb = b;
    na.NormalizeRect();
    nb.NormalizeRect();
    out = FRect(std::min(na.left, nb.left), std::max(na.top, nb.top), std::max(na.right, nb.right),
                std::min(na.bottom, nb.bottom));
}
