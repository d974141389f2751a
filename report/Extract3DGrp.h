// Extract3DGrp: what the extract table and the extracted plot share: the 3-D chromatograms
// (photodiode-array type 3, mass-spectral type 4) of the run's chromatogram or result ids,
// each fetched with its result, and the peak that holds a time.
#pragma once

#include "platform/datamodel/Chrom3D.h"
#include "platform/datamodel/Result.h"
#include "platform/framework/Ids.h"
#include "report/RgAssist.h"
#include "report/RptGrp.h"

#include <memory>

namespace zvr::extract {

// The chromatograms of type 3 or 4 among the ordered ids of `group`'s context, each once; with
// result ids, the result of each at the same position in `results`.
void CollectChroms(RptGrp& group, Ids& chroms, Ids& results);
// The position in the result's peak list of the first peak whose span holds `time`;
// INT_MIN without a result or such a peak.
int PeakAt(const Result* result, double time);
// Whether `time` lies on the chromatogram's time axis (false without 3-D data).
bool OnTimeAxis(const Chrom3D& chrom, double time);

} // namespace zvr::extract

template <class Base> class Extract3DGrp : public Base {
public:
    using Base::Base;

    // The 3-D chromatograms reported on, and with result ids their results. Stops when the
    // user cancels.
    void GetChromIDs(Ids& chroms, Ids& results) { zvr::extract::CollectChroms(*this, chroms, results); }
    // The position index of the peak of `result` whose span holds `time`; INT_MIN when none.
    int FindPeak(Result* result, double time) {
        if (this->m_assist)
            this->m_assist->PeekAndPump();
        return zvr::extract::PeakAt(result, time);
    }

protected:
    // For each chromatogram while the report goes on: `use(chrom, result)` with the 3-D data
    // and, when there are result ids, its result (null when it is missing). A missing
    // chromatogram or result is logged with the definition's and the report method's names;
    // a chromatogram of another type is passed over.
    template <class F> void ForEachChrom(const Ids& chroms, const Ids& results, F&& use) {
        for (int k = 0; k < chroms.GetSize() && this->m_assist->OkToContinue(); ++k) {
            const int type = ChromDB::TypeFromId(chroms[k]);
            if (type != ChromDB::TypePDA && type != ChromDB::TypeMS)
                continue;
            std::unique_ptr<ChromDB> fetched(ChromDB::FetchPoly(chroms[k]));
            auto* chrom = dynamic_cast<Chrom3D*>(fetched.get());
            if (!chrom) {
                this->LogFetchFailure(16663, chroms[k]);
                continue;
            }
            std::unique_ptr<Result> result;
            if (k < results.GetSize()) {
                result.reset(Result::FetchPoly(results[k]));
                if (!result)
                    this->LogFetchFailure(16630, results[k]);
            }
            use(*chrom, result.get());
        }
    }
};
