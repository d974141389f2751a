/*
 * Loads results one at a time, walks their peaks and finds the legend row of each, leaving the
 * drawing to derived classes. Print loads a result, moves m_peak over its peaks, has those that
 * IsPeakOk accepts drawn, and resets before the next. A draw with no result loaded searches for
 * the first acceptable peak through BeginDraw. The result, chromatogram, peak index and rows
 * belong together, so ResetData clears them as one.
 */
#include "report/plots/spectra/GrpPeakPlot.h"

#include "platform/framework/fields/FieldIds.h"
#include "platform/framework/types/Missing.h"

#include "platform/datamodel/definitions/plots/DefMatchPlot.h"
#include "platform/datamodel/results/Peak.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/signals/Chrom2D.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/datamodel/storage/Viewer.h"
#include "platform/framework/database/ProjectBase.h"
#include "platform/framework/types/NumberText.h"
#include "report/engine/RgAssist.h"
#include "report/engine/RgMath.h"
#include "report/engine/RptMethod.h"

#include <memory>

namespace {

// Ids given to the key columns that CheckForRequiredCols adds to the query, so that FindById can
// locate them.
constexpr UINT kPeakKeyResult = 1, kPeakKeyPosition = 2;
constexpr UINT kNotOfKind = 16691;

} // namespace

// A copy takes over no loaded data. Its display list owns its fields, so CheckForRequiredCols
// clones them instead of sharing those of the query.
GrpPeakPlot::GrpPeakPlot(const GrpPeakPlot& other) : RptGrp(other) {
    m_display.SetOwnsElements(1);
}

GrpPeakPlot::~GrpPeakPlot() {
    GrpPeakPlot::ResetData();
}

void GrpPeakPlot::ResetData() {
    // An explicit result is the host's; the chromatogram is always fetched here.
    if (!m_assist || m_result != m_assist->m_object)
        delete m_result;
    delete m_chrom;
    m_rows.DeleteAll();
    m_query.DeleteAll();
    // A display list that does not own its fields points at those of m_query, which are already
    // deleted; it may only drop the pointers, or they would be freed twice.
    if (m_display.OwnsElements())
        m_display.DeleteAll();
    else
        m_display.RemoveAll();
    m_chrom = nullptr;
    m_result = nullptr;
    m_peak = -1;
    m_count = -1;
}

Peak* GrpPeakPlot::GetPeak(int k) const {
    if (!m_result || k < 0 || k >= m_result->m_peaks.GetSize())
        return nullptr;
    return m_result->m_peaks.GetAt(k);
}

bool GrpPeakPlot::IsResultOfKind(const CObject* object) const {
    const auto* result = dynamic_cast<const Result*>(object);
    return result && TakesResultType(result->m_type);
}

// The count is cached until ResetData sets it back to -1. An explicit object of the wrong kind
// also returns -1, uncached, so loops over the count do not run. A preview without data counts as
// 1, which lets FindFirstPeak call LoadData once. For an id list, five ids of which two have other
// result types give 3.
int GrpPeakPlot::GetNumObjs() {
    if (!m_assist)
        return 0;
    m_assist->PeekAndPump();
    if (m_count != -1)
        return m_count;
    switch (GetDataType()) {
    case ExplicitObject: return IsResultOfKind(m_assist->m_object) ? (m_count = 1) : -1;
    case NoData: return m_count = 1;
    case IdList: break;
    }
    m_resultIds.RemoveAll();
    if (m_assist->m_dbClass == DbResult) {
        Ids ordered;
        OrderIds(m_assist->m_ids, DbResult, ordered);
        for (int i = 0; i < ordered.GetSize(); ++i)
            if (TakesResultType(Result::GetResultType(ordered[i])))
                m_resultIds.Add(ordered[i]);
    }
    return m_count = m_resultIds.GetSize();
}

void GrpPeakPlot::Failed(UINT id, UINT object) {
    LogFetchFailure(id, object);
}

// If the fetched result is of the wrong kind, m_result stays as it was, so callers test m_result
// before using its peaks.
void GrpPeakPlot::LoadData(int index) {
    m_rows.DeleteAll();
    if (!m_assist)
        return;
    const DataType type = GetDataType();
    if (type == ExplicitObject && IsResultOfKind(m_assist->m_object)) {
        m_result = static_cast<Result*>(m_assist->m_object);
    } else if (type == IdList && index >= 0 && index < m_resultIds.GetSize()) {
        std::unique_ptr<Result> result(Result::FetchPoly(m_resultIds[index]));
        if (!IsResultOfKind(result.get())) {
            Failed(16691, m_resultIds[index]);
            return;
        }
        m_result = result.release();
    } else {
        // Neither a usable explicit result nor a valid index: everything is cleared, and only a
        // preview without data goes on to ResultLoaded.
        ResetData();
        m_count = 1;
        if (type == NoData)
            ResultLoaded(type);
        return;
    }
    // The smart pointer keeps ownership until both the cast and TakesChrom accept the object.
    // Otherwise it frees the object on return, so m_chrom has to be nulled. The result stays
    // loaded even then, which is why drawing code tests m_chrom separately.
    std::unique_ptr<ChromDB> chrom(ChromDB::FetchPoly(m_result->m_chromId));
    m_chrom = dynamic_cast<Chrom2D*>(chrom.get());
    if (m_chrom && TakesChrom(m_chrom)) {
        chrom.release();
    } else {
        m_chrom = nullptr;
        Failed(16675, m_result->m_id);
    }
    // Storage for LegendIds, which may fill it and return a reference to it, so it must outlive
    // the LoadPeakInfo call.
    Ids own;
    if (type == IdList)
        LoadPeakInfo(LegendIds(own));
    ResultLoaded(type);
}

