// The connection to the X server and what the back end keeps of it.
#include "platform/win32/user/x11/X11Connection.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>

#include <sys/eventfd.h>
#include <unistd.h>

namespace zvr::x11 {

namespace {

// Stock cursors have fixed handles by number (see LoadCursor).
constexpr ULONG_PTR kStockCursorBase = 0x10000000;
constexpr ULONG_PTR kStockCursorEnd = 0x10010000;

unsigned int StockShape(ULONG_PTR id) {
    switch (id) {
    case 32512: // IDC_ARROW
        return XC_left_ptr;
    case 32513: // IDC_IBEAM
        return XC_xterm;
    case 32514: // IDC_WAIT
    case 32650: // IDC_APPSTARTING
        return XC_watch;
    case 32515: // IDC_CROSS
        return XC_crosshair;
    case 32516: // IDC_UPARROW
        return XC_sb_up_arrow;
    case 32642: // IDC_SIZENWSE
        return XC_bottom_right_corner;
    case 32643: // IDC_SIZENESW
        return XC_bottom_left_corner;
    case 32644: // IDC_SIZEWE
        return XC_sb_h_double_arrow;
    case 32645: // IDC_SIZENS
        return XC_sb_v_double_arrow;
    case 32646: // IDC_SIZEALL
        return XC_fleur;
    case 32648: // IDC_NO
        return XC_X_cursor;
    case 32649: // IDC_HAND
        return XC_hand2;
    case 32651: // IDC_HELP
        return XC_question_arrow;
    }
    return XC_left_ptr;
}

// A visual of 24-bit true colour whose pixels are laid out as our rasters' (blue, green, red, unused): the
// screen's own when it is one, so that pictures of the screen show our windows as they are.
Visual* PickVisual(::Display* d, int screen, int& depth) {
    XVisualInfo want{};
    want.screen = screen;
    want.depth = 24;
    want.c_class = TrueColor;
    int count = 0;
    XVisualInfo* found =
        XGetVisualInfo(d, VisualScreenMask | VisualDepthMask | VisualClassMask, &want, &count);
    Visual* visual = DefaultVisual(d, screen);
    depth = DefaultDepth(d, screen);
    const XVisualInfo* chosen = nullptr;
    for (int i = 0; i < count; ++i) {
        bool ours =
            found[i].red_mask == 0xFF0000 && found[i].green_mask == 0xFF00 && found[i].blue_mask == 0xFF;
        if (ours && (!chosen || found[i].visual == DefaultVisual(d, screen)))
            chosen = &found[i];
    }
    if (chosen) {
        visual = chosen->visual;
        depth = 24;
    }
    if (found)
        XFree(found);
    return visual;
}

} // namespace

X11Display::Connection::Connection(::Display* d) : display(d) {
    screen = DefaultScreen(d);
    root = RootWindow(d, screen);
    visual = PickVisual(d, screen, depth);
    colormap = XCreateColormap(d, root, visual, AllocNone);
    XSetWindowAttributes a{};
    a.colormap = colormap;
    a.border_pixel = 0;
    selectionWindow =
        XCreateWindow(d, root, -10, -10, 1, 1, 0, depth, InputOutput, visual, CWColormap | CWBorderPixel, &a);
    gc = XCreateGC(d, selectionWindow, 0, nullptr);
    wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    wmDeleteWindow = Intern("WM_DELETE_WINDOW");
}

X11Display::Connection::~Connection() {
    for (auto& [shape, cursor] : cursors)
        XFreeCursor(display, cursor);
    XFreeGC(display, gc);
    XDestroyWindow(display, selectionWindow);
    XFreeColormap(display, colormap);
    XCloseDisplay(display);
    close(wake);
}

void X11Display::Connection::SetTitle(::Window window, const std::string& title) {
    // Our texts are Latin-1; the window manager reads the UTF-8 name first.
    std::string utf8;
    for (unsigned char c : title) {
        if (c < 0x80) {
            utf8 += (char)c;
        } else {
            utf8 += (char)(0xC0 | (c >> 6));
            utf8 += (char)(0x80 | (c & 0x3F));
        }
    }
    XChangeProperty(display, window, Intern("_NET_WM_NAME"), Intern("UTF8_STRING"), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8.data()), (int)utf8.size());
    XStoreName(display, window, title.c_str());
}

::Cursor X11Display::Connection::CursorFor(HCURSOR cursor) {
    auto id = (ULONG_PTR)cursor;
    unsigned int shape = id >= kStockCursorBase && id < kStockCursorEnd ? StockShape(id - kStockCursorBase)
                         : cursor                                       ? XC_crosshair
                                                                        : XC_left_ptr;
    auto it = cursors.find(shape);
    if (it == cursors.end())
        it = cursors.emplace(shape, XCreateFontCursor(display, shape)).first;
    return it->second;
}

} // namespace zvr::x11
