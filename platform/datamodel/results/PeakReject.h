// PeakReject: which peaks a peak report leaves out.
#pragma once

#include "platform/framework/types/Missing.h"

// Six acceptance flags, for the peak types 2, 3, 1, 4, 5 and 6 in that order, and the
// smallest area (minimum1) and the smallest height (minimum2) a peak must reach; -50000.0
// for no limit.
struct PeakReject {
    int accept[6] = {1, 1, 1, 1, 1, 1};
    double minimum1 = kMissing;
    double minimum2 = kMissing;
};
