/*
 * Exercises the window controls (buttons, edits, combo and list boxes, progress bar, tabs, scroll
 * bar, tree) through window messages and scripted input, then checks their state, the
 * notifications they send and the pixels they paint. The fixture opens a parent window, and the
 * tests place their controls in it as children. Scripted input takes effect when the message queue
 * is pumped, so a test scripts, pumps and only then checks. WM_COMMAND messages reaching the
 * parent are collected in one global list, which tests clear before a step whose notifications
 * they want to see alone. Teardown resets the user layer so that windows do not carry over into
 * the next test.
 */
#include "platform/win32/gdi/Gdi.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/kernel/Kernel.h"
#include "platform/win32/user/TreeView.h"
#include "platform/win32/user/User.h"
#include "platform/win32/user/UserHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace zvr::user;

namespace {

// Global because a window procedure is a plain function with no fixture to reach. The order of
// arrival is kept, since one combo box test compares the whole sequence of codes.
std::vector<std::pair<int, int>> g_commands; // (id, code)

// Records a notification and still passes it on, so the parent otherwise behaves as a default
// window. The low word of wParam is the control's id, the high word the notification code.
LRESULT ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND)
        g_commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Holds the parent window and the helpers for making controls, running the queue and reading back
// text, notifications and pixels.
class ControlTest : public testing::Test {
protected:
    // The list is emptied first because it outlives the fixture object, which is built anew for
    // each test.
    void SetUp() override {
        g_commands.clear();
        WNDCLASS wc{};
        wc.lpfnWndProc = ParentProc;
        wc.lpszClassName = "ControlParent";
        RegisterClass(&wc);
        // A popup without a border at (0, 0) has its client area at the screen's origin, so a
        // child's position in the parent is also its position on the screen until a test moves the
        // parent.
        parent = CreateWindowEx(0, "ControlParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                                nullptr, nullptr, nullptr);
    }
    // The reset comes before the class is unregistered, because a window class cannot be removed
    // while a window of it still exists.
    void TearDown() override {
        ResetForTest();
        UnregisterClass("ControlParent", nullptr);
    }
    // `r` holds edges in the parent's client coordinates, turned here into the width and height
    // CreateWindowEx takes: the default {10, 10, 110, 30} gives a control 100 by 20. For a child
    // window the menu argument carries the id, which later comes back in WM_COMMAND and is what
    // Count() looks for.
    HWND Make(const char* cls, DWORD style, int id, const char* text = "", RECT r = {10, 10, 110, 30}) {
        return CreateWindowEx(0, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                              r.bottom - r.top, parent, (HMENU)(UINT_PTR)id, nullptr, nullptr);
    }
    // PeekMessage does not wait, so the loop ends once the queue is empty, including messages
    // posted while earlier ones were being handled. TranslateMessage is what turns key presses
    // into character messages.
    static void Pump() {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    // Reads at most 255 characters; GetWindowText cuts longer text and ends it with a null.
    static std::string Text(HWND h) {
        char buffer[256];
        GetWindowText(h, buffer, sizeof buffer);
        return buffer;
    }
    // Adds the comparison itself, 1 for a matching id and code and 0 otherwise.
    int Count(int id, int code) const {
        int n = 0;
        for (auto& c : g_commands)
            n += c.first == id && c.second == code;
        return n;
    }
    // What a control shows, painted now: its pixels row by row, and of those the ones in `colour`.
    static std::vector<COLORREF> Pixels(HWND control, RECT area = {0, 0, 0, 0}) {
        // A right edge of 0 stands for the whole client area, so an area that really ends at x = 0
        // cannot be asked for.
        if (area.right == 0)
            GetClientRect(control, &area);
        // Painting is deferred until the window is updated; without this the pixels could still
        // show the state before the last change.
        UpdateWindow(control);
        HDC dc = GetDC(control);
        std::vector<COLORREF> pixels;
        // Rows outside and columns inside give two readings of the same area the same order, so
        // the vectors can be compared directly.
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                pixels.push_back(GetPixel(dc, x, y));
        ReleaseDC(control, dc);
        return pixels;
    }
    static long Counted(const std::vector<COLORREF>& pixels, COLORREF colour) {
        return std::count(pixels.begin(), pixels.end(), colour);
    }
    // Adds a row of `text` as the last child of `under` (TVI_ROOT: a top row).
    static HTREEITEM AddRow(HWND tree, HTREEITEM under, const char* text) {
        // The item part starts zeroed and the mask names only the text, so the other fields are
        // ignored. The cast is needed because the same structure also serves for reading, where
        // pszText is written to; inserting only reads it.
        TVINSERTSTRUCT insert{under, TVI_LAST, {}};
        insert.item.mask = TVIF_TEXT;
        insert.item.pszText = const_cast<char*>(text);
        return (HTREEITEM)SendMessage(tree, TVM_INSERTITEM, 0, (LPARAM)&insert);
    }
    // Also the place tests send the focus to when they need a control without it.
    HWND parent = nullptr;
};

// Covers what a click does to each kind of button, and that a radio button clears only its own
// group.
TEST_F(ControlTest, ButtonsClickCheckAndGroup) {
    HWND push = Make("Button", BS_PUSHBUTTON, 1, "Go");
    HWND check = Make("Button", BS_AUTOCHECKBOX, 2, "Check", {10, 40, 110, 60});
    HWND tri = Make("Button", BS_AUTO3STATE, 3, "Three", {10, 70, 110, 90});
    HWND a = Make("Button", BS_AUTORADIOBUTTON | WS_GROUP, 4, "A", {10, 100, 110, 120});
    HWND b = Make("Button", BS_AUTORADIOBUTTON, 5, "B", {10, 130, 110, 150});
    // WS_GROUP starts a new group here, which ends the one made of `a` and `b`.
    HWND other = Make("Button", BS_AUTORADIOBUTTON | WS_GROUP, 6, "Other group", {10, 160, 110, 180});
    // One button is checked in both groups beforehand, so the click on `b` has something to clear
    // in its own group and something to leave alone in the other.
    SendMessage(a, BM_SETCHECK, BST_CHECKED, 0);
    SendMessage(other, BM_SETCHECK, BST_CHECKED, 0);
    Script().Click(push).Click(check).Click(tri).Click(tri).Click(b);
    Pump();
    EXPECT_EQ(Count(1, BN_CLICKED), 1);
    EXPECT_EQ(SendMessage(push, BM_GETCHECK, 0, 0), BST_UNCHECKED) << "a push button has no check";
    EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), BST_CHECKED);
    // Two clicks step the three-state box from unchecked to checked to indeterminate.
    EXPECT_EQ(SendMessage(tri, BM_GETCHECK, 0, 0), BST_INDETERMINATE);
    EXPECT_EQ(SendMessage(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessage(other, BM_GETCHECK, 0, 0), BST_CHECKED) << "another group is left alone";
    EXPECT_EQ(SendMessage(a, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_RADIOBUTTON);
    SendMessage(check, BM_SETCHECK, BST_INDETERMINATE, 0);
    EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), BST_CHECKED) << "a two-state box has no third state";

