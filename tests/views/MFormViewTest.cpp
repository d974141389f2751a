// The form view: a dialog template as the view's children and its scroll sizes, table controls laid out
// beside their anchors, Cut, Copy and Paste by the focused control, tooltips from the host's command
// strings, context help, and the scroll state kept across tab switches; a picture of it in a tab window.
#include "views/MFormView.h"
#include "foundation/MTabWnd.h"
#include "platform/mfc/dialogs/CToolTipCtrl.h"
#include "platform/mfc/dialogs/CtrlWnd.h"
#include "platform/mfc/windows/CFrameWnd.h"
#include "platform/win32/kernel/Atom.h"
#include "platform/win32/kernel/Kernel.h"
#include "platform/win32/kernel/Resource.h"
#include "platform/win32/user/UserHooks.h"
#include "table/windows/TableControl.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

using namespace zvr::user;

namespace form_view_test {

constexpr UINT kTemplate = 3001;
// The values matter to the tests: the button's 5 falls in the range of ids 1 to 9, which has its
// own help file, and the last control deliberately gets no command string.
constexpr int kEdit = 1001, kCombo = 1002, kTable = 1003, kAnchor = 1004, kButton = 5, kNoString = 1005;

// The tab window makes the view from its runtime class, so the default constructor has to supply
// the template id by itself.
class SampleForm : public MFormView {
    DECLARE_DYNCREATE(SampleForm)
public:
    SampleForm() : MFormView(kTemplate) {}
    using MFormView::GetDeviceScrollPosition;
};
IMPLEMENT_DYNCREATE(SampleForm, MFormView)

class OtherView : public CView {
    DECLARE_DYNCREATE(OtherView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(OtherView, CView)

// The host's resources: the form's template and the command strings of its controls.
class FormResources {
public:
    // Builds the module in memory and puts it in the resource chain, where the form's template and
    // strings are looked up. That has to be done before a form is created.
    FormResources() : m_module(ResourceCreateModule("form-view")) {
        ResDialogTemplate t;
        t.id = kTemplate;
        t.style = WS_CHILD | DS_CONTROL;
        t.cx = 400;
        t.cy = 300;
        // Every item becomes a visible child whose text is its class name; the order of the calls
        // is the order of the items in the template.
        auto item = [&t](const char* cls, int id, DWORD style, SHORT x, SHORT y, SHORT cx, SHORT cy) {
            ResDialogItem i;
            i.className = cls;
            i.id = static_cast<UINT>(id);
            i.style = style | WS_CHILD | WS_VISIBLE;
            i.x = x, i.y = y, i.cx = cx, i.cy = cy;
            i.text = cls;
            t.items.push_back(i);
        };
        item("Edit", kEdit, WS_BORDER | ES_AUTOHSCROLL, 10, 10, 120, 14);
        item("ComboBox", kCombo, CBS_DROPDOWNLIST, 140, 10, 100, 60);
        item("Button", kButton, BS_PUSHBUTTON, 250, 10, 50, 14);
        item("Static", kAnchor, SS_LEFT, 10, 30, 120, 12);
        item(TableControl::m_szClassName, kTable, WS_BORDER, 10, 50, 200, 100);
        item("Button", kNoString, BS_PUSHBUTTON, 310, 10, 50, 14);
        ResourceModule* m = ResourceGetModule(m_module);
        m->AddDialog(t);
        // A command string has two parts: the text before the newline is the prompt, the text
        // after it is the tooltip.
        m->AddString(kEdit, "Sample name\nThe sample's name");
        m->AddString(kCombo, "Sample type without a tip");
        // A tip longer than the 80 characters of the notification's buffer, to make the view cut
        // it.
        m->AddString(kButton, "Run\n" + std::string(200, 'x'));
        // Parts of help file names, read back in the help test: the edit's request contains the
        // first two, the button's the third.
        m->AddString(4741, "zvr");
        m->AddString(4742, ".hlp");
        m->AddString(4743, "dialogs.hlp");
        ResourceAddToChain(m_module);
    }
    ~FormResources() { ResourceFreeModule(m_module); }
    // A copy would free the same module a second time.
    FormResources(const FormResources&) = delete;
    FormResources& operator=(const FormResources&) = delete;

private:
    HINSTANCE m_module;
};

class FormViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The table's window class must be registered before the form is made, because the
        // template creates the table by class name.
        ASSERT_TRUE(TableControl::Register());
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 420, 300)));
        ASSERT_TRUE(tabs.CreateWnd(frame, nullptr, nullptr));
        // Gives the tab window its place in the frame before the views are added.
        frame->RecalcLayout();
        ASSERT_TRUE(tabs.AddView("Form", RUNTIME_CLASS(SampleForm), nullptr));
        ASSERT_TRUE(tabs.AddView("Other", RUNTIME_CLASS(OtherView), nullptr));
        // Every test starts with the form in front, whichever tab is selected after adding.
        tabs.SwitchToTab(CString("Form"));
        form = dynamic_cast<SampleForm*>(tabs.FindTabView(RUNTIME_CLASS(SampleForm)));
        ASSERT_NE(form, nullptr);
    }
    // The tab window is a member, so its window is destroyed explicitly while its parent still
    // exists. The frame frees itself with its window.
    void TearDown() override {
        tabs.DestroyWindow();
        frame->DestroyWindow();
        ResetForTest();
    }
    // The rectangle is in client coordinates of the form, so it shifts when the form scrolls. The
    // id must exist, since the control is used without a check.
    CRect Placed(int id) {
        CRect r;
        form->GetDlgItem(id)->GetWindowRect(&r);
        form->ScreenToClient(&r);
        return r;
    }
    void PutOnClipboard(UINT format, const char* text) {
        ASSERT_TRUE(::OpenClipboard(form->m_hWnd));
        ::EmptyClipboard();
        // The block includes the terminating zero, as CF_TEXT needs. After SetClipboardData it
        // belongs to the system, so it is not freed here.
        HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
        std::memcpy(::GlobalLock(memory), text, std::strlen(text) + 1);
        ::GlobalUnlock(memory);
        ::SetClipboardData(format, memory);
        ::CloseClipboard();
    }
    std::string EditText() {
        CString text;
        form->GetDlgItem(kEdit)->GetWindowText(text);
        return std::string(text);
    }

    // Declared before the tab window: members are destroyed in reverse order, so the resource
    // module outlives the windows built from it.
    FormResources resources;
    CFrameWnd* frame = nullptr;
    MTabWnd tabs;
    SampleForm* form = nullptr;
};

