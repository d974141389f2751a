/*
 * Picks the 3-D chromatograms out of the report's ids and answers the questions the Extract3DGrp
 * template asks for each extraction entry. Chromatogram ids are used directly and result ids
 * through Result::GetChromId; for other classes the id functions give nothing. Types are read from
 * the ids, so no chromatogram is fetched here; that is left to ForEachChrom.
 */
#include "report/spectra/Extract3DGrp.h"
#include "platform/framework/types/Missing.h"

#include "platform/datamodel/storage/SqlHelper.h"
#include "report/engine/RgAssist.h"

#include <climits>
#include <set>

namespace zvr::extract {

namespace {

bool Is3D(UINT chrom) {
    const int type = ChromDB::TypeFromId(chrom);
    return type == ChromDB::TypePDA || type == ChromDB::TypeMS;
}

} // namespace

void CollectChroms(RptGrp& group, Ids& chroms, Ids& results) {
    RgAssist* assist = group.Assist();
    if (!assist)
        return;
    assist->PeekAndPump();
    const int cls = assist->m_dbClass;
    if (cls != DbChromatogram && cls != DbResult)
        return;
    Ids ordered;
    group.OrderIds(assist->m_ids, cls, ordered);
    std::set<UINT> taken;
    for (int i = 0; i < ordered.GetSize() && assist->OkToContinue(); ++i) {
        const UINT chrom = cls == DbChromatogram ? ordered[i] : Result::GetChromId(ordered[i]);
        // Several results can share a chromatogram, and the first in order wins: results 11 and 12
        // of chromatogram 5 leave 5 in `chroms` and 11 in `results`. Both lists grow together,
        // because ForEachChrom pairs them by position.
        if (chrom == 0 || taken.count(chrom) || !Is3D(chrom))
            continue;
        taken.insert(chrom);
        chroms.Add(chrom);
        if (cls == DbResult)
            results.Add(ordered[i]);
    }
}

// Unlike CollectChroms, this keeps every matching reported id, so two results of one chromatogram
// both count as having data.
Ids IdsWithData(RgAssist& assist, bool pda, bool ms) {
    Ids taken;
    const int cls = assist.m_dbClass;
    if (cls != DbChromatogram && cls != DbResult)
        return taken;
    for (int i = 0; i < assist.m_ids.GetSize(); ++i) {
        const UINT id = assist.m_ids[i];
        const int type = ChromDB::TypeFromId(cls == DbChromatogram ? id : Result::GetChromId(id));
        if ((pda && type == ChromDB::TypePDA) || (ms && type == ChromDB::TypeMS))
            taken.Add(id);
    }
    return taken;
}

UINT LeftOutMessage(bool pda, bool ms, bool chromatogram) {
    // Results, then chromatograms: of the diode array alone, of mass spectra alone, of either.
    static constexpr UINT kMessages[2][3] = {{16691, 16668, 16666}, {16670, 16672, 16674}};
    // The third column serves both types and also neither; mass spectra alone with a chromatogram
    // give row 1, column 1, which is 16672.
    return kMessages[chromatogram ? 1 : 0][pda && !ms ? 0 : ms && !pda ? 1 : 2];
}

bool TakesSpectraOf(const SpectExtracts& entries, int type) {
    for (int e = 0; e < entries.GetSize(); ++e)
        if (entries.GetAt(e)->m_time != kMissing && entries.GetAt(e)->UseWith(type))
            return true;
    return false;
}

int PeakAt(const Result* result, double time) {
    if (!result)
        return INT_MIN;
    const Peak* peak = result->m_peaks.TimeInPeak(time, nullptr);
    int index = 0;
    // TimeInPeak gives the peak itself, so its position has to be looked up in the same list.
    if (!peak || !result->m_peaks.FindElement(peak, index))
        return INT_MIN;
    return index;
}

bool OnTimeAxis(const Chrom3D& chrom, double time) {
    const Data1D* axis = chrom.TimeAxis();
    return axis && axis->ValidValue(time);
}

double ExtractionTime(const Chrom3D& chrom, const SpectExtract& entry) {
    // Only mass-spectral data is shifted: time 2.5 with offset 0.1 gives 2.6 there and 2.5 on
    // diode-array data.
    if (chrom.Type() == ChromDB::TypeMS && entry.m_offset != kMissing)
        return entry.m_time + entry.m_offset;
    return entry.m_time;
}

} // namespace zvr::extract
