// PlotLimit: the suitability limits of one summary plot and its fitted or mean line; every
// value -50000.0 while unset. PlotLimits: one per row group of a summary plot group.
#pragma once

#include "platform/framework/types/MObArray.h"
#include "platform/framework/types/Missing.h"
#include "platform/mfc/objects/CString.h"

class PlotLimit : public CObject {
    DECLARE_DYNAMIC(PlotLimit)
public:
    PlotLimit() = default;
    virtual PlotLimit* Clone() const { return new PlotLimit(*this); }

    double upperLimit = kMissing; // above it a value is out of limit
    double lowerLimit = kMissing; // below it a value is out of limit
    double thirdLimit = kMissing, fourthLimit = kMissing, fifthLimit = kMissing; // lines only
    double intercept = kMissing, slope = kMissing; // y = slope x + intercept; the mean line: intercept
    double statistic = kMissing;                   // goodness of fit
    double mean = kMissing;
    CString fitText; // the fitted line's equation or the mean's text
};

class PlotLimits : public MObArray {
    DECLARE_DYNAMIC(PlotLimits)
public:
    explicit PlotLimits(int owns = 1) : MObArray(owns) {}
    PlotLimits(const PlotLimits& other) : MObArray(1) { AssignClones<PlotLimit>(other); }
    PlotLimits& operator=(const PlotLimits& other) {
        AssignClones<PlotLimit>(other);
        return *this;
    }

    PlotLimit* GetAt(int i) const { return static_cast<PlotLimit*>(MObArray::GetAt(i)); }
};
