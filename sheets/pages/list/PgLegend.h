// The legend page: the fields printed in the legend of a plot or of a pattern-match result, picked
// from a field tree (each may carry a summary function) and listed with their formatting in a table
// that edits them in place; for plots also the legend's title and its three-way choice. The page
// works on a copy of the legend list; leaving it or applying writes the copy back, but only a list
// that does not mix plain fields with summary fields and pairs no summary function with a field type
// it does not suit: a refused list leaves the definition as it was. Fields travel as "Rpt Grp Legend
// List" data.
#pragma once

#include "platform/framework/fields/FieldDefs.h"
#include "sheets/MPreviewPage.h"
#include "sheets/fields/RptFieldTree.h"
#include "sheets/pages/list/common/PgListTable.h"

class DrawDef2D;

class PgLegend : public MPreviewPage {
    DECLARE_DYNCREATE(PgLegend)
public:
    PgLegend(DrawDef* def, int flag);
    ~PgLegend() override;

    // The definition's legend list: a pattern-match result's or a 2-D plot's; null for another kind.
    static FieldDefPtrs* LegendList(DrawDef* def);
    // Why a legend list is refused: 0 when it is accepted, else the message the page shows (the
    // joined one for a list that mixes plain and summary fields, or the one for an unsuitable pair).
    static UINT Refusal(const FieldDefPtrs& fields);

    void InitTable();
    // The working copy of the legend list.
    FieldDefPtrs& WorkingList() { return m_work; }
    PgListTable& Fields() { return m_fields; }
    RptFieldTree& Tree() { return m_tree; }

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL OnApply() override { return OnKillActive(); }

protected:
    PgLegend();
    void DoDataExchange(CDataExchange* pDX) override;

    void OnDestroy();
    void OnTimer(UINT_PTR id);
    void OnTitleChanged();
    void OnDataChanged();
    void OnAddField();
    void OnRemoveField();
    void OnBeginTreeDrag(NMHDR* record, LRESULT* result);
    void OnDblclkOnTreeView(NMHDR* record, LRESULT* result);
    void OnCellUpdate(NMHDR* record, LRESULT* result);
    void OnCellChanged(NMHDR* record, LRESULT* result);
    void OnMoveRow(NMHDR* record, LRESULT* result);
    void OnDeleteRow(NMHDR* record, LRESULT* result);
    void OnTableWillAcceptDrop(NMHDR* record, LRESULT* result);
    void OnTableAcceptDrop(NMHDR* record, LRESULT* result);
    void OnTableModified(NMHDR* record, LRESULT* result);
    void OnCellHasData(NMHDR* record, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    // The plot whose title and choice the page edits; null for a pattern-match result.
    DrawDef2D* Plot() const;
    // Marks a change: the definition's data changed, the page modified, the preview repainted.
    void MarkChanged();
    // Writes the working copy into the definition, which owns copies of it from then on.
    void Commit();

    RptFieldTree m_tree;
    PgListTable m_fields{RptGrpList::Legend};
    FieldDefPtrs m_work{1};
};
