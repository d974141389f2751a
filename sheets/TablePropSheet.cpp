#include "sheets/TablePropSheet.h"

#include "platform/datamodel/definitions/tables/DefTable.h"
#include "sheets/pages/list/PgTableColumn.h"
#include "table/drawing/TableDrawable.h"
#include "table/interaction/TableInteractor.h"

#include <memory>

IMPLEMENT_DYNAMIC(TablePropSheet, MPreviewSheet)

namespace {

// The sheet's caption.
constexpr UINT kPropertiesCaption = 4128;
// Sheets of the library's interactive views.
constexpr int kViewSheet = 1;

} // namespace

BEGIN_MESSAGE_MAP(TablePropSheet, MPreviewSheet)
ON_COMMAND(ID_APPLY_NOW, OnApplyNow)
ON_WM_DESTROY()
END_MESSAGE_MAP()

TablePropSheet::TablePropSheet(DefTable* def, UINT captionId, TableInteractor* table, CWnd* parent)
    : MPreviewSheet(captionId, parent, def, kViewSheet, nullptr), m_pTableDef(def), m_pTable(table) {}

// Only the active page commits; the live table shows the copy as it now stands, and the sheet stays open.
void TablePropSheet::OnApplyNow() {
    CPropertyPage* active = GetActivePage();
    if (!active || !active->OnApply())
        return;
    active->SetModified(FALSE);
    if (m_pTable)
        m_pTable->UpdateProperties(m_pTableDef);
}

void TablePropSheet::OnDestroy() {
    m_nLastActive = GetActiveIndex();
    MPreviewSheet::OnDestroy();
}

namespace {

// The table's Properties command, on a copy of its definition that the live table takes on OK.
int ShowTableProperties(TableInteractor& table) {
    DefTable* live = table.Drawable().GetDefTable();
    if (!live)
        return IDCANCEL;
    auto copy = std::make_unique<DefTable>(*live);
    TablePropSheet sheet(copy.get(), kPropertiesCaption, &table, &table.Window());
    if (!table.IsAllowed(StateColSizing))
        if (auto* page = static_cast<PgTableColumn*>(sheet.FindPage(RUNTIME_CLASS(PgTableColumn))))
            page->m_bLockWidths = 1;
    const INT_PTR result = sheet.DoModal();
    if (result == IDOK)
        table.UpdateProperties(copy.get());
    return static_cast<int>(result);
}

const bool kTablePropertiesAnswered = (TableHost::AnswerShowProperties(&ShowTableProperties), true);

} // namespace
