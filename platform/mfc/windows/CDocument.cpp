/*
 * AddView and RemoveView change the view list and the view's back pointer together, and call
 * OnChangedViewList once the two agree.
 */
#include "platform/mfc/windows/CDocument.h"

#include "platform/mfc/windows/CView.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

CDocument::~CDocument() {
    // Views outlive a document only by mistake; they must not point at it afterwards.
    for (CView* view : m_views) {
        view->m_pDocument = nullptr;
    }
}

void CDocument::AddView(CView* pView) {
    if (!pView || pView->m_pDocument == this) {
        return;
    }
    // A view has one document, so it leaves the old list first; otherwise that document would go
    // on updating it.
    if (pView->m_pDocument) {
        pView->m_pDocument->RemoveView(pView);
    }
    m_views.push_back(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView) {
    auto it = std::find(m_views.begin(), m_views.end(), pView);
    if (it == m_views.end()) {
        return;
    }
    m_views.erase(it);
    pView->m_pDocument = nullptr;
    OnChangedViewList();
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
    // Walks a copy, since an OnUpdate that adds or removes views would invalidate the iterators of
    // m_views.
    for (CView* view : std::vector<CView*>(m_views)) {
        if (view != pSender) {
            view->OnUpdate(pSender, lHint, pHint);
        }
    }
}
