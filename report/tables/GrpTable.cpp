// The table group's loading, grouping, summaries, faults and drawing. The component pivot
// is in GrpTableCompSum.cpp.
#include "report/tables/GrpTable.h"
#include "platform/framework/types/Missing.h"

#include "platform/datamodel/results/Peak.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/datamodel/storage/Viewer.h"
#include "platform/framework/fields/FieldCol.h"
#include "platform/framework/fields/FieldIds.h"
#include "platform/framework/fields/FieldSum.h"
#include "platform/framework/types/NumberText.h"
#include "platform/mfc/objects/CArchive.h"
#include "platform/mfc/objects/COleDateTime.h"
#include "report/engine/RgAssist.h"
#include "report/engine/RgMath.h"
#include "report/engine/RptMethod.h"

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <vector>

IMPLEMENT_SERIAL(GrpTable, RptGrp, 1)

namespace {

// Summaries hang on FieldCol alone, so a column with another kind of field, or with none, gives
// null; callers read null as no summaries asked for.
const SumDefs* ColumnSums(const ColDef* column) {
    const auto* col = dynamic_cast<const FieldCol*>(column->GetFieldDef());
    return col ? &col->m_sums : nullptr;
}

bool AsksFor(const ColDef* column, int function) {
    const SumDefs* sums = ColumnSums(column);
    int at = -1;
    return sums && sums->Find(function, at);
}

bool IsInt(int type) {
    return type == FieldDef::Short || type == FieldDef::Long;
}
bool IsReal(int type) {
    return type == FieldDef::Float || type == FieldDef::Double;
}
bool IsDateType(int type) {
    return type == FieldDef::DateTime || type == FieldDef::Date;
}

// The type of a summary cell of `function` under a column of `type`; -1 when the cell is blank.
int SumType(int type, int function) {
    if (function == SumNone)
        return -1;
    if (function > SumStdDev)
        return FieldDef::Id;
    if (function == SumCount)
        return type >= 1 && type <= 10 ? FieldDef::Long : type;
    // The result type follows what the function can yield. The mean of 1 and 2 is 1.5, so
    // whole-number columns need Double for it, while their minimum, maximum and sum stay whole.
    // Texts and dates can be ordered but not added, so they have just the two extremes, and every
    // other function but the count leaves their cell blank.
    const bool extreme = function == SumMin || function == SumMax;
    switch (type) {
    case FieldDef::Short:
    case FieldDef::Long: return extreme || function == SumSum ? FieldDef::Long : FieldDef::Double;
    case FieldDef::Float:
    case FieldDef::Double: return FieldDef::Double;
    case FieldDef::Text:
    case FieldDef::String: return extreme ? FieldDef::Text : -1;
    case FieldDef::Enumeration:
    case FieldDef::Boolean: return -1;
    case FieldDef::DateTime:
    case FieldDef::Date: return extreme ? FieldDef::Date : -1;
    default: return type;
    }
}

// Whether a summary of `function` is in its column's unit: not a count or a % RSD.
bool InColumnUnit(int function) {
    return function == SumMin || function == SumMax || function == SumSum || function == SumMean ||
           function == SumStdDev;
}

// A fault column made in place: the result's fault bits or the peak's fault list.
FieldCol* FaultColumn(UINT id) {
    const bool result = id == FieldIds::ResultFaults;
    FieldDef field(id, FieldDef::Bytes, result ? int(Result::FaultBytes) : int(Peak::FaultBytes),
                   result ? "Result" : "Peak", result ? "faultsBF" : "faults");
    return new FieldCol(&field);
}

// A peak field of the current connection as a new column; null when there is none.
FieldCol* PeakColumn(UINT id) {
    FieldDefs* peak = Peak::m_fields.GetCurrent();
    const FieldDef* field = peak ? peak->GetDef(id) : nullptr;
    return field ? new FieldCol(field) : nullptr;
}

} // namespace

bool GrpTable::HasField(const FieldDefPtrs& list, UINT id) {
    int at = -1;
    return list.FindById(id, at) != 0;
}

// The column goes into both lists because they differ in ownership: LoadData makes `query` as a
// borrowing list and `added` as the owning one, which frees the column at the end of the load.
void GrpTable::AddField(FieldDefPtrs& query, FieldDefPtrs& added, FieldDef* field) {
    query.Add(field);
    added.Add(field);
}

GrpTable::GrpTable(DrawDef* def) : RptGrpOf(def, nullptr) {}

GrpTable::GrpTable(const GrpTable& other) : RptGrpOf(other) {}

GrpTable::~GrpTable() {
    ResetData();
}

