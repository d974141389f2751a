// The display back end in-process on a virtual display: key symbols to virtual keys, a window shown as a
// window of the display, a modifier released out of our hearing, a picture on our clipboard read by another
// program as PNG, and another program's UTF-8 text read by us as it is (our text is UTF-8 too), a host's
// cursor shown as its picture. Runs where ZVR_TEST_DISPLAY names the display.
#include "platform/win32/user/x11/X11Display.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/kernel/Kernel.h"
#include "platform/win32/user/UserHooks.h"

#include <X11/keysym.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>

// After the test framework, whose names Xlib's macros (None) would take.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <unistd.h>

namespace {

std::string Shell(const std::string& command);

// The share of pixels of `colour` in `area` of the screen as another program reads it.
double ShareOnScreen(Display* other, const RECT& area, COLORREF colour) {
    XImage* image =
        XGetImage(other, DefaultRootWindow(other), area.left, area.top, (unsigned)(area.right - area.left),
                  (unsigned)(area.bottom - area.top), AllPlanes, ZPixmap);
    if (!image)
        return 0;
    const unsigned long want = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    int found = 0;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x)
            found += (XGetPixel(image, x, y) & 0xFFFFFF) == want;
    double share = (double)found / (image->width * image->height);
    XDestroyImage(image);
    return share;
}

// What another program sees of an owned message box while it is up: on showing, and after another
// window covered it and went away.
struct SeenOfBox {
    double shown = 0, uncovered = 0;
};
RECT g_boxArea{};
std::future<SeenOfBox> g_seen;

SeenOfBox LookAtBox(RECT area) {
    SeenOfBox seen;
    Display* other = XOpenDisplay(std::getenv("ZVR_TEST_DISPLAY"));
    if (!other)
        return seen;
    usleep(400000);
    seen.shown = ShareOnScreen(other, area, GetSysColor(COLOR_BTNFACE));
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.background_pixel = WhitePixel(other, DefaultScreen(other));
    ::Window cover =
        XCreateWindow(other, DefaultRootWindow(other), area.left - 10, area.top - 10,
                      (unsigned)(area.right - area.left + 20), (unsigned)(area.bottom - area.top + 20), 0,
                      CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
    XMapRaised(other, cover);
    XSync(other, False);
    usleep(100000);
    XDestroyWindow(other, cover);
    XSync(other, False);
    usleep(300000);
    seen.uncovered = ShareOnScreen(other, area, GetSysColor(COLOR_BTNFACE));
    XCloseDisplay(other);
    return seen;
}

// Inside the box's own loop: starts the other program's look once the box is up, and closes the box
// when it is done.
void WatchBox(HWND, UINT, UINT_PTR id, DWORD) {
    HWND box = FindWindowEx(nullptr, nullptr, nullptr, "Box here");
    if (!box)
        return;
    if (!g_seen.valid()) {
        RECT r{};
        GetWindowRect(box, &r);
        // The box's face below its caption.
        g_boxArea = {r.left + 4, r.top + (r.bottom - r.top) / 2, r.right - 4, r.bottom - 4};
        g_seen = std::async(std::launch::async, LookAtBox, g_boxArea);
    } else if (g_seen.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready) {
        KillTimer(nullptr, id);
        PostMessage(box, WM_CLOSE, 0, 0);
    }
}

std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

TEST(X11Keys, KeySymbolsBecomeTheVirtualKeysOfTheirKeys) {
    struct Case {
        unsigned long keysym;
        int vk;
    } cases[] = {{XK_a, 'A'},
                 {XK_Z, 'Z'},
                 {XK_7, '7'},
                 {XK_KP_3, VK_NUMPAD0 + 3},
                 {XK_F1, VK_F1},
                 {XK_F10, VK_F10},
                 {XK_Return, VK_RETURN},
                 {XK_KP_Enter, VK_RETURN},
                 {XK_ISO_Left_Tab, VK_TAB},
                 {XK_BackSpace, VK_BACK},
                 {XK_Delete, VK_DELETE},
                 {XK_Prior, VK_PRIOR},
                 {XK_Control_R, VK_CONTROL},
                 {XK_Shift_L, VK_SHIFT},
                 {XK_period, VK_OEM_PERIOD},
                 {XK_KP_Decimal, VK_DECIMAL},
                 {XK_slash, 0},
                 {XK_eacute, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(zvr::x11::VirtualKeyOf(c.keysym), c.vk) << std::hex << c.keysym;
}

class X11DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("ZVR_TEST_DISPLAY");
        if (!display || !*display)
            GTEST_SKIP() << "no virtual display (scripts/with-xvfb sets ZVR_TEST_DISPLAY)";
        setenv("DISPLAY", display, 1);
        std::string error;
        backEnd = zvr::x11::X11Display::Open(display, "X11DisplayTest", error);
        ASSERT_TRUE(backEnd) << error;
        backEnd->SetLog([this](const std::string& line) { log += line + "\n"; });
    }
    void TearDown() override {
        backEnd.reset();
        zvr::user::ResetForTest();
    }
    // Pumps until the other program's command has ended; its output.
    std::string WhilePumping(const std::string& command) {
        auto result = std::async(std::launch::async, [command] { return Shell(command); });
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready &&
               std::chrono::steady_clock::now() < until) {
            MSG msg;
            while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
            backEnd->Wait(10);
        }
        return result.get();
    }

    std::unique_ptr<zvr::x11::X11Display> backEnd;
    std::string log;
};

