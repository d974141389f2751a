/*
 * Makes synthetic chromatograms and integrates them. RandomPeaks draws peak shapes,
 * MakeChromatogram adds them to a noisy baseline, and Integrate takes each peak's limits from the
 * same shapes instead of searching the signal for peaks. The random values come from the
 * DemoRandom passed in, whose state moves on with each draw, so adding, dropping or reordering a
 * draw changes what is drawn after it.
 */
#include "host/demo/DemoSignal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zvr::demo {

uint64_t DemoRandom::Next() {
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double DemoRandom::Uniform() {
    return static_cast<double>(Next() >> 11) * 0x1.0p-53;
}

double DemoRandom::Uniform(double lo, double hi) {
    return lo + (hi - lo) * Uniform();
}

int DemoRandom::Int(int lo, int hi) {
    return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1));
}

// Box-Muller: two uniform draws make one normal value and the second value the method could give
// is dropped, so a call moves the state by exactly two steps.
double DemoRandom::Normal() {
    const double u = 1.0 - Uniform(); // (0, 1]
    const double v = Uniform();
    return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * std::numbers::pi * v);
}

namespace {

// exp(z * z) * erfc(z) for z >= 0 without overflow.
double Erfcx(double z) {
    // exp(z * z) overflows a double near z = 26.6, so from 25 on the first terms of the asymptotic
    // series take over.
    if (z < 25.0) {
        return std::exp(z * z) * std::erfc(z);
    }
    const double z2 = z * z;
    return (1.0 - 0.5 / z2 + 0.75 / (z2 * z2)) / (z * std::sqrt(std::numbers::pi));
}

} // namespace

double Emg(double t, double mu, double sigma, double tau) {
    const double d = t - mu;
    // z falls below zero once d exceeds sigma * sigma / tau. From there on the exponent of the
    // plain form is negative; earlier it could overflow, so the form scaled by Erfcx is used. Both
    // are the same function. sigma and tau must be above zero.
    const double z = (sigma / tau - d / sigma) / std::numbers::sqrt2;
    if (z < 0.0) {
        return 0.5 / tau * std::exp(sigma * sigma / (2.0 * tau * tau) - d / tau) * std::erfc(z);
    }
    return 0.5 / tau * std::exp(-d * d / (2.0 * sigma * sigma)) * Erfcx(z);
}

double Baseline::At(double t) const {
    return offset + slope * t + wave * std::sin(2.0 * std::numbers::pi * t / period);
}

namespace {

// The span outside which a peak's shape is negligible.
double SpanStart(const PeakShape& p) {
    return p.mu - 5.0 * p.sigma;
}
double SpanEnd(const PeakShape& p) {
    return p.mu + 5.0 * p.sigma + 8.0 * p.tau;
}

} // namespace

Signal MakeChromatogram(const std::vector<PeakShape>& peaks, const Baseline& base, double start, double end,
                        size_t points, DemoRandom& rng) {
    Signal s;
    s.start = start;
    // The samples span points - 1 intervals, so the last one falls on end: 1201 points over 10
    // minutes give 120 per minute.
    s.rate = static_cast<double>(points - 1) / (end - start);
    s.y.resize(points);
    std::vector<double> y(points);
    for (size_t i = 0; i < points; ++i) {
        y[i] = base.At(s.X(i)) + base.noise * rng.Normal();
    }
    for (const PeakShape& p : peaks) {
        const double from = std::max(0.0, (SpanStart(p) - start) * s.rate);
        const double to = std::min(static_cast<double>(points - 1), (SpanEnd(p) - start) * s.rate);
        for (auto i = static_cast<size_t>(from); i <= static_cast<size_t>(std::max(0.0, to)); ++i) {
            y[i] += p.area * Emg(s.X(i), p.mu, p.sigma, p.tau);
        }
    }
    std::transform(y.begin(), y.end(), s.y.begin(), [](double v) { return static_cast<float>(v); });
    return s;
}

namespace {

size_t IndexOf(const Signal& s, double t) {
    const double i = std::round((t - s.start) * s.rate);
    return static_cast<size_t>(std::clamp(i, 0.0, static_cast<double>(s.y.size() - 1)));
}

// Index of the least value between two indices (the valley of two peaks).
size_t Valley(const Signal& s, size_t a, size_t b) {
    return static_cast<size_t>(
        std::min_element(s.y.begin() + static_cast<long>(a), s.y.begin() + static_cast<long>(b) + 1) -
        s.y.begin());
}

void Measure(const Signal& s, size_t a, size_t b, IntegratedPeak& p) {
    p.startTime = s.X(a);
    p.endTime = s.X(b);
    p.startY = s.y[a];
    p.endY = s.y[b];
    const double slope = b > a ? (p.endY - p.startY) / static_cast<double>(b - a) : 0.0;
    double area = 0.0;
    size_t apex = a;
    double best = -1e300;
    for (size_t i = a; i <= b; ++i) {
        const double above = s.y[i] - (p.startY + slope * static_cast<double>(i - a));
        if (i > a) {
            const double prev = s.y[i - 1] - (p.startY + slope * static_cast<double>(i - 1 - a));
            area += 0.5 * (above + prev);
        }
        if (above > best) {
            best = above;
            apex = i;
        }
    }
    // The sum is in sample steps: dividing by the rate gives minutes and 60 turns them into
    // seconds, so a sum of 240 at 120 points per minute is 120.
    p.area = area * 60.0 / s.rate;
    p.height = best;
    p.apexTime = s.X(apex);
    p.retTime = p.apexTime;
}

} // namespace

