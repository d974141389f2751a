/*
 * Builds and draws one table of calibration points per curve. GetNumObjs lists the curves of the
 * run; LoadData fetches one of them, queries the results its points came from, joins both into a
 * row per point, then sorts, groups and summarises the rows. Draw shows the loaded curve or looks
 * for the first accepted one, while Print loads, draws and drops the curves in turn. The loaded
 * state hangs together: m_columns points into the working definition m_table, and m_matches and
 * m_points are filled and emptied within LoadData.
 */
#include "report/tables/GrpCalPtTable.h"

#include "platform/datamodel/results/CalCurveDb.h"
#include "platform/datamodel/results/Peak.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/datamodel/storage/Viewer.h"
#include "platform/framework/database/ProjectBase.h"
#include "platform/framework/fields/FieldCol.h"
#include "platform/framework/fields/FieldIds.h"
#include "platform/framework/fields/FieldSum.h"
#include "platform/mfc/objects/CArchive.h"
#include "report/engine/RgAssist.h"
#include "report/engine/RptMethod.h"
#include "report/tables/GrpTable.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

IMPLEMENT_SERIAL(GrpLCCalPtTable, RptGrp, 1)
IMPLEMENT_SERIAL(GrpGPCCalTable, RptGrp, 1)

namespace {

FieldDef* Lookup(const FieldDefPtrs& list, UINT id) {
    int at = -1;
    return list.FindById(id, at) ? list.GetAt(at) : nullptr;
}

// `id` names the string resource used as the format, so its text has to take two integers: the
// curve's place and the total.
void Action(RgAssist* assist, UINT id, int i, int n) {
    CString text;
    text.Format(id, i, n);
    assist->SetGrpAction(text);
}

// Copies one value from `source` (read through `from`) into `row` (written through `to`)
// by the column's type; anything else stays null.
void CopyValue(const FieldDef* from, const void* source, const FieldDef* to, void* row) {
    // Values pass through int, double, CString or COleDateTime, whichever fits the target type. A
    // non-zero status from Get skips the Set, which leaves the null that MakeNewRows wrote
    // beforehand.
    switch (to->Type()) {
    case FieldDef::Id:
    case FieldDef::Short:
    case FieldDef::Long:
    case FieldDef::Enumeration:
    case FieldDef::Boolean: {
        int value = 0;
        if (from->Get(source, value) == 0)
            to->Set(row, value);
        break;
    }
    case FieldDef::Float:
    case FieldDef::Double: {
        double value = 0.0;
        if (from->Get(source, value) == 0)
            to->Set(row, value);
        break;
    }
    case FieldDef::Text:
    case FieldDef::String: {
        CString value;
        if (from->Get(source, value) == 0)
            to->Set(row, value, 0);
        break;
    }
    case FieldDef::DateTime:
    case FieldDef::Date: {
        COleDateTime value;
        if (from->Get(source, value) == 0)
            to->Set(row, value);
        break;
    }
    default: break;
    }
}

// One order-by key: the field it compares and whether it reads the points themselves or
// their matched result rows.
struct SortKey {
    const FieldDef* field;
    bool onPoints;
    bool descending;
};

// A missing row (a point whose result was not found) comes first, as a missing value does.
int CompareRows(const FieldDef* field, const void* a, const void* b) {
    // The two tests subtract to an order: `a` missing and `b` present give 0 - 1 = -1, both
    // missing give 0. A descending key in CalOrderBy turns this round, so missing rows then come
    // last.
    if (!a || !b)
        return (a != nullptr) - (b != nullptr);
    return field->Compare(a, b);
}

} // namespace

GrpCalPtTable::GrpCalPtTable(DrawDef* def) : RptGrp(def, nullptr) {}

// Only the base part is copied: the copy starts with no curve loaded and m_count at -1, and has to
// load for itself.
GrpCalPtTable::GrpCalPtTable(const GrpCalPtTable& other) : RptGrp(other) {}

GrpCalPtTable::~GrpCalPtTable() {
    ResetData();
}

GrpCalPtTable& GrpCalPtTable::operator=(const GrpCalPtTable& other) {
    if (this != &other) {
        RptGrp::operator=(other);
        ResetData();
    }
    return *this;
}

void GrpCalPtTable::ResetData() {
    // -1 means not counted, so the next GetNumObjs gathers the curves again; 0 is a valid cached
    // count.
    m_count = -1;
    m_name.Empty();
    m_rows.DeleteAll();
    m_matches.RemoveAll();
    m_points.clear();
    m_rowArrays.DeleteAll();
    // These are borrowed pointers to fields of m_table, so they are dropped before the table goes.
    m_columns.RemoveAll();
    m_faultArrays.DeleteAll();
    m_sumRows.DeleteAll();
    m_table.reset();
}

