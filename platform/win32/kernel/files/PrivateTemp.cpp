#include "platform/win32/kernel/files/PrivateTemp.h"

#include "platform/win32/kernel/Kernel.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// `folder` as a folder of the user's alone, made with mode 0700 when missing, with a separator;
// empty, with the reason in `error`, when what stands there is a link or no folder, belongs to
// another user or is open to others.
std::string PrivateFolder(const std::string& folder, std::string& error) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = folder + ": " + std::strerror(errno);
        return {};
    }
    // lstat: a link put there by someone else is refused, not followed.
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0)
        error = folder + ": " + std::strerror(errno);
    else if (!S_ISDIR(info.st_mode))
        error = folder + " is no folder (a link or a file)";
    else if (info.st_uid != ::getuid())
        error = folder + " belongs to another user";
    else if ((info.st_mode & 077) != 0)
        error = folder + " is open to other users";
    else
        return folder + "/";
    return {};
}

// The user's home folder: $HOME, else the one the system gives the user; empty when neither.
std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

} // namespace

std::string ZvrPrivateTempFolder() {
    char temp[MAX_PATH + 1] = {};
    const DWORD length = GetTempPath(sizeof temp, temp);
    if (length == 0 || length >= sizeof temp)
        return {};
    std::string unsafe;
    return PrivateFolder(std::string(temp) + "zvr2-" + std::to_string(::getuid()), unsafe);
}

std::string ZvrPrivateStateFolder(std::string& error) {
    const std::string home = HomeFolder();
    if (home.empty()) {
        error = "the user has no home folder";
        return {};
    }
    // The folders above the program's own are the user's: kept as they are when they stand.
    for (const char* above : {"/.local", "/.local/state"}) {
        if (::mkdir((home + above).c_str(), 0700) != 0 && errno != EEXIST) {
            error = home + above + ": " + std::strerror(errno);
            return {};
        }
    }
    return PrivateFolder(home + "/.local/state/zvr2", error);
}

bool ZvrCreateEmptyFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    return ::close(fd) == 0;
}
