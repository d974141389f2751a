/*
 * Lists sample set methods and, beneath each, data of the vials of the sample set it was found in.
 * While the ids are gathered, CountStarted and Appended build m_sampleSetIds; after a method is
 * loaded, Fetched uses its index there to find the chromatograms, and DrawVials derives the vials
 * from those. DrawObject then draws the sections its definition switches on, stopping as soon as a
 * drawing call returns a null dc. The id lists are members shared between these steps, so the
 * steps must run in that order.
 */
#include "report/listings/GrpSampleSetMth.h"

#include "platform/datamodel/definitions/DefListings.h"
#include "platform/datamodel/methods/Method.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/samples/InjectionDB.h"
#include "platform/datamodel/samples/VialDB.h"
#include "platform/datamodel/signals/ChromDB.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/framework/database/ProjectBase.h"
#include "platform/framework/database/SqlCursor.h"
#include "platform/mfc/objects/CArchive.h"
#include "report/engine/RgAssist.h"

IMPLEMENT_SERIAL(GrpSampleSetMth, RptGrp, 1)

namespace {

// Project options: GPC data (3, 4) and dissolution data (12).
// The most vessels a bath holds.
constexpr int kMaxVessels = 8;

// Text `id` followed by `suffix`.
CString Text(UINT id, const CString& suffix = CString()) {
    // The suffix is joined on without a separator, so any space between the two has to come from
    // the loaded text or the suffix itself.
    CString text;
    text.LoadString(id);
    text += suffix;
    return text;
}

} // namespace

void GrpSampleSetMth::Serialize(CArchive& ar) {
    // The base part comes first in the stream; reading and writing share this function, so
    // changing the order would make stored groups unreadable.
    RptGrp::Serialize(ar);
    ar.SerializeClass(RUNTIME_CLASS(GrpSampleSetMth));
}

bool GrpSampleSetMth::IsListed(const CObject* object) const {
    return object && object->IsKindOf(RUNTIME_CLASS(SampleSetMethod));
}

GrpObjList::IdWay GrpSampleSetMth::WayFrom(int dbClass) const {
    switch (dbClass) {
    case DbChromatogram: return ChromDB::GetSampleSetMethodId;
    case DbResult: return Result::GetSampleSetMethodId;
    case DbInjection: return InjectionDB::GetSampleSetMethodId;
    // Ids in a method run can belong to other kinds of method, so this way passes them through
    // MethodOfType with the wanted type instead of taking them as they are.
    case DbMethod: return [](UINT id) { return MethodOfType(Method::SampleSetMethod, id); };
    default: return nullptr;
    }
}

// Repeats are kept only when the user of the run names methods directly; several chromatograms,
// results or injections leading to one method give a single entry.
bool GrpSampleSetMth::KeepsDuplicates(int dbClass) const {
    return dbClass == DbMethod;
}

void GrpSampleSetMth::CountStarted() {
    m_sampleSetIds.RemoveAll();
}

// Adds exactly one entry per call for these three classes, even if the lookup yields zero.
// Skipping an entry would shift all later ones and pair methods with the wrong sample sets.
void GrpSampleSetMth::Appended(int dbClass, UINT from) {
    switch (dbClass) {
    case DbChromatogram: m_sampleSetIds.Add(ChromDB::GetSampleSetId(from)); break;
    case DbResult: m_sampleSetIds.Add(Result::GetSampleSetId(from)); break;
    case DbInjection: m_sampleSetIds.Add(InjectionDB::GetSampleSetId(from)); break;
    default: break; // methods given by id: no sample set is known
    }
}

void GrpSampleSetMth::Fetched(int index) {
    // The chromatograms of another method's sample set are never listed under this one.
    m_chromIds.RemoveAll();
    // In a run on method ids m_sampleSetIds is empty, so the test fails even for index 0, the
    // chromatogram list stays empty and no vials are drawn.
    if (index < m_sampleSetIds.GetSize())
        ChromDB::GetSampleSetOfChroms(m_sampleSetIds[index], m_chromIds);
}

