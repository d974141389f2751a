/*
 * Plots one sweep result in four ways: sample against reference, two deviation curves, the
 * normalised sample, and the offset held within its limits. SetSweep stores the sweep and installs
 * the curve that the subclass's OwnCurve picks; HasResult guards the code that reads the sweep's
 * curves. The base class draws, picks and measures whatever m_curve points to, so the methods
 * switch it with Init as they go, and its value on return matters. Init is passed own as 0
 * throughout: the curves belong to the sweep or to the m_first and m_second slots.
 */
#include "graphics/chromatograms/PatMatchGrob.h"

#include "platform/datamodel/definitions/plots/DefPatternPlot.h"
#include "platform/datamodel/results/SweepTool.h"
#include "platform/framework/curves/Itr2DBunching.h"
#include "platform/mfc/drawing/GdiSelection.h"

#include <algorithm>

namespace {

constexpr int kReducedPoints = 2000; // a curve is drawn through at most this many points
constexpr int kZeroPen = DefPatternPlot::ZeroPen, kLimitPen = DefPatternPlot::LimitPen;

} // namespace

// ---- Shared

void PatMatchGrob::SetSweep(SweepTool* sweep) {
    m_sweep = sweep;
    // HasResult has to be asked first, because the OwnCurve overrides read m_sweep without testing
    // it. The extent is measured at once, since recompute is 1.
    Init(HasResult() ? OwnCurve() : nullptr, 1, 0);
}

bool PatMatchGrob::HasResult() const {
    // Status 0 is the one value that counts as a result; any other is treated like having no
    // sweep.
    return m_sweep && m_sweep->m_status == 0;
}

// A null definition or one of another class gets the default settings, so callers can read
// switches and styles without testing the class themselves.
const DefPatternPlot& PatMatchGrob::Settings(const DrawDef2D* def) {
    static const DefPatternPlot defaults;
    return def && def->IsKindOf(RUNTIME_CLASS(DefPatternPlot)) ? *static_cast<const DefPatternPlot*>(def)
                                                               : defaults;
}

bool PatMatchGrob::OnCurve(const MDC* dc, const Itr2D* curve, double x, double& y) {
    if (!curve || curve->Count() < 1)
        return false;
    // The x values may run either way: for a curve from 10 down to 2, an x of 5 lies between the
    // smaller and the larger end and is accepted. The x must also lie in the visible window. On
    // false, y is left untouched.
    const double first = curve->XAt(0), last = curve->XAt(curve->Count() - 1);
    const FRect world = dc->GetBoundingWP();
    if (x < std::min(first, last) || x > std::max(first, last) || x < world.left || x > world.right)
        return false;
    y = curve->Y(x);
    return true;
}

void PatMatchGrob::DrawCircle(MDC* dc, const LOGPEN& outline, const LOGBRUSH& fill, FPoint at, int half) {
    CBrush brush;
    brush.CreateBrushIndirect(&fill);
    // The scope is declared after the brush and so ends before it: GDI does not delete a brush
    // that is still selected into a device context.
    DCScope scope(dc);
    scope.Select(outline);
    scope.Select(&brush);
    const CPoint p = dc->WPtoLP(at);
    ::Ellipse(dc->m_hDC, p.x - half, p.y - half, p.x + half, p.y + half);
}

void PatMatchGrob::DrawCircle(MDC* dc, const DefPatternPlot& settings, int style, FPoint at) {
    DrawCircle(dc, settings.m_stylePens[style], settings.m_styleBrushes[style], at, Half(settings, style));
}

// Circles are drawn and hit-tested with this same half size, so the sensitive square matches the
// mark. A device length of 7 gives 3.
int PatMatchGrob::Half(const DefPatternPlot& settings, int style) {
    return MDC::DeviceLength(settings.m_styleSizes[style]) / 2;
}

