// The "Edit" control: text with a selection, margins, a length limit, the ES_ styles and EN_ notifications.
// Every message that hands a buffer with a length is held to that length.
#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/kernel/Kernel.h"
#include "platform/win32/user/WindowSystem.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace zvr::user {
namespace {

constexpr size_t kNoLimit = 0x7FFFFFFE;

struct EditState : ControlState {
    explicit EditState(const CREATESTRUCT& cs)
        : text(cs.lpszName && !IS_INTRESOURCE(cs.lpszName) ? cs.lpszName : ""),
          passwordChar((cs.style & ES_PASSWORD) ? '*' : 0) {}

    std::string text;
    size_t selStart = 0;
    size_t selEnd = 0; // the caret
    size_t limit = 30000;
    int leftMargin = 1;
    int rightMargin = 1;
    bool modified = false;
    char passwordChar;
    std::string undo;
    bool canUndo = false;
};

DWORD EditStyle(HWND hwnd) {
    return (DWORD)GetWindowLong(hwnd, GWL_STYLE);
}

size_t Lo(const EditState& s) {
    return std::min(s.selStart, s.selEnd);
}
size_t Hi(const EditState& s) {
    return std::max(s.selStart, s.selEnd);
}

void Changed(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, TRUE);
    NotifyParent(hwnd, EN_UPDATE);
    if (IsWindow(hwnd))
        NotifyParent(hwnd, EN_CHANGE);
}

std::string Filtered(HWND hwnd, std::string in) {
    DWORD style = EditStyle(hwnd);
    for (char& c : in) {
        if (style & ES_UPPERCASE)
            c = (char)std::toupper((unsigned char)c);
        else if (style & ES_LOWERCASE)
            c = (char)std::tolower((unsigned char)c);
    }
    if (!(style & ES_MULTILINE))
        in.erase(std::remove_if(in.begin(), in.end(), [](char c) { return c == '\r' || c == '\n'; }),
                 in.end());
    return in;
}

// Replaces the selection with what fits under the limit; false when nothing could be inserted.
bool ReplaceSelection(HWND hwnd, EditState& s, std::string insert, bool keepUndo) {
    insert = Filtered(hwnd, std::move(insert));
    size_t lo = Lo(s), hi = Hi(s);
    size_t room = s.limit - std::min(s.limit, s.text.size() - (hi - lo));
    bool cut = insert.size() > room;
    if (cut)
        insert.resize(room);
    if (keepUndo) {
        s.undo = s.text;
        s.canUndo = true;
    }
    s.text.replace(lo, hi - lo, insert);
    s.selStart = s.selEnd = lo + insert.size();
    s.modified = true;
    if (cut) {
        MessageBeep(0);
        NotifyParent(hwnd, EN_MAXTEXT);
    }
    return !cut || !insert.empty();
}

void CopyToClipboard(HWND hwnd, const EditState& s) {
    if (Hi(s) == Lo(s) || (EditStyle(hwnd) & ES_PASSWORD) || !OpenClipboard(hwnd))
        return;
    std::string piece = s.text.substr(Lo(s), Hi(s) - Lo(s));
    EmptyClipboard();
    if (HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, piece.size() + 1)) {
        char* p = (char*)GlobalLock(mem);
        std::memcpy(p, piece.c_str(), piece.size() + 1);
        GlobalUnlock(mem);
        SetClipboardData(CF_TEXT, mem);
    }
    CloseClipboard();
}

std::string ClipboardText(HWND hwnd) {
    std::string text;
    if (!OpenClipboard(hwnd))
        return text;
    if (HGLOBAL mem = GetClipboardData(CF_TEXT)) {
        const char* p = (const char*)GlobalLock(mem);
        size_t size = GlobalSize(mem);
        if (p)
            text.assign(p, strnlen(p, size));
        GlobalUnlock(mem);
    }
    CloseClipboard();
    return text;
}

bool ReadOnly(HWND hwnd) {
    return EditStyle(hwnd) & ES_READONLY;
}

void OnChar(HWND hwnd, EditState& s, char c) {
    DWORD style = EditStyle(hwnd);
    if (c == 3) // Ctrl+C
        return CopyToClipboard(hwnd, s);
    if (c == 24) { // Ctrl+X
        SendMessage(hwnd, WM_CUT, 0, 0);
        return;
    }
    if (c == 22) { // Ctrl+V
        SendMessage(hwnd, WM_PASTE, 0, 0);
        return;
    }
    if (c == 1) { // Ctrl+A
        SendMessage(hwnd, EM_SETSEL, 0, -1);
        return;
    }
    if (ReadOnly(hwnd)) {
        MessageBeep(0);
        return;
    }
    if (c == '\b') {
        if (Hi(s) == Lo(s)) {
            if (s.selEnd == 0)
                return;
            s.selStart = s.selEnd - 1;
        }
        ReplaceSelection(hwnd, s, "", true);
        Changed(hwnd);
        return;
    }
    if (c == '\r') {
        if (!(style & ES_MULTILINE))
            return;
        ReplaceSelection(hwnd, s, "\r\n", true);
        Changed(hwnd);
        return;
    }
    if ((unsigned char)c < 32)
        return;
    if ((style & ES_NUMBER) && !std::isdigit((unsigned char)c)) {
        MessageBeep(0);
        return;
    }
    if (ReplaceSelection(hwnd, s, std::string(1, c), true))
        Changed(hwnd);
}