std::vector<IntegratedPeak> Integrate(const Signal& signal, const std::vector<PeakShape>& peaks) {
    std::vector<IntegratedPeak> out(peaks.size());
    std::vector<size_t> from(peaks.size()), to(peaks.size());
    for (size_t k = 0; k < peaks.size(); ++k) {
        from[k] = IndexOf(signal, SpanStart(peaks[k]));
        to[k] = IndexOf(signal, SpanEnd(peaks[k]));
        out[k].name = peaks[k].name;
    }
    for (size_t k = 1; k < peaks.size(); ++k) {
        const size_t apexBefore = IndexOf(signal, peaks[k - 1].mu);
        const size_t apexHere = IndexOf(signal, peaks[k].mu);
        // Only neighbours in the list are compared, so the peaks must come ordered by time. Two
        // peaks whose centres fall on the same sample have no valley and keep their spans.
        if (from[k] < to[k - 1] && apexBefore < apexHere) {
            const size_t v = Valley(signal, apexBefore, apexHere);
            to[k - 1] = v;
            from[k] = v;
            out[k - 1].baselineCode[1] = 'V';
            out[k].baselineCode[0] = 'V';
        }
    }
    for (size_t k = 1; k < peaks.size(); ++k) {
        // Runs after the valleys are set, since a rider starts at its valley. The parent takes
        // over the rider's end and end code: "BV" followed by "VB" becomes "BB". A rider behind a
        // peak that is itself skimmed stays an ordinary neighbour.
        if (peaks[k].rider && out[k].baselineCode[0] == 'V' && out[k - 1].skimParent < 0) {
            out[k].skimParent = static_cast<int>(k - 1);
            to[k - 1] = to[k];
            out[k - 1].baselineCode[1] = out[k].baselineCode[1];
        }
    }
    for (size_t k = 0; k < peaks.size(); ++k) {
        Measure(signal, from[k], std::max(from[k], to[k]), out[k]);
    }
    double total = 0.0;
    for (const IntegratedPeak& p : out) {
        if (p.skimParent >= 0) {
            // The parent was measured across both peaks, so a parent of 100 with a rider of 10
            // keeps 90. The total is summed only afterwards, or the rider would count twice.
            out[static_cast<size_t>(p.skimParent)].area -= p.area;
        }
    }
    for (const IntegratedPeak& p : out) {
        total += p.area;
    }
    for (IntegratedPeak& p : out) {
        p.pctArea = total > 0.0 ? 100.0 * p.area / total : 0.0;
    }
    return out;
}

namespace {

const char* const kCompounds[kCompoundCount] = {
    "Uracil",       "Caffeine",      "Phenol",        "Acetophenone", "Benzene",       "Toluene",
    "Ethylbenzene", "Naphthalene",   "Biphenyl",      "Anthracene",   "Propiophenone", "Butyrophenone",
    "Benzophenone", "Valerophenone", "Hexanophenone", "Pyrene"};

} // namespace

const char* CompoundName(int compound) {
    return kCompounds[compound];
}

int CompoundIndex(const std::string& name) {
    for (int i = 0; i < kCompoundCount; ++i) {
        if (name == kCompounds[i]) {
            return i;
        }
    }
    return -1;
}

std::vector<PeakShape> RandomPeaks(int count, double start, double end, DemoRandom& rng) {
    std::vector<PeakShape> peaks;
    const double span = end - start;
    const double step = 0.8 * span / count;
    double t = start + 0.08 * span;
    const int first = rng.Int(0, 15);
    for (int k = 0; k < count; ++k) {
        PeakShape p;
        t += step * rng.Uniform(0.45, 1.2);
        // The steps can add up to 0.96 of the span after the first 0.08, so late peaks are held at
        // 0.95 of it.
        p.mu = std::min(t, end - 0.05 * span);
        p.sigma = span * rng.Uniform(0.0015, 0.004);
        p.tau = p.sigma * rng.Uniform(0.2, 1.5);
        p.area = rng.Uniform(2.0, 60.0) * span / 10.0;
        // About one peak in five stays unnamed. The others take their place in the table from
        // first on, wrapping at its end: first 14 and k 3 give 17 % 16 = 1, Caffeine.
        p.name = rng.Uniform() < 0.8 ? kCompounds[(first + k) % kCompoundCount] : "";
        peaks.push_back(p);
    }
    std::sort(peaks.begin(), peaks.end(), [](const PeakShape& a, const PeakShape& b) { return a.mu < b.mu; });
    return peaks;
}

} // namespace zvr::demo
