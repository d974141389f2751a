/*
 * Draws one series of a dissolution plot, the rows of one bath and vessel, with its markers, line,
 * final point and specification point. LoadBathInfo reads the specification from the sample set
 * method and has to run before GetMinMax and Draw for it to show. GetMinMax scans all rows and not
 * only its own series, so series over the same rows and limits get the same scale. Rows and assist
 * are borrowed and must outlive the object, while the field definitions are its own clones.
 */
#include "report/plots/chromatograms/DissGrob.h"
#include "platform/framework/types/Missing.h"

#include "graphics/drawing/MDC.h"
#include "platform/datamodel/definitions/plots/DefDissolutionPlot.h"
#include "platform/datamodel/methods/Method.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/storage/RowArray.h"
#include "platform/framework/fields/FieldIds.h"
#include "report/engine/RgAssist.h"
#include "report/plots/GrobLook.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr double kDissMargin = 0.2; // of the data's own size, on each automatic side
// ...and at least this much of the data's span, so that a value near zero (the first sampling
// time, a small amount) keeps its marker off the frame.
constexpr double kDissSpanMargin = 0.05;
constexpr int kPointLabelGap = 50; // logical units from the labelled point
constexpr int kPumpEvery = 20;     // rows between two looks at the message queue

// The extent of a series with no data at all, for each automatic side.
constexpr double kDefaultLeft = 0.0, kDefaultTop = 100.0, kDefaultRight = 60.0, kDefaultBottom = 0.0;

// The top-left corner of a label whose anchor is `p`, beside it in the plot's rotation.
CPoint LabelCorner(CPoint p, int height, int rotation) {
    // The rotation counts quarter turns, and the label moves with it. For a height of 40 and an
    // anchor at 100, 100, rotation 1 gives 50, 80 and rotation 3 gives 150, 120. Another value
    // leaves the anchor as it is, just as Draw then leaves the font unturned.
    const int half = static_cast<int>(0.5 * height);
    switch (rotation) {
    case 0: return CPoint(p.x + half, p.y - kPointLabelGap);
    case 1: return CPoint(p.x - kPointLabelGap, p.y - half);
    case 2: return CPoint(p.x - half, p.y + kPointLabelGap);
    case 3: return CPoint(p.x + kPointLabelGap, p.y + half);
    default: return p;
    }
}

// The font must already be selected, since the text's height is measured with it.
void DrawLabel(CDC* dc, CPoint anchor, const CString& text, int rotation) {
    const CSize extent = dc->GetTextExtent(text);
    const CPoint corner = LabelCorner(anchor, extent.cy, rotation);
    dc->TextOut(corner.x, corner.y, text);
}

// Points on the frame count as inside. World values grow upwards, so bottom is the smaller y.
bool Inside(const FRect& world, double x, double y) {
    return world.left <= x && x <= world.right && world.bottom <= y && y <= world.top;
}

} // namespace

// The values of one axis over the series' rows.
struct DissGrob::Span {
    // Found is set by row data only. While it is false, lo and hi are not a usable range and
    // FillAxis leaves the automatic sides alone.
    double lo = kMissing, hi = kMissing;
    bool found = false;
};

DissGrob::DissGrob(RowArray* rows, RgAssist* assist, FieldDefPtrs fields) : m_rows(rows), m_assist(assist) {
    CloneFields(fields);
}

DissGrob::DissGrob(const DissGrob& other)
    : Grob(other), m_rows(other.m_rows), m_assist(other.m_assist), m_vessel(other.m_vessel),
      m_bath(other.m_bath) {
    CloneFields(other.m_fields);
    for (int b = 0; b < 2; ++b) {
        m_specTime[b] = other.m_specTime[b];
        m_specPct[b] = other.m_specPct[b];
        m_finalPoint[b] = other.m_finalPoint[b];
        m_bathFound[b] = other.m_bathFound[b];
        m_claimed[b] = other.m_claimed[b];
    }
}

