/*
 * Turns fetched peak rows into a table with one row per vessel and one column per sampling time.
 * LoadData widens the query, drops rows that are no dissolution samples, pivots the rest, cuts
 * them into groups by peak and adds summaries; groups it has made are kept until ResetData. The
 * time columns are fitted to the data on m_table, a working copy of the definition. m_rowNames and
 * m_rowChroms run parallel to the pivoted rows, and GroupTitle reaches them through m_groupStarts.
 */
#include "report/tables/GrpDissTable.h"

#include "platform/datamodel/results/Peak.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/samples/VialDB.h"
#include "platform/datamodel/signals/ChromDB.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/datamodel/storage/Viewer.h"
#include "platform/framework/fields/FieldCol.h"
#include "platform/framework/types/Missing.h"
#include "platform/mfc/objects/CArchive.h"
#include "report/engine/RgAssist.h"
#include "report/engine/RptMethod.h"
#include "report/tables/GrpTable.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <tuple>

IMPLEMENT_SERIAL(GrpDissTable, RptGrp, 1)

namespace {

constexpr int kDissResultClass = 4, kDissChromClass = 3;
constexpr UINT kTableNoSamplings = 16665, kTableChromNoSamplings = 16671;
constexpr UINT kFirstTime = 0x5000, kLastTime = 0x5FFF, kLastTimeWide = 0x6000;
constexpr long kContentWidth = -1; // no stored width: a column is as wide as its content

// A column's id alone marks it as a sampling-time column; MatchColumns gives out these ids by
// column position, from 0x5000 up.
bool IsTime(UINT id) {
    return id >= kFirstTime && id <= kLastTime;
}
// Where columns are filtered for the query or as stale, the range reaches one further.
bool IsTimeWide(UINT id) {
    return id >= kFirstTime && id <= kLastTimeWide;
}

// A field of a class's current list as a new query column; null when the list lacks it.
FieldCol* NewColumn(ContextFriend& list, UINT id) {
    FieldDefs* fields = list.GetCurrent(1);
    const FieldDef* field = fields ? fields->GetDef(id) : nullptr;
    return field ? new FieldCol(field) : nullptr;
}

// The query's column of `id`, added from the class's list when absent; null when unknown.
FieldDef* Require(FieldDefPtrs& query, FieldDefPtrs& added, ContextFriend& list, UINT id) {
    if (FieldDef* found = GrpTable::FindField(query, id))
        return found;
    // `added` is the list that owns the new column; `query` only refers to it.
    FieldCol* column = NewColumn(list, id);
    if (column) {
        query.Add(column);
        added.Add(column);
    }
    return column;
}

CString Text(const FieldDef* field, const void* row) {
    CString text;
    if (field && row)
        field->Get(row, text);
    return text;
}

int Int(const FieldDef* field, const void* row) {
    int v = 0;
    if (field && row)
        field->Get(row, v);
    return v;
}

// A missing field, a missing row and a null value all read as kMissing, so callers need a single
// test for an absent value.
double Double(const FieldDef* field, const void* row) {
    double v = kMissing;
    if (field && row && !field->IsNull(row))
        field->Get(row, v);
    return v;
}

} // namespace

// ---- Records

int DissCols::Find(double time) const {
    // Answers whether the time is there, not where. Times are compared exactly, so 10.0 and 10.01
    // make two columns.
    for (int i = 0; i < GetSize(); ++i)
        if (GetAt(i)->m_time == time)
            return 1;
    return 0;
}

int DissCols::Find(char const* name) const {
    for (int i = 0; i < GetSize(); ++i)
        if (std::strcmp(GetAt(i)->m_name, name) == 0)
            return 1;
    return 0;
}

int DissCols::Compare(const DissCol* a, const DissCol* b) {
    return a->m_time > b->m_time ? 1 : a->m_time == b->m_time ? 0 : -1;
}

int DissRows::Find(unsigned id) const {
    for (int i = 0; i < GetSize(); ++i)
        if (GetAt(i)->m_id == id)
            return 1;
    return 0;
}

// ---- Group

GrpDissTable::GrpDissTable(DrawDef* def) : RptGrpOf(def, nullptr) {}

GrpDissTable::GrpDissTable(const GrpDissTable& other) : RptGrpOf(other) {}

GrpDissTable::~GrpDissTable() {
    ResetData();
}

