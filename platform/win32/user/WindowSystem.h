// Inside of the window system: the records behind HWND, the class table and the per-thread queue. Only the
// window system's own sources include this.
#pragma once

#include "platform/win32/gdi/Rect.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/user/MenuBar.h"
#include "platform/win32/user/User.h"
#include "platform/win32/user/UserHooks.h"

#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

namespace zvr::user {

// The layout of the dialogs the window system makes itself (message boxes, colour and file dialogs), in
// dialog units.
constexpr int kDialogMargin = 7;
constexpr int kDialogButtonWidth = 50;
constexpr int kDialogButtonHeight = 14;
constexpr int kDialogButtonGap = 4;

// The model behind a standard control, owned by its window.
struct ControlState {
    virtual ~ControlState() = default;
    HFONT font = nullptr; // as WM_SETFONT gave it; null for the default GUI font
    bool focus = false;   // the control has the keyboard focus
};

struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int classExtra = 0;
    int windowExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    ATOM atom = 0;
    bool builtIn = false;
};

struct ScrollBarState {
    int min = 0;
    int max = 0;
    UINT page = 0;
    int pos = 0;
    bool disabled = false;
};

struct Queue {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<MSG> posted;
    bool quit = false;
    int quitCode = 0;
    std::thread::id thread = std::this_thread::get_id();
};

struct Window {
    HWND hwnd = nullptr;
    WindowClass* cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    LONG_PTR id = 0;
    HINSTANCE instance = nullptr;
    LONG_PTR userData = 0;
    std::string text;
    HWND parent = nullptr;
    HWND owner = nullptr;
    std::vector<HWND> children; // top of the z-order first
    RECT rect{};                // in the parent's client coordinates; on the screen for top-level windows
    RECT client{};              // relative to the window's top-left corner
    std::vector<BYTE> extra;
    std::vector<RECT> update; // client coordinates
    bool erase = false;
    bool frame = false;
    ScrollBarState scroll[2];
    bool scrollShown[2] = {false, false};
    std::unique_ptr<ControlState> control;
    std::map<std::string, HANDLE> props;
    HMENU menu = nullptr;     // a top-level window's menu bar
    HWND lastFocus = nullptr; // a top-level window's: the last of its windows that had the focus
    bool destroying = false;
    bool redrawOff = false;
    std::shared_ptr<Queue> queue;
};

// The record behind a handle, or null for a window that does not (or no longer) exist.
Window* Find(HWND hwnd);
std::shared_ptr<Queue> ThisQueue();
// The queue of a window's thread, safe to ask from any thread; null for no window.
std::shared_ptr<Queue> QueueOf(HWND hwnd);

// Every window in creation order, for sweeps (painting, resets).
std::vector<HWND> AllWindows();

// Rectangles
RECT ScreenRect(const Window& w);    // window rectangle on the screen
POINT ClientOrigin(const Window& w); // client (0, 0) on the screen
RECT ClientRectOf(const Window& w);  // (0, 0, width, height)

template <class T> T* Control(HWND hwnd) {
    Window* w = Find(hwnd);
    return w ? dynamic_cast<T*>(w->control.get()) : nullptr;
}

