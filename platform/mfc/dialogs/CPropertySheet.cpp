/*
 * Runs tabbed sheets and wizards in a dialog window built from an in-memory template. Creating the
 * window leads to OnInitDialog, which lays out the tabs and buttons and then activates the start
 * page. Later clicks reach DefWindowProc, which asks the pages through Notify;
 * CPropertyPage::OnNotify turns each code into a virtual call and its result into the answer that
 * decides whether the sheet moves, commits or closes. m_pages and m_pageWnds run in parallel, and
 * m_nActive indexes both, so they must change together.
 */
#include "platform/mfc/dialogs/CPropertySheet.h"
#include "platform/mfc/app/CWinApp.h"

#include <algorithm>

namespace {

constexpr int kMargin = 7;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kSheetButtonGap = 6;

// The codes count down from PSN_FIRST as unsigned values. Read as signed numbers, the range
// accepted is -200 down to -299.
bool IsSheetNotification(UINT code) {
    return code <= PSN_FIRST && code > PSN_FIRST - 100;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// CPropertyPage

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

CPropertyPage::CPropertyPage() = default;

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption)
    : CDialog(nIDTemplate), m_nIDCaption(nIDCaption) {}

CPropertyPage::CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption)
    : CDialog(lpszTemplateName), m_nIDCaption(nIDCaption) {}

CPropertyPage::~CPropertyPage() = default;

// A PSP_USETITLE title wins over the caption resource, and a resource that fails to load falls
// through to the template's caption.
CString CPropertyPage::GetCaption() const {
    CString caption;
    if ((m_psp.dwFlags & PSP_USETITLE) && m_psp.pszTitle)
        return m_psp.pszTitle;
    if (m_nIDCaption && caption.LoadString(m_nIDCaption))
        return caption;
    if (const ResDialogTemplate* tmpl = FindTemplate())
        caption = tmpl->caption.c_str();
    return caption;
}

// The page's window handle is the key under which the sheet remembers the change, so each page is
// tracked on its own.
void CPropertyPage::SetModified(BOOL bChanged) {
    if (HWND sheet = ::GetParent(m_hWnd))
        ::SendMessage(sheet, bChanged ? PSM_CHANGED : PSM_UNCHANGED, (WPARAM)m_hWnd, 0);
}

void CPropertyPage::CancelToClose() {
    if (HWND sheet = ::GetParent(m_hWnd))
        ::SendMessage(sheet, PSM_CANCELTOCLOSE, 0, 0);
}

// A return to the page copies the members into the controls again, so values changed elsewhere in
// the meantime show up. Returning FALSE refuses the activation.
BOOL CPropertyPage::OnSetActive() {
    if (m_bFirstSetActive)
        m_bFirstSetActive = FALSE; // OnInitDialog has just filled the controls
    else
        UpdateData(FALSE);
    return TRUE;
}

// Moves the controls' values into the members and validates them; a failure keeps the user on this
// page. The sheet asks this of the active page before it sends PSN_APPLY, so OnApply finds the
// members up to date.
BOOL CPropertyPage::OnKillActive() {
    return UpdateData(TRUE);
}
// Empty on purpose of the override: CDialog's versions end the dialog, but here the sheet decides
// when to close, and OnApply and OnReset call these merely as commit and discard steps.
void CPropertyPage::OnOK() {}
void CPropertyPage::OnCancel() {}

