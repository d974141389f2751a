// The seam between the window system and a display that shows it. Without a back end (the default, for
// tests and the command-line host) every window lives only in memory; with one, each top-level window is
// a window of the display, input comes from it, and the pump waits on it. The window system calls the back
// end at the few points below; nothing above the platform layer knows whether one runs.
#pragma once

#include "platform/win32/user/User.h"

#include <string>

namespace zvr::user {

class DisplayBackEnd {
public:
    virtual ~DisplayBackEnd() = default;

    // Something was drawn into `hwnd` (a window or a child) over `area`, in its window coordinates.
    virtual void Drawn(HWND hwnd, const RECT& area) = 0;
    // The pump has nothing queued: brings the display up to date with the windows (shown, moved, drawn,
    // captured, focused, the cursor) and feeds what the display sent through the input paths. True when
    // it fed anything.
    virtual bool Pump() = 0;
    // Waits until the display sends something, Wake is called, or `milliseconds` pass (0xFFFFFFFF: no limit).
    virtual void Wait(DWORD milliseconds) = 0;
    // Ends a Wait; safe from any thread and from a signal handler.
    virtual void Wake() = 0;

    // The clipboard: our own data was set (the display's clipboard now offers it), and before it is read
    // (what another program holds comes in as text).
    virtual void ClipboardChanged() = 0;
    virtual void ClipboardWanted() = 0;

    // True when a window manager frames the display's top-level windows: the window system then draws no
    // border or caption of its own around them.
    virtual bool DrawsFrames() const { return false; }
};

// The back end in use, or null when the windows live only in memory. The caller keeps it alive while set.
void SetDisplayBackEnd(DisplayBackEnd* backEnd);
DisplayBackEnd* Display();

// Draws top-level window `hwnd` with its children into `dest` at (0, 0), limited to `area` (window
// coordinates): what the display shows of it.
void ComposeWindow(HWND hwnd, HDC dest, const RECT& area);

// Puts text that another program offers in the clipboard, as if a window had set it; the clipboard's
// owner is then no window. Called by the back end from ClipboardWanted.
void PutForeignClipboardText(const std::string& text);

} // namespace zvr::user