TEST_F(X11DisplayTest, AVisibleTopLevelWindowIsAWindowOfTheDisplay) {
    HWND window = CreateWindowEx(0, "STATIC", "Shown here", WS_POPUP | WS_CAPTION | WS_VISIBLE, 30, 40, 200,
                                 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    std::string found = WhilePumping("sleep 0.3; xdotool search --name '^Shown here$' getwindowgeometry");
    EXPECT_NE(found.find("Position: 30,40"), std::string::npos) << found;
    EXPECT_NE(found.find("Geometry: 200x100"), std::string::npos) << found;
    EXPECT_NE(log.find("shown Shown here"), std::string::npos) << log;
    DestroyWindow(window);
    EXPECT_EQ(WhilePumping("sleep 0.2; xdotool search --name '^Shown here$'"), "") << "gone with its window";
}

TEST_F(X11DisplayTest, AnOwnedMessageBoxShowsItsFaceOnTheScreenAndAgainWhenUncovered) {
    HWND owner = CreateWindowEx(0, "EDIT", "Owner here", WS_POPUP | WS_CAPTION | WS_VISIBLE, 20, 20, 500, 300,
                                nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    WhilePumping("sleep 0.2");
    SetTimer(nullptr, 0, 20, WatchBox);
    MessageBox(owner, "Is the face of this box on the screen?", "Box here", MB_YESNO | MB_ICONQUESTION);
    ASSERT_TRUE(g_seen.valid()) << log;
    SeenOfBox seen = g_seen.get();
    // Mostly the box's face, not what lay under it (the screen's black, or the window that covered it).
    EXPECT_GT(seen.shown, 0.5) << "at " << g_boxArea.left << "," << g_boxArea.top;
    EXPECT_GT(seen.uncovered, 0.5) << "after being uncovered";
    DestroyWindow(owner);
}

TEST_F(X11DisplayTest, AWindowNamesItsProgramAndClosesWhenAnotherProgramDestroysIt) {
    HWND window = CreateWindowEx(0, "STATIC", "Named here", WS_POPUP | WS_CAPTION | WS_VISIBLE, 30, 40, 200,
                                 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    const unsigned long id =
        std::strtoul(WhilePumping("sleep 0.3; xdotool search --name '^Named here$'").c_str(), nullptr, 10);
    ASSERT_NE(id, 0u) << log;
    Display* other = XOpenDisplay(std::getenv("ZVR_TEST_DISPLAY"));
    ASSERT_NE(other, nullptr);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* pid = nullptr;
    XGetWindowProperty(other, id, XInternAtom(other, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL, &type,
                       &format, &count, &after, &pid);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(*reinterpret_cast<const long*>(pid), getpid());
    XFree(pid);
    XTextProperty machine{};
    ASSERT_TRUE(XGetWMClientMachine(other, id, &machine));
    char host[256] = "";
    gethostname(host, sizeof host - 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(machine.value), machine.nitems), host);
    XFree(machine.value);
    XCloseDisplay(other);

    // Destroyed by another program, the window closes as when the window manager asks.
    WhilePumping("xdotool windowclose " + std::to_string(id) + "; sleep 0.2");
    EXPECT_FALSE(IsWindow(window)) << log;
    EXPECT_NE(log.find("destroyed Named here"), std::string::npos) << log;
}

// Alt+F4 under a window manager: Alt goes down in our window, the window goes, and Alt comes up where we do
// not hear it. The next key typed in another window of ours is a key like any other, not a system key.
TEST_F(X11DisplayTest, AModifierReleasedWhereWeDoNotHearItIsNotHeld) {
    const auto field = [](const char* title) {
        HWND edit = CreateWindowEx(0, "EDIT", title, WS_POPUP | WS_CAPTION | WS_VISIBLE, 30, 40, 200, 100,
                                   nullptr, nullptr, nullptr, nullptr);
        SetWindowText(edit, "");
        SetFocus(edit);
        return edit;
    };
    HWND closed = field("Closed here");
    WhilePumping("xdotool mousemove 1000 800; sleep 0.3; xdotool keydown alt; sleep 0.2");
    ASSERT_LT(GetAsyncKeyState(VK_MENU), 0) << log;
    DestroyWindow(closed);
    WhilePumping("sleep 0.2; xdotool keyup alt; sleep 0.2");
    HWND typed = field("Typed here");
    WhilePumping("sleep 0.3; xdotool key a; sleep 0.2");
    char text[16] = "";
    GetWindowText(typed, text, sizeof text);
    EXPECT_STREQ(text, "a") << log;
    EXPECT_GE(GetKeyState(VK_MENU), 0);
    DestroyWindow(typed);
}

TEST_F(X11DisplayTest, APictureOnOurClipboardPastesElsewhereAsPng) {
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 20, 10);
    ReleaseDC(nullptr, screen);
    HDC dc = zvr::win32::CreateScreenDC(bitmap);
    RECT all{0, 0, 20, 10};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &all, red);
    DeleteObject(red);
    DeleteDC(dc);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_BITMAP, bitmap);
    CloseClipboard();
    EXPECT_NE(log.find("clipboard offered"), std::string::npos);
    std::string path = testing::TempDir() + "/pasted.png";
    WhilePumping("xclip -selection clipboard -o -t image/png > " + path);
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS) << log;
    EXPECT_EQ(cairo_image_surface_get_width(png), 20);
    EXPECT_EQ(cairo_image_surface_get_height(png), 10);
    const auto* pixels = reinterpret_cast<const unsigned*>(cairo_image_surface_get_data(png));
    EXPECT_EQ(pixels[5] & 0xFFFFFF, 0xFF0000u);
    cairo_surface_destroy(png);
    std::remove(path.c_str());
}

