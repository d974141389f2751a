// The X11 back end's hold on the display: the connection, its visual, the atoms it speaks, the cursors
// made so far (the stock ones and the host's) and the descriptor that wakes a wait.
#pragma once

#include "platform/win32/user/x11/X11Display.h"

#include <X11/Xlib.h>

#include <map>
#include <string>

namespace zvr::x11 {

struct X11Display::Connection {
    explicit Connection(::Display* d);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void SetTitle(::Window window, const std::string& title);
    // Names the window's program as every client does, for window managers and desktop tools: its class,
    // the machine it runs on and its process id.
    void Identify(::Window window);
    // The display's cursor for a cursor handle: the stock ones by their shape, the host's drawn from their
    // pictures, any other (a host's cursor that could not be read) as the arrow.
    ::Cursor CursorFor(HCURSOR cursor);
    Atom Intern(const char* name) { return XInternAtom(display, name, False); }

    ::Display* display;
    int screen;
    ::Window root;
    Visual* visual;
    int depth;
    Colormap colormap;
    GC gc;
    int wake;                 // an eventfd
    ::Window selectionWindow; // owns our side of the clipboard, never shown
    Atom wmDeleteWindow;
    bool managed; // a window manager runs on the screen (it owns the screen's WM_Sn selection)
    std::map<unsigned int, ::Cursor> cursors; // by font shape
    std::map<HCURSOR, ::Cursor> hostCursors;  // by handle
};

} // namespace zvr::x11
