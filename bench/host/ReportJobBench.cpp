// The whole job of the report host as a user runs it: one process opens the database, fetches a
// long chromatogram and its 50 peaks, reduces, lays out, draws and writes a 2,000 x 1,200 pixel
// page. Wall time of the process and its peak memory, for 1, 10 and 30 million points to PNG, PDF
// and EMF. The 30 million points make a 120 MB stored channel: run by hand, never in CI.
#include "bench/host/HostRuns.h"
#include "host/demo/DemoDatabase.h"
#include "platform/framework/database/SqlConnection.h"
#include "platform/framework/database/SqlCursor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kPeaks = 50;
constexpr double kMinutes = 30.0;

const char* const kFormats[] = {"png", "pdf", "emf"};

std::string TempPath(const std::string& name) {
    return "/tmp/zvr-report-bench-" + std::to_string(getpid()) + "-" + name;
}

// Peak k of the synthetic run: centre, width (sigma) and height, all in the run's units.
void PeakShape(int k, double& centre, double& sigma, double& height) {
    centre = 1.0 + (kMinutes - 2.0) * (k + 0.5) / kPeaks;
    sigma = 0.01 + 0.002 * (k % 7);
    height = 20.0 + 37.0 * ((k * 13) % 11);
}

// The stored channel: a drifting baseline with noise and the 50 peaks, as little-endian floats.
std::vector<BYTE> Samples(int points) {
    std::vector<float> y(static_cast<size_t>(points));
    const double rate = (points - 1) / kMinutes;
    uint64_t state = 2024;
    for (int i = 0; i < points; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const double noise = static_cast<double>(state >> 40) / static_cast<double>(1 << 24) - 0.5;
        y[static_cast<size_t>(i)] = static_cast<float>(2.0 + 0.1 * i / rate + 0.05 * noise);
    }
    for (int k = 0; k < kPeaks; ++k) {
        double c = 0, s = 0, h = 0;
        PeakShape(k, c, s, h);
        const int from = std::max(0, static_cast<int>((c - 6 * s) * rate));
        const int to = std::min(points - 1, static_cast<int>((c + 6 * s) * rate));
        for (int i = from; i <= to; ++i) {
            const double t = i / rate;
            y[static_cast<size_t>(i)] += static_cast<float>(h * std::exp(-0.5 * (t - c) * (t - c) / (s * s)));
        }
    }
    std::vector<BYTE> bytes(y.size() * 4);
    for (size_t i = 0; i < y.size(); ++i) {
        uint32_t bits = 0;
        std::memcpy(&bits, &y[i], 4);
        for (int b = 0; b < 4; ++b)
            bytes[i * 4 + static_cast<size_t>(b)] = static_cast<BYTE>(bits >> (8 * b));
    }
    return bytes;
}

bool Run(SqlCursor& cursor, const char* sql) {
    return cursor.Statement(sql) == 0 && cursor.Execute() == 0;
}

