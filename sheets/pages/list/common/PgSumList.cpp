/*
 * Base for pages that edit a list of summary functions, with a tree of available functions and a
 * table of the chosen ones. A derived page calls InitSums once its dialog exists; the buttons,
 * double clicks, drags and table notifications then change a private copy held in m_work.
 * CommitSums writes that copy into the caller's list, so edits not committed are lost with the
 * page. Changes are reported through SetModified, which also refreshes the preview.
 */
#include "sheets/pages/list/common/PgSumList.h"

#include "platform/datamodel/definitions/tables/DefTable.h"
#include "sheets/pages/list/common/PgTreePick.h"
#include "table/drawing/TableNotifiable.h"

IMPLEMENT_DYNAMIC(PgSumList, MPreviewPage)

namespace {

constexpr UINT kSumListStyles = 0x8A40; // drop target, deletable rows, append row, columns to the width
constexpr UINT kSumListStates = 0xD6;   // rows, editing, column and row sizing, row dragging

} // namespace

void CopySums(SumDefs& to, const SumDefs& from) {
    CopyList<SumDef>(to, from);
}

BEGIN_MESSAGE_MAP(PgSumList, MPreviewPage)
ON_WM_DESTROY()
ON_BN_CLICKED(kAdd, OnAddSum)
ON_BN_CLICKED(kRemove, OnRemoveSum)
ON_NOTIFY(TVN_ENDLABELEDIT, kSumTree, OnEndlabeledit)
ON_NOTIFY(TN_OKTODELETEROW, kSumTable, OnDeleteRow)
ON_NOTIFY(TN_OKTOMOVEROW, kSumTable, OnMoveRow)
ON_NOTIFY(TN_WILLACCEPT, kSumTable, OnTableWillAcceptDrop)
ON_NOTIFY(TN_ONDROP, kSumTable, OnTableAcceptDrop)
ON_NOTIFY(TN_ONMODIFIED, kSumTable, OnTableModified)
ON_NOTIFY(TN_OKTOAPPENDROW, kSumTable, OnTableAppendRow)
ON_NOTIFY(TVN_BEGINDRAG, kSumTree, OnBeginTreeDrag)
ON_NOTIFY(TVN_BEGINRDRAG, kSumTree, OnBeginTreeDrag)
ON_NOTIFY(NM_DBLCLK, kSumTree, OnDblclkOnTreeView)
END_MESSAGE_MAP()

PgSumList::PgSumList(DrawDef* def, UINT templateId, int flag) : MPreviewPage(def, templateId, flag) {}

PgSumList::~PgSumList() = default;

DefTable* PgSumList::Table() const {
    return dynamic_cast<DefTable*>(m_pDef);
}

// The definition is marked changed and the preview updated whichever value is passed; the value
// itself goes to the base class.
void PgSumList::SetModified(BOOL modified) {
    if (m_pDef)
        m_pDef->m_changed = 1;
    UpdatePreview();
    MPreviewPage::SetModified(modified);
}

void PgSumList::DoDataExchange(CDataExchange* pDX) {
    MPreviewPage::DoDataExchange(pDX);
    DDX_Control(pDX, kSumTree, m_sumTree);
    DDX_Table(pDX, kSumTable, 0, 1);
}

void PgSumList::InitSums(const SumDefs& sums) {
    m_work = std::make_unique<SumDefs>(1);
    CopySums(*m_work, sums);
    // When the table item is absent no list is set, which is why handlers below test List() before
    // using the table.
    if (m_sums.Attach(*this, kSumTable, PgTreePick::SumColumns(SumDef::GetFieldDefs(), SumDef::FunctionField),
                      kSumListStyles, kSumListStates, FALSE))
        m_sums.SetList(m_work.get());
}

void PgSumList::CommitSums(SumDefs& sums) const {
    // Before InitSums there is no copy, and the given list stays as it is.
    if (m_work)
        CopySums(sums, *m_work);
}

