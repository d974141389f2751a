#include "platform/win32/kernel/files/OutputPageSet.h"

#include <cerrno>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>

namespace zvr::win32 {

OutputPageSet::OutputPageSet() {
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
}

bool OutputPageSet::Add(const std::string& final, std::string_view bytes, std::string& error) {
    auto page = std::make_unique<OutputFile>(final);
    if (!page->Write(bytes)) {
        error = page->Reason();
        return false;
    }
    m_pages.push_back(std::move(page));
    return true;
}

bool OutputPageSet::CanReplace(std::string& error) const {
    for (const auto& page : m_pages) {
        const std::string& final = page->Path();
        struct stat st {};
        int refusal = 0;
        if (OutputFile::Cancelled())
            refusal = ECANCELED;
        else if (OutputFile::IsProtected(final))
            refusal = EPERM;
        else if (::stat(final.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            refusal = EISDIR;
        if (refusal != 0) {
            error = OutputFile::ReasonFor(final, refusal);
            return false;
        }
    }
    return true;
}

bool OutputPageSet::Commit(const std::vector<std::string>& extra, std::string& error) {
    if (!CanReplace(error))
        return false;
    // Every page is on disk under a name of its own before the first replaces anything.
    for (const auto& page : m_pages) {
        if (!page->Seal()) {
            error = page->Reason();
            return false;
        }
    }
    for (const auto& page : m_pages) {
        if (!page->Replace()) {
            error = page->Reason();
            return false;
        }
    }
    m_pages.clear();
    for (const std::string& page : extra)
        if (!OutputFile::IsProtected(page))
            ::unlink(page.c_str());
    return true;
}

} // namespace zvr::win32
