// The whole road of a drawn chromatogram: fetch a 10,000,000-point channel from the
// database and reduce it to the 2,000 points a plot draws.
#include "platform/datamodel/signals/Chrom2D.h"
#include "platform/datamodel/storage/schema/SchemaInstaller.h"
#include "platform/framework/curves/Itr2DBunching.h"
#include "platform/framework/database/SqlCursor.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A static Database writes one synthetic chromatogram to a file of its own, and the benchmark then
// fetches that row by its id, reads it into a curve and bunches it in each iteration. Making the
// file happens before the loop and is not timed. If any step of the making fails, Ready stays
// false and the benchmark reports an error instead of figures.
constexpr int kPoints = 10'000'000;
constexpr double kRate = 10.0; // points per second

// A database file holding one chromatogram of kPoints float32 values, made once.
class Database {
public:
    Database() : m_path("/tmp/zvr-fetch-bench-" + std::to_string(getpid()) + ".db") {
        Remove();
        // Open returns nonzero on failure and Install a non-empty text; either leaves m_ready at
        // false.
        if (m_db.Open(m_path.c_str()) || !zvr::schema::Install(m_db).empty())
            return;
        std::vector<BYTE> blob(static_cast<size_t>(kPoints) * 4);
        for (int i = 0; i < kPoints; ++i) {
            const double t = i / kRate;
            // The product is taken in 64 bits because i * 7919 reaches about 79 billion, beyond an
            // int. The remainder adds a ripple of 0 to 1.00.
            const float y = static_cast<float>(
                0.001 * t + 800.0 * std::exp(-std::pow(std::fmod(t, 500.0) - 250.0, 2) / 20.0) +
                0.01 * ((static_cast<int64_t>(i) * 7919) % 101));
            // The float's bits go out lowest byte first by shifting, so the blob is little-endian
            // whatever the machine's own byte order.
            uint32_t bits = 0;
            std::memcpy(&bits, &y, 4);
            for (int b = 0; b < 4; ++b)
                blob[static_cast<size_t>(i) * 4 + b] = static_cast<BYTE>(bits >> (8 * b));
        }
        SqlCursor cursor(&m_db);
        // The time of the last point, not one step past it: 9,999,999 / 10 = 999,999.9.
        const double end = (kPoints - 1) / kRate;
        const double rate = kRate;
        const int points = kPoints;
        cursor.Statement(
            "insert into chromatogram (id, injection_id, name, type, start_time, end_time, "
            "sample_rate, points, y_data) values (1, 1, 'long run', 1, 0, :end, :rate, :points, :data)");
        // The values are bound by address, so they are locals that live until Execute has run.
        cursor.Invar(":end", &end);
        cursor.Invar(":rate", &rate);
        cursor.Invar(":points", &points);
        cursor.Invar(":data", &blob);
        m_ready = cursor.Execute() == 0 && m_db.Commit() == 0;
    }
    ~Database() {
        // The connection is closed before its files are deleted.
        m_db.Close();
        Remove();
    }
    bool Ready() const { return m_ready; }

private:
    void Remove() {
        std::remove(m_path.c_str());
        std::remove((m_path + ".zelvar").c_str());
    }
    std::string m_path;
    SqlConnection m_db;
    bool m_ready = false;
};

void BM_FetchAndBunch(benchmark::State& state) {
    // The library may call this function several times while it settles the iteration count; being
    // static, the database is made only on the first call.
    static Database database;
    if (!database.Ready()) {
        state.SkipWithError("the benchmark database could not be made");
        return;
    }
    for (auto _ : state) {
        Chrom2D chrom;
        if (!chrom.Fetch(1)) {
            state.SkipWithError("no chromatogram");
            return;
        }
        // Declared before the bunching, which holds a pointer to the curve, so the curve is
        // destroyed after it.
        std::unique_ptr<Itr2D> curve(chrom.Read());
        const Itr2DBunching drawn(curve.get(), curve->XAt(0), curve->XAt(curve->Count() - 1), 2000);
        benchmark::DoNotOptimize(drawn.YAt(0));
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_FetchAndBunch)->Unit(benchmark::kMillisecond);

} // namespace
