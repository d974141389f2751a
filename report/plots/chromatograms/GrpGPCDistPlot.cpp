/*
 * Draws the distributions of GPC peaks, one plot per peak or all overlaid in one. Loading fetches
 * each result, remakes its distribution and moves the peaks that have one out of the result into
 * m_peaks, so the result itself can be freed. m_lineOfPeak runs parallel to m_peaks and holds each
 * peak's index in m_legends, or -1, so the three are filled and emptied together. Print loads
 * afresh and steps m_index through the peaks, while Draw, when nothing is loaded, settles on the
 * first peak that may be shown. The viscosity-law group shares all this and differs in the option
 * it requires.
 */
#include "report/plots/chromatograms/GrpGPCDistPlot.h"

#include "graphics/chromatograms/GpcDistDrawable.h"
#include "platform/datamodel/definitions/plots/DefGPCDistPlot.h"
#include "platform/datamodel/results/Peak.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/storage/RowArray.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/datamodel/storage/Viewer.h"
#include "platform/framework/database/ProjectBase.h"
#include "platform/mfc/objects/CArchive.h"
#include "platform/processing/Proc.h"
#include "report/engine/RgAssist.h"
#include "report/engine/RptMethod.h"

#include <memory>

IMPLEMENT_SERIAL(GrpGPCDistPlot, RptGrp, 1)
IMPLEMENT_SERIAL(GrpGPCVLawPlot, GrpGPCDistPlot, 1)

namespace {

// The query's key columns that match a row to a peak: its result and its number in it.
constexpr UINT kKeyResult = 1, kKeyPosition = 2;

// Null for a missing definition or one of another kind; callers check before using it.
DefGPCDistPlot* DistDef(DrawDef* def) {
    return dynamic_cast<DefGPCDistPlot*>(def);
}

} // namespace

GrpGPCDistPlot::GrpGPCDistPlot(DrawDef* def) : RptGrp(def, nullptr), m_peaks(new Peaks(1)) {}

// Starts with an empty peak list of its own. Sharing the other group's list would have both
// destructors delete it.
GrpGPCDistPlot::GrpGPCDistPlot(const GrpGPCDistPlot& other) : RptGrp(other), m_peaks(new Peaks(1)) {
    ResetData();
}

GrpGPCDistPlot::~GrpGPCDistPlot() {
    // Has to run before the list is deleted, since it empties the peaks through that pointer.
    GrpGPCDistPlot::ResetData();
    delete m_peaks;
}

GrpGPCDistPlot& GrpGPCDistPlot::operator=(const GrpGPCDistPlot& other) {
    if (this != &other) {
        RptGrp::operator=(other);
        ResetData();
    }
    return *this;
}

// Assigning a group of another kind leaves this one unchanged and reports nothing.
RptGrp& GrpGPCDistPlot::operator=(const RptGrp& other) {
    if (this != &other)
        if (const auto* same = dynamic_cast<const GrpGPCDistPlot*>(&other))
            *this = *same;
    return *this;
}

// The loaded peaks and legend lines are not stored; a group read back from an archive loads them
// again.
void GrpGPCDistPlot::Serialize(CArchive& ar) {
    RptGrp::Serialize(ar);
    ar.SerializeClass(RUNTIME_CLASS(GrpGPCDistPlot));
}

// m_lineOfPeak holds indices into m_legends, so neither may be cleared without the other.
void GrpGPCDistPlot::ResetData() {
    m_peaks->DeleteAll();
    m_given.RemoveAll();
    m_legends.DeleteAll();
    m_lineOfPeak.clear();
    m_index = 0;
}

// The two arrays run in parallel. An unknown id and an id beyond the end of the names both give an
// empty text.
CString GrpGPCDistPlot::GetNameFromId(CStringArray& names, Ids& ids, unsigned int id) {
    for (int i = 0; i < ids.GetSize(); ++i)
        if (ids[i] == id)
            return i < names.GetSize() ? names[i] : CString();
    return CString();
}