    // The earlier clicks also reported themselves; they have to go before an empty list can prove
    // anything.
    g_commands.clear();
    EnableWindow(push, FALSE);
    Script().Click(push);
    Pump();
    EXPECT_TRUE(g_commands.empty()) << "a disabled button takes no click";
}

// Follows one edit through its limit, replacement, undo and the buffer rules of its reading
// messages, then checks number-only, read-only and upper-case edits.
TEST_F(ControlTest, EditHonoursLimitStylesAndBufferLengths) {
    HWND edit = Make("Edit", ES_AUTOHSCROLL, 10);
    SendMessage(edit, EM_LIMITTEXT, 5, 0);
    SetFocus(edit);
    // Drops whatever gaining the focus reported, so that the counts below come from the typing.
    g_commands.clear();
    Script().Type("abcdefg");
    Pump();
    EXPECT_EQ(Text(edit), "abcde");
    // Of the seven characters typed, five fit and report a change. "f" and "g" are refused, giving
    // two EN_MAXTEXT and two beeps.
    EXPECT_EQ(Count(10, EN_CHANGE), 5);
    EXPECT_EQ(Count(10, EN_MAXTEXT), 2);
    EXPECT_EQ(Beeps().size(), 2u);

    // Selects "bc". Taking it out leaves "ade", three characters, so the limit of 5 has room for
    // two of the four in "XYZW": "aXYde", with the caret after the "Y" at 1 + 2 = 3.
    SendMessage(edit, EM_SETSEL, 1, 3);
    SendMessage(edit, EM_REPLACESEL, TRUE, (LPARAM) "XYZW");
    EXPECT_EQ(Text(edit), "aXYde") << "the replacement is cut to the limit";
    DWORD start = 0, end = 0;
    SendMessage(edit, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    EXPECT_EQ(start, 3u);
    EXPECT_EQ(end, 3u);
    // The removal of "bc" and the insertion of "XY" are undone together, as one step.
    EXPECT_TRUE(SendMessage(edit, EM_UNDO, 0, 0));
    EXPECT_EQ(Text(edit), "abcde");

    // The length given to WM_GETTEXT counts the closing null, so 3 allows two characters, and the
    // return value leaves the null out. The fourth byte is a marker that must survive.
    char small[4] = {'#', '#', '#', '#'};
    EXPECT_EQ(SendMessage(edit, WM_GETTEXT, 3, (LPARAM)small), 2);
    EXPECT_STREQ(small, "ab");
    EXPECT_EQ(small[3], '#') << "nothing written past the length given";

    char line[8];
    std::memset(line, '#', sizeof line);
    // EM_GETLINE takes the buffer's capacity from its first WORD, which the text then overwrites.
    // It adds no closing null, which is why the result is read below with an explicit length of 3.
    WORD size = 3;
    std::memcpy(line, &size, sizeof size);
    EXPECT_EQ(SendMessage(edit, EM_GETLINE, 0, (LPARAM)line), 3);
    EXPECT_EQ(std::string(line, 3), "abc");
    EXPECT_EQ(line[3], '#');

    // The left margin is in the low word and the right one in the high word, both when setting and
    // when reading.
    SendMessage(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(4, 6));
    EXPECT_EQ(SendMessage(edit, EM_GETMARGINS, 0, 0), MAKELONG(4, 6));

    HWND number = Make("Edit", ES_NUMBER | ES_UPPERCASE, 11, "", {10, 40, 110, 60});
    SetFocus(number);
    // The letter is refused by ES_NUMBER while the digits on either side of it are kept.
    Script().Type("1a2");
    Pump();
    EXPECT_EQ(Text(number), "12");
    SendMessage(number, EM_SETREADONLY, TRUE, 0);
    Script().Type("3");
    Pump();
    EXPECT_EQ(Text(number), "12");
    // The style applies to text set by the program as well as to typed text.
    HWND upper = Make("Edit", ES_UPPERCASE, 12, "", {10, 70, 110, 90});
    SetWindowText(upper, "peak");
    EXPECT_EQ(Text(upper), "PEAK");
}

// Cutting the first six characters puts "retent" on the clipboard and leaves "ion"; pasting at
// offset 3, the end, gives "ionretent".
TEST_F(ControlTest, EditCutCopyPasteThroughTheClipboard) {
    HWND edit = Make("Edit", 0, 10, "retention");
    SendMessage(edit, EM_SETSEL, 0, 6);
    SendMessage(edit, WM_CUT, 0, 0);
    EXPECT_EQ(Text(edit), "ion");
    SendMessage(edit, EM_SETSEL, 3, 3);
    SendMessage(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(edit), "ionretent");
    HWND secret = Make("Edit", ES_PASSWORD, 11, "pw", {10, 40, 110, 60});
    // 0 to -1 selects the whole text, so the copy that follows has a selection to work on and
    // still must leave the clipboard as the earlier cut left it.
    SendMessage(secret, EM_SETSEL, 0, -1);
    SendMessage(secret, WM_COPY, 0, 0);
    OpenClipboard(nullptr);
    // The clipboard owns the handle, so the text is compared before the clipboard is closed and
    // the handle is not freed here.
    auto* text = (const char*)GlobalLock(GetClipboardData(CF_TEXT));
    EXPECT_STREQ(text, "retent") << "a password is never copied";
    CloseClipboard();
}

// Checks searching and selecting by message, then the same choice made with keys and mouse, then
// the size of the dropped list.
TEST_F(ControlTest, ComboBoxFindsSelectsAndReportsTheChoice) {
    HWND combo = Make("ComboBox", CBS_DROPDOWNLIST | WS_VSCROLL, 20, "", {10, 10, 150, 110});
    RECT r;
    GetWindowRect(combo, &r);
    EXPECT_LT(r.bottom - r.top, 100) << "the field is one line high; the rest is for the list";
    for (const char* s : {"Area", "Height", "Width", "area %"})
        SendMessage(combo, CB_ADDSTRING, 0, (LPARAM)s);
    // A start of -1 searches from the first item, and case does not matter. Any other start begins
    // with the item after it: from 0 the exact search passes items 1 to 3 and comes back to 0,
    // while the prefix search stops at "area %", item 3.
    EXPECT_EQ(SendMessage(combo, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM) "AREA"), 0);
    EXPECT_EQ(SendMessage(combo, CB_FINDSTRINGEXACT, 0, (LPARAM) "area"), 0) << "the search wraps round";
    EXPECT_EQ(SendMessage(combo, CB_FINDSTRING, 0, (LPARAM) "area"), 3) << "a prefix, after the start";
    EXPECT_EQ(SendMessage(combo, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM) "Heights"), CB_ERR);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 9, 0), CB_ERR);
    EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(Text(combo), "Width");
    char small[3];
    // Three bytes hold "Wi" and the closing null, and the null is not counted.
    EXPECT_EQ(GetWindowText(combo, small, sizeof small), 2);
    EXPECT_EQ(SendMessage(combo, CB_GETLBTEXTLEN, 3, 0), 6);
    EXPECT_EQ(SendMessage(combo, CB_GETLBTEXT, 7, (LPARAM)small), CB_ERR);
    EXPECT_TRUE(g_commands.empty()) << "setting the selection in code reports nothing";

    // The user drops the list, picks with the keyboard and confirms.
    Script().Click(combo).Key(VK_DOWN).Key(VK_RETURN);
    Pump();
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 3);
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    // The whole sequence is compared, not just the counts, because the order matters: the choice
    // is reported before the list closes.
    std::vector<int> codes;
    for (auto& c : g_commands)
        codes.push_back(c.second);
    EXPECT_EQ(codes,
              (std::vector<int>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));

    // And with the mouse, on the dropped list.
    g_commands.clear();
    // The list window exists only after the first click has opened it, so the second click is
    // given a function that finds the window instead of a handle. The point lies in the first
    // line, hence item 0.
    Script().Click(combo).Click([] { return FindWindowEx(nullptr, nullptr, "ComboLBox", nullptr); }, {20, 5});
    Pump();
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(Count(20, CBN_SELENDOK), 1);
    EXPECT_EQ(FindWindowEx(nullptr, nullptr, "ComboLBox", nullptr), nullptr) << "the list closes";

    // Moved with a height, as a table places its editor in a cell: the field stays one line high, and
    // the height is the dropped list's, the field's line included: here two lines and most of a third,
    // of which the list shows the whole ones in its frame.
    const int field = r.bottom - r.top;
    const int line = (int)SendMessage(combo, CB_GETITEMHEIGHT, 0, 0);
    // An index of -1 asks for the height of the field instead of an item's.
    EXPECT_EQ(SendMessage(combo, CB_GETITEMHEIGHT, (WPARAM)-1, 0), field);
    MoveWindow(combo, 10, 10, 150, field + 3 * line, TRUE);
    GetWindowRect(combo, &r);
    EXPECT_EQ(r.bottom - r.top, field);
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    HWND list = FindWindowEx(nullptr, nullptr, "ComboLBox", nullptr);
    ASSERT_NE(list, nullptr);
    GetWindowRect(list, &r);
    // With a line of 16, say, 48 pixels lie below the field. The frame takes 2, and the 46 left
    // hold two whole lines, so the list is 32 + 2 = 34 high.
    EXPECT_EQ(r.bottom - r.top, 2 * line + 2);
    // Hidden with its list dropped, as a table closes its editor: the list goes with it.
    ShowWindow(combo, SW_HIDE);
    EXPECT_EQ(FindWindowEx(nullptr, nullptr, "ComboLBox", nullptr), nullptr);
}

