// A stored report method run on ids of a kind that none of its groups reports: the report is incomplete,
// names each id as not of the kind a group reports, and prints no empty table or plot. All in one process:
// a report of this kind takes milliseconds here, a run of the command a tenth of a second.
#include "host/ReportJob.h"
#include "platform/datamodel/storage/DbQuery.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "tests/host/support/DemoMethodsSuite.h"
#include "tests/host/support/ReportProcess.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

using zvr::host::OutputFormat;
using zvr::host::ReportJob;

namespace {

class ReportJobTest : public zvr::test::DemoMethodsSuite {};

// A kind of ids as the command takes them, and the query of the id a report is run on. The chromatogram
// is one whose result holds a pattern match, which the pattern groups report of results alone.
struct IdKind {
    const char* option;
    int dbClass;
    const char* query;
};
const IdKind kResults{"--results", DbResult, "SELECT min(id) FROM result"};
const IdKind kChroms{"--chroms", DbChromatogram,
                     "SELECT min(r.chrom_id) FROM sweep s JOIN result r ON r.id = s.result_id"};
const IdKind kSampleSets{"--sample-sets", DbSampleSet, "SELECT min(id) FROM sampleset"};
const IdKind kLibraries{"--libraries", DbLibrary, "SELECT min(id) FROM zelvar.library"};
const IdKind kMethods{"--methods", DbMethod, "SELECT min(id) FROM method WHERE type = 1"};

// A line of an empty table (its summary rows, or its note that it has no rows) or of an empty plot (the
// foot of its value axis).
const std::regex kEmptyTableOrPlot("(^|\n)\"(0[.]00|Mean|Std[.] Dev[.]|% RSD)\"|no rows to report");

TEST_F(ReportJobTest, IdsOfAKindThatNoGroupReportsLeaveTheReportIncompleteAndNothingEmptyPrinted) {
    // Each stored method with every kind of ids that is not its own (the blank template has no group to
    // say so).
    const std::vector<IdKind> notRuns{kLibraries, kMethods};
    const std::vector<IdKind> notResults{kChroms, kSampleSets, kLibraries, kMethods};
    const struct {
        const char* method;
        std::vector<IdKind> kinds;
    } cases[] = {
        {"Calibration report", notResults},
        {"Calibration tables", notResults},
        {"Distribution report", notResults},
        {"Pattern match report", notResults},
        {"Pattern match tables", notResults},
        {"Suitability peak report", notResults},
        {"Triple plot report", notResults},
        {"Chromatogram report", notRuns},
        {"Diode-array report", notRuns},
        {"Dissolution report", notRuns},
        {"Extract report", notRuns},
        {"GPC sample report", notRuns},
        {"Overlay report", notRuns},
        {"Sample report", notRuns},
        {"Spectrum index report", notRuns},
        {"Suitability report", notRuns},
        {"Suitability summary report", notRuns},
        {"Wizard Individual", notRuns},
        {"Wizard Summary All", notRuns},
        {"Sample set method report", {kLibraries}},
        {"Spectra report", {kResults, kChroms, kSampleSets, kMethods}},
        {"Methods report", {kResults, kChroms, kSampleSets, kLibraries}},
    };
    const std::string path = zvr::test::TempDir() + "/other-kind.txt";
    for (const auto& c : cases) {
        for (const IdKind& kind : c.kinds) {
            int id = 0;
            ASSERT_TRUE(DbQuery(kind.query).Out(id).First()) << kind.query;
            const std::string run = std::string(c.method) + " on " + kind.option + " " + std::to_string(id);
            std::string error;
            testing::internal::CaptureStdout();
            testing::internal::CaptureStderr();
            const ReportJob::Status status = ReportJob().Run(
                c.method, kind.dbClass, {static_cast<unsigned>(id)}, path, OutputFormat::Text, error);
            testing::internal::GetCapturedStdout();
            const std::string said = testing::internal::GetCapturedStderr();
            EXPECT_EQ(status, ReportJob::Incomplete) << run << ": " << error;
            EXPECT_NE(said.find(" is not a "), std::string::npos) << run << ": " << said;
            const std::string text = zvr::test::FileText(path);
            EXPECT_FALSE(std::regex_search(text, kEmptyTableOrPlot)) << run << ":\n" << text;
        }
    }
}

} // namespace
