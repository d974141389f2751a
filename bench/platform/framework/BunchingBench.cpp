// Reducing a 10,000,000-point chromatogram to 2,000 points for drawing, against a plain
// min/max scan over the same doubles. The reduction must stay within 3 times the scan.
#include "platform/framework/curves/Itr2DBunching.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Two benchmarks time the reduction and the scan on their own; a third runs them back to back and
// turns the limit of 3 into a benchmark error. All three fetch the same curve before their loop
// starts, so building it stays out of the figures. Bunch and Scan each return a value taken from
// their result, which DoNotOptimize keeps the compiler from discarding.
constexpr int kPoints = 10'000'000;
constexpr int kDrawn = 2000;

// Peaks on a drifting baseline with noise, sampled every 0.1 s.
const Itr2D& Chromatogram() {
    static const Itr2D curve = [] {
        std::vector<double> y(kPoints);
        uint64_t state = 12345;
        for (int i = 0; i < kPoints; ++i) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            // The shift leaves 24 bits, so the quotient lies in [0, 1) and the noise in [-0.5,
            // 0.5). The fixed seed gives the same curve on every run.
            const double noise = static_cast<double>(state >> 40) / static_cast<double>(1 << 24) - 0.5;
            const double t = i * 0.1;
            // Peaks stand at t = 2,500, 7,500 and so on; t ends at 999,999.9, which makes 200 of
            // them.
            const double peak = 1000.0 * std::exp(-std::pow(std::fmod(t, 5000.0) - 2500.0, 2) / 2000.0);
            y[i] = 0.001 * t + peak + noise;
        }
        return Itr2D(new Data1DLinear(0.0, 0.1, kPoints), std::move(y));
    }();
    return curve;
}

double Bunch(const Itr2D& curve) {
    const Itr2DBunching bunched(&curve, curve.XAt(0), curve.XAt(curve.Count() - 1), kDrawn);
    return bunched.YAt(bunched.Count() / 2);
}

double Scan(const Itr2D& curve) {
    return curve.YData().Visit([&](const auto* y) {
        double lo = y[0];
        double hi = y[0];
        for (int i = 1; i < curve.Count(); ++i) {
            // The lambda accepts a pointer to any numeric type; naming double lets min and max
            // compile when the elements are not doubles.
            lo = std::min<double>(lo, y[i]);
            hi = std::max<double>(hi, y[i]);
        }
        return hi - lo;
    });
}

void BM_Bunching(benchmark::State& state) {
    const Itr2D& curve = Chromatogram();
    for (auto _ : state)
        benchmark::DoNotOptimize(Bunch(curve));
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_Bunching)->Unit(benchmark::kMillisecond);

void BM_MinMaxScan(benchmark::State& state) {
    const Itr2D& curve = Chromatogram();
    for (auto _ : state)
        benchmark::DoNotOptimize(Scan(curve));
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_MinMaxScan)->Unit(benchmark::kMillisecond);

// Both in turn within each iteration; fails when the reduction takes more than 3 scans.
void BM_BunchingAgainstScan(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const Itr2D& curve = Chromatogram();
    double bunching = 0.0;
    double scanning = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(Bunch(curve));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(Scan(curve));
        const auto t2 = Clock::now();
        bunching += std::chrono::duration<double, std::milli>(t1 - t0).count();
        scanning += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["bunching_ms"] = bunching / n;
    state.counters["scan_ms"] = scanning / n;
    // Both sums cover the same iterations, so this is also the ratio of the means: 30 ms against
    // 12 ms gives 2.5 and passes, 40 ms gives 3.33 and fails.
    state.counters["ratio"] = bunching / scanning;
    if (bunching > 3.0 * scanning)
        state.SkipWithError("bunching took more than 3 times the min/max scan");
}
BENCHMARK(BM_BunchingAgainstScan)->Unit(benchmark::kMillisecond);

} // namespace
