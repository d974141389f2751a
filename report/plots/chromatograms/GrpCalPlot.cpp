/*
 * Prints and draws calibration curves, either one plot per curve or all of them in a single
 * overlay. GetNumObjs works out the curve ids, LoadData fetches them into m_curves with a parallel
 * list of legend lines, and Draw turns the loaded curves into graphic objects on a drawable. Print
 * loads once and then steps m_index, which Draw reads to choose the curve when there is no
 * overlay. The LC and GPC groups supply only their curve kind, messages, pen, gate, graphic object
 * and title through virtual methods.
 */
#include "report/plots/chromatograms/GrpCalPlot.h"

#include "graphics/chromatograms/GrCalCurve.h"
#include "graphics/chromatograms/GrVLCalCurve.h"
#include "graphics/drawing/PlotDrawable2D.h"
#include "platform/datamodel/definitions/plots/DefCalPlot.h"
#include "platform/datamodel/results/CalCurveDb.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/storage/SqlHelper.h"
#include "platform/framework/database/ProjectBase.h"
#include "platform/mfc/objects/CArchive.h"
#include "report/engine/RgAssist.h"
#include "report/engine/RptMethod.h"

// The runtime base is RptGrp, since GrpCalPlot declares no runtime class of its own.
IMPLEMENT_SERIAL(GrpLCCalPlot, RptGrp, 1)
IMPLEMENT_SERIAL(GrpGPCCalPlot, RptGrp, 1)

namespace {

// Gives 0 for separate plots, also when the definition is of another type; 2 gives overlaid curves
// pens in turn, other values one shared pen.
int OverlayOf(const DrawDef* def) {
    const auto* cal = dynamic_cast<const DefCalPlot*>(def);
    return cal ? cal->m_overlay : 0;
}

} // namespace

GrpCalPlot::~GrpCalPlot() {
    GrpCalPlot::ResetData();
}

// The unchecked cast relies on LoadData, which adds only objects that IsOfKind accepted.
CalCurveDb* GrpCalPlot::GetCurve(int i) const {
    return static_cast<CalCurveDb*>(m_curves.GetAt(i));
}

void GrpCalPlot::ResetData() {
    // An explicit curve is the host's.
    if (m_curves.OwnsElements())
        m_curves.DeleteAll();
    else
        m_curves.RemoveAll();
    // LoadData clears this flag for an explicit curve; without setting it again, curves fetched
    // next would never be deleted.
    m_curves.SetOwnsElements(1);
    m_legends.DeleteAll();
    m_count = -1;
    m_index = 0;
}

// Fills m_curveIds as a side effect and caches the count until ResetData sets it back to -1. An
// explicit object of the wrong kind gives -1, which is not a cached count, so callers test for
// more than 0.
int GrpCalPlot::GetNumObjs() {
    if (!m_assist)
        return 0;
    m_assist->PeekAndPump();
    if (m_count != -1)
        return m_count;
    switch (GetDataType()) {
    case ExplicitObject: return IsOfKind(m_assist->m_object) ? (m_count = 1) : -1;
    case NoData: return m_count = 0;
    case IdList: break;
    }
    CurvesOfRun(ForGPC(), m_curveIds, m_resultsWithCurves);
    if (m_assist->m_dbClass == DbResult && ReordersCurvesOfResults()) {
        Ids curves;
        OrderIds(m_curveIds, DbCalCurve, curves);
        m_curveIds.RemoveAll();
        m_curveIds.Append(curves);
    }
    return m_count = m_curveIds.GetSize();
}

int GrpCalPlot::TotalProgressTicks() {
    const bool overlay = OverlayOf(m_def) != 0;
    if (auto* objects = m_assist ? dynamic_cast<CObArray*>(m_assist->m_object) : nullptr)
        return overlay ? 2 : objects->GetSize() + 1;
    if (!m_assist || m_assist->m_ids.GetSize() == 0)
        return 1;
    const int n = GetNumObjs();
    // With 3 curves an overlay counts 5 ticks and separate plots 7, as each curve ticks once on
    // loading and again on drawing.
    return overlay ? n + 2 : n + 1 + n;
}

void GrpCalPlot::Failed(UINT id, UINT object) {
    LogFetchFailure(id, object);
}

