/*
 * Lays out and draws a summary plot: one position per row, limit lines with labels in a strip
 * beside the plot, and a mean or fitted line. SetBoundingRect lays out the full rectangle first,
 * then again once the strip is taken off, and again with room kept above the bars. GetMinMax turns
 * automatic axis sides into numbers and stores them in m_extent and m_view, which the lines and
 * the limit labels read later, so it has to run before drawing. Draw paints the rows in order,
 * then the limit lines, then the fit; DrawViewport writes the limit labels last.
 */
#include "report/plots/suitability/SSDrawable.h"
#include "platform/framework/types/Missing.h"

#include "graphics/drawing/MDC.h"
#include "graphics/drawing/SelectedFont.h"
#include "graphics/labels/LabelSpread.h"
#include "graphics/labels/PlotLabels.h"
#include "platform/datamodel/definitions/plots/suitability/DefSSSumPlot.h"
#include "platform/datamodel/storage/RowArray.h"
#include "platform/mfc/drawing/CDC.h"
#include "platform/mfc/drawing/CGdiObject.h"
#include "platform/mfc/drawing/GdiSelection.h"
#include "report/engine/RgAssist.h"
#include "report/plots/GrobLook.h"
#include "report/plots/suitability/PlotLimit.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kBarLabelGap = 100;  // logical units between a bar's top and its label
constexpr int kLimitLabelGap = 10; // logical units between limit labels moved apart
constexpr int kStripMargin = 50;   // logical units past the limit labels, at the rectangle's edge
// The most of a plot's height kept free above its bars for their labels.
constexpr double kMostRoomAbove = 0.5;
// Limit labels and fit texts run along the plot, bar labels across the bars.
constexpr int kAlong[4] = {0, 900, 1800, 2700}, kAcross[4] = {900, 1800, 2700, 0};

// Keeps the result a valid index into kAlong and kAcross: a rotation of -1 or 4 counts as 0.
int SumPlotRotation(const DefSSSumPlot* def) {
    return def->m_rotation >= 0 && def->m_rotation < 4 ? def->m_rotation : 0;
}

// The font `index` of the definition, turned by `angle` tenths of a degree.
LOGFONT TurnedFont(CDC* dc, const DefSSSumPlot* def, int index, int angle) {
    LOGFONT lf;
    def->GetLogFont(dc, lf, index);
    // In GDI's compatible graphics mode escapement and orientation have to be equal, so both take
    // the angle.
    lf.lfEscapement = lf.lfOrientation = angle;
    return lf;
}

// A null field gives an empty title; a caption "Area" with the unit "mAU" gives "Area (mAU)".
CString Titled(const FieldDef* field) {
    if (!field)
        return CString();
    CString title = field->GetCaption();
    if (!field->GetUnit().IsEmpty())
        title += " (" + field->GetUnit() + ")";
    return title;
}

// A point on an edge counts as inside. The test relies on left <= right and bottom <= top; in a
// reversed view no point is inside.
bool InsideView(const FRect& view, double x, double y) {
    return view.left <= x && x <= view.right && view.bottom <= y && y <= view.top;
}

// The smallest and largest of the values seen; margins of 5 % of each end's own size, so that
// they point away from the data whatever its sign.
struct Span {
    bool found = false;
    double lo = 0.0, hi = 0.0;
    void Add(double v) {
        // The missing marker is itself a number, -50000.0, and would drag the low end down if it
        // were let in.
        if (v == kMissing)
            return;
        // The first value sets both ends, so the initial zeros never count as data.
        lo = found ? std::min(lo, v) : v;
        hi = found ? std::max(hi, v) : v;
        found = true;
    }
    // An end of 10 moves to 9.5 and one of -10 to -10.5, while an end of 0 stays put, so bars keep
    // standing on the axis edge.
    double Low() const { return lo - 0.05 * std::fabs(lo); }
    double High() const { return hi + 0.05 * std::fabs(hi); }
};

