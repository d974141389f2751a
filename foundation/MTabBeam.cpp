/*
 * Runs a strip of tabs with two scroll buttons at its left, where each tab stands for a window and
 * the current tab's window is the one on show. A click becomes a scroll step or a tab index;
 * SelectTab scrolls the tab into view and ActivateWindow swaps the windows and sends the notices.
 * Positions are not stored: they are summed from the tab widths, starting at m_firstShown, so
 * changing that index scrolls the strip. m_count must match the size of m_tabs, since the loops
 * use GetTab without a null check. m_tabsOnTop has to be set before Create, which takes its
 * measurements from it.
 */
#include "foundation/MTabBeam.h"

#include "foundation/MTabWnd.h"
#include "platform/mfc/drawing/CDC.h"
#include "platform/mfc/drawing/CPaintDC.h"
#include "platform/mfc/drawing/GdiSelection.h"
#include "platform/mfc/windows/CDocument.h"
#include "platform/mfc/windows/CFrameWnd.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/kernel/Atom.h"
#include "platform/win32/kernel/Kernel.h"
#include "platform/win32/user/Clock.h"
#include "platform/win32/user/User.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(MTab, CObject)
IMPLEMENT_DYNCREATE(MTabBeam, CWnd)

const UINT g_tabBeamDebugMessage = RegisterWindowMessage("TabBeamDebug");

BEGIN_MESSAGE_MAP(MTabBeam, CWnd)
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_PAINT()
ON_REGISTERED_MESSAGE(g_tabBeamDebugMessage, OnTabBeamDebug)
END_MESSAGE_MAP()

namespace {

constexpr int kFirstRepeatDelay = 200; // ms before a held scroll button steps again
constexpr int kRepeatDelayStep = 20;
constexpr int kShortestRepeatDelay = 100;
constexpr int kMaxAtomText = 250;
constexpr COLORREF kInertArrow = 0x606060;
constexpr int kLeftButton = 0, kRightButton = 1;

} // namespace

MTabBeam::MTabBeam() {
    m_height = m_buttonSize = GetSystemMetrics(SM_CYHSCROLL);
    m_buttonArea = 2 * m_buttonSize;
    m_cursor = LoadCursor(nullptr, IDC_ARROW);
    m_topTextColor = GetSysColor(COLOR_CAPTIONTEXT);
    m_textColor = RGB(0, 0, 0);
    m_faceColor = GetSysColor(COLOR_BTNFACE);
    m_currentFaceColor = GetSysColor(COLOR_WINDOW);
    m_backColor = GetSysColor(COLOR_SCROLLBAR);
    // Comes last because the brushes copy the colours set above; a later change of a colour member
    // would not reach them.
    MakeGdiObjects();
}

MTabBeam::~MTabBeam() = default;

void MTabBeam::MakeGdiObjects() {
    m_faceBrush.CreateSolidBrush(m_faceColor);
    m_currentFaceBrush.CreateSolidBrush(m_currentFaceColor);
    m_blackBrush.CreateSolidBrush(RGB(0, 0, 0));
    m_shadowPen.CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    m_darkShadowPen.CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW));
    m_highlightPen.CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DHILIGHT));
}

BOOL MTabBeam::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    if (m_tabsOnTop) {
        m_margin = 2;
        // With a scroll bar height of 17 this gives buttons of 8, an area of 16 and a height of
        // 30. CreateFonts then derives the buttons anew from the height, 30 / 2 = 15, and the area
        // becomes 30.
        m_buttonSize = GetSystemMetrics(SM_CYHSCROLL) / 2;
        m_buttonArea = 2 * m_buttonSize;
        m_height = m_buttonArea + 14;
    }
    if (!CWnd::Create(nullptr, "", style | WS_CHILD, rect, parent, id)) {
        return FALSE;
    }
    CreateFonts();
    // Replaces the size given in rect: the height is known only after the font has been measured,
    // and the width of 1 is left for a later resize.
    SetWindowPos(nullptr, 0, 0, 1, m_tabsOnTop ? m_height - 2 : m_height, SWP_NOMOVE | SWP_NOZORDER);
    return TRUE;
}

