/*
 * Draws a spectrum index beside the chromatogram it belongs to, run by run. GetNumObjs turns the
 * report's ids into a list of runs once and keeps the count; LoadData brings in one listed run,
 * Draw plots it, and ReleaseRun lets it go before the next. Print drives that cycle, while a Draw
 * called on its own loads the first run itself. The peak window is shared state: PrintRun sets it
 * before each plot of a peak group, Window reads it, and ReleaseRun clears it.
 */
#include "report/plots/spectra/GrpSpecIndex.h"

#include "graphics/chromatograms/ChromDrawable.h"
#include "graphics/chromatograms/GrChrom.h"
#include "graphics/spectra/GrSpectrumIndex.h"
#include "graphics/spectra/SIDrawable.h"
#include "graphics/spectra/SIInfo.h"
#include "platform/datamodel/definitions/plots/DefSpecIndex.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/signals/Chrom3D.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/framework/database/ProjectBase.h"
#include "platform/framework/types/Missing.h"
#include "report/engine/RgAssist.h"
#include "report/engine/RptMethod.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

IMPLEMENT_SERIAL(GrpSpecIndex, RptGrp, 1)

namespace {

constexpr int kIndexChromPen = 8;
constexpr UINT kIndexLoading = 16681, kIndexDrawing = 16684;
constexpr UINT kNoData = 16663, kNoChrom = 16675, kNotIndexed = 16691;

// Runs with 3-D data: photodiode-array and mass-spectral chromatograms and results.
bool IsRun3D(int type) {
    return type == ChromDB::TypePDA || type == ChromDB::TypeMS;
}

// Result types and chromatogram types are separate sets of constants, so each has its own test;
// ListRuns needs both for a result.
bool IsIndexedResult(int type) {
    return type == Result::TypePDA || type == Result::TypeMS;
}

// Peaks labelled only or never drawn take no place in the index.
void RemoveUnintegrated(Peaks& peaks) {
    // Runs from the end so that a removal shifts only peaks already looked at. With peaks A, x, B,
    // y, where x and y are not integrated, y goes at 3, then x at 1, and B moves to 1 without
    // being skipped.
    for (int i = peaks.GetSize() - 1; i >= 0; --i)
        if (!peaks.GetAt(i)->IsIntegrated()) {
            // Deleted before the slot is removed, because afterwards index i would name another
            // peak.
            delete peaks.GetAt(i);
            peaks.RemoveAt(i);
        }
}

} // namespace

GrpSpecIndex::~GrpSpecIndex() {
    // Named with its class because a virtual call from a destructor cannot reach a derived class
    // anyway.
    GrpSpecIndex::ResetData();
}

void GrpSpecIndex::ResetData() {
    ReleaseRun();
    m_chromIds.RemoveAll();
    m_resultIds.RemoveAll();
    m_refused.clear();
    // -1 means not counted yet, so the next GetNumObjs builds the run list again.
    m_count = -1;
}

void GrpSpecIndex::ReleaseRun() {
    // Ownership of m_data is not stored but found by comparison: a chromatogram that is the
    // assistant's own object is borrowed and must not be deleted, while one that LoadRun fetched
    // belongs to the group. The result is deleted in both cases, since only LoadRun sets it.
    const bool explicitRun = m_assist && m_assist->m_object && m_data == m_assist->m_object;
    if (!explicitRun)
        delete m_data;
    delete m_result;
    m_data = nullptr;
    m_result = nullptr;
    m_legends.DeleteAll();
    m_windowStart = m_windowEnd = kMissing;
}

int GrpSpecIndex::GetNumObjs() {
    if (!m_assist)
        return 0;
    m_assist->PeekAndPump();
    if (m_count != -1)
        return m_count;
    switch (GetDataType()) {
    case ExplicitObject: return dynamic_cast<Chrom3D*>(m_assist->m_object) ? (m_count = 1) : -1;
    // Without data the count is still 1, which stands for one empty plot.
    case NoData: return m_count = 1;
    case IdList: break;
    }
    Ids ordered;
    // The list follows the order OrderIds gives, and the count is taken from the runs accepted,
    // not from the ids asked for.
    OrderIds(m_assist->m_ids, m_assist->m_dbClass, ordered);
    ListRuns(ordered, m_assist->m_dbClass);
    return m_count = m_chromIds.GetSize();
}