// Fits an automatic side pair (low, high) of the extent to the span.
void FitSides(double& low, double& high, const Span& s) {
    // Both flags are read before anything is written, because the steps below replace the missing
    // marks they test for.
    const bool lowAuto = low == kMissing, highAuto = high == kMissing;
    if (highAuto && s.found) {
        high = s.High();
        // A given side gives way when it would cross the data: with low given as 20 and values of
        // 5 to 10, high becomes 10.5 and low drops to 4.75.
        if (!lowAuto && low > high)
            low = s.Low();
    }
    if (lowAuto && s.found) {
        low = s.Low();
        // The mirror case: with high given as 5 and values of 10 to 20, low becomes 9.5 and high
        // rises to 21.
        if (high != kMissing && high < low)
            high = s.High();
    }
    // Opens a range without width, so all values at 0 give -1 to 1. Two missing sides are equal as
    // well but stay missing, for the caller to replace.
    if (high == low && low != kMissing) {
        high += 1.0;
        low -= 1.0;
    }
}

} // namespace

SSDrawable::SSDrawable(DefSSSumPlot* def) : WholeScaleDrawable(def), m_ssDef(def) {
    m_leftTitle = m_rightTitle = def ? Titled(def->m_field.get()) : CString();
    // The index axis has no field to take a caption from, so its title comes from the string
    // table.
    if (def && def->m_indexAxis)
        m_bottomTitle.LoadString(16756);
    else
        m_bottomTitle = def ? Titled(def->m_xField.get()) : CString();
    m_topTitle = m_bottomTitle;
}

// Gives the first BarGrob among the figures, or null when there is none, which callers have to
// test for.
BarGrob* SSDrawable::Bars() const {
    for (int i = 0; i < m_grobs.GetSize(); ++i)
        if (auto* bars = dynamic_cast<BarGrob*>(m_grobs[i]))
            return bars;
    return nullptr;
}

// Needs m_plotArea from an earlier layout, since the mapping that tells the lines' direction is
// built on it. Sets m_limitStrip and returns what is left of the rectangle.
CRect SSDrawable::TakeLimitStrip(const CRect& rect, int room) {
    // The lines run from world left to world right; their ends stand on the side world right
    // turns to.
    const MDC map(nullptr, m_plotArea, FRect(0.0, 1.0, 1.0, 0.0), m_rotation, m_originPosition);
    // The middles of the left and right edges of a unit world, mapped to the device, show which
    // way a limit line runs under the current rotation.
    const CPoint from = map.WPtoLP(FPoint(0.0, 0.5)), to = map.WPtoLP(FPoint(1.0, 0.5));
    CRect rest = rect;
    m_limitStrip = rect;
    // The longer device distance decides between a strip at the side and one above or below. With
    // rect.right at 1000, a room of 150 and lines ending on the right, strip and plot meet at 850.
    if (std::abs(to.x - from.x) >= std::abs(to.y - from.y)) {
        if (to.x > from.x)
            m_limitStrip.left = rest.right = rect.right - room;
        else
            m_limitStrip.right = rest.left = rect.left + room;
    } else if (to.y > from.y) {
        // Device y grows downwards in this branch's terms: lines ending at the larger y get their
        // strip along the rectangle's bottom.
        m_limitStrip.top = rest.bottom = rect.bottom - room;
    } else {
        m_limitStrip.bottom = rest.top = rect.top + room;
    }
    return rest;
}

