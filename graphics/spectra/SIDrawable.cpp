/*
 * Draws the spectra of the peaks in a time window side by side, one cell for each peak. Draw takes
 * the view from the first peak's spectrum, measures the captions, lays the plot out with enough
 * room for them, cuts the plot area into cells and paints cell after cell, then the captions and
 * the frame of the selected peak. Entry c of m_cells and of m_captions belongs to peak m_firstPeak
 * + c, so the peaks in the window must follow one another in the index. m_plotArea, m_view,
 * m_boundingRect and the scale bands serve as working state on the way and are put back after use.
 */
#include "graphics/spectra/SIDrawable.h"

#include "graphics/chromatograms/GrChrom.h"
#include "graphics/spectra/GrStick.h"
#include "graphics/spectra/GrTmdSpectrum.h"
#include "graphics/spectra/SIInfo.h"
#include "platform/datamodel/definitions/plots/DefSpecIndex.h"
#include "platform/datamodel/results/Peak.h"
#include "platform/datamodel/results/Result.h"
#include "platform/datamodel/signals/Spectrum.h"
#include "platform/framework/types/Missing.h"
#include "platform/mfc/drawing/GdiSelection.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

namespace {

constexpr UINT kSIWavelengthTitle = 5037, kSIMassTitle = 5038, kSIPeakNumber = 5039;
constexpr int kScaleFont = 2, kSICaptionFont = 3, kTimeFont = 4;
constexpr int kCellPen = 2, kFramePen = 0, kFrameWidening = 30;
constexpr int kSIMajorTick = 60, kSILabelOffset = 60, kLongLabelGap = 20, kTimeInset = 25;
// Logical units between two captions on one line, and the most lines the captions take.
constexpr int kCaptionGap = 40, kMostCaptionLines = 3;
// The feature word by rotation: vertical mode, horizontal mode.
constexpr long kFeatures[4][2] = {{0x4002, 0x4008}, {0x4080, 0x4002}, {0x4020, 0x4080}, {0x4008, 0x4020}};

// Gives null for no definition as well as for one of another class, so callers test the result and
// fall back on defaults.
DefSpecIndex* IndexDef(DrawDef2D* def) {
    return def && def->IsKindOf(RUNTIME_CLASS(DefSpecIndex)) ? static_cast<DefSpecIndex*>(def) : nullptr;
}

// The font is declared before the scope, so the scope ends first and the font is no longer in use
// when it is destroyed.
int TextHeight(CDC* dc, DrawDef2D* def, int fontNumber, const CString& text) {
    CFont font;
    def->CreateFont(dc, font, fontNumber);
    DCScope scope(dc);
    scope.Select(&font);
    return dc->GetTextExtent(text).cy;
}

} // namespace

SIDrawable::SIDrawable(DrawDef2D*) : PlotDrawable2D(nullptr) {
    m_leftTitle.Empty();
    m_rightTitle.Empty();
    m_topTitle.Empty();
    m_bottomTitle.Empty();
    SetDrawHoriz(0);
}

void SIDrawable::SetDrawDef(DrawDef2D* def, int deleteOld) {
    PlotDrawable2D::SetDrawDef(def, deleteOld);
    // The definition's own setting wins over the one the drawable had; a definition of another
    // class leaves m_horizontal as it was.
    if (DefSpecIndex* d = IndexDef(def))
        SetDrawHoriz(d->m_horizontal);
}

void SIDrawable::SetDrawHoriz(int horizontal) {
    // The flag is written to the definition too, because Draw reads it back from there each time;
    // a value set only on the drawable would be lost at the next drawing.
    if (DefSpecIndex* d = IndexDef(m_def))
        d->m_horizontal = horizontal;
    m_horizontal = horizontal;
    if (m_rotation >= 0 && m_rotation < 4)
        SetFeatures(kFeatures[m_rotation][horizontal ? 1 : 0]);
}

