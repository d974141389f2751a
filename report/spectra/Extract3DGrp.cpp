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
        if (chrom == 0 || taken.count(chrom) || !Is3D(chrom))
            continue;
        taken.insert(chrom);
        chroms.Add(chrom);
        if (cls == DbResult)
            results.Add(ordered[i]);
    }
}

int PeakAt(const Result* result, double time) {
    if (!result)
        return INT_MIN;
    const Peak* peak = result->m_peaks.TimeInPeak(time, nullptr);
    int index = 0;
    if (!peak || !result->m_peaks.FindElement(peak, index))
        return INT_MIN;
    return index;
}

bool OnTimeAxis(const Chrom3D& chrom, double time) {
    const Data1D* axis = chrom.TimeAxis();
    return axis && axis->ValidValue(time);
}

double ExtractionTime(const Chrom3D& chrom, const SpectExtract& entry) {
    if (chrom.Type() == ChromDB::TypeMS && entry.m_offset != kMissing)
        return entry.m_time + entry.m_offset;
    return entry.m_time;
}

} // namespace zvr::extract