// The cast holds because TakePeaks adds only peaks that it has already found to be PeakGPC.
PeakGPC* GrpGPCDistPlot::GetPeak(int i) const {
    return static_cast<PeakGPC*>(m_peaks->GetAt(i));
}

// Null both for an index out of range and for a peak that got no legend line.
LegendLine* GrpGPCDistPlot::LineOfPeak(int k) const {
    if (k < 0 || k >= static_cast<int>(m_lineOfPeak.size()) || m_lineOfPeak[static_cast<size_t>(k)] < 0)
        return nullptr;
    return m_legends[m_lineOfPeak[static_cast<size_t>(k)]];
}

bool GrpGPCDistPlot::IsViscosityLaw() const {
    return m_def && m_def->IsKindOf(RUNTIME_CLASS(DefGPCVLawPlot));
}

int GrpGPCDistPlot::GetNumObjs() {
    return GPCDistsToList(m_peaks->GetSize());
}

// One tick for the start and n for loading, then one for the overlaid plot or n for the single
// ones: with n = 3 that is 5 or 7.
int GrpGPCDistPlot::TotalProgressTicks() {
    const int n = GetNumObjs();
    const DefGPCDistPlot* def = DistDef(m_def);
    return def && def->m_overlay ? n + 2 : n + 1 + GetNumObjs();
}

void GrpGPCDistPlot::LoadData(int progress) {
    // Loading again never doubles what is loaded.
    ResetData();
    Ids resultIds, peakIds;
    if (GPCResultsOfRun(resultIds, peakIds))
        LoadPeaks(resultIds, peakIds, progress);
}

// The legend data of all results is queried once, ahead of the loop, and each peak then looks up
// its row. display only borrows the fields that query owns, so the two have to live equally long.
void GrpGPCDistPlot::LoadPeaks(Ids& resultIds, Ids& peakIds, int progress) {
    RowArray rows(1);
    FieldDefPtrs query(1), display(0);
    LoadPeakInfo(resultIds, query, display, rows);
    const int count = resultIds.GetSize();
    for (int r = 0; r < count && m_assist->OkToContinue(); ++r) {
        m_assist->PeekAndPump();
        const UINT id = resultIds[r];
        // Results of other types are passed over silently and without being fetched. One that
        // cannot be fetched, or proves to be of another type afterwards, is logged as an error.
        if (!Result::IsGPC(Result::GetResultType(id)))
            continue;
        CString text;
        text.Format(16866, r + 1, count);
        m_assist->SetGrpAction(text);
        std::unique_ptr<Result> result(Result::FetchPoly(id));
        if (!result || !Result::IsGPC(result->m_type)) {
            m_assist->General(MsgBoard::Error, 16630, id);
            m_assist->General(MsgBoard::Error, 16112, m_def ? (LPCTSTR)m_def->m_name : "",
                              m_assist->Method() ? (LPCTSTR)m_assist->Method()->m_name : "");
            // Entered although it yields no peak: its error is already logged by the time Print
            // hands m_given to LogNoGPCDists.
            m_given.Add(id);
            continue;
        }
        // Must come before TakePeaks, which takes only peaks with a calculated distribution list.
        Proc::RemakeDist(result.get());
        m_assist->PeekAndPump();
        TakePeaks(*result, peakIds, query, display, rows);
        if (progress)
            m_assist->IncGrpBar(1);
    }
}

