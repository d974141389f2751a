// Command targets, message maps and CWnd: the framework's object over a window handle.
//
// A message map is a static table of entries per class, chained to the base class's table. Each entry
// holds the message (and for commands and notifications the code and id range) and a small function that
// casts the target to the class that declared the entry and calls its handler with the cracked arguments.
#pragma once

#include "platform/mfc/objects/CObject.h"
#include "platform/mfc/objects/CRect.h"
#include "platform/mfc/objects/CString.h"
#include "platform/win32/user/User.h"

#include <functional>

// Turns Win32 window messages into calls of C++ member functions and gives a window handle an
// object with methods. A class declares its table with DECLARE_MESSAGE_MAP and fills it between
// BEGIN_MESSAGE_MAP and END_MESSAGE_MAP; an entry unpacks an AfxCall and tells by its BOOL whether
// the message was taken. Window messages come in through AfxWndProc and CWnd, while commands,
// control notifications and item updates go through CCmdTarget::OnCmdMsg, told apart by code and
// id. A CWnd gets its window by creating one, under the hook of AfxHookWindowCreate, or by taking
// over an existing one, and keeps the earlier procedure in m_pfnSuper.
class CCmdUI;
class CDC;
class CMenu;
class CScrollBar;
class CWnd;
class CDataExchange;
class CFrameWnd;
struct CCreateContext;

#ifndef DYNAMIC_DOWNCAST
// A null object or one of another class gives null, so callers must test the result. pClass has to
// describe T itself, since the cast relies on that check alone; DYNAMIC_DOWNCAST keeps the two in
// step by deriving both from one class name.
template <class T> T* AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject) {
    return (pObject && pObject->IsKindOf(pClass)) ? static_cast<T*>(pObject) : nullptr;
}
#define DYNAMIC_DOWNCAST(class_name, object) AfxDynamicDownCast<class_name>(RUNTIME_CLASS(class_name), object)
#define STATIC_DOWNCAST(class_name, object) (static_cast<class_name*>(object))
#endif

// Messages a parent reflects back to the child control that sent them.
#define WM_REFLECT_BASE 0xBC00
// Command codes of OnCmdMsg
#define CN_COMMAND 0
// OnCmdMsg takes its code as an int and the table holds a UINT: -1 converted to UINT is
// 0xFFFFFFFF, so the two agree once they are compared as the same type.
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))

// Standard command ids
#define ID_EDIT_CLEAR 0xE120
#define ID_EDIT_COPY 0xE122
#define ID_EDIT_CUT 0xE123
#define ID_EDIT_PASTE 0xE125
#define ID_EDIT_SELECT_ALL 0xE12A
#define ID_EDIT_UNDO 0xE12B
#define ID_HELP 0xE146

// Modal loop flags
#define MLF_NOIDLEMSG 0x0001
// The MLF_ values are separate bits, to be combined with OR in the dwFlags of RunModalLoop.
#define MLF_NOKICKIDLE 0x0002
#define MLF_SHOWONIDLE 0x0004

// What a message map entry's function receives.
struct AfxCall {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // Written by entries whose handler returns a value. Entries with a void handler mostly leave
    // it alone, so the value set before the call is then the answer to the message.
    LRESULT result;
    // For WM_NOTIFY entries and their reflected forms this is instead the LRESULT* through which
    // the handler gives its answer; those entries do not touch result.
    void* extra; // CCmdUI* for command updates
};

class CCmdTarget;
using AfxHandler = BOOL (*)(CCmdTarget* target, AfxCall& call);

// One row of a table that ends with a row of zeros and a null pfn. The field order matters,
// because the macros fill the rows by position.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage; // 0xC000 for a registered message, read from *pnRegistered
    // Holds the full 32 bits, while the packed form given to OnCmdMsg keeps only the low 16 bits
    // of a notification code. NM_CLICK is -2: 0xFFFFFFFE here, but 0xFFFE in the low word of
    // MAKELONG, so both sides must be brought to one width before comparing.
    UINT nCode;    // notification or command code
    UINT nID;      // first control or command id
    // Equal to nID for an entry with a single id. The range includes both ends.
    UINT nLastID;  // last id of a range
    // A pointer and not a number, because a registered message gets its number at run time,
    // possibly after this table was built. It is null for the other entries.
    const UINT* pnRegistered;
    AfxHandler pfn;
};