void GrpCalPtTable::Failed(UINT id, UINT object) {
    m_assist->General(MsgBoard::Error, id, object);
    m_assist->General(MsgBoard::Error, 16112, m_def ? (LPCTSTR)m_def->m_name : "",
                      m_assist->Method() ? (LPCTSTR)m_assist->Method()->m_name : "");
}

bool GrpCalPtTable::HasPointRows() const {
    // A group holds its point rows followed by one record per summary row, so only a group larger
    // than the summary count has points. With 3 summary rows, a group of 3 has no point and a
    // group of 4 has one.
    for (int g = 0; g < m_rowArrays.GetSize(); ++g)
        if (m_rowArrays.GetAt(g)->GetSize() > m_sumRows.GetSize())
            return true;
    return false;
}

// ---- Counting and loading

int GrpCalPtTable::GetNumObjs() {
    if (!m_assist)
        return 0;
    m_assist->PeekAndPump();
    if (m_count != -1)
        return m_count;
    switch (GetDataType()) {
    case ExplicitObject: return m_count = IsOwnCurve(m_assist->m_object) ? 1 : -1;
    case NoData: return m_count = 0;
    case IdList: break;
    }
    // Both lists are filled together: m_ids is what LoadData indexes, and the results that gave
    // the curves are what Print hands to LogNoCurves.
    CurvesOfRun(ForGPC(), m_ids, m_resultsWithCurves);
    return m_count = m_ids.GetSize();
}

void GrpCalPtTable::AppendCurveTitle(CString& title, const CString& name) {
    CString line;
    line.LoadString(16862);
    if (!title.IsEmpty())
        title += "\r\n";
    title += line + name;
}

void GrpCalPtTable::AddCurveUnits(DefTable& table, const CalCurveDb* curve) {
    // Anything but an LC curve leaves the headings alone. The units are written into the caller's
    // table, which for LoadData is the working copy, so units of one curve do not stay behind in
    // the stored definition.
    const auto* lc = dynamic_cast<const CalCurveLC*>(curve);
    if (!lc)
        return;
    for (int c = 0; c < table.NumCols(); ++c) {
        ColDef* col = table.GetColDefs().GetAt(c);
        const UINT id = col->GetFieldId();
        if (id == CalPointLC::FieldAmount || id == CalAvg::FieldAmount)
            col->GetFieldCol()->SetUnit(lc->m_amountUnit);
        else if (id == CalPointLC::FieldResponse || id == CalAvg::FieldResponse ||
                 id == CalAvg::FieldDeviation)
            col->GetFieldCol()->SetUnit(lc->m_responseUnit);
    }
}

void GrpCalPtTable::LoadData(int index) {
    auto* stored = dynamic_cast<DefTable*>(m_def);
    if (!m_assist || !stored)
        return;
    const DataType type = GetDataType();
    if (type == NoData)
        ResetData();
    // An explicitly given curve is recognised by its class but not tabulated.
    if (type != IdList || index < 0 || index >= GetNumObjs())
        return;
    // A curve that cannot be fetched, or is of the wrong class, is reported and returns before a
    // new m_table is made. This is why Print and FindFirstPeak test m_table before they use it.
    const UINT id = m_ids[index];
    std::unique_ptr<CalCurveDb> curve(CalCurveDb::FetchPoly(id));
    if (!curve || !IsOwnCurve(curve.get())) {
        Failed(FetchFailedString(), id);
        return;
    }
    m_name = curve->m_name;
    m_table = std::make_unique<DefTable>(*stored);
    DefTable* work = m_table.get();
    AddCurveUnits(*work, curve.get());
    RgTblAssist bundle(m_assist, &m_sumRows, &m_rowArrays, &m_faultArrays, nullptr);

    // `query` owns its fields, hence the clones below, whose offsets can differ from those of the
    // table's own columns. `added` and m_columns only refer to fields owned elsewhere.
    FieldDefPtrs query(1), added(0);
    m_columns.RemoveAll();
    for (int c = 0; c < work->NumCols(); ++c) {
        auto* field = const_cast<FieldDef*>(work->GetColDefs().GetAt(c)->GetFieldDef());
        m_columns.Add(field);
        if (field && !field->GetTable().IsEmpty())
            query.Add(field->Clone());
    }
    Ids resultIds;
    FindResIds(curve.get(), resultIds);
    CheckForRequiredCols(query, added);
    // Offsets are worked out after the last column is added, since every query field needs its
    // place in the row before the rows are read.
    SqlHelper::FigureOffsets(query);
    RowArray queryRows(1);
    FieldDefPtrs noOrder(1);
    if (resultIds.GetSize() > 0)
        Viewer::Apply(query, DbResult, resultIds, noOrder, queryRows, 0);
    MakeNewRows(query, curve.get(), queryRows);
    CalOrderBy(work, query);
    // The matches point into queryRows and the points into `curve`, and both of those die when
    // this method returns. Sorting was the last step to need them, so the lists are emptied here.
    m_matches.RemoveAll();
    m_points.clear();
    GrpTable::FindGroupByRows(work, m_rows, &bundle);
    // The groups take the point rows over.
    for (int g = 0; g < m_rowArrays.GetSize(); ++g)
        m_rowArrays.GetAt(g)->SetOwnsElements(1);
    // Removed rather than deleted: the groups free these rows from now on, and deleting them here
    // would leave the groups with dead pointers.
    m_rows.RemoveAll();
    GrpTable::ComputeSummaries(work, &bundle);
}