BOOL CPropertyPage::OnApply() {
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset() {
    OnCancel();
}
BOOL CPropertyPage::OnQueryCancel() {
    return TRUE;
}
LRESULT CPropertyPage::OnWizardBack() {
    return 0;
}
LRESULT CPropertyPage::OnWizardNext() {
    return 0;
}
BOOL CPropertyPage::OnWizardFinish() {
    return TRUE;
}

// The sheet reads a nonzero answer as a refusal, so the handlers that return TRUE for consent are
// inverted. The wizard Back and Next results pass through unchanged, because they can also carry a
// page's template id.
BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* nmhdr = (NMHDR*)lParam;
    if (!IsSheetNotification(nmhdr->code))
        return CDialog::OnNotify(wParam, lParam, pResult);
    switch (nmhdr->code) {
    case PSN_SETACTIVE: *pResult = OnSetActive() ? 0 : -1; break;
    case PSN_KILLACTIVE: *pResult = !OnKillActive(); break;
    case PSN_APPLY: *pResult = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE; break;
    case PSN_RESET: OnReset(); break;
    case PSN_QUERYCANCEL: *pResult = !OnQueryCancel(); break;
    case PSN_WIZBACK: *pResult = OnWizardBack(); break;
    case PSN_WIZNEXT: *pResult = OnWizardNext(); break;
    case PSN_WIZFINISH: *pResult = !OnWizardFinish(); break;
    case PSN_HELP: // the sheet's Help button asks the page's own help command
        SendMessage(WM_COMMAND, ID_HELP);
        break;
    default: return CDialog::OnNotify(wParam, lParam, pResult);
    }
    return TRUE;
}

// ---------------------------------------------------------------------------------------------------------
// CPropertySheet

IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
END_MESSAGE_MAP()

CPropertySheet::CPropertySheet() = default;

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : m_nStartPage(iSelectPage), m_pParentWnd(pParentWnd) {
    m_strCaption.LoadString(nIDCaption);
}

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : m_nStartPage(iSelectPage), m_strCaption(pszCaption), m_pParentWnd(pParentWnd) {}

CPropertySheet::~CPropertySheet() {
    if (m_hWnd)
        DestroyWindow();
}

// The sheet keeps just the pointer and never deletes the page, which must therefore outlive its
// use here. The null handle marks a page whose window is not made yet; ActivatePage makes it on
// first showing.
void CPropertySheet::AddPage(CPropertyPage* pPage) {
    if (!pPage)
        return;
    m_pages.push_back(pPage);
    m_pageWnds.push_back(nullptr);
    if (m_tabCtrl.m_hWnd)
        m_tabCtrl.InsertItem((int)m_pages.size() - 1, pPage->GetCaption());
}

void CPropertySheet::RemovePage(CPropertyPage* pPage) {
    RemovePage(GetPageIndex(pPage));
}

// The page object may be gone already (owners delete a page before removing it), so only the window it
// had is looked at here.
void CPropertySheet::RemovePage(int nPage) {
    if (nPage < 0 || nPage >= (int)m_pages.size())
        return;
    HWND pageWnd = m_pageWnds[nPage];
    if (m_hWnd) {
        if (nPage == m_nActive) {
            // Cleared first so that ActivatePage sees no old page: it then neither notifies nor
            // hides the page being removed, whose object may no longer exist.
            m_nActive = -1;
            if (m_pages.size() > 1)
                ActivatePage(nPage == 0 ? 1 : nPage - 1, 0, true);
        }
        if (m_tabCtrl.m_hWnd)
            m_tabCtrl.DeleteItem(nPage);
        // A handle left behind would keep the set from becoming empty, and PSM_UNCHANGED greys the
        // Apply button only when it is.
        m_changed.erase(pageWnd);
        if (::IsWindow(pageWnd))
            ::DestroyWindow(pageWnd);
    }
    m_pages.erase(m_pages.begin() + nPage);
    m_pageWnds.erase(m_pageWnds.begin() + nPage);
    // Later pages move down by one. Removing active page 0 first activates page 1, which becomes
    // index 0 here; removing active page 2 activates page 1, which keeps its index.
    if (m_nActive > nPage)
        --m_nActive;
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const {
    return (nPage >= 0 && nPage < (int)m_pages.size()) ? m_pages[nPage] : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* pPage) const {
    auto it = std::find(m_pages.begin(), m_pages.end(), pPage);
    return it == m_pages.end() ? -1 : (int)(it - m_pages.begin());
}

// Before the window exists, the start page stands in for the active one, so GetActivePage and
// SetActivePage already agree.
int CPropertySheet::GetActiveIndex() const {
    return m_hWnd ? m_nActive : (int)m_nStartPage;
}

BOOL CPropertySheet::SetActivePage(int nPage) {
    if (nPage < 0 || nPage >= (int)m_pages.size())
        return FALSE;
    if (!m_hWnd) {
        m_nStartPage = (UINT)nPage;
        return TRUE;
    }
    return ActivatePage(nPage, 0);
}

CTabCtrl* CPropertySheet::GetTabControl() const {
    return m_tabCtrl.m_hWnd ? const_cast<CTabCtrl*>(&m_tabCtrl) : nullptr;
}

void CPropertySheet::SetTitle(LPCTSTR lpszText, UINT) {
    m_strCaption = lpszText;
    if (m_hWnd)
        SetWindowText(lpszText);
}

// A modal sheet only leaves its loop here, with the result handed to DoModal; a modeless one has
// no loop to end and destroys its window at once.
void CPropertySheet::EndDialog(int nEndID) {
    m_nModalResult = nEndID;
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL))
        EndModalLoop(nEndID);
    else if (m_bModeless)
        DestroyWindow();
}