// The fields are cloned and not shared, because each object deletes its own list in CloneFields.
DissGrob& DissGrob::operator=(const DissGrob& other) {
    if (this != &other) {
        DissGrob copy(other);
        Grob::operator=(copy);
        m_rows = copy.m_rows;
        m_assist = copy.m_assist;
        m_vessel = copy.m_vessel;
        m_bath = copy.m_bath;
        CloneFields(copy.m_fields);
        for (int b = 0; b < 2; ++b) {
            m_specTime[b] = copy.m_specTime[b];
            m_specPct[b] = copy.m_specPct[b];
            m_finalPoint[b] = copy.m_finalPoint[b];
            m_bathFound[b] = copy.m_bathFound[b];
            m_claimed[b] = copy.m_claimed[b];
        }
    }
    return *this;
}

// Empties the own list before reading the argument, so the argument must be a different list from
// m_fields.
void DissGrob::CloneFields(const FieldDefPtrs& fields) {
    m_fields.DeleteAll();
    for (int i = 0; i < fields.GetSize(); ++i)
        m_fields.Add(fields.GetAt(i)->Clone());
}

const FieldDef* DissGrob::Field(UINT id) const {
    int at = -1;
    return m_fields.FindById(id, at) ? m_fields.GetAt(at) : nullptr;
}

// A column absent from the query, a null row and a database null all come back as kMissing, so
// callers test for one value only.
double DissGrob::Value(UINT id, const void* row) const {
    const FieldDef* field = Field(id);
    double v = kMissing;
    if (field && row && !field->IsNull(row))
        field->Get(row, v);
    return v;
}

// Lets waiting messages through at rows 0, 20, 40 and so on, which keeps the program responsive
// during a long scan.
void DissGrob::Pump(int i) const {
    if (m_assist && i % kPumpEvery == 0)
        m_assist->PeekAndPump();
}

// Takes both the result and the component name from the first row, so the rows are expected to
// belong to one sample set and one component. Where a lookup fails, the specification members keep
// their values.
void DissGrob::LoadBathInfo() {
    const FieldDef* resultId = Field(FieldIds::ResultId);
    if (!m_rows || m_rows->GetSize() == 0 || !resultId)
        return;
    int id = 0;
    resultId->Get(m_rows->GetAt(0), id);
    if (id == 0)
        return;
    // The method is freed on return, which is why the values are copied out of its tables.
    std::unique_ptr<Method> method(Method::FetchPoly(Result::GetSampleSetMethodId(static_cast<UINT>(id)), 0));
    const auto* setMethod = dynamic_cast<const SampleSetMethod*>(method.get());
    if (!setMethod)
        return;
    CString name;
    if (const FieldDef* field = Field(FieldIds::PeakName))
        field->Get(m_rows->GetAt(0), name);
    if (name.IsEmpty())
        return;
    for (int b = 0; b < 2; ++b) {
        const DissolutionBath& bath = setMethod->m_baths[b];
        if (!bath.m_present)
            continue;
        // The first table row with the component's name wins; later rows of the same name are not
        // looked at.
        for (const DissolutionComponent& row : bath.m_rows) {
            if (row.m_name != name)
                continue;
            m_specTime[b] = row.m_specTime;
            m_specPct[b] = row.m_specPct;
            m_claimed[b] = row.m_claimed;
            m_bathFound[b] = 1;
            m_finalPoint[b] = bath.m_finalPoint;
            break;
        }
    }
}

// The match is exact, so a bath named other than A or B has no final point.
bool DissGrob::FinalBath(const CString& bath) const {
    return (bath == "A" && m_finalPoint[BathA]) || (bath == "B" && m_finalPoint[BathB]);
}

// As an amount, the specification is its percentage of the claimed content: 80 percent of 250
// gives 200. If either is missing the result is missing too, so that the marker value does not
// enter the product.
double DissGrob::SpecY(int b, int percent) const {
    if (percent)
        return m_specPct[b];
    if (m_specPct[b] == kMissing || m_claimed[b] == kMissing)
        return kMissing;
    return m_specPct[b] * m_claimed[b] * 0.01;
}

