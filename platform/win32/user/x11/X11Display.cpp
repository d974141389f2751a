// The display back end on X11: the connection, the windows shown, painting, waiting and input.
#include "platform/win32/user/x11/X11Display.h"

#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/text/FontEngine.h"
#include "platform/win32/user/MenuBar.h"
#include "platform/win32/user/UserHooks.h"
#include "platform/win32/user/WindowSystem.h"
#include "platform/win32/user/x11/X11Connection.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <utility>

namespace zvr::x11 {

namespace {

// Rounds of bringing the display up to date and reading from it, at most, before the pump goes on.
constexpr int kRounds = 4;

// A lost connection cannot be recovered: Xlib ends the program after this handler in any case.
std::string g_program;
// Both strings live at file level because Xlib hands the lost-connection handler nothing but the
// Display pointer; Open fills them before it installs the handler.
std::string g_displayName;

int ConnectionLost(::Display*) {
    std::fprintf(stderr, "%s: the connection to the display %s was lost\n", g_program.c_str(),
                 g_displayName.c_str());
    std::fflush(stderr);
    // _Exit runs no destructors or exit handlers, which could call Xlib again on the dead
    // connection. It need not flush streams either, hence the flush before it.
    std::_Exit(1);
}

// A request about a window that went away meanwhile fails harmlessly.
int RequestFailed(::Display*, XErrorEvent*) {
    // Xlib's default handler prints the error and ends the program; returning from this one lets
    // the program go on.
    return 0;
}

// The bounding box of both, with an empty `a` giving way to `b`, so a cleared dirty area does not
// drag the corner 0,0 in. {0,0,10,10} and {20,5,30,8} give {0,0,30,10}.
RECT Union(const RECT& a, const RECT& b) {
    if (a.right <= a.left || a.bottom <= a.top)
        return b;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

int Width(const RECT& r) {
    return r.right - r.left;
}
int Height(const RECT& r) {
    return r.bottom - r.top;
}

// Windows that the window manager leaves alone: popups without a caption (menus, lists, tips).
bool Unmanaged(HWND hwnd) {
    DWORD style = (DWORD)GetWindowLong(hwnd, GWL_STYLE);
    // WS_CAPTION is two bits, one of them WS_BORDER, so the whole mask is compared: a popup with a
    // plain border still counts as having no caption.
    return (style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION;
}

} // namespace

// One top-level window on the display with the picture it shows.
struct X11Display::Shown {
    HWND hwnd = nullptr;
    ::Window window = 0;
    RECT rect{};         // where the display has it, on the screen
    // Set when the map request goes out, while `viewable` waits for the server's MapNotify.
    // Present draws into viewable windows only.
    bool mapped = false; // asked to show
    bool viewable = false;
    std::string title;
    // `picture` is a DIB section, `bits` points at its pixels and `image` wraps the same memory,
    // so what is composed into the bitmap is in the image without a copy.
    HBITMAP picture = nullptr;
    void* bits = nullptr;
    XImage* image = nullptr;
    // Grows by union from Drawn, exposures, mapping and resizing until Present has painted it; it
    // is empty when right <= left or bottom <= top.
    RECT dirty{0, 0, 0, 0}; // window coordinates
    bool presented = false; // once, for the log

    ~Shown() {
        // XDestroyImage frees the data pointer along with the structure, so the pointer is cleared
        // first and the pixels go with the bitmap.
        if (image) {
            image->data = nullptr; // the bitmap owns the pixels
            XDestroyImage(image);
        }
        if (picture)
            DeleteObject(picture);
    }
};

std::unique_ptr<X11Display> X11Display::Open(const char* name, const std::string& program,
                                             std::string& error) {
    ::Display* display = XOpenDisplay(name);
    const char* shown = name ? name : std::getenv("DISPLAY");
    if (!display) {
        // With a null name and no DISPLAY variable this reads "cannot open the display (DISPLAY is
        // not set)".
        error = std::string("cannot open the display ") + (shown && *shown ? shown : "(DISPLAY is not set)");
        return nullptr;
    }
    g_program = program;
    g_displayName = shown ? shown : "";
    // Both handlers are process-wide in Xlib, not per connection.
    XSetIOErrorHandler(ConnectionLost);
    XSetErrorHandler(RequestFailed);
    auto connection = std::make_unique<Connection>(display);
    // Present builds 32-bit pictures and hands them to the server unconverted, so palette visuals
    // and depths such as 16 are refused here.
    if (connection->visual->c_class != TrueColor || connection->depth < 24) {
        error = "the display has no 24-bit true-colour visual";
        return nullptr;
    }
    // The constructor is private, which make_unique could not reach.
    std::unique_ptr<X11Display> backEnd(new X11Display(std::move(connection)));
    zvr::user::UseRealClock(true);
    // The window system gets a plain pointer while the caller owns the object; the destructor
    // takes the pointer back.
    zvr::user::SetDisplayBackEnd(backEnd.get());
    return backEnd;
}

X11Display::X11Display(std::unique_ptr<Connection> connection) : m_x(std::move(connection)) {}

X11Display::~X11Display() {
    // Uninstalls itself only while it is still the installed one, so a back end set later stays in
    // place.
    if (zvr::user::Display() == this)
        zvr::user::SetDisplayBackEnd(nullptr);
    m_shown.clear();
}

bool X11Display::DrawsFrames() const {
    return m_x->managed;
}

void X11Display::Log(const std::string& line) {
    if (m_log)
        m_log(line);
}

// The map is keyed by HWND, so this searches by value. Events for windows already forgotten find
// nothing, and Handle must cope with null.
X11Display::Shown* X11Display::Find(unsigned long window) {
    for (auto& [hwnd, shown] : m_shown)
        if (shown->window == window)
            return shown.get();
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// Windows and pictures

void X11Display::SyncWindows() {
    ::Display* d = m_x->display;
    auto me = zvr::user::ThisQueue();
    for (HWND hwnd : zvr::user::AllWindows()) {
        zvr::user::Window* w = zvr::user::Find(hwnd);
        if (!w || (w->style & WS_CHILD) || w->queue != me)
            continue;
        // X rejects windows of zero width or height, so an empty rectangle counts as hidden.
        bool visible = (w->style & WS_VISIBLE) && Width(w->rect) > 0 && Height(w->rect) > 0;
        auto it = m_shown.find(hwnd);
        if (it == m_shown.end()) {
            // A window gets its display counterpart when it first becomes visible, and keeps it
            // while hidden later.
            if (!visible)
                continue;
            auto shown = std::make_unique<Shown>();
            shown->hwnd = hwnd;
            shown->rect = w->rect;
            XSetWindowAttributes a{};
            a.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                           KeyPressMask | KeyReleaseMask | FocusChangeMask | StructureNotifyMask;
            a.override_redirect = Unmanaged(hwnd);
            // With no background the server does not clear exposed areas to a colour before our
            // picture arrives.
            a.background_pixmap = None;
            // The server keeps what was put while the window is mapped: a picture put before the window
            // manager's frame shows, or while another window covers it, is on the screen without waiting
            // for our answer to an exposure.
            a.backing_store = WhenMapped;
            a.colormap = m_x->colormap;
            // Given explicitly, like the colormap: when the visual or depth differs from the
            // root's, the inherited defaults make the creation fail with BadMatch.
            a.border_pixel = 0;
            shown->window = XCreateWindow(d, m_x->root, w->rect.left, w->rect.top, (unsigned)Width(w->rect),
                                          (unsigned)Height(w->rect), 0, m_x->depth, InputOutput, m_x->visual,
                                          CWEventMask | CWOverrideRedirect | CWBackPixmap | CWBackingStore |
                                              CWColormap | CWBorderPixel,
                                          &a);
            // Without this protocol a window manager closes a window by cutting the client's
            // connection; with it, Handle receives a ClientMessage.
            XSetWMProtocols(d, shown->window, &m_x->wmDeleteWindow, 1);
            XSizeHints hints{};
            // Marks position and size as the user's choice, so that window managers tend to keep
            // them rather than place the window themselves.
            hints.flags = USPosition | USSize;
            XSetWMNormalHints(d, shown->window, &hints);
            m_x->Identify(shown->window);
            if (w->owner)
                if (auto o = m_shown.find(w->owner); o != m_shown.end())
                    XSetTransientForHint(d, shown->window, o->second->window);
            // SyncCursor acts on changes alone, so a new window must be given the current cursor
            // here.
            if (m_cursor)
                XDefineCursor(d, shown->window, m_x->CursorFor(m_cursor));
            it = m_shown.emplace(hwnd, std::move(shown)).first;
        }
        Shown& s = *it->second;
        if (s.title != w->text) {
            s.title = w->text;
            m_x->SetTitle(s.window, s.title);
        }
        if (!visible) {
            if (s.mapped) {
                // Both flags drop at once, without waiting for UnmapNotify, so Present stops
                // drawing into the window in this same round.
                XUnmapWindow(d, s.window);
                s.mapped = s.viewable = false;
            }
            continue;
        }
        // `s.rect` is what the display has, and HandleConfigure updates it too, so a move made by
        // the window manager is not sent back. A pure move keeps the picture: {10,10,110,60} to
        // {20,10,120,60} stays 100 by 50 and nothing is repainted.
        if (std::memcmp(&s.rect, &w->rect, sizeof(RECT)) != 0) {
            bool sized = Width(s.rect) != Width(w->rect) || Height(s.rect) != Height(w->rect);
            s.rect = w->rect;
            XMoveResizeWindow(d, s.window, s.rect.left, s.rect.top, (unsigned)Width(s.rect),
                              (unsigned)Height(s.rect));
            if (sized)
                s.dirty = {0, 0, Width(s.rect), Height(s.rect)};
        }
        if (!s.mapped) {
            // Mapped after the move above, so it appears in its final place. The whole area is
            // marked now but painted once MapNotify has made the window viewable.
            XMapRaised(d, s.window);
            s.mapped = true;
            s.dirty = {0, 0, Width(s.rect), Height(s.rect)};
        }
    }
    // Windows that went away.
    for (auto it = m_shown.begin(); it != m_shown.end();) {
        if (zvr::user::Find(it->first)) {
            ++it;
            continue;
        }
        XDestroyWindow(d, it->second->window);
        if (m_focus == it->first)
            m_focus = nullptr;
        // Erasing frees the picture and image through ~Shown; the display window itself was
        // destroyed just above.
        it = m_shown.erase(it);
    }
}

// Only records the area; Present paints it later. `area` is relative to `hwnd` and is shifted to
// the top-level window: for a child at 110,70 in a window at 100,50, {0,0,5,5} becomes
// {10,20,15,25}.
void X11Display::Drawn(HWND hwnd, const RECT& area) {
    HWND top = GetAncestorTopLevel(hwnd);
    auto it = m_shown.find(top);
    if (it == m_shown.end())
        return;
    RECT window{}, topRect{};
    GetWindowRect(hwnd, &window);
    GetWindowRect(top, &topRect);
    RECT r = area;
    OffsetRect(&r, window.left - topRect.left, window.top - topRect.top);
    it->second->dirty = Union(it->second->dirty, r);
}

void X11Display::Present() {
    bool presented = false;
    for (auto& [hwnd, shown] : m_shown) {
        Shown& s = *shown;
        int width = Width(s.rect), height = Height(s.rect);
        // The dirty area clipped to the window: {-5,0,50,300} in a 200 by 100 window gives
        // {0,0,50,100}.
        RECT area{std::max(0, s.dirty.left), std::max(0, s.dirty.top), std::min(width, s.dirty.right),
                  std::min(height, s.dirty.bottom)};
        // The dirty area of a window not yet viewable is kept, not dropped.
        if (!s.viewable || area.right <= area.left || area.bottom <= area.top)
            continue;
        // The picture is kept between calls and rebuilt only when the window's size no longer
        // matches it.
        if (!s.image || s.image->width != width || s.image->height != height) {
            if (s.image) {
                s.image->data = nullptr;
                XDestroyImage(s.image);
                s.image = nullptr;
            }
            if (s.picture)
                DeleteObject(s.picture);
            BITMAPINFO bi{};
            bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
            bi.bmiHeader.biWidth = width;
            // A negative height makes the bitmap top-down, the row order XImage expects.
            bi.bmiHeader.biHeight = -height;
            bi.bmiHeader.biPlanes = 1;
            bi.bmiHeader.biBitCount = 32;
            bi.bmiHeader.biCompression = BI_RGB;
            s.picture = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &s.bits, nullptr, 0);
            // The image is null and the dirty area still set, so the next Present tries again.
            if (!s.picture)
                continue;
            s.image =
                XCreateImage(m_x->display, m_x->visual, (unsigned)m_x->depth, ZPixmap, 0,
                             static_cast<char*>(s.bits), (unsigned)width, (unsigned)height, 32, width * 4);
            // The new bitmap holds none of the old picture, so all of it is composed, not just the
            // dirty part.
            area = {0, 0, width, height};
        }
        HDC dc = zvr::win32::CreateScreenDC(s.picture);
        FillRect(dc, &area, GetSysColorBrush(COLOR_WINDOW));
        zvr::user::ComposeWindow(hwnd, dc, area);
        DeleteDC(dc);
        // The image covers the whole window, so source and destination offsets are the same.
        XPutImage(m_x->display, s.window, m_x->gc, s.image, area.left, area.top, area.left, area.top,
                  (unsigned)Width(area), (unsigned)Height(area));
        s.dirty = {0, 0, 0, 0};
        presented = true;
        if (!std::exchange(s.presented, true))
            Log("shown " + s.title);
    }
    if (!presented)
        return;
    // Without a pending input a flush is enough. Otherwise XSync waits for the server's reply, so
    // the time covers its handling of the picture. Clearing the kind keeps later pictures, which
    // no input caused, out of the figures.
    if (!m_inputKind) {
        XFlush(m_x->display);
    } else {
        // The input's picture counts as presented once the server has it.
        XSync(m_x->display, False);
        std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - m_inputRead;
        m_latencies[std::exchange(m_inputKind, nullptr)].push_back(took.count());
    }
}

// Keeps the pointer, not a copy, so `kind` must outlive the call; the callers pass literals. A
// further event before the next picture replaces both kind and time.
void X11Display::InputRead(const char* kind) {
    m_inputKind = kind;
    m_inputRead = std::chrono::steady_clock::now();
}

// ---------------------------------------------------------------------------------------------------------
// Capture, focus and the cursor follow the window system.

void X11Display::SyncGrab() {
    HWND capture = GetCapture();
    unsigned long want = 0;
    if (capture)
        if (auto it = m_shown.find(GetAncestorTopLevel(capture)); it != m_shown.end() && it->second->viewable)
            want = it->second->window;
    if (want == m_grab)
        return;
    if (want) {
        // With owner_events False, pointer events are reported relative to the grabbing window
        // even when the pointer is outside it. Passing from one window to another needs no ungrab,
        // since a client's new grab replaces its old one.
        int status =
            XGrabPointer(m_x->display, want, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                         GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
        // A failed grab leaves 0, which still differs from `want`, so the next round tries again.
        m_grab = status == GrabSuccess ? want : 0;
    } else {
        XUngrabPointer(m_x->display, CurrentTime);
        m_grab = 0;
    }
}

void X11Display::SyncFocus() {
    HWND active = GetActiveWindow();
    if (active == m_focus)
        return;
    auto it = m_shown.find(active);
    // X refuses the focus to a window that is not viewable. `m_focus` stays as it was, so later
    // rounds try again.
    if (it == m_shown.end() || !it->second->viewable)
        return;
    XSetInputFocus(m_x->display, it->second->window, RevertToParent, CurrentTime);
    m_focus = active;
}

void X11Display::SyncCursor() {
    HCURSOR cursor = GetCursor();
    if (cursor == m_cursor)
        return;
    m_cursor = cursor;
    ::Cursor shape = m_x->CursorFor(cursor);
    for (auto& [hwnd, shown] : m_shown)
        XDefineCursor(m_x->display, shown->window, shape);
}

// ---------------------------------------------------------------------------------------------------------
// The pump

bool X11Display::Pump() {
    // Events that feed nothing may still change what is to be shown (a window mapped or exposed): another
    // round shows it.
    for (int round = 0; round < kRounds; ++round) {
        // Goes first, because the steps after it look windows up in `m_shown`.
        SyncWindows();
        Present();
        SyncGrab();
        SyncFocus();
        SyncCursor();
        int read = 0;
        bool fed = ReadEvents(read);
        XFlush(m_x->display);
        // Stops when the window system has input to handle or nothing was read. A lone MapNotify
        // is read but feeds nothing, so a second round paints the window, and with nothing more to
        // read returns false.
        if (fed || !read)
            return fed;
    }
    return false;
}

bool X11Display::ReadEvents(int& read) {
    bool fed = false;
    for (; XPending(m_x->display); ++read) {
        XEvent event;
        XNextEvent(m_x->display, &event);
        // Of a run of motions only the last counts.
        if (event.type == MotionNotify) {
            XEvent next;
            while (XCheckTypedWindowEvent(m_x->display, event.xmotion.window, MotionNotify, &next))
                event = next;
        }
        fed |= Handle(event);
    }
    return fed;
}

void X11Display::Wait(DWORD milliseconds) {
    Present();
    XFlush(m_x->display);
    // Events Xlib has already read into its own queue do not show on the socket, so poll would
    // sleep over them.
    if (XPending(m_x->display))
        return;
    pollfd fds[2] = {{ConnectionNumber(m_x->display), POLLIN, 0}, {m_x->wake, POLLIN, 0}};
    // 0xFFFFFFFF means no limit, which is -1 for poll. Longer waits are capped to fit an int:
    // 3000000000 becomes 2147483647 rather than a negative number.
    poll(fds, 2, milliseconds == 0xFFFFFFFF ? -1 : (int)std::min<DWORD>(milliseconds, 0x7FFFFFFF));
    if (fds[1].revents & POLLIN) {
        eventfd_t value;
        // Reading sets the counter back to zero, so several wakes count as one; left unread, it
        // would make each later poll return at once.
        eventfd_read(m_x->wake, &value);
    }
}

// Touches the eventfd and no Xlib state. A wake that comes before Wait is not lost: the counter
// stays above zero and poll returns at once.
void X11Display::Wake() {
    eventfd_write(m_x->wake, 1);
}

// Returns whether the event gave the window system something to process, which ends Pump's rounds.
// Changes to what is shown, such as exposures and mapping, return false so that another round
// paints them.
bool X11Display::Handle(XEvent& event) {
    Shown* shown = Find(event.xany.window);
    switch (event.type) {
    case ButtonPress:
    case ButtonRelease:
        m_lastTime = event.xbutton.time;
        ReleaseModifiersNotHeld(event.xbutton.state);
        return shown && HandleButton(*shown, event);
    case MotionNotify: {
        if (!shown)
            return false;
        m_lastTime = event.xmotion.time;
        ReleaseModifiersNotHeld(event.xmotion.state);
        RECT r{};
        GetWindowRect(shown->hwnd, &r);
        // Event coordinates are relative to the window; the window system takes screen positions.
        POINT at{r.left + event.xmotion.x, r.top + event.xmotion.y};
        InputRead("motion");
        zvr::user::InjectMouse(WM_MOUSEMOVE, at);
        return true;
    }
    case KeyPress:
    case KeyRelease:
        m_lastTime = event.xkey.time;
        ReleaseModifiersNotHeld(event.xkey.state);
        return HandleKey(event);
    case Expose:
        if (shown) {
            RECT r{event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                   event.xexpose.y + event.xexpose.height};
            shown->dirty = Union(shown->dirty, r);
        }
        return false;
    case MapNotify:
        if (shown) {
            shown->viewable = true;
            shown->dirty = {0, 0, Width(shown->rect), Height(shown->rect)};
            m_focus = nullptr; // focus it now if it is the active window
        }
        return false;
    case UnmapNotify:
        if (shown)
            shown->viewable = false;
        return false;
    case ConfigureNotify:
        // Unmanaged windows stand where SyncWindows put them, so there is no window manager's move
        // to take over.
        if (shown && !Unmanaged(shown->hwnd))
            HandleConfigure(*shown);
        return false;
    case FocusIn:
        // NotifyNormal leaves out the focus changes that come from keyboard grabs.
        if (shown && event.xfocus.mode == NotifyNormal && shown->hwnd != GetActiveWindow() &&
            IsWindowEnabled(shown->hwnd)) {
            Log("focus " + shown->title);
            SetActiveWindow(shown->hwnd);
            // Records that the display's focus is already here, so SyncFocus does not request it
            // again.
            m_focus = shown->hwnd;
            return true;
        }
        return false;
    case ClientMessage:
        if (shown && (Atom)event.xclient.data.l[0] == m_x->wmDeleteWindow) {
            if (IsWindowEnabled(shown->hwnd)) {
                Log("close " + shown->title);
                PostMessage(shown->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
                return true;
            }
        }
        return false;
    case DestroyNotify:
        // `shown` is gone after this call, because HandleDestroyed erases it.
        return shown && event.xdestroywindow.window == shown->window && HandleDestroyed(*shown);
    case SelectionRequest:
    case SelectionClear: ServeSelection(event); return false;
    }
    return false;
}

// Another program destroyed one of our windows (ours are forgotten before they go): the window is closed
// as when the window manager asks. A window that cannot close now (a dialog is up over it), or refuses to,
// is shown again.
bool X11Display::HandleDestroyed(Shown& shown) {
    // Copied because erasing the entry below destroys `shown`.
    HWND hwnd = shown.hwnd;
    Log("destroyed " + shown.title);
    if (m_focus == hwnd)
        m_focus = nullptr;
    if (m_grab == shown.window)
        m_grab = 0;
    // With the entry gone, SyncWindows makes a new display window if the window is still there and
    // visible.
    m_shown.erase(hwnd);
    if (!IsWindowEnabled(hwnd))
        return false;
    PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    return true;
}

bool X11Display::HandleButton(Shown& shown, const XEvent& event) {
    const XButtonEvent& b = event.xbutton;
    RECT r{};
    GetWindowRect(shown.hwnd, &r);
    POINT at{r.left + b.x, r.top + b.y};
    // X reports a wheel notch as a press and a release of button 4 or 5; the press alone turns the
    // wheel.
    if (b.button == Button4 || b.button == Button5) {
        if (event.type == ButtonPress) {
            Log("wheel " + std::string(b.button == Button4 ? "up" : "down"));
            InputRead("wheel");
            zvr::user::InjectWheel(at, b.button == Button4 ? WHEEL_DELTA : -WHEEL_DELTA);
        }
        return event.type == ButtonPress;
    }
    static const UINT downs[] = {WM_LBUTTONDOWN, WM_MBUTTONDOWN, WM_RBUTTONDOWN};
    static const UINT doubles[] = {WM_LBUTTONDBLCLK, WM_MBUTTONDBLCLK, WM_RBUTTONDBLCLK};
    static const UINT ups[] = {WM_LBUTTONUP, WM_MBUTTONUP, WM_RBUTTONUP};
    static const char* names[] = {"left", "middle", "right"};
    if (b.button < Button1 || b.button > Button3)
        return false;
    // X numbers the buttons left, middle, right from 1, the order of the tables above.
    int i = (int)b.button - Button1;
    UINT message = ups[i];
    if (event.type == ButtonPress) {
        // The same button again, soon and near enough, is a double click unless the last press was
        // one already. With a limit of 500 ms, presses at 1000, 1200 and 1300 give down, double,
        // down.
        bool twice = !m_lastWasDouble && b.button == m_lastButton &&
                     b.time - m_lastPressTime <= GetDoubleClickTime() &&
                     std::abs(at.x - m_lastPress.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                     std::abs(at.y - m_lastPress.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        message = twice ? doubles[i] : downs[i];
        m_lastWasDouble = twice;
        m_lastButton = b.button;
        m_lastPressTime = b.time;
        m_lastPress = at;
    }
    Log(std::string(event.type == ButtonPress ? (m_lastWasDouble ? "double " : "press ") : "release ") +
        names[i] + " " + std::to_string(at.x) + "," + std::to_string(at.y));
    InputRead(event.type == ButtonPress ? "press" : "release");
    // A press can come without a motion before it, so the pointer is brought to the place first.
    zvr::user::InjectMouse(WM_MOUSEMOVE, at);
    zvr::user::InjectMouse(message, at);
    return true;
}

// A modifier's release may go to another window than ours: the window manager's while it handles a key of
// its own (Alt+F4 closing a window), or the window that had the keys when it has gone. Each input event says
// which modifiers are held just before it: one believed held that is not is released first, so that no key
// typed after it becomes a system key or a shortcut.
void X11Display::ReleaseModifiersNotHeld(unsigned state) {
    static const struct {
        int vk;
        unsigned mask;
    } modifiers[] = {{VK_SHIFT, ShiftMask}, {VK_CONTROL, ControlMask}, {VK_MENU, Mod1Mask}};
    for (const auto& m : modifiers)
        if (!(state & m.mask) && GetAsyncKeyState(m.vk) < 0)
            zvr::user::InjectKey(m.vk, false);
}

bool X11Display::HandleKey(const XEvent& event) {
    XKeyEvent key = event.xkey;
    char text[8] = {};
    KeySym typed = 0;
    int length = XLookupString(&key, text, sizeof text, &typed, nullptr);
    // Index 0 is the symbol without shift, so the virtual key stays the same whether or not Shift
    // is held.
    int vk = VirtualKeyOf(XLookupKeysym(&key, 0));
    bool down = event.type == KeyPress;
    bool shift = key.state & ShiftMask, control = key.state & ControlMask;
    // Latin-1 characters other than the control characters that keys give anyway.
    unsigned char c = length == 1 ? (unsigned char)text[0] : 0;
    if (c < 0x20 || c == 0x7F)
        c = 0;
    char expected = vk ? zvr::user::CharForKey(vk, shift, control) : 0;
    // True when injecting the key is enough: no printable character, Control held, or the
    // character CharForKey foretells.
    bool keyTypesIt = !c || control || (unsigned char)expected == c;
    if (down) {
        Log("key " + std::to_string(vk) + (c ? std::string(" '") + (char)c + "'" : std::string()));
        InputRead("key");
    }
    // A key that would type a different character is withheld, or two would arrive. If a layout
    // types a quote on Shift+2 and CharForKey gives something else, only the quote is posted. A
    // key foretelling no character is still injected.
    if (vk && (keyTypesIt || !expected))
        zvr::user::InjectKey(vk, down);
    // A character the key does not type by itself (another layout, or no key of ours) comes as our
    // texts hold it: in UTF-8, a message a byte.
    if (down && !keyTypesIt)
        if (HWND focus = GetFocus())
            for (unsigned char byte : win32::EncodeText(std::u32string(1, c)))
                PostMessage(focus, WM_CHAR, byte, 1);
    return vk || (down && c);
}

void X11Display::HandleConfigure(Shown& shown) {
    int x = 0, y = 0;
    ::Window child = 0;
    XWindowAttributes a{};
    // The event's own position may be relative to the window manager's frame, so the server is
    // asked where the window's corner lies on the root. Both calls return zero if the window has
    // gone.
    if (!XGetWindowAttributes(m_x->display, shown.window, &a) ||
        !XTranslateCoordinates(m_x->display, shown.window, m_x->root, 0, 0, &x, &y, &child))
        return;
    RECT now{x, y, x + a.width, y + a.height};
    // The echo of our own XMoveResizeWindow ends here.
    if (std::memcmp(&now, &shown.rect, sizeof(RECT)) == 0)
        return;
    bool sized = Width(now) != Width(shown.rect) || Height(now) != Height(shown.rect);
    // Set before SetWindowPos, so that SyncWindows finds both rectangles equal and sends no move
    // back to the window manager.
    shown.rect = now;
    if (sized)
        shown.dirty = {0, 0, a.width, a.height};
    SetWindowPos(shown.hwnd, nullptr, x, y, a.width, a.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace zvr::x11
