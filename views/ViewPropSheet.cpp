/*
 * Runs a modal property sheet on a private copy of a definition and hands that copy to a callback,
 * on Apply while the sheet is open and again on OK.
 */
#include "views/ViewPropSheet.h"

#include "platform/datamodel/definitions/DrawDef.h"
#include "views/plot/PlotDefCopy.h"

#include <memory>

IMPLEMENT_DYNAMIC(ViewPropSheet, MPreviewSheet)

BEGIN_MESSAGE_MAP(ViewPropSheet, MPreviewSheet)
ON_COMMAND(ID_APPLY_NOW, OnApplyNow)
END_MESSAGE_MAP()

namespace {

// Sheets of the library's interactive views.
constexpr int kViewSheetFlag = 1;

} // namespace

ViewPropSheet::ViewPropSheet(UINT captionId, DrawDef* copy, const Apply& apply, CWnd* owner)
    : MPreviewSheet(captionId, owner, copy, kViewSheetFlag, nullptr), m_def(copy), m_apply(apply) {}

int ViewPropSheet::Show(UINT captionId, const DrawDef* shown, const Apply& apply, CWnd* owner) {
    // Declared before the sheet, the copy outlives it but dies on return, so apply must not keep
    // the pointer.
    std::unique_ptr<DrawDef> copy = shown ? CopyDrawDef(*shown) : nullptr;
    if (!copy)
        return IDCANCEL;
    ViewPropSheet sheet(captionId, copy.get(), apply, owner);
    const int result = static_cast<int>(sheet.DoModal());
    if (result == IDOK)
        apply(copy.get());
    return result;
}

void ViewPropSheet::OnApplyNow() {
    if (ApplyPages())
        m_apply(m_def);
}
