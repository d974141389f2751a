// The demo database builder: complete, deterministic from its seed, realistic signals, its
// calibration curves, and the schema installer beneath it.
#include "host/demo/DemoDatabase.h"
#include "host/demo/DemoCalibration.h"
#include "host/demo/DemoSignal.h"
#include "platform/datamodel/storage/schema/SchemaInstaller.h"
#include "platform/framework/database/SqlCursor.h"
#include "tests/platform/datamodel/support/DemoFixture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>

namespace {

// Every row of the data tables of a database, as text (the version table's install
// times excepted).
std::string Dump(const std::string& path) {
    // Opened read-only and without the create flag, so a missing file fails here instead of
    // becoming a new, empty database that would compare equal to another empty one.
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // The builder spreads its tables over two files. Attaching the second under its schema name
    // lets one connection walk both.
    const std::string attach = "ATTACH DATABASE '" + zvr::schema::ZelvarPathFor(path) + "' AS zelvar";
    EXPECT_EQ(sqlite3_exec(db, attach.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    std::string out;
    for (const char* schema : {"main", "zelvar"}) {
        std::vector<std::string> tables;
        sqlite3_stmt* list = nullptr;
        // Sorting by name makes the text independent of the order in which the tables were
        // created. The version table would make two equal builds differ by their install times.
        const std::string sql =
            std::string("SELECT name FROM ") + schema +
            ".sqlite_master WHERE type = 'table' AND name <> 'schema_version' ORDER BY name";
        sqlite3_prepare_v2(db, sql.c_str(), -1, &list, nullptr);
        while (sqlite3_step(list) == SQLITE_ROW) {
            // The name is copied into a string at once, because SQLite's text pointer is only good
            // until the next step or finalize.
            tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
        }
        sqlite3_finalize(list);
        for (const std::string& table : tables) {
            sqlite3_stmt* rows = nullptr;
            // Without an ORDER BY, SQLite promises no row order, and equal databases could dump
            // differently.
            const std::string select =
                "SELECT * FROM " + std::string(schema) + "." + table + " ORDER BY rowid";
            sqlite3_prepare_v2(db, select.c_str(), -1, &rows, nullptr);
            out += table + "\n";
            while (sqlite3_step(rows) == SQLITE_ROW) {
                for (int c = 0; c < sqlite3_column_count(rows); ++c) {
                    // The value is fetched before its length is asked for: fetching a number as
                    // bytes converts it to text, and the length must be that of the converted
                    // form. NULL and an empty value both give a null pointer here, so both are
                    // written as nothing between the separators.
                    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(rows, c));
                    out.append(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(rows, c)));
                    // The separator keeps column boundaries in the text: "ab","c" gives ab|c|
                    // while "a","bc" gives a|bc|.
                    out += '|';
                }
                out += '\n';
            }
            sqlite3_finalize(rows);
        }
    }
    sqlite3_close(db);
    return out;
}

int Count(const std::string& database, const std::string& sql) {
    return zvr::test::QueryNumber(database, sql);
}

// Builds a small database in the test directory and returns its path. The builder refuses a path
// that exists already, so the callers each use file names of their own. A failed build is recorded
// as a test failure, but the path is still returned.
std::string Build(const std::string& name, uint64_t seed) {
    const std::string path = zvr::test::TempDir() + "/" + name;
    zvr::demo::DemoOptions options;
    options.seed = seed;
    options.small = true;
    // An empty string means success; otherwise the text says what went wrong.
    EXPECT_EQ(zvr::demo::BuildDemoDatabase(path, options), "");
    return path;
}

TEST(DemoDatabaseTest, SmallDatabaseHoldsEveryKindOfData) {
    const std::string& path = zvr::test::SmallDemoPath();
    const char* const tables[] = {"project",
                                  "project_option",
                                  "method",
                                  "gradient",
                                  "sampleset",
                                  "vial",
                                  "injection",
                                  "chromatogram",
                                  "chrom3d",
                                  "result",
                                  "peak",
                                  "peakpurity",
                                  "peakgpc",
                                  "dist",
                                  "spectrum",
                                  "libmatch",
                                  "calcurve",
                                  "calpoint",
                                  "calavg",
                                  "sweep",
                                  "sweepcurve",
                                  "sweeplist",
                                  "zelvar.library",
                                  "zelvar.uvlibspectrum",
                                  "zelvar.msulibspectrum"};
    // One row per table is enough here; the table's name is added to the message because the
    // failing expression alone would not show it.
    for (const char* table : tables) {
        EXPECT_GT(Count(path, std::string("SELECT count(*) FROM ") + table), 0) << table;
    }
    EXPECT_EQ(Count(path, "SELECT count(*) FROM chromatogram WHERE points < 5000 OR points > 60000"), 0);
    // Four bytes are stored for each point, so a trace of 5000 points must have a blob of exactly
    // 20000 bytes.
    EXPECT_EQ(Count(path, "SELECT count(*) FROM chromatogram WHERE length(y_data) <> 4 * points"), 0);
    // 5 to 15 integrated peaks on every chromatogram of the LC sets.
    EXPECT_EQ(Count(path, "SELECT count(*) FROM (SELECT r.id, count(p.id) n FROM result r JOIN peak p "
                          "ON p.result_id = r.id WHERE r.type IN (1, 3, 4) AND p.peak_type NOT IN (3, 4) "
                          "GROUP BY r.id) AS counts WHERE n < 5 OR n > 15"),
              0);
    // Peaks skimmed off the peak they ride on, which is there; expected peaks not found.
    EXPECT_GT(Count(path, "SELECT count(*) FROM peak r JOIN peak p ON p.result_id = r.result_id "
                          "AND p.peak_no = r.skim_parent AND p.end_time = r.end_time WHERE r.skim = 1"),
              0);
    // The query above is content with a single good pair. This one finds any skimmed peak whose
    // parent number does not occur in its own result.
    EXPECT_EQ(Count(path, "SELECT count(*) FROM peak r WHERE r.skim = 1 AND NOT EXISTS (SELECT 1 FROM peak p "
                          "WHERE p.result_id = r.result_id AND p.peak_no = r.skim_parent)"),
              0);
    EXPECT_GT(Count(path, "SELECT count(*) FROM peak WHERE peak_type = 3 AND start_time = -50000.0"), 0);
    EXPECT_GT(Count(path, "SELECT count(*) FROM chromatogram WHERE acq_param = 1"), 0);
    EXPECT_EQ(Count(path, "SELECT count(DISTINCT type) FROM calcurve"), 2);
    // The last file carries the newest version only because the files are sorted, which
    // FilesAreInAscendingVersion checks.
    EXPECT_EQ(Count(path, "SELECT max(version) FROM schema_version"), zvr::schema::Files().back().version);
}

TEST(DemoDatabaseTest, SameSeedSameDatabaseOtherSeedOther) {
    const std::string a = Build("a.db", 11), b = Build("b.db", 11), c = Build("c.db", 12);
    const std::string dumpA = Dump(a);
    // Two empty dumps would be equal as well, so the comparison below means something only once
    // the dump is known to hold real data.
    EXPECT_GT(dumpA.size(), 100000u);
    // Compared inside EXPECT_TRUE, so a mismatch does not print both dumps, each over 100000
    // characters long.
    EXPECT_TRUE(dumpA == Dump(b));
    EXPECT_FALSE(dumpA == Dump(c));
}

TEST(DemoDatabaseTest, ExistingFilesAreNotOverwritten) {
    const std::string path = Build("twice.db", 3);
    const std::string before = Dump(path);
    zvr::demo::DemoOptions options;
    const std::string error = zvr::demo::BuildDemoDatabase(path, options);
    EXPECT_NE(error.find("exists already"), std::string::npos) << error;
    // The dump covers the attached file too, so a refused build must have left the rows of both
    // files alone.
    EXPECT_TRUE(before == Dump(path));
}

TEST(DemoSignalTest, PeaksIntegrateToTheirShapes) {
    // One peak of area 10 (units x minutes) on a flat, noiseless baseline of 5.
    zvr::demo::DemoRandom rng(1);
    const std::vector<zvr::demo::PeakShape> peaks{{4.0, 0.05, 0.02, 10.0, "Caffeine"}};
    const zvr::demo::Baseline flat{5.0, 0.0, 0.0, 10.0, 0.0};
    // 10001 points over 10 minutes lie about 0.001 minutes apart, which puts some 50 points within
    // the peak's width of 0.05 and keeps the error of the summed area small.
    const zvr::demo::Signal s = zvr::demo::MakeChromatogram(peaks, flat, 0.0, 10.0, 10001, rng);
    ASSERT_EQ(s.y.size(), 10001u);
    EXPECT_FLOAT_EQ(s.y[0], 5.0f);
    const auto found = zvr::demo::Integrate(s, peaks);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NEAR(found[0].area, 600.0, 0.5); // 10 units x minutes in units x seconds
    EXPECT_NEAR(found[0].startY, 5.0, 1e-3);
    EXPECT_GT(found[0].apexTime, 4.0); // the tail moves the apex later
    EXPECT_EQ(found[0].baselineCode, "BB");
    // The share is taken of all the peaks found, so a lone peak has the whole.
    EXPECT_DOUBLE_EQ(found[0].pctArea, 100.0);
}

TEST(DemoSignalTest, TouchingPeaksMeetInTheValley) {
    zvr::demo::DemoRandom rng(1);
    // Two equal peaks with centres 0.5 minutes apart and tails reaching towards each other: the
    // signal has not come back to the baseline between them, so the first must end in a valley (V)
    // where the second begins.
    const std::vector<zvr::demo::PeakShape> peaks{{4.0, 0.1, 0.05, 10.0, "A"}, {4.5, 0.1, 0.05, 10.0, "B"}};
    const zvr::demo::Signal s =
        zvr::demo::MakeChromatogram(peaks, {0.0, 0.0, 0.0, 10.0, 0.0}, 0.0, 10.0, 5001, rng);
    const auto found = zvr::demo::Integrate(s, peaks);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].baselineCode, "BV");
    EXPECT_EQ(found[1].baselineCode, "VB");
    // Exact equality is meant: both peaks take the same valley point, so no slice of the signal is
    // left out or counted in both.
    EXPECT_EQ(found[0].endTime, found[1].startTime);
    EXPECT_GT(found[0].endTime, found[0].apexTime);
    EXPECT_LT(found[1].startTime, found[1].apexTime);
}

