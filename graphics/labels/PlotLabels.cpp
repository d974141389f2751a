#include "graphics/labels/PlotLabels.h"

#include "platform/mfc/drawing/GdiSelection.h"

#include <algorithm>

namespace {

// The output context's own state: a font chosen on a context that shares its handle is there only.
LOGFONT CurrentFont(CDC* dc) {
    LOGFONT lf{};
    ::GetObject(::GetCurrentObject(dc->m_hDC, OBJ_FONT), sizeof(lf), &lf);
    return lf;
}

} // namespace

CRect PlotLabels::TextBox(CDC* dc, CPoint at, const CString& text) {
    SIZE size{0, 0};
    ::GetTextExtentPoint32(dc->m_hDC, text, text.GetLength(), &size);
    const UINT align = ::GetTextAlign(dc->m_hDC);
    // Along the text (u) and down across it (v), from the reference point.
    long u0 = 0, v0 = 0;
    if ((align & TA_CENTER) == TA_CENTER)
        u0 = -size.cx / 2;
    else if (align & TA_RIGHT)
        u0 = -size.cx;
    if ((align & TA_BASELINE) == TA_BASELINE) {
        TEXTMETRIC tm{};
        ::GetTextMetrics(dc->m_hDC, &tm);
        v0 = -tm.tmAscent;
    } else if (align & TA_BOTTOM) {
        v0 = -size.cy;
    }
    const long u1 = u0 + size.cx, v1 = v0 + size.cy;
    // The text's turn, in quarters counter-clockwise; y grows downward on the device.
    const long turn = ((CurrentFont(dc).lfEscapement / 900) % 4 + 4) % 4;
    CRect box;
    switch (turn) {
    case 1: box = CRect(at.x + v0, at.y - u1, at.x + v1, at.y - u0); break;
    case 2: box = CRect(at.x - u1, at.y - v1, at.x - u0, at.y - v0); break;
    case 3: box = CRect(at.x - v1, at.y + u0, at.x - v0, at.y + u1); break;
    default: box = CRect(at.x + u0, at.y + v0, at.x + u1, at.y + v1); break;
    }
    return box;
}

void PlotLabels::Add(CDC* dc, CPoint at, const CString& text, const LabelMove& move) {
    if (text.IsEmpty())
        return;
    m_pending.push_back({text, CurrentFont(dc), ::GetTextColor(dc->m_hDC), ::GetTextAlign(dc->m_hDC), at,
                         TextBox(dc, at, text), move});
}

void PlotLabels::AddFigure(const CRect& box, const LabelMove& move, Figure draw) {
    CRect b = box;
    b.NormalizeRect();
    if (!b.IsRectEmpty() && draw)
        m_figures.push_back({b, move, std::move(draw)});
}

void PlotLabels::Write(CDC* dc) {
    for (const Pending& label : m_pending)
        if (label.move.leading)
            Place(dc, label);
    for (const PendingFigure& figure : m_figures)
        Place(dc, figure);
    for (const Pending& label : m_pending)
        if (!label.move.leading)
            Place(dc, label);
    m_pending.clear();
    m_figures.clear();
}

namespace {

// Aside is across the way a box moves, by the box's breadth there.
CPoint AsideOf(CPoint step, const CRect& box) {
    return step.x != 0 ? CPoint(0, box.Height()) : CPoint(box.Width(), 0);
}

} // namespace

void PlotLabels::Place(CDC* dc, const PendingFigure& figure) {
    const std::optional<CPoint> found =
        m_room.FindRoom(figure.box, figure.move.step, std::max(0, figure.move.steps),
                        AsideOf(figure.move.step, figure.box), kAsides, std::nullopt, LabelRoom::Box::Figure);
    if (!found)
        return;
    CRect box = figure.box;
    box.OffsetRect(*found);
    m_room.MarkBox(box);
    if (s_figureWatcher)
        s_figureWatcher(dc, box);
    figure.draw(dc, box);
}

void PlotLabels::Place(CDC* dc, const Pending& label) {
    const CPoint step = label.move.step;
    const bool upright = (label.font.lfEscapement / 900) % 2 != 0;
    const std::optional<CPoint> found =
        m_room.FindRoom(label.box, step, std::max(0, label.move.steps), AsideOf(step, label.box), kAsides,
                        label.move.tip, upright ? LabelRoom::Box::UprightText : LabelRoom::Box::Text);
    if (!found)
        return;
    const CPoint shift = *found;
    CRect box = label.box;
    box.OffsetRect(shift);
    // A label that stands in line with what it names, above a curve in the way, goes without its
    // leader: one drawn along that curve would read as part of it.
    std::optional<CPoint> leaderEnd;
    if ((shift.x != 0 || shift.y != 0) && label.move.tip) {
        const CPoint end = LabelRoom::LeaderEnd(box, *label.move.tip, *label.move.tip + shift);
        if (m_room.LeaderClear(*label.move.tip, end))
            leaderEnd = end;
    }
    m_room.MarkBox(box, LabelRoom::Label);
    DCScope scope(dc);
    if (leaderEnd) {
        const CPoint tip = *label.move.tip;
        if (s_leaderWatcher)
            s_leaderWatcher(dc, tip, *leaderEnd);
        scope.Select(LOGPEN{PS_DOT, {1, 0}, kLeaderColour});
        dc->MoveTo(tip);
        dc->LineTo(*leaderEnd);
        m_room.MarkSegment(tip, *leaderEnd);
    }
    if (s_watcher)
        s_watcher(dc, box, label.text);
    scope.Select(label.font);
    scope.TextColor(label.colour);
    scope.TextAlign(label.align);
    scope.BkMode(TRANSPARENT);
    dc->TextOut(label.at.x + shift.x, label.at.y + shift.y, label.text);
}