// The base table is reached through a function, not a pointer to data. Each table is a static
// local built on the first call, so the chain does not depend on the order in which source files
// are initialised.
struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// The virtual GetMessageMap finds the table of the object's real class, where a search starts; the
// static GetThisMessageMap names the table of one given class, which the chain to the base needs.
// The macro leaves the access at protected, so members declared after it need their own access
// label.
#define DECLARE_MESSAGE_MAP()                                                                                \
protected:                                                                                                   \
    static const AFX_MSGMAP* GetThisMessageMap();                                                            \
    virtual const AFX_MSGMAP* GetMessageMap() const;

// Opens a function body and an array that END_MESSAGE_MAP closes, so the two must be used as a
// pair, with nothing but entry macros between them. The entries bring their own trailing commas.
// ThisClass is what they cast the target to, and it may go unused when the map is empty.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                               \
    const AFX_MSGMAP* theClass::GetMessageMap() const {                                                      \
        return GetThisMessageMap();                                                                          \
    }                                                                                                        \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                                        \
        using ThisClass [[maybe_unused]] = theClass;                                                         \
        using TheBaseClass = baseClass;                                                                      \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

// Adds the row of zeros that stops a walk through the table; without it the search would run past
// the array. TheBaseClass must itself declare a message map, as its GetThisMessageMap becomes the
// next link.
#define END_MESSAGE_MAP()                                                                                    \
    { 0, 0, 0, 0, nullptr, nullptr }                                                                         \
    }                                                                                                        \
    ;                                                                                                        \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]};            \
    return &messageMap;                                                                                      \
    }

// One entry; `body` uses `self` (the target as ThisClass) and `c` (the AfxCall).
#define ZVR_MSG_ENTRY(msg, code, first, last, reg, body)                                                     \
    {(UINT)(msg), (UINT)(code), (UINT)(first), (UINT)(last), reg, [](CCmdTarget* t, AfxCall& c) -> BOOL {    \
         [[maybe_unused]] ThisClass* self = static_cast<ThisClass*>(t);                                      \
         body                                                                                                \
     }},

// Returns TRUE after the handler, so the message counts as taken even if the handler did nothing;
// a handler that still wants the default behaviour has to ask for it, as with CWnd::Default. The
// body brings its own semicolon, and its commas must stand inside parentheses or the preprocessor
// splits it into more arguments.
#define ZVR_WM(msg, body) ZVR_MSG_ENTRY(msg, 0, 0, 0, nullptr, body return TRUE;)
// Takes the coordinates as signed words, which matters on monitors left of or above the primary
// one and during mouse capture: a low word of 0xFFF6 gives x = -10, not 65526.
#define ZVR_POINT(c) CPoint(GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam))

// The handler's return value decides whether the window comes to be: 0 lets creation go on, -1
// makes it fail.
#define ON_WM_CREATE() ZVR_WM(WM_CREATE, c.result = self->OnCreate((LPCREATESTRUCT)c.lParam);)
#define ON_WM_DESTROY() ZVR_WM(WM_DESTROY, self->OnDestroy();)
#define ON_WM_NCDESTROY() ZVR_WM(WM_NCDESTROY, self->OnNcDestroy();)
#define ON_WM_CLOSE() ZVR_WM(WM_CLOSE, self->OnClose();)
#define ON_WM_PAINT() ZVR_WM(WM_PAINT, self->OnPaint();)
#define ON_WM_NCPAINT() ZVR_WM(WM_NCPAINT, self->OnNcPaint();)
// The handler's BOOL goes back to the system: nonzero says the background is erased, zero leaves
// it marked for erasing. The CDC is a temporary wrapper, not to be kept after the handler returns.
#define ON_WM_ERASEBKGND()                                                                                   \
    ZVR_WM(WM_ERASEBKGND, c.result = self->OnEraseBkgnd(zvr::mfc::DCFromHandle((HDC)c.wParam));)
// The low word is the client width and the high word the height: an lParam of 0x01E00280 gives cx
// = 640 and cy = 480.
#define ON_WM_SIZE()                                                                                         \
    ZVR_WM(WM_SIZE, self->OnSize((UINT)c.wParam, (short)LOWORD(c.lParam), (short)HIWORD(c.lParam));)
