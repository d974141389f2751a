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
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace {

// The viewport is at least this large before its margins are taken off, logical units.
constexpr int kMinViewport = 200;
// The margin around the viewport, logical units.
constexpr int kViewportMargin = 50;
// Drawing may reach this far beyond the viewport (the outline of a well at the edge).
constexpr int kClipSlack = 10;
// A view smaller than this share of the plate, in either direction, is refused.
constexpr double kZoomLimit = 0.001;
// A printed part's heading names its running numbers by runs up to this many; beyond, it counts them.
constexpr int kMostRunsNamed = 3;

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

// The rectangle cut on its right or at its bottom to the aspect of the world rectangle v.
CRect CutToAspect(CRect r, const FRect& v) {
    if (!v.IsValid()) {
        return r;
    }
    const long w = r.Width();
    const long h = r.Height();
    const long hNeeded = Pixels(w * v.Height() / v.Width());
    if (hNeeded <= h) {
        r.bottom = r.top + hNeeded;
    } else {
        r.right = r.left + Pixels(h * v.Width() / v.Height());
    }
    return r;
}

// A label that is a running number, and its number.
bool IsRunningNumber(const CString& label, long& number) {
    const char* text = label;
    if (!std::isdigit(static_cast<unsigned char>(*text))) {
        return false;
    }
    char* end = nullptr;
    number = std::strtol(text, &end, 10);
    return *end == '\0';
}

// Running numbers by their runs of numbers in a row ("5 to 9, 30"); empty when they make more
// runs than a heading names.
CString NumberRuns(std::vector<long> numbers) {
    std::sort(numbers.begin(), numbers.end());
    CString text;
    int runs = 0;
    for (size_t first = 0; first < numbers.size(); ++runs) {
        size_t last = first;
        while (last + 1 < numbers.size() && numbers[last + 1] - numbers[last] == 1) {
            ++last;
        }
        CString run;
        if (last == first) {
            run.Format("%ld", numbers[first]);
        } else {
            run.Format("%ld to %ld", numbers[first], numbers[last]);
        }
        text += (text.IsEmpty() ? "" : ", ") + run;
        first = last + 1;
    }
    return runs <= kMostRunsNamed ? text : CString();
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

bool PlateDrawable::ShowsWhole(const WellGrob& well) const {
    const FRect& v = m_fittedView;
    const FRect& b = well.m_bounds;
    return b.left >= v.left && b.right <= v.right && b.top <= v.top && b.bottom >= v.bottom;
}

std::vector<const WellGrob*> PlateDrawable::WellsShownWhole() const {
    std::vector<const WellGrob*> shown;
    for (int i = 0; i < m_wells.GetSize(); ++i) {
        if (ShowsWhole(*m_wells[i])) {
            shown.push_back(m_wells[i]);
        }
    }
    return shown;
}

bool PlateDrawable::PrintsPart() const {
    return WellsShownWhole().size() != static_cast<size_t>(m_wells.GetSize());
}

CString PlateDrawable::PrintedWells() const {
    if (!PrintsPart()) {
        return CString();
    }
    const std::vector<const WellGrob*> wells = WellsShownWhole();
    if (wells.empty()) {
        return "no whole well";
    }
    std::vector<long> numbers;
    long number = 0;
    for (size_t i = 0; i < wells.size() && IsRunningNumber(wells[i]->m_label, number); ++i) {
        numbers.push_back(number);
    }
    CString named;
    if (numbers.size() != wells.size()) {
        // Named by row and column: a block of rows and columns, from its first well to its last.
        named = wells.size() == 1 ? wells.front()->m_label
                                  : wells.front()->m_label + " to " + wells.back()->m_label;
    } else if (named = NumberRuns(std::move(numbers)); named.IsEmpty()) {
        named.Format("%d of the %d wells", static_cast<int>(wells.size()), m_wells.GetSize());
        return named;
    }
    return (wells.size() == 1 ? "well " : "wells ") + named;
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
        if (!m_printingPart || ShowsWhole(*m_wells[i])) {
            m_wells[i]->Draw(&mdc, m_def, hideLabels);
        }
    }
}

void PlateDrawable::OnBeginPrinting(CDC* dc, CPrintInfo* info) {
    m_printSaved = Mapping{m_boundingRect, m_viewport, m_view, m_fittedView};
    m_printingPart = PrintsPart();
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
        if (m_printingPart) {
            // What the screen showed, at its aspect: the page's viewport is cut to it.
            m_viewport = CutToAspect(m_viewport, m_printSaved.fittedView);
            m_fittedView = m_printSaved.fittedView;
        } else {
            m_view = m_fullView;
            m_fittedView = FitViewToViewport(m_view);
        }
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
    m_printingPart = false;
    if (m_def && m_def->m_transparentPrinting) {
        m_def->m_transparent = m_savedTransparent;
    }
}
