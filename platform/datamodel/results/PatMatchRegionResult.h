// PatMatchRegionResult: one time region of a pattern match in which the sample leaves the
// pattern's limits: where it starts and ends, which limit it passes and how far.
// PatMatchRegionResults: the owning list of a match's regions, in time order.
#pragma once

#include "platform/framework/fields/FieldDefs.h"
#include "platform/framework/types/MObArray.h"
#include "platform/framework/types/Missing.h"
#include "platform/mfc/objects/CObject.h"
#include "platform/mfc/objects/CString.h"

class PatMatchRegionResult : public CObject {
    DECLARE_DYNCREATE(PatMatchRegionResult)
public:
    enum Limit { Lower = 0, Upper = 1 };
    enum Field : UINT { FieldRegion = 31910, FieldStart, FieldEnd, FieldLimit, FieldExtreme };

    PatMatchRegionResult() = default;

    // The columns of a table of regions: region number, start, end, the limit passed and
    // the extreme normalised response.
    static const FieldDefs& GetOutOfBoundsFieldDefs();

    int m_region = FieldDef::MissingLong; // from 1
    double m_start = kMissing;            // minutes
    double m_end = kMissing;              // minutes
    CString m_limit;                      // the limit's name, "Lower" or "Upper"
    double m_extreme = kMissing;
};

class PatMatchRegionResults : public MObArray {
public:
    PatMatchRegionResults() : MObArray(1, RUNTIME_CLASS(PatMatchRegionResult)) {}
    PatMatchRegionResults(const PatMatchRegionResults&) = delete;
    PatMatchRegionResults& operator=(const PatMatchRegionResults&) = delete;

    PatMatchRegionResult* GetAt(int i) const {
        return static_cast<PatMatchRegionResult*>(MObArray::GetAt(i));
    }

    // Reads the regions of sweep `sweepId` in time order; false when the query fails.
    bool FetchOfSweep(UINT sweepId);
};
