// Message boxes as dialogs, for when a display shows the windows: the text above a row of buttons by the
// box's type, the default button by its flags; Escape answers Cancel where there is one.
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
constexpr UINT kTextId = 0xFFFF;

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
    int escape; // the answer to Escape and to closing the box
};

INT_PTR BoxProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        SetWindowLongPtr(dialog, DWLP_USER, lParam);
        return TRUE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    const auto* answers = (const Answers*)GetWindowLongPtr(dialog, DWLP_USER);
    int id = LOWORD(wParam);
    if (id == IDCANCEL &&
        std::find(answers->buttons.begin(), answers->buttons.end(), IDCANCEL) == answers->buttons.end())
        id = answers->escape;
    if (id == answers->escape ||
        std::find(answers->buttons.begin(), answers->buttons.end(), id) != answers->buttons.end())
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
    Answers answers{MessageBoxButtons(type), IDCANCEL};
    bool cancels =
        std::find(answers.buttons.begin(), answers.buttons.end(), IDCANCEL) != answers.buttons.end();
    // Without Cancel, Escape answers as the only button or not at all (a box that asks must be answered).
    answers.escape = cancels ? IDCANCEL : answers.buttons.size() == 1 ? answers.buttons[0] : 0;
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
    int textWidth = std::clamp(longest * kCharWidth, std::max(kMinTextWidth, buttonsWidth), kMaxTextWidth);
    lines += longest * kCharWidth / kMaxTextWidth; // wrapped lines
    ResDialogTemplate box;
    box.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    box.caption = caption;
    box.fontName = "MS Sans Serif";
    box.fontSize = 8;
    box.cx = (SHORT)(textWidth + 2 * kDialogMargin);
    int textHeight = lines * kLineHeight;
    box.cy = (SHORT)(kDialogMargin + textHeight + kDialogMargin + kDialogButtonHeight + kDialogMargin);
    box.items.push_back({"STATIC", kTextId, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, kDialogMargin,
                         kDialogMargin, (SHORT)textWidth, (SHORT)textHeight, text});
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
    std::rotate(box.items.begin() + 1, first, box.items.end());
    INT_PTR answer = DialogBoxIndirectParam(nullptr, &box, owner, BoxProc, (LPARAM)&answers);
    return answer > 0 ? (int)answer : MessageBoxDefault(type);
}

} // namespace zvr::user
