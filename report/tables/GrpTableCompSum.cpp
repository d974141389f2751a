// The component summary of the table group: the peak rows of each result become one row
// with one column per component (peak name), each cell holding the component's value.
#include "platform/framework/types/Missing.h"
#include "report/tables/GrpTable.h"

#include "platform/datamodel/results/Peak.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/framework/fields/FieldCol.h"
#include "platform/framework/fields/FieldIds.h"
#include "report/engine/RgAssist.h"
#include "report/engine/RptMethod.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <utility>

namespace {

// Ids of the pivot's component columns: ComputeCompSumaries adds a column's index to the first id,
// so the column at index 3 gets 0x5003.
constexpr UINT kFirstComp = 0x5000, kLastComp = 0x5FFF;

bool IsComp(UINT id) {
    return id >= kFirstComp && id <= kLastComp;
}

FieldDef* Lookup(const FieldDefs& list, UINT id) {
    return list.GetDef(id);
}

unsigned ReadId(const FieldDef* field, const void* row) {
    int id = 0;
    field->Get(row, id);
    return static_cast<unsigned>(id);
}

} // namespace

// The target's type, not the source's, picks the type in which the value travels. Without a target
// field or record nothing is written.
void GrpTable::CopyValue(const FieldDef* source, const void* from, const FieldDef* target, void* to) {
    if (!target || !to)
        return;
    if (!source || !from) {
        target->SetNull(to);
        return;
    }
    switch (target->Type()) {
    case FieldDef::Short:
    case FieldDef::Long:
    case FieldDef::Enumeration:
    case FieldDef::Boolean: {
        // Starts as the missing value, so a read that writes nothing cannot pass on a stray
        // number.
        int v = FieldDef::MissingLong;
        source->Get(from, v);
        target->Set(to, v);
        break;
    }
    case FieldDef::Float:
    case FieldDef::Double: {
        double v = kMissing;
        source->Get(from, v);
        target->Set(to, v);
        break;
    }
    case FieldDef::Text:
    case FieldDef::String: {
        CString v;
        source->Get(from, v);
        target->Set(to, v, 0);
        break;
    }
    case FieldDef::DateTime:
    case FieldDef::Date: {
        COleDateTime v;
        source->Get(from, v);
        target->Set(to, v);
        break;
    }
    default: target->SetNull(to); break;
    }
}

// Tells whether the name is present, as 1 or 0, and not where. The comparison is case-sensitive,
// and an empty name can be found like another.
int CSCols::Find(char const* name) const {
    for (int i = 0; i < GetSize(); ++i)
        if (std::strcmp(GetAt(i)->m_name, name) == 0)
            return 1;
    return 0;
}

int CSRows::Find(unsigned id) const {
    for (int i = 0; i < GetSize(); ++i)
        if (GetAt(i)->m_id == id)
            return 1;
    return 0;
}

// Leaves `index` untouched when the id is not found, so the caller must test the return value
// first. Null entries are skipped.
int CSFaults::Find(unsigned id, int& index) const {
    for (int i = 0; i < GetSize(); ++i)
        if (GetAt(i) && GetAt(i)->m_id == id) {
            index = i;
            return 1;
        }
    return 0;
}

void GrpTable::RemovePeakFields(DefTable* def, FieldDefPtrs& peakFields) {
    bool removed = false;
    ColDefs& cols = def->GetColDefs();
    // Runs backwards, because a deletion shifts only the columns behind it, which have been
    // visited already.
    for (int c = cols.GetSize() - 1; c >= 0; --c) {
        if (HasField(peakFields, cols.GetAt(c)->GetFieldId())) {
            cols.DeleteAt(c);
            removed = true;
        }
    }
    if (removed)
        cols.Renumber(0);
}

