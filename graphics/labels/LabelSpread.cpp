#include "graphics/labels/LabelSpread.h"

#include <algorithm>
#include <numeric>

namespace {

// Labels next to each other along the line, packed; `shift` sums what each wants its edge to be
// minus its offset in the pack, so that the pack stands at their mean.
struct Pack {
    size_t first = 0, count = 0;
    long long length = 0, shift = 0;
    long long Start() const { return shift / static_cast<long long>(count); }
};

} // namespace

std::vector<int> SpreadLabels(std::span<const LabelSpan> labels, int lo, int hi, int gap) {
    std::vector<size_t> order(labels.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return labels[a].start < labels[b].start; });

    // Each label joins the pack before it while they would overlap; packs that then overlap merge.
    std::vector<Pack> packs;
    for (size_t k = 0; k < order.size(); ++k) {
        const LabelSpan& label = labels[order[k]];
        Pack next{k, 1, label.length, label.start};
        while (!packs.empty() && packs.back().Start() + packs.back().length + gap > next.Start()) {
            Pack& last = packs.back();
            const long long offset = last.length + gap;
            next = {last.first, last.count + next.count, offset + next.length,
                    last.shift + next.shift - offset * static_cast<long long>(next.count)};
            packs.pop_back();
        }
        packs.push_back(next);
    }

    std::vector<long long> edge(order.size());
    for (const Pack& pack : packs) {
        long long at = pack.Start();
        for (size_t k = pack.first; k < pack.first + pack.count; ++k) {
            edge[k] = at;
            at += labels[order[k]].length + gap;
        }
    }
    // Inside the range: pulled back from its far end, then pushed off its near end.
    for (size_t k = order.size(); k-- > 0;) {
        const long long limit = k + 1 < order.size() ? edge[k + 1] - gap : hi;
        edge[k] = std::min(edge[k], limit - labels[order[k]].length);
    }
    for (size_t k = 0; k < order.size(); ++k) {
        const long long limit = k > 0 ? edge[k - 1] + labels[order[k - 1]].length + gap : lo;
        edge[k] = std::max(edge[k], limit);
    }
    std::vector<int> out(labels.size());
    for (size_t k = 0; k < order.size(); ++k)
        out[order[k]] = static_cast<int>(edge[k]);
    return out;
}
