/*
 * Finds the processing methods behind a run's ids and draws one as a stack of sections below its
 * title. The base class asks for a way from ids to methods, loads each object and calls
 * DrawObject, which tests the method's kind with casts and combines the definition's switches with
 * the project's options. The section helpers share one pen through Place, so each section starts
 * from where the one before left it. A device context that turns null is handed back through the
 * helpers without drawing. Suitability limits and component settings are first turned into
 * temporary records, so that the common table code can list them.
 */
#include "report/listings/GrpProcMth.h"
#include "platform/framework/types/Missing.h"

#include "platform/datamodel/definitions/DefListings.h"
#include "platform/datamodel/methods/ProcMethLC.h"
#include "platform/datamodel/results/Peak.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/framework/database/ProjectBase.h"
#include "platform/mfc/objects/CArchive.h"
#include "report/engine/RgAssist.h"

// RptGrp is named as the base because GrpObjList declares no runtime class of its own; run-time
// type checks therefore see this class directly under RptGrp.
IMPLEMENT_SERIAL(GrpProcMth, RptGrp, 1)

namespace {

// A limit value as listed: empty when it is not set.
CString LimitText(double value) {
    CString text;
    // %g keeps six significant digits and drops trailing zeros: 2.50 is listed as "2.5" and
    // 1234567 as "1.23457e+06".
    if (value != kMissing)
        text.Format("%g", value);
    return text;
}

// The name of the field a limit holds for: a peak field, else a result field; its id
// when neither knows it.
CString LimitField(UINT id) {
    CString name;
    // The order matters: an id known to both lists gets the peak field's name. A list without
    // current definitions is passed over.
    for (ContextFriend* list : {&Peak::m_fields, &Result::m_fields}) {
        const FieldDefs* fields = list->GetCurrent();
        if (const FieldDef* field = fields ? fields->GetDef(id) : nullptr) {
            field->GetName(name, 1);
            return name;
        }
    }
    name.Format("%u", id);
    return name;
}

// The suitability limits of a component as records of its table.
void LimitRows(const SuitLimits& limits, MethodRecords& rows) {
    for (const SuitLimit& limit : limits.m_limits) {
        auto* row = new MethodRecord("SuitLimit", {});
        // Slot 0 takes the field's name and limit i goes to slot i + 1, so the last one,
        // m_values[4], lands in slot 5. The order must match the "SuitLimit" field definitions
        // that the table is read through.
        row->m_values[0] = LimitField(limit.m_fieldId);
        for (int i = 0; i < 5; ++i)
            row->m_values[i + 1] = LimitText(limit.m_values[i]);
        rows.Add(row);
    }
}

// The settings of each component as records of the components' table, named as the
// component is.
void ComponentRows(const BaseComponents& components, LPCTSTR recordClass, MethodRecords& rows) {
    for (const BaseComponent& component : components.m_components) {
        // The row is a new record built from the settings, so the class and name set below do not
        // change the method's own component.
        auto* row = new MethodRecord(component.m_settings);
        row->m_class = recordClass;
        row->m_values[0] = component.m_name;
        rows.Add(row);
    }
}

} // namespace

void GrpProcMth::Serialize(CArchive& ar) {
    // The base part goes first in the archive; loading and storing share this order, so changing
    // it would break reading of stored groups.
    RptGrp::Serialize(ar);
    ar.SerializeClass(RUNTIME_CLASS(GrpProcMth));
}

bool GrpProcMth::IsListed(const CObject* object) const {
    // Classes derived from ProcMeth pass too; a null object does not.
    return object && object->IsKindOf(RUNTIME_CLASS(ProcMeth));
}

GrpObjList::IdWay GrpProcMth::WayFrom(int dbClass) const {
    // A result leads to the method that processed it, and a method id leads to itself only when
    // its type is Processing, else to 0. For any other class the null return makes TakesClass
    // refuse the run.
    switch (dbClass) {
    case DbResult: return Result::GetProcId;
    case DbMethod: return [](UINT id) { return MethodOfType(Method::Processing, id); };
    default: return nullptr;
    }
}