// IsDialogMessage gives the sheet its Tab, Enter, Esc and mnemonic handling. Other messages skip
// it and are dispatched as usual.
BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg) {
    bool input = (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) ||
                 (pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST);
    return input && ::IsDialogMessage(m_hWnd, pMsg);
}

BOOL CPropertySheet::CreateSheetWindow(HWND owner, DWORD style, DWORD exStyle) {
    m_template = ResDialogTemplate{};
    m_template.style = style;
    m_template.exStyle = exStyle;
    m_template.caption = (LPCTSTR)m_strCaption;
    m_template.fontName = "MS Sans Serif";
    m_template.fontSize = 8;
    // Reset before the window is created, because WM_INITDIALOG arrives during that call and
    // already activates the start page; a reset afterwards would lose it.
    m_nActive = -1;
    m_changed.clear();
    // The hook ties the new window to this object while it is being created, so that WM_INITDIALOG
    // reaches the message map. The check on m_hWnd below confirms that the tie was made.
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParam(AfxGetInstanceHandle(), &m_template, owner, &AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    return hWnd && m_hWnd == hWnd;
}

INT_PTR CPropertySheet::DoModal() {
    m_bModeless = false;
    return DoModalWindow(ModalOwnerOf(m_pParentWnd), [&](HWND owner) {
        return CreateSheetWindow(owner, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0);
    });
}

BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle) {
    if (dwStyle == (DWORD)-1)
        dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
    m_pParentWnd = pParentWnd;
    m_bModeless = true;
    // DS_SETFONT goes in whatever style the caller gave, since the template names a font.
    return CreateSheetWindow(pParentWnd ? pParentWnd->m_hWnd : nullptr, dwStyle | DS_SETFONT, dwExStyle);
}

LRESULT CPropertySheet::HandleInitDialog(WPARAM, LPARAM) {
    return OnInitDialog();
}

BOOL CPropertySheet::OnInitDialog() {
    // The layout must come first: it sets m_pageRect, where ActivatePage places the page windows.
    Layout();
    SendMessage(DM_SETDEFID, IsWizard() ? ID_WIZNEXT : IDOK);
    // A start index past the end falls back to the last page: 5 with three pages gives 2. With no
    // pages the result is -1 and nothing is activated.
    int start = std::min<int>((int)m_nStartPage, (int)m_pages.size() - 1);
    // Direction 1 lets a wizard whose start page refuses to be shown move on to the next one. A
    // tabbed sheet gets 0, which means no skipping.
    if (start >= 0)
        ActivatePage(start, IsWizard() ? 1 : 0, true);
    if (CPropertyPage* page = GetActivePage())
        if (HWND first = ::GetNextDlgTabItem(page->m_hWnd, nullptr, FALSE))
            ::SetFocus(first);
    return FALSE; // the focus is set
}