// A small demo database with one more chromatogram of `points` samples and a result of 50 peaks.
class Database {
public:
    // Makes the database.
    Database(const std::string& path, int points) : m_path(path) {
        Make(points);
        m_owner = false; // the maker's copy of the object leaves the files to the benchmark
    }
    // The database another process made; the last result is the synthetic one.
    Database(const std::string& path, bool made) : m_path(path) {
        SqlConnection db;
        int result = 0;
        SqlCursor cursor(&db);
        if (made && db.Open(m_path.c_str()) == 0 && cursor.Statement("SELECT max(id) FROM result") == 0 &&
            cursor.Outvar(1, &result) == 0 && cursor.Execute() == 0 && cursor.Fetch() == 0)
            m_result = result;
    }
    ~Database() {
        if (m_owner)
            Remove();
    }
    const std::string& Path() const { return m_path; }
    int Result() const { return m_result; }

private:
    void Make(int points) {
        Remove();
        zvr::demo::DemoOptions options;
        options.small = true;
        if (!zvr::demo::BuildDemoDatabase(m_path, options).empty())
            return;
        SqlConnection db;
        if (db.Open(m_path.c_str()) != 0)
            return;
        const std::vector<BYTE> samples = Samples(points);
        const double end = kMinutes, rate = (points - 1) / kMinutes;
        SqlCursor cursor(&db);
        bool ok =
            cursor.Statement("INSERT INTO chromatogram (injection_id, name, type, channel, start_time, "
                             "end_time, sample_rate, points, units, acq_param, y_data) "
                             "SELECT c.injection_id, 'Synthetic', 2, 1, 0, :end, :rate, :points, 'mV', 0, "
                             ":data FROM result r JOIN chromatogram c ON c.id = r.chrom_id "
                             "WHERE r.id = 1") == 0;
        ok = ok && cursor.Invar(":end", &end) == 0 && cursor.Invar(":rate", &rate) == 0 &&
             cursor.Invar(":points", &points) == 0 && cursor.Invar(":data", &samples) == 0 &&
             cursor.Execute() == 0;
        ok = ok &&
             Run(cursor, "INSERT INTO result (chrom_id, type, name, processed) "
                         "SELECT max(id), 1, 'Synthetic result', '2025-11-03 10:00:00' FROM chromatogram");
        for (int k = 0; ok && k < kPeaks; ++k) {
            double c = 0, s = 0, h = 0;
            PeakShape(k, c, s, h);
            const double a = c - 4 * s, b = c + 4 * s, area = h * s * std::sqrt(2 * M_PI) * 60.0;
            const int number = k + 1;
            const CString name = CString("Peak ") + std::to_string(number).c_str();
            ok = cursor.Statement(
                     "INSERT INTO peak (result_id, peak_no, name, ret_time, apex_time, start_time, "
                     "end_time, start_y, end_y, area, height, peak_type, baseline_code) "
                     "SELECT max(id), :no, :name, :c, :c, :a, :b, 2, 2, :area, :h, 2, 'BB' "
                     "FROM result") == 0 &&
                 cursor.Invar(":no", &number) == 0 && cursor.Invar(":name", &name) == 0 &&
                 cursor.Invar(":c", &c) == 0 && cursor.Invar(":a", &a) == 0 && cursor.Invar(":b", &b) == 0 &&
                 cursor.Invar(":area", &area) == 0 && cursor.Invar(":h", &h) == 0 && cursor.Execute() == 0;
        }
        m_result = ok && db.Commit() == 0 ? 1 : 0;
    }
    void Remove() {
        std::remove(m_path.c_str());
        std::remove((m_path + ".zelvar").c_str());
    }
    std::string m_path;
    int m_result = 0;
    bool m_owner = true;
};

// The database of `points` samples, made once, in a child process: the benchmark process stays
// small, as a spawned job's peak memory counts the memory of the process that spawned it.
const Database& DatabaseOf(int points) {
    static std::map<int, std::unique_ptr<Database>> made;
    auto& db = made[points];
    if (!db) {
        const std::string path = TempPath(std::to_string(points) + ".db");
        const pid_t child = fork();
        if (child == 0)
            _exit(Database(path, points).Result() > 0 ? 0 : 1);
        int status = 1;
        const bool built =
            child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        db = std::make_unique<Database>(path, built);
    }
    return *db;
}

void BM_ReportJob(benchmark::State& state) {
    const int points = static_cast<int>(state.range(0));
    const char* format = kFormats[state.range(1)];
    const Database& db = DatabaseOf(points);
    if (!db.Result()) {
        state.SkipWithError("the benchmark database could not be made");
        return;
    }
    const std::string out = TempPath(std::string("page.") + format);
    const std::vector<std::string> args = {
        ZVR_REPORT_BINARY, "--db", db.Path(), "--result", std::to_string(db.Result()), "--out", out,
        "--size",          "10x6", "--dpi",   "200"};
    const long peak = zvr::bench::TimeHostRuns(state, args);
    std::remove(out.c_str());
    state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
    state.counters["blob_MB"] = points * 4.0 / 1e6;
    state.SetLabel(format);
}
BENCHMARK(BM_ReportJob)
    ->ArgsProduct({{1'000'000, 10'000'000, 30'000'000}, {0, 1, 2}})
    ->ArgNames({"points", "format"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
