/*
 * Lets the user choose a definition for a new group and then edit it in its kind's wizard.
 * OnInitDialog fills the tree, whose item data are pointers to the definitions; OnOK takes the
 * selected one out of the tree into m_chosen, and OnDestroy frees the rest. RunWizard is a
 * separate step for the caller, after the palette has closed.
 */
#include "host/view/methods/GroupPalette.h"

#include "platform/mfc/collections/CArray.h"
#include "platform/mfc/dialogs/CPropertySheet.h"
#include "report/engine/PgFactory.h"

namespace {

constexpr UINT kPaletteTemplate = 20101;
constexpr UINT kPaletteTree = 1003;

} // namespace

BEGIN_MESSAGE_MAP(GroupPalette, CDialog)
ON_WM_DESTROY()
ON_NOTIFY(NM_DBLCLK, kPaletteTree, OnTreeOpen)
ON_NOTIFY(RptFieldTree::NotifyAddField, kPaletteTree, OnTreeOpen)
END_MESSAGE_MAP()

GroupPalette::GroupPalette(CWnd* parent) : CDialog(kPaletteTemplate, parent) {}

BOOL GroupPalette::OnInitDialog() {
    CDialog::OnInitDialog();
    m_tree.SubclassDlgItem(kPaletteTree, this);
    PgFactory::PopulateDefTree(m_tree, 1, nullptr, 0);
    // The ready-made groups after the kinds.
    const HTREEITEM samples = m_tree.InsertItem("Ready-made groups");
    DrawDefs defs(0);
    PgFactory::LoadFakeDefs(defs);
    for (int i = 0; i < defs.GetSize(); ++i) {
        const HTREEITEM item = m_tree.InsertItem(defs.GetAt(i)->m_name, samples);
        // Stored as a CObject pointer because OnOK reads it back as one before its dynamic_cast;
        // another pointer type here could give a wrong address.
        m_tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(static_cast<CObject*>(defs.GetAt(i))));
    }
    m_tree.SelectItem(m_tree.GetRootItem());
    m_tree.SetFocus();
    // FALSE keeps the dialog from moving the focus off the tree.
    return FALSE;
}

void GroupPalette::OnTreeOpen(NMHDR*, LRESULT* result) {
    *result = 1;
    OnOK();
}

void GroupPalette::OnOK() {
    const HTREEITEM item = m_tree.GetSelectedItem();
    // A heading such as "Ready-made groups" has no item data, so def is null and the palette stays
    // open.
    auto* def = item ? dynamic_cast<DrawDef*>(reinterpret_cast<CObject*>(m_tree.GetItemData(item))) : nullptr;
    if (!def) {
        AfxMessageBox("Choose a kind of group, a saved group or a ready-made one.", MB_ICONEXCLAMATION);
        return;
    }
    m_tree.SetItemData(item, 0); // ours now
    m_chosen.reset(def);
    CDialog::OnOK();
}

void GroupPalette::OnDestroy() {
    // Before the items go, as their data hold the pointers to free.
    m_tree.FreeFields();
    m_tree.DeleteAllItems();
    CDialog::OnDestroy();
}

bool GroupPalette::RunWizard(DrawDef& def, CWnd* parent) {
    if (!PgFactory::HasWizardPages(&def))
        return true;
    CTypedPtrArray<CObArray, CPropertyPage*> pages;
    PgFactory::GetWizardPages(&pages, &def);
    const CString caption = "New " + def.m_name;
    CPropertySheet wizard((LPCTSTR)caption, parent);
    wizard.SetWizardMode();
    for (int i = 0; i < pages.GetSize(); ++i)
        wizard.AddPage(pages[i]);
    const bool finished = wizard.DoModal() == ID_WIZFINISH;
    // The sheet uses the pages until DoModal returns, so they are deleted only here.
    for (int i = 0; i < pages.GetSize(); ++i)
        delete pages[i];
    return finished;
}