void CPropertySheet::Layout() {
    // The page area holds the largest page.
    RECT pages{0, 0, 0, 0};
    for (CPropertyPage* page : m_pages) {
        if (const ResDialogTemplate* tmpl = page->FindTemplate()) {
            // Template sizes are in dialog units, which depend on the font; they become pixels
            // before they are compared.
            RECT r{0, 0, tmpl->cx, tmpl->cy};
            ::MapDialogRect(m_hWnd, &r);
            pages.right = std::max(pages.right, r.right);
            pages.bottom = std::max(pages.bottom, r.bottom);
        }
    }
    HFONT font = GetFontHandle();
    RECT tab{kMargin, kMargin, kMargin + pages.right, kMargin + pages.bottom};
    m_pageRect = tab;
    if (!IsWizard()) {
        // Stacked tabs: as many rows as the pages' width needs, so that every tab shows. The rows are
        // known once the control has its width and its tabs.
        HWND hTab = ::CreateWindowEx(0, WC_TABCONTROL, "", WS_CHILD | WS_TABSTOP | WS_VISIBLE | TCS_MULTILINE,
                                     0, 0, 0, 0, m_hWnd, (HMENU)AFX_IDC_TAB_CONTROL, nullptr, nullptr);
        m_tabCtrl.SubclassWindow(hTab);
        m_tabCtrl.SetFont(font, FALSE);
        // The first pass only gives the control its width, so that the tabs wrap into their final
        // rows as they are inserted. The second AdjustRect then allows for the real number of
        // rows.
        RECT frame = tab;
        m_tabCtrl.AdjustRect(TRUE, &frame);
        m_tabCtrl.MoveWindow(0, 0, frame.right - frame.left, frame.bottom - frame.top, FALSE);
        for (size_t i = 0; i < m_pages.size(); ++i)
            m_tabCtrl.InsertItem((int)i, m_pages[i]->GetCaption());
        m_tabCtrl.AdjustRect(TRUE, &tab);
        // Growing the page area to a window rectangle pushes its left and top edges outwards. If
        // left went from 7 to 3, this shifts it by 4, back to the margin.
        OffsetRect(&tab, kMargin - tab.left, kMargin - tab.top);
        m_tabCtrl.MoveWindow(&tab, FALSE);
        m_pageRect = tab;
        // The reverse conversion yields the area inside the tabs, where the pages go.
        m_tabCtrl.AdjustRect(FALSE, &m_pageRect);
    }
    struct ButtonSpec {
        int id;
        const char* text;
        bool shown;
    };
    std::vector<ButtonSpec> buttons;
    if (IsWizard())
        buttons = {{ID_WIZBACK, "< &Back", true},
                   {ID_WIZNEXT, "&Next >", true},
                   {IDCANCEL, "Cancel", true},
                   {IDHELP, "&Help", (m_dwFlags & PSH_HASHELP) != 0}};
    else
        buttons = {{IDOK, "OK", true},
                   {IDCANCEL, "Cancel", true},
                   {ID_APPLY_NOW, "&Apply", !(m_dwFlags & PSH_NOAPPLYNOW)},
                   {IDHELP, "&Help", (m_dwFlags & PSH_HASHELP) != 0}};
    std::erase_if(buttons, [](const ButtonSpec& b) { return !b.shown; });
    // The sheet is as wide as the tabs or the button row needs, whichever is more. Three buttons
    // need 3 * 81 - 6 + 14 = 251.
    int width = std::max<int>(tab.right + kMargin, (int)buttons.size() * (kButtonWidth + kSheetButtonGap) -
                                                       kSheetButtonGap + 2 * kMargin);
    int top = tab.bottom + kMargin;
    // The row is aligned right. With three buttons in a width of 400, x starts at 400 - 7 - 243 +
    // 6 = 156 and the last button ends at 393, one margin from the edge.
    int x = width - kMargin - (int)buttons.size() * (kButtonWidth + kSheetButtonGap) + kSheetButtonGap;
    for (const ButtonSpec& b : buttons) {
        HWND h =
            ::CreateWindowEx(0, "Button", b.text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, x, top,
                             kButtonWidth, kButtonHeight, m_hWnd, (HMENU)(UINT_PTR)b.id, nullptr, nullptr);
        ::SendMessage(h, WM_SETFONT, (WPARAM)font, FALSE);
        // Finish is created hidden on the same spot as Next; SetWizButtons shows one of the two at
        // a time.
        if (b.id == ID_WIZNEXT) {
            HWND finish =
                ::CreateWindowEx(0, "Button", "Finish", WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, x, top,
                                 kButtonWidth, kButtonHeight, m_hWnd, (HMENU)ID_WIZFINISH, nullptr, nullptr);
            ::SendMessage(finish, WM_SETFONT, (WPARAM)font, FALSE);
        }
        x += kButtonWidth + kSheetButtonGap;
    }
    if (HWND apply = Button(ID_APPLY_NOW))
        ::EnableWindow(apply, FALSE);
    // This is the client area; CalcWindowRect adds the borders and caption before the window is
    // sized.
    RECT frame{0, 0, width, top + kButtonHeight + kMargin};
    CalcWindowRect(&frame);
    SetWindowPos(nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A page without a window answers 0, which the callers take as no objection.
LRESULT CPropertySheet::Notify(CPropertyPage* page, UINT code) const {
    if (!page || !page->m_hWnd)
        return 0;
    NMHDR nm{m_hWnd, 0, code};
    return ::SendMessage(page->m_hWnd, WM_NOTIFY, 0, (LPARAM)&nm);
}

// Makes the page's window on first use and keeps it for later activations, so the controls hold
// their state while another page is shown.
BOOL CPropertySheet::CreatePageWindow(CPropertyPage* page) {
    if (page->m_hWnd)
        return TRUE;
    const ResDialogTemplate* tmpl = page->FindTemplate();
    if (!tmpl)
        return FALSE;
    ResDialogTemplate child = *tmpl;
    // A template drawn as a popup becomes a plain child without a frame. WS_VISIBLE goes too, so
    // the page stays hidden until it has accepted PSN_SETACTIVE, and DS_CONTROL lets Tab move
    // between its controls and the sheet's buttons.
    child.style = (child.style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME |
                                   WS_VISIBLE | WS_DISABLED | WS_BORDER | WS_DLGFRAME)) |
                  WS_CHILD | DS_CONTROL;
    child.x = child.y = 0;
    if (!page->CreateIndirect(&child, this))
        return FALSE;
    // Recorded apart from the page object so that RemovePage can destroy the window without
    // touching the page.
    m_pageWnds[GetPageIndex(page)] = page->m_hWnd;
    page->m_lpDialogTemplate = nullptr; // the copy lives only for the creation
    // Above the tab control, which lies under the whole page area.
    ::SetWindowPos(page->m_hWnd, HWND_TOP, m_pageRect.left, m_pageRect.top,
                   m_pageRect.right - m_pageRect.left, m_pageRect.bottom - m_pageRect.top, SWP_NOACTIVATE);
    return TRUE;
}

// Makes page `index` the active one: the current page may refuse to be left, the new page to be shown. A
// wizard page that refuses is skipped in the direction of travel.
BOOL CPropertySheet::ActivatePage(int index, int direction, bool killActiveSent) {
    if (index < 0 || index >= (int)m_pages.size())
        return FALSE;
    if (index == m_nActive)
        return TRUE;
    CPropertyPage* old = GetPage(m_nActive);
    // killActiveSent is true when the active page has already agreed to be left, or need not be
    // asked, so it does not get PSN_KILLACTIVE twice.
    if (old && !killActiveSent && Notify(old, PSN_KILLACTIVE))
        return FALSE;
    for (;;) {
        CPropertyPage* page = m_pages[index];
        if (!CreatePageWindow(page))
            return FALSE;
        LRESULT answer = Notify(page, PSN_SETACTIVE);
        if (answer == 0)
            break;
        if (!IsWizard() || direction == 0)
            return FALSE;
        // An answer of -1 goes one page further, any other value names a page by template id.
        // Going forward, if page 2 answers -1, page 3 is asked next; running off either end fails
        // and leaves the old page showing.
        int target = answer == -1 ? index + direction : IndexOfTemplate(answer);
        if (target < 0 || target >= (int)m_pages.size() || target == index)
            return FALSE;
        index = target;
    }
    // The old page is hidden only once a new one has accepted. The loop can also lead back to the
    // old page, which must then stay visible.
    if (old && old->m_hWnd && old != m_pages[index])
        old->ShowWindow(SW_HIDE);
    m_nActive = index;
    m_pages[index]->ShowWindow(SW_SHOWNA);
    if (m_tabCtrl.m_hWnd)
        m_tabCtrl.SetCurSel(index);
    return TRUE;
}

// Compares pointer values, not text, so it matches pages identified by a number. The -1 for an
// unknown id makes ActivatePage fail.
int CPropertySheet::IndexOfTemplate(LRESULT id) const {
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i]->m_lpszTemplateName == MAKEINTRESOURCE((UINT)id))
            return (int)i;
    return -1;
}

