// Focus, capture, activation, the keyboard state, injected input and its script, cursors and beeps.
#include "platform/win32/user/WindowSystem.h"

#include "platform/win32/gdi/Icon.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <span>
#include <vector>

namespace zvr::user {
namespace {

// Holds one thread's input state and turns injected mouse, wheel and key events into window
// messages. An event first updates `injected`, then picks a target: the capture window or the one
// under the point for the mouse, the focus window for keys. The message is posted; when the pump
// retrieves it, `UpdateKeyStateFrom` brings `keys` up to date, so `keys` trails `injected` by
// whatever is still queued. `TranslateMessage` makes characters from `keys`. Script steps wait in
// a queue and feed the same injection functions when `RunNext` runs them. Focus, capture and
// activation live in the same state and decide where the next event goes.
struct InputState {
    HWND focus = nullptr;
    HWND capture = nullptr;
    HWND active = nullptr;
    BYTE keys[256] = {};     // as the pump has retrieved them
    BYTE injected[256] = {}; // as injected, for the key flags of mouse messages
    POINT cursorPos{0, 0};
    HCURSOR cursor = nullptr;
    int cursorCount = 0;
    InputScript script;
};

thread_local InputState t_input;

// Reads `injected`, not `keys`: a mouse message must carry the buttons as they were when it was
// injected, even if the pump has not yet retrieved the presses before it.
WPARAM MouseKeyFlags() {
    WPARAM f = 0;
    const BYTE* k = t_input.injected;
    if (k[VK_LBUTTON] & 0x80)
        f |= MK_LBUTTON;
    if (k[VK_RBUTTON] & 0x80)
        f |= MK_RBUTTON;
    if (k[VK_MBUTTON] & 0x80)
        f |= MK_MBUTTON;
    if (k[VK_SHIFT] & 0x80)
        f |= MK_SHIFT;
    if (k[VK_CONTROL] & 0x80)
        f |= MK_CONTROL;
    return f;
}

// Gives 0 for a message that concerns no button, such as WM_MOUSEMOVE or a wheel turn, so callers
// can use the result as a condition.
int ButtonKey(UINT message) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK: return VK_LBUTTON;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK: return VK_RBUTTON;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK: return VK_MBUTTON;
    }
    return 0;
}

// Leaves out double clicks, so `InjectMouse` asks WM_MOUSEACTIVATE for plain presses but not for
// the second press of a double click.
bool IsButtonPress(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

// Counts a double click as down, because WM_LBUTTONDBLCLK stands in for the second press and the
// button is held until the WM_LBUTTONUP after it.
bool IsButtonDown(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
           message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK;
}

// Bit 0x80 means held and bit 0x01 is the toggle. The toggle flips on the change from up to down,
// so a repeated down leaves it alone. Two presses and releases from 0x00 give 0x81, 0x01, 0x80,
// 0x00. `vk` must lie within 0 to 255, the size of the arrays.
void SetKey(BYTE* keys, int vk, bool down) {
    if (down) {
        if (!(keys[vk] & 0x80))
            keys[vk] ^= 0x01;
        keys[vk] |= 0x80;
    } else {
        keys[vk] &= ~0x80;
    }
}

// Virtual key and shift for a typed character, or 0 when no key types it.
int KeyForChar(char c, bool& shift) {
    // The position in the string is the digit: '@' is at index 2, so it is typed as Shift and '2'.
    static const char* shiftedDigits = ")!@#$%^&*(";
    shift = false;
    if (c >= 'a' && c <= 'z')
        return std::toupper((unsigned char)c);
    if (c >= 'A' && c <= 'Z') {
        shift = true;
        return c;
    }
    if (c >= '0' && c <= '9')
        return c;
    // `strchr` also finds the terminating zero, so the test of `c` keeps a zero character from
    // being taken for a shifted digit.
    if (const char* p = std::strchr(shiftedDigits, c); p && c) {
        shift = true;
        return '0' + (int)(p - shiftedDigits);
    }
    switch (c) {
    case ' ': return VK_SPACE;
    case '\r':
    case '\n': return VK_RETURN;
    case '\t': return VK_TAB;
    case '\b': return VK_BACK;
    case '.': return VK_OEM_PERIOD;
    case ',': return VK_OEM_COMMA;
    case '-': return VK_OEM_MINUS;
    case '=': return VK_OEM_PLUS;
    case '+': shift = true; return VK_OEM_PLUS;
    case '_': shift = true; return VK_OEM_MINUS;
    }
    return 0;
}

POINT ScreenPointIn(HWND hwnd, POINT client) {
    RECT r{};
    GetClientRect(hwnd, &r);
    // Both coordinates negative ask for the middle of the client area: in one of 200 by 100, (-1,
    // -1) becomes (100, 50). A point with one negative coordinate is used as it is.
    if (client.x < 0 && client.y < 0)
        client = {r.right / 2, r.bottom / 2};
    ClientToScreen(hwnd, &client);
    return client;
}

} // namespace