// A chromatogram is listed when it has 3-D data; a result when it is a photodiode-array or
// mass-spectral result whose chromatogram has them, with that chromatogram at its index.
void GrpSpecIndex::ListRuns(const Ids& ordered, int dbClass) {
    m_chromIds.RemoveAll();
    m_resultIds.RemoveAll();
    m_refused.clear();
    std::unordered_set<UINT> seen;
    for (int i = 0; i < ordered.GetSize(); ++i) {
        const UINT id = ordered[i];
        // A repeated id is reported once, at its first place: 5, 7, 5 gives 5, 7. The check comes
        // before the type tests, so a refused id is logged only once too.
        if (!seen.insert(id).second)
            continue;
        if (dbClass == DbChromatogram) {
            if (IsRun3D(ChromDB::TypeFromId(id)))
                m_chromIds.Add(id);
            else
                m_refused.emplace_back(kNoData, id);
        } else if (dbClass == DbResult) {
            const UINT chrom = Result::GetChromId(id);
            if (!IsIndexedResult(Result::GetResultType(id))) {
                m_refused.emplace_back(kNotIndexed, id);
            } else if (!IsRun3D(ChromDB::TypeFromId(chrom))) {
                m_refused.emplace_back(kNoChrom, id);
            } else {
                // Both lists grow together here, which keeps a result and its chromatogram at the
                // same index. Two results of one chromatogram give two entries, since duplicates
                // are judged by result id.
                m_chromIds.Add(chrom);
                m_resultIds.Add(id);
            }
        }
    }
}

// Loads run `index` into m_data and, for a result, m_result. An earlier run must have been
// released first, because the pointers are overwritten without a delete. An index outside the list
// loads nothing.
void GrpSpecIndex::LoadData(int index) {
    if (!m_assist)
        return;
    m_legends.DeleteAll();
    switch (GetDataType()) {
    case ExplicitObject:
        if (auto* data = dynamic_cast<Chrom3D*>(m_assist->m_object)) {
            m_data = data;
            m_legends.Add(m_assist->LoadLegendLine(0, 0, dynamic_cast<DrawDef2D*>(m_def)));
        }
        return;
    case NoData:
        ResetData();
        // ResetData has just set the count to -1, so the single empty plot is counted again.
        m_count = 1;
        return;
    case IdList: break;
    }
    if (index >= 0 && index < m_chromIds.GetSize())
        LoadRun(index);
}

void GrpSpecIndex::LoadRun(int index) {
    auto* def = dynamic_cast<DrawDef2D*>(m_def);
    // m_resultIds is empty in a chromatogram report and as long as m_chromIds in a result report,
    // so this one test tells the two apart.
    const bool ofResult = index < m_resultIds.GetSize();
    const UINT chromId = m_chromIds[index];
    // Result and chromatogram stay in local owners until both have been fetched. A failure of
    // either frees the other and leaves m_data null, which makes Print pass over the run.
    std::unique_ptr<Result> result;
    if (ofResult) {
        const UINT resultId = m_resultIds[index];
        result.reset(Result::FetchPoly(resultId));
        if (!result) {
            LogFetchFailure(kNotIndexed, resultId);
            return;
        }
    }
    std::unique_ptr<ChromDB> fetched(ChromDB::FetchPoly(chromId));
    auto* data = dynamic_cast<Chrom3D*>(fetched.get());
    if (!data) {
        // The failure is told under the id the user reported: the result's in a result report,
        // otherwise the chromatogram's.
        LogFetchFailure(ofResult ? kNoChrom : kNoData, ofResult ? m_resultIds[index] : chromId);
        return;
    }
    fetched.release();
    m_data = data;
    if (result) {
        // Done before anyone counts or indexes the peaks, so the groups of peaksPerPlot hold
        // integrated peaks only.
        RemoveUnintegrated(result->m_peaks);
        m_legends.Add(m_assist->LoadLegendLine(result->m_id, DbResult, def));
        m_result = result.release();
    } else {
        m_legends.Add(m_assist->LoadLegendLine(chromId, DbChromatogram, def));
    }
}