DissGrob::Span DissGrob::Range(bool x, int yPercent, int spec) const {
    Span s;
    const UINT id = x ? FieldIds::DissTime : yPercent ? FieldIds::PeakPctAmount : FieldIds::PeakAmount;
    // The first data value replaces lo and hi outright, because comparing with their initial
    // kMissing would give a wrong range.
    auto widen = [&](double v, bool data) {
        if (data && !s.found) {
            s.lo = s.hi = v;
            s.found = true;
            return;
        }
        if (v <= s.lo)
            s.lo = v;
        if (v >= s.hi)
            s.hi = v;
    };
    for (int i = 0; i < m_rows->GetSize(); ++i) {
        Pump(i);
        const double v = Value(id, m_rows->GetAt(i));
        if (v != kMissing)
            widen(v, true);
    }
    // The specification of both baths can only widen the range, and it has to come after the rows:
    // the first data value would overwrite anything collected before it.
    if (spec)
        for (int b = 0; b < 2; ++b)
            if (const double v = x ? m_specTime[b] : SpecY(b, yPercent); v != kMissing)
                widen(v, false);
    return s;
}

namespace {

// One axis of the extent: `lo` and `hi` are left and right, or bottom and top. Margins go
// outwards whatever the sign of the data.
void FillAxis(double& lo, double& hi, double givenLo, double givenHi, double min, double max, bool found) {
    // For data from 5 to 60 the least margin is 2.75. Below, 0.2 of 5 is only 1, so the side falls
    // at 2.25; above, 0.2 of 60 is 12, so it falls at 72.
    const double least = kDissSpanMargin * (max - min);
    const double below = min - std::max(kDissMargin * std::fabs(min), least);
    const double above = max + std::max(kDissMargin * std::fabs(max), least);
    // A given lower side beyond the computed upper one would turn the axis round, so it gives way:
    // with the data from 5 to 60, a given 100 lies above 72 and is replaced by 2.25.
    if (givenHi == kMissing && found) {
        hi = above;
        if (givenLo != kMissing && givenLo > hi)
            lo = below;
    }
    // The mirror case: a given upper side below the computed lower one is replaced by the computed
    // upper side.
    if (givenLo == kMissing && found) {
        lo = below;
        if (givenHi != kMissing && givenHi < lo)
            hi = above;
    }
    // An axis of no length cannot be scaled. Data that is zero throughout has no margin either and
    // becomes -1 to 1. Two unset sides are also equal but stay unset.
    if (hi == lo && lo != kMissing) {
        hi += 1.0;
        lo -= 1.0;
    }
    // A side at exactly zero moves outwards by half a unit, even a given one if the other side is
    // automatic. With both sides given this function is not called and zero stays.
    if (hi == 0.0)
        hi = 0.5;
    if (lo == 0.0)
        lo = -0.5;
}

} // namespace

// A limit of kMissing marks an automatic side. The extent is returned and also kept in m_extent.
FRect DissGrob::GetMinMax(DrawDef2D* def, FRect limits) {
    FRect r = limits;
    const auto* dissDef = dynamic_cast<const DefDissolutionPlot*>(def);
    // Without rows, fields or a dissolution definition there is nothing to measure, so each
    // automatic side takes its default and given sides stay.
    if (!m_rows || m_rows->GetSize() == 0 || m_fields.GetSize() == 0 || !dissDef) {
        if (r.left == kMissing)
            r.left = kDefaultLeft;
        if (r.top == kMissing)
            r.top = kDefaultTop;
        if (r.right == kMissing)
            r.right = kDefaultRight;
        if (r.bottom == kMissing)
            r.bottom = kDefaultBottom;
        m_extent = r;
        return r;
    }
    if (r.left == kMissing || r.right == kMissing) {
        const Span x = Range(true, dissDef->m_yMode, dissDef->m_spec);
        // The given sides are read from limits and not from r, because FillAxis writes to r and
        // still has to know which sides were automatic.
        FillAxis(r.left, r.right, limits.left, limits.right, x.lo, x.hi, x.found);
    }
    if (r.top == kMissing || r.bottom == kMissing) {
        const Span y = Range(false, dissDef->m_yMode, dissDef->m_spec);
        FillAxis(r.bottom, r.top, limits.bottom, limits.top, y.lo, y.hi, y.found);
    }
    // Reached when there are rows but none has a value for this axis.
    if (r.top == kMissing && r.bottom == kMissing) {
        r.bottom = 0.0;
        r.top = 1.0;
    }
    m_extent = r;
    return r;
}