void GrpPeakPlot::LoadPeakInfo(const Ids& ids) {
    auto* def = dynamic_cast<DrawDef2D*>(m_def);
    if (!def || m_assist->m_dbClass != DbResult || def->m_legendFields.GetSize() == 0)
        return;
    CheckForRequiredCols(def, m_query, m_display);
    // No sort order is requested, because FindPeakRow matches rows by key and not by position.
    FieldDefPtrs order(0);
    Viewer::Apply(m_query, DbResult, ids, order, m_rows, 0);
    ShowChannelUnit();
}

void GrpPeakPlot::ShowChannelUnit() {
    int resultCol = 0;
    if (!m_chrom || !m_result || !m_query.FindById(kPeakKeyResult, resultCol))
        return;
    // The query can cover several results; only rows of the loaded one may decide the decimals.
    // This list borrows the rows from m_rows.
    RowArray own(0);
    for (int i = 0; i < m_rows.GetSize(); ++i) {
        int result = 0;
        m_query.GetAt(resultCol)->Get(m_rows.GetAt(i), result);
        if (static_cast<UINT>(result) == m_result->m_id)
            own.Add(m_rows.GetAt(i));
    }
    for (int i = 0; i < m_display.GetSize(); ++i) {
        FieldDef* field = m_display.GetAt(i);
        int at = 0;
        if (!Peak::InSignalUnit(field->GetId()) || !m_query.FindById(field->GetId(), at))
            continue;
        const double largest = RgMath::CalcLargest(m_query.GetAt(at), &own, own.GetSize());
        field->SetUnit(Peak::SignalUnit(field->GetUnit(), m_chrom->m_label));
        field->SetFormat(field->GetWidth(), MagnitudeDecimals(largest, field->GetPrecision()));
    }
}

void GrpPeakPlot::CheckForRequiredCols(DrawDef2D* def, FieldDefPtrs& query, FieldDefPtrs& display) {
    m_assist->PeekAndPump();
    query.DeleteAll();
    if (display.OwnsElements())
        display.DeleteAll();
    else
        display.RemoveAll();
    for (int i = 0; i < def->m_legendFields.GetSize(); ++i)
        query.Add(def->m_legendFields.GetAt(i)->Clone());
    // A display list that does not own its fields shares them with the query, so a unit or format
    // set by ShowChannelUnit then changes both.
    for (int i = 0; i < query.GetSize(); ++i)
        display.Add(display.OwnsElements() ? query.GetAt(i)->Clone() : query.GetAt(i));
    // The keys that match a row to a peak: its result and its number in the result.
    auto key = [&](UINT id, const char* column) {
        auto* field = new FieldDef(0, FieldDef::Long, 10, "peak", column);
        field->SetRange(0, 2147483647.0);
        field->SetId(id);
        query.Add(field);
    };
    // The keys are added after the display list is filled, so they are fetched with each row but
    // do not appear in the legend.
    key(kPeakKeyResult, "result_id");
    key(kPeakKeyPosition, "peak_no");
}

void* GrpPeakPlot::FindPeakRow(int k) {
    const Peak* peak = GetPeak(k);
    int resultCol = 0, positionCol = 0;
    if (!peak || !m_query.FindById(kPeakKeyResult, resultCol) ||
        !m_query.FindById(kPeakKeyPosition, positionCol))
        return nullptr;
    for (int i = 0; i < m_rows.GetSize(); ++i) {
        void* row = m_rows.GetAt(i);
        int result = 0, position = 0;
        m_query.GetAt(resultCol)->Get(row, result);
        m_query.GetAt(positionCol)->Get(row, position);
        // Both keys must match, since peak numbers repeat between results: peak 2 of result 7 is
        // not peak 2 of result 8.
        if (position == peak->m_number && static_cast<UINT>(result) == peak->m_resultId)
            return row;
    }
    return nullptr;
}

