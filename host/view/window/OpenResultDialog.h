// OpenResultDialog: the dialog in which the user picks the result that zvr2-view shows, from a list of
// the database's results (number and name), the one shown now selected. Template 30200 of the host's
// resources.
#pragma once

#include "platform/mfc/dialogs/CDialog.h"

#include <vector>

class OpenResultDialog : public CDialog {
public:
    enum { IDD = 30200 };

    OpenResultDialog(unsigned current, CWnd* parent) : CDialog(IDD, parent), m_chosen(current) {}

    BOOL OnInitDialog() override;
    void OnOK() override;
    // The result picked.
    unsigned Chosen() const { return m_chosen; }

private:
    std::vector<unsigned> m_ids; // of the listed results, in the list's order
    unsigned m_chosen;
};