BOOL PgSumList::OnSetActive() {
    if (!MPreviewPage::OnSetActive())
        return FALSE;
    // Texts renamed on another page show here too.
    if (m_sumTree.GetCount() > 0) {
        // The fields are freed while the items that lead to them still exist; the tree is then
        // filled afresh.
        m_sumTree.FreeFields();
        m_sumTree.DeleteAllItems();
    }
    if (Table())
        m_sumTree.InitFields(PgTreePick::SumFunctions());
    return TRUE;
}

void PgSumList::EnableSumButtons() {
    EnableItems(*this, {kAdd}, m_sumTree.GetSelectedItem() != nullptr);
    EnableItems(*this, {kRemove}, m_sums.List() && m_sums.SelectedCount() > 0);
}

// Child windows still exist during WM_DESTROY, so the tree and the rows can be cleared here,
// before m_work frees the elements.
void PgSumList::OnDestroy() {
    MPreviewPage::OnDestroy();
    m_sumTree.FreeFields();
    if (m_sums.List())
        m_sums.SetList(nullptr); // no row is left pointing into the working copy
    m_work.reset();
}

void PgSumList::PutSumInCol() {
    auto* sum = dynamic_cast<SumDef*>(PgTreePick::Selected(m_sumTree, RptGrpList::ColumnSummaries));
    if (!sum || !m_sums.List())
        return;
    // The tree keeps its own SumDef; the working list owns the clone.
    m_sums.Append(sum->Clone());
    SetModified(TRUE);
}

void PgSumList::OnAddSum() {
    PutSumInCol();
}

void PgSumList::OnRemoveSum() {
    if (m_sums.List() && m_sums.RemoveSelected())
        SetModified(TRUE);
}

void PgSumList::OnEndlabeledit(NMHDR* record, LRESULT* result) {
    *result = PgTreePick::EndLabelEdit(record, PgTreePick::SumFunctions());
    // Zero refuses the new text, so there is nothing to redraw or mark.
    if (!*result)
        return;
    if (m_sums.Control().GetSafeHwnd())
        m_sums.Control().Invalidate(); // the rows show the new text
    SetModified(TRUE);
}

void PgSumList::OnBeginTreeDrag(NMHDR* record, LRESULT* result) {
    PgTreePick::BeginDrag(record, RptGrpList::ColumnSummaries);
    *result = 0;
}

void PgSumList::OnDblclkOnTreeView(NMHDR*, LRESULT* result) {
    PutSumInCol();
    *result = 0;
}

// The answer to the table travels in the record, filled in by m_sums, so the result stays 0 here
// and in the table handlers that follow.
void PgSumList::OnDeleteRow(NMHDR* record, LRESULT* result) {
    if (m_sums.OnDeleteRow(TableNotifyInfo::Of(record)))
        SetModified(TRUE);
    *result = 0;
}

void PgSumList::OnMoveRow(NMHDR* record, LRESULT* result) {
    if (m_sums.OnMoveRow(TableNotifyInfo::Of(record)))
        SetModified(TRUE);
    *result = 0;
}

void PgSumList::OnTableWillAcceptDrop(NMHDR* record, LRESULT* result) {
    m_sums.OnWillAccept(TableNotifyInfo::Of(record));
    *result = 0;
}

void PgSumList::OnTableAcceptDrop(NMHDR* record, LRESULT* result) {
    if (m_sums.OnDrop(TableNotifyInfo::Of(record)))
        SetModified(TRUE);
    *result = 0;
}

void PgSumList::OnTableModified(NMHDR*, LRESULT* result) {
    SetModified(TRUE);
    *result = 0;
}

void PgSumList::OnTableAppendRow(NMHDR* record, LRESULT* result) {
    // OnAppendRow takes over the new SumDef even when it returns FALSE, so nothing is deleted
    // here.
    if (m_sums.OnAppendRow(TableNotifyInfo::Of(record), new SumDef(0)))
        SetModified(TRUE);
    *result = 0;
}
