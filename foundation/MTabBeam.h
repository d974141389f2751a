// MTabBeam: the strip of sheet tabs of a tab window. It owns one MTab record per tab, draws
// the tabs and two scroll buttons at its left end, shows the window of the current tab and
// hides the others, and tells the windows it leaves (WM_NOTIFY code 1826) and enters (code
// 1825, after message 1825 to the parent frame). Other processes query and switch the tabs
// through the registered message "TabBeamDebug".
//
// Geometry, in client x: scroll buttons from 0 to the button area; tabs from the button area
// + 1 on, starting with the first shown tab. A tab's span is its width plus the tab margin
// (twice the margin on top); hidden tabs take no room.
#pragma once

#include "platform/framework/types/MObArray.h"
#include "platform/mfc/drawing/CGdiObject.h"
#include "platform/mfc/windows/CWnd.h"

class MTab : public CObject {
    DECLARE_DYNCREATE(MTab)
public:
    static constexpr int UnmeasuredWidth = 60;

    MTab() = default;
    MTab(CWnd* window, const CString& title, BOOL hidden)
        : m_title(title), m_window(window), m_hidden(hidden) {}
    MTab(const MTab&) = default;
    MTab& operator=(const MTab&) = default;

    CString m_title;
    CWnd* m_window = nullptr; // not owned
    int m_width = UnmeasuredWidth;
    BOOL m_highlight = FALSE;
    BOOL m_hidden = FALSE;
};

// The record that follows the header of the strip's WM_NOTIFY messages.
struct TABNOTIFY {
    NMHDR hdr;
    int index;
};

class MTabBeam : public CWnd {
    DECLARE_DYNCREATE(MTabBeam)
public:
    enum { StripId = 59905, PaneId = 59648 };
    enum { TabSwitchedTo = 1825, TabSwitchedFrom = 1826 };
    // "TabBeamDebug" codes.
    enum : WPARAM {
        DebugSelect = 0x0ABBEA01,
        DebugSelectTitle = 0x0ABBEA12,
        DebugFindTitle = 0x0ABBEA23,
        DebugTitleAtom = 0x0ABBEA34,
        DebugCount = 0x0ABBEA45,
        DebugCurrent = 0x0ABBEA56
    };

    MTabBeam();
    ~MTabBeam() override;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void CreateFonts();

    void AddTab(CWnd* window, LPCTSTR title, int index, BOOL hidden);
    void RemoveTab(int index);
    void ActivateTab(int index);
    void SetTabHidden(int index, BOOL hidden);
    void SelectTab(int index);
    BOOL SelectTabByTitle(LPCTSTR title);
    void ScrollTabs(int direction);
    void TrackScrollButton();
    void ActivateWindow(CWnd* window, int index, BOOL notify);
    LRESULT OnTabBeamDebug(WPARAM wParam, LPARAM lParam);

    // Look-ups; -1 or null when nothing matches.
    int FindTabByClass(const CRuntimeClass* cls) const;
    CWnd* FindWindowByClass(const CRuntimeClass* cls) const;
    int FindTabByTitle(LPCTSTR title) const;
    CString GetTabTitle(int index) const;
    int GetTabCount() const { return m_count; }
    int GetVisibleCount() const { return m_visibleCount; }
    int GetCurrentTab() const { return m_current; }
    CWnd* GetCurrentWindow() const { return m_currentWnd; }
    int GetFirstShown() const { return m_firstShown; }
    int GetButtonArea() const { return m_buttonArea; }
    int GetHeight() const { return m_height; }
    MTab* GetTab(int index) const;

    // Set by the tab window.
    BOOL m_tabsOnTop = FALSE;
    BOOL m_notifyOff = FALSE;
    int m_repaintFrom = -1;

    // Strip geometry.
    int TabX(int index) const;
    int TabSpan(int index) const;
    int TabAt(int x) const;
    BOOL CanScroll(int direction) const;

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    int NextShown(int index) const;
    int PrevShown(int index) const;
    int FirstVisible() const;
    int LastVisible() const;
    int ClientWidth() const;
    int ButtonAt(CPoint point) const;
    void Notify(CWnd* window, UINT code, int index);
    void DeleteTabWindow(CWnd* window);
    void DrawTab(CDC& dc, int index);
    void DrawButtons(int pressed);
    void DrawButton(CDC& dc, int button, BOOL pressed);
    void MakeGdiObjects();

    MObArray m_tabs{1};
    CWnd* m_currentWnd = nullptr;
    int m_count = 0;
    int m_visibleCount = 0;
    int m_current = -1;
    int m_buttonArea = 0;
    int m_firstShown = -1;
    int m_margin = 7;
    int m_height = 0;
    int m_buttonSize = 0;
    HCURSOR m_cursor = nullptr;
    COLORREF m_topTextColor, m_textColor, m_faceColor, m_currentFaceColor, m_backColor;
    CFont m_boldFont, m_normalFont;
    CBrush m_faceBrush, m_currentFaceBrush, m_blackBrush;
    CPen m_shadowPen, m_darkShadowPen, m_highlightPen;
    BOOL m_tracking = FALSE;
    BOOL m_pressedLook = FALSE;
    int m_pressedButton = -1;
};

// The registered message "TabBeamDebug".
extern const UINT g_tabBeamDebugMessage;
