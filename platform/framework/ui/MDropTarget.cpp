/*
 * Routes the drag notices to a few overridable questions, whose defaults accept no data and never
 * scroll. Entering and moving both return what WillAccept says, so a derived class decides in one
 * place.
 */
#include "platform/framework/ui/MDropTarget.h"

IMPLEMENT_DYNAMIC(MDropTarget, COleDropTarget)

BOOL MDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) {
    return FALSE;
}

DROPEFFECT MDropTarget::WillAccept(CWnd*, COleDataObject*, CPoint) {
    return DROPEFFECT_NONE;
}

int MDropTarget::IsInScrollingArea(CWnd*, CPoint) {
    return 0;
}

void MDropTarget::DoScroll(CWnd*, CPoint, int) {}

DROPEFFECT MDropTarget::OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD, CPoint point) {
    return WillAccept(wnd, data, point);
}

DROPEFFECT MDropTarget::OnDragOver(CWnd* wnd, COleDataObject* data, DWORD, CPoint point) {
    return WillAccept(wnd, data, point);
}

// Each move of a drag that rests in the scrolling area scrolls the window one step.
DROPEFFECT MDropTarget::OnDragScroll(CWnd* wnd, DWORD, CPoint point) {
    // The code both decides whether to scroll and tells DoScroll the direction; the default 0 ends
    // here.
    const int code = IsInScrollingArea(wnd, point);
    if (code == 0) {
        return DROPEFFECT_NONE;
    }
    DoScroll(wnd, point, code);
    return DROPEFFECT_SCROLL;
}
