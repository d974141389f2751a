/*
 * Drives a tree whose item data are object pointers: PgFactory fills it, FreeFields walks it to
 * delete them, and EditLabel checks their type before allowing a rename. Keys take two steps:
 * PreTranslateMessage catches Enter and F2 ahead of the dialog, then OnKeyDown acts on them.
 */
#include "sheets/fields/RptFieldTree.h"

#include "platform/framework/fields/SumDef.h"
#include "platform/framework/ui/MImageList.h"
#include "report/engine/PgFactory.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(RptFieldTree, CTreeCtrl)
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

void RptFieldTree::UseSharedImages() {
    SetImageList(MImageList::GetList(MImageList::Small), TVSIL_NORMAL);
}

void RptFieldTree::InitFields(const CRuntimeClass* itemClass, int dbClass, UINT selectId, int skipTypes,
                              int classMask) {
    UseSharedImages();
    PgFactory::PopulateFieldTree(*this, itemClass, dbClass, TVI_ROOT, nullptr, selectId, nullptr, skipTypes,
                                 classMask, 1);
}

void RptFieldTree::InitFields(const EnumDefs& functions) {
    UseSharedImages();
    PgFactory::PopulateSumFunctions(*this, functions);
}

void RptFieldTree::FreeFields() {
    // Only the data goes, so each handle still leads to the next item. The stale pointers remain,
    // so a second call on the same items would delete them twice.
    for (HTREEITEM item = GetRootItem(); item; item = PgFactory::FindNextItem(*this, item))
        delete reinterpret_cast<CObject*>(GetItemData(item));
}

void RptFieldTree::EditLabel() {
    HTREEITEM selected = GetSelectedItem();
    const auto* object = selected ? reinterpret_cast<CObject*>(GetItemData(selected)) : nullptr;
    // A missing selection gives a null cast and beeps as well. The base class is named because
    // this method hides its EditLabel.
    if (!dynamic_cast<const SumDef*>(object) || !CTreeCtrl::EditLabel(selected))
        MessageBeep(0);
}

BOOL RptFieldTree::PreTranslateMessage(MSG* pMsg) {
    // Enter and F2 belong to the tree, not to the dialog's default button or accelerators.
    if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP) &&
        (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_F2)) {
        SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
        return TRUE;
    }
    return CTreeCtrl::PreTranslateMessage(pMsg);
}

void RptFieldTree::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // A key message made by a program may carry no repeat count: it counts once.
    for (UINT i = 0; i < std::max(nRepCnt, 1u); ++i) {
        if (nChar == VK_RETURN) {
            NMHDR hdr{GetSafeHwnd(), (UINT_PTR)GetDlgCtrlID(), NotifyAddField};
            if (CWnd* parent = GetParent())
                parent->SendMessage(WM_NOTIFY, hdr.idFrom, (LPARAM)&hdr);
            continue;
        }
        if (nChar == VK_F2)
            EditLabel();
        // The loop already does the repeating, so a count of 3 becomes three calls of 1. Enter
        // never gets here.
        CTreeCtrl::OnKeyDown(nChar, 1, nFlags);
    }
}
