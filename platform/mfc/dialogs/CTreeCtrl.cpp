/*
 * Runs a tree-view control by filling its item records and sending them as messages; the items
 * live in the control and no copy is kept here. The InsertItem overloads narrow down to the one
 * that sends the record, and the item getters and setters name in the mask just the attributes
 * they want, so the others are left alone. Label editing goes through EditWindow, which keeps one
 * shared edit object pointed at the control's current edit window.
 */
#include "platform/mfc/dialogs/CTreeCtrl.h"

#include "platform/mfc/dialogs/CtrlWnd.h"

#include <cstring>
#include <vector>

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_TREEVIEW, nullptr, dwStyle, rect, pParentWnd, nID);
}

HTREEITEM CTreeCtrl::InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                                UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter) {
    TVINSERTSTRUCT insert{};
    insert.hParent = hParent;
    insert.hInsertAfter = hInsertAfter;
    // The control reads only the fields named in the mask, which lets the shorter overloads pass
    // zeros for the rest.
    insert.item.mask = nMask;
    insert.item.pszText = const_cast<LPSTR>(lpszItem);
    insert.item.iImage = nImage;
    insert.item.iSelectedImage = nSelectedImage;
    insert.item.state = nState;
    insert.item.stateMask = nStateMask;
    insert.item.lParam = lParam;
    return InsertItem(&insert);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter) {
    return InsertItem(TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0, hParent, hInsertAfter);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent,
                                HTREEITEM hInsertAfter) {
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, lpszItem, nImage, nSelectedImage, 0, 0, 0,
                      hParent, hInsertAfter);
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const {
    // Texts longer than the buffer are asked again with room enough.
    for (int size = 256;; size *= 4) {
        std::vector<char> buffer((size_t)size, '\0');
        TVITEM item{};
        item.mask = TVIF_TEXT;
        item.hItem = hItem;
        item.pszText = buffer.data();
        item.cchTextMax = size;
        if (!GetItem(&item))
            return CString();
        // A text that fills the buffer looks the same as one cut short, so it is read again: 254
        // characters are accepted at size 256, 255 go on to size 1024.
        if ((int)std::strlen(buffer.data()) < size - 1)
            return CString(buffer.data());
    }
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCTSTR lpszItem) {
    TVITEM item{};
    item.mask = TVIF_TEXT;
    item.hItem = hItem;
    item.pszText = const_cast<LPSTR>(lpszItem);
    return SetItem(&item);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const {
    TVITEM item{};
    item.mask = TVIF_PARAM;
    item.hItem = hItem;
    // A failed read also gives 0, so a stored 0 cannot be told from a missing item.
    return GetItem(&item) ? (DWORD_PTR)item.lParam : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData) {
    TVITEM item{};
    item.mask = TVIF_PARAM;
    item.hItem = hItem;
    item.lParam = (LPARAM)dwData;
    return SetItem(&item);
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const {
    TVITEM item{};
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    item.hItem = hItem;
    // On failure both outputs keep the caller's values.
    if (!GetItem(&item))
        return FALSE;
    nImage = item.iImage;
    nSelectedImage = item.iSelectedImage;
    return TRUE;
}

// TVM_GETITEMRECT takes the item's handle in the first bytes of the very rectangle it fills, so
// the handle must be stored before the message is sent.
BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const {
    *(HTREEITEM*)lpRect = hItem;
    return (BOOL)SendMessage(TVM_GETITEMRECT, bTextOnly, (LPARAM)lpRect);
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const {
    TVHITTESTINFO info{};
    info.pt = pt;
    HTREEITEM hit = (HTREEITEM)SendMessage(TVM_HITTEST, 0, (LPARAM)&info);
    if (pFlags)
        *pFlags = info.flags;
    return hit;
}

CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
    // The object's own pointer travels where an HIMAGELIST is usual, and GetImageList casts it
    // straight back, so the two must change together.
    return (CImageList*)SendMessage(TVM_SETIMAGELIST, (WPARAM)nImageListType, (LPARAM)pImageList);
}

CEdit* CTreeCtrl::EditLabel(HTREEITEM hItem) {
    return EditWindow((HWND)SendMessage(TVM_EDITLABEL, 0, (LPARAM)hItem));
}

CEdit* CTreeCtrl::GetEditControl() const {
    return EditWindow((HWND)SendMessage(TVM_GETEDITCONTROL));
}

CEdit* CTreeCtrl::EditWindow(HWND hwnd) const {
    // The old window is let go before the new one is attached. Callers share this one object, so a
    // pointer from an earlier edit follows the newer window.
    if (m_edit.m_hWnd != hwnd) {
        m_edit.Detach();
        if (hwnd)
            m_edit.Attach(hwnd);
    }
    return hwnd ? &m_edit : nullptr;
}