// The signed casts keep positions left of or above the origin negative: 0xFFF8 becomes -8.
#define ON_WM_MOVE() ZVR_WM(WM_MOVE, self->OnMove((short)LOWORD(c.lParam), (short)HIWORD(c.lParam));)
#define ON_WM_TIMER() ZVR_WM(WM_TIMER, self->OnTimer((UINT_PTR)c.wParam);)
#define ON_WM_SHOWWINDOW() ZVR_WM(WM_SHOWWINDOW, self->OnShowWindow((BOOL)c.wParam, (UINT)c.lParam);)
#define ON_WM_ENABLE() ZVR_WM(WM_ENABLE, self->OnEnable((BOOL)c.wParam);)
#define ON_WM_SETFOCUS() ZVR_WM(WM_SETFOCUS, self->OnSetFocus(CWnd::FromHandle((HWND)c.wParam));)
#define ON_WM_KILLFOCUS() ZVR_WM(WM_KILLFOCUS, self->OnKillFocus(CWnd::FromHandle((HWND)c.wParam));)
#define ON_WM_CAPTURECHANGED()                                                                               \
    ZVR_WM(WM_CAPTURECHANGED, self->OnCaptureChanged(CWnd::FromHandle((HWND)c.lParam));)
#define ON_WM_GETDLGCODE() ZVR_WM(WM_GETDLGCODE, c.result = self->OnGetDlgCode();)
// The handler answers by changing the rectangles in place, and result is not set here. When wParam
// is FALSE the system passes a plain RECT, which lines up with rgrc[0]; the handler may then touch
// nothing beyond that first rectangle.
#define ON_WM_NCCALCSIZE()                                                                                   \
    ZVR_WM(WM_NCCALCSIZE, self->OnNcCalcSize((BOOL)c.wParam, (NCCALCSIZE_PARAMS*)c.lParam);)
#define ON_WM_NCHITTEST() ZVR_WM(WM_NCHITTEST, c.result = self->OnNcHitTest(ZVR_POINT(c));)
// The low word of lParam is the hit-test code and the high word the mouse message that caused the
// request. A nonzero result stops further cursor handling.
#define ON_WM_SETCURSOR()                                                                                    \
    ZVR_WM(WM_SETCURSOR, c.result = self->OnSetCursor(CWnd::FromHandle((HWND)c.wParam), LOWORD(c.lParam),    \
                                                      HIWORD(c.lParam));)
#define ON_WM_MOUSEACTIVATE()                                                                                \
    ZVR_WM(WM_MOUSEACTIVATE, c.result = self->OnMouseActivate(CWnd::FromHandle((HWND)c.wParam),              \
                                                              LOWORD(c.lParam), HIWORD(c.lParam));)
// The low word of wParam is the activation state and the high word tells whether the window is
// minimised. The other window's handle can be null.
#define ON_WM_ACTIVATE()                                                                                     \
    ZVR_WM(WM_ACTIVATE,                                                                                      \
           self->OnActivate(LOWORD(c.wParam), CWnd::FromHandle((HWND)c.lParam), HIWORD(c.wParam));)
// The point is in client coordinates and wParam holds the key and button flags.
#define ZVR_MOUSE(msg, fn) ZVR_WM(msg, self->fn((UINT)c.wParam, ZVR_POINT(c));)
#define ON_WM_MOUSEMOVE() ZVR_MOUSE(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() ZVR_MOUSE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() ZVR_MOUSE(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() ZVR_MOUSE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() ZVR_MOUSE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() ZVR_MOUSE(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() ZVR_MOUSE(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() ZVR_MOUSE(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() ZVR_MOUSE(WM_MBUTTONUP, OnMButtonUp)
// Expands just like ZVR_MOUSE, but the values mean something else: for non-client messages wParam
// is a hit-test code and the point is in screen coordinates, so it needs ScreenToClient before it
// is compared with client positions.
#define ZVR_NCMOUSE(msg, fn) ZVR_WM(msg, self->fn((UINT)c.wParam, ZVR_POINT(c));)
#define ON_WM_NCMOUSEMOVE() ZVR_NCMOUSE(WM_NCMOUSEMOVE, OnNcMouseMove)
#define ON_WM_NCLBUTTONDOWN() ZVR_NCMOUSE(WM_NCLBUTTONDOWN, OnNcLButtonDown)
#define ON_WM_NCLBUTTONUP() ZVR_NCMOUSE(WM_NCLBUTTONUP, OnNcLButtonUp)
#define ON_WM_NCLBUTTONDBLCLK() ZVR_NCMOUSE(WM_NCLBUTTONDBLCLK, OnNcLButtonDblClk)
// The high word of wParam is a signed distance: 0xFF88 is -120, one notch towards the user.
// Without the cast to short it would read as 65416. The point is in screen coordinates, unlike
// that of the other client mouse messages.
#define ON_WM_MOUSEWHEEL()                                                                                   \
    ZVR_WM(WM_MOUSEWHEEL,                                                                                    \
           c.result = self->OnMouseWheel(LOWORD(c.wParam), (short)HIWORD(c.wParam), ZVR_POINT(c));)
