/*
 * Hosts several windows in one place and shows them as tabs, with a strip, a movable splitter and
 * scroll bars sharing a row beside the tab windows. OnCreate builds the scroll bars and the strip,
 * so tabs can be added only after it has run. The strip keeps the tab records and the current
 * window; MTabWnd makes the windows, places them in RecalcLayout and passes scroll messages to the
 * current one. Commands and notifications it does not handle go to the parent frame. MTabView
 * wraps such a container in a view and keeps it at the view's full size.
 */
#include "foundation/MTabWnd.h"

#include "platform/mfc/app/AfxResource.h"
#include "platform/mfc/app/CWinApp.h"
#include "platform/mfc/dialogs/CtrlWnd.h"
#include "platform/mfc/drawing/CDC.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/mfc/objects/CException.h"
#include "platform/mfc/windows/CFrameWnd.h"
#include "platform/win32/gdi/SystemMetrics.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(MTabWnd, CWnd)
IMPLEMENT_DYNCREATE(MTabView, CView)

BEGIN_MESSAGE_MAP(MTabWnd, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_PAINT()
ON_MESSAGE(WM_VSCROLL, OnVScrollMessage)
ON_MESSAGE(WM_HSCROLL, OnHScrollMessage)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_SETCURSOR()
ON_MESSAGE(WM_SYSCOMMAND, OnSysCommand)
ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(MTabView, CView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

namespace {

constexpr int kButtonClearance = 20; // the splitter keeps this far right of the strip's scroll buttons
constexpr int kLargestSize = 32767;

// The wheel scrolls the current tab window a line at a time.
BOOL WheelToScroll(CWnd* wnd, short delta) {
    // Only the sign of delta counts: 120 and 240 both scroll a single line up.
    wnd->SendMessage(WM_VSCROLL, delta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
    return TRUE;
}

} // namespace

MTabWnd::MTabWnd() : m_scrollHeight(GetSystemMetrics(SM_CYHSCROLL)) {}

MTabWnd::~MTabWnd() {
    // The strip has to last until here because OnDestroy still walks its tabs. It is null if the
    // window was never created, which delete accepts.
    delete m_strip;
}

void MTabWnd::PostNcDestroy() {
    // Deleting itself fits only an object made with new, so m_autoDelete must be off for one
    // embedded in another object. Nothing may touch the object after this call.
    if (m_autoDelete) {
        delete this;
    }
}

BOOL MTabWnd::CreateWnd(CWnd* parent, CCreateContext* context, CRect* rect) {
    CRect where;
    if (rect) {
        where = *rect;
    } else if (parent) {
        parent->GetClientRect(&where);
    }
    // AFX_IDW_PANE_FIRST is the id by which an MFC frame finds the pane that fills its client
    // area.
    return Create(nullptr, "", WS_CHILD | WS_VISIBLE, where, parent, AFX_IDW_PANE_FIRST, context);
}

BOOL MTabWnd::CreateScrollBarCtrl(DWORD style, UINT id) {
    // The bar gets no CWnd of its own; other methods find it through GetDlgItem by its id, which a
    // child window takes in the menu argument. The 1 by 1 size lasts until RecalcLayout places the
    // bar.
    return ::CreateWindowEx(0, "SCROLLBAR", "", style | WS_CHILD | WS_VISIBLE, 0, 0, 1, 1, m_hWnd,
                            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), AfxGetInstanceHandle(),
                            nullptr) != nullptr;
}

int MTabWnd::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) {
        return -1;
    }
    // With the tabs on top the container has no scroll bars. The flags must be settled before the
    // bars are made, since bars are created nowhere else.
    if (m_tabsOnTop) {
        m_hasHScroll = m_hasVScroll = FALSE;
    }
    if ((m_hasHScroll && !CreateScrollBarCtrl(SBS_HORZ, HScrollId)) ||
        (m_hasVScroll && !CreateScrollBarCtrl(SBS_VERT, VScrollId))) {
        AfxThrowResourceException();
    }
    CRect client;
    GetClientRect(&client);
    m_strip = static_cast<MTabBeam*>(RUNTIME_CLASS(MTabBeam)->CreateObject());
    m_strip->m_tabsOnTop = m_tabsOnTop;
    m_strip->Create(WS_VISIBLE, client, this, MTabBeam::StripId);
    CRect stripClient;
    m_strip->GetClientRect(&stripClient);
    // The strip is handed the whole client area, so its real height is read back after Create.
    // GetInsideRect and RecalcLayout derive the height of the row from it.
    m_stripHeight = stripClient.Height();
    return 0;
}

