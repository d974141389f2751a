// The table columns page: the columns of a table definition, chosen from a field tree and shown live
// as the headings of a table control. Fields come in by button, double click, Enter, dragging and
// pasting ("Rpt Grp Column List" data); columns are removed, moved by their headings, hidden, given
// a sort order, copied and cut, and opened in the column properties dialog.
#pragma once

#include "sheets/MPreviewPage.h"
#include "sheets/fields/RptFieldTree.h"
#include "table/windows/TableControl.h"

class DefTable;
class FieldCol;
class FieldDefPtrs;
class MObArray;

class PgTable : public MPreviewPage {
    DECLARE_PREVIEW_PAGE(PgTable)
public:
    void InitTreeCtrl();
    // The columns whose selected flag is set, in column order.
    void GetSelectedCols(FieldDefPtrs& columns);
    void ResetSelectedCols(FieldDefPtrs& columns);
    // The column properties dialog of the column, modal; OK re-lays out the table.
    void ShowColProperties(FieldCol* column);
    // The selected columns on the clipboard as a column list; nothing without a selection.
    void CopyToClipboard();

    // The sort order of the selected columns, and whether each command applies to the selection.
    void OnOrderNone();
    void OnOrderAscend();
    void OnOrderDescend();
    BOOL EnableOrderNone();
    BOOL EnableOrderAscend();
    BOOL EnableOrderDescend();
    BOOL EnableShowAll();
    BOOL EnablePaste();
    // The popup menu of the table, cut down to what applies; null when the host has none.
    HMENU LoadPopupMenu(CMenu& menu);

    // A table's title and its alignment, as every page of a table kind edits them: the title's edit and
    // the left, centre and right buttons, one radio group.
    enum TitleCtrlIds : UINT {
        kTitleEdit = 16149,
        kTitleLeft = 16911,
        kTitleCentre = 16912,
        kTitleRight = 16913
    };
    static void ExchangeTitle(CDataExchange* pDX, DefTable& def);

    TableControl& Control() { return m_table; }
    RptFieldTree& Tree() { return m_tree; }

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    void OnOK() override;
    BOOL OnWizardFinish() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    void OnDestroy();
    void OnTimer(UINT_PTR id);
    void OnEditCut();
    void OnEditCopy();
    void OnEditPaste();
    void OnChanged();
    void OnAddField();
    void OnRemoveField();
    void OnColumnProperties();
    void OnBeginTreeDrag(NMHDR* record, LRESULT* result);
    void OnDblclkOnTreeView(NMHDR* record, LRESULT* result);
    void OnTableChanged(NMHDR* record, LRESULT* result);
    void OnTableWillAcceptDrop(NMHDR* record, LRESULT* result);
    void OnTableAcceptDrop(NMHDR* record, LRESULT* result);
    void OnTableRMenu(NMHDR* record, LRESULT* result);
    void OnTableDClick(NMHDR* record, LRESULT* result);
    void OnTableDelCol(NMHDR* record, LRESULT* result);
    void OnUpdateTableCommand(CCmdUI* command);
    DECLARE_MESSAGE_MAP()

private:
    DefTable* Table() const;
    // Whether `direction` (0 ascending, 1 descending) is one a selected column can take.
    BOOL EnableOrder(int direction);
    void SetOrder(int direction);
    // Inserts the columns read at `index` onward; the number inserted.
    int InsertColumns(MObArray& read, int index);
    // The table laid out again for the definition as it now stands.
    void Relayout();

    TableControl m_table{0};
    RptFieldTree m_tree;
};