// Splits lParam into the repeat count and the flag word. For 0x011D0001 the count is 1 and the
// flags are 0x011D: scan code 0x1D with the extended-key bit 0x0100.
#define ZVR_KEY(msg, fn) ZVR_WM(msg, self->fn((UINT)c.wParam, LOWORD(c.lParam), HIWORD(c.lParam));)
#define ON_WM_KEYDOWN() ZVR_KEY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() ZVR_KEY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() ZVR_KEY(WM_CHAR, OnChar)
#define ON_WM_SYSKEYDOWN() ZVR_KEY(WM_SYSKEYDOWN, OnSysKeyDown)
// lParam is null when the message comes from the window's own scroll bar and not from a control.
// The reinterpret_cast compiles even where CScrollBar is only declared. The position arrives in 16
// bits, so a handler for a larger range has to read it through GetScrollInfo.
#define ZVR_SCROLL(msg, fn)                                                                                  \
    ZVR_WM(msg, self->fn(LOWORD(c.wParam), (short)HIWORD(c.wParam),                                          \
                         reinterpret_cast<CScrollBar*>(CWnd::FromHandle((HWND)c.lParam)));)
#define ON_WM_HSCROLL() ZVR_SCROLL(WM_HSCROLL, OnHScroll)
#define ON_WM_VSCROLL() ZVR_SCROLL(WM_VSCROLL, OnVScroll)
// The point is in screen coordinates. When the menu is asked for from the keyboard lParam is -1,
// which arrives as the point (-1, -1), so the handler must choose a place itself.
#define ON_WM_CONTEXTMENU()                                                                                  \
    ZVR_WM(WM_CONTEXTMENU, self->OnContextMenu(CWnd::FromHandle((HWND)c.wParam), ZVR_POINT(c));)
// The parent draws an owner-drawn control; unhandled, the request goes back to the control (DrawItem).
#define ON_WM_DRAWITEM()                                                                                     \
    ZVR_WM(WM_DRAWITEM, self->OnDrawItem((int)c.wParam, (LPDRAWITEMSTRUCT)c.lParam); c.result = TRUE;)
#define ON_WM_HELPINFO() ZVR_WM(WM_HELP, c.result = self->OnHelpInfo((HELPINFO*)c.lParam);)
#define ON_WM_WINDOWPOSCHANGED() ZVR_WM(WM_WINDOWPOSCHANGED, self->OnWindowPosChanged((WINDOWPOS*)c.lParam);)
#define ON_WM_WINDOWPOSCHANGING()                                                                            \
    ZVR_WM(WM_WINDOWPOSCHANGING, self->OnWindowPosChanging((WINDOWPOS*)c.lParam);)
#define ON_WM_GETMINMAXINFO() ZVR_WM(WM_GETMINMAXINFO, self->OnGetMinMaxInfo((MINMAXINFO*)c.lParam);)
#define ON_WM_CANCELMODE() ZVR_WM(WM_CANCELMODE, self->OnCancelMode();)
// Passes only the event from the low word of wParam. lParam stays raw because its meaning depends
// on the event: a child's handle for creation and destruction, a cursor position for button
// presses.
#define ON_WM_PARENTNOTIFY() ZVR_WM(WM_PARENTNOTIFY, self->OnParentNotify(LOWORD(c.wParam), c.lParam);)
#define ON_WM_INITMENUPOPUP()                                                                                \
    ZVR_WM(WM_INITMENUPOPUP,                                                                                 \
           self->OnInitMenuPopup(CMenu::FromHandle((HMENU)c.wParam), LOWORD(c.lParam), HIWORD(c.lParam));)

