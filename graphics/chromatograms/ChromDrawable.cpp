/*
 * Builds gradient curves for a time range and draws them over the chromatograms, each mapped
 * through a world rectangle of its own. Setting a chromatogram or a method only records ids and
 * times; the curves are then rebuilt from them and from the definition's show flags. The alternate
 * axis is worked out after the curves, because it depends on which of them exist. A null entry in
 * the object array means "no such gradient" to the axis, drawing and picking code alike.
 */
#include "graphics/chromatograms/ChromDrawable.h"

#include "graphics/chromatograms/GrChrom.h"
#include "graphics/chromatograms/GrCurve.h"
#include "platform/datamodel/definitions/plots/DefChrom.h"
#include "platform/datamodel/methods/GradientCurves.h"
#include "platform/datamodel/signals/Chrom2D.h"
#include "platform/mfc/drawing/CDC.h"
#include "platform/mfc/drawing/GdiSelection.h"

#include <cmath>
#include <memory>

namespace {

constexpr int kGradientPoints = 100;
constexpr double kCompositionTop = 105.0;
constexpr double kCompositionBottom = -5.0;
constexpr UINT kCompositionTitle = 5061;
constexpr UINT kFlowTitle = 5062;
constexpr UINT kAcqParamNotice = 16073;

const DefChrom* AsDefChrom(const DrawDef2D* def) {
    return def && def->IsKindOf(RUNTIME_CLASS(DefChrom)) ? static_cast<const DefChrom*>(def) : nullptr;
}

} // namespace

bool ChromDrawable::ShowsGradient(const DefChrom& def, int gradient) {
    // The order must match the gradient enum, which indexes this array. The range test below comes
    // first, so a bad index gives false without being read.
    const int shown[GradientCount] = {def.m_showGradA, def.m_showGradB, def.m_showGradC, def.m_showGradD,
                                      def.m_showFlow};
    return gradient >= 0 && gradient < GradientCount && shown[gradient] != 0;
}

ChromDrawable::ChromDrawable(DrawDef2D*) : PlotDrawable2D(nullptr) {}

ChromDrawable::~ChromDrawable() {
    ClearGradients();
}

void ChromDrawable::SetDrawDef(DrawDef2D* def, int deleteOld) {
    PlotDrawable2D::SetDrawDef(def, deleteOld);
    // Clears the axis bits whatever the rotation, as the new definition may have turned the plot.
    // InitAltAxis adds a side back only when there is a gradient to scale.
    SubtractFeature(AltAxisBits);
    InitGradients();
    InitAltAxis();
}

void ChromDrawable::SetChrom2D(Chrom2D* chrom) {
    // Both ids are cleared first, so a null chromatogram, or one with fewer than two points and
    // hence no time range, ends with no gradient. The old times then stay but are not used to
    // build curves.
    m_instMethId = 0;
    m_methodOfChrom = 0;
    if (chrom) {
        std::unique_ptr<Itr2D> curve(chrom->Read());
        const int n = curve ? curve->Count() : 0;
        if (n >= 2) {
            m_methodOfChrom = chrom->m_id;
            m_startTime = curve->XAt(0);
            m_endTime = curve->XAt(n - 1);
        }
    }
    ResetGradients();
}

void ChromDrawable::SetInstMethId(double start, double end, unsigned int& id) {
    m_startTime = start;
    m_endTime = end;
    m_instMethId = id;
    // Cancels a pending look-up from SetChrom2D, which would otherwise overwrite the id just
    // given.
    m_methodOfChrom = 0;
    ResetGradients();
}

void ChromDrawable::ResetGradients() {
    // The axis side has to come off here: InitAltAxis only adds it, and returns early when no
    // gradient is left.
    if (AsDefChrom(m_def))
        SubtractFeature(AltAxisSide[m_rotation]);
    InitGradients();
    InitAltAxis();
}

void ChromDrawable::ClearGradients() {
    for (int i = 0; i < GradientCount; i++) {
        // The object was initialised from the curve, so it goes first. Nulling both pointers lets
        // this run again on every rebuild and in the destructor.
        delete m_gradientObjects[i];
        delete m_gradientCurves[i];
        m_gradientObjects[i] = nullptr;
        m_gradientCurves[i] = nullptr;
    }
}

