// The connection to the X server and what the back end keeps of it.
#include "platform/win32/user/x11/X11Connection.h"

#include "platform/win32/gdi/Icon.h"
#include "platform/win32/text/FontEngine.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>

#include <cstdint>
#include <vector>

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

// A host's cursor as the display's, in two colours: black where its picture is dark, white where it is
// light, clear where it is transparent.
::Cursor MakeCursor(::Display* d, ::Window root, const win32::CursorImage& cursor) {
    const win32::IconImage& picture = cursor.picture;
    const size_t stride = (static_cast<size_t>(picture.width) + 7) / 8;
    std::vector<char> dark(stride * static_cast<size_t>(picture.height));
    std::vector<char> covered(dark.size());
    for (LONG y = 0; y < picture.height; ++y)
        for (LONG x = 0; x < picture.width; ++x) {
            const size_t at =
                static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x);
            if (picture.mask[at] != 0)
                continue;
            const std::uint32_t c = picture.image[at];
            const unsigned luminance =
                ((c >> 16 & 0xFF) * 299 + (c >> 8 & 0xFF) * 587 + (c & 0xFF) * 114) / 1000;
            const size_t byte = static_cast<size_t>(y) * stride + static_cast<size_t>(x) / 8;
            const char bit = static_cast<char>(1 << (x % 8)); // bitmap data is least significant bit first
            covered[byte] = static_cast<char>(covered[byte] | bit);
            if (luminance < 128)
                dark[byte] = static_cast<char>(dark[byte] | bit);
        }
    const auto w = static_cast<unsigned>(picture.width), h = static_cast<unsigned>(picture.height);
    Pixmap source = XCreateBitmapFromData(d, root, dark.data(), w, h);
    Pixmap mask = XCreateBitmapFromData(d, root, covered.data(), w, h);
    XColor black{}, white{};
    white.red = white.green = white.blue = 0xFFFF;
    black.flags = white.flags = DoRed | DoGreen | DoBlue;
    ::Cursor made =
        XCreatePixmapCursor(d, source, mask, &black, &white, static_cast<unsigned>(cursor.hotSpot.x),
                            static_cast<unsigned>(cursor.hotSpot.y));
    XFreePixmap(d, source);
    XFreePixmap(d, mask);
    return made;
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
    managed = XGetSelectionOwner(d, Intern(("WM_S" + std::to_string(screen)).c_str())) != None;
}

X11Display::Connection::~Connection() {
    for (auto& [handle, cursor] : hostCursors)
        XFreeCursor(display, cursor);
    for (auto& [shape, cursor] : cursors)
        XFreeCursor(display, cursor);
    XFreeGC(display, gc);
    XDestroyWindow(display, selectionWindow);
    XFreeColormap(display, colormap);
    XCloseDisplay(display);
    close(wake);
}

void X11Display::Connection::SetTitle(::Window window, const std::string& title) {
    // Our texts are UTF-8 (older bytes read as the text engine reads them); the window manager reads
    // the UTF-8 name first, older ones the Latin-1 name.
    const std::u32string characters = win32::DecodeText(title);
    const std::string utf8 = win32::EncodeText(characters);
    std::string latin1;
    for (char32_t c : characters)
        latin1 += c < 0x100 ? (char)c : '?';
    XChangeProperty(display, window, Intern("_NET_WM_NAME"), Intern("UTF8_STRING"), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8.data()), (int)utf8.size());
    XStoreName(display, window, latin1.c_str());
}

void X11Display::Connection::Identify(::Window window) {
    XClassHint cls{const_cast<char*>("zvr2"), const_cast<char*>("zvr2")};
    XSetClassHint(display, window, &cls);
    char host[256] = "";
    if (gethostname(host, sizeof host - 1) == 0) {
        char* names[] = {host};
        XTextProperty machine{};
        if (XStringListToTextProperty(names, 1, &machine)) {
            XSetWMClientMachine(display, window, &machine);
            XFree(machine.value);
        }
    }
    const long pid = getpid(); // 32-bit properties are longs to Xlib
    XChangeProperty(display, window, Intern("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
}

::Cursor X11Display::Connection::CursorFor(HCURSOR cursor) {
    if (const win32::CursorImage* picture = win32::FindCursor(cursor)) {
        auto it = hostCursors.find(cursor);
        if (it == hostCursors.end())
            it = hostCursors.emplace(cursor, MakeCursor(display, root, *picture)).first;
        return it->second;
    }
    auto id = (ULONG_PTR)cursor;
    unsigned int shape =
        id >= kStockCursorBase && id < kStockCursorEnd ? StockShape(id - kStockCursorBase) : XC_left_ptr;
    auto it = cursors.find(shape);
    if (it == cursors.end())
        it = cursors.emplace(shape, XCreateFontCursor(display, shape)).first;
    return it->second;
}

} // namespace zvr::x11
