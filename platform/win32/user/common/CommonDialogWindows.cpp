// The colour and file dialogs as windows, for when a display shows the windows: a grid of colour swatches
// with OK and Cancel, and a file name to type with OK and Cancel.
#include "platform/win32/kernel/Resource.h"
#include "platform/win32/user/WindowSystem.h"

#include <array>

namespace zvr::user {
namespace {

// Dialog units.
constexpr int kSwatch = 14;
constexpr int kSwatchGap = 4;
constexpr int kColumns = 8;
constexpr int kNameWidth = 220;
// Swatch i has the id kFirstSwatchId + i, so the 24 colours take 1000 to 1023. kNameId falls in
// that range, which is harmless because the two dialogs never share a box.
constexpr UINT kFirstSwatchId = 1000;
constexpr UINT kNameId = 1001;
constexpr UINT kLabelId = 0xFFFF;

// In grid order, row by row. The position gives both the place in the grid and the control id, and
// the colours are all different, so at most one swatch is marked as chosen.
constexpr std::array<COLORREF, 24> kBasicColors = {
    RGB(0, 0, 0),       RGB(128, 128, 128), RGB(128, 0, 0),     RGB(128, 128, 0),   RGB(0, 128, 0),
    RGB(0, 128, 128),   RGB(0, 0, 128),     RGB(128, 0, 128),   RGB(255, 255, 255), RGB(192, 192, 192),
    RGB(255, 0, 0),     RGB(255, 255, 0),   RGB(0, 255, 0),     RGB(0, 255, 255),   RGB(0, 0, 255),
    RGB(255, 0, 255),   RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(128, 255, 255),
    RGB(128, 128, 255), RGB(255, 128, 255), RGB(255, 128, 0),   RGB(128, 64, 0)};

// Lives on the stack of RunColorDialogWindow; the dialog reaches it through DWLP_USER while the
// modal call runs.
struct ColorChoice {
    COLORREF color;
};

ResDialogItem PushButton(UINT id, int x, int y, const char* text, bool isDefault) {
    return {"BUTTON",
            id,
            DWORD(WS_CHILD | WS_VISIBLE | WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON)),
            0,
            (SHORT)x,
            (SHORT)y,
            kDialogButtonWidth,
            kDialogButtonHeight,
            text};
}

ResDialogTemplate Box(const char* caption, int cx, int cy) {
    ResDialogTemplate box;
    box.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    box.caption = caption;
    box.fontName = "MS Sans Serif";
    box.fontSize = 8;
    box.cx = (SHORT)cx;
    box.cy = (SHORT)cy;
    return box;
}

// OK and Cancel at the bottom right of the box.
void AddAnswerButtons(ResDialogTemplate& box) {
    // Needs the box's final size. For the colour box of 154 by 85 units, y is 85 - 7 - 14 = 64 and
    // x is 154 - 7 - 100 - 4 = 43, which puts Cancel at 97 to 147, one margin from the edge.
    int y = box.cy - kDialogMargin - kDialogButtonHeight;
    int x = box.cx - kDialogMargin - 2 * kDialogButtonWidth - kDialogButtonGap;
    box.items.push_back(PushButton(IDOK, x, y, "OK", true));
    box.items.push_back(PushButton(IDCANCEL, x + kDialogButtonWidth + kDialogButtonGap, y, "Cancel", false));
}

void DrawSwatch(const DRAWITEMSTRUCT& item, COLORREF color, bool chosen) {
    HBRUSH brush = CreateSolidBrush(color);
    RECT r = item.rcItem;
    FillRect(item.hDC, &r, brush);
    DeleteObject(brush);
    FrameRect(item.hDC, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
    // White between two black rings keeps the mark visible on dark and light swatches alike.
    if (chosen) {
        InflateRect(&r, -1, -1);
        FrameRect(item.hDC, &r, (HBRUSH)GetStockObject(WHITE_BRUSH));
        InflateRect(&r, -1, -1);
        FrameRect(item.hDC, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
    }
}

INT_PTR ColorProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        SetWindowLongPtr(dialog, DWLP_USER, lParam);
        return TRUE;
    }
    auto* choice = (ColorChoice*)GetWindowLongPtr(dialog, DWLP_USER);
    // Messages sent before WM_INITDIALOG find no pointer yet and are left to the default handling.
    if (!choice)
        return FALSE;
    if (msg == WM_DRAWITEM) {
        const auto& item = *(const DRAWITEMSTRUCT*)lParam;
        // Unsigned on purpose: an id below 1000 wraps to a huge index and fails the one range
        // check. The test on WM_COMMAND ids below works the same way.
        size_t index = item.CtlID - kFirstSwatchId;
        if (index < kBasicColors.size())
            DrawSwatch(item, kBasicColors[index], kBasicColors[index] == choice->color);
        return TRUE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    UINT id = LOWORD(wParam);
    if (id == IDOK || id == IDCANCEL) {
        EndDialog(dialog, id);
    } else if (id - kFirstSwatchId < kBasicColors.size()) {
        // Written at once, even if Cancel follows; the caller then drops the whole choice.
        choice->color = kBasicColors[id - kFirstSwatchId];
        // The swatch chosen before isn't remembered, so all are repainted to clear its mark and
        // draw the new one.
        for (size_t i = 0; i < kBasicColors.size(); ++i)
            InvalidateRect(GetDlgItem(dialog, int(kFirstSwatchId + i)), nullptr, TRUE);
    }
    return TRUE;
}

struct FileAnswer {
    std::string path;
};

INT_PTR FileProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        SetWindowLongPtr(dialog, DWLP_USER, lParam);
        return TRUE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    UINT id = LOWORD(wParam);
    if (id == IDOK) {
        // Starts empty and holds MAX_PATH - 1 characters plus the terminator; a longer name is
        // cut.
        char text[MAX_PATH] = "";
        GetDlgItemText(dialog, kNameId, text, sizeof text);
        ((FileAnswer*)GetWindowLongPtr(dialog, DWLP_USER))->path = text;
    }
    // The id becomes the result of DialogBoxIndirectParam. Other commands, such as the edit
    // field's notifications, leave the box open.
    if (id == IDOK || id == IDCANCEL)
        EndDialog(dialog, id);
    return TRUE;
}

} // namespace