// A dropped list shows whole lines, as many as the height given fits and the screen has room for, under
// the field or over it where there is more room; when that is fewer than its items, it scrolls to each
// of them with its scroll bar, the wheel and the keys.
TEST_F(ControlTest, ComboBoxDropsWholeLinesAndReachesEveryItem) {
    HWND combo = Make("ComboBox", CBS_DROPDOWNLIST | WS_VSCROLL, 24, "", {10, 10, 150, 30});
    const char* names[] = {"None", "Minimum", "Maximum", "Sum", "Count", "Mean", "% RSD", "Std. deviation"};
    for (const char* name : names)
        SendMessage(combo, CB_ADDSTRING, 0, (LPARAM)name);
    // `frame` is the top and bottom border of the list together.
    const int count = 8, frame = 2;
    const int line = (int)SendMessage(combo, CB_GETITEMHEIGHT, 0, 0);
    const int field = (int)SendMessage(combo, CB_GETITEMHEIGHT, (WPARAM)-1, 0);
    const int screen = GetSystemMetrics(SM_CYSCREEN);
    auto dropped = [] { return FindWindowEx(nullptr, nullptr, "ComboLBox", nullptr); };
    struct Case {
        int top;    // the field's, on the screen
        int height; // the combo box is moved with
        int lines;  // the list shows
        bool over;  // the list drops over the field
    };
    // The four cases are a height with half a line to spare, which is rounded down to 7; one
    // larger than the items need, which stops at all 8; one too small for a single line, which
    // still shows 1; and a field with only three lines of screen below it, which sends the list
    // above.
    for (const Case& c : {Case{100, field + frame + 7 * line + line / 2, 7, false},
                          Case{100, field + 20 * line, count, false}, Case{100, field + line / 2, 1, false},
                          Case{screen - field - 3 * line, field + frame + count * line, count, true}}) {
        SCOPED_TRACE(c.height);
        // The combo box stands 10 below the parent's top, so moving the parent to `top - 10` puts
        // the field at `top` on the screen.
        SetWindowPos(parent, nullptr, 0, c.top - 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        MoveWindow(combo, 10, 10, 140, c.height, TRUE);
        // The combo box is shared by all the cases and End leaves another item selected, so each
        // case starts again from the first.
        SendMessage(combo, CB_SETCURSEL, 0, 0);
        SetFocus(combo);
        SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
        ASSERT_NE(dropped(), nullptr);
        RECT list, client;
        GetWindowRect(dropped(), &list);
        GetClientRect(dropped(), &client);
        EXPECT_EQ(client.bottom, c.lines * line) << "whole lines";
        // Dropped over the field, the list ends where the field begins, so its top is higher by
        // its lines and its frame; otherwise it starts at the field's lower edge.
        EXPECT_EQ(list.top, c.over ? c.top - (c.lines * line + frame) : c.top + field);
        EXPECT_GE(list.top, 0);
        EXPECT_LE(list.bottom, screen);
        EXPECT_EQ((GetWindowLong(dropped(), GWL_STYLE) & WS_VSCROLL) != 0, c.lines < count);
        Script().Key(VK_END);
        Pump();
        // The last item is at the bottom when the first line shown is the item count less the
        // visible lines: 8 - 7 = 1 in the first case, 0 where all fit, 7 where one line shows.
        EXPECT_EQ(SendMessage(dropped(), LB_GETTOPINDEX, 0, 0), count - c.lines) << "End shows the last";
        SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
    }

    // With the mouse: the wheel and the scroll bar's lower arrow bring the last item into the list.
    SetWindowPos(parent, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Room for five of the eight lines, so the first line shown can be 0 to 3.
    MoveWindow(combo, 10, 10, 140, field + frame + 5 * line, TRUE);
    SendMessage(combo, CB_SETCURSEL, 0, 0);
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    // A negative distance turns the wheel towards the user, which moves the list down.
    Script().Wheel(combo, -WHEEL_DELTA);
    Pump();
    ASSERT_NE(dropped(), nullptr) << "the wheel leaves the list open";
    EXPECT_GT(SendMessage(dropped(), LB_GETTOPINDEX, 0, 0), 0);
    // Back to the top, so the arrow clicks below are counted from 0.
    SendMessage(dropped(), LB_SETTOPINDEX, 0, 0);
    RECT client;
    GetClientRect(dropped(), &client);
    // An arrow click moves one line, and 8 - 5 = 3 of them reach the end. The point is to the
    // right of the client area and just above its bottom, which puts it on the scroll bar's lower
    // arrow.
    for (int i = 0; i < count - 5; ++i)
        Script().Click(dropped, {client.right + 4, client.bottom - 4});
    Pump();
    ASSERT_NE(dropped(), nullptr);
    EXPECT_EQ(SendMessage(dropped(), LB_GETTOPINDEX, 0, 0), count - 5);
    // The middle of the fifth visible line. With item 3 at the top, that is item 7, the last.
    Script().Click(dropped, {10, client.bottom - line / 2});
    Pump();
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), count - 1);
    EXPECT_EQ(dropped(), nullptr);
}

