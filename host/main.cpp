// zvr2-report: the command-line host of the reporting library. It checks its arguments and answers
// --help by itself, and only then loads the job (ReportRun) from the library beside it, so that a
// mistyped option is told at once. A server database is connected to meanwhile.
#include "host/CommandLine.h"
#include "host/ReportRun.h"
#include "platform/framework/database/server/PgConnectAhead.h"
#include "platform/framework/database/server/PgSecrets.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <limits.h>
#include <malloc.h>
#include <string>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kFailure = 1;

// The directory of this program, with its slash; empty when the system does not say.
std::string ProgramDirectory() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    const std::string program(path, static_cast<size_t>(length));
    return program.substr(0, program.rfind('/') + 1);
}

// The arguments as given, for the job, while what other users see of them (ps, /proc) has the
// database's password masked: the process's own copy of its arguments is overwritten in place.
std::vector<char*> HideDatabasePassword(int argc, char** argv, const std::string& database,
                                        std::vector<std::string>& given) {
    given.assign(argv, argv + argc);
    std::vector<char*> copy;
    for (std::string& argument : given)
        copy.push_back(argument.data());
    copy.push_back(nullptr);
    const std::string shown = zvr::sql::MaskedConnection(database);
    for (int i = 1; i < argc && shown != database; ++i) {
        if (argv[i] != database)
            continue;
        const size_t length = std::strlen(argv[i]);
        std::memset(argv[i], 0, length);
        std::memcpy(argv[i], shown.data(), std::min(length, shown.size()));
    }
    return copy;
}

// Whether the address space has no room left for the library at `path` (a limit on the process's
// memory): a library that is there and failed to load may have failed for that alone.
bool NoRoomFor(const std::string& path) {
    struct stat file {};
    if (stat(path.c_str(), &file) != 0 || file.st_size <= 0)
        return false;
    const auto size = static_cast<size_t>(file.st_size);
    void* probe = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (probe == MAP_FAILED)
        return errno == ENOMEM;
    munmap(probe, size);
    return false;
}

// Under a limit on the address space (ulimit -v), each thread that allocates would reserve a
// malloc arena of 64 MB of it, which the job does not need and a report that fits the limit
// then lacks: there the threads share one. Set before any thread allocates, which fixes the
// number of arenas.
void ShareArenasUnderALimit() {
    rlimit space{};
    if (getrlimit(RLIMIT_AS, &space) == 0 && space.rlim_cur != RLIM_INFINITY)
        mallopt(M_ARENA_MAX, 1);
}

} // namespace

int main(int argc, char** argv) {
    ShareArenasUnderALimit();
    zvr::host::CommandLine command;
    // The job reads the ids of @FILE (standard input can be read once), so they are left to it.
    command.readIdFiles = false;
    int status = 0;
    if (!zvr::host::ParseCommand(argc, argv, command, status))
        return status;
    // A server starts the session while the job loads and sets up; the job takes it when it connects.
    zvr::sql::PgConnectAhead server(command.database.c_str());
    const std::string library = ProgramDirectory() + zvr::host::kReportRunLibrary;
    void* job = dlopen(library.c_str(), RTLD_NOW | RTLD_GLOBAL);
    const auto run =
        job ? reinterpret_cast<zvr::host::ReportRunEntry>(dlsym(job, zvr::host::kReportRunEntry)) : nullptr;
    if (!run) {
        const char* reason = dlerror();
        if (NoRoomFor(library))
            std::fprintf(stderr, "zvr2-report: there is not enough memory for this request\n");
        else
            std::fprintf(stderr, "zvr2-report: cannot load %s: %s\n", library.c_str(), reason);
        return kFailure;
    }
    std::vector<std::string> given;
    std::vector<char*> arguments = HideDatabasePassword(argc, argv, command.database, given);
    return run(argc, arguments.data(), server.Offer());
}