void MTabBeam::CreateFonts() {
    CDC* dc = GetDC();
    const bool japanese = PRIMARYLANGID(GetUserDefaultLangID()) == 0x11;
    const int points = japanese ? 9 : 8;
    // A negative height asks for character height without internal leading: 8 points at 96 dpi
    // give -11, 9 points give -12. Without a DC, 96 dpi is assumed.
    const int height = -MulDiv(points, dc ? dc->GetDeviceCaps(LOGPIXELSY) : 96, 72);
    const BYTE charset = japanese ? 128 : DEFAULT_CHARSET;
    // The old fonts go first, so that the function can run again on the same object.
    m_normalFont.DeleteObject();
    m_boldFont.DeleteObject();
    m_normalFont.CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, charset, 0, 18, 0, 0x20, "Arial");
    m_boldFont.CreateFont(height, 0, 0, 0, FW_BOLD, 0, 0, 0, charset, 0, 18, 0, 0x20, "Arial");
    if (dc) {
        TEXTMETRIC tm{};
        {
            DCScope scope(dc);
            scope.Select(&m_normalFont);
            dc->GetTextMetrics(&tm);
        }
        ReleaseDC(dc);
        // The strip only grows here: a font 14 high needs 16, and a strip that is already 17 high
        // stays as it is.
        m_height = std::max(m_height, static_cast<int>(tm.tmHeight) + 2);
    }
    m_buttonSize = m_tabsOnTop ? m_height / 2 : m_height;
    m_buttonArea = 2 * m_buttonSize;
}

MTab* MTabBeam::GetTab(int index) const {
    // Out-of-range indexes, -1 included, give null, so callers can use this as their range check.
    return index >= 0 && index < m_tabs.GetSize() ? static_cast<MTab*>(m_tabs.GetAt(index)) : nullptr;
}

// Geometry.

int MTabBeam::ClientWidth() const {
    CRect client;
    GetClientRect(&client);
    return client.Width();
}

int MTabBeam::TabSpan(int index) const {
    const MTab* tab = GetTab(index);
    if (!tab || tab->m_hidden) {
        return 0;
    }
    // Below the pane, neighbours overlap by one margin: a tab 50 wide with margin 10 is drawn 70
    // wide but advances only 60. Tabs on top do not overlap and advance by their full drawn width.
    // Hidden tabs count as 0 in every sum.
    return tab->m_width + (m_tabsOnTop ? 2 * m_margin : m_margin);
}

// Positions are relative to the first shown tab. With a button area of 32, m_firstShown = 1 and
// spans of 60, 70 and 50, tab 1 is at 33, tab 2 at 103, and tab 0, scrolled out, at -27.
int MTabBeam::TabX(int index) const {
    int x = m_buttonArea + 1;
    const int first = std::max(0, m_firstShown);
    for (int i = first; i < index; ++i) {
        x += TabSpan(i);
    }
    for (int i = index; i < first; ++i) {
        x -= TabSpan(i);
    }
    return x;
}

// Returns the first shown tab whose right end lies beyond x. An x left of the tabs therefore
// yields the leftmost one, and an x past the last tab yields -1.
int MTabBeam::TabAt(int x) const {
    int sum = m_buttonArea + 1;
    for (int i = std::max(0, m_firstShown); i < m_count; ++i) {
        sum += TabSpan(i);
        if (TabSpan(i) > 0 && x < sum) {
            return i;
        }
    }
    return -1;
}

// Gives back the index itself when no visible tab follows; callers detect the end by comparing the
// two. PrevShown does the same towards the start.
int MTabBeam::NextShown(int index) const {
    for (int i = index + 1; i < m_count; ++i) {
        if (!GetTab(i)->m_hidden) {
            return i;
        }
    }
    return index;
}

int MTabBeam::PrevShown(int index) const {
    for (int i = index - 1; i >= 0; --i) {
        if (!GetTab(i)->m_hidden) {
            return i;
        }
    }
    return index;
}