// The combo box gets both strings and plain numbers in lParam. Handled like the string of
// CB_ADDSTRING, the 77 below would be read as an address.
TEST_F(ControlTest, ComboBoxReadsLParamAsTextOnlyWhereItIsText) {
    HWND combo = Make("ComboBox", CBS_DROPDOWNLIST, 22, "", {10, 10, 150, 110});
    SendMessage(combo, CB_ADDSTRING, 0, (LPARAM) "Area");
    EXPECT_EQ(SendMessage(combo, CB_SETITEMDATA, 0, 77), CB_OKAY) << "a data word, not a pointer";
    EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, 0, 0), 77);
    // Exactly "Area" and its closing null; the length returned is 4, without the null.
    char buffer[5];
    std::memset(buffer, 'x', sizeof buffer); // no string until the combo box writes one
    EXPECT_EQ(SendMessage(combo, CB_GETLBTEXT, 0, (LPARAM)buffer), 4);
    EXPECT_STREQ(buffer, "Area");
}

// The selection is an index that has to follow its item. "Width" goes from 1 to 2 when "Area" is
// put in front and back to 1 when "Area" is deleted. Deleting "Width" itself leaves no selection.
// CB_DELETESTRING returns how many items remain.
TEST_F(ControlTest, ComboBoxSelectionMovesWithItsItem) {
    HWND combo = Make("ComboBox", CBS_DROPDOWN, 23, "", {10, 10, 150, 110});
    SendMessage(combo, CB_ADDSTRING, 0, (LPARAM) "Height");
    SendMessage(combo, CB_ADDSTRING, 0, (LPARAM) "Width");
    SendMessage(combo, CB_SETCURSEL, 1, 0);
    EXPECT_EQ(SendMessage(combo, CB_INSERTSTRING, 0, (LPARAM) "Area"), 0);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(SendMessage(combo, CB_DELETESTRING, 0, 0), 2);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(Text(combo), "Width");
    EXPECT_EQ(SendMessage(combo, CB_DELETESTRING, 1, 0), 1);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(Text(combo), "") << "the field shows no choice";
}