void ChromDrawable::InitGradients() {
    // Each early return below leaves all slots null, so stale curves of an earlier method are not
    // drawn.
    ClearGradients();
    const DefChrom* def = AsDefChrom(m_def);
    if (!def)
        return;
    bool any = false;
    for (int i = 0; i < GradientCount; i++)
        any = any || ShowsGradient(*def, i);
    // Leaves a pending look-up in place, so it can still happen once the definition shows a
    // gradient.
    if (!any)
        return;
    // The look-up runs once per chromatogram: its result stays in m_instMethId and the pending id
    // is zeroed.
    if (m_methodOfChrom != 0) {
        m_instMethId = ChromDB::GetInstMethId(m_methodOfChrom);
        m_methodOfChrom = 0;
    }
    if (m_instMethId == 0)
        return;
    std::unique_ptr<GradientCurves> g(GradientCurves::FakePoly(m_instMethId));
    if (!g)
        return;
    for (int i = 0; i < GradientCount; i++) {
        if (!ShowsGradient(*def, i))
            continue;
        Itr2D* curve = nullptr;
        switch (i) {
        case GradientA: curve = g->GradientA(m_startTime, m_endTime, kGradientPoints); break;
        case GradientB: curve = g->GradientB(m_startTime, m_endTime, kGradientPoints); break;
        case GradientC: curve = g->GradientC(m_startTime, m_endTime, kGradientPoints); break;
        case GradientD: curve = g->GradientD(m_startTime, m_endTime, kGradientPoints); break;
        default: curve = g->GradientFlow(m_startTime, m_endTime, kGradientPoints); break;
        }
        m_gradientCurves[i] = curve;
        // A curve needs two points to be drawn. A shorter one is still kept and freed with the
        // rest, but its object stays null.
        if (curve && curve->Count() > 1) {
            m_gradientObjects[i] = new GrCurve;
            m_gradientObjects[i]->Init(curve, 1, 0);
        }
    }
}

void ChromDrawable::ShowCompositionScale() {
    // The range leaves 5 units beyond 0 and 100 at each end, so curves running along either limit
    // stay clear of the plot's edge.
    m_altFullView.top = m_altView.top = kCompositionTop;
    m_altFullView.bottom = m_altView.bottom = kCompositionBottom;
    m_rightTitle.LoadString(kCompositionTitle);
}

void ChromDrawable::ShowFlowScale() {
    // The flow object must exist. Both callers have checked: InitAltAxis comes here only when flow
    // is the sole gradient, PickedGradient only after the flow curve was hit.
    const FRect& flow = m_gradientObjects[GradientFlow]->m_extent;
    m_altFullView.top = m_altView.top = flow.top;
    m_altFullView.bottom = m_altView.bottom = flow.bottom;
    m_rightTitle.LoadString(kFlowTitle);
}

void ChromDrawable::InitAltAxis() {
    bool composition = false;
    for (int i = GradientA; i <= GradientD; i++)
        composition = composition || m_gradientObjects[i] != nullptr;
    // Without gradients the alternate views and the right title keep their values.
    if (!composition && !m_gradientObjects[GradientFlow])
        return;
    m_altFullView.left = m_startTime;
    m_altFullView.right = m_endTime;
    m_altView.left = m_view.left;
    m_altView.right = m_view.right;
    // Compositions win when both kinds exist; the flow scale then appears only when its curve is
    // picked.
    if (composition)
        ShowCompositionScale();
    else
        ShowFlowScale();
    const DefChrom* def = AsDefChrom(m_def);
    // The axis needs the y scale to be on, and a common y scaling unless scales are forced.
    if (def && def->m_yScale && (!def->m_yIndividual || m_forcedScales))
        AddFeature(AltAxisSide[m_rotation]);
    m_layoutNeeded = 1;
}

FRect ChromDrawable::GradientWorld(int gradient) const {
    // Flow spans its own extent and compositions share one fixed range, so both fill the plot area
    // whichever scale the axis shows. The flow object must exist.
    if (gradient == GradientFlow) {
        const FRect& flow = m_gradientObjects[GradientFlow]->m_extent;
        return FRect(m_altView.left, flow.top, m_altView.right, flow.bottom);
    }
    return FRect(m_altView.left, kCompositionTop, m_altView.right, kCompositionBottom);
}

void ChromDrawable::DrawGradients(CDC* dc) {
    SetClippingRegion(dc, m_plotArea);
    // The gradient follows the x zoom.
    m_altView.left = m_view.left;
    m_altView.right = m_view.right;
    const DefChrom* def = AsDefChrom(m_def);
    for (int i = 0; def && i < GradientCount; i++) {
        GrCurve* object = m_gradientObjects[i];
        // The flag is read again at each draw, so a gradient switched off after the curves were
        // built disappears at once. One switched on later has no object until InitGradients runs
        // again.
        if (!object || !ShowsGradient(*def, i))
            continue;
        MDC mdc(dc, m_plotArea, GradientWorld(i), m_rotation, MDC::OriginLeft);
        if (!mdc.IsMapped())
            continue;
        mdc.SetLabels(m_labels);
        // Pens follow the gradient index: A takes 8 + 0 = 8 and flow 8 + 4 = 12.
        object->m_penNumber = FirstGradientPen + i;
        object->Draw(&mdc, m_def, 0);
    }
    dc->SelectClipRgn(nullptr);
}

