// The Chromatogram report of many results, as a user runs it: 1,000 and 16,000 results of a demo
// database grown to hold them, written as PDF. Wall time of the process and its peak memory, and
// the memory an id takes beyond a report of one; a report's cost is to grow with its ids alone.
// The 16,000 ids take minutes: run by hand, never in CI.
#include "bench/host/HostRuns.h"
#include "host/reportmethods/DemoSetup.h"
#include "platform/framework/database/SqlConnection.h"
#include "platform/framework/database/SqlCursor.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kMostIds = 16'000;

std::string BenchPath(const std::string& name) {
    return "/tmp/zvr-ids-bench-" + std::to_string(getpid()) + "-" + name;
}

bool Exec(SqlConnection& db, const std::string& sql) {
    SqlCursor cursor(&db);
    return cursor.Statement(sql.c_str()) == 0 && cursor.Execute() == 0;
}

int Number(SqlConnection& db, const char* sql) {
    SqlCursor cursor(&db);
    int value = 0;
    return cursor.Statement(sql) == 0 && cursor.Outvar(1, &value) == 0 && cursor.Execute() == 0 &&
                   cursor.Fetch() == 0
               ? value
               : -1;
}

// `table`'s rows copied, their ids (and the column `owner` when given) moved on by `offset` and
// the table's own ids by its largest.
bool CopyRows(SqlConnection& db, const std::string& table, const char* owner, int offset) {
    const std::string moved =
        owner ? std::string(", ") + owner + " = " + owner + " + " + std::to_string(offset) : "";
    return Exec(db, "DROP TABLE IF EXISTS temp.copied") &&
           Exec(db, "CREATE TEMP TABLE copied AS SELECT * FROM " + table) &&
           Exec(db, "UPDATE temp.copied SET id = id + (SELECT max(id) FROM " + table + ")" + moved) &&
           Exec(db, "INSERT INTO " + table + " SELECT * FROM temp.copied");
}

// The demo database with its results (and their peaks) doubled until there are kMostIds; the
// number of results, 0 when it could not be made.
int MakeDatabase(const std::string& path) {
    std::string error;
    zvr::demo::DemoOptions options;
    if (!zvr::host::MakeDemoDatabase(path, options, error))
        return 0;
    SqlConnection db;
    if (db.Open(path.c_str()) != 0)
        return 0;
    int results = Number(db, "SELECT count(*) FROM result");
    while (results > 0 && results < kMostIds) {
        const int last = Number(db, "SELECT max(id) FROM result");
        if (!CopyRows(db, "peak", "result_id", last) || !CopyRows(db, "result", nullptr, 0) ||
            db.Commit() != 0)
            return 0;
        results = Number(db, "SELECT count(*) FROM result");
    }
    return results;
}

// The database, made once in a child process: the benchmark process stays small, as a spawned
// job's peak memory counts the memory of the process that spawned it.
const std::string& Database() {
    static const std::string path = [] {
        const std::string made = BenchPath("demo.db");
        const pid_t child = fork();
        if (child == 0)
            _exit(MakeDatabase(made) >= kMostIds ? 0 : 1);
        int status = 1;
        return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
                       WEXITSTATUS(status) == 0
                   ? made
                   : std::string();
    }();
    return path;
}

// The report's command on the first `ids` results, written to `out`.
std::vector<std::string> ReportOf(int ids, const std::string& out) {
    const std::string list = BenchPath("ids.txt");
    {
        std::ofstream file(list);
        for (int id = 1; id <= ids; ++id)
            file << id << '\n';
    }
    return {ZVR_REPORT_BINARY, "--db",     Database(), "--report", "Chromatogram report",
            "--results",       "@" + list, "--out",    out};
}

// The peak memory of a report of one id, the base of the memory an id takes.
long OneIdPeak() {
    static const long peak = [] {
        long used = 0;
        const std::string out = BenchPath("one.pdf");
        const bool ran = zvr::bench::RunHost(ReportOf(1, out), used, false);
        std::remove(out.c_str());
        return ran ? used : 0L;
    }();
    return peak;
}

void BM_ReportIds(benchmark::State& state) {
    const int ids = static_cast<int>(state.range(0));
    if (Database().empty() || OneIdPeak() == 0) {
        state.SkipWithError("the benchmark database could not be made");
        return;
    }
    const std::string out = BenchPath("report.pdf");
    const long peak = zvr::bench::TimeHostRuns(state, ReportOf(ids, out), false);
    std::remove(out.c_str());
    state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
    state.counters["KB_per_id"] = static_cast<double>(peak - OneIdPeak()) / 1e3 / ids;
}
BENCHMARK(BM_ReportIds)
    ->Arg(1'000)
    ->Arg(kMostIds)
    ->ArgName("ids")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace
