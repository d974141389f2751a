/*
 * Turns the ids of a run into sample sets and draws each with a title and one block of fields.
 * WayFrom picks the lookup that leads from the run's class of object to a sample set id, Fetch
 * loads that id, and DrawObject draws what Object() then holds.
 */
#include "report/listings/GrpSampleSet.h"

#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/samples/InjectionDB.h"
#include "platform/datamodel/samples/SampleSetDB.h"
#include "platform/datamodel/signals/ChromDB.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/framework/database/SqlCursor.h"
#include "platform/mfc/objects/CArchive.h"
#include "report/engine/RgAssist.h"

IMPLEMENT_SERIAL(GrpSampleSet, RptGrp, 1)

void GrpSampleSet::Serialize(CArchive& ar) {
    RptGrp::Serialize(ar);
    ar.SerializeClass(RUNTIME_CLASS(GrpSampleSet));
}

bool GrpSampleSet::IsListed(const CObject* object) const {
    return dynamic_cast<const SampleSetDB*>(object) != nullptr;
}

GrpObjList::IdWay GrpSampleSet::WayFrom(int dbClass) const {
    switch (dbClass) {
    case DbChromatogram: return ChromDB::GetSampleSetId;
    case DbResult: return Result::GetSampleSetId;
    case DbSampleSet: return Itself;
    case DbInjection: return InjectionDB::GetSampleSetId;
    default: return nullptr;
    }
}

CObject* GrpSampleSet::NewDefault() const {
    auto* set = new SampleSetDB;
    set->m_name.LoadString(16486);
    return set;
}

// A return of 0 from the database read means success. The caller receives a heap object it must
// own; after a failed read the half-filled object is deleted and null is returned.
CObject* GrpSampleSet::Fetch(UINT id) const {
    auto* set = new SampleSetDB;
    SqlCursor cursor;
    if (set->Fetch(id, cursor) == 0)
        return set;
    delete set;
    return nullptr;
}

CDC* GrpSampleSet::DrawObject(CDC* dc, CPoint& pen, const CRect& rect, DrawDef* def) {
    // The unchecked cast holds because IsListed, Fetch and NewDefault all deal in SampleSetDB;
    // keep the four in step.
    auto* set = static_cast<SampleSetDB*>(Object());
    dc = m_assist->DrawTitle(dc, set, pen, def, 0, 1);
    if (dc && !OutsideGrp(dc, pen, rect)) {
        pen.y += 100;
        CString label;
        label.LoadString(16421);
        dc = m_assist->DrawFields(dc, label, set->VGetFieldDefs(), set, pen, def, 1, 2);
    }
    return dc;
}
