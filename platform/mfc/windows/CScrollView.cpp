/*
 * Scrolls a view over an area larger than its window. SetScrollSizes converts the sizes to device
 * units and UpdateBars gives them to the bars. The bars themselves hold the scroll position; there
 * is no copy in the object. Bar messages pass through OnScroll and NewPos to OnScrollBy, which the
 * wheel and ScrollToPosition also use, and OnPrepareDC shifts the drawing origin by the position
 * read back.
 */
#include "platform/mfc/windows/CScrollView.h"

#include "platform/mfc/dialogs/CtrlWnd.h"
#include "platform/mfc/drawing/CDC.h"
#include "platform/mfc/drawing/CPaintDC.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CScrollView, CView)

BEGIN_MESSAGE_MAP(CScrollView, CView)
ON_WM_SIZE()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

namespace {

// Default steps: a page is a tenth of the total, a line a tenth of a page.
constexpr int kStepShare = 10;
// Lines scrolled by one notch of the wheel.
constexpr int kWheelLines = 3;

SCROLLINFO AllInfo() {
    return SCROLLINFO{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
}

} // namespace

CSize CScrollView::ToDevice(SIZE logical) const {
    CSize size = logical;
    if (m_nMapMode != MM_TEXT && m_hWnd) {
        CClientDC dc(const_cast<CScrollView*>(this));
        dc.SetMapMode(m_nMapMode);
        dc.LPtoDP(&size);
    }
    // In the metric modes y grows upwards, so a converted height can be negative; sizes are kept
    // positive.
    size.cx = std::abs(size.cx);
    size.cy = std::abs(size.cy);
    return size;
}

void CScrollView::SetScrollSizes(int mapMode, SIZE total, const SIZE& page, const SIZE& line) {
    // The mode must be stored first, because ToDevice converts with it.
    m_nMapMode = mapMode;
    m_totalLog = total;
    m_totalDev = ToDevice(total);
    m_pageDev = ToDevice(page);
    m_lineDev = ToDevice(line);
    // The defaults build on each other, so the page is settled before the line: a total of 2000
    // gives a page of 200 and a line of 20.
    if (m_pageDev.cx == 0) {
        m_pageDev.cx = m_totalDev.cx / kStepShare;
    }
    if (m_pageDev.cy == 0) {
        m_pageDev.cy = m_totalDev.cy / kStepShare;
    }
    if (m_lineDev.cx == 0) {
        m_lineDev.cx = m_pageDev.cx / kStepShare;
    }
    if (m_lineDev.cy == 0) {
        m_lineDev.cy = m_pageDev.cy / kStepShare;
    }
    if (m_hWnd) {
        UpdateBars();
    }
}

BOOL CScrollView::GetBarInfo(int bar, SCROLLINFO& info) const {
    info = AllInfo();
    // A control named by GetScrollBarCtrl takes precedence over the window's own bar.
    if (CScrollBar* control = GetScrollBarCtrl(bar)) {
        return control->GetScrollInfo(&info, SIF_ALL);
    }
    return ::GetScrollInfo(m_hWnd, bar, &info);
}

void CScrollView::SetBarInfo(int bar, SCROLLINFO& info, BOOL redraw) {
    if (CScrollBar* control = GetScrollBarCtrl(bar)) {
        control->SetScrollInfo(&info, redraw);
    } else {
        ::SetScrollInfo(m_hWnd, bar, &info, redraw);
    }
}

int CScrollView::BarPos(int bar) const {
    SCROLLINFO info;
    return GetBarInfo(bar, info) ? info.nPos : 0;
}

CPoint CScrollView::GetDeviceScrollPosition() const {
    return CPoint(BarPos(SB_HORZ), BarPos(SB_VERT));
}

CPoint CScrollView::GetScrollPosition() const {
    CPoint p = GetDeviceScrollPosition();
    if (m_nMapMode != MM_TEXT && m_nMapMode != 0 && m_hWnd) {
        CClientDC dc(const_cast<CScrollView*>(this));
        dc.SetMapMode(m_nMapMode);
        dc.DPtoLP(&p);
    }
    return p;
}

void CScrollView::UpdateBars() {
    CRect client;
    GetClientRect(&client);
    const CPoint at = GetDeviceScrollPosition();
    // The arrays are indexed by bar, which works because SB_HORZ is 0 and SB_VERT is 1.
    const int extent[2] = {m_totalDev.cx, m_totalDev.cy};
    const int shown[2] = {client.Width(), client.Height()};
    const int pos[2] = {at.x, at.y};
    CPoint moved = at;
    for (int bar : {SB_HORZ, SB_VERT}) {
        SCROLLINFO info = AllInfo();
        // A total of 1000 in a client of 300 gives nMax 999, page 300 and a last position of 700.
        // When everything fits, the fields stay zero, and NewPos and OnScrollBy take the zero page
        // to mean that this axis does not scroll.
        if (extent[bar] > shown[bar]) {
            info.nMax = extent[bar] - 1;
            info.nPage = static_cast<UINT>(std::max(shown[bar], 0));
            info.nPos = std::clamp(pos[bar], 0, extent[bar] - shown[bar]);
        }
        (bar == SB_HORZ ? moved.x : moved.y) = info.nPos;
        SetBarInfo(bar, info, TRUE);
    }
    if (moved != at) {
        // A larger window can force the position back. If the client grows from 300 to 600 at
        // position 700 of 1000, the position becomes 400 and the content moves by 300.
        ScrollWindow(at.x - moved.x, at.y - moved.y);
    }
}

void CScrollView::ScrollToPosition(POINT logical) {
    CPoint p = logical;
    if (m_nMapMode != MM_TEXT && m_nMapMode != 0) {
        CClientDC dc(this);
        dc.SetMapMode(m_nMapMode);
        dc.LPtoDP(&p);
    }
    const CPoint at = GetDeviceScrollPosition();
    // Only the difference is passed on; OnScrollBy keeps the target within range.
    OnScrollBy(CSize(p.x - at.x, p.y - at.y), TRUE);
}

void CScrollView::OnPrepareDC(CDC* dc, CPrintInfo* info) {
    if (m_nMapMode != 0) {
        dc->SetMapMode(m_nMapMode);
    }
    // At position 150 logical zero lands 150 pixels above the client area. A printer context is
    // left alone, since the window's scroll position has no meaning on paper.
    if (!dc->IsPrinting()) {
        const CPoint at = GetDeviceScrollPosition();
        dc->SetViewportOrg(-at.x, -at.y);
    }
    CView::OnPrepareDC(dc, info);
}

int CScrollView::NewPos(int bar, UINT code, UINT thumb) const {
    SCROLLINFO info;
    if (!GetBarInfo(bar, info) || info.nPage == 0) {
        return -1;
    }
    // The last position still shows a full page: 999 - 300 + 1 = 700.
    const int last = info.nMax - static_cast<int>(info.nPage) + 1;
    const int line = bar == SB_HORZ ? m_lineDev.cx : m_lineDev.cy;
    const int page = bar == SB_HORZ ? m_pageDev.cx : m_pageDev.cy;
    int pos = info.nPos;
    switch (code) {
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = last; break;
    case SB_LINEUP: pos -= line; break;
    case SB_LINEDOWN: pos += line; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: pos = static_cast<int>(thumb); break;
    default: return -1;
    }
    return std::clamp(pos, 0, std::max(last, 0));
}

BOOL CScrollView::OnScroll(UINT scrollCode, UINT pos, BOOL doScroll) {
    const CPoint at = GetDeviceScrollPosition();
    const int x = NewPos(SB_HORZ, LOBYTE(scrollCode), pos);
    const int y = NewPos(SB_VERT, HIBYTE(scrollCode), pos);
    // A negative result from NewPos means no movement on that axis; 0 is a real position, the top
    // or left end.
    const CSize by(x < 0 ? 0 : x - at.x, y < 0 ? 0 : y - at.y);
    return OnScrollBy(by, doScroll);
}

BOOL CScrollView::OnScrollBy(CSize size, BOOL doScroll) {
    const CPoint at = GetDeviceScrollPosition();
    CPoint to = at + size;
    for (int bar : {SB_HORZ, SB_VERT}) {
        SCROLLINFO info;
        const bool bars = GetBarInfo(bar, info) && info.nPage > 0;
        int& c = bar == SB_HORZ ? to.x : to.y;
        // An axis without a scroll range is held at 0.
        c = bars ? std::clamp(c, 0, std::max(info.nMax - static_cast<int>(info.nPage) + 1, 0)) : 0;
    }
    // FALSE tells the caller that nothing would move, for instance at the end of the range. With
    // doScroll FALSE the call only answers that question.
    if (to == at) {
        return FALSE;
    }
    if (doScroll) {
        ScrollWindow(at.x - to.x, at.y - to.y);
        for (int bar : {SB_HORZ, SB_VERT}) {
            SCROLLINFO info = AllInfo();
            // Only the position is written, so range and page stay as UpdateBars set them.
            info.fMask = SIF_POS;
            info.nPos = bar == SB_HORZ ? to.x : to.y;
            SetBarInfo(bar, info, TRUE);
        }
        // Paints the uncovered strip at once. The bars must already hold the new position, because
        // OnPrepareDC reads it from them.
        UpdateWindow();
    }
    return TRUE;
}

void CScrollView::OnSize(UINT type, int cx, int cy) {
    CView::OnSize(type, cx, cy);
    if (m_nMapMode != 0) {
        UpdateBars();
    }
}

void CScrollView::OnHScroll(UINT code, UINT pos, CScrollBar*) {
    // 0xFF matches no scroll code in NewPos, so the other axis stays where it is.
    OnScroll(MAKEWORD(code, 0xFF), pos);
}

void CScrollView::OnVScroll(UINT code, UINT pos, CScrollBar*) {
    OnScroll(MAKEWORD(0xFF, code), pos);
}

BOOL CScrollView::OnMouseWheel(UINT, short delta, CPoint) {
    // Turning the wheel away from the user gives a positive delta and scrolls up: 120 becomes -3
    // lines, or -60 pixels with a line of 20.
    const int lines = -delta * kWheelLines / WHEEL_DELTA;
    return OnScrollBy(CSize(0, lines * m_lineDev.cy), TRUE);
}
