/*
 * Adds to a row query the columns that grouping and rejection need, and cuts the query's rows into
 * groups by channel or by peak name. The Require functions have to run before the grouping, which
 * looks its columns up by id in the same query and skips the steps whose columns it doesn't find.
 * FindGroupByRows then drives the rest: unnamed peaks go out, RptGrp::GroupRows does the cutting,
 * and at peak level FindChannelGroups finds each run of groups of one channel for SortPeaksByRT to
 * put in time order. The two level flags given at construction decide which steps apply.
 */
#include "report/plots/suitability/SuitRows.h"
#include "platform/framework/types/Missing.h"

#include "platform/datamodel/definitions/DrawDef.h"
#include "platform/datamodel/results/Peak.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/signals/ChromDB.h"
#include "platform/framework/fields/ContextFriend.h"
#include "platform/framework/fields/FieldCol.h"
#include "platform/framework/ui/MsgBoard.h"
#include "report/engine/RgAssist.h"
#include "report/engine/RptGrp.h"
#include "report/engine/RptMethod.h"

#include <algorithm>
#include <utility>
#include <vector>

int SuitRows::FieldIndex(const FieldDefPtrs& fields, UINT id) {
    int index = -1;
    return fields.FindById(id, index) ? index : -1;
}

void SuitRows::Require(FieldDefPtrs& query, ContextFriend& list, UINT id, FieldDefPtrs* order,
                       FieldDefPtrs* added) {
    // A column the query already has is reused and not reported in `added`, so that list names
    // just the columns created here.
    if (const int at = FieldIndex(query, id); at >= 0) {
        if (order)
            order->Add(query.GetAt(at));
        return;
    }
    FieldDefs* fields = list.GetCurrent(1);
    FieldDef* field = fields ? fields->GetDef(id) : nullptr;
    // An id unknown to the class's fields adds nothing and gives no error, which is why later code
    // looks the column up again and checks for -1.
    if (!field)
        return;
    auto* column = new FieldCol(field);
    query.Add(column);
    if (added)
        added->Add(column);
    if (order)
        order->Add(column);
}

// The order of the calls matters: the channel goes into `order` ahead of the peak name, so the
// rows sort by channel first, and FindChannelGroups looks for the groups of one channel side by
// side.
void SuitRows::RequireGroupCols(const PeakReject& reject, FieldDefPtrs& query, FieldDefPtrs& order,
                                FieldDefPtrs* added) const {
    if (m_chromLevel)
        Require(query, ChromDB::m_fields, ChannelField, &order, added);
    if (!m_peakLevel)
        return;
    Require(query, Peak::m_fields, PeakNameField, &order, added);
    // Retention time and processing method are fetched without ordering the rows; the time is read
    // later to sort whole groups and to tell a peak from an empty row.
    Require(query, Peak::m_fields, RetTimeField, nullptr, added);
    Require(query, Result::m_fields, ProcMethodField, nullptr, added);
    // A minimum of kMissing sets no limit, so its column is not asked for.
    if (reject.minimum1 != kMissing)
        Require(query, Peak::m_fields, RejectValue1Field, nullptr, added);
    if (reject.minimum2 != kMissing)
        Require(query, Peak::m_fields, RejectValue2Field, nullptr, added);
    // The peak type matters only when at least one type is switched off: flags 1, 0, 1 bring the
    // column in, while 1, 1, 1 could reject nothing by type.
    if (!std::all_of(std::begin(reject.accept), std::end(reject.accept), [](int on) { return on; }))
        Require(query, Peak::m_fields, PeakTypeField, nullptr, added);
}

// Only numeric fields show k, for example 3 as 3 or 3.0; text, enumerations and dates get the same
// kind of value whatever k is, and a field of another type is left untouched.
void SuitRows::SetPreviewValue(const FieldDef* field, void* row, int k) {
    switch (field->Type()) {
    case FieldDef::Short:
    case FieldDef::Long: field->Set(row, k); break;
    case FieldDef::Float:
    case FieldDef::Double: field->Set(row, static_cast<double>(k)); break;
    case FieldDef::Text: field->Set(row, "", 0); break;
    case FieldDef::Enumeration:
        // An enumeration without values leaves the row's field unset, since there is no first
        // entry to take.
        if (const EnumDefs* enums = field->GetEnumDefs(); enums && enums->GetSize() > 0)
            field->Set(row, enums->GetAt(0).m_value);
        break;
    case FieldDef::DateTime: field->Set(row, COleDateTime::GetCurrentTime()); break;
    default: break;
    }
}