// Everything a load derives goes together: the channel units are indexed by group, and the signal
// columns by column of m_table. An empty m_rowArrays is also the sign by which LoadData knows that
// it has to load.
void GrpTable::ResetData() {
    m_rowArrays.DeleteAll();
    m_faultArrays.DeleteAll();
    m_sumRows.DeleteAll();
    m_csFaults.DeleteAll();
    m_preview = 0;
    m_table.reset();
    m_signalColumns.clear();
    m_channelUnits.clear();
}

// With rows at hand a print takes two ticks, the opening step of PrintTable and the one after
// drawing. A changed definition counts as not loaded, since PrintTable resets the group before
// loading.
int GrpTable::TotalProgressTicks() {
    if (m_def && m_def->m_changed)
        return 6;
    return m_rowArrays.GetSize() > 0 ? 2 : 6;
}

// The pivot's field counts too, although it need not be a column of the table. The list borrows
// its fields, and the const_cast serves its element type.
bool GrpTable::TakesClass(int dbClass) const {
    const DefTable* def = GetTable();
    FieldDefPtrs columns(0);
    for (int c = 0; def && c < def->NumCols(); ++c)
        if (const FieldDef* field = def->GetColDefs().GetAt(c)->GetFieldDef())
            columns.Add(const_cast<FieldDef*>(field));
    if (def && def->m_compSumField)
        columns.Add(def->m_compSumField.get());
    return Viewer::Reaches(dbClass, columns);
}

int GrpTable::HasSignOff() {
    const DefTable* def = GetTable();
    if (!def)
        return 0;
    for (int c = 0; c < def->NumCols(); ++c)
        if (RptMethod::IsSignOffField(static_cast<int>(def->GetColDefs().GetAt(c)->GetFieldId())))
            return 1;
    return 0;
}

// ---- Loading

void GrpTable::LoadData(DefTable* def) {
    // Rows already held make a repeated call free, so Draw can follow Print's load without a
    // second query. Fresh data needs ResetData first.
    if (m_rowArrays.GetSize() > 0 || !def)
        return;
    // The load works on a copy, so steps that alter columns leave the caller's definition alone.
    m_table = std::make_unique<DefTable>(*def);
    DefTable* work = m_table.get();
    RgTblAssist bundle = Bundle();
    RowArray rows(1);
    // `query` borrows its columns and `added` owns the extra ones fetched for filters, units and
    // faults. Those extra columns end with this function, so ComputeFaults, the last step to read
    // them, has to run inside it.
    FieldDefPtrs query(0), added(1);
    const FieldDef* units = nullptr;
    std::optional<CString> pivotUnit;
    // Without ids or dated identities there is nothing to query, and sample rows stand in with
    // m_preview set. When both are filled, the dated identities win.
    if (m_assist && (m_assist->m_ids.GetSize() > 0 || m_assist->m_identDates.GetSize() > 0)) {
        CheckForRequiredCols(work, query, added);
        if (m_assist->m_identDates.GetSize() > 0)
            Viewer::Apply(query, m_assist->m_dbClass, m_assist->m_identDates, work->m_orderBy, rows, 0);
        else
            Viewer::Apply(query, m_assist->m_dbClass, m_assist->m_ids, work->m_orderBy, rows, 0);
        // Rejected rows go before the shared unit is read and the pivot is computed, so they have
        // no part in either.
        RemoveBogusRows(work->m_peakReject, query, rows, nullptr);
        RemoveBogusPeaks(query, rows);
        units = FindField(query, FieldIds::ChannelUnits);
        // For a pivot the unit is read here, while `rows` still holds the query's own records; the
        // rows grouped later are the pivoted ones.
        if (units && work->m_compSummary)
            pivotUnit = SharedChannelUnit(units, rows);
        ComputeCompSumaries(work, query, rows);
    } else {
        m_preview = 1;
        MakeSampleRows(work, rows, m_assist);
    }
    FindGroupByRows(work, rows, &bundle);
    // The groups take the rows over.
    for (int g = 0; g < m_rowArrays.GetSize(); ++g)
        m_rowArrays.GetAt(g)->SetOwnsElements(1);
    // RemoveAll drops the pointers without freeing them. The groups own the records by now, and a
    // second owner would free them again.
    rows.RemoveAll();
    // The order of these three steps matters. Units are read while the groups hold data rows
    // alone, ComputeSummaries then appends its records to every group, and ComputeFaults needs
    // those records filled in to test them against their limits.
    FindChannelUnits(*work, units, pivotUnit);
    ComputeSummaries(work, &bundle);
    ComputeFaults(work, query, &bundle);
}