void MoveCaret(EditState& s, size_t to, bool extend) {
    s.selEnd = std::min(to, s.text.size());
    if (!extend)
        s.selStart = s.selEnd;
}

void OnKeyDown(HWND hwnd, EditState& s, int vk) {
    bool shift = GetKeyState(VK_SHIFT) < 0;
    switch (vk) {
    case VK_LEFT: MoveCaret(s, s.selEnd ? s.selEnd - 1 : 0, shift); break;
    case VK_RIGHT: MoveCaret(s, s.selEnd + 1, shift); break;
    case VK_HOME: MoveCaret(s, 0, shift); break;
    case VK_END: MoveCaret(s, s.text.size(), shift); break;
    case VK_DELETE:
        if (ReadOnly(hwnd))
            return;
        if (Hi(s) == Lo(s)) {
            if (s.selEnd >= s.text.size())
                return;
            s.selEnd = s.selStart + 1;
        }
        ReplaceSelection(hwnd, s, "", true);
        Changed(hwnd);
        return;
    default: return;
    }
    InvalidateRect(hwnd, nullptr, TRUE);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            lines.emplace_back();
            ++i;
        } else {
            lines.back() += text[i];
        }
    }
    return lines;
}

void Paint(HWND hwnd, EditState& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginControlPaint(hwnd, s, ps);
    RECT r;
    GetClientRect(hwnd, &r);
    DWORD style = EditStyle(hwnd);
    bool grey = (style & ES_READONLY) || !IsWindowEnabled(hwnd);
    FillRect(dc, &r, GetSysColorBrush(grey ? COLOR_BTNFACE : COLOR_WINDOW));
    std::string shown = s.text;
    if (s.passwordChar && !(style & ES_MULTILINE))
        shown.assign(s.text.size(), s.passwordChar);
    RECT area{r.left + s.leftMargin, r.top + 1, r.right - s.rightMargin, r.bottom};
    UINT align = (style & ES_RIGHT) ? DT_RIGHT : (style & ES_CENTER) ? DT_CENTER : DT_LEFT;
    if (style & ES_MULTILINE) {
        DrawText(dc, shown.c_str(), (int)shown.size(), &area,
                 align | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    } else {
        if (s.focus && Hi(s) > Lo(s) && align == DT_LEFT) {
            SIZE before{0, 0}, sel{0, 0};
            GetTextExtentPoint32(dc, shown.c_str(), (int)Lo(s), &before);
            GetTextExtentPoint32(dc, shown.c_str() + Lo(s), (int)(Hi(s) - Lo(s)), &sel);
            RECT hl{area.left + before.cx, area.top, area.left + before.cx + sel.cx, area.top + sel.cy};
            FillRect(dc, &hl, GetSysColorBrush(COLOR_HIGHLIGHT));
            DrawText(dc, shown.c_str(), (int)shown.size(), &area, align | DT_SINGLELINE | DT_NOPREFIX);
            // The selected characters again, in the highlight's text colour and clipped to it.
            int saved = SaveDC(dc);
            IntersectClipRect(dc, hl.left, hl.top, hl.right, hl.bottom);
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            DrawText(dc, shown.c_str(), (int)shown.size(), &area, align | DT_SINGLELINE | DT_NOPREFIX);
            RestoreDC(dc, saved);
        } else {
            DrawText(dc, shown.c_str(), (int)shown.size(), &area, align | DT_SINGLELINE | DT_NOPREFIX);
        }
    }
    EndPaint(hwnd, &ps);
}

} // namespace

LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    auto* s = ControlFor<EditState, Paint>(hwnd, msg, wParam, lParam, result);
    if (!s)
        return result;
    switch (msg) {
    case WM_SETTEXT:
        s->text = Filtered(hwnd, lParam ? (LPCSTR)lParam : "");
        s->selStart = s->selEnd = 0;
        s->modified = false;
        s->canUndo = false;
        DefWindowProc(hwnd, msg, wParam, lParam);
        if (EditStyle(hwnd) & ES_MULTILINE)
            InvalidateRect(hwnd, nullptr, TRUE);
        else
            Changed(hwnd);
        return TRUE;
    case WM_GETTEXT: return CopyText(s->text, (LPSTR)lParam, (int)wParam);
    case WM_GETTEXTLENGTH: return (LRESULT)s->text.size();
    case WM_CHAR: OnChar(hwnd, *s, (char)wParam); return 0;
    case WM_KEYDOWN: OnKeyDown(hwnd, *s, (int)wParam); return 0;
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        if ((EditStyle(hwnd) & (ES_MULTILINE | ES_WANTRETURN)) == (ES_MULTILINE | ES_WANTRETURN))
            code |= DLGC_WANTALLKEYS;
        return code;
    }
    case EM_GETSEL:
        if (wParam)
            *(LPDWORD)wParam = (DWORD)Lo(*s);
        if (lParam)
            *(LPDWORD)lParam = (DWORD)Hi(*s);
        return MAKELONG(std::min<size_t>(Lo(*s), 0xFFFF), std::min<size_t>(Hi(*s), 0xFFFF));
    case EM_SETSEL: {
        auto start = (INT_PTR)(int)wParam, end = (INT_PTR)(int)lParam;
        size_t n = s->text.size();
        if (start < 0) {
            s->selStart = s->selEnd; // deselect, caret stays
        } else {
            s->selStart = std::min<size_t>((size_t)start, n);
            s->selEnd = end < 0 ? n : std::min<size_t>((size_t)end, n);
        }
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case EM_REPLACESEL:
        ReplaceSelection(hwnd, *s, lParam ? (LPCSTR)lParam : "", wParam != 0);
        Changed(hwnd);
        return 0;
    case EM_LIMITTEXT: s->limit = wParam ? std::min<size_t>(wParam, kNoLimit) : kNoLimit; return 0;
    case EM_GETLIMITTEXT: return (LRESULT)s->limit;
    case EM_SETMARGINS:
        if (wParam & EC_LEFTMARGIN)
            s->leftMargin = wParam == EC_USEFONTINFO ? 3 : LOWORD(lParam);
        if (wParam & EC_RIGHTMARGIN)
            s->rightMargin = wParam == EC_USEFONTINFO ? 3 : HIWORD(lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case EM_GETMARGINS: return MAKELONG(s->leftMargin, s->rightMargin);
    case EM_GETMODIFY: return s->modified;
    case EM_SETMODIFY: s->modified = wParam != 0; return 0;
    case EM_SETREADONLY: {
        DWORD style = EditStyle(hwnd);
        SetWindowLong(hwnd, GWL_STYLE, (LONG)(wParam ? (style | ES_READONLY) : (style & ~ES_READONLY)));
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case EM_SETPASSWORDCHAR:
        s->passwordChar = (char)wParam;
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case EM_GETPASSWORDCHAR: return (unsigned char)s->passwordChar;
    case EM_GETLINECOUNT: return (LRESULT)Lines(s->text).size();
    case EM_LINELENGTH: {
        auto lines = Lines(s->text);
        return lines.empty() ? 0 : (LRESULT)lines.front().size();
    }
    case EM_GETLINE: {
        // The buffer's first word holds its size in characters; nothing is written past it.
        auto lines = Lines(s->text);
        if (!lParam || wParam >= lines.size())
            return 0;
        WORD size;
        std::memcpy(&size, (const void*)lParam, sizeof size);
        size_t n = std::min<size_t>(size, lines[wParam].size());
        std::memcpy((void*)lParam, lines[wParam].data(), n);
        return (LRESULT)n;
    }
    case EM_CANUNDO: return s->canUndo;
    case EM_UNDO:
    case WM_UNDO:
        if (!s->canUndo)
            return FALSE;
        std::swap(s->text, s->undo);
        s->selStart = s->selEnd = std::min(s->selEnd, s->text.size());
        Changed(hwnd);
        return TRUE;
    case EM_EMPTYUNDOBUFFER:
        s->canUndo = false;
        s->undo.clear();
        return 0;
    case EM_GETRECT:
        if (lParam) {
            RECT r;
            GetClientRect(hwnd, &r);
            *(LPRECT)lParam = {r.left + s->leftMargin, r.top, r.right - s->rightMargin, r.bottom};
        }
        return 0;
    case WM_COPY: CopyToClipboard(hwnd, *s); return 0;
    case WM_CUT:
    case WM_CLEAR:
        if (ReadOnly(hwnd) || Hi(*s) == Lo(*s))
            return 0;
        if (msg == WM_CUT)
            CopyToClipboard(hwnd, *s);
        ReplaceSelection(hwnd, *s, "", true);
        Changed(hwnd);
        return 0;
    case WM_PASTE:
        if (ReadOnly(hwnd))
            return 0;
        if (std::string text = ClipboardText(hwnd); !text.empty() && Control<EditState>(hwnd)) {
            ReplaceSelection(hwnd, *s, text, true);
            Changed(hwnd);
        }
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(hwnd);
        SetCapture(hwnd); // the mouse selects text until the button is released
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == hwnd)
            ReleaseCapture();
        return 0;
    case WM_SETFOCUS: NotifyParent(hwnd, EN_SETFOCUS); return 0;
    case WM_KILLFOCUS: NotifyParent(hwnd, EN_KILLFOCUS); return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace zvr::user