int MTabBeam::FirstVisible() const {
    for (int i = 0; i < m_count; ++i) {
        if (!GetTab(i)->m_hidden) {
            return i;
        }
    }
    return -1;
}

int MTabBeam::LastVisible() const {
    for (int i = m_count - 1; i >= 0; --i) {
        if (!GetTab(i)->m_hidden) {
            return i;
        }
    }
    return -1;
}

BOOL MTabBeam::CanScroll(int direction) const {
    if (direction == kLeftButton) {
        return m_firstShown > 0 && PrevShown(m_firstShown) != m_firstShown;
    }
    const int last = LastVisible();
    // Right scrolling is possible as long as the last visible tab is cut off by the window edge.
    return last >= 0 && TabX(last) + TabSpan(last) > ClientWidth();
}

// Tabs.

void MTabBeam::AddTab(CWnd* window, LPCTSTR title, int index, BOOL hidden) {
    auto* tab = new MTab(window, title, hidden);
    CDC* dc = GetSafeHwnd() ? GetDC() : nullptr;
    if (dc) {
        {
            DCScope scope(dc);
            // Measured in bold, the font of the current tab, so the width suits both states and
            // does not change on selection.
            scope.Select(&m_boldFont);
            tab->m_width = dc->GetTextExtent(tab->m_title).cx + m_margin;
        }
        ReleaseDC(dc);
    }
    // An index out of range appends the tab, and so does one equal to the visible count: with five
    // tabs of which three are visible, index 3 puts the new tab at 5.
    if (index >= 0 && index < m_tabs.GetSize() && index != m_visibleCount) {
        m_tabs.InsertAt(index, tab);
    } else {
        index = m_tabs.Add(tab);
    }
    if (!hidden && m_current >= index && m_currentWnd) {
        ++m_current; // the current tab moved along
    }
    ++m_count;
    if (!hidden) {
        // A new visible tab becomes current at once, which hides the window shown before and sends
        // the switch notices.
        ActivateTab(index);
        ++m_visibleCount;
    }
    m_firstShown = FirstVisible();
    if (GetSafeHwnd()) {
        Invalidate();
    }
}

void MTabBeam::RemoveTab(int index) {
    MTab* tab = GetTab(index);
    if (!tab) {
        return;
    }
    const bool wasCurrent = index == m_current;
    if (wasCurrent) {
        m_currentWnd = nullptr; // the removed window is neither told nor hidden
    } else if (index < m_current) {
        --m_current;
    }
    --m_count;
    if (!tab->m_hidden) {
        --m_visibleCount;
    }
    // Taken out before the entry is deleted, as the tab is not to be used afterwards.
    CWnd* window = tab->m_window;
    m_tabs.DeleteAt(index);
    DeleteTabWindow(window);
    // Chosen after the removal, so that removing the last tab leaves no current tab
    // rather than pointing at one that is gone.
    if (wasCurrent) {
        m_current = m_firstShown = FirstVisible();
    }
    // With three visible tabs scrolled to index 2, removing tab 0 leaves two, so the strip falls
    // back to index 1.
    if (m_firstShown >= m_visibleCount) {
        m_firstShown = LastVisible();
    }
    if (m_current >= 0) {
        // If another tab was removed, the window is already the current one and ActivateWindow
        // returns at once.
        ActivateTab(m_current);
    }
    if (GetSafeHwnd()) {
        Invalidate();
    }
}

// A view leaves its document and deletes itself with its window; any other window object is deleted here.
void MTabBeam::DeleteTabWindow(CWnd* window) {
    if (!window) {
        return;
    }
    if (auto* view = DYNAMIC_DOWNCAST(CView, window)) {
        if (CDocument* document = view->GetDocument()) {
            document->RemoveView(view);
        }
        // A view without a window gets no final destroy message to delete itself on, so it drops
        // through to the delete below.
        if (view->GetSafeHwnd()) {
            view->DestroyWindow();
            return;
        }
    } else {
        window->DestroyWindow();
    }
    delete window;
}

