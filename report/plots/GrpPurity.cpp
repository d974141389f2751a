/*
 * Draws one group rectangle for each accepted peak of photodiode-array results. GetNumObjs lists
 * the usable result ids, LoadData fetches one result with its chromatogram and legend rows, and
 * ResetData frees them again. Print walks results and peaks and keeps its position in m_result and
 * m_peak, which the drawing methods read; when no result is loaded, Draw looks for the first
 * accepted peak itself. LoadData overwrites the data pointers without freeing what they held, so
 * ResetData has to run between two loads.
 */
#include "report/plots/GrpPurity.h"

#include "graphics/PurityDrawable.h"
#include "platform/datamodel/Chrom2D.h"
#include "platform/datamodel/DefMatchPlot.h"
#include "platform/datamodel/Peak.h"
#include "platform/datamodel/Result.h"
#include "platform/datamodel/SqlHelper.h"
#include "platform/datamodel/Viewer.h"
#include "platform/framework/ProjectBase.h"
#include "platform/mfc/CArchive.h"
#include "report/RgAssist.h"
#include "report/RptMethod.h"
#include "report/RptRecords.h"

IMPLEMENT_SERIAL(GrpPurity, RptGrp, 1)

namespace {

// Ids given to the two key columns in CheckForRequiredCols, by which FindPeakRow finds them again
// behind any number of legend fields.
constexpr UINT kKeyResult = 1, kKeyPosition = 2;
constexpr int kMaxPasses = 4;

bool IsPdaResult(const CObject* object) {
    // A null object gives a null cast and so false, which spares the callers a test of their own.
    const auto* result = dynamic_cast<const Result*>(object);
    return result && result->m_type == Result::TypePDA;
}

} // namespace

GrpPurity::GrpPurity(DrawDef* def) : RptGrp(def) {}

GrpPurity::GrpPurity(const GrpPurity& other) : RptGrp(other) {
    // The copy's display list holds clones and deletes them itself, whereas by default the list
    // only shares the fields of m_query.
    m_display.SetOwnsElements(1);
    ResetData();
}

GrpPurity::~GrpPurity() {
    ResetData();
}

GrpPurity& GrpPurity::operator=(const GrpPurity& other) {
    if (this != &other) {
        RptGrp::operator=(other);
        ResetData();
    }
    return *this;
}

RptGrp& GrpPurity::operator=(const RptGrp& other) {
    // A group of another class is ignored and leaves this one unchanged.
    if (this != &other)
        if (const auto* same = dynamic_cast<const GrpPurity*>(&other))
            *this = *same;
    return *this;
}

void GrpPurity::Serialize(CArchive& ar) {
    RptGrp::Serialize(ar);
    ar.SerializeClass(RUNTIME_CLASS(GrpPurity));
}

// Returns to the unloaded state. m_resultIds is kept, so a loop over result indexes can go on
// after a reset, but m_count falls back to -1 and has to be read before such a loop starts.
void GrpPurity::ResetData() {
    // An explicit result is the host's; the chromatogram is always fetched here.
    if (!m_assist || m_result != m_assist->m_object)
        delete m_result;
    delete m_chrom;
    m_rows.DeleteAll();
    m_query.DeleteAll();
    // Shared fields have just been deleted with m_query, so their pointers are only dropped here;
    // deleting them would free them twice.
    if (m_display.OwnsElements())
        m_display.DeleteAll();
    else
        m_display.RemoveAll();
    m_chrom = nullptr;
    m_result = nullptr;
    m_peak = -1;
    m_count = -1;
}

// Null without a result, for an index out of range such as the initial -1, and for a peak of
// another class.
PeakPDA* GrpPurity::GetPeak(int k) const {
    if (!m_result || k < 0 || k >= m_result->m_peaks.GetSize())
        return nullptr;
    return dynamic_cast<PeakPDA*>(m_result->m_peaks.GetAt(k));
}

// Caches the count in m_count, where -1 means not counted yet. An explicit object that is no
// photodiode-array result gives -1 uncached, and loops up to that count do nothing.
int GrpPurity::GetNumObjs() {
    if (!m_assist)
        return 0;
    m_assist->PeekAndPump();
    if (m_count != -1)
        return m_count;
    switch (GetDataType()) {
    case ExplicitObject: return IsPdaResult(m_assist->m_object) ? (m_count = 1) : -1;
    case NoData: return m_count = 1;
    case IdList: break;
    }
    m_resultIds.RemoveAll();
    if (m_assist->m_dbClass == DbResult) {
        Ids ordered;
        OrderIds(m_assist->m_ids, DbResult, ordered);
        // Results of other types are left out, so the index passed to LoadData counts
        // photodiode-array results only: for ordered ids 7, 8 and 9 with 8 of another type, index
        // 1 is 9.
        for (int i = 0; i < ordered.GetSize(); ++i)
            if (Result::GetResultType(ordered[i]) == Result::TypePDA)
                m_resultIds.Add(ordered[i]);
    }
    return m_count = m_resultIds.GetSize();
}

