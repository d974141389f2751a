/*
 * Drives one page of a property sheet through window messages and scripted input, then reads the
 * outcome from its controls. The constructor sets up the project, makes it the current connection,
 * and only then builds the sheet with a counting owner and preview. Each input method ends by
 * pumping the message queue, so a test can check the definition or the controls right after the
 * call. The destructor closes the sheet before it restores the former connection, so drivers must
 * end in the reverse order of their making.
 */
#include "tests/sheets/plot/support/PageDriver.h"

#include "platform/win32/kernel/Resource.h"
#include "platform/win32/user/TreeView.h"
#include "platform/win32/user/UserHooks.h"
#include "sheets/MPreviewPage.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace zvr::test {

void UseSheetResources() {
    // The initializer runs on the first call only, so a failed load is reported once, in whichever
    // test came first.
    static bool loaded = [] {
        const char* shared = std::getenv("ZVR_SHARED");
        const std::string root = shared ? shared : ".";
        for (const char* file : {"/host/zvr2-sheet-resources.txt", "/host/zvr2-report-resources.txt"}) {
            std::string error;
            EXPECT_NE(ResourceLoadModule((root + file).c_str(), &error), nullptr) << error;
        }
        return true;
    }();
    (void)loaded;
}

class PageDriver::Preview : public MDrawable {
public:
    CRect GetBoundingRect() override { return CRect(0, 0, 1000, 500); }
    CDC* Draw(CDC* dc, DrawDef*) override {
        ++paints;
        return dc;
    }
    int paints = 0;
};

class PageDriver::Owner : public CWnd {
public:
    Owner() { CreateEx(0, "Static", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr); }
    ~Owner() override { DestroyWindow(); }
    int applied = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Counted and still passed on; Apply compares this count before and after pressing the
        // button.
        if (message == MPreviewSheet::kApplied)
            ++applied;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

PageDriver::PageDriver(DrawDef* def, CRuntimeClass* page, int flag, std::initializer_list<int> options,
                       void (*openProject)(ProjectContext& project))
    : m_previous(SqlConnection::Current()), m_preview(std::make_unique<Preview>()),
      m_owner(std::make_unique<Owner>()), m_pageClass(page) {
    UseSheetResources();
    // The project is completed before it becomes current and the sheet is built, so pages see all
    // its options from the start.
    if (openProject)
        openProject(m_project);
    for (int option : options)
        m_project.SetOption(option, TRUE);
    SqlConnection::SetCurrent(&m_project);
    m_sheet = std::make_unique<MPreviewSheet>("Sheet", m_owner.get(), def, flag, m_preview.get());
    EXPECT_TRUE(m_sheet->SetActivePage(page)) << page->m_lpszClassName;
    EXPECT_TRUE(m_sheet->Create());
    m_sheet->GetPreviewWnd().CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, 400, 10, 207, 107,
                                      m_sheet->m_hWnd, nullptr);
    Pump();
    // Paints caused by opening are dropped, so Paints() starts with what the test does.
    m_preview->paints = 0;
}

PageDriver::~PageDriver() {
    // The sheet was given raw pointers to the owner and the preview, so it goes while both exist.
    m_sheet->DestroyWindow();
    m_sheet.reset();
    SqlConnection::SetCurrent(m_previous);
    user::ResetForTest();
}

MPreviewPage* PageDriver::Page() const {
    return static_cast<MPreviewPage*>(m_sheet->GetActivePage());
}

HWND PageDriver::Item(int id) const {
    return ::GetDlgItem(Page()->m_hWnd, id);
}

void PageDriver::Pump() {
    MSG msg;
    // PeekMessage ends the loop when the queue is empty, where GetMessage would wait.
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

void PageDriver::Click(int id) {
    HWND item = Item(id);
    EXPECT_TRUE(item) << "no control " << id;
    user::Script().Click(item);
    Pump();
}

void PageDriver::Type(int id, const std::string& text) {
    HWND item = Item(id);
    EXPECT_TRUE(item) << "no control " << id;
    ::SetFocus(item);
    ::SendMessage(item, EM_SETSEL, 0, -1);
    // Delete clears the selected text first, so an empty `text` leaves the box empty.
    user::Script().Key(VK_DELETE).Type(text);
    Pump();
}

void PageDriver::Choose(int id, int index) {
    // CB_SETCURSEL does not notify the parent, so CBN_SELCHANGE is sent by hand; without it the
    // page would not react.
    HWND item = Item(id);
    EXPECT_TRUE(item) << "no control " << id;
    ::SetFocus(item);
    ::SendMessage(item, CB_SETCURSEL, (WPARAM)index, 0);
    ::SendMessage(Page()->m_hWnd, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)item);
    Pump();
}