TEST(DemoSignalTest, RiderIsSkimmedOffThePeakBeforeIt) {
    zvr::demo::DemoRandom rng(1);
    // The last field marks the second peak as a rider. It stands on the tail of a peak ten times
    // its area.
    const std::vector<zvr::demo::PeakShape> peaks{{4.0, 0.1, 0.1, 10.0, "A"},
                                                  {4.8, 0.08, 0.04, 1.0, "", true}};
    const zvr::demo::Signal s =
        zvr::demo::MakeChromatogram(peaks, {0.0, 0.0, 0.0, 10.0, 0.0}, 0.0, 10.0, 5001, rng);
    const auto found = zvr::demo::Integrate(s, peaks);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].skimParent, -1);
    // The parent is given as an index into the list of found peaks, so 0 is the first peak and -1
    // means none.
    EXPECT_EQ(found[1].skimParent, 0);
    EXPECT_EQ(found[0].baselineCode, "BB"); // the parent's baseline runs under the rider
    EXPECT_EQ(found[0].endTime, found[1].endTime);
    EXPECT_GT(found[1].startTime, found[0].apexTime);
    EXPECT_GT(found[1].startY, 0.0); // the skim line starts on the parent's tail
    EXPECT_GT(found[1].area, 0.0);
    // The rider alone has 1 x 60 = 60 units x seconds. The skim line lies above the true baseline
    // and cuts part of it off; that part goes to the parent, and the sum stays (10 + 1) x 60 =
    // 660.
    EXPECT_LT(found[1].area, 60.0);
    EXPECT_NEAR(found[0].area + found[1].area, 660.0, 1.0); // nothing counted twice
}

