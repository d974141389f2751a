/*
 * Draws the slices of the molecular-weight distribution of GPC peaks, one table per peak. Loading
 * goes through every GPC result of the run at once and leaves one DistInfo per peak with a
 * distribution in m_infos; an empty m_infos is what makes Draw or Print load. Draw shows the
 * single entry m_current points at: on its own it searches for the first peak the filter accepts,
 * while Print steps m_current through the list and calls Draw for each accepted one.
 */
#include "report/tables/GrpGPCDistTable.h"

#include "platform/datamodel/results/Dist.h"
#include "platform/datamodel/results/Peak.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/framework/database/ProjectBase.h"
#include "platform/mfc/objects/CArchive.h"
#include "platform/processing/Proc.h"
#include "report/engine/RgAssist.h"
#include "report/engine/RptMethod.h"

#include <memory>

IMPLEMENT_SERIAL(GrpGPCDistTable, RptGrp, 1)

// ---- DistInfo, DistInfos

DistInfo::DistInfo(Dists* slices, const CString& title, const CString& name)
    : m_slices(slices), m_title(title), m_name(name) {}

DistInfo::~DistInfo() {
    delete m_slices;
}

// Ownership goes to the base first, because the assignment asks this list, not the other, whether
// to clone or share.
DistInfos::DistInfos(const DistInfos& other) : MObArray(other.OwnsElements()) {
    *this = other;
}

// The target keeps its own ownership mode. An owning list deletes its entries and takes clones,
// whose m_slices are null; a list that doesn't own just takes the same pointers. Without the self
// check the list would empty itself before copying.
DistInfos& DistInfos::operator=(const DistInfos& other) {
    if (this == &other)
        return *this;
    if (OwnsElements())
        DeleteAll();
    else
        RemoveAll();
    for (int i = 0; i < other.GetSize(); ++i)
        Add(OwnsElements() ? other.GetAt(i)->Clone() : other.GetAt(i));
    return *this;
}

// ---- GrpGPCDistTable

void GrpGPCDistTable::ResetData() {
    m_infos.DeleteAll();
    m_given.RemoveAll();
    m_current = 0;
}

int GrpGPCDistTable::GetNumObjs() {
    return GPCDistsToList(m_infos.GetSize());
}

// Appends to m_infos without clearing it, so it must be called on an empty list, as both callers
// do; a second call would list each peak twice.
void GrpGPCDistTable::LoadData(int progress) {
    m_given.RemoveAll();
    Ids results, peaks;
    if (GPCResultsOfRun(results, peaks))
        LoadDists(results, progress);
}

void GrpGPCDistTable::LoadDists(const Ids& results, int progress) {
    const auto* def = dynamic_cast<const DefGPCDistTable*>(m_def);
    const int mode = def ? def->m_sliceMode : DefGPCDistTable::SlicesAll;
    for (int r = 0; r < results.GetSize(); ++r) {
        m_assist->PeekAndPump();
        const UINT id = results[r];
        // Checked by id first, so a result of another kind is passed over without being fetched or
        // reported.
        if (!Result::IsGPC(Result::GetResultType(id)))
            continue;
        std::unique_ptr<Result> result(Result::FetchPoly(id));
        if (!result || !Result::IsGPC(result->m_type)) {
            m_assist->General(MsgBoard::Error, 16630, id);
            m_assist->General(MsgBoard::Error, 16112, m_def ? (LPCTSTR)m_def->m_name : "",
                              m_assist->Method() ? (LPCTSTR)m_assist->Method()->m_name : "");
            // A failed result goes into m_given too, since its errors have just been logged here.
            m_given.Add(id);
            continue;
        }
        // Must run before the loop below, which reads the peaks' distributions.
        Proc::RemakeDist(result.get());
        m_assist->PeekAndPump();
        for (int p = 0; p < result->m_peaks.GetSize(); ++p) {
            auto* peak = dynamic_cast<PeakGPC*>(result->m_peaks.GetAt(p));
            if (peak && peak->m_distListCalc) {
                m_given.Add(id);
                CString title;
                title.Format(16867, peak->m_mw, (LPCTSTR)peak->m_name);
                auto* info = new DistInfo(nullptr, title, peak->m_name);
                // Added before its slices are chosen, so the list already owns the entry. If the
                // mode matches no case, m_slices stays null and the peak is drawn with an empty
                // table.
                m_infos.Add(info);
                switch (mode) {
                case DefGPCDistTable::SlicesAll:
                    // The slices move over; the peak keeps none.
                    info->m_slices = new Dists;
                    info->m_slices->Append(peak->m_dists);
                    // Drops the pointers without deleting the slices: the result goes away at the
                    // end of this pass, but the info needs them until the next reset.
                    peak->m_dists.RemoveAll();
                    break;
                case DefGPCDistTable::Slices100:
                    info->m_slices = Proc::Only100Slices(peak, result.get(), nullptr, nullptr, nullptr);
                    break;
                case DefGPCDistTable::SlicesN:
                    // def can't be null here, since without a definition of this class mode is
                    // SlicesAll.
                    info->m_slices =
                        Proc::OnlyNSlices(def->m_sliceCount, peak, result.get(), nullptr, nullptr, nullptr);
                    break;
                case DefGPCDistTable::SlicesMarkers:
                    info->m_slices = Proc::OnlyMWMarkerSlices(peak, result.get(), nullptr, nullptr, nullptr);
                    break;
                case DefGPCDistTable::SlicesMoments:
                    info->m_slices = Proc::OnlyMomentSlices(peak, result.get(), nullptr, nullptr, nullptr);
                    break;
                default: break;
                }
            }
            if (progress)
                m_assist->IncGrpBar(1);
        }
    }
}