// Prepares what ShowChannelUnit needs: the columns whose values are in the signal's unit, and one
// unit per group. In a pivot the pivoted field decides, and just the component columns are taken,
// all groups sharing the unit found before the pivot. Without a unit field both lists stay empty.
void GrpTable::FindChannelUnits(DefTable& def, const FieldDef* units,
                                const std::optional<CString>& pivotUnit) {
    if (!units)
        return;
    const bool pivotInSignal =
        def.m_compSummary && def.m_compSumField && Peak::InSignalUnit(def.m_compSumField->GetId());
    // Each column's own unit and precision are kept beside its index, because ShowChannelUnit
    // overwrites them for one group and has to start from the originals for the next.
    for (int c = 0; c < def.NumCols(); ++c) {
        const ColDef* column = def.GetColDefs().GetAt(c);
        const UINT id = column->GetFieldId();
        const bool inSignal =
            def.m_compSummary ? pivotInSignal && DefTable::IsCompSumCol(id) : Peak::InSignalUnit(id);
        // A number in exponent form shows its size whatever the decimals.
        if (inSignal && column->m_notation != 1)
            m_signalColumns.push_back({c, column->GetFieldDef()->GetUnit(), column->Precision()});
    }
    for (int g = 0; g < m_rowArrays.GetSize(); ++g)
        m_channelUnits.push_back(def.m_compSummary ? pivotUnit
                                                   : SharedChannelUnit(units, *m_rowArrays.GetAt(g)));
}

// Has to run just before group `g` is drawn, since the columns and summary fields it changes are
// shared by all groups. DrawRowGroups calls it through `beforeGroup`. An index without a stored
// unit, as when the query had no unit field, changes nothing.
void GrpTable::ShowChannelUnit(DefTable& def, int g) {
    if (g < 0 || g >= static_cast<int>(m_channelUnits.size()))
        return;
    RowArray* group = m_rowArrays.GetAt(g);
    // Summary records sit at the end of each group, so 7 rows with 2 summaries hold 5 data rows.
    // Just those 5 decide the magnitude; a sum among them would make the values look larger than
    // they are.
    const int dataRows = group->GetSize() - m_sumRows.GetSize();
    for (const SignalColumn& signal : m_signalColumns) {
        ColDef* column = def.GetColDefs().GetAt(signal.column);
        auto* field = const_cast<FieldDef*>(column->GetFieldDef());
        field->SetUnit(ShownSignalUnit(signal.unit, m_channelUnits[static_cast<size_t>(g)]));
        const double largest = RgMath::CalcLargest(field, group, dataRows);
        const int decimals = MagnitudeDecimals(largest, signal.decimals);
        // A column's decimals live in one of two places. One marked FieldDecimals follows its
        // field, so the field's format changes and the mark stays; otherwise the column's own
        // setting is replaced.
        if (column->m_decimals == ColDef::FieldDecimals)
            field->SetFormat(field->GetWidth(), decimals);
        else
            column->m_decimals = decimals;
        // The summaries in the column's unit take its decimals, or more where they ask for more.
        const SumDefs* sums = ColumnSums(column);
        for (int r = 0; sums && r < m_sumRows.GetSize(); ++r) {
            const SumRow* sum = m_sumRows.GetAt(r);
            FieldDef* cell = sum->m_fields.GetDef(field->GetId());
            int at = -1;
            if (cell && InColumnUnit(sum->m_function) && sums->Find(sum->m_function, at))
                cell->SetFormat(cell->GetWidth(), MagnitudeDecimals(largest, sums->GetAt(at)->m_precision));
        }
    }
}

// Builds three equal records for a preview. They have the same layout as queried rows, so
// grouping, summaries and drawing treat them alike.
void GrpTable::MakeSampleRows(DefTable* def, RowArray& rows, RgAssist* assist) {
    FieldDefPtrs columns(0);
    for (int c = 0; c < def->NumCols(); ++c)
        columns.Add(const_cast<FieldDef*>(def->GetColDefs().GetAt(c)->GetFieldDef()));
    // FigureOffsets gives each field its place and returns the record's size, so it has to come
    // before the record is made and before any Set.
    const int size = SqlHelper::FigureOffsets(columns);
    void* row = RowArray::NewRow(size);
    // An enumeration takes its first defined value, so the cell has a defined value to show.
    // Fields of other types keep what NewRow put there.
    for (int c = 0; c < columns.GetSize(); ++c) {
        const FieldDef* field = columns.GetAt(c);
        if (field->Type() == FieldDef::Text)
            field->Set(row, "", 0);
        else if (field->Type() == FieldDef::Enumeration && field->GetEnumDefs() &&
                 !field->GetEnumDefs()->IsEmpty())
            field->Set(row, field->GetEnumDefs()->GetAt(0).m_value);
    }
    Step(assist, 16623);
    rows.Add(row);
    // Records hold their texts inline, so a byte copy is a whole copy.
    rows.Add(RowArray::CopyRow(row, size));
    rows.Add(RowArray::CopyRow(row, size));
}

