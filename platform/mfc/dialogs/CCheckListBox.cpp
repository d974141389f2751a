#include "platform/mfc/dialogs/CCheckListBox.h"

#include "platform/mfc/objects/CString.h"
#include "platform/win32/Win32.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CCheckListBox, CListBox)

namespace {

// The check boxes of the system bitmap: 13-pixel tiles, column by state.
constexpr int kBox = 13;
constexpr int kGap = 2; // between the box and the text

POINT Tile(int check, BOOL enabled) {
    if (!enabled)
        return {check ? 3 : 1, 2};
    if (check == 2)
        return {0, 2};
    return {check ? 1 : 0, 0};
}

} // namespace

BOOL CCheckListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CListBox::Create(dwStyle | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, rect, pParentWnd, nID);
}

void CCheckListBox::PreSubclassWindow() {
    // A list from a template that lacks the owner-drawn style would show no boxes.
    ModifyStyle(0, LBS_OWNERDRAWFIXED | LBS_HASSTRINGS);
    m_lines.assign((size_t)std::max(0, GetCount()), Line{});
    CListBox::PreSubclassWindow();
}

void CCheckListBox::SetCheck(int nIndex, int nCheck) {
    if (!Valid(nIndex) || nCheck < 0 || nCheck > 2 || m_lines[nIndex].check == nCheck)
        return;
    m_lines[nIndex].check = nCheck;
    RECT r;
    if (m_hWnd && GetItemRect(nIndex, &r) != LB_ERR)
        InvalidateRect(&r);
}

int CCheckListBox::GetCheck(int nIndex) const {
    return Valid(nIndex) ? m_lines[nIndex].check : -1;
}

void CCheckListBox::Enable(int nIndex, BOOL bEnabled) {
    if (!Valid(nIndex))
        return;
    m_lines[nIndex].enabled = bEnabled;
    RECT r;
    if (m_hWnd && GetItemRect(nIndex, &r) != LB_ERR)
        InvalidateRect(&r);
}

BOOL CCheckListBox::IsEnabled(int nIndex) const {
    return Valid(nIndex) && m_lines[nIndex].enabled;
}

void CCheckListBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    const DRAWITEMSTRUCT& item = *lpDrawItemStruct;
    int index = (int)item.itemID;
    if (!Valid(index))
        return;
    RECT r = item.rcItem;
    int top = r.top + (r.bottom - r.top - kBox) / 2;
    CBitmap boxes;
    if (boxes.LoadOEMBitmap(OBM_CHECKBOXES)) {
        POINT tile = Tile(m_lines[index].check, m_lines[index].enabled && IsWindowEnabled());
        HDC memory = ::CreateCompatibleDC(item.hDC);
        HGDIOBJ old = ::SelectObject(memory, boxes.GetSafeHandle());
        ::BitBlt(item.hDC, r.left + 1, top, kBox, kBox, memory, tile.x * kBox, tile.y * kBox, SRCCOPY);
        ::SelectObject(memory, old);
        ::DeleteDC(memory);
    }
    RECT text{r.left + 1 + kBox + kGap, r.top, r.right, r.bottom};
    bool selected = item.itemState & ODS_SELECTED;
    ::FillRect(item.hDC, &text, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    bool grey = !m_lines[index].enabled || (item.itemState & ODS_DISABLED);
    ::SetTextColor(item.hDC, ::GetSysColor(grey       ? COLOR_GRAYTEXT
                                           : selected ? COLOR_HIGHLIGHTTEXT
                                                      : COLOR_WINDOWTEXT));
    ::SetBkMode(item.hDC, TRANSPARENT);
    CString line;
    GetText(index, line);
    text.left += kGap;
    ::DrawText(item.hDC, line, -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (item.itemState & ODS_FOCUS) {
        text.left -= kGap;
        ::DrawFocusRect(item.hDC, &text);
    }
}

int CCheckListBox::CheckBoxAt(CPoint point) const {
    if (point.x < 0 || point.x > 1 + kBox + kGap)
        return -1;
    int height = std::max(1, GetItemHeight(0));
    int index = GetTopIndex() + point.y / height;
    return Valid(index) ? index : -1;
}

void CCheckListBox::Toggle(int nIndex) {
    if (!Valid(nIndex) || !m_lines[nIndex].enabled)
        return;
    if (m_nStyle == BS_AUTOCHECKBOX)
        SetCheck(nIndex, m_lines[nIndex].check ? 0 : 1);
    else if (m_nStyle == BS_AUTO3STATE)
        SetCheck(nIndex, (m_lines[nIndex].check + 1) % 3);
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CLBN_CHKCHANGE), (LPARAM)m_hWnd);
}

// Keeps one check per line as lines come and go.
void CCheckListBox::Track(UINT message, WPARAM wParam, LRESULT result) {
    switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
        if (result >= 0 && result <= (LRESULT)m_lines.size())
            m_lines.insert(m_lines.begin() + result, Line{});
        break;
    case LB_DELETESTRING:
        if (result != LB_ERR && Valid((int)wParam))
            m_lines.erase(m_lines.begin() + (int)wParam);
        break;
    case LB_RESETCONTENT: m_lines.clear(); break;
    }
}

LRESULT CCheckListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
        int index = CheckBoxAt(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        LRESULT result = CListBox::WindowProc(message, wParam, lParam);
        if (index >= 0 && m_hWnd)
            Toggle(index);
        return result;
    }
    if (message == WM_KEYDOWN && wParam == VK_SPACE) {
        Toggle(GetCurSel());
        return 0;
    }
    LRESULT result = CListBox::WindowProc(message, wParam, lParam);
    if (message >= LB_ADDSTRING && message <= LB_RESETCONTENT) // the object may be gone after others
        Track(message, wParam, result);
    return result;
}