TEST_F(ControlTest, DropDownComboEditsItsText) {
    HWND combo = Make("ComboBox", CBS_DROPDOWN, 21, "", {10, 10, 150, 110});
    SendMessage(combo, CB_ADDSTRING, 0, (LPARAM) "Gaussian");
    SendMessage(combo, CB_SETCURSEL, 0, 0);
    EXPECT_EQ(Text(combo), "Gaussian");
    SetFocus(combo);
    // Clears the focus notifications; the four letters typed next report one edit change apiece.
    g_commands.clear();
    Script().Type("Tail");
    Pump();
    EXPECT_EQ(Text(combo), "Tail") << "focus selected the text, typing replaced it";
    EXPECT_EQ(Count(21, CBN_EDITCHANGE), 4);
}

// Adds items out of order, reads them back sorted, and follows the selection through a click and a
// deletion.
TEST_F(ControlTest, ListBoxSortsSelectsAndNotifies) {
    HWND list = Make("ListBox", LBS_NOTIFY | LBS_SORT, 30, "", {10, 10, 150, 110});
    for (const char* s : {"pear", "Apple", "fig"})
        SendMessage(list, LB_ADDSTRING, 0, (LPARAM)s);
    std::vector<std::string> items;
    for (int i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
        // One more than the length, because LB_GETTEXT also writes a closing null. Storing
        // `c_str()` drops that extra character again; with it the comparison below would fail.
        std::string text((size_t)SendMessage(list, LB_GETTEXTLEN, i, 0) + 1, '\0');
        SendMessage(list, LB_GETTEXT, i, (LPARAM)text.data());
        items.push_back(text.c_str());
    }
    EXPECT_EQ(items, (std::vector<std::string>{"Apple", "fig", "pear"}));
    SendMessage(list, LB_SETITEMDATA, 1, 77);
    EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 1, 0), 77);
    // Lines are 16 high, so 16 + 8 is the middle of the second one, index 1.
    Script().Click(list, {20, 16 + 8});
    Pump();
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(Count(30, LBN_SELCHANGE), 1);
    EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 5, 0), LB_ERR);
    // Returns the two items left. The selected "fig" moves up from index 1 to 0.
    EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 0, 0), 2);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0) << "the selection moves with its item";
}

// The list's own frame bar (it was made with one) follows the first line shown, however it moved: keys, the
// bar, the wheel, the program.
TEST_F(ControlTest, AListBoxsScrollBarFollowsTheLinesShownAndMovesThem) {
    // The height is five lines of 16, and with twenty items the first line shown can be at most 20
    // - 5 = 15.
    HWND list = Make("ListBox", LBS_NOTIFY | WS_VSCROLL, 31, "", {10, 10, 150, 10 + 5 * 16});
    for (int i = 0; i < 20; ++i)
        SendMessage(list, LB_ADDSTRING, 0, (LPARAM)("line " + std::to_string(i)).c_str());
    UpdateWindow(list);
    auto thumb = [list] { return GetScrollPos(list, SB_VERT); };
    EXPECT_EQ(thumb(), 0);
    SetFocus(list);
    SendMessage(list, LB_SETCURSEL, 0, 0);
    Script().Key(VK_END);
    Pump();
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 15);
    EXPECT_EQ(thumb(), 15) << "the keys moved the lines: the thumb with them";
    // GetScrollInfo needs the structure's size and a mask of the wanted fields filled in
    // beforehand.
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(list, SB_VERT, &info);
    // The maximum is the index of the last line, not the number of lines. With a page of 5 the
    // thumb can reach 19 - 5 + 1 = 15.
    EXPECT_EQ(info.nMax, 19);
    EXPECT_EQ(info.nPage, 5u);
    Script().Key(VK_HOME);
    Pump();
    EXPECT_EQ(thumb(), 0);

    SendMessage(list, WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 5) << "the bar moves the lines";
    SendMessage(list, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 40), 0);
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 15) << "held within the lines";
    EXPECT_EQ(thumb(), 15);
    // One notch away from the user moves three lines up: 15 - 3 = 12.
    Script().Wheel(list, 120);
    Pump();
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 12);
    EXPECT_EQ(thumb(), 12);
    SendMessage(list, LB_SETTOPINDEX, 2, 0);
    EXPECT_EQ(thumb(), 2);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(thumb(), 0);
}

