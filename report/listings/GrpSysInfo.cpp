/*
 * Follows the ids of a run to chromatographic system configurations and draws each as a title, a
 * block of its own fields and one block per instrument. WayFrom chooses the lookup for the run's
 * class, Fetch loads the configuration, and DrawAction and DrawObject both work on the loaded one
 * through Object().
 */
#include "report/listings/GrpSysInfo.h"

#include "platform/datamodel/methods/ChromSysConfig.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/samples/InjectionDB.h"
#include "platform/datamodel/samples/SampleSetDB.h"
#include "platform/datamodel/signals/ChromDB.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/mfc/objects/CArchive.h"
#include "report/engine/RgAssist.h"

IMPLEMENT_SERIAL(GrpSysInfo, RptGrp, 1)

void GrpSysInfo::Serialize(CArchive& ar) {
    RptGrp::Serialize(ar);
    ar.SerializeClass(RUNTIME_CLASS(GrpSysInfo));
}

bool GrpSysInfo::IsListed(const CObject* object) const {
    return dynamic_cast<const ChromSysConfigDB*>(object) != nullptr;
}

GrpObjList::IdWay GrpSysInfo::WayFrom(int dbClass) const {
    switch (dbClass) {
    case DbChromatogram: return ChromDB::GetChromSysConfigId;
    case DbResult: return Result::GetChromSysConfigId;
    case DbSampleSet: return SampleSetDB::GetChromSysConfigId;
    case DbInjection: return InjectionDB::GetChromSysConfigId;
    // A null way means that ids of this class lead to no system configuration.
    default: return nullptr;
    }
}

CObject* GrpSysInfo::NewDefault() const {
    return new ChromSysConfigDB("", "");
}

// Success is a return of 0. The new object passes to the caller only then; otherwise it is deleted
// here and null is returned.
CObject* GrpSysInfo::Fetch(UINT id) const {
    auto* config = new ChromSysConfigDB("", "");
    if (config->Fetch(id) == 0)
        return config;
    delete config;
    return nullptr;
}

CString GrpSysInfo::DrawAction(int i, int n) const {
    CString text;
    // The index is zero-based but shown from one: i = 0 with n = 3 passes 1 and 3. The name is
    // read from Object(), so a configuration must already be loaded.
    text.Format(16481, i + 1, n, (LPCTSTR) static_cast<ChromSysConfigDB*>(Object())->m_name);
    return text;
}

CDC* GrpSysInfo::DrawObject(CDC* dc, CPoint& pen, const CRect& rect, DrawDef* def) {
    auto* config = static_cast<ChromSysConfigDB*>(Object());
    dc = m_assist->DrawTitle(dc, config, pen, def, 0, 2);
    if (dc && !OutsideGrp(dc, pen, rect)) {
        pen.y += 100;
        CString label;
        label.LoadString(16421);
        dc = m_assist->DrawFields(dc, label, config->VGetFieldDefs(), config, pen, def, 1, 2);
    }
    // Rechecks dc and the pen before each instrument, so a long list ends at the first block that
    // would start outside. The gap is added after a block here, not before it as for the fields
    // above.
    for (int i = 0; dc && i < config->m_insts.GetSize() && !OutsideGrp(dc, pen, rect); ++i) {
        const Inst* inst = config->m_insts.GetAt(i);
        CString name, heading;
        GetInstName(inst, name);
        heading.Format(16123, (LPCTSTR)name);
        dc = m_assist->DrawFields(dc, heading, inst->VGetFieldDefs(), inst, pen, def, 1, 2);
        pen.y += 100;
    }
    return dc;
}