TEST_F(X11DisplayTest, AnotherProgramsTextComesInAsUtf8) {
    // Our text is UTF-8: beyond Latin-1 a character is kept too.
    Shell("printf 'caf\\303\\251 \\342\\202\\254 5' | xclip -selection clipboard -i >/dev/null 2>&1");
    // xclip takes the selection in its own time.
    for (int i = 0; i < 100 && !IsClipboardFormatAvailable(CF_TEXT); ++i)
        backEnd->Wait(20);
    ASSERT_TRUE(IsClipboardFormatAvailable(CF_TEXT)) << log;
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE block = GetClipboardData(CF_TEXT);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(block))), "caf\xc3\xa9 \xe2\x82\xac 5");
    GlobalUnlock(block);
    CloseClipboard();
    EXPECT_EQ(GetClipboardOwner(), nullptr) << "no window of ours owns another program's text";
}

TEST_F(X11DisplayTest, AHostsCursorShowsAsItsPictureWithItsHotSpot) {
    HINSTANCE host = ResourceLoadModule(ZVR_HOST_RESOURCES);
    ASSERT_NE(host, nullptr);
    HWND window = CreateWindowEx(0, "STATIC", "Cursor here", WS_POPUP | WS_VISIBLE, 30, 40, 200, 100, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    WhilePumping("sleep 0.3; xdotool search --name '^Cursor here$' mousemove --window %1 50 50; sleep 0.2");
    SetCursor(LoadCursor(host, MAKEINTRESOURCE(4097))); // sizing a column
    WhilePumping("sleep 0.2");

    Display* other = XOpenDisplay(std::getenv("ZVR_TEST_DISPLAY"));
    ASSERT_NE(other, nullptr);
    XFixesCursorImage* shown = XFixesGetCursorImage(other);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->width, 32);
    EXPECT_EQ(shown->xhot, 15);
    EXPECT_EQ(shown->yhot, 15);
    const auto at = [&](int x, int y) { return static_cast<unsigned>(shown->pixels[y * shown->width + x]); };
    struct Case {
        int x, y;
        unsigned argb;
    } cases[] = {{15, 15, 0xFF000000u}, {13, 8, 0xFF000000u}, {13, 7, 0xFFFFFFFFu}, {0, 0, 0u}};
    if (shown->width == 32 && shown->height == 32) {
        for (const Case& c : cases) {
            EXPECT_EQ(at(c.x, c.y), c.argb) << c.x << "," << c.y;
        }
    }
    XFree(shown);
    XCloseDisplay(other);
    DestroyWindow(window);
    ResourceFreeModule(host);
}

} // namespace
