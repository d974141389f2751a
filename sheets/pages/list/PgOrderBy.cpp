/*
 * Edits the sort keys and the grouping field directly in the definition. OnInitDialog sets up the
 * field tree and the key table; OnSetActive then binds the table to the definition's current key
 * list, and the button, double-click, drag and in-place edit handlers work on that list. Whatever
 * changes the definition ends in SetModified, which flags it and repaints the preview. The button
 * states are polled by a timer instead of following selection events. Adding, removing and moving
 * keys do nothing while m_keys.List() is null.
 */
#include "sheets/pages/list/PgOrderBy.h"

#include "platform/datamodel/definitions/DefListings.h"
#include "platform/datamodel/definitions/tables/DefLCCalPtTable.h"
#include "platform/framework/fields/FieldSum.h"
#include "report/engine/PgFactory.h"
#include "sheets/pages/list/common/PgTreePick.h"
#include "table/drawing/TableDrawable.h"
#include "table/drawing/TableNotifiable.h"

IMPLEMENT_PREVIEW_PAGE(PgOrderBy, 16618)

namespace {

enum : UINT {
    kOrderFieldTree = 16597,
    kOrderTable = 16215,
    kOrderAdd = 16216,
    kOrderRemove = 16914,
    kMoveUp = 16751,
    kMoveDown = 16754,
    kGroupBy = 17023,
    kGroupByLabel = 16954,
    kOrderTimer = 10101,
};
constexpr UINT kOrderTimerPeriod = 400; // ms
constexpr int kOrderReportClass = 1;    // the database class whose fields order the reported objects
constexpr UINT kKeyStyles = 0x8840;     // drop target, deletable rows, columns stretched to the width
constexpr UINT kKeyStates = 0xF6;       // rows, editing, sizing, moving and dragging rows
constexpr DWORD kOrderWizardButtons = PSWIZB_BACK | PSWIZB_FINISH;
constexpr DWORD kOrderWizardBackButtons = PSWIZB_BACK | PSWIZB_NEXT;

} // namespace

BEGIN_MESSAGE_MAP(PgOrderBy, MPreviewPage)
ON_WM_DESTROY()
ON_WM_TIMER()
ON_BN_CLICKED(kOrderAdd, OnAddField)
ON_BN_CLICKED(kOrderRemove, OnRemoveField)
ON_BN_CLICKED(kMoveUp, OnMoveUp)
ON_BN_CLICKED(kMoveDown, OnMoveDown)
ON_CBN_SELCHANGE(kGroupBy, OnGroupByChanged)
ON_NOTIFY(TVN_BEGINDRAG, kOrderFieldTree, OnBeginTreeDrag)
ON_NOTIFY(TVN_BEGINRDRAG, kOrderFieldTree, OnBeginTreeDrag)
ON_NOTIFY(NM_DBLCLK, kOrderFieldTree, OnDblclkOnTreeView)
ON_NOTIFY(RptFieldTree::NotifyAddField, kOrderFieldTree, OnDblclkOnTreeView)
ON_NOTIFY(TN_OKTOCHANGECELL, kOrderTable, OnCellChanged)
ON_NOTIFY(TN_OKTODELETEROW, kOrderTable, OnDeleteRow)
ON_NOTIFY(TN_OKTOMOVEROW, kOrderTable, OnMoveRow)
ON_NOTIFY(TN_WILLACCEPT, kOrderTable, OnTableWillAcceptDrop)
ON_NOTIFY(TN_ONDROP, kOrderTable, OnTableAcceptDrop)
ON_NOTIFY(TN_ONMODIFIED, kOrderTable, OnTableModified)
END_MESSAGE_MAP()

FieldDefPtrs* PgOrderBy::OrderList(DrawDef* def) {
    return OrderByKeys(def);
}
BOOL PgOrderBy::GroupsRows() const {
    const CRuntimeClass* cls = m_pDef ? m_pDef->GetRuntimeClass() : nullptr;
    return cls == RUNTIME_CLASS(DefTable) || cls == RUNTIME_CLASS(DefLCCalPtTable) ||
           cls == RUNTIME_CLASS(DefGPCCalTable);
}

// FALSE clears only the page's own mark: the definition is still flagged and the preview still
// repainted. The flag goes up before UpdatePreview, so it is already set when the repaint is asked
// for.
void PgOrderBy::SetModified(BOOL modified) {
    if (m_pDef)
        m_pDef->m_changed = 1;
    MPreviewPage::SetModified(modified);
    UpdatePreview();
}

