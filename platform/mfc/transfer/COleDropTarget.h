// COleDropTarget: a window that takes drops. Registered with its window, it hears a drag enter, move
// over and leave it, may scroll the window while the drag rests near an edge, and takes the drop.
#pragma once

#include "platform/mfc/transfer/AfxOle.h"
#include "platform/mfc/windows/CWnd.h"

class COleDataObject;

class COleDropTarget : public CCmdTarget {
    DECLARE_DYNAMIC(COleDropTarget)
public:
    COleDropTarget() = default;
    ~COleDropTarget() override;
    COleDropTarget(const COleDropTarget&) = delete;
    COleDropTarget& operator=(const COleDropTarget&) = delete;

    BOOL Register(CWnd* wnd);
    void Revoke();
    CWnd* GetWindow() const { return m_pWnd; }
    // The target registered for the window or its nearest ancestor that has one; null when none.
    static COleDropTarget* FindFor(HWND hwnd);

    virtual DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point);
    virtual DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point);
    virtual void OnDragLeave(CWnd* wnd);
    virtual BOOL OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, CPoint point);
    // -1 lets OnDrop decide.
    virtual DROPEFFECT OnDropEx(CWnd* wnd, COleDataObject* data, DROPEFFECT dropDefault, DROPEFFECT dropList,
                                CPoint point);
    // DROPEFFECT_SCROLL (with an effect) when the window scrolled; DROPEFFECT_NONE otherwise.
    virtual DROPEFFECT OnDragScroll(CWnd* wnd, DWORD keyState, CPoint point);

protected:
    CWnd* m_pWnd = nullptr;
};
