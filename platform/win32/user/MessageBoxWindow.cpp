// Message boxes as dialogs, for when a display shows the windows: the icon of the box's kind beside the text,
// above a row of buttons by the box's type, the default button by its flags. Escape and closing the box
// answer Cancel where there is one and No in a question without it: they change nothing.
#include "platform/win32/kernel/Resource.h"
#include "platform/win32/user/WindowSystem.h"

#include <algorithm>

namespace zvr::user {
namespace {

// Dialog units.
constexpr int kLineHeight = 9;
constexpr int kCharWidth = 4;
constexpr int kMinTextWidth = 120;
constexpr int kMaxTextWidth = 320;
constexpr int kIconSize = 20;
constexpr int kIconGap = 8;
constexpr UINT kTextId = 0xFFFF;
constexpr UINT kIconId = 0xFFFE;

const char* ButtonText(int id) {
    switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "&Abort";
    case IDRETRY: return "&Retry";
    case IDIGNORE: return "&Ignore";
    case IDYES: return "&Yes";
    case IDNO: return "&No";
    }
    return "";
}

struct Answers {
    std::vector<int> buttons;
    int escape; // the answer to Escape and to closing the box; 0: the box must be answered
    UINT icon;  // MB_ICON...
};

// The answer that changes nothing: Cancel, else No, else the only button; 0 when the box must be answered.
int EscapeAnswer(const std::vector<int>& buttons) {
    for (int id : {IDCANCEL, IDNO})
        if (std::find(buttons.begin(), buttons.end(), id) != buttons.end())
            return id;
    return buttons.size() == 1 ? buttons[0] : 0;
}

// The icon of a box's kind, drawn in `r`: a white question mark, exclamation mark or "i" on a coloured disc
// or triangle, a white cross on red for a stop.
void DrawBoxIcon(HDC dc, RECT r, UINT icon) {
    const int size = std::min(r.right - r.left, r.bottom - r.top);
    r = {r.left, r.top, r.left + size, r.top + size};
    const bool warning = icon == MB_ICONEXCLAMATION;
    const COLORREF ground = warning               ? RGB(240, 190, 0)
                            : icon == MB_ICONHAND ? RGB(200, 30, 30)
                                                  : RGB(30, 90, 200);
    HBRUSH brush = CreateSolidBrush(ground);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    if (warning) {
        const POINT corners[] = {{(r.left + r.right) / 2, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
        Polygon(dc, corners, 3);
    } else {
        Ellipse(dc, r.left, r.top, r.right, r.bottom);
    }
    const char* mark = icon == MB_ICONQUESTION ? "?" : warning ? "!" : icon == MB_ICONHAND ? "X" : "i";
    HFONT font = CreateFont(-size * 2 / 3, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0,
                            "Arial");
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, warning ? RGB(0, 0, 0) : RGB(255, 255, 255));
    RECT text = r;
    if (warning)
        text.top += size / 6;
    DrawText(dc, mark, 1, &text, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    SelectObject(dc, oldFont);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(font);
    DeleteObject(brush);
}

INT_PTR BoxProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        SetWindowLongPtr(dialog, DWLP_USER, lParam);
        return TRUE;
    }
    const auto* answers = (const Answers*)GetWindowLongPtr(dialog, DWLP_USER);
    if (msg == WM_DRAWITEM && wParam == kIconId && answers) {
        const auto* item = (const DRAWITEMSTRUCT*)lParam;
        DrawBoxIcon(item->hDC, item->rcItem, answers->icon);
        return TRUE;
    }
    if (msg != WM_COMMAND || !answers)
        return FALSE;
    // Escape and closing the box come as Cancel.
    const int id = LOWORD(wParam) == IDCANCEL ? answers->escape : LOWORD(wParam);
    if (std::find(answers->buttons.begin(), answers->buttons.end(), id) != answers->buttons.end())
        EndDialog(dialog, id);
    return TRUE;
}

} // namespace

std::vector<int> MessageBoxButtons(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    }
    return {IDOK};
}

int MessageBoxDefault(UINT type) {
    std::vector<int> buttons = MessageBoxButtons(type);
    size_t index = (type & MB_DEFMASK) == MB_DEFBUTTON3 ? 2 : (type & MB_DEFMASK) == MB_DEFBUTTON2 ? 1 : 0;
    return buttons[std::min(index, buttons.size() - 1)];
}

int RunMessageBoxWindow(HWND owner, const std::string& text, const std::string& caption, UINT type) {
    std::vector<int> buttons = MessageBoxButtons(type);
    Answers answers{buttons, EscapeAnswer(buttons), (UINT)(type & MB_ICONMASK)};
    int lines = 1, longest = 0, length = 0;
    for (char c : text) {
        if (c == '\n') {
            ++lines;
            length = 0;
        } else {
            longest = std::max(longest, ++length);
        }
    }
    int count = (int)answers.buttons.size();
    int buttonsWidth = count * kDialogButtonWidth + (count - 1) * kDialogButtonGap;
    const int iconWidth = answers.icon ? kIconSize + kIconGap : 0;
    int textWidth =
        std::clamp(longest * kCharWidth, std::max(kMinTextWidth, buttonsWidth - iconWidth), kMaxTextWidth);
    lines += longest * kCharWidth / kMaxTextWidth; // wrapped lines
    ResDialogTemplate box;
    box.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    box.caption = caption;
    box.fontName = "MS Sans Serif";
    box.fontSize = 8;
    box.cx = (SHORT)(iconWidth + textWidth + 2 * kDialogMargin);
    int textHeight = std::max(lines * kLineHeight, answers.icon ? kIconSize : 0);
    box.cy = (SHORT)(kDialogMargin + textHeight + kDialogMargin + kDialogButtonHeight + kDialogMargin);
    if (answers.icon)
        box.items.push_back({"STATIC", kIconId, WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, 0, kDialogMargin,
                             kDialogMargin, kIconSize, kIconSize, ""});
    box.items.push_back({"STATIC", kTextId, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0,
                         (SHORT)(kDialogMargin + iconWidth), kDialogMargin, (SHORT)textWidth,
                         (SHORT)textHeight, text});
    int defaultId = MessageBoxDefault(type);
    int x = (box.cx - buttonsWidth) / 2;
    for (int id : answers.buttons) {
        DWORD style =
            WS_CHILD | WS_VISIBLE | WS_TABSTOP | (id == defaultId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        box.items.push_back({"BUTTON", (UINT)id, style, 0, (SHORT)x,
                             (SHORT)(box.cy - kDialogMargin - kDialogButtonHeight), kDialogButtonWidth,
                             kDialogButtonHeight, ButtonText(id)});
        x += kDialogButtonWidth + kDialogButtonGap;
    }
    // The default button first among the tab stops, so that it has the focus.
    auto first = std::find_if(box.items.begin(), box.items.end(),
                              [defaultId](const ResDialogItem& item) { return (int)item.id == defaultId; });
    std::rotate(box.items.begin() + (answers.icon ? 2 : 1), first, box.items.end());
    INT_PTR answer = DialogBoxIndirectParam(nullptr, &box, owner, BoxProc, (LPARAM)&answers);
    // A box that went without an answer (the program is ending) changes nothing where it can.
    return answer > 0 ? (int)answer : answers.escape ? answers.escape : MessageBoxDefault(type);
}

} // namespace zvr::user
