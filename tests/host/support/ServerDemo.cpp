#include "tests/host/support/ServerDemo.h"

#include "host/reportmethods/DemoReports.h"
#include "platform/framework/database/SqlCursor.h"
#include "tests/platform/datamodel/support/DemoFixture.h"

#include <gtest/gtest.h>

namespace zvr::test {

std::string ServerDemoWithReports() {
    demo::DemoOptions options;
    options.seed = 1;
    const std::string database = MadeDemo(TempDir() + "/server-demo.db", options);
    SqlConnection db;
    EXPECT_EQ(db.Open(database.c_str()), 0);
    SqlConnection* current = SqlConnection::Current();
    SqlConnection::SetCurrent(&db);
    EXPECT_TRUE(host::AddDemoReportMethods(1));
    SqlConnection::SetCurrent(current == &db ? nullptr : current);
    return database;
}

int RowCount(const std::string& database, const char* table) {
    SqlConnection db;
    if (db.Open(database.c_str()) != 0)
        return -1;
    SqlCursor cursor(&db);
    int count = -1;
    const std::string sql = std::string("SELECT count(*) FROM ") + table;
    if (cursor.Statement(sql.c_str()) != 0 || cursor.Outvar(1, &count) != 0 || cursor.Execute() != 0 ||
        cursor.Fetch() != 0)
        return -1;
    return count;
}

} // namespace zvr::test