// Saves the definition's line and point switches, then overrides them for as long as this object
// lives. The initialisers read through def, so callers must rule out null before creating one.
PatMatchGrob::CurveStyle::CurveStyle(DrawDef2D* def, int line, int points)
    : m_def(def), m_line(def->m_line), m_points(def->m_points) {
    def->m_line = line;
    def->m_points = points;
}

// Runs at every return of the enclosing method, so early exits also leave the definition as it was
// found.
PatMatchGrob::CurveStyle::~CurveStyle() {
    m_def->m_line = m_line;
    m_def->m_points = m_points;
}

void PatMatchGrob::DrawTriangle(MDC* dc, const DrawDef2D* def, FPoint at, int half, bool lower) {
    const LOGPEN& limit = def->Pen(kLimitPen);
    // Takes width and colour from the limit pen but forces a solid line, so a dashed limit style
    // does not break up the small outline.
    SelectedPen pen(dc, LOGPEN{PS_SOLID, limit.lopnWidth, limit.lopnColor});
    const CPoint p = dc->WPtoLP(at);
    const int h = half;
    // Polyline does not close a figure, so the first corner is repeated as the fourth point. With
    // the centre at (100, 50) and a half size of 4, the lower triangle has corners (96, 46) and
    // (104, 46) and its tip at (100, 54).
    const POINT down[4] = {{p.x - h, p.y - h}, {p.x + h, p.y - h}, {p.x, p.y + h}, {p.x - h, p.y - h}};
    const POINT up[4] = {{p.x, p.y - h}, {p.x + h, p.y + h}, {p.x - h, p.y + h}, {p.x, p.y - h}};
    ::Polyline(dc->m_hDC, lower ? down : up, 4);
}

bool PatMatchGrob::HitsMarker(const MDC* dc, const PickRegion& region, FPoint at, int half) {
    const CPoint p = dc->WPtoLP(at);
    const CPoint& q = region.m_devicePoint;
    // The bounds are exclusive: with a centre of 100 and a half size of 4, 97 to 103 hit while 96
    // and 104 miss. A half size of 0 can never be hit.
    return q.x > p.x - half && q.x < p.x + half && q.y > p.y - half && q.y < p.y + half;
}

void PatMatchGrob::DrawLevel(MDC* dc, const DrawDef2D* def, int pen, double y) const {
    SelectedPen selected(dc, def->Pen(pen));
    // The line spans m_view, so GetMinMax must have set the view before anything is drawn. The y
    // is in world units.
    dc->Line(FPoint(m_view.left, y), FPoint(m_view.right, y));
}

void PatMatchGrob::UseReduced(MDC* dc, std::unique_ptr<Itr2DBunching>& slot, const Itr2D* curve) {
    const FRect world = dc->GetBoundingWP();
    // m_curve may still point to the reduced curve in this slot. It is cleared first, because
    // assigning the slot frees that curve. The slot keeps ownership of the new one, so it must
    // stay filled for as long as m_curve uses it.
    Init(nullptr, 0, 0);
    slot = std::make_unique<Itr2DBunching>(curve, world.left, world.right, kReducedPoints);
    Init(slot.get(), 0, 0);
}

// Leaves m_curve on the curve just measured. A caller that needs another one afterwards has to
// call Init again.
FRect PatMatchGrob::CurveMinMax(DrawDef2D* def, FRect limits, Itr2D* curve) {
    Init(curve, 0, 0);
    return GrCurve::GetMinMax(def, limits);
}

void PatMatchGrob::AddMargins(FRect& r) {
    // The height is taken before either edge moves, so both margins are equal: 0 to 100 becomes -5
    // to 105. A flat range stays flat.
    const double d = r.top - r.bottom;
    r.top += 0.05 * d;
    r.bottom -= 0.05 * d;
}