CObject* GrpSampleSetMth::Fetch(UINT id) const {
    return FetchMethod(id);
}

CString GrpSampleSetMth::DrawAction(int i, int n) const {
    return Named(i, n, static_cast<const Method*>(Object())->m_name);
}

CObject* GrpSampleSetMth::NewDefault() const {
    return NameForDesign(new SampleSetMethodDB);
}

// Without an assistant or a project the answer is false, so sections that depend on an option are
// left out rather than dereferencing null.
bool GrpSampleSetMth::HasOption(int option) const {
    return m_assist && m_assist->m_project && m_assist->m_project->HasOption(option);
}

CDC* GrpSampleSetMth::DrawObject(CDC* dc, CPoint& pen, const CRect& rect, DrawDef*) {
    auto* method = static_cast<SampleSetMethod*>(Object());
    dc = m_assist->DrawTitle(dc, method, pen, m_def, 5, 6);
    // With no definition, or one of another type, only the title is drawn. This check also
    // protects the static_cast in DrawVial, which is reached only from here through DrawVials.
    auto* def = dynamic_cast<DefSampleSetMth*>(m_def);
    if (!dc || !def)
        return dc;
    if (def->m_general && !OutsideGrp(dc, pen, rect)) {
        pen.y += 100;
        dc = m_assist->DrawFields(dc, Text(16412), method->GetReportableFields(), method, pen, m_def, 6, 7);
    }
    if (dc && def->m_lines)
        dc = DrawSection(dc, pen, rect, Text(16535), &SampleSetLine::GetFieldDefs(0), method->m_lines);
    // No switch is tested here because DrawVial consults the definition's switches for each of its
    // own sections.
    if (dc)
        dc = DrawVials(dc, pen, rect);
    if (dc && def->m_textLines)
        dc = DrawTextLines(dc, pen, rect, method->m_textLines, 6, 7);
    if (dc && def->m_dissolution && HasOption(ProjectBase::DissolutionData))
        for (int bath = SampleSetMethod::BathA; bath < SampleSetMethod::BathCount && dc; ++bath)
            dc = DrawBath(dc, pen, rect, *method, bath);
    return dc;
}

CDC* GrpSampleSetMth::DrawVials(CDC* dc, CPoint& pen, const CRect& rect) {
    m_vialIds.RemoveAll();
    // Several chromatograms can share a vial, and a zero id means none. Vial ids 7, 0, 7, 9 are
    // collected as 7, 7, 9 and reduced to 7 and 9.
    for (int i = 0; i < m_chromIds.GetSize(); ++i)
        if (const UINT vial = ChromDB::GetVialId(m_chromIds[i]))
            m_vialIds.Add(vial);
    m_vialIds.RemoveDuplicates();
    for (int i = 0; i < m_vialIds.GetSize() && dc; ++i) {
        VialDB vial;
        SqlCursor cursor;
        // A vial that cannot be read has no label and is left out.
        if (vial.Fetch(m_vialIds[i], cursor) == 0 && !vial.m_vial.IsEmpty())
            dc = DrawVial(dc, pen, rect, vial);
    }
    return dc;
}