// Tab windows that are no views do not delete themselves; the container made them, so it deletes them.
void MTabWnd::OnDestroy() {
    for (int i = 0; m_strip && i < m_strip->GetTabCount(); ++i) {
        MTab* tab = m_strip->GetTab(i);
        if (tab->m_window && !tab->m_window->IsKindOf(RUNTIME_CLASS(CView))) {
            delete tab->m_window;
            // Clearing the pointer keeps the tab record, which outlives the window, from leading
            // to a deleted object.
            tab->m_window = nullptr;
        }
    }
    CWnd::OnDestroy();
}

// Tabs.

CWnd* MTabWnd::MakeTabWindow(const CRuntimeClass* cls, CCreateContext* context, UINT id, DWORD style) {
    // Returns a hidden child with an empty rectangle, or null on failure. A class that does not
    // derive from CWnd is rejected and its object deleted. On success a view belongs to itself,
    // while other windows are deleted by OnDestroy.
    if (!m_strip || !cls) {
        return nullptr;
    }
    CObject* object = cls->CreateObject();
    auto* wnd = dynamic_cast<CWnd*>(object);
    if (!wnd) {
        delete object;
        return nullptr;
    }
    if (!wnd->Create(nullptr, "", WS_CHILD | style, CRect(0, 0, 0, 0), this, id, context)) {
        if (!wnd->IsKindOf(RUNTIME_CLASS(CView))) {
            delete wnd; // a view that got a window has deleted itself with it
        }
        return nullptr;
    }
    wnd->ShowWindow(SW_HIDE);
    return wnd;
}

BOOL MTabWnd::AddView(const CString& title, const CRuntimeClass* cls, CCreateContext* context, BOOL hidden) {
    const int count = GetNumTabs();
    CWnd* wnd = MakeTabWindow(cls, context, count, count == 0 ? WS_VISIBLE : 0);
    if (!wnd) {
        return FALSE;
    }
    if (auto* view = DYNAMIC_DOWNCAST(CView, wnd)) {
        // At this point the strip does not know the view yet, so a look-up by class or title made
        // from OnInitialUpdate will not find its tab.
        view->OnInitialUpdate();
    }
    m_strip->AddTab(wnd, title, count, hidden);
    // The new window was created with an empty rectangle and gets its real size here.
    RecalcLayout(FALSE);
    return TRUE;
}

BOOL MTabWnd::AddView(UINT titleId, const CRuntimeClass* cls, CCreateContext* context, BOOL hidden) {
    CString title;
    title.LoadString(titleId);
    return AddView(title, cls, context, hidden);
}

BOOL MTabWnd::CreateView(const CString& title, const CRuntimeClass* cls, CCreateContext* context,
                         BOOL hidden) {
    const int count = GetNumTabs();
    // Unlike AddView, this method calls neither OnInitialUpdate nor RecalcLayout. The caller, or
    // the frame's own initial update and sizing, has to see to both.
    CWnd* wnd = MakeTabWindow(cls, context, GetCurrentTabNum() + 1, count == 0 ? WS_VISIBLE : 0);
    if (!wnd) {
        return FALSE;
    }
    if (!m_tabsOnTop) {
        // The container's own bars scroll the window in this mode, so the window's built-in ones
        // are turned off. With tabs on top the container has none and the window keeps its own.
        wnd->ShowScrollBar(SB_BOTH, FALSE);
    }
    m_strip->AddTab(wnd, title, count, hidden);
    return TRUE;
}