int SSDrawable::SetBoundingRect(const CRect& rect, CDC* dc) {
    WholeScaleDrawable::SetBoundingRect(rect, dc);
    // Emptied first, so that a layout without limit labels leaves DrawViewport nothing to write
    // from an earlier one.
    m_limitStrip = CRect(0, 0, 0, 0);
    BarGrob* bars = Bars();
    if (!bars || !m_ssDef || !dc)
        return 1;
    CRect plot = rect;
    if (const int room = bars->LimitLabelRoom(dc, m_ssDef); room > 0) {
        plot = TakeLimitStrip(rect, room);
        WholeScaleDrawable::SetBoundingRect(plot, dc);
    }
    // The extent along the value axis, which is the device width when the plot lies on its side.
    const int height = Upright() ? m_plotArea.Height() : m_plotArea.Width();
    if (const int room = bars->BarLabelRoom(dc, m_ssDef); room > 0 && height > 0) {
        // A room of 300 in a height of 2000 gives a share of 0.15. The cap also keeps the divisor
        // 1 - share in GetMinMax at 0.5 or more.
        bars->LeaveRoomAbove(std::min(kMostRoomAbove, static_cast<double>(room) / height));
        // GetMinMax is where the share counts, so the scaling is set again before the last layout.
        SetScaling(m_xScaling, m_yScaling, m_normFactor);
        WholeScaleDrawable::SetBoundingRect(plot, dc);
    }
    return 1;
}

void SSDrawable::DrawViewport(CDC* dc) {
    WholeScaleDrawable::DrawViewport(dc);
    BarGrob* bars = Bars();
    if (!bars || !m_ssDef || m_limitStrip.IsRectEmpty())
        return;
    // Built from the same plot area, view, rotation and origin position as the plot itself, so
    // that each label meets the end of its line.
    MDC map(dc, m_plotArea, bars->m_view, m_rotation, m_originPosition);
    if (map.IsMapped())
        bars->WriteLimitLabels(&map, m_ssDef, m_limitStrip);
}

// The pens, brushes and fonts of one drawing.
struct BarGrob::Tools {
    // Indexed by the pen enum, whose order has to match the definition's m_pens, from which Draw
    // fills the table.
    CPen pens[PenCount];
    CPen barPen, faultBarPen;
    CBrush barBrush, faultBarBrush;
    CFont labelFont, faultLabelFont, limitFont, fitFont;
};

// A null definition or field gives 0, so callers that test this first may use both afterwards.
// Boolean fields count as plottable too.
int BarGrob::IsOkDataType(const DefSSSumPlot* def) {
    if (!def || !def->m_field)
        return 0;
    switch (def->m_field->Type()) {
    case FieldDef::Short:
    case FieldDef::Long:
    case FieldDef::Float:
    case FieldDef::Double:
    case FieldDef::Boolean: return 1;
    default: return 0;
    }
}

// On the index axis the row is not read: row 0 stands at 1. Otherwise a missing field, a failed
// read and a null value all give kMissing.
double BarGrob::Position(const DefSSSumPlot* def, const void* row, int i) {
    if (def->m_indexAxis)
        return i + 1.0;
    double x = kMissing;
    if (!def->m_xField || def->m_xField->Get(row, x) != 0 || def->m_xField->IsNull(row))
        return kMissing;
    return x;
}

double BarGrob::Value(const DefSSSumPlot* def, const void* row) {
    double y = kMissing;
    if (!def->m_field || def->m_field->Get(row, y) != 0 || def->m_field->IsNull(row))
        return kMissing;
    return y;
}

// A value on a limit is still in: with limits of 90 and 110, 110 passes and 110.1 is out. A
// missing limit excludes nothing. Callers sort out a missing y first, as its marker would count as
// a value below the lower limit.
bool BarGrob::IsOut(double y) const {
    if (!m_limit)
        return false;
    return (m_limit->lowerLimit != kMissing && y < m_limit->lowerLimit) ||
           (m_limit->upperLimit != kMissing && y > m_limit->upperLimit);
}

// Unlike IsOut, this takes a missing value as faulted, so the label of a row without a value gets
// the fault font and colour.
int BarGrob::IsFaultedData(DefSSSumPlot* def, double value) {
    if (value == kMissing || !IsOkDataType(def))
        return 1;
    return IsOut(value) ? 1 : 0;
}

