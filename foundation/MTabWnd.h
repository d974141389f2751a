// MTabWnd: the tabbed container. It creates the windows of its tabs (normally views) from run-time
// classes, keeps them stacked over its client area and holds the tab strip (MTabBeam) that shows the
// current one. By default the strip sits in the bottom row beside a horizontal scroll bar that the tab
// windows share, with a bar between them that the user drags; with the tabs on top there are no scroll
// bars. MTabView puts one in a document view.
//
//   +--------------------------------------+-+
//   | current tab window (id 59648)        |v| vertical bar 59920 (optional)
//   +--------------+-+---------------------+-+
//   | strip 59905  |#| horizontal bar 59904  |  the bottom row, strip height - 3 high
//   +--------------+-+-----------------------+
//                   ^ splitter bar, 6 wide, at the splitter position
#pragma once

#include "foundation/MTabBeam.h"
#include "platform/mfc/windows/CView.h"

class MTabWnd : public CWnd {
    DECLARE_DYNCREATE(MTabWnd)
public:
    enum { HScrollId = 59904, VScrollId = 59920, SizeBoxId = 59936 };
    static constexpr int SplitterCursorId = 4097; // a cursor of the host's resources

    MTabWnd();
    ~MTabWnd() override;
    MTabWnd(const MTabWnd&) = delete;
    MTabWnd& operator=(const MTabWnd&) = delete;

    BOOL CreateWnd(CWnd* parent, CCreateContext* context, CRect* rect);
    BOOL AddView(const CString& title, const CRuntimeClass* cls, CCreateContext* context,
                 BOOL hidden = FALSE);
    BOOL AddView(UINT titleId, const CRuntimeClass* cls, CCreateContext* context, BOOL hidden = FALSE);
    void DeleteView(int index);
    void DeleteView(const CRuntimeClass* cls);
    void ShowTab(const CRuntimeClass* cls);
    void HideTab(const CRuntimeClass* cls);

    // Look-ups by the exact class of a tab's window, or by title byte for byte; -1 or null when none.
    int FindTabForView(const CRuntimeClass* cls) const;
    CView* FindTabView(const CRuntimeClass* cls) const;
    BOOL ViewExists(const CRuntimeClass* cls) const { return FindTabForView(cls) >= 0; }
    int FindTabNum(LPCSTR title) const;
    CString FindTabTitle(int index) const;
    CString GetCurrentTabTitle() const;

    // The current tab's window when it is a view; null without a strip.
    CView* GetCurrentView() const;
    int GetCurrentTabNum() const { return m_strip ? m_strip->GetCurrentTab() : -1; }
    int GetNumTabs() const { return m_strip ? m_strip->GetTabCount() : 0; }
    BOOL HasHScroll() const { return m_hasHScroll; }
    BOOL HasVScroll() const { return m_hasVScroll; }
    MTabBeam* GetStrip() const { return m_strip; }
    int GetSplitterPos() const { return m_splitterX; }

    void SwitchToTab(int index);
    void SwitchToTab(const CString& title);

    // Asked before a click changes the tab; hosts derive to keep the user on a tab.
    virtual BOOL OKToSwitch() { return TRUE; }
    virtual void RecalcLayout(BOOL splitterOnly);

    // Set before creation (MTabView::SetScrollBars).
    BOOL m_hasHScroll = TRUE;
    BOOL m_hasVScroll = FALSE;
    BOOL m_autoDelete = FALSE;

protected:
    friend class MTabView;
    BOOL CreateView(const CString& title, const CRuntimeClass* cls, CCreateContext* context,
                    BOOL hidden = FALSE);
    BOOL CreateView(UINT titleId, const CRuntimeClass* cls, CCreateContext* context, BOOL hidden = FALSE);
    void InitTabs(int index);
    void HideTabs();
    void SetTabsOnTop(BOOL onTop);
    CWnd* GetSizingParent();

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void PostNcDestroy() override;

    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    // Scrolling, from the shared bars or sent to the container, is the current tab window's.
    LRESULT OnHScrollMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnVScrollMessage(WPARAM wParam, LPARAM lParam);
    LRESULT ForwardToCurrent(UINT message, WPARAM wParam, LPARAM lParam);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    LRESULT OnSysCommand(WPARAM wParam, LPARAM lParam);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    // What AddView and CreateView share: the object and its hidden window, or null.
    CWnd* MakeTabWindow(const CRuntimeClass* cls, CCreateContext* context, UINT id, DWORD style);
    BOOL CreateScrollBarCtrl(DWORD style, UINT id);
    void ShowScrollBar(UINT bar, BOOL show);
    void GetInsideRect(CRect& rect) const;
    void OnDrawSplitter(CDC* dc, const CRect& rect);
    CRect SplitterRect() const;
    BOOL HasSplitter() const { return m_hasHScroll && !m_tabsOnTop && !m_tabsHidden; }
    HCURSOR SplitterCursor();

    MTabBeam* m_strip = nullptr; // owned
    BOOL m_tabsOnTop = FALSE;
    BOOL m_tabsHidden = FALSE;
    BOOL m_tracking = FALSE;
    BOOL m_splitterMoved = FALSE; // dragged since the last resize
    int m_stripHeight = 0;
    int m_splitterX = 0;
    int m_lastWidth = 0;
    int m_splitterWidth = 6;
    int m_scrollHeight = 0;
    int m_splitterHundredths = 0; // 0 until the first layout
    HCURSOR m_splitterCursor = nullptr;
};

// MTabView: a document view that is one tabbed container.
class MTabView : public CView {
    DECLARE_DYNCREATE(MTabView)
public:
    BOOL CreateView(const CString& title, const CRuntimeClass* cls, CCreateContext* context,
                    BOOL hidden = FALSE) {
        return m_tabs.CreateView(title, cls, context, hidden);
    }
    // The creation context is the first member of the CREATESTRUCT's creation parameters.
    BOOL CreateView(const CString& title, const CRuntimeClass* cls, CREATESTRUCT* cs, BOOL hidden = FALSE);
    void InitTabs(int index) { m_tabs.InitTabs(index); }
    // Which scroll bars the container gets; before creation.
    void SetScrollBars(BOOL horizontal, BOOL vertical);
    MTabWnd& GetTabWnd() { return m_tabs; }

    void OnUpdate(CView*, LPARAM, CObject*) override {}
    void OnDraw(CDC*) override {}

protected:
    MTabView() = default;
    int OnCreate(LPCREATESTRUCT cs);
    void OnSize(UINT type, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* dc);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    MTabWnd m_tabs;
};
