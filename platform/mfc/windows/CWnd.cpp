// Message maps, command routing and CWnd.
#include "platform/mfc/windows/CWnd.h"
#include "platform/mfc/app/CWinApp.h"
#include "platform/mfc/dialogs/CDialog.h"
#include "platform/mfc/windows/CMenu.h"
#include "platform/mfc/windows/HandleMap.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/user/UserHooks.h"

#include <algorithm>
#include <memory>

// ---------------------------------------------------------------------------------------------------------
// Message maps

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
    // Virtual, so a search starts at the map of the object's most derived class that declares one.
    return GetThisMessageMap();
}

// The root of each map chain: its null base getter ends the walk over classes, and its one entry
// with a null pfn ends the walk over entries.
const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

namespace {

// Calls every entry that matches, most derived class first, until one takes the call.
template <class Match> BOOL Dispatch(CCmdTarget* target, const AFX_MSGMAP* map, Match match, AfxCall& call) {
    // A handler that returns FALSE does not end the search: later entries of the same map and then
    // the base class maps still get their chance.
    for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e)
            if (match(*e) && e->pfn(target, call))
                return TRUE;
    return FALSE;
}

// Walks the maps as Dispatch does but calls no handler, so asking has no side effects.
template <class Match> bool HasEntry(const AFX_MSGMAP* map, Match match) {
    for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e)
            if (match(*e))
                return true;
    return false;
}

// Carries both the header and the place for the result through the single pExtra pointer of
// OnCmdMsg; OnNotify fills it on its own stack, so it is valid only during that call.
struct AfxNotify {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

} // namespace

// Routes three kinds of call through one nCode: a plain command or control code, an update
// request, and a notification, which has WM_NOTIFY in its high word and the code in its low word.
// The kind is worked out first, because map entries are compared on 16 bits of code only.
BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    bool notify = HIWORD((DWORD)nCode) == WM_NOTIFY;
    bool update = (UINT)nCode == CN_UPDATE_COMMAND_UI;
    UINT message = notify ? WM_NOTIFY : WM_COMMAND;
    WORD code = LOWORD((DWORD)nCode);
    auto match = [&](const AFX_MSGMAP_ENTRY& e) {
        // Comparing the low words alone could confuse an update entry with a control code that has
        // the same 16 bits, so the full-width test must agree on both sides. The id may lie
        // anywhere in the entry's range, both ends included.
        return e.nMessage == message && (WORD)e.nCode == code &&
               (e.nCode == CN_UPDATE_COMMAND_UI) == update && nID >= e.nID && nID <= e.nLastID;
    };
    // A non-null pHandlerInfo turns the call into a question, whether a handler exists, and
    // nothing is run. DoUpdate relies on this to decide on greying.
    if (pHandlerInfo)
        return HasEntry(GetMessageMap(), match);
    AfxCall call{message, nID, 0, 0, pExtra};
    // Unpacks the pair OnNotify built, so that the handler gets the header as lParam and writes
    // its result straight into the caller's variable.
    if (notify) {
        auto* n = static_cast<AfxNotify*>(pExtra);
        call.lParam = (LPARAM)n->pNMHDR;
        call.extra = n->pResult;
    }
    return Dispatch(this, GetMessageMap(), match, call);
}

// ---------------------------------------------------------------------------------------------------------
// CCmdUI

void CCmdUI::Enable(BOOL bOn) {
    // Works on a menu item by its position when there is a menu, otherwise on a control; with
    // neither, only the changed flag is set.
    if (m_pMenu)
        ::EnableMenuItem(m_pMenu->m_hMenu, m_nIndex,
                         MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    else if (m_pOther) {
        // Focus has to move on before the control is disabled, or the keyboard would be left with
        // a window that takes no input.
        if (!bOn && ::GetFocus() == m_pOther->m_hWnd)
            m_pOther->GetParent()->NextDlgCtrl();
        m_pOther->EnableWindow(bOn);
    }
    // Tells DoUpdate that a handler has decided the state, so the automatic greying must not
    // overrule it.
    m_bEnableChanged = TRUE;
}

// Controls are asked for their dialog code first, since BM_SETCHECK means something only to
// buttons; others are left alone.
void CCmdUI::SetCheck(int nCheck) {
    if (m_pMenu)
        ::CheckMenuItem(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    else if (m_pOther && (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON))
        m_pOther->SendMessage(BM_SETCHECK, nCheck);
}

void CCmdUI::SetRadio(BOOL bOn) {
    SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(LPCTSTR lpszText) {
    if (m_pMenu) {
        // ModifyMenu replaces the item's flags as a whole, so the grey, disabled and checked bits
        // are read first and handed back with the new text.
        UINT state = ::GetMenuState(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION) &
                     (MF_GRAYED | MF_DISABLED | MF_CHECKED);
        ::ModifyMenu(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, lpszText);
    } else if (m_pOther) {
        m_pOther->SetWindowText(lpszText);
    }
}

// Offers the item to the update handlers, and falls back on a simple rule if none took it: enabled
// when a command handler exists, greyed when not. An item with a command handler but no update
// handler therefore stays usable, while one with neither is greyed. The return value tells only
// whether an update handler took the call.
BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
    m_bEnableChanged = FALSE;
    BOOL handled = pTarget->OnCmdMsg(m_nID, (int)CN_UPDATE_COMMAND_UI, this, nullptr);
    // A handler may call Enable and still return FALSE to let routing go on; its choice counts
    // here too.
    if (!handled && bDisableIfNoHndler && !m_bEnableChanged) {
        // Only the address matters: a non-null pointer makes OnCmdMsg look for the command handler
        // without running it.
        int marker = 0;
        Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &marker));
    }
    return handled;
}

