// Owner-drawn buttons and list boxes: WM_DRAWITEM with its record to the parent, reflection to the
// control's DrawItem, the bitmap button's states, and the check list box's checks under clicks and keys.
#include "platform/mfc/dialogs/CBitmapButton.h"
#include "platform/mfc/dialogs/CCheckListBox.h"
#include "platform/mfc/dialogs/CDialog.h"
#include "platform/win32/Win32.h"
#include "platform/win32/user/UserHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <vector>

using namespace zvr::user;

namespace {

// Control 3001 is painted by the parent, 3002 and 3004 are taken over by bitmap buttons, and 3003
// becomes the check list. The two BITMAP lines name files that must exist before this text is
// loaded.
const char* kOwnerDrawnResources = R"(
DIALOG 300 0 0 200 120
  STYLE 0x80C800C0
  CAPTION "Owner drawn"
  FONT 8 "MS Sans Serif"
  CONTROL 3001 "BUTTON" 0x5001000B 0 7 7 40 14 ""
  CONTROL 3002 "BUTTON" 0x5001000B 0 57 7 40 14 "Paste"
  CONTROL 3003 "LISTBOX" 0x50A10001 0 7 30 120 80 ""
  CONTROL 3004 "BUTTON" 0x5001000B 0 140 7 40 14 ""
  CONTROL 3005 "COMBOBOX" 0x50210003 0 140 30 50 60 ""
  ITEMS 3005 "Solid" "Dash" "Dot"
END
BITMAP 31 "up.bmp"
BITMAP 32 "down.bmp"
)";

// One pixel is enough to tell which bitmap was drawn. The two colours are each other with red and
// blue swapped, so a mix-up of the channel order would show as the wrong state.
constexpr COLORREF kUp = RGB(0, 0, 255);
constexpr COLORREF kDown = RGB(255, 0, 0);

// A 24-bit bitmap file of one colour.
void WriteBitmap(const std::string& path, int width, int height, COLORREF color) {
    // Rows are padded to a multiple of four bytes: a width of 5 gives 15 bytes, rounded up to 16,
    // while the 20 used here gives 60 and needs no padding.
    int stride = (width * 3 + 3) & ~3;
    // The pixels start after 54 bytes of headers (14 for the file, 40 for the bitmap). The zero
    // fill also supplies the header fields that are not set below, and the row padding.
    std::vector<BYTE> file(54 + stride * height, 0);
    // Writes the low byte first, as the format wants, whatever the byte order of the machine
    // running the test.
    auto put = [&](size_t at, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file[at + i] = BYTE(v >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put(2, (uint32_t)file.size(), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, (uint32_t)width, 4);
    put(22, (uint32_t)height, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            size_t at = 54 + y * stride + x * 3;
            // Pixels are stored blue, green, red. Rows run bottom up in such a file, which does
            // not matter here because every pixel is the same.
            file[at] = GetBValue(color);
            file[at + 1] = GetGValue(color);
            file[at + 2] = GetRValue(color);
        }
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and can be loaded straight away.
    std::ofstream(path, std::ios::binary).write((const char*)file.data(), (std::streamsize)file.size());
}

// The parent: draws 3001 itself and records every request; leaves the others to their controls.
class OwnerDialog : public CDialog {
public:
    OwnerDialog() : CDialog(300) {}
    std::vector<DRAWITEMSTRUCT> drawn;
    std::vector<int> checkChanges;

protected:
    void OnDrawItem(int id, LPDRAWITEMSTRUCT item) {
        // Recorded before the id is looked at, so requests for other controls land here too and a
        // reader has to filter by CtlID. The copy outlives the message, but its hDC is not to be
        // used later.
        drawn.push_back(*item);
        if (id != 3001) {
            // The base class passes the request on to the control's own DrawItem; without this
            // call the bitmap buttons and the check list would stay unpainted.
            CDialog::OnDrawItem(id, item);
            return;
        }
        HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
        FillRect(item->hDC, &item->rcItem, green);
        DeleteObject(green);
    }
    // Notes which line was current when the check changed. The -2 marks a notification that came
    // with no list attached, distinct from the -1 of a list without a selection.
    void OnCheckChange() { checkChanges.push_back(list ? list->GetCurSel() : -2); }
    DECLARE_MESSAGE_MAP()

public:
    // Set by a test to its own local list. The dialog outlives that list, so the test must set
    // this back to null before it returns.
    CCheckListBox* list = nullptr;
};

BEGIN_MESSAGE_MAP(OwnerDialog, CDialog)
ON_WM_DRAWITEM()
ON_CONTROL(CLBN_CHKCHANGE, 3003, OnCheckChange)
END_MESSAGE_MAP()

COLORREF PixelOf(CWnd* control, int x, int y) {
    // Forces a pending repaint now; otherwise the pixel could still show the state before the last
    // change.
    control->UpdateWindow();
    HDC dc = GetDC(control->m_hWnd);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(control->m_hWnd, dc);
    return c & 0xFFFFFF;
}

class OwnerDrawnTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string folder = testing::TempDir();
        WriteBitmap(folder + "/up.bmp", 20, 10, kUp);
        WriteBitmap(folder + "/down.bmp", 20, 10, kDown);
        std::string error;
        // The folder is where the BITMAP file names are looked up, which is why both files are
        // written first.
        s_module = ResourceLoadModuleText(kOwnerDrawnResources, "owner", folder, &error);
        ASSERT_NE(s_module, nullptr) << error;
    }
    static void TearDownTestSuite() { ResourceFreeModule(s_module); }
    void SetUp() override {
        ASSERT_TRUE(dlg.Create(300));
        dlg.ShowWindow(SW_SHOW);
    }
    // Control objects local to a test are gone by now, while their windows live until the dialog
    // is destroyed here. The window system is reset after that.
    void TearDown() override {
        dlg.DestroyWindow();
        ResetForTest();
    }

    static inline HINSTANCE s_module = nullptr;
    OwnerDialog dlg;
};