TEST_F(FormViewTest, TheTemplatesControlsAreTheViewsChildrenAndItsSizeTheScrollSize) {
    for (int id : {kEdit, kCombo, kTable, kAnchor, kButton}) {
        ASSERT_NE(form->GetDlgItem(id), nullptr) << id;
    }
    // The cast shows that creation by class name produced the C++ control and not just a bare
    // window.
    EXPECT_NE(dynamic_cast<TableControl*>(form->GetDlgItem(kTable)), nullptr);
    const CSize total = form->GetTotalSize();
    // The template's 400 by 300 are dialog units, which come out larger in pixels.
    EXPECT_GT(total.cx, 400);
    EXPECT_GT(total.cy, 300);
    CRect client;
    form->GetClientRect(&client);
    SCROLLINFO h;
    ASSERT_TRUE(form->GetBarInfo(SB_HORZ, h));
    // The range is inclusive, from 0 to the width less one, with the client width as the page. The
    // furthest position is therefore nMax - nPage + 1.
    EXPECT_EQ(h.nMax, total.cx - 1);
    EXPECT_EQ(static_cast<int>(h.nPage), client.Width());
}

TEST_F(FormViewTest, TablesAreLaidOutBesideTheirAnchors) {
    const CRect a = Placed(kAnchor);
    const CSize total = form->GetTotalSize();
    // The expected rectangles reach to the form's total size, not to the visible client area.
    // Below, for example, starts 4 pixels under the anchor and runs to total.cx and total.cy. The
    // last case is a value outside the enumeration, for which the table takes the whole form.
    const struct {
        MFormView::AttachType type;
        CRect expected;
    } cases[] = {
        {MFormView::Below, CRect(0, a.bottom + 4, total.cx, total.cy)},
        {MFormView::Above, CRect(0, 0, total.cx, a.top - 4)},
        {MFormView::RightOf, CRect(a.right + 4, a.top, total.cx, total.cy)},
        {MFormView::LeftOf, CRect(0, a.top, total.cx - (a.Width() + 4), total.cy)},
        {static_cast<MFormView::AttachType>(7), CRect(0, 0, total.cx, total.cy)},
    };
    // The anchor does not move between the cases, so one measurement serves them all. The returned
    // rectangle and the table's real position must both agree.
    for (const auto& c : cases) {
        CRect out;
        ASSERT_TRUE(form->AttachTableCtrl(kTable, kAnchor, &out, c.type, 4));
        EXPECT_EQ(out, c.expected) << c.type;
        EXPECT_EQ(Placed(kTable), c.expected) << c.type;
    }
    // Without an anchor the table fills the form; without a table nothing happens.
    CRect out;
    // The overload taking windows instead of ids. With a null anchor the type and the gap of 4
    // have no effect.
    EXPECT_TRUE(form->AttachTableCtrl(form->GetDlgItem(kTable), nullptr, &out, MFormView::Below, 4));
    EXPECT_EQ(out, CRect(0, 0, total.cx, total.cy));
    EXPECT_FALSE(form->AttachTableCtrl(9999, kAnchor, &out, MFormView::Below, 4));

    // Scrolled: the whole form moves with the scroll position.
    form->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0));
    const CPoint s = form->GetDeviceScrollPosition();
    // Without a real scroll offset the checks below would pass even if the position were ignored.
    ASSERT_GT(s.x, 0);
    // Anchor id 0 means no anchor. The result is in client coordinates, so the left edge lies s.x
    // pixels outside the visible area while the width stays total.cx.
    ASSERT_TRUE(form->AttachTableCtrl(kTable, 0, &out, MFormView::Below, 4));
    EXPECT_EQ(out, CRect(-s.x, 0, total.cx - s.x, total.cy));

    // The short form puts the table below the anchor with a gap of half the anchor's height: an
    // anchor 20 pixels high would leave 10.
    form->SimpleAttachTable(kTable, kAnchor);
    const CRect anchor = Placed(kAnchor);
    EXPECT_EQ(Placed(kTable), CRect(-s.x, anchor.bottom + anchor.Height() / 2, total.cx - s.x, total.cy));
}