char CharForKey(int vk, bool shift, bool control) {
    static const char* shiftedDigits = ")!@#$%^&*(";
    // Control with a letter gives its control character: 'C' is 0x43, and 0x43 & 0x1F is 3. The
    // cases below give 0 while Control is held, which `TranslateMessage` takes as no character.
    if (vk >= 'A' && vk <= 'Z')
        return control ? (char)(vk & 0x1F) : (char)(shift ? vk : std::tolower(vk));
    if (control)
        return 0;
    if (vk >= '0' && vk <= '9')
        return shift ? shiftedDigits[vk - '0'] : (char)vk;
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9)
        return (char)('0' + vk - VK_NUMPAD0);
    switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_TAB: return '\t';
    case VK_BACK: return '\b';
    case VK_ESCAPE: return 27;
    case VK_OEM_PERIOD: return shift ? '>' : '.';
    case VK_OEM_COMMA: return shift ? '<' : ',';
    case VK_OEM_MINUS: return shift ? '_' : '-';
    case VK_OEM_PLUS: return shift ? '+' : '=';
    case VK_DECIMAL: return '.';
    case VK_SUBTRACT: return '-';
    case VK_ADD: return '+';
    case VK_MULTIPLY: return '*';
    case VK_DIVIDE: return '/';
    }
    return 0;
}

// Must see messages in the order they are retrieved, since `GetKeyState` answers from what it
// leaves behind. The virtual key is masked to 0xFF to stay inside the 256 entries.
void UpdateKeyStateFrom(const MSG& m) {
    BYTE* keys = t_input.keys;
    switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: SetKey(keys, (int)(m.wParam & 0xFF), true); return;
    case WM_KEYUP:
    case WM_SYSKEYUP: SetKey(keys, (int)(m.wParam & 0xFF), false); return;
    }
    if (int vk = ButtonKey(m.message))
        SetKey(keys, vk, IsButtonDown(m.message));
    // Mouse messages carry Shift and Control in `wParam`, so the key state follows them even if no
    // key message told of the change.
    if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) {
        SetKey(keys, VK_SHIFT, m.wParam & MK_SHIFT);
        SetKey(keys, VK_CONTROL, m.wParam & MK_CONTROL);
    }
}

// Clears the handles without sending WM_KILLFOCUS, WM_CAPTURECHANGED or WM_ACTIVATE, so no window
// procedure runs from here. Only the calling thread's state is touched.
void ForgetWindowInput(HWND hwnd) {
    if (t_input.capture == hwnd)
        t_input.capture = nullptr;
    if (t_input.focus == hwnd)
        t_input.focus = nullptr;
    if (t_input.active == hwnd)
        t_input.active = nullptr;
}

// Replaces the whole state of the calling thread, including script steps that have not run yet.
void ResetInput() {
    t_input = InputState{};
}

