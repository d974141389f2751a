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
#include "platform/mfc/drawing/CMetaFileDC.h"
#include "platform/mfc/drawing/GdiSelection.h"
#include "platform/mfc/objects/CArchive.h"
#include "platform/processing/SysSuitTool.h"
#include "report/engine/RgAssist.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>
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

// The block of a peak's values as a context's font lays it out in the plot area: the names and
// values, where each is written, and the box they take.
struct PeakInfoBlock {
    std::vector<CString> names, values;
    std::vector<CPoint> at; // name, value, name, value, ...
    CRect box;
    int step = 0; // from one line to the next

    static PeakInfoBlock LayOut(CDC* dc, int rotation, const CRect& area, std::vector<CString> names,
                                std::vector<CString> values);
    // Writes the block moved by `shift`, taking its room.
    void Write(CDC* dc, CPoint shift, LabelRoom* room) const {
        if (room) {
            CRect moved = box;
            moved.OffsetRect(shift);
            room->MarkBox(moved);
        }
        for (size_t i = 0; i < names.size(); ++i) {
            dc->TextOut(at[2 * i].x + shift.x, at[2 * i].y + shift.y, names[i]);
            dc->TextOut(at[2 * i + 1].x + shift.x, at[2 * i + 1].y + shift.y, values[i]);
        }
    }
};

// The block's lines in the context's font, at the far end of the reading direction, never
// before the near edge.
PeakInfoBlock PeakInfoBlock::LayOut(CDC* dc, int rotation, const CRect& area, std::vector<CString> names,
                                    std::vector<CString> values) {
    PeakInfoBlock block;
    block.names = std::move(names);
    block.values = std::move(values);
    const int step = dc->GetTextExtent("PQ").cy;
    int n = 0, v = 0;
    for (size_t i = 0; i < block.names.size(); ++i) {
        n = std::max(n, static_cast<int>(dc->GetTextExtent(block.names[i]).cx));
        v = std::max(v, static_cast<int>(dc->GetTextExtent(block.values[i]).cx));
    }
    for (size_t i = 0; i < block.names.size(); ++i) {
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
        block.at.push_back(name);
        block.at.push_back(value);
        const CRect nameBox = PlotLabels::TextBox(dc, name, block.names[i]);
        block.box = i == 0 ? nameBox : Union(block.box, nameBox);
        block.box = Union(block.box, PlotLabels::TextBox(dc, value, block.values[i]));
    }
    block.step = step;
    return block;
}

int PeakPlotRotation(const DefSSPeakPlot* def) {
    return def->m_rotation >= 0 && def->m_rotation < 4 ? def->m_rotation : 0;
}

// The block's font: the definition's first, turned with the plot.
LOGFONT InfoFont(CDC* dc, const DefSSPeakPlot* def) {
    static constexpr int kAngle[4] = {0, 900, 1800, 2700};
    LOGFONT lf;
    def->GetLogFont(dc, lf, 1);
    lf.lfEscapement = lf.lfOrientation = kAngle[PeakPlotRotation(def)];
    return lf;
}

// Draws the plot on a metafile that is thrown away, in the units and measures of `dc`: what it
// would draw, and where its labels would stand, without a mark on `dc`.
void DrawThrownAway(PlotDrawable2D& plot, CDC* dc) {
    CMetaFileDC scratch;
    if (!scratch.CreateEnhanced(dc, nullptr, nullptr, nullptr))
        return;
    scratch.SetMapMode(dc->GetMapMode());
    scratch.SetWindowOrg(dc->GetWindowOrg());
    scratch.SetWindowExt(dc->GetWindowExt());
    scratch.SetViewportOrg(dc->GetViewportOrg());
    scratch.SetViewportExt(dc->GetViewportExt());
    // A label check looks at what is drawn on its target only.
    const PlotLabels::Watcher watcher = std::exchange(PlotLabels::s_watcher, nullptr);
    const PlotLabels::LeaderWatcher leaderWatcher = std::exchange(PlotLabels::s_leaderWatcher, nullptr);
    const PlotLabels::FigureWatcher figureWatcher = std::exchange(PlotLabels::s_figureWatcher, nullptr);
    plot.Draw(&scratch);
    PlotLabels::s_watcher = watcher;
    PlotLabels::s_leaderWatcher = leaderWatcher;
    PlotLabels::s_figureWatcher = figureWatcher;
    ::DeleteEnhMetaFile(scratch.CloseEnhanced());
}

