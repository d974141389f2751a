#include "report/listings/GrpRptMth.h"

#include "platform/datamodel/definitions/DefComposite.h"
#include "platform/datamodel/definitions/DefListings.h"
#include "platform/datamodel/definitions/DrawDef2D.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/framework/fields/EnumDefs.h"
#include "platform/framework/fields/FieldCol.h"
#include "platform/framework/fields/FieldSum.h"
#include "platform/framework/fields/SumDef.h"
#include "platform/mfc/objects/CArchive.h"
#include "report/engine/PgFactory.h"
#include "report/engine/RgAssist.h"
#include "report/engine/RptMethod.h"
#include "report/items/GrpComposite.h"

#include <memory>
#include <vector>

IMPLEMENT_SERIAL(GrpRptMth, RptGrp, 1)

namespace {

// The section headings of the five group lists, in the method's order.
constexpr UINT kListHeadings[RptMethod::ListCount] = {16560, 16555, 16559, 16553, 16557};

// Settings that the records keep as numbers are listed by their names: the summary functions
// as a table's summary rows name them (none for a plain value), yes or no, and a column's
// alignment.
constexpr UINT kNoYes = 1332, kAlignments = 1333;

struct NamedSetting {
    UINT field, names;
};

// A copy of `fields` in which each setting of `named` reads as its name.
FieldDefs WithNames(const FieldDefs& fields, std::initializer_list<NamedSetting> named) {
    FieldDefs copy(fields);
    for (const NamedSetting& setting : named) {
        FieldDef* field = copy.GetDef(setting.field);
        EnumDefs names;
        if (field && names.LoadFromResource(setting.names)) {
            field->SetType(FieldDef::Enumeration);
            field->SetEnumDefs(names);
        }
    }
    return copy;
}

FieldDefs NamedColumnFields() {
    return WithNames(FieldCol::GetFieldDefs(),
                     {{FieldCol::AlignmentField, kAlignments}, {FieldCol::HiddenField, kNoYes}});
}

// Owns the records of a temporary table and offers them as the rows a table reads.
template <class T> struct Records {
    std::vector<std::unique_ptr<T>> owned;
    CObArray rows;
    void Add(T* record) {
        owned.emplace_back(record);
        rows.Add(record);
    }
};

} // namespace

void GrpRptMth::Serialize(CArchive& ar) {
    RptGrp::Serialize(ar);
    ar.SerializeClass(RUNTIME_CLASS(GrpRptMth));
}

GrpObjList::IdWay GrpRptMth::WayFrom(int dbClass) const {
    if (dbClass != DbMethod)
        return nullptr;
    return [](UINT id) { return MethodOfType(Method::Report, id); };
}

bool GrpRptMth::KeepsDuplicates(int dbClass) const {
    return dbClass == DbMethod;
}

bool GrpRptMth::ListsGeneratedMethod(int dbClass) const {
    return dbClass != DbMethod;
}

CObject* GrpRptMth::NewDefault() const {
    return nullptr;
}

CObject* GrpRptMth::Fetch(UINT id) const {
    return FetchMethod(id);
}

CString GrpRptMth::DrawAction(int i, int n) const {
    return Named(i, n, static_cast<const Method*>(Object())->m_name);
}

bool GrpRptMth::IsListed(const CObject* object) const {
    return object && object->IsKindOf(RUNTIME_CLASS(RptMethod));
}

CDC* GrpRptMth::DrawObject(CDC* dc, CPoint& pen, const CRect& rect, DrawDef*) {
    auto* method = static_cast<RptMethod*>(Object());
    dc = m_assist->DrawTitle(dc, method, pen, m_def, 0, 1);
    if (!dc)
        return dc;
    pen.y += 100;
    if (!OutsideGrp(dc, pen, rect)) {
        pen.y += 100;
        CString heading;
        heading.LoadString(16570);
        dc = m_assist->DrawFields(dc, heading, method->GetReportableFields(), method, pen, m_def, 1, 2);
    }
    for (int k = 0; k < RptMethod::ListCount && dc; ++k) {
        RptGrps& groups = method->Groups(static_cast<RptMethod::List>(k));
        if (groups.GetSize() > 0) {
            pen.y += 100;
            CString heading;
            heading.LoadString(kListHeadings[k]);
            dc = m_assist->DrawSectionHeading(dc, heading, pen, m_def, 1);
        }
        pen.x += 200;
        for (int i = 0; i < groups.GetSize() && dc; ++i)
            dc = DrawGrp(dc, pen, rect, groups.GetAt(i));
        pen.x -= 200;
    }
    auto* def = dynamic_cast<DefRptMth*>(m_def);
    if (dc && def && def->m_textLines)
        dc = DrawTextLines(dc, pen, rect, method->m_textLines, 1, 2);
    return dc;
}