// Only the wavelength half of the index range comes from the info; left and right, the time
// window, are left for the caller to set. The info is not owned and has to outlive its use here.
void SIDrawable::SetInfo(SIInfo* info) {
    m_info = info;
    if (info) {
        m_indexRange.top = info->m_lastWavelength;
        m_indexRange.bottom = info->m_firstWavelength;
    }
}

int SIDrawable::ShownPeaks() {
    int count = 0;
    m_firstPeak = -1;
    for (int i = 0; m_info && i < m_info->m_peaks.GetSize(); ++i) {
        const double rt = m_info->m_peaks.GetAt(i)->m_peak->m_retTime;
        if (rt >= m_indexRange.left && rt <= m_indexRange.right) {
            if (m_firstPeak < 0)
                m_firstPeak = i;
            ++count;
        }
    }
    return count;
}

void SIDrawable::DivideViewport() {
    if (!m_info) {
        return;
    }
    const int count = ShownPeaks();
    m_cells.clear();
    if (count < 1)
        return;
    const CRect& a = m_plotArea;
    const bool across = m_rotation == Rotate0 || m_rotation == Rotate180;
    const int extent = across ? a.right - a.left : a.bottom - a.top;
    // The remainder of each division is carried to the next cell, so the sizes add up to the full
    // extent without a gap at the end: 100 units for 3 cells give 33, 33 and 34.
    int carry = 0;
    // Cells start at the edge where the plot's x direction begins and proceed along it: upward
    // from the bottom at Rotate90, leftward from the right at Rotate180.
    int at = m_rotation == Rotate0     ? a.left
             : m_rotation == Rotate90  ? a.bottom
             : m_rotation == Rotate180 ? a.right
                                       : a.top;
    for (int k = 0; k < count; ++k) {
        const int size = (extent + carry) / count;
        carry = (extent + carry) % count;
        switch (m_rotation) {
        case Rotate0:
            m_cells.emplace_back(at, a.top, at + size, a.bottom);
            at += size;
            break;
        case Rotate90:
            m_cells.emplace_back(a.left, at - size, a.right, at);
            at -= size;
            break;
        case Rotate180:
            m_cells.emplace_back(at - size, a.top, at, a.bottom);
            at -= size;
            break;
        default:
            m_cells.emplace_back(a.left, at, a.right, at + size);
            at += size;
            break;
        }
    }
}

// PtInRect leaves out the right and bottom edges, so a point on the border between two cells
// belongs to just one of them.
int SIDrawable::FindPeakIndex(CPoint point) const {
    for (size_t c = 0; c < m_cells.size(); ++c)
        if (m_cells[c].PtInRect(point))
            return m_firstPeak + static_cast<int>(c);
    return -1;
}

CDC* SIDrawable::Draw(CDC* dc, DrawDef*) {
    return dc;
}

