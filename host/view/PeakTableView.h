// PeakTableView: the table view of a result's peaks in zvr2-view. Its columns are the peak's own
// members; the name can be edited, the rest is read. Edits are told to the host's log.
#pragma once

#include "host/view/ViewLog.h"
#include "platform/datamodel/results/Result.h"
#include "platform/framework/fields/FieldDefs.h"
#include "table/windows/TableView.h"

class PeakTableView : public TableView {
    DECLARE_DYNCREATE(PeakTableView)
public:
    PeakTableView() = default;

    // Shows the peaks of `result`, which outlives the view.
    void ShowPeaks(Result& result);
    // Where the view tells what was edited.
    void SetLog(ViewLog log) { m_log = std::move(log); }

    BOOL OkToEditCell(const FieldDef* field, void* data) override;
    void CellChangedUpdate(const FieldDef* field, void* data) override;

private:
    FieldDefs m_fields;
    ViewLog m_log;
};