void GrpCalPlot::LoadData(int progress) {
    ResetData();
    if (!m_assist)
        return;
    // Called for its side effect: the reset above dropped the count, so this refills m_curveIds
    // for the loop below.
    GetNumObjs();
    auto* def = dynamic_cast<DrawDef2D*>(m_def);
    switch (GetDataType()) {
    case ExplicitObject:
        if (IsOfKind(m_assist->m_object)) {
            m_legends.Add(m_assist->LoadLegendLine(0, DbCalCurve, def));
            m_curves.SetOwnsElements(0);
            m_curves.Add(m_assist->m_object);
        }
        if (progress && ReordersCurvesOfResults())
            m_assist->IncGrpBar(1);
        return;
    case NoData: ResetData(); return;
    case IdList: break;
    }
    // The list holds curve ids, whatever the run reports on.
    Ids ordered;
    OrderIds(m_curveIds, DbCalCurve, ordered);
    for (int i = 0; i < ordered.GetSize() && m_assist->OkToContinue(); ++i) {
        if (progress)
            m_assist->IncGrpBar(1);
        std::unique_ptr<CalCurveDb> curve(CalCurveDb::FetchPoly(ordered[i]));
        // A curve that fails adds neither a legend line nor a curve, which keeps both lists
        // matched by index. One of the wrong kind is freed by its unique_ptr.
        if (!curve || !IsOfKind(curve.get())) {
            Failed(FetchFailedString(), ordered[i]);
            continue;
        }
        m_legends.Add(m_assist->LoadLegendLine(ordered[i], DbCalCurve, def));
        m_curves.Add(curve.release());
    }
}

int GrpCalPlot::IsPeakOk(CalCurveDb* curve) {
    if (m_assist)
        m_assist->PeekAndPump();
    if (!curve || !m_assist)
        return 1;
    return m_assist->IsPeakOk(curve->m_name);
}

// Leaves m_index at the first accepted curve, or at the curve count when none is accepted; Draw
// then adds no curve to a plot that is not an overlay.
void GrpCalPlot::FindFirstPeak() {
    LoadData(0);
    for (m_index = 0; m_index < m_curves.GetSize(); ++m_index)
        if (IsPeakOk(GetCurve(m_index)))
            return;
}

bool GrpCalPlot::PassesGate(CDC* dc, DrawDef* def, CDC** out) {
    if (WantsPlaceholder(dc)) {
        *out = RptGrp::Draw(dc, def);
        return false;
    }
    return true;
}

Grob* GrpCalPlot::MakeGrob(CalCurveDb* curve, PlotDrawable2D& plot, bool titles) {
    auto* grob = new GrCalCurve;
    grob->SetCalCurve(curve);
    if (titles) {
        plot.m_bottomTitle = curve->GetXTitle();
        plot.m_leftTitle = curve->GetYTitle();
    }
    return grob;
}

CDC* GrpCalPlot::Draw(CDC* dc, DrawDef* def) {
    CDC* out = dc;
    if (!PassesGate(dc, def, &out))
        return out;
    auto* calDef = dynamic_cast<DefCalPlot*>(m_def);
    if (!calDef || !m_assist)
        return RptGrp::Draw(dc, def);
    ResetIfChanged();
    // Print has already loaded the curves, so this search runs only for a direct Draw and does not
    // disturb Print's m_index.
    if (m_curves.GetSize() == 0 && GetNumObjs() > 0)
        FindFirstPeak();
    CRect rect = GetBoundingRect();
    // Taken before the title and legend use the rectangle, because EndDraw needs the bottom of the
    // whole group.
    const int bottom = rect.bottom;
    PlotDrawable2D plot(nullptr);
    plot.SetDrawDef(calDef, 0);
    plot.SubtractFeature(PlotDrawable2D::ScreenOnlyBits);
    LegendLines legends(0);
    auto add = [&](int i, int pen) {
        // In an overlay the first curve alone sets the axis titles.
        Grob* grob = MakeGrob(GetCurve(i), plot, i == 0 || !calDef->m_overlay);
        grob->m_penNumber = pen;
        if (i < m_legends.GetSize()) {
            m_legends[i]->m_pen = pen;
            legends.Add(m_legends[i]);
        }
        plot.AddGrob(grob, 1);
    };
    if (calDef->m_overlay) {
        for (int i = 0, pen = FirstPen; i < m_curves.GetSize(); ++i) {
            add(i, calDef->m_overlay == 2 ? pen : FirstPen);
            // Pens run from 4 to 11, so the ninth curve takes pen 4 again.
            if (++pen > LastPen)
                pen = FirstPen;
        }
    } else if (m_index < m_curves.GetSize()) {
        add(m_index, SinglePen());
    }
    // The fixed title is put into the definition only while drawing; the definition's own must be
    // restored before returning, or it would be lost.
    const CString title = calDef->m_title;
    if (const char* fixed = FixedTitle())
        calDef->m_title = fixed;
    dc = m_assist->DrawTitle(dc, rect, calDef);
    dc = m_assist->DrawLegend(dc, rect, calDef, legends);
    plot.SetBoundingRect(rect, dc);
    dc = plot.Draw(dc);
    calDef->m_title = title;
    return EndDraw(dc, bottom);
}

