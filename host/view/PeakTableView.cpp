#include "host/view/PeakTableView.h"

#include "platform/mfc/drawing/CDC.h"
#include "table/drawing/TableDrawable.h"
#include "table/interaction/TableInteractor.h"

IMPLEMENT_DYNCREATE(PeakTableView, TableView)

namespace {

// Field ids of the peak table's columns.
enum PeakField : UINT { Number = 1, Name, RetTime, Area, PctArea, Height, Amount, Baseline };

} // namespace

void PeakTableView::ShowPeaks(Result& result) {
    Peak sample;
    m_fields.AppendMember(Number, FieldDef::Long, "Peak", "number", "Peak", &sample, &sample.m_number);
    m_fields.AppendMember(Name, FieldDef::String, "Peak", "name", "Name", &sample, &sample.m_name);
    m_fields.AppendMember(RetTime, FieldDef::Double, "Peak", "retTime", "Ret. time (min)", &sample,
                          &sample.m_retTime);
    m_fields.AppendMember(Area, FieldDef::Double, "Peak", "area", "Area", &sample, &sample.m_area);
    m_fields.AppendMember(PctArea, FieldDef::Double, "Peak", "pctArea", "% Area", &sample, &sample.m_pctArea);
    m_fields.AppendMember(Height, FieldDef::Double, "Peak", "height", "Height", &sample, &sample.m_height);
    m_fields.AppendMember(Amount, FieldDef::Double, "Peak", "amount", "Amount", &sample, &sample.m_amount);
    m_fields.AppendMember(Baseline, FieldDef::String, "Peak", "baselineCode", "Baseline", &sample,
                          &sample.m_baselineCode);
    SetCols(&m_fields);
    CPtrArray rows;
    for (int i = 0; i < result.m_peaks.GetSize(); ++i)
        rows.Add(result.m_peaks.GetAt(i));
    SetRows(&rows);
    TableInteractor& table = *GetInteractor();
    table.SetStyles(table.GetStyles() | TS_COLPROPS | TS_MULTIROWS);
    table.SetAllowedStates(StateColSelect | StateRowSelect | StateEditing | StateCellRange | StateRowSizing |
                           StateColSizing);
}

BOOL PeakTableView::OkToEditCell(const FieldDef* field, void*) {
    return field && field->GetId() == Name;
}

void PeakTableView::CellChangedUpdate(const FieldDef* field, void* data) {
    TableView::CellChangedUpdate(field, data);
    const auto* peak = static_cast<const Peak*>(data);
    if (field && peak)
        m_log("edited " + std::string((LPCTSTR)field->GetCaption()) + " of peak " +
              std::to_string(peak->m_number) + ": " + std::string((LPCTSTR)peak->m_name));
}