// OK and Apply: the active page must let go, then every page shown so far commits.
bool CPropertySheet::Apply() {
    CPropertyPage* active = GetActivePage();
    if (active && Notify(active, PSN_KILLACTIVE))
        return false;
    for (size_t i = 0; i < m_pages.size(); ++i) {
        CPropertyPage* page = m_pages[i];
        // A page that was never shown has no controls to read, so it has nothing to commit.
        if (!page->m_hWnd)
            continue;
        LRESULT answer = Notify(page, PSN_APPLY);
        if (answer == PSNRET_INVALID_NOCHANGEPAGE)
            return false; // the page that was active stays so
        if (answer == PSNRET_INVALID) {
            // PSN_KILLACTIVE was already accepted at the top, hence the true. Pages earlier in the
            // order have committed by now, but the change marks stay because they are cleared only
            // after every page agrees.
            if ((int)i != m_nActive)
                ActivatePage((int)i, 0, true);
            return false;
        }
    }
    m_changed.clear();
    if (HWND apply = Button(ID_APPLY_NOW))
        ::EnableWindow(apply, FALSE);
    return true;
}

// Only the active page can veto. After that every page with a window is told to discard before the
// sheet ends.
void CPropertySheet::Cancel() {
    if (CPropertyPage* active = GetActivePage(); active && Notify(active, PSN_QUERYCANCEL))
        return;
    for (CPropertyPage* page : m_pages)
        if (page->m_hWnd)
            Notify(page, PSN_RESET);
    EndDialog(IDCANCEL);
}

