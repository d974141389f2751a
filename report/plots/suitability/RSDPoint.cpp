/*
 * Copies a series of %RSD points through AssignClones and carries title and peak name along;
 * assigning a series to itself changes nothing.
 */
#include "report/plots/suitability/RSDPoint.h"

IMPLEMENT_DYNAMIC(RSDPoint, CObject)
IMPLEMENT_DYNAMIC(RSDPoints, MObArray)
IMPLEMENT_DYNAMIC(RSDPointArys, MObArray)

RSDPoints::RSDPoints(const RSDPoints& other) : MObArray(1), title(other.title), peakName(other.peakName) {
    AssignClones<RSDPoint>(other);
}

RSDPoints& RSDPoints::operator=(const RSDPoints& other) {
    if (this != &other) {
        AssignClones<RSDPoint>(other);
        title = other.title;
        peakName = other.peakName;
    }
    return *this;
}