// Runs the assist at rows 0, 20, 40 and so on, so that long loops over the rows pay for it rarely.
void BarGrob::Pump(int i) const {
    if (m_assist && i % 20 == 0)
        m_assist->PeekAndPump();
}

// A null group counts as empty, which keeps the row loops from touching it.
int BarGrob::Rows() const {
    return m_group ? m_group->GetSize() : 0;
}

// A side given as kMissing is automatic and is filled here; a given side is kept unless it would
// cross the automatic one opposite.
FRect BarGrob::GetMinMax(DrawDef2D* def2D, FRect given) {
    auto* def = dynamic_cast<DefSSSumPlot*>(def2D);
    FRect r = given;
    const int n = Rows();
    if (n == 0 || !IsOkDataType(def)) {
        // Without plottable rows the automatic sides fall back to 0 to 5 across and 0 to 1
        // upwards, so an empty plot still has axes.
        if (r.left == kMissing)
            r.left = 0.0;
        if (r.right == kMissing)
            r.right = 5.0;
        if (r.top == kMissing)
            r.top = 1.0;
        if (r.bottom == kMissing)
            r.bottom = 0.0;
    } else {
        if (def->m_indexAxis) {
            const bool leftAuto = r.left == kMissing;
            // Half a position stays free at each end: six rows give 0.5 to 6.5.
            if (leftAuto)
                r.left = 0.5;
            if (r.right == kMissing)
                r.right = n + 0.5;
            // A given left of 10 with six rows would lie past the automatic right of 6.5, so left
            // falls back to 0.5; a given right of 0.2 is replaced by 6.5 in the same way.
            if (r.left > r.right) {
                if (leftAuto)
                    r.right = n + 0.5;
                else
                    r.left = 0.5;
            }
        } else if (r.left == kMissing || r.right == kMissing) {
            Span x;
            for (int i = 0; i < n; ++i) {
                Pump(i);
                x.Add(Position(def, m_group->GetAt(i), i));
            }
            FitSides(r.left, r.right, x);
        }
        if (r.top == kMissing || r.bottom == kMissing) {
            Span y;
            for (int i = 0; i < n; ++i) {
                Pump(i);
                y.Add(Value(def, m_group->GetAt(i)));
            }
            // Of the limit lines switched on, the lower, upper and fifth widen the range to stay
            // in view; the third and fourth take no part.
            if (m_limit) {
                if (def->m_limitLines[DefSSSumPlot::LowerLine])
                    y.Add(m_limit->lowerLimit);
                if (def->m_limitLines[DefSSSumPlot::UpperLine])
                    y.Add(m_limit->upperLimit);
                if (def->m_limitLines[DefSSSumPlot::FifthLine])
                    y.Add(m_limit->fifthLimit);
            }
            // A bar's length is its value: the axis of bars takes in zero.
            if (def->m_bars && y.found)
                y.Add(0.0);
            // Noted before FitSides fills the top, as only an automatic top may be raised. With
            // bottom 0, highest value 100 and a share of 0.2, the top becomes the larger of 105
            // and 100 / 0.8 = 125, leaving a fifth of the height free.
            const bool topAuto = r.top == kMissing;
            FitSides(r.bottom, r.top, y);
            // Room above the highest bar or line for the bar labels.
            if (topAuto && y.found && m_roomAbove > 0.0 && y.hi > r.bottom)
                r.top = std::max(r.top, r.bottom + (y.hi - r.bottom) / (1.0 - m_roomAbove));
        }
    }
    // Reached with both sides missing when no row, limit or line gave a value.
    if (r.top == kMissing && r.bottom == kMissing) {
        r.bottom = 0.0;
        r.top = 1.0;
    }
    // Kept for drawing: limit and fit lines run across m_extent, and DrawViewport maps the limit
    // labels with m_view.
    m_extent = m_view = r;
    return r;
}