// ---------------------------------------------------------------------------------------------------------
// Handles and objects

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
ON_WM_NCDESTROY()
ON_WM_INITMENUPOPUP()
END_MESSAGE_MAP()

namespace {

// The maps and the state below are kept per thread, so an object attached on one thread is not
// found by FromHandlePermanent on another.
thread_local zvr::mfc::HandleMap<HWND, CWnd> t_windows;
// The object waiting for its window, set between AfxHookWindowCreate and the first window created
// after it.
thread_local CWnd* t_wndInit = nullptr;
// The message being handled now, which is what Default() passes on.
thread_local MSG t_current{};
thread_local HWND t_lockout =
    nullptr; // a window exchanging its data, whose control notifications are ignored

} // namespace

HWND zvr::mfc::NotifyLockoutWindow() {
    return t_lockout;
}

// The caller has to put the earlier value back itself, as UpdateData does, for exchanges can nest.
void zvr::mfc::SetNotifyLockoutWindow(HWND hWnd) {
    t_lockout = hWnd;
}

// Runs from the create hook and joins the new window to the waiting object, so that the object
// already receives the messages of its own creation. With no object waiting, the window is left as
// it is.
void ZvrAttachOnCreate(HWND hWnd, CREATESTRUCT*) {
    CWnd* wnd = t_wndInit;
    if (!wnd)
        return;
    // Cleared before anything else is called, since PreSubclassWindow may create windows of its
    // own, and those must not be attached to this object.
    t_wndInit = nullptr;
    wnd->Attach(hWnd);
    wnd->PreSubclassWindow();
    auto old = (WNDPROC)::SetWindowLongPtr(hWnd, GWL_WNDPROC, (LONG_PTR)&AfxWndProc);
    // Only a foreign procedure is kept. Storing AfxWndProc itself would make DefWindowProc call
    // back into it without end.
    if (old != &AfxWndProc)
        wnd->m_pfnSuper = old;
}

void AfxHookWindowCreate(CWnd* pWnd) {
    ZvrSetCreateHook(&ZvrAttachOnCreate);
    t_wndInit = pWnd;
}

// TRUE means the hook took the object. The pointer is cleared either way, or after a failed
// creation the next unrelated window would be attached to this object.
BOOL AfxUnhookWindowCreate() {
    bool attached = t_wndInit == nullptr;
    t_wndInit = nullptr;
    return attached;
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    return t_windows.Permanent(hWnd);
}

// Gives the object that owns the handle if there is one, else a temporary wrapper. Wrappers are
// destroyed by DeleteTempMap, so a pointer from here, or from the many getters built on it, is for
// use at once and not for keeping.
CWnd* CWnd::FromHandle(HWND hWnd) {
    if (!hWnd)
        return nullptr;
    if (CWnd* p = FromHandlePermanent(hWnd))
        return p;
    auto make = [](HWND h) {
        auto temp = std::make_unique<CWnd>();
        temp->m_hWnd = h;
        return temp;
    };
    return t_windows.Temporary(hWnd, make, [](HWND h) { return ::IsWindow(h) != FALSE; });
}

void CWnd::DeleteTempMap() {
    // With the handle cleared, the wrapper's destructor neither destroys the window nor tries to
    // detach from the map that is being emptied.
    t_windows.DeleteTemporaries([](CWnd& wnd) { wnd.m_hWnd = nullptr; });
}

// Keeps the pairing one to one: refuses a null handle, an object that already has a window, and a
// window that already has an object.
BOOL CWnd::Attach(HWND hWndNew) {
    if (!hWndNew || m_hWnd || FromHandlePermanent(hWndNew))
        return FALSE;
    m_hWnd = hWndNew;
    t_windows.Attach(hWndNew, this);
    return TRUE;
}

// Ends the pairing but leaves the window alive. If its procedure is still AfxWndProc, later
// messages find no object and get the system's default handling.
HWND CWnd::Detach() {
    HWND h = m_hWnd;
    if (h)
        t_windows.Detach(h, this);
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
    // Attach must come before the procedure is exchanged, because AfxWndProc finds the object
    // through the map.
    if (!::IsWindow(hWnd) || !Attach(hWnd))
        return FALSE;
    PreSubclassWindow();
    auto old = (WNDPROC)::SetWindowLongPtr(hWnd, GWL_WNDPROC, (LONG_PTR)&AfxWndProc);
    if (old != &AfxWndProc)
        m_pfnSuper = old;
    return TRUE;
}

// Returns FALSE for a null parent, for an id the parent does not have, and for a control that
// already has an object.
BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    HWND item = pParent ? ::GetDlgItem(pParent->m_hWnd, (int)nID) : nullptr;
    return item && SubclassWindow(item);
}

HWND CWnd::UnsubclassWindow() {
    // Must run while m_hWnd is still set. A window that had no foreign procedure keeps AfxWndProc.
    if (m_pfnSuper)
        ::SetWindowLongPtr(m_hWnd, GWL_WNDPROC, (LONG_PTR)m_pfnSuper);
    m_pfnSuper = nullptr;
    return Detach();
}

CWnd::~CWnd() {
    // Destroys only a live window this object owns, never one behind a temporary wrapper. Derived
    // parts are already gone by now, so the teardown messages reach CWnd's own handlers and its
    // empty PostNcDestroy; a class that needs its overrides must destroy the window earlier.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this && ::IsWindow(m_hWnd))
        ::DestroyWindow(m_hWnd);
    Detach();
}

