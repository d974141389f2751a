/*
 * Looks up a report method by name, picks one of its groups by number and saves each property page
 * of that group as an image. Load has to succeed before Describe or Write, because both go
 * straight through the group pointer that it sets. That pointer belongs to the fetched method,
 * which the job keeps for its own lifetime. Write builds the sheet afresh, adds the preview beside
 * the tabs and captures the window once per page.
 */
#include "host/SheetJob.h"

#include "host/PageWriter.h"
#include "platform/datamodel/methods/Method.h"
#include "platform/datamodel/methods/MethodStore.h"
#include "platform/win32/user/UserHooks.h"
#include "report/engine/RptMethod.h"
#include "sheets/MPreviewSheet.h"

namespace zvr::host {

namespace {

// The preview stands right of the pages, as wide as this, over the height of the page area.
constexpr int kPreviewWidth = 240;
constexpr int kMargin = 7;

// Widens the sheet and puts the preview window in the room made beside the tabs.
bool PlacePreview(MPreviewSheet& sheet) {
    CRect client, tabs;
    sheet.GetClientRect(&client);
    CWnd* tab = CWnd::FromHandle((HWND)sheet.SendMessage(PSM_GETTABCONTROL));
    if (!tab)
        return false;
    tab->GetWindowRect(&tabs);
    sheet.ScreenToClient(&tabs);
    CRect frame;
    sheet.GetWindowRect(&frame);
    // The old client.right becomes the preview's left edge, so the sheet grows by 240 + 7 = 247
    // units: the preview takes the first 240 and the margin the last 7.
    sheet.SetWindowPos(nullptr, 0, 0, frame.Width() + kPreviewWidth + kMargin, frame.Height(),
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return sheet.GetPreviewWnd().CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, client.right, tabs.top,
                                          kPreviewWidth, tabs.Height(), sheet.m_hWnd, nullptr);
}

} // namespace

// Constructor and destructor are defined here, where RptMethod is complete; the header only
// forward declares it, and the unique_ptr member needs the full type to delete it.
SheetJob::SheetJob() = default;
SheetJob::~SheetJob() = default;

bool SheetJob::Load(const std::string& methodName, int number, std::string& error) {
    const int id = MethodStore::FindByName(methodName.c_str(), Method::Report);
    m_method.reset(id ? dynamic_cast<RptMethod*>(MethodStore::Fetch(id, RUNTIME_CLASS(RptMethod))) : nullptr);
    if (!m_method) {
        error = "there is no report method \"" + methodName + "\"";
        return false;
    }
    int count = 0;
    for (int list = 0; list < RptMethod::ListCount && !m_group; ++list) {
        const RptGrps& groups = m_method->Groups(static_cast<RptMethod::List>(list));
        // count holds the groups of the lists already passed. With lists of 3 and 2 groups, number
        // 4 fails 4 <= 3, count becomes 3, and 4 - 3 - 1 = 0 takes the second list's first group.
        if (number - count <= groups.GetSize())
            m_group = groups.GetAt(number - count - 1);
        count += groups.GetSize();
    }
    if (number < 1 || !m_group || !m_group->Def()) {
        error = "the report method \"" + methodName + "\" has " + std::to_string(count) +
                " groups, not a group " + std::to_string(number);
        return false;
    }
    m_number = number;
    return true;
}

CString SheetJob::Describe() const {
    CString text;
    text.Format("group %d of %s, a %s named \"%s\"", m_number, (LPCTSTR)m_method->m_name,
                m_group->Def()->GetRuntimeClass()->m_lpszClassName, (LPCTSTR)m_group->Def()->m_name);
    return text;
}

bool SheetJob::Write(const std::string& output, std::string& error) {
    DrawDef* def = m_group->Def();
    MPreviewSheet sheet(def->m_name.IsEmpty() ? "Properties" : (LPCTSTR)def->m_name, nullptr, def, 0,
                        m_group);
    if (sheet.GetPageCount() == 0) {
        error = std::string("a ") + def->GetRuntimeClass()->m_lpszClassName + " has no property pages";
        return false;
    }
    if (!sheet.Create() || !PlacePreview(sheet)) {
        error = "cannot open the property sheet";
        return false;
    }
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
        const std::string path = PageWriter::PagePath(output, i + 1, sheet.GetPageCount());
        // The capture takes the whole sheet window, so page i must be the active one first. A
        // failure returns at once and does not remove pages already saved.
        sheet.SetActivePage(i);
        if (!zvr::user::SaveWindowPng(sheet.m_hWnd, path)) {
            error = "cannot write " + path;
            return false;
        }
    }
    return true;
}

} // namespace zvr::host
