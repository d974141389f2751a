/*
 * Lists vials as a title followed by the sections that the definition switches on. WayFrom leads
 * from the run's objects to vial ids, Fetch loads each vial, and DrawObject walks the sections in
 * a fixed order. Its tables all go through DrawList, which retitles one shared copy of the table
 * definition before each use.
 */
#include "report/listings/GrpVial.h"

#include "platform/datamodel/definitions/tables/DefVial.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/samples/InjectionDB.h"
#include "platform/datamodel/samples/VialDB.h"
#include "platform/datamodel/signals/ChromDB.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/framework/database/ProjectBase.h"
#include "platform/framework/database/SqlCursor.h"
#include "platform/mfc/objects/CArchive.h"
#include "report/engine/RgAssist.h"

IMPLEMENT_SERIAL(GrpVial, RptGrp, 1)

void GrpVial::Serialize(CArchive& ar) {
    RptGrp::Serialize(ar);
    ar.SerializeClass(RUNTIME_CLASS(GrpVial));
}

bool GrpVial::IsListed(const CObject* object) const {
    return dynamic_cast<const VialDB*>(object) != nullptr;
}

GrpObjList::IdWay GrpVial::WayFrom(int dbClass) const {
    switch (dbClass) {
    case DbVial: return Itself;
    case DbChromatogram: return ChromDB::GetVialId;
    case DbResult: return Result::GetVialId;
    case DbInjection: return InjectionDB::GetVialId;
    default: return nullptr;
    }
}

// A run on vial ids keeps a vial named twice; in the other runs many objects can lead to one vial,
// so repeats are not kept.
bool GrpVial::KeepsDuplicates(int dbClass) const {
    return dbClass == DbVial;
}

CObject* GrpVial::NewDefault() const {
    auto* vial = new VialDB;
    vial->m_vial = "1";
    return vial;
}

CObject* GrpVial::Fetch(UINT id) const {
    auto* vial = new VialDB;
    SqlCursor cursor;
    // Zero signals success, and the vial then belongs to the caller. The cursor is needed only for
    // the read and ends with this function.
    if (vial->Fetch(id, cursor) == 0)
        return vial;
    delete vial;
    return nullptr;
}

CDC* GrpVial::DrawList(CDC* dc, UINT title, const FieldDefs& fields, CObArray& rows, CPoint& pen, CPoint& far,
                       DefTable& table) {
    // Overwrites the title left by the previous table, so the shared copy must not be relied on to
    // keep a title between calls.
    table.m_title.LoadString(title);
    pen.y += 100;
    return m_assist->DrawTable(dc, &fields, rows, pen, far, table);
}

CDC* GrpVial::DrawObject(CDC* dc, CPoint& pen, const CRect& rect, DrawDef* def) {
    auto* vial = static_cast<VialDB*>(Object());
    const auto* vialDef = dynamic_cast<const DefVial*>(m_def);
    // Used when m_def is missing or is not a DefVial, so the switches then have their default
    // values. It is declared at function level because vialDef may point to it until the end.
    DefVial plain;
    if (!vialDef)
        vialDef = &plain;
    DefTable table(*vialDef);
    const ProjectBase* project = m_assist->m_project;
    // Either option is enough to enable the molecular weight sections; without a project they are
    // all left out.
    const bool gpc = project && (project->HasOption(ProjectBase::SizeExclusion) ||
                                 project->HasOption(ProjectBase::MultiDetectorSizeExclusion));
    CPoint far(rect.right, rect.bottom);
    // Captures dc and pen by reference, so each call judges the current position and the result of
    // the previous drawing. A null dc fails first and turns off all remaining sections without
    // calling OutsideGrp.
    auto wants = [&](int section) {
        return dc && vialDef->m_sections[section] && !OutsideGrp(dc, pen, rect);
    };
    CString label;

    dc = m_assist->DrawTitle(dc, vial, pen, def, 5, 6);
    if (wants(DefVial::Fields)) {
        pen.y += 100;
        label.LoadString(16518);
        dc = m_assist->DrawFields(dc, label, vial->VGetFieldDefs(), vial, pen, def, 6, 7);
    }
    if (wants(DefVial::Amounts))
        dc = DrawList(dc, 16520, VialAmount::GetFieldDefs(), vial->m_amounts, pen, far, table);
    if (gpc && wants(DefVial::MolWeights))
        dc = DrawList(dc, 16521, Mw::GetFieldDefs(), vial->m_mws, pen, far, table);
    if (gpc && wants(DefVial::Constants))
        dc = DrawList(dc, 16526, KAlpha::GetFieldDefs(), vial->m_kalphas, pen, far, table);
    // The position is tested once for all three blocks of this section. The two tables after the
    // fields depend only on dc being non-null, not on a new check of the pen.
    if (gpc && wants(DefVial::MomentsSection)) {
        pen.y += 100;
        label.LoadString(16523);
        dc = m_assist->DrawFields(dc, label, &Moments::GetFieldDefs(), &vial->m_moments, pen, def, 6, 7);
        if (dc)
            dc = DrawList(dc, 16523, Moment::GetFieldDefs(), vial->m_moments, pen, far, table);
        if (dc)
            dc = DrawList(dc, 16525, CumPct::GetFieldDefs(), vial->m_cumPcts, pen, far, table);
    }
    if (wants(DefVial::Texts)) {
        pen.y += 100;
        label.LoadString(16037);
        dc = m_assist->DrawStrings(dc, label, &vial->m_texts, pen, def, 6, 7);
    }
    return dc;
}