bool PageDriver::Apply() {
    const int before = m_owner->applied;
    m_sheet->SendMessage(WM_COMMAND, MAKEWPARAM(ID_APPLY_NOW, BN_CLICKED),
                         (LPARAM)::GetDlgItem(m_sheet->m_hWnd, ID_APPLY_NOW));
    Pump();
    return m_owner->applied > before;
}

bool PageDriver::Leave() {
    const int here = m_sheet->GetActiveIndex();
    // Page 0 goes to page 1 and any other page to page 0, so the sheet needs two pages. After a
    // successful move the driver returns, and the test continues on the same page.
    m_sheet->SetActivePage(here == 0 ? 1 : 0);
    Pump();
    const bool left = m_sheet->GetActiveIndex() != here;
    if (left)
        m_sheet->SetActivePage(here);
    return left;
}

bool PageDriver::Checked(int id) const {
    return ::SendMessage(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool PageDriver::Enabled(int id) const {
    return ::IsWindowEnabled(Item(id));
}

bool PageDriver::Visible(int id) const {
    // Reads the control's own style bit, since IsWindowVisible would also depend on its parents
    // being shown.
    return (::GetWindowLong(Item(id), GWL_STYLE) & WS_VISIBLE) != 0;
}

int PageDriver::Selected(int id) const {
    return (int)::SendMessage(Item(id), CB_GETCURSEL, 0, 0);
}

std::string PageDriver::Text(int id) const {
    // Longer texts are cut to 255 characters.
    char text[256] = "";
    ::GetWindowText(Item(id), text, sizeof text);
    return text;
}

int PageDriver::Paints() {
    Pump();
    const int paints = m_preview->paints;
    m_preview->paints = 0;
    return paints;
}

bool PageDriver::Modified() const {
    return ::IsWindowEnabled(::GetDlgItem(m_sheet->m_hWnd, ID_APPLY_NOW));
}

int PageDriver::FocusId() const {
    return ::GetDlgCtrlID(::GetFocus());
}

namespace {

std::string ItemText(HWND tree, HTREEITEM item) {
    char text[128] = "";
    TVITEM tv{};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = text;
    tv.cchTextMax = sizeof text;
    ::SendMessage(tree, TVM_GETITEM, 0, (LPARAM)&tv);
    return text;
}

HTREEITEM Find(HWND tree, HTREEITEM first, const std::string& text) {
    // Depth first: an item, then everything below it, then its next sibling. With equal texts the
    // first in that order wins.
    for (HTREEITEM item = first; item;
         item = (HTREEITEM)::SendMessage(tree, TVM_GETNEXTITEM, TVGN_NEXT, (LPARAM)item)) {
        if (ItemText(tree, item) == text)
            return item;
        if (HTREEITEM child =
                Find(tree, (HTREEITEM)::SendMessage(tree, TVM_GETNEXTITEM, TVGN_CHILD, (LPARAM)item), text))
            return child;
    }
    return nullptr;
}

} // namespace

bool PageDriver::SelectTreeItem(int id, const std::string& text) {
    HWND tree = Item(id);
    HTREEITEM item = Find(tree, (HTREEITEM)::SendMessage(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0), text);
    EXPECT_TRUE(item) << "no item " << text;
    ::SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)item);
    Pump();
    // A page may refuse the change, so the selection is read back instead of being taken for
    // granted.
    return SelectedTreeItem(id) == text;
}

bool PageDriver::SelectTreeFolder(int id) {
    HWND tree = Item(id);
    auto item = (HTREEITEM)::SendMessage(tree, TVM_GETNEXTITEM, TVGN_CARET, 0);
    auto folder = (HTREEITEM)::SendMessage(tree, TVM_GETNEXTITEM, TVGN_PARENT, (LPARAM)item);
    // An item at the root has no parent and fails here.
    EXPECT_TRUE(folder) << "no folder";
    ::SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)folder);
    Pump();
    return (HTREEITEM)::SendMessage(tree, TVM_GETNEXTITEM, TVGN_CARET, 0) == folder;
}

std::string PageDriver::SelectedTreeItem(int id) const {
    HWND tree = Item(id);
    auto item = (HTREEITEM)::SendMessage(tree, TVM_GETNEXTITEM, TVGN_CARET, 0);
    return item ? ItemText(tree, item) : "";
}

} // namespace zvr::test
