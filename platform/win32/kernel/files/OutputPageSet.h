// OutputPageSet: the files of a page set (one PNG a page) replaced together. Each page is written
// whole into an unnamed file of its folder (OutputFile), held open; only when every page stands
// there does Commit name them and rename them over their final names, and then remove the earlier
// set's pages that the new one lacks. A failure, a cancel, the set destroyed before Commit or the
// process killed leaves the earlier set as it was, and no file of the new one.
#pragma once

#include "platform/win32/kernel/files/OutputFile.h"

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
    // Puts every page in place of its final name, then removes the files `extra` (the earlier
    // set's pages beyond this one's); false, with the reason in `error` and nothing replaced,
    // when a page cannot be finished, a final name may not be replaced or the run was cancelled.
    bool Commit(const std::vector<std::string>& extra, std::string& error);

private:
    // Whether every page can replace what stands under its final name; else why not.
    bool CanReplace(std::string& error) const;

    std::vector<std::unique_ptr<OutputFile>> m_pages;
};

} // namespace zvr::win32