BOOL MTabWnd::CreateView(UINT titleId, const CRuntimeClass* cls, CCreateContext* context, BOOL hidden) {
    CString title;
    title.LoadString(titleId);
    return CreateView(title, cls, context, hidden);
}

void MTabWnd::DeleteView(int index) {
    if (m_strip) {
        m_strip->RemoveTab(index);
    }
}

void MTabWnd::DeleteView(const CRuntimeClass* cls) {
    if (const int index = FindTabForView(cls); index >= 0) {
        DeleteView(index);
    }
}

void MTabWnd::ShowTab(const CRuntimeClass* cls) {
    if (const int index = FindTabForView(cls); index >= 0) {
        m_strip->SetTabHidden(index, FALSE);
    }
}

void MTabWnd::HideTab(const CRuntimeClass* cls) {
    if (const int index = FindTabForView(cls); index >= 0) {
        m_strip->SetTabHidden(index, TRUE);
    }
}

int MTabWnd::FindTabForView(const CRuntimeClass* cls) const {
    // The -1 without a strip matters to callers: ShowTab and HideTab use m_strip unchecked once
    // the index is 0 or more.
    return m_strip ? m_strip->FindTabByClass(cls) : -1;
}

CView* MTabWnd::FindTabView(const CRuntimeClass* cls) const {
    return m_strip ? DYNAMIC_DOWNCAST(CView, m_strip->FindWindowByClass(cls)) : nullptr;
}

int MTabWnd::FindTabNum(LPCSTR title) const {
    return m_strip ? m_strip->FindTabByTitle(title) : -1;
}

CString MTabWnd::FindTabTitle(int index) const {
    return m_strip ? m_strip->GetTabTitle(index) : CString();
}

CString MTabWnd::GetCurrentTabTitle() const {
    return m_strip && m_strip->GetCurrentTab() >= 0 ? m_strip->GetTabTitle(m_strip->GetCurrentTab())
                                                    : CString();
}

CView* MTabWnd::GetCurrentView() const {
    return m_strip ? DYNAMIC_DOWNCAST(CView, m_strip->GetCurrentWindow()) : nullptr;
}

void MTabWnd::SwitchToTab(int index) {
    // OKToSwitch can refuse the change. InitTabs does not ask it, so it can set the starting tab
    // regardless.
    if (m_strip && OKToSwitch()) {
        m_strip->SelectTab(index);
    }
}

void MTabWnd::SwitchToTab(const CString& title) {
    if (m_strip && OKToSwitch()) {
        m_strip->SelectTabByTitle(title);
    }
}

void MTabWnd::InitTabs(int index) {
    if (m_strip) {
        m_strip->m_tabsOnTop = m_tabsOnTop;
        m_strip->ActivateTab(index);
    }
}

void MTabWnd::HideTabs() {
    // RecalcLayout stops moving the strip once this is set, but it still takes the height of the
    // row off the tab windows.
    m_tabsHidden = TRUE;
    if (m_strip) {
        m_strip->m_notifyOff = TRUE;
    }
}

void MTabWnd::SetTabsOnTop(BOOL onTop) {
    // Before creation the value is only stored, and OnCreate hands it to the strip. Afterwards
    // nothing moves until the next RecalcLayout.
    m_tabsOnTop = onTop;
    if (m_strip) {
        m_strip->m_tabsOnTop = onTop;
    }
}

// Layout.

void MTabWnd::GetInsideRect(CRect& rect) const {
    // The area left of the vertical bar and above the bottom row, both of which are m_stripHeight
    // - 2 thick. With a client of 400 by 300, a strip height of 20 and a vertical bar, right
    // becomes 382 and bottom 282.
    GetClientRect(&rect);
    rect.bottom -= m_stripHeight - 2;
    if (m_hasVScroll) {
        rect.right -= m_stripHeight - 2;
    }
}

