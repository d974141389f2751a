/*
 * Reports component status records for mass-spectral chromatograms, holding one record in memory
 * at a time. GetNumObjs turns the run's ids into a list of chromatograms and caches the count,
 * LoadData replaces the held record with the one at an index, and Draw paints the held record
 * section by section. Print drives the three in a loop and resets the data at the end. On screen
 * Draw loads the first record itself if none is held.
 */
#include "report/listings/GrpCompStatus.h"

#include "platform/datamodel/definitions/DefCompStatus.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/results/TMDCompStatus.h"
#include "platform/datamodel/signals/ChromDB.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/framework/database/ProjectBase.h"
#include "platform/mfc/objects/CArchive.h"
#include "report/engine/RgAssist.h"
#include "report/engine/RptMethod.h"

#include <algorithm>
#include <unordered_set>

IMPLEMENT_SERIAL(GrpCompStatus, RptGrp, 1)

namespace {

constexpr int kMassSpectral = 4; // channel type of mass-spectral runs
constexpr int kSectionGap = 100;

} // namespace

// The explicit object belongs to the assist's run and is only let go here; a record created by
// LoadData is deleted. The comparison needs the assist to still hold the same object.
void GrpCompStatus::DropRecord() {
    if (!m_assist || m_record != m_assist->m_object)
        delete m_record;
    m_record = nullptr;
}

void GrpCompStatus::ResetData() {
    DropRecord();
    // -1 means not counted yet. The id list may keep old entries, since GetNumObjs clears it
    // before it counts ids again.
    m_count = -1;
}

int GrpCompStatus::TotalProgressTicks() {
    // Print advances the bar twice for each object, once after loading and once after drawing, so
    // 3 runs make 6 ticks. The lower bound matters because GetNumObjs can return -1.
    return 2 * std::max(GetNumObjs(), 0);
}

int GrpCompStatus::GetNumObjs() {
    if (!m_assist)
        return 0;
    m_assist->PeekAndPump();
    if (m_count != -1)
        return m_count;
    switch (GetDataType()) {
    // An explicit object of another type gives -1, which is also the uncounted mark, so the next
    // call tests the object again.
    case ExplicitObject: return m_count = dynamic_cast<TMDCompStatus*>(m_assist->m_object) ? 1 : -1;
    case NoData: return m_count = 1;
    case IdList: break;
    }
    m_ids.RemoveAll();
    Ids ordered;
    OrderIds(m_assist->m_ids, m_assist->m_dbClass, ordered);
    std::unordered_set<UINT> taken;
    // Keeps the first appearance of each mass-spectral chromatogram and skips id 0. Results that
    // lead to such chromatograms 7, 7 and 9 give the list 7, 9, so a run with several results is
    // reported once, in the order of the sorted ids.
    auto take = [&](UINT chrom) {
        if (chrom && ChromDB::TypeFromId(chrom) == kMassSpectral && taken.insert(chrom).second)
            m_ids.Add(chrom);
    };
    for (int i = 0; i < ordered.GetSize(); ++i) {
        if (m_assist->m_dbClass == DbChromatogram)
            take(ordered[i]);
        else if (m_assist->m_dbClass == DbResult)
            take(Result::GetChromId(ordered[i]));
    }
    return m_count = m_ids.GetSize();
}

void GrpCompStatus::LoadData(int index) {
    if (!m_assist)
        return;
    switch (GetDataType()) {
    case ExplicitObject:
        if (auto* record = dynamic_cast<TMDCompStatus*>(m_assist->m_object))
            m_record = record;
        return;
    case NoData:
        // The reset also clears the count, so the count of 1 for the blank record has to be set
        // after it.
        ResetData();
        m_record = new TMDCompStatus;
        m_count = 1;
        return;
    case IdList: break;
    }
    if (index < 0 || index >= GetNumObjs())
        return;
    DropRecord();
    const UINT chrom = m_ids[index];
    auto* record = new TMDCompStatus;
    // A failed fetch is reported on the message board and leaves no record held, as the previous
    // one was dropped above. Print then skips the drawing and goes on with the next run.
    if (record->FetchFromChrom(chrom) != 0) {
        delete record;
        m_assist->General(MsgBoard::Error, 16358, chrom);
        m_assist->General(MsgBoard::Error, 16112, m_def ? (LPCTSTR)m_def->m_name : "",
                          m_assist->Method() ? (LPCTSTR)m_assist->Method()->m_name : "");
        return;
    }
    m_record = record;
}