void GrpDissTable::ResetData() {
    m_rowArrays.DeleteAll();
    m_sumRows.DeleteAll();
    m_faultArrays.DeleteAll();
    m_preview = 0;
    m_runNames.RemoveAll();
    m_runChroms.RemoveAll();
    m_rowNames.RemoveAll();
    m_rowChroms.RemoveAll();
    m_groupStarts.clear();
    m_sampled.RemoveAll();
    m_table.reset();
}

int GrpDissTable::TotalProgressTicks() {
    // A changed definition counts as a full load even while groups are held; otherwise held groups
    // bring the steps down from 6 to 2.
    if (m_def && m_def->m_changed)
        return 6;
    return m_rowArrays.GetSize() > 0 ? 2 : 6;
}

// ---- Loading

void GrpDissTable::LoadData(DefDissTable* def) {
    // Groups already held mean the work is done, so Draw can call this every time. The working
    // copy is made ahead of the other early return below, because Draw uses the table afterwards
    // even when no row was found.
    if (m_rowArrays.GetSize() > 0 || !def)
        return;
    m_table = std::make_unique<DefDissTable>(*def);
    DefDissTable* work = m_table.get();
    RgTblAssist bundle(m_assist, &m_sumRows, &m_rowArrays, &m_faultArrays, nullptr);
    RowArray rows(1);
    // The query refers to the working definition's own column fields and must not free them.
    // `added` owns the extra fields, which live until this call ends.
    FieldDefPtrs query(0), added(1), sortBy(0);
    if (!m_assist || m_assist->m_ids.GetSize() == 0) {
        // With nothing to report, sample rows fill the table, and m_preview lets Print pass that
        // on.
        m_preview = 1;
        GrpTable::MakeSampleRows(work, rows, m_assist);
    } else if (m_assist->m_dbClass == kDissResultClass || m_assist->m_dbClass == kDissChromClass) {
        // A sample set's chromatograms report through their results.
        CheckForRequiredCols(work, query, added, sortBy);
        Viewer::Apply(query, m_assist->m_dbClass, m_assist->m_ids, sortBy, rows, 0);
        RemoveBogusDissRows(query, rows);
        // Taken after the filtering, so it names only runs with a usable row, and before the
        // pivot, which replaces the fetched rows with records that need not hold a result id.
        m_sampled = RunIdsOfRows(query, rows);
        if (rows.GetSize() == 0)
            return;
        ComputeDissSummaries(work, query, rows);
    }
    GroupRows(m_rowNames, rows, &bundle);
    // The starts index m_rowNames, so they are taken before ComputeSummaries can add summary
    // records to the groups. Groups of 6 and 4 rows start at 0 and 6; the loop's step adds the
    // size of group g and moves on to the next.
    m_groupStarts.clear();
    for (int g = 0, start = 0; g < m_rowArrays.GetSize(); start += m_rowArrays.GetAt(g++)->GetSize())
        m_groupStarts.push_back(start);
    rows.RemoveAll(); // the groups own the rows now
    GrpTable::ComputeSummaries(work, &bundle);
}

void GrpDissTable::CheckForRequiredCols(DefDissTable* def, FieldDefPtrs& query, FieldDefPtrs& added,
                                        FieldDefPtrs& sortBy) {
    ColDefs& cols = def->GetColDefs();
    if (cols.GetSize() == 0) {
        // A definition without columns gets these two, so that the table still tells its rows
        // apart.
        for (UINT id : {VesselField, VesselNoField}) {
            std::unique_ptr<FieldCol> field(NewColumn(VialDB::m_fields, id));
            if (field)
                cols.Add(new ColDef(field.get(), 1, 0, 0, kContentWidth));
        }
        cols.Renumber(0);
    }
    for (int c = 0; c < cols.GetSize(); ++c) {
        auto* field = const_cast<FieldDef*>(cols.GetAt(c)->GetFieldDef());
        // Time columns are filled by the pivot and have nothing to fetch.
        if (IsTimeWide(field->GetId()))
            continue;
        query.Add(field);
        // The first fetched column leads the sort, followed by channel, peak name and the
        // definition's order-by fields. The pivot finds runs and groups by comparing neighbouring
        // rows, so this order decides where they are cut.
        if (sortBy.GetSize() == 0)
            sortBy.Add(field);
    }
    for (UINT id : {AmountField, PctAmountField, RetTimeField})
        Require(query, added, Peak::m_fields, id);
    if (FieldDef* channel = Require(query, added, ChromDB::m_fields, ChannelField))
        sortBy.Add(channel);
    if (FieldDef* name = Require(query, added, Peak::m_fields, PeakNameField))
        sortBy.Add(name);
    Require(query, added, Result::m_fields, ResultIdField);
    Require(query, added, VialDB::m_fields, TimeField);
    // The pivot reads the dissolution value of every row, whatever the columns show.
    if (def->m_dissField && !GrpTable::FindField(query, def->m_dissField->GetId())) {
        FieldDef* value = def->m_dissField->Clone();
        query.Add(value);
        added.Add(value);
    }
    for (int i = 0; i < def->m_orderBy.GetSize(); ++i)
        sortBy.Add(def->m_orderBy.GetAt(i));
}

