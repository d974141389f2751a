// Peaks: the owning list of a result's peaks, in peak order.
#pragma once

#include "platform/datamodel/results/Peak.h"
#include "platform/framework/types/MObArray.h"

class Peaks : public MObArray {
    DECLARE_DYNCREATE(Peaks)
public:
    explicit Peaks(int ownsElements = 1) : MObArray(ownsElements) {}

    Peak* GetAt(int i) const { return static_cast<Peak*>(MObArray::GetAt(i)); }
    // The first peak after `after` (from the first peak when null) whose span from start
    // to end holds x; null when none does.
    Peak* TimeInPeak(double x, const Peak* after) const;
};