void InjectMouse(UINT message, POINT screen, WPARAM extraKeys) {
    t_input.cursorPos = screen;
    // With a capture the window gets the event wherever the point lies, and the hit test,
    // activation and WM_SETCURSOR below are skipped. `hit` then stays HTCLIENT, and the client
    // coordinates may be negative or beyond the window's edge.
    HWND target = t_input.capture ? t_input.capture : WindowFromPoint(screen);
    // Recorded before the target is checked, so a button released over no window does not stay
    // down in `injected`.
    if (int vk = ButtonKey(message))
        SetKey(t_input.injected, vk, IsButtonDown(message));
    if (!target)
        return;
    LRESULT hit = HTCLIENT;
    if (!t_input.capture) {
        hit = SendMessage(target, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
        // The walk climbs from child to parent and ends after the first window without WS_CHILD,
        // so a top-level window's owner is not consulted.
        for (HWND h = target; h; h = (GetWindowLong(h, GWL_STYLE) & WS_CHILD) ? GetParent(h) : nullptr)
            if (!IsWindowEnabled(h))
                hit = HTERROR; // a disabled window, or one inside a disabled window (the owner of a modal
                               // dialog)
        // A press asks the window (and through it its parents) whether to activate its top-level window and
        // whether the click is to be eaten.
        bool eaten = false;
        if (IsButtonPress(message) && hit != HTERROR && target != t_input.active) {
            HWND top = GetAncestorTopLevel(target);
            LRESULT answer =
                SendMessage(target, WM_MOUSEACTIVATE, (WPARAM)top, MAKELPARAM((WORD)(SHORT)hit, message));
            // The handler of WM_MOUSEACTIVATE may have destroyed the window, hence the check. If
            // `top` is active already, `SetActiveWindow` returns without sending anything.
            if ((answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) && IsWindow(top))
                SetActiveWindow(top);
            eaten = answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT;
        }
        UINT mouseMsg = message == WM_LBUTTONDBLCLK ? WM_LBUTTONDOWN : message;
        if (IsWindow(target))
            SendMessage(target, WM_SETCURSOR, (WPARAM)target, MAKELPARAM((WORD)(SHORT)hit, mouseMsg));
        // The messages sent above run window procedures that can destroy the target, so it is
        // checked again before anything is posted. An eaten press is not posted, yet `injected`
        // still shows the button as down until its release.
        if (eaten || hit == HTERROR || !IsWindow(target))
            return;
    }
    Window* w = Find(target);
    // A class without CS_DBLCLKS gets the second press of a double click as an ordinary
    // WM_LBUTTONDOWN.
    if (message == WM_LBUTTONDBLCLK && !(w->cls->style & CS_DBLCLKS))
        message = WM_LBUTTONDOWN;
    // Taken after the button was recorded: WM_LBUTTONDOWN carries MK_LBUTTON and the WM_LBUTTONUP
    // that ends it does not.
    WPARAM keys = MouseKeyFlags() | extraKeys;
    if (hit == HTCLIENT) {
        POINT pt = screen;
        ScreenToClient(target, &pt);
        PostMessage(target, message, keys, MAKELPARAM(pt.x, pt.y));
    } else if (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK) {
        // The non-client messages stand in the same order as the client ones, so the offset
        // carries over: WM_LBUTTONDOWN is WM_MOUSEMOVE + 1 and becomes WM_NCMOUSEMOVE + 1,
        // WM_NCLBUTTONDOWN. These take the hit code in `wParam` and screen coordinates in
        // `lParam`.
        PostMessage(target, message - WM_MOUSEMOVE + WM_NCMOUSEMOVE, (WPARAM)hit,
                    MAKELPARAM(screen.x, screen.y));
    }
}

void InjectWheel(POINT screen, short delta) {
    t_input.cursorPos = screen;
    // The wheel goes to the window with the focus, whatever lies under the point; the point picks
    // the window only when nothing has the focus.
    HWND target = t_input.focus ? t_input.focus : WindowFromPoint(screen);
    if (target)
        PostMessage(target, WM_MOUSEWHEEL, MAKEWPARAM(MouseKeyFlags(), (WORD)delta),
                    MAKELPARAM(screen.x, screen.y));
}

void InjectKey(int virtualKey, bool down) {
    SetKey(t_input.injected, virtualKey, down);
    HWND target = t_input.focus ? t_input.focus : t_input.active;
    if (!target) {
        // No message carries the key to the pump: a key released while no window has the keys (the one
        // that had them has gone) is up all the same.
        SetKey(t_input.keys, virtualKey, down);
        return;
    }
    // Keys pressed with Alt (and without Control) are system keys: Alt+F4, the menu bar's mnemonics.
    const bool alt = virtualKey == VK_MENU || (t_input.injected[VK_MENU] & 0x80);
    // Control with Alt makes ordinary key messages again. The release of Alt itself still counts
    // as Alt, although `injected` shows it as up by now.
    const bool system = alt && !(t_input.injected[VK_CONTROL] & 0x80);
    const UINT message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    // `lParam` holds a repeat count of 1; a release also sets bits 30 and 31, for a key that was
    // down and is now going up.
    PostMessage(target, message, (WPARAM)virtualKey, down ? 1 : (LPARAM)0xC0000001u);
}

// ---------------------------------------------------------------------------------------------------------
// The script

InputScript& Script() {
    return t_input.script;
}

bool InputScript::RunNext() {
    if (m_steps.empty())
        return false;
    // The step is moved out and removed before it runs. It may therefore add steps, replace the
    // script through `ResetInput`, or enter a message loop that calls `RunNext` again, without
    // running twice or being destroyed under itself.
    auto step = std::move(m_steps.front());
    m_steps.pop_front();
    step();
    return true;
}

// `window` is called when the step runs, not when the script is written, so it can name a window
// that does not exist yet. The screen point is worked out once, and all the messages of the step
// use it, even if the first one moves the window.
InputScript& InputScript::Mouse(std::function<HWND()> window, POINT client, std::vector<UINT> messages) {
    m_steps.push_back([window, client, messages] {
        POINT s = ScreenPointIn(window(), client);
        for (UINT message : messages)
            InjectMouse(message, s);
    });
    return *this;
}

InputScript& InputScript::Click(HWND hwnd, POINT client) {
    return Click([hwnd] { return hwnd; }, client);
}

InputScript& InputScript::Click(std::function<HWND()> window, POINT client) {
    return Mouse(std::move(window), client, {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP});
}

// The second press comes as WM_LBUTTONDBLCLK in place of WM_LBUTTONDOWN; `InjectMouse` turns it
// back into a plain press for classes that take no double clicks.
InputScript& InputScript::DoubleClick(HWND hwnd, POINT client) {
    return Mouse([hwnd] { return hwnd; }, client,
                 {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP});
}

InputScript& InputScript::RightClick(HWND hwnd, POINT client) {
    return Mouse([hwnd] { return hwnd; }, client, {WM_RBUTTONDOWN, WM_RBUTTONUP});
}

InputScript& InputScript::MouseMove(HWND hwnd, POINT client) {
    return Mouse([hwnd] { return hwnd; }, client, {WM_MOUSEMOVE});
}

// Leaves the button down, so `MouseMove` and `Release` steps can follow to make a drag.
InputScript& InputScript::Press(HWND hwnd, POINT client) {
    return Mouse([hwnd] { return hwnd; }, client, {WM_MOUSEMOVE, WM_LBUTTONDOWN});
}

InputScript& InputScript::Release(HWND hwnd, POINT client) {
    return Mouse([hwnd] { return hwnd; }, client, {WM_MOUSEMOVE, WM_LBUTTONUP});
}

// `hwnd` only gives the point, the middle of its client area; `InjectWheel` still prefers the
// window with the focus.
InputScript& InputScript::Wheel(HWND hwnd, short delta) {
    m_steps.push_back([hwnd, delta] { InjectWheel(ScreenPointIn(hwnd, {-1, -1}), delta); });
    return *this;
}

// Press and release are injected in one step, so `GetAsyncKeyState` shows the key as up again
// before the pump has retrieved the press.
InputScript& InputScript::Key(int virtualKey) {
    m_steps.push_back([virtualKey] {
        InjectKey(virtualKey, true);
        InjectKey(virtualKey, false);
    });
    return *this;
}

InputScript& InputScript::KeyDown(int virtualKey) {
    m_steps.push_back([virtualKey] { InjectKey(virtualKey, true); });
    return *this;
}

InputScript& InputScript::KeyUp(int virtualKey) {
    m_steps.push_back([virtualKey] { InjectKey(virtualKey, false); });
    return *this;
}

InputScript& InputScript::Type(const std::string& text) {
    for (char c : text) {
        // Each character is a step of its own, so the pump can handle the messages of one before
        // the next is injected, and a change of focus in between redirects the rest of the text.
        m_steps.push_back([c] {
            bool shift = false;
            int vk = KeyForChar(c, shift);
            if (!vk) {
                // A character that no key types is posted straight to the focus window as WM_CHAR,
                // and is dropped without one. The cast to `unsigned char` keeps codes above 127
                // from becoming huge values through sign extension.
                if (HWND focus = GetFocus())
                    PostMessage(focus, WM_CHAR, (WPARAM)(unsigned char)c, 1);
                return;
            }
            if (shift)
                InjectKey(VK_SHIFT, true);
            InjectKey(vk, true);
            InjectKey(vk, false);
            if (shift)
                InjectKey(VK_SHIFT, false);
        });
    }
    return *this;
}

InputScript& InputScript::Tick(DWORD milliseconds) {
    m_steps.push_back([milliseconds] { AdvanceClock(milliseconds); });
    return *this;
}

InputScript& InputScript::Call(std::function<void()> step) {
    m_steps.push_back(std::move(step));
    return *this;
}

} // namespace zvr::user

