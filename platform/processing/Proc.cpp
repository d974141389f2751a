/*
 * Picks slices out of a peak's distribution, by even spacing or by nearness to given molecular
 * weights, and fetches distributions that are still empty. The selections gather slice indexes in
 * a set, which sorts them and drops repeats, then copy those slices into a new list. They read the
 * peak's list as it stands, so RemakeDist has to come first where slices may not be loaded yet; an
 * empty distribution gives an empty list.
 */
#include "platform/processing/Proc.h"
#include "platform/framework/types/Missing.h"

#include "platform/datamodel/results/Dist.h"
#include "platform/datamodel/results/Peak.h"
#include "platform/datamodel/results/Result.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {

// A new list of copies of the peak's slices at `indexes` (ascending, each once).
Dists* Copies(const PeakGPC& peak, const std::set<int>& indexes) {
    auto* out = new Dists;
    for (int i : indexes)
        out->Add(new Dist(*peak.m_dists.GetAt(i)));
    return out;
}

Dists* Spread(const PeakGPC* peak, int n) {
    std::set<int> indexes;
    const int size = peak ? peak->m_dists.GetSize() : 0;
    n = std::max(n, 1);
    if (size > 0) {
        // One slice is handled apart, since n - 1 is the divisor below.
        if (n == 1 || size == 1)
            indexes.insert(0);
        // Three of 4 slices fall at 0, 1.5 and 3, rounded to indexes 0, 2 and 3. With n above size
        // the rounding repeats indexes, and each slice is taken once.
        for (int i = 0; n > 1 && i < n && size > 1; ++i)
            indexes.insert(static_cast<int>(std::lround(static_cast<double>(i) * (size - 1) / (n - 1))));
    }
    return peak ? Copies(*peak, indexes) : new Dists;
}

// The slices nearest in log molecular weight to each set value of `weights`.
Dists* Nearest(const PeakGPC* peak, const std::vector<double>& weights) {
    if (!peak)
        return new Dists;
    std::set<int> indexes;
    const Dists& slices = peak->m_dists;
    for (double mw : weights) {
        if (mw == kMissing || mw <= 0.0 || slices.GetSize() == 0)
            continue;
        const double logMw = std::log10(mw);
        int best = 0;
        // Only a strictly nearer slice replaces the best, so the earlier one wins a tie.
        for (int i = 1; i < slices.GetSize(); ++i)
            if (std::fabs(slices.GetAt(i)->m_logMw - logMw) < std::fabs(slices.GetAt(best)->m_logMw - logMw))
                best = i;
        indexes.insert(best);
    }
    return Copies(*peak, indexes);
}

} // namespace

int Proc::RemakeDist(Result* result) {
    if (!result)
        return 1;
    int failed = 0;
    for (int i = 0; i < result->m_peaks.GetSize(); ++i) {
        auto* peak = dynamic_cast<PeakGPC*>(result->m_peaks.GetAt(i));
        // Slices already held are not fetched again, and a failed fetch does not keep the later
        // peaks from theirs.
        if (peak && peak->m_distListCalc && peak->m_dists.GetSize() == 0 && !peak->FetchDists())
            failed = 1;
    }
    return failed;
}

Dists* Proc::Only100Slices(PeakGPC* peak, Result*, void*, void*, void*) {
    return Spread(peak, 100);
}

Dists* Proc::OnlyNSlices(int n, PeakGPC* peak, Result*, void*, void*, void*) {
    return Spread(peak, n);
}

Dists* Proc::OnlyMWMarkerSlices(PeakGPC* peak, Result*, void*, void*, void*) {
    // The peak is tested here too, because its markers are read before Nearest can check it.
    return Nearest(peak, peak ? std::vector<double>(peak->m_markers, peak->m_markers + PeakGPC::MarkerCount)
                              : std::vector<double>{});
}

Dists* Proc::OnlyMomentSlices(PeakGPC* peak, Result*, void*, void*, void*) {
    return Nearest(peak, peak ? std::vector<double>{peak->m_mn, peak->m_mw, peak->m_mz, peak->m_markers[3]}
                              : std::vector<double>{});
}
