// NewMethodDialog: zvr2-view's dialog that makes a new report method from one of the wizard's templates
// under a name the user gives, and stores it. It stays open, saying why, while the method cannot be made.
#pragma once

#include "platform/mfc/dialogs/CDialog.h"
#include "platform/mfc/dialogs/CtrlWnd.h"

#include <string>

class NewMethodDialog : public CDialog {
public:
    // The method goes into project `projectId`.
    NewMethodDialog(int projectId, CWnd* parent);

    // The stored method's name, after IDOK.
    const std::string& Name() const { return m_name; }

    BOOL OnInitDialog() override;

protected:
    void OnOK() override;

private:
    int m_projectId;
    CListBox m_templates;
    std::string m_name;
};