void GrpCalPtTable::FindResIds(CalCurveDb* curve, Ids& ids) {
    m_assist->PeekAndPump();
    ids.RemoveAll();
    for (int i = 0; i < curve->m_calPoints.GetSize(); ++i)
        ids.Add(static_cast<const CalPoint*>(curve->m_calPoints.GetAt(i))->m_resultId);
    // Several points can come from the same result: points of results 7, 7 and 9 lead to a query
    // for 7 and 9.
    ids.RemoveDuplicates();
}

// Adds what later steps look up in the query: the result id and, where peak names count, the peak
// name for FindRow, and the order-by fields for CalOrderBy. Fields already present are not added
// twice. The new columns belong to `query`.
void GrpCalPtTable::CheckForRequiredCols(FieldDefPtrs& query, FieldDefPtrs& added) {
    m_assist->PeekAndPump();
    // A point's own values are not queried: they come from the points.
    auto require = [&](const FieldDef* field) {
        if (!field || field->GetTable().IsEmpty() || Lookup(query, field->GetId()))
            return;
        auto* col = new FieldCol(field);
        query.Add(col);
        added.Add(col);
    };
    if (FieldDefs* results = Result::m_fields.GetCurrent())
        require(results->GetDef(FieldIds::ResultId));
    if (MatchesPeakName())
        if (FieldDefs* peaks = Peak::m_fields.GetCurrent())
            require(peaks->GetDef(FieldIds::PeakName));
    const auto* def = dynamic_cast<const DefTable*>(m_def);
    for (int k = 0; def && k < def->m_orderBy.GetSize(); ++k)
        require(def->m_orderBy.GetAt(k));
}

void* GrpCalPtTable::FindRow(RowArray& queryRows, FieldDefPtrs& query, unsigned resultId,
                             const CString& name) {
    const FieldDef* idField = Lookup(query, FieldIds::ResultId);
    const FieldDef* nameField = MatchesPeakName() ? Lookup(query, FieldIds::PeakName) : nullptr;
    // Without the fields to compare, no row can be tied to a point; the null result leaves the
    // point's queried columns null.
    if (!idField || (MatchesPeakName() && !nameField))
        return nullptr;
    CString text;
    for (int r = 0; r < queryRows.GetSize(); ++r) {
        void* row = queryRows.GetAt(r);
        int id = 0;
        if (idField->Get(row, id) != 0 || static_cast<unsigned>(id) != resultId)
            continue;
        // Where peak names count, a row of the right result but of another peak is passed over.
        if (nameField) {
            text.Empty();
            nameField->Get(row, text);
            if (text != name)
                continue;
        }
        return row;
    }
    return nullptr;
}