// Each field adds its caption, its unit if it has one, and its value. Caption "Area", unit "mAU"
// and value "12" give "Area mAU 12" once the last space is trimmed. An empty value still leaves
// caption and unit.
CString GrpPeakPlot::RowText(int k) {
    CString text;
    const void* row = FindPeakRow(k);
    if (!row)
        return text;
    // An unnamed peak is named by its retention time, unless the line shows that time already.
    bool showsTime = false;
    for (int i = 0; i < m_display.GetSize(); ++i)
        showsTime = showsTime || IsPeakTimeField(*m_display.GetAt(i));
    for (int i = 0; i < m_display.GetSize(); ++i) {
        const FieldDef* field = m_display.GetAt(i);
        CString value, caption;
        field->Get(row, value);
        // GetPeak cannot return null here, because FindPeakRow found a row only after finding the
        // peak.
        if (IsPeakNameField(*field) && !showsTime)
            value = PeakName(value, GetPeak(k)->m_retTime);
        field->GetName(caption, 1);
        text += caption;
        text += field->GetUnit().IsEmpty() ? CString(" ") : " " + field->GetUnit() + " ";
        if (!value.IsEmpty())
            text += value + " ";
    }
    text.TrimRight();
    return text;
}

int GrpPeakPlot::IsPeakOk(int k) {
    if (m_assist)
        m_assist->PeekAndPump();
    const Peak* peak = GetPeak(k);
    const PeakFilterDef* filter = Filter();
    if (!peak || !filter || !m_assist)
        return 0;
    unsigned result = peak->m_resultId;
    if (!m_assist->IsPeakOk(result, peak->m_number))
        return 0;
    // A limit equal to kMissing is not applied, and a peak exactly at the limit passes.
    if (filter->minimum1 != kMissing && peak->m_area < filter->minimum1)
        return 0;
    // The limit is widened to compare; the peak's value is not narrowed.
    if (filter->minimum2 != static_cast<float>(kMissing) &&
        peak->m_height < static_cast<double>(filter->minimum2))
        return 0;
    // Types 1 to 6 map to switches 0 to 5, so type 4 reads typeSwitches[3]; the range test must
    // come first to keep the index in bounds.
    return peak->m_type >= 1 && peak->m_type <= 6 && filter->typeSwitches[peak->m_type - 1];
}

// On success the result stays loaded with m_peak set; if no peak passes, m_result is null and
// m_peak is -1. ResetData clears the count but not m_resultIds, so the saved n and the index
// remain valid through the loop.
void GrpPeakPlot::FindFirstPeak() {
    const int n = GetNumObjs();
    for (int i = 0; i < n; ++i) {
        m_assist->PeekAndPump();
        LoadData(i);
        if (m_result)
            for (int k = 0; k < m_result->m_peaks.GetSize(); ++k)
                if (IsPeakOk(k)) {
                    m_peak = k;
                    return;
                }
        ResetData();
    }
}

CString GrpPeakPlot::PeakAction(int, int, int peak, int peaks) const {
    CString text;
    text.Format(16669, peak + 1, peaks);
    return text;
}

bool GrpPeakPlot::BeginDraw(CDC* dc, DrawDef* def, CDC** out, Options option, Options orOption) {
    if (!BeginPlot(dc, def, option, orOption, out))
        return false;
    GetNumObjs();
    // While Print runs, a result is loaded and m_peak chosen, so the search is skipped. True is
    // returned even if no peak is found, and Draw must cope with a null m_result.
    if (!m_result)
        FindFirstPeak();
    return true;
}

CDC* GrpPeakPlot::Print(CDC* dc, DrawDef* def) {
    if (!m_assist || !m_def || !m_assist->OkToContinue() || GetDataType() == NoData)
        return dc;
    m_assist->Step(16623);
    ResetIfChanged();
    const CPoint saved = m_origin;
    const int n = GetNumObjs();
    LogNotOfKind(m_resultIds, kNotOfKind);
    for (int i = 0; i < n && dc && m_assist->OkToContinue(); ++i) {
        m_assist->SetGrpAction(16621);
        LoadData(i);
        m_assist->IncGrpBar(1);
        m_assist->IncGrpBar(1);
        const int peaks = m_result ? m_result->m_peaks.GetSize() : 0;
        // The loop counter is the member itself, because Draw and the legend code read m_peak to
        // know which peak to show.
        for (m_peak = 0; m_peak < peaks && dc && m_assist->OkToContinue(); ++m_peak) {
            m_assist->SetGrpAction(PeakAction(i, n, m_peak, peaks));
            if (IsPeakOk(m_peak)) {
                // A fresh copy for each plot, so that every one starts from the same saved origin.
                CPoint start = saved;
                dc = DrawAndMove(dc, def, start);
            }
        }
        m_assist->IncGrpBar(1);
        // Frees this result before the next LoadData overwrites the pointers.
        ResetData();
        m_count = n; // the results to report stay as counted
    }
    m_origin = saved;
    return dc;
}
