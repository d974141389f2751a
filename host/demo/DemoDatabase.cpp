/*
 * Fills a new database with synthetic chromatography data: spectral libraries, projects, methods,
 * sample sets, runs, peaks, calibration curves, 3-D grids and polymer distributions.
 * DemoBuilder::Build sets the order, in which rows that others refer to come first and the
 * statements that mark faults or derive lists from stored runs come last. Each sample set follows
 * one path: peak shapes are drawn, Acquire turns them into a signal with its chromatogram and
 * result rows, and StorePeaks writes the integrated peaks and keeps their ids for the rows that
 * hang on them. One random stream, one clock and one spectrum counter are shared throughout, so an
 * added or moved random draw changes the data made after it.
 */
#include "host/demo/DemoDatabase.h"

#include "host/demo/DemoCalibration.h"
#include "host/demo/DemoSignal.h"
#include "host/demo/DemoWriter.h"
#include "platform/framework/types/Missing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace zvr::demo {

namespace {

// The library spectra are stored with this date and LibraryHits writes the same one as spec_dated,
// so a hit names its spectrum by matching id and date. Both uses have to change together.
const char kLibraryDate[] = "2025-11-03 09:00:00";

// The demo's peak shapes are sized for a detector in millivolts; a diode array reads absorbance,
// where the same shapes give peaks of some tenths of an absorbance unit.
constexpr double kAbsorbancePerMillivolt = 1e-3;

// The unit of a channel by its chromatogram type: mass spectra count ions, diode arrays read
// absorbance, the other detectors millivolts.
const char* UnitsOf(int chromType) {
    return chromType == 4 ? "counts" : chromType == 3 ? "AU" : "mV";
}

// A compound's UV absorbance at a wavelength: two or three bands fixed by the compound.
double UvAbsorbance(int compound, double nm) {
    // A negative index means a peak with no library compound. It borrows the bands of index 7, so
    // that it still absorbs and shows up in the diode array data.
    const int c = compound < 0 ? 7 : compound;
    // Band centres move with the index: compound 0 has them at 205 and 240 nm, compound 4 at 217
    // and 260 nm. The second band also strengthens, from 0.3 to 0.46 between those two.
    double a = std::exp(-0.5 * std::pow((nm - (205.0 + 3.0 * c)) / 12.0, 2.0));
    a += 0.3 + 0.04 * c > 0.0
             ? (0.3 + 0.04 * c) * std::exp(-0.5 * std::pow((nm - (240.0 + 5.0 * c)) / 15.0, 2.0))
             : 0.0;
    // Compounds 0, 3, 6 and so on get a third band from 300 nm upwards, which sets their spectra
    // apart from their neighbours'.
    if (c % 3 == 0) {
        a += 0.2 * std::exp(-0.5 * std::pow((nm - (300.0 + 2.0 * c)) / 10.0, 2.0));
    }
    return a;
}

// A compound's mass spectrum: molecular ion and fragments, relative intensities.
struct MassLine {
    int mass;
    double intensity;
};

// Builds the lines by arithmetic on the index alone, without a random draw, so the library and the
// LC/MS runs get the same spectrum for a compound as long as the mass limit does not cut in.
std::vector<MassLine> MassSpectrum(int compound, int highMass) {
    const int c = compound < 0 ? 5 : compound;
    // For compound 3 this is 110 + 39 + 21 % 11 = 159. The cap of highMass - 5 keeps the molecular
    // ion and the line one above it within the mass axis that MsSet uses.
    const int molecular = std::min(highMass - 5, 110 + 13 * c + (c * 7) % 11);
    std::vector<MassLine> lines{{molecular, 0.6}, {molecular + 1, 0.06 + 0.01 * (c % 4)}};
    const int fragments = 4 + c % 4;
    for (int k = 1; k <= fragments; ++k) {
        // Compound 3 loses 15 + 3 = 18 for its first fragment, giving 141, and 30 + 6 = 36 for its
        // second, giving 123.
        const int mass = molecular - (15 * k + (c * k) % 13);
        // Mass 100 is the first column of the grid in MsSet, which subtracts it to get an index; a
        // lighter line would make that index negative.
        if (mass >= 100) {
            // The second fragment is the strongest line at 1.0, as the others reach at most 0.55
            // and the molecular ion has 0.6. Where that fragment falls below mass 100, as for
            // compound 0, the molecular ion is the strongest.
            lines.push_back({mass, k == 2 ? 1.0 : 0.15 + 0.1 * ((c + k) % 5)});
        }
    }
    // Library relies on this order: it takes the last line as the one just above the molecular ion
    // to work out the molecular weight.
    std::sort(lines.begin(), lines.end(),
              [](const MassLine& a, const MassLine& b) { return a.mass < b.mass; });
    return lines;
}

// Sizes and positions are size_t, while the statements take their integers as int64_t.
int64_t I(size_t v) {
    return static_cast<int64_t>(v);
}

// Makes the whole content of the demo through one writer, which it holds by reference and which
// must outlive it. Small mode cuts the numbers of runs, points and levels. It also draws fewer
// random numbers, so its data are not a subset of the full demo's for the same seed.
class DemoBuilder {
public:
    DemoBuilder(DemoWriter& writer, const DemoOptions& options)
        : m_w(writer), m_rng(options.seed), m_small(options.small) {}

    void Build();

private:
    // What one injection produced, in step by index: code below pairs peaks[k] with shapes[k] and
    // with peakIds[k], and so counts on Integrate giving the peaks in the order of the shapes.
    struct Run {
        int64_t chromId = 0;
        int64_t resultId = 0;
        Signal signal;
        std::vector<PeakShape> shapes;
        std::vector<IntegratedPeak> peaks;
        // Empty until StorePeaks has run; code that adds rows for a peak has to come after it.
        std::vector<int64_t> peakIds;
    };

    std::string NextDate();
    // The full demo draws between 5000 and 60000 points for each run in steps of 1000. The small
    // one returns a fixed 5000 without touching the random stream.
    size_t Points() { return m_small ? 5000 : static_cast<size_t>(m_rng.Int(5, 60)) * 1000; }
    int64_t Project(const std::string& name, std::initializer_list<int> options);
    int64_t Method(int64_t project, const std::string& name, int type);
    int64_t InstrumentMethod(int64_t project, const std::string& name, bool gradient);
    int64_t SampleSet(int64_t project, const std::string& name, int64_t setMethod);
    int64_t Vial(int64_t set, int number, const std::string& sample, int type, double amount,
                 const std::string& level);
    int64_t Injection(int64_t vial, int number, int64_t instMeth, double runTime);
    int64_t Chromatogram(int64_t injection, const std::string& name, int type, const Signal& s, double end,
                         const std::string& units);
    int64_t Result(int64_t chrom, int type, const std::string& name);
    Run Acquire(int64_t injection, const std::string& name, int chromType, int resultType,
                const std::vector<PeakShape>& shapes, double runTime, const Baseline& base, size_t points);
    void StorePeaks(Run& run, const std::vector<int>& baseMasses = {});
    // A peak the method expects that was not found: a name and time, not integrated.
    void MissingPeak(const Run& run, const std::string& name, double time);
    void MarkFaults();
    // Injection error logs, the systems' instruments, the vials' lists and the project's
    // custom fields, from the runs made before.
    void LogsSystemsVialListsAndCustomFields(int64_t project);
    std::vector<PeakShape> Scaled(const std::vector<PeakShape>& shapes, double factor);
    Baseline RandomBaseline(double level);

    void Library();
    void AssaySet(int64_t project, int64_t instMeth, int64_t setMethod);
    void SuitabilitySet(int64_t project, int64_t instMeth, int64_t setMethod);
    void DissolutionSet(int64_t project, int64_t instMeth, int64_t setMethod);
    void PdaSet(int64_t project, int64_t instMeth, int64_t setMethod);
    void MsSet(int64_t project, int64_t instMeth, int64_t setMethod);
    void GpcSet(int64_t project, int64_t instMeth, int64_t setMethod);
    void Sweep(const Run& sample, const Run& reference);
    void LibraryHits(int64_t peakId, const std::string& name, int libType);
    int64_t LcCurve(int64_t project, int64_t result, const std::string& compound,
                    const std::vector<CalPoint>& points);