// Unlike SelectTab, this neither scrolls the strip nor clears highlights; a bad index or a hidden
// tab is ignored.
void MTabBeam::ActivateTab(int index) {
    MTab* tab = GetTab(index);
    if (tab && !tab->m_hidden) {
        m_current = index;
        ActivateWindow(tab->m_window, index, TRUE);
    }
}

void MTabBeam::SetTabHidden(int index, BOOL hidden) {
    MTab* tab = GetTab(index);
    if (!tab) {
        return;
    }
    tab->m_hidden = hidden;
    if (hidden && index == m_current) {
        m_current = m_firstShown = FirstVisible();
        if (m_current >= 0) {
            // With notify FALSE no TabSwitchedTo goes out, though the window being left still
            // receives TabSwitchedFrom.
            ActivateWindow(GetTab(m_current)->m_window, m_current, FALSE);
        }
    }
    if (GetSafeHwnd()) {
        Invalidate();
    }
}

void MTabBeam::SelectTab(int index) {
    MTab* tab = GetTab(index);
    if (!tab || tab->m_hidden) {
        return;
    }
    const int oldFirst = m_firstShown, oldCurrent = m_current;
    m_current = index;
    // Choosing a tab inside the highlighted group keeps the group; choosing one outside it clears
    // every highlight.
    if (!tab->m_highlight) {
        for (int i = 0; i < m_count; ++i) {
            GetTab(i)->m_highlight = FALSE;
        }
    }
    if (index < m_firstShown) {
        m_firstShown = index;
    } else if (GetSafeHwnd()) {
        const int width = ClientWidth();
        // Steps right until the tab's end fits or the tab itself is leftmost, as happens when it
        // is wider than the strip. With a width of 200, a button area of 32 and three spans of 80,
        // tab 2 ends at 273; one step brings it to 193.
        while (m_firstShown < index && TabX(index) + TabSpan(index) > width) {
            const int next = NextShown(m_firstShown);
            if (next == m_firstShown) {
                break;
            }
            m_firstShown = next;
        }
    }
    if ((m_firstShown != oldFirst || m_current != oldCurrent) && GetSafeHwnd()) {
        Invalidate();
    }
    ActivateWindow(tab->m_window, index, TRUE);
}

BOOL MTabBeam::SelectTabByTitle(LPCTSTR title) {
    const int index = FindTabByTitle(title);
    if (index < 0) {
        return FALSE;
    }
    // A hidden tab is found but not selected, so TRUE says only that the title exists.
    SelectTab(index);
    return TRUE;
}

void MTabBeam::Notify(CWnd* window, UINT code, int index) {
    TABNOTIFY record{};
    record.hdr.hwndFrom = m_hWnd;
    record.hdr.idFrom = StripId;
    record.hdr.code = code;
    record.index = index;
    // The record lives on the stack, which is enough because SendMessage returns after the
    // receiver is done; a receiver must not keep the pointer.
    window->SendMessage(WM_NOTIFY, StripId, reinterpret_cast<LPARAM>(&record));
}

void MTabBeam::ActivateWindow(CWnd* window, int index, BOOL notify) {
    // Compares windows, not indexes, because callers have already set m_current to the new tab.
    if (window == m_currentWnd) {
        return;
    }
    if (m_currentWnd) {
        // The index sent is that of the tab being switched to, and the old window hears of it
        // while still visible.
        Notify(m_currentWnd, TabSwitchedFrom, index);
        m_currentWnd->ShowWindow(SW_HIDE);
        // The old window gives up PaneId before the new one takes it, so the two never hold it
        // together.
        m_currentWnd->SetDlgCtrlID(index);
    }
    if (auto* view = DYNAMIC_DOWNCAST(CView, window)) {
        if (CFrameWnd* frame = view->GetParentFrame()) {
            frame->SetActiveView(view, TRUE);
        }
    }
    if (window) {
        window->ShowWindow(SW_SHOW);
        window->SetDlgCtrlID(PaneId);
    }
    m_currentWnd = window;
    m_current = index;
    // Sent after m_currentWnd and m_current are set, so a receiver that asks the strip sees the
    // new state. m_notifyOff mutes just these two messages, and the frame gets the parent as a
    // CWnd pointer, not a handle.
    if (notify && !m_notifyOff && window) {
        CWnd* parent = GetSafeHwnd() ? GetParent() : nullptr;
        CWnd* frame = parent ? parent->GetTopLevelParent() : nullptr;
        if (frame) {
            frame->SendMessage(TabSwitchedTo, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(parent));
        }
        Notify(window, TabSwitchedTo, index);
    }
}