TEST(DemoSignalTest, ExponentiallyModifiedGaussianHasUnitArea) {
    // The smallest tau is the hard case. The textbook formula has a factor exp(sigma² / 2 tau²),
    // here exp(0.0025 / 0.000002) = exp(1250), which overflows a double.
    for (double tau : {0.001, 0.02, 0.2}) {
        double sum = 0.0;
        for (int i = 0; i < 200000; ++i) {
            // A plain sum with steps of 0.0001 from 0 to 20. That begins 100 widths before the
            // centre and ends 75 times the longest tau after it, so practically no area lies
            // outside.
            sum += zvr::demo::Emg(i * 1e-4, 5.0, 0.05, tau) * 1e-4;
        }
        EXPECT_NEAR(sum, 1.0, 1e-6) << tau;
    }
    // About 2000 widths from the centre, an overflowing factor times a vanishing one would give
    // NaN; the result must stay a number.
    EXPECT_TRUE(std::isfinite(zvr::demo::Emg(-100.0, 5.0, 0.05, 0.001)));
    EXPECT_TRUE(std::isfinite(zvr::demo::Emg(100.0, 5.0, 0.05, 0.001)));
}

TEST(DemoCalibrationTest, AnExcludedPointIsNeitherFittedNorAveraged) {
    // Response 3 + 450 x amount; level 1's outlier is excluded, level 3 has only an excluded
    // point, level 5's two replicates sit 3 either side of the line.
    const std::vector<zvr::demo::CalPoint> points{{1.0, 453.0, 1, 1},  {1.0, 600.0, 1, 2, true},
                                                  {2.0, 903.0, 2, 3},  {4.0, 9999.0, 3, 4, true},
                                                  {5.0, 2250.0, 5, 5}, {5.0, 2256.0, 5, 6}};
    // The four points left are (1, 453), (2, 903), (5, 2250) and (5, 2256). The last two miss the
    // line's 2253 by 3 on either side, which cancels, so slope and intercept come out exact. Their
    // squared misses, 18 in all against a total variation of about 2.58 million, leave r2 near
    // 0.999993.
    const zvr::demo::CalLine line = zvr::demo::FitLine(points);
    EXPECT_NEAR(line.slope, 450.0, 1e-9);
    EXPECT_NEAR(line.intercept, 3.0, 1e-9);
    EXPECT_GT(line.r2, 0.99999);
    EXPECT_LT(line.r2, 1.0);
    const std::vector<zvr::demo::CalLevel> levels = zvr::demo::AverageLevels(points);
    // Level 3 drops out altogether instead of appearing with no points, and level numbers need not
    // be consecutive.
    ASSERT_EQ(levels.size(), 3u);
    // The squared deviations 9 + 9 are divided by n - 1 = 1. A level with one point has no such
    // divisor, and its deviation is expected to be 0.
    const double spread = std::sqrt(18.0); // sample deviation of 2250 and 2256
    const struct {
        int level;
        double amount, response, deviation;
    } expected[] = {{1, 1.0, 453.0, 0.0}, {2, 2.0, 903.0, 0.0}, {5, 5.0, 2253.0, spread}};
    for (size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ(levels[i].level, expected[i].level);
        EXPECT_DOUBLE_EQ(levels[i].amount, expected[i].amount);
        EXPECT_DOUBLE_EQ(levels[i].response, expected[i].response);
        EXPECT_NEAR(levels[i].deviation, expected[i].deviation, 1e-9);
        // On the line: the level's mean lies on the fitted line.
        EXPECT_NEAR(line.intercept + line.slope * levels[i].amount, levels[i].response, 1e-9);
    }
}