CDC* GrpCalPlot::Print(CDC* dc, DrawDef* def) {
    auto* calDef = dynamic_cast<DefCalPlot*>(m_def);
    if (!m_assist || !calDef || !m_assist->OkToContinue() || GetDataType() == NoData)
        return dc;
    ResetIfChanged();
    CString text;
    m_assist->Step(16623);
    // Each plot starts from a copy of this origin, and every exit after loading puts it back.
    const CPoint saved = m_origin;
    LoadData(1);
    if (!m_assist->OkToContinue()) {
        m_origin = saved;
        return dc;
    }
    LogNoCurves(ForGPC(), m_resultsWithCurves);
    if (calDef->m_overlay) {
        // Without a curve there is no plot to print.
        if (m_curves.GetSize() > 0) {
            m_assist->SetGrpAction(16625);
            CPoint start = saved;
            dc = DrawAndMove(dc, def, start);
        }
        m_assist->IncGrpBar(1);
    } else {
        // m_index itself is the loop variable because Draw reads it. A curve that IsPeakOk rejects
        // gets no plot but still ticks the progress bar.
        for (m_index = 0; m_index < m_curves.GetSize() && dc && m_assist->OkToContinue(); ++m_index) {
            text.Format(DrawingString(), m_index + 1, m_curves.GetSize());
            m_assist->SetGrpAction(text);
            if (IsPeakOk(GetCurve(m_index))) {
                CPoint start = saved;
                dc = DrawAndMove(dc, def, start);
            }
            m_assist->IncGrpBar(1);
        }
        m_index = 0;
    }
    m_origin = saved;
    return dc;
}

// ---- GrpLCCalPlot

bool GrpLCCalPlot::IsOfKind(const CObject* curve) const {
    return curve && curve->IsKindOf(RUNTIME_CLASS(CalCurveLC));
}

// ---- GrpGPCCalPlot

bool GrpGPCCalPlot::IsOfKind(const CObject* curve) const {
    return curve && curve->IsKindOf(RUNTIME_CLASS(CalCurveGPC));
}

bool GrpGPCCalPlot::IsViscosity() const {
    return m_def && m_def->IsKindOf(RUNTIME_CLASS(DefGPCViscCalPlot));
}

// Either option is enough. The option is checked before the base's placeholder test, and a missing
// assist or project counts as a missing option.
bool GrpGPCCalPlot::PassesGate(CDC* dc, DrawDef* def, CDC** out) {
    const ProjectBase* project = m_assist ? m_assist->m_project : nullptr;
    if (!project || (!project->HasOption(ProjectBase::SizeExclusion) &&
                     !project->HasOption(ProjectBase::MultiDetectorSizeExclusion))) {
        *out = FailedOption(dc, def, ProjectBase::SizeExclusion);
        return false;
    }
    return GrpCalPlot::PassesGate(dc, def, out);
}

Grob* GrpGPCCalPlot::MakeGrob(CalCurveDb* curve, PlotDrawable2D& plot, bool titles) {
    if (!IsViscosity())
        return GrpCalPlot::MakeGrob(curve, plot, titles);
    auto* grob = new GrVLCalCurve;
    grob->SetCalCurveGPC(static_cast<CalCurveGPC*>(curve));
    if (titles) {
        plot.m_bottomTitle.LoadString(16402);
        plot.m_leftTitle.LoadString(16400);
    }
    return grob;
}

const char* GrpGPCCalPlot::FixedTitle() {
    if (!IsViscosity())
        return nullptr;
    // Held in a member so that the returned pointer stays valid after the call.
    m_fixedTitle.LoadString(16081);
    return m_fixedTitle;
}
