#include "host/sheets/MethodGroup.h"

#include "platform/datamodel/storage/DbQuery.h"
#include "platform/framework/database/ProjectContext.h"
#include "sheets/MPreviewSheet.h"

namespace zvr::host {

namespace {

// The preview stands right of the pages, as wide as this, over the height of the page area.
constexpr int kPreviewWidth = 240;
constexpr int kMargin = 7;

// The pages of a group ask the options of its method's project: that project becomes the current
// connection's, when the connection is a project context. A method of no project leaves it as it is.
void EnterProject(int projectId) {
    ProjectContext* context = ProjectContext::Current();
    CString name;
    if (context && projectId &&
        DbQuery("SELECT name FROM project WHERE id = :id").In(":id", projectId).Out(name).First())
        context->LoadProject(name);
}

} // namespace

bool MethodGroup::Load(const std::string& methodName, int number, std::string& error) {
    m_group = nullptr;
    if (!m_method.Load(methodName, error))
        return false;
    int count = 0;
    for (int list = 0; list < RptMethod::ListCount; ++list) {
        const RptGrps& groups = m_method.Method().Groups(static_cast<RptMethod::List>(list));
        for (int i = 0; i < groups.GetSize(); ++i)
            if (++count == number)
                m_group = groups.GetAt(i);
    }
    if (!m_group || !m_group->Def()) {
        error = "the report method \"" + methodName + "\" has " + std::to_string(count) +
                " groups, not a group " + std::to_string(number);
        return false;
    }
    m_number = number;
    m_layout = m_group->BoundsDP();
    EnterProject(m_method.ProjectId());
    return true;
}

bool MethodGroup::Store(std::string& error) {
    // The live preview draws the group on screen, which moves its place in the layout: that is no edit.
    m_group->BoundsDP(&m_layout);
    return m_method.Store(error);
}

CString MethodGroup::Describe() const {
    CString text;
    text.Format("group %d of %s, a %s named \"%s\"", m_number, (LPCTSTR)MethodName(),
                m_group->Def()->GetRuntimeClass()->m_lpszClassName, (LPCTSTR)m_group->Def()->m_name);
    return text;
}

int MethodGroup::Number(const StoredMethod::Outline& method, RptMethod::List list, int index) {
    int number = index + 1;
    for (int before = 0; before < list; ++before)
        number += static_cast<int>(method.groups[before].size());
    return number;
}

bool MethodGroup::PlacePreview(MPreviewSheet& sheet) {
    CRect client, tabs;
    sheet.GetClientRect(&client);
    CWnd* tab = CWnd::FromHandle((HWND)sheet.SendMessage(PSM_GETTABCONTROL));
    if (!tab)
        return false;
    tab->GetWindowRect(&tabs);
    sheet.ScreenToClient(&tabs);
    CRect frame;
    sheet.GetWindowRect(&frame);
    sheet.SetWindowPos(nullptr, 0, 0, frame.Width() + kPreviewWidth + kMargin, frame.Height(),
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return sheet.GetPreviewWnd().CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, client.right, tabs.top,
                                          kPreviewWidth, tabs.Height(), sheet.m_hWnd, nullptr);
}

} // namespace zvr::host