// Makes one row per calibration point in the layout of m_columns, each value coming from the
// matched query row or from the point itself. The lists filled here are what CalOrderBy sorts.
void GrpCalPtTable::MakeNewRows(FieldDefPtrs& query, CalCurveDb* curve, RowArray& queryRows) {
    const int size = SqlHelper::FigureOffsets(m_columns);
    const FieldDefs& pointFields = PointFields();
    m_rows.DeleteAll();
    m_matches.RemoveAll();
    // The matched rows belong to queryRows, so this list must not free them.
    m_matches.SetOwnsElements(0);
    m_points.clear();
    for (int p = 0; p < curve->m_calPoints.GetSize(); ++p) {
        m_assist->PeekAndPump();
        const auto* point = static_cast<const CalPoint*>(curve->m_calPoints.GetAt(p));
        void* row = RowArray::NewRow(size);
        void* match = FindRow(queryRows, query, point->m_resultId, m_name);
        for (int c = 0; c < m_columns.GetSize(); ++c) {
            const FieldDef* column = m_columns.GetAt(c);
            if (!column)
                continue;
            column->SetNull(row);
            // A field found in the query is read from the matched row, any other from the point.
            // When the field is in the query but the point has no match, `source` is null and the
            // column keeps its null.
            const FieldDef* from = Lookup(query, column->GetId());
            const void* source = from ? match : point;
            if (!from)
                from = pointFields.GetDef(column->GetId());
            if (from && source && column->Type() < FieldDef::Bytes)
                CopyValue(from, source, column, row);
        }
        // The three lists grow in step, with null matches included, so that one index finds a
        // point's row, match and source.
        m_rows.Add(row);
        m_matches.Add(match);
        m_points.push_back(point);
    }
}

// Sorts indices instead of rows, then applies the result to all three parallel lists: an order of
// 2, 0, 1 puts old entry 2 first in each. The keys read the points and query rows, not the new
// rows, so an order-by field need not be a column of the table.
void GrpCalPtTable::CalOrderBy(DefTable* def, FieldDefPtrs& query) {
    if (def->m_orderBy.GetSize() == 0 || m_rows.GetSize() < 2)
        return;
    std::vector<SortKey> keys;
    for (int k = 0; k < def->m_orderBy.GetSize(); ++k) {
        const FieldDef* key = def->m_orderBy.GetAt(k);
        const auto* order = dynamic_cast<const FieldOrder*>(key);
        // A key that is not a FieldOrder sorts ascending.
        const bool descending = order && order->m_descending;
        // A key on a point's own value (no database table) reads the points.
        if (key->GetTable().IsEmpty()) {
            if (const FieldDef* field = PointFields().GetDef(key->GetId()))
                keys.push_back({field, true, descending});
        } else if (const FieldDef* column = Lookup(query, key->GetId())) {
            keys.push_back({column, false, descending});
        }
    }
    const int n = m_rows.GetSize();
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    // The first key that differs decides. Rows equal on every key return false both ways, as
    // std::stable_sort requires, and keep the curve's own point order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (const SortKey& key : keys) {
            const int c = key.onPoints ? key.field->Compare(m_points[size_t(a)], m_points[size_t(b)])
                                       : CompareRows(key.field, m_matches.GetAt(a), m_matches.GetAt(b));
            if (c != 0)
                return key.descending ? c > 0 : c < 0;
        }
        return false;
    });
    // The new order is collected aside first, because writing it in place would overwrite entries
    // still to be read.
    std::vector<void*> rows, matches;
    std::vector<const CalPoint*> sorted;
    for (int i : order) {
        rows.push_back(m_rows.GetAt(i));
        matches.push_back(m_matches.GetAt(i));
        sorted.push_back(m_points[static_cast<size_t>(i)]);
    }
    for (int i = 0; i < n; ++i) {
        m_rows.SetAt(i, rows[static_cast<size_t>(i)]);
        m_matches.SetAt(i, matches[static_cast<size_t>(i)]);
    }
    m_points = std::move(sorted);
}

int GrpCalPtTable::IsPeakOk(const CString& name) {
    m_assist->PeekAndPump();
    return m_assist->IsPeakOk(name);
}

// Loads the curves in turn and stops with the first whose peak name is accepted still loaded; if
// none is, nothing stays loaded.
void GrpCalPtTable::FindFirstPeak() {
    for (int i = 0; i < GetNumObjs(); ++i) {
        m_assist->PeekAndPump();
        LoadData(i);
        if (m_table && IsPeakOk(m_name))
            return;
        const int count = m_count;
        const Ids ids = m_ids;
        ResetData();
        // ResetData sets the count to -1; putting it back lets the loop condition use the cached
        // count instead of gathering the curves again on each pass.
        m_count = count;
        m_ids = ids;
    }
}

// ---- Drawing and printing

