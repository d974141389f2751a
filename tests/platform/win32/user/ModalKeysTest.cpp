// Message boxes as a display shows them and the keys around modal windows: Escape and closing a box answer
// what changes nothing, a box is titled and drawn by its kind, and the keys go back to the control that had
// them when a box ends.
#include "platform/win32/gdi/Gdi.h"
#include "platform/win32/user/DisplayBackEnd.h"
#include "platform/win32/user/User.h"
#include "platform/win32/user/UserHooks.h"
#include "tests/platform/win32/user/support/BlankDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace zvr::user;
using zvr::test::BlankDisplay;

namespace {

// The pixels of a box's controls that are of a strong colour: those of its icon.
int ColouredPixels(HWND box) {
    int coloured = 0;
    for (HWND control = GetWindow(box, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
        RECT r{};
        GetClientRect(control, &r);
        UpdateWindow(control);
        HDC dc = GetDC(control);
        for (int y = 0; y < r.bottom; ++y)
            for (int x = 0; x < r.right; ++x) {
                const COLORREF c = GetPixel(dc, x, y);
                const int hi = std::max({GetRValue(c), GetGValue(c), GetBValue(c)});
                const int lo = std::min({GetRValue(c), GetGValue(c), GetBValue(c)});
                coloured += hi - lo > 60; // the face's grey and the text on it are nearly neutral
            }
        ReleaseDC(control, dc);
    }
    return coloured;
}

class ModalKeysTest : public testing::Test {
protected:
    void SetUp() override {
        SetDisplayBackEnd(&display);
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "ModalKeysOwner";
        RegisterClass(&wc);
        owner = CreateWindowEx(0, "ModalKeysOwner", "Methods", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400,
                               300, nullptr, nullptr, nullptr, nullptr);
        edit = CreateWindowEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 100, 20, owner,
                              (HMENU)1, nullptr, nullptr);
    }
    void TearDown() override {
        SetDisplayBackEnd(nullptr);
        ResetForTest();
        UnregisterClass("ModalKeysOwner", nullptr);
    }
    BlankDisplay display;
    HWND owner = nullptr;
    HWND edit = nullptr;
};

TEST_F(ModalKeysTest, EscapeAndClosingABoxAnswerWhatChangesNothing) {
    struct Case {
        UINT type;
        std::function<void(HWND)> answer;
        int expected;
    };
    const auto escape = [](HWND) { Script().Key(VK_ESCAPE); };
    const auto close = [](HWND box) { PostMessage(box, WM_CLOSE, 0, 0); };
    const Case cases[] = {
        {MB_YESNO | MB_ICONQUESTION, escape, IDNO},
        {MB_YESNO | MB_ICONQUESTION, close, IDNO},
        {MB_YESNOCANCEL, escape, IDCANCEL},
        {MB_OKCANCEL | MB_ICONQUESTION, escape, IDCANCEL},
        {MB_OK | MB_ICONEXCLAMATION, escape, IDOK},
        {MB_YESNO | MB_DEFBUTTON2, [](HWND) { Script().Key(VK_RETURN); }, IDNO},
        // A box without Cancel or No must be answered: Escape does nothing there.
        {MB_ABORTRETRYIGNORE, [](HWND) { Script().Key(VK_ESCAPE).Key(VK_RETURN); }, IDABORT},
    };
    for (const Case& c : cases) {
        SetModalHook(c.answer);
        EXPECT_EQ(MessageBox(owner, "Remove the group?", "Report methods", c.type), c.expected)
            << std::hex << c.type;
    }
}

TEST_F(ModalKeysTest, ABoxIsTitledAndDrawnByItsKind) {
    struct Case {
        UINT type;
        const char* caption;
        bool icon;
    };
    for (const Case& c : {Case{MB_YESNO | MB_ICONQUESTION, "Question", true},
                          Case{MB_OK | MB_ICONEXCLAMATION, "Warning", true},
                          Case{MB_OK | MB_ICONINFORMATION, "Information", true},
                          Case{MB_OK | MB_ICONSTOP, "Error", true}, Case{MB_OK, "Error", false}}) {
        int coloured = -1;
        SetModalHook([&](HWND box) {
            coloured = ColouredPixels(box);
            EndDialog(box, IDOK);
        });
        MessageBox(owner, "Remove the group?", nullptr, c.type);
        EXPECT_EQ(MessageBoxes().back().caption, c.caption);
        EXPECT_EQ(coloured > 50, c.icon) << c.caption << ": " << coloured << " coloured pixels";
    }
}

TEST_F(ModalKeysTest, TheKeysGoBackToTheControlThatHadThemWhenABoxEnds) {
    SetFocus(edit);
    SetModalHook([](HWND) { Script().Key(VK_ESCAPE); });
    MessageBox(owner, "Remove the group?", nullptr, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(GetFocus(), edit);
    // And when the window is activated again after another one had the keys.
    HWND other = CreateWindowEx(0, "ModalKeysOwner", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100,
                                100, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(GetFocus(), other);
    SetActiveWindow(owner);
    EXPECT_EQ(GetFocus(), edit);
}

} // namespace