TEST_F(FormViewTest, CutCopyAndPasteFollowTheFocusedControl) {
    CWnd* edit = form->GetDlgItem(kEdit);
    edit->SetWindowText("Caffeine 10 mg");
    edit->SetFocus();
    // An empty selection: Cut and Copy need selected text, while Paste only needs text on the
    // clipboard.
    edit->SendMessage(EM_SETSEL, 0, 0);
    PutOnClipboard(CF_TEXT, "Theobromine");
    EXPECT_FALSE(form->CanFocusEdit(ID_EDIT_CUT)); // no selection
    EXPECT_FALSE(form->CanFocusEdit(ID_EDIT_COPY));
    EXPECT_TRUE(form->CanFocusEdit(ID_EDIT_PASTE));
    // Characters 0 to 8 are "Caffeine", which the cut below removes.
    edit->SendMessage(EM_SETSEL, 0, 8);
    EXPECT_TRUE(form->CanFocusEdit(ID_EDIT_CUT));
    EXPECT_TRUE(form->CanFocusEdit(ID_EDIT_COPY));

    // The commands reach the edit: cut "Caffeine", paste it back at the end.
    form->SendMessage(WM_COMMAND, ID_EDIT_CUT);
    EXPECT_EQ(EditText(), " 10 mg");
    // The remaining " 10 mg" has six characters, so 6 is the caret position at its end.
    edit->SendMessage(EM_SETSEL, 6, 6);
    form->SendMessage(WM_COMMAND, ID_EDIT_PASTE);
    EXPECT_EQ(EditText(), " 10 mgCaffeine");
    edit->SendMessage(EM_SETSEL, 0, 3);
    form->SendMessage(WM_COMMAND, ID_EDIT_COPY);
    // The selection is collapsed to the start before pasting; otherwise the paste would replace
    // the selected " 10" with itself and the text would not change.
    edit->SendMessage(EM_SETSEL, 0, 0);
    form->SendMessage(WM_COMMAND, ID_EDIT_PASTE);
    EXPECT_EQ(EditText(), " 10 10 mgCaffeine");

    // Only non-text data: Paste is off for every control, a table too.
    PutOnClipboard(::RegisterClipboardFormat("Rpt Grp Column List"), "not text");
    EXPECT_FALSE(form->CanFocusEdit(ID_EDIT_PASTE));
    auto* table = dynamic_cast<TableControl*>(form->GetDlgItem(kTable));
    table->SetFocus();
    EXPECT_FALSE(form->CanFocusEdit(ID_EDIT_PASTE));
    // For a table the view passes the question to the table's interactor, so the two answers must
    // agree whatever the table's state is.
    EXPECT_EQ(form->CanFocusEdit(ID_EDIT_COPY), table->GetInteractor()->CanCopyToClipboard());
    EXPECT_EQ(form->CanFocusEdit(ID_EDIT_CUT), table->GetInteractor()->CanCutToClipboard());

    // A drop-down list, a button, no focus at all: nothing.
    PutOnClipboard(CF_TEXT, "text");
    // Text is on the clipboard again, so a refused Paste can only come from the kind of control
    // that has the focus.
    for (int id : {kCombo, kButton}) {
        form->GetDlgItem(id)->SetFocus();
        for (int command : {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE}) {
            EXPECT_FALSE(form->CanFocusEdit(command)) << id << " " << command;
        }
    }
    ::SetFocus(nullptr);
    EXPECT_FALSE(form->CanFocusEdit(ID_EDIT_PASTE));
}

