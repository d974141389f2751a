// The dialog templates of the pages, as the host holds them: every page the factory builds has one, and in
// every template the controls lie within the page, no two overlap (a group box only frames whole
// controls) and every text fits its control in the page's font.
#include "platform/mfc/dialogs/CDialog.h"
#include "platform/win32/kernel/Resource.h"
#include "platform/win32/user/UserHooks.h"
#include "sheets/MPreviewPage.h"
#include "sheets/PgFactory.h"
#include "tests/fuzz/StoredClasses.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Checks the dialog templates against the code that uses them and against their own layout. The
// resource file is read twice over: as text, to collect the template ids, and as a module loaded
// once for the whole suite, from which dialogs can be created. One test has the factory build the
// pages of the definition classes and looks up each page's template id among those collected. The
// other creates a window from every template and measures its child controls in pixels.
const char* const kResources = ZVR_TEST_DATA "/../../host/zvr2-sheet-resources.txt";
// What a check box or radio button needs beside its text, and a push button round it, in pixels.
constexpr int kBoxRoom = 16;
constexpr int kButtonRoom = 8;

// A line counts only when the keyword stands at its very start. The number is read up to the first
// character that is no digit, so a line beginning "DIALOG 120 " gives 120. The set drops
// duplicates, and a file that cannot be opened gives an empty set.
std::set<UINT> TemplateIds() {
    std::set<UINT> ids;
    std::ifstream file(kResources);
    const std::string dialog = "DIALOG ";
    for (std::string line; std::getline(file, line);)
        if (line.rfind(dialog, 0) == 0)
            ids.insert((UINT)std::stoul(line.substr(dialog.size())));
    return ids;
}

struct Control {
    std::string className;
    std::string text;
    UINT id;
    DWORD style;
    RECT rect; // in the page's client pixels
};

// The low four bits of a button's style hold its kind as one value, not as separate flags, so they
// are masked out and compared whole.
bool IsGroupBox(const Control& c) {
    return c.className == "Button" && (c.style & 0xF) == BS_GROUPBOX;
}

// Edges that coincide still count as inside.
bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

std::string Describe(UINT page, const Control& c) {
    return "template " + std::to_string(page) + ", control " + std::to_string(c.id) + " \"" + c.text + "\"";
}

// The room a control's text needs, in pixels; 0 for controls whose text is not drawn as a label.
SIZE TextRoom(HWND control, const Control& c) {
    if (c.text.empty() || !(c.className == "Static" || c.className == "Button") || IsGroupBox(c))
        return {0, 0};
    // The ampersand marks the access key and is not drawn as a character, so it must not add to
    // the width.
    std::string shown;
    for (char ch : c.text)
        if (ch != '&')
            shown += ch;
    HDC dc = ::GetDC(control);
    // A fresh device context has the system font selected, so the control's own font has to be put
    // in before measuring. The old one goes back before the context is released.
    HGDIOBJ old = ::SelectObject(dc, (HFONT)::SendMessage(control, WM_GETFONT, 0, 0));
    SIZE size{0, 0};
    ::GetTextExtentPoint32(dc, shown.c_str(), (int)shown.size(), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(control, dc);
    // Push button and default push button are the two lowest kinds, 0 and 1; what is left are
    // boxes and radio buttons, since group boxes have returned above. A text 60 pixels wide thus
    // needs 68 on a push button and 76 beside a check box.
    if (c.className == "Button")
        size.cx += (c.style & 0xF) <= BS_DEFPUSHBUTTON ? kButtonRoom : kBoxRoom;
    return size;
}

class PageTemplatesTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        s_module = ResourceLoadModule(kResources, &error);
        ASSERT_NE(s_module, nullptr) << error;
    }
    static void TearDownTestSuite() { ResourceFreeModule(s_module); }
    void TearDown() override { zvr::user::ResetForTest(); }

    static inline HINSTANCE s_module = nullptr;
};

} // namespace

