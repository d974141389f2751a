// CDocument: the data behind one or more views. It keeps the list of its views and tells them of changes;
// it does not own them (a view belongs to its window and leaves the list when it goes).
#pragma once

#include "platform/mfc/windows/CWnd.h"

#include <vector>

class CView;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument() = default;
    ~CDocument() override;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    void AddView(CView* pView);
    void RemoveView(CView* pView);
    const std::vector<CView*>& GetViews() const { return m_views; }
    // Every view but the sender gets OnUpdate with the hint.
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);

protected:
    virtual void OnChangedViewList() {}

private:
    std::vector<CView*> m_views;
};
