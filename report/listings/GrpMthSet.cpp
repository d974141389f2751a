/*
 * Lists method sets section by section: general fields, lines, derived channels, GPC channel sets
 * and text lines, each when its switch is on. DrawObject carries one pen through the sections and
 * stops drawing once dc is null. The derived channels are first sorted into copies by kind and
 * then drawn as up to three tables. The project's options, read through HasOption, decide which
 * tables and columns of these appear and whether GPC channel sets are listed at all.
 */
#include "report/listings/GrpMthSet.h"

#include "platform/datamodel/definitions/DefListings.h"
#include "platform/datamodel/methods/MethSet.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/framework/database/ProjectBase.h"
#include "platform/mfc/objects/CArchive.h"
#include "report/engine/RgAssist.h"

#include <memory>

IMPLEMENT_SERIAL(GrpMthSet, RptGrp, 1)

namespace {

// The diode-array and the mass settings of a derived channel.
constexpr UINT kSpectralFirst = 28882, kSpectralLast = 28885;
// Like the spectral range above, this one includes both its ends, so field 28886 between them is
// never removed.
constexpr UINT kMassFirst = 28887, kMassLast = 28890;

// The derived-channel fields less those from `first` to `last`.
void RemoveFields(FieldDefs& fields, UINT first, UINT last) {
    // Runs from the end, as each deletion moves the later fields down by one.
    for (int i = fields.GetSize() - 1; i >= 0; --i) {
        const UINT id = fields.GetAt(i)->GetId();
        if (id >= first && id <= last)
            fields.DeleteAt(i);
    }
}

} // namespace

void GrpMthSet::Serialize(CArchive& ar) {
    RptGrp::Serialize(ar);
    ar.SerializeClass(RUNTIME_CLASS(GrpMthSet));
}

GrpObjList::IdWay GrpMthSet::WayFrom(int dbClass) const {
    if (dbClass != DbMethod)
        return nullptr;
    return [](UINT id) { return MethodOfType(Method::MethodSet, id); };
}

// A method id that occurs twice in the run is listed twice.
bool GrpMthSet::KeepsDuplicates(int dbClass) const {
    return dbClass == DbMethod;
}

CObject* GrpMthSet::Fetch(UINT id) const {
    return FetchMethod(id);
}

CString GrpMthSet::DrawAction(int i, int n) const {
    return Named(i, n, static_cast<const Method*>(Object())->m_name);
}

bool GrpMthSet::IsListed(const CObject* object) const {
    return object && object->IsKindOf(RUNTIME_CLASS(MethSet));
}

CObject* GrpMthSet::NewDefault() const {
    return NameForDesign(new MethSet);
}

bool GrpMthSet::HasOption(int option) const {
    // Without an assistant or a project every option counts as off.
    return m_assist && m_assist->m_project && m_assist->m_project->HasOption(option);
}

CDC* GrpMthSet::DrawObject(CDC* dc, CPoint& pen, const CRect& rect, DrawDef*) {
    auto* set = static_cast<MethSet*>(Object());
    dc = m_assist->DrawTitle(dc, set, pen, m_def, 5, 6);
    auto* def = dynamic_cast<DefMthSet*>(m_def);
    if (!dc || !def)
        return dc;
    CString text;
    if (def->m_general && !OutsideGrp(dc, pen, rect)) {
        // The gap goes in front of a section, so one that is switched off leaves no space.
        pen.y += 100;
        text.LoadString(16421);
        dc = m_assist->DrawFields(dc, text, set->GetReportableFields(), set, pen, m_def, 6, 7);
    }
    if (dc && def->m_lines && !OutsideGrp(dc, pen, rect)) {
        pen.y += 100;
        text.LoadString(16510);
        dc = DrawRecords(dc, text, &MethSetLine::GetFieldDefs(), set->m_lines, pen, rect);
    }
    if (dc && def->m_derived && !OutsideGrp(dc, pen, rect)) {
        pen.y += 100;
        dc = DrawDerivedChannels(dc, pen, rect);
    }
    if (dc && def->m_gpcSets && HasOption(ProjectBase::MultiDetectorSizeExclusion) &&
        !OutsideGrp(dc, pen, rect)) {
        pen.y += 100;
        text.LoadString(16509);
        dc = DrawRecords(dc, text, &GpcChannelSet::GetFieldDefs(), set->m_gpcSets, pen, rect);
    }
    if (dc && def->m_textLines)
        dc = DrawTextLines(dc, pen, rect, set->m_textLines, 6, 7);
    return dc;
}

// The derived channels by kind, each table without the columns that are empty in all its
// rows. A spectral or mass table is listed, empty or not, in a project with that data.
CDC* GrpMthSet::DrawDerivedChannels(CDC* dc, CPoint& pen, const CRect& rect) {
    const auto* set = static_cast<const MethSet*>(Object());
    Chan2DDeriveds kinds[3];
    for (int i = 0; i < set->m_channels.GetSize(); ++i) {
        const Chan2DDerived* entry = set->m_channels.GetAt(i);
        // The clone stays with the unique_ptr until its kind is accepted; one of a kind outside
        // the range is deleted at the end of the turn.
        std::unique_ptr<Chan2DDerived> derived(entry ? entry->Clone() : nullptr);
        // The kind then serves as the index into `kinds`, so Plain to Mass have to be 0 to 2.
        if (derived && derived->m_kind >= Chan2DDerived::Plain && derived->m_kind <= Chan2DDerived::Mass)
            kinds[derived->m_kind].Add(derived.release());
    }
    const bool spectral = HasOption(ProjectBase::PhotodiodeArray), mass = HasOption(ProjectBase::MassSpectra);
    // With diode-array data but no mass spectra, the plain table loses 28887 to 28890, the
    // spectral table appears even without rows, and channels of the mass kind are not listed.
    const struct {
        int kind;
        bool listed;
        bool keepSpectral, keepMass;
        UINT title;
    } tables[] = {{Chan2DDerived::Plain, kinds[0].GetSize() > 0, spectral, mass, 16024},
                  {Chan2DDerived::Spectral, spectral, true, false, 16129},
                  {Chan2DDerived::Mass, mass, false, true, 16128}};
    for (const auto& table : tables) {
        if (!table.listed || !dc)
            continue;
        FieldDefs fields(Chan2DDerived::GetFieldDefs());
        if (!table.keepSpectral)
            RemoveFields(fields, kSpectralFirst, kSpectralLast);
        if (!table.keepMass)
            RemoveFields(fields, kMassFirst, kMassLast);
        CString title;
        title.LoadString(table.title);
        dc = DrawRecords(dc, title, &fields, kinds[table.kind], pen, rect, 1);
    }
    return dc;
}
