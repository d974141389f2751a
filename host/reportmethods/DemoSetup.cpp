#include "host/reportmethods/DemoSetup.h"

#include "host/reportmethods/DemoReports.h"
#include "platform/datamodel/methods/Method.h"
#include "platform/datamodel/methods/MethodStore.h"
#include "platform/framework/database/SqlConnection.h"
#include "platform/win32/kernel/files/OutputFile.h"
#include "platform/win32/kernel/files/TemporaryRecord.h"
#include "platform/win32/kernel/files/WriterLock.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace zvr::host {

namespace {

// The project the demo's report methods belong to (the demo's first).
constexpr int kDemoProject = 1;
// A report method every demo database holds.
constexpr const char* kDemoReport = "Chromatogram report";

// The folder a database is built in, held open for its lock while the build runs.
struct BuildFolder {
    std::string path;
    int fd = -1;
    ~BuildFolder() {
        if (fd >= 0)
            ::close(fd);
    }
};

// Makes `folder` a new folder beside `path`, of a name of its own, locked for this run and recorded
// in `record`, so that a later run removes it when this one was killed before it could; false with
// the reason in `error`.
bool MakeBuildFolder(const std::string& path, zvr::win32::TemporaryRecord& record, BuildFolder& folder,
                     std::string& error) {
    using zvr::win32::OutputFile;
    OutputFile::RemoveStale(path);
    if (!record.Note(path, error))
        return false;
    constexpr int kTries = 100;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        std::string name = OutputFile::TemporaryName(path);
        if (::mkdir(name.c_str(), 0700) != 0) {
            if (errno == EEXIST)
                continue;
            break;
        }
        const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            break;
        if (zvr::win32::LockForWriter(fd, name)) {
            folder.path = std::move(name);
            folder.fd = fd;
            return true;
        }
        ::close(fd); // a tidier took it, and removes it
    }
    error = "cannot make a folder beside " + path + ": " + std::strerror(errno);
    return false;
}

// The demo database at `path`, with its report methods, all in one transaction.
bool Build(const std::string& path, const zvr::demo::DemoOptions& options, std::string& error) {
    zvr::demo::DemoOptions withReports = options;
    withReports.finish = [] {
        return AddDemoReportMethods(kDemoProject) ? std::string() : "cannot store the demo report methods";
    };
    error = zvr::demo::BuildDemoDatabase(path, withReports);
    return error.empty();
}

// Whether something stands at `path` (a file, a folder, a link, leading anywhere or nowhere); it
// says so in `error`.
bool Taken(const std::string& path, std::string& error) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return false;
    error = path + " is there already and was left as it was";
    return true;
}

// Moves `from` to `to`, where nothing may stand: what does is never replaced (where the file
// system cannot say so in the move itself, it is looked at just before).
bool MoveToFreeName(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL)
        return false;
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

} // namespace

bool MakeDemoDatabase(const std::string& path, const zvr::demo::DemoOptions& options, std::string& error) {
    // A server's database has no name to move a whole build under: it is built in place.
    if (SqlConnection::NamesServer(path.c_str()))
        return Build(path, options, error);
    const std::string schema = path + ".zelvar";
    if (Taken(path, error) || Taken(schema, error))
        return false;
    zvr::win32::TemporaryRecord record;
    BuildFolder folder;
    if (!MakeBuildFolder(path, record, folder, error))
        return false;
    const std::string built = folder.path + "/demo.db";
    // The system schema goes first: the database's name is what says the demo is there.
    bool made = Build(built, options, error);
    if (made && zvr::win32::OutputFile::Cancelled()) {
        error = "cancelled";
        made = false;
    }
    if (made && !MoveToFreeName(built + ".zelvar", schema)) {
        error = "cannot move the demo database to " + schema + ": " + std::strerror(errno);
        made = false;
    }
    if (made && !MoveToFreeName(built, path)) {
        error = "cannot move the demo database to " + path + ": " + std::strerror(errno);
        ::unlink(schema.c_str()); // the one just moved there: without its database it is nothing
        made = false;
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder.path, ignored);
    return made;
}

bool IsDemoDatabase() {
    return MethodStore::FindByName(kDemoReport, Method::Report) != 0;
}

} // namespace zvr::host
