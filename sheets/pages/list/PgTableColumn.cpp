/*
 * Lets the user hide columns, fix leading ones and choose automatic or user widths for a table
 * definition. FillControls copies the definition into the controls once; from then on
 * DoDataExchange writes them back on a saving exchange, while the change handlers mark the page
 * modified without touching the definition. Both lists follow the column order, and the line index
 * is what ties a check mark to its column, so the check list must stay unsorted.
 */
#include "sheets/pages/list/PgTableColumn.h"

#include "platform/datamodel/definitions/tables/DefTable.h"

#include <algorithm>

IMPLEMENT_PREVIEW_PAGE(PgTableColumn, 16007)

namespace {

constexpr int kFixed = 16000;
constexpr int kColumns = 16002;
constexpr int kAutoWidths = 16003;
constexpr int kUserWidths = 16004;
constexpr int kHideAll = 17079;
constexpr int kShowAll = 17080;

} // namespace

BEGIN_MESSAGE_MAP(PgTableColumn, MPreviewPage)
ON_CBN_SELCHANGE(kFixed, OnChanged)
ON_LBN_SELCHANGE(kColumns, OnChanged)
ON_CONTROL(CLBN_CHKCHANGE, kColumns, OnChanged)
ON_BN_CLICKED(kUserWidths, OnChanged)
ON_BN_CLICKED(kAutoWidths, OnChanged)
ON_BN_CLICKED(kShowAll, OnShowAll)
ON_BN_CLICKED(kHideAll, OnHideAll)
END_MESSAGE_MAP()

DefTable* PgTableColumn::Table() const {
    return DYNAMIC_DOWNCAST(DefTable, m_pDef);
}

BOOL PgTableColumn::OnSetActive() {
    if (m_bInitialised)
        return TRUE;
    if (DefTable* def = Table())
        FillControls(*def);
    m_bInitialised = 1;
    return TRUE;
}

void PgTableColumn::FillControls(DefTable& def) {
    m_fixed.ResetContent();
    m_columns.ResetContent();
    // This line precedes the column names, so the combo's index is itself the number of fixed
    // columns: with four columns the indexes run from 0 to 4.
    m_fixed.AddString("");
    const ColDefs& columns = def.GetColDefs();
    for (int i = 0; i < columns.GetSize(); ++i) {
        // A column without a field still gets a line, with an empty name, to keep line i at column
        // i.
        CString name;
        if (const FieldDef* field = columns.GetAt(i)->GetFieldDef())
            field->GetName(name, 1);
        m_fixed.AddString(name);
        const int line = m_columns.AddString(name);
        m_columns.SetCheck(line, columns.GetAt(i)->m_hidden ? 1 : 0);
    }
    // A stored count beyond the columns fixes them all rather than selecting no line, which would be
    // stored back as -1.
    m_nFixed = std::clamp(def.m_frozenCols, 0, columns.GetSize());
    if (m_bLockWidths)
        def.m_widthFromContent = 1;
    UpdateData(FALSE);
    m_autoWidths.SetCheck(def.m_widthFromContent ? BST_CHECKED : BST_UNCHECKED);
    m_userWidths.SetCheck(def.m_widthFromContent ? BST_UNCHECKED : BST_CHECKED);
    m_autoWidths.EnableWindow(!m_bLockWidths);
    m_userWidths.EnableWindow(!m_bLockWidths);
}

void PgTableColumn::DoDataExchange(CDataExchange* pDX) {
    MPreviewPage::DoDataExchange(pDX);
    for (int id : {kColumns, kFixed, kAutoWidths, kUserWidths}) {
        // DDX_Control fails for a control the dialog lacks, so the exchange stops before the first
        // one.
        if (!GetDlgItem(id))
            return;
    }
    DDX_Control(pDX, kColumns, m_columns);
    DDX_Control(pDX, kFixed, m_fixed);
    DDX_Control(pDX, kAutoWidths, m_autoWidths);
    DDX_Control(pDX, kUserWidths, m_userWidths);
    DDX_CBIndex(pDX, kFixed, m_nFixed);
    DefTable* def = Table();
    // Before the first activation the controls hold nothing of the definition.
    if (!pDX->m_bSaveAndValidate || !def || !m_bInitialised)
        return;
    def->m_widthFromContent = m_autoWidths.GetCheck() == BST_CHECKED ? 1 : 0;
    ColDefs& columns = def->GetColDefs();
    for (int i = 0; i < columns.GetSize(); ++i) {
        ColDef* column = columns.GetAt(i);
        column->m_hidden = m_columns.GetCheck(i) == 1 ? 1 : 0;
        // Automatic widths discard the stored ones, so going back to user widths later does not
        // bring them back.
        if (def->m_widthFromContent) {
            column->m_width = -1;
            column->m_size.cx = ColDef::NotMeasured;
        }
    }
    // -1 means that no line is selected; the stored count then stays.
    if (m_nFixed >= 0)
        def->m_frozenCols = m_nFixed;
}

void PgTableColumn::OnOK() {
    UpdateData(TRUE);
    CancelToClose();
    MPreviewPage::OnOK();
}

void PgTableColumn::OnChanged() {
    SetModified(TRUE);
}

void PgTableColumn::CheckAll(int check) {
    for (int i = 0; i < m_columns.GetCount(); ++i)
        m_columns.SetCheck(i, check);
    SetModified(TRUE);
}

// A check mark means hidden, so showing all clears the marks.
void PgTableColumn::OnShowAll() {
    CheckAll(0);
}

void PgTableColumn::OnHideAll() {
    CheckAll(1);
}