int GrpGPCDistTable::IsPeakOk(int index) {
    m_assist->PeekAndPump();
    if (index < 0 || index >= m_infos.GetSize())
        return 1;
    return m_assist->IsPeakOk(m_infos.GetAt(index)->m_name);
}

// Leaves m_current at the first accepted peak. If none of, say, 3 peaks is accepted, it ends at 3,
// outside the list, and Draw then draws no table.
void GrpGPCDistTable::FindFirstPeak() {
    // Every peak of the run loads at once, so one load serves the search.
    if (m_infos.GetSize() == 0)
        LoadData(0);
    for (m_current = 0; m_current < m_infos.GetSize(); ++m_current)
        if (IsPeakOk(m_current))
            return;
}

// Appends to the title, so def must be a copy or the title would grow with each draw. A definition
// title "A" and a peak title "B" give two lines, A then B; with no definition title only B
// remains.
void GrpGPCDistTable::BuildPlotTitle(DefTable& def, const DistInfo& info) {
    m_assist->PeekAndPump();
    if (info.m_title.IsEmpty())
        return;
    if (!def.m_title.IsEmpty())
        def.m_title += "\r\n";
    def.m_title += info.m_title;
}

// Matches columns to slice fields by id and writes through a const_cast, so it is meant for the
// working copy only. A column without a match keeps its type but gets NoStorage as its offset.
void GrpGPCDistTable::UpdateOffsets(DefTable& def) {
    const FieldDefs* fields = Dist::m_fields.GetCurrent();
    for (int c = 0; c < def.NumCols(); ++c) {
        auto* column = const_cast<FieldDef*>(def.GetColDefs().GetAt(c)->GetFieldDef());
        if (!column)
            continue;
        // A column of anything else has no place in a slice and stays blank.
        const FieldDef* field = fields ? fields->GetDef(column->GetId()) : nullptr;
        column->SetOffset(field ? field->GetOffset() : FieldDef::NoStorage);
        if (field)
            column->SetType(field->Type());
    }
}

CDC* GrpGPCDistTable::Draw(CDC* dc, DrawDef* def) {
    const ProjectBase* project = m_assist ? m_assist->m_project : nullptr;
    if (!project || (!project->HasOption(ProjectBase::SizeExclusion) &&
                     !project->HasOption(ProjectBase::MultiDetectorSizeExclusion)))
        return FailedOption(dc, def, ProjectBase::SizeExclusion);
    auto* stored = dynamic_cast<DefTable*>(m_def);
    if (WantsPlaceholder(dc) || !stored)
        return RptGrp::Draw(dc, def);
    // Has to come before the test for an empty list, because only an empty list is loaded.
    ResetIfChanged();
    if (m_infos.GetSize() == 0 && GetNumObjs() > 0)
        FindFirstPeak();
    const CRect bounds = GetBoundingRect();
    CPoint topLeft = bounds.TopLeft(), bottomRight = bounds.BottomRight();
    // With m_current out of range no table is drawn, and EndDraw gets the unchanged top of the
    // bounds.
    if (m_current >= 0 && m_current < m_infos.GetSize()) {
        const DistInfo& info = *m_infos.GetAt(m_current);
        // Title and row layout go into a copy, so the stored definition keeps its own.
        DefTable work(*stored);
        BuildPlotTitle(work, info);
        UpdateOffsets(work);
        // Stands in for null slices, as DrawTable is given a list and not a pointer.
        Dists none;
        dc = m_assist->DrawTable(dc, nullptr, info.m_slices ? *info.m_slices : none, topLeft, bottomRight,
                                 work);
    }
    return EndDraw(dc, bounds.bottom, topLeft.y);
}

CDC* GrpGPCDistTable::Print(CDC* dc, DrawDef* def) {
    if (!m_assist || !m_assist->OkToContinue())
        return dc;
    CString text;
    m_assist->Step(16828);
    ResetIfChanged();
    const CPoint origin = m_origin;
    // Loaded before the loop, so that the filter sees every peak by its own index.
    if (m_infos.GetSize() == 0)
        LoadData(0);
    // Comes after the load, which is what fills m_given.
    LogNoGPCDists(m_given);
    const int count = m_infos.GetSize();
    for (int k = 0; k < count && dc && m_assist->OkToContinue(); ++k) {
        text.Format(16827, k + 1, count + 1);
        m_assist->SetGrpAction(text);
        m_assist->IncGrpBar(1);
        if (IsPeakOk(k)) {
            // Draw takes its peak from m_current, and since m_infos is filled by now it doesn't
            // run its own search and overwrite this choice.
            m_current = k;
            dc = Draw(dc, def);
        }
    }
    // Puts the origin back to where it was before the draws; the loaded infos stay for later
    // calls.
    m_origin = origin;
    m_current = 0;
    return dc;
}