// The messages that change something return the earlier value: the first PBM_SETRANGE gives the
// default range 0 to 100, and PBM_DELTAPOS gives the position before the step.
TEST_F(ControlTest, ProgressBarKeepsItsPositionInRange) {
    HWND bar = Make(PROGRESS_CLASS, 0, 40);
    EXPECT_EQ(SendMessage(bar, PBM_SETRANGE, 0, MAKELPARAM(0, 0)), MAKELONG(0, 100));
    EXPECT_EQ(SendMessage(bar, PBM_DELTAPOS, 5, 0), 0);
    EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), 0) << "an empty range keeps the bar at 0";
    SendMessage(bar, PBM_SETRANGE, 0, MAKELPARAM(0, 40));
    EXPECT_EQ(SendMessage(bar, PBM_SETPOS, 30, 0), 0);
    // 30 + 25 would be 55, which is held at the upper limit of 40.
    EXPECT_EQ(SendMessage(bar, PBM_DELTAPOS, 25, 0), 30);
    EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), 40);
    PBRANGE range{};
    // TRUE asks for the lower limit as the return value; both limits are also written to `range`.
    EXPECT_EQ(SendMessage(bar, PBM_GETRANGE, TRUE, (LPARAM)&range), 0);
    EXPECT_EQ(range.iHigh, 40);
    RedrawWindow(bar, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); // paints with the empty range too
}

// Inserts two tabs, reads one back through a short buffer, and converts a rectangle between the
// display area and the whole control.
TEST_F(ControlTest, TabControlAsksBeforeItChanges) {
    HWND tabs = Make(WC_TABCONTROL, 0, 50, "", {10, 10, 300, 200});
    char a[] = "Peaks", b[] = "Axes";
    TCITEM item{};
    item.mask = TCIF_TEXT;
    item.pszText = a;
    SendMessage(tabs, TCM_INSERTITEM, 0, (LPARAM)&item);
    item.pszText = b;
    SendMessage(tabs, TCM_INSERTITEM, 1, (LPARAM)&item);
    char read[3];
    // The same item now serves for reading, so its text pointer must lead to a writable buffer.
    // The size of 3 includes the closing null, which leaves "Pe".
    item.pszText = read;
    item.cchTextMax = sizeof read;
    EXPECT_TRUE(SendMessage(tabs, TCM_GETITEM, 0, (LPARAM)&item));
    EXPECT_STREQ(read, "Pe");
    EXPECT_FALSE(SendMessage(tabs, TCM_GETITEM, 2, (LPARAM)&item));
    RECT display{0, 0, 100, 100};
    // TRUE turns a display area into the control rectangle around it and FALSE does the reverse,
    // so the two together must give back the start.
    SendMessage(tabs, TCM_ADJUSTRECT, TRUE, (LPARAM)&display);
    SendMessage(tabs, TCM_ADJUSTRECT, FALSE, (LPARAM)&display);
    EXPECT_EQ(display.bottom, 100) << "larger and back again";
    // Nothing has selected a tab; the first one inserted became the current one by itself.
    EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 0);
}

// Starts on "Legend" at index 2. Deleting "Peaks" before it moves it to 1, deleting "Title" after
// it changes nothing, and deleting "Legend" itself passes the selection to "Axes" at 0.
TEST_F(ControlTest, TabControlSelectionFollowsItsTabWhenOthersGo) {
    HWND tabs = Make(WC_TABCONTROL, 0, 51, "", {10, 10, 300, 200});
    char names[][8] = {"Peaks", "Axes", "Legend", "Title"};
    TCITEM item{};
    item.mask = TCIF_TEXT;
    for (int i = 0; i < 4; ++i) {
        item.pszText = names[i];
        SendMessage(tabs, TCM_INSERTITEM, i, (LPARAM)&item);
    }
    SendMessage(tabs, TCM_SETCURSEL, 2, 0);
    EXPECT_TRUE(SendMessage(tabs, TCM_DELETEITEM, 0, 0));
    EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 1) << "still on \"Legend\"";
    EXPECT_TRUE(SendMessage(tabs, TCM_DELETEITEM, 2, 0));
    EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 1) << "a later tab leaves the selection alone";
    EXPECT_TRUE(SendMessage(tabs, TCM_DELETEITEM, 1, 0));
    EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 0) << "the selected tab gone: its neighbour";
}

TEST_F(ControlTest, ScrollBarButtonsShowTheirArrowsDimmedWhenNothingScrolls) {
    constexpr int kThick = 17, kLong = 100;
    HWND bar = Make("SCROLLBAR", SBS_VERT, 61, "", {10, 10, 10 + kThick, 10 + kLong});
    SetScrollRange(bar, SB_CTL, 0, 100, FALSE);
    // `colour` is a system colour index, which GetSysColor turns into the value compared with the
    // pixels.
    struct Case {
        int lastPos;
        int colour;
    };
    // With a range of 0 to 0 there is nowhere to scroll, and the arrows must turn grey.
    for (const Case& c : {Case{100, COLOR_BTNTEXT}, Case{0, COLOR_GRAYTEXT}}) {
        SetScrollRange(bar, SB_CTL, 0, c.lastPos, TRUE);
        UpdateWindow(bar);
        HDC dc = GetDC(bar);
        // The middles of the two buttons, and a corner of one, outside its arrow.
        EXPECT_EQ(GetPixel(dc, kThick / 2, kThick / 2), GetSysColor(c.colour));
        // The lower button fills the last 17 rows, 83 to 99, so its middle is 100 - 8 - 1 = 91.
        EXPECT_EQ(GetPixel(dc, kThick / 2, kLong - kThick / 2 - 1), GetSysColor(c.colour));
        EXPECT_EQ(GetPixel(dc, 3, 3), GetSysColor(COLOR_BTNFACE));
        ReleaseDC(bar, dc);
    }
}

