// A curve reduced for drawing: the source's points over [from, to] (with the neighbouring
// point on either side, so a line reaches the edges of the range) cut into bins, each bin
// giving its first, least, greatest and last point in the order they occur. No peak
// vanishes, whatever the reduction. One pass over the range; the range is found by
// binary search.
#pragma once

#include "platform/framework/curves/Itr2D.h"

class Itr2DBunching : public Itr2D {
public:
    enum Type { Extremes = 0 };

    // At most `points` points; a source with no more points in the range is shared, not
    // reduced. A null source gives an empty curve with the failure flag set.
    Itr2DBunching(const Itr2D* source, double from, double to, int points, Type type = Extremes);

private:
    void Reduce(const Itr2D& source, int first, int last, int points);
    // The indexes each bin keeps, in order, without repeats.
    static std::vector<int> Picks(const Data1DBuffer& y, int first, int last, int points);
};