void GrpDissTable::RemoveBogusDissRows(FieldDefPtrs& query, RowArray& rows) {
    const FieldDef* amount = GrpTable::FindField(query, AmountField);
    // Without an amount field the rows cannot be judged, and all of them stay.
    if (!amount)
        return;
    const FieldDef* name = GrpTable::FindField(query, PeakNameField);
    // An injection without a sampling time is no dissolution sample.
    const FieldDef* time = GrpTable::FindField(query, TimeField);
    // The index moves on only past a row that stays, since DeleteAt brings the next row to the
    // same place.
    for (int i = 0; i < rows.GetSize();) {
        const void* row = rows.GetAt(i);
        const bool peakOk = !m_assist || m_assist->IsPeakOk(Text(name, row));
        const bool sampled = !time || Double(time, row) != kMissing;
        if (peakOk && sampled && Double(amount, row) != kMissing)
            ++i;
        else
            rows.DeleteAt(i);
    }
}

void GrpDissTable::ComputeDissSummaries(DefDissTable* def, FieldDefPtrs& query, RowArray& rows) {
    GrpTable::Step(m_assist, 16711);
    // The fetched rows' layout, kept apart from the columns that the new layout moves.
    FieldDefs source;
    for (int i = 0; i < query.GetSize(); ++i)
        source.Append(query.GetAt(i)->Clone());
    const FieldDef* name = source.GetDef(PeakNameField);
    const FieldDef* channel = source.GetDef(ChannelField);
    m_runNames.RemoveAll();
    m_runChroms.RemoveAll();
    // Records a new run wherever the peak or the channel differs from the row before: A/1, A/1,
    // A/2, B/2 gives the three runs A/1, A/2 and B/2.
    for (int i = 0; i < rows.GetSize(); ++i) {
        const CString n = Text(name, rows.GetAt(i)), c = Text(channel, rows.GetAt(i));
        const int last = m_runNames.GetSize() - 1;
        if (last < 0 || n != m_runNames[last] || c != m_runChroms[last]) {
            m_runNames.Add(n);
            m_runChroms.Add(c);
        }
    }
    const FieldDef* resultId = source.GetDef(ResultIdField);
    const FieldDef* time = source.GetDef(TimeField);
    const FieldDef* value = def->m_dissField ? source.GetDef(def->m_dissField->GetId()) : nullptr;
    // Without these fields there is nothing to pivot. The rows stay as fetched and m_rowNames
    // stays empty, so GroupRows puts them into a single group and GroupTitle falls back on the
    // runs.
    if (!resultId || !time || !value) {
        if (m_assist)
            m_assist->General(MsgBoard::Error, 16713, (LPCTSTR)def->m_name,
                              m_assist->Method() ? (LPCTSTR)m_assist->Method()->m_name : "");
        return;
    }

    DissCols cols(1);
    DissRows pivot(1);
    // The first row of each (result, time, peak), found once rather than by a search per cell.
    std::map<std::tuple<unsigned, double, std::string>, void*> firstRow;
    for (int i = 0; i < rows.GetSize(); ++i) {
        void* row = rows.GetAt(i);
        const double t = Double(time, row);
        if (!cols.Find(t)) {
            CString heading;
            heading.Format(16104, t);
            cols.Add(new DissCol(t, heading));
        }
        const auto id = static_cast<unsigned>(Int(resultId, row));
        const CString n = Text(name, row);
        // Every fetched row gives a pivot row, even when several belong to one vessel;
        // MergeVessels joins them later.
        pivot.Add(new DissRow(id, row, n));
        // emplace keeps the entry already there, so the first fetched row wins where result, time
        // and peak repeat.
        firstRow.emplace(std::make_tuple(id, t, std::string(static_cast<LPCTSTR>(n))), row);
    }

    MatchColumns(def, cols);
    // Ascending time is what MergeVessels relies on when it takes the first value of a row. The
    // sort moves the DissCol pointers, so each time keeps the column that MatchColumns gave it.
    std::stable_sort(cols.GetData(), cols.GetData() + cols.GetSize(), [](CObject* a, CObject* b) {
        return DissCols::Compare(static_cast<DissCol*>(a), static_cast<DissCol*>(b)) < 0;
    });
    SortColumns(def, cols);
    ColDefs& defCols = def->GetColDefs();
    FieldDefPtrs layout(0);
    for (int c = 0; c < defCols.GetSize(); ++c)
        layout.Add(const_cast<FieldDef*>(defCols.GetAt(c)->GetFieldDef()));
    // These are the same field objects the query used, so their offsets now describe the new
    // records. From here on, the fetched rows can be read only through `source`, whose clones keep
    // the old offsets.
    const int size = SqlHelper::FigureOffsets(layout);

    m_rowNames.RemoveAll();
    m_rowChroms.RemoveAll();
    RowArray pivoted(1);
    for (int i = 0; i < pivot.GetSize(); ++i) {
        const DissRow* from = pivot.GetAt(i);
        void* record = RowArray::NewRow(size);
        pivoted.Add(record);
        m_rowNames.Add(from->m_name);
        m_rowChroms.Add(Text(channel, from->m_row));
        for (int c = 0; c < defCols.GetSize(); ++c) {
            const FieldDef* target = defCols.GetAt(c)->GetFieldDef();
            // Time columns have no fetched counterpart and are filled from firstRow in the loop
            // below.
            if (!IsTime(target->GetId()))
                GrpTable::CopyValue(source.GetDef(target->GetId()), from->m_row, target, record);
        }
        for (int j = 0; j < cols.GetSize(); ++j) {
            const DissCol* col = cols.GetAt(j);
            if (!col->m_column)
                continue;
            // The lookup is by the row's own result, so a result sampled at a single time fills
            // one time cell and the others become null.
            const auto found = firstRow.find(
                std::make_tuple(from->m_id, col->m_time, std::string(static_cast<LPCTSTR>(from->m_name))));
            if (found == firstRow.end())
                col->m_column->SetNull(record);
            else
                col->m_column->Set(record, Double(value, found->second));
        }
    }
    // The merge still reads the vessel from the fetched rows through the pivot, so it has to run
    // before they are deleted.
    MergeVessels(cols, pivot, source, pivoted);
    rows.DeleteAll();
    for (int i = 0; i < pivoted.GetSize(); ++i)
        rows.Add(pivoted.GetAt(i));
    // The records now belong to `rows`; removing them here without deleting keeps them from being
    // freed twice.
    pivoted.RemoveAll();
}

