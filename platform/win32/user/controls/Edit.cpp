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
// The caret blinks while the edit has the focus: shown and hidden in turn by a timer of the edit's own.
constexpr UINT_PTR kCaretTimer = 0xCA7E;
constexpr UINT kCaretBlinkMs = 530;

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
    bool caretShown = false; // the caret's phase of its blink
};

// A line as the edit shows it: a piece of its text.
struct EditLine {
    size_t begin;
    size_t end;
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
    // Cut between characters: a UTF-8 character's bytes go in whole or not at all.
    while (cut && room > 0 && (static_cast<unsigned char>(insert[room]) & 0xC0) == 0x80)
        --room;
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
    if ((unsigned char)c < 32 || c == 0x7F)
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

// The caret is shown from now on for a whole period: where the user has just typed or moved it.
void RestartBlink(HWND hwnd, EditState& s) {
    if (!s.focus)
        return;
    s.caretShown = true;
    SetTimer(hwnd, kCaretTimer, kCaretBlinkMs, nullptr);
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

int Extent(HDC dc, const std::string& text, size_t begin, size_t end) {
    RECT r{0, 0, 0, 0};
    DrawText(dc, text.c_str() + begin, (int)(end - begin), &r,
             DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS);
    return r.right - r.left;
}

// The lines of a multi-line edit: its hard lines, broken at blanks to fit `width` (the blank where a line
// breaks belongs to neither line; a word wider than the line stands alone). A single-line edit is one line.
std::vector<EditLine> LayOut(HDC dc, const std::string& text, int width, bool multiLine) {
    std::vector<EditLine> lines;
    if (!multiLine)
        return {{0, text.size()}};
    for (size_t begin = 0;;) {
        const size_t hardEnd = std::min(text.find_first_of("\r\n", begin), text.size());
        size_t start = begin;
        while (Extent(dc, text, start, hardEnd) > width) {
            size_t cut = std::string::npos;
            for (size_t p = text.find(' ', start + 1); p < hardEnd; p = text.find(' ', p + 1)) {
                if (cut != std::string::npos && Extent(dc, text, start, p) > width)
                    break;
                cut = p;
            }
            if (cut == std::string::npos)
                break;
            lines.push_back({start, cut});
            start = cut + 1;
        }
        lines.push_back({start, hardEnd});
        if (hardEnd == text.size())
            return lines;
        begin = hardEnd + (text.compare(hardEnd, 2, "\r\n") == 0 ? 2 : 1);
    }
}

// The line's left edge for the edit's alignment.
int LineLeft(HDC dc, const std::string& text, const EditLine& line, const RECT& area, UINT align) {
    const int room = (area.right - area.left) - Extent(dc, text, line.begin, line.end);
    return area.left + (align == DT_RIGHT ? room : align == DT_CENTER ? room / 2 : 0);
}

// Where the edit's text stands in its client area, for a DC with the edit's font: as it is painted and as
// the mouse finds it.
struct EditGeometry {
    std::string shown; // the text, or as many password characters
    RECT area;
    UINT align;
    std::vector<EditLine> lines;
    int lineHeight;
};

EditGeometry LaidOut(HWND hwnd, HDC dc, const EditState& s) {
    EditGeometry g;
    RECT r{};
    GetClientRect(hwnd, &r);
    const DWORD style = EditStyle(hwnd);
    g.shown = s.text;
    if (s.passwordChar && !(style & ES_MULTILINE))
        g.shown.assign(s.text.size(), s.passwordChar);
    g.area = {r.left + s.leftMargin, r.top + 1, r.right - s.rightMargin, r.bottom};
    g.align = (style & ES_RIGHT) ? DT_RIGHT : (style & ES_CENTER) ? DT_CENTER : DT_LEFT;
    g.lines = LayOut(dc, g.shown, g.area.right - g.area.left, style & ES_MULTILINE);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    g.lineHeight = std::max(1, (int)tm.tmHeight);
    return g;
}

// The row of the line that holds `at`: a position at a break belongs to the line it starts.
size_t LineOfPosition(const EditGeometry& g, size_t at) {
    size_t row = 0;
    while (row + 1 < g.lines.size() && g.lines[row + 1].begin <= at)
        ++row;
    return row;
}

// How far across the boundary at `at` stands, `at` held to the line of `row`.
int XOf(HDC dc, const EditGeometry& g, size_t row, size_t at) {
    const EditLine& line = g.lines[row];
    return LineLeft(dc, g.shown, line, g.area, g.align) +
           Extent(dc, g.shown, line.begin, std::clamp(at, line.begin, line.end));
}

// The character boundary nearest to a point of the client area: on the line at its height (the first or
// last beyond them), between characters whole (a UTF-8 sequence is one character).
size_t BoundaryAt(HDC dc, const EditGeometry& g, POINT at) {
    const int row = std::clamp((at.y - (int)g.area.top) / g.lineHeight, 0, (int)g.lines.size() - 1);
    const EditLine& line = g.lines[(size_t)row];
    std::vector<size_t> bounds;
    for (size_t i = line.begin; i < line.end; ++i)
        if (((unsigned char)g.shown[i] & 0xC0) != 0x80)
            bounds.push_back(i);
    bounds.push_back(line.end);
    // The last boundary at or left of the point, then whichever of it and the next is nearer.
    size_t lo = 0, hi = bounds.size();
    while (hi - lo > 1) {
        const size_t mid = (lo + hi) / 2;
        if (XOf(dc, g, (size_t)row, bounds[mid]) <= at.x)
            lo = mid;
        else
            hi = mid;
    }
    if (lo + 1 < bounds.size() &&
        XOf(dc, g, (size_t)row, bounds[lo + 1]) - at.x < at.x - XOf(dc, g, (size_t)row, bounds[lo]))
        ++lo;
    return bounds[lo];
}

size_t BoundaryAt(HWND hwnd, const EditState& s, POINT at) {
    HDC dc = GetDC(hwnd);
    SelectObject(dc, s.font ? (HGDIOBJ)s.font : GetStockObject(DEFAULT_GUI_FONT));
    const size_t found = BoundaryAt(dc, LaidOut(hwnd, dc, s), at);
    ReleaseDC(hwnd, dc);
    return found;
}

// The selection's part of each line on the highlight, its characters in the highlight's text colour.
void PaintSelection(HDC dc, const EditGeometry& g, size_t lo, size_t hi) {
    for (size_t row = 0; row < g.lines.size(); ++row) {
        const EditLine& line = g.lines[row];
        if (hi <= line.begin || lo >= line.end)
            continue;
        const int top = g.area.top + (int)row * g.lineHeight;
        RECT hl{XOf(dc, g, row, lo), top, XOf(dc, g, row, hi), top + g.lineHeight};
        FillRect(dc, &hl, GetSysColorBrush(COLOR_HIGHLIGHT));
        int saved = SaveDC(dc);
        IntersectClipRect(dc, hl.left, hl.top, hl.right, hl.bottom);
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        RECT text{g.area.left, top, g.area.right, g.area.bottom};
        DrawText(dc, g.shown.c_str() + line.begin, (int)(line.end - line.begin), &text,
                 g.align | DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS);
        RestoreDC(dc, saved);
    }
}

void PaintCaret(HDC dc, const EditGeometry& g, size_t caret) {
    const size_t row = LineOfPosition(g, caret);
    const int x = std::min(XOf(dc, g, row, caret), (int)g.area.right - 1);
    const int y = g.area.top + (int)row * g.lineHeight;
    RECT bar{x, y, x + 1, y + g.lineHeight};
    InvertRect(dc, &bar);
}

void Paint(HWND hwnd, EditState& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginControlPaint(hwnd, s, ps);
    RECT r{};
    GetClientRect(hwnd, &r);
    DWORD style = EditStyle(hwnd);
    bool grey = (style & ES_READONLY) || !IsWindowEnabled(hwnd);
    FillRect(dc, &r, GetSysColorBrush(grey ? COLOR_BTNFACE : COLOR_WINDOW));
    const EditGeometry g = LaidOut(hwnd, dc, s);
    for (size_t i = 0; i < g.lines.size(); ++i) {
        RECT line{g.area.left, g.area.top + (int)i * g.lineHeight, g.area.right, g.area.bottom};
        DrawText(dc, g.shown.c_str() + g.lines[i].begin, (int)(g.lines[i].end - g.lines[i].begin), &line,
                 g.align | DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS);
    }
    if (s.focus && Hi(s) > Lo(s))
        PaintSelection(dc, g, Lo(s), Hi(s));
    if (s.focus && s.caretShown)
        PaintCaret(dc, g, s.selEnd);
    EndPaint(hwnd, &ps);
}

// A press puts the caret at the boundary nearest to it, or with Shift moves the selection's end there;
// moves with the button held take the selection's end along.
void OnMouse(HWND hwnd, EditState& s, UINT msg, WPARAM keys, POINT at) {
    if (msg != WM_MOUSEMOVE) {
        SetFocus(hwnd);
        SetCapture(hwnd); // the mouse selects text until the button is released
    } else if (GetCapture() != hwnd || !(keys & MK_LBUTTON)) {
        return;
    }
    if (!Control<EditState>(hwnd))
        return;
    const size_t to = BoundaryAt(hwnd, s, at);
    if (msg == WM_MOUSEMOVE && to == s.selEnd)
        return;
    MoveCaret(s, to, msg == WM_MOUSEMOVE || (keys & MK_SHIFT));
    InvalidateRect(hwnd, nullptr, TRUE);
    RestartBlink(hwnd, s);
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
    case WM_CHAR:
        OnChar(hwnd, *s, (char)wParam);
        if (Control<EditState>(hwnd))
            RestartBlink(hwnd, *s);
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(hwnd, *s, (int)wParam);
        if (Control<EditState>(hwnd))
            RestartBlink(hwnd, *s);
        return 0;
    case WM_TIMER:
        if (wParam != kCaretTimer)
            break;
        s->caretShown = !s->caretShown;
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETDLGCODE: {
        // A multi-line edit that takes Enter keeps it for a new line; Tab and Escape stay the dialog's.
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        const auto* key = (const MSG*)lParam;
        if ((EditStyle(hwnd) & (ES_MULTILINE | ES_WANTRETURN)) == (ES_MULTILINE | ES_WANTRETURN) && key &&
            (key->message == WM_KEYDOWN || key->message == WM_CHAR) && key->wParam == VK_RETURN)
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
            RECT r{};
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
    case WM_LBUTTONDBLCLK: // the second press of a quick pair places the caret as the first did
    case WM_MOUSEMOVE: OnMouse(hwnd, *s, msg, wParam, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == hwnd)
            ReleaseCapture();
        return 0;
    case WM_SETFOCUS:
        RestartBlink(hwnd, *s);
        NotifyParent(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        KillTimer(hwnd, kCaretTimer);
        s->caretShown = false;
        NotifyParent(hwnd, EN_KILLFOCUS);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace zvr::user