void PatMatchGrob::SampleXRange(FRect& r) const {
    const Itr2D* sample = m_sweep->GetCurve(SweepTool::Sample);
    // The sample's x range stands in only when the plot's own curve has fewer than two points. The
    // sample must itself have at least two and begin to the right of r.left; otherwise r is left
    // alone.
    if ((m_curve && m_curve->Count() > 1) || !sample || sample->Count() <= 1 || !(sample->XAt(0) > r.left))
        return;
    r.left = sample->XAt(0);
    r.right = sample->XAt(sample->Count() - 1);
}

// ---- Chromatograms

namespace {

constexpr UINT kNoName = 5049, kReferenceTitle = 16015, kSampleTitle = 16017;

} // namespace

PatMatchChromGrob::PatMatchChromGrob() {
    Init(nullptr, 1, 0);
}

// The reduced curves are not copied: both slots start empty in the copy, and Draw fills them.
PatMatchChromGrob::PatMatchChromGrob(const PatMatchChromGrob& other) : PatMatchGrob(other) {}

PatMatchChromGrob& PatMatchChromGrob::operator=(const PatMatchChromGrob& other) {
    if (this != &other) {
        // The base assignment gives m_curve its new value first; only then can the reduced curves
        // it may have pointed to be freed.
        PatMatchGrob::operator=(other);
        m_first.reset();
        m_second.reset();
    }
    return *this;
}

PatMatchChromGrob::~PatMatchChromGrob() {
    // The slots are destroyed before the base class is, so m_curve is detached here and the base
    // destructor does not meet a pointer to a freed reduced curve.
    Init(nullptr, 0, 0);
}

Itr2D* PatMatchChromGrob::OwnCurve() const {
    return m_sweep->GetCurve(SweepTool::Sample);
}

// Draw, Picked and GetMinMax all choose the reference here, so the curve shown is also the one
// measured and picked. The caller must have checked HasResult, as m_sweep is read directly.
Itr2D* PatMatchChromGrob::Reference(const DrawDef2D* def) const {
    return m_sweep->GetCurve(Settings(def).m_secondReference ? SweepTool::ReferenceB : SweepTool::ReferenceA);
}

void PatMatchChromGrob::Draw(MDC* dc, DrawDef2D* def, int) {
    if (!def) // pens, point styles and switches all come from the definition
        return;
    // Line on and points off for both base class draws below; the markers are drawn separately as
    // circles and triangles.
    const CurveStyle curveStyle(def, 1, 0);
    if (!HasResult())
        return;
    const DefPatternPlot& s = Settings(def);
    const Itr2D* reference = Reference(def);
    const Itr2D* sample = m_sweep->GetCurve(SweepTool::Sample);

    m_penNumber = ReferencePen;
    CString title;
    title.LoadString(kReferenceTitle);
    SetTitle(title, 4, 2, MDC::TopLeft);
    UseReduced(dc, m_first, reference);
    GrCurve::Draw(dc, def, 0);
    const Itr2D* normalized = m_sweep->GetCurve(SweepTool::Normalized);
    // The normalised curve supplies only x positions. The heights are read from the full reference
    // rather than its reduced form, which puts the circles on the reference's own values.
    if (normalized && s.m_markNormalized) {
        for (int i = 0; i < normalized->Count(); ++i) {
            double y = 0.0;
            if (OnCurve(dc, reference, normalized->XAt(i), y))
                DrawCircle(dc, s, 0, FPoint(normalized->XAt(i), y));
        }
    }

    // The sample and its marks come second and so lie over the reference where they cross.
    m_penNumber = SamplePen;
    title.LoadString(kSampleTitle);
    SetTitle(title, 4, 1, MDC::TopLeft);
    UseReduced(dc, m_second, sample);
    GrCurve::Draw(dc, def, 0);
    auto mark = [&](const std::vector<double>& xs, int style) {
        for (double x : xs) {
            double y = 0.0;
            if (OnCurve(dc, sample, x, y))
                DrawCircle(dc, s, style, FPoint(x, y));
        }
    };
    if (s.m_listA)
        mark(m_sweep->m_markAX, 2);
    if (s.m_listB)
        mark(m_sweep->m_markBX, 1);
    if (m_sweep->m_lowerSwitch && s.m_lowerLimitMarks)
        DrawLimitMarks(dc, def, sample, true);
    if (m_sweep->m_upperSwitch && s.m_upperLimitMarks)
        DrawLimitMarks(dc, def, sample, false);
}