// Moves peaks from the result to this group. After a removal p stays where it is, because the next
// peak has moved into its place: of three peaks with the second unfit, the first is taken at p =
// 0, the second skipped there, and the third taken at p = 1.
void GrpGPCDistPlot::TakePeaks(Result& result, Ids& peakIds, FieldDefPtrs& query, FieldDefPtrs& display,
                               RowArray& rows) {
    for (int p = 0; p < result.m_peaks.GetSize();) {
        auto* peak = dynamic_cast<PeakGPC*>(result.m_peaks.GetAt(p));
        // An empty list of peak ids means no restriction, not that no peak is wanted.
        if (!peak || !peak->m_distListCalc || (peakIds.GetSize() > 0 && !peakIds.Find(peak->m_gpcId))) {
            ++p;
            continue;
        }
        // The result's other peaks go with it: the taken peak keeps no pointer to them.
        peak->m_skimUnder = nullptr;
        peak->m_subPeaks.clear();
        m_peaks->Add(peak);
        m_given.Add(result.m_id);
        int line = -1;
        if (LegendLine* legend = MakeLegend(peak, query, display, rows))
            line = m_legends.Add(legend);
        // Pushed once for each peak taken, with -1 for one without a line, so that the positions
        // keep matching m_peaks.
        m_lineOfPeak.push_back(line);
        // m_peaks owns the peak by now, so it has to leave the result's list before the result is
        // freed.
        result.m_peaks.RemoveAt(p);
    }
}

// Without legend fields no query is run. display and rows then stay empty, which MakeLegend takes
// as a sign to make no line.
void GrpGPCDistPlot::LoadPeakInfo(Ids& resultIds, FieldDefPtrs& query, FieldDefPtrs& display,
                                  RowArray& rows) {
    m_assist->PeekAndPump();
    DefGPCDistPlot* def = DistDef(m_def);
    if (!def || def->m_legendFields.GetSize() == 0)
        return;
    CheckForRequiredCols(def, query, display);
    FieldDefPtrs order(0);
    Viewer::Apply(query, DbResult, resultIds, order, rows, 0);
}

void GrpGPCDistPlot::CheckForRequiredCols(DefGPCDistPlot* def, FieldDefPtrs& query, FieldDefPtrs& display) {
    m_assist->PeekAndPump();
    for (int i = 0; i < def->m_legendFields.GetSize(); ++i)
        query.Add(query.OwnsElements() ? def->m_legendFields.GetAt(i)->Clone()
                                       : def->m_legendFields.GetAt(i));
    // Copied before the key columns are added, so that these do not show up in the legend: two
    // legend fields give a query of four columns and a display of two.
    for (int i = 0; i < query.GetSize(); ++i)
        display.Add(display.OwnsElements() ? query.GetAt(i)->Clone() : query.GetAt(i));
    auto key = [&](UINT id, const char* column) {
        auto* field = new FieldDef(0, FieldDef::Long, 10, "peak", column);
        field->SetRange(0, 2147483647.0);
        field->SetId(id);
        query.Add(field);
    };
    key(kKeyResult, "result_id");
    key(kKeyPosition, "peak_no");
}

// Strings together label, unit if there is one, and value, each followed by a space: label "Mw",
// unit "Da" and value "1200" give "Mw Da 1200 ". The caller takes over the line.
LegendLine* GrpGPCDistPlot::MakeLegend(PeakGPC* peak, FieldDefPtrs& query, FieldDefPtrs& display,
                                       RowArray& rows) {
    m_assist->PeekAndPump();
    if (display.GetSize() == 0 || rows.GetSize() == 0)
        return nullptr;
    const void* row = FindPeakRow(peak, query, rows);
    if (!row)
        return nullptr;
    auto* line = new LegendLine;
    for (int i = 0; i < display.GetSize(); ++i) {
        const FieldDef* field = display.GetAt(i);
        CString label, value;
        field->GetName(label, 1);
        field->Get(row, value);
        line->m_text += label + " ";
        if (!field->GetUnit().IsEmpty())
            line->m_text += field->GetUnit() + " ";
        line->m_text += value + " ";
    }
    return line;
}

// The rows are fetched in no set order, so they are searched one by one. Both keys are needed, as
// peak numbers repeat from one result to the next.
void* GrpGPCDistPlot::FindPeakRow(PeakGPC* peak, FieldDefPtrs& query, RowArray& rows) {
    m_assist->PeekAndPump();
    int resultCol = 0, positionCol = 0;
    if (!peak || !query.FindById(kKeyResult, resultCol) || !query.FindById(kKeyPosition, positionCol))
        return nullptr;
    for (int i = 0; i < rows.GetSize(); ++i) {
        m_assist->PeekAndPump();
        void* row = rows.GetAt(i);
        int result = 0, position = 0;
        query.GetAt(resultCol)->Get(row, result);
        query.GetAt(positionCol)->Get(row, position);
        if (static_cast<UINT>(result) == peak->m_resultId && position == peak->m_number)
            return row;
    }
    return nullptr;
}