void ChromDrawable::DrawObjects(CDC* dc) {
    // The chromatograms go first, so the gradients and then the notice lie over them.
    PlotDrawable2D::DrawObjects(dc);
    DrawGradients(dc);
    const DefChrom* def = AsDefChrom(m_def);
    if (m_notice.IsEmpty())
        return;
    // Declared before the scope that selects it, so the font is destroyed after that scope ends.
    CFont font;
    m_def->CreateFont(dc, font, 4);
    DCScope scope(dc);
    scope.TextColor(def ? def->m_noticeColor : m_def->GetFontColor(4));
    scope.Select(&font);
    MDC mdc(dc, m_plotArea, m_fullView, m_rotation, m_originPosition);
    mdc.SetLabels(m_labels);
    if (mdc.IsMapped())
        mdc.WriteTitle(m_notice, 1, MDC::TopRight);
}

void ChromDrawable::UpdateZoomAxes(FRect& r) {
    // SetZoomView runs even when there is no alternate scale, as the main axes must zoom in either
    // case.
    if (!SetZoomView(r) || !HasAltScales())
        return;
    // The gradient's y range stays; only its time range follows the zoom.
    const FRect a = CalcView(GetNDC(m_fullView, r), m_altFullView);
    // A time range that is too narrow is dropped and the old one kept. With a full range of 0 to
    // 20 and a zoom of 5 to 10, the ratio compared with ZoomLimit is 5 / 20 = 0.25.
    if (std::fabs(a.left - a.right) / (m_altFullView.right - m_altFullView.left) >= ZoomLimit) {
        m_altView.left = a.left;
        m_altView.right = a.right;
    }
}

int ChromDrawable::PickedGradient(unsigned int flags, CPoint& point) {
    int picked = -1;
    // Runs against the drawing order, so where curves cross the one drawn last, on top, is picked.
    // The mapping must stay the same as in DrawGradients or hits would miss the visible curve.
    for (int i = GradientFlow; i >= GradientA && picked < 0; i--) {
        GrCurve* object = m_gradientObjects[i];
        if (!object)
            continue;
        MDC mdc(nullptr, m_plotArea, GradientWorld(i), m_rotation, MDC::OriginLeft);
        if (!mdc.IsMapped())
            continue;
        PickRegion region = object->CalcPickRegion(&mdc, point);
        // These bits are MK_CONTROL (8) and MK_SHIFT (4) of the mouse message.
        region.m_control = static_cast<int>(flags & 8);
        region.m_shift = static_cast<int>(flags & 4);
        if (object->Picked(&mdc, m_def, region))
            picked = i;
    }
    if (picked < 0)
        return 0;
    if (picked == GradientFlow)
        ShowFlowScale();
    else
        ShowCompositionScale();
    m_layoutNeeded = 1;
    return 1;
}

void ChromDrawable::AddGrob(Grob* grob) {
    PlotDrawable2D::AddGrob(grob, 1);
    CheckAcqParam();
}

void ChromDrawable::DeleteGrob(Grob* grob) {
    PlotDrawable2D::DeleteGrob(grob, 1);
    CheckAcqParam();
}

void ChromDrawable::RemoveGrob(Grob* grob) {
    PlotDrawable2D::RemoveGrob(grob, 1);
    CheckAcqParam();
}

void ChromDrawable::CheckAcqParam() {
    // Scans the whole list after every change, since a removal may leave another flagged
    // chromatogram behind. The first one found is enough to set the notice.
    for (int i = 0; i < m_grobs.GetSize(); i++) {
        const Grob* g = m_grobs[i];
        if (!g->IsKindOf(RUNTIME_CLASS(GrChrom)))
            continue;
        const Chrom2D* chrom = static_cast<const GrChrom*>(g)->GetChrom();
        if (chrom && chrom->m_acqParam) {
            m_notice.LoadString(kAcqParamNotice);
            return;
        }
    }
    // Reached only when no chromatogram is flagged, which clears the notice once the last flagged
    // one has gone.
    m_notice.Empty();
}
