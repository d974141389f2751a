// PgSumList: the base of the pages that list the summary functions printed under one field (the
// component summary page and the dissolution table page): a tree of summary functions, a table of
// the chosen ones and a working copy of the field's summary list, which only OK writes back. Rows
// travel as "Rpt Grp Column Summary List" data; renaming a function in the tree renames it wherever
// it is shown.
#pragma once

#include "platform/framework/fields/SumDef.h"
#include "sheets/MPreviewPage.h"
#include "sheets/fields/RptFieldTree.h"
#include "sheets/pages/list/common/PgListTable.h"

#include <memory>

class DefTable;
class FieldCol;

class PgSumList : public MPreviewPage {
    DECLARE_DYNAMIC(PgSumList)
public:
    PgSumList(DrawDef* def, UINT templateId, int flag);
    ~PgSumList() override;

    // Marks a change: the definition's data changed, the preview repainted, the page modified as asked.
    void SetModified(BOOL modified = TRUE);
    // Appends a copy of the summary function selected in the tree.
    void PutSumInCol();
    // The working copy of the summary list (null before the page's window was made).
    SumDefs* WorkingCopy() const { return m_work.get(); }
    PgListTable& Sums() { return m_sums; }
    RptFieldTree& SumTree() { return m_sumTree; }

    BOOL OnSetActive() override;

protected:
    // The page's table definition; null for a definition of another kind.
    DefTable* Table() const;
    // Makes the working copy of `sums` and shows it in the table item.
    void InitSums(const SumDefs& sums);
    // Writes the working copy back into `sums`, which owns copies from then on.
    void CommitSums(SumDefs& sums) const;
    // Enables Add and Remove by the tree's selection and the table's.
    void EnableSumButtons();

    void DoDataExchange(CDataExchange* pDX) override;
    void OnDestroy();
    void OnAddSum();
    void OnRemoveSum();
    void OnEndlabeledit(NMHDR* record, LRESULT* result);
    void OnBeginTreeDrag(NMHDR* record, LRESULT* result);
    void OnDblclkOnTreeView(NMHDR* record, LRESULT* result);
    void OnDeleteRow(NMHDR* record, LRESULT* result);
    void OnMoveRow(NMHDR* record, LRESULT* result);
    void OnTableWillAcceptDrop(NMHDR* record, LRESULT* result);
    void OnTableAcceptDrop(NMHDR* record, LRESULT* result);
    void OnTableModified(NMHDR* record, LRESULT* result);
    void OnTableAppendRow(NMHDR* record, LRESULT* result);
    DECLARE_MESSAGE_MAP()

    enum : UINT { kSumTree = 16722, kSumTable = 16917, kAdd = 16918, kRemove = 16919 };

    RptFieldTree m_sumTree;
    PgListTable m_sums{RptGrpList::ColumnSummaries};

private:
    std::unique_ptr<SumDefs> m_work;
};

// Makes `to` an owning list of copies of `from`'s elements.
void CopySums(SumDefs& to, const SumDefs& from);