void BarGrob::Draw(MDC* dc, DrawDef2D* def2D, int) {
    // A definition of another kind becomes null here and is turned away by IsOkDataType below.
    auto* def = dynamic_cast<DefSSSumPlot*>(def2D);
    CDC* cdc = dc ? dc->GetDC() : nullptr;
    if (!cdc || !IsOkDataType(def))
        return;
    const int rotation = SumPlotRotation(def);
    Tools tools;
    auto font = [&](CFont& out, int index, int angle) {
        const LOGFONT lf = TurnedFont(cdc, def, index, angle);
        out.CreateFontIndirect(&lf);
    };
    // The font numbers 1, 6, 5 and 4 have to match those BarLabelRoom, LimitLabelRoom and
    // WriteLimitLabels use, or the room measured would not fit the text drawn.
    font(tools.labelFont, 1, kAcross[rotation]);
    font(tools.faultLabelFont, 6, kAcross[rotation]);
    font(tools.limitFont, 5, kAlong[rotation]);
    font(tools.fitFont, 4, kAlong[rotation]);
    for (int k = 0; k < PenCount; ++k)
        tools.pens[k].CreatePenIndirect(&def->m_pens[k]);
    tools.barPen.CreatePenIndirect(&def->m_barPen);
    tools.faultBarPen.CreatePenIndirect(&def->m_faultBarPen);
    tools.barBrush.CreateBrushIndirect(&def->m_barBrush);
    tools.faultBarBrush.CreateBrushIndirect(&def->m_faultBarBrush);

    // Declared after the tools, so it goes out of scope before the pens, brushes and fonts it was
    // given are deleted.
    GrobLook look(cdc, &tools.barPen, &tools.labelFont, &tools.barBrush, def->m_labelColor, TA_LEFT | TA_TOP);
    for (int i = 0; i < Rows(); ++i) {
        Pump(i);
        DrawRow(dc, def, tools, i);
    }
    DrawLimitLines(dc, def, tools);
    DrawFit(dc, def, tools);
}

void BarGrob::DrawRow(MDC* dc, DefSSSumPlot* def, Tools& tools, int i) {
    CDC* cdc = dc->GetDC();
    const FRect view = dc->GetBoundingWP();
    const void* row = m_group->GetAt(i);
    const double y = Value(def, row);
    const double x = Position(def, row, i);
    if (x != kMissing && y != kMissing) {
        const bool out = IsOut(y);
        if (def->m_bars || def->m_markers) {
            cdc->SelectObject(out ? &tools.faultBarPen : &tools.barPen);
            cdc->SelectObject(out ? &tools.faultBarBrush : &tools.barBrush);
        }
        if (def->m_bars) {
            // On the index axis a bar is half a position wide: row 0 reaches from 0.75 to 1.25
            // around its position 1.
            double left = i + 0.75, right = i + 1.25;
            if (!def->m_indexAxis) {
                // On a field's axis the view is shared out among one more than the number of rows:
                // 0 to 10 with four rows gives a half width of 1, so bars are 2 wide.
                const double half = (view.right - view.left) / (Rows() + 1) * 0.5;
                left = x - half;
                right = x + half;
            }
            // Bars stand on zero, or on the edge of a view that leaves zero out.
            const double base = std::clamp(0.0, view.bottom, view.top);
            // A bar overlapping the left or right edge is drawn, but one whose value lies outside
            // the view is left out whole.
            if (right >= view.left && left <= view.right && view.bottom <= y && y <= view.top)
                dc->Rectangle(left, y, right, base);
        }
        if (def->m_markers && InsideView(view, x, y)) {
            const int radius = (out ? def->m_faultMarkerSize : def->m_markerSize) / 2;
            const CPoint p = dc->WPtoLP(FPoint(x, y));
            cdc->Ellipse(p.x - radius, p.y - radius, p.x + radius, p.y + radius);
            // The ellipse goes straight to the CDC, so its box has to be reported to the MDC
            // separately.
            dc->MarkDrawn(CRect(p.x - radius, p.y - radius, p.x + radius, p.y + radius));
        }
        // Each row draws the joint back to its predecessor. A row without position or value breaks
        // the line on both sides, with no bridge across the gap.
        if (def->m_lines && i > 0) {
            const void* previous = m_group->GetAt(i - 1);
            const double px = Position(def, previous, i - 1), py = Value(def, previous);
            if (px != kMissing && py != kMissing && px >= view.left && x <= view.right) {
                cdc->SelectObject(&tools.pens[JoinPen]);
                dc->MoveTo(px, py);
                dc->LineTo(x, y);
            }
        }
    }
    // Outside the test for missing values on purpose of the label: a row without a value still
    // gets one, at the bottom of the view.
    if (def->m_labels)
        DrawLabel(dc, def, tools, i, x, y);
}