// ---------------------------------------------------------------------------------------------------------
// Creation

LPCTSTR AfxDefaultWindowClass() {
    // The static initializer registers the class once, on first use. Its DefWindowProc is swapped
    // for AfxWndProc by the create hook and then serves as m_pfnSuper.
    static const char* name = [] {
        WNDCLASS wc{};
        wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = &::DefWindowProc;
        wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = "AfxWnd";
        AfxRegisterClass(&wc);
        return "AfxWnd";
    }();
    return name;
}

BOOL AfxRegisterClass(WNDCLASS* lpWndClass) {
    WNDCLASS existing;
    if (!lpWndClass)
        return FALSE;
    // A class that already exists counts as success, so registering twice is harmless, but the
    // second definition is not applied.
    if (::GetClassInfo(lpWndClass->hInstance, lpWndClass->lpszClassName, &existing))
        return TRUE;
    return ::RegisterClass(lpWndClass) != 0;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (!cs.lpszClass)
        cs.lpszClass = AfxDefaultWindowClass();
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x,
                    int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
    // The fields follow the order of CREATESTRUCT, which puts height before width and y before x.
    CREATESTRUCT cs{lpParam, AfxGetInstanceHandle(), nIDorHMenu,     hWndParent,    nHeight,  nWidth, y,
                    x,       (LONG)dwStyle,          lpszWindowName, lpszClassName, dwExStyle};
    if (!PreCreateWindow(cs)) {
        // Gives self-deleting classes their chance to free themselves although no window ever
        // existed; this may be gone afterwards, so nothing of it is used again.
        PostNcDestroy();
        return FALSE;
    }
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, (DWORD)cs.style, cs.x, cs.y, cs.cx,
                                 cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    AfxUnhookWindowCreate();
    // Reads only the local handle: if creation fails after the object was attached, WM_NCDESTROY
    // may already have deleted this.
    return hWnd != nullptr;
}

// Turns edges into sizes, so left 10 and right 110 give a width of 100. The child id travels in
// the menu argument, as Win32 expects for child windows.
BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    (HMENU)(UINT_PTR)nID, lpParam);
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
    // WS_CHILD is forced on, and the context becomes lpCreateParams, where CView::OnCreate picks
    // it up.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, pContext);
}

BOOL CWnd::DestroyWindow() {
    return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE;
}

// The last call an object gets about its window. By default the object lives on, which suits
// members and stack objects; classes made with new may override it to delete themselves.
void CWnd::PostNcDestroy() {}
// Called once m_hWnd is set but before the window procedure is exchanged, so overrides can already
// use the window.
void CWnd::PreSubclassWindow() {}

// ---------------------------------------------------------------------------------------------------------
// Message handling

LRESULT AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
    // Reached when the object was detached but the procedure stayed on the window.
    if (!wnd)
        return ::DefWindowProc(hWnd, nMsg, wParam, lParam);
    // Handlers send messages that come back through here, so the outer message is saved and
    // restored; otherwise Default() called after a nested send would pass on the wrong one.
    MSG saved = t_current;
    t_current = MSG{hWnd, nMsg, wParam, lParam, 0, {0, 0}};
    LRESULT result = wnd->WindowProc(nMsg, wParam, lParam); // wnd may be gone after WM_NCDESTROY
    t_current = saved;
    return result;
}

// The message map goes first, and whatever it does not take goes to the default procedure.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A subclassed control keeps its original behaviour this way; windows without a foreign
    // procedure get the system default.
    if (m_pfnSuper)
        return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

// Passes on the message exactly as it arrived, so changes a handler makes to its parameters have
// no effect. Call it only while a message of this window is being handled, because it sends the
// thread's current message to this object's window.
LRESULT CWnd::Default() {
    return DefWindowProc(t_current.message, t_current.wParam, t_current.lParam);
}

// Splits off commands and notifications, which have their own routing, and looks up the rest in
// the message map. pResult is written only when the message was handled, so on FALSE the caller
// must ask the default procedure.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *pResult = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        auto* nmhdr = (NMHDR*)lParam;
        LRESULT result = 0;
        // A null header is left to default handling, since OnNotify reads it unchecked.
        if (!nmhdr || !OnNotify(wParam, lParam, &result))
            return FALSE;
        *pResult = result;
        return TRUE;
    }
    AfxCall call{message, wParam, lParam, 0, nullptr};
    auto match = [message](const AFX_MSGMAP_ENTRY& e) {
        // 0xC000 marks an entry for a registered message, whose number is known only at run time
        // and is therefore read through the pointer on each call. While that number is still 0 the
        // entry matches nothing.
        if (e.nMessage == 0xC000)
            return e.pnRegistered && *e.pnRegistered && *e.pnRegistered == message;
        return e.nMessage == message;
    };
    if (!Dispatch(this, GetMessageMap(), match, call)) {
        // An owner-draw request without a map entry still gets OnDrawItem, which offers it to the
        // control itself, and is then reported as handled.
        if (message != WM_DRAWITEM)
            return FALSE;
        OnDrawItem((int)wParam, (LPDRAWITEMSTRUCT)lParam);
        call.result = TRUE;
    }
    *pResult = call.result;
    return TRUE;
}

void CWnd::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    // ReflectChildNotify takes only commands and notifications, so a control draws itself here by
    // overriding OnChildNotify. An item without a permanent object falls through to the default.
    if (lpDrawItemStruct && ReflectLastMsg(lpDrawItemStruct->hwndItem, WM_DRAWITEM, (WPARAM)nIDCtl,
                                           (LPARAM)lpDrawItemStruct, nullptr))
        return;
    Default();
}

