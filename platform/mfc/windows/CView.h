// CView: a child window that shows a document, and CCreateContext, what a frame or container hands to the
// views it creates. A view deletes itself when its window is gone, leaves its document then, and is the
// frame's active view while it has the user's attention.
#pragma once

#include "platform/mfc/windows/CWnd.h"

class CDC;
class CDocument;
class CDocTemplate;
class CFrameWnd;
struct CPrintInfo;
class CView;

// The first id of a frame's or splitter's panes, and the id of a frame's only view.
#define AFX_IDW_PANE_FIRST 0xE900
// Sent to a frame's descendants when the frame has created its views.
#define WM_INITIALUPDATE 0x0364
// Asks a window for the help id of a client point (lParam); 0 for none.
#define WM_HELPHITTEST 0x0366
// Opens the help file's contents.
#define ID_HELP_FINDER 0xE143

struct CCreateContext {
    CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

    // After the view is created and attached: by default an update with no hint.
    virtual void OnInitialUpdate();
    // The document changed; by default the whole view is repainted.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    virtual void OnDraw(CDC* pDC) = 0;
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) {}
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);

    // Printing: the print loop (CPrintJob) calls these in order; a page prints as the view draws.
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    // Prints the view into the PDF file; TRUE when the file was written.
    BOOL PrintToFile(LPCTSTR path);

protected:
    CView() = default;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PostNcDestroy() override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnPaint();
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    friend class CDocument;
    CDocument* m_pDocument = nullptr;
};