TEST_F(OwnerDrawnTest, ParentDrawsTheButtonWithItsStateInTheRecord) {
    CWnd* button = dlg.GetDlgItem(3001);
    EXPECT_EQ(PixelOf(button, 10, 10), RGB(0, 255, 0));
    // Searches from the newest record back, since the other controls' requests are mixed in. If
    // the button was never drawn, a zeroed record comes back and the comparisons fail instead of
    // reading past the end.
    auto last = [&] {
        auto it = std::find_if(dlg.drawn.rbegin(), dlg.drawn.rend(),
                               [](const DRAWITEMSTRUCT& d) { return d.CtlID == 3001; });
        return it == dlg.drawn.rend() ? DRAWITEMSTRUCT{} : *it;
    };
    DRAWITEMSTRUCT first = last();
    EXPECT_EQ(first.CtlType, (UINT)ODT_BUTTON);
    EXPECT_EQ(first.hwndItem, button->m_hWnd);
    EXPECT_EQ(first.itemAction, (UINT)ODA_DRAWENTIRE);
    EXPECT_EQ(first.itemState, (UINT)ODS_FOCUS) << "the dialog's first tab stop";
    RECT client;
    button->GetClientRect(&client);
    EXPECT_TRUE(EqualRect(&first.rcItem, &client));

    // The cases run in order on the same button and each builds on the state left by the one
    // before: "released and focused" has to undo the push, and "disabled" first moves the focus
    // away so that ODS_FOCUS does not linger.
    struct Case {
        const char* what;
        std::function<void()> act;
        UINT state;
    } cases[] = {
        {"the focus elsewhere", [&] { dlg.GetDlgItem(3003)->SetFocus(); }, 0},
        {"pushed", [&] { button->SendMessage(BM_SETSTATE, TRUE); }, ODS_SELECTED},
        {"released and focused",
         [&] {
             button->SendMessage(BM_SETSTATE, FALSE);
             button->SetFocus();
         },
         ODS_FOCUS},
        {"disabled",
         [&] {
             dlg.GetDlgItem(3003)->SetFocus();
             button->EnableWindow(FALSE);
         },
         ODS_DISABLED},
    };
    for (const Case& c : cases) {
        c.act();
        // The new state reaches the record only through another WM_DRAWITEM, so the repaint has to
        // happen before last() is read.
        button->UpdateWindow();
        EXPECT_EQ(last().itemState & (ODS_SELECTED | ODS_FOCUS | ODS_DISABLED), c.state) << c.what;
    }
}