    DemoWriter& m_w;
    DemoRandom m_rng;
    bool m_small;
    // Minutes on the demo's clock, counted from midnight of 5 January 2026.
    int m_minutes = 0;
    // Id of the next row in the spectrum table. PdaSet and MsSet both take from it, so that their
    // spectra do not collide.
    int64_t m_nextSpectrum = 1;
};

// Each call moves the clock on by 17 minutes, so rows are dated in the order they are made. The
// first call gives 00:17 on the 5th; the 85th reaches 1445 minutes and gives 00:05 on the 6th.
std::string DemoBuilder::NextDate() {
    m_minutes += 17;
    const int day = 5 + m_minutes / (24 * 60);
    const int minute = m_minutes % (24 * 60);
    char text[32];
    // The day is held at 31 so that the text remains a valid January date however many rows ask
    // for one.
    std::snprintf(text, sizeof text, "2026-01-%02d %02d:%02d:00", std::min(day, 31), minute / 60,
                  minute % 60);
    return text;
}

int64_t DemoBuilder::Project(const std::string& name, std::initializer_list<int> options) {
    const int64_t id = m_w.Insert("INSERT INTO project (name, description, created) VALUES (?, ?, ?)",
                                  {name, "Demonstration data", NextDate()});
    for (int option : options) {
        m_w.Run("INSERT INTO project_option (project_id, option_no) VALUES (?, ?)", {id, int64_t{option}});
    }
    return id;
}

// Build and InstrumentMethod use type 1 for instrument methods, 2 for processing and 5 for sample
// set methods. The archive stays NULL, so the row carries no stored method body.
int64_t DemoBuilder::Method(int64_t project, const std::string& name, int type) {
    return m_w.Insert(
        "INSERT INTO method (name, type, removed, project_id, dated, archive) VALUES (?, ?, 0, ?, ?, NULL)",
        {name, int64_t{type}, project, NextDate()});
}

// An instrument method is a method row of type 1 plus its table of solvent steps, which refer to
// it by id; the method row therefore goes in first.
int64_t DemoBuilder::InstrumentMethod(int64_t project, const std::string& name, bool gradient) {
    const int64_t id = Method(project, name, 1);
    struct Step {
        double time, flow, a, b, c, d;
    };
    // Each step gives time, flow and the percentages of four solvents, which add up to 100 in each
    // row. The gradient goes from 5 to 95 % of the second solvent between minutes 2 and 20 and is
    // back at its start by minute 26; the isocratic method needs the one step at time 0.
    const std::vector<Step> steps =
        gradient
            ? std::vector<Step>{{0.0, 1.0, 95, 5, 0, 0},  {2.0, 1.0, 95, 5, 0, 0},  {20.0, 1.0, 5, 95, 0, 0},
                                {25.0, 1.2, 5, 90, 5, 0}, {26.0, 1.0, 95, 5, 0, 0}, {30.0, 1.0, 95, 5, 0, 0}}
            : std::vector<Step>{{0.0, 1.0, 60, 40, 0, 0}};
    for (size_t k = 0; k < steps.size(); ++k) {
        const Step& s = steps[k];
        m_w.Run("INSERT INTO gradient (instmeth_id, seq, time, flow, pct_a, pct_b, pct_c, pct_d, curve) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 6)",
                {id, I(k), s.time, s.flow, s.a, s.b, s.c, s.d});
    }
    return id;
}

// Each set starts out on system 1, which Build inserts before any set exists. The GPC set is moved
// to system 2 near the end of the build.
int64_t DemoBuilder::SampleSet(int64_t project, const std::string& name, int64_t setMethod) {
    return m_w.Insert(
        "INSERT INTO sampleset (project_id, name, samplesetmeth_id, chromsysconfig_id, acquired) "
        "VALUES (?, ?, ?, 1, ?)",
        {project, name, setMethod, NextDate()});
}

// Standards have type 1 and samples type 0. Samples are given an amount of 0, which later keeps
// them out of the vialamount rows, since those are made for amounts above 0.
int64_t DemoBuilder::Vial(int64_t set, int number, const std::string& sample, int type, double amount,
                          const std::string& level) {
    return m_w.Insert(
        "INSERT INTO vial (sampleset_id, vial_no, sample_name, sample_type, amount, dilution, level) "
        "VALUES (?, ?, ?, ?, ?, 1.0, ?)",
        {set, int64_t{number}, sample, int64_t{type}, amount, level});
}

int64_t DemoBuilder::Injection(int64_t vial, int number, int64_t instMeth, double runTime) {
    return m_w.Insert("INSERT INTO injection (vial_id, inj_no, instmeth_id, volume, run_time, injected) "
                      "VALUES (?, ?, ?, 10.0, ?, ?)",
                      {vial, int64_t{number}, instMeth, runTime, NextDate()});
}

// The signal is stored as a blob of floats with its point count beside it. acq_param starts at 0;
// AssaySet sets it to 1 on the runs that are to count as having had a flow change.
int64_t DemoBuilder::Chromatogram(int64_t injection, const std::string& name, int type, const Signal& s,
                                  double end, const std::string& units) {
    return m_w.Insert(
        "INSERT INTO chromatogram (injection_id, name, type, channel, start_time, end_time, sample_rate, "
        "points, units, acq_param, y_data) VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, 0, ?)",
        {injection, name, int64_t{type}, s.start, end, s.rate, I(s.y.size()), units, Blob::Floats(s.y)});
}

// The links to methods and curve start as NULL. The curve's link can be set only later, as the
// curve row itself names this result.
int64_t DemoBuilder::Result(int64_t chrom, int type, const std::string& name) {
    return m_w.Insert(
        "INSERT INTO result (chrom_id, resultset_id, procmeth_id, samplesetmeth_id, calcurve_id, type, "
        "name, processed) VALUES (?, NULL, NULL, NULL, NULL, ?, ?, ?)",
        {chrom, int64_t{type}, name, NextDate()});
}

// Four of the five values scale with the level, so a level of 2 gives a first value between 1 and
// 3. The fourth, drawn between 8 and 40, does not depend on it.
Baseline DemoBuilder::RandomBaseline(double level) {
    return Baseline{level * m_rng.Uniform(0.5, 1.5), level * m_rng.Uniform(-0.05, 0.1),
                    level * m_rng.Uniform(0.0, 0.1), m_rng.Uniform(8.0, 40.0),
                    level * m_rng.Uniform(0.002, 0.01)};
}

// Works on a copy, as the callers reuse one set of shapes for many injections. Order and count are
// kept, so an index into the original still finds the same peak; each peak costs one random draw.
std::vector<PeakShape> DemoBuilder::Scaled(const std::vector<PeakShape>& shapes, double factor) {
    std::vector<PeakShape> out = shapes;
    for (PeakShape& p : out) {
        p.area *= factor;
        p.mu += 0.002 * m_rng.Normal(); // retention varies a little from run to run
    }
    return out;
}

// Synthesises the signal, stores its chromatogram and then its result, which needs the
// chromatogram's id, and integrates. The peaks are not stored yet: the caller does that with
// StorePeaks, which lets MsSet add base masses.
DemoBuilder::Run DemoBuilder::Acquire(int64_t injection, const std::string& name, int chromType,
                                      int resultType, const std::vector<PeakShape>& shapes, double runTime,
                                      const Baseline& base, size_t points) {
    Run run;
    run.shapes = shapes;
    run.signal = MakeChromatogram(shapes, base, 0.0, runTime, points, m_rng);
    run.chromId = Chromatogram(injection, name, chromType, run.signal, runTime, UnitsOf(chromType));
    run.resultId = Result(run.chromId, resultType, name + " result");
    run.peaks = Integrate(run.signal, shapes);
    return run;
}

// Inserts the integrated peaks in order and collects their ids in the run. A second call on the
// same run would append to those ids and break their pairing with the peaks.
void DemoBuilder::StorePeaks(Run& run, const std::vector<int>& baseMasses) {
    for (size_t k = 0; k < run.peaks.size(); ++k) {
        const IntegratedPeak& p = run.peaks[k];
        // A nominal response of 100 area units per unit of amount: an area of 250 gives 2.5. It is
        // stored for named peaks; an unnamed one gets NULL and peak type 1 instead of 2.
        const double amount = p.area * 0.01;
        // Peak numbers count from 1 while skimParent counts from 0, so a parent of 3 is written as
        // 4 and no parent as -1. The tag starts as the peak number. A peak beyond the end of
        // baseMasses, or any peak when that is empty, gets NULL as its base mass.
        run.peakIds.push_back(m_w.Insert(
            "INSERT INTO peak (result_id, peak_no, name, ret_time, apex_time, start_time, end_time, start_y, "
            "end_y, "
            "area, pct_area, height, amount, peak_type, baseline_code, skim, skim_parent, tag, purity_mode, "
            "purity_param, pda_times, base_mass) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0.0, NULL, ?)",
            {run.resultId, I(k + 1), p.name, p.retTime, p.apexTime, p.startTime, p.endTime, p.startY, p.endY,
             p.area, p.pctArea, p.height, p.name.empty() ? Value{Null{}} : Value{amount},
             int64_t{p.name.empty() ? 1 : 2}, p.baselineCode, int64_t{p.skimParent >= 0 ? 1 : 0},
             int64_t{p.skimParent >= 0 ? p.skimParent + 1 : -1}, static_cast<double>(k + 1),
             k < baseMasses.size() ? Value{int64_t{baseMasses[k]}} : Value{Null{}}}));
    }
}

// A library compound's structure as the structure library stores it: atoms with 2-D
// positions in bond lengths, then bonds. A benzene ring (a pyrimidine ring with nitrogens for
// uracil and caffeine), then what the compound hangs on it: a carbonyl, a chain, a second ring.
std::string DemoStructure(const std::string& name) {
    std::string atoms, bonds;
    // Number of atoms so far, and so the index of the next one. Bonds name atoms by this index,
    // counted from 0.
    int n = 0;
    // Appends one atom and returns its index. Entries are separated by semicolons, so a first ring
    // atom reads C,0.866025,0.500000.
    auto atom = [&](const char* element, double x, double y) {
        atoms += (atoms.empty() ? "" : ";") + std::string(element) + "," + std::to_string(x) + "," +
                 std::to_string(y);
        return n++;
    };
    // Appends a bond as two atom indices and its order: 0-1:2 is a double bond between the first
    // two atoms.
    auto bond = [&](int a, int b, int order) {
        bonds += (bonds.empty() ? "" : ";") + std::to_string(a) + "-" + std::to_string(b) + ":" +
                 std::to_string(order);
    };
    const bool pyrimidine = name == "Uracil" || name == "Caffeine";
    auto ring = [&](double cx, double cy) {
        int first = n;
        for (int k = 0; k < 6; ++k) {
            // Corners start at 30 degrees and go round in steps of 60 on a circle of radius 1,
            // which makes each side one bond length. Atom 0 is at the upper right, atom 3 at the
            // lower left and atom 5 at the lower right.
            const double a = 3.14159265358979 / 3.0 * k + 3.14159265358979 / 6.0;
            atom(pyrimidine && (k == 1 || k == 3) ? "N" : "C", cx + std::cos(a), cy + std::sin(a));
        }
        // The remainder closes the ring from atom 5 back to atom 0. A benzene ring alternates
        // orders 1 and 2; the pyrimidine ring has its one double bond between atoms 4 and 5.
        for (int k = 0; k < 6; ++k)
            bond(first + k, first + (k + 1) % 6, pyrimidine ? 1 + (k == 4) : 1 + (k % 2));
        return first;
    };
    const int r = ring(0.0, 0.0); // atom r sits at the right, (0.87, 0.5)
    // last, x and y act as a pen: chain and carbonyl attach to the atom last placed and move on
    // from there, so calling them in turn strings the pieces together.
    int last = r;
    double x = 0.87, y = 0.5;
    auto chain = [&](int length) {
        for (int i = 0; i < length; ++i) {
            x += 0.87;
            // Alternates down and up, so the chain runs to the right as a zigzag: from (0.87, 0.5)
            // to (1.74, 0.0) to (2.61, 0.5).
            y += i % 2 ? 0.5 : -0.5;
            const int c = atom("C", x, y);
            bond(last, c, 1);
            last = c;
        }
    };
    auto carbonyl = [&]() {
        x += 0.87;
        y += 0.5;
        const int c = atom("C", x, y);
        bond(last, c, 1);
        bond(c, atom("O", x, y + 1.0), 2);
        // The pen stays on the carbon rather than the oxygen, so that what follows hangs on the
        // carbonyl carbon.
        last = c;
    };
    const size_t phenone = name.find("phenone");
    if (name == "Phenol") {
        bond(r, atom("O", 1.73, 1.0), 1);
    } else if (name == "Toluene" || name == "Ethylbenzene") {
        chain(name == "Toluene" ? 1 : 2);
    } else if (name == "Benzophenone") {
        carbonyl();
        // After the carbonyl the pen is at (1.74, 1.0), which puts this ring's centre at (2.61,
        // 0.5) and its atom 3 at (1.74, 0.0), one bond length below the carbon. Benzophenone has
        // to be tested ahead of the general phenone case, whose search would match it too.
        const int second = ring(x + 0.87 + 0.0, y - 0.5);
        bond(last, second + 3, 1);
    } else if (phenone != std::string::npos) {
        carbonyl();
        const std::string stem = name.substr(0, phenone);
        // The part of the name before phenone decides the chain: Acetophenone gives the stem Aceto
        // and one carbon, and a stem not listed gets five.
        chain(stem == "Aceto" ? 1 : stem == "Propio" ? 2 : stem == "Butyro" ? 3 : stem == "Valero" ? 4 : 5);
    } else if (name == "Biphenyl") {
        const int second = ring(2.6, 0.0);
        bond(r, second + 3, 1);
    } else if (name == "Naphthalene" || name == "Anthracene" || name == "Pyrene") {
        const int rings = name == "Naphthalene" ? 1 : 2;
        for (int k = 1; k <= rings; ++k) {
            // Rings are 1.73 apart, so atoms 2 and 3 of the new ring land on atoms 0 and 5 of the
            // one before. Each ring adds six atoms, which is why r + 6 * (k - 1) is the previous
            // ring's atom 0.
            const int next = ring(1.73 * k, 0.0);
            bond(r + 6 * (k - 1), next + 2, 1); // fused: a shared edge drawn twice
            bond(r + 6 * (k - 1) + 5, next + 3, 1);
        }
    } else if (pyrimidine) {
        bond(r + 5, atom("O", 0.0, -2.0), 2);
        bond(r + 1, atom("O", 0.0, 2.0), 2);
        if (name == "Caffeine")
            bond(r + 3, atom("C", -1.73, 1.0), 1);
    }
    return atoms + "|" + bonds;
}

// Writes one UV and one mass spectrum for each compound, both under the id compound index + 1.
// LibraryHits computes that same id, so the numbering has to agree in both places.
void DemoBuilder::Library() {
    m_w.Run("INSERT INTO zelvar.library (id, name, type) VALUES (1, 'Demo UV library', 1)", {});
    m_w.Run("INSERT INTO zelvar.library (id, name, type) VALUES (2, 'Demo mass-spectral library', 2)", {});
    std::vector<double> nm;
    // Gives 101 wavelengths, both ends included; steps of 2 are exact in a double, so 400 is not
    // lost to rounding.
    for (double w = 200.0; w <= 400.0; w += 2.0) {
        nm.push_back(w);
    }
    for (int c = 0; c < kCompoundCount; ++c) {
        std::vector<double> uv;
        for (double w : nm) {
            uv.push_back(UvAbsorbance(c, w));
        }
        m_w.Run("INSERT INTO zelvar.uvlibspectrum (id, dated, library_id, name, points, x_data, y_data) "
                "VALUES (?, ?, 1, ?, ?, ?, ?)",
                {int64_t{c + 1}, kLibraryDate, CompoundName(c), I(nm.size()), Blob::Doubles(nm),
                 Blob::Doubles(uv)});
        std::vector<double> mass, intensity;
        for (const MassLine& line : MassSpectrum(c, 500)) {
            mass.push_back(line.mass);
            // Relative intensities are stored per thousand, so a line of 1.0 becomes 1000.
            intensity.push_back(1000.0 * line.intensity);
        }
        // The heaviest line lies one mass above the molecular ion, so subtracting 1 gives the
        // molecular weight: compound 3 ends at 160 and gets 159.
        m_w.Run(
            "INSERT INTO zelvar.msulibspectrum (id, dated, library_id, name, formula, mol_weight, structure, "
            "points, x_data, y_data) VALUES (?, ?, 2, ?, '', ?, ?, ?, ?, ?)",
            {int64_t{c + 1}, kLibraryDate, CompoundName(c), mass.back() - 1.0,
             Blob{DemoStructure(CompoundName(c))}, I(mass.size()), Blob::Doubles(mass),
             Blob::Doubles(intensity)});
    }
}

void DemoBuilder::LibraryHits(int64_t peakId, const std::string& name, int libType) {
    const int compound = CompoundIndex(name);
    // Peaks that carry no compound's name get no hits and use up no random numbers.
    if (compound < 0) {
        return;
    }
    for (int hit = 0; hit < 3; ++hit) {
        // The first hit is the compound itself, the next two lie 5 and 10 places further on,
        // wrapped round the library. Adding 1 turns the index into an id: compound 2 starts with
        // spectrum 3.
        const int spectrum = (compound + hit * 5) % kCompoundCount + 1;
        // The right compound scores 0.5 to 3, under the threshold of 5 stored with it. The second
        // hit scores 8 to 40 and the third 16 to 80, both above it.
        const double match = hit == 0 ? m_rng.Uniform(0.5, 3.0) : m_rng.Uniform(8.0, 40.0) * hit;
        m_w.Run("INSERT INTO libmatch (peak_id, hit, lib_type, spec_id, spec_dated, match, threshold) "
                "VALUES (?, ?, ?, ?, ?, ?, ?)",
                {peakId, int64_t{hit}, int64_t{libType}, int64_t{spectrum}, kLibraryDate, match, 5.0});
    }
}

// Stores a linear curve with its points and level averages and returns its id, so that the caller
// can link the result to it. The points must be grouped by level, with at least two of them not
// excluded, for the fit and the averages to hold.
int64_t DemoBuilder::LcCurve(int64_t project, int64_t result, const std::string& compound,
                             const std::vector<CalPoint>& points) {
    const CalLine line = FitLine(points);
    // The coefficients go in by rising power, intercept before slope, the same order GpcSet uses
    // for its cubic.
    const int64_t id = m_w.Insert(
        "INSERT INTO calcurve (project_id, result_id, name, type, fit_type, weighting, r2, "
        "coefficients, vl_k, vl_alpha, dated) VALUES (?, ?, ?, 1, 3, 0, ?, ?, NULL, NULL, ?)",
        {project, result, compound, line.r2, Blob::Doubles({line.intercept, line.slope}), NextDate()});
    // Excluded points are written as well, with mark 1, so the curve can still show what was left
    // out of its fit.
    for (size_t k = 0; k < points.size(); ++k) {
        m_w.Run("INSERT INTO calpoint (curve_id, seq, result_id, level, x, y, mark, vl_x, vl_y, vl_mark) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, NULL, NULL, 0)",
                {id, I(k), points[k].result, int64_t{points[k].level}, points[k].amount, points[k].response,
                 int64_t{points[k].excluded ? 1 : 0}});
    }
    for (const CalLevel& level : AverageLevels(points)) {
        m_w.Run("INSERT INTO calavg (curve_id, level, x, y, deviation) VALUES (?, ?, ?, ?, ?)",
                {id, int64_t{level.level}, level.amount, level.response, level.deviation});
    }
    return id;
}

// Runs standards at rising amounts, builds a calibration curve from one of their peaks, then runs
// samples with an added impurity and a missing compound. The standards share one set of shapes, so
// their areas follow the amounts closely enough to fit a line.
void DemoBuilder::AssaySet(int64_t project, int64_t instMeth, int64_t setMethod) {
    const int64_t set = SampleSet(project, "Assay", setMethod);
    const double runTime = 30.0;
    // At most 14, so that the samples' rider makes no more than 15.
    const std::vector<PeakShape> shapes = RandomPeaks(m_rng.Int(5, 14), 0.0, runTime, m_rng);
    const Baseline base = RandomBaseline(2.0);
    const std::vector<double> amounts =
        m_small ? std::vector<double>{1.0, 10.0} : std::vector<double>{1, 2, 5, 10, 20};
    const int injections = m_small ? 1 : 2;
    // Position of the first named peak, the one that is calibrated. If none has a name this equals
    // the number of shapes, and the bounds test in the loop is there to keep such a position out
    // of the peaks.
    const int target = static_cast<int>(
        std::find_if(shapes.begin(), shapes.end(), [](const PeakShape& p) { return !p.name.empty(); }) -
        shapes.begin());
    std::vector<CalPoint> points;
    int vialNo = 1;
    // Result of the first standard injected, or 0 before there is one; the calibration curve is
    // attached to it.
    int64_t firstResult = 0;
    Run reference;
    for (size_t l = 0; l < amounts.size(); ++l) {
        const int64_t vial = Vial(set, vialNo++, "Standard " + std::to_string(l + 1), 1, amounts[l],
                                  "Level " + std::to_string(l + 1));
        for (int j = 1; j <= injections; ++j) {
            // An amount of 10 stands for the shapes as drawn: 5 scales the areas by about 0.5 and
            // 20 by about 2, with up to 2 % of injection error either way.
            Run run = Acquire(Injection(vial, j, instMeth, runTime), "Standard " + std::to_string(l + 1), 2,
                              1, Scaled(shapes, amounts[l] / 10.0 * m_rng.Uniform(0.98, 1.02)), runTime, base,
                              Points());
            StorePeaks(run);
            firstResult = firstResult ? firstResult : run.resultId;
            if (static_cast<size_t>(target) < run.peaks.size()) {
                points.push_back({amounts[l], run.peaks[static_cast<size_t>(target)].area,
                                  static_cast<int>(l + 1), run.resultId});
            }
            // The move empties run, so it has to be the last step of the loop. What remains after
            // the loops is the last standard injected, which Sweep takes as its pattern.
            reference = std::move(run);
        }
    }
    if (points.size() >= 2) {
        // One replicate of the lowest level is left out of the curve, as an analyst leaves out an
        // outlier; a curve of two points keeps both.
        points[1].excluded = points.size() > 2;
        // The curve names the first result and that result names the curve, so the curve is
        // inserted first and the result updated with its id afterwards.
        const int64_t curve = LcCurve(project, firstResult, shapes[static_cast<size_t>(target)].name, points);
        m_w.Run("UPDATE result SET calcurve_id = ? WHERE id = ?", {curve, firstResult});
    }
    // The samples hold an impurity on the tail of their largest peak, which is skimmed
    // off it, and lack a compound that the method expects.
    std::vector<PeakShape> sampleShapes = shapes;
    // The last peak is left out of the search, so the impurity gets a place between two peaks and
    // never at the end of the list.
    const auto largest =
        std::max_element(sampleShapes.begin(), sampleShapes.end() - 1,
                         [](const PeakShape& a, const PeakShape& b) { return a.area < b.area; });
    // The impurity sits far down the tail and is small: with sigma 0.1 and tau 0.05 it comes 0.65
    // min after its parent, with a tenth of the area. It is complete before the insert below,
    // which may move the vector's storage and leave largest dangling.
    PeakShape rider{largest->mu + 5.0 * largest->sigma + 3.0 * largest->tau,
                    0.8 * largest->sigma,
                    0.4 * largest->sigma,
                    0.1 * largest->area,
                    "",
                    true};
    sampleShapes.insert(largest + 1, rider);
    const int samples = m_small ? 1 : 4;
    for (int s = 1; s <= samples; ++s) {
        const int64_t vial = Vial(set, vialNo++, "Sample " + std::to_string(s), 0, 0.0, "");
        Run run = Acquire(Injection(vial, 1, instMeth, runTime), "Sample " + std::to_string(s), 2, 1,
                          Scaled(sampleShapes, m_rng.Uniform(0.3, 1.5)), runTime, base, Points());
        StorePeaks(run);
        MissingPeak(run, "Impurity A", runTime - 0.5);
        // The first sample of each assay plays the run with a changed flow. MarkFaults and the
        // injection log find it later by acq_param = 1, so this must be stored before they run.
        if (s == 1) {
            m_w.Run("UPDATE chromatogram SET acq_param = 1 WHERE id = ?", {run.chromId}); // flow changed
            Sweep(run, reference);
        }
    }
}

// Numbered just after the integrated peaks: with 12 of them it becomes peak 13. A second call for
// the same run would give the same number again. Area and height are left out, and the id is not
// added to the run.
void DemoBuilder::MissingPeak(const Run& run, const std::string& name, double time) {
    const double tag = static_cast<double>(run.peaks.size() + 1);
    m_w.Run("INSERT INTO peak (result_id, peak_no, name, ret_time, apex_time, peak_type, tag) "
            "VALUES (?, ?, ?, ?, ?, 3, ?)",
            {run.resultId, I(run.peaks.size() + 1), name, time, time, tag});
}

void DemoBuilder::SuitabilitySet(int64_t project, int64_t instMeth, int64_t setMethod) {
    const int64_t set = SampleSet(project, "System suitability", setMethod);
    const double runTime = 15.0;
    const std::vector<PeakShape> shapes = RandomPeaks(m_rng.Int(5, 8), 0.0, runTime, m_rng);
    const Baseline base = RandomBaseline(1.0);
    const int64_t vial = Vial(set, 1, "Suitability standard", 1, 10.0, "");
    const int replicates = m_small ? 2 : 6;
    for (int j = 1; j <= replicates; ++j) {
        // Acquire gives the chromatogram and the result the same name stem. Renaming the
        // chromatogram afterwards leaves the results told apart by their replicate number.
        Run run = Acquire(Injection(vial, j, instMeth, runTime), "Suitability " + std::to_string(j), 2, 1,
                          Scaled(shapes, m_rng.Uniform(0.99, 1.01)), runTime, base, Points());
        StorePeaks(run);
        // Replicates on one channel: the suitability plots group their peaks by it.
        m_w.Run("UPDATE chromatogram SET name = 'UV 254 nm' WHERE id = ?", {run.chromId});
    }
}

void DemoBuilder::DissolutionSet(int64_t project, int64_t instMeth, int64_t setMethod) {
    const int64_t set = SampleSet(project, "Dissolution", setMethod);
    const double runTime = 10.0;
    const std::vector<PeakShape> shapes = RandomPeaks(5, 0.0, runTime, m_rng);
    const Baseline base = RandomBaseline(0.5);
    const std::vector<int> minutes = m_small ? std::vector<int>{15} : std::vector<int>{5, 10, 15, 30, 45, 60};
    // Two baths of vessels, bath B releasing more slowly; each vessel a little apart.
    struct Bath {
        const char* letter;
        int vessels;
        double minutes; // to release 63 %
    };
    // The full set has 3 + 2 = 5 vessels sampled at 6 times, which makes 30 vials with one
    // injection each.
    const std::vector<Bath> baths =
        m_small ? std::vector<Bath>{{"A", 1, 12.0}} : std::vector<Bath>{{"A", 3, 12.0}, {"B", 2, 20.0}};
    int vialNo = 1;
    for (const Bath& bath : baths) {
        for (int vessel = 1; vessel <= bath.vessels; ++vessel) {
            // Drawn once per vessel, outside the loop over times, so that all samplings of a
            // vessel lie on one smooth release curve.
            const double rate = bath.minutes * m_rng.Uniform(0.9, 1.1);
            for (int t : minutes) {
                // First-order release: with a rate of 12 min, 12 minutes release 1 - 1/e = 0.63
                // and 60 minutes about 0.99. This fraction scales the peak areas of the run.
                const double released = 1.0 - std::exp(-t / rate);
                const std::string name = std::string("Bath ") + bath.letter + " vessel " +
                                         std::to_string(vessel) + " at " + std::to_string(t) + " min";
                const int64_t vial = Vial(set, vialNo++, name, 0, 0.0, std::to_string(t) + " min");
                m_w.Run("UPDATE vial SET vessel = ?, vessel_no = ?, sampling_time = ? WHERE id = ?",
                        {std::string(bath.letter), int64_t{vessel}, static_cast<double>(t), vial});
                // One channel throughout, so that a profile joins the samplings of its vessel.
                Run run = Acquire(Injection(vial, 1, instMeth, runTime), "UV 254 nm", 2, 1,
                                  Scaled(shapes, released), runTime, base, Points());
                StorePeaks(run);
                // Gives all peaks of the run the same released percentage. The rows must exist by
                // now, so StorePeaks comes first.
                m_w.Run("UPDATE peak SET pct_amount = ? WHERE result_id = ?",
                        {100.0 * released, run.resultId});
            }
        }
    }
}

// Makes mixtures with a full time by wavelength grid, and derives the 254 nm chromatogram, the
// peak spectra, the purity curves and the library hits from the same peak shapes, so that the
// views agree with one another.
void DemoBuilder::PdaSet(int64_t project, int64_t instMeth, int64_t setMethod) {
    const int64_t set = SampleSet(project, "Photodiode array", setMethod);
    const double runTime = 20.0;
    const size_t times = m_small ? 200 : 3000;
    // Gives 41 wavelengths in the small demo and 201 in the full one, where each grid then holds
    // 3000 x 201 = 603000 floats.
    const double step = m_small ? 5.0 : 1.0;
    std::vector<double> nm;
    for (double w = 200.0; w <= 400.0; w += step) {
        nm.push_back(w);
    }
    const int vials = m_small ? 1 : 3;
    for (int v = 1; v <= vials; ++v) {
        const std::vector<PeakShape> shapes = RandomPeaks(m_rng.Int(5, 10), 0.0, runTime, m_rng);
        // A second copy of the shapes weighted by absorbance at 254 nm, for the single-channel
        // trace. The unweighted ones stay as they are, since the grid applies the absorbance of
        // each wavelength itself.
        std::vector<PeakShape> at254 = shapes;
        for (PeakShape& p : at254) {
            p.area *= UvAbsorbance(CompoundIndex(p.name), 254.0) * kAbsorbancePerMillivolt;
        }
        const int64_t vial = Vial(set, v, "Mixture " + std::to_string(v), 0, 0.0, "");
        Run run = Acquire(Injection(vial, 1, instMeth, runTime), "PDA 254 nm", 3, 3, at254, runTime,
                          RandomBaseline(0.2 * kAbsorbancePerMillivolt), Points());
        // The grid: each peak's elution profile times its spectrum, plus noise.
        std::vector<double> x(times);
        // One row per time and one column per wavelength, the value for time i and wavelength j
        // being at i * nm.size() + j. The spectrum of a peak is later cut out as one whole row.
        std::vector<float> grid(times * nm.size());
        for (size_t i = 0; i < times; ++i) {
            x[i] = runTime * static_cast<double>(i) / static_cast<double>(times - 1);
            for (size_t j = 0; j < nm.size(); ++j) {
                // The noise is added before the conversion to absorbance, like the peaks, so the
                // product below scales both alike. It takes one random draw per cell.
                double a = 0.0005 * m_rng.Normal();
                for (const PeakShape& p : shapes) {
                    a +=
                        p.area * Emg(x[i], p.mu, p.sigma, p.tau) * UvAbsorbance(CompoundIndex(p.name), nm[j]);
                }
                grid[i * nm.size() + j] = static_cast<float>(a * kAbsorbancePerMillivolt);
            }
        }
        m_w.Run(
            "INSERT INTO chrom3d (chrom_id, x_count, z_count, x_data, z_data, grid) VALUES (?, ?, ?, ?, ?, "
            "?)",
            {run.chromId, I(times), I(nm.size()), Blob::Doubles(x), Blob::Doubles(nm), Blob::Floats(grid)});
        // The dark spectrum: each diode's reading with the lamp shut, rising to the red end,
        // with a fixed pattern of diode-to-diode offsets (the random stream is left alone, so
        // the rest of the demo stays as it was).
        std::vector<double> dark(nm.size());
        for (size_t j = 0; j < nm.size(); ++j) {
            // The trend runs from 1800 at 200 nm to 2100 at 400 nm, and the sine moves each diode
            // by up to 20 either way. Adding v shifts the pattern from vial to vial.
            dark[j] = 1800.0 + 1.5 * (nm[j] - 200.0) + 20.0 * std::sin(1.7 * static_cast<double>(j) + v);
        }
        m_w.Run("INSERT INTO chrom3d_dark (chrom_id, points, x_data, y_data) VALUES (?, ?, ?, ?)",
                {run.chromId, I(nm.size()), Blob::Doubles(nm), Blob::Doubles(dark)});
        // The peak rows are needed first: the purity, spectrum and library rows below all refer to
        // run.peakIds.
        StorePeaks(run);
        for (size_t k = 0; k < run.peaks.size(); ++k) {
            const IntegratedPeak& p = run.peaks[k];
            const PeakShape& s = shapes[k];
            // A quarter of the peak's duration. The four stored times are the apex, one such step
            // before and after it, and the peak's end.
            const double width = (p.endTime - p.startTime) / 4.0;
            m_w.Run("UPDATE peak SET purity_mode = 1, purity_param = 0.5, pda_times = ? WHERE id = ?",
                    {Blob::Doubles({p.apexTime, p.apexTime - width, p.apexTime + width, p.endTime}),
                     run.peakIds[k]});
            for (int pass = 0; pass < 2; ++pass) {
                std::vector<double> purity, threshold;
                // 40 samples from start to end; dividing by 39 puts the last one exactly on the
                // end time. Each curve is a flat list of time and value in turn, so it holds 80
                // numbers.
                for (int i = 0; i < 40; ++i) {
                    const double t = p.startTime + (p.endTime - p.startTime) * i / 39.0;
                    // Distance from the apex as a share of the peak's duration. At the apex purity
                    // is about 0.2 under a threshold of 1.0; at the ends of a symmetric peak,
                    // where this is 0.5, they are about 2.2 and 2.5.
                    const double edge = std::abs(t - p.apexTime) / (p.endTime - p.startTime);
                    purity.insert(purity.end(), {t, 0.2 + 8.0 * edge * edge + 0.05 * m_rng.Uniform()});
                    threshold.insert(threshold.end(), {t, 1.0 + 3.0 * edge});
                }
                m_w.Run("INSERT INTO peakpurity (peak_id, pass, time, purity, purity_curve, threshold_curve) "
                        "VALUES (?, ?, ?, ?, ?, ?)",
                        {run.peakIds[k], int64_t{pass}, p.apexTime + (pass - 0.5) * width,
                         m_rng.Uniform(0.1, 2.0), Blob::Doubles(purity), Blob::Doubles(threshold)});
            }
            // Nearest grid row to the peak's centre: 10 min of 20 with 3000 rows gives 1499.5,
            // rounded to 1500. The clamp keeps a centre outside the run on the first or last row.
            const auto row =
                static_cast<size_t>(std::clamp(std::round(s.mu / runTime * static_cast<double>(times - 1)),
                                               0.0, static_cast<double>(times - 1)));
            std::vector<double> spectrum(grid.begin() + static_cast<long>(row * nm.size()),
                                         grid.begin() + static_cast<long>((row + 1) * nm.size()));
            m_w.Run("INSERT INTO spectrum (id, dated, chrom_id, result_id, peak_id, type, time, kind, "
                    "points, x_data, "
                    "y_data) VALUES (?, ?, ?, ?, ?, 3, ?, 0, ?, ?, ?)",
                    {m_nextSpectrum++, NextDate(), run.chromId, run.resultId, run.peakIds[k], x[row],
                     I(nm.size()), Blob::Doubles(nm), Blob::Doubles(spectrum)});
            LibraryHits(run.peakIds[k], p.name, 1);
        }
    }
}

// Builds each peak from its compound's mass spectrum: the lines go into a time by mass grid, their
// sum into the total ion chromatogram, and the strongest line into the peak row as its base mass.
void DemoBuilder::MsSet(int64_t project, int64_t instMeth, int64_t setMethod) {
    const int64_t set = SampleSet(project, "LC/MS", setMethod);
    const double runTime = 20.0;
    const size_t times = m_small ? 150 : 600;
    const int lowMass = 100, highMass = m_small ? 250 : 500;
    // Both end masses have a column, which makes 401 of them in the full demo and 151 in the small
    // one.
    const size_t masses = static_cast<size_t>(highMass - lowMass + 1);
    const int vials = m_small ? 1 : 2;
    for (int v = 1; v <= vials; ++v) {
        const std::vector<PeakShape> shapes = RandomPeaks(m_rng.Int(5, 8), 0.0, runTime, m_rng);
        std::vector<std::vector<MassLine>> spectra;
        std::vector<PeakShape> tic = shapes;
        for (size_t k = 0; k < shapes.size(); ++k) {
            spectra.push_back(MassSpectrum(CompoundIndex(shapes[k].name), highMass));
            double sum = 0.0;
            for (const MassLine& line : spectra.back()) {
                sum += line.intensity;
            }
            // Weights each peak by the sum of its lines with the same factor of 1e4 as the grid,
            // so the chromatogram matches the grid summed over all masses, apart from baseline and
            // noise.
            tic[k].area *= 1e4 * sum;
        }
        const int64_t vial = Vial(set, v, "Extract " + std::to_string(v), 0, 0.0, "");
        Run run = Acquire(Injection(vial, 1, instMeth, runTime), "TIC", 4, 4, tic, runTime,
                          RandomBaseline(500.0), Points());
        std::vector<double> x(times), z(masses);
        for (size_t j = 0; j < masses; ++j) {
            z[j] = lowMass + static_cast<double>(j);
        }
        std::vector<float> grid(times * masses);
        for (size_t i = 0; i < times; ++i) {
            x[i] = runTime * static_cast<double>(i) / static_cast<double>(times - 1);
            for (size_t k = 0; k < shapes.size(); ++k) {
                const double amount =
                    1e4 * shapes[k].area * Emg(x[i], shapes[k].mu, shapes[k].sigma, shapes[k].tau);
                for (const MassLine& line : spectra[k]) {
                    // Added rather than assigned, because overlapping compounds can share a mass.
                    // MassSpectrum keeps its lines between 100 and highMass - 4, so the column is
                    // within the row.
                    grid[i * masses + static_cast<size_t>(line.mass - lowMass)] +=
                        static_cast<float>(amount * line.intensity);
                }
            }
            // Noise is one spike of up to 50 counts in a random mass column at each time, which
            // leaves most of the grid at zero between peaks.
            const size_t noisy = static_cast<size_t>(m_rng.Int(0, static_cast<int>(masses) - 1));
            grid[i * masses + noisy] += static_cast<float>(50.0 * m_rng.Uniform());
        }
        m_w.Run(
            "INSERT INTO chrom3d (chrom_id, x_count, z_count, x_data, z_data, grid) VALUES (?, ?, ?, ?, ?, "
            "?)",
            {run.chromId, I(times), I(masses), Blob::Doubles(x), Blob::Doubles(z), Blob::Floats(grid)});
        // Filled in the order of the shapes, since StorePeaks pairs these masses with the peaks by
        // index.
        std::vector<int> baseMasses;
        for (const std::vector<MassLine>& lines : spectra) {
            baseMasses.push_back(
                std::max_element(lines.begin(), lines.end(), [](const MassLine& a, const MassLine& b) {
                    return a.intensity < b.intensity;
                })->mass);
        }
        StorePeaks(run, baseMasses);
        for (size_t k = 0; k < run.peaks.size(); ++k) {
            std::vector<double> mass, intensity, accurate;
            for (const MassLine& line : spectra[k]) {
                mass.push_back(line.mass);
                // Scales the relative lines by the peak's measured height, so the strongest line
                // of a spectrum with a 1.0 line equals that height.
                intensity.push_back(run.peaks[k].height * line.intensity);
                accurate.push_back(line.mass * 1.00068); // the mass defect of small organic ions
            }
            m_w.Run("INSERT INTO spectrum (id, dated, chrom_id, result_id, peak_id, type, time, kind, "
                    "points, x_data, y_data, v_data) VALUES (?, ?, ?, ?, ?, 4, ?, 0, ?, ?, ?, ?)",
                    {m_nextSpectrum++, NextDate(), run.chromId, run.resultId, run.peakIds[k],
                     run.peaks[k].apexTime, I(mass.size()), Blob::Doubles(mass), Blob::Doubles(intensity),
                     Blob::Doubles(accurate)});
            LibraryHits(run.peakIds[k], run.peaks[k].name, 2);
        }
    }
}

// log10 of the molecular weight eluting at a retention volume.
double GpcLogMw(double ve) {
    // Falls as the volume grows, since large molecules elute first: 11 mL gives 6.82, or about 6.6
    // million, and 23 mL gives 2.60, or about 400.
    return 11.2 - 0.42 * ve + 0.002 * ve * ve;
}

// Calibrates on narrow standards with a cubic fit, then cuts broad polymer peaks into slices and
// computes their average molecular weights from it. At 1 mL/min a time in minutes is also a volume
// in millilitres, so retention times serve as volumes throughout.
void DemoBuilder::GpcSet(int64_t project, int64_t instMeth, int64_t setMethod) {
    const int64_t set = SampleSet(project, "GPC", setMethod);
    const double runTime = 30.0; // millilitres at 1 mL/min
    const double k = 1.4e-4, alpha = 0.7;
    // Calibration from narrow standards.
    const int64_t stdVial = Vial(set, 1, "Polystyrene standards", 1, 0.0, "");
    std::vector<PeakShape> standards;
    // Makes 9 standards, or 5 in the small demo. Five is the fewest that work here, as one is left
    // out of the fit and a cubic needs four points.
    for (double ve = 11.0; ve <= 23.0; ve += m_small ? 3.0 : 1.5) {
        // The name carries the molecular weight after the three characters of its prefix. The
        // vialmw statement later reads it back from the fourth character on, so the format must
        // stay.
        standards.push_back(
            {ve, 0.12, 0.03, 3.0, "PS " + std::to_string(static_cast<int>(std::pow(10.0, GpcLogMw(ve))))});
    }
    Run stdRun = Acquire(Injection(stdVial, 1, instMeth, runTime), "RI standards", 2, 6, standards, runTime,
                         RandomBaseline(1.0), Points());
    StorePeaks(stdRun);
    // Cubic fit of log M against the observed retention volumes.
    std::vector<double> ve, logMw;
    for (size_t i = 0; i < stdRun.peaks.size(); ++i) {
        ve.push_back(stdRun.peaks[i].retTime);
        // The weight comes from the true volume in standards[i] and the volume from the integrated
        // peak. The small random error keeps the fit from being exact.
        logMw.push_back(GpcLogMw(standards[i].mu) + 0.01 * m_rng.Normal());
    }
    // Point kMarked is marked: shown, but left out of the fit.
    constexpr size_t kMarked = 2;
    std::array<double, 4> c{};
    {
        // Normal equations of the cubic as a 4 by 5 array: the first four columns hold the sums of
        // products of powers, the fifth the right-hand side.
        std::array<std::array<double, 5>, 4> a{};
        for (size_t i = 0; i < ve.size(); ++i) {
            if (i == kMarked) {
                continue;
            }
            const std::array<double, 4> p{1.0, ve[i], ve[i] * ve[i], ve[i] * ve[i] * ve[i]};
            for (int r = 0; r < 4; ++r) {
                for (int q = 0; q < 4; ++q) {
                    a[r][q] += p[r] * p[q];
                }
                a[r][4] += p[r] * logMw[i];
            }
        }
        // Clears each column in all other rows, above and below, so that just the diagonal
        // remains. Rows are never exchanged, so each a[r][r] has to be nonzero, which needs at
        // least four different volumes in the fit.
        for (int r = 0; r < 4; ++r) { // Gauss-Jordan on the normal equations
            for (int q = 0; q < 4; ++q) {
                if (q != r) {
                    const double f = a[q][r] / a[r][r];
                    for (int j = 0; j < 5; ++j) {
                        a[q][j] -= f * a[r][j];
                    }
                }
            }
        }
        for (int r = 0; r < 4; ++r) {
            c[r] = a[r][4] / a[r][r];
        }
    }
    auto logMwAt = [&c](double v) { return c[0] + v * (c[1] + v * (c[2] + v * c[3])); };
    double mean = 0.0, ssRes = 0.0, ssTot = 0.0;
    for (size_t i = 0; i < ve.size(); ++i) {
        // Divides by the number of points less one because the marked point is left out, as it is
        // from both sums of squares below.
        mean += i == kMarked ? 0.0 : logMw[i] / static_cast<double>(ve.size() - 1);
    }
    for (size_t i = 0; i < ve.size(); ++i) {
        if (i != kMarked) {
            ssRes += std::pow(logMw[i] - logMwAt(ve[i]), 2.0);
            ssTot += std::pow(logMw[i] - mean, 2.0);
        }
    }
    const int64_t curve = m_w.Insert(
        "INSERT INTO calcurve (project_id, result_id, name, type, fit_type, weighting, r2, "
        "coefficients, vl_k, vl_alpha, dated) VALUES (?, ?, 'Polystyrene', 2, 6, 0, ?, ?, ?, ?, ?)",
        {project, stdRun.resultId, 1.0 - ssRes / ssTot, Blob::Doubles({c[0], c[1], c[2], c[3]}), k, alpha,
         NextDate()});
    m_w.Run("UPDATE result SET calcurve_id = ? WHERE id = ?", {curve, stdRun.resultId});
    // The marked standard is stored too, with mark 1. The vl_y value is k times M to the power 1 +
    // alpha, which is intrinsic viscosity times molecular weight, the quantity of universal
    // calibration.
    for (size_t i = 0; i < ve.size(); ++i) {
        const double m = std::pow(10.0, logMw[i]);
        m_w.Run("INSERT INTO calpoint (curve_id, seq, result_id, level, x, y, mark, vl_x, vl_y, vl_mark) "
                "VALUES (?, ?, ?, 0, ?, ?, ?, ?, ?, 0)",
                {curve, I(i), stdRun.resultId, ve[i], logMw[i], int64_t{i == kMarked ? 1 : 0}, ve[i],
                 k * std::pow(m, 1.0 + alpha)});
    }
    // Broad polymer samples and their distributions.
    const int samples = m_small ? 1 : 3;
    for (int s = 1; s <= samples; ++s) {
        const int64_t vial = Vial(set, s + 1, "Polymer " + std::to_string(s), 0, 0.0, "");
        std::vector<PeakShape> shapes{
            {m_rng.Uniform(15.0, 19.0), m_rng.Uniform(0.6, 1.1), 0.2, 40.0, "Polymer"}};
        Run run = Acquire(Injection(vial, 1, instMeth, runTime), "RI", 2, 2, shapes, runTime,
                          RandomBaseline(1.0), Points());
        StorePeaks(run);
        const IntegratedPeak& p = run.peaks[0];
        std::vector<double> sliceVe, sliceLog, sliceH;
        // The integrated baseline is a straight line from the peak's start to its end; each slice
        // height is measured from it.
        const double slope = (p.endY - p.startY) / (p.endTime - p.startTime);
        for (double v = p.startTime; v <= p.endTime; v += 0.05) {
            // Converts the volume to the nearest signal point. The minimum below keeps a rounded
            // index from passing the last point, and the maximum turns heights under the baseline
            // into 0.
            const auto i = static_cast<size_t>(std::round((v - run.signal.start) * run.signal.rate));
            sliceVe.push_back(v);
            sliceLog.push_back(logMwAt(v));
            sliceH.push_back(std::max(0.0, run.signal.y[std::min(i, run.signal.y.size() - 1)] -
                                               (p.startY + slope * (v - p.startTime))));
        }
        // Sums of slice height times the molecular weight raised to -1, 0, 1, 2, 3 and alpha, from
        // which all the averages follow.
        double sh = 0, shOverM = 0, shM = 0, shM2 = 0, shM3 = 0, shMa = 0;
        for (size_t i = 0; i < sliceH.size(); ++i) {
            const double m = std::pow(10.0, sliceLog[i]);
            sh += sliceH[i], shOverM += sliceH[i] / m, shM += sliceH[i] * m, shM2 += sliceH[i] * m * m;
            shM3 += sliceH[i] * m * m * m, shMa += sliceH[i] * std::pow(m, alpha);
        }
        const size_t top =
            static_cast<size_t>(std::max_element(sliceH.begin(), sliceH.end()) - sliceH.begin());
        // Two slices of height 1 at 1000 and 3000 give Mn = 2 / (1/1000 + 1/3000) = 1500, Mw =
        // 4000 / 2 = 2000, Mz = 2500 and a z+1 average of 2800.
        const double mn = sh / shOverM, mw = shM / sh, mz = shM2 / shM, mz1 = shM3 / shM2;
        const double mp = std::pow(10.0, sliceLog[top]), mv = std::pow(shMa / sh, 1.0 / alpha);
        // Twelve places: the six averages, four round weights from a thousand to a million, and
        // two that are marked as missing.
        const std::vector<double> markers{mn,     mw,      mz,       mz1,       mv,       mp,
                                          1000.0, 10000.0, 100000.0, 1000000.0, kMissing, kMissing};
        m_w.Run("UPDATE peak SET tag = ? WHERE id = ?", {mp, run.peakIds[0]}); // labelled by its Mp
        const int64_t gpc =
            m_w.Insert("INSERT INTO peakgpc (res_id, peak_id, name, mn, mw, mz, mp, mv, polydisp, "
                       "mw_markers, distlistcalc) "
                       "VALUES (?, ?, 'Polymer', ?, ?, ?, ?, ?, ?, ?, 1)",
                       {run.resultId, run.peakIds[0], mn, mw, mz, mp, mv, mw / mn, Blob::Doubles(markers)});
        double cumulative = 0.0;
        for (size_t i = 0; i < sliceH.size(); ++i) {
            // Volumes rise and weights fall from slice to slice, so this order of subtraction
            // gives a positive width. The last slice has no successor and takes the width before
            // it, which requires at least two slices.
            const double dLog =
                i + 1 < sliceH.size() ? sliceLog[i] - sliceLog[i + 1] : sliceLog[i - 1] - sliceLog[i];
            cumulative += sliceH[i];
            // Heights are stored as shares of the whole peak, and divided by the slice's width for
            // the differential curve, with a least width against division by zero. The cumulative
            // percentage is what has yet to elute, so it falls to 0 at the last slice.
            m_w.Run("INSERT INTO dist (peakgpc_id, slice, ret_vol, log_mw, height, dwdlogm, cum_pct) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?)",
                    {gpc, I(i), sliceVe[i], sliceLog[i], sliceH[i] / sh,
                     sliceH[i] / sh / std::max(dLog, 1e-6), 100.0 * (1.0 - cumulative / sh)});
        }
    }
}

// The sample against the last standard as its pattern: the normalised sample and its offset
// where either has signal, the pattern's RSD along the run, the pattern's peaks (list A)
// and the sample's peaks the pattern lacks (list B), and where the sample leaves the limits.
void DemoBuilder::Sweep(const Run& sample, const Run& reference) {
    constexpr double kLower = 0.8, kUpper = 1.2, kOffsetLimit = 0.25;
    // Reads a signal at a time by taking the point at or before it. Times outside the signal are
    // clamped to its ends, which matters because sample and pattern may differ in rate and number
    // of points.
    auto at = [](const Signal& s, double t) {
        const auto i =
            static_cast<size_t>(std::clamp((t - s.start) * s.rate, 0.0, static_cast<double>(s.y.size() - 1)));
        return static_cast<double>(s.y[i]);
    };
    const size_t n = 1000;
    const double end = sample.signal.X(sample.signal.y.size() - 1);
    double sampleSum = 0.0, referenceSum = 0.0, referenceMax = 0.0;
    std::vector<double> t(n);
    for (size_t i = 0; i < n; ++i) {
        t[i] = end * static_cast<double>(i) / static_cast<double>(n - 1);
        sampleSum += at(sample.signal, t[i]);
        referenceSum += at(reference.signal, t[i]);
        referenceMax = std::max(referenceMax, at(reference.signal, t[i]));
    }
    // Ratio of the two totals over the same 1000 times, by which the sample is divided to compare
    // shapes rather than amounts. A pattern without a positive total leaves the sample unscaled.
    const double factor = referenceSum > 0.0 ? sampleSum / referenceSum : 1.0;
    // A modelled percentage that is high where the pattern is weak: 0.8 + 4 = 4.8 without signal,
    // and about 0.99 at the highest peak. It divides by a share of the pattern's maximum, so that
    // maximum must be above 0.
    auto rsd = [&](double x, double scale) {
        return scale * (0.8 + 4.0 * 0.05 * referenceMax /
                                  (std::max(at(reference.signal, x), 0.0) + 0.05 * referenceMax));
    };
    // The index is stored as the curve's kind: 0 sample, 1 pattern, 2 the pattern at nine tenths,
    // 3 to 6 the RSD at four scales, 7 the normalised ratio, 8 its offset from 1.
    std::vector<std::vector<double>> curves(9);
    auto add = [&](size_t kind, double x, double y) { curves[kind].insert(curves[kind].end(), {x, y}); };
    std::vector<double> lowerX, upperX;
    bool below = false, above = false;
    // Regions outside the limits: each runs while the compared points stay beyond one limit.
    struct Region {
        double start, end;
        int kind; // 0 below the lower limit, 1 above the upper one
        double extreme;
    };
    std::vector<Region> regions;
    bool regionOpen = false;
    for (size_t i = 0; i < n; ++i) {
        const double r = at(reference.signal, t[i]), s = at(sample.signal, t[i]);
        add(0, t[i], s);
        add(1, t[i], r);
        add(2, t[i], 0.9 * r);
        add(3, t[i], rsd(t[i], 1.0));
        add(4, t[i], rsd(t[i], 0.8));
        add(5, t[i], rsd(t[i], 1.3));
        add(6, t[i], rsd(t[i], 1.1));
        const double floor = 0.02 * referenceMax;
        if (i % 2 != 0 || std::max(r, s / factor) < floor) {
            // A skipped odd point leaves an open region open, since the next even point may
            // continue it. An even point without enough signal ends the region.
            regionOpen = regionOpen && i % 2 != 0;
            continue; // compared where the pattern or the sample has signal
        }
        // With a factor of 0.5, a sample of 3 against a pattern of 10 gives 6 / 10 = 0.6, an
        // offset of -0.4 and a point below the lower limit. The floor keeps a weak pattern from
        // blowing up the ratio.
        const double norm = s / factor / std::max(r, floor);
        add(7, t[i], norm);
        add(8, t[i], norm - 1.0);
        // Records where the ratio crosses the limit, not each point beyond it. A stretch without
        // signal leaves below and above as they were, so a return on the same side begins a new
        // region but adds no new crossing.
        if (norm < kLower && !below) {
            lowerX.push_back(t[i]);
        }
        if (norm > kUpper && !above) {
            upperX.push_back(t[i]);
        }
        below = norm < kLower;
        above = norm > kUpper;
        const int kind = below ? 0 : above ? 1 : -1;
        if (kind < 0) {
            regionOpen = false;
        } else if (regionOpen && regions.back().kind == kind) {
            // Extends the region to this point and keeps its worst ratio, the smallest below the
            // limits or the largest above them. regionOpen is set only after a push, so back() has
            // an element.
            regions.back().end = t[i];
            regions.back().extreme =
                kind == 0 ? std::min(regions.back().extreme, norm) : std::max(regions.back().extreme, norm);
        } else {
            regions.push_back({t[i], t[i], kind, norm});
            regionOpen = true;
        }
    }
    const int64_t id = m_w.Insert(
        "INSERT INTO sweep (result_id, name, status, norm_mode, norm_value1, norm_value2, "
        "norm_value3, rsd_value, rsd_value1, offset_limit, upper_switch, lower_switch, lower_limit, "
        "upper_limit, ref_chrom_id, label) VALUES (?, 'Pattern 1', 0, 1, ?, 0.0, 0.0, ?, ?, ?, 1, 1, ?, ?, "
        "?, 'Last standard of the set')",
        {sample.resultId, factor, rsd(0.0, 1.0), rsd(0.0, 0.8), kOffsetLimit, kLower, kUpper,
         reference.chromId});
    for (size_t k = 0; k < regions.size(); ++k) {
        m_w.Run("INSERT INTO sweepregion (sweep_id, seq, start_time, end_time, limit_kind, extreme) "
                "VALUES (?, ?, ?, ?, ?, ?)",
                {id, I(k), regions[k].start, regions[k].end, int64_t{regions[k].kind}, regions[k].extreme});
    }
    for (size_t kind = 0; kind < curves.size(); ++kind) {
        m_w.Run("INSERT INTO sweepcurve (sweep_id, kind, points) VALUES (?, ?, ?)",
                {id, I(kind), Blob::Doubles(curves[kind])});
    }
    std::vector<double> ax, ay, ay1, bx;
    for (const IntegratedPeak& p : reference.peaks) {
        ax.push_back(p.apexTime);
        ay.push_back(rsd(p.apexTime, 1.0));
        ay1.push_back(rsd(p.apexTime, 0.8));
    }
    for (const IntegratedPeak& p : sample.peaks) {
        // A sample peak counts as known when some pattern peak has its apex less than 0.1 min
        // away, far more than the run to run shift of retention.
        const bool inPattern =
            std::any_of(ax.begin(), ax.end(), [&](double x) { return std::abs(x - p.apexTime) < 0.1; });
        if (!inPattern) {
            bx.push_back(p.apexTime);
        }
    }
    // List 0 packs three columns end to end: apex times, then RSD at scale 1.0, then at 0.8. Its
    // count is the number of peaks, so the data are three times as long.
    std::vector<double> a = ax;
    a.insert(a.end(), ay.begin(), ay.end());
    a.insert(a.end(), ay1.begin(), ay1.end());
    auto positions = [](const std::vector<double>& x) {
        std::vector<double> both = x; // the normalised time base is the run's
        both.insert(both.end(), x.begin(), x.end());
        return both;
    };
    const std::vector<std::pair<size_t, std::vector<double>>> lists{{ax.size(), a},
                                                                    {bx.size(), bx},
                                                                    {lowerX.size(), positions(lowerX)},
                                                                    {upperX.size(), positions(upperX)}};
    // The position in lists is stored as the list number: 0 the pattern's peaks, 1 the sample's
    // additional peaks, 2 and 3 the crossings of the lower and upper limit.
    for (size_t list = 0; list < lists.size(); ++list) {
        m_w.Run("INSERT INTO sweeplist (sweep_id, list, count, data) VALUES (?, ?, ?, ?)",
                {id, I(list), I(lists[list].first), Blob::Doubles(lists[list].second)});
    }
}

// Fault marks as processing leaves them: a named peak under 2 % of the area is below the
// reporting threshold (its % area, field 30632, is faulted), and a run whose flow changed
// has its retention times (bit 0 of the result's faults) in doubt.
void DemoBuilder::MarkFaults() {
    Blob peakFaults{std::string(96, '\0')};
    // The length is given because the bytes contain zeros, at which a plain C string would end.
    peakFaults.bytes.replace(0, 4, "\xA8\x77\0\0", 4);
    Blob resultFaults{std::string(12, '\0')};
    resultFaults.bytes[0] = 1;
    // Peaks that were expected but not found have no pct_area; a comparison with NULL is not true
    // in SQL, so they are left unmarked.
    m_w.Run("UPDATE peak SET faults = ? WHERE name <> '' AND pct_area < 2.0", {peakFaults});
    m_w.Run(
        "UPDATE result SET faultsBF = ? WHERE chrom_id IN (SELECT id FROM chromatogram WHERE acq_param = 1)",
        {resultFaults});
}

// Derives its rows mostly with SQL over what the sample sets stored, so it has to run after them.
// The custom fields go to the project passed in, while the logs and vial lists cover the runs of
// all projects.
void DemoBuilder::LogsSystemsVialListsAndCustomFields(int64_t project) {
    // Every run logs its start and end; a run whose flow changed says so, one that took
    // longer than planned is warned about.
    m_w.Exec("INSERT INTO injection_log (injection_id, seq, line) SELECT id, 1, 'Injection ' || inj_no || "
             "' started: ' || " +
             m_w.Fixed("volume", 1) + " || ' uL' FROM injection");
    m_w.Exec("INSERT INTO injection_log (injection_id, seq, line) SELECT DISTINCT c.injection_id, 2, "
             "'Warning: flow changed during the run, retention times are in doubt' FROM chromatogram c "
             "WHERE c.acq_param = 1");
    m_w.Exec("INSERT INTO injection_log (injection_id, seq, line) SELECT id, 3, 'Run completed after ' || " +
             m_w.Fixed("run_time", 1) + " || ' min' FROM injection");
    // Two systems: the GPC runs have their own.
    m_w.Exec("UPDATE chromsysconfig SET description = 'Quaternary LC with diode array and mass detector', "
             "created = '2026-01-12' WHERE id = 1");
    m_w.Run("INSERT INTO chromsysconfig (id, name, description, created) VALUES (2, 'GPC system 2', "
            "'Isocratic size exclusion with refractive index detector', '2026-02-03')",
            {});
    m_w.Exec("UPDATE sampleset SET chromsysconfig_id = 2 WHERE name = 'GPC'");
    const char* insts[][6] = {
        {"1", "Pump", "Quaternary pump", "QP-400", "QP4-10231", "2.14"},
        {"1", "Autosampler", "Sample manager", "SM-20", "SM2-55810", "1.9"},
        {"1", "Detector", "Diode array", "PDA-7", "PD7-33017", "3.02"},
        {"1", "Detector", "Single quadrupole", "MSQ-1", "MQ1-00412", "5.1"},
        {"2", "Pump", "Isocratic pump", "IP-100", "IP1-20988", "1.4"},
        {"2", "Column oven", "Column heater", "CH-35", "CH3-70021", "1.0"},
        {"2", "Detector", "Refractive index", "RI-2", "RI2-12077", "2.6"},
    };
    int64_t seq = 0;
    // The number runs on across both systems, so the first instrument of system 2 is number 5 on
    // bus 5. Braced values are evaluated from left to right, so the address sees the number
    // already raised.
    for (const auto& inst : insts)
        m_w.Run("INSERT INTO chromsysinst (chromsysconfig_id, seq, type, name, model, serial_no, firmware, "
                "address) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                {std::string(inst[0]), ++seq, std::string(inst[1]), std::string(inst[2]),
                 std::string(inst[3]), std::string(inst[4]), std::string(inst[5]),
                 "bus " + std::to_string(seq)});
    // Amounts of the weighed vials with their internal standard; the GPC vials' standards,
    // constants, moments and cumulative percentages from their processed distributions.
    m_w.Exec(
        "INSERT INTO vialamount (vial_id, seq, name, amount, unit) SELECT id, 1, sample_name, amount, 'mg' "
        "FROM vial WHERE amount > 0");
    m_w.Exec(
        "INSERT INTO vialamount (vial_id, seq, name, amount, unit) SELECT id, 2, 'Internal standard', 0.5, "
        "'mg' FROM vial WHERE amount > 0");
    // The peaks' amounts are quantified against those weights, so they are in mg too: the
    // laboratory's field catalog says so, and tables head their amount columns with it.
    m_w.Exec("UPDATE fieldcatalog SET unit = 'mg' WHERE id = 30818");
    // A subquery for the vials of the GPC set, put into several statements below. It finds the set
    // by name, so renaming the set in GpcSet would leave these lists empty.
    const char* gpcVials =
        "SELECT v.id FROM vial v JOIN sampleset s ON s.id = v.sampleset_id WHERE s.name = 'GPC'";
    // Walks from each standard's peak back to its vial and takes the weight from the peak's name:
    // the text from the fourth character on is cast to a number.
    m_w.Exec(
        std::string(
            "INSERT INTO vialmw (vial_id, seq, name, mw) SELECT v.id, p.peak_no, p.name, "
            "CAST(substr(p.name, 4) AS DOUBLE PRECISION) FROM peak p JOIN result r ON r.id = p.result_id "
            "JOIN chromatogram c ON c.id = r.chrom_id JOIN injection i ON i.id = c.injection_id "
            "JOIN vial v ON v.id = i.vial_id WHERE p.name LIKE 'PS %' AND v.id IN (") +
        gpcVials + ")");
    m_w.Exec(std::string("INSERT INTO vialkalpha (vial_id, seq, name, k, alpha) SELECT id, 1, 'Polystyrene', "
                         "0.000141, 0.70 FROM vial WHERE id IN (") +
             gpcVials + ")");
    // Refers to v.id of the statement around it, so each statement that includes it must have the
    // vial table under the alias v. The lowest id makes the choice definite if a vial has several
    // distributions.
    const std::string firstGpcPeak =
        "SELECT g.* FROM peakgpc g JOIN result r ON r.id = g.res_id JOIN chromatogram c ON c.id = r.chrom_id "
        "JOIN injection i ON i.id = c.injection_id WHERE i.vial_id = v.id ORDER BY g.id LIMIT 1";
    // The EXISTS test drops the vial of standards, which has no distribution, so that only the
    // polymer vials get a row.
    m_w.Exec("INSERT INTO vialmoments (vial_id, standard, polydispersity) SELECT v.id, 'Polystyrene', "
             "(SELECT polydisp FROM (" +
             firstGpcPeak + ") AS f) FROM vial v WHERE v.id IN (" + gpcVials + ") AND EXISTS (" +
             firstGpcPeak + ")");
    const char* moments[][2] = {{"mn", "Mn"}, {"mw", "Mw"}, {"mz", "Mz"}, {"mp", "Mp"}};
    // One statement per average. They select from vialmoments, so they have to follow the insert
    // above, and a vial without a row there gets none here.
    for (int k = 0; k < 4; ++k)
        m_w.Exec("INSERT INTO vialmoment (vial_id, seq, name, value) SELECT vial_id, " +
                 std::to_string(k + 1) + ", '" + moments[k][1] + "', (SELECT " + moments[k][0] + " FROM (" +
                 firstGpcPeak + ") AS f) FROM vialmoments m JOIN vial v ON v.id = m.vial_id");
    // Takes every tenth slice; at 0.05 mL a slice that is one point per 0.5 mL.
    m_w.Exec("INSERT INTO vialcumpct (vial_id, seq, pct, log_mw) SELECT m.vial_id, d.slice, d.cum_pct, "
             "d.log_mw FROM vialmoments m JOIN vial v ON v.id = m.vial_id JOIN dist d ON "
             "d.peakgpc_id = (SELECT id FROM (" +
             firstGpcPeak + ") AS f) WHERE d.slice % 10 = 0");
    m_w.Exec("INSERT INTO vialtext (vial_id, seq, line) SELECT id, 1, 'Prepared ' || (1 + vial_no % 3) || "
             "' h before injection' FROM vial");
    m_w.Exec(
        "INSERT INTO vialtext (vial_id, seq, line) SELECT id, 2, 'Filtered through 0.45 um PTFE' FROM vial "
        "WHERE sample_type <> 1");
    // The columns are name, caption, type, width, precision and description; the insert below
    // binds them in a different order.
    const char* fields[][6] = {
        {"batch", "Batch", "9", "12", "0", "Manufacturing batch of the sample"},
        {"analyst", "Analyst", "9", "8", "0", "Initials of the analyst who prepared it"},
        {"ph", "pH", "4", "5", "2", "pH of the sample solution"},
        {"weighed", "Weighed", "7", "16", "0", "When the sample was weighed"}};
    seq = 0;
    for (const auto& f : fields)
        m_w.Run("INSERT INTO customfield (project_id, db_class, seq, name, type, width, precision, caption, "
                "unit, description) VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, ?)",
                {project, ++seq, std::string(f[0]), I(std::stoul(f[2])), I(std::stoul(f[3])),
                 I(std::stoul(f[4])), std::string(f[1]), std::string(), std::string(f[5])});
}

