// The built-in window classes and what every standard control shares.
#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/user/TreeView.h"
#include "platform/win32/user/WindowSystem.h"

#include <strings.h>

namespace zvr::user {

namespace {

// Fills a zeroed WNDCLASS, so each field not set here stays null or 0. CS_GLOBALCLASS is added to
// every style, which lets any module in the process create windows of the class.
void Register(const char* name, WNDPROC proc, UINT style, HBRUSH background, int extra = 0,
              LPCSTR cursor = IDC_ARROW) {
    WNDCLASS wc{};
    wc.style = style | CS_GLOBALCLASS;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = extra;
    wc.hCursor = LoadCursor(nullptr, cursor);
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    RegisterClass(&wc);
}

} // namespace

void RegisterBuiltInClasses() {
    // Win32 takes a system colour index plus one, cast to HBRUSH, as a class background. The plus
    // one keeps colour 0 from looking like a null brush.
    HBRUSH window = (HBRUSH)(COLOR_WINDOW + 1);
    HBRUSH face = (HBRUSH)(COLOR_BTNFACE + 1);
    Register("Button", ButtonProc, CS_DBLCLKS | CS_PARENTDC, nullptr);
    Register("Edit", EditProc, CS_DBLCLKS | CS_PARENTDC, window, 0, IDC_IBEAM);
    Register("Static", StaticProc, CS_DBLCLKS | CS_PARENTDC, nullptr);
    Register("ListBox", ListBoxProc, CS_DBLCLKS | CS_PARENTDC, window);
    // Same procedure as "ListBox"; CS_SAVEBITS replaces CS_PARENTDC because this list pops up over
    // other windows.
    Register("ComboLBox", ListBoxProc, CS_DBLCLKS | CS_SAVEBITS, window);
    Register("ComboBox", ComboBoxProc, CS_DBLCLKS | CS_PARENTDC | CS_VREDRAW | CS_HREDRAW, window);
    Register("ScrollBar", ScrollBarProc, CS_DBLCLKS | CS_PARENTDC | CS_VREDRAW | CS_HREDRAW, nullptr);
    Register(PROGRESS_CLASS, ProgressProc, CS_VREDRAW | CS_HREDRAW, face);
    Register(WC_TABCONTROL, TabControlProc, CS_DBLCLKS | CS_VREDRAW | CS_HREDRAW, face);
    Register(WC_TREEVIEW, TreeViewProc, CS_DBLCLKS, window);
    Register(UPDOWN_CLASS, UpDownProc, CS_DBLCLKS | CS_VREDRAW | CS_HREDRAW, face);
    Register(TOOLTIPS_CLASS, ToolTipProc, CS_DBLCLKS | CS_SAVEBITS, (HBRUSH)(COLOR_INFOBK + 1));
    // The extra window bytes hold the values a dialog keeps at its DWL_ offsets.
    Register("#32770", DialogClassProc, CS_DBLCLKS | CS_SAVEBITS, face, DLGWINDOWEXTRA);
}

// The send is synchronous, so the parent's handler runs before this returns and may destroy the
// control. Callers must check the window before they touch its state again. Without a parent the
// result is 0.
LRESULT NotifyParent(HWND control, UINT code) {
    HWND parent = GetParent(control);
    if (!parent)
        return 0;
    return SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code), (LPARAM)control);
}

// True means the message is answered and `result` holds the reply. False leaves it to the control,
// even where the state has already changed here.
bool HandleCommon(ControlState& state, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (msg) {
    case WM_SETFONT:
        state.font = (HFONT)wParam;
        if (LOWORD(lParam))
            InvalidateRect(hwnd, nullptr, TRUE);
        result = 0;
        return true;
    case WM_GETFONT: result = (LRESULT)state.font; return true;
    // Claims the background as erased; the control's painting must therefore fill its whole client
    // area.
    case WM_ERASEBKGND: result = 1; return true;
    case WM_SETFOCUS:
    // The focus flag is updated before returning false, so the control's own focus handling can
    // rely on it.
    case WM_KILLFOCUS: state.focus = msg == WM_SETFOCUS; [[fallthrough]];
    case WM_SETTEXT:
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return false;
    }
    return false;
}

// The caller must finish with EndPaint on the same `ps`. Text colour follows the enabled state,
// and a control without a font gets the default GUI font.
HDC BeginControlPaint(HWND hwnd, const ControlState& state, PAINTSTRUCT& ps) {
    HDC dc = BeginPaint(hwnd, &ps);
    SelectObject(dc, state.font ? (HGDIOBJ)state.font : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(IsWindowEnabled(hwnd) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    return dc;
}

int CompareNoCase(const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str());
}

} // namespace zvr::user