// For messages without a macro of their own: the handler gets wParam and lParam uncracked, and its
// return value becomes the message result.
#define ON_MESSAGE(message, fn) ZVR_WM(message, c.result = self->fn(c.wParam, c.lParam);)
// 0xC000 marks the row as registered; the true number is read through the stored address of var.
// So var must be a UINT that lives as long as the table and is filled by RegisterWindowMessage
// before the message can match.
#define ON_REGISTERED_MESSAGE(var, fn)                                                                       \
    ZVR_MSG_ENTRY(0xC000, 0, 0, 0, &var, c.result = self->fn(c.wParam, c.lParam); return TRUE;)

// Commands and control notifications
#define ON_COMMAND(id, fn) ZVR_MSG_ENTRY(WM_COMMAND, CN_COMMAND, id, id, nullptr, self->fn(); return TRUE;)
// The handler's own BOOL is passed on: FALSE reports the command as not taken, so another handler
// may still get it, whereas ON_COMMAND reports TRUE whatever its handler does.
#define ON_COMMAND_EX(id, fn) ZVR_MSG_ENTRY(WM_COMMAND, CN_COMMAND, id, id, nullptr, return self->fn(id);)
// The handler gets the whole of c.wParam as the id, so whoever fills the AfxCall must put the bare
// id there. A raw WM_COMMAND wParam also carries the notification code in its high word.
#define ON_COMMAND_RANGE(first, last, fn)                                                                    \
    ZVR_MSG_ENTRY(WM_COMMAND, CN_COMMAND, first, last, nullptr, self->fn((UINT)c.wParam); return TRUE;)
// Shares WM_COMMAND with real commands and is told apart only by its code, so one id can have both
// a command and an update handler. It returns TRUE regardless; a handler that wants routing to go
// on says so through CCmdUI::ContinueRouting.
#define ON_UPDATE_COMMAND_UI(id, fn)                                                                         \
    ZVR_MSG_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, id, nullptr, self->fn((CCmdUI*)c.extra); return TRUE;)
#define ON_CONTROL(code, id, fn) ZVR_MSG_ENTRY(WM_COMMAND, code, id, id, nullptr, self->fn(); return TRUE;)
#define ON_CONTROL_RANGE(code, first, last, fn)                                                              \
    ZVR_MSG_ENTRY(WM_COMMAND, code, first, last, nullptr, self->fn((UINT)c.wParam); return TRUE;)
// BN_CLICKED is 0, the same as CN_COMMAND, so this builds the same row as ON_COMMAND. A button and
// a menu item with one id therefore reach the same handler.
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_UPDATE(id, fn) ON_CONTROL(EN_UPDATE, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_SELENDOK(id, fn) ON_CONTROL(CBN_SELENDOK, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_CBN_DROPDOWN(id, fn) ON_CONTROL(CBN_DROPDOWN, id, fn)
#define ON_CBN_CLOSEUP(id, fn) ON_CONTROL(CBN_CLOSEUP, id, fn)
#define ON_CBN_KILLFOCUS(id, fn) ON_CONTROL(CBN_KILLFOCUS, id, fn)
// LBN_SELCHANGE and CBN_SELCHANGE are both 1, so only the control id tells a list box entry from a
// combo box entry.
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
#define ON_NOTIFY(code, id, fn)                                                                              \
    ZVR_MSG_ENTRY(WM_NOTIFY, code, id, id, nullptr, self->fn((NMHDR*)c.lParam, (LRESULT*)c.extra);           \
                  return TRUE;)
#define ON_NOTIFY_RANGE(code, first, last, fn)                                                               \
    ZVR_MSG_ENTRY(WM_NOTIFY, code, first, last, nullptr,                                                     \
                  self->fn((UINT)c.wParam, (NMHDR*)c.lParam, (LRESULT*)c.extra);                             \
                  return TRUE;)
// TRUE from the handler ends the search and FALSE lets it go on. The answer for the control is
// separate: the handler writes it through the LRESULT pointer.
#define ON_NOTIFY_EX(code, id, fn)                                                                           \
    ZVR_MSG_ENTRY(WM_NOTIFY, code, id, id, nullptr,                                                          \
                  return self->fn((UINT)c.wParam, (NMHDR*)c.lParam, (LRESULT*)c.extra);)

// Reflected to the control that sent them: the parent sees them no more, except for the _EX forms whose
// handler returns FALSE.
#define ON_NOTIFY_REFLECT(code, fn)                                                                          \
    ZVR_MSG_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0, nullptr,                                          \
                  self->fn((NMHDR*)c.lParam, (LRESULT*)c.extra);                                             \
                  return TRUE;)
#define ON_NOTIFY_REFLECT_EX(code, fn)                                                                       \
    ZVR_MSG_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0, nullptr,                                          \
                  return self->fn((NMHDR*)c.lParam, (LRESULT*)c.extra);)