// Rebuilds `query` from the definition's columns, in column order, and then appends the fields
// that the pivot reads but no column shows. With the component summary off, the columns' own
// fields are all that it holds.
void GrpTable::CheckForCompSumCols(DefTable* def, FieldDefPtrs& query, FieldDefPtrs& added) {
    const bool on = def->m_compSummary && def->m_compSumField;
    FieldDefs* peakFields = Peak::m_fields.GetCurrent();
    if (on && peakFields) {
        FieldDefPtrs peak(0);
        for (int i = 0; i < peakFields->GetSize(); ++i)
            peak.Add(peakFields->GetAt(i));
        // A peak column has no single value in a row that stands for a whole result. The columns
        // must go before the query is built from them below.
        RemovePeakFields(def, peak);
    }
    query.RemoveAll();
    for (int c = 0; c < def->NumCols(); ++c) {
        const ColDef* col = def->GetColDefs().GetAt(c);
        // Component columns are filled by the pivot from the summarised field, so they are not
        // queried themselves.
        if (!DefTable::IsCompSumCol(col->GetFieldId()))
            query.Add(const_cast<FieldDef*>(col->GetFieldDef()));
    }
    if (!on)
        return;
    // If the summarised field had a column of its own, the removal above took it out, and it
    // returns here as a query field only. The clone goes on the list of added fields, apart from
    // the definition's own field.
    if (!HasField(query, def->m_compSumField->GetId()))
        AddField(query, added, def->m_compSumField->Clone());
    // ComputeCompSumaries names the component columns by the peak name and orders them by the
    // retention time. The result id, added below, tells which peaks share a row.
    for (UINT id : {FieldIds::PeakName, FieldIds::PeakRetTime}) {
        const FieldDef* field = peakFields ? peakFields->GetDef(id) : nullptr;
        if (field && !HasField(query, id))
            AddField(query, added, new FieldCol(field));
    }
    FieldDefs* resultFields = Result::m_fields.GetCurrent();
    const FieldDef* resultId = resultFields ? resultFields->GetDef(FieldIds::ResultId) : nullptr;
    if (resultId && !HasField(query, FieldIds::ResultId))
        AddField(query, added, new FieldCol(resultId));
}

// Matches by caption, where ComputeCompSumaries stores the component's name, and only among ids of
// the component range. `index` is -1 when there is no match.
int GrpTable::FindCompSumCol(const DefTable& def, char const* name, int& index) {
    for (int c = 0; c < def.NumCols(); ++c) {
        const ColDef* col = def.GetColDefs().GetAt(c);
        if (IsComp(col->GetFieldId()) && std::strcmp(col->GetFieldDef()->GetCaption(), name) == 0) {
            index = c;
            return 1;
        }
    }
    index = -1;
    return 0;
}

// Fills the last positions from right to left with the columns of `cols`, swapping each with
// whatever stands there. With columns R, B, A, C and the order A, B, C: C is already in place, B
// swaps with A, and the result is R, A, B, C. Columns are matched by field pointer, so m_column
// must be set beforehand.
void GrpTable::SortColumns(DefTable* def, CSCols& cols) {
    ColDefs& defs = def->GetColDefs();
    int target = defs.GetSize() - 1;
    bool moved = false;
    for (int j = cols.GetSize() - 1; j >= 0 && target >= 0; --j, --target) {
        for (int c = 0; c < defs.GetSize(); ++c) {
            if (defs.GetAt(c)->GetFieldDef() != cols.GetAt(j)->m_column || c == target)
                continue;
            CObject* a = defs.GetAt(c);
            defs.SetAt(c, defs.GetAt(target));
            defs.SetAt(target, a);
            moved = true;
            break;
        }
    }
    if (moved)
        defs.Renumber(0);
}

void* GrpTable::FindRow(FieldDef const* idField, FieldDef const* nameField, unsigned id, char const* name,
                        RowArray& rows) {
    CString text;
    for (int i = 0; i < rows.GetSize(); ++i) {
        void* row = rows.GetAt(i);
        if (ReadId(idField, row) != id)
            continue;
        text.Empty();
        nameField->Get(row, text);
        if (std::strcmp(text, name) == 0)
            return row;
    }
    return nullptr;
}

