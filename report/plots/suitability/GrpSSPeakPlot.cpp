#include "report/plots/suitability/GrpSSPeakPlot.h"
#include "platform/framework/types/Missing.h"

#include "graphics/drawing/MDC.h"
#include "graphics/drawing/PlotDrawable2D.h"
#include "platform/datamodel/definitions/plots/suitability/DefSSSumPlot.h"
#include "platform/datamodel/methods/ProcMethLC.h"
#include "platform/datamodel/results/Peak.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/signals/Chrom2D.h"
#include "platform/framework/ui/MsgBoard.h"
#include "platform/mfc/drawing/CDC.h"
#include "platform/mfc/drawing/CGdiObject.h"
#include "platform/mfc/drawing/GdiSelection.h"
#include "platform/mfc/objects/CArchive.h"
#include "platform/processing/SysSuitTool.h"
#include "report/engine/RgAssist.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

IMPLEMENT_DYNAMIC(PeakTangent, CObject)
IMPLEMENT_SERIAL(GrpSSPeakPlot, RptGrp, 1)

namespace {

constexpr int kNameGap = 100; // from the plot's edge to the block, logical units
constexpr int kValueGap = 50; // between the names and the values

// Peak types whose edges get tangents.
bool HasTangents(int type) {
    return type == 1 || type == 2 || type == 5 || type == 6;
}

CRect Union(const CRect& a, const CRect& b) {
    return CRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom));
}

// The peak's plot, whose block of the peak's values stands among the plot's labels, clear of the
// curve and its tangents.
class SSPeakInfoPlot : public PlotDrawable2D {
public:
    using Info = std::function<void(CDC* dc, const CRect& area, LabelRoom* room)>;
    SSPeakInfoPlot(DrawDef2D* def, Info info) : PlotDrawable2D(def), m_info(std::move(info)) {}

protected:
    void DrawObjects(CDC* dc) override {
        PlotDrawable2D::DrawObjects(dc);
        m_info(dc, m_plotArea, m_labels ? &m_labels->Room() : nullptr);
    }

private:
    Info m_info;
};

} // namespace

void TangentChromGrob::Draw(MDC* dc, DrawDef2D* def, int select) {
    GrChrom::Draw(dc, def, select);
    auto* ssDef = dynamic_cast<DefSSPeakPlot*>(def);
    Peaks* peaks = GetPeaks();
    CDC* cdc = dc ? dc->GetDC() : nullptr;
    if (!ssDef || !peaks || !cdc)
        return;
    DCScope scope(cdc);
    scope.Select(ssDef->m_tangentPen);
    const FRect world = dc->GetBoundingWP();
    auto visible = [&](double x) { return x != kMissing && world.left <= x && x <= world.right; };
    // A tangent is drawn whenever it was found, whatever its slope or intercept.
    auto line = [&](double x0, double x1, double slope, double intercept) {
        dc->MoveTo(x0, x0 * slope + intercept);
        dc->LineTo(x1, x1 * slope + intercept);
    };
    for (int i = 0; i < peaks->GetSize(); ++i) {
        const Peak* peak = peaks->GetAt(i);
        const auto* t = peak ? dynamic_cast<const PeakTangent*>(peak->m_attached) : nullptr;
        if (!t)
            continue;
        if (t->leftSlope != kMissing && t->leftIntercept != kMissing && visible(peak->m_startTime))
            line(peak->m_startTime, peak->m_retTime, t->leftSlope, t->leftIntercept);
        if (t->rightSlope != kMissing && t->rightIntercept != kMissing && visible(peak->m_endTime))
            line(peak->m_retTime, peak->m_endTime, t->rightSlope, t->rightIntercept);
    }
}

GrpSSPeakPlot::~GrpSSPeakPlot() {
    DeleteTangents();
}

void GrpSSPeakPlot::DeleteTangents() {
    // Tangents hang only on results fetched here.
    if (!m_result || (m_assist && m_result == m_assist->m_object))
        return;
    for (int i = 0; i < m_result->m_peaks.GetSize(); ++i) {
        Peak* peak = m_result->m_peaks.GetAt(i);
        delete dynamic_cast<PeakTangent*>(peak->m_attached);
        peak->m_attached = nullptr;
    }
}

void GrpSSPeakPlot::ResetData() {
    DeleteTangents();
    GrpPeakPlot::ResetData();
}

bool GrpSSPeakPlot::TakesResultType(int) const {
    return true;
}

bool GrpSSPeakPlot::TakesChrom(const Chrom2D* chrom) const {
    return chrom != nullptr;
}