// With splitterOnly just the strip and the horizontal bar move, which is enough while the splitter
// is dragged. A full pass also places the vertical bar and the tab windows.
void MTabWnd::RecalcLayout(BOOL splitterOnly) {
    if (!m_hWnd || !m_strip) {
        return;
    }
    CRect client, inside;
    GetClientRect(&client);
    GetInsideRect(inside);
    // For a client 300 high and a strip height of 20, inside.bottom is 282, so the row starts at
    // 283 and is 17 high.
    const int rowTop = inside.bottom + 1;
    const int rowHeight = client.bottom - rowTop;
    // Zero means that no position has been set yet, so the splitter starts in the middle: a width
    // of 401 gives 200 and 20000.
    if (m_splitterHundredths == 0) {
        m_splitterX = client.Width() / 2;
        m_splitterHundredths = m_splitterX * 100;
    }
    if (CWnd* bar = m_hasHScroll ? GetDlgItem(HScrollId) : nullptr) {
        // The strip ends at m_splitterX and the bar starts m_splitterWidth further on; the gap
        // between them is where the splitter is painted and grabbed.
        const int left = m_tabsOnTop ? 0 : m_splitterX + m_splitterWidth;
        bar->MoveWindow(left, rowTop, (m_tabsOnTop ? client.right : inside.right) - left, rowHeight);
    }
    if (CWnd* bar = m_hasVScroll && !splitterOnly ? GetDlgItem(VScrollId) : nullptr) {
        bar->MoveWindow(inside.right, 0, client.right - inside.right, inside.bottom);
    }
    if (!m_tabsHidden) {
        const int width = !m_tabsOnTop && m_hasHScroll ? m_splitterX : client.Width();
        m_strip->MoveWindow(0, m_tabsOnTop ? 0 : rowTop, width, rowHeight);
    }
    if (splitterOnly) {
        return;
    }
    // With a client height of 300 and a row height of 17, the tab windows span 17 to 300 below a
    // top strip, or 0 to 283 above a bottom one.
    const CRect pane(0, m_tabsOnTop ? rowHeight : 0, client.right,
                     (m_tabsOnTop ? rowHeight : 0) + client.Height() - rowHeight);
    CWnd* current = m_strip->GetCurrentWindow();
    // Hidden windows are sized as well, so a tab already has the right size when it is shown.
    for (int i = 0; i < m_strip->GetTabCount(); ++i) {
        CWnd* wnd = m_strip->GetTab(i)->m_window;
        if (wnd && wnd != current) {
            wnd->MoveWindow(&pane);
        }
    }
    if (current) {
        current->MoveWindow(&pane);
    }
}

void MTabWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // Such sizes are ignored because scaling to them would lose the splitter's proportion, and a
    // zero m_lastWidth would reset it to the middle.
    if (type == SIZE_MINIMIZED || cx < 1 || cy < 1 || cx >= kLargestSize || cy >= kLargestSize) {
        return;
    }
    // A drag changes only m_splitterX. Without this step the next resize would scale the position
    // from before the drag.
    if (m_splitterMoved) {
        m_splitterHundredths = m_splitterX * 100;
        m_splitterMoved = FALSE;
    }
    if (!m_hasHScroll) {
        m_splitterHundredths = cx * 100;
    } else if (m_splitterHundredths == 0 || !m_strip || m_lastWidth == 0) {
        m_splitterHundredths = cx / 2 * 100;
    } else {
        // The splitter keeps its proportion of the width beyond the strip's scroll buttons.
        const int offset = (m_strip->GetButtonArea() - kButtonClearance) * 100;
        // Hundredths of a pixel keep rounding from adding up over many resizes. With a button area
        // of 40 the offset is 2000; a splitter at 20000 and a width going from 400 to 600 give
        // 2000 + 18000 * 600 / 400 = 29000, so x is 290. The product is taken in 64 bits because
        // large widths would overflow an int.
        m_splitterHundredths =
            offset +
            static_cast<int>(static_cast<long long>(m_splitterHundredths - offset) * cx / m_lastWidth);
    }
    m_splitterX = m_splitterHundredths / 100;
    // Stored only after the scaling above, which needs the previous width.
    m_lastWidth = cx;
    RecalcLayout(FALSE);
}