CDC* GrpSampleSetMth::DrawVial(CDC* dc, CPoint& pen, const CRect& rect, VialDB& vial) {
    // Valid only because DrawObject has already confirmed the type of m_def and that it is not
    // null.
    const auto& def = static_cast<const DefSampleSetMth&>(*m_def);
    CString title;
    title.Format(16537, (LPCTSTR)vial.m_vial, (LPCTSTR)vial.m_sampleName);
    if (def.m_amounts)
        dc = DrawSection(dc, pen, rect, Text(16520, title), &VialAmount::GetFieldDefs(), vial.m_amounts);
    // Amounts are drawn in any project; everything below needs at least one of the two size
    // exclusion options.
    if (!HasOption(ProjectBase::SizeExclusion) && !HasOption(ProjectBase::MultiDetectorSizeExclusion))
        return dc;
    if (dc && def.m_mws)
        dc = DrawSection(dc, pen, rect, Text(16521, title), &Mw::GetFieldDefs(), vial.m_mws);
    if (dc && def.m_kalphas)
        dc = DrawSection(dc, pen, rect, Text(16526, title), &KAlpha::GetFieldDefs(), vial.m_kalphas);
    // This one switch governs three blocks: the fields of m_moments, the table of single moments
    // and the table of cumulative percentages.
    if (!dc || !def.m_moments)
        return dc;
    if (!OutsideGrp(dc, pen, rect)) {
        pen.y += 100;
        dc = m_assist->DrawFields(dc, Text(16523, title), &Moments::GetFieldDefs(), &vial.m_moments, pen,
                                  m_def, 6, 7);
    }
    if (dc)
        dc = DrawSection(dc, pen, rect, Text(16523), &Moment::GetFieldDefs(), vial.m_moments);
    if (dc)
        dc = DrawSection(dc, pen, rect, Text(16525), &CumPct::GetFieldDefs(), vial.m_cumPcts);
    return dc;
}

// Draws a bath in three parts: its fields, its list of times and the table of its components. A
// bath that is not present leaves pen and dc untouched.
CDC* GrpSampleSetMth::DrawBath(CDC* dc, CPoint& pen, const CRect& rect, const SampleSetMethod& method,
                               int bath) {
    const DissolutionBath& b = method.m_baths[bath];
    if (!b.m_present)
        return dc;
    const CString letter(bath == SampleSetMethod::BathA ? "A" : "B");
    CString heading;
    if (!OutsideGrp(dc, pen, rect)) {
        pen.y += 100;
        heading.Format(16089, (LPCTSTR)letter);
        // The field list depends on whether the method has a final spin, so it is built for this
        // call; it is a local whose address is passed on, and must live until DrawFields returns.
        const FieldDefs fields = DissolutionBath::GetFieldDefs(method.m_finalSpin != 0, kMaxVessels);
        dc = m_assist->DrawFields(dc, heading, &fields, &b, pen, m_def, 6, 7);
    }
    if (dc && !OutsideGrp(dc, pen, rect)) {
        CStringArray times;
        for (float time : b.m_times) {
            CString text;
            // One decimal is kept: a time of 7.5 becomes "7.5 min." and 10 becomes "10.0 min.".
            text.Format("%.1f min.", static_cast<double>(time));
            times.Add(text);
        }
        pen.y += 100;
        heading.Format(16090, (LPCTSTR)letter);
        dc = m_assist->DrawStrings(dc, heading, &times, pen, m_def, 6, 7);
    }
    if (!dc)
        return dc;
    CObArray rows;
    // CObArray stores non-const pointers, hence the const_cast. It does not delete its elements,
    // so the rows remain owned by the bath and the array may simply go out of scope.
    for (const DissolutionComponent& component : b.m_rows)
        rows.Add(const_cast<DissolutionComponent*>(&component));
    CString title;
    title.Format(16154, (LPCTSTR)letter);
    return DrawSection(dc, pen, rect, title, &DissolutionComponent::GetFieldDefs(), rows);
}

CDC* GrpSampleSetMth::DrawSection(CDC* dc, CPoint& pen, const CRect& rect, const CString& title,
                                  const FieldDefs* fields, CObArray& rows) {
    // Once the pen is outside, the incoming dc is returned unchanged. Callers therefore read null
    // as a failed or stopped drawing, not as a skipped section.
    if (OutsideGrp(dc, pen, rect))
        return dc;
    pen.y += 100;
    return DrawRecords(dc, title, fields, rows, pen, rect);
}