void GrpSpecIndex::CalcPeakTimes(Result* result, int first, int count) {
    m_windowStart = m_windowEnd = kMissing;
    if (!result || first < 0 || first >= result->m_peaks.GetSize())
        return;
    // The group is cut off at the last peak, and a count below 1 is taken as 1. With 5 peaks,
    // first 3 and count 3, last is min(5, 4) = 4, so the window runs from the start of peak 3 to
    // the end of peak 4.
    const int last = std::min(first + std::max(count, 1) - 1, result->m_peaks.GetSize() - 1);
    m_windowStart = result->m_peaks.GetAt(first)->m_startTime;
    m_windowEnd = result->m_peaks.GetAt(last)->m_endTime;
}

void GrpSpecIndex::SplitRect(const CRect& rect, int side, CRect& index, CRect& chrom) {
    // Halving the extent and adding it to the edge works for a rectangle that does not begin at 0:
    // top 100 and bottom 301 give 100 + 100 = 200. Both halves share that edge, so no gap opens
    // between them.
    const int midY = rect.top + (rect.bottom - rect.top) / 2;
    const int midX = rect.left + (rect.right - rect.left) / 2;
    index = chrom = rect;
    switch (side) {
    case 1: index.right = chrom.left = midX; break;
    case 2: chrom.bottom = index.top = midY; break;
    case 3: chrom.right = index.left = midX; break;
    default: index.bottom = chrom.top = midY; break;
    }
}

// The x range shown (left, right); y stays automatic.
FRect GrpSpecIndex::Window(DefSpecIndex* def) {
    FRect window{kMissing, kMissing, kMissing, kMissing};
    if (def->m_windowMode == 1) {
        window.left = def->m_windowStart;
        window.right = def->m_windowEnd;
    } else if (def->m_windowMode == 2) {
        // Only a Draw outside PrintRun finds the window unset; it then shows the first group of
        // peaks. A window set by PrintRun is left alone, or each plot would fall back to the first
        // group.
        if (m_windowStart == kMissing && m_windowEnd == kMissing)
            CalcPeakTimes(m_result, 0, def->m_peaksPerPlot);
        window.left = m_windowStart;
        window.right = m_windowEnd;
    }
    return window;
}

CDC* GrpSpecIndex::Draw(CDC* dc, DrawDef* def) {
    CDC* out = dc;
    if (!BeginPlot(dc, def, ProjectBase::PhotodiodeArray, ProjectBase::MassSpectra, &out))
        return out;
    auto* indexDef = dynamic_cast<DefSpecIndex*>(m_def);
    if (!indexDef)
        return RptGrp::Draw(dc, def);
    // Called for its effect: it fills the run list that LoadData(0) looks into. With a run already
    // loaded by Print, the load is skipped.
    GetNumObjs();
    if (!m_data)
        LoadData(0);

    CRect rect = GetBoundingRect();
    // Kept before the rectangle goes through the title and legend, so that EndDraw gets the bottom
    // of the whole group.
    const int bottom = rect.bottom;
    // The chromatogram half draws in the chromatogram's own plot settings; the marks need the
    // index's definition for their pens.
    DefSpecIndex working(*indexDef);
    // Replaces only the DrawDef2D part of the copy by the chromatogram's settings; the fields of
    // DefSpecIndex itself stay those of the index.
    static_cast<DrawDef2D&>(working) = indexDef->m_chromDef;
    working.m_multiCurve = 2;
    working.m_chromDef.m_multiCurve = 2;

    dc = m_assist->DrawTitle(dc, rect, indexDef);
    dc = m_assist->DrawLegend(dc, rect, indexDef, m_legends);
    SIInfo info(indexDef);
    if (m_data) {
        info.SetData(m_data, m_data, m_result);
        info.UpdateSpectra();
    }
    const FRect window = Window(indexDef);
    CRect indexRect, chromRect;
    SplitRect(rect, indexDef->m_placement, indexRect, chromRect);

    SIDrawable index;
    index.SetDrawDef(indexDef, 0);
    index.SetInfo(&info);
    // Each end falls back on its own. A window with left 2.0 and right missing shows the index
    // from 2.0 to the run's last time.
    index.m_indexRange.left = window.left != kMissing ? window.left : info.m_firstTime;
    index.m_indexRange.right = window.right != kMissing ? window.right : info.m_lastTime;
    index.SetBoundingRect(indexRect, dc);
    dc = index.Draw(dc);

    ChromDrawable chromPlot(&working.m_chromDef);
    chromPlot.SetDrawDef(&working.m_chromDef, 0);
    chromPlot.SubtractFeature(PlotDrawable2D::ScreenOnlyBits);
    // Made before the data is tested, because the plot gets its marks in either case and an empty
    // run still shows a frame.
    auto* marks = new GrSpectrumIndex;
    marks->SetSIInfo(&info);
    if (m_data) {
        auto trace = std::make_unique<GrChrom>();
        trace->m_penNumber = kIndexChromPen;
        trace->m_forceTickMarks = 1;
        trace->SetChrom(m_data);
        if (m_result)
            trace->SetPeaks(&m_result->m_peaks);
        const FRect extent = trace->GetMinMax(&working.m_chromDef, window);
        chromPlot.SetScalingRect(extent);
        chromPlot.m_leftTitle = m_data->m_label; // the channel's stored unit
        chromPlot.AddGrob(trace.get(), 1);
        chromPlot.SetBoundingRect(chromRect, dc);
        dc = chromPlot.Draw(dc);
        // The marks take over the extent and the view of the trace, so they line up with the
        // curve. The view is copied after the trace has been drawn.
        marks->m_extent = extent;
        marks->m_view = trace->m_view;
        // The trace dies at the end of this block while chromPlot lives on and draws again, so it
        // has to be taken out first.
        chromPlot.RemoveGrob(trace.get(), 0);
        // The marks go over the drawn chromatogram: no fill of their own.
        working.m_noBackFill = working.m_noAreaFill = 1;
        // Switches the second pass to the copy with the index's fields, whose pens the marks need.
        chromPlot.SetDrawDef(&working, 0);
    }
    chromPlot.AddGrob(marks, 1);
    chromPlot.SetBoundingRect(chromRect, dc);
    dc = chromPlot.Draw(dc);
    return EndDraw(dc, bottom);
}

