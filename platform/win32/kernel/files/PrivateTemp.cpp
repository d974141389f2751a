#include "platform/win32/kernel/files/PrivateTemp.h"

#include "platform/win32/kernel/Kernel.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string ZvrPrivateTempFolder() {
    char temp[MAX_PATH + 1] = {};
    const DWORD length = GetTempPath(sizeof temp, temp);
    if (length == 0 || length >= sizeof temp)
        return {};
    const std::string folder = std::string(temp) + "zvr2-" + std::to_string(::getuid());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    // lstat: a link put there by someone else is refused, not followed.
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
        (info.st_mode & 077) != 0)
        return {};
    return folder + "/";
}

bool ZvrCreateEmptyFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    return ::close(fd) == 0;
}
