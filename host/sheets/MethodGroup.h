// MethodGroup: one group of a stored report method, fetched to be shown or edited in its property sheet and
// stored back over the method's own row, so that the next report made with the method shows the change.
#pragma once

#include "host/sheets/StoredMethod.h"

#include <string>

class MPreviewSheet;

namespace zvr::host {

class MethodGroup {
public:
    // Fetches the report method and its group `number`, counted from 1 through the method's body, page
    // header, page footer, first-page header and first-page footer in turn; the method's project becomes
    // the current connection's when that is a project context.
    bool Load(const std::string& methodName, int number, std::string& error);
    // "group N of METHOD, a CLASS named "NAME"".
    CString Describe() const;
    // Writes the method, with what was applied to the group, over its stored row; false with the reason.
    bool Store(std::string& error);

    RptGrp& Group() const { return *m_group; }
    RptMethod& Method() const { return m_method.Method(); }
    const CString& MethodName() const { return m_method.Method().m_name; }
    int ProjectId() const { return m_method.ProjectId(); }

    // The number of group `index` of `list` of the method outlined, as Load counts.
    static int Number(const StoredMethod::Outline& method, RptMethod::List list, int index);

    // Widens an open sheet of the group and puts its live preview in the room made right of the pages.
    static bool PlacePreview(MPreviewSheet& sheet);

private:
    StoredMethod m_method;
    RptGrp* m_group = nullptr; // the method's
    CRect m_layout;            // where the method's layout shows the group, as fetched
    int m_number = 0;
};

} // namespace zvr::host