// Replaces the fetched peak rows by one row per result, in place, and fits the definition's
// columns to the components found. For result 7 with peaks A at 1.2, B at 2.5 and A at 3.0 it
// makes one row with columns A and B, where A holds the value of the peak at 1.2. If the summary
// is off or a needed field is absent, rows and columns stay as they were.
void GrpTable::ComputeCompSumaries(DefTable* def, FieldDefPtrs& query, RowArray& rows) {
    if (m_assist) {
        CString text;
        // Stepped before the early return, so the progress advances even when there is nothing to
        // pivot.
        m_assist->Step(16710);
    }
    if (!def->m_compSummary || !def->m_compSumField)
        return;
    // The fetched rows' layout, kept apart from the columns that the new layout moves.
    FieldDefs source;
    for (int i = 0; i < query.GetSize(); ++i)
        source.Append(query.GetAt(i)->Clone());
    const FieldDef* name = Lookup(source, FieldIds::PeakName);
    const FieldDef* resultId = Lookup(source, FieldIds::ResultId);
    const FieldDef* retTime = Lookup(source, FieldIds::PeakRetTime);
    const FieldDef* resultFaults = Lookup(source, FieldIds::ResultFaults);
    const FieldDef* peakFaults = Lookup(source, FieldIds::PeakFaults);
    if (!name || !resultId || !retTime || !resultFaults || !peakFaults) {
        if (m_assist)
            m_assist->General(MsgBoard::Error, 16712, (LPCTSTR)def->m_name,
                              m_assist->Method() ? (LPCTSTR)m_assist->Method()->m_name : "");
        return;
    }
    const UINT valueId = def->m_compSumField->GetId();
    // May be null; every component cell is then set to null below.
    const FieldDef* value = Lookup(source, valueId);

    // Components and results in order of first appearance; the first row of each
    // (result, component) pair, found once rather than by a search per cell.
    CSCols comps(1);
    CSRows results(1);
    std::map<std::pair<unsigned, std::string>, void*> firstRow;
    CString text;
    for (int i = 0; i < rows.GetSize(); ++i) {
        void* row = rows.GetAt(i);
        text.Empty();
        name->Get(row, text);
        const unsigned id = ReadId(resultId, row);
        // The sort key is the retention time in the first row with this name, whichever result it
        // belongs to; later rows do not change it.
        if (!comps.Find(text)) {
            double key = 0.0;
            retTime->Get(row, key);
            comps.Add(new CSCol(text, nullptr, key));
        }
        if (!results.Find(id))
            results.Add(new CSRow(id, row));
        // emplace keeps an existing entry, so a second peak of the same name in one result is
        // ignored.
        firstRow.emplace(std::make_pair(id, std::string(static_cast<LPCTSTR>(text))), row);
    }

    // Columns: reuse the definition's by name, add the missing, drop the stale.
    ColDefs& cols = def->GetColDefs();
    bool changed = false;
    for (int j = 0; j < comps.GetSize(); ++j) {
        CSCol* comp = comps.GetAt(j);
        int at = -1;
        if (FindCompSumCol(*def, comp->m_name, at)) {
            comp->m_column = cols.GetAt(at)->GetFieldDef();
            continue;
        }
        std::unique_ptr<FieldDef> field(def->m_compSumField->Clone());
        field->SetCaption(comp->m_name);
        // A provisional id inside the component range, so that the checks below recognise the
        // column; the final id follows once the set of columns is settled.
        field->SetId(kFirstComp + 1);
        // No stored width: the column is as wide as its content.
        auto* col = new ColDef(field.get(), 1, 0, 0, -1);
        cols.Add(col);
        // Taken from the column and not from `field`, which is freed at the end of this pass.
        // Being a pointer and not an index, it also survives the deletions and swaps below.
        comp->m_column = col->GetFieldDef();
        changed = true;
    }
    for (int c = cols.GetSize() - 1; c >= 0; --c) {
        const ColDef* col = cols.GetAt(c);
        // By the caption itself: an unnamed component's empty name is its name.
        if (DefTable::IsCompSumCol(col->GetFieldId()) && !comps.Find(col->GetFieldDef()->GetCaption())) {
            cols.DeleteAt(c);
            changed = true;
        }
    }
    if (changed)
        cols.Renumber(0);
    int firstComp = -1;
    for (int c = 0; c < cols.GetSize(); ++c) {
        ColDef* col = cols.GetAt(c);
        if (!IsComp(col->GetFieldId()))
            continue;
        // The index makes the ids distinct, which the fault codes rely on to name a cell. They are
        // given before the sort and not renewed here afterwards, so an id need not match the
        // column's final position.
        const_cast<FieldDef*>(col->GetFieldDef())->SetId(kFirstComp + static_cast<UINT>(c));
        if (firstComp < 0)
            firstComp = c;
    }
    // Components left to right by the retention time of their first peak.
    std::stable_sort(comps.GetData(), comps.GetData() + comps.GetSize(), [](CObject* a, CObject* b) {
        return static_cast<CSCol*>(a)->m_key < static_cast<CSCol*>(b)->m_key;
    });
    SortColumns(def, comps);
    // The columns before the components name the result: a table split across pages repeats them.
    int keys = 0;
    while (keys < cols.GetSize() && !IsComp(cols.GetAt(keys)->GetFieldId()))
        ++keys;
    if (keys < cols.GetSize())
        def->m_frozenCols = std::max(def->m_frozenCols, keys);
    FieldDefPtrs layout(0);
    for (int c = 0; c < cols.GetSize(); ++c)
        layout.Add(const_cast<FieldDef*>(cols.GetAt(c)->GetFieldDef()));
    // The records are allocated with this size, so the set of columns must be final by now. The
    // fetched rows are still read through `source`.
    const int size = SqlHelper::FigureOffsets(layout);

    m_csFaults.DeleteAll();
    RowArray pivoted(0);
    for (int i = 0; i < results.GetSize(); ++i) {
        const CSRow* result = results.GetAt(i);
        // Each result gets an entry, even without faults, in the order of the output rows.
        auto* fault = new CSFault(result->m_id);
        m_csFaults.Add(fault);
        void* record = RowArray::NewRow(size);
        pivoted.Add(record);
        if (const void* bits = resultFaults->GetDataPtr(result->m_row))
            Result::CheckFaults(bits, fault->m_codes);
        for (int c = 0; c < cols.GetSize(); ++c) {
            const FieldDef* target = cols.GetAt(c)->GetFieldDef();
            // Result columns take their value from the result's first fetched row; a column that
            // the query lacked becomes null.
            if (!IsComp(target->GetId()))
                CopyValue(Lookup(source, target->GetId()), result->m_row, target, record);
        }
        for (int j = 0; j < comps.GetSize(); ++j) {
            const CSCol* comp = comps.GetAt(j);
            const auto found = firstRow.find({result->m_id, std::string(static_cast<LPCTSTR>(comp->m_name))});
            const void* peakRow = found == firstRow.end() ? nullptr : found->second;
            // This result has no peak of this component, so the cell is null and not zero.
            if (!peakRow || !value || !comp->m_column) {
                if (comp->m_column)
                    comp->m_column->SetNull(record);
                continue;
            }
            if (const void* list = peakFaults->GetDataPtr(peakRow)) {
                CDWordArray codes;
                Peak::CheckFaults(list, codes);
                // Only a fault of the summarised field marks the cell. It is noted under the
                // component column's id, since the field's own id would not tell the components
                // apart.
                for (int k = 0; k < codes.GetSize(); ++k)
                    if (codes[k] == valueId)
                        fault->m_codes.Add(comp->m_column->GetId());
            }
            CopyValue(value, peakRow, comp->m_column, record);
        }
    }
    // The fetched rows can go only now: `results` and `firstRow` point into them throughout the
    // loop above.
    rows.DeleteAll();
    for (int i = 0; i < pivoted.GetSize(); ++i)
        rows.Add(pivoted.GetAt(i));
    // The records have passed to `rows`, so they are let go here without being deleted.
    pivoted.RemoveAll();
}
