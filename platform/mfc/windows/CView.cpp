/*
 * Ties a window's lifetime to a document and a frame. Creation attaches the view to the document
 * named in the create context, painting and printing both end in OnDraw, and a mouse click makes
 * the view the frame's active one. Teardown runs in a fixed order: OnDestroy clears the frame's
 * active view, then the base class's WM_NCDESTROY handling calls PostNcDestroy, whose delete runs
 * the destructor that leaves the document.
 */
#include "platform/mfc/windows/CView.h"

#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/mfc/drawing/CPrintJob.h"
#include "platform/mfc/windows/CDocument.h"
#include "platform/mfc/windows/CFrameWnd.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_MOUSEACTIVATE()
ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
END_MESSAGE_MAP()

CView::~CView() {
    if (m_pDocument) {
        m_pDocument->RemoveView(this);
    }
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
    cs.style |= WS_CLIPSIBLINGS;
    return CWnd::PreCreateWindow(cs);
}

// Views belong to their windows.
void CView::PostNcDestroy() {
    // Runs last in OnNcDestroy, and also when PreCreateWindow refuses, so views must come from new
    // and must not be touched after a failed create.
    delete this;
}

int CView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1) {
        return -1;
    }
    // CWnd::Create passes its pContext through as lpCreateParams; without a context or document
    // the view simply stays unattached.
    const auto* context = static_cast<const CCreateContext*>(lpCreateStruct->lpCreateParams);
    if (context && context->m_pCurrentDoc) {
        context->m_pCurrentDoc->AddView(this);
    }
    return 0;
}

void CView::OnDestroy() {
    // The frame must drop its pointer here, before PostNcDestroy deletes the view it points to.
    if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() == this) {
        frame->SetActiveView(nullptr, FALSE);
    }
    CWnd::OnDestroy();
}

void CView::OnPaint() {
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

int CView::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
    const int result = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
    if (result == MA_NOACTIVATE || result == MA_NOACTIVATEANDEAT) {
        return result;
    }
    if (CFrameWnd* frame = GetParentFrame()) {
        frame->SetActiveView(this);
    }
    return result;
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM) {
    OnInitialUpdate();
    return 0;
}

void CView::OnInitialUpdate() {
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, LPARAM, CObject*) {
    Invalidate(TRUE);
}

void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView*) {
    // Focus already on a child control stays there; only focus outside the view is pulled in.
    if (bActivate && pActivateView == this && m_hWnd && ::GetFocus() != m_hWnd && !IsChild(GetFocus())) {
        SetFocus();
    }
}

BOOL CView::OnPreparePrinting(CPrintInfo*) {
    return TRUE;
}

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CView::OnPrint(CDC* pDC, CPrintInfo*) {
    OnDraw(pDC);
}

void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

BOOL CView::PrintToFile(LPCTSTR path) {
    // The view's own print operations drive the loop.
    class ViewPages : public CPrintJob::Pages {
    public:
        explicit ViewPages(CView& view) : m_view(view) {}
        BOOL OnPreparePrinting(CPrintInfo* info) override { return m_view.OnPreparePrinting(info); }
        void OnBeginPrinting(CDC* dc, CPrintInfo* info) override { m_view.OnBeginPrinting(dc, info); }
        void OnPrepareDC(CDC* dc, CPrintInfo* info) override { m_view.OnPrepareDC(dc, info); }
        void OnPrint(CDC* dc, CPrintInfo* info) override { m_view.OnPrint(dc, info); }
        void OnEndPrinting(CDC* dc, CPrintInfo* info) override { m_view.OnEndPrinting(dc, info); }

    private:
        CView& m_view;
    } pages(*this);
    return CPrintJob::Run(pages, path);
}
