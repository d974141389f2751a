// SuitSeries: what the system-suitability plot groups share about their series, of which a group
// shows one at a time: the first series whose peak the report's peak filter takes, and the printing
// of every such series in turn.
#pragma once

#include <functional>

class CDC;
class DrawDef;
class RptGrp;

class SuitSeries {
public:
    // Whether the report takes the peak of series i.
    using PeakOk = std::function<int(int)>;

    // The first of `count` series that `peakOk` takes; 0 when it takes none.
    static int FirstShown(int count, const PeakOk& peakOk);
    // Prints, each from the group's origin, every series of `count` that `peakOk` takes, the
    // report's action telling which of how many it is (16752); `current` is the series printed
    // meanwhile and 0 after. Stops when the DC is gone or the report is cancelled.
    static CDC* PrintShown(RptGrp& group, CDC* dc, DrawDef* def, int& current, int count,
                           const PeakOk& peakOk);
};