// An answer of 0 moves to the neighbour, -1 stays, and another value jumps to the page with that
// template id. Next on the last page gives an index equal to the page count, which ActivatePage
// rejects.
void CPropertySheet::Step(UINT code, int direction) {
    LRESULT answer = Notify(GetActivePage(), code);
    if (answer == -1)
        return;
    int target = answer == 0 ? m_nActive + direction : IndexOfTemplate(answer);
    ActivatePage(target, direction);
}

// The page gets PSN_WIZFINISH alone, without PSN_KILLACTIVE or PSN_APPLY, so neither OnKillActive
// nor OnApply runs on this path.
void CPropertySheet::Finish() {
    if (Notify(GetActivePage(), PSN_WIZFINISH))
        return;
    EndDialog(ID_WIZFINISH);
}

// A tabbed sheet has no wizard buttons: pages shared with wizards ask for them in any sheet, and the default
// button stays OK.
void CPropertySheet::SetWizButtons(DWORD flags) {
    if (!IsWizard())
        return;
    HWND back = Button(ID_WIZBACK), next = Button(ID_WIZNEXT), finish = Button(ID_WIZFINISH);
    if (back)
        ::EnableWindow(back, (flags & PSWIZB_BACK) != 0);
    // PSWIZB_DISABLEDFINISH also brings up the Finish button in place of Next, but leaves it grey.
    bool showFinish = flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH);
    if (next) {
        ::ShowWindow(next, showFinish ? SW_HIDE : SW_SHOWNA);
        ::EnableWindow(next, (flags & PSWIZB_NEXT) != 0);
    }
    if (finish) {
        ::ShowWindow(finish, showFinish ? SW_SHOWNA : SW_HIDE);
        ::EnableWindow(finish, (flags & PSWIZB_FINISH) != 0);
    }
    // The default button follows the visible one, so Enter does not aim at a hidden button.
    SendMessage(DM_SETDEFID, showFinish ? ID_WIZFINISH : ID_WIZNEXT);
}