// Adds to the query the columns that later steps read but the table may not show. Each is added
// when its filter is in use and the query lacks it, so no field is fetched twice. It has to run
// before Viewer::Apply, which fills the rows from this list.
void GrpTable::CheckForRequiredCols(DefTable* def, FieldDefPtrs& query, FieldDefPtrs& added) {
    CheckForCompSumCols(def, query, added);
    const PeakReject& reject = def->m_peakReject;
    if (reject.minimum1 != kMissing && !HasField(query, FieldIds::PeakArea))
        if (FieldCol* col = PeakColumn(FieldIds::PeakArea))
            AddField(query, added, col);
    if (reject.minimum2 != kMissing && !HasField(query, FieldIds::PeakHeight))
        if (FieldCol* col = PeakColumn(FieldIds::PeakHeight))
            AddField(query, added, col);
    // The scan comes after the area and height columns went in, so they are seen as well. For
    // peaks the first four letters decide, which takes in every table whose name starts with Peak,
    // in any case.
    bool resultCols = false, peakCols = false;
    for (int i = 0; i < query.GetSize(); ++i) {
        const CString& table = query.GetAt(i)->GetTable();
        resultCols = resultCols || table.CompareNoCase("Result") == 0;
        peakCols = peakCols || table.Left(4).CompareNoCase("Peak") == 0;
    }
    // With every type accepted there is nothing to test, so the type column is fetched just when
    // at least one is refused.
    const bool allTypes =
        std::all_of(std::begin(reject.accept), std::end(reject.accept), [](int a) { return a != 0; });
    if (peakCols && !allTypes && !HasField(query, FieldIds::PeakType))
        if (FieldCol* col = PeakColumn(FieldIds::PeakType))
            AddField(query, added, col);
    // ComputeFaults finds these columns by id in the query. They are fetched even when the table
    // does not show them.
    if (resultCols && !HasField(query, FieldIds::ResultFaults))
        AddField(query, added, FaultColumn(FieldIds::ResultFaults));
    if (peakCols && !HasField(query, FieldIds::PeakFaults))
        AddField(query, added, FaultColumn(FieldIds::PeakFaults));
    AddChannelUnits(query, &added);
}

// Keeps the rows whose peak name the assistant accepts. Without a name column or an assistant
// every row stays.
void GrpTable::RemoveBogusPeaks(FieldDefPtrs& columns, RowArray& rows) {
    const FieldDef* name = FindField(columns, FieldIds::PeakName);
    if (!name || !m_assist)
        return;
    CString text;
    // The index moves on just when a row is kept, because DeleteAt closes the gap. With rows A, B,
    // C and B refused, C moves to index 1 and is tested next.
    for (int i = 0; i < rows.GetSize();) {
        // Emptied first, so a row whose name cannot be read is not judged by the name of the row
        // before it.
        text.Empty();
        name->Get(rows.GetAt(i), text);
        if (m_assist->IsPeakOk(text))
            ++i;
        else
            rows.DeleteAt(i);
    }
}

// ---- Groups and summaries

void GrpTable::FindGroupByRows(DefTable* def, RowArray& rows, RgTblAssist* tbl) {
    Step(tbl->m_assist, 16709);
    tbl->m_rowArrays->RemoveAll();
    tbl->m_faultArrays->RemoveAll();
    // Stays null when no grouping is asked for, there are no rows, or the grouping column is not
    // in the table; GroupRows is called in each case.
    FieldDef* field = nullptr;
    if (def->m_groupBy != 0 && rows.GetSize() > 0)
        if (ColDef* col = def->GetColDefs().Find(def->m_groupBy))
            field = const_cast<FieldDef*>(col->GetFieldDef());
    RptGrp::GroupRows(field, rows, *tbl->m_rowArrays);
}

int GrpTable::HasColSums(DefTable* def) {
    for (int c = 0; c < def->NumCols(); ++c) {
        const SumDefs* sums = ColumnSums(def->GetColDefs().GetAt(c));
        if (sums && sums->GetSize() > 0)
            return 1;
    }
    return 0;
}

// Each step builds on the one before: the distinct functions give the summary rows, these get one
// field per column, the fields fix the record layout, and the numbers go into the records. When no
// column asks for a summary, m_sumRows gets no entries and the groups hold data rows alone.
void GrpTable::ComputeSummaries(DefTable* def, RgTblAssist* tbl) {
    Step(tbl->m_assist, 16714);
    if (!HasColSums(def))
        return;
    FindUniqueSums(def, tbl);
    BuildSumFieldDefs(def, tbl);
    BuildSumRows(def, tbl);
    CalcSumNumbers(def, tbl);
}

