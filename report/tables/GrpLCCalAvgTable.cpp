/*
 * Draws the averages of LC calibration curves, one table per curve, holding a single curve in
 * m_curve at a time. The curves come either from the object set in the assist or from a list of
 * ids, which GetNumObjs collects and LoadData fetches from one by one. Draw shows the curve
 * already loaded or searches for the first accepted one; Print loads, draws and resets each in
 * turn.
 */
#include "report/tables/GrpLCCalAvgTable.h"

#include "platform/datamodel/results/CalCurveDb.h"
#include "platform/mfc/objects/CArchive.h"
#include "report/engine/RgAssist.h"
#include "report/engine/RptMethod.h"
#include "report/tables/GrpCalPtTable.h"

IMPLEMENT_SERIAL(GrpLCCalAvgTable, RptGrp, 1)

void GrpLCCalAvgTable::ResetData() {
    // A curve fetched by id belongs to this group, but an explicit one is the assist's own object
    // and is only let go.
    if (!m_assist || m_curve != m_assist->m_object)
        delete m_curve;
    m_curve = nullptr;
    // -1 means not counted yet, so the next GetNumObjs collects the ids again.
    m_count = -1;
}

int GrpLCCalAvgTable::GetNumObjs() {
    if (!m_assist)
        return 0;
    m_assist->PeekAndPump();
    if (m_count != -1)
        return m_count;
    switch (GetDataType()) {
    case ExplicitObject:
        return m_count =
                   m_assist->m_object && m_assist->m_object->IsKindOf(RUNTIME_CLASS(CalCurveLC)) ? 1 : -1;
    case NoData: return m_count = 0;
    case IdList: break;
    }
    CurvesOfRun(false, m_ids, m_resultsWithCurves);
    return m_count = m_ids.GetSize();
}

void GrpLCCalAvgTable::LoadData(int index) {
    if (!m_assist)
        return;
    switch (GetDataType()) {
    case ExplicitObject:
        if (m_assist->m_object && m_assist->m_object->IsKindOf(RUNTIME_CLASS(CalCurveLC)))
            m_curve = static_cast<CalCurveLC*>(m_assist->m_object);
        return;
    case NoData: ResetData(); return;
    case IdList: break;
    }
    // Calling GetNumObjs here also makes sure m_ids is filled before it is indexed; with 3 ids, 0
    // to 2 are valid.
    if (index < 0 || index >= GetNumObjs())
        return;
    const UINT id = m_ids[index];
    CalCurveDb* curve = CalCurveDb::FetchPoly(id);
    m_curve = dynamic_cast<CalCurveLC*>(curve);
    if (!m_curve) {
        // The fetched object is of another class, so nothing else holds it. m_curve stays null,
        // which makes the callers skip this index.
        delete curve;
        m_assist->General(MsgBoard::Error, 16861, id);
        m_assist->General(MsgBoard::Error, 16112, m_def ? (LPCTSTR)m_def->m_name : "",
                          m_assist->Method() ? (LPCTSTR)m_assist->Method()->m_name : "");
    }
}

int GrpLCCalAvgTable::IsPeakOk(const CalCurveLC* curve) {
    m_assist->PeekAndPump();
    return !curve || m_assist->IsPeakOk(curve->m_name);
}

// Leaves the first accepted curve loaded in m_curve, or null when there is none.
void GrpLCCalAvgTable::FindFirstPeak() {
    const int n = GetNumObjs();
    for (int i = 0; i < n; ++i) {
        m_assist->PeekAndPump();
        LoadData(i);
        if (m_curve && IsPeakOk(m_curve))
            return;
        ResetData();
        // ResetData has just set the count to -1; putting it back spares a new collection of the
        // ids on each pass.
        m_count = n;
    }
}

void GrpLCCalAvgTable::PatchOffsets(DefTable& def) {
    SetColumnOffsets(def, CalAvg::GetFieldDefs());
}

CDC* GrpLCCalAvgTable::Draw(CDC* dc, DrawDef* def) {
    auto* stored = dynamic_cast<DefTable*>(m_def);
    if (WantsPlaceholder(dc) || !stored || !m_assist)
        return RptGrp::Draw(dc, def);
    ResetIfChanged();
    // Skipped when Print has already loaded the curve to draw.
    if (!m_curve && GetNumObjs() > 0)
        FindFirstPeak();
    const CRect bounds = GetBoundingRect();
    CPoint topLeft = bounds.TopLeft(), bottomRight = bounds.BottomRight();
    if (m_curve) {
        // The row layout and title go into a copy, so the stored definition keeps its own.
        DefTable work(*stored);
        GrpCalPtTable::AppendCurveTitle(work.m_title, m_curve->m_name);
        GrpCalPtTable::AddCurveUnits(work, m_curve);
        // Without averages there are no records to point the columns at.
        if (m_curve->m_averages.GetSize() > 0)
            PatchOffsets(work);
        dc = m_assist->DrawTable(dc, nullptr, m_curve->m_averages, topLeft, bottomRight, work);
    }
    return EndDraw(dc, bounds.bottom, topLeft.y);
}

CDC* GrpLCCalAvgTable::Print(CDC* dc, DrawDef* def) {
    if (!m_assist || !m_assist->OkToContinue() || GetDataType() == NoData)
        return dc;
    ResetIfChanged();
    CString text;
    m_assist->Step(16502);
    const CPoint origin = m_origin;
    // For a list of ids, this count also fills m_resultsWithCurves, which the next call needs.
    const int n = GetNumObjs();
    LogNoCurves(false, m_resultsWithCurves);
    // Counts from 1 for the progress text, hence the i - 1 when loading. Each curve moves the bar
    // twice, so 3 curves take 6 steps.
    for (int i = 1; i <= n && dc && m_assist->OkToContinue(); ++i) {
        text.Format(16858, i, n);
        m_assist->SetGrpAction(text);
        LoadData(i - 1);
        m_assist->IncGrpBar(1);
        text.Format(16859, i, n);
        m_assist->SetGrpAction(text);
        if (m_curve && IsPeakOk(m_curve))
            dc = Draw(dc, def);
        m_assist->IncGrpBar(1);
        // Frees this curve before the next load overwrites m_curve; the count is then restored as
        // in FindFirstPeak.
        ResetData();
        m_count = n;
    }
    m_origin = origin;
    return dc;
}
