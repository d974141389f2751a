// Signal generation of the demo database: a seeded random source, peak
// shapes, chromatograms on a drifting baseline and their integration.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zvr::demo {

// splitmix64: the same numbers for a seed on every platform and library.
class DemoRandom {
public:
    explicit DemoRandom(uint64_t seed) : m_state(seed) {}
    uint64_t Next();
    double Uniform();                     // [0, 1)
    double Uniform(double lo, double hi); // [lo, hi)
    int Int(int lo, int hi);              // [lo, hi]
    double Normal();                      // mean 0, deviation 1

private:
    uint64_t m_state;
};

// Exponentially modified Gaussian of unit area: centre mu, width sigma, tail tau.
double Emg(double t, double mu, double sigma, double tau);

struct PeakShape {
    double mu;    // minutes
    double sigma; // minutes
    double tau;   // minutes
    double area;  // signal units times minutes
    std::string name;
    bool rider = false; // rides on the tail of the peak before it
};

struct Baseline {
    double offset; // signal units
    double slope;  // per minute
    double wave;   // amplitude of a slow wave
    double period; // minutes
    double noise;  // deviation of the noise
    double At(double t) const;
};

// Evenly sampled signal: x(i) = start + i / rate.
struct Signal {
    double start = 0.0;
    double rate = 1.0; // points per minute
    std::vector<float> y;
    double X(size_t i) const { return start + static_cast<double>(i) / rate; }
};

Signal MakeChromatogram(const std::vector<PeakShape>& peaks, const Baseline& base, double start, double end,
                        size_t points, DemoRandom& rng);

// An integrated peak: its times, baseline ends and measures.
struct IntegratedPeak {
    std::string name;
    double retTime = 0.0, apexTime = 0.0, startTime = 0.0, endTime = 0.0;
    double startY = 0.0, endY = 0.0;
    double area = 0.0, height = 0.0, pctArea = 0.0;
    std::string baselineCode = "BB";
    int skimParent = -1; // index of the peak it is skimmed off, else -1
};

// Integrates the peaks over their shapes' spans; touching neighbours meet in
// the valley between them (codes "BV", "VV", "VB"). A rider touching the peak
// before it is skimmed off that peak: the parent's baseline runs under both, the
// rider's from the valley to its end on the curve, and the parent loses the
// rider's area. Areas in units times seconds.
std::vector<IntegratedPeak> Integrate(const Signal& signal, const std::vector<PeakShape>& peaks);

// The compounds of the demo's samples and spectral libraries, by number.
constexpr int kCompoundCount = 16;
const char* CompoundName(int compound);
// A compound's number, -1 for another name.
int CompoundIndex(const std::string& name);

// Random peaks spread over [start, end], ordered by time.
std::vector<PeakShape> RandomPeaks(int count, double start, double end, DemoRandom& rng);

} // namespace zvr::demo
