// SuitRows: what the system-suitability plot groups share about their row query: the
// grouping, rejection and key columns they add, the made-up values of a design preview, and
// the cutting of the rows into groups of injections: one group per channel, or per named
// peak, the peaks of one channel in order of the retention time of their first row.
#pragma once

#include "platform/datamodel/results/PeakReject.h"
#include "platform/datamodel/storage/RowArray.h"
#include "platform/framework/fields/FieldDefs.h"
#include "platform/framework/fields/FieldIds.h"

class ContextFriend;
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
    // The name the peak of `row` is shown by: its name, or when it has none, its retention time.
    static CString PeakName(const FieldDefPtrs& query, const void* row);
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
    void FindGroupByRows(FieldDefPtrs& query, RowArray& rows, RowArrays& groups) const;
    void FindChannelGroups(FieldDefPtrs& query, RowArrays& groups) const;
    void SortPeaksByRT(FieldDefPtrs& query, RowArrays& groups, int first, int end) const;

private:
    RgAssist* m_assist;
    int m_chromLevel;
    int m_peakLevel;
};