void BarGrob::DrawLabel(MDC* dc, DefSSSumPlot* def, Tools& tools, int i, double x, double y) {
    const FRect view = dc->GetBoundingWP();
    // A missing value has no height to stand at, so its label takes the bottom edge.
    const double ly = y == kMissing ? view.bottom : y;
    if (!InsideView(view, x, ly))
        return;
    const CString text = LabelText(def, i);
    CDC* cdc = dc->GetDC();
    const bool faulted = IsFaultedData(def, y) != 0;
    cdc->SelectObject(faulted ? &tools.faultLabelFont : &tools.labelFont);
    cdc->SetTextColor(faulted ? def->m_faultLabelColor : def->m_labelColor);
    const CPoint p = dc->WPtoLP(FPoint(x, ly));
    // The text runs across the bar, so its line height, not its length, is what has to be centred
    // on the position.
    const int h = cdc->GetTextExtent(text).cy;
    CPoint at = p;
    // Each case shifts by half the line height along the axis and by the gap away from the bar.
    // Unrotated, a height of 40 at (500, 800) puts the text's corner at (480, 700). Rotations out
    // of range land in the default, in line with SumPlotRotation.
    switch (def->m_rotation) {
    case 1: at = CPoint(p.x - kBarLabelGap, p.y + h / 2); break;
    case 2: at = CPoint(p.x + h / 2, p.y + kBarLabelGap); break;
    case 3: at = CPoint(p.x + kBarLabelGap, p.y - h / 2); break;
    default: at = CPoint(p.x - h / 2, p.y - kBarLabelGap); break;
    }
    // Where a limit line or another label is in the way, the label moves on away from its bar.
    const CRect area = dc->GetBoundingLP();
    // At least 1, as it is also a divisor. A step of 20 in an area of 3000 by 2000 allows 150
    // moves, enough to cross the longer side.
    const int step = std::max(1, h / 2);
    dc->PutLabel(at, text,
                 LabelMove{dc->UpStep(step), std::max(area.Width(), area.Height()) / step, std::nullopt});
}

// Joins the label fields with blanks, each value after its caption if it has one: "Inj" with 3 and
// an uncaptioned "A1" give "Inj 3 A1".
CString BarGrob::LabelText(const DefSSSumPlot* def, int i) const {
    CString text;
    for (int k = 0; k < def->m_labelFields.GetSize(); ++k) {
        const FieldDef* field = def->m_labelFields.GetAt(k);
        if (k > 0)
            text += " ";
        if (!field->GetCaption().IsEmpty())
            text += field->GetCaption() + " ";
        CString value;
        field->Get(m_group->GetAt(i), value);
        text += value;
    }
    return text;
}

