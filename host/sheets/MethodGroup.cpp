#include "host/sheets/MethodGroup.h"

#include "platform/datamodel/methods/Method.h"
#include "platform/datamodel/methods/MethodStore.h"
#include "platform/datamodel/storage/DbQuery.h"
#include "platform/framework/database/ProjectContext.h"
#include "report/engine/RptGrp.h"
#include "report/engine/RptMethod.h"
#include "sheets/MPreviewSheet.h"

namespace zvr::host {

namespace {

// The preview stands right of the pages, as wide as this, over the height of the page area.
constexpr int kPreviewWidth = 240;
constexpr int kMargin = 7;

// Calls `visit(number, group)` for each group of the method, numbered from 1 through its lists in turn,
// until it returns false.
template <class Visit> void ForEachGroup(const RptMethod& method, Visit visit) {
    int number = 0;
    for (int list = 0; list < RptMethod::ListCount; ++list) {
        const RptGrps& groups = method.Groups(static_cast<RptMethod::List>(list));
        for (int i = 0; i < groups.GetSize(); ++i)
            if (!visit(++number, groups.GetAt(i)))
                return;
    }
}

CString DescribeGroup(const CString& method, int number, const RptGrp& group) {
    CString text;
    text.Format("group %d of %s, a %s named \"%s\"", number, (LPCTSTR)method,
                group.Def()->GetRuntimeClass()->m_lpszClassName, (LPCTSTR)group.Def()->m_name);
    return text;
}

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

MethodGroup::MethodGroup() = default;
MethodGroup::~MethodGroup() = default;

std::vector<MethodGroup::Listed> MethodGroup::ListAll() {
    std::vector<Listed> listed;
    for (const MethodStore::Entry& entry : MethodStore::List(Method::Report)) {
        std::unique_ptr<CObject> stored(MethodStore::Fetch(entry.id, RUNTIME_CLASS(RptMethod)));
        const auto* method = dynamic_cast<const RptMethod*>(stored.get());
        if (!method)
            continue;
        ForEachGroup(*method, [&](int number, const RptGrp* group) {
            if (group && group->Def())
                listed.push_back({(LPCTSTR)entry.name, number, DescribeGroup(entry.name, number, *group)});
            return true;
        });
    }
    return listed;
}

bool MethodGroup::Load(const std::string& methodName, int number, std::string& error) {
    const int id = MethodStore::FindByName(methodName.c_str(), Method::Report);
    m_method.reset(id ? dynamic_cast<RptMethod*>(MethodStore::Fetch(id, RUNTIME_CLASS(RptMethod))) : nullptr);
    MethodStore::Entry entry;
    if (!m_method || !MethodStore::Describe(id, entry)) {
        error = "there is no report method \"" + methodName + "\"";
        return false;
    }
    m_method->m_id = static_cast<UINT>(id);
    m_projectId = entry.projectId;
    int count = 0;
    m_group = nullptr;
    ForEachGroup(*m_method, [&](int n, RptGrp* group) {
        count = n;
        if (n == number)
            m_group = group;
        return true;
    });
    if (!m_group || !m_group->Def()) {
        error = "the report method \"" + methodName + "\" has " + std::to_string(count) +
                " groups, not a group " + std::to_string(number);
        return false;
    }
    m_number = number;
    m_layout = m_group->BoundsDP();
    EnterProject(m_projectId);
    return true;
}

CString MethodGroup::Describe() const {
    return DescribeGroup(m_method->m_name, m_number, *m_group);
}

const CString& MethodGroup::MethodName() const {
    return m_method->m_name;
}

bool MethodGroup::Store(std::string& error) {
    // The live preview draws the group on screen, which moves its place in the layout: that is no edit.
    m_group->BoundsDP(&m_layout);
    if (m_method->Store(m_projectId) == 0) {
        error = "cannot store the report method \"" + std::string((LPCTSTR)m_method->m_name) + "\"";
        return false;
    }
    return true;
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