using namespace zvr::user;

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    if (msg->wParam == VK_F1 && msg->message == WM_KEYDOWN) {
        // F1 asks the window with the keyboard for help; windows that give none pass it to their parent.
        HELPINFO info{sizeof(HELPINFO), HELPINFO_WINDOW, GetDlgCtrlID(msg->hwnd), msg->hwnd, 0,
                      t_input.cursorPos};
        SendMessage(msg->hwnd, WM_HELP, 0, (LPARAM)&info);
        return TRUE;
    }
    // Asks for the state as of the retrieved messages. With Shift, 'a' and the release of Shift
    // all queued, `injected` already shows Shift as up, but 'A' still comes out.
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool control = GetKeyState(VK_CONTROL) < 0;
    char c = CharForKey((int)msg->wParam, shift, control);
    if (!c)
        return FALSE;
    // The character comes before the keys typed after it, whatever the pump has read of them meanwhile.
    PostAheadOfInput(msg->hwnd, msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, (WPARAM)(unsigned char)c,
                     msg->lParam);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------------------
// Focus, capture, activation

HWND SetFocus(HWND hwnd) {
    if (hwnd && !IsWindow(hwnd))
        return nullptr;
    HWND old = t_input.focus;
    if (old == hwnd)
        return old;
    // The top-level window is recorded as active before any focus message goes out, so
    // `GetActiveWindow` already names it in both handlers.
    if (hwnd)
        t_input.active = GetAncestorTopLevel(hwnd);
    if (old)
        SendMessage(old, WM_KILLFOCUS, (WPARAM)hwnd, 0);
    // The WM_KILLFOCUS handler may have destroyed the window that was to get the focus.
    if (hwnd && !IsWindow(hwnd))
        return old;
    t_input.focus = hwnd;
    // The top-level window remembers which window inside it had the focus last.
    if (Window* top = hwnd ? Find(GetAncestorTopLevel(hwnd)) : nullptr)
        top->lastFocus = hwnd;
    if (hwnd)
        SendMessage(hwnd, WM_SETFOCUS, (WPARAM)old, 0);
    return old;
}

