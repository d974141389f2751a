// The order-by page: the fields by which a definition's report objects are sorted, each ascending or
// descending, picked from a field tree and listed in a table in priority order; for plain tables also
// the field by which rows are grouped. Sort keys travel as "Rpt Grp Order List" data. Every change is
// made in the definition at once.
//
// Every kind of definition the page serves holds sort keys; for another kind the page shows no keys
// and takes none.
#pragma once

#include "platform/mfc/dialogs/CtrlWnd.h"
#include "sheets/MPreviewPage.h"
#include "sheets/fields/RptFieldTree.h"
#include "sheets/pages/list/common/PgListTable.h"

class FieldDefPtrs;

class PgOrderBy : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgOrderBy)
public:
    // The definition's sort keys; null for a kind that holds none.
    static FieldDefPtrs* OrderList(DrawDef* def);

    // Marks a change: the definition's data changed, the page modified as asked, the preview repainted.
    void SetModified(BOOL modified = TRUE);
    void InitTable();
    RptFieldTree& Tree() { return m_tree; }
    PgListTable& Keys() { return m_keys; }

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardBack() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    void OnDestroy();
    void OnTimer(UINT_PTR id);
    void OnAddField();
    void OnRemoveField();
    void OnMoveUp();
    void OnMoveDown();
    void OnGroupByChanged();
    void OnBeginTreeDrag(NMHDR* record, LRESULT* result);
    void OnDblclkOnTreeView(NMHDR* record, LRESULT* result);
    void OnCellChanged(NMHDR* record, LRESULT* result);
    void OnDeleteRow(NMHDR* record, LRESULT* result);
    void OnMoveRow(NMHDR* record, LRESULT* result);
    void OnTableWillAcceptDrop(NMHDR* record, LRESULT* result);
    void OnTableAcceptDrop(NMHDR* record, LRESULT* result);
    void OnTableModified(NMHDR* record, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    // Whether the definition's exact class groups its rows.
    BOOL GroupsRows() const;
    // Moves the one selected key by `step` places, within the list.
    void Move(int step);
    void FillGroupBy();

    RptFieldTree m_tree;
    PgListTable m_keys{RptGrpList::Order};
    CComboBox m_groupBy;
};
