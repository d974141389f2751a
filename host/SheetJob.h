// SheetJob: the property sheet of one group of a stored report method, as a user who opens the group's
// properties sees it: the pages of its definition's class with the group's live preview beside them, each
// page written as a PNG.
#pragma once

#include "platform/mfc/objects/CString.h"

#include <memory>
#include <string>

class RptGrp;
class RptMethod;

namespace zvr::host {

class SheetJob {
public:
    SheetJob();
    SheetJob(const SheetJob&) = delete;
    SheetJob& operator=(const SheetJob&) = delete;
    ~SheetJob();

    // Fetches the report method and its group `number`, counted from 1 through the method's body, page
    // header, page footer, first-page header and first-page footer in turn.
    bool Load(const std::string& methodName, int number, std::string& error);
    CString Describe() const;
    // Writes page i of the sheet (from 1) to FILE-i.png; false with the reason when a page cannot be.
    bool Write(const std::string& output, std::string& error);

private:
    std::unique_ptr<RptMethod> m_method;
    RptGrp* m_group = nullptr; // the method's
    int m_number = 0;
};

} // namespace zvr::host
