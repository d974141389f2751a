// Extract3DGrp: what the extract table and the extracted plot share: the 3-D chromatograms
// (photodiode-array type 3, mass-spectral type 4) of the run's chromatogram or result ids,
// each fetched with its result once per loading, the peak that holds a time, and the spectrum
// an extraction entry takes.
#pragma once

#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/signals/Chrom3D.h"
#include "platform/datamodel/signals/SpectExtract.h"
#include "platform/datamodel/signals/Spectrum.h"
#include "platform/framework/types/Ids.h"
#include "platform/framework/types/Missing.h"
#include "report/engine/RgAssist.h"
#include "report/engine/RptGrp.h"

#include <memory>

namespace zvr::extract {

// The chromatograms of type 3 or 4 among the ordered ids of `group`'s context, each once; with
// result ids, the result of each at the same position in `results`.
void CollectChroms(RptGrp& group, Ids& chroms, Ids& results);
// The reported ids (results or chromatograms) whose run holds 3-D data of a type taken: diode-array
// data with `pda`, mass spectra with `ms`.
Ids IdsWithData(RgAssist& assist, bool pda, bool ms);
// The message that a result (or with `chromatogram` a chromatogram) holds no 3-D data of the types
// taken.
UINT LeftOutMessage(bool pda, bool ms, bool chromatogram);
// Whether an entry takes spectra of a run of `type` (3 diode array, 4 mass spectra): one with a time.
bool TakesSpectraOf(const SpectExtracts& entries, int type);
// The position in the result's peak list of the first peak whose span holds `time`;
// INT_MIN without a result or such a peak.
int PeakAt(const Result* result, double time);
// Whether `time` lies on the chromatogram's time axis (false without 3-D data).
bool OnTimeAxis(const Chrom3D& chrom, double time);
// The time an entry takes its spectrum at: its time, plus its offset on mass-spectral data.
double ExtractionTime(const Chrom3D& chrom, const SpectExtract& entry);

} // namespace zvr::extract

template <class Base> class Extract3DGrp : public Base {
public:
    using Base::Base;

    // The 3-D chromatograms reported on, and with result ids their results. Stops when the
    // user cancels.
    void GetChromIDs(Ids& chroms, Ids& results) { zvr::extract::CollectChroms(*this, chroms, results); }
    // The position index of the peak of `result` whose span holds `time`; INT_MIN when none.
    int FindPeak(Result* result, double time) {
        Pump();
        return zvr::extract::PeakAt(result, time);
    }
    // The entry's switch for the chromatogram's type (3 diode array, 4 mass spectra), else 0.
    template <class Entry> int UseChrom(Chrom3D* chrom, Entry* extract) {
        Pump();
        return chrom && extract ? extract->UseWith(chrom->Type()) : 0;
    }

protected:
    // Once per loading, with an id list: `perChrom(chrom, result)` for each chromatogram
    // reported on (ForEachChrom). The design preview resets the group; an explicit object
    // loads nothing.
    template <class F> void LoadFromIds(F&& perChrom) {
        if (!this->m_assist || m_loaded)
            return;
        switch (this->GetDataType()) {
        case RptGrp::ExplicitObject: return;
        case RptGrp::NoData: this->ResetData(); return;
        case RptGrp::IdList: break;
        }
        m_loaded = true;
        Ids chroms, results;
        GetChromIDs(chroms, results);
        ForEachChrom(chroms, results, perChrom);
    }
    // Loading runs again after a reset.
    void ForgetLoaded() { m_loaded = false; }
    // Logs each reported run that holds no 3-D data of the types the group takes (`pda`, `ms`), so
    // that a report without it never passes for complete.
    void LogNotExtracted(bool pda, bool ms) {
        if (!this->m_assist)
            return;
        this->LogNotOfKind(zvr::extract::IdsWithData(*this->m_assist, pda, ms),
                           zvr::extract::LeftOutMessage(pda, ms, false),
                           zvr::extract::LeftOutMessage(pda, ms, true));
    }

    // The spectrum an entry takes of the data, at ExtractionTime (in `time`); null when the
    // entry has no time, is not for the chromatogram's type, or its time is off the run.
    Spectrum* MakeSpectrum(Chrom3D& chrom, Result* result, SpectExtract& entry, double& time) {
        if (entry.m_time == kMissing || !UseChrom(&chrom, &entry))
            return nullptr;
        time = zvr::extract::ExtractionTime(chrom, entry);
        if (!zvr::extract::OnTimeAxis(chrom, time))
            return nullptr;
        return Spectrum::Make(&chrom, result, time, FindPeak(result, time), entry.m_param, entry.m_smoothNum,
                              entry.m_derivLevel, entry.m_a, entry.m_b, entry.m_c);
    }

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

private:
    void Pump() {
        if (this->m_assist)
            this->m_assist->PeekAndPump();
    }

    bool m_loaded = false; // set once loading has run, whether or not it made anything
};
