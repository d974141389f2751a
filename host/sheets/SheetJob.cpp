/*
 * Opens a loaded group's property sheet with its live preview and has PageWriter ask for the pages
 * one by one, each a picture of the whole sheet window. Load must have succeeded before Write.
 */
#include "host/sheets/SheetJob.h"

#include "host/PageWriter.h"
#include "platform/win32/user/UserHooks.h"
#include "report/engine/RptGrp.h"
#include "sheets/MPreviewSheet.h"

namespace zvr::host {

bool SheetJob::Write(const std::string& output, const PreviewData& data, std::vector<std::string>& foreign,
                     std::string& error) {
    RptGrp& group = m_group.Group();
    DrawDef* def = group.Def();
    // Declared before the sheet, which holds a pointer to it, so that the sheet is destroyed first
    // and the preview then gives the group back.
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
    // The sheet's pages replace an earlier sheet's together, its extra pages included.
    const auto make = [&sheet](int page, std::string& png, std::string&) {
        // PageWriter counts pages from 1, the sheet from 0.
        sheet.SetActivePage(page - 1);
        return zvr::user::WindowPng(sheet.m_hWnd, png);
    };
    return PageWriter::WritePages(output, sheet.GetPageCount(), make, foreign, error);
}

} // namespace zvr::host
