// DemoReport: a report generator on the demo database for a project with the options given, as the host
// runs one, so that a test can show what a report draws after a page changed its definition.
#pragma once

#include "platform/framework/database/SqlConnection.h"
#include "report/output/RgRepGen.h"
#include "tests/report/support/TestProject.h"

#include <initializer_list>

namespace zvr::test {

struct DemoReport {
    explicit DemoReport(std::initializer_list<int> options);
    ~DemoReport();

    SqlConnection db;
    TestProject project;
    RgRepGen gen;
};

} // namespace zvr::test
