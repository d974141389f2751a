/*
 * Lists the results by id while m_ids records the id of each row, so that OnOK can turn the
 * selected row back into a result number.
 */
#include "host/view/window/OpenResultDialog.h"

#include "platform/datamodel/storage/DbQuery.h"

namespace {

constexpr int kResultList = 30201;

} // namespace

BOOL OpenResultDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    CWnd* list = GetDlgItem(kResultList);
    if (!list)
        return TRUE;
    UINT id = 0;
    CString name;
    DbQuery query("SELECT id, name FROM result ORDER BY id");
    query.Out(id).Out(name);
    if (query.Run())
        while (query.Next()) {
            CString line;
            line.Format("%u: %s", id, (LPCTSTR)name);
            list->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>((LPCTSTR)line));
            // The id is not yet in m_ids, so its size is this row's index: 2 for the third result.
            if (id == m_chosen)
                list->SendMessage(LB_SETCURSEL, m_ids.size());
            m_ids.push_back(id);
        }
    list->SetFocus();
    return FALSE; // the focus is on the list
}

void OpenResultDialog::OnOK() {
    const int index = static_cast<int>(SendDlgItemMessage(kResultList, LB_GETCURSEL));
    // With nothing selected the index is -1 and m_chosen keeps the current result.
    if (index >= 0 && index < static_cast<int>(m_ids.size()))
        m_chosen = m_ids[static_cast<size_t>(index)];
    CDialog::OnOK();
}
