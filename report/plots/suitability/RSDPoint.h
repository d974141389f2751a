// RSDPoint: one field's %RSD over a group of injections, with the highest and lowest value
// where a series folds several groups. RSDPoints: the points of one plot, one per selected
// field, with the plot's title and the peak name the report's peak filter tests.
// RSDPointArys: the series of one plot group.
#pragma once

#include "platform/framework/types/MObArray.h"
#include "platform/framework/types/Missing.h"
#include "platform/mfc/objects/CString.h"

class RSDPoint : public CObject {
    DECLARE_DYNAMIC(RSDPoint)
public:
    RSDPoint() = default;
    virtual RSDPoint* Clone() const { return new RSDPoint(*this); }

    double value = kMissing;
    double high = kMissing;
    double low = kMissing;
    int faulted = 0;
};

class RSDPoints : public MObArray {
    DECLARE_DYNAMIC(RSDPoints)
public:
    // The peak name of the overall series, which the report's peak filter always takes.
    static constexpr const char* OverallRSDMarker = "--OVERALLRSDPLOT--";

    explicit RSDPoints(int owns = 1) : MObArray(owns) {}
    RSDPoints(const RSDPoints& other);
    RSDPoints& operator=(const RSDPoints& other);
    virtual RSDPoints* Clone() const { return new RSDPoints(*this); }

    RSDPoint* GetAt(int i) const { return static_cast<RSDPoint*>(MObArray::GetAt(i)); }

    CString title;
    CString peakName;
};

class RSDPointArys : public MObArray {
    DECLARE_DYNAMIC(RSDPointArys)
public:
    explicit RSDPointArys(int owns = 1) : MObArray(owns) {}
    RSDPointArys(const RSDPointArys& other) : MObArray(1) { AssignClones<RSDPoints>(other); }
    RSDPointArys& operator=(const RSDPointArys& other) {
        AssignClones<RSDPoints>(other);
        return *this;
    }

    RSDPoints* GetAt(int i) const { return static_cast<RSDPoints*>(MObArray::GetAt(i)); }
};
