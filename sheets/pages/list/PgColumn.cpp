/*
 * Edits one column through two routes. Dialog exchange carries the plain settings into the column
 * when OnOK calls UpdateData, and OnOK then copies alignment and notation to the matching column
 * definitions. Summary rows bypass that: m_sums works directly on the column's own list, fed by
 * clones of the functions in the tree, and the table's notifications are passed on to it. A timer
 * keeps buttons and number controls in step with the selections and the field's type.
 */
#include "sheets/pages/list/PgColumn.h"

#include "sheets/MPreviewPage.h"

#include "platform/datamodel/definitions/tables/DefLCCalPtTable.h"
#include "platform/framework/fields/FieldCol.h"
#include "platform/framework/fields/SumDef.h"
#include "platform/framework/ui/FieldExchange.h"
#include "sheets/pages/list/common/PgTreePick.h"
#include "table/drawing/TableNotifiable.h"

namespace {

enum : UINT {
    kSumTree = 16722,
    kSumTable = 16917,
    kColumnAdd = 16918,
    kColumnRemove = 16919,
    kColumnSumLabel = 16921,
    kColumnNumberFormat = 16726, // the decimals
    kColumnWidth = 16922,
    kColumnHeading = 16924,
    kColumnUnit = 16926,
    kColumnSuffix = 16929,
    kColumnNumberSpin = 16739,
    kColumnNumberLabel = 16733,
    kExponential = 16729,
    kAlignment = 19093,
    // A timer id, not a control of the dialog.
    kColumnTimer = 50505,
};
constexpr UINT kColumnTimerPeriod = 400;  // ms
constexpr UINT kColumnSumStyles = 0x8A40; // drop target, deletable rows, append row, columns to the width
constexpr UINT kColumnSumStates = 0xD6;   // rows, editing, column and row sizing, row dragging

// The column's fields and the edits that show them: decimals, width, heading, unit and suffix.
const MFieldMap kColumnFields[] = {
    {kColumnNumberFormat, FieldCol::DecimalsField}, {kColumnWidth, FieldCol::WidthField},
    {kColumnHeading, FieldCol::HeadingField},       {kColumnUnit, FieldCol::UnitField},
    {kColumnSuffix, FieldCol::SuffixField},
};
// A column's numbers in exponential form, or as its field says.
constexpr int kExponentialNotation = 1;

BOOL IsFloating(int type) {
    return type == FieldDef::Float || type == FieldDef::Double;
}

} // namespace

BEGIN_MESSAGE_MAP(PgColumn, MDialog)
ON_WM_DESTROY()
ON_WM_TIMER()
ON_BN_CLICKED(kColumnAdd, OnAddSum)
ON_BN_CLICKED(kColumnRemove, OnRemoveSum)
ON_NOTIFY(TVN_ENDLABELEDIT, kSumTree, OnEndlabeledit)
ON_NOTIFY(TN_OKTODELETEROW, kSumTable, OnDeleteRow)
ON_NOTIFY(TN_OKTOMOVEROW, kSumTable, OnMoveRow)
ON_NOTIFY(TN_WILLACCEPT, kSumTable, OnTableWillAcceptDrop)
ON_NOTIFY(TN_ONDROP, kSumTable, OnTableAcceptDrop)
ON_NOTIFY(TN_OKTOAPPENDROW, kSumTable, OnTableAppendRow)
ON_NOTIFY(TVN_BEGINDRAG, kSumTree, OnBeginTreeDrag)
ON_NOTIFY(TVN_BEGINRDRAG, kSumTree, OnBeginTreeDrag)
ON_NOTIFY(NM_DBLCLK, kSumTree, OnDblclkOnTreeView)
ON_NOTIFY(RptFieldTree::NotifyAddField, kSumTree, OnDblclkOnTreeView)
END_MESSAGE_MAP()

PgColumn::PgColumn(FieldCol* column, DefTable* def, CWnd* parent)
    : MDialog(IDD, parent), m_column(column), m_def(def) {
    // The notation is kept in the definition's column entry, not in the FieldCol. Without an entry
    // for this field the box starts unticked.
    const ColDef* shown = def->GetColDefs().Find(column->GetId());
    m_exponential = shown && shown->m_notation == kExponentialNotation;
}

BOOL PgColumn::HasNoSummaries() const {
    return m_def->IsKindOf(RUNTIME_CLASS(DefLCCalAvgTable)) ||
           m_def->IsKindOf(RUNTIME_CLASS(DefGPCDistTable));
}

// Runs in both directions: towards the controls when the dialog opens, and back into the column on
// OK.
void PgColumn::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, kSumTree, m_tree);
    int exponential = m_exponential;
    DDX_Check(pDX, kExponential, exponential);
    // Only a ticked box counts; the indeterminate state, 2, becomes 0.
    m_exponential = exponential == 1 ? 1 : 0;
    DDX_Fields(pDX, kColumnFields, (int)std::size(kColumnFields), m_column, FieldCol::GetFieldDefs());
    DDX_Table(pDX, kSumTable, 0, 1);
    DDX_Radio(pDX, kAlignment, m_column->m_alignment);
}

