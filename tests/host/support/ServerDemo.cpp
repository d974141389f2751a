/*
 * Makes a numbered demo database, then stores report methods in it through a local connection that
 * is current only for that step.
 */
#include "tests/host/support/ServerDemo.h"

#include "host/reportmethods/DemoReports.h"
#include "tests/platform/datamodel/support/DemoFixture.h"

#include <gtest/gtest.h>

namespace zvr::test {

std::string ServerDemoWithReports() {
    demo::DemoOptions options;
    options.seed = 1;
    static int made = 0; // each caller writes into a database of its own
    const std::string database =
        MadeDemo(TempDir() + "/server-demo-" + std::to_string(++made) + ".db", options);
    SqlConnection db;
    EXPECT_EQ(db.Open(database.c_str()), 0);
    SqlConnection* current = SqlConnection::Current();
    SqlConnection::SetCurrent(&db);
    EXPECT_TRUE(host::AddDemoReportMethods(1));
    // If db was already current after Open, putting it back would leave a pointer to a local
    // destroyed on return, so null is set instead.
    SqlConnection::SetCurrent(current == &db ? nullptr : current);
    return database;
}

int RowCount(const std::string& database, const char* table) {
    return QueryNumber(database, std::string("SELECT count(*) FROM ") + table);
}

} // namespace zvr::test