CDC* GrpCompStatus::Draw(CDC* dc, DrawDef* def) {
    const ProjectBase* project = m_assist ? m_assist->m_project : nullptr;
    if (!project || !project->HasOption(ProjectBase::MassSpectra))
        return FailedOption(dc, def, ProjectBase::MassSpectra);
    auto* stored = dynamic_cast<DefCompStatus*>(m_def);
    if (WantsPlaceholder(dc) || !stored)
        return RptGrp::Draw(dc, def);
    ResetIfChanged();
    if (GetNumObjs() > 0 && !m_record)
        LoadData(0);
    // With nothing loaded, a printed page gets nothing, while the screen shows the base class's
    // drawing.
    if (!m_record)
        return dc->IsPrinting() ? dc : RptGrp::Draw(dc, def);

    const CRect bounds = GetBoundingRect();
    CPoint pen = bounds.TopLeft(), corner = bounds.BottomRight();
    // Each section's heading goes into a copy, so the stored definition keeps its title.
    DefCompStatus work(*stored);
    dc = m_assist->DrawTitle(dc, m_record, pen, &work, 5, 7);
    struct Section {
        int on;
        UINT heading;
        const FieldDefs* fields;
        MObArray* rows; // null: the status fields
    };
    // The order here is the order on the page. A section with rows becomes a table; the status
    // section has none and is drawn as a field list from the record itself.
    const Section sections[] = {
        {stored->m_showStatus, 16344, &TMDCompStatus::GetFieldDefs(), nullptr},
        {stored->m_showSIMCalibration, 16345, &TMDSIMCalibration::GetFieldDefs(),
         &m_record->m_simCalibrations},
        {stored->m_showCalibration, 16354, &TMDCalibration::GetFieldDefs(), &m_record->m_calibrations},
    };
    for (const Section& s : sections) {
        // Drawing can return null or move the pen past the group, and each later section is then
        // passed over without touching the context.
        if (!dc || !s.on || OutsideGrp(dc, pen, bounds))
            continue;
        work.m_title.LoadString(s.heading);
        pen.y += kSectionGap;
        dc = s.rows ? m_assist->DrawTable(dc, s.fields, *s.rows, pen, corner, work)
                    : m_assist->DrawFields(dc, work.m_title, s.fields, m_record, pen, &work, 6, 7);
    }
    return EndDraw(dc, bounds.bottom, pen.y);
}

CDC* GrpCompStatus::Print(CDC* dc, DrawDef* def) {
    if (!m_assist || !m_assist->OkToContinue() || GetDataType() == NoData)
        return dc;
    // Put back after the loop, so the group keeps its own origin even if drawing the runs has
    // moved it.
    const CPoint origin = m_origin;
    const int n = GetNumObjs();
    CString text;
    for (int i = 0; i < n && dc && m_assist->OkToContinue(); ++i) {
        text.Format(16330, i + 1, n);
        m_assist->SetGrpAction(text);
        LoadData(i);
        m_assist->IncGrpBar(1);
        if (m_record) {
            text.Format(16341, i + 1, n);
            m_assist->SetGrpAction(text);
            dc = Draw(dc, def);
        }
        // Counted even when loading failed, so the bar still receives two ticks for that run.
        m_assist->IncGrpBar(1);
    }
    ResetData();
    m_origin = origin;
    return dc;
}