void MTabWnd::ShowScrollBar(UINT bar, BOOL show) {
    const bool vertical = bar == SB_VERT || bar == SB_BOTH;
    const bool horizontal = bar == SB_HORZ || bar == SB_BOTH;
    // A bar that OnCreate did not make is not found, and its flag stays as it was; this method
    // cannot create one.
    if (CWnd* v = vertical ? GetDlgItem(VScrollId) : nullptr) {
        v->ShowWindow(show ? SW_SHOW : SW_HIDE);
        if (!show) {
            v->MoveWindow(0, 0, 0, 0);
        }
        m_hasVScroll = show;
    }
    if (CWnd* h = horizontal ? GetDlgItem(HScrollId) : nullptr) {
        h->ShowWindow(show ? SW_SHOW : SW_HIDE);
        if (!show) {
            h->MoveWindow(0, 0, 1, 1);
        }
        m_hasHScroll = show;
    }
    if (CWnd* box = GetParentFrame() ? GetDlgItem(SizeBoxId) : nullptr) {
        box->ShowWindow(m_hasHScroll && m_hasVScroll ? SW_SHOW : SW_HIDE);
    }
    // Gives a bar shown again its place back, since hiding shrank it, and hands the freed or taken
    // room to the other parts.
    RecalcLayout(FALSE);
}

// The splitter between strip and scroll bar.

CRect MTabWnd::SplitterRect() const {
    CRect client, inside;
    GetClientRect(&client);
    GetInsideRect(inside);
    // Hit tests, the cursor, repainting and drawing all use this rectangle, so it has to agree
    // with the gap that RecalcLayout leaves.
    return CRect(m_splitterX + 1, inside.bottom + 1, m_splitterX + m_splitterWidth, client.bottom);
}

HCURSOR MTabWnd::SplitterCursor() {
    if (!m_splitterCursor) {
        m_splitterCursor = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(SplitterCursorId));
        if (!m_splitterCursor) {
            // The system's sizing cursor stands in when the resource is absent. LoadCursor returns
            // shared cursors, which need no destroying.
            m_splitterCursor = ::LoadCursor(nullptr, IDC_SIZEWE);
        }
    }
    return m_splitterCursor;
}

void MTabWnd::OnLButtonDown(UINT flags, CPoint point) {
    if (HasSplitter() && SplitterRect().PtInRect(point)) {
        m_tracking = TRUE;
        // Capture keeps the mouse messages coming when the pointer leaves the narrow bar during a
        // drag.
        SetCapture();
        return;
    }
    CWnd::OnLButtonDown(flags, point);
}

void MTabWnd::OnMouseMove(UINT flags, CPoint point) {
    if (!m_tracking) {
        if (HasSplitter() && SplitterRect().PtInRect(point)) {
            ::SetCursor(SplitterCursor());
        }
        return;
    }
    CRect client;
    GetClientRect(&client);
    // With a button area of 40, a strip height of 20 and a client width of 400, x may run from 60
    // to 360. Beyond that the splitter stays at its last accepted place, and in a window too
    // narrow for the range it does not move at all.
    const int lowest = m_strip->GetButtonArea() + kButtonClearance;
    const int highest = client.Width() - 2 * m_stripHeight;
    if (point.x < lowest || point.x > highest || point.x == m_splitterX) {
        return;
    }
    // Must be taken before m_splitterX changes, or the old place of the bar would not be
    // repainted.
    const CRect old = SplitterRect();
    InvalidateRect(&old);
    // The strip is given the leftmost x touched by this move. The explicit int is needed because
    // point.x is a LONG and std::min wants equal types.
    m_strip->m_repaintFrom = std::min<int>(m_splitterX, point.x);
    m_splitterX = point.x;
    RecalcLayout(TRUE);
    m_strip->UpdateWindow();
}