// Finds the end of the series and the last final point first, then goes through the rows once,
// drawing marker, line and labels as it meets them. The index is used only to let series 0 do the
// labelling.
void DissGrob::Draw(MDC* dc, DrawDef2D* def, int index) {
    auto* dissDef = dynamic_cast<DefDissolutionPlot*>(def);
    CDC* cdc = dc ? dc->GetDC() : nullptr;
    if (!dissDef || !cdc || !m_rows)
        return;
    const int rotation = dissDef->m_rotation;
    LOGFONT specFont{}, finalFont{};
    dissDef->GetLogFont(cdc, specFont, DefDissolutionPlot::FontSpecLabel);
    dissDef->GetLogFont(cdc, finalFont, DefDissolutionPlot::FontFinalLabel);
    // Font angles are in tenths of a degree, so a quarter turn is 900 and rotation 2 gives 1800.
    for (LOGFONT* lf : {&specFont, &finalFont})
        lf->lfEscapement = lf->lfOrientation = (rotation >= 0 && rotation <= 3 ? rotation : 0) * 900;
    // Markers take the series colour from brushes of their own; the definition keeps its brushes.
    const LOGPEN& seriesLook = dissDef->Pen(m_penNumber);
    LOGBRUSH markerLook = dissDef->m_markerBrush, finalLook = dissDef->m_finalBrush;
    markerLook.lbColor = finalLook.lbColor = seriesLook.lopnColor;
    CPen seriesPen, specPen;
    seriesPen.CreatePenIndirect(&seriesLook);
    specPen.CreatePenIndirect(&dissDef->m_specPen);
    CBrush markerBrush, specBrush, finalBrush;
    markerBrush.CreateBrushIndirect(&markerLook);
    specBrush.CreateBrushIndirect(&dissDef->m_specBrush);
    finalBrush.CreateBrushIndirect(&finalLook);
    CFont specText, finalText;
    specText.CreateFontIndirect(&specFont);
    finalText.CreateFontIndirect(&finalFont);

    // Declared after the pens, brushes and fonts it receives, so that it is destroyed before them;
    // keep this order.
    GrobLook look(cdc, &seriesPen, &finalText, &markerBrush, dissDef->m_finalTextColor, 0);

    const FRect world = dc->GetBoundingWP();
    const int percent = dissDef->m_yMode;
    const FieldDef* bathField = Field(FieldIds::DissBath);
    const FieldDef* vesselField = Field(FieldIds::DissVessel);
    // Without a bath column each row reads as an empty name, and without a vessel column as vessel
    // 0, so a series is then matched on the remaining column.
    auto bathOf = [&](int i) {
        CString text;
        if (bathField)
            bathField->Get(m_rows->GetAt(i), text);
        return text;
    };
    auto vesselOf = [&](int i) {
        int v = 0;
        if (vesselField)
            vesselField->Get(m_rows->GetAt(i), v);
        return v;
    };
    const int last = m_rows->GetSize() - 1;
    // The series ends at its own last row: rows of other series between its rows neither
    // break its line nor end it early.
    int seriesEnd = -1;
    for (int i = last; i >= 0 && seriesEnd < 0; --i)
        if (bathOf(i) == m_bath && vesselOf(i) == m_vessel)
            seriesEnd = i;
    // Only a bath whose table asks for a final point ends in one: the other bath of the same
    // plot keeps its line to its last sampling.
    auto endsInFinal = [&](const CString& bath) { return dissDef->m_finalPoint && FinalBath(bath); };
    const bool finalSeries = endsInFinal(m_bath);
    // Searched over all baths, because a label drawn once a plot may belong to another series. The
    // row found is also the last of its own series.
    int lastFinal = -1;
    for (int i = last; i >= 0 && lastFinal < 0; --i)
        if (endsInFinal(bathOf(i)))
            lastFinal = i;
    // Any bath other than A takes the specification of B.
    const int specBath = m_bath == "A" ? BathA : BathB;
    bool first = true;
    double prevX = kMissing, prevY = kMissing;
    for (int i = 0; i <= last; ++i) {
        if (bathOf(i) != m_bath || vesselOf(i) != m_vessel)
            continue;
        const bool ends = i == seriesEnd;
        Pump(i);
        // Selected again for each row, since drawing the specification leaves its own pen in the
        // DC.
        cdc->SelectObject(&seriesPen);
        const void* row = m_rows->GetAt(i);
        const double x = Value(FieldIds::DissTime, row),
                     y = Value(percent ? FieldIds::PeakPctAmount : FieldIds::PeakAmount, row);
        const bool finalHere = finalSeries && ends;
        if (x != kMissing && y != kMissing) {
            if (Inside(world, x, y)) {
                const CPoint c = dc->WPtoLP(FPoint(x, y));
                if (finalHere) {
                    cdc->SelectObject(&finalBrush);
                    // Half the size in whole units, so 9 gives 4 and a marker 8 across.
                    const int half = dissDef->m_finalMarkerSize / 2;
                    cdc->RoundRect(c.x - half, c.y - half, c.x + half, c.y + half, 1, 1);
                } else if (dissDef->m_markers) {
                    cdc->SelectObject(&markerBrush);
                    const int half = dissDef->m_markerSize / 2;
                    cdc->Ellipse(c.x - half, c.y - half, c.x + half, c.y + half);
                }
            }
            // A segment needs values at both ends, so a row without one leaves a gap: with 10
            // minutes missing, 5 is not joined to 15. The final point stands apart, with no line
            // leading to it. Only the time range is tested here, so a segment may run above or
            // below the plot area.
            if (dissDef->m_lines && !first && prevX != kMissing && prevY != kMissing && prevX >= world.left &&
                x <= world.right && !finalHere) {
                dc->MoveTo(prevX, prevY);
                dc->LineTo(x, y);
            }
        }
        // The vessels of a plot end at about the same point: the first series alone labels it,
        // where each labelling its own end would write the label over itself. Labelled once a
        // plot, the final point is named at the last one drawn.
        const bool once = dissDef->m_overlay == DefDissolutionPlot::OverlayOnce;
        // Rows of other series were skipped above, so in the once mode only the series owning the
        // table's last row gets here with it.
        const bool labelled = once ? i == last : ends && index == 0;
        const bool finalLabelled = once ? i == lastFinal : labelled;
        if (finalHere && finalLabelled && world.left <= x && x <= world.right) {
            cdc->SelectObject(&finalText);
            cdc->SetTextColor(dissDef->m_finalTextColor);
            CString text;
            text.LoadString(16151);
            DrawLabel(cdc, dc->WPtoLP(FPoint(x, y)), text, rotation);
        }
        // The specification belongs to this series' bath and is drawn only at the labelled row,
        // not again for each vessel.
        const double t = m_specTime[specBath], v = SpecY(specBath, percent);
        if (dissDef->m_spec && labelled && t != kMissing && v != kMissing) {
            cdc->SelectObject(&specBrush);
            cdc->SelectObject(&specPen);
            // Computed before the test because the label uses it too: the marker needs the point
            // inside the plot, the label does not.
            const CPoint c = dc->WPtoLP(FPoint(t, v));
            if (Inside(world, t, v)) {
                const int half = dissDef->m_specMarkerSize / 2;
                cdc->Ellipse(c.x - half, c.y - half, c.x + half, c.y + half);
            }
            cdc->SelectObject(&specText);
            cdc->SetTextColor(dissDef->m_specTextColor);
            CString text;
            // The format comes from the string table and must take two doubles, time first.
            text.Format(16138, t, v);
            DrawLabel(cdc, c, text, rotation);
        }
        first = false;
        // Missing values are stored as well, which is what breaks the line at the next row.
        prevX = x;
        prevY = y;
    }
}
