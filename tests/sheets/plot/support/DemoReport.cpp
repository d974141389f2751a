/*
 * Opens the demo database, gives the report generator its user and project, and leaves no current
 * connection behind at the end.
 */
#include "tests/sheets/plot/support/DemoReport.h"

#include "tests/platform/datamodel/support/DemoFixture.h"
#include "tests/report/support/ReportTestSupport.h"

namespace zvr::test {

DemoReport::DemoReport(std::initializer_list<int> options) : project(options) {
    UseHostStrings();
    OpenDemo(db);
    gen.SetUserNameTypeProj("me", "Analyst", &project, "");
}

DemoReport::~DemoReport() {
    SqlConnection::SetCurrent(nullptr);
}

} // namespace zvr::test
