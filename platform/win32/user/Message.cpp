// Sent and posted messages, the per-thread queue, the pump's retrieval and dispatch, and the default window
// procedure.
#include "platform/win32/user/DisplayBackEnd.h"
#include "platform/win32/user/WindowSystem.h"

#include <algorithm>
#include <chrono>

namespace zvr::user {

// Gives each thread a queue and carries messages from it to window procedures. Posting inserts
// under the queue's mutex and then wakes the sleeper; PeekMessage tries posted messages, the quit
// flag, paints and timers in that order, and GetMessage repeats it around WaitMessage. SendMessage
// and DispatchMessage both reach a window through CallWindowProc on the calling thread.
// DefWindowProc often sends further messages, so a Window pointer has to be looked up again after
// a call that may have destroyed the window.
DWORD MillisecondsToNextTimer();
LRESULT DefaultNcHitTest(HWND hwnd, POINT screen);
void DefaultNcCalcSize(HWND hwnd, RECT& rect);
void DefaultNcPaint(HWND hwnd);
BOOL DefaultEraseBackground(HWND hwnd, HDC dc);
void TrackWindowScrollBar(HWND hwnd, int hit, POINT screen);

namespace {

// Shared so that a poster on another thread that holds the pointer keeps the queue alive even if
// this thread ends.
thread_local std::shared_ptr<Queue> t_queue;
// The last message removed from the queue; GetMessageTime and GetMessagePos read it, and a mere
// peek leaves it alone.
thread_local MSG t_lastMessage{};
thread_local int t_sendDepth = 0;

// A window filter also lets through messages for that window's descendants. The range includes
// both ends, and 0 with 0 means no range.
bool Matches(const MSG& m, HWND filter, UINT lo, UINT hi) {
    if (filter && m.hwnd != filter && !IsChild(filter, m.hwnd))
        return false;
    if (lo == 0 && hi == 0)
        return true;
    return m.message >= lo && m.message <= hi;
}

// Takes the oldest message that matches and leaves those it passes over in their order. The quit
// flag is looked at only when no posted message matches, so messages already queued come out
// before WM_QUIT.
bool TakePosted(MSG* msg, HWND filter, UINT lo, UINT hi, bool remove) {
    Queue& q = *ThisQueue();
    std::lock_guard lock(q.mutex);
    for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
        if (!Matches(*it, filter, lo, hi))
            continue;
        *msg = *it;
        if (remove)
            q.posted.erase(it);
        return true;
    }
    // WM_QUIT belongs to no window: a filter on a window never sees it.
    if (q.quit && !filter && (lo == 0 && hi == 0 ? true : (WM_QUIT >= lo && WM_QUIT <= hi))) {
        *msg = MSG{nullptr, WM_QUIT, (WPARAM)q.quitCode, 0, Now(), {0, 0}};
        if (remove)
            q.quit = false;
        return true;
    }
    return false;
}

bool IsInput(UINT m) {
    return (m >= WM_KEYFIRST && m <= WM_KEYLAST) || (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST);
}

} // namespace

std::shared_ptr<Queue> ThisQueue() {
    if (!t_queue)
        t_queue = std::make_shared<Queue>();
    return t_queue;
}

void ResetQueue() {
    Queue& q = *ThisQueue();
    std::lock_guard lock(q.mutex);
    q.posted.clear();
    q.quit = false;
}

} // namespace zvr::user

using namespace zvr::user;

// The window can be destroyed inside the procedure, so nothing here touches it after the call.
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!proc || !IsWindow(hwnd))
        return 0;
    ++t_sendDepth;
    LRESULT r = proc(hwnd, msg, wParam, lParam);
    --t_sendDepth;
    return r;
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    return CallWindowProc(w->proc, hwnd, msg, wParam, lParam);
}

BOOL InSendMessage() {
    return t_sendDepth > 0;
}

// A message posted now, with the cursor where it is.
static MSG Posted(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    POINT pt{};
    GetCursorPos(&pt);
    return MSG{hwnd, msg, wParam, lParam, Now(), pt};
}