// One summary row serves all columns that ask for the same function, in the order first met. If
// column A asks for a mean and column B for a mean and a count, two rows result: mean, then count.
void GrpTable::FindUniqueSums(DefTable* def, RgTblAssist* tbl) {
    for (int c = 0; c < def->NumCols(); ++c) {
        const SumDefs* sums = ColumnSums(def->GetColDefs().GetAt(c));
        for (int s = 0; sums && s < sums->GetSize(); ++s) {
            const auto f = static_cast<SumFunc>(sums->GetAt(s)->GetType());
            if (!tbl->m_sumRows->FindByType(f, nullptr))
                tbl->m_sumRows->Add(new SumRow(f));
        }
    }
}

// Every summary row gets one field per column, in column order, even where the cell is blank.
// CalcSumNumbers relies on this when it uses one index for the column and its cell.
void GrpTable::BuildSumFieldDefs(DefTable* def, RgTblAssist* tbl) {
    for (int r = 0; r < tbl->m_sumRows->GetSize(); ++r) {
        SumRow* sum = tbl->m_sumRows->GetAt(r);
        sum->m_fields.DeleteAll();
        for (int c = 0; c < def->NumCols(); ++c) {
            const ColDef* column = def->GetColDefs().GetAt(c);
            FieldDef* entry = column->GetFieldDef() ? column->GetFieldDef()->Clone() : new FieldDef;
            const SumDefs* sums = ColumnSums(column);
            int at = -1;
            const int type = SumType(column->FieldType(), sum->m_function);
            if (sums && sums->Find(sum->m_function, at)) {
                const SumDef* s = sums->GetAt(at);
                entry->SetRange(s->m_low, s->m_high);
                entry->SetFormat(s->m_width, s->m_precision);
                // A negative type means that the function makes no sense for the column, such as
                // the sum of texts. The cell is then blank: Long is a mere filler and NoStorage
                // keeps it out of the layout. The offset 0 of the others holds until FigureOffsets
                // places them.
                entry->SetType(type < 0 ? FieldDef::Long : type);
                entry->SetOffset(type < 0 ? FieldDef::NoStorage : 0);
            } else {
                entry->SetType(FieldDef::Long);
                entry->SetOffset(FieldDef::NoStorage);
                entry->SetRange(-DBL_MAX, DBL_MAX);
            }
            sum->m_fields.Append(entry);
        }
    }
}

void GrpTable::BuildSumRows(DefTable*, RgTblAssist* tbl) {
    for (int r = 0; r < tbl->m_sumRows->GetSize(); ++r) {
        SumRow* sum = tbl->m_sumRows->GetAt(r);
        // Only cells with a place are laid out; blank cells stay without one.
        FieldDefPtrs placed(0);
        for (int c = 0; c < sum->m_fields.GetSize(); ++c)
            if (sum->m_fields.GetAt(c)->GetOffset() != FieldDef::NoStorage)
                placed.Add(sum->m_fields.GetAt(c));
        const int size = SqlHelper::FigureOffsets(placed);
        // Each group gets its own record for this summary. As the outer loop follows m_sumRows,
        // the records stand behind the data rows in that same order, which is how later steps find
        // them.
        for (int g = 0; g < tbl->m_rowArrays->GetSize(); ++g)
            tbl->m_rowArrays->GetAt(g)->Add(RowArray::NewRow(size));
    }
}

// Fills the records that BuildSumRows appended. In a group of 7 rows with 2 summaries, rows 0 to 4
// are data, and summaries 0 and 1 go into rows 5 and 6.
void GrpTable::CalcSumNumbers(DefTable* def, RgTblAssist* tbl) {
    const int sums = tbl->m_sumRows->GetSize();
    for (int g = 0; g < tbl->m_rowArrays->GetSize(); ++g) {
        RowArray* group = tbl->m_rowArrays->GetAt(g);
        const int dataRows = group->GetSize() - sums;
        for (int p = 0; p < sums; ++p) {
            const SumRow* sum = tbl->m_sumRows->GetAt(p);
            void* record = group->GetAt(dataRows + p);
            for (int c = 0; c < def->NumCols() && c < sum->m_fields.GetSize(); ++c) {
                const ColDef* column = def->GetColDefs().GetAt(c);
                const FieldDef* cell = sum->m_fields.GetAt(c);
                if (!AsksFor(column, sum->m_function) || cell->GetOffset() == FieldDef::NoStorage)
                    continue;
                const FieldDef* source = column->GetFieldDef();
                // The cell's type, not the column's, picks the CalcSumValue overload: a mean over
                // whole numbers has a Double cell and so is worked out in double.
                if (IsInt(cell->Type())) {
                    int value = FieldDef::MissingLong;
                    CalcSumValue(sum->m_function, source, group, dataRows, value, tbl);
                    cell->Set(record, value);
                } else if (IsReal(cell->Type())) {
                    double value = kMissing;
                    CalcSumValue(sum->m_function, source, group, dataRows, value, tbl);
                    cell->Set(record, value);
                } else if (cell->Type() == FieldDef::Text) {
                    CString value;
                    CalcSumValue(sum->m_function, source, group, dataRows, value, tbl);
                    cell->Set(record, value, 0);
                } else if (IsDateType(cell->Type())) {
                    COleDateTime value; // the null date, valid
                    CalcSumValue(sum->m_function, source, group, dataRows, value, tbl);
                    cell->Set(record, value);
                }
            }
        }
    }
}

