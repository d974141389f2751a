#include "platform/mfc/dialogs/CColorDialog.h"

IMPLEMENT_DYNAMIC(CColorDialog, CDialog)

namespace {
constexpr int kCustomColors = 16;
}

COLORREF* CColorDialog::GetSavedCustomColors() {
    static COLORREF colors[kCustomColors] = {};
    return colors;
}

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd) : m_cc{} {
    m_pParentWnd = pParentWnd;
    m_cc.lStructSize = sizeof m_cc;
    m_cc.lpCustColors = GetSavedCustomColors();
    m_cc.Flags = dwFlags | CC_RGBINIT;
    m_cc.rgbResult = clrInit;
}

INT_PTR CColorDialog::DoModal() {
    m_cc.hwndOwner = ModalOwnerOf(m_pParentWnd);
    return ::ChooseColor(&m_cc) ? IDOK : IDCANCEL;
}