int BarGrob::BarLabelRoom(CDC* dc, DefSSSumPlot* def) const {
    if (!def->m_labels || !IsOkDataType(def) || Rows() == 0)
        return 0;
    // The labels run across the bars: their length stands above them, in either label font.
    int length = 0;
    for (const int index : {1, 6}) {
        // Measured unturned, so that cx is the text's length whatever the plot's rotation.
        SelectedFont font(dc, TurnedFont(dc, def, index, 0));
        for (int i = 0; i < Rows(); ++i)
            length = std::max(length, static_cast<int>(dc->GetTextExtent(LabelText(def, i)).cx));
    }
    // One text line more for the fit's texts, which DrawFit puts in the top corners.
    int fit = 0;
    if (def->m_fit) {
        SelectedFont font(dc, TurnedFont(dc, def, 4, 0));
        fit = dc->GetTextExtent("X").cy;
    }
    // One gap lies between bar and label, the other above the label: a length of 600 with a fit
    // line of 80 needs 880.
    return length + 2 * kBarLabelGap + fit;
}

std::vector<BarGrob::LimitLine> BarGrob::ShownLimits(const DefSSSumPlot* def) const {
    std::vector<LimitLine> shown;
    if (!m_limit)
        return shown;
    // The order is also the drawing order, so where lines coincide the fifth lies on top. A line
    // switched on without a value is left out below.
    const LimitLine lines[] = {
        {DefSSSumPlot::LowerLine, m_limit->lowerLimit, OuterLimitsPen},
        {DefSSSumPlot::UpperLine, m_limit->upperLimit, OuterLimitsPen},
        {DefSSSumPlot::FourthLine, m_limit->fourthLimit, MiddleLimitsPen},
        {DefSSSumPlot::ThirdLine, m_limit->thirdLimit, MiddleLimitsPen},
        {DefSSSumPlot::FifthLine, m_limit->fifthLimit, FifthLimitPen},
    };
    for (const LimitLine& line : lines)
        if (def->m_limitLines[line.which] && line.value != kMissing)
            shown.push_back(line);
    return shown;
}

int BarGrob::LimitLabelRoom(CDC* dc, DefSSSumPlot* def) const {
    if (!IsOkDataType(def))
        return 0;
    SelectedFont font(dc, TurnedFont(dc, def, 5, 0));
    int width = 0;
    for (const LimitLine& line : ShownLimits(def))
        if (!def->m_limitLabels[line.which].IsEmpty())
            width = std::max(width, static_cast<int>(dc->GetTextExtent(def->m_limitLabels[line.which]).cx));
    // Without labels the margin is dropped as well, so that SetBoundingRect takes no strip at all.
    // A widest label of 240 asks for 290.
    return width > 0 ? width + kStripMargin : 0;
}

void BarGrob::DrawLimitLines(MDC* dc, DefSSSumPlot* def, Tools& tools) {
    CDC* cdc = dc->GetDC();
    for (const LimitLine& line : ShownLimits(def)) {
        cdc->SelectObject(&tools.pens[line.pen]);
        dc->MoveTo(m_extent.left, line.value);
        dc->LineTo(m_extent.right, line.value);
    }
}