void GrpTable::CalcSumValue(SumFunc f, const FieldDef* col, RowArray* rows, int count, int& result,
                            RgTblAssist*) {
    result = FieldDef::MissingLong;
    if (f == SumCount) {
        // Any column counts its values, texts and dates as well as numbers.
        result = 0;
        for (int i = 0; i < count && i < rows->GetSize(); ++i)
            result += col->IsNull(rows->GetAt(i)) ? 0 : 1;
        return;
    }
    if (f != SumMin && f != SumMax && f != SumSum)
        return;
    // Unreadable and missing values are passed over, so 3, missing, 5 gives the sum 8 and the
    // minimum 3. The first value found is taken as it is; with none found the result stays
    // MissingLong, which differs from a sum of 0.
    bool first = true;
    for (int i = 0; i < count && i < rows->GetSize(); ++i) {
        int v = FieldDef::MissingLong;
        if (col->Get(rows->GetAt(i), v) != 0 || v == FieldDef::MissingLong)
            continue;
        if (f == SumSum)
            result = first ? v : result + v;
        else if (first || (f == SumMin ? v < result : v > result))
            result = v;
        first = false;
    }
}

void GrpTable::CalcSumValue(SumFunc f, const FieldDef* col, RowArray* rows, int count, double& result,
                            RgTblAssist*) {
    // RgMath takes a field that is not const, hence the cast. It works out the sum, mean,
    // deviation and % RSD; the two extremes are found below, and any other function leaves
    // kMissing.
    auto* field = const_cast<FieldDef*>(col);
    result = kMissing;
    switch (f) {
    case SumSum: result = RgMath::CalcSum(field, rows, count); return;
    case SumMean: result = RgMath::CalcMean(field, rows, count); return;
    case SumPctRSD: result = RgMath::CalcPctRSD(field, rows, count); return;
    case SumStdDev: result = RgMath::CalcStdDev(field, rows, count); return;
    case SumMin:
    case SumMax: break;
    default: return;
    }
    bool first = true;
    for (int i = 0; i < count && i < rows->GetSize(); ++i) {
        double v = kMissing;
        if (col->Get(rows->GetAt(i), v) != 0 || v == kMissing)
            continue;
        // The flag makes the first value win outright, so the kMissing that `result` starts with
        // is not compared with real values.
        if (first || (f == SumMin ? v < result : v > result))
            result = v;
        first = false;
    }
}

void GrpTable::CalcSumValue(SumFunc f, const FieldDef* col, RowArray* rows, int count, CString& result,
                            RgTblAssist*) {
    result.Empty();
    if (f != SumMin && f != SumMax)
        return;
    // Empty texts are skipped, so an empty result can stand for nothing found yet and no flag is
    // needed. The order is by character code, so capitals come before small letters: of "B" and
    // "a" the minimum is "B".
    CString v;
    for (int i = 0; i < count && i < rows->GetSize(); ++i) {
        v.Empty();
        if (col->Get(rows->GetAt(i), v) != 0 || v.IsEmpty())
            continue;
        const int order = std::strcmp(v, result);
        if (result.IsEmpty() || (f == SumMin ? order < 0 : order > 0))
            result = v;
    }
}

void GrpTable::CalcSumValue(SumFunc f, const FieldDef* col, RowArray* rows, int count, COleDateTime& result,
                            RgTblAssist*) {
    // The result is not cleared here, unlike in the other overloads: for another function, or with
    // no date found, the caller's starting value stands, which is the null date in CalcSumNumbers.
    if (f != SumMin && f != SumMax)
        return;
    bool first = true;
    for (int i = 0; i < count && i < rows->GetSize(); ++i) {
        COleDateTime v;
        if (col->Get(rows->GetAt(i), v) != 0 || col->IsNull(rows->GetAt(i)))
            continue;
        const bool bothValid =
            v.GetStatus() == COleDateTime::valid && result.GetStatus() == COleDateTime::valid;
        if (first || (bothValid && (f == SumMin ? v < result : v > result)))
            result = v;
        first = false;
    }
}