// At the queue's end, or ahead of the first input message still queued.
static BOOL PostTo(Queue& q, const MSG& m, bool aheadOfInput = false) {
    {
        // The lock ends with this block, before the wake-up, so the woken thread does not run
        // straight into a held mutex. With a WM_COMMAND, a WM_KEYDOWN and a WM_CHAR queued, a
        // message posted ahead of input lands at index 1; with no input queued it goes to the end.
        std::lock_guard lock(q.mutex);
        const auto at = aheadOfInput ? std::find_if(q.posted.begin(), q.posted.end(),
                                                    [](const MSG& queued) { return IsInput(queued.message); })
                                     : q.posted.end();
        q.posted.insert(at, m);
    }
    q.wake.notify_all();
    // With a display, WaitMessage sleeps in the display's Wait and not on the condition variable,
    // so both have to be woken.
    if (DisplayBackEnd* display = Display())
        display->Wake();
    return TRUE;
}

namespace zvr::user {

void PostAheadOfInput(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (std::shared_ptr<Queue> queue = QueueOf(hwnd))
        PostTo(*queue, Posted(hwnd, msg, wParam, lParam), true);
}

} // namespace zvr::user

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const MSG m = Posted(hwnd, msg, wParam, lParam);
    if (!hwnd)
        return PostTo(*ThisQueue(), m);
    std::shared_ptr<Queue> queue = QueueOf(hwnd);
    return queue ? PostTo(*queue, m) : FALSE;
}

BOOL PostThreadMessage(DWORD, UINT msg, WPARAM wParam, LPARAM lParam) {
    return PostMessage(nullptr, msg, wParam, lParam);
}

// Sets a flag instead of queueing a message; a second call before it is taken only replaces the
// exit code.
void PostQuitMessage(int exitCode) {
    Queue& q = *ThisQueue();
    {
        std::lock_guard lock(q.mutex);
        q.quit = true;
        q.quitCode = exitCode;
    }
    q.wake.notify_all();
    if (DisplayBackEnd* display = Display())
        display->Wake();
}

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT lo, UINT hi, UINT flags) {
    MSG m{};
    bool remove = flags & PM_REMOVE;
    for (;;) {
        if (TakePosted(&m, hwnd, lo, hi, remove))
            break;
        // Paints and timers are produced on demand, and only when the range admits them: a range
        // of WM_TIMER to WM_TIMER skips the paint step.
        bool wantPaint = (lo == 0 && hi == 0) || (WM_PAINT >= lo && WM_PAINT <= hi);
        bool wantTimer = (lo == 0 && hi == 0) || (WM_TIMER >= lo && WM_TIMER <= hi);
        if (wantPaint && NextPaintMessage(hwnd, &m))
            break;
        if (wantTimer && NextTimerMessage(hwnd, &m, remove))
            break;
        // Nothing is ready, so one scripted step runs or, failing that, the display is pumped. If
        // either did something, the search starts again from the posted messages; otherwise the
        // queue counts as empty.
        if (!Script().RunNext() && !(Display() && Display()->Pump()))
            return FALSE;
    }
    if (remove) {
        // The key state follows the messages as they are removed, so peeking at a key without
        // removing it does not change what the program sees as pressed.
        if (IsInput(m.message))
            UpdateKeyStateFrom(m);
        t_lastMessage = m;
    }
    if (msg)
        *msg = m;
    return TRUE;
}

BOOL WaitMessage() {
    Queue& q = *ThisQueue();
    std::unique_lock lock(q.mutex);
    // Tested under the same lock the condition variable waits with, so a message posted between
    // the test and the sleep cannot be missed.
    if (!q.posted.empty() || q.quit)
        return TRUE;
    DWORD wait = MillisecondsToNextTimer();
    if (DisplayBackEnd* display = Display()) {
        // Posters need this mutex to insert, so holding it through the display's wait would block
        // the very threads that should end it.
        lock.unlock();
        display->Wait(wait);
    } else if (wait == 0xFFFFFFFF)
        q.wake.wait(lock);
    else
        q.wake.wait_for(lock, std::chrono::milliseconds(wait));
    return TRUE;
}