void GrpPurity::Failed(UINT id, UINT object) {
    m_assist->General(MsgBoard::Error, id, object);
    m_assist->General(MsgBoard::Error, 16112, m_def ? (LPCTSTR)m_def->m_name : "",
                      m_assist->Method() ? (LPCTSTR)m_assist->Method()->m_name : "");
}

void GrpPurity::LoadData(int index) {
    m_rows.DeleteAll();
    if (!m_assist)
        return;
    const DataType type = GetDataType();
    if (type == ExplicitObject && IsPdaResult(m_assist->m_object)) {
        m_result = static_cast<Result*>(m_assist->m_object);
    } else if (type == IdList && index >= 0 && index < m_resultIds.GetSize()) {
        // Held by a smart pointer until the type is confirmed, so that a result of another type is
        // freed on the early return.
        std::unique_ptr<Result> result(Result::FetchPoly(m_resultIds[index]));
        if (!IsPdaResult(result.get())) {
            Failed(16691, m_resultIds[index]);
            return;
        }
        m_result = result.release();
    } else {
        ResetData();
        m_count = 1;
        return;
    }
    // A chromatogram that is missing or of another class is reported but does not end the load:
    // the result stays, and DrawPass then skips DisplayPeak.
    std::unique_ptr<ChromDB> chrom(ChromDB::FetchPoly(m_result->m_chromId));
    m_chrom = dynamic_cast<Chrom2D*>(chrom.get());
    if (m_chrom)
        chrom.release();
    else
        Failed(16675, m_result->m_id);
    LoadPeakInfo();
}

// The query gets the whole id list and not just the loaded result, which is why FindPeakRow must
// match both result and peak number. Without legend fields nothing is queried, and the legend
// falls back to the peak's name.
void GrpPurity::LoadPeakInfo() {
    auto* def = dynamic_cast<DefPurity*>(m_def);
    if (!def || m_assist->m_dbClass != DbResult || def->m_legendFields.GetSize() == 0)
        return;
    CheckForRequiredCols(def, m_query, m_display);
    FieldDefPtrs order(0);
    Viewer::Apply(m_query, DbResult, m_assist->m_ids, order, m_rows, 0);
}

// Rebuilds both lists from the definition's legend fields. The display list is filled before the
// keys join the query, so the keys are fetched but do not appear in the legend.
void GrpPurity::CheckForRequiredCols(DefPurity* def, FieldDefPtrs& query, FieldDefPtrs& display) {
    m_assist->PeekAndPump();
    query.DeleteAll();
    if (display.OwnsElements())
        display.DeleteAll();
    else
        display.RemoveAll();
    for (int i = 0; i < def->m_legendFields.GetSize(); ++i)
        query.Add(def->m_legendFields.GetAt(i)->Clone());
    for (int i = 0; i < query.GetSize(); ++i)
        display.Add(display.OwnsElements() ? query.GetAt(i)->Clone() : query.GetAt(i));
    // The keys that match a row to a peak: its result and its number in the result.
    auto key = [&](UINT id, const char* column) {
        auto* field = new FieldDef(0, FieldDef::Long, 10, "peak", column);
        // The upper bound is the largest signed 32-bit integer, in line with the int that
        // FindPeakRow reads.
        field->SetRange(0, 2147483647.0);
        field->SetId(id);
        query.Add(field);
    };
    key(kKeyResult, "result_id");
    key(kKeyPosition, "peak_no");
}

void* GrpPurity::FindPeakRow(int k) {
    const Peak* peak = GetPeak(k);
    int resultCol = 0, positionCol = 0;
    // The keys are absent until CheckForRequiredCols has built the query, and then no row can be
    // matched.
    if (!peak || !m_query.FindById(kKeyResult, resultCol) || !m_query.FindById(kKeyPosition, positionCol))
        return nullptr;
    for (int i = 0; i < m_rows.GetSize(); ++i) {
        void* row = m_rows.GetAt(i);
        int result = 0, position = 0;
        m_query.GetAt(resultCol)->Get(row, result);
        m_query.GetAt(positionCol)->Get(row, position);
        if (position == peak->m_number && static_cast<UINT>(result) == peak->m_resultId)
            return row;
    }
    return nullptr;
}