// Compares a control's pixels with and without the focus, which catches a missing focus mark
// without depending on its shape.
TEST_F(ControlTest, TheFocusIsDrawnOnButtonsAndTreeRows) {
    HWND push = Make("BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 71, "OK", {10, 10, 110, 34});
    HWND check = Make("BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 72, "Logarithmic", {10, 40, 160, 56});
    HWND tree = Make(WC_TREEVIEW, WS_TABSTOP, 73, "", {10, 60, 210, 160});
    const HTREEITEM body = AddRow(tree, TVI_ROOT, "Body");
    // The tree needs a selected row for the focus to be shown on.
    SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)body);
    for (HWND control : {push, check, tree}) {
        SetFocus(parent);
        const std::vector<COLORREF> without = Pixels(control);
        SetFocus(control);
        EXPECT_NE(Pixels(control), without) << GetDlgCtrlID(control);
    }
}

TEST_F(ControlTest, TreeRowsWithChildrenShowAPlusOrAMinus) {
    HWND tree = Make(WC_TREEVIEW, 0, 74, "", {10, 10, 210, 110});
    const HTREEITEM body = AddRow(tree, TVI_ROOT, "Body");
    // The child row is what gives "Body" its box.
    AddRow(tree, body, "Title");
    RECT row{};
    std::memcpy(&row, &body, sizeof body); // the row asked for goes in as the rectangle's first bytes
    ASSERT_TRUE(SendMessage(tree, TVM_GETITEMRECT, FALSE, (LPARAM)&row));
    // The box stands left of the row's text, in a square as high as the row.
    const RECT box{row.left, row.top, row.left + (row.bottom - row.top), row.bottom};
    const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    const long plus = Counted(Pixels(tree, box), ink);
    SendMessage(tree, TVM_EXPAND, TVE_EXPAND, (LPARAM)body);
    const long minus = Counted(Pixels(tree, box), ink);
    // The margins of 2 keep a stray pixel or two from passing for a bar.
    EXPECT_GT(minus, 2);
    EXPECT_GT(plus, minus + 2) << "the plus has a bar across the minus";
}

// The arrows, + and - on the main keys (typed as characters, whatever the layout) and on the keypad open and
// close the selected row.
TEST_F(ControlTest, TreeRowsOpenAndCloseByTheKeys) {
    HWND tree = Make(WC_TREEVIEW, 0, 77, "", {10, 10, 210, 110});
    const HTREEITEM body = AddRow(tree, TVI_ROOT, "Body");
    AddRow(tree, body, "Title");
    // The keys act on the selected row, so "Body" is selected before anything is pressed.
    SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)body);
    SetFocus(tree);
    // Asks the tree for its own record of the state; the mask limits the answer to the expanded
    // bit.
    auto open = [tree, body] {
        TVITEM item{};
        item.mask = TVIF_STATE;
        item.stateMask = TVIS_EXPANDED;
        item.hItem = body;
        SendMessage(tree, TVM_GETITEM, 0, (LPARAM)&item);
        return (item.state & TVIS_EXPANDED) != 0;
    };
    const struct {
        const char* what;
        int openKey, closeKey; // 0: typed as a character instead
        const char* openText;
        const char* closeText;
    } ways[] = {
        {"arrows", VK_RIGHT, VK_LEFT, "", ""},
        {"main keys", 0, 0, "+", "-"},
        {"keypad", VK_ADD, VK_SUBTRACT, "", ""},
    };
    for (const auto& way : ways) {
        // A key code of 0 selects the typed character instead. Since each way closes the row
        // again, the next one starts from a closed row.
        way.openKey ? Script().Key(way.openKey) : Script().Type(way.openText);
        Pump();
        EXPECT_TRUE(open()) << way.what;
        way.closeKey ? Script().Key(way.closeKey) : Script().Type(way.closeText);
        Pump();
        EXPECT_FALSE(open()) << way.what;
    }
}

