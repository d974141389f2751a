// A test suite over the demo database with its report methods stored in its first project, opened once
// for the suite's tests, with the host's strings.
#pragma once

#include "host/reportmethods/DemoReports.h"
#include "platform/framework/database/SqlConnection.h"
#include "tests/platform/datamodel/support/DemoFixture.h"
#include "tests/report/support/ReportTestSupport.h"

#include <gtest/gtest.h>

namespace zvr::test {

class DemoMethodsSuite : public ::testing::Test {
public:
    static constexpr int kDemoProject = 1;

protected:
    static void SetUpTestSuite() {
        UseHostStrings();
        OpenDemo(*s_db);
        ASSERT_TRUE(zvr::host::AddDemoReportMethods(kDemoProject));
    }
    static void TearDownTestSuite() { SqlConnection::SetCurrent(nullptr); }

    static inline SqlConnection* s_db = new SqlConnection;
};

} // namespace zvr::test