void PatMatchChromGrob::DrawLimitMarks(MDC* dc, const DrawDef2D* def, const Itr2D* sample, bool lower) {
    // The whole style size serves as the triangle's half size here: a device length of 8 reaches 8
    // units to each side, where a circle of that style reaches 4.
    const int half = MDC::DeviceLength(Settings(def).m_styleSizes[0]);
    for (double x : lower ? m_sweep->m_lowerChromX : m_sweep->m_upperChromX) {
        double y = 0.0;
        if (OnCurve(dc, sample, x, y))
            DrawTriangle(dc, def, FPoint(x, y), half, lower);
    }
}

int PatMatchChromGrob::Picked(MDC* dc, DrawDef2D* def, PickRegion region) {
    if (!def)
        return 0;
    if (!HasResult())
        return 0;
    const DefPatternPlot& s = Settings(def);
    Itr2D* sample = m_sweep->GetCurve(SweepTool::Sample);
    Itr2D* reference = Reference(def);
    // m_curve is set to the curve whose markers are tested next and stays there after a hit.
    // Markers are tried before the lines, so a marker wins over the line beneath it.
    Init(sample, 0, 0);
    // Only the markers that are shown can be picked.
    auto hit = [&](const std::vector<double>& xs, const Itr2D* curve, int style) {
        for (double x : xs) {
            double y = 0.0;
            if (OnCurve(dc, curve, x, y) && HitsMarker(dc, region, FPoint(x, y), Half(s, style))) {
                // Only a marker hit records its x; when just a line is hit, m_pickedX keeps its
                // earlier value.
                m_pickedX = x;
                return true;
            }
        }
        return false;
    };
    if (s.m_listA && hit(m_sweep->m_markAX, sample, 2))
        return 1;
    if (s.m_listB && hit(m_sweep->m_markBX, sample, 1))
        return 1;
    const Itr2D* normalized = m_sweep->GetCurve(SweepTool::Normalized);
    if (normalized && s.m_markNormalized) {
        Init(reference, 0, 0);
        std::vector<double> xs(normalized->Count());
        for (int i = 0; i < normalized->Count(); ++i)
            xs[i] = normalized->XAt(i);
        if (hit(xs, reference, 0))
            return 1;
    }
    // The lines are tested with the switches Draw uses, whatever the definition itself says. The
    // sample is tried first and the reference only if it misses.
    const CurveStyle curveStyle(def, 1, 0);
    Init(sample, 0, 0);
    if (GrCurve::Picked(dc, def, region) == 1)
        return 1;
    Init(reference, 0, 0);
    return GrCurve::Picked(dc, def, region);
}

FRect PatMatchChromGrob::GetMinMax(DrawDef2D* def, FRect limits) {
    if (!HasResult()) {
        m_name.LoadString(kNoName);
        return GrCurve::GetMinMax(def, limits);
    }
    // The pattern's name heads the axis, with the unit of the signal plotted on it.
    m_name = m_sweep->m_unit.IsEmpty() ? m_sweep->m_name : m_sweep->m_name + " (" + m_sweep->m_unit + ")";
    const FRect sample = CurveMinMax(def, limits, m_sweep->GetCurve(SweepTool::Sample));
    const FRect reference = CurveMinMax(def, limits, Reference(def));
    // The x range is the sample's alone, while the y range covers both curves. A sample from 0 to
    // 80 and a reference from -10 to 100 give -10 to 100, and the margins make that -15.5 to
    // 105.5.
    FRect r(sample.left, std::max(sample.top, reference.top), sample.right,
            std::min(sample.bottom, reference.bottom));
    AddMargins(r);
    // Each CurveMinMax call measured a single curve, so the combined range is stored last to
    // replace what those calls left.
    m_extent = m_view = r;
    return r;
}