TEST(SchemaInstallerTest, InstallsOnceAndNeedsZelvar) {
    SqlConnection db;
    ASSERT_EQ(db.Open(":memory:"), 0);
    // The detach succeeds, so opening the connection has already attached zelvar; it has to go
    // before its absence can be tested.
    SqlCursor detach(&db);
    ASSERT_EQ(detach.Statement("DETACH DATABASE zelvar"), 0);
    ASSERT_EQ(detach.Execute(), 0);
    EXPECT_EQ(zvr::schema::Install(db), "the database zelvar is not attached");
    // The refusal comes before anything is installed, and a database without a schema reports
    // version 0.
    EXPECT_EQ(zvr::schema::InstalledVersion(db), 0);
    SqlCursor attach(&db);
    ASSERT_EQ(attach.Statement("ATTACH DATABASE ':memory:' AS zelvar"), 0);
    ASSERT_EQ(attach.Execute(), 0);
    EXPECT_EQ(zvr::schema::Install(db), "");
    const int version = zvr::schema::InstalledVersion(db);
    EXPECT_EQ(version, zvr::schema::Files().back().version);
    EXPECT_EQ(zvr::schema::Install(db), ""); // nothing left to do
    EXPECT_EQ(zvr::schema::InstalledVersion(db), version);
    db.Close();
    EXPECT_EQ(zvr::schema::ZelvarPathFor("/data/lab.db"), "/data/lab.db.zelvar");
    // A database in memory has no file to put the second one beside, so its name is passed on
    // without the suffix.
    EXPECT_EQ(zvr::schema::ZelvarPathFor(":memory:"), ":memory:");
}

TEST(SchemaInstallerTest, FilesAreInAscendingVersion) {
    const auto files = zvr::schema::Files();
    ASSERT_FALSE(files.empty());
    // Code that takes Files().back() for the newest version, as the tests above do, depends on
    // this order.
    EXPECT_TRUE(std::is_sorted(files.begin(), files.end(),
                               [](const auto& a, const auto& b) { return a.version < b.version; }));
}

} // namespace