bool GrpProcMth::KeepsDuplicates(int dbClass) const {
    // Three results processed by one method list it once, but a run on method ids 7, 7 lists
    // method 7 twice.
    return dbClass == DbMethod;
}

CObject* GrpProcMth::NewDefault() const {
    return NameForDesign(new ProcMeth);
}

CObject* GrpProcMth::Fetch(UINT id) const {
    return FetchMethod(id);
}

CString GrpProcMth::DrawAction(int i, int n) const {
    // Needs a loaded object, since the name is read from it without a null check.
    return Named(i, n, static_cast<const Method*>(Object())->m_name);
}

bool GrpProcMth::HasOption(int option) const {
    // Without an assistant or a project every option counts as off.
    return m_assist && m_assist->m_project && m_assist->m_project->HasOption(option);
}

CDC* GrpProcMth::Fields(CDC* dc, Place& at, const CString& title, const MethodRecord& record) {
    // A null context or an outside pen returns before the pen moves, so a skipped section leaves
    // no gap and callers can chain sections without testing the context each time.
    if (!dc || OutsideGrp(dc, at.pen, at.rect))
        return dc;
    at.pen.y += 100;
    return m_assist->DrawFields(dc, title, record.Fields(), &record, at.pen, m_def, 6, 7);
}

CDC* GrpProcMth::Table(CDC* dc, Place& at, const CString& title, CObArray& rows, LPCTSTR recordClass) {
    if (!dc || OutsideGrp(dc, at.pen, at.rect))
        return dc;
    at.pen.y += 100;
    // The record class selects the field definitions, so it must name the class of the records in
    // `rows`.
    return DrawRecords(dc, title, MethodRecord::GetFieldDefs(recordClass), rows, at.pen, at.rect);
}

CDC* GrpProcMth::Strings(CDC* dc, Place& at, const CString& title, CStringArray& lines) {
    if (!dc || OutsideGrp(dc, at.pen, at.rect))
        return dc;
    at.pen.y += 100;
    return m_assist->DrawStrings(dc, title, &lines, at.pen, m_def, 6, 7);
}

CDC* GrpProcMth::DrawObject(CDC* dc, CPoint& pen, const CRect& rect, DrawDef*) {
    auto* method = static_cast<ProcMeth*>(Object());
    dc = m_assist->DrawTitle(dc, method, pen, m_def, 5, 6);
    auto* def = dynamic_cast<DefProcMth*>(m_def);
    // The title is already drawn here, so a definition of another class still gives a heading but
    // no sections.
    if (!dc || !def)
        return dc;
    // Place holds references, so pen moves made in the helpers are seen here and the direct uses
    // of `pen` below continue from them.
    Place at{pen, rect};
    if (def->m_general && !OutsideGrp(dc, pen, rect)) {
        pen.y += 100;
        dc = m_assist->DrawFields(dc, HostText(16412), method->GetReportableFields(), method, pen, m_def, 6,
                                  7);
        // Suitability parameters belong to the general section: they are tried only when that
        // section was begun.
        if (HasOption(ProjectBase::Suitability))
            dc = Fields(dc, at, HostText(16422), method->m_suitParams);
    }
    // A GPC method is a kind of LC method here, but lists its own sections only.
    auto* gpc = dynamic_cast<ProcMethGPC*>(method);
    auto* lc = dynamic_cast<ProcMethLC*>(method);
    if (lc && !gpc)
        dc = DrawLC(dc, at, *def, *lc);
    auto* pda = dynamic_cast<ProcMethPDA*>(method);
    if (pda && HasOption(ProjectBase::PhotodiodeArray) && def->m_general && pda->m_names.GetSize() > 0)
        dc = Strings(dc, at, HostText(16444), pda->m_names);
    auto* ms = dynamic_cast<ProcMethMS*>(method);
    if (ms && HasOption(ProjectBase::MassSpectra) && def->m_general && ms->m_names.GetSize() > 0)
        dc = Strings(dc, at, HostText(16445), ms->m_names);
    if (gpc && (HasOption(ProjectBase::SizeExclusion) || HasOption(ProjectBase::MultiDetectorSizeExclusion)))
        dc = DrawGPC(dc, at, *def, *gpc);
    if (dc && def->m_textLines)
        dc = DrawTextLines(dc, pen, rect, method->m_textLines, 6, 7);
    if (def->m_patMatch && HasOption(ProjectBase::PatternMatch)) {
        dc = Fields(dc, at, HostText(16152), method->m_patMatchParams);
        dc = Table(dc, at, HostText(16802), method->m_patMatchRegions, "PatMatchRegion");
    }
    // Unlike pattern matching, this section depends on the definition's switch alone, not on a
    // project option.
    if (def->m_noiseDrift)
        dc = Fields(dc, at, HostText(16153), method->m_noiseDrift);
    return dc;
}