// Scrolling.

void MTabBeam::ScrollTabs(int direction) {
    const int first = FirstVisible();
    if (first < 0 || m_firstShown < 0) {
        return;
    }
    int wanted = direction == kLeftButton ? PrevShown(m_firstShown) : NextShown(m_firstShown);
    // The furthest the strip may scroll: the tabs from there to the last still fill it.
    const int room = ClientWidth() - (m_buttonArea + 1);
    // Adds spans from the last tab leftwards until the strip is full. With room for 167 and five
    // spans of 80 the sums are 80, 160 and 240, so the limit is tab 2.
    int limit = first, sum = 0;
    for (int i = LastVisible(); i >= 0; --i) {
        sum += TabSpan(i);
        if (TabSpan(i) > 0) {
            limit = i;
        }
        if (sum >= room) {
            break;
        }
    }
    wanted = std::max(first, std::min(wanted, limit));
    if (wanted == m_firstShown) {
        return;
    }
    // Must be worked out before m_firstShown changes, since TabX counts from it. Moving one tab of
    // 80 to the right gives 33 - 113 = -80, which shifts the picture left.
    const int dx = TabX(m_firstShown) - TabX(wanted);
    m_firstShown = wanted;
    CRect tabs;
    GetClientRect(&tabs);
    tabs.left = m_buttonArea + 1;
    ScrollWindow(dx, 0, &tabs, &tabs);
    InvalidateRect(&tabs, FALSE);
}

int MTabBeam::ButtonAt(CPoint point) const {
    if (point.y < 0 || point.y >= m_height || point.x < 0 || point.x >= m_buttonArea) {
        return -1;
    }
    const int button = point.x < m_buttonSize ? kLeftButton : kRightButton;
    // A button that cannot scroll counts as no button, which also stops a held button once the
    // strip reaches its end.
    return CanScroll(button) ? button : -1;
}

void MTabBeam::OnLButtonDown(UINT flags, CPoint point) {
    const int button = ButtonAt(point);
    if (button >= 0) {
        ScrollTabs(button);
        m_pressedButton = button;
        m_pressedLook = TRUE;
        m_tracking = TRUE;
        DrawButtons(button);
        // Does not return until the mouse button is released; the first step has already been made
        // above.
        TrackScrollButton();
    } else {
        auto* container = dynamic_cast<MTabWnd*>(GetParent());
        // The container may refuse to leave the current tab; under a parent of another class the
        // switch is not questioned.
        if (!container || container->OKToSwitch()) {
            int index = TabAt(point.x);
            // The first margin after the buttons shows the slanted end of the tab before, so a
            // click there goes to that tab if the strip is scrolled.
            if (point.x >= m_buttonArea && point.x < m_buttonArea + m_margin) {
                index = m_firstShown > 0 ? PrevShown(m_firstShown) : FirstVisible();
            }
            if (index >= 0) {
                SelectTab(index);
            }
        }
        DrawButtons(-1);
    }
    Default();
}

void MTabBeam::OnLButtonUp(UINT flags, CPoint point) {
    m_tracking = FALSE;
    m_pressedLook = FALSE;
    m_pressedButton = -1;
    DrawButtons(-1);
    Default();
}