// ---- Relative standard deviations

namespace {

constexpr UINT kRsdTitle = 5153, kRsdTitle1 = 5152, kSecondRsdTitle = 16028, kRsdName1 = 16773;

// Reading the mode through Settings lets a null definition fall back to the default mode, which
// GetMinMax needs because it does not test def itself.
bool Mode1(const DrawDef2D* def) {
    return PatMatchGrob::Settings(def).m_rsdMode == 1;
}

} // namespace

PatMatchRSDGrob::PatMatchRSDGrob(const PatMatchRSDGrob& other) : PatMatchGrob(other) {}

PatMatchRSDGrob& PatMatchRSDGrob::operator=(const PatMatchRSDGrob& other) {
    if (this != &other) {
        PatMatchGrob::operator=(other);
        // Freed only after the base assignment has replaced m_curve, which may have pointed into
        // one of these slots.
        m_first.reset();
        m_second.reset();
    }
    return *this;
}

PatMatchRSDGrob::~PatMatchRSDGrob() {
    // Detaches m_curve before the slots free the reduced curves, since the base class is destroyed
    // after them.
    Init(nullptr, 0, 0);
}

Itr2D* PatMatchRSDGrob::OwnCurve() const {
    return m_sweep->GetCurve(SweepTool::Rsd1);
}

// The mode selects this curve, the second curve and the marker heights together. All three have to
// be asked with the same mode, or the circles would leave the line.
Itr2D* PatMatchRSDGrob::FirstCurve(bool mode1) const {
    return m_sweep->GetCurve(mode1 ? SweepTool::Rsd1 : SweepTool::Rsd);
}

Itr2D* PatMatchRSDGrob::SecondCurve(bool mode1) const {
    return m_sweep->GetCurve(mode1 ? SweepTool::Rsd2Mode1 : SweepTool::Rsd2);
}

double PatMatchRSDGrob::MarkY(int i, bool mode1) const {
    const std::vector<double>& ys = mode1 ? m_sweep->m_markAY1 : m_sweep->m_markAY;
    // The heights run parallel to m_markAX. With three positions and only two heights, the third
    // marker is placed at 0 instead of reading past the end.
    return static_cast<size_t>(i) < ys.size() ? ys[i] : 0.0;
}

void PatMatchRSDGrob::Draw(MDC* dc, DrawDef2D* def, int) {
    if (!def)
        return;
    const CurveStyle curveStyle(def, 1, 0);
    // Without a result the base class still draws, using whatever curve SetSweep left, which is
    // none.
    if (!HasResult()) {
        GrCurve::Draw(dc, def, 0);
        return;
    }
    const DefPatternPlot& s = Settings(def);
    const bool mode1 = Mode1(def);
    m_penNumber = FirstRsdPen;
    CString title;
    if (mode1)
        title.Format(kRsdTitle1, m_sweep->m_rsdValue1);
    else
        title.Format(kRsdTitle, m_sweep->m_rsdValue);
    SetTitle(title, 4, 1, MDC::TopLeft);
    // The first curve and its circles are finished before the second is drawn, so the second line
    // passes over the markers. Each curve has its own slot, which keeps the first one alive until
    // the end.
    UseReduced(dc, m_first, FirstCurve(mode1));
    GrCurve::Draw(dc, def, 0);

    const FRect world = dc->GetBoundingWP();
    const std::vector<double>& xs = m_sweep->m_markAX;
    for (size_t i = 0; i < xs.size(); ++i)
        if (xs[i] > world.left && xs[i] <= world.right)
            DrawCircle(dc, s, 2, FPoint(xs[i], MarkY(static_cast<int>(i), mode1)));

    m_penNumber = SecondRsdPen;
    title.LoadString(kSecondRsdTitle);
    SetTitle(title, 4, 2, MDC::TopLeft);
    UseReduced(dc, m_second, SecondCurve(mode1));
    GrCurve::Draw(dc, def, 0);
    // Puts the first curve back as the current one. This works because the second curve was
    // reduced into the other slot and m_first is still filled.
    Init(m_first.get(), 0, 0);
}