int GrpGPCDistPlot::IsPeakOk(int k) {
    if (!m_assist || k < 0 || k >= m_peaks->GetSize())
        return 0;
    unsigned result = GetPeak(k)->m_resultId;
    return m_assist->IsPeakOk(result, GetPeak(k)->m_number);
}

// The loop counts with m_index itself, so returning leaves it on the peak found. If none may be
// shown, all is dropped again and Draw has no peak to plot.
void GrpGPCDistPlot::FindFirstPeak() {
    if (GetNumObjs() == 0)
        return;
    LoadData(0);
    for (m_index = 0; m_index < m_peaks->GetSize(); ++m_index)
        if (IsPeakOk(m_index))
            return;
    ResetData();
}

// The peak's own line is added as a copy, because the list Draw passes in deletes its lines while
// m_legends keeps the original.
void GrpGPCDistPlot::BuildLegends(DefGPCDistPlot* def, LegendLines& lines) {
    for (int k = 0; k < DefGPCDistPlot::YFieldCount; ++k)
        lines.Add(new LegendLine(def->m_legendTexts[k], GpcDistDrawable::FirstSlotPen + k));
    if (const LegendLine* own = LineOfPeak(m_index))
        lines.Add(new LegendLine(own->m_text, own->m_pen));
}

void GrpGPCDistPlot::SetOverlayPens(DefGPCDistPlot* def) {
    // The drawable hands its pens out from the last peak to the first; they go back at once,
    // so that it draws each curve with the pen its legend line shows.
    std::vector<int> pens;
    for (int k = m_peaks->GetSize() - 1; k >= 0; --k) {
        // A pen is drawn for a peak without a legend line too; skipping it would shift the pens of
        // the peaks that follow.
        pens.push_back(def->GetPen());
        if (LegendLine* line = LineOfPeak(k))
            line->m_pen = pens.back();
    }
    for (int pen : pens)
        def->ReturnPen(pen);
}

// Sets out only when it refuses. A group without an assistant or project is refused as well, which
// lets Draw use m_assist unchecked afterwards.
bool GrpGPCDistPlot::PassesGate(CDC* dc, DrawDef* def, CDC** out) {
    const ProjectBase* project = m_assist ? m_assist->m_project : nullptr;
    if (!project || (!project->HasOption(ProjectBase::SizeExclusion) &&
                     !project->HasOption(ProjectBase::MultiDetectorSizeExclusion))) {
        *out = FailedOption(dc, def, ProjectBase::SizeExclusion);
        return false;
    }
    return true;
}

CDC* GrpGPCDistPlot::Draw(CDC* dc, DrawDef* def) {
    CDC* out = dc;
    if (!PassesGate(dc, def, &out))
        return out;
    DefGPCDistPlot* dist = DistDef(m_def);
    if (WantsPlaceholder(dc) || !dist)
        return RptGrp::Draw(dc, def);
    ResetIfChanged();
    GetNumObjs();
    // Peaks that Print has loaded are used as they are, with the m_index it has set.
    if (m_peaks->GetSize() == 0)
        FindFirstPeak();
    CRect rect = GetBoundingRect();
    const int bottom = rect.bottom;
    GpcDistDrawable plot(nullptr);
    plot.SetDrawDef(dist, 0);
    plot.SubtractFeature(PlotDrawable2D::ScreenOnlyBits);
    plot.SetBoundingRect(rect, dc);
    const bool overlay = dist->m_overlay != 0;
    // An overlay borrows the lines of m_legends, so the list must not delete them; otherwise
    // BuildLegends makes new ones that it has to delete.
    LegendLines legends(overlay ? 0 : 1);
    if (overlay) {
        for (int i = 0; i < m_legends.GetSize(); ++i)
            legends.Add(m_legends[i]);
        plot.SetPeaks(m_peaks, dist);
        // Must come before DrawLegend. The list shares its line objects with m_legends, so pens
        // set here show in the legend.
        SetOverlayPens(dist);
    } else {
        BuildLegends(dist, legends);
        if (m_index >= 0 && m_index < m_peaks->GetSize())
            plot.SetPeak(GetPeak(m_index), dist);
    }
    dc = m_assist->DrawTitle(dc, rect, dist);
    dc = m_assist->DrawLegend(dc, rect, dist, legends);
    // Bounds the plot once more, now that rect has been through the title and the legend.
    plot.SetBoundingRect(rect, dc);
    dc = plot.Draw(dc);
    dc->SelectClipRgn(nullptr);
    if (!dc->IsPrinting()) {
        // The tracker is drawn in device coordinates and only on screen, never on paper.
        LPtoDP(dc);
        m_tracker.Draw(dc);
    }
    m_assist->m_pen.y = bottom;
    return dc;
}

