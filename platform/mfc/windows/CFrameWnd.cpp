/*
 * Creates, sizes and activates a frame's view, and runs its context help. Creating the window
 * leads through OnCreate and OnCreateClient to CreateView, and RecalcLayout stretches that pane
 * over the client area when the frame is resized. InitialUpdateFrame comes after creation: it
 * picks an active view if there is none and sends the descendants their first update.
 * OnContextHelp runs a message loop of its own until a click or a cancel, then HelpTopicAt looks
 * for the topic.
 */
#include "platform/mfc/windows/CFrameWnd.h"

#include "platform/mfc/windows/CView.h"

#include <optional>

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

namespace {

// The system's help cursor, an arrow with a question mark.
constexpr WORD kHelpCursor = 32651;

// Help mode's loop, while `frame` has the capture: the screen point of the click that ends it, or nothing
// when Escape, a right click, the loss of the capture or a quit ends it.
std::optional<POINT> WaitForHelpClick(HWND frame, HCURSOR help) {
    for (;;) {
        MSG msg;
        if (!::GetMessage(&msg, nullptr, 0, 0)) {
            if (msg.lParam == 0) // a real quit: the loop that pumps outside must see it too
                ::PostQuitMessage(static_cast<int>(msg.wParam));
            return std::nullopt;
        }
        // Tested after each fetch, so once the capture is lost the mode ends and the message just
        // fetched is dropped without being dispatched.
        if (::GetCapture() != frame)
            return std::nullopt;
        switch (msg.message) {
        case WM_LBUTTONDOWN: {
            // The macros keep the sign, because a captured click left of or above the window has
            // negative client coordinates: with the client origin at screen (100, 80), a click at
            // (-20, 10) becomes (80, 90).
            POINT at{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
            ::ClientToScreen(msg.hwnd, &at);
            return at;
        }
        case WM_KEYDOWN:
            if (msg.wParam == VK_ESCAPE)
                return std::nullopt;
            break;
        case WM_RBUTTONDOWN: return std::nullopt;
        case WM_MOUSEMOVE:
            ::SetCursor(help); // a window under the pointer may have set its own
            break;
        default:
            // Other input is swallowed: help mode answers only the click.
            if ((msg.message < WM_MOUSEFIRST || msg.message > WM_MOUSELAST) &&
                (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST))
                ::DispatchMessage(&msg);
            break;
        }
    }
}

} // namespace

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_COMMAND(ID_CONTEXT_HELP, OnContextHelp)
END_MESSAGE_MAP()

CFrameWnd* CWnd::GetParentFrame() const {
    if (!m_hWnd) {
        return nullptr;
    }
    // Starts at the parent, so a frame asked for its parent frame never gets itself.
    for (CWnd* parent = GetParent(); parent; parent = parent->GetParent()) {
        if (parent->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
            return static_cast<CFrameWnd*>(parent);
        }
    }
    return nullptr;
}

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCTSTR, DWORD dwExStyle, CCreateContext* pContext) {
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, 0, pContext);
}

void CFrameWnd::PostNcDestroy() {
    // The frame must come from new, and nobody may use the pointer once the window is destroyed.
    delete this;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CWnd::OnCreate(lpcs) == -1) {
        return -1;
    }
    // lpCreateParams is the context that Create passed to CreateEx; returning -1 makes the
    // window's creation fail.
    return OnCreateClient(lpcs, static_cast<CCreateContext*>(lpcs->lpCreateParams)) ? 0 : -1;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
    if (pContext && pContext->m_pNewViewClass) {
        return CreateView(pContext) != nullptr;
    }
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
    if (!pContext || !pContext->m_pNewViewClass) {
        return nullptr;
    }
    CObject* object = pContext->m_pNewViewClass->CreateObject();
    // Null when the class is no CWnd or nothing was created; the delete below covers both, since
    // deleting null does nothing.
    auto* view = dynamic_cast<CWnd*>(object);
    if (!view) {
        delete object;
        return nullptr;
    }
    // The empty rectangle is only a start: RecalcLayout gives the pane its size.
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, nID, pContext)) {
        // A view that got a window has deleted itself with it.
        return nullptr;
    }
    return view;
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify) {
    CView* old = m_pViewActive;
    if (old == pViewNew) {
        return;
    }
    // Null while the old view is told, so a GetActiveView from its handler finds no active view;
    // the new view is already in place when it hears its own call.
    m_pViewActive = nullptr;
    if (bNotify && old) {
        old->OnActivateView(FALSE, pViewNew, old);
    }
    m_pViewActive = pViewNew;
    if (bNotify && pViewNew) {
        pViewNew->OnActivateView(TRUE, pViewNew, old);
    }
}