int PatMatchRSDGrob::Picked(MDC* dc, DrawDef2D* def, PickRegion region) {
    if (!def)
        return 0;
    if (!HasResult())
        return 0;
    const DefPatternPlot& s = Settings(def);
    const bool mode1 = Mode1(def);
    const FRect world = dc->GetBoundingWP();
    const std::vector<double>& xs = m_sweep->m_markAX;
    for (size_t i = 0; i < xs.size(); ++i) {
        const FPoint at(xs[i], MarkY(static_cast<int>(i), mode1));
        // Markers are tried before either line, and the first hit in list order wins. The x is
        // recorded for a marker hit only.
        if (xs[i] >= world.left && xs[i] <= world.right && HitsMarker(dc, region, at, Half(s, 2))) {
            m_pickedX = xs[i];
            return 1;
        }
    }
    const CurveStyle curveStyle(def, 1, 0);
    // Picking runs on the full curves, not the reduced ones. m_curve is left on the first curve if
    // its line is hit, otherwise on the second.
    Init(FirstCurve(mode1), 0, 0);
    if (GrCurve::Picked(dc, def, region) == 1)
        return 1;
    Init(SecondCurve(mode1), 0, 0);
    return GrCurve::Picked(dc, def, region);
}

FRect PatMatchRSDGrob::GetMinMax(DrawDef2D* def, FRect limits) {
    const bool mode1 = Mode1(def);
    m_name.LoadString(mode1 ? kRsdName1 : kNoName);
    if (!HasResult())
        return GrCurve::GetMinMax(def, limits);
    Itr2D* first = FirstCurve(mode1);
    FRect r = CurveMinMax(def, limits, first);
    if (!mode1)
        m_name = m_sweep->m_name + " (%)"; // the pattern's RSD, in percent
    // A second curve joins the range only when it has one of its own.
    if (Itr2D* second = SecondCurve(mode1)) {
        Itr2D::MinMaxInfo info = Itr2D::SeededInfo();
        second->GetMinMaxInfo(&info);
        // With a first curve from 5 to 9, a second one that is flat at 0 is left out, and the
        // margins give 4.8 to 9.2. If it joined, the range would be stretched down to 0.
        if (info.minY < info.maxY) {
            const FRect other = CurveMinMax(def, limits, second);
            r.top = std::max(r.top, other.top);
            r.bottom = std::min(r.bottom, other.bottom);
        }
    }
    AddMargins(r);
    // Measuring may have left m_curve on the second curve, so the first is installed again before
    // the combined range is stored.
    Init(first, 0, 0);
    m_extent = m_view = r;
    return r;
}

// ---- Normalised sample

namespace {

constexpr UINT kNormName = 5146, kNormTitle = 5147, kNormMode1 = 5148, kNormMode2 = 5149;

} // namespace

PatMatchNormGrob::PatMatchNormGrob() {
    m_name.LoadString(kNormName);
}

Itr2D* PatMatchNormGrob::OwnCurve() const {
    return m_sweep->GetCurve(SweepTool::Normalized);
}