// Hands a message back to the control that caused it. Only permanent objects are asked, because a
// temporary wrapper is a plain CWnd without handlers for the control.
BOOL CWnd::ReflectLastMsg(HWND hWndChild, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    CWnd* child = FromHandlePermanent(hWndChild);
    return child ? child->OnChildNotify(message, wParam, lParam, pResult) : FALSE;
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT local = 0;
    // Handlers can then write a result even when the caller wants none, as with WM_DRAWITEM.
    if (!pResult)
        pResult = &local;
    UINT reflected;
    WORD code;
    if (message == WM_COMMAND) {
        // Adding the base keeps a control's handlers for its own messages apart from those for its
        // children's, although both sit in the same kind of map.
        reflected = WM_REFLECT_BASE + WM_COMMAND;
        code = HIWORD(wParam);
    } else if (message == WM_NOTIFY && lParam) {
        reflected = WM_REFLECT_BASE + WM_NOTIFY;
        code = (WORD)((NMHDR*)lParam)->code;
    } else {
        return FALSE;
    }
    AfxCall call{reflected, wParam, lParam, 0, pResult};
    // No id is compared: the control is the receiver, so the notification code alone decides.
    auto match = [&](const AFX_MSGMAP_ENTRY& e) { return e.nMessage == reflected && (WORD)e.nCode == code; };
    return Dispatch(this, GetMessageMap(), match, call);
}

// A control handle in lParam means a control notification, no handle means a menu or accelerator
// command. Notifications go to the control itself first and to this window's handlers only if the
// control did not take them.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT nID = LOWORD(wParam);
    auto hWndCtrl = (HWND)lParam;
    int nCode = HIWORD(wParam);
    if (hWndCtrl) {
        // While UpdateData fills or reads this window's controls, their notifications are
        // swallowed as handled.
        if (t_lockout == m_hWnd)
            return TRUE;
        LRESULT ignored;
        if (::IsChild(m_hWnd, hWndCtrl) && ReflectLastMsg(hWndCtrl, WM_COMMAND, wParam, lParam, &ignored))
            return TRUE;
        if (nID == 0)
            return FALSE;
    } else {
        // The high word is 0 for a menu and 1 for an accelerator; dropping it lets one handler
        // serve both.
        nCode = CN_COMMAND;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
    auto* nmhdr = (NMHDR*)lParam;
    HWND hWndCtrl = nmhdr->hwndFrom;
    // Unlike OnCommand, this answers FALSE, so during a data exchange the notification gets
    // default handling instead of being reported as handled.
    if (t_lockout == m_hWnd)
        return FALSE;
    if (hWndCtrl && ::IsChild(m_hWnd, hWndCtrl) &&
        ReflectLastMsg(hWndCtrl, WM_NOTIFY, nmhdr->idFrom, lParam, pResult))
        return TRUE;
    // The control is asked for its id; the header's id serves only when the sender is not a
    // window.
    UINT nID = hWndCtrl ? (UINT)::GetDlgCtrlID(hWndCtrl) : (UINT)nmhdr->idFrom;
    AfxNotify notify{pResult, nmhdr};
    // Packs code and kind into one int for OnCmdMsg. NM_CLICK, which is -2, becomes 0x004EFFFE:
    // low word 0xFFFE, high word WM_NOTIFY.
    return OnCmdMsg(nID, (int)MAKELONG(nmhdr->code, WM_NOTIFY), &notify, nullptr);
}

// TRUE from an override means the message is used up and will be neither translated nor
// dispatched.
BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

// Offers the message to the target window and then to each parent up to the first window that is
// not a child.
BOOL AfxPreTranslateMessage(MSG* pMsg) {
    for (HWND h = pMsg->hwnd; h; h = ::GetParent(h)) {
        if (CWnd* wnd = CWnd::FromHandlePermanent(h); wnd && wnd->PreTranslateMessage(pMsg))
            return TRUE;
        // GetParent gives the owner of a popup, so without this stop a dialog's keys would also
        // reach the frame that owns it.
        if (!(::GetWindowLong(h, GWL_STYLE) & WS_CHILD))
            break;
    }
    return FALSE;
}

namespace {
// Outlives the pump call, so that RunModalLoop can look at the message that ended the loop.
thread_local MSG t_pumped{};
} // namespace