LRESULT CPropertySheet::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            if (Apply())
                EndDialog(IDOK);
            return 0;
        case IDCANCEL: Cancel(); return 0;
        case ID_APPLY_NOW: Apply(); return 0;
        case ID_WIZBACK: Step(PSN_WIZBACK, -1); return 0;
        case ID_WIZNEXT: Step(PSN_WIZNEXT, 1); return 0;
        case ID_WIZFINISH: Finish(); return 0;
        case IDHELP: Notify(GetActivePage(), PSN_HELP); return 0;
        }
        break;
    case WM_NOTIFY: {
        auto* nmhdr = (NMHDR*)lParam;
        if (!nmhdr || nmhdr->hwndFrom != m_tabCtrl.m_hWnd)
            break;
        // TRUE makes the tab control keep its present tab when the page refuses to be left.
        if (nmhdr->code == TCN_SELCHANGING)
            return Notify(GetActivePage(), PSN_KILLACTIVE) ? TRUE : FALSE;
        // The page agreed to be left at TCN_SELCHANGING, so it is not asked again. If the new page
        // refuses, the tab selection goes back to the page still showing.
        if (nmhdr->code == TCN_SELCHANGE && !ActivatePage(m_tabCtrl.GetCurSel(), 0, true))
            m_tabCtrl.SetCurSel(m_nActive);
        return 0;
    }
    case PSM_SETCURSEL:
        // A page handle in lParam takes precedence over the index in wParam. A handle that belongs
        // to no page of the sheet becomes -1 and fails.
        return ActivatePage(
            lParam ? GetPageIndex(DYNAMIC_DOWNCAST(CPropertyPage, CWnd::FromHandlePermanent((HWND)lParam)))
                   : (int)wParam,
            0);
    case PSM_CHANGED:
        m_changed.insert((HWND)wParam);
        if (HWND apply = Button(ID_APPLY_NOW))
            ::EnableWindow(apply, TRUE);
        return 0;
    case PSM_UNCHANGED:
        m_changed.erase((HWND)wParam);
        // Apply stays enabled while another page still has changes.
        if (HWND apply = Button(ID_APPLY_NOW); apply && m_changed.empty())
            ::EnableWindow(apply, FALSE);
        return 0;
    case PSM_CANCELTOCLOSE:
        // What is done cannot be cancelled: the Cancel button now reads Close and only closes.
        if (HWND cancel = Button(IDCANCEL))
            ::SetWindowText(cancel, "Close");
        return 0;
    case PSM_SETWIZBUTTONS: SetWizButtons((DWORD)lParam); return 0;
    case PSM_SETFINISHTEXT:
        if (HWND finish = Button(ID_WIZFINISH)) {
            ::SetWindowText(finish, lParam ? (LPCSTR)lParam : "");
            // Setting the text also swaps Next for an enabled Finish and leaves Back enabled.
            SetWizButtons(PSWIZB_FINISH | PSWIZB_BACK);
        }
        return 0;
    case PSM_PRESSBUTTON: {
        // The order follows the PSBTN_ values, which index the table. The press is posted, so it
        // runs after the current handler has returned.
        static const int ids[] = {ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, IDOK, ID_APPLY_NOW, IDCANCEL, IDHELP};
        if (wParam < std::size(ids))
            PostMessage(WM_COMMAND, MAKEWPARAM(ids[wParam], BN_CLICKED), (LPARAM)Button(ids[wParam]));
        return 0;
    }
    case PSM_APPLY: return Apply();
    case PSM_GETTABCONTROL: return (LRESULT)m_tabCtrl.m_hWnd;
    case PSM_GETCURRENTPAGEHWND: return GetActivePage() ? (LRESULT)GetActivePage()->m_hWnd : 0;
    case PSM_SETTITLE: SetTitle((LPCSTR)lParam); return 0;
    // Drops the handle of the tab window that went with the sheet, so GetTabControl returns null
    // and AddPage does not send to a dead window.
    case WM_NCDESTROY: m_tabCtrl.Detach(); break;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}
