/*
 * Prints one plot per distinct result, with a single result loaded at a time. GetNumObjs turns the
 * context's ids into an ordered list and caches its length, LoadData fetches the result at an
 * index with its sweep and legend, Draw renders what is loaded, and ReleaseResult clears the slot
 * for the next one. Print runs that cycle index by index, while a screen Draw loads index 0 for
 * itself. The list has to be counted before LoadData can index it.
 */
#include "report/plots/chromatograms/GrpPatternPlot.h"

#include "graphics/chromatograms/PatMatchGrob.h"
#include "graphics/chromatograms/PatternDrawable.h"
#include "platform/datamodel/definitions/plots/DefPatternPlot.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/results/SweepTool.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "report/engine/RgAssist.h"
#include "report/engine/RptMethod.h"

#include <unordered_set>

IMPLEMENT_SERIAL(GrpPatternPlot, RptGrp, 1)

namespace {

constexpr UINT kPrinting = 16503, kResultFailed = 16691, kResultLegend = 16110, kNoPattern = 16679;

} // namespace

GrpPatternPlot::GrpPatternPlot(DrawDef* def) : RptGrpOf(def) {}

GrpPatternPlot::GrpPatternPlot(const GrpPatternPlot& other) : RptGrpOf(other) {}

GrpPatternPlot::~GrpPatternPlot() {
    // m_result is a raw pointer, so an owned result would leak if only the members were destroyed.
    GrpPatternPlot::ResetData();
}

void GrpPatternPlot::ReleaseResult() {
    if (m_ownsResult)
        delete m_result;
    // Pointer and flag are cleared together, so a second call, such as the destructor's after
    // Print, deletes nothing.
    m_result = nullptr;
    m_ownsResult = false;
    m_sweep.reset();
    m_legends.DeleteAll();
}

bool GrpPatternPlot::TakesClass(int dbClass) const {
    return dbClass == DbResult;
}

void GrpPatternPlot::ResetData() {
    ReleaseResult();
    // -1 means not counted yet, while 0 is a valid count of an empty list.
    m_count = -1;
}

int GrpPatternPlot::GetNumObjs() {
    if (!m_assist)
        return 0;
    m_assist->PeekAndPump();
    if (m_count != -1)
        return m_count;
    if (GetDataType() != IdList)
        return m_count = 1;
    m_resultIds.RemoveAll();
    if (m_assist->m_dbClass == DbResult) {
        Ids ordered;
        OrderIds(m_assist->m_ids, DbResult, ordered);
        // The first occurrence of an id keeps its place and zeros are dropped: 7, 0, 9, 7 becomes
        // 7, 9.
        std::unordered_set<UINT> seen;
        for (int i = 0; i < ordered.GetSize(); ++i)
            if (ordered[i] != 0 && seen.insert(ordered[i]).second)
                m_resultIds.Add(ordered[i]);
    }
    return m_count = m_resultIds.GetSize();
}

void GrpPatternPlot::LoadData(int index) {
    if (!m_assist)
        return;
    ReleaseResult();
    switch (GetDataType()) {
    case ExplicitObject:
        if (auto* result = dynamic_cast<Result*>(m_assist->m_object)) {
            // ReleaseResult has left m_ownsResult false, so the context's object is only borrowed.
            m_result = result;
            m_sweep.reset(SweepTool::FetchOfResult(result->m_id));
        } else {
            LogFetchFailure(kResultFailed, 0);
        }
        return;
    case NoData:
        ResetData();
        // ResetData has just set the count to -1; 1 is put back so that the next GetNumObjs does
        // not count again.
        m_count = 1;
        return;
    case IdList: break;
    }
    if (index < 0 || index >= m_resultIds.GetSize())
        return;
    const UINT id = m_resultIds[index];
    m_result = Result::FetchPoly(id);
    m_ownsResult = m_result != nullptr;
    if (!m_result) {
        LogFetchFailure(kResultFailed, id);
        return;
    }
    m_sweep.reset(SweepTool::FetchOfResult(id));
    // The result stays loaded without its sweep. Print then skips the plot because it asks for
    // both.
    if (!m_sweep)
        LogFetchFailure(kNoPattern, id);
    LoadLegends(m_result, m_def);
}

// A line of the result's field values; none without selected fields.
void GrpPatternPlot::LoadLegends(Result* result, DrawDef* def) {
    m_assist->PeekAndPump();
    auto* patternDef = dynamic_cast<DefPatternPlot*>(def);
    if (!patternDef || patternDef->m_legendFields.GetSize() == 0)
        return;
    auto* line = m_assist->LoadLegendLine(result->m_id, DbResult, patternDef);
    CString text;
    text.LoadString(kResultLegend);
    line->m_text = text + " " + line->m_text;
    line->m_pen = PatMatchGrob::SamplePen;
    m_legends.Add(line);
}

CDC* GrpPatternPlot::Draw(CDC* dc, DrawDef* def) {
    CDC* out = dc;
    if (!BeginPlot(dc, def, ProjectBase::PatternMatch, 0, &out))
        return out;
    auto* patternDef = dynamic_cast<DefPatternPlot*>(m_def);
    if (!patternDef)
        return RptGrp::Draw(dc, def);
    // Called for its side effect: it fills m_resultIds, which LoadData(0) indexes.
    GetNumObjs();
    // While printing, Print has loaded the result to draw.
    if (!m_result && !dc->IsPrinting())
        LoadData(0);
    CRect rect = GetBoundingRect();
    // Taken before the title and legend use up part of the rectangle, because EndDraw needs the
    // bottom of the whole group.
    const int bottom = rect.bottom;
    PatternDrawable plot(patternDef);
    plot.SetSweep(m_sweep.get());
    plot.SubtractFeature(PlotDrawable2D::ScreenOnlyBits);
    LegendLines legends(1);
    for (int i = 0; i < m_legends.GetSize(); ++i)
        legends.Add(m_legends.GetAt(i)->Clone());
    dc = m_assist->DrawTitle(dc, rect, patternDef);
    dc = m_assist->DrawLegend(dc, rect, patternDef, legends);
    plot.SetBoundingRect(rect, dc);
    dc = plot.Draw(dc, patternDef);
    return EndDraw(dc, bottom);
}

CDC* GrpPatternPlot::Print(CDC* dc, DrawDef* def) {
    if (!m_assist || !m_def || !m_assist->OkToContinue() || GetDataType() == NoData)
        return dc;
    ResetIfChanged();
    CString text;
    text.LoadString(kPrinting);
    m_assist->SetGrpAction(text);
    m_assist->IncGrpBar(1);
    const CPoint saved = m_origin;
    const int n = GetNumObjs();
    for (int i = 0; i < n && dc && m_assist->OkToContinue(); ++i) {
        m_assist->SetGrpAction(text);
        LoadData(i);
        // Both ticks of a result are counted even when it fails to load, which keeps to the
        // announced total: 3 results give 1 + 2 * 3 = 7.
        m_assist->IncGrpBar(1);
        if (m_result && m_sweep) {
            // DrawAndMove gets a copy, so each plot starts from the same saved origin.
            CPoint start = saved;
            dc = DrawAndMove(dc, def, start);
        }
        m_assist->IncGrpBar(1);
        ReleaseResult();
    }
    ResetData();
    m_origin = saved;
    return dc;
}