// The offset keeps reflected traffic apart from what the control receives from its own children:
// WM_COMMAND 0x0111 becomes 0xBD11, and WM_NOTIFY 0x004E becomes 0xBC4E. The id is 0 because the
// control is itself the sender.
#define ON_CONTROL_REFLECT(code, fn)                                                                         \
    ZVR_MSG_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, nullptr, self->fn(); return TRUE;)
#define ON_CONTROL_REFLECT_EX(code, fn)                                                                      \
    ZVR_MSG_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, nullptr, return self->fn();)

namespace zvr::mfc {
// The CDC for a paint or erase DC handed with a message (a temporary object of the DC layer).
CDC* DCFromHandle(HDC hdc);
// The window of this thread whose control notifications are ignored while it exchanges its dialog data
// (null: none), and setting it, for senders that must reach it all the same.
HWND NotifyLockoutWindow();
// A sender that must get through should read the current window first, set null, send, and then
// put the old value back, so that an exchange under way stays shielded.
void SetNotifyLockoutWindow(HWND hWnd);
} // namespace zvr::mfc

// ---------------------------------------------------------------------------------------------------------

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;
    // Routes a command (nCode CN_COMMAND, a control notification code, CN_UPDATE_COMMAND_UI, or
    // MAKELONG(notification code, WM_NOTIFY)) through the message map; TRUE when a handler took it.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo);

    DECLARE_MESSAGE_MAP()
};

// Enabling, checking and naming one user-interface item for a command.
class CCmdUI {
public:
    UINT m_nID = 0;
    UINT m_nIndex = 0;
    CMenu* m_pMenu = nullptr;
    CWnd* m_pOther = nullptr;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;

    virtual ~CCmdUI() = default;
    // Virtual like the three setters after it, so an update handler that gets a CCmdUI* works
    // unchanged on whatever kind of item a derived class stands for.
    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCTSTR lpszText);
    // Only sets the flag and does not route anything itself. The router has to look at it after
    // the handler has returned.
    void ContinueRouting() { m_bContinueRouting = TRUE; }
    // Asks the target's handler; with no handler the item is disabled when bDisableIfNoHndler.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};

