// PgColumn: the modal dialog that edits one column of a table definition: its number format and
// display options, and the summary rows printed under it, picked from a tree of summary functions and
// listed in a table. Summary rows travel as "Rpt Grp Column Summary List" data. The summary list and
// the functions' texts change at once; the other settings only on OK, the alignment and the exponential
// form going to every column of the field.
#pragma once

#include "platform/framework/ui/MDialog.h"
#include "sheets/fields/RptFieldTree.h"
#include "sheets/pages/list/common/PgListTable.h"

class DefTable;
class FieldCol;

class PgColumn : public MDialog {
public:
    enum { IDD = 16583 };

    // `column` is one of `def`'s columns; neither is owned.
    PgColumn(FieldCol* column, DefTable* def, CWnd* parent);

    // Appends a copy of the summary function selected in the tree.
    void PutSumInCol();
    PgListTable& Sums() { return m_sums; }
    RptFieldTree& Tree() { return m_tree; }

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    void OnDestroy();
    void OnTimer(UINT_PTR id);
    void OnAddSum();
    void OnRemoveSum();
    void OnEndlabeledit(NMHDR* record, LRESULT* result);
    void OnBeginTreeDrag(NMHDR* record, LRESULT* result);
    void OnDblclkOnTreeView(NMHDR* record, LRESULT* result);
    void OnDeleteRow(NMHDR* record, LRESULT* result);
    void OnMoveRow(NMHDR* record, LRESULT* result);
    void OnTableWillAcceptDrop(NMHDR* record, LRESULT* result);
    void OnTableAcceptDrop(NMHDR* record, LRESULT* result);
    void OnTableAppendRow(NMHDR* record, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    // Whether the definition's kind lists no summaries under its columns.
    BOOL HasNoSummaries() const;

    FieldCol* m_column;
    DefTable* m_def;
    int m_exponential = 0; // the columns' numbers in exponential form
    RptFieldTree m_tree;
    PgListTable m_sums{RptGrpList::ColumnSummaries};
};
