// X11Display: the display back end on an X server. Each visible top-level window of the window system is
// a window of the display; what is drawn into it is composed in-process and put on the screen by area.
// Input read from the display enters through the window system's input paths, the capture is a pointer
// grab, and the clipboard is the display's CLIPBOARD selection.
#pragma once

#include "platform/win32/user/DisplayBackEnd.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

union _XEvent;

namespace zvr::x11 {

class X11Display : public zvr::user::DisplayBackEnd {
public:
    // Opens the display named `name` (null: $DISPLAY) and installs the back end; null with the reason in
    // `error` when there is no display. A lost connection later ends the program with a message that
    // starts with `program`.
    static std::unique_ptr<X11Display> Open(const char* name, const std::string& program, std::string& error);
    ~X11Display() override;
    X11Display(const X11Display&) = delete;
    X11Display& operator=(const X11Display&) = delete;

    // Every input event read and every clipboard exchange is told to `log`, one line each.
    void SetLog(std::function<void(const std::string&)> log) { m_log = std::move(log); }
    // The times in milliseconds from reading an input event from the display to presenting the picture
    // it changed, by the event's kind: "key", "press", "release", "wheel" or "motion".
    const std::map<std::string, std::vector<double>>& Latencies() const { return m_latencies; }

    void Drawn(HWND hwnd, const RECT& area) override;
    bool Pump() override;
    void Wait(DWORD milliseconds) override;
    void Wake() override;
    void ClipboardChanged() override;
    void ClipboardWanted() override;
    bool DrawsFrames() const override;

    struct Connection;
    struct Shown;

private:
    explicit X11Display(std::unique_ptr<Connection> connection);

    void SyncWindows();
    void Present();
    void SyncGrab();
    void SyncFocus();
    void SyncCursor();
    bool ReadEvents(int& read);
    bool Handle(::_XEvent& event);
    bool HandleButton(Shown& shown, const ::_XEvent& event);
    bool HandleKey(const ::_XEvent& event);
    // Releases the modifiers believed held that the event's modifier state says are up.
    void ReleaseModifiersNotHeld(unsigned state);
    void HandleConfigure(Shown& shown);
    bool HandleDestroyed(Shown& shown);
    void ServeSelection(const ::_XEvent& event);
    Shown* Find(unsigned long window);
    void Log(const std::string& line);
    // An event of that kind was read: the next picture presented is timed from now.
    void InputRead(const char* kind);

    std::unique_ptr<Connection> m_x;
    std::map<HWND, std::unique_ptr<Shown>> m_shown;
    std::function<void(const std::string&)> m_log;
    HWND m_focus = nullptr;
    unsigned long m_grab = 0;
    HCURSOR m_cursor = nullptr;
    unsigned long m_lastTime = 0;
    // Double clicks: the last press.
    unsigned m_lastButton = 0;
    unsigned long m_lastPressTime = 0;
    POINT m_lastPress{0, 0};
    bool m_lastWasDouble = false;
    // Latency of input: the kind of the last event read before the next picture presented, and when.
    const char* m_inputKind = nullptr;
    std::chrono::steady_clock::time_point m_inputRead;
    std::map<std::string, std::vector<double>> m_latencies;
    // The display's clipboard: whether we own it, and when another program's text was last fetched.
    bool m_ownClipboard = false;
    std::chrono::steady_clock::time_point m_fetched;
    unsigned long m_fetchedFrom = 0;
};

// The virtual key of an X key symbol (without shift), 0 when it has none.
int VirtualKeyOf(unsigned long keysym);

} // namespace zvr::x11
