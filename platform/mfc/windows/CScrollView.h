// CScrollView: a view larger than its window, scrolled with scroll bars: its own, or the bar controls
// that GetScrollBarCtrl names (a shared bar of a tab window). The total size is set in the view's mapping
// mode; bars, positions and the device context's origin follow from it.
#pragma once

#include "platform/mfc/windows/CView.h"

class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    // The total size, and the steps of a page and a line, in logical units of `mapMode`; a zero page or
    // line step means a tenth of the total (a line a tenth of a page).
    void SetScrollSizes(int mapMode, SIZE total, const SIZE& page = SIZE{0, 0},
                        const SIZE& line = SIZE{0, 0});
    CSize GetTotalSize() const { return m_totalLog; }
    int GetMapMode() const { return m_nMapMode; }
    // The top-left corner shown, in device units, and in logical units of the mapping mode.
    CPoint GetDeviceScrollPosition() const;
    CPoint GetScrollPosition() const;
    void ScrollToPosition(POINT logical);
    // Sets both bars from the total size, the client area and the position.
    void UpdateBars();

    // A bar's state, through the view's own bar or the control that stands for it.
    BOOL GetBarInfo(int bar, SCROLLINFO& info) const;
    void SetBarInfo(int bar, SCROLLINFO& info, BOOL redraw = TRUE);

    void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;
    virtual BOOL OnScroll(UINT scrollCode, UINT pos, BOOL doScroll = TRUE);
    virtual BOOL OnScrollBy(CSize size, BOOL doScroll = TRUE);

protected:
    CScrollView() = default;

    void OnSize(UINT type, int cx, int cy);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    DECLARE_MESSAGE_MAP()

    int m_nMapMode = 0; // 0 until SetScrollSizes
    CSize m_totalLog{0, 0};
    CSize m_totalDev{0, 0};
    CSize m_pageDev{0, 0};
    CSize m_lineDev{0, 0};

private:
    CSize ToDevice(SIZE logical) const;
    int BarPos(int bar) const;
    // The new position of a bar for a scroll code, or -1 for none.
    int NewPos(int bar, UINT code, UINT thumb) const;
};