void MTabWnd::OnLButtonUp(UINT flags, CPoint point) {
    if (!m_tracking) {
        CWnd::OnLButtonUp(flags, point);
        return;
    }
    m_tracking = FALSE;
    ReleaseCapture();
    // Makes the next OnSize take over the dragged position as the new base for scaling.
    m_splitterMoved = TRUE;
    RecalcLayout(TRUE);
    m_strip->m_repaintFrom = -1;
    m_strip->Invalidate();
    m_strip->UpdateWindow();
}

BOOL MTabWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    // The message also arrives for child windows, which keep their own cursors. Returning TRUE
    // stops further processing that would set another cursor.
    if (wnd == this && HasSplitter()) {
        CPoint point;
        ::GetCursorPos(&point);
        ScreenToClient(&point);
        if (m_tracking || SplitterRect().PtInRect(point)) {
            ::SetCursor(SplitterCursor());
            return TRUE;
        }
    }
    return CWnd::OnSetCursor(wnd, hitTest, message);
}

void MTabWnd::OnPaint() {
    CPaintDC dc(this);
    CBrush* grey = CBrush::FromHandle(reinterpret_cast<HBRUSH>(::GetStockObject(LTGRAY_BRUSH)));
    dc.FillRect(&dc.m_ps.rcPaint, grey);
    // The splitter comes after the grey fill, which would otherwise cover it.
    if (HasSplitter()) {
        OnDrawSplitter(&dc, SplitterRect());
    }
}

// Five one-pixel lines give the bar its raised look.
void MTabWnd::OnDrawSplitter(CDC* dc, const CRect& rect) {
    // Without a device context the bar is only marked for repainting, and OnPaint later calls back
    // with one.
    if (!dc) {
        InvalidateRect(&rect);
        return;
    }
    const COLORREF lines[] = {RGB(0, 0, 0), GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNFACE),
                              GetSysColor(COLOR_BTNSHADOW), RGB(0, 0, 0)};
    // The width of rect is not consulted: from a left edge of 201 the lines fall on 201 to 205. A
    // bar of another width needs another number of colours.
    int x = rect.left;
    for (COLORREF colour : lines) {
        dc->FillSolidRect(x++, rect.top, 1, rect.Height(), colour);
    }
}

// Messages passed on.

LRESULT MTabWnd::ForwardToCurrent(UINT message, WPARAM wParam, LPARAM lParam) {
    if (CWnd* wnd = m_strip ? m_strip->GetCurrentWindow() : nullptr) {
        wnd->SendMessage(message, wParam, lParam);
    }
    return 0;
}

LRESULT MTabWnd::OnHScrollMessage(WPARAM wParam, LPARAM lParam) {
    // The scroll bars are children of this window, so they notify it and not the tab window. The
    // parameters go on unchanged, so the receiver sees the original scroll code, position and bar
    // handle.
    return ForwardToCurrent(WM_HSCROLL, wParam, lParam);
}

LRESULT MTabWnd::OnVScrollMessage(WPARAM wParam, LPARAM lParam) {
    return ForwardToCurrent(WM_VSCROLL, wParam, lParam);
}

BOOL MTabWnd::OnMouseWheel(UINT, short delta, CPoint) {
    // The WM_VSCROLL sent to this window comes back through OnVScrollMessage and so reaches the
    // current tab window.
    return WheelToScroll(this, delta);
}