// Reuses the definition's time columns by heading, adds the missing and drops the stale;
// renumbers the time columns after their places.
void GrpDissTable::MatchColumns(DefDissTable* def, DissCols& cols) {
    ColDefs& defCols = def->GetColDefs();
    bool changed = false;
    // With time columns 5, 10 and 20 in the definition and data at 5, 10 and 15, the first two are
    // reused, 15 is added at the end and 20 is dropped by the loop further down.
    for (int j = 0; j < cols.GetSize(); ++j) {
        DissCol* col = cols.GetAt(j);
        int at = -1;
        if (FindDissCol(*def, col->m_name, at)) {
            col->m_column = defCols.GetAt(at)->GetFieldDef();
            continue;
        }
        std::unique_ptr<FieldDef> field(def->m_dissField->Clone());
        field->SetCaption(col->m_name);
        // A provisional id, the same for every new column, that puts it in the time range; the
        // last loop gives each its own.
        field->SetId(kFirstTime + 1);
        auto* added = new ColDef(field.get(), 1, 0, 0, kContentWidth);
        defCols.Add(added);
        // Taken from the added column, not from `field`, which is freed at the end of this pass.
        col->m_column = added->GetFieldDef();
        changed = true;
    }
    // Runs backwards so that a deletion does not shift columns still to be checked. A column
    // matched above has a heading that is in `cols`, so no m_column is left pointing to a deleted
    // one.
    for (int c = defCols.GetSize() - 1; c >= 0; --c) {
        const ColDef* col = defCols.GetAt(c);
        if (IsTimeWide(col->GetFieldId()) && !cols.Find(col->GetFieldDef()->GetCaption())) {
            defCols.DeleteAt(c);
            changed = true;
        }
    }
    if (changed)
        defCols.Renumber(0);
    for (int c = 0; c < defCols.GetSize(); ++c) {
        ColDef* col = defCols.GetAt(c);
        // The place in the table gives the id: a time column at place 3 becomes 0x5003. Ids are
        // thereby distinct, whether the column was reused or added.
        if (IsTime(col->GetFieldId()))
            const_cast<FieldDef*>(col->GetFieldDef())->SetId(kFirstTime + static_cast<UINT>(c));
    }
}