// What every standard control's procedure does first: makes its state on WM_NCCREATE (from the
// CREATESTRUCT when the state takes one), answers the font messages, paints with `Paint` (which covers the
// whole client area, so there is nothing to erase), and asks for a repaint when the text, the enabled state
// or the focus changes (then the control goes on with the message). Returns the state when the control's
// own code is to handle the message, null when `result` holds the answer already.
bool HandleCommon(ControlState& state, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
template <class State, void (*Paint)(HWND, State&)>
State* ControlFor(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (msg == WM_NCCREATE) {
        if constexpr (std::is_constructible_v<State, const CREATESTRUCT&>)
            Find(hwnd)->control = std::make_unique<State>(*(const CREATESTRUCT*)lParam);
        else
            Find(hwnd)->control = std::make_unique<State>();
        result = DefWindowProc(hwnd, msg, wParam, lParam);
        return nullptr;
    }
    auto* state = Control<State>(hwnd);
    if (!state) {
        result = DefWindowProc(hwnd, msg, wParam, lParam);
        return nullptr;
    }
    if (msg == WM_PAINT) {
        Paint(hwnd, *state);
        result = 0;
        return nullptr;
    }
    return HandleCommon(*state, hwnd, msg, wParam, lParam, result) ? nullptr : state;
}

// Notifications from controls to their parents.
LRESULT NotifyParent(HWND control, UINT code);

// A paint DC with the control's font, transparent text and the text colour for its enabled state.
HDC BeginControlPaint(HWND hwnd, const ControlState& state, PAINTSTRUCT& ps);
int CompareNoCase(const std::string& a, const std::string& b);

// The strings of a list box or combo box, with their data words and selection marks.
struct ItemList {
    struct Item {
        std::string text;
        LPARAM data = 0;
        bool selected = false;
    };
    std::vector<Item> items;
    bool sorted = false;
    int current = LB_ERR; // the selected item (the caret of a multiple-selection list box); moves with it

    int Add(const std::string& text);               // index, sorted when the style asks for it
    int Insert(int index, const std::string& text); // -1 appends; LB_ERR for a bad index
    int Delete(int index);                          // the count left, or LB_ERR; LB_ERR is current then
    // The first item after start (wrapping; -1 searches all) that equals text or, unless exact, starts
    // with it; case-insensitive. LB_ERR when none.
    int Find(int start, const std::string& text, bool exact) const;
    bool Valid(WPARAM index) const { return index < items.size(); }
    int Count() const { return (int)items.size(); }

    // Item messages that both boxes answer alike (LB_ERR and CB_ERR are one value). No length comes with
    // the text: the caller sized the buffer by the text's length.
    LRESULT GetText(WPARAM index, LPARAM buffer) const;
    LRESULT GetTextLength(WPARAM index) const;
    LRESULT SetData(WPARAM index, LPARAM data);
    LRESULT GetData(WPARAM index) const;
};

// The first row a control that scrolls whole rows (a list box, a tree) shows, with its frame's vertical bar:
// the bar follows the row shown, and the bar's requests move it.
struct RowScroll {
    int top = 0;
    // Keeps `top` within `rows` when `page` rows are shown, and tells the bar (unless `bar` is false) when
    // what it shows changed, so that painting does not ask the frame to be painted again and again.
    void Keep(HWND hwnd, int rows, int page, bool bar = true);
    // Makes `first` the first row shown, as Keep holds it, and has the window painted again when that moved.
    void MoveTo(HWND hwnd, int first, int rows, int page, bool bar = true);
    // The first row after the bar's request (WM_VSCROLL's wParam); Keep holds it within the rows.
    int After(WPARAM request, int rows, int page) const;
    // The first row after a turn of the wheel (WM_MOUSEWHEEL's wParam).
    int AfterWheel(WPARAM turn) const;

private:
    int m_toldRows = -1, m_toldPage = -1, m_toldTop = -1; // what the bar was last told
};

// Flags that SetWindowPos adds to the WINDOWPOS of WM_WINDOWPOSCHANGED when the client area kept its size or
// its place, so that the default handling sends WM_SIZE and WM_MOVE for the client area, not the frame: a
// frame change (a scroll bar coming or going) resizes the client area of a window that did not move.
constexpr UINT kNoClientSize = 0x0800;
constexpr UINT kNoClientMove = 0x1000;

// Private messages between a combo box and its dropped list.
constexpr UINT kComboListPicked = 0x1F01; // to the combo; wParam: the picked index
constexpr UINT kListSetCombo = 0x1F02;    // to the list; lParam: the combo box

// Built-in classes, registered on first use of the class table.
void RegisterBuiltInClasses();
LRESULT ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ListBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ComboBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ScrollBarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ProgressProc(HWND, UINT, WPARAM, LPARAM);
LRESULT TabControlProc(HWND, UINT, WPARAM, LPARAM);
LRESULT TreeViewProc(HWND, UINT, WPARAM, LPARAM);
LRESULT UpDownProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ToolTipProc(HWND, UINT, WPARAM, LPARAM);
LRESULT DialogClassProc(HWND, UINT, WPARAM, LPARAM);

// Pieces shared by the pump and the rest.
void UpdateKeyStateFrom(const MSG& msg);
// Posts a character made from a key ahead of the input still queued (keys and mouse read after that key),
// as a queue of input apart from the posted messages would deliver it.
void PostAheadOfInput(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
bool NextTimerMessage(HWND filter, MSG* msg, bool remove);
void KillTimersOf(HWND hwnd);
bool NextPaintMessage(HWND filter, MSG* msg);
void ForgetWindowInput(HWND hwnd);
void ForgetClipboardOwner(HWND hwnd);
void ResetWindows();
void ResetInput();
void ResetTimers();
void ResetClipboard();
void ResetQueue();
void ForgetStores(HWND hwnd);
bool RealClock();
UINT NextMenuAnswer(const MenuRecord& shown);
void ResetMenus();
void ResetCommonDialogs();

// Whether the display's window manager draws the frame (border and caption) of a top-level window of that
// style, so that the window system draws none of its own.
bool FramedByDisplay(DWORD style);
// The menu bar of a top-level window, below its caption: its height (0 without one), drawing it into the
// window's frame, the item under a screen point (-1 for none), and opening an item's menu (a press on it,
// or Alt with its mnemonic) until a command is chosen, which goes to the window as WM_COMMAND.
int MenuBarHeight(const Window& w);
void DrawWindowMenuBar(HWND hwnd, HDC windowDC);
int MenuBarItemAt(HWND hwnd, POINT screen);
int MenuBarMnemonic(HWND hwnd, char c);
void TrackMenuBar(HWND hwnd, int item);
// A small filled triangle pointing its way from `centre`, `size` pixels to either side of it: what scroll bar
// buttons and items that open a submenu show.
enum class Arrow { Up, Down, Left, Right };
void DrawArrow(HDC dc, POINT centre, int size, Arrow direction, COLORREF colour);

// Menus and message boxes as windows, when a display shows the windows: the command chosen (0 when the
// menu was dismissed) and the button pressed.
UINT RunMenuWindow(HMENU menu, UINT flags, POINT at, HWND owner);
int RunMessageBoxWindow(HWND owner, const std::string& text, const std::string& caption, UINT type);
// The colour and file dialogs as windows: the colour chosen or the path typed, nothing for Cancel.
std::optional<COLORREF> RunColorDialogWindow(HWND owner, COLORREF initial);
std::optional<std::string> RunFileDialogWindow(HWND owner, const std::string& title,
                                               const std::string& initial);
// A message box's buttons by its type, and the answer of its default button.
std::vector<int> MessageBoxButtons(UINT type);
int MessageBoxDefault(UINT type);

// The character a key types with the shift and control keys as given; 0 for none.
char CharForKey(int vk, bool shift, bool control);

// Text copied into a caller's buffer of maxCount characters, always terminated; returns the count copied.
int CopyText(const std::string& text, LPSTR buffer, int maxCount);

} // namespace zvr::user