CDC* SIDrawable::Draw(CDC* dc) {
    DCScope scope(dc);
    scope.BkMode(TRANSPARENT);
    if (!m_def->m_noBackFill) {
        CBrush brush(m_def->m_backColor);
        dc->FillRect(&m_boundingRect, &brush);
    }
    // The plot area tested here is the one from an earlier layout; when it has no size, only the
    // background is painted.
    if (m_plotArea.Width() <= 0 || m_plotArea.Height() <= 0)
        return dc;
    // This font stays selected while the scales are drawn, and DrawMajor measures its labels with
    // whatever font is selected. The captions and time labels select their own within narrower
    // scopes.
    CFont scaleFont;
    m_def->CreateFont(dc, scaleFont, kScaleFont);
    DCScope fontScope(dc);
    fontScope.Select(&scaleFont);

    // A limit left at kMissing is not preset; the index definition can fix the spectral range, the
    // heights stay open.
    FRect limits(kMissing, kMissing, kMissing, kMissing);
    m_def->m_wholeRange = 0;
    int labelSwitch = 0;
    if (DefSpecIndex* d = IndexDef(m_def)) {
        labelSwitch = d->m_maxLabels;
        limits.left = d->m_specMin;
        limits.right = d->m_specMax;
        // The definition may have been changed since it was set, so the mode and its features are
        // taken from it again before the layout.
        SetDrawHoriz(d->m_horizontal);
    }
    if (m_info && m_info->m_result) {
        m_leftTitle.LoadString(m_info->m_result->m_type == Result::TypePDA ? kSIWavelengthTitle
                                                                           : kSIMassTitle);
        // The spectral axis can lie along either direction, so the left and top titles get the
        // same text.
        m_topTitle = m_leftTitle;
    } else {
        m_leftTitle.Empty();
        m_topTitle.Empty();
    }
    // The first peak's first spectrum sets the view.
    if (m_info && m_info->m_peaks.GetSize() > 0) {
        // Empty entries are passed over, and the search stays with the index's first peak even
        // when that peak lies outside the time window.
        for (Spectrum* s : m_info->m_peaks.GetAt(0)->m_spectra) {
            if (!s)
                continue;
            GrCurve probe;
            probe.Init(s->Data(), 1, 0);
            m_view = probe.GetMinMax(m_def, limits);
            break;
        }
    }
    // Both are saved because the layout below changes them: the caption room shrinks the bounds,
    // and the turned mode exchanges the axes of the view.
    const CRect bounds = m_boundingRect;
    const FRect view = m_view;
    // The spectra are turned a quarter in this mode, so x and y change places for the scales: a
    // view with left 200, top 1.5, right 400, bottom 0 becomes left 0, top 400, right 1.5, bottom
    // 200.
    if (!m_horizontal)
        m_view = FRect(view.bottom, view.right, view.top, view.left);
    // The captions come before the layout, which needs their widths to decide how many lines to
    // reserve.
    MakeCaptions(dc);
    ArrangeWithCaptions(dc);
    CalculateScales();
    // The scale shared by all cells is drawn once here; DrawCell adds the one in the other
    // direction for each cell.
    if (Upright())
        DrawVerticalScales(dc);
    else
        DrawHorizontalScales(dc);
    // The full bounds return before the cells are drawn, since DrawCell clips to them and the
    // scales and captions need the whole area.
    m_boundingRect = bounds;
    m_view = view;
    DrawViewport(dc);

    if (!m_cells.empty()) {
        // DrawCell and DrawCaptions make a single cell the plot area and recalculate the scale, so
        // the values of the whole plot are kept here and restored at the end.
        const CRect area = m_plotArea;
        const PlotScale scale = m_scale;
        for (int c = 0; c < static_cast<int>(m_cells.size()); ++c)
            DrawCell(dc, c, labelSwitch);
        DrawCaptions(dc);
        // The selection counts through the whole index, the cells from the first peak shown: with
        // m_firstPeak 3, selected peak 5 is cell 2. No selection, or a peak outside the window,
        // falls out of range and gets no frame.
        const int selected = m_selectedPeak - m_firstPeak;
        if (selected >= 0 && selected < static_cast<int>(m_cells.size())) {
            LOGPEN lp = m_def->Pen(kFramePen);
            // Saturate: a stored width near the top of the range must not wrap to a negative pen.
            lp.lopnWidth.x = std::min(lp.lopnWidth.x, INT_MAX - kFrameWidening) + kFrameWidening;
            lp.lopnWidth.y = std::min(lp.lopnWidth.y, INT_MAX - kFrameWidening) + kFrameWidening;
            DCScope frameScope(dc);
            frameScope.Select(lp);
            const CRect& r = m_cells[static_cast<size_t>(selected)];
            dc->MoveTo(r.left, r.bottom);
            dc->LineTo(r.left, r.top);
            dc->LineTo(r.right, r.top);
            dc->LineTo(r.right, r.bottom);
            dc->LineTo(r.left, r.bottom);
        }
        m_view = view;
        m_plotArea = area;
        m_scale = scale;
    } else {
        DrawHorizontalScales(dc);
    }
    return dc;
}