void MTabBeam::OnMouseMove(UINT flags, CPoint point) {
    SetCursor(m_cursor);
    if (!m_tracking || m_pressedButton < 0) {
        return;
    }
    const bool over = ButtonAt(point) == m_pressedButton;
    if (!over && m_pressedLook) {
        m_pressedLook = FALSE;
        DrawButtons(-1);
    } else if (over) {
        // Each call with the pointer over the held button makes one scroll step; the repeat loop
        // uses this as its tick.
        ScrollTabs(m_pressedButton);
        m_pressedLook = TRUE;
        DrawButtons(m_pressedButton);
    }
}

void MTabBeam::TrackScrollButton() {
    // Capture makes the release arrive here even when the pointer has left the strip.
    SetCapture();
    DWORD lastStep = GetTickCount();
    DWORD delay = kFirstRepeatDelay;
    for (bool released = false; !released;) {
        MSG msg;
        if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // Real mouse moves are dropped, since each one would reach OnMouseMove and scroll a
            // step ahead of the timer.
            if (msg.message == WM_MOUSEMOVE) {
                continue;
            }
            TranslateMessage(&msg);
            DispatchMessage(&msg);
            released = msg.message == WM_LBUTTONUP;
            // Waiting messages are handled before the next timed step, so the strip can repaint
            // between steps.
            continue;
        }
        if (GetTickCount() - lastStep >= delay) {
            CPoint point;
            GetCursorPos(&point);
            ScreenToClient(&point);
            OnMouseMove(0, point);
            lastStep = GetTickCount();
            // The waits run 200, 180, 160, 140, 120 and then stay at 100 ms; as delay never falls
            // below 100, the unsigned subtraction cannot wrap.
            delay = std::max<DWORD>(kShortestRepeatDelay, delay - kRepeatDelayStep);
        }
        if (!m_tracking) {
            break; // the button went up elsewhere
        }
    }
    m_tracking = FALSE;
    ReleaseCapture();
}

// "TabBeamDebug".

int MTabBeam::FindTabByClass(const CRuntimeClass* cls) const {
    for (int i = 0; i < m_count; ++i) {
        const CWnd* window = GetTab(i)->m_window;
        // Matches the exact class; a window of a derived class is not found.
        if (window && window->GetRuntimeClass() == cls) {
            return i;
        }
    }
    return -1;
}

CWnd* MTabBeam::FindWindowByClass(const CRuntimeClass* cls) const {
    const int index = FindTabByClass(cls);
    return index >= 0 ? GetTab(index)->m_window : nullptr;
}

int MTabBeam::FindTabByTitle(LPCTSTR title) const {
    for (int i = 0; i < m_count; ++i) {
        if (GetTab(i)->m_title == title) {
            return i;
        }
    }
    return -1;
}

CString MTabBeam::GetTabTitle(int index) const {
    const MTab* tab = GetTab(index);
    return tab ? tab->m_title : CString();
}

namespace {

// The atom's text, and the atom deleted; empty for atom 0.
CString TakeAtom(LPARAM lParam) {
    const auto atom = static_cast<ATOM>(lParam);
    if (atom == 0) {
        return CString();
    }
    char text[kMaxAtomText + 1] = {};
    GlobalGetAtomName(atom, text, sizeof text);
    GlobalDeleteAtom(atom);
    return CString(text);
}

} // namespace

LRESULT MTabBeam::OnTabBeamDebug(WPARAM wParam, LPARAM lParam) {
    // lParam is an index for some commands and a global atom for others; the atom commands consume
    // the sender's atom through TakeAtom.
    const int index = static_cast<int>(lParam);
    switch (wParam) {
    case DebugSelect:
        if (index < 0 || index >= m_count) {
            return 0;
        }
        SelectTab(index);
        return 1;
    case DebugSelectTitle: return lParam != 0 && SelectTabByTitle(TakeAtom(lParam)) ? 1 : 0;
    case DebugFindTitle: return lParam == 0 ? 0 : FindTabByTitle(TakeAtom(lParam));
    // Adds a reference to a global atom, which the receiver has to delete after reading the text.
    case DebugTitleAtom: return index < 0 || index >= m_count ? 0 : GlobalAddAtom(GetTab(index)->m_title);
    case DebugCount: return m_count;
    case DebugCurrent: return m_current;
    default: return 0;
    }
}

