/*
 * Exercises the clipboard calls through one owner window whose procedure supplies a delayed format
 * on request. Tests put text in as global memory handles and read it back as strings, while two
 * global counters record the messages the owner receives. The calls follow the clipboard's own
 * order: open, empty to take ownership, set, close, then open again to read.
 */
#include "platform/win32/kernel/Atom.h"
#include "platform/win32/kernel/Kernel.h"
#include "platform/win32/user/User.h"
#include "platform/win32/user/UserHooks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace zvr::user;

namespace {

// Globals, because the window procedure is a plain function with no access to the fixture; SetUp
// clears them for each test.
UINT g_rendered = 0;
int g_destroyed = 0;

HGLOBAL TextHandle(const char* text) {
    // The extra byte holds the terminator that TextOf relies on to find the end: "plot" takes 5
    // bytes.
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
    std::memcpy(GlobalLock(mem), text, std::strlen(text) + 1);
    GlobalUnlock(mem);
    return mem;
}

std::string TextOf(HANDLE h) {
    auto* p = (const char*)GlobalLock(h);
    // A failed lock reads as an empty string, so a missing format fails the comparison instead of
    // crashing the test.
    std::string s = p ? p : "";
    GlobalUnlock(h);
    return s;
}

// Renders its delayed format when asked.
LRESULT OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_RENDERFORMAT) {
        g_rendered = (UINT)wParam;
        // Set without opening the clipboard, since the reader that triggered this message still
        // has it open.
        SetClipboardData((UINT)wParam, TextHandle("rendered late"));
        return 0;
    }
    if (msg == WM_DESTROYCLIPBOARD)
        ++g_destroyed;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class ClipboardTest : public testing::Test {
protected:
    void SetUp() override {
        g_rendered = 0;
        g_destroyed = 0;
        WNDCLASS wc{};
        wc.lpfnWndProc = OwnerProc;
        wc.lpszClassName = "ClipOwner";
        RegisterClass(&wc);
        owner =
            CreateWindowEx(0, "ClipOwner", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        ResetForTest();
        UnregisterClass("ClipOwner", nullptr);
    }
    HWND owner = nullptr;
};

TEST_F(ClipboardTest, FormatsComeBackInTheOrderTheyWereSet) {
    UINT custom = RegisterClipboardFormat("Zvr2 Plot");
    ASSERT_TRUE(OpenClipboard(owner));
    EXPECT_FALSE(OpenClipboard(owner)) << "one opener at a time";
    EXPECT_TRUE(EmptyClipboard());
    SetClipboardData(custom, TextHandle("plot"));
    SetClipboardData(CF_TEXT, TextHandle("text"));
    // Zero starts the enumeration, each format passed in yields the one after it, and 0 marks the
    // end.
    EXPECT_EQ(EnumClipboardFormats(0), custom);
    EXPECT_EQ(EnumClipboardFormats(custom), (UINT)CF_TEXT);
    EXPECT_EQ(EnumClipboardFormats(CF_TEXT), 0u);
    SetClipboardData(CF_TEXT, TextHandle("text again")); // replaces, and frees the old handle
    EXPECT_EQ(CountClipboardFormats(), 2);
    EXPECT_TRUE(CloseClipboard());

    EXPECT_TRUE(IsClipboardFormatAvailable(custom));
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr) << "reading needs the clipboard open";
    EXPECT_EQ(SetClipboardData(CF_TEXT, TextHandle("no")), nullptr);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(TextOf(GetClipboardData(CF_TEXT)), "text again");
    EXPECT_EQ(GetClipboardData(CF_DIB), nullptr);
    CloseClipboard();
}

TEST_F(ClipboardTest, DelayedFormatIsRenderedByItsOwnerWhenRead) {
    OpenClipboard(owner);
    EmptyClipboard();
    // A null handle promises the format for later. The result is null even on success, so the
    // availability check below is what proves the promise was recorded.
    EXPECT_EQ(SetClipboardData(CF_TEXT, nullptr), nullptr);
    CloseClipboard();
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(g_rendered, 0u);

    OpenClipboard(nullptr);
    EXPECT_EQ(TextOf(GetClipboardData(CF_TEXT)), "rendered late");
    EXPECT_EQ(g_rendered, (UINT)CF_TEXT);
    // Cleared so that a second request to the owner would show.
    g_rendered = 0;
    GetClipboardData(CF_TEXT);
    EXPECT_EQ(g_rendered, 0u) << "rendered once";
    EmptyClipboard(); // a new owner: the old one is told
    // One, not two: the first EmptyClipboard had no earlier owner to tell.
    EXPECT_EQ(g_destroyed, 1);
    CloseClipboard();
    EXPECT_EQ(CountClipboardFormats(), 0);
}

TEST_F(ClipboardTest, OwnerGoingAwayRendersOrDropsItsDelayedFormats) {
    OpenClipboard(owner);
    EmptyClipboard();
    SetClipboardData(CF_TEXT, nullptr);
    SetClipboardData(CF_DIB, nullptr);
    CloseClipboard();
    DestroyWindow(owner);
    // OwnerProc answers only requests for a single format, so a request to render everything falls
    // through to DefWindowProc and supplies no data.
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB)) << "a format nobody can render any more is gone";
    EXPECT_EQ(GetClipboardOwner(), nullptr);
}

} // namespace
