#include "host/view/PeakTableView.h"

#include "host/view/PageMenu.h"
#include "platform/framework/fields/FieldIds.h"
#include "platform/framework/types/NumberText.h"
#include "platform/mfc/drawing/CDC.h"
#include "platform/mfc/drawing/CPrintInfo.h"
#include "table/drawing/TableDrawable.h"
#include "table/interaction/TableInteractor.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNCREATE(PeakTableView, TableView)

namespace {

// Field ids of the peak table's columns.
enum PeakField : UINT { Number = 1, Name, RetTime, Area, PctArea, Height, Amount, Baseline };

// A measure column: its member, the catalogue's field and the decimals used when the catalogue
// has none.
struct Measure {
    PeakField id;
    const char* column;
    const char* caption;
    double Peak::*member;
    UINT catalogueId;
    int decimals;
};

const Measure kMeasures[] = {
    {RetTime, "retTime", "Ret. time", &Peak::m_retTime, FieldIds::PeakRetTime, 3},
    {Area, "area", "Area", &Peak::m_area, FieldIds::PeakArea, 0},
    {PctArea, "pctArea", "% Area", &Peak::m_pctArea, FieldIds::PeakPctArea, 2},
    {Height, "height", "Height", &Peak::m_height, FieldIds::PeakHeight, 0},
    {Amount, "amount", "Amount", &Peak::m_amount, FieldIds::PeakAmount, 3},
};

// The catalogue's peak field `id` on the current connection; null when it has none.
const FieldDef* CatalogueField(UINT id) {
    const FieldDefs* fields = Peak::m_fields.GetCurrent();
    return fields ? fields->GetDef(id) : nullptr;
}

// The largest magnitude of a measure over the peaks; 0 when none has it.
double Largest(const Result& result, double Peak::*member) {
    double largest = 0.0;
    for (int i = 0; i < result.m_peaks.GetSize(); ++i)
        if (const Peak* peak = result.m_peaks.GetAt(i); peak && peak->*member != kMissing)
            largest = std::max(largest, std::fabs(peak->*member));
    return largest;
}

} // namespace

void PeakTableView::ShowPeaks(Result& result, const CString& unit) {
    Peak sample;
    m_fields.AppendMember(Number, FieldDef::Long, "Peak", "number", "Peak", &sample, &sample.m_number);
    m_fields.AppendMember(Name, FieldDef::String, "Peak", "name", "Name", &sample, &sample.m_name);
    // The name takes no more than the stored field holds.
    if (const FieldDef* stored = CatalogueField(FieldIds::PeakName))
        m_fields.GetAt(m_fields.GetSize() - 1)->SetSize(stored->Size());
    for (const Measure& measure : kMeasures) {
        const FieldDef* catalogue = CatalogueField(measure.catalogueId);
        const int least = catalogue ? catalogue->GetPrecision() : measure.decimals;
        const bool inSignalUnit = Peak::InSignalUnit(measure.catalogueId);
        const CString stored = catalogue ? catalogue->GetUnit() : CString();
        const CString measureUnit = inSignalUnit ? Peak::SignalUnit(stored, unit) : stored;
        CString caption = measure.caption;
        if (!measureUnit.IsEmpty() && caption.Find(measureUnit) < 0) // "% Area" says its unit
            caption += " (" + measureUnit + ")";
        m_fields.AppendMember(measure.id, FieldDef::Double, "Peak", measure.column, caption, &sample,
                              &(sample.*measure.member));
        FieldDef* field = m_fields.GetAt(m_fields.GetSize() - 1);
        field->SetFormat(field->GetWidth(),
                         inSignalUnit ? MagnitudeDecimals(Largest(result, measure.member), least) : least);
    }
    m_fields.AppendMember(Baseline, FieldDef::String, "Peak", "baselineCode", "Baseline", &sample,
                          &sample.m_baselineCode);
    std::string headings;
    for (int i = 0; i < m_fields.GetSize(); ++i)
        headings += (i ? " | " : "") + std::string((LPCTSTR)m_fields.GetAt(i)->GetCaption());
    m_log("peak table headings: " + headings);
    SetCols(&m_fields);
    CPtrArray rows;
    for (int i = 0; i < result.m_peaks.GetSize(); ++i)
        rows.Add(result.m_peaks.GetAt(i));
    SetRows(&rows);
    TableInteractor& table = *GetInteractor();
    table.SetStyles(table.GetStyles() | TS_COLPROPS | TS_MULTIROWS | TS_ERRORTIP);
    table.SetAllowedStates(StateColSelect | StateRowSelect | StateEditing | StateCellRange | StateRowSizing |
                           StateColSizing);
}

BOOL PeakTableView::OkToEditCell(const FieldDef* field, void*) {
    return field && field->GetId() == Name;
}

BOOL PeakTableView::CellEdited(const FieldDef* field, void* data, CString& text) {
    auto* peak = static_cast<Peak*>(data);
    if (!field || field->GetId() != Name || !peak)
        return FALSE;
    if (peak->Rename(text))
        return TRUE;
    m_log("name of peak " + std::to_string(peak->m_number) + " not stored");
    text.Format("The name of peak %d could not be stored; it stays \"%s\".", peak->m_number,
                (LPCTSTR)peak->m_name);
    return FALSE;
}

void PeakTableView::CellChangedUpdate(const FieldDef* field, void* data) {
    TableView::CellChangedUpdate(field, data);
    const auto* peak = static_cast<const Peak*>(data);
    if (field && peak)
        m_log("edited " + std::string((LPCTSTR)field->GetCaption()) + " of peak " +
              std::to_string(peak->m_number) + ": " + std::string((LPCTSTR)peak->m_name));
}

BOOL PeakTableView::OnPreparePrinting(CPrintInfo* info) {
    // Each page holds at least a row of a column: the drawable ends the job at its last page.
    TableDrawable* table = GetDrawable();
    const int most = table ? std::max(table->NumRows(), 1) * std::max(table->NumCols(), 1) : 1;
    info->SetMaxPage(static_cast<UINT>(most));
    return TRUE;
}

void PeakTableView::OnBeginPrinting(CDC* dc, CPrintInfo* info) {
    if (TableDrawable* table = GetDrawable())
        table->OnBeginPrinting(dc, info);
}

void PeakTableView::OnPrint(CDC* dc, CPrintInfo* info) {
    if (TableDrawable* table = GetDrawable())
        table->OnPrint(dc, info);
}

void PeakTableView::OnEndPrinting(CDC* dc, CPrintInfo* info) {
    if (TableDrawable* table = GetDrawable())
        table->OnEndPrinting(dc, info);
}

int PeakTableView::ExecutePopupMenu(CPoint point, CMenu& menu) {
    return zvr::host::TrackPageMenu(*this, point, menu, TableInteractor::PrintCommand, TPM_RIGHTBUTTON);
}