// Returns FALSE exactly when the message is WM_QUIT. A wake-up that brings nothing matching just
// goes round the loop again.
BOOL GetMessage(LPMSG msg, HWND hwnd, UINT lo, UINT hi) {
    MSG m{};
    for (;;) {
        if (PeekMessage(&m, hwnd, lo, hi, PM_REMOVE))
            break;
        if (!RealClock() && !Display()) {
            // Nothing can ever arrive: answer as a quit, marked so that modal loops do not pass it on.
            m = MSG{nullptr, WM_QUIT, 0, 1, Now(), {0, 0}};
            break;
        }
        WaitMessage();
    }
    if (msg)
        *msg = m;
    return m.message != WM_QUIT;
}

DWORD GetMessageTime() {
    return t_lastMessage.time;
}

DWORD GetMessagePos() {
    // Each coordinate is cut to 16 bits, so a negative one has to be read back as signed: -5 is
    // stored as 65531 and GET_X_LPARAM gives -5 again.
    return (DWORD)MAKELONG((WORD)t_lastMessage.pt.x, (WORD)t_lastMessage.pt.y);
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg || !msg->hwnd) {
        // Without a window only a timer that has a callback does anything; other messages posted
        // to the thread are dropped here.
        if (msg && msg->message == WM_TIMER && msg->lParam)
            ((TIMERPROC)msg->lParam)(nullptr, WM_TIMER, msg->wParam, Now());
        return 0;
    }
    Window* w = Find(msg->hwnd);
    // The window may have been destroyed between retrieval and dispatch.
    if (!w)
        return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        ((TIMERPROC)msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, Now());
        return 0;
    }
    return CallWindowProc(w->proc, msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// ---------------------------------------------------------------------------------------------------------
// The default window procedure

static LRESULT ForwardToParent(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The parent's default procedure may forward again, so a message climbs until a window answers
    // or a top-level one is reached. A result of 0 also means that there was no parent to ask.
    Window* w = Find(hwnd);
    if (w && (w->style & WS_CHILD) && w->parent)
        return SendMessage(w->parent, msg, wParam, lParam);
    return 0;
}

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    switch (msg) {
    case WM_NCCREATE: {
        auto* cs = (CREATESTRUCT*)lParam;
        // The name can be a resource number instead of a string, and reading that as a pointer
        // would crash.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
            w->text = cs->lpszName;
        for (int bar = 0; bar < 2; ++bar) {
            if (w->style & (bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)) {
                w->scroll[bar].max = 100;
                w->scrollShown[bar] = true;
            }
        }
        return TRUE;
    }
    case WM_NCCALCSIZE: {
        // The message comes in two forms; with wParam set, the rectangle to adjust is the first
        // one in the structure.
        RECT* r = wParam ? &((NCCALCSIZE_PARAMS*)lParam)->rgrc[0] : (RECT*)lParam;
        if (r)
            DefaultNcCalcSize(hwnd, *r);
        return 0;
    }
    case WM_NCHITTEST: return DefaultNcHitTest(hwnd, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCPAINT: DefaultNcPaint(hwnd); return 0;
    case WM_SETTEXT:
        w->text = lParam ? (LPCSTR)lParam : "";
        // WS_CAPTION is made of two style bits, so the comparison needs both; a window with only a
        // border has no title to redraw.
        if ((w->style & WS_CAPTION) == WS_CAPTION)
            RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
        return TRUE;
    case WM_GETTEXT: return CopyText(w->text, (LPSTR)lParam, (int)wParam);
    case WM_GETTEXTLENGTH: return (LRESULT)w->text.size();
    case WM_PAINT: {
        // The pair is needed even though nothing is drawn: it marks the window as painted, and
        // without it the same paint message would be produced again.
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: return DefaultEraseBackground(hwnd, (HDC)wParam);
    case WM_WINDOWPOSCHANGED: {
        auto* wp = (WINDOWPOS*)lParam;
        if (!(wp->flags & kNoClientMove))
            SendMessage(hwnd, WM_MOVE, 0,
                        MAKELPARAM(w->rect.left + w->client.left, w->rect.top + w->client.top));
        // Looked up again because the WM_MOVE handler may have destroyed the window.
        if ((w = Find(hwnd)) != nullptr && !(wp->flags & kNoClientSize))
            SendMessage(hwnd, WM_SIZE, (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED,
                        MAKELPARAM(w->client.right - w->client.left, w->client.bottom - w->client.top));
        return 0;
    }
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SETCURSOR:
        // The parent is asked first and can set the cursor for its children; its nonzero answer
        // ends the matter.
        if ((w->style & WS_CHILD) && ForwardToParent(hwnd, msg, wParam, lParam))
            return TRUE;
        if (LOWORD(lParam) == HTCLIENT && Find(hwnd) && Find(hwnd)->cls->cursor) {
            SetCursor(Find(hwnd)->cls->cursor);
            return TRUE;
        }
        // HTERROR is negative, and LOWORD yields it as a large unsigned number, so it needs the
        // cast to compare equal.
        if ((SHORT)LOWORD(lParam) == HTERROR && HIWORD(lParam) == WM_LBUTTONDOWN)
            MessageBeep(0);
        return FALSE;
    case WM_MOUSEACTIVATE:
        if (w->style & WS_CHILD) {
            LRESULT r = ForwardToParent(hwnd, msg, wParam, lParam);
            if (r)
                return r;
        }
        return MA_ACTIVATE;
    case WM_ACTIVATE:
        // The keys go back to where they went when the window was last active.
        if (LOWORD(wParam) != WA_INACTIVE && !IsChild(hwnd, GetFocus()) && GetFocus() != hwnd) {
            HWND last = w->lastFocus;
            // The remembered window may since have been hidden, disabled or moved elsewhere; then
            // the focus goes to the top-level window itself.
            bool usable = IsChild(hwnd, last) && IsWindowVisible(last) && IsWindowEnabled(last);
            SetFocus(usable ? last : hwnd);
        }
        return 0;
    case WM_NCLBUTTONDOWN:
        if (wParam == HTHSCROLL || wParam == HTVSCROLL)
            TrackWindowScrollBar(hwnd, (int)wParam, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        else if (wParam == HTMENU)
            TrackMenuBar(hwnd, MenuBarItemAt(hwnd, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
        return 0;
    // System keys act on the top-level window, whichever of its windows has the focus.
    case WM_SYSKEYDOWN:
        // Posted, so the closing starts from the message loop and not inside this key's handler.
        if (wParam == VK_F4)
            PostMessage(GetAncestorTopLevel(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SYSCHAR:
        // The character travels in lParam and is matched against the bar's mnemonics when
        // SC_KEYMENU arrives below.
        SendMessage(GetAncestorTopLevel(hwnd), WM_SYSCOMMAND, SC_KEYMENU, (LPARAM)wParam);
        return 0;
    case WM_RBUTTONUP: {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // The button message carries client coordinates, while WM_CONTEXTMENU takes screen
        // coordinates.
        ClientToScreen(hwnd, &pt);
        SendMessage(hwnd, WM_CONTEXTMENU, (WPARAM)hwnd, MAKELPARAM(pt.x, pt.y));
        return 0;
    }
    case WM_CONTEXTMENU:
    case WM_HELP:
    case WM_MOUSEWHEEL: return ForwardToParent(hwnd, msg, wParam, lParam);
    case WM_CANCELMODE:
        if (GetCapture() == hwnd)
            ReleaseCapture();
        return 0;
    case WM_SETREDRAW: w->redrawOff = !wParam; return 0;
    case WM_SYSCOMMAND:
        // The low four bits are masked off before comparing, so 0xF062 counts as SC_CLOSE
        // (0xF060).
        if ((wParam & 0xFFF0) == SC_CLOSE)
            SendMessage(hwnd, WM_CLOSE, 0, 0);
        else if ((wParam & 0xFFF0) == SC_KEYMENU)
            TrackMenuBar(hwnd, MenuBarMnemonic(hwnd, (char)lParam));
        return 0;
    }
    return 0;
}
