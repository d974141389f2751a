/*
 * Opens a preview sheet on one page and drives its controls for tests, in two ways. Clicks go
 * through the shared input script, which is queued and then pumped until empty; text, list choices
 * and Apply are sent to the windows directly. Controls are looked up on whichever page is active,
 * so a test must activate a page before touching its controls.
 */
#include "PageSheet.h"

#include "platform/win32/kernel/Resource.h"
#include "platform/win32/user/UserHooks.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zvr::test {

SheetResources::SheetResources(const char* path) {
    std::string error;
    m_module = ResourceLoadModule(path, &error);
    EXPECT_NE(m_module, nullptr) << error;
}

SheetResources::~SheetResources() {
    if (m_module)
        ResourceFreeModule(m_module);
}

PageSheet::PageSheet(DrawDef* def, CRuntimeClass* pageClass, int flag, CWnd* owner)
    : m_sheet("Sheet", owner, def, flag, nullptr) {
    EXPECT_TRUE(m_sheet.Create());
    EXPECT_TRUE(m_sheet.SetActivePage(pageClass)) << pageClass->m_lpszClassName;
}

PageSheet::~PageSheet() {
    // The script is shared between sheets, so input left over from this one must not be played
    // into the next.
    zvr::user::Script().Clear();
}

HWND PageSheet::Item(int id) {
    HWND item = ::GetDlgItem(Page().m_hWnd, id);
    EXPECT_NE(item, nullptr) << "control " << id;
    return item;
}

bool PageSheet::Enabled(int id) {
    return ::IsWindowEnabled(Item(id));
}

bool PageSheet::Visible(int id) {
    return ::IsWindowVisible(Item(id));
}

bool PageSheet::Checked(int id) {
    return Page().IsDlgButtonChecked(id) == BST_CHECKED;
}

std::string PageSheet::Text(int id) {
    CString text;
    Page().GetDlgItemText(id, text);
    return static_cast<LPCTSTR>(text);
}

void PageSheet::Click(int id) {
    zvr::user::Script().Click(Item(id));
    PumpScript();
}

void PageSheet::Type(int id, const char* text) {
    ::SetWindowText(Item(id), text);
    PumpScript();
}

void PageSheet::Choose(int id, int line) {
    ::SendMessage(Item(id), CB_SETCURSEL, (WPARAM)line, 0);
    // CB_SETCURSEL sends no notification, so the page is told by hand.
    Page().SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)Item(id));
}

void PageSheet::Apply() {
    m_sheet.SendMessage(WM_COMMAND, MAKEWPARAM(ID_APPLY_NOW, BN_CLICKED),
                        (LPARAM)::GetDlgItem(m_sheet.m_hWnd, ID_APPLY_NOW));
}

bool PageSheet::Modified() {
    return ::IsWindowEnabled(::GetDlgItem(m_sheet.m_hWnd, ID_APPLY_NOW));
}

// Only asks the page; the sheet does not switch, so the page stays active.
BOOL PageSheet::Leave() {
    return Page().OnKillActive();
}

void PageSheet::Save(const std::string& name) {
    const std::filesystem::path folder = "sheets-png";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(zvr::user::SaveWindowPng(m_sheet.m_hWnd, (folder / (name + ".png")).string()));
}

void PumpScript() {
    while (AfxPumpMessage()) {
    }
}

} // namespace zvr::test