// The order matters: system 1 before any sample set, the libraries before the hits that point to
// them, methods before the sets that use them, and the fault marks and derived lists after the
// last run.
void DemoBuilder::Build() {
    m_w.Run("INSERT INTO chromsysconfig (id, name) VALUES (1, 'LC system 1')", {});
    Library();
    const int64_t demo = Project("Demo", {1, 2, 3, 4, 5, 12, 13});
    const int64_t isocratic = InstrumentMethod(demo, "Isocratic 1.0 mL/min", false);
    const int64_t gradient = InstrumentMethod(demo, "Gradient 5-95% B", true);
    Method(demo, "Assay processing", 2);
    const int64_t setMethod = Method(demo, "Standard sample set", 5);
    AssaySet(demo, gradient, setMethod);
    SuitabilitySet(demo, isocratic, setMethod);
    DissolutionSet(demo, isocratic, setMethod);
    PdaSet(demo, gradient, setMethod);
    MsSet(demo, gradient, setMethod);
    GpcSet(demo, isocratic, setMethod);
    // The full demo adds a second project with fewer options and an assay of its own, drawn from
    // the random stream after all the sets of the first.
    if (!m_small) {
        const int64_t restricted = Project("Restricted", {1, 2});
        AssaySet(restricted, InstrumentMethod(restricted, "Gradient 10-90% B", true),
                 Method(restricted, "Restricted sample set", 5));
    }
    MarkFaults();
    LogsSystemsVialListsAndCustomFields(demo);
}

} // namespace

// Returns an empty string on success and otherwise the text of the exception. A failure at any
// step, such as a statement that throws, skips Finish, so that call is reached only with the whole
// content written.
std::string BuildDemoDatabase(const std::string& path, const DemoOptions& options) {
    try {
        DemoWriter writer(options.cancelled);
        writer.Create(path);
        DemoBuilder(writer, options).Build();
        writer.Finish(options.finish);
        return {};
    } catch (const std::exception& e) {
        return e.what();
    }
}

} // namespace zvr::demo