void SIDrawable::DrawCell(CDC* dc, int c, int labelSwitch) {
    const CRect& cell = m_cells[static_cast<size_t>(c)];
    DCScope scope(dc);
    scope.Select(m_def->Pen(kCellPen));
    // The cell poses as the whole plot area, so that the scale routines work on it unchanged.
    m_plotArea = cell;
    CalculateScales();
    // Tick labels may reach outside the cell but are cut at its right edge, so as not to run into
    // the next one; the last cell keeps the full bounds.
    CRect clip = m_boundingRect;
    if (c + 1 < static_cast<int>(m_cells.size()))
        clip.right = cell.right;
    SetClippingRegion(dc, clip);
    DrawViewport(dc);
    if (Upright())
        DrawHorizontalScales(dc);
    else
        DrawVerticalScales(dc);
    // For the spectra the clip narrows to the cell itself, since they must not spill into the
    // scales or a neighbour.
    SetClippingRegion(dc, cell);
    DrawCellSpectra(dc, c, m_view, labelSwitch);
    dc->SelectClipRgn(nullptr);
}

void SIDrawable::DrawCellSpectra(CDC* dc, int c, const FRect& v, int labelSwitch) {
    const CRect& cell = m_cells[static_cast<size_t>(c)];
    const SIPeak& row = *m_info->m_peaks.GetAt(m_firstPeak + c);
    DefSpecIndex* d = IndexDef(m_def);
    const bool pda = m_info->m_result && m_info->m_result->m_type == Result::TypePDA;
    // The turned mode adds a quarter to the plot's rotation and wraps around, so Rotate270 becomes
    // Rotate0.
    const RotationAngle turned = m_horizontal ? m_rotation : static_cast<RotationAngle>((m_rotation + 1) % 4);
    // The time labels stand clear of the spectra and structures of the cell, written after them.
    PlotLabels labels(cell);
    int k = 0;
    for (Spectrum* s : row.m_spectra) {
        if (!s)
            continue;
        // Without an index definition there are no time labels, and these defaults are what
        // remains.
        COLORREF color = dc->GetTextColor();
        int fontNumber = 0, timeLabel = 0;
        if (d) {
            timeLabel = d->m_showTime;
            fontNumber = kTimeFont;
            color = d->Pen(s->m_kind).lopnColor;
        }
        std::unique_ptr<GrCurve> g;
        if (pda) {
            g = std::make_unique<GrCurve>();
            g->Init(s->Data(), 1, 0);
        } else if (s->IsKindOf(RUNTIME_CLASS(MSSpectrumWiley))) {
            // The plain pointer is needed to call SetSpectrum on the derived type; g takes over
            // ownership right after.
            auto* t = new GrTmdSpectrum;
            t->SetSpectrum(s, kMissingLong, kMissingLong);
            g.reset(t);
        } else {
            g = std::make_unique<GrStick>();
            g->Init(s->Data(), 1, 0);
        }
        // Common x, and the spectrum's own height.
        const FRect e = g->GetMinMax(m_def, FRect(v.left, kMissing, v.right, kMissing));
        g->m_penNumber = s->m_kind;
        if (labelSwitch)
            g->SetLabels(1, fontNumber, 25.0, 1, GrCurve::LabelX, "", nullptr);
        {
            MDC mdc(dc, cell, FRect(v.left, e.top, v.right, e.bottom), turned, m_originPosition);
            mdc.SetLabels(&labels);
            if (mdc.IsMapped())
                g->Draw(&mdc, m_def, 0);
        }
        // A library spectrum has no time: a label of an unset value is empty.
        if (!timeLabel || s->m_time == kMissing)
            continue;
        CString text;
        text.Format("%.2f", s->m_time);
        // k counts labels, not spectra, so a spectrum without a time leaves no gap in the stack.
        // With a text height of 40 the third label starts 80 further in than the first.
        const int d0 = k * dc->GetTextExtent(text).cy;
        ++k;
        LOGFONT lf{};
        m_def->GetLogFont(dc, lf, fontNumber);
        lf.lfEscapement = MDC::TextEscapement(m_rotation);
        DCScope scope(dc);
        scope.Select(lf);
        scope.TextColor(color);
        // The bar binds before the conditional, so TA_TOP is joined to TA_LEFT only; its value is
        // 0, hence right-aligned labels hang from their top as well.
        scope.TextAlign(m_horizontal ? TA_RIGHT : TA_LEFT | TA_TOP);
        const CRect& r = cell;
        CPoint at;
        // Labels start in a corner of the cell and stack in the direction that reads as downward
        // in the turned plot. At Rotate0 in horizontal mode, a cell with right 500 and top 100 and
        // a text height of 40 puts the second label at 475, 165.
        switch (m_rotation) {
        case Rotate0:
            at = m_horizontal ? CPoint(r.right - kTimeInset, r.top + d0 + kTimeInset)
                              : CPoint(r.left + kTimeInset, r.top + d0 + kTimeInset);
            break;
        case Rotate90:
            at = m_horizontal ? CPoint(r.left + d0 + kTimeInset, r.top + kTimeInset)
                              : CPoint(r.left + d0 + kTimeInset, r.bottom - kTimeInset);
            break;
        case Rotate180:
            at = m_horizontal ? CPoint(r.left + kTimeInset, r.bottom - d0 - kTimeInset)
                              : CPoint(r.right - kTimeInset, r.bottom - d0 - kTimeInset);
            break;
        default:
            at = m_horizontal ? CPoint(r.right - d0 - kTimeInset, r.bottom - kTimeInset)
                              : CPoint(r.right - d0 - kTimeInset, r.top + kTimeInset);
            break;
        }
        // At least 1, as it divides below: in a cell 300 by 200, a step of 20 gives a count of 15,
        // enough to cross the longer side.
        const int step = std::max(1, dc->GetTextExtent(text).cy / 2);
        // Further into the cell, the way the labels stack.
        static constexpr int kInward[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
        // A rotation outside the four known ones uses the first row rather than reading past the
        // table.
        const int* inward = kInward[m_rotation >= Rotate0 && m_rotation <= Rotate270 ? m_rotation : 0];
        labels.Add(dc, at, text,
                   LabelMove{CPoint(inward[0] * step, inward[1] * step),
                             std::max(r.Width(), r.Height()) / step, std::nullopt, true});
    }
    labels.Write(dc);
}

// The captions of the peaks shown, with their widths.
void SIDrawable::MakeCaptions(CDC* dc) {
    m_captions.clear();
    const int count = ShownPeaks();
    DefSpecIndex* d = IndexDef(m_def);
    CFont font;
    m_def->CreateFont(dc, font, kSICaptionFont);
    DCScope scope(dc);
    scope.Select(&font);
    // With no peak in the window m_firstPeak is -1, and the test of p ends the loop before it
    // begins.
    for (int p = m_firstPeak; p >= 0 && p < m_firstPeak + count; ++p) {
        Caption caption;
        if (d)
            GrChrom::MakePeakName(caption.text, &d->m_chromDef, m_info->m_peaks.GetAt(p)->m_peak);
        // A peak that yields no name is numbered instead, from 1 and by its place in the whole
        // index, so its number does not change with the time window.
        if (caption.text.IsEmpty())
            caption.text.Format(kSIPeakNumber, p + 1);
        caption.width = dc->GetTextExtent(caption.text).cx;
        m_captions.push_back(caption);
    }
}

void SIDrawable::ArrangeWithCaptions(CDC* dc) {
    const CRect bounds = m_boundingRect;
    const int line = TextHeight(dc, m_def, kSICaptionFont, "X");
    // Tries one line, then two, then three, laying out the plot each time, because the room taken
    // by the captions changes the plot area. The last try is accepted even if captions still meet,
    // which bounds the loop.
    for (m_captionLines = 1;; ++m_captionLines) {
        // Room for the captions on their side.
        const int h = line * m_captionLines;
        m_boundingRect = bounds;
        switch (m_rotation) {
        case Rotate0: m_boundingRect.top += h; break;
        case Rotate90: m_boundingRect.left += h; break;
        case Rotate180: m_boundingRect.bottom -= h; break;
        default: m_boundingRect.right -= h; break;
        }
        ArrangeElements(dc);
        DivideViewport();
        if (m_captionLines == kMostCaptionLines || CaptionsApart(CaptionCentres()))
            return;
    }
}

std::vector<int> SIDrawable::CaptionCentres() const {
    const bool across = m_rotation == Rotate0 || m_rotation == Rotate180;
    const size_t count = std::min(m_cells.size(), m_captions.size());
    std::vector<int> centres(count);
    if (count == 0)
        return centres;
    CRect plot;
    // The first and last cells together span the plot whichever way the cells run, also where the
    // first lies at the right or the bottom.
    plot.UnionRect(&m_cells.front(), &m_cells.back());
    const int lo = across ? plot.left : plot.top, hi = across ? plot.right : plot.bottom;
    for (size_t c = 0; c < count; ++c) {
        const CRect& cell = m_cells[c];
        const int width = m_captions[c].width;
        const int centre = across ? cell.left + cell.Width() / 2 : cell.top + cell.Height() / 2;
        // A caption as wide as the plot is centred on it. This also keeps the limits of std::clamp
        // in order, which it requires. From 0 to 1000, a caption 201 wide over a cell centred at
        // 50 moves to 100, and one centred at 980 moves to 899.
        centres[c] = width >= hi - lo ? lo + (hi - lo) / 2
                                      : std::clamp(centre, lo + width / 2, hi - (width - width / 2));
    }
    return centres;
}

// Captions that share a line (every m_captionLines-th) stand a gap apart.
bool SIDrawable::CaptionsApart(const std::vector<int>& centres) const {
    // Only captions on the same line are compared: with two lines, 2 with 0 and 3 with 1. Widths
    // of 200 and 100 need centres at least 190 apart. The distance is taken without sign because
    // centres fall along the cells in some rotations.
    for (size_t c = static_cast<size_t>(m_captionLines); c < centres.size(); ++c) {
        const size_t before = c - static_cast<size_t>(m_captionLines);
        const int room = (m_captions[c].width + m_captions[before].width) / 2 + kCaptionGap;
        if (std::abs(centres[c] - centres[before]) < room)
            return false;
    }
    return true;
}

// Each caption over its cell, on the line of its cell's turn when there are several; the first
// line lies farthest out.
void SIDrawable::DrawCaptions(CDC* dc) {
    const bool across = m_rotation == Rotate0 || m_rotation == Rotate180;
    const std::vector<int> centres = CaptionCentres();
    for (size_t c = 0; c < centres.size(); ++c) {
        // DrawScaleLabel is given no position, so a copy of the cell is shifted until its middle
        // lies at the caption's centre and then stands in as the plot area.
        CRect cell = m_cells[c];
        if (across)
            cell.OffsetRect(centres[c] - (cell.left + cell.Width() / 2), 0);
        else
            cell.OffsetRect(0, centres[c] - (cell.top + cell.Height() / 2));
        m_plotArea = cell;
        const int lines = m_captionLines - static_cast<int>(c) % m_captionLines;
        DrawCaption(dc, m_captions[c].text, lines);
    }
}

// The caption on the caption side, `lines` caption heights out from the cells' scale.
void SIDrawable::DrawCaption(CDC* dc, const CString& caption, int lines) {
    const int hc = TextHeight(dc, m_def, kSICaptionFont, caption) * lines;
    switch (m_rotation) {
    case Rotate0: {
        const CRect kept = m_topScaleRect;
        m_topScaleRect.top -= hc;
        DrawScaleLabel(dc, caption, ScaleTop);
        m_topScaleRect = kept;
        break;
    }
    case Rotate90: {
        const CRect kept = m_leftScaleRect;
        m_leftScaleRect.left -= hc;
        DrawScaleLabel(dc, caption, ScaleLeft);
        m_leftScaleRect = kept;
        break;
    }
    case Rotate180: {
        const CRect kept = m_bottomScaleRect;
        m_bottomScaleRect.bottom += hc;
        DrawScaleLabel(dc, caption, ScaleBottom);
        m_bottomScaleRect = kept;
        break;
    }
    default: {
        const CRect kept = m_rightScaleRect;
        m_rightScaleRect.right += hc;
        DrawScaleLabel(dc, caption, ScaleRight);
        m_rightScaleRect = kept;
        break;
    }
    }
}

// ---- Ticks: the first major tick of the axis along the cells is long, to part them.

void SIDrawable::DrawMajorVerticalTick(CDC* dc, const PlotScale& s, ScaleType type, int withLabel,
                                       const FRect& view, double value, CString label) {
    // The first major tick is the long one if major steps remain after it: from 200 to 400 by 50,
    // n is 4 and the reference is 200. From 350 to 400 by 100, n is 1 and the first tick of any
    // kind becomes the reference.
    const double n = std::ceil((s.endV - s.firstMajorV) / s.majorStepV);
    DrawMajor(dc, s.decimalsV, type, withLabel, view, value, label, false, !Upright(),
              n <= 1.0 ? s.firstTickV : s.firstMajorV);
}

void SIDrawable::DrawMajorHorizontalTick(CDC* dc, const PlotScale& s, ScaleType type, int withLabel,
                                         const FRect& view, double value, CString label) {
    // Same choice for the horizontal axis, which runs along the cells when the plot is upright,
    // where the vertical one does so when it is not.
    const double n = std::ceil((s.endH - s.firstMajorH) / s.majorStepH);
    DrawMajor(dc, s.decimalsH, type, withLabel, view, value, label, true, Upright(),
              n <= 1.0 ? s.firstTickH : s.firstMajorH);
}

void SIDrawable::DrawMajor(CDC* dc, int decimals, ScaleType type, int withLabel, const FRect& view,
                           double value, const CString& label, bool horizontal, bool alongCells,
                           double reference) {
    if (m_noTicks)
        return;
    // The comparison is exact, so a tick turns long only if its value arrives as the very number
    // kept in the scale; one recomputed with a rounding error would stay short.
    const int length = alongCells && m_longFirstTick && value == reference ? LongTick : kSIMajorTick;
    // Made without a device context, since it only converts values to positions.
    MDC map(nullptr, m_plotArea, view, m_rotation, m_originPosition);
    if (!map.IsMapped())
        return;
    const int position = DevicePosition(map, value, horizontal);
    DrawTick(dc, type, length, position);
    const CString text = label.IsEmpty() ? PlotScale::Format(decimals, value, 0) : label;
    const CSize extent = dc->GetTextExtent(text);
    if (!withLabel)
        return;
    if (length != LongTick) {
        DrawTickLabel(dc, text, extent, type, kSILabelOffset, position);
        return;
    }
    // Beyond the long tick: the scale bands are moved out for this label only.
    CRect& low = horizontal ? m_topScaleRect : m_leftScaleRect;
    CRect& high = horizontal ? m_bottomScaleRect : m_rightScaleRect;
    const CRect keptLow = low, keptHigh = high;
    // The outer edge moves and the edge at the plot stays: a label 50 high needs 50 + 240 + 20 =
    // 310. Both sides are widened, so the code need not ask which one the label is for.
    const int room = extent.cy + LongTick + kLongLabelGap;
    if (horizontal) {
        low.top = low.bottom - room;
        high.bottom = high.top + room;
    } else {
        low.left = low.right - room;
        high.right = high.left + room;
    }
    DrawTickLabel(dc, text, extent, type, LongTick, position);
    // The usual bands come back at once, because the following short ticks place their labels by
    // them.
    low = keptLow;
    high = keptHigh;
}