void PgOrderBy::DoDataExchange(CDataExchange* pDX) {
    MPreviewPage::DoDataExchange(pDX);
    DDX_Control(pDX, kGroupBy, m_groupBy);
    DDX_Table(pDX, kOrderTable, 0, 1);
}

BOOL PgOrderBy::OnInitDialog() {
    MPreviewPage::OnInitDialog();
    m_tree.SubclassDlgItem(kOrderFieldTree, this);
    // The filter depends on the class of the definition, so without a definition the tree gets no
    // fields at all.
    if (m_pDef)
        m_tree.InitFields(RUNTIME_CLASS(FieldOrder), kOrderReportClass, 0, 0,
                          PgFactory::SetOrderByFilter(m_pDef->GetRuntimeClass()));
    InitTable();
    if (!GroupsRows())
        ShowItems(*this, {kGroupByLabel, kGroupBy}, FALSE);
    SetTimer(kOrderTimer, kOrderTimerPeriod, nullptr);
    return TRUE;
}

void PgOrderBy::InitTable() {
    if (!m_keys.Attach(*this, kOrderTable, FieldOrder::GetFieldDefs(), kKeyStyles, kKeyStates, TRUE))
        return;
    const ColDefs& columns = m_keys.Table().Drawable().GetDefTable()->GetColDefs();
    for (int i = 0; i < columns.GetSize(); ++i) {
        // Columns are recognised by field id, not by position, so the order in which FieldOrder
        // lists its fields does not matter here.
        const UINT id = columns[i]->GetFieldId();
        // The label shown, the direction shown and edited in place.
        columns[i]->m_hidden = id != FieldOrder::LabelField && id != FieldOrder::DirectionField;
        columns[i]->m_editable = id == FieldOrder::DirectionField;
    }
}

BOOL PgOrderBy::OnSetActive() {
    if (!MPreviewPage::OnSetActive())
        return FALSE;
    // Fetched anew on each activation, because the definition may have changed while another page
    // was active. Conforming comes before SetList so that the table is filled from the conformed
    // list, and only a list that owns its elements is conformed.
    FieldDefPtrs* keys = OrderList(m_pDef);
    if (keys && keys->OwnsElements())
        ConformList<FieldOrder>(*keys);
    // InitTable gives up when the control cannot be attached, so the interactor is tested before a
    // list is bound.
    if (m_keys.Control().GetInteractor())
        m_keys.SetList(keys);
    // Grouping and the wizard buttons concern tables only. The test also guards the static_cast in
    // FillGroupBy.
    if (!dynamic_cast<DefTable*>(m_pDef))
        return TRUE;
    FillGroupBy();
    PostWizardButtons(kOrderWizardButtons);
    return TRUE;
}

LRESULT PgOrderBy::OnWizardBack() {
    // Finish gives way to Next, as the page gone back to is not the last one.
    PostWizardButtons(kOrderWizardBackButtons);
    return MPreviewPage::OnWizardBack();
}

// Each line carries its field's id as item data, since columns without a field are skipped and
// line numbers drift from column numbers: with ids 5, none, 9 the lines hold 0, 5, 9. The blank
// first line, id 0, stands for no grouping. A stored id that matches no column leaves nothing
// selected.
void PgOrderBy::FillGroupBy() {
    const auto* def = static_cast<DefTable*>(m_pDef);
    m_groupBy.ResetContent();
    m_groupBy.SetItemData(m_groupBy.AddString(""), 0);
    for (int i = 0; i < def->NumCols(); ++i) {
        const FieldDef* field = def->GetColDefs()[i]->GetFieldDef();
        if (!field)
            continue;
        CString name;
        field->GetName(name, 1);
        const int line = m_groupBy.AddString(name);
        m_groupBy.SetItemData(line, field->GetId());
        if (field->GetId() == def->m_groupBy)
            m_groupBy.SetCurSel(line);
    }
}

void PgOrderBy::OnDestroy() {
    MPreviewPage::OnDestroy();
    // The tree's window still exists here, since a parent gets WM_DESTROY before its children are
    // destroyed.
    m_tree.FreeFields();
}

