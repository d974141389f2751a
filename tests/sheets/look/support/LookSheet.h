// Drives a look page in a preview sheet as a user would: clicks, typing and list choices go through the
// window system's input script; colours and answers come from its hooks.
#pragma once

#include "platform/mfc/objects/Afx.h"
#include "platform/win32/Win32.h"
#include "platform/win32/user/UserHooks.h"
#include "sheets/MPreviewSheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace looktest {

// The sheet's owner: records its messages and, when told, writes limits into the definition it is sent.
class Owner : public CWnd {
public:
    Owner() { CreateEx(0, "Static", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr); }
    ~Owner() override { DestroyWindow(); }
    std::vector<UINT> messages;
    std::function<void(UINT, DrawDef*)> answer;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message >= WM_USER && message <= WM_USER + 4) {
            messages.push_back(message);
            if (answer)
                answer(message, reinterpret_cast<DrawDef*>(lParam));
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

inline void Pump() {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// A modeless preview sheet on `def` with the page of class `page` active.
class LookSheet {
public:
    LookSheet(DrawDef& def, CRuntimeClass* page, int flag = 0, CWnd* owner = nullptr)
        : m_sheet("Look", owner, &def, flag, nullptr) {
        EXPECT_TRUE(m_sheet.Create());
        EXPECT_TRUE(m_sheet.SetActivePage(page)) << page->m_lpszClassName;
        m_sheet.ShowWindow(SW_SHOW);
        Pump();
    }
    ~LookSheet() {
        if (m_sheet.m_hWnd)
            m_sheet.DestroyWindow();
    }

    MPreviewSheet& Sheet() { return m_sheet; }
    CPropertyPage* Page() { return m_sheet.GetActivePage(); }
    HWND Item(int id) { return ::GetDlgItem(Page()->m_hWnd, id); }
    bool Visible(int id) { return Item(id) && ::IsWindowVisible(Item(id)); }
    bool Enabled(int id) { return Item(id) && ::IsWindowEnabled(Item(id)); }
    bool Checked(int id) { return ::IsDlgButtonChecked(Page()->m_hWnd, id) == BST_CHECKED; }
    std::string Text(int id) {
        char text[256] = "";
        ::GetWindowText(Item(id), text, sizeof text);
        return text;
    }

    void Click(int id) {
        zvr::user::Script().Click(Item(id));
        Pump();
    }
    void Type(int id, const std::string& text) {
        HWND edit = Item(id);
        char cls[32] = "";
        ::GetClassName(edit, cls, sizeof cls);
        // A combo box selects the text of its own edit.
        bool combo = std::string(cls) == "ComboBox";
        zvr::user::Script()
            .Click(edit)
            .Call([edit, combo] {
                if (combo)
                    ::SendMessage(edit, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
                else
                    ::SendMessage(edit, EM_SETSEL, 0, -1);
            })
            .Type(text)
            .Key(VK_TAB); // leaving the edit, as a user moves on
        Pump();
    }
    // Opens the drop-down list with its button and clicks line `index`.
    void Choose(int id, int index) {
        HWND combo = Item(id);
        RECT r;
        ::GetClientRect(combo, &r);
        zvr::user::Script().Click(combo, {r.right - 4, r.bottom / 2}).Call([index] {
            HWND list = ::FindWindowEx(nullptr, nullptr, "ComboLBox", nullptr);
            ASSERT_NE(list, nullptr);
            int height = (int)::SendMessage(list, LB_GETITEMHEIGHT, 0, 0);
            POINT at{10, index * height + height / 2};
            ::ClientToScreen(list, &at);
            zvr::user::InjectMouse(WM_LBUTTONDOWN, at);
            zvr::user::InjectMouse(WM_LBUTTONUP, at);
        });
        Pump();
    }
    void Apply() {
        m_sheet.SendMessage(WM_COMMAND, MAKEWPARAM(ID_APPLY_NOW, BN_CLICKED),
                            (LPARAM)::GetDlgItem(m_sheet.m_hWnd, ID_APPLY_NOW));
        Pump();
    }
    // The pixel at the middle of a control, as drawn.
    COLORREF Pixel(int id, int x = -1, int y = -1) {
        HWND control = Item(id);
        ::UpdateWindow(control);
        RECT r;
        ::GetClientRect(control, &r);
        HDC dc = ::GetDC(control);
        COLORREF c = ::GetPixel(dc, x < 0 ? r.right / 2 : x, y < 0 ? r.bottom / 2 : y);
        ::ReleaseDC(control, dc);
        return c & 0xFFFFFF;
    }

private:
    MPreviewSheet m_sheet;
};

class LookPageTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        s_pages = ResourceLoadModule(ZVR_TEST_DATA "/../../../host/zvr2-sheet-resources.txt", &error);
        ASSERT_NE(s_pages, nullptr) << error;
    }
    static void TearDownTestSuite() { ResourceFreeModule(s_pages); }
    void TearDown() override { zvr::user::ResetForTest(); }

    static inline HINSTANCE s_pages = nullptr;
};

} // namespace looktest