// Applies the assist's filter, then the two minimums, then the type switches. A minimum of -50000
// is not applied, and a peak exactly at a minimum passes.
int GrpPurity::IsPeakOk(DefPurity* def, int k) {
    const Peak* peak = GetPeak(k);
    if (!peak)
        return 0;
    unsigned result = peak->m_resultId;
    if (!m_assist->IsPeakOk(result, peak->m_number))
        return 0;
    if (def->m_minimum1 != -50000.0 && peak->m_area < def->m_minimum1)
        return 0;
    if (def->m_minimum2 != -50000.0f && peak->m_height < static_cast<double>(def->m_minimum2))
        return 0;
    // Types 1 to 6 use switches 0 to 5. The range test comes first, so that type 0 or 7 is refused
    // before it can index outside them.
    return peak->m_type >= 1 && peak->m_type <= 6 && def->m_typeSwitches[peak->m_type - 1];
}

// On success the result stays loaded and m_peak points at the peak; a result without an accepted
// peak is freed before the next is fetched.
void GrpPurity::FindFirstPeak(DefPurity* def) {
    const int n = GetNumObjs();
    for (int i = 0; i < n; ++i) {
        m_assist->PeekAndPump();
        LoadData(i);
        if (m_result)
            for (int k = 0; k < m_result->m_peaks.GetSize(); ++k)
                if (IsPeakOk(def, k)) {
                    m_peak = k;
                    return;
                }
        ResetData();
    }
}

// Neighbours share the middle edge, so an odd width loses nothing: 0 to 101 splits at 50 into 50
// and 51. The order is that of the passes: of three plots, side 0 puts passes 0 and 1 along the
// top and 2 across the bottom, while side 1 puts 0 and 1 up the left half and 2 on the right.
std::vector<CRect> GrpPurity::PassRects(const CRect& r, int n, int side) {
    const int midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
    const CRect left(r.left, r.top, midX, r.bottom), right(midX, r.top, r.right, r.bottom);
    const CRect top(r.left, r.top, r.right, midY), bottom(r.left, midY, r.right, r.bottom);
    const CRect tl(r.left, r.top, midX, midY), tr(midX, r.top, r.right, midY);
    const CRect bl(r.left, midY, midX, r.bottom), br(midX, midY, r.right, r.bottom);
    // Only the low two bits count, which keeps the index inside the tables of four; side 5 acts as
    // 1.
    const int s = side & 3;
    switch (n) {
    // No passes still give the full rectangle, so one plot is drawn, without a purity caption.
    case 0:
    case 1: return {r};
    case 2: {
        const std::vector<CRect> pairs[4] = {{left, right}, {bottom, top}, {right, left}, {top, bottom}};
        return pairs[s];
    }
    case 3: {
        const std::vector<CRect> threes[4] = {{tl, tr, bottom}, {bl, tl, right}, {br, bl, top}, {tr, br, left}};
        return threes[s];
    }
    case 4: {
        const std::vector<CRect> fours[4] = {{tl, tr, bl, br}, {bl, tl, br, tr}, {br, bl, tr, tl}, {tr, br, tl, bl}};
        return fours[s];
    }
    default: return {};
    }
}

CDC* GrpPurity::DrawLegend(CDC* dc, DefPurity* def, CRect& rect, Peak* peak) {
    const void* row = peak ? FindPeakRow(m_peak) : nullptr;
    LegendLine first(nullptr, 5), second(nullptr, 9), third(nullptr, 10);
    if (row)
        for (int i = 0; i < m_display.GetSize(); ++i) {
            // Each field adds caption, unit and value with spaces between: caption Area, unit mAU
            // and value 12 read Area mAU 12.
            const FieldDef* field = m_display.GetAt(i);
            CString value, caption;
            field->Get(row, value);
            field->GetName(caption, 1);
            first.m_text += caption;
            first.m_text += field->GetUnit().IsEmpty() ? CString(" ") : " " + field->GetUnit() + " ";
            first.m_text += value + " ";
        }
    if (first.m_text.IsEmpty()) {
        first.m_text.LoadString(16841);
        if (peak)
            first.m_text += " " + peak->m_name;
    }
    second.m_text.LoadString(16834);
    third.m_text.LoadString(16836);
    // The list takes the addresses of lines on the stack, so it must neither delete them nor
    // outlive this call.
    LegendLines lines(0);
    lines.Add(&first);
    lines.Add(&second);
    lines.Add(&third);
    return m_assist->DrawLegend(dc, rect, def, lines);
}