std::optional<COLORREF> RunColorDialogWindow(HWND owner, COLORREF initial) {
    // Rounds up, so a partly filled last row counts: 24 colours make (24 + 7) / 8 = 3 rows, 25
    // would make 4.
    int rows = (int(kBasicColors.size()) + kColumns - 1) / kColumns;
    int gridWidth = kColumns * (kSwatch + kSwatchGap) - kSwatchGap;
    int gridHeight = rows * (kSwatch + kSwatchGap) - kSwatchGap;
    ResDialogTemplate box =
        Box("Colour", gridWidth + 2 * kDialogMargin,
            kDialogMargin + gridHeight + kDialogMargin + kDialogButtonHeight + kDialogMargin);
    for (size_t i = 0; i < kBasicColors.size(); ++i) {
        // Swatch 10 is in column 2 of row 1: x = 7 + 2 * 18 = 43, y = 7 + 18 = 25.
        int x = kDialogMargin + int(i % kColumns) * (kSwatch + kSwatchGap);
        int y = kDialogMargin + int(i / kColumns) * (kSwatch + kSwatchGap);
        box.items.push_back({"BUTTON", UINT(kFirstSwatchId + i),
                             WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, 0, (SHORT)x, (SHORT)y,
                             kSwatch, kSwatch, ""});
    }
    AddAnswerButtons(box);
    // An initial colour outside the table marks no swatch, and OK without a pick returns it
    // unchanged.
    ColorChoice choice{initial};
    if (DialogBoxIndirectParam(nullptr, &box, owner, ColorProc, (LPARAM)&choice) != IDOK)
        return std::nullopt;
    return choice.color;
}

std::optional<std::string> RunFileDialogWindow(HWND owner, const std::string& title,
                                               const std::string& initial) {
    // The 8 + 2 is the label's height and the gap under it; the edit field's offset of 10 below
    // must match.
    ResDialogTemplate box = Box(title.empty() ? "File" : title.c_str(), kNameWidth + 2 * kDialogMargin,
                                kDialogMargin + 8 + 2 + kDialogButtonHeight + kDialogMargin +
                                    kDialogButtonHeight + kDialogMargin);
    // The label comes directly before the edit field because its mnemonic moves the focus to the
    // next control that can take it.
    box.items.push_back({"STATIC", kLabelId, WS_CHILD | WS_VISIBLE | SS_LEFT, 0, kDialogMargin, kDialogMargin,
                         kNameWidth, 8, "File &name:"});
    box.items.push_back({"EDIT", kNameId, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0,
                         kDialogMargin, kDialogMargin + 10, kNameWidth, kDialogButtonHeight, initial});
    AddAnswerButtons(box);
    FileAnswer answer;
    // OK with an empty name counts as Cancel, so a returned path is never empty.
    if (DialogBoxIndirectParam(nullptr, &box, owner, FileProc, (LPARAM)&answer) != IDOK ||
        answer.path.empty())
        return std::nullopt;
    return answer.path;
}

} // namespace zvr::user