void PatMatchNormGrob::Draw(MDC* dc, DrawDef2D* def, int) {
    if (!def)
        return;
    if (!HasResult())
        return;
    m_marker = 0;
    CString title, values;
    title.LoadString(kNormTitle);
    // Mode 1 shows the first two values and mode 2 the third. In any other mode the text stays
    // empty and the title stands alone.
    if (m_sweep->m_normMode == 1)
        values.Format(kNormMode1, m_sweep->m_normValues[0], m_sweep->m_normValues[1]);
    else if (m_sweep->m_normMode == 2)
        values.Format(kNormMode2, m_sweep->m_normValues[2]);
    SetTitle(title + values, 4, 1, MDC::TopLeft);
    // The reference levels and limits are drawn before the points, so the circles lie on top of
    // the lines.
    DrawLevel(dc, def, kZeroPen, 0.0);
    DrawLevel(dc, def, kZeroPen, 1.0);
    if (m_sweep->m_lowerSwitch)
        DrawLimit(dc, def, m_sweep->m_lowerLimit, m_sweep->m_lowerNormX, true);
    if (m_sweep->m_upperSwitch)
        DrawLimit(dc, def, m_sweep->m_upperLimit, m_sweep->m_upperNormX, false);
    // The points in the pattern definition's point style 0, then the labels and the title.
    if (m_curve) {
        const DefPatternPlot& s = Settings(def);
        const FRect world = dc->GetBoundingWP();
        for (int i = 0; i < m_curve->Count(); ++i)
            if (m_curve->XAt(i) >= world.left && m_curve->XAt(i) <= world.right)
                DrawCircle(dc, s, 0, FPoint(m_curve->XAt(i), m_curve->YAt(i)));
    }
    const CurveStyle noPoints(def, 0, 0);
    GrCurve::Draw(dc, def, 0);
}

// The limit line, and a triangle on the curve's point nearest each position where the
// sample leaves the limit.
void PatMatchNormGrob::DrawLimit(MDC* dc, const DrawDef2D* def, double limit,
                                 const std::vector<double>& positions, bool lower) {
    // The level is drawn even when there is no curve to carry triangles. The axis is checked as
    // well because the nearest point is looked up through it.
    DrawLevel(dc, def, kLimitPen, limit);
    if (!m_curve || m_curve->Count() < 1 || !m_curve->XAxis())
        return;
    const int half = MDC::DeviceLength(Settings(def).m_styleSizes[0]);
    for (double x : positions) {
        double y = 0.0;
        if (!OnCurve(dc, m_curve, x, y))
            continue;
        // OnCurve only tests the range here and its y is not used: the triangle goes on an actual
        // point, not between two. With points at x 1, 2 and 3, a position of 2.2 is marked at 2.
        const int i = m_curve->XAxis()->ClosestIndexOfValue(x);
        DrawTriangle(dc, def, FPoint(m_curve->XAt(i), m_curve->YAt(i)), half, lower);
    }
}

FRect PatMatchNormGrob::GetMinMax(DrawDef2D* def, FRect limits) {
    FRect r = GrCurve::GetMinMax(def, limits);
    if (!HasResult())
        return r;
    SampleXRange(r);
    // The levels 0 and 1 must stay in view, and a limit widens the range only when it is switched
    // on and lies outside them. A curve from 0.2 to 0.9 with an upper limit of 1.5 gives 0 to 1.5,
    // then -0.075 to 1.575 with margins.
    double hi = 1.0, lo = 0.0;
    if (m_sweep->m_upperSwitch && m_sweep->m_upperLimit > hi)
        hi = m_sweep->m_upperLimit;
    if (m_sweep->m_lowerSwitch && m_sweep->m_lowerLimit < lo)
        lo = m_sweep->m_lowerLimit;
    // A range that already covers both bounds is kept as it is, without further margins.
    if (r.top >= hi && r.bottom <= lo) {
        m_extent = m_view = r;
        return r;
    }
    r.top = std::max(r.top, hi);
    r.bottom = std::min(r.bottom, lo);
    AddMargins(r);
    m_extent = m_view = r;
    return r;
}

// ---- Offset from the pattern

namespace {

constexpr UINT kOffsetTitle = 5150, kOffsetName = 5151;
// Room past either limit, in limits: the limit lines and the points held at them stay clear of
// the frame of a sub-plot stacked low.
constexpr double kOffsetRoom = 0.25;

} // namespace