CDC* GrpCalPtTable::Draw(CDC* dc, DrawDef* def) {
    // The option check comes ahead of all else, the placeholder included.
    if (CDC* failed = GateOption(dc, def))
        return failed;
    auto* stored = dynamic_cast<DefTable*>(m_def);
    if (WantsPlaceholder(dc) || !stored || !m_assist)
        return RptGrp::Draw(dc, def);
    ResetIfChanged();
    // With row groups already present, as after a load by Print, that curve is drawn and no search
    // is made.
    if (m_rowArrays.GetSize() == 0 && GetNumObjs() > 0)
        FindFirstPeak();
    const CRect bounds = GetBoundingRect();
    CPoint topLeft = bounds.TopLeft(), bottomRight = bounds.BottomRight();
    if (m_table) {
        // BuildTitle appends the curve to the title, so each draw starts again from the stored
        // one; otherwise a second draw would name the curve twice.
        m_table->m_title = stored->m_title;
        BuildTitle(m_table.get());
        dc = GrpTable::DrawRowGroups(*m_assist, dc, m_rowArrays, nullptr, m_sumRows, topLeft, bottomRight,
                                     *m_table);
    }
    return EndDraw(dc, bounds.bottom, topLeft.y);
}

CDC* GrpCalPtTable::Print(CDC* dc, DrawDef* def) {
    if (!m_assist || !m_assist->OkToContinue() || GetDataType() == NoData)
        return dc;
    ResetIfChanged();
    m_assist->Step(16502);
    const CPoint origin = m_origin;
    const int n = GetNumObjs();
    LogNoCurves(ForGPC(), m_resultsWithCurves);
    // One curve is held at a time. Loading and drawing each advance the bar by one step, also for
    // a curve that is then not drawn, so the progress does not depend on which curves pass.
    for (int i = 1; i <= n && dc && m_assist->OkToContinue(); ++i) {
        Action(m_assist, LoadAction(), i, n);
        LoadData(i - 1);
        m_assist->IncGrpBar(1);
        Action(m_assist, DrawAction(), i, n);
        if (m_table && IsDrawable() && IsPeakOk(m_name))
            dc = Draw(dc, def);
        m_assist->IncGrpBar(1);
        // The curve's rows go; the list of curves stays for the next one.
        const Ids ids = m_ids;
        ResetData();
        m_ids = ids;
        // With the count restored, the next LoadData checks its index against the same list
        // instead of a new one.
        m_count = n;
    }
    // Every curve is drawn from the origin that the one before left, and the group gets its
    // starting origin back at the end.
    m_origin = origin;
    return dc;
}

// ---- LC points

RptGrp& GrpLCCalPtTable::operator=(const RptGrp& other) {
    // A group of the same class goes through the shared assignment, which also drops the loaded
    // curve; from any other kind only the base part can be taken.
    if (const auto* same = dynamic_cast<const GrpLCCalPtTable*>(&other))
        GrpCalPtTable::operator=(*same);
    else
        RptGrp::operator=(other);
    return *this;
}

void GrpLCCalPtTable::Serialize(CArchive& ar) {
    // Only the base group is written; the loaded rows are not archived and have to be loaded
    // again.
    RptGrp::Serialize(ar);
    ar.SerializeClass(RUNTIME_CLASS(GrpLCCalPtTable));
}

bool GrpLCCalPtTable::IsOwnCurve(const CObject* curve) const {
    // A null curve is no match, and classes derived from CalCurveLC are accepted too.
    return curve && curve->IsKindOf(RUNTIME_CLASS(CalCurveLC));
}

const FieldDefs& GrpLCCalPtTable::PointFields() const {
    return CalPointLC::GetFieldDefs();
}

void GrpLCCalPtTable::BuildTitle(DefTable* def) {
    AppendCurveTitle(def->m_title, m_name);
}

// ---- GPC points

RptGrp& GrpGPCCalTable::operator=(const RptGrp& other) {
    if (const auto* same = dynamic_cast<const GrpGPCCalTable*>(&other))
        GrpCalPtTable::operator=(*same);
    else
        RptGrp::operator=(other);
    return *this;
}

void GrpGPCCalTable::Serialize(CArchive& ar) {
    RptGrp::Serialize(ar);
    ar.SerializeClass(RUNTIME_CLASS(GrpGPCCalTable));
}

bool GrpGPCCalTable::IsOwnCurve(const CObject* curve) const {
    return curve && curve->IsKindOf(RUNTIME_CLASS(CalCurveGPC));
}

const FieldDefs& GrpGPCCalTable::PointFields() const {
    return CalPointGPC::GetFieldDefs();
}

CDC* GrpGPCCalTable::GateOption(CDC* dc, DrawDef* def) {
    const ProjectBase* project = m_assist ? m_assist->m_project : nullptr;
    // Either of the two options is enough. Without an assist or a project the check fails as well,
    // so Draw stops here before it reaches any data.
    if (!project || (!project->HasOption(ProjectBase::SizeExclusion) &&
                     !project->HasOption(ProjectBase::MultiDetectorSizeExclusion)))
        return FailedOption(dc, def, ProjectBase::SizeExclusion);
    return nullptr;
}
