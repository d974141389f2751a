// MethodGroup: one group of a stored report method, fetched to be shown or edited in its property sheet and
// stored back over the method's own row, so that the next report made with the method shows the change.
#pragma once

#include "platform/mfc/objects/CRect.h"
#include "platform/mfc/objects/CString.h"

#include <memory>
#include <string>
#include <vector>

class MPreviewSheet;
class RptGrp;
class RptMethod;

namespace zvr::host {

class MethodGroup {
public:
    // A group as a list of a database's groups shows it: its method, its number and what it is.
    struct Listed {
        std::string method;
        int number = 0;
        CString description;
    };

    MethodGroup();
    MethodGroup(const MethodGroup&) = delete;
    MethodGroup& operator=(const MethodGroup&) = delete;
    ~MethodGroup();

    // Every group of every stored report method that has a definition, by method name.
    static std::vector<Listed> ListAll();

    // Fetches the report method and its group `number`, counted from 1 through the method's body, page
    // header, page footer, first-page header and first-page footer in turn; the method's project becomes
    // the current connection's when that is a project context.
    bool Load(const std::string& methodName, int number, std::string& error);
    // "group N of METHOD, a CLASS named "NAME"".
    CString Describe() const;
    // Writes the method, with what was applied to the group, over its stored row; false with the reason.
    bool Store(std::string& error);

    RptGrp& Group() const { return *m_group; }
    RptMethod& Method() const { return *m_method; }
    const CString& MethodName() const;

    // Widens an open sheet of the group and puts its live preview in the room made right of the pages.
    static bool PlacePreview(MPreviewSheet& sheet);

private:
    std::unique_ptr<RptMethod> m_method;
    RptGrp* m_group = nullptr; // the method's
    CRect m_layout;            // where the method's layout shows the group, as fetched
    int m_number = 0;
    int m_projectId = 0;
};

} // namespace zvr::host
