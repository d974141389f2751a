/*
 * Draws and prints the pattern record of each pattern-match result as a block of fields under a
 * sample heading. Print loads, draws and drops the results one at a time; on screen Draw loads the
 * first when none is held. Before the fields are drawn, the record's label is filled from the
 * reference chromatogram, so drawing changes the loaded record.
 */
#include "report/tables/GrpPatternResult.h"

#include "platform/datamodel/definitions/tables/DefPatternResult.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/results/SweepTool.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/mfc/drawing/CGdiObject.h"
#include "report/engine/RgAssist.h"

#include <memory>

IMPLEMENT_SERIAL(GrpPatternResult, RptGrp, 1)

namespace {

constexpr UINT kPatternLoading = 16503, kPatternDrawing = 16503, kPatternResultFailed = 16699,
               kHeading = 16571;
constexpr int kHeadFont = 1, kTextFont = 2;
constexpr int kGapBelow = 100; // between the group's frame and what follows it on screen

} // namespace

int GrpPatternResult::GetNumObjs() {
    return CountResults(1, 1);
}

void GrpPatternResult::LoadData(int index) {
    GetNumObjs();
    LoadResult(index, kPatternResultFailed);
}

// Needs m_assist and a loaded m_pattern, which Draw checks before calling. The legend fields are
// cloned into a list that owns them, so the definition keeps its own. Without legend fields or a
// legend line the record's label stays as loaded.
void GrpPatternResult::LabelReference() {
    auto* pattern = dynamic_cast<DefPatternResult*>(m_def);
    if (!pattern || pattern->m_legendFields.GetSize() == 0)
        return;
    FieldDefPtrs fields(1);
    for (int i = 0; i < pattern->m_legendFields.GetSize(); ++i)
        fields.Add(pattern->m_legendFields.GetAt(i)->Clone());
    std::unique_ptr<LegendLine> line(
        m_assist->LoadLegendLine(m_pattern->m_refChromId, DbChromatogram, fields));
    if (line)
        m_pattern->m_label = line->m_text;
}

CDC* GrpPatternResult::Draw(CDC* dc, DrawDef* def) {
    if (WantsPlaceholder(dc) || !m_def || !m_assist)
        return RptGrp::Draw(dc, def);
    ResetIfChanged();
    const bool printing = dc->IsPrinting() != 0;
    // While printing, Print has loaded the result to draw: a result that failed to load is
    // left out, not replaced by the first.
    if (!printing && !m_result && GetNumObjs() > 0)
        LoadData(0);
    // A result without a reference chromatogram counts as nothing to draw: a print skips it and
    // hands dc back unchanged, while the screen falls back to the base drawing.
    if (!m_result || !m_pattern || m_pattern->m_refChromId == 0)
        return printing ? dc : RptGrp::Draw(dc, def);
    const CRect rect = GetBoundingRect();
    CRgn clip;
    ClipOnScreen(dc, clip);
    CString sample, channel;
    int vial = 0, injection = 0;
    Result::GetSampleNameVialInjChanOfResult(m_result->m_id, sample, vial, injection, channel);
    CString heading;
    heading.Format(kHeading, (LPCTSTR)sample, vial, injection, (LPCTSTR)channel);
    // Comes before DrawFields, which reads the label from the same record.
    LabelReference();
    CPoint pen = rect.TopLeft();
    dc = m_assist->DrawFields(dc, heading, &SweepTool::GetFieldDefs(), m_pattern.get(), pen, m_def, kHeadFont,
                              kTextFont);
    return EndDraw(dc, rect.bottom + kGapBelow, pen.y);
}

CDC* GrpPatternResult::Print(CDC* dc, DrawDef* def) {
    if (!m_assist || !m_assist->OkToContinue() || GetDataType() == NoData)
        return dc;
    const CPoint origin = m_origin;
    const int n = GetNumObjs();
    CString text;
    // Two ticks per result match TotalProgressTicks, so three results give 6. A null dc from Draw
    // ends the loop.
    for (int i = 0; i < n && dc; ++i) {
        text.Format(kPatternLoading, i + 1, n);
        m_assist->SetGrpAction(text);
        LoadData(i);
        m_assist->IncGrpBar(1);
        text.Format(kPatternDrawing, i + 1, n);
        m_assist->SetGrpAction(text);
        dc = Draw(dc, def);
        m_assist->IncGrpBar(1);
        DropResult();
    }
    ResetData();
    m_origin = origin;
    return dc;
}
