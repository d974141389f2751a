/*
 * Supplies the injection-specific parts of an object listing whose loop lives in the base class
 * GrpObjList. WayFrom says how ids become injection ids, Fetch and NewDefault create the objects,
 * and DrawObject lays out the heading, fields and log lines of the current one.
 */
#include "report/listings/GrpErrorLog.h"

#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/samples/InjectionDB.h"
#include "platform/datamodel/signals/ChromDB.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/mfc/objects/CArchive.h"
#include "report/engine/RgAssist.h"

IMPLEMENT_SERIAL(GrpErrorLog, RptGrp, 1)

void GrpErrorLog::Serialize(CArchive& ar) {
    RptGrp::Serialize(ar);
    ar.SerializeClass(RUNTIME_CLASS(GrpErrorLog));
}

bool GrpErrorLog::IsListed(const CObject* object) const {
    return dynamic_cast<const InjectionDB*>(object) != nullptr;
}

GrpObjList::IdWay GrpErrorLog::WayFrom(int dbClass) const {
    switch (dbClass) {
    case DbChromatogram: return ChromDB::GetInjId;
    case DbResult: return Result::GetInjId;
    case DbInjection: return Itself;
    // Null marks a class from which no injection can be reached.
    default: return nullptr;
    }
}

CObject* GrpErrorLog::NewDefault() const {
    return new InjectionDB;
}

CObject* GrpErrorLog::Fetch(UINT id) const {
    auto* injection = new InjectionDB;
    // Zero means success. The caller gets a new object or null, never a partly fetched injection.
    if (injection->Fetch(id) == 0)
        return injection;
    delete injection;
    return nullptr;
}

CString GrpErrorLog::DrawAction(int i, int n) const {
    CString text;
    text.Format(16481, i + 1, n, (LPCTSTR) static_cast<InjectionDB*>(Object())->Label());
    return text;
}

CDC* GrpErrorLog::DrawObject(CDC* dc, CPoint& pen, const CRect& rect, DrawDef* def) {
    // The unchecked cast relies on IsListed, NewDefault and Fetch, which admit or create nothing
    // but injections.
    auto* injection = static_cast<InjectionDB*>(Object());
    dc = m_assist->DrawTitle(dc, injection, pen, def, 0, 1);
    // Each part may end the context or carry the pen out of the group, so both are tested again
    // before the next part and its gap of 100 units.
    if (dc && !OutsideGrp(dc, pen, rect)) {
        pen.y += 100;
        dc = m_assist->DrawFields(dc, CString(), injection->VGetFieldDefs(), injection, pen, def, 0, 1);
    }
    if (dc && !OutsideGrp(dc, pen, rect)) {
        pen.y += 100;
        dc = m_assist->DrawStrings(dc, CString(), &injection->m_errorLog, pen, def, 0, 1);
    }
    return dc;
}