// The sizes, in percent of its font's, that the block tries in turn until it finds room.
constexpr std::array<int, 3> kBlockSizes{100, 85, 70};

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

bool GrpSSPeakPlot::PeakInfoLines(int k, std::vector<CString>& names, std::vector<CString>& values) {
    const void* row = FindPeakRow(k);
    if (!row)
        return false;
    const FieldDefPtrs& fields = DisplayFields();
    for (int i = 0; i < fields.GetSize(); ++i) {
        const FieldDef* field = fields.GetAt(i);
        CString name, value;
        field->GetName(name, 1);
        field->Get(row, value);
        value.TrimLeft();
        if (!field->GetUnit().IsEmpty())
            value += "(" + field->GetUnit() + ")";
        names.push_back(name);
        values.push_back(value);
    }
    return !names.empty();
}

CSize GrpSSPeakPlot::PeakInfoSize(CDC* dc, DefSSPeakPlot* def, int k) {
    std::vector<CString> names, values;
    if (!PeakInfoLines(k, names, values))
        return CSize(0, 0);
    DCScope typeface(dc);
    typeface.Select(InfoFont(dc, def));
    const CRect box = PeakInfoBlock::LayOut(dc, PeakPlotRotation(def), CRect(0, 0, 0, 0), names, values).box;
    return CSize(box.Width(), box.Height());
}

bool GrpSSPeakPlot::DrawPeakInfo(CDC* dc, DefSSPeakPlot* def, const CRect& area, int k, LabelRoom* room,
                                 bool band) {
    std::vector<CString> names, values;
    if (!dc || !PeakInfoLines(k, names, values))
        return true;
    const int rotation = PeakPlotRotation(def);
    LOGFONT lf = InfoFont(dc, def);
    // The font goes back before the colour.
    DCScope colour(dc);
    colour.TextColor(def->m_textColor);
    if (!room) {
        DCScope typeface(dc);
        typeface.Select(lf);
        const PeakInfoBlock block = PeakInfoBlock::LayOut(dc, rotation, area, names, values);
        const CPoint corner(std::max(area.left - block.box.left, area.right - block.box.right),
                            area.top - block.box.top);
        block.Write(dc, band ? corner : CPoint(0, 0), nullptr);
        return true;
    }
    // Where the curve or its labels are in the way, the block moves down the plot, or aside; with
    // no room at its size, it looks again in a smaller one.
    static constexpr int kInward[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    const LONG height = lf.lfHeight;
    for (const int percent : kBlockSizes) {
        lf.lfHeight = height * percent / 100;
        DCScope typeface(dc);
        typeface.Select(lf);
        const PeakInfoBlock block = PeakInfoBlock::LayOut(dc, rotation, area, names, values);
        const int half = std::max(1, block.step / 2);
        const CPoint down(kInward[rotation][0] * half, kInward[rotation][1] * half);
        const CPoint aside = down.x != 0 ? CPoint(0, block.box.Height()) : CPoint(block.box.Width(), 0);
        if (const std::optional<CPoint> shift = room->FindRoom(
                block.box, down, std::max(area.Width(), area.Height()) / half, aside, PlotLabels::kAsides)) {
            block.Write(dc, *shift, room);
            return true;
        }
    }
    return false;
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
    // The block's values are what the lab signs: where the plot leaves the block no room, even at
    // its smallest size, the plot gives up a band under it for the block.
    bool placed = true;
    std::optional<CRect> band;
    SSPeakInfoPlot plot(&shown, [&](CDC* out, const CRect& area, LabelRoom* room) {
        if (DisplayFields().GetSize() > 0 && !band)
            placed = DrawPeakInfo(out, &shown, area, m_peak, room);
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
    if (DisplayFields().GetSize() > 0) {
        DrawThrownAway(plot, dc);
        if (!placed) {
            band = rect;
            band->top = rect.bottom - PeakInfoSize(dc, &shown, m_peak).cy;
            rect.bottom = band->top - kNameGap;
            plot.SetBoundingRect(rect, dc);
        }
    }
    dc = plot.Draw(dc);
    if (band) // outside the plot area's clip
        DrawPeakInfo(dc, &shown, *band, m_peak, nullptr, true);
    return EndDraw(dc, bottom);
}
