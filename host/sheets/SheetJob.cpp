#include "host/sheets/SheetJob.h"

#include "host/PageWriter.h"
#include "platform/win32/user/UserHooks.h"
#include "report/engine/RptGrp.h"
#include "sheets/MPreviewSheet.h"

namespace zvr::host {

bool SheetJob::Write(const std::string& output, const PreviewData& data, std::string& error) {
    RptGrp& group = m_group.Group();
    DrawDef* def = group.Def();
    GroupPreview preview(group, data, m_group.ProjectId());
    MPreviewSheet sheet(def->m_name.IsEmpty() ? "Properties" : (LPCTSTR)def->m_name, nullptr, def, 0,
                        &preview);
    if (sheet.GetPageCount() == 0) {
        error = std::string("a ") + def->GetRuntimeClass()->m_lpszClassName + " has no property pages";
        return false;
    }
    if (!sheet.Create() || !MethodGroup::PlacePreview(sheet)) {
        error = "cannot open the property sheet";
        return false;
    }
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
        const std::string path = PageWriter::PagePath(output, i + 1, sheet.GetPageCount());
        sheet.SetActivePage(i);
        if (!zvr::user::SaveWindowPng(sheet.m_hWnd, path)) {
            error = "cannot write " + path;
            return false;
        }
    }
    return true;
}

} // namespace zvr::host
