/*
 * Keeps a map from window handles to drop targets, one map per thread, so that a drag can find who
 * answers for the window under the pointer. Register adds an entry, Revoke removes it, and the
 * default handlers refuse the drop until a derived class overrides them.
 */
#include "platform/mfc/transfer/COleDropTarget.h"

#include <map>

IMPLEMENT_DYNAMIC(COleDropTarget, CCmdTarget)

namespace {

thread_local std::map<HWND, COleDropTarget*> t_targets;

} // namespace

COleDropTarget::~COleDropTarget() {
    Revoke();
}

BOOL COleDropTarget::Register(CWnd* wnd) {
    // One target serves one window and one window has one target: a second Register on either side
    // fails and changes nothing.
    if (!wnd || !wnd->m_hWnd || m_pWnd || t_targets.count(wnd->m_hWnd)) {
        return FALSE;
    }
    m_pWnd = wnd;
    t_targets[wnd->m_hWnd] = this;
    return TRUE;
}

void COleDropTarget::Revoke() {
    // Searches by target rather than by handle, so the entry goes even when the window has already
    // lost its handle.
    for (auto it = t_targets.begin(); it != t_targets.end(); ++it) {
        if (it->second == this) {
            t_targets.erase(it);
            break;
        }
    }
    m_pWnd = nullptr;
}

COleDropTarget* COleDropTarget::FindFor(HWND hwnd) {
    for (; hwnd && ::IsWindow(hwnd); hwnd = ::GetParent(hwnd)) {
        if (auto it = t_targets.find(hwnd); it != t_targets.end()) {
            return it->second;
        }
    }
    return nullptr;
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point) {
    return OnDragOver(wnd, data, keyState, point);
}

DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) {
    return DROPEFFECT_NONE;
}

void COleDropTarget::OnDragLeave(CWnd*) {}

BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) {
    return FALSE;
}

DROPEFFECT COleDropTarget::OnDropEx(CWnd*, COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint) {
    return static_cast<DROPEFFECT>(-1);
}

DROPEFFECT COleDropTarget::OnDragScroll(CWnd*, DWORD, CPoint) {
    return DROPEFFECT_NONE;
}
