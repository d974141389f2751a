// The README's report writes the same PDF text from a server database as from a database file.
#include "host/reportmethods/DemoSetup.h"
#include "tests/host/support/ReportProcess.h"
#include "tests/host/support/ServerDemo.h"
#include "tests/platform/datamodel/support/DemoFixture.h"
#include "tests/platform/datamodel/support/TestServer.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

// The text of the report's PDF from `database`, without the time it was printed at.
std::string ReportText(const std::string& database, const std::string& name) {
    const std::string dir = zvr::test::TempDir();
    const std::string pdf = dir + "/" + name + ".pdf", text = dir + "/" + name + ".txt";
    // Both runs get the same report name and result ids; only the database and the output path
    // differ, so the texts can be compared whole.
    const zvr::test::ReportOutcome report =
        zvr::test::RunReport({ZVR_REPORT_BINARY, "--db", database, "--report", "Chromatogram report",
                              "--results", "1,2,3", "--out", pdf},
                             dir + "/" + name);
    // EXPECT, because ASSERT cannot be used in a function that returns a value; after a failure
    // the text step still runs.
    EXPECT_EQ(report.status, 0) << report.err;
    const zvr::test::ReportOutcome extract =
        zvr::test::RunReport({"pdftotext", "-layout", pdf, text}, dir + "/" + name + "-text");
    EXPECT_EQ(extract.status, 0) << extract.err;
    // Only a time after "at " is masked: "at 09:05:07" becomes "at TIME", while any other time
    // stays in the comparison.
    static const std::regex kTime("at [0-9]{2}:[0-9]{2}:[0-9]{2}");
    return std::regex_replace(zvr::test::FileText(text), kTime, "at TIME");
}

TEST(ServerReportTextTest, TheReadmesReportReadsTheSameOnAServerAsFromAFile) {
    if (zvr::test::TestServer().empty())
        GTEST_SKIP() << "no test server (ZVR_TEST_DATABASE)";
    const std::string file = zvr::test::TempDir() + "/readme-demo.db";
    zvr::demo::DemoOptions options;
    // The seed is fixed because the comparison below needs the file to hold the same data as the
    // server's demo.
    options.seed = 1;
    std::string error;
    ASSERT_TRUE(zvr::host::MakeDemoDatabase(file, options, error)) << error;
    const std::string fromFile = ReportText(file, "file");
    // Two empty texts would compare equal; this shows that there is a report to compare.
    EXPECT_NE(fromFile.find("Peak results"), std::string::npos);
    EXPECT_EQ(ReportText(zvr::test::ServerDemoWithReports(), "server"), fromFile);
}

} // namespace
