#include "platform/win32/kernel/files/OutputPageSet.h"

#include "platform/win32/kernel/files/OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace zvr::win32 {

OutputPageSet::~OutputPageSet() {
    for (const auto& [temporary, final] : m_pages)
        if (!temporary.empty()) // else renamed already
            ::unlink(temporary.c_str());
}

std::string OutputPageSet::Stage(const std::string& final) {
    m_pages.emplace_back(OutputFile::TemporaryName(final), final);
    return m_pages.back().first;
}

bool OutputPageSet::CanReplace(std::string& error) const {
    for (const auto& [temporary, final] : m_pages) {
        struct stat st {};
        if (OutputFile::Cancelled())
            error = "cannot write " + final + ": cancelled";
        else if (::lstat(temporary.c_str(), &st) != 0)
            error = "cannot write " + final + ": " + std::strerror(errno);
        else if (OutputFile::IsProtected(final))
            error = "cannot write " + final + ": it is the data the output is made from";
        else if (::stat(final.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            error = "cannot write " + final + ": " + std::strerror(EISDIR);
        if (!error.empty())
            return false;
    }
    return true;
}

bool OutputPageSet::Commit(const std::vector<std::string>& extra, std::string& error) {
    if (!CanReplace(error))
        return false;
    for (auto& [temporary, final] : m_pages) {
        OutputFile::KeepModeOf(final, temporary);
        if (std::rename(temporary.c_str(), final.c_str()) != 0) {
            error = "cannot write " + final + ": " + std::strerror(errno);
            return false;
        }
        temporary.clear();
    }
    m_pages.clear();
    for (const std::string& page : extra)
        if (!OutputFile::IsProtected(page))
            ::unlink(page.c_str());
    return true;
}

} // namespace zvr::win32
