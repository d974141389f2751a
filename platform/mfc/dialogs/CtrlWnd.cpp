/*
 * Creates the standard controls by their window class names and holds the control methods that
 * need more than a single message. Owner drawing takes one path: a control's OnChildNotify hands
 * the message to NotifyOwnerDrawn, which calls the virtual DrawItem or falls back to CWnd. List
 * and combo box texts share ItemText, which differs between them only in the two messages it
 * sends.
 */
#include "platform/mfc/dialogs/CtrlWnd.h"

#include <algorithm>
#include <cstring>

// These pair with DECLARE_DYNAMIC in the classes and name CWnd as the base for run-time type
// checks; a new control class needs its own line.
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

// WM_DRAWITEM that the parent leaves to the control goes to its DrawItem; everything else is reflected
// as for any window.
template <class Control>
BOOL NotifyOwnerDrawn(Control& control, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // The CWnd:: qualification skips the control's override. That override is what called this
    // function, so an unqualified call would recurse without end.
    if (message != WM_DRAWITEM)
        return control.CWnd::OnChildNotify(message, wParam, lParam, pResult);
    // DrawItem is virtual, so a derived control's drawing runs even though the template knows only
    // the base control type.
    control.DrawItem((LPDRAWITEMSTRUCT)lParam);
    // The caller may pass no result pointer; the return value reports the message as handled
    // either way.
    if (pResult)
        *pResult = TRUE;
    return TRUE;
}

// What an owner-drawn control does not draw stays as the control filled it.
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}
BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    return NotifyOwnerDrawn(*this, message, wParam, lParam, pResult);
}

void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    return NotifyOwnerDrawn(*this, message, wParam, lParam, pResult);
}

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("Button", lpszCaption, dwStyle, rect, pParentWnd, nID);
}

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("Edit", nullptr, dwStyle, rect, pParentWnd, nID);
}

void CEdit::GetSel(int& nStartChar, int& nEndChar) const {
    // The message writes full 32-bit positions through the two pointers, so selections beyond
    // 65535 survive, which the packed result of the other GetSel cannot hold.
    DWORD start = 0, end = 0;
    SendMessage(EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    nStartChar = (int)start;
    nEndChar = (int)end;
}

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL) {
    SendMessage(EM_SETSEL, (WPARAM)nStartChar, nEndChar);
}

int CEdit::GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const {
    if (!lpszBuffer || nMaxLength <= 0)
        return 0;
    // The size has to fit a WORD: 70000 is capped to 65535, where a bare cast would leave 4464.
    WORD size = (WORD)std::min(nMaxLength, 0xFFFF);
    // EM_GETLINE reads the room available from the first WORD of the buffer, so it goes in before
    // the message and the text then overwrites it.
    std::memcpy(lpszBuffer, &size, std::min<size_t>(sizeof size, (size_t)nMaxLength));
    return (int)SendMessage(EM_GETLINE, (WPARAM)nIndex, (LPARAM)lpszBuffer);
}

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("Static", lpszText, dwStyle, rect, pParentWnd, nID);
}

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("ListBox", nullptr, dwStyle, rect, pParentWnd, nID);
}

namespace {
// Asks for the length, then for the text. The string is emptied first, so a bad index, for which
// the length is negative, leaves it empty and not with its old content.
template <UINT LenMsg, UINT TextMsg> void ItemText(const CWnd& list, int nIndex, CString& rString) {
    auto n = (int)list.SendMessage(LenMsg, (WPARAM)nIndex);
    rString.Empty();
    if (n < 0)
        return;
    // The extra byte is for the terminator the control writes: a text of 4 characters needs 5
    // bytes.
    std::string text((size_t)n + 1, '\0');
    auto got = (int)list.SendMessage(TextMsg, (WPARAM)nIndex, (LPARAM)text.data());
    // The count the control reports decides the final length, and an error there gives an empty
    // text.
    text.resize(got < 0 ? 0 : (size_t)got);
    rString = text.c_str();
}
} // namespace

void CListBox::GetText(int nIndex, CString& rString) const {
    ItemText<LB_GETTEXTLEN, LB_GETTEXT>(*this, nIndex, rString);
}

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("ComboBox", nullptr, dwStyle, rect, pParentWnd, nID);
}

void CComboBox::GetLBText(int nIndex, CString& rString) const {
    ItemText<CB_GETLBTEXTLEN, CB_GETLBTEXT>(*this, nIndex, rString);
}

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("ScrollBar", nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask) {
    if (!lpScrollInfo)
        return FALSE;
    // Both fields are filled here, so the caller's own size and mask are overwritten and nMask
    // alone decides what is read.
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    lpScrollInfo->fMask = nMask;
    return ::GetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo);
}

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(PROGRESS_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}

void CProgressCtrl::GetRange(int& nLower, int& nUpper) const {
    // Starts at zero so that both limits are defined even if the message is not answered.
    PBRANGE range{0, 0};
    SendMessage(PBM_GETRANGE, TRUE, (LPARAM)&range);
    nLower = range.iLow;
    nUpper = range.iHigh;
}

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(UPDOWN_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}

// Gives back the buddy that was set before; a null pWndBuddy sends a null handle, which leaves the
// control without one.
CWnd* CSpinButtonCtrl::SetBuddy(CWnd* pWndBuddy) {
    return CWnd::FromHandle(
        (HWND)SendMessage(UDM_SETBUDDY, (WPARAM)(pWndBuddy ? pWndBuddy->m_hWnd : nullptr)));
}

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_TABCONTROL, nullptr, dwStyle, rect, pParentWnd, nID);
}

int CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem) {
    TCITEM item{};
    // Only the text is marked valid, so the new tab gets no image or item data from the zeroed
    // fields.
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<LPTSTR>(lpszItem);
    return InsertItem(nItem, &item);
}