CDC* GrpRptMth::DrawGrp(CDC* dc, CPoint& pen, const CRect& rect, RptGrp* grp) {
    if (OutsideGrp(dc, pen, rect) || !grp || !grp->Def())
        return dc;
    pen.y += 100;
    DrawDef* listed = grp->Def();
    CString type;
    PgFactory::GetDefTypeName(listed, type);
    // A kind of definition without settings of its own to list is still named.
    const FieldDefs* fields = listed->VGetFieldDefs();
    dc = fields ? m_assist->DrawFields(dc, type, fields, listed, pen, m_def, 1, 2)
                : m_assist->DrawSectionHeading(dc, type, pen, m_def, 1);
    dc = dc ? DrawType(dc, pen, rect, grp) : dc;
    // A group with nothing listed under its name is an item of the list, not the heading of the next.
    if (dc)
        m_assist->DrawWaitingHeadings(dc);
    return dc;
}

CDC* GrpRptMth::DrawType(CDC* dc, CPoint& pen, const CRect& rect, RptGrp* grp) {
    if (OutsideGrp(dc, pen, rect))
        return dc;
    DrawDef* listed = grp->Def();
    if (listed->IsKindOf(RUNTIME_CLASS(DefComposite))) {
        auto* composite = dynamic_cast<GrpComposite*>(grp);
        if (!composite)
            return dc;
        pen.x += 200;
        RptGrps& children = composite->Children();
        for (int i = 0; i < children.GetSize() && dc; ++i)
            dc = DrawGrp(dc, pen, rect, children.GetAt(i));
        pen.x -= 200;
        return dc;
    }
    if (auto* table = dynamic_cast<DefTable*>(listed))
        return table->NumCols() > 0 ? DrawColumns(dc, pen, rect, *table) : dc;
    if (auto* plot = dynamic_cast<DrawDef2D*>(listed)) {
        if (plot->m_legendFields.GetSize() == 0)
            return dc;
        Records<FieldSum> fields;
        for (int i = 0; i < plot->m_legendFields.GetSize(); ++i) {
            const FieldDef* field = plot->m_legendFields.GetAt(i);
            if (auto* sum = dynamic_cast<const FieldSum*>(field))
                fields.Add(new FieldSum(*sum));
            else if (field)
                fields.Add(new FieldSum(field));
        }
        const FieldDefs named =
            WithNames(FieldSum::GetFieldDefs(), {{FieldSum::FunctionField, RgAssist::SumFuncNames},
                                                 {FieldSum::QualifiedField, kNoYes}});
        dc = DrawRecords(dc, HostText(16150), &named, fields.rows, pen, rect);
    }
    return dc;
}

CDC* GrpRptMth::DrawColumns(CDC* dc, CPoint& pen, const CRect& rect, const DefTable& listed) {
    // A copy without the columns that a component summary makes on every run: the host's
    // definition stays as it is.
    DefTable table(listed);
    table.RemoveCompSumCols();
    // The columns as the table shows them, each under its heading; a column whose field
    // carries no column settings of its own is listed with the defaults.
    Records<FieldCol> columns;
    for (int c = 0; c < table.NumCols(); ++c) {
        const ColDef* column = table.GetColDefs().GetAt(c);
        const FieldDef* field = column->GetFieldDef();
        if (!field)
            continue;
        auto* col = dynamic_cast<const FieldCol*>(field);
        auto* copy = col ? new FieldCol(*col) : new FieldCol(field);
        if (copy->m_heading.IsEmpty())
            copy->m_heading = column->Heading(0);
        columns.Add(copy);
    }
    const FieldDefs columnFields = NamedColumnFields();
    if (columns.rows.GetSize() > 0)
        dc = DrawRecords(dc, HostText(16146), &columnFields, columns.rows, pen, rect);
    for (const auto& col : columns.owned) {
        if (!dc)
            return dc;
        if (!OutsideGrp(dc, pen, rect))
            dc = DrawSums(dc, pen, rect, 16147, *col);
    }
    if (!dc || !table.m_extraColPresent || OutsideGrp(dc, pen, rect))
        return dc;
    // Headed by its name when it has no heading of its own, as the columns are.
    FieldCol& extra = table.m_extraCol;
    if (extra.m_heading.IsEmpty())
        extra.GetName(extra.m_heading, 1);
    pen.y += 100;
    dc = m_assist->DrawFields(dc, HostText(16148), &columnFields, &extra, pen, m_def, 1, 2);
    return dc ? DrawSums(dc, pen, rect, 16149, extra) : dc;
}

CDC* GrpRptMth::DrawSums(CDC* dc, CPoint& pen, const CRect& rect, UINT titleId, FieldCol& col) {
    if (col.m_sums.GetSize() == 0)
        return dc;
    CString name, title;
    col.GetName(name, 1);
    title.Format(titleId, (LPCTSTR)name);
    const FieldDefs named =
        WithNames(SumDef::GetFieldDefs(), {{SumDef::FunctionField, RgAssist::SumFuncNames}});
    return DrawRecords(dc, title, &named, col.m_sums, pen, rect);
}