// Each vessel and sample of a run of (peak, channel) ends in one row: a later row of the
// same vessel gives its first value, in ascending time, to the vessel's first row and goes.
// The vessel is read from the fetched rows, whether the columns show it or not.
void GrpDissTable::MergeVessels(const DissCols& cols, const DissRows& pivot, const FieldDefs& source,
                                RowArray& rows) {
    const FieldDef* vessel = source.GetDef(VesselField);
    const FieldDef* vesselNo = source.GetDef(VesselNoField);
    std::map<std::pair<std::string, int>, int> firstOfVessel;
    std::vector<bool> keep(static_cast<size_t>(rows.GetSize()), true);
    for (int i = 0; i < rows.GetSize(); ++i) {
        // A new peak or channel starts afresh, so a vessel keeps a row of its own in each run.
        if (i > 0 && (m_rowNames[i] != m_rowNames[i - 1] || m_rowChroms[i] != m_rowChroms[i - 1]))
            firstOfVessel.clear();
        const void* fetched = pivot.GetAt(i)->m_row;
        const auto key =
            std::make_pair(std::string(static_cast<LPCTSTR>(Text(vessel, fetched))), Int(vesselNo, fetched));
        // The map holds row positions from before the compaction, which is why merged rows are
        // only marked here and removed after the loop.
        const auto [first, isFirst] = firstOfVessel.emplace(key, i);
        if (isFirst)
            continue;
        // For a vessel with the rows (20, -, -), (-, 48, -) and (-, -, 71), the second row gives
        // 48 to the second column of the first and the third gives 71, which leaves the one row
        // (20, 48, 71).
        for (int j = 0; j < cols.GetSize(); ++j) {
            const FieldDef* column = cols.GetAt(j)->m_column;
            const double v = Double(column, rows.GetAt(i));
            if (v != kMissing) {
                column->Set(rows.GetAt(first->second), v);
                break;
            }
        }
        keep[static_cast<size_t>(i)] = false;
    }
    // Moves the kept rows down together with their names and channels. Of 5 rows with rows 1 and 3
    // merged away, rows 0, 2 and 4 end at places 0, 1 and 2.
    int kept = 0;
    for (int i = 0; i < rows.GetSize(); ++i) {
        if (!keep[static_cast<size_t>(i)]) {
            RowArray::DeleteRow(rows.GetAt(i));
            continue;
        }
        rows.SetAt(kept, rows.GetAt(i));
        m_rowNames[kept] = m_rowNames[i];
        m_rowChroms[kept] = m_rowChroms[i];
        ++kept;
    }
    // The tail holds only pointers that were moved down or already freed, so it is cut off without
    // deleting rows.
    rows.RemoveAt(kept, rows.GetSize() - kept);
    m_rowNames.SetSize(kept);
    m_rowChroms.SetSize(kept);
}

// Cuts the rows into groups wherever the key changes between neighbours; equal keys that are apart
// make separate groups. The groups own their rows afterwards, so the caller must let go of them
// without deleting.
void GrpDissTable::GroupRows(CStringArray& keys, RowArray& rows, RgTblAssist* tbl) {
    tbl->m_rowArrays->DeleteAll();
    auto* group = new RowArray(1);
    CString current;
    for (int i = 0; i < rows.GetSize(); ++i) {
        // Rows beyond the keys count as having an empty key, so sample rows, which come without
        // keys, form one group.
        const CString key = i < keys.GetSize() ? keys[i] : CString();
        if (i > 0 && key != current) {
            tbl->m_rowArrays->Append(group);
            group = new RowArray(1);
        }
        current = key;
        group->Add(rows.GetAt(i));
    }
    // The last group is still open when the loop ends. Without rows this appends a single empty
    // group.
    tbl->m_rowArrays->Append(group);
}

