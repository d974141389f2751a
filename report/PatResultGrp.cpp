/*
 * Keeps one result together with its pattern, and a list of result ids to go through.
 * CountResultIds fills the list and FetchResult then loads by index, while TakeExplicitResult uses
 * the run's own object; both drop the previous pair first.
 */
#include "report/PatResultGrp.h"

#include "platform/datamodel/Result.h"
#include "platform/datamodel/SqlHelper.h"
#include "platform/datamodel/SweepTool.h"
#include "platform/mfc/CGdiObject.h"
#include "report/RgAssist.h"

#include <unordered_set>

PatResultGrp::PatResultGrp(DrawDef* def) : RptGrp(def, nullptr) {}

PatResultGrp::PatResultGrp(const PatResultGrp& other) : RptGrp(other) {}

PatResultGrp& PatResultGrp::operator=(const PatResultGrp& other) {
    if (this != &other) {
        RptGrp::operator=(other);
        ResetData();
    }
    return *this;
}

PatResultGrp::~PatResultGrp() {
    PatResultGrp::ResetData();
}

void PatResultGrp::ResetData() {
    DropResult();
    m_count = -1;
}

void PatResultGrp::DropResult() {
    // A result that is the run's own object is borrowed and not deleted. The pointers are
    // compared, so it must be dropped while m_assist still holds that object.
    if (!m_assist || m_result != m_assist->m_object)
        delete m_result;
    m_result = nullptr;
    m_pattern.reset();
}

int PatResultGrp::CountResultIds() {
    m_resultIds.RemoveAll();
    if (m_assist->m_dbClass != DbResult)
        return 0;
    Ids ordered;
    OrderIds(m_assist->m_ids, DbResult, ordered);
    std::unordered_set<UINT> taken;
    // Ids 7, 0, 7, 9 become 7, 9, in the order given.
    for (int i = 0; i < ordered.GetSize(); ++i)
        if (ordered[i] != 0 && taken.insert(ordered[i]).second)
            m_resultIds.Add(ordered[i]);
    return m_resultIds.GetSize();
}

void PatResultGrp::TakeExplicitResult() {
    DropResult();
    // The run's object may be a region of a match, which is no result: its class decides.
    if (auto* result = dynamic_cast<Result*>(m_assist->m_object)) {
        m_result = result;
        m_pattern.reset(SweepTool::FetchOfResult(result->m_id));
    }
}

void PatResultGrp::FetchResult(int index, UINT failure) {
    DropResult();
    // An index out of range leaves no result and logs nothing.
    if (index < 0 || index >= m_resultIds.GetSize())
        return;
    const UINT id = m_resultIds[index];
    m_result = Result::FetchPoly(id);
    if (!m_result) {
        LogFetchFailure(failure, id);
        return;
    }
    m_pattern.reset(SweepTool::FetchOfResult(id));
}

void PatResultGrp::ClipOnScreen(CDC* dc, CRgn& clip) {
    if (dc->IsPrinting())
        return;
    LPtoDP(dc);
    clip.CreateRectRgnIndirect(&m_tracker.m_rect);
    // The dc keeps a copy of the region; the clip stays on until the caller lifts it.
    dc->SelectClipRgn(&clip);
}