// The object and the window have separate lifetimes: an object may exist before its window is made
// and after it is destroyed, with m_hWnd null in between. Methods that act on the window need an
// attached handle.
class CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)
public:
    CWnd() = default;
    ~CWnd() override;

    HWND m_hWnd = nullptr;
    operator HWND() const { return m_hWnd; }
    // Gives null when the object has no window yet, but the object itself must exist.
    HWND GetSafeHwnd() const { return m_hWnd; }

    // Handles and objects
    static CWnd* FromHandle(HWND hWnd);
    // Finds only an object that was lastingly bound to the handle and gives null otherwise, where
    // FromHandle makes a temporary wrapper. Use it when the real derived object is needed.
    static CWnd* FromHandlePermanent(HWND hWnd);
    // Ends the life of the temporary wrappers handed out by FromHandle, so a pointer from there
    // must not be stored across messages; keep the HWND instead.
    static void DeleteTempMap();
    BOOL Attach(HWND hWndNew);
    // Breaks the link and hands back the handle without destroying the window, so the caller is
    // responsible for it from then on.
    HWND Detach();
    // Goes further than Attach: it also puts the framework's window procedure in place of the
    // window's own, which is kept in m_pfnSuper for default handling. UnsubclassWindow undoes
    // both.
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow();

    // Creation
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr);
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                  int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = nullptr);
    // Takes the edges of a rectangle instead of a size: left 10 and right 110 make a width of 100.
    // For a child window the id travels in the slot that holds the menu handle of a top-level
    // window.
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                  const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
    virtual BOOL DestroyWindow();
    // Runs before the window exists, so an override can still change the class, style or size in
    // cs. FALSE gives up the creation.
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);

    // Styles, ids and text
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int nID);
    void SetWindowText(LPCTSTR lpszString);
    int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const;
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const;

    // The tree
    CWnd* GetParent() const;
    CWnd* GetOwner() const;
    void SetOwner(CWnd* pOwnerWnd);
    CWnd* GetTopLevelParent() const;
    // The nearest ancestor that is a frame window; null when there is none.
    CFrameWnd* GetParentFrame() const;
    CWnd* GetDlgItem(int nID) const;
    CWnd* GetWindow(UINT nCmd) const;
    CWnd* GetNextWindow(UINT nFlag = GW_HWNDNEXT) const;
    CWnd* GetTopWindow() const;
    CWnd* GetDescendantWindow(int nID, BOOL bOnlyPerm = FALSE) const;
    BOOL IsChild(const CWnd* pWnd) const;
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE);

    // Geometry
    void GetWindowRect(LPRECT lpRect) const;
    void GetClientRect(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    void MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const;
    void MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void CenterWindow(CWnd* pAlternateOwner = nullptr);
    virtual void CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType = 0);

    // State
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL IsZoomed() const;
    BOOL IsIconic() const;
    void BringWindowToTop();
    CWnd* SetActiveWindow();
    // Turning redraw on again does not repaint what changed in the meantime, so follow it with
    // Invalidate.
    void SetRedraw(BOOL bRedraw = TRUE);

    // Painting
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void ValidateRect(LPCRECT lpRect);
    void UpdateWindow();
    BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, HRGN hrgnUpdate = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    BOOL GetUpdateRect(LPRECT lpRect, BOOL bErase = FALSE);
    void ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect = nullptr, LPCRECT lpClipRect = nullptr);
    CDC* GetDC();
    CDC* GetWindowDC();
    // Every DC from GetDC or GetWindowDC has to come back here, on the same window.
    int ReleaseDC(CDC* pDC);

    // Scroll bars
    int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE);
    int GetScrollPos(int nBar) const;
    void SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    void GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const;
    BOOL SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
    BOOL GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL);
    // The largest position the thumb can reach, which is below the range's maximum when there is a
    // page size: for a range of 0 to 99 and a page of 10 it is 90.
    int GetScrollLimit(int nBar);
    void ShowScrollBar(UINT nBar, BOOL bShow = TRUE);
    BOOL EnableScrollBar(int nSBFlags, UINT nArrowFlags = ESB_ENABLE_BOTH);
    virtual CScrollBar* GetScrollBarCtrl(int nBar) const;

    // Input
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetCapture();
    static CWnd* GetCapture();
    // With a null lpfnTimer the ticks arrive as WM_TIMER and so at OnTimer; otherwise the callback
    // gets them.
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer);
    BOOL KillTimer(UINT_PTR nIDEvent);

    // Messages
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    // Sends on the message being handled with the arguments it came with, so changes a handler
    // made to its own parameters have no effect. It makes sense only while a message is being
    // handled.
    LRESULT Default();
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // TRUE means a handler took the message and *pResult holds the answer; on FALSE the message
    // still needs default processing.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // For a parent that knows only the child's handle: the reflection can reach the child only if
    // a CWnd object is bound to that handle.
    static BOOL ReflectLastMsg(HWND hWndChild, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

    // Dialog items and data exchange
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    // One override serves both directions, with pDX telling whether values go to the controls or
    // come from them. Call UpdateData to start an exchange, not this.
    virtual void DoDataExchange(CDataExchange* pDX);
    void CheckDlgButton(int nIDButton, UINT nCheck);
    void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
    int GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton);
    UINT IsDlgButtonChecked(int nIDButton) const;
    void SetDlgItemText(int nID, LPCTSTR lpszString);
    int GetDlgItemText(int nID, CString& rString) const;
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
    // A result of 0 can be a real zero or a failed conversion; only lpTrans tells them apart.
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const;
    LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    // Modal loops
    int RunModalLoop(DWORD dwFlags = 0);
    // A whole modal session: the owner disabled, the window made by `create` (given the owner), the loop
    // run, the window hidden and destroyed, the owner enabled again; the modal result, -1 on failure.
    int DoModalWindow(HWND owner, const std::function<BOOL(HWND)>& create);
    // The top-level window that owns a modal window of this parent: the parent's, else the main window's,
    // else the active one.
    static HWND ModalOwnerOf(CWnd* pParentWnd);
    virtual BOOL ContinueModal();
    // Keeps nResult as the modal result and lets the loop run out, so code after the call in the
    // same handler still executes.
    virtual void EndModalLoop(int nResult);

    // Help, message boxes, fonts
    virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT);
    int MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption = nullptr, UINT nType = MB_OK);
    void SetFont(HFONT hFont, BOOL bRedraw = TRUE);
    HFONT GetFontHandle() const;

