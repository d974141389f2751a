/*
 * Tests a bitmap control by reading back the pixels it draws and the mouse messages it passes to
 * its parent. The fixture puts two generated pictures into a resource module, makes a parent
 * window and creates the control by class name inside it. Because the main picture's colours
 * encode their own coordinates, a single pixel tells which part of the picture landed where. Shown
 * forces a redraw before each reading, so every check sees the picture set last.
 */
#include "foundation/MBitmapControl.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/kernel/Resource.h"
#include "tests/foundation/support/TestBitmaps.h"

#include <gtest/gtest.h>

namespace {

constexpr int kPicture = 500;      // 100 by 50: pixel (x, y) is RGB(2x, 4y, 0x80)
constexpr int kOtherPicture = 501; // 4 by 4, all RGB(0, 200, 0)
constexpr UINT kControlId = 7;

// Red is in the high byte here, while a COLORREF has it in the low one. Pixel (20, 0) is 0x280080
// in this form and 0x800028 from Picture below. The largest values, 198 for x = 99 and 196 for y =
// 49, still fit in a byte.
std::uint32_t PictureRgb(int x, int y) {
    return std::uint32_t((2 * x) << 16 | (4 * y) << 8 | 0x80);
}

COLORREF Picture(int x, int y) {
    return RGB(2 * x, 4 * y, 0x80);
}

// A framed top-level window that records what its children forward to it.
class Parent : public CWnd {
public:
    UINT lastMessage = 0;
    UINT lastFlags = 0;
    CPoint lastPoint;

protected:
    void OnRButtonUp(UINT flags, CPoint point) { Record(WM_RBUTTONUP, flags, point); }
    void OnLButtonDblClk(UINT flags, CPoint point) { Record(WM_LBUTTONDBLCLK, flags, point); }
    void Record(UINT message, UINT flags, CPoint point) {
        lastMessage = message;
        lastFlags = flags;
        lastPoint = point;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Parent, CWnd)
ON_WM_RBUTTONUP()
ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

std::vector<BYTE> Packed(const testbmp::Spec& spec) {
    std::vector<BYTE> file = testbmp::MakeFile(spec);
    // A bitmap resource holds the picture without its file header, which is the first 14 bytes.
    return std::vector<BYTE>(file.begin() + 14, file.end());
}

class BitmapControl : public ::testing::Test {
protected:
    void SetUp() override {
        m_resources = ResourceCreateModule("control pictures");
        testbmp::Spec picture;
        picture.width = 100;
        picture.height = 50;
        picture.pixel = PictureRgb;
        ResourceGetModule(m_resources)->AddBinary(RT_BITMAP, kPicture, Packed(picture));
        testbmp::Spec green;
        green.width = green.height = 4;
        green.pixel = [](int, int) { return 0x00C800u; };
        ResourceGetModule(m_resources)->AddBinary(RT_BITMAP, kOtherPicture, Packed(green));
        // The tests name the pictures by number alone, so the module must be in the chain before
        // SetBitmap looks for them.
        ResourceAddToChain(m_resources);

        ASSERT_TRUE(parent.CreateEx(0, AfxDefaultWindowClass(), "Parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                    100, 50, 300, 200, nullptr, nullptr));
        // As a dialog template creates it: by class name.
        hwnd = CreateWindowEx(0, "MBitmapControl", "", WS_CHILD | WS_VISIBLE, 10, 20, 60, 80, parent.m_hWnd,
                              reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kControlId)), nullptr, nullptr);
        ASSERT_NE(hwnd, nullptr);
        // FromHandlePermanent finds only windows that already have a framework object, so this
        // also proves that creation by class name made an MBitmapControl.
        control = DYNAMIC_DOWNCAST(MBitmapControl, CWnd::FromHandlePermanent(hwnd));
        ASSERT_NE(control, nullptr);
    }
    void TearDown() override {
        parent.DestroyWindow(); // the control goes with it and deletes itself
        // Freed last, when the control that uses its pictures is gone.
        ResourceFreeModule(m_resources);
    }

    COLORREF Shown(int x, int y) {
        // Erasing and painting are finished before this call returns, so GetPixel cannot read an
        // older picture. The coordinates are those of the client area.
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        HDC dc = GetDC(hwnd);
        const COLORREF colour = GetPixel(dc, x, y);
        ReleaseDC(hwnd, dc);
        return colour;
    }

    Parent parent;
    HWND hwnd = nullptr;
    MBitmapControl* control = nullptr;

private:
    HINSTANCE m_resources = nullptr;
};

} // namespace

TEST(BitmapControlClass, RegisteredAtLoad) {
    EXPECT_TRUE(MBitmapControl::m_bRegistered);
    WNDCLASS wc{};
    ASSERT_TRUE(GetClassInfo(nullptr, "MBitmapControl", &wc));
    EXPECT_EQ(wc.style, 0x400Bu);
    // A class brush may be given as a system colour index plus one, which is why this is no real
    // brush handle.
    EXPECT_EQ(wc.hbrBackground, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)));
    EXPECT_EQ(wc.hCursor, LoadCursor(nullptr, IDC_ARROW));
    EXPECT_EQ(wc.cbClsExtra + wc.cbWndExtra, 0);
}