CDocument* CFrameWnd::GetActiveDocument() const {
    return m_pViewActive ? m_pViewActive->GetDocument() : nullptr;
}

void CFrameWnd::RecalcLayout(BOOL) {
    if (CWnd* pane = GetDlgItem(AFX_IDW_PANE_FIRST)) {
        CRect client;
        GetClientRect(&client);
        pane->MoveWindow(&client);
    }
}

void CFrameWnd::InitialUpdateFrame(CDocument*, BOOL bMakeVisible) {
    // Runs before WM_INITIALUPDATE so that handlers can already ask for the active view. One
    // chosen earlier is kept, and one chosen here gets no OnActivateView.
    if (!m_pViewActive) {
        if (auto* view = DYNAMIC_DOWNCAST(CView, GetDlgItem(AFX_IDW_PANE_FIRST))) {
            SetActiveView(view, FALSE);
        }
    }
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
    if (bMakeVisible) {
        ShowWindow(SW_SHOW);
    }
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    if (nType != SIZE_MINIMIZED) {
        RecalcLayout();
    }
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
    // GetKeyState is negative while the key is down.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F1 && ::GetKeyState(VK_SHIFT) < 0) {
        SendMessage(WM_COMMAND, ID_CONTEXT_HELP);
        return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

bool CFrameWnd::HelpTopicAt(POINT screen, DWORD& topic) const {
    HWND hit = ::WindowFromPoint(screen);
    // Also covers a null hit, which is neither the frame nor its child.
    if (hit != m_hWnd && !::IsChild(m_hWnd, hit))
        return false;
    topic = 0;
    // Climbs from the clicked window and asks the frame last; the first nonzero answer ends the
    // climb. If a button answers 0 and its parent view 7, the topic is 7 and the frame is not
    // asked.
    for (HWND h = hit; h && !topic; h = h == m_hWnd ? nullptr : ::GetParent(h)) {
        POINT client = screen;
        ::ScreenToClient(h, &client);
        topic = static_cast<DWORD>(::SendMessage(h, WM_HELPHITTEST, 0, MAKELPARAM(client.x, client.y)));
    }
    return true;
}

void CFrameWnd::OnContextHelp() {
    // The wait loop dispatches messages, so this command can arrive again while the mode is on.
    if (m_bHelpMode || !m_hWnd)
        return;
    // A local copy, because this object may be deleted during the wait; no member may be touched
    // until IsWindow has confirmed the handle.
    const HWND self = m_hWnd;
    m_bHelpMode = TRUE;
    const HCURSOR help = ::LoadCursor(nullptr, MAKEINTRESOURCE(kHelpCursor));
    const HCURSOR old = ::SetCursor(help);
    SetCapture();
    const std::optional<POINT> clicked = WaitForHelpClick(self, help);
    ::SetCursor(old);
    if (!::IsWindow(self))
        return; // the frame was closed meanwhile, and this object went with its window
    // Another window may have taken the capture meanwhile, and it must keep it.
    if (::GetCapture() == self)
        ::ReleaseCapture();
    m_bHelpMode = FALSE;
    DWORD topic = 0;
    if (clicked && HelpTopicAt(*clicked, topic))
        WinHelp(topic, topic ? HELP_CONTEXT : HELP_FINDER);
}