// Painting.

BOOL MTabBeam::OnEraseBkgnd(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    // The top pixel row is left to OnPaint, which draws it black.
    client.top = 1;
    if (m_repaintFrom >= 0) {
        client.left = std::max(0, m_repaintFrom - 1);
    }
    dc->FillSolidRect(&client, m_backColor);
    return TRUE;
}

void MTabBeam::OnPaint() {
    CPaintDC dc(this);
    DCScope scope(&dc);
    scope.Select(&m_normalFont);
    CRect client, clip;
    GetClientRect(&client);
    dc.GetClipBox(&clip);
    dc.IntersectClipRect(&clip);
    if (!m_tabsOnTop) {
        // Keeps tabs that are scrolled partly out from painting over the buttons.
        dc.ExcludeClipRect(0, 0, m_buttonArea, client.bottom);
    }
    dc.FillSolidRect(clip.left, 1, clip.Width(), client.bottom - 1, m_backColor);
    dc.FillSolidRect(clip.left, 0, clip.Width(), 1, RGB(0, 0, 0));
    // Tabs come back into view from the left when the strip has room for them.
    int sum = m_buttonArea;
    for (int i = LastVisible(); i >= 0; --i) {
        sum += TabSpan(i);
        // With a button area of 32, margin 10, four spans of 80 and a clip edge at 300, the sums
        // are 112, 192, 272 and 352; 272 is below 310, so a strip scrolled to tab 2 moves back to
        // tab 1.
        if (TabSpan(i) > 0 && sum < clip.right + m_margin && i < m_firstShown) {
            m_firstShown = i;
        }
    }
    int right = TabAt(clip.right + m_margin);
    if (right < 0) {
        right = LastVisible();
    }
    // Starts one tab early, because the slanted end of the left neighbour can reach into the clip
    // area.
    const int left = std::max(0, TabAt(clip.left) - 1);
    // Drawn from right to left, so that each tab covers the edge of its right neighbour; the
    // current tab follows last and lies over both sides.
    for (int i = right; i >= left && i >= 0; --i) {
        if (i != m_current && TabSpan(i) > 0) {
            DrawTab(dc, i);
        }
    }
    if (m_current >= left && m_current <= right) {
        DrawTab(dc, m_current);
    }
    scope.Select(&m_darkShadowPen);
    if (m_tabsOnTop) {
        const int last = LastVisible();
        const int y = client.bottom - 9;
        // The base line leaves out the stretch under the tabs, as each tab on top draws its own
        // piece in DrawTab.
        dc.MoveTo(last >= 0 ? TabX(last) + TabSpan(last) : m_buttonArea, y);
        dc.LineTo(client.right, y);
        dc.MoveTo(m_buttonArea, y);
        dc.LineTo(0, y);
        dc.LineTo(0, client.bottom);
    } else {
        dc.MoveTo(0, client.bottom - 1);
        dc.LineTo(client.right, client.bottom - 1);
    }
    scope.Restore();
    dc.SelectClipRgn(nullptr);
    DrawButtons(-1);
}

