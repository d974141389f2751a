/*
 * Watches the messages a property page gets from its controls and its sheet. Control notices can
 * mark the page as modified, but only while m_bAutoModify is set; sheet notices record the wizard
 * step and suspend validation on the way back, before the base class runs the page's own handlers.
 * Help requests turn a control or page id into a topic number, and the number alone decides which
 * help file is opened.
 */
#include "foundation/MPropertyPage.h"

#include "foundation/SharedConstants.h"

#include "platform/framework/ui/Environment.h"
#include "platform/mfc/app/CWinApp.h"

#include <cstring>

namespace {

// The table control's notice that the user changed its contents.
constexpr UINT kTableModified = 28;
constexpr DWORD kPageTopics = 0x20000;

// The second help file's name, a host string.
constexpr UINT kSecondHelpFile = 4743;

CString ClassNameOf(HWND hwnd) {
    // Names are cut at 30 characters, enough for those compared here; a failed call leaves an
    // empty name, which matches none.
    char name[31] = {};
    ::GetClassName(hwnd, name, sizeof name);
    return name;
}

bool MarksModified(HWND control, UINT code) {
    const CString name = ClassNameOf(control);
    if (name == "Button") {
        // The low four bits hold the button type, so push buttons, group boxes and three-state
        // boxes do not count as changes.
        const LONG style = ::GetWindowLong(control, GWL_STYLE) & 0xF;
        const bool checkOrRadio = style == BS_CHECKBOX || style == BS_AUTOCHECKBOX ||
                                  style == BS_RADIOBUTTON || style == BS_AUTORADIOBUTTON;
        return checkOrRadio && code == BN_CLICKED;
    }
    if (name == "Edit")
        return code == EN_CHANGE;
    if (name == "ListBox")
        return code == LBN_SELCHANGE;
    if (name == "ComboBox")
        return code == CBN_SELENDOK;
    return false;
}

bool InSecondHelpFile(DWORD topic) {
    // The bounds are partly open: 0x11000 is inside and 0x18000 is not, while 0x1B000 is outside
    // and 0x1B001 inside.
    return (topic >= 0x11000 && topic < 0x18000) || (topic > 0x1B000 && topic < 0x20000) ||
           (topic >= 0x21000 && topic <= 0x28000) || (topic >= 0x3F000 && topic <= 0x3F300) ||
           (topic > 0x50000 && topic <= 0x50009) || topic >= 0x51000;
}

CString HostString(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

} // namespace

IMPLEMENT_DYNCREATE(MPropertyPage, CPropertyPage)

BEGIN_MESSAGE_MAP(MPropertyPage, CPropertyPage)
ON_WM_HELPINFO()
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

MPropertyPage::MPropertyPage(UINT templateId, UINT captionId, int pageHelp)
    : CPropertyPage(templateId, captionId), m_bPageHelp(pageHelp), m_nTemplateId(templateId) {}

MPropertyPage::MPropertyPage() = default;

MPropertyPage::~MPropertyPage() = default;

BOOL MPropertyPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    // lParam is null for menu and accelerator commands, which come from no control.
    if (m_bAutoModify && lParam && MarksModified(reinterpret_cast<HWND>(lParam), HIWORD(wParam)))
        SetModified(TRUE);
    return CPropertyPage::OnCommand(wParam, lParam);
}

BOOL MPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (!header)
        return CPropertyPage::OnNotify(wParam, lParam, result);
    switch (header->code) {
    case kTableModified:
        // Notice codes are private to each control class, so the sender's class is checked before
        // 28 is taken as a table change.
        if (m_bAutoModify && wParam && ClassNameOf(header->hwndFrom) == "MTableControl")
            SetModified(TRUE);
        break;
    case PSN_WIZFINISH: {
        // Set before the base call, so that the page's finish handler can already read the step.
        m_nWizardStep = eFinish;
        // The sheet may have been disabled while the page worked; the finish handling needs it enabled.
        CWnd* sheet = GetParent();
        const bool disabled = sheet && !sheet->IsWindowEnabled();
        if (disabled)
            sheet->EnableWindow(TRUE);
        const BOOL handled = CPropertyPage::OnNotify(wParam, lParam, result);
        if (disabled)
            sheet->EnableWindow(FALSE);
        return handled;
    }
    case PSN_WIZNEXT: m_nWizardStep = eNext; break;
    case PSN_WIZBACK:
    case PSN_KILLACTIVE:
        if (header->code == PSN_WIZBACK)
            m_nWizardStep = eBack;
        // PSN_KILLACTIVE comes here too, but skips validation only if the last recorded step was
        // back; after next or finish it takes the normal path.
        if (m_nWizardStep == eBack) {
            m_bValidate = FALSE;
            const BOOL handled = CPropertyPage::OnNotify(wParam, lParam, result);
            // Switched on again at once, so that later checks of the page are not skipped.
            m_bValidate = TRUE;
            return handled;
        }
        break;
    default: break;
    }
    return CPropertyPage::OnNotify(wParam, lParam, result);
}

CString MPropertyPage::HelpFile(DWORD topic) {
    CString path;
    Environment::HelpDirectory(path);
    if (InSecondHelpFile(topic))
        return path + HostString(kSecondHelpFile);
    const CWinApp* app = AfxGetApp();
    const char* name = app && app->m_pszAppName ? app->m_pszAppName : "";
    // The parts are joined as they are, with no separator added after the directory; a missing
    // application name just adds nothing.
    return path + HostString(kMainHelpPrefix) + name + HostString(kMainHelpSuffix);
}

BOOL MPropertyPage::OnHelpInfo(HELPINFO* info) {
    if (!info || info->iContextType != HELPINFO_WINDOW)
        return TRUE;
    const UINT command = m_bPageHelp ? HELP_CONTEXT : HELP_CONTEXTPOPUP;
    // A page with help id 0x1000 gets topic 0x21000, which lies in a band of the second file; id
    // 0xFFF gets 0x20FFF and stays with the main file.
    const DWORD topic = m_bPageHelp ? kPageTopics + m_nIDHelp : kControlTopics + info->iCtrlId;
    ::WinHelp(static_cast<HWND>(info->hItemHandle), HelpFile(topic), command, topic);
    return TRUE;
}

void MPropertyPage::OnContextMenu(CWnd* window, CPoint) {
    if (m_bPageHelp || !window)
        return;
    const DWORD id = static_cast<DWORD>(window->GetDlgCtrlID());
    const DWORD topic = kControlTopics + id;
    // WinHelp looks the control's id up in this list of id and topic pairs, which must end with a
    // zero pair.
    DWORD pairs[4] = {id, topic, 0, 0};
    ::WinHelp(window->m_hWnd, HelpFile(topic), HELP_CONTEXTMENU, reinterpret_cast<ULONG_PTR>(pairs));
}