TEST_F(FormViewTest, TooltipsComeFromTheCommandStringsAndFitTheirBuffer) {
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(form));
    // Sends the request a tooltip control would send. A tool is named either by its id or, with
    // TTF_IDISHWND, by its window handle in idFrom; the view has to get from both to the same
    // control.
    auto ask = [&](int id, bool byWindow) {
        NMTTDISPINFOA info{};
        info.hdr = {tip.m_hWnd,
                    byWindow ? reinterpret_cast<UINT_PTR>(form->GetDlgItem(id)->m_hWnd)
                             : static_cast<UINT_PTR>(id),
                    TTN_NEEDTEXTA};
        info.uFlags = byWindow ? TTF_IDISHWND : 0;
        // Filling the buffer with question marks proves that an empty tip is really written as an
        // empty string. The bounded length below keeps the read inside the buffer even if no
        // terminator was stored.
        std::memset(info.szText, '?', sizeof info.szText);
        form->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
        return std::string(info.szText, strnlen(info.szText, sizeof info.szText));
    };
    EXPECT_EQ(ask(kEdit, false), "The sample's name");
    EXPECT_EQ(ask(kEdit, true), "The sample's name");
    EXPECT_EQ(ask(kCombo, false), "");                    // no newline
    EXPECT_EQ(ask(kNoString, true), "");                  // no string at all
    // The buffer holds 80 characters, which leaves 79 for text and one for the terminator.
    EXPECT_EQ(ask(kButton, false), std::string(79, 'x')); // 200 characters, cut to the buffer

    // The wide notification has a record of its own, so the view must convert the string and not
    // just copy its bytes.
    NMTTDISPINFOW wide{};
    wide.hdr = {tip.m_hWnd, static_cast<UINT_PTR>(kEdit), TTN_NEEDTEXTW};
    form->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&wide));
    EXPECT_EQ(std::u16string(wide.szText), u"The sample's name");
}