BOOL AfxPumpMessage() {
    MSG& msg = t_pumped;
    // GetMessage answers 0 for WM_QUIT, which is the only case in which the caller hears FALSE
    // from here.
    if (!::GetMessage(&msg, nullptr, 0, 0))
        return FALSE;
    if (!AfxPreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    return TRUE;
}

// Pumps messages until EndModalLoop clears the continue flag, then returns the result stored
// there. The flag is looked at between messages, so the handler that ends the loop still runs to
// its end.
int CWnd::RunModalLoop(DWORD dwFlags) {
    m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
    if ((dwFlags & MLF_SHOWONIDLE) && !IsWindowVisible()) {
        ShowWindow(SW_SHOWNORMAL);
        UpdateWindow();
    }
    zvr::user::NotifyModalLoop(m_hWnd);
    while (ContinueModal()) {
        if (!AfxPumpMessage()) {
            if (t_pumped.lParam == 0) // a real quit, not an empty script: the outer loop must see it too
                ::PostQuitMessage((int)t_pumped.wParam);
            // A loop broken by the end of the message stream reports -1, whatever was stored
            // before.
            m_nModalResult = -1;
            break;
        }
    }
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    return m_nModalResult;
}

// Falls back from the given parent to the main window and then to the active window. The choice is
// raised to its top-level window, because disabling a mere child would leave the rest of the frame
// open to input.
HWND CWnd::ModalOwnerOf(CWnd* pParentWnd) {
    HWND owner = pParentWnd ? pParentWnd->m_hWnd : nullptr;
    if (!owner && AfxGetMainWnd())
        owner = AfxGetMainWnd()->m_hWnd;
    if (!owner)
        owner = ::GetActiveWindow();
    return owner ? ::GetAncestorTopLevel(owner) : nullptr;
}

// Runs a whole modal session: disable the owner, create, loop, hide, enable the owner, destroy.
// The result is read after DestroyWindow, so a class used here must not delete itself in
// PostNcDestroy.
int CWnd::DoModalWindow(HWND owner, const std::function<BOOL(HWND)>& create) {
    // An owner that was already disabled, for example by an outer modal window, must stay so when
    // this session ends.
    bool reenable = owner && ::IsWindowEnabled(owner);
    if (reenable)
        ::EnableWindow(owner, FALSE);
    // The answer if creation fails or nobody ends the session with a value.
    m_nModalResult = -1;
    m_nFlags |= WF_CONTINUEMODAL; // an EndDialog during creation ends the session before the loop
    if (create(owner)) {
        // If the session was ended during creation, the flag is already cleared; the loop is
        // skipped and the stored result stands.
        if (m_nFlags & WF_CONTINUEMODAL)
            RunModalLoop(MLF_SHOWONIDLE);
        if (m_hWnd)
            SetWindowPos(nullptr, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
    m_nFlags &= ~(WF_CONTINUEMODAL | WF_MODALLOOP);
    // Comes before activation and destruction, since a disabled owner could not become active and
    // some other window might come forward.
    if (reenable)
        ::EnableWindow(owner, TRUE);
    if (owner && m_hWnd && ::GetActiveWindow() == m_hWnd)
        ::SetActiveWindow(owner);
    DestroyWindow();
    return m_nModalResult;
}

BOOL CWnd::ContinueModal() {
    return (m_nFlags & WF_CONTINUEMODAL) != 0;
}

// Only stores the result and clears the flag. The window still exists until the loop's caller
// takes it down, so a handler can go on using it.
void CWnd::EndModalLoop(int nResult) {
    m_nModalResult = nResult;
    m_nFlags &= ~WF_CONTINUEMODAL;
}

// ---------------------------------------------------------------------------------------------------------
// Thin wrappers

DWORD CWnd::GetStyle() const {
    return (DWORD)::GetWindowLong(m_hWnd, GWL_STYLE);
}
DWORD CWnd::GetExStyle() const {
    return (DWORD)::GetWindowLong(m_hWnd, GWL_EXSTYLE);
}

// Removal comes before adding, so a bit named in both ends up set: style 5, remove 4, add 2 gives
// 3. If nothing changes it returns FALSE and skips the SetWindowPos call, even when flags were
// passed.
static BOOL Modify(HWND hWnd, int index, DWORD remove, DWORD add, UINT flags) {
    DWORD style = (DWORD)::GetWindowLong(hWnd, index);
    DWORD now = (style & ~remove) | add;
    if (now == style)
        return FALSE;
    ::SetWindowLong(hWnd, index, (LONG)now);
    if (flags)
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return Modify(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}
BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return Modify(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

int CWnd::GetDlgCtrlID() const {
    return ::GetDlgCtrlID(m_hWnd);
}
// Returns the id the window had before.
int CWnd::SetDlgCtrlID(int nID) {
    return (int)::SetWindowLongPtr(m_hWnd, GWL_ID, nID);
}
void CWnd::SetWindowText(LPCTSTR lpszString) {
    ::SetWindowText(m_hWnd, lpszString);
}
int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const {
    return ::GetWindowText(m_hWnd, lpszStringBuf, nMaxCount);
}
int CWnd::GetWindowTextLength() const {
    return ::GetWindowTextLength(m_hWnd);
}

void CWnd::GetWindowText(CString& rString) const {
    int n = GetWindowTextLength();
    // One extra place holds the terminating zero, so a text of 5 characters needs 6. The string is
    // then cut to what was really copied, which can be less than the announced length.
    std::string text((size_t)n + 1, '\0');
    int got = ::GetWindowText(m_hWnd, text.data(), n + 1);
    text.resize((size_t)got);
    rString = text.c_str();
}

// For a popup, Win32 gives the owner here rather than a parent.
CWnd* CWnd::GetParent() const {
    return FromHandle(::GetParent(m_hWnd));
}
CWnd* CWnd::GetOwner() const {
    return FromHandle(::GetWindow(m_hWnd, GW_OWNER));
}
// Null leaves the window without an owner.
void CWnd::SetOwner(CWnd* pOwnerWnd) {
    ::SetWindowLongPtr(m_hWnd, GWL_HWNDPARENT, (LONG_PTR)(pOwnerWnd ? pOwnerWnd->m_hWnd : nullptr));
}
CWnd* CWnd::GetTopLevelParent() const {
    return FromHandle(::GetAncestorTopLevel(m_hWnd));
}
CWnd* CWnd::GetDlgItem(int nID) const {
    return FromHandle(::GetDlgItem(m_hWnd, nID));
}
CWnd* CWnd::GetWindow(UINT nCmd) const {
    return FromHandle(::GetWindow(m_hWnd, nCmd));
}
CWnd* CWnd::GetNextWindow(UINT nFlag) const {
    return FromHandle(::GetWindow(m_hWnd, nFlag));
}
CWnd* CWnd::GetTopWindow() const {
    return FromHandle(::GetTopWindow(m_hWnd));
}
// True for descendants at every depth, but not for the window itself, which is why
// CView::OnActivateView tests its own handle separately.
BOOL CWnd::IsChild(const CWnd* pWnd) const {
    return pWnd && ::IsChild(m_hWnd, pWnd->m_hWnd);
}

// Searches depth first: each child, then all below it, before the next sibling. With bOnlyPerm, a
// window that has the id but no permanent object is passed over, though its children are still
// searched.
CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const {
    for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (::GetDlgCtrlID(h) == nID)
            if (CWnd* w = bOnlyPerm ? FromHandlePermanent(h) : FromHandle(h))
                return w;
        CWnd* child = FromHandle(h);
        if (CWnd* inner = child ? child->GetDescendantWindow(nID, bOnlyPerm) : nullptr)
            return inner;
    }
    return nullptr;
}

// Each child gets the message before its own children do. Without bDeep only the direct children
// are reached.
void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep) {
    for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        ::SendMessage(h, message, wParam, lParam);
        if (bDeep)
            if (CWnd* child = FromHandle(h))
                child->SendMessageToDescendants(message, wParam, lParam, TRUE);
    }
}

void CWnd::GetWindowRect(LPRECT lpRect) const {
    ::GetWindowRect(m_hWnd, lpRect);
}
void CWnd::GetClientRect(LPRECT lpRect) const {
    ::GetClientRect(m_hWnd, lpRect);
}
void CWnd::ClientToScreen(LPPOINT lpPoint) const {
    ::ClientToScreen(m_hWnd, lpPoint);
}
void CWnd::ScreenToClient(LPPOINT lpPoint) const {
    ::ScreenToClient(m_hWnd, lpPoint);
}
// A RECT is laid out as two points, so its corners are mapped in one call; a null window stands
// for the screen.
void CWnd::ClientToScreen(LPRECT lpRect) const {
    ::MapWindowPoints(m_hWnd, nullptr, (LPPOINT)lpRect, 2);
}
void CWnd::ScreenToClient(LPRECT lpRect) const {
    ::MapWindowPoints(nullptr, m_hWnd, (LPPOINT)lpRect, 2);
}
void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const {
    ::MapWindowPoints(m_hWnd, pwndTo ? pwndTo->m_hWnd : nullptr, lpPoint, nCount);
}
void CWnd::MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const {
    MapWindowPoints(pwndTo, (LPPOINT)lpRect, 2);
}
void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}
void CWnd::MoveWindow(LPCRECT r, BOOL bRepaint) {
    MoveWindow(r->left, r->top, r->right - r->left, r->bottom - r->top, bRepaint);
}
// A null pWndInsertAfter means the top of the Z order, so callers who only move or size must pass
// SWP_NOZORDER.
BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    return ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : nullptr, x, y, cx, cy, nFlags);
}

