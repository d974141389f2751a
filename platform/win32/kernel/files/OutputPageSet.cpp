/*
 * Swaps a set of pages in together under the lock of their folder. Add leaves each written page in
 * m_pages, off its final name, and Commit then seals them, takes the lock, finishes journals left
 * in the folder, checks each target, opens a journal of its own and renames. That order matters:
 * what can be refused is asked before the first rename, so an early return leaves this set's final
 * names untouched.
 */
#include "platform/win32/kernel/files/OutputPageSet.h"

#include "platform/win32/kernel/files/FolderLock.h"
#include "platform/win32/kernel/files/PageSetJournal.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>

namespace zvr::win32 {

namespace {

// For the tests of a writer killed halfway: when set, the writer stops itself (SIGSTOP) between the
// renames of its first two pages, where a kill is to find it.
constexpr char kStopBetweenPages[] = "ZVR2_TEST_STOP_BETWEEN_PAGES";

} // namespace

// Raises the soft limit to the hard one for the whole process: 1024 under a hard limit of 4096
// becomes 4096. When that fails the old limit stays.
OutputPageSet::OutputPageSet() {
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
}

// A page joins the set only once its bytes are written; a failed one is destroyed on return, and
// those added before it stay.
bool OutputPageSet::Add(const std::string& final, std::string_view bytes, std::string& error) {
    auto page = std::make_unique<OutputFile>(final);
    if (!page->Write(bytes)) {
        error = page->Reason();
        return false;
    }
    m_pages.push_back(std::move(page));
    return true;
}

bool OutputPageSet::CanReplace(const std::vector<std::string>& earlier, std::string& error) const {
    for (const auto& page : m_pages) {
        const std::string& final = page->Path();
        struct stat st {};
        int refusal = 0;
        // The first reason that applies is the one reported. stat follows links, so a link to a
        // folder is refused as a folder is.
        if (OutputFile::Cancelled())
            refusal = ECANCELED;
        else if (OutputFile::IsProtected(final))
            refusal = EPERM;
        else if (::stat(final.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            refusal = EISDIR;
        else
            refusal = OutputFile::Refusal(final);
        if (refusal != 0) {
            error = OutputFile::ReasonFor(final, refusal);
            return false;
        }
    }
    for (const std::string& page : earlier) {
        if (const int refusal = OutputFile::Refusal(page); refusal != 0) {
            error = "cannot remove " + page + ", a page of the earlier set: " + std::strerror(refusal);
            return false;
        }
    }
    return true;
}

bool OutputPageSet::Commit(const Earlier& earlier, std::string& error) {
    if (m_pages.empty())
        return true;
    // Every page is on disk under a name of its own before the folder is locked.
    for (const auto& page : m_pages) {
        if (!page->Seal()) {
            error = page->Reason();
            return false;
        }
    }
    // The lock, the tidying and the journal use the first page's folder alone, and the journal
    // keeps names without folders, so the pages of a set must share one folder.
    const std::string first = m_pages.front()->Path();
    const FolderLock lock(OutputFile::FolderOf(first));
    if (lock.Cancelled()) {
        error = OutputFile::ReasonFor(first, ECANCELED);
        return false;
    }
    // A killed writer's set goes in place before this one replaces it.
    PageSetJournal::FinishAll(OutputFile::FolderOf(first));
    // Asked only after FinishAll, whose renames and removals may have changed which earlier pages
    // stand. An empty function means nothing is to be removed.
    const std::vector<std::string> stale = earlier ? earlier() : std::vector<std::string>();
    if (!CanReplace(stale, error))
        return false;
    std::vector<PageSetJournal::Page> pages;
    for (const auto& page : m_pages)
        pages.push_back({page->Partial(), page->Path()});
    // Opened between Seal and Replace, because it records the temporary names, which exist only in
    // between.
    PageSetJournal journal;
    if (!journal.Open(pages, stale, error))
        return false;
    bool placed = true;
    for (const auto& page : m_pages) {
        // A failed rename does not stop the loop; the first reason is the one kept.
        if (!page->Replace() && placed) {
            error = page->Reason();
            placed = false;
        }
        if (page == m_pages.front() && std::getenv(kStopBetweenPages))
            ::raise(SIGSTOP);
    }
    m_pages.clear();
    std::string unremoved;
    const bool removed = journal.RemoveEarlier(unremoved);
    // A reason from a failed rename is not overwritten by one from a failed removal.
    if (placed && !removed)
        error = unremoved;
    journal.Close();
    return placed && removed;
}

} // namespace zvr::win32