TEST_F(FormViewTest, HelpFindsTheControlUnderThePoint) {
    const CRect edit = Placed(kEdit);
    // The answer is the control's id added to 0x50000: for the edit, 0x50000 + 1001 = 0x503E9. The
    // point is two pixels inside the control, in client coordinates.
    EXPECT_EQ(form->SendMessage(WM_HELPHITTEST, 0, MAKELPARAM(edit.left + 2, edit.top + 2)), 0x50000 + kEdit);
    EXPECT_EQ(form->SendMessage(WM_HELPHITTEST, 0, MAKELPARAM(2, 200)), 0); // the form's background

    HelpRequests().clear();
    form->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(form->GetDlgItem(kEdit)->m_hWnd), 0);
    form->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(form->GetDlgItem(kButton)->m_hWnd), 0);
    form->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(form->m_hWnd), 0); // the view itself
    // Three messages but two requests: a context menu message for the view itself asks for no
    // help.
    ASSERT_EQ(HelpRequests().size(), 2u);
    EXPECT_EQ(HelpRequests()[0].command, static_cast<UINT>(HELP_CONTEXTMENU));
    EXPECT_NE(HelpRequests()[0].file.find("zvr"), std::string::npos);
    EXPECT_NE(HelpRequests()[0].file.find(".hlp"), std::string::npos);
    // The button's id 5 selects the other help file, while the edit's 1001 gets the one built from
    // the host's strings.
    EXPECT_NE(HelpRequests()[1].file.find("dialogs.hlp"), std::string::npos); // ids 1 to 9
    form->SendMessage(WM_COMMAND, ID_HELP_FINDER);
    ASSERT_EQ(HelpRequests().size(), 3u);
    EXPECT_EQ(HelpRequests()[2].command, static_cast<UINT>(HELP_FINDER));
}

TEST_F(FormViewTest, TheScrollStateSurvivesATabSwitchAndAResizeWhileAway) {
    ASSERT_TRUE(tabs.HasHScroll());
    CScrollBar* shared = form->GetScrollBarCtrl(SB_HORZ); // the tab window's, not the view's own
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->m_hWnd, tabs.GetDlgItem(MTabWnd::HScrollId)->m_hWnd);
    form->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0));
    form->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0));
    const int pos = shared->GetScrollPos();
    // A position above zero is needed; at zero a lost scroll state would look the same as a
    // restored one.
    ASSERT_GT(pos, 0);
    EXPECT_EQ(form->GetDeviceScrollPosition().x, pos);

    tabs.SwitchToTab(CString("Other"));
    // Range 0 to 10, page 5, position 3: values unlike the form's, so anything the form fails to
    // set again shows up below.
    SCROLLINFO other{sizeof(SCROLLINFO), SIF_ALL, 0, 10, 5, 3, 0};
    shared->SetScrollInfo(&other);     // the other tab uses the shared bar as it likes
    frame->MoveWindow(0, 0, 600, 400); // and the frame grows meanwhile
    frame->RecalcLayout();
    tabs.SwitchToTab(CString("Form"));
    SCROLLINFO back;
    ASSERT_TRUE(form->GetBarInfo(SB_HORZ, back));
    CRect client;
    form->GetClientRect(&client);
    EXPECT_EQ(back.nMax, form->GetTotalSize().cx - 1);
    EXPECT_EQ(static_cast<int>(back.nPage), client.Width()); // the resize reached the bars
    // A wider client lowers the furthest position, and the saved one is limited to it. With a
    // total width of 700 and a client of 580 the limit is 699 - 580 + 1 = 120, so a saved 150
    // would become 120.
    EXPECT_EQ(back.nPos, std::min(pos, back.nMax - client.Width() + 1));
    EXPECT_TRUE(shared->IsWindowEnabled());
}

TEST_F(FormViewTest, APictureOfTheFormInItsTabWindow) {
    form->GetDlgItem(kEdit)->SetWindowText("Caffeine 10 mg");
    form->AttachTableCtrl(kTable, kAnchor, nullptr, MFormView::Below, 4);
    // Only the writing of the picture is checked; its content is not compared with anything.
    EXPECT_TRUE(SaveWindowPng(frame->m_hWnd, "form-view.png"));
}

} // namespace form_view_test
