#include "views/plate/PlateDrawable.h"

#include "graphics/drawing/MDC.h"
#include "platform/datamodel/samples/DefPlate.h"
#include "platform/datamodel/samples/PlateDef.h"
#include "platform/framework/ui/MsgBoard.h"
#include "platform/mfc/drawing/CDC.h"
#include "platform/mfc/drawing/CGdiObject.h"
#include "platform/mfc/drawing/CPrintInfo.h"
#include "platform/mfc/drawing/GdiSelection.h"
#include "platform/win32/gdi/SystemMetrics.h"

#include <algorithm>
#include <cmath>

namespace {

// The viewport is at least this large before its margins are taken off, logical units.
constexpr int kMinViewport = 200;
// The margin around the viewport, logical units.
constexpr int kViewportMargin = 50;
// Drawing may reach this far beyond the viewport (the outline of a well at the edge).
constexpr int kClipSlack = 10;
// A view smaller than this share of the plate, in either direction, is refused.
constexpr double kZoomLimit = 0.001;

// The ownership rule of both definitions: an owned current one always goes, a borrowed one
// only when asked; the new one is borrowed.
template <class Def> void Take(Def*& current, int& owns, Def* def, int deleteOld) {
    if (def == current) {
        return;
    }
    if (owns || deleteOld) {
        delete current;
    }
    current = def;
    owns = 0;
}

// A pixel count of a ratio, truncated toward zero, at least 1; bounded so that no ratio of
// a far zoomed view overflows.
long Pixels(double v) {
    return std::max(1L, static_cast<long>(std::min(v, 1e9)));
}

} // namespace

PlateDrawable::PlateDrawable(DefPlate* def) : m_def(def), m_wells(1) {
    if (!m_def) {
        m_def = new DefPlate(nullptr);
        m_ownsDef = 1;
    }
}

PlateDrawable::~PlateDrawable() {
    if (m_ownsDef) {
        delete m_def;
    }
    if (m_ownsPlateDef) {
        delete m_plateDef;
    }
}

void PlateDrawable::SetDrawDef(DefPlate* def, int deleteOld) {
    Take(m_def, m_ownsDef, def, deleteOld);
}

int PlateDrawable::SetPlateDef(PlateDef* def, int deleteOld) {
    CString error;
    if (def && !def->IsValid(&error)) {
        MsgBoard::Post(MsgBoard::Error, MsgBoard::NoCategory, 0, error);
        return 0;
    }
    Take(m_plateDef, m_ownsPlateDef, def, deleteOld);
    double width = 0.0;
    double height = 0.0;
    if (!m_plateDef) {
        m_wells.DeleteAll();
    } else {
        width = m_plateDef->m_width;
        height = m_plateDef->m_height;
        switch (m_plateDef->m_type) {
        case PlateDef::Rectangular: CalcWellGrobsXY(); break;
        case PlateDef::MdlB:
            CalcWellGrobsMdlB();
            width = height = 14.0;
            break;
        case PlateDef::MdlN:
            CalcWellGrobsMdlN();
            width = height = 12.0;
            break;
        case PlateDef::MdlP:
            CalcWellGrobsMdlP();
            width = height = 12.0;
            break;
        case PlateDef::HP100:
            CalcWellGrobsHP100();
            width = height = 13.0;
            break;
        default: // an unknown tray keeps its wells
            break;
        }
    }
    DeleteZoomStack();
    m_fullView = m_view = FRect(0.0, height, width, 0.0);
    m_fittedView = FitViewToViewport(m_view);
    return 1;
}

int PlateDrawable::SetBoundingRect(const CRect& rect, CDC*) {
    m_boundingRect = rect;
    m_viewport = rect;
    if (m_viewport.Height() < kMinViewport) {
        m_viewport.bottom = m_viewport.top + kMinViewport;
    }
    if (m_viewport.Width() < kMinViewport) {
        m_viewport.right = m_viewport.left + kMinViewport;
    }
    m_viewport.DeflateRect(kViewportMargin, kViewportMargin);
    m_fittedView = FitViewToViewport(m_view);
    return 1;
}