void MTabBeam::DrawTab(CDC& dc, int index) {
    const MTab* tab = GetTab(index);
    const int x = TabX(index);
    const bool current = index == m_current || tab->m_highlight;
    CRect client;
    GetClientRect(&client);
    const int bottom = client.bottom - 1;
    if (m_tabsOnTop) {
        // The current tab and highlighted ones stand two pixels taller than the rest.
        const int top = current ? 3 : 5;
        const int right = x + tab->m_width + 2 * m_margin;
        const POINT shape[] = {{x, bottom - 2},  {x, top + 2},     {x + 2, top},
                               {right - 2, top}, {right, top + 2}, {right, bottom - 2}};
        DCScope outline(&dc);
        outline.Select(current ? &m_darkShadowPen : &m_highlightPen);
        outline.Select(&m_faceBrush);
        dc.Polygon(shape, 6);
        dc.SelectObject(&m_shadowPen);
        dc.MoveTo(right - 1, top + 2);
        dc.LineTo(right - 1, bottom - 2);
        outline.Restore();
        // In the face colour the line vanishes and the tab opens into the pane; the other tabs
        // keep a dark line.
        dc.FillSolidRect(x, bottom - 2, right - x, 1, current ? m_faceColor : GetSysColor(COLOR_3DDKSHADOW));
    } else {
        const POINT shape[] = {{x, 0},
                               {x + tab->m_width + 2 * m_margin, 0},
                               {x + m_margin + tab->m_width, bottom},
                               {x + m_margin, bottom}};
        CPen black;
        black.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
        DCScope outline(&dc);
        outline.Select(&black);
        outline.Select(current ? &m_currentFaceBrush : &m_faceBrush);
        dc.Polygon(shape, 4);
        dc.SelectObject(&m_shadowPen);
        dc.MoveTo(x + m_margin + 1, bottom - 2);
        dc.LineTo(x + m_margin + tab->m_width - 1, bottom - 2);
        dc.LineTo(x + tab->m_width + 2 * m_margin - 2, 1);
        outline.Restore();
        if (index == m_current) {
            // Overpaints the black top row, so that the current tab joins the window above it.
            dc.FillSolidRect(x + 1, 0, tab->m_width + 2 * m_margin - 1, 1, m_currentFaceColor);
        }
    }
    CRect text(x + m_margin, 0, x + m_margin + tab->m_width, client.bottom - 1);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(index == m_current && m_tabsOnTop ? m_topTextColor : m_textColor);
    DCScope scope(&dc);
    scope.Select(index == m_current ? &m_boldFont : &m_normalFont);
    dc.DrawText(tab->m_title, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void MTabBeam::DrawButtons(int pressed) {
    if (!GetSafeHwnd()) {
        return;
    }
    // Draws outside the paint cycle, so a press shows at once, even inside the tracking loop; -1
    // leaves both buttons raised.
    CDC* dc = GetDC();
    if (!dc) {
        return;
    }
    DrawButton(*dc, kLeftButton, pressed == kLeftButton);
    DrawButton(*dc, kRightButton, pressed == kRightButton);
    ReleaseDC(dc);
}

void MTabBeam::DrawButton(CDC& dc, int button, BOOL pressed) {
    CRect client;
    GetClientRect(&client);
    CRect rect(button * m_buttonSize, 0, (button + 1) * m_buttonSize, client.bottom);
    if (m_tabsOnTop) {
        rect.top = 3;
        // Ends at the base line that OnPaint draws at bottom - 9.
        rect.bottom = client.bottom - 9;
    } else {
        rect.top = rect.bottom - m_buttonSize;
    }
    // A raised button in a window-frame border, sunken while pressed.
    dc.FillSolidRect(&rect, GetSysColor(COLOR_WINDOWFRAME));
    rect.DeflateRect(1, 1);
    dc.FillSolidRect(&rect, m_faceColor);
    const COLORREF light = GetSysColor(COLOR_3DHILIGHT), dark = GetSysColor(COLOR_BTNSHADOW);
    dc.Draw3dRect(&rect, pressed ? dark : light, pressed ? light : dark);
    // A pressed button moves its arrow one pixel right and down.
    const int shift = pressed ? 1 : 0;
    const int cx = rect.CenterPoint().x + shift, cy = rect.CenterPoint().y + shift;
    const POINT left[] = {{cx - 2, cy}, {cx + 2, cy - 4}, {cx + 2, cy + 4}};
    const POINT right[] = {{cx + 2, cy}, {cx - 2, cy - 4}, {cx - 2, cy + 4}};
    const COLORREF color = CanScroll(button) ? RGB(0, 0, 0) : kInertArrow;
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, color);
    CBrush brush;
    brush.CreateSolidBrush(color);
    // Declared after the pen and brush, so it is destroyed first and they are out of the DC before
    // they are deleted.
    DCScope scope(&dc);
    scope.Select(&pen);
    scope.Select(&brush);
    dc.Polygon(button == kLeftButton ? left : right, 3);
}