BOOL PgColumn::OnInitDialog() {
    // Comes first because its data exchange attaches m_tree to the control that InitFields fills
    // below.
    MDialog::OnInitDialog();
    FieldSpin(kColumnNumberSpin, this, FieldCol::GetFieldDefs().GetDef(FieldCol::DecimalsField), 1.0);
    // An alignment outside 0 to 2 is replaced by a default from the field's type: -1 becomes 2 for
    // a Double, or 0 for a type outside Short to Double. The radio buttons were already set from
    // the old value, hence the second exchange.
    if (m_column->m_alignment < 0 || m_column->m_alignment > 2) {
        const int type = m_column->Type();
        m_column->m_alignment = type >= FieldDef::Short && type <= FieldDef::Double ? 2 : 0;
        UpdateData(FALSE);
    }
    m_tree.InitFields(PgTreePick::SumFunctions());
    m_sums.Attach(*this, kSumTable, PgTreePick::SumColumns(SumDef::GetFieldDefs(), SumDef::FunctionField),
                  kColumnSumStyles, kColumnSumStates, FALSE);
    // The table gets the column's own list, not a copy, so edits to the rows do not wait for OK.
    m_sums.SetList(&m_column->m_sums);
    if (HasNoSummaries())
        ShowItems(*this, {kSumTable, kSumTree, kColumnAdd, kColumnRemove, kColumnSumLabel}, FALSE);
    else
        SetTimer(kColumnTimer, kColumnTimerPeriod, nullptr);
    return TRUE;
}

void PgColumn::OnOK() {
    // When an entry fails validation the dialog stays open and no column definition is touched.
    if (!UpdateData(TRUE))
        return;
    ColDefs& columns = m_def->GetColDefs();
    // There is no early exit, because a field may appear in several columns: if columns 0 and 3
    // both show this field, both are changed.
    for (int i = 0; i < columns.GetSize(); ++i)
        if (columns[i]->GetFieldId() == m_column->GetId()) {
            columns[i]->m_alignment = m_column->m_alignment;
            columns[i]->m_notation = m_exponential ? kExponentialNotation : ColDef::FieldNotation;
        }
    EndDialog(IDOK);
}

// The child tree still exists while its parent handles WM_DESTROY, so this is the time to free the
// item objects; after it the items could no longer be walked.
void PgColumn::OnDestroy() {
    MDialog::OnDestroy();
    KillTimer(kColumnTimer);
    m_tree.FreeFields();
}

// Polls instead of following selection notifications, so a button may lag behind a selection by
// about 400 ms.
void PgColumn::OnTimer(UINT_PTR id) {
    if (id != kColumnTimer)
        return;
    EnableItems(*this, {kColumnNumberFormat, kColumnNumberSpin, kColumnNumberLabel, kExponential},
                IsFloating(m_column->Type()));
    EnableItems(*this, {kColumnAdd}, m_tree.GetSelectedItem() != nullptr);
    EnableItems(*this, {kColumnRemove}, m_sums.SelectedCount() > 0);
}

// The tree keeps its object and deletes it in FreeFields, so the list must get a clone. Nothing is
// appended when no summary function is selected.
void PgColumn::PutSumInCol() {
    if (auto* sum = dynamic_cast<SumDef*>(PgTreePick::Selected(m_tree, RptGrpList::ColumnSummaries)))
        m_sums.Append(sum->Clone());
}

void PgColumn::OnAddSum() {
    PutSumInCol();
}

void PgColumn::OnRemoveSum() {
    m_sums.RemoveSelected();
}

// A nonzero result tells the tree to keep the new label.
void PgColumn::OnEndlabeledit(NMHDR* record, LRESULT* result) {
    *result = PgTreePick::EndLabelEdit(record, PgTreePick::SumFunctions());
    if (*result && m_sums.Control().GetSafeHwnd())
        m_sums.Control().Invalidate(); // the rows show the new text
}

void PgColumn::OnBeginTreeDrag(NMHDR* record, LRESULT* result) {
    PgTreePick::BeginDrag(record, RptGrpList::ColumnSummaries);
    *result = 0;
}

// Serves both the double-click and the tree's Enter notification; the record is ignored, so their
// differing contents do not matter.
void PgColumn::OnDblclkOnTreeView(NMHDR*, LRESULT* result) {
    PutSumInCol();
    *result = 0;
}

// The cast relies on the table sending a TableNotifyInfo that begins with the NMHDR; the handlers
// below rely on the same layout.
void PgColumn::OnDeleteRow(NMHDR* record, LRESULT* result) {
    m_sums.OnDeleteRow(*reinterpret_cast<TableNotifyInfo*>(record));
    *result = 0;
}

void PgColumn::OnMoveRow(NMHDR* record, LRESULT* result) {
    m_sums.OnMoveRow(*reinterpret_cast<TableNotifyInfo*>(record));
    *result = 0;
}

void PgColumn::OnTableWillAcceptDrop(NMHDR* record, LRESULT* result) {
    m_sums.OnWillAccept(*reinterpret_cast<TableNotifyInfo*>(record));
    *result = 0;
}

void PgColumn::OnTableAcceptDrop(NMHDR* record, LRESULT* result) {
    m_sums.OnDrop(*reinterpret_cast<TableNotifyInfo*>(record));
    *result = 0;
}

// The appended row starts from a new SumDef, not from the function selected in the tree.
void PgColumn::OnTableAppendRow(NMHDR* record, LRESULT* result) {
    m_sums.OnAppendRow(*reinterpret_cast<TableNotifyInfo*>(record), new SumDef(0));
    *result = 0;
}