// Works by counting background pixels: both edits are empty, so a drop in the count once the focus
// arrives comes from the caret.
TEST_F(ControlTest, AnEditShowsABlinkingCaretWhereTheTypingGoes) {
    HWND edit = Make("Edit", ES_AUTOHSCROLL, 75, "", {10, 10, 160, 30});
    HWND lines = Make("Edit", ES_MULTILINE | ES_WANTRETURN, 76, "", {10, 40, 160, 100});
    const COLORREF ground = GetSysColor(COLOR_WINDOW);
    for (HWND control : {edit, lines}) {
        SetFocus(parent);
        const long empty = Counted(Pixels(control), ground);
        SetFocus(control);
        const long shown = Counted(Pixels(control), ground);
        EXPECT_GT(empty, shown) << "the caret is drawn";
        // Moves the test clock past one blink, and the pump lets the control act on it. A second
        // step brings the caret back.
        AdvanceClock(600);
        Pump();
        EXPECT_EQ(Counted(Pixels(control), ground), empty) << "and hidden half the time";
        AdvanceClock(600);
        Pump();
        EXPECT_EQ(Counted(Pixels(control), ground), shown);
    }
    // After Enter the caret stands at the start of the new, empty line.
    Script().Type("ab").Key(VK_RETURN);
    Pump();
    EXPECT_EQ(Text(lines), "ab\r\n");
    TEXTMETRIC tm{};
    HDC dc = GetDC(lines);
    // The font is selected before measuring so that the line height is that of the control's text
    // and not of the context's default font.
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    GetTextMetrics(dc, &tm);
    ReleaseDC(lines, dc);
    // The strip starts 2 below the first line's height, clear of "ab", and stays inside the second
    // line. That line is empty, so a pixel that is not background belongs to the caret.
    const std::vector<COLORREF> secondLine = Pixels(lines, {0, tm.tmHeight + 2, 40, 2 * tm.tmHeight});
    EXPECT_LT(Counted(secondLine, ground), (long)secondLine.size());
}

TEST_F(ControlTest, AClickPutsTheCaretAtTheNearestCharacterAndADragOrShiftClickSelects) {
    HWND edit = Make("Edit", ES_AUTOHSCROLL, 77, "Wavelength", {10, 10, 210, 30});
    HWND lines = Make("Edit", ES_MULTILINE | ES_WANTRETURN, 78, "ab\r\nWide", {10, 40, 210, 100});
    // Kept until the end of the test, because the `at` helper measures text with it whenever a
    // point is needed.
    HDC dc = GetDC(edit);
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // A point `dx` right of where `before` ends on the edit's line `row` (the text starts at the margin).
    auto at = [&](const char* before, int dx, int row = 0) {
        // The 1 is the margin left of the text, and the y value is the middle of the row, so small
        // differences in height do not matter.
        SIZE size{0, 0};
        GetTextExtentPoint32(dc, before, (int)std::strlen(before), &size);
        return POINT{1 + size.cx + dx, 2 + row * (int)tm.tmHeight + (int)tm.tmHeight / 2};
    };
    SIZE w{0, 0};
    GetTextExtentPoint32(dc, "W", 1, &w);
    // EM_GETSEL gives the lower offset first whichever way the selection was made; equal offsets
    // mean a bare caret.
    auto selection = [](HWND control) {
        DWORD lo = 0, hi = 0;
        SendMessage(control, EM_GETSEL, (WPARAM)&lo, (LPARAM)&hi);
        return std::make_pair((int)lo, (int)hi);
    };
    // Offsets count both characters of the line break: in "ab\r\nWide" the second line starts at
    // 4, so the place after its "W" is 5. With a "W" 10 wide, the first point is 4 into it and
    // goes to 0, the second is 7 into it and goes to 1.
    const struct {
        HWND control;
        POINT point;
        int caret;
    } clicks[] = {
        {edit, at("", w.cx / 2 - 1), 0}, // the left half of a character: before it
        {edit, at("", w.cx / 2 + 2), 1}, // the right half: after it
        {edit, at("Wave", -1), 4},       // just left of a boundary
        {edit, {190, 5}, 10},            // right of the text: its end
        {lines, at("ab", 40), 2},        // right of a line: its end, before the line break
        {lines, at("W", 1, 1), 5},       // the second line
        {lines, at("W", 1, 3), 5},       // below the text: its last line
    };
    for (const auto& click : clicks) {
        Script().Click(click.control, click.point);
        Pump();
        EXPECT_EQ(GetFocus(), click.control);
        EXPECT_EQ(selection(click.control), std::make_pair(click.caret, click.caret))
            << click.point.x << "," << click.point.y;
    }
    // A drag selects from the press to the release, either way; Shift+click from the caret to the click.
    Script().Press(edit, at("W", 1)).Release(edit, at("Wavel", 1));
    Pump();
    EXPECT_EQ(selection(edit), std::make_pair(1, 5));
    // Dragged backwards, from 5 by way of 2 to 1, with the same result as the forward drag.
    Script().Press(edit, at("Wavel", 1)).MouseMove(edit, at("Wa", 1)).Release(edit, at("W", 1));
    Pump();
    EXPECT_EQ(selection(edit), std::make_pair(1, 5));
    // The first click sets the fixed end at 2, after "Wa"; the one with Shift held extends to 7,
    // after "Wavelen".
    Script().Click(edit, at("Wa", 1)).KeyDown(VK_SHIFT).Click(edit, at("Wavelen", 1)).KeyUp(VK_SHIFT);
    Pump();
    EXPECT_EQ(selection(edit), std::make_pair(2, 7));
    Script().Click(edit, at("Wave", 1));
    Pump();
    EXPECT_EQ(selection(edit), std::make_pair(4, 4)) << "a click alone drops the selection";
    // A selection across the lines of a multi-line edit shows on each of them.
    Script().Press(lines, at("a", 1)).Release(lines, at("Wi", 1, 1));
    Pump();
    // From after "a" at 1 to after "Wi" at 4 + 2 = 6, across the line break.
    EXPECT_EQ(selection(lines), std::make_pair(1, 6));
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    // One strip per line, so a highlight painted on only one of them is noticed.
    EXPECT_GT(Counted(Pixels(lines, {0, 0, 40, tm.tmHeight}), highlight), 0);
    EXPECT_GT(Counted(Pixels(lines, {0, tm.tmHeight + 2, 40, 2 * tm.tmHeight}), highlight), 0);
    ReleaseDC(edit, dc);
}

} // namespace