// Finds the window that a drag at this window's lower right corner should resize: itself or its
// parent, provided it has a sizing border, is not maximized and its client area ends at the same
// screen corner. Returns null if neither qualifies.
CWnd* MTabWnd::GetSizingParent() {
    CRect mine;
    GetClientRect(&mine);
    ClientToScreen(&mine);
    for (CWnd* candidate : {static_cast<CWnd*>(this), GetParent()}) {
        if (!candidate || !(candidate->GetStyle() & WS_THICKFRAME) || candidate->IsZoomed()) {
            continue;
        }
        CRect theirs;
        candidate->GetClientRect(&theirs);
        candidate->ClientToScreen(&theirs);
        if (theirs.right == mine.right && theirs.bottom == mine.bottom) {
            return candidate;
        }
    }
    return nullptr;
}

LRESULT MTabWnd::OnSysCommand(WPARAM wParam, LPARAM lParam) {
    // Windows uses the low four bits of the command itself, here for the sizing direction: 0xF008
    // masks to SC_SIZE. The unmasked wParam is sent on so that the direction survives.
    if ((wParam & 0xFFF0) == SC_SIZE) {
        // Excluding this window prevents the message from being sent back to this same handler
        // without end; Default deals with that case.
        if (CWnd* sizing = GetSizingParent(); sizing && sizing != this) {
            return sizing->SendMessage(WM_SYSCOMMAND, wParam, lParam);
        }
    }
    return Default();
}

BOOL MTabWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (CWnd::OnCommand(wParam, lParam)) {
        return TRUE;
    }
    CFrameWnd* frame = GetParentFrame();
    return frame ? static_cast<BOOL>(frame->SendMessage(WM_COMMAND, wParam, lParam)) : FALSE;
}

BOOL MTabWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (CWnd::OnNotify(wParam, lParam, pResult)) {
        return TRUE;
    }
    CFrameWnd* frame = GetParentFrame();
    if (!frame) {
        return FALSE;
    }
    *pResult = frame->SendMessage(WM_NOTIFY, wParam, lParam);
    // With a frame present the notification counts as handled, whatever the frame did with it; its
    // answer travels in pResult.
    return TRUE;
}

// MTabView.

BOOL MTabView::CreateView(const CString& title, const CRuntimeClass* cls, CREATESTRUCT* cs, BOOL hidden) {
    // Succeeds only once m_tabs has its window, so a derived class calls it after
    // MTabView::OnCreate. A null cs simply means no creation context.
    return m_tabs.CreateView(title, cls, cs ? static_cast<CCreateContext*>(cs->lpCreateParams) : nullptr,
                             hidden);
}

void MTabView::SetScrollBars(BOOL horizontal, BOOL vertical) {
    // Call this before the view is created, because MTabWnd::OnCreate makes only the bars whose
    // flags are set by then.
    m_tabs.m_hasHScroll = horizontal;
    m_tabs.m_hasVScroll = vertical;
}

int MTabView::OnCreate(LPCREATESTRUCT cs) {
    if (CView::OnCreate(cs) == -1) {
        return -1;
    }
    CRect client;
    GetClientRect(&client);
    // Returning -1 when the container cannot be made causes the creation of the view itself to
    // fail.
    return m_tabs.CreateWnd(this, static_cast<CCreateContext*>(cs->lpCreateParams), &client) ? 0 : -1;
}

void MTabView::OnSize(UINT type, int cx, int cy) {
    CView::OnSize(type, cx, cy);
    // The container may not exist yet when a size message arrives. Moving it triggers its own
    // OnSize, which lays out the tabs.
    if (type != SIZE_MINIMIZED && cx > 0 && cy > 0 && m_tabs.m_hWnd) {
        m_tabs.MoveWindow(0, 0, cx, cy);
    }
}

BOOL MTabView::OnEraseBkgnd(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, GetSysColor(COLOR_MENU));
    // TRUE tells Windows that the background is done, so it is not erased again with the class
    // brush.
    return TRUE;
}

BOOL MTabView::OnMouseWheel(UINT, short delta, CPoint) {
    return WheelToScroll(this, delta);
}