const PeakFilterDef* GrpSSPeakPlot::Filter() const {
    const auto* def = dynamic_cast<const DefSSPeakPlot*>(m_def);
    return def ? &def->m_peakFilter : nullptr;
}

// One query over all reported results.
const Ids& GrpSSPeakPlot::LegendIds(Ids&) const {
    return m_assist->m_ids;
}

CString GrpSSPeakPlot::PeakAction(int object, int objects, int peak, int peaks) const {
    CString text;
    text.Format(16825, object + 1, objects, peak + 1, peaks);
    return text;
}

void GrpSSPeakPlot::ResultLoaded(DataType type) {
    if (type == IdList)
        LoadTangents();
    else if (type == NoData)
        LoadPreview();
}

void GrpSSPeakPlot::LoadTangents() {
    if (!m_result || !m_chrom)
        return;
    std::unique_ptr<Method> fetched(Method::FetchPoly(m_result->m_procMethId, 0));
    const auto* method = dynamic_cast<const ProcMeth*>(fetched.get());
    if (!method) {
        m_assist->General(MsgBoard::Error, 16097, m_result->m_procMethId);
        LogWhere(16098);
        m_assist->General(MsgBoard::Error, 16100);
        return;
    }
    const auto* lc = dynamic_cast<const ProcMethLC*>(method);
    if (!lc || (lc->m_procType != ProcMethLC::KindLC && lc->m_procType != ProcMethLC::KindPDA) ||
        lc->m_tangentSetting == ProcMethLC::NoTangents) {
        m_assist->General(MsgBoard::Error, 16095, method->m_id, (LPCTSTR)method->m_name);
        LogWhere(16102);
        return;
    }
    SysSuitTool tool;
    tool.Init(*m_result, *method, *m_chrom);
    for (int i = 0; i < m_result->m_peaks.GetSize(); ++i) {
        Peak* peak = m_result->m_peaks.GetAt(i);
        if (!HasTangents(peak->m_type))
            continue;
        auto* t = new PeakTangent;
        tool.TangentWidth(*peak, static_cast<double>(lc->m_tangentSetting), &t->leftSlope, &t->leftIntercept,
                          &t->rightSlope, &t->rightIntercept);
        peak->m_attached = t;
    }
}

void GrpSSPeakPlot::LoadPreview() {
    auto chrom = std::make_unique<Chrom2DFake>();
    chrom->ACFill(1.0f);
    auto result = std::make_unique<Result>();
    auto* peak = new Peak;
    peak->m_name.LoadString(16826);
    peak->m_number = 1;
    peak->m_retTime = peak->m_apexTime = 0.2;
    peak->m_startTime = 0.14;
    peak->m_endTime = 0.32;
    peak->m_area = 0.5;
    peak->m_height = 0.0;
    peak->m_type = 1;
    result->m_peaks.Add(peak);
    m_chrom = chrom.release();
    m_result = result.release();
}

void GrpSSPeakPlot::DeterminePlotTitle(DefSSPeakPlot* def) {
    const Peak* peak = GetPeak(m_peak);
    if (!peak)
        return;
    if (!def->m_title.IsEmpty())
        def->m_title += "\r\n";
    CString text;
    text.LoadString(16736);
    def->m_title += text + PeakName(peak->m_name, peak->m_retTime);
}

