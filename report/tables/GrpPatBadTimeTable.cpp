/*
 * Draws and prints one table of region records for each pattern-match result. Print counts the
 * results, then for each one LoadData fills m_result and m_pattern, Draw renders them and
 * DropResult releases them before the next. On screen Draw loads the first result itself when none
 * is held. The title line and column offsets go into a copy of the definition made for that one
 * drawing.
 */
#include "report/tables/GrpPatBadTimeTable.h"

#include "platform/datamodel/definitions/tables/DefPatBadTimeTable.h"
#include "platform/datamodel/results/PatMatchRegionResult.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/results/SweepTool.h"
#include "platform/mfc/drawing/CGdiObject.h"
#include "report/engine/RgAssist.h"

IMPLEMENT_SERIAL(GrpPatBadTimeTable, RptGrp, 1)

namespace {

constexpr UINT kBadTimePrinting = 16503, kBadTimeLoading = 16503, kBadTimeDrawing = 17118,
               kBadTimeResultFailed = 16691, kSampleLine = 16103;

} // namespace

int GrpPatBadTimeTable::GetNumObjs() {
    const CObject* object = m_assist ? m_assist->m_object : nullptr;
    return CountResults(object && object->IsKindOf(RUNTIME_CLASS(PatMatchRegionResult)) ? 1 : 0, 0);
}

// The count is called for its effect on the group's state, its value being dropped, before
// LoadResult picks the result at `index`.
void GrpPatBadTimeTable::LoadData(int index) {
    GetNumObjs();
    LoadResult(index, kBadTimeResultFailed);
}

// Without regions or columns the definition is left as it is.
void GrpPatBadTimeTable::PatchOffsets(PatMatchRegionResults& regions, DefPatBadTimeTable* def) {
    if (regions.GetSize() > 0 && def && def->NumCols() > 0)
        SetColumnOffsets(*def, PatMatchRegionResult::GetOutOfBoundsFieldDefs());
}

CDC* GrpPatBadTimeTable::Draw(CDC* dc, DrawDef* def) {
    CDC* out = dc;
    // On a false return the drawing is settled and `out` is the context to hand back; it starts as
    // dc.
    if (!BeginPlot(dc, def, ProjectBase::PatternMatch, 0, &out))
        return out;
    auto* stored = dynamic_cast<DefPatBadTimeTable*>(m_def);
    if (!stored || !m_assist)
        return RptGrp::Draw(dc, def);
    const bool printing = dc->IsPrinting() != 0;
    // While printing, Print has loaded the result to draw.
    if (!printing && !m_result && GetNumObjs() > 0)
        LoadData(0);
    const CRect rect = GetBoundingRect();
    CRgn clip;
    ClipOnScreen(dc, clip);
    CPoint topLeft = rect.TopLeft(), bottomRight = rect.BottomRight();
    if (m_result) {
        // The sample's line and the row layout go into a copy, so the stored definition keeps its own.
        DefPatBadTimeTable work(*stored);
        CString sample, channel;
        int vial = 0, injection = 0;
        if (Result::GetSampleNameVialInjChanOfResult(m_result->m_id, sample, vial, injection, channel) &&
            !sample.IsEmpty()) {
            CString line;
            line.Format(kSampleLine, (LPCTSTR)sample, vial, injection, (LPCTSTR)channel);
            // The line break goes in just between two texts, so an empty title leaves the sample
            // line standing alone.
            if (!work.m_title.IsEmpty())
                work.m_title += "\r\n";
            work.m_title += line;
        }
        if (m_pattern) {
            PatchOffsets(m_pattern->m_regions, &work);
            dc = m_assist->DrawTable(dc, nullptr, m_pattern->m_regions, topLeft, bottomRight, work);
        }
    }
    return EndDraw(dc, rect.bottom, topLeft.y);
}

CDC* GrpPatBadTimeTable::Print(CDC* dc, DrawDef* def) {
    if (!m_assist || !m_assist->OkToContinue() || GetDataType() == NoData)
        return dc;
    ResetIfChanged();
    CString text;
    text.LoadString(kBadTimePrinting);
    m_assist->SetGrpAction(text);
    m_assist->IncGrpBar(1);
    const CPoint origin = m_origin;
    const int n = GetNumObjs();
    for (int i = 0; i < n && dc && m_assist->OkToContinue(); ++i) {
        text.Format(kBadTimeLoading, i + 1, n);
        m_assist->SetGrpAction(text);
        LoadData(i);
        // Ticks come whether or not the load succeeded, so the bar reaches the total of
        // TotalProgressTicks: one before the loop and two per result, 7 for three results.
        m_assist->IncGrpBar(1);
        if (m_result && m_pattern) {
            text.Format(kBadTimeDrawing, i + 1, n);
            m_assist->SetGrpAction(text);
            dc = Draw(dc, def);
        }
        m_assist->IncGrpBar(1);
        DropResult();
    }
    ResetData();
    // The origin saved before the loop goes back after the reset, so a move of m_origin during
    // drawing does not outlast the print.
    m_origin = origin;
    return dc;
}