protected:
    // The last call for a window, made after its handle is gone. An object created with new may
    // delete itself here, so nothing may touch its members afterwards.
    virtual void PostNcDestroy();
    virtual void PreSubclassWindow();

    // Default handlers: each passes the message on to the window's original procedure.
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // The handlers are not virtual. An entry calls the method as seen from the class whose map
    // holds it, so a derived class that redefines one is reached only if its own map has the
    // matching ON_WM_ entry too.
    void OnDestroy();
    void OnNcDestroy();
    void OnClose();
    void OnPaint();
    void OnNcPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSize(UINT nType, int cx, int cy);
    void OnMove(int x, int y);
    void OnTimer(UINT_PTR nIDEvent);
    void OnShowWindow(BOOL bShow, UINT nStatus);
    void OnEnable(BOOL bEnable);
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    void OnCaptureChanged(CWnd* pWnd);
    UINT OnGetDlgCode();
    void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    LRESULT OnNcHitTest(CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnRButtonDblClk(UINT nFlags, CPoint point);
    void OnMButtonDown(UINT nFlags, CPoint point);
    void OnMButtonUp(UINT nFlags, CPoint point);
    void OnNcMouseMove(UINT nHitTest, CPoint point);
    void OnNcLButtonDown(UINT nHitTest, CPoint point);
    void OnNcLButtonUp(UINT nHitTest, CPoint point);
    void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnContextMenu(CWnd* pWnd, CPoint pos);
    BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    void OnCancelMode();
    void OnParentNotify(UINT message, LPARAM lParam);
    void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    // Hands the drawing to the control's own object (CButton::DrawItem and the like), else to the default.
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);

    WNDPROC m_pfnSuper = nullptr; // the procedure the window had before this object took it over
    // Holds the WF_ bits; change them singly with OR and AND so that the other bits survive.
    int m_nFlags = 0;
    int m_nModalResult = 0;

    DECLARE_MESSAGE_MAP()

private:
    friend LRESULT AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    friend void ZvrAttachOnCreate(HWND, CREATESTRUCT*);
};

// Window flags in CWnd::m_nFlags
#define WF_CONTINUEMODAL 0x0080
#define WF_MODALLOOP 0x0100

// The shared procedure for the framework's windows: it gets from the bare handle to the CWnd
// object and so to the virtual WindowProc. It is a friend of CWnd and can therefore use its
// protected members.
LRESULT AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
// The next window this thread creates is attached to pWnd and subclassed before its first message.
void AfxHookWindowCreate(CWnd* pWnd);
// Ends the hook; FALSE when no window was attached.
BOOL AfxUnhookWindowCreate();
// Registers the class unless a class of that name exists; TRUE when the class is there afterwards.
BOOL AfxRegisterClass(WNDCLASS* lpWndClass);
// The framework's plain child-window class, used when Create is given no class name.
LPCTSTR AfxDefaultWindowClass();
// The pump's pre-translation: each window from the message's window up to its top-level window may take
// the message.
BOOL AfxPreTranslateMessage(MSG* pMsg);
// One message through the framework's pump: FALSE when WM_QUIT came.
BOOL AfxPumpMessage();