TEST_F(OwnerDrawnTest, BitmapButtonShowsItsStateBitmapsAndFallsBackToItsText) {
    CBitmapButton paste;
    ASSERT_TRUE(paste.SubclassDlgItem(3002, &dlg));
    ASSERT_TRUE(paste.LoadBitmaps(31, 32));
    // Shrinks the button to the up bitmap, 20 by 10 pixels, so the pixel at 5,5 lies inside the
    // picture.
    paste.SizeToContent();
    RECT r;
    paste.GetClientRect(&r);
    EXPECT_EQ(r.right, 20);
    EXPECT_EQ(r.bottom, 10);
    EXPECT_EQ(PixelOf(&paste, 5, 5), kUp);
    paste.SetState(TRUE);
    EXPECT_EQ(PixelOf(&paste, 5, 5), kDown) << "pushed";
    paste.SetState(FALSE);
    paste.SetFocus();
    EXPECT_EQ(PixelOf(&paste, 5, 5), kUp) << "no focus bitmap: the up one";

    CBitmapButton missing;
    // AutoLoad reports failure but still attaches the object to the control, so the style and
    // pixel checks below go through it.
    EXPECT_FALSE(missing.AutoLoad(3004, &dlg)) << "no bitmaps named after its text";
    EXPECT_EQ(missing.GetButtonStyle() & BS_TYPEMASK, (UINT)BS_OWNERDRAW);
    EXPECT_EQ(PixelOf(&missing, 10, 10), GetSysColor(COLOR_BTNFACE)) << "a plain face, not garbage";
    EXPECT_FALSE(CBitmapButton().AutoLoad(9999, &dlg));
}

TEST_F(OwnerDrawnTest, TheTemplatesLinesFillTheComboBeforeTheDialogStarts) {
    auto combo = (HWND)dlg.GetDlgItem(3005)->m_hWnd;
    // The template's ITEMS lines alone supply the three entries; neither the dialog class nor this
    // test adds one.
    ASSERT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 3);
    char text[16] = "";
    SendMessage(combo, CB_GETLBTEXT, 2, (LPARAM)text);
    EXPECT_STREQ(text, "Dot");
}

TEST_F(OwnerDrawnTest, CheckListKeepsItsChecksWithTheirLines) {
    CCheckListBox list;
    ASSERT_TRUE(list.SubclassDlgItem(3003, &dlg));
    EXPECT_TRUE(list.GetStyle() & LBS_OWNERDRAWFIXED) << "a template without the style still shows boxes";
    for (const char* name : {"Name", "Area", "Height"})
        list.AddString(name);
    // Checks Area at index 1. Inserting Time at 0 moves it to 2, and deleting Time brings it back
    // to 1; the check has to follow the line, not the index.
    list.SetCheck(1, 1);
    list.InsertString(0, "Time");
    EXPECT_EQ(list.GetCheck(2), 1) << "the check moved down with Area";
    list.DeleteString(0);
    EXPECT_EQ(list.GetCheck(1), 1);
    EXPECT_EQ(list.GetCheck(0), 0);
    // Out of range: no check, and none is taken.
    list.SetCheck(7, 1);
    // Here the index is valid but the value 5 is not a check state, so the line stays at 0.
    list.SetCheck(0, 5);
    EXPECT_EQ(list.GetCheck(7), -1);
    EXPECT_EQ(list.GetCheck(-1), -1);
    EXPECT_EQ(list.GetCheck(0), 0);
    list.ResetContent();
    EXPECT_EQ(list.GetCheck(0), -1);
}

TEST_F(OwnerDrawnTest, ClicksOnTheBoxAndTheSpaceBarToggleChecksAndTellTheParent) {
    CCheckListBox list;
    dlg.list = &list;
    ASSERT_TRUE(list.SubclassDlgItem(3003, &dlg));
    for (const char* name : {"Name", "Area", "Height"})
        list.AddString(name);
    list.Enable(2, FALSE);
    int h = list.GetItemHeight(0);
    // Only queues the input; nothing reaches the list until the loop below takes the messages out.
    // Rows are h pixels high, so h + h / 2 is the middle of the second row and 2 * h + 2 is just
    // inside the third.
    Script()
        .Click(list.m_hWnd, {5, h + h / 2})  // the box of Area
        .Click(list.m_hWnd, {60, h / 2})     // the text of Name: selects only
        .Key(VK_SPACE)                       // Name
        .Click(list.m_hWnd, {5, 2 * h + 2}); // disabled Height
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    EXPECT_EQ(list.GetCheck(0), 1);
    EXPECT_EQ(list.GetCheck(1), 1);
    EXPECT_EQ(list.GetCheck(2), 0) << "a disabled line keeps its check";
    // The parent hears of Area, then of Name. The click on Name's text and the one on the disabled
    // line add no entry.
    EXPECT_EQ(dlg.checkChanges, (std::vector<int>{1, 0}));
    dlg.list = nullptr;

    list.SetCheck(0, 1);
    // The first pixel lies within the box of the first row, the second 20 pixels below the middle
    // of the second row.
    EXPECT_NE(PixelOf(&list, 7, h / 2), PixelOf(&list, 7, h + h / 2 + 20))
        << "a checked box looks unlike the window behind the lines";
}

} // namespace
