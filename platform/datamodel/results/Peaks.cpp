/*
 * Finds the peaks over a time one after another: passing the last hit back as `after` continues
 * the search behind it, and a peak missing its start or end is passed over.
 */
#include "platform/datamodel/results/Peaks.h"
#include "platform/framework/types/Missing.h"

IMPLEMENT_DYNCREATE(Peaks, MObArray)

Peak* Peaks::TimeInPeak(double x, const Peak* after) const {
    int first = 0;
    if (after && FindElement(after, first)) {
        ++first;
    }
    for (int i = first; i < GetSize(); ++i) {
        Peak* p = GetAt(i);
        if (p->m_startTime != kMissing && p->m_endTime != kMissing && p->m_startTime <= x &&
            x <= p->m_endTime) {
            return p;
        }
    }
    return nullptr;
}