FRect PlateDrawable::FitViewToViewport(const FRect& v) const {
    const double W = v.right - v.left;
    const double H = v.top - v.bottom;
    if (!(W > 0.0) || !(H > 0.0)) {
        return FRect();
    }
    const long w = m_viewport.Width();
    const long h = m_viewport.Height();
    long w1 = w;
    long h1 = Pixels(w * H / W);
    if (h1 > h) {
        w1 = Pixels(h * W / H);
        h1 = h;
    }
    FRect fitted = v;
    const double dy = std::fabs(H * h / h1 - H);
    const double dx = std::fabs(W * w / w1 - W);
    if (dy != 0.0) {
        fitted.bottom -= dy;
    }
    if (dx != 0.0) {
        fitted.right += dx;
    }
    return fitted;
}

FRect PlateDrawable::ClipViewToFullView(const FRect& v) const {
    return FRect(std::max(v.left, m_fullView.left), std::min(v.top, m_fullView.top),
                 std::min(v.right, m_fullView.right), std::max(v.bottom, m_fullView.bottom));
}

int PlateDrawable::NewView(FRect& v) {
    // A band dragged up or to the left arrives inverted; it asks for the same wells.
    v.NormalizeRect();
    if (std::fabs(v.Width() / m_fullView.Width()) < kZoomLimit ||
        std::fabs(v.Height() / m_fullView.Height()) < kZoomLimit) {
        return 0;
    }
    m_view = ClipViewToFullView(FitViewToViewport(v));
    m_fittedView = FitViewToViewport(m_view);
    return 1;
}

int PlateDrawable::NewView(CRect& r) {
    if (!m_fittedView.IsValid()) {
        return 0;
    }
    const MDC mdc(nullptr, m_viewport, m_fittedView, Rotate0, MDC::OriginLeft);
    FRect world = mdc.LPtoWP(r);
    return NewView(world);
}

int PlateDrawable::FullView() {
    if (m_view == m_fullView) {
        return 0;
    }
    m_view = m_fullView;
    m_fittedView = FitViewToViewport(m_view);
    return 1;
}

FRect PlateDrawable::PercentCurrView(double pct) {
    if (pct == 100.0) {
        return FRect();
    }
    const double f = (pct - 100.0) * 0.01;
    const double dx = f * m_view.Width() / 2;
    const double dy = f * m_view.Height() / 2;
    const FRect proposal(
        std::max(m_view.left - dx, m_fullView.left), std::min(m_view.top + dy, m_fullView.top),
        std::min(m_view.right + dx, m_fullView.right), std::max(m_view.bottom - dy, m_fullView.bottom));
    if (std::fabs(proposal.Width() / m_fullView.Width()) > kZoomLimit &&
        std::fabs(proposal.Height() / m_fullView.Height()) > kZoomLimit) {
        return proposal;
    }
    return FRect();
}

int PlateDrawable::PushZoom() {
    if (!m_view.IsValid()) {
        return 0;
    }
    m_zoomStack.push_back(m_view);
    return 1;
}

int PlateDrawable::PopZoom() {
    if (m_zoomStack.empty()) {
        return 0;
    }
    m_view = m_zoomStack.back();
    m_zoomStack.pop_back();
    m_fittedView = FitViewToViewport(m_view);
    return 1;
}

void PlateDrawable::DeleteLastZoomFromStack() {
    if (!m_zoomStack.empty()) {
        m_zoomStack.pop_back();
    }
}

void PlateDrawable::SetScrolledView(const FRect& fitted) {
    m_fittedView = fitted;
    m_view = ClipViewToFullView(fitted);
}

CRect PlateDrawable::VisiblePlate() const {
    const MDC mdc(nullptr, m_viewport, m_fittedView, Rotate0, MDC::OriginLeft);
    CRect plate = mdc.WPtoLP(m_fullView);
    plate.NormalizeRect();
    CRect visible;
    visible.IntersectRect(&plate, &m_viewport);
    return visible;
}