PatMatchOffsetGrob::PatMatchOffsetGrob() {
    // The title does not depend on the sweep, so it is set once here and not at each draw.
    CString title;
    title.LoadString(kOffsetTitle);
    SetTitle(title, 4, 1, MDC::TopLeft);
    m_name.LoadString(kOffsetName);
}

Itr2D* PatMatchOffsetGrob::OwnCurve() const {
    return m_sweep->GetCurve(SweepTool::Offset);
}

// Draw and Picked both use this, so a point beyond a limit is hit where it is shown. With a limit
// of 3, 5 becomes 3, -7 becomes -3 and 2 stays 2.
double PatMatchOffsetGrob::Clamp(double y) const {
    const double limit = m_sweep ? m_sweep->m_offsetLimit : 0.0;
    return y > limit ? limit : y < -limit ? -limit : y;
}

void PatMatchOffsetGrob::Draw(MDC* dc, DrawDef2D* def, int) {
    if (!def)
        return;
    if (!HasResult())
        return;
    const double limit = m_sweep->m_offsetLimit;
    DrawLevel(dc, def, kZeroPen, 0.0);
    DrawLevel(dc, def, kLimitPen, limit);
    DrawLevel(dc, def, kLimitPen, -limit);
    if (m_curve) {
        const DefPatternPlot& s = Settings(def);
        const FRect world = dc->GetBoundingWP();
        // Points within the limits in pen 0 and style 0's fill; the others at the limit in style 2.
        for (int i = 0; i < m_curve->Count(); ++i) {
            const double x = m_curve->XAt(i), y = m_curve->YAt(i);
            if (x < world.left || x > world.right)
                continue;
            // A point exactly on a limit counts as within it. The change of style is what tells a
            // clamped point from one that really lies at the limit.
            if (y >= -limit && y <= limit)
                DrawCircle(dc, def->Pen(InRangePen), s.m_styleBrushes[0], FPoint(x, y), Half(s, 0));
            else
                DrawCircle(dc, s, 2, FPoint(x, Clamp(y)));
        }
    }
    // Calls Grob directly, passing over GrCurve::Draw, so no line is drawn through the unclamped
    // values.
    Grob::Draw(dc, def, 0);
}

int PatMatchOffsetGrob::Picked(MDC* dc, DrawDef2D*, PickRegion region) {
    if (!HasResult() || !m_curve)
        return 0;
    const FRect world = dc->GetBoundingWP();
    const FRect& r = region.m_pickRect;
    for (int i = 0; i < m_curve->Count(); ++i) {
        const double x = m_curve->XAt(i), y = Clamp(m_curve->YAt(i));
        // Unlike the other plots, this one compares in world units against the pick rectangle,
        // edges included. The first matching point in curve order wins.
        if (x >= world.left && x <= world.right && x >= r.left && x <= r.right && y >= r.bottom &&
            y <= r.top) {
            m_pickedX = x;
            // Holds the clamped y, which for a point beyond a limit is the limit and not the
            // curve's value.
            m_pickedY = y;
            return 1;
        }
    }
    return 0;
}

FRect PatMatchOffsetGrob::GetMinMax(DrawDef2D* def, FRect limits) {
    FRect r = GrCurve::GetMinMax(def, limits);
    if (!HasResult())
        return r;
    SampleXRange(r);
    const double limit = m_sweep->m_offsetLimit;
    // The height depends on the limit alone, not on the curve: a limit of 4 gives 5 down to -5.
    r.top = limit + kOffsetRoom * limit;
    r.bottom = -limit - kOffsetRoom * limit;
    // Has to be stored before the call below, which is not passed r and can learn of the new range
    // only through m_extent.
    m_extent = r;
    // A limit of 0 leaves no height: widened as any flat extent.
    m_view = Grob::GetMinMax(def, limits);
    return m_view;
}
