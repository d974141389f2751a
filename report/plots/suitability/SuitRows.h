// SuitRows: what the system-suitability plot groups share about their row query: the
// grouping, rejection and key columns they add, the made-up values of a design preview, and
// the cutting of the rows into groups of injections: one group per channel, or per named
// peak, the peaks of one channel in order of the retention time of their first row. A group
// of injections is one peak, and only its name tells a peak across runs: peaks without a name
// are in no group.
#pragma once

#include "platform/datamodel/results/PeakReject.h"
#include "platform/datamodel/storage/RowArray.h"
#include "platform/framework/fields/FieldDefs.h"
#include "platform/framework/fields/FieldIds.h"

class ContextFriend;
class DrawDef;
class RgAssist;

class SuitRows {
public:
    // Field ids of the rows' grouping and rejection columns.
    enum : UINT {
        ChannelField = FieldIds::Channel,
        PeakNameField = FieldIds::PeakName,
        RetTimeField = FieldIds::PeakRetTime,
        ProcMethodField = FieldIds::ProcMethod,
        RejectValue1Field = FieldIds::PeakArea,
        RejectValue2Field = FieldIds::PeakHeight,
        PeakTypeField = FieldIds::PeakType
    };

    SuitRows(RgAssist* assist, int chromLevel, int peakLevel)
        : m_assist(assist), m_chromLevel(chromLevel), m_peakLevel(peakLevel) {}

    // The index of the column with that id, or -1.
    static int FieldIndex(const FieldDefPtrs& fields, UINT id);
    // Adds column `id` of the class's field list to `query` when it lacks it, also to `added`
    // when given; with `order` the rows are ordered by the column, added or found.
    static void Require(FieldDefPtrs& query, ContextFriend& list, UINT id, FieldDefPtrs* order,
                        FieldDefPtrs* added = nullptr);
    // The grouping columns of the levels and, at peak level, the columns the rejection tests.
    void RequireGroupCols(const PeakReject& reject, FieldDefPtrs& query, FieldDefPtrs& order,
                          FieldDefPtrs* added = nullptr) const;
    // The made-up value k of a design preview, by the field's type.
    static void SetPreviewValue(const FieldDef* field, void* row, int k);

    // Cuts `rows` into `groups`, which do not own the rows (action 16748, one progress step).
    // Grouped per peak, the rows of peaks without a name are taken out of `rows` (freed when it
    // owns them), and the report's log says how many `def` left out.
    void FindGroupByRows(FieldDefPtrs& query, RowArray& rows, RowArrays& groups, const DrawDef* def) const;
    void FindChannelGroups(FieldDefPtrs& query, RowArrays& groups) const;
    void SortPeaksByRT(FieldDefPtrs& query, RowArrays& groups, int first, int end) const;

private:
    // Takes the rows whose `name` is empty out of `rows`; returns how many of them were peaks,
    // which always have a retention `time` (a row without one holds no peak at all).
    static int LeaveOutUnnamed(const FieldDef& name, const FieldDef* time, RowArray& rows);

    RgAssist* m_assist;
    int m_chromLevel;
    int m_peakLevel;
};
