// PeakTableView: the table view of a result's peaks in zvr2-view. Its columns are the peak's own
// members, shown with the decimals and units the data call for; the name can be edited, no longer
// than its stored field holds, and is stored when its cell is left, the rest is read. Edits are told
// to the host's log.
#pragma once

#include "host/view/ViewLog.h"
#include "platform/datamodel/results/Result.h"
#include "platform/framework/fields/FieldDefs.h"
#include "table/windows/TableView.h"

class PeakTableView : public TableView {
    DECLARE_DYNCREATE(PeakTableView)
public:
    PeakTableView() = default;

    // Shows the peaks of `result`, which outlives the view; heights and areas are in `unit`, the
    // stored unit of the result's channel.
    void ShowPeaks(Result& result, const CString& unit);
    // Where the view tells what was edited.
    void SetLog(ViewLog log) { m_log = std::move(log); }

    BOOL OkToEditCell(const FieldDef* field, void* data) override;
    // A name is stored before the cell takes it; one the database refuses is not taken.
    BOOL CellEdited(const FieldDef* field, void* data, CString& text) override;
    void CellChangedUpdate(const FieldDef* field, void* data) override;
    // The menu's Print prints the page as File > Print does.
    int ExecutePopupMenu(CPoint point, CMenu& menu) override;

    // Printed, the table runs on over as many pages as its rows need, each block under its headings,
    // as a report's table does: the window shows only the rows that fit in it.
    BOOL OnPreparePrinting(CPrintInfo* info) override;
    void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
    void OnPrint(CDC* dc, CPrintInfo* info) override;
    void OnEndPrinting(CDC* dc, CPrintInfo* info) override;

private:
    FieldDefs m_fields;
    ViewLog m_log;
};
