// OutputPageSet: the files of a page set (one PNG a page) replaced together. Each page is written
// whole under a temporary name of its own first; only when every page stands there does Commit
// rename them over their final names, and then remove the earlier set's pages that the new one
// lacks. A failure, a cancel, or the set destroyed before Commit removes the temporaries and
// leaves the earlier set as it was.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zvr::win32 {

class OutputPageSet {
public:
    OutputPageSet() = default;
    ~OutputPageSet();
    OutputPageSet(const OutputPageSet&) = delete;
    OutputPageSet& operator=(const OutputPageSet&) = delete;

    // The temporary name that the page `final` is to be written into, whole (OutputFile).
    std::string Stage(const std::string& final);
    // Renames every staged page over its final name, then removes the files `extra` (the
    // earlier set's pages beyond this one's); false, with the reason in `error` and nothing
    // replaced, when a page is missing, a final name may not be replaced or the run was cancelled.
    bool Commit(const std::vector<std::string>& extra, std::string& error);

private:
    // Whether every page can replace what stands under its final name; else why not.
    bool CanReplace(std::string& error) const;

    std::vector<std::pair<std::string, std::string>> m_pages; // the temporary and the final name
};

} // namespace zvr::win32