// Centres over the given window, else the parent or owner, else the main window, else the screen.
// With an area from 100 to 900 and a width of 200, the left edge is (100 + 900 - 200) / 2 = 400.
void CWnd::CenterWindow(CWnd* pAlternateOwner) {
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    HWND around = pAlternateOwner ? pAlternateOwner->m_hWnd : ::GetParent(m_hWnd);
    if (!around && AfxGetMainWnd() && AfxGetMainWnd()->m_hWnd != m_hWnd)
        around = AfxGetMainWnd()->m_hWnd;
    // A child's position counts from its parent's client area, so the client rectangle is used for
    // it; other windows are placed in screen coordinates.
    bool child = GetStyle() & WS_CHILD;
    if (around)
        child ? ::GetClientRect(around, &area) : ::GetWindowRect(around, &area);
    RECT me;
    GetWindowRect(&me);
    int w = me.right - me.left, h = me.bottom - me.top;
    SetWindowPos(nullptr, (area.left + area.right - w) / 2, (area.top + area.bottom - h) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Grows the client rectangle in place to the window rectangle for the current styles. No room is
// added for a menu bar.
void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT) {
    ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, GetExStyle());
}

BOOL CWnd::ShowWindow(int nCmdShow) {
    return ::ShowWindow(m_hWnd, nCmdShow);
}
BOOL CWnd::IsWindowVisible() const {
    return ::IsWindowVisible(m_hWnd);
}
// The result tells whether the window was disabled before, not whether the call worked.
BOOL CWnd::EnableWindow(BOOL bEnable) {
    return ::EnableWindow(m_hWnd, bEnable);
}
BOOL CWnd::IsWindowEnabled() const {
    return ::IsWindowEnabled(m_hWnd);
}
BOOL CWnd::IsZoomed() const {
    return ::IsZoomed(m_hWnd);
}
BOOL CWnd::IsIconic() const {
    return ::IsIconic(m_hWnd);
}
void CWnd::BringWindowToTop() {
    ::BringWindowToTop(m_hWnd);
}
CWnd* CWnd::SetActiveWindow() {
    return FromHandle(::SetActiveWindow(m_hWnd));
}
void CWnd::SetRedraw(BOOL bRedraw) {
    SendMessage(WM_SETREDRAW, bRedraw);
}

