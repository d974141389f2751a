#include "tests/platform/datamodel/support/DemoFixture.h"

#include "host/demo/DemoDatabase.h"
#include "platform/datamodel/storage/schema/SchemaInstaller.h"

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

const std::string& SmallDemoPath() {
    static const std::string path = [] {
        std::string p = TempDir() + "/demo.db";
        demo::DemoOptions options;
        options.seed = 7;
        options.small = true;
        const std::string error = demo::BuildDemoDatabase(p, options);
        if (!error.empty()) {
            ADD_FAILURE() << error;
        }
        return p;
    }();
    return path;
}

void OpenDemo(SqlConnection& connection) {
    ASSERT_EQ(connection.Open(SmallDemoPath().c_str()), 0);
    SqlConnection::SetCurrent(&connection);
}

void OpenEmpty(SqlConnection& connection) {
    ASSERT_EQ(connection.Open(":memory:"), 0);
    ASSERT_EQ(schema::Install(connection.Handle()), "");
    SqlConnection::SetCurrent(&connection);
}

} // namespace zvr::test