WellGrob* PlateDrawable::GetWellGrob(const CString& label) const {
    int i = -1;
    return m_wells.Find(label, &i) ? m_wells[i] : nullptr;
}

WellGrob* PlateDrawable::GetWellGrob(const void* data) const {
    return const_cast<WellGrob*>(m_wells.FindData(data));
}

WellGrob* PlateDrawable::SetWellData(const CString& label, void* data) {
    WellGrob* well = GetWellGrob(label);
    if (well) {
        well->m_data = data;
    }
    return well;
}

CDC* PlateDrawable::Draw(CDC* dc, DrawDef* def) {
    if (auto* plate = dynamic_cast<DefPlate*>(def)) {
        SetDrawDef(plate, 0);
    }
    return Draw(dc);
}

CDC* PlateDrawable::Draw(CDC* dc) {
    if (!m_def) {
        return dc;
    }
    DCScope scope(dc);
    scope.BkMode(TRANSPARENT);
    if (!m_def->m_transparent) {
        dc->FillSolidRect(&m_boundingRect, GetSysColor(COLOR_WINDOW));
    }
    DrawViewport(dc);
    return dc;
}

void PlateDrawable::DrawViewport(CDC* dc) {
    if (!m_fittedView.IsValid()) {
        return;
    }
    CFont font;
    m_def->CreateFontA(dc, font, 0);
    DCScope scope(dc);
    scope.Save();
    CRect clip = m_viewport;
    clip.InflateRect(kClipSlack, kClipSlack);
    dc->IntersectClipRect(&clip);
    scope.Select(&font);
    if (m_plateDef) {
        switch (m_plateDef->m_type) {
        case PlateDef::Rectangular: DrawXYPlate(dc); break;
        case PlateDef::MdlB: DrawMdlBPlate(dc); break;
        case PlateDef::MdlN: DrawMdlNPlate(dc); break;
        case PlateDef::MdlP: DrawMdlPPlate(dc); break;
        case PlateDef::HP100: DrawHP100Plate(dc); break;
        default: break;
        }
    }
}

void PlateDrawable::DrawWellGrobs(CDC* dc) {
    MDC mdc(dc, m_viewport, m_fittedView, Rotate0, MDC::OriginLeft);
    int hideLabels = 0;
    if (m_def->m_labelsShown) {
        for (int i = 0; i < m_wells.GetSize() && !hideLabels; ++i) {
            hideLabels = !m_wells[i]->WellLabelTextFits(&mdc);
        }
    }
    for (int i = 0; i < m_wells.GetSize(); ++i) {
        m_wells[i]->Draw(&mdc, m_def, hideLabels);
    }
}

void PlateDrawable::OnBeginPrinting(CDC* dc, CPrintInfo* info) {
    m_printSaved = Mapping{m_boundingRect, m_viewport, m_view, m_fittedView};
    MDrawable::OnPrepareDC(dc);
    if (info) {
        info->SetMinPage(1);
        info->SetMaxPage(1);
    }
    if (m_def && m_def->m_transparentPrinting) {
        m_savedTransparent = m_def->m_transparent;
        m_def->m_transparent = 1;
    }
}

void PlateDrawable::OnPrint(CDC* dc, CPrintInfo* info) {
    MDrawable::OnPrepareDC(dc);
    if (info) {
        SetBoundingRect(info->m_rectDraw, dc);
    }
    Draw(dc);
}

void PlateDrawable::OnEndPrinting(CDC*, CPrintInfo*) {
    // The page's rectangle changed the viewport and the fitted view as well: the screen gets
    // back all of what it showed, not only its bounding rectangle.
    m_boundingRect = m_printSaved.bounds;
    m_viewport = m_printSaved.viewport;
    m_view = m_printSaved.view;
    m_fittedView = m_printSaved.fittedView;
    if (m_def && m_def->m_transparentPrinting) {
        m_def->m_transparent = m_savedTransparent;
    }
}
