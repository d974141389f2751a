/*
 * Builds a scroll view's window from a dialog template. Create finds the template, adjusts a copy
 * of it, has the dialog code make the window and its controls, and records the client size;
 * OnInitialUpdate later makes that size the scroll range.
 */
#include "platform/mfc/windows/CFormView.h"

#include "platform/mfc/app/AfxResource.h"
#include "platform/mfc/app/CWinApp.h"
#include "platform/mfc/dialogs/CDialog.h"
#include "platform/win32/gdi/Gdi.h"
#include "platform/win32/kernel/Resource.h"

IMPLEMENT_DYNAMIC(CFormView, CScrollView)

namespace {

// The bits of the caller's style a form keeps; the rest comes from being a child.
constexpr DWORD kKeptStyle = WS_VISIBLE | WS_BORDER | WS_HSCROLL | WS_VSCROLL;

} // namespace

CFormView::CFormView(UINT templateId) : m_nIDHelp(templateId), m_templateId(templateId) {}

const ResDialogTemplate* CFormView::FindTemplate() const {
    const LPCTSTR name = MAKEINTRESOURCE(m_templateId);
    HINSTANCE module = AfxFindResourceHandle(name, RT_DIALOG);
    HRSRC res = module ? ::FindResource(module, name, RT_DIALOG) : nullptr;
    return res ? ResourceGetDialog(res) : nullptr;
}

BOOL CFormView::Create(LPCTSTR, LPCTSTR, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                       CCreateContext*) {
    const ResDialogTemplate* found = FindTemplate();
    if (!found || m_hWnd) {
        return FALSE;
    }
    ResDialogTemplate child = *found;
    // The kept bits are cleared before the caller's are added, so the caller alone decides them: a
    // template with WS_VISIBLE still gives a hidden form when style lacks that bit.
    child.style = (found->style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | kKeptStyle)) |
                  WS_CHILD | (style & kKeptStyle);
    child.caption.clear();
    // The hook ties the window being created to this object, which is what makes m_hWnd equal hwnd
    // below.
    AfxHookWindowCreate(this);
    HWND hwnd = ::CreateDialogIndirectParam(AfxGetInstanceHandle(), &child, parent ? parent->m_hWnd : nullptr,
                                            &AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    if (!hwnd || hwnd != m_hWnd) {
        return FALSE;
    }
    // Measured before MoveWindow, while the client area still has the template's size.
    CRect made;
    GetClientRect(&made);
    m_sizeTemplate = made.Size();
    SetDlgCtrlID(static_cast<int>(id));
    MoveWindow(&rect);
    return TRUE;
}

void CFormView::OnInitialUpdate() {
    UpdateData(FALSE);
    SetScrollSizes(MM_TEXT, m_sizeTemplate);
    CScrollView::OnInitialUpdate();
}
