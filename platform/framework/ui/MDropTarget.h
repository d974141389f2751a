// MDropTarget: the framework's drop target. A window's target says what it accepts at a point
// (WillAccept, asked as the drag enters and moves), where the window would scroll while a drag rests
// near its edge (IsInScrollingArea: 1 left, 2 up, 4 right, 8 down, 0 none), scrolls it one step
// (DoScroll), and takes the drop (OnDrop).
#pragma once

#include "platform/mfc/transfer/COleDropTarget.h"

class MDropTarget : public COleDropTarget {
    DECLARE_DYNAMIC(MDropTarget)
public:
    BOOL OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, CPoint point) override;
    virtual DROPEFFECT WillAccept(CWnd* wnd, COleDataObject* data, CPoint point);
    virtual int IsInScrollingArea(CWnd* wnd, CPoint point);
    virtual void DoScroll(CWnd* wnd, CPoint point, int code);

    DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point) override;
    DROPEFFECT OnDragScroll(CWnd* wnd, DWORD keyState, CPoint point) override;
};