void CWnd::Invalidate(BOOL bErase) {
    ::InvalidateRect(m_hWnd, nullptr, bErase);
}
void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) {
    ::InvalidateRect(m_hWnd, lpRect, bErase);
}
void CWnd::ValidateRect(LPCRECT lpRect) {
    ::ValidateRect(m_hWnd, lpRect);
}
void CWnd::UpdateWindow() {
    ::UpdateWindow(m_hWnd);
}
BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, HRGN hrgnUpdate, UINT flags) {
    return ::RedrawWindow(m_hWnd, lpRectUpdate, hrgnUpdate, flags);
}
BOOL CWnd::GetUpdateRect(LPRECT lpRect, BOOL bErase) {
    return ::GetUpdateRect(m_hWnd, lpRect, bErase);
}
void CWnd::ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect, LPCRECT lpClipRect) {
    ::ScrollWindow(m_hWnd, xAmount, yAmount, lpRect, lpClipRect);
}

int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw) {
    return ::SetScrollPos(m_hWnd, nBar, nPos, bRedraw);
}
int CWnd::GetScrollPos(int nBar) const {
    return ::GetScrollPos(m_hWnd, nBar);
}
void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
    ::SetScrollRange(m_hWnd, nBar, nMinPos, nMaxPos, bRedraw);
}
void CWnd::GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const {
    ::GetScrollRange(m_hWnd, nBar, lpMinPos, lpMaxPos);
}
BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw) {
    // The Win32 call returns the thumb position, which can rightly be 0, so success is reported as
    // TRUE whenever a structure was given.
    return lpScrollInfo && (::SetScrollInfo(m_hWnd, nBar, lpScrollInfo, bRedraw), TRUE);
}
BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask) {
    if (!lpScrollInfo)
        return FALSE;
    // Size and mask are filled in here, so the caller only chooses nMask.
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    lpScrollInfo->fMask = nMask;
    return ::GetScrollInfo(m_hWnd, nBar, lpScrollInfo);
}
int CWnd::GetScrollLimit(int nBar) {
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    ::GetScrollInfo(m_hWnd, nBar, &si);
    // The last position the thumb can reach: a range up to 99 with a page of 10 gives 99 - 9 = 90.
    // A page of 0 or 1 takes nothing off.
    return si.nMax - std::max<int>((int)si.nPage - 1, 0);
}
void CWnd::ShowScrollBar(UINT nBar, BOOL bShow) {
    ::ShowScrollBar(m_hWnd, (int)nBar, bShow);
}
BOOL CWnd::EnableScrollBar(int nSBFlags, UINT nArrowFlags) {
    return ::EnableScrollBar(m_hWnd, (UINT)nSBFlags, nArrowFlags);
}
CScrollBar* CWnd::GetScrollBarCtrl(int) const {
    return nullptr;
}

// Returns the window that had the focus before, or null if there was none.
CWnd* CWnd::SetFocus() {
    return FromHandle(::SetFocus(m_hWnd));
}
CWnd* CWnd::GetFocus() {
    return FromHandle(::GetFocus());
}
CWnd* CWnd::SetCapture() {
    return FromHandle(::SetCapture(m_hWnd));
}
CWnd* CWnd::GetCapture() {
    return FromHandle(::GetCapture());
}
UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}
BOOL CWnd::KillTimer(UINT_PTR nIDEvent) {
    return ::KillTimer(m_hWnd, nIDEvent);
}

void CWnd::DoDataExchange(CDataExchange*) {}

// Runs DoDataExchange in one direction, from the controls into the members when bSaveAndValidate
// is TRUE and the other way when FALSE. FALSE comes back if an MFC exception stopped the exchange;
// members or controls handled before that keep their new values.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    // DoDataExchange may itself update another window, so the outer lockout is remembered and put
    // back instead of being cleared.
    HWND outer = t_lockout;
    t_lockout = m_hWnd; // what the controls report while we fill or read them is not the user's doing
    BOOL ok = FALSE;
    try {
        DoDataExchange(&dx);
        ok = TRUE;
    } catch (CUserException* e) {
        // This catch must stand before the one for CException, its base class; a CUserException
        // ends the exchange without the general message.
        e->Delete();
    } catch (CException* e) {
        e->Delete();
        AfxMessageBox("The data of this window could not be exchanged.", MB_ICONSTOP);
    }
    t_lockout = outer;
    return ok;
}
void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) {
    ::CheckDlgButton(m_hWnd, nIDButton, nCheck);
}
void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
    ::CheckRadioButton(m_hWnd, nIDFirstButton, nIDLastButton, nIDCheckButton);
}
// Tries every id from first to last, so the group needs ascending ids, and 0 means that none is
// checked.
int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) {
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        if (IsDlgButtonChecked(id))
            return id;
    return 0;
}
UINT CWnd::IsDlgButtonChecked(int nIDButton) const {
    return ::IsDlgButtonChecked(m_hWnd, nIDButton);
}
void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString) {
    ::SetDlgItemText(m_hWnd, nID, lpszString);
}
int CWnd::GetDlgItemText(int nID, CString& rString) const {
    // Emptied first, so a missing control gives an empty string and length 0 instead of old text.
    rString.Empty();
    if (CWnd* item = GetDlgItem(nID))
        item->GetWindowText(rString);
    return rString.GetLength();
}
void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) {
    ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned);
}
UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const {
    return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
}
LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendDlgItemMessage(m_hWnd, nID, message, wParam, lParam);
}
// With lParam 0, wParam picks the direction: 0 for the next control, 1 for the previous.
// GotoDlgCtrl sends lParam 1 to say that wParam is a window handle.
void CWnd::NextDlgCtrl() const {
    ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 0, 0);
}
void CWnd::PrevDlgCtrl() const {
    ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 1, 0);
}
void CWnd::GotoDlgCtrl(CWnd* pWndCtrl) {
    if (pWndCtrl)
        ::SendMessage(m_hWnd, WM_NEXTDLGCTL, (WPARAM)pWndCtrl->m_hWnd, 1);
}

