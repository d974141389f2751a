#include "report/engine/RunCurves.h"

#include "platform/datamodel/signals/Chrom2D.h"

#include <system_error>

namespace {

std::unique_ptr<Chrom2D> Reduced(std::unique_ptr<Chrom2D> chrom, int points) {
    chrom->ReduceCurve(points);
    return chrom;
}

} // namespace

RunCurves::RunCurves() = default;
RunCurves::~RunCurves() = default;

void RunCurves::Keep(const Chrom2D& chrom, int points) {
    // A run of 3-D data is more than its 2-D channel: it is read as what it is.
    if (chrom.GetRuntimeClass() != RUNTIME_CLASS(Chrom2D) || chrom.IsDamaged() || m_kept.count(chrom.m_id))
        return;
    const auto reduce = [&](std::launch where) {
        return std::async(where, Reduced, std::make_unique<Chrom2D>(chrom), points);
    };
    std::future<std::unique_ptr<Chrom2D>> reduced;
    try {
        reduced = reduce(std::launch::async);
    } catch (const std::system_error&) { // no thread to be had: reduced here and now
        reduced = reduce(std::launch::deferred);
        reduced.wait();
    }
    m_kept.emplace(chrom.m_id, std::move(reduced));
}

Chrom2D* RunCurves::Take(UINT id) {
    const auto kept = m_kept.find(id);
    if (kept == m_kept.end())
        return nullptr;
    Chrom2D* chrom = kept->second.get().release();
    m_kept.erase(kept);
    return chrom;
}

void RunCurves::Clear() {
    m_kept.clear(); // waits for the reductions under way
}