void BarGrob::WriteLimitLabels(MDC* dc, DefSSSumPlot* def, const CRect& strip) const {
    CDC* cdc = dc->GetDC();
    if (!cdc || !IsOkDataType(def))
        return;
    DCScope scope(cdc);
    scope.Select(TurnedFont(cdc, def, 5, kAlong[SumPlotRotation(def)]));
    scope.TextColor(def->m_limitLabelColor);
    scope.TextAlign(TA_LEFT | TA_TOP);
    scope.BkMode(TRANSPARENT);
    // Across the lines is device y when the strip stands left or right of the plot.
    const CRect area = dc->GetBoundingLP();
    const bool acrossY = strip.left >= area.right || strip.right <= area.left;
    const FRect view = dc->GetBoundingWP();
    std::vector<CString> texts;
    std::vector<CRect> boxes; // each text's box about its reference point
    std::vector<LabelSpan> spans;
    for (const LimitLine& line : ShownLimits(def)) {
        const CString& text = def->m_limitLabels[line.which];
        // A line outside the view has no end beside the plot to label; one exactly on the edge
        // keeps its label.
        if (text.IsEmpty() || line.value < view.bottom || line.value > view.top)
            continue;
        const CPoint end = dc->WPtoLP(FPoint(m_extent.right, line.value));
        const CRect box = PlotLabels::TextBox(cdc, CPoint(0, 0), text);
        const int breadth = acrossY ? box.Height() : box.Width();
        // The three vectors are filled together, so that one index names the same label in each of
        // them and in the starts.
        texts.push_back(text);
        boxes.push_back(box);
        // Centres the label on its line before spreading: a line end at 400 and a breadth of 60
        // give a start of 370.
        spans.push_back({(acrossY ? end.y : end.x) - breadth / 2, breadth});
    }
    const std::vector<int> starts = acrossY ? SpreadLabels(spans, strip.top, strip.bottom, kLimitLabelGap)
                                            : SpreadLabels(spans, strip.left, strip.right, kLimitLabelGap);
    for (size_t k = 0; k < texts.size(); ++k) {
        // The box's near edge on the strip's edge by the plot, across at its spread place.
        CPoint corner;
        if (acrossY)
            corner =
                CPoint(strip.left >= area.right ? strip.left : strip.right - boxes[k].Width(), starts[k]);
        else
            corner =
                CPoint(starts[k], strip.top >= area.bottom ? strip.top : strip.bottom - boxes[k].Height());
        // The box was measured about a reference point at (0, 0), and turned text can reach to
        // negative sides of it. Taking off its left and top puts the box's corner, not the
        // reference point, on the spot: a top of -200 and a corner at 300 put the reference at
        // 500.
        cdc->TextOut(corner.x - boxes[k].left, corner.y - boxes[k].top, texts[k]);
    }
}

void BarGrob::DrawFit(MDC* dc, DefSSSumPlot* def, Tools& tools) {
    if (!def->m_fit || !m_limit)
        return;
    CDC* cdc = dc->GetDC();
    CString statistic;
    // A missing statistic leaves the text empty instead of printing the marker number.
    if (m_limit->statistic != kMissing)
        statistic.Format(16757, m_limit->statistic);
    const CPoint p1 = dc->WPtoLP(FPoint(m_extent.left, m_extent.top));
    const CPoint p2 = dc->WPtoLP(FPoint(m_extent.right, m_extent.top));
    cdc->SetTextAlign(TA_LEFT | TA_TOP);
    cdc->SetTextColor(def->m_fitTextColor);
    // Selected before the texts are measured, as the step below is taken from this font's height.
    cdc->SelectObject(&tools.fitFont);
    cdc->SelectObject(&tools.pens[FitPen]);
    if (def->m_fitKind == DefSSSumPlot::MeanLine && m_limit->mean != kMissing) {
        dc->MoveTo(m_extent.left, m_limit->mean);
        dc->LineTo(m_extent.right, m_limit->mean);
    } else if (def->m_fitKind == DefSSSumPlot::FitLine && m_limit->slope != kMissing &&
               m_limit->intercept != kMissing) {
        // The line is straight, so its two ends suffice: slope 2 and intercept 10 over 0.5 to 6.5
        // run from 11 to 23.
        dc->MoveTo(m_extent.left, m_extent.left * m_limit->slope + m_limit->intercept);
        dc->LineTo(m_extent.right, m_extent.right * m_limit->slope + m_limit->intercept);
    }
    // The texts stand in the top corners, below what is drawn there.
    const int step = std::max(1, cdc->GetTextExtent("X").cy / 2);
    const CRect area = dc->GetBoundingLP();
    // The negative step moves a text that is in the way downwards, against the direction in which
    // bar labels move.
    const LabelMove down{dc->UpStep(-step), std::max(area.Width(), area.Height()) / step, std::nullopt, true};
    dc->PutLabel(p1, m_limit->fitText, down);
    // Right alignment makes the statistic end at the right corner; it is set after the fit text,
    // which starts at the left one.
    cdc->SetTextAlign(TA_RIGHT | TA_TOP);
    dc->PutLabel(p2, statistic, down);
}
