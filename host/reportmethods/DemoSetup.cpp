#include "host/reportmethods/DemoSetup.h"

#include "host/reportmethods/DemoReports.h"
#include "platform/datamodel/methods/Method.h"
#include "platform/datamodel/methods/MethodStore.h"
#include "platform/framework/database/SqlConnection.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace zvr::host {

namespace {

// The project the demo's report methods belong to (the demo's first).
constexpr int kDemoProject = 1;
// A report method every demo database holds.
constexpr const char* kDemoReport = "Chromatogram report";

// A new folder beside `path`, of a name of its own; empty with the reason in `error`.
std::string MakeBuildFolder(const std::string& path, std::string& error) {
    const std::filesystem::path beside = std::filesystem::path(path).parent_path();
    std::string pattern = (beside / ".zvr2-demo-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
        error = "cannot make a folder beside " + path + ": " + std::strerror(errno);
        return {};
    }
    return name.data();
}

// The demo database at `path`, with its report methods.
bool Build(const std::string& path, const zvr::demo::DemoOptions& options, std::string& error) {
    error = zvr::demo::BuildDemoDatabase(path, options);
    if (!error.empty())
        return false;
    SqlConnection db;
    if (db.Open(path.c_str()) != 0) {
        error = "cannot open " + std::string(SqlConnection::MaskedName(path.c_str()));
        return false;
    }
    SqlConnection* const previous = SqlConnection::Current();
    SqlConnection::SetCurrent(&db);
    const bool stored = AddDemoReportMethods(kDemoProject) && db.Commit() == 0;
    SqlConnection::SetCurrent(previous);
    if (!stored)
        error = "cannot store the demo report methods";
    return stored;
}

} // namespace

bool MakeDemoDatabase(const std::string& path, const zvr::demo::DemoOptions& options, std::string& error) {
    // A server's database has no name to move a whole build under: it is built in place.
    if (SqlConnection::NamesServer(path.c_str()))
        return Build(path, options, error);
    const std::string folder = MakeBuildFolder(path, error);
    if (folder.empty())
        return false;
    const std::string built = folder + "/demo.db";
    // The system schema goes first: the database's name is what says the demo is there.
    bool made = Build(built, options, error);
    for (const auto& [from, to] : {std::pair{built + ".zelvar", path + ".zelvar"}, std::pair{built, path}}) {
        if (made && std::rename(from.c_str(), to.c_str()) != 0) {
            error = "cannot move the demo database to " + to + ": " + std::strerror(errno);
            made = false;
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return made;
}

bool IsDemoDatabase() {
    return MethodStore::FindByName(kDemoReport, Method::Report) != 0;
}

} // namespace zvr::host
