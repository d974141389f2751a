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

void PlotLabels::Write(CDC* dc) {
    for (const bool leading : {true, false})
        for (const Pending& label : m_pending)
            if (label.move.leading == leading)
                Place(dc, label);
    m_pending.clear();
}

void PlotLabels::Place(CDC* dc, const Pending& label) {
    // Aside is across the leader, by the label's breadth there.
    const CPoint step = label.move.step;
    const CPoint aside = step.x != 0 ? CPoint(0, label.box.Height()) : CPoint(label.box.Width(), 0);
    const bool upright = (label.font.lfEscapement / 900) % 2 != 0;
    const std::optional<CPoint> found = m_room.FindRoom(label.box, step, std::max(0, label.move.steps), aside,
                                                        kAsides, label.move.tip, upright);
    if (!found)
        return;
    const CPoint shift = *found;
    CRect box = label.box;
    box.OffsetRect(shift);
    m_room.MarkBox(box, LabelRoom::Label);
    if (s_watcher)
        s_watcher(dc, box, label.text);
    DCScope scope(dc);
    scope.Select(label.font);
    scope.TextColor(label.colour);
    scope.TextAlign(label.align);
    scope.BkMode(TRANSPARENT);
    if ((shift.x != 0 || shift.y != 0) && label.move.tip) {
        const CPoint tip = *label.move.tip, end = LabelRoom::LeaderEnd(box, tip, tip + shift);
        scope.Select(LOGPEN{PS_SOLID, {1, 0}, label.colour});
        dc->MoveTo(tip);
        dc->LineTo(end);
        m_room.MarkSegment(tip, end);
    }
    dc->TextOut(label.at.x + shift.x, label.at.y + shift.y, label.text);
}