// ---- Faults

void GrpTable::ComputeFaults(DefTable* def, FieldDefPtrs& columns, RgTblAssist* tbl) {
    const FieldDef* result = FindField(columns, FieldIds::ResultFaults);
    const FieldDef* peak = FindField(columns, FieldIds::PeakFaults);
    const int sums = tbl->m_sumRows->GetSize();
    // Counts on across the groups instead of starting again at each: after a first group of 3
    // pivoted rows, the second begins at record 3. This holds while the groups keep the order in
    // which the component faults were recorded.
    int nextCompFault = 0;
    tbl->m_faultArrays->DeleteAll();
    for (int g = 0; g < tbl->m_rowArrays->GetSize(); ++g) {
        // The arrays run parallel to the groups, and their entries to the rows, summaries
        // included. A group gets its array even when there is no fault column to read, so that
        // index `g` still matches when drawing.
        auto* faults = new FaultArray(1);
        tbl->m_faultArrays->Add(faults);
        if (!result && !peak)
            continue;
        RowArray* group = tbl->m_rowArrays->GetAt(g);
        const int dataRows = group->GetSize() - sums;
        for (int r = 0; r < group->GetSize(); ++r) {
            auto* codes = new CDWordArray;
            faults->m_entries.Add(codes);
            const void* row = group->GetAt(r);
            if (r >= dataRows) {
                const SumRow* sum = tbl->m_sumRows->GetAt(r - dataRows);
                for (int c = 0; c < sum->m_fields.GetSize(); ++c) {
                    const FieldDef* cell = sum->m_fields.GetAt(c);
                    if (cell->GetOffset() == FieldDef::NoStorage || cell->IsNull(row))
                        continue;
                    const double low = cell->GetLow(), high = cell->GetHigh();
                    // kMissing stands for no limit on that side. With limits 2.0 and 5.0 a mean of
                    // 5.3 is faulted, and the code stored is the id of the cell's field.
                    const bool hasLow = low != kMissing, hasHigh = high != kMissing;
                    bool faulted = false;
                    if (IsInt(cell->Type())) {
                        int v = 0;
                        cell->Get(row, v);
                        faulted =
                            (hasLow && v < static_cast<int>(low)) || (hasHigh && v > static_cast<int>(high));
                    } else if (IsReal(cell->Type())) {
                        double v = 0.0;
                        cell->Get(row, v);
                        // The negated test is not the same as v < low: a value that is not a
                        // number fails every comparison, so this form faults it wherever a low
                        // limit is set.
                        faulted = (hasLow && !(v >= low)) || (hasHigh && v > high);
                    }
                    if (faulted)
                        codes->Add(cell->GetId());
                }
            } else if (def->m_compSummary) {
                // One component-fault record per pivoted row, in order; none is read past the end.
                if (nextCompFault < tbl->m_csFaults->GetSize()) {
                    if (const CSFault* cs = tbl->m_csFaults->GetAt(nextCompFault))
                        codes->Append(cs->m_codes);
                    ++nextCompFault;
                }
            } else {
                // A row can carry faults from both sources; they are gathered in one list, the
                // result's first.
                if (result)
                    if (const void* bits = result->GetDataPtr(row))
                        Result::CheckFaults(bits, *codes);
                if (peak)
                    if (const void* list = peak->GetDataPtr(row))
                        Peak::CheckFaults(list, *codes);
            }
        }
    }
    // The component codes have been copied into the entries by now, so their records can go.
    tbl->m_csFaults->DeleteAll();
}

// ---- Drawing

void GrpTable::Step(RgAssist* assist, UINT action) {
    if (assist)
        assist->Step(action);
}

FieldDef* GrpTable::FindField(const FieldDefPtrs& list, UINT id) {
    int at = -1;
    return list.FindById(id, at) ? list.GetAt(at) : nullptr;
}