CDC* GrpSpecIndex::Print(CDC* dc, DrawDef* def) {
    auto* indexDef = dynamic_cast<DefSpecIndex*>(m_def);
    if (!m_assist || !indexDef || !m_assist->OkToContinue() || GetDataType() == NoData)
        return dc;
    // Comes before the count, so that a changed report is listed anew and not printed from the old
    // list.
    ResetIfChanged();
    const CPoint saved = m_origin;
    const int n = GetNumObjs();
    // Logged here because GetNumObjs has just filled the list and the ResetData at the end empties
    // it.
    for (const auto& [message, id] : m_refused)
        LogFetchFailure(message, id);
    CString text;
    for (int i = 0; i < n && dc && m_assist->OkToContinue(); ++i) {
        text.Format(kIndexLoading, i + 1, n);
        m_assist->SetGrpAction(text);
        LoadData(i);
        m_assist->IncGrpBar(1);
        text.Format(kIndexDrawing, i + 1, n);
        m_assist->SetGrpAction(text);
        if (m_data)
            dc = PrintRun(dc, def, indexDef, saved);
        // The second of two ticks for each run, matching the 2 * GetNumObjs() announced. It also
        // counts for a run that failed to load, so the bar still reaches its end.
        m_assist->IncGrpBar(1);
        ReleaseRun();
    }
    ResetData();
    m_origin = saved;
    return dc;
}

// One plot of the loaded run, or in the window-by-peaks mode one per group of peaks; a result
// without peaks still shows its run.
CDC* GrpSpecIndex::PrintRun(CDC* dc, DrawDef* def, DefSpecIndex* indexDef, const CPoint& saved) {
    CPoint start = saved;
    const int peaks = m_result ? m_result->m_peaks.GetSize() : 0;
    if (indexDef->m_windowMode != 2 || peaks == 0)
        return DrawAndMove(dc, def, start);
    const int step = std::max(indexDef->m_peaksPerPlot, 1);
    // Steps by whole groups: 7 peaks with 3 per plot give plots starting at peaks 0, 3 and 6, the
    // last with one peak. The step is at least 1, since a step of 0 would never end the loop.
    for (int k = 0; k < peaks && dc && m_assist->OkToContinue(); k += step) {
        CalcPeakTimes(m_result, k, step);
        dc = DrawAndMove(dc, def, start);
    }
    return dc;
}
