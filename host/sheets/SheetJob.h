// SheetJob: the property sheet of one group of a stored report method, as a user who opens the group's
// properties sees it: the pages of its definition's class with the group's live preview beside them (drawn
// on the results or chromatograms given, else on the group's sample data), each page written as a PNG.
#pragma once

#include "host/sheets/GroupPreview.h"
#include "host/sheets/MethodGroup.h"

#include <string>
#include <vector>

namespace zvr::host {

class SheetJob {
public:
    // Fetches the report method and its group `number` (see MethodGroup::Load).
    bool Load(const std::string& methodName, int number, std::string& error) {
        return m_group.Load(methodName, number, error);
    }
    CString Describe() const { return m_group.Describe(); }
    // Writes page i of the sheet (from 1) to FILE-i.png, the preview drawn on `data`; false with the
    // reason when a page cannot be. `foreign` names the files under the names of an earlier sheet's
    // pages that this program did not write, which are left (PageWriter::WritePages).
    bool Write(const std::string& output, const PreviewData& data, std::vector<std::string>& foreign,
               std::string& error);

private:
    MethodGroup m_group;
};

} // namespace zvr::host
