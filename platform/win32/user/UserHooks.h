// What tests and the host use to drive the headless window system: the clock, scripted input, answers for
// message boxes, menus and modal loops, and records of beeps and help requests.
#pragma once

#include "platform/win32/user/User.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zvr::user {

// Time. The virtual clock only moves when told to; the real clock follows the system's monotonic clock.
void UseRealClock(bool real);
DWORD Now();
void AdvanceClock(DWORD milliseconds);

// Input goes through the queue as a real user's would: mouse messages to the window under the point (or the
// capture), key messages to the focus.
void InjectMouse(UINT message, POINT screen, WPARAM extraKeys = 0);
void InjectKey(int virtualKey, bool down);
// A turn of the wheel goes to the focus (or, without one, to the window under the point).
void InjectWheel(POINT screen, short delta);

// A script of input that the pump plays, one step each time it finds its queue empty. A modal loop runs
// until its window ends; if the script runs out first, the pump answers as if WM_QUIT had come (with the
// virtual clock and nothing else to do it would otherwise wait for ever).
class InputScript {
public:
    InputScript& Click(HWND hwnd, POINT client = {-1, -1});
    // The window is looked up when the step runs: for windows that do not exist yet when the script is made.
    InputScript& Click(std::function<HWND()> window, POINT client = {-1, -1});
    InputScript& DoubleClick(HWND hwnd, POINT client = {-1, -1});
    InputScript& RightClick(HWND hwnd, POINT client = {-1, -1});
    InputScript& MouseMove(HWND hwnd, POINT client);
    // The left button pressed or released at a point, the mouse moved there first: a drag in steps.
    InputScript& Press(HWND hwnd, POINT client);
    InputScript& Release(HWND hwnd, POINT client);
    InputScript& Wheel(HWND hwnd, short delta);
    InputScript& Key(int virtualKey);
    InputScript& KeyDown(int virtualKey);
    InputScript& KeyUp(int virtualKey);
    InputScript& Type(const std::string& text);
    InputScript& Tick(DWORD milliseconds);
    InputScript& Call(std::function<void()> step);

    bool Empty() const { return m_steps.empty(); }
    bool RunNext();
    void Clear() { m_steps.clear(); }

private:
    // One step: the mouse messages at one point of the window, in order.
    InputScript& Mouse(std::function<HWND()> window, POINT client, std::vector<UINT> messages);

    std::deque<std::function<void()>> m_steps;
};

// The script the pump of this thread plays; an empty one by default.
InputScript& Script();

// Called when a modal loop (dialog, property sheet) has its window up and before it pumps; it may answer at
// once, for example with EndDialog.
void SetModalHook(std::function<void(HWND)> hook);
// Modal loops call this once their window is up.
void NotifyModalLoop(HWND dialog);

// Message boxes are answered by the hook; without one, by their default button. Every box is recorded.
struct MessageBoxRecord {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
    int answer;
};
void SetMessageBoxHook(std::function<int(const MessageBoxRecord&)> hook);
std::vector<MessageBoxRecord>& MessageBoxes();

// The colour and file dialogs are answered by their hooks: a colour or a path, nothing for Cancel. Without
// a hook they are cancelled (on a display a person answers). Every dialog is recorded with its answer.
struct ColorDialogRecord {
    HWND owner;
    COLORREF initial; // the colour the dialog opened on (black without CC_RGBINIT)
    DWORD flags;
    std::optional<COLORREF> answer;
};
void SetColorDialogHook(std::function<std::optional<COLORREF>(const ColorDialogRecord&)> hook);
std::vector<ColorDialogRecord>& ColorDialogs();

struct FileDialogRecord {
    HWND owner;
    bool save; // a save dialog, else an open dialog
    std::string title;
    std::vector<std::string> filter; // description and pattern, in turn
    std::string initialDir;
    std::string initialName;
    std::string defaultExt;
    DWORD flags;
    std::optional<std::string> answer; // the full path returned
};
void SetFileDialogHook(std::function<std::optional<std::string>(const FileDialogRecord&)> hook);
std::vector<FileDialogRecord>& FileDialogs();

// TrackPopupMenu answers with the next scripted command; 0 (dismissed) when none is left.
void ScriptMenuCommand(UINT command);
struct MenuRecord {
    HMENU menu;
    UINT flags;
    POINT screen;
    HWND owner;
};
std::vector<MenuRecord>& MenusShown();

struct HelpRecord {
    HWND hwnd;
    std::string file;
    UINT command;
    ULONG_PTR data;
};
std::vector<HelpRecord>& HelpRequests();
// Help is recorded; a host that shows help answers it through its hook.
void SetHelpHook(std::function<void(const HelpRecord&)> hook);
std::vector<UINT>& Beeps();

// Renders a window with its children (and its frame) and writes it as a PNG file; the visible windows of
// `over` (popups such as tooltips) are drawn over it where they stand on the screen.
bool SaveWindowPng(HWND hwnd, const std::string& path, const std::vector<HWND>& over = {});
// The same PNG's bytes, into `png`.
bool WindowPng(HWND hwnd, std::string& png, const std::vector<HWND>& over = {});

// Forgets every window, class registration of this process's own classes, record, hook and queued message:
// a clean slate between tests.
void ResetForTest();

} // namespace zvr::user