CDC* GrpProcMth::DrawLC(CDC* dc, Place& at, const DefProcMth& def, ProcMethLC& method) {
    if (def.m_general)
        dc = Fields(dc, at, HostText(16423), method.m_intParams);
    if (def.m_events)
        dc = Table(dc, at, HostText(16425), method.m_events, "IntEvent");
    // Limits need both the definition's switch and the Suitability option; the component table and
    // the defaults need only their switches.
    dc = DrawComponents(dc, at, 16427, "Component", method.m_components, def.m_components,
                        def.m_suitLimits && HasOption(ProjectBase::Suitability), def.m_defaults);
    if (def.m_groups) {
        dc = Table(dc, at, HostText(16435), method.m_nameGroups, "NameGroup");
        // Each name group gets its own list of names after the table of groups; the loop ends as
        // soon as drawing returns a null context.
        for (int i = 0; i < method.m_nameGroups.GetSize() && dc; ++i) {
            auto* group = static_cast<NameGroup*>(method.m_nameGroups.GetAt(i));
            dc = Strings(dc, at, HostText(16082, group->Name()), group->m_names);
        }
        dc = Table(dc, at, HostText(16442), method.m_timeGroups, "TimeGroup");
    }
    return dc;
}

CDC* GrpProcMth::DrawGPC(CDC* dc, Place& at, const DefProcMth& def, ProcMethGPC& method) {
    // Titles of the parameter sets and event tables; the last two sets need option 4.
    const UINT titles[ProcMethGPC::SetCount][2] = {
        {16447, 16426}, {16449, 16424}, {16359, 16431}, {16360, 16429}};
    // With 2, only the first two rows of `titles` are used, for sets 0 and 1. The row index also
    // picks the parameters and events, so the rows must stay in the method's set order.
    const int sets = HasOption(ProjectBase::MultiDetectorSizeExclusion) ? 4 : 2;
    for (int s = 0; s < sets; ++s) {
        if (def.m_general)
            dc = Fields(dc, at, HostText(titles[s][0]), method.m_params[s]);
        if (def.m_events)
            dc = Table(dc, at, HostText(titles[s][1]), method.m_setEvents[s], "IntEvent");
    }
    // The final 0 leaves out the default-value tables, whatever the definition asks for.
    return DrawComponents(dc, at, 16576, "BroadComponent", method.m_components, def.m_components,
                          def.m_suitLimits && HasOption(ProjectBase::Suitability), 0);
}

CDC* GrpProcMth::DrawComponents(CDC* dc, Place& at, UINT title, LPCTSTR recordClass,
                                BaseComponents& components, int table, int limits, int defaults) {
    if (table) {
        MethodRecords rows;
        // The records are built only for this table and are local to the block.
        ComponentRows(components, recordClass, rows);
        dc = Table(dc, at, HostText(title), rows, recordClass);
    }
    // Runs even when the component table is switched off, so limits and defaults can be listed
    // without it. Each component's limits come directly before its defaults.
    for (BaseComponent& component : components.m_components) {
        if (!dc)
            break;
        if (limits) {
            MethodRecords rows;
            LimitRows(component.m_limits, rows);
            dc = Table(dc, at, HostText(16430, component.m_name), rows, "SuitLimit");
        }
        if (defaults)
            dc = Table(dc, at, HostText(16432, component.m_name), component.m_defaults, "DefaultValue");
    }
    return dc;
}