// The caption is drawn before the plot gets its bounds, because the rectangle goes to the legend
// by reference and the plot takes it as the legend leaves it.
CDC* GrpPurity::DrawPass(CDC* dc, DefPurity* def, int pass, CRect& rect, PeakPDA* peak) {
    PurityDrawable plot(def);
    plot.SetDrawDef(def, 0);
    plot.SubtractFeature(0x11200);
    if (m_chrom && m_result)
        plot.DisplayPeak(m_chrom, m_result, m_peak, pass);
    if (peak && pass < static_cast<int>(peak->m_passes.size())) {
        const double purity = peak->m_passes[static_cast<size_t>(pass)].purity;
        if (purity != -50000.0) {
            LegendLine line(nullptr, -1);
            line.m_text.Format(16838, purity);
            LegendLines lines(0);
            lines.Add(&line);
            dc = m_assist->DrawLegend(dc, rect, def, lines);
        }
    }
    plot.SetBoundingRect(rect, dc);
    return plot.Draw(dc);
}

CDC* GrpPurity::Draw(CDC* dc, DrawDef* def) {
    const ProjectBase* project = m_assist ? m_assist->m_project : nullptr;
    if (!project || (!project->HasOption(1) && !project->HasOption(5)))
        return FailedOption(dc, def, 1);
    if (WantsPlaceholder(dc))
        return RptGrp::Draw(dc, def);
    auto* purityDef = dynamic_cast<DefPurity*>(m_def);
    if (!purityDef)
        return RptGrp::Draw(dc, def);
    if (purityDef->m_changed) {
        ResetData();
        purityDef->m_changed = 0;
    }
    // Called for its side effect of filling m_resultIds. A result already loaded is kept, so a
    // repaint does not fetch it again and a peak chosen by Print stays current.
    GetNumObjs();
    if (!m_result)
        FindFirstPeak(purityDef);
    CRect rect = GetBoundingRect();
    // Title and legend receive the rectangle by reference, so the group's own bottom is saved for
    // the pen position.
    const int bottom = rect.bottom;
    PeakPDA* peak = GetPeak(m_peak);
    int n = purityDef->m_passes;
    // A peak with fewer passes than the definition asks for gets fewer plots: 4 asked and 2 held
    // gives 2. Without a peak the definition's number stands.
    if (peak && static_cast<int>(peak->m_passes.size()) <= n)
        n = static_cast<int>(peak->m_passes.size());
    dc = m_assist->DrawTitle(dc, rect, purityDef);
    dc = DrawLegend(dc, purityDef, rect, peak);
    const std::vector<CRect> rects = PassRects(rect, n, purityDef->m_placement);
    for (size_t p = 0; p < rects.size() && dc; ++p) {
        CRect r = rects[p];
        dc = DrawPass(dc, purityDef, static_cast<int>(p), r, peak);
    }
    // Removes any clip region left from the plots, which could otherwise cut off the tracker.
    dc->SelectClipRgn(nullptr);
    if (!dc->IsPrinting()) {
        LPtoDP(dc);
        m_tracker.Draw(dc);
    }
    m_assist->m_pen.y = bottom;
    return dc;
}

CDC* GrpPurity::Print(CDC* dc, DrawDef* def) {
    auto* purityDef = dynamic_cast<DefPurity*>(m_def);
    if (!m_assist || !purityDef || !m_assist->OkToContinue() || GetDataType() == NoData)
        return dc;
    CString text;
    text.LoadString(16623);
    m_assist->SetGrpAction(text);
    m_assist->IncGrpBar(1);
    // Cleared before the loop, because Draw tests the same flag and would drop the result just
    // loaded.
    if (purityDef->m_changed) {
        ResetData();
        purityDef->m_changed = 0;
    }
    const CPoint saved = m_origin;
    // Read once, since ResetData at the end of each turn clears the cached count.
    const int n = GetNumObjs();
    for (int i = 0; i < n && dc && m_assist->OkToContinue(); ++i) {
        text.LoadString(16621);
        m_assist->SetGrpAction(text);
        LoadData(i);
        m_assist->IncGrpBar(1);
        m_assist->IncGrpBar(1);
        const int peaks = m_result ? m_result->m_peaks.GetSize() : 0;
        // The loop variable is the member itself, through which Draw and the legend know the peak.
        for (m_peak = 0; m_peak < peaks && dc && m_assist->OkToContinue(); ++m_peak) {
            text.Format(16669, m_peak + 1, peaks);
            m_assist->SetGrpAction(text);
            if (IsPeakOk(purityDef, m_peak)) {
                CPoint start = saved;
                dc = DrawAndMove(dc, def, start);
            }
        }
        m_assist->IncGrpBar(1);
        ResetData();
    }
    m_origin = saved;
    return dc;
}
