#include "tests/platform/datamodel/support/DemoFixture.h"

#include "host/demo/DemoDatabase.h"
#include "platform/datamodel/storage/schema/SchemaInstaller.h"
#include "platform/framework/database/SqlCursor.h"
#include "tests/platform/datamodel/support/TestServer.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace zvr::test {

namespace {

// A temporary directory removed with everything in it when the program ends.
struct TempDirectory {
    TempDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zvr-datamodel-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::abort();
        }
        path = pattern;
    }
    ~TempDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

} // namespace

std::string TempDir() {
    static const TempDirectory dir;
    return dir.path;
}

namespace {

// Server templates carry the schema version in their names: a server kept between builds
// never hands out an older schema.
std::string TemplateName(const char* kind) {
    return std::string("zvr_") + kind + "_v" + std::to_string(schema::Files().back().version);
}

bool BuildDemo(const std::string& database, const demo::DemoOptions& options) {
    const std::string error = demo::BuildDemoDatabase(database, options);
    if (!error.empty()) {
        ADD_FAILURE() << error;
    }
    return error.empty();
}

bool InstallSchema(const std::string& database) {
    SqlConnection connection;
    if (connection.Open(database.c_str()) != 0) {
        ADD_FAILURE() << "cannot open " << std::string(connection.DisplayName());
        return false;
    }
    if (SqlConnection::Current() == &connection) {
        SqlConnection::SetCurrent(nullptr);
    }
    const std::string error = schema::Install(connection);
    EXPECT_EQ(error, "");
    return error.empty();
}

} // namespace

std::string MadeDemo(const std::string& path, const demo::DemoOptions& options) {
    const auto build = [&options](const std::string& database) { return BuildDemo(database, options); };
    if (!TestServer().empty()) {
        const std::string kind = "demo" + std::to_string(options.seed) + (options.small ? "s" : "");
        return CopyOfServerTemplate(TemplateName(kind.c_str()), build);
    }
    build(path);
    return path;
}

const std::string& SmallDemoPath() {
    static const std::string path = [] {
        demo::DemoOptions options;
        options.seed = 7;
        options.small = true;
        return MadeDemo(TempDir() + "/demo.db", options);
    }();
    return path;
}

int QueryNumber(const std::string& database, const std::string& sql) {
    SqlConnection db;
    if (db.Open(database.c_str()) != 0)
        return -1;
    if (SqlConnection::Current() == &db)
        SqlConnection::SetCurrent(nullptr);
    SqlCursor cursor(&db);
    int number = -1;
    if (cursor.Statement(sql.c_str()) != 0 || cursor.Outvar(1, &number) != 0 || cursor.Execute() != 0 ||
        cursor.Fetch() != 0)
        return -1;
    return number;
}

void OpenDemo(SqlConnection& connection) {
    ASSERT_EQ(connection.Open(SmallDemoPath().c_str()), 0);
    SqlConnection::SetCurrent(&connection);
}

void OpenEmpty(SqlConnection& connection) {
    const std::string database = TestServer().empty()
                                     ? std::string(":memory:")
                                     : CopyOfServerTemplate(TemplateName("schema"), InstallSchema);
    ASSERT_EQ(connection.Open(database.c_str()), 0);
    if (TestServer().empty()) {
        ASSERT_EQ(schema::Install(connection), "");
    }
    SqlConnection::SetCurrent(&connection);
}

} // namespace zvr::test