HWND GetFocus() {
    return t_input.focus;
}

HWND SetCapture(HWND hwnd) {
    HWND old = t_input.capture;
    if (!IsWindow(hwnd))
        return old;
    // Stored before the old holder is told, so `GetCapture` in its WM_CAPTURECHANGED handler
    // already gives the new one. A handle that is no window leaves the capture unchanged.
    t_input.capture = hwnd;
    if (old && old != hwnd)
        SendMessage(old, WM_CAPTURECHANGED, 0, (LPARAM)hwnd);
    return old;
}

HWND GetCapture() {
    return t_input.capture;
}

BOOL ReleaseCapture() {
    HWND old = t_input.capture;
    // Cleared before the message is sent: a handler of WM_CAPTURECHANGED that calls
    // `ReleaseCapture` again finds no holder and does not recurse.
    t_input.capture = nullptr;
    if (old)
        SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND SetActiveWindow(HWND hwnd) {
    HWND old = t_input.active;
    if (old == hwnd || (hwnd && !IsWindow(hwnd)))
        return old;
    // Set before the messages, so a handler that activates the same window again returns at once.
    // The old window hears that it is inactive before the new one hears that it is active.
    t_input.active = hwnd;
    if (old) {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_ACTIVATE, WA_INACTIVE, (LPARAM)hwnd);
    }
    if (hwnd) {
        SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
        SendMessage(hwnd, WM_ACTIVATE, WA_ACTIVE, (LPARAM)old);
    }
    return old;
}

HWND GetActiveWindow() {
    return t_input.active;
}
BOOL SetForegroundWindow(HWND hwnd) {
    return SetActiveWindow(hwnd) != hwnd || GetActiveWindow() == hwnd;
}
HWND GetForegroundWindow() {
    return t_input.active;
}

