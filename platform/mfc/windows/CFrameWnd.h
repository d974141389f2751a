// CFrameWnd: the window that frames a document's views. It creates its view from the creation context
// as pane AFX_IDW_PANE_FIRST, fills its client area with that pane and knows which view is active.
// A frame deletes itself when its window is gone. Shift+F1 or its command puts the frame in help mode.
#pragma once

#include "platform/mfc/windows/CView.h"

// The id of a frame's status bar, the bar that shows its messages.
#define AFX_IDW_STATUS_BAR 0xE801
// The command that puts a frame in help mode.
#define ID_CONTEXT_HELP 0xE145

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd() = default;

    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd = nullptr, LPCTSTR lpszMenuName = nullptr, DWORD dwExStyle = 0,
                CCreateContext* pContext = nullptr);

    CView* GetActiveView() const { return m_pViewActive; }
    // The old view hears it is left and the new one that it is entered, when bNotify.
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    CDocument* GetActiveDocument() const;
    // The status bar among the frame's descendants (id AFX_IDW_STATUS_BAR); null when it has none.
    CWnd* GetMessageBar() const { return GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE); }
    // A view of the context's class as a child with that id; null when it cannot be made.
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    // The pane fills the client area.
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    // Sends WM_INITIALUPDATE to every descendant.
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);

    // Help mode: the help cursor until the next click, whose window (or else the first of its parents
    // inside the frame) names its help topic through WM_HELPHITTEST, and WinHelp shows that topic, or
    // the help's contents when none answers. Escape, a right click, a click outside the frame or the loss
    // of the capture leave the mode asking for nothing.
    void OnContextHelp();
    BOOL IsInHelpMode() const { return m_bHelpMode; }
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    void PostNcDestroy() override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    // The topic of the window under a screen point inside the frame, 0 when none answers; false when the
    // point is outside the frame.
    bool HelpTopicAt(POINT screen, DWORD& topic) const;

    CView* m_pViewActive = nullptr;
    BOOL m_bHelpMode = FALSE;
};