CDC* GrpGPCDistPlot::Print(CDC* dc, DrawDef* def) {
    DefGPCDistPlot* dist = DistDef(m_def);
    if (!m_assist || !dist || !m_assist->OkToContinue())
        return dc;
    const bool law = IsViscosityLaw();
    CString text;
    text.LoadString(law ? 16873 : 16870);
    m_assist->SetGrpAction(text);
    m_assist->IncGrpBar(1);
    ResetIfChanged();
    // Loads anew even when peaks are present, as LoadData resets first.
    if (GetNumObjs())
        LoadData(1);
    // Comes before the return below, so that the log is written even when there is no data to
    // print.
    LogNoGPCDists(m_given);
    if (GetDataType() == NoData || !m_assist->OkToContinue())
        return dc;
    const CPoint saved = m_origin;
    if (dist->m_overlay) {
        // Without a distribution there is no plot to print.
        if (m_peaks->GetSize() > 0) {
            m_assist->SetGrpAction(16625);
            CPoint start = saved;
            dc = DrawAndMove(dc, def, start);
        }
        m_assist->IncGrpBar(1);
    } else {
        const int count = m_peaks->GetSize();
        // Each peak advances the progress bar whether it is drawn or not, and each plot starts
        // from a fresh copy of the same origin.
        for (m_index = 0; m_index < count && dc && m_assist->OkToContinue(); ++m_index) {
            text.Format(law ? 16872 : 16827, m_index + 1, count);
            m_assist->SetGrpAction(text);
            if (IsPeakOk(m_index)) {
                CPoint start = saved;
                dc = DrawAndMove(dc, def, start);
            }
            m_assist->IncGrpBar(1);
        }
        m_index = 0;
    }
    m_origin = saved;
    return dc;
}

// ---- GrpGPCVLawPlot

GrpGPCVLawPlot& GrpGPCVLawPlot::operator=(const GrpGPCVLawPlot& other) {
    GrpGPCDistPlot::operator=(other);
    return *this;
}

// Stricter than the base version: a plain distribution group is not a law group, so assigning one
// changes nothing.
RptGrp& GrpGPCVLawPlot::operator=(const RptGrp& other) {
    if (this != &other)
        if (const auto* same = dynamic_cast<const GrpGPCVLawPlot*>(&other))
            *this = *same;
    return *this;
}

void GrpGPCVLawPlot::Serialize(CArchive& ar) {
    GrpGPCDistPlot::Serialize(ar);
    ar.SerializeClass(RUNTIME_CLASS(GrpGPCVLawPlot));
}

// Size exclusion alone is not enough here, whereas the base group accepts either option.
bool GrpGPCVLawPlot::PassesGate(CDC* dc, DrawDef* def, CDC** out) {
    const ProjectBase* project = m_assist ? m_assist->m_project : nullptr;
    if (!project || !project->HasOption(ProjectBase::MultiDetectorSizeExclusion)) {
        *out = FailedOption(dc, def, ProjectBase::MultiDetectorSizeExclusion);
        return false;
    }
    return true;
}