// Gives every direct child a turn through the update handlers, much as OnInitMenuPopup does for
// menu items.
void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
    for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        CCmdUI state;
        state.m_pOther = FromHandle(h);
        state.m_nID = (UINT)::GetDlgCtrlID(h);
        // Only push buttons are greyed for lack of a handler; edit fields, labels and check boxes
        // normally have no command handler and would otherwise all be disabled.
        bool pushButton = ::SendMessage(h, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON);
        state.DoUpdate(pTarget, bDisableIfNoHndler && pushButton);
    }
}

void CWnd::WinHelp(DWORD_PTR dwData, UINT nCmd) {
    CWinApp* app = AfxGetApp();
    ::WinHelp(m_hWnd, app && app->m_pszHelpFilePath ? app->m_pszHelpFilePath : "", nCmd, dwData);
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
    CWinApp* app = AfxGetApp();
    // A missing caption becomes the application's name, or the system's default title when there
    // is no application object.
    return ::MessageBox(m_hWnd, lpszText, lpszCaption ? lpszCaption : (app ? app->m_pszAppName : nullptr),
                        nType);
}

// The window only borrows the font: the caller must keep it alive for as long as it is in use.
void CWnd::SetFont(HFONT hFont, BOOL bRedraw) {
    SendMessage(WM_SETFONT, (WPARAM)hFont, bRedraw);
}
HFONT CWnd::GetFontHandle() const {
    return (HFONT)SendMessage(WM_GETFONT);
}

// ---------------------------------------------------------------------------------------------------------
// Default handlers

int CWnd::OnCreate(LPCREATESTRUCT) {
    // This handler and those below ignore their decoded arguments and pass on the original
    // message, so an override that calls its base class gets the standard behaviour. A result of
    // -1 makes the creation fail.
    return (int)Default();
}
void CWnd::OnDestroy() {
    Default();
}
void CWnd::OnNcDestroy() {
    // The order is fixed: the default procedure still needs the handle, Detach must clear it
    // before the object can be deleted, and PostNcDestroy comes last.
    Default();
    Detach();
    PostNcDestroy(); // may delete this
}
void CWnd::OnClose() {
    Default();
}
void CWnd::OnPaint() {
    Default();
}
void CWnd::OnNcPaint() {
    Default();
}
BOOL CWnd::OnEraseBkgnd(CDC*) {
    // The AfxWnd class is registered without a background brush, so windows of that class get
    // nothing erased by default and must paint their whole area.
    return (BOOL)Default();
}
void CWnd::OnSize(UINT, int, int) {
    Default();
}
void CWnd::OnMove(int, int) {
    Default();
}
void CWnd::OnTimer(UINT_PTR) {
    Default();
}
void CWnd::OnShowWindow(BOOL, UINT) {
    Default();
}
void CWnd::OnEnable(BOOL) {
    Default();
}
void CWnd::OnSetFocus(CWnd*) {
    Default();
}
void CWnd::OnKillFocus(CWnd*) {
    Default();
}
void CWnd::OnCaptureChanged(CWnd*) {
    Default();
}
UINT CWnd::OnGetDlgCode() {
    return (UINT)Default();
}
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) {
    Default();
}
LRESULT CWnd::OnNcHitTest(CPoint) {
    return Default();
}
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) {
    return (BOOL)Default();
}
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) {
    return (int)Default();
}
void CWnd::OnActivate(UINT, CWnd*, BOOL) {
    Default();
}
void CWnd::OnMouseMove(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnMButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnMButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnNcMouseMove(UINT, CPoint) {
    Default();
}
void CWnd::OnNcLButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnNcLButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnNcLButtonDblClk(UINT, CPoint) {
    Default();
}
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) {
    return (BOOL)Default();
}
void CWnd::OnKeyDown(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnChar(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnSysKeyDown(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) {
    Default();
}
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) {
    Default();
}
void CWnd::OnContextMenu(CWnd*, CPoint) {
    Default();
}
BOOL CWnd::OnHelpInfo(HELPINFO*) {
    return (BOOL)Default();
}
void CWnd::OnWindowPosChanged(WINDOWPOS*) {
    // DefWindowProc derives WM_SIZE and WM_MOVE from this message, so an override that skips the
    // base call may stop OnSize and OnMove.
    Default();
}
void CWnd::OnWindowPosChanging(WINDOWPOS*) {
    Default();
}
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) {
    Default();
}
void CWnd::OnCancelMode() {
    Default();
}
void CWnd::OnParentNotify(UINT, LPARAM) {
    Default();
}

// A popup this window shows asks the window's command handlers which items are enabled and checked.
void CWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu) {
    Default();
    // The system menu's commands belong to the system and must not be greyed for lack of a handler
    // here.
    if (bSysMenu || !pPopupMenu)
        return;
    CCmdUI state;
    state.m_pMenu = pPopupMenu;
    int count = pPopupMenu->GetMenuItemCount();
    for (int i = 0; i < count; ++i) {
        UINT id = pPopupMenu->GetMenuItemID(i);
        // Separators have id 0 and items that open a submenu report -1; neither is a command. A
        // submenu is updated when it pops up itself.
        if (id == 0 || id == 0xFFFFFFFF)
            continue;
        state.m_nIndex = (UINT)i;
        state.m_nID = id;
        // One state object serves all items because DoUpdate resets the changed flag each time.
        // Items without any handler in this window's routing end up greyed.
        state.DoUpdate(this, TRUE);
    }
}