TEST_F(BitmapControl, TakesNoKeyboardInput) {
    EXPECT_EQ(SendMessage(hwnd, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

// 100 by 50 in a 60 by 80 client area: the middle 60 columns, all 50 rows centred at 15..65, on the
// picture's corner colour.
TEST_F(BitmapControl, CentresOrCrops) {
    ASSERT_TRUE(MBitmapControl::SetBitmap(&parent, kControlId, kPicture, MBitmapControl::eCentreOrCrop));
    // 40 of the 100 columns do not fit, 20 on each side, so client column 0 shows picture column
    // 20 and column 59 shows 79. The 30 spare rows leave 15 above, so row 64 shows picture row 49.
    EXPECT_EQ(Shown(0, 15), Picture(20, 0));
    EXPECT_EQ(Shown(59, 15), Picture(79, 0));
    EXPECT_EQ(Shown(30, 64), Picture(50, 49));
    // Rows 14 and 65 lie just outside the picture and show the colour of its pixel (0, 0), though
    // that column itself is cropped away.
    EXPECT_EQ(Shown(0, 14), Picture(0, 0));
    EXPECT_EQ(Shown(59, 65), Picture(0, 0));
}

// The same with options 1: columns 0..60 unscaled, the 50 rows stretched to 80.
TEST_F(BitmapControl, CutsOrStretches) {
    ASSERT_TRUE(control->SetBitmap(kPicture, MBitmapControl::eCutOrStretch));
    for (int x : {0, 31, 59}) {
        EXPECT_EQ(Shown(x, 0), Picture(x, 0));
        // Row 79 of 80 falls on 79 * 50 / 80 = 49, the last picture row, while x stays as it is.
        EXPECT_EQ(Shown(x, 79), Picture(x, 49));
    }
}

TEST_F(BitmapControl, StretchesOverTheWholeClientArea) {
    ASSERT_TRUE(control->SetBitmap(kPicture, MBitmapControl::eStretch));
    EXPECT_EQ(Shown(0, 0), Picture(0, 0));
    EXPECT_EQ(Shown(59, 79), Picture(99, 49));
}

// Each SetBitmap forgets the background colour, which the next erase reads from the new picture.
TEST_F(BitmapControl, BackgroundFollowsThePicture) {
    ASSERT_TRUE(control->SetBitmap(kPicture, MBitmapControl::eCentreOrCrop));
    EXPECT_EQ(Shown(0, 0), Picture(0, 0));
    ASSERT_TRUE(control->SetBitmap(kOtherPicture, MBitmapControl::eCentreOrCrop));
    EXPECT_EQ(Shown(0, 0), RGB(0, 200, 0));
    // The 4 by 4 picture covers columns 28..31 and rows 38..41, so this pixel lies in the picture
    // and the one before it in the background.
    EXPECT_EQ(Shown(30, 40), RGB(0, 200, 0));
}

TEST_F(BitmapControl, RefusesWhatItCannotShow) {
    // A picture is set first, so that a refusal can be seen to leave it in place.
    ASSERT_TRUE(control->SetBitmap(kPicture, MBitmapControl::eCentreOrCrop));
    EXPECT_FALSE(control->SetBitmap(999, MBitmapControl::eStretch));
    EXPECT_EQ(Shown(0, 15), Picture(20, 0)); // unchanged
    // Three refusals follow: no parent, no child with the given number, and a child that is not an
    // MBitmapControl.
    EXPECT_FALSE(MBitmapControl::SetBitmap(nullptr, kControlId, kPicture, MBitmapControl::eStretch));
    EXPECT_FALSE(MBitmapControl::SetBitmap(&parent, kControlId + 1, kPicture, MBitmapControl::eStretch));
    CWnd other;
    ASSERT_TRUE(other.Create(nullptr, "", WS_CHILD, CRect(0, 0, 5, 5), &parent, kControlId + 2));
    EXPECT_FALSE(MBitmapControl::SetBitmap(&parent, kControlId + 2, kPicture, MBitmapControl::eStretch));
}

// Points reach the parent measured from its window corner, frame and caption included.
TEST_F(BitmapControl, ForwardsClicksToTheParent) {
    // The control stands at (10, 20) in the parent's client area, so (5, 5) is (15, 25) there.
    // Going through screen coordinates adds the frame and caption, and the check below makes sure
    // that they count.
    CPoint expected(5, 5);
    ClientToScreen(hwnd, &expected);
    CRect window;
    parent.GetWindowRect(&window);
    expected -= window.TopLeft();
    EXPECT_NE(expected, CPoint(15, 25)); // not the parent's client coordinates

    // SendMessage returns only after the message is handled, so the parent's record can be read at
    // once.
    SendMessage(hwnd, WM_RBUTTONUP, MK_SHIFT, MAKELPARAM(5, 5));
    EXPECT_EQ(parent.lastMessage, UINT(WM_RBUTTONUP));
    EXPECT_EQ(parent.lastFlags, UINT(MK_SHIFT));
    EXPECT_EQ(parent.lastPoint, expected);
    parent.lastMessage = 0;
    SendMessage(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(parent.lastMessage, UINT(WM_LBUTTONDBLCLK));
    EXPECT_EQ(parent.lastPoint, expected);
}

// A control made with Create is a plain framework window owned by its creator.
TEST_F(BitmapControl, CreatedAsAMember) {
    // This object lives on the stack, so it must not delete itself with its window as the one
    // created by class name does.
    MBitmapControl member;
    ASSERT_TRUE(member.Create(CRect(0, 0, 40, 30), &parent, 9, WS_CHILD | WS_VISIBLE, nullptr));
    char name[32] = {};
    GetClassName(member.m_hWnd, name, sizeof name);
    EXPECT_STRNE(name, "MBitmapControl");
    EXPECT_TRUE(member.SetBitmap(kOtherPicture, MBitmapControl::eStretch));
    member.DestroyWindow();
    // The object outlives its window and can still be read here.
    EXPECT_EQ(member.m_hWnd, nullptr);
}