void SuitRows::FindGroupByRows(FieldDefPtrs& query, RowArray& rows, RowArrays& groups,
                               const DrawDef* def) const {
    m_assist->Step(16748);
    FieldDef* field = nullptr;
    // The channel is the key unless the peak name replaces it below; with neither level on, or
    // neither column in the query, GroupRows is given a null field.
    if (const int at = FieldIndex(query, ChannelField); m_chromLevel && at >= 0)
        field = query.GetAt(at);
    if (const int at = FieldIndex(query, PeakNameField); m_peakLevel && at >= 0) {
        field = query.GetAt(at);
        const int time = FieldIndex(query, RetTimeField);
        // This has to come before GroupRows, or the unnamed rows would be cut into groups as well.
        if (const int unnamed = LeaveOutUnnamed(*field, time >= 0 ? query.GetAt(time) : nullptr, rows);
            unnamed > 0) {
            const CString method = m_assist->Method() ? m_assist->Method()->m_name : CString();
            m_assist->General(MsgBoard::Warning, 16749, def ? (LPCTSTR)def->m_name : "", (LPCTSTR)method,
                              unnamed);
        }
    }
    RptGrp::GroupRows(field, rows, groups);
    if (m_peakLevel)
        FindChannelGroups(query, groups);
}

// Compacts the array in place and keeps the order of the rows. With the names A, empty, B, the
// rows A and B end up in slots 0 and 1, and RemoveAt(2, 1) cuts off the last slot.
int SuitRows::LeaveOutUnnamed(const FieldDef& name, const FieldDef* time, RowArray& rows) {
    int kept = 0, peaks = 0;
    for (int i = 0; i < rows.GetSize(); ++i) {
        void* row = rows.GetAt(i);
        CString text;
        name.Get(row, text);
        if (!text.IsEmpty()) {
            // `kept` never passes i, so a slot is overwritten only after its row has been read.
            rows.SetAt(kept++, row);
            continue;
        }
        // The time starts as missing, so a row counts as a peak only when the time column exists
        // and gives a value.
        double at = kMissing;
        if (time)
            time->Get(row, at);
        peaks += at != kMissing;
        // The slots cut off at the end still point to rows that moved down or were freed here, so
        // they must be dropped without freeing them again.
        if (rows.OwnsElements())
            RowArray::DeleteRow(row);
    }
    rows.RemoveAt(kept, rows.GetSize() - kept);
    return peaks;
}

// Walks the groups once and sorts each stretch of equal channel text. Channels A, A, B give the
// ranges [0, 2) and [2, 3), the second too short to need sorting.
void SuitRows::FindChannelGroups(FieldDefPtrs& query, RowArrays& groups) const {
    const int channel = FieldIndex(query, ChannelField);
    if (!m_chromLevel || !m_peakLevel || channel < 0 || FieldIndex(query, RetTimeField) < 0 ||
        groups.GetSize() == 0)
        return;
    // The first row speaks for its whole group; an empty group gives an empty text.
    auto text = [&](RowArray* group) {
        CString t;
        if (group->GetSize() > 0)
            query.GetAt(channel)->Get(group->GetAt(0), t);
        return t;
    };
    int start = 0;
    CString current = text(groups.GetAt(0));
    for (int i = 1; i < groups.GetSize(); ++i) {
        m_assist->PeekAndPump();
        RowArray* group = groups.GetAt(i);
        // An empty group has no channel to compare, so it stays in the run it follows instead of
        // ending it.
        if (group->GetSize() == 0)
            continue;
        const CString t = text(group);
        if (t != current) {
            SortPeaksByRT(query, groups, start, i);
            start = i;
            current = t;
        }
    }
    // No change of channel follows the last run, so the loop never sorts it.
    SortPeaksByRT(query, groups, start, groups.GetSize());
}

// Sorts the groups from `first` up to but not including `end`; a range of fewer than two is left
// as it is.
void SuitRows::SortPeaksByRT(FieldDefPtrs& query, RowArrays& groups, int first, int end) const {
    const int at = FieldIndex(query, RetTimeField);
    if (at < 0 || end - first < 2)
        return;
    m_assist->PeekAndPump();
    const FieldDef* time = query.GetAt(at);
    auto key = [&](RowArray* group) {
        double t = kMissing;
        if (group->GetSize() > 0)
            time->Get(group->GetAt(0), t);
        return t;
    };
    // The times are read once into pairs, so the comparison needn't go back to the rows through
    // the field each time.
    std::vector<std::pair<double, CObject*>> run;
    for (int i = first; i < end; ++i)
        run.emplace_back(key(groups.GetAt(i)), groups.MObArray::GetAt(i));
    // An empty group has no time and keeps its place among the others.
    std::stable_sort(run.begin(), run.end(), [&](const auto& a, const auto& b) {
        const bool emptyA = static_cast<RowArray*>(a.second)->GetSize() == 0;
        const bool emptyB = static_cast<RowArray*>(b.second)->GetSize() == 0;
        return !emptyA && !emptyB && a.first < b.first;
    });
    // The range gets back the same pointers in a new order. For first = 4 and times 5.2, 1.1, 3.0,
    // slot 4 receives the group of 1.1.
    for (int i = first; i < end; ++i)
        groups.SetAt(i, run[static_cast<size_t>(i - first)].second);
}
