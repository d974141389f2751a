/*
 * Lists a report method: its title, its reportable fields, the groups in each of its lists and, if
 * the definition asks for them, its text lines. MapId, Fetch and IsListed settle which method is
 * shown, and DrawObject lays it out, passing each group to DrawGrp and from there to DrawType,
 * which adds the details of tables and plots. One pen runs through these calls by reference, and a
 * null dc ends the drawing.
 */
#include "report/GrpRptMth.h"

#include "platform/datamodel/DefListings.h"
#include "platform/datamodel/DrawDef2D.h"
#include "platform/framework/FieldCol.h"
#include "platform/framework/FieldSum.h"
#include "platform/datamodel/SqlHelper.h"
#include "platform/mfc/CArchive.h"
#include "report/PgFactory.h"
#include "report/RgAssist.h"
#include "report/RptMethod.h"

#include <memory>
#include <vector>

IMPLEMENT_SERIAL(GrpRptMth, RptGrp, 1)

namespace {

// The section headings of the five group lists, in the method's order.
constexpr UINT kListHeadings[RptMethod::ListCount] = {16560, 16555, 16559, 16553, 16557};

// Owns the records of a temporary table and offers them as the rows a table reads.
template <class T> struct Records {
    // CObArray holds plain pointers and frees nothing, so owned deletes the records and rows must
    // not be read once this struct is gone. An index means the same record in both.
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

UINT GrpRptMth::MapId(int dbClass, UINT id) const {
    return MethodOfType(Method::Report, dbClass, id);
}

bool GrpRptMth::KeepsDuplicates(int dbClass) const {
    // Method ids given directly keep their repeats. Ids of another class, say 4 and 5 that both
    // map to method 12, list it once.
    return dbClass == DbMethod;
}

bool GrpRptMth::ListsGeneratedMethod(int dbClass) const {
    return dbClass != DbMethod;
}

CObject* GrpRptMth::NewDefault() const {
    // There is no default method to show: without data the object stays null, and Draw falls back
    // to the base drawing on screen.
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
        // k is both the list and the index into kListHeadings, so the two orders must agree.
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
    // A group that fails this test is skipped without ending the list: the caller's loop goes on
    // with the same dc.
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
    return dc ? DrawType(dc, pen, rect, grp) : dc;
}

CDC* GrpRptMth::DrawType(CDC* dc, CPoint& pen, const CRect& rect, RptGrp* grp) {
    if (OutsideGrp(dc, pen, rect))
        return dc;
    DrawDef* listed = grp->Def();
    CString title;
    if (auto* table = dynamic_cast<DefTable*>(listed)) {
        if (table->NumCols() == 0)
            return dc;
        // The columns as the table shows them, each under its heading; a column whose
        // field carries no column settings of its own is listed with the defaults.
        Records<FieldCol> columns;
        for (int c = 0; c < table->NumCols(); ++c) {
            const ColDef* column = table->GetColDefs().GetAt(c);
            const FieldDef* field = column->GetFieldDef();
            // A column without a field is left out, so a row's index can differ from its column
            // number: if column 1 of columns 0 to 2 has none, row 1 is column 2.
            if (!field)
                continue;
            auto* col = dynamic_cast<const FieldCol*>(field);
            // A copy, since the heading filled in below must not reach the stored column. Inside
            // this loop the name hides the definition that is called listed outside.
            auto* listed = col ? new FieldCol(*col) : new FieldCol(field);
            if (listed->m_heading.IsEmpty())
                listed->m_heading = column->Heading(0);
            columns.Add(listed);
        }
        title.LoadString(16146);
        dc = DrawRecords(dc, title, &FieldCol::GetFieldDefs(), columns.rows, pen, rect);
        // Each column that has sums gets a further table, titled with the column's name.
        for (int c = 0; c < columns.rows.GetSize() && dc; ++c) {
            FieldCol* col = columns.owned[static_cast<size_t>(c)].get();
            if (col->m_sums.GetSize() == 0 || OutsideGrp(dc, pen, rect))
                continue;
            CString name;
            col->GetName(name, 1);
            title.Format(16147, (LPCTSTR)name);
            dc = DrawRecords(dc, title, &SumDef::GetFieldDefs(), col->m_sums, pen, rect);
        }
        return dc;
    }
    if (auto* plot = dynamic_cast<DrawDef2D*>(listed)) {
        if (plot->m_legendFields.GetSize() == 0)
            return dc;
        Records<FieldSum> fields;
        for (int i = 0; i < plot->m_legendFields.GetSize(); ++i) {
            const FieldDef* field = plot->m_legendFields.GetAt(i);
            // A legend field that already carries sum settings is copied, another is wrapped in a
            // new FieldSum, and a null entry is dropped.
            if (auto* sum = dynamic_cast<const FieldSum*>(field))
                fields.Add(new FieldSum(*sum));
            else if (field)
                fields.Add(new FieldSum(field));
        }
        title.LoadString(16150);
        dc = DrawRecords(dc, title, &FieldSum::GetFieldDefs(), fields.rows, pen, rect);
    }
    return dc;
}