void GrpSSPeakPlot::DrawPeakInfo(CDC* dc, DefSSPeakPlot* def, const CRect& area, int k, LabelRoom* room) {
    const void* row = FindPeakRow(k);
    if (!row || !dc)
        return;
    static constexpr int kAngle[4] = {0, 900, 1800, 2700};
    const int rotation = def->m_rotation >= 0 && def->m_rotation < 4 ? def->m_rotation : 0;
    LOGFONT lf;
    def->GetLogFont(dc, lf, 1);
    lf.lfEscapement = lf.lfOrientation = kAngle[rotation];
    // The font goes back before the colour.
    DCScope colour(dc), typeface(dc);
    typeface.Select(lf);
    colour.TextColor(def->m_textColor);
    const int step = dc->GetTextExtent("PQ").cy;
    const FieldDefPtrs& fields = DisplayFields();
    std::vector<CString> names, values;
    int n = 0, v = 0;
    for (int i = 0; i < fields.GetSize(); ++i) {
        const FieldDef* field = fields.GetAt(i);
        CString name, value;
        field->GetName(name, 1);
        field->Get(row, value);
        value.TrimLeft();
        if (!field->GetUnit().IsEmpty())
            value += "(" + field->GetUnit() + ")";
        n = std::max(n, static_cast<int>(dc->GetTextExtent(name).cx));
        v = std::max(v, static_cast<int>(dc->GetTextExtent(value).cx));
        names.push_back(name);
        values.push_back(value);
    }
    // The block stands at the far end of the reading direction, never before the near edge.
    std::vector<CPoint> at;
    CRect block;
    for (size_t i = 0; i < names.size(); ++i) {
        const int line = static_cast<int>(i) * step;
        CPoint name, value;
        switch (rotation) {
        case 1:
            name = CPoint(area.left + line, std::min<int>(area.bottom, area.top + v + n + kNameGap));
            value = CPoint(name.x, name.y - n - kValueGap);
            break;
        case 2:
            name = CPoint(std::min<int>(area.right, area.left + v + n + kNameGap), area.bottom - line);
            value = CPoint(name.x - n - kValueGap, name.y);
            break;
        case 3:
            name = CPoint(area.right - line, std::max<int>(area.top, area.bottom - v - n - kNameGap));
            value = CPoint(name.x, name.y + n + kValueGap);
            break;
        default:
            name = CPoint(std::max<int>(area.left, area.right - v - n - kNameGap), area.top + line);
            value = CPoint(name.x + n + kValueGap, name.y);
            break;
        }
        at.push_back(name);
        at.push_back(value);
        const CRect nameBox = PlotLabels::TextBox(dc, name, names[i]);
        block = i == 0 ? nameBox : Union(block, nameBox);
        block = Union(block, PlotLabels::TextBox(dc, value, values[i]));
    }
    // Where the curve or its labels are in the way, the block moves down the plot, or aside.
    CPoint shift(0, 0);
    if (room && !at.empty()) {
        static constexpr int kInward[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
        const int* inward = kInward[rotation];
        const int half = std::max(1, step / 2);
        const CPoint down(inward[0] * half, inward[1] * half);
        const CPoint aside = down.x != 0 ? CPoint(0, block.Height()) : CPoint(block.Width(), 0);
        shift = room->FindRoom(block, down, std::max(area.Width(), area.Height()) / half, aside,
                               PlotLabels::kAsides)
                    .value_or(CPoint(0, 0));
        block.OffsetRect(shift);
        room->MarkBox(block);
    }
    for (size_t i = 0; i < names.size(); ++i) {
        dc->TextOut(at[2 * i].x + shift.x, at[2 * i].y + shift.y, names[i]);
        dc->TextOut(at[2 * i + 1].x + shift.x, at[2 * i + 1].y + shift.y, values[i]);
    }
}

CDC* GrpSSPeakPlot::Draw(CDC* dc, DrawDef* def) {
    CDC* out = dc;
    auto* peakDef = dynamic_cast<DefSSPeakPlot*>(m_def);
    if (!peakDef || !BeginDraw(dc, def, &out, 2, 0))
        return peakDef ? out : RptGrp::Draw(dc, def);
    CRect rect = GetBoundingRect();
    const int bottom = rect.bottom;
    // The peak's title and frame go to a copy; the definition stays as it was edited.
    DefSSPeakPlot shown(*peakDef);
    DeterminePlotTitle(&shown);
    SSPeakInfoPlot plot(&shown, [&](CDC* out, const CRect& area, LabelRoom* room) {
        if (DisplayFields().GetSize() > 0)
            DrawPeakInfo(out, &shown, area, m_peak, room);
    });
    plot.SubtractFeature(PlotDrawable2D::ScreenOnlyBits);
    if (m_chrom && m_result && IsPeakOk(m_peak)) {
        auto grob = std::make_unique<TangentChromGrob>();
        grob->m_penNumber = ChromPen;
        grob->m_forceTickMarks = 1;
        grob->SetChrom(m_chrom);
        grob->SetPeaks(&m_result->m_peaks);
        grob->m_highlightedPeak = m_peak;
        const FRect frame = grob->ScaleToPeak(0);
        grob->m_highlightedPeak = -1;
        if (frame.right - frame.left > 0.0 && frame.top - frame.bottom > 0.0) {
            shown.m_limits = frame;
            plot.AddGrob(grob.release(), 1);
        } else {
            shown.m_limits = FRect(kMissing, kMissing, kMissing, kMissing);
        }
    }
    plot.SetDrawDef(&shown, 0);
    if (m_chrom)
        plot.m_leftTitle = m_chrom->m_label; // the channel's stored unit
    dc = m_assist->DrawTitle(dc, rect, &shown);
    plot.SetBoundingRect(rect, dc);
    dc = plot.Draw(dc);
    return EndDraw(dc, bottom);
}