void PgOrderBy::OnTimer(UINT_PTR id) {
    if (id != kOrderTimer)
        return;
    // The count is taken only with a list bound, so an unbound table leaves every button disabled.
    // Moving needs exactly one selected key, the same condition Move checks again.
    const int selected = m_keys.List() ? m_keys.SelectedCount() : 0;
    EnableItems(*this, {kOrderAdd}, m_keys.List() && PgTreePick::Selected(m_tree, RptGrpList::Order));
    EnableItems(*this, {kOrderRemove}, selected > 0);
    EnableItems(*this, {kMoveUp, kMoveDown}, selected == 1);
}

void PgOrderBy::OnAddField() {
    auto* key = dynamic_cast<FieldOrder*>(PgTreePick::Selected(m_tree, RptGrpList::Order));
    if (!key || !m_keys.List())
        return;
    // The tree keeps its own field; the list gets a clone, so editing a key's direction leaves the
    // tree's entry alone.
    m_keys.Append(key->Clone());
    SetModified(TRUE);
}

void PgOrderBy::OnRemoveField() {
    if (m_keys.List() && m_keys.RemoveSelected())
        SetModified(TRUE);
}

void PgOrderBy::Move(int step) {
    MObArray* list = m_keys.List();
    if (!list || m_keys.SelectedCount() != 1)
        return;
    CTypedPtrArray<CPtrArray, void*> selected;
    m_keys.Table().GetSelectedRows(&selected);
    auto* key = static_cast<CObject*>(selected.GetAt(0));
    int at = -1;
    // A move past either end is ignored. With keys A, B, C and B selected, at is 1; step -1 gives
    // B, A, C, while a further -1 would reach index -1 and returns here.
    if (!list->FindElement(key, at) || at + step < 0 || at + step >= list->GetSize())
        return;
    list->RemoveAt(at);
    list->InsertAt(at + step, key);
    // The table's rows run parallel to the key list, so the same move is made in both; otherwise
    // rows and keys would no longer match.
    RowDefs& rows = m_keys.Table().Drawable().GetRows();
    RowDef* row = rows[at];
    rows.RemoveAt(at);
    rows.InsertAt(at + step, row);
    m_keys.Table().InvalidateRow(key, 1);
    // After the swap, the old index holds the neighbour that was displaced, so both changed rows
    // are redrawn.
    m_keys.Table().InvalidateRow(list->GetAt(at), 1);
    SetModified(TRUE);
}

void PgOrderBy::OnMoveUp() {
    Move(-1);
}

void PgOrderBy::OnMoveDown() {
    Move(1);
}

void PgOrderBy::OnGroupByChanged() {
    auto* def = GroupsRows() ? static_cast<DefTable*>(m_pDef) : nullptr;
    if (!def)
        return;
    const int line = m_groupBy.GetCurSel();
    // No selection counts as the blank line, id 0. Choosing the current field again returns below
    // without marking a change.
    const auto id = line < 0 ? 0u : static_cast<UINT>(m_groupBy.GetItemData(line));
    if (id == def->m_groupBy)
        return;
    def->m_groupBy = id;
    SetModified(TRUE);
}

void PgOrderBy::OnBeginTreeDrag(NMHDR* record, LRESULT* result) {
    PgTreePick::BeginDrag(record, RptGrpList::Order);
    *result = 0;
}

void PgOrderBy::OnDblclkOnTreeView(NMHDR*, LRESULT* result) {
    OnAddField();
    *result = 0;
}

void PgOrderBy::OnCellChanged(NMHDR*, LRESULT* result) {
    SetModified(TRUE); // the change stands
    *result = 0;
}

void PgOrderBy::OnDeleteRow(NMHDR* record, LRESULT* result) {
    if (m_keys.List() && m_keys.OnDeleteRow(TableNotifyInfo::Of(record)))
        SetModified(TRUE);
    *result = 0;
}

void PgOrderBy::OnMoveRow(NMHDR* record, LRESULT* result) {
    if (m_keys.List() && m_keys.OnMoveRow(TableNotifyInfo::Of(record)))
        SetModified(TRUE);
    *result = 0;
}

void PgOrderBy::OnTableWillAcceptDrop(NMHDR* record, LRESULT* result) {
    m_keys.OnWillAccept(TableNotifyInfo::Of(record));
    *result = 0;
}

void PgOrderBy::OnTableAcceptDrop(NMHDR* record, LRESULT* result) {
    if (m_keys.OnDrop(TableNotifyInfo::Of(record)))
        SetModified(TRUE);
    *result = 0;
}

void PgOrderBy::OnTableModified(NMHDR*, LRESULT* result) {
    SetModified(TRUE);
    *result = 0;
}
