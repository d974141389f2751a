#include "report/engine/RunCurves.h"

#include "platform/datamodel/signals/Chrom2D.h"

RunCurves::RunCurves() = default;
RunCurves::~RunCurves() = default;

void RunCurves::Keep(const Chrom2D& chrom, int points) {
    // A run of 3-D data is more than its 2-D channel: it is read as what it is.
    if (chrom.GetRuntimeClass() != RUNTIME_CLASS(Chrom2D) || chrom.IsDamaged() || m_kept.count(chrom.m_id))
        return;
    auto copy = std::make_unique<Chrom2D>(chrom);
    copy->ReduceCurve(points);
    m_kept.emplace(chrom.m_id, std::move(copy));
}

Chrom2D* RunCurves::Take(UINT id) {
    const auto kept = m_kept.find(id);
    if (kept == m_kept.end())
        return nullptr;
    Chrom2D* chrom = kept->second.release();
    m_kept.erase(kept);
    return chrom;
}

void RunCurves::Clear() {
    m_kept.clear();
}