SHORT GetKeyState(int vk) {
    if (vk < 0 || vk > 255)
        return 0;
    BYTE k = t_input.keys[vk];
    // The held bit moves to the sign bit, so callers can test for a negative result: 0x81 gives
    // 0x8001, held and toggled on; 0x01 gives 1.
    return (SHORT)(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

// Answers from `injected`, so a key shows as down while its message is still queued and
// `GetKeyState` does not know of it. The toggle bit is not reported.
SHORT GetAsyncKeyState(int vk) {
    if (vk < 0 || vk > 255)
        return 0;
    return (SHORT)((t_input.injected[vk] & 0x80) ? 0x8000 : 0);
}

BOOL GetCursorPos(LPPOINT point) {
    if (!point)
        return FALSE;
    *point = t_input.cursorPos;
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    // Only the stored position changes; no WM_MOUSEMOVE is made and no window is asked for a
    // cursor.
    t_input.cursorPos = {x, y};
    return TRUE;
}

// ---------------------------------------------------------------------------------------------------------
// Cursors and beeps

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR old = t_input.cursor;
    t_input.cursor = cursor;
    return old;
}

HCURSOR GetCursor() {
    return t_input.cursor;
}

int ShowCursor(BOOL show) {
    // Returns the new count, which starts at 0: a first call with FALSE gives -1.
    return t_input.cursorCount += show ? 1 : -1;
}

UINT GetDoubleClickTime() {
    // In milliseconds. `InjectMouse` takes double clicks ready made and does not time presses by
    // this.
    return 500;
}

BOOL MessageBeep(UINT type) {
    // The beep is recorded by its type rather than sounded here.
    Beeps().push_back(type);
    return TRUE;
}

// System cursors and icons have fixed handles by number; a host's come from its resource modules.
static HANDLE LoadShared(HINSTANCE instance, LPCSTR name, LPCSTR type, ULONG_PTR systemBase) {
    if (!name || !IS_INTRESOURCE(name)) {
        HRSRC res = FindResource(instance, name, type);
        return res ? (HANDLE)res : nullptr;
    }
    UINT id = (UINT)(ULONG_PTR)name;
    // The base keeps cursors and icons apart: IDC_ARROW is 32512, or 0x7F00, and becomes
    // 0x10007F00 as a cursor.
    if (!instance)
        return (HANDLE)(systemBase + id);
    return (HANDLE)FindResource(instance, name, type);
}

// A host's cursor is read once from its .cur bytes into a handle that lives as long as the program; a
// resource whose bytes are no cursor stays a handle that shows the arrow.
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
    HANDLE found = LoadShared(instance, name, RT_CURSOR, 0x10000000);
    if (!instance || !found)
        return (HCURSOR)found;
    auto res = (HRSRC)found;
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(instance, res)));
    if (!bytes)
        return (HCURSOR)found;
    // By the bytes as well as the resource: a module freed and another loaded may reuse the address.
    struct Loaded {
        // A copy, because the module that held the original bytes may be gone when the next
        // comparison is made.
        std::vector<BYTE> bytes;
        HCURSOR cursor;
    };
    static std::map<HRSRC, Loaded> loaded;
    std::span<const BYTE> file(bytes, SizeofResource(instance, res));
    auto it = loaded.find(res);
    if (it == loaded.end() || !std::ranges::equal(it->second.bytes, file)) {
        // A failed read is remembered too, with the resource handle as its cursor, so the same
        // bytes are not decoded again on each call.
        HCURSOR cursor = zvr::win32::CreateCursorFromCur(file);
        it =
            loaded.insert_or_assign(res, Loaded{{file.begin(), file.end()}, cursor ? cursor : (HCURSOR)found})
                .first;
    }
    return it->second.cursor;
}

// A host's icon is read from its .ico bytes into a new handle that DestroyIcon frees; null for bytes
// that are no icon.
HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
    if (!instance) {
        return (HICON)LoadShared(instance, name, RT_ICON, 0x20000000);
    }
    HRSRC res = FindResource(instance, name, RT_ICON);
    const void* bytes = res ? LockResource(LoadResource(instance, res)) : nullptr;
    if (!bytes) {
        return nullptr;
    }
    return zvr::win32::CreateIconFromIco({static_cast<const BYTE*>(bytes), SizeofResource(instance, res)});
}