TEST_F(PageTemplatesTest, EveryPageTheFactoryBuildsHasItsTemplate) {
    const std::set<UINT> ids = TemplateIds();
    int pages = 0;
    for (const CRuntimeClass* cls : zvr::fuzz::StoredClasses()) {
        // The stored classes are not all definitions; this test also makes the static_cast below
        // valid.
        if (!cls->IsDerivedFrom(RUNTIME_CLASS(DrawDef)))
            continue;
        std::unique_ptr<CObject> def(cls->CreateObject());
        for (int flag : {0, 1}) {
            PropertyPageArray array;
            PgFactory::GetPropertyPages(&array, static_cast<DrawDef*>(def.get()), flag);
            for (INT_PTR i = 0; i < array.GetSize(); ++i) {
                // A page made from a numeric id carries that id in the pointer itself, so it is
                // read back by casting and never followed as a string.
                const UINT tmpl = (UINT)(ULONG_PTR)array[i]->m_lpszTemplateName;
                EXPECT_TRUE(ids.count(tmpl)) << array[i]->GetRuntimeClass()->m_lpszClassName;
                // The array holds bare pointers, so each page is deleted here, after the check has
                // read its class name and while its definition still exists.
                delete array[i];
                ++pages;
            }
        }
    }
    // Keeps the test from passing because hardly any pages were built. Pages are counted for both
    // flags, so one that comes back for each counts twice.
    EXPECT_GT(pages, 300);
}

TEST_F(PageTemplatesTest, ControlsLieOnThePageApartAndTheirTextsFit) {
    for (UINT id : TemplateIds()) {
        // Works on a copy, so the change of style does not reach the loaded template.
        ResDialogTemplate tmpl = *ResourceFindDialog(id);
        // DS_SETFONT has to stay, because it makes the dialog use the template's font, in which
        // the texts are measured.
        tmpl.style = WS_POPUP | DS_SETFONT; // shown alone, as the page's own window
        CDialog page(id);
        ASSERT_TRUE(page.CreateIndirect(&tmpl)) << id;
        RECT client;
        page.GetClientRect(&client);
        std::vector<Control> controls;
        for (HWND child = ::GetWindow(page.m_hWnd, GW_CHILD); child;
             child = ::GetWindow(child, GW_HWNDNEXT)) {
            char name[32] = "", text[256] = "";
            ::GetClassName(child, name, sizeof name);
            ::GetWindowText(child, text, sizeof text);
            // The rectangle starts out empty. It is filled in screen coordinates and then moved
            // into the page's client area as two points, its corners.
            Control c{name, text, (UINT)::GetDlgCtrlID(child), (DWORD)::GetWindowLong(child, GWL_STYLE), {}};
            ::GetWindowRect(child, &c.rect);
            ::MapWindowPoints(nullptr, page.m_hWnd, (POINT*)&c.rect, 2);
            EXPECT_TRUE(Inside(c.rect, client)) << Describe(id, c) << " lies off the page";
            const SIZE room = TextRoom(child, c);
            EXPECT_LE(room.cx, c.rect.right - c.rect.left)
                << Describe(id, c) << " is too narrow for its text";
            EXPECT_LE(room.cy, c.rect.bottom - c.rect.top) << Describe(id, c) << " is too low for its text";
            controls.push_back(c);
        }
        for (size_t a = 0; a < controls.size(); ++a)
            for (size_t b = a + 1; b < controls.size(); ++b) {
                RECT common;
                // Controls that only touch have no common area: one ending at 50 and the next
                // starting at 50 do not overlap.
                if (!::IntersectRect(&common, &controls[a].rect, &controls[b].rect))
                    continue;
                // Either of the two may be the frame, as the order of the children does not tell.
                // A control that crosses the frame's edge is not inside it and fails.
                const bool framed = (IsGroupBox(controls[a]) && Inside(controls[b].rect, controls[a].rect)) ||
                                    (IsGroupBox(controls[b]) && Inside(controls[a].rect, controls[b].rect));
                EXPECT_TRUE(framed) << Describe(id, controls[a]) << " overlaps " << Describe(id, controls[b]);
            }
        page.DestroyWindow();
    }
}