int GrpDissTable::FindDissCol(const DefTable& def, char const* name, int& index) {
    for (int c = 0; c < def.NumCols(); ++c) {
        const ColDef* col = def.GetColDefs().GetAt(c);
        // Matches on the heading text within the strict time range, so an ordinary column with the
        // same caption is not taken for a time column.
        if (IsTime(col->GetFieldId()) && std::strcmp(col->GetFieldDef()->GetCaption(), name) == 0) {
            index = c;
            return 1;
        }
    }
    index = -1;
    return 0;
}

void GrpDissTable::SortColumns(DefDissTable* def, DissCols& cols) {
    CSCols order(1);
    // MatchColumns puts new time columns behind the existing ones, so the order passed on pairs
    // each column with its time as a number as well as with its heading.
    for (int j = 0; j < cols.GetSize(); ++j)
        order.Add(new CSCol(cols.GetAt(j)->m_name, cols.GetAt(j)->m_column, cols.GetAt(j)->m_time));
    GrpTable::SortColumns(def, order);
}

// ---- Drawing

CString GrpDissTable::GroupTitle(const DefDissTable& def, int group) const {
    // Starts from the definition passed in, which for Draw is the stored one, so headings of
    // earlier groups do not pile up.
    CString title = def.m_title;
    if (!title.IsEmpty())
        title += "\n";
    const bool amount = def.m_dissField && def.m_dissField->GetId() == AmountField;
    CString kind, heading;
    kind.LoadString(amount ? 16140 : 16141);
    // A group names the peak and channel of its first row. Groups are cut by peak alone, so
    // where a peak spans channels there are fewer groups than runs, and the group's index
    // would name another run.
    CString name, chrom;
    // With groups starting at 0 and 6, group 1 takes its peak and channel from row 6. A start past
    // the last name, as with sample rows or rows that were not pivoted, leads to the runs instead.
    const int start =
        group < static_cast<int>(m_groupStarts.size()) ? m_groupStarts[static_cast<size_t>(group)] : -1;
    if (start >= 0 && start < m_rowNames.GetSize()) {
        name = m_rowNames[start];
        chrom = m_rowChroms[start];
    } else if (group < m_runNames.GetSize()) {
        name = m_runNames[group];
        chrom = m_runChroms[group];
    }
    // Without rows there is no peak or channel to name: the kind of value alone.
    if (name.IsEmpty() && chrom.IsEmpty())
        heading = kind;
    else
        heading.Format(16144, (LPCTSTR)kind, (LPCTSTR)name, (LPCTSTR)chrom);
    return title + heading;
}

CDC* GrpDissTable::Draw(CDC* dc, DrawDef* def) {
    auto* stored = dynamic_cast<DefDissTable*>(m_def);
    if (WantsPlaceholder(dc) || !stored || !m_assist)
        return RptGrp::Draw(dc, def);
    ResetIfChanged();
    LoadData(stored);
    DefDissTable* table = GetTable();
    const CRect bounds = GetBoundingRect();
    CPoint topLeft = bounds.TopLeft(), bottomRight = bounds.BottomRight();
    // All groups share one working definition, so the callback sets the title for group g on it.
    dc = GrpTable::DrawRowGroups(*m_assist, dc, m_rowArrays, nullptr, m_sumRows, topLeft, bottomRight, *table,
                                 [&](int g) { table->m_title = GroupTitle(*stored, g); });
    // The working definition outlives this draw, so the title of the last group is taken off
    // again.
    table->m_title = stored->m_title;
    return EndDraw(dc, bounds.bottom, topLeft.y);
}

CDC* GrpDissTable::Print(CDC* dc, DrawDef* def) {
    auto* stored = dynamic_cast<DefDissTable*>(m_def);
    return GrpTable::PrintTable(*this, dc, def, stored, [&] {
        // LoadData fills m_sampled and m_preview, so both are read only after it. The result tells
        // PrintTable whether the rows are sample rows.
        LoadData(stored);
        LogNotOfKind(m_sampled, kTableNoSamplings, kTableChromNoSamplings);
        return m_preview != 0;
    });
}
