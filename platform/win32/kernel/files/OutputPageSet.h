// OutputPageSet: the files of a page set (one PNG a page) replaced together. Each page is written
// whole into an unnamed file of its folder (OutputFile), held open; only when every page stands
// there does Commit name them and, holding the folder's lock (FolderLock), rename them over their
// final names and remove the earlier set's pages that the new one lacks, with a journal
// (PageSetJournal) standing from the first rename to the last removal. A failure, a cancel or the
// set destroyed before Commit leaves the earlier set as it was and no file of the new one; a
// process killed before the journal stands leaves the earlier set whole, and killed after it, a
// journal that the next writer or tidier of the folder carries out, which leaves the new set whole.
// Each page and the journal are locked for the writer while they stand (WriterLock), so that no
// tidier, of whatever process or PID namespace, takes a live writer's for a killed one's. That a
// tidier of another folder finds the set is the caller's: it records its folder (TemporaryRecord).
// Two writers of one set take turns: the second's pages replace the first's whole.
#pragma once

#include "platform/win32/kernel/files/OutputFile.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zvr::win32 {

class OutputPageSet {
public:
    // Each page holds a file open until Commit: the limit on open files is raised as far as the
    // system lets it.
    OutputPageSet();

    // Writes `bytes` as the page `final`, unnamed until Commit; false, with the reason in `error`,
    // when it cannot.
    bool Add(const std::string& final, std::string_view bytes, std::string& error);
    // The earlier set's pages that the new one lacks, which go once it stands; looked for while the
    // folder is locked, so that no other writer changes them meanwhile.
    using Earlier = std::function<std::vector<std::string>()>;
    // Puts every page in place of its final name, then removes the pages `earlier` gives; false,
    // with the reason in `error` and nothing replaced, when a page cannot be finished, a final name
    // or an earlier page may not be replaced (OutputFile::Refusal) or the run was cancelled.
    bool Commit(const Earlier& earlier, std::string& error);

private:
    // Whether every page can replace what stands under its final name and every earlier page be
    // removed; else why not.
    bool CanReplace(const std::vector<std::string>& earlier, std::string& error) const;

    std::vector<std::unique_ptr<OutputFile>> m_pages;
};

} // namespace zvr::win32