// Draws the groups one below the other. DrawTable takes topLeft by reference and leaves it where
// the next table can follow, and the caller reads the end position from it. A null dc stops the
// loop and is returned.
CDC* GrpTable::DrawRowGroups(RgAssist& assist, CDC* dc, const RowArrays& groups, FaultArrays* faults,
                             SumRows& sums, CPoint& topLeft, CPoint& bottomRight, DefTable& table,
                             const std::function<void(int)>& beforeGroup) {
    CPtrArray rows;
    // A column without a width of its own is as wide as the values of the group drawn need, not as
    // those of the group before it, which would cut longer values off: the widths a group measures
    // go again before the next, and at the end.
    std::vector<long> widths;
    for (int c = 0; c < table.NumCols(); ++c)
        widths.push_back(table.GetColDefs().GetAt(c)->m_width);
    const auto measureAgain = [&] {
        for (int c = 0; c < table.NumCols() && c < static_cast<int>(widths.size()); ++c) {
            ColDef* column = table.GetColDefs().GetAt(c);
            column->m_width = widths[static_cast<size_t>(c)];
            // Clearing the measured size along with the width makes the next drawing measure the
            // column anew.
            column->m_size = CSize(ColDef::NotMeasured, ColDef::NotMeasured);
        }
    };
    for (int g = 0; g < groups.GetSize() && dc; ++g) {
        const RowArray* group = groups.GetAt(g);
        rows.RemoveAll();
        for (int r = 0; r < group->GetSize(); ++r)
            rows.Add(group->GetAt(r));
        FaultArray none(0);
        // The fault list may be null or shorter than the groups; an empty array then stands in,
        // and the group is drawn without faults.
        FaultArray& groupFaults = faults && g < faults->GetSize() ? *faults->GetAt(g) : none;
        if (g > 0) {
            topLeft.y += GroupGap;
            measureAgain();
        }
        // Comes after the widths were put back and before DrawTable, because the callback may
        // change units and decimals, and the widths measured have to fit the new texts.
        if (beforeGroup)
            beforeGroup(g);
        dc = assist.DrawTable(dc, rows, groupFaults, sums, topLeft, bottomRight, table);
    }
    // A single group keeps its measured widths, as no other group has to be fitted after it.
    if (groups.GetSize() > 1)
        measureAgain();
    return dc;
}

CDC* GrpTable::Draw(CDC* dc, DrawDef* def) {
    auto* stored = dynamic_cast<DefTable*>(m_def);
    if (WantsPlaceholder(dc) || !stored || !m_assist)
        return RptGrp::Draw(dc, def);
    ResetIfChanged();
    if (m_rowArrays.GetSize() == 0)
        LoadData(stored);
    DefTable* table = GetTable();
    // The title starts from the stored one at every drawing. The working table outlives the call,
    // and the pivot heading appended below would otherwise pile up with each repaint.
    table->m_title = stored->m_title;
    if (table->m_compSummary && table->m_compSumField) {
        CString name;
        table->m_compSumField->GetName(name, 1);
        CString heading;
        heading.LoadString(16086);
        if (!table->m_title.IsEmpty())
            table->m_title += "\n";
        table->m_title += heading + name;
    }
    const CRect bounds = GetBoundingRect();
    CPoint topLeft = bounds.TopLeft(), bottomRight = bounds.BottomRight();
    // The callback sets the unit and decimals of each group just before it is drawn, as the groups
    // share one set of columns.
    dc = DrawRowGroups(*m_assist, dc, m_rowArrays, &m_faultArrays, m_sumRows, topLeft, bottomRight, *table,
                       [&](int g) { ShowChannelUnit(*table, g); });
    table->m_title = stored->m_title;
    return EndDraw(dc, bounds.bottom, topLeft.y);
}

// The printing frame for a table group, with the loading left to the caller. `load` returns true
// when there is nothing to print, and dc then comes back untouched. It is called after the check
// of `stored`, so it can count on a definition being there.
CDC* GrpTable::PrintTable(RptGrp& group, CDC* dc, DrawDef* def, DrawDef* stored,
                          const std::function<bool()>& load) {
    RgAssist* assist = group.Assist();
    if (!assist || !assist->OkToContinue())
        return dc;
    Step(assist, 16623);
    // The qualified call goes straight to the base version; a plain Print is virtual and would
    // lead back to the group's own override.
    if (!stored)
        return group.RptGrp::Print(dc, def);
    // The reset has to come before `load`, which would otherwise find the rows of the old
    // definition and keep them.
    group.ResetIfChanged();
    if (load())
        return dc;
    // Saved and put back around Draw, so the group's place is the same after the print, whatever
    // the drawing did to it.
    const CPoint origin = group.Origin();
    assist->SetGrpAction(16708);
    dc = group.Draw(dc, def);
    assist->IncGrpBar(1);
    group.Origin(origin);
    return dc;
}

CDC* GrpTable::Print(CDC* dc, DrawDef* def) {
    auto* stored = dynamic_cast<DefTable*>(m_def);
    // Sample rows are meant for the screen alone: when the load ended in a preview, the callback
    // returns true and nothing is printed.
    return PrintTable(*this, dc, def, stored, [&] {
        LoadData(stored);
        return m_preview != 0;
    });
}
