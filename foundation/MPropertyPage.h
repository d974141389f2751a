// The base of every editing page: a modified flag for the owner, optional marking of the page as modified
// whenever the user changes one of its controls, wizard navigation state, and context help from the host's
// help files.
#pragma once

#include "platform/mfc/dialogs/CPropertySheet.h"

class MPropertyPage : public CPropertyPage {
    DECLARE_DYNCREATE(MPropertyPage)
public:
    MPropertyPage(UINT templateId, UINT captionId, int pageHelp);
    MPropertyPage();
    ~MPropertyPage() override;

    void SetModFlag() { m_bModified = TRUE; }
    void ClearModFlag() { m_bModified = FALSE; }
    BOOL WasModified() const { return m_bModified; }
    virtual void SetReadOnly() {}

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // Wizard steps
    enum { eNoStep = 0, eNext = 1, eBack = 2, eFinish = 3 };

    // The help file for a topic: the second file for the topics of its bands, else the first.
    static CString HelpFile(DWORD topic);

protected:
    BOOL OnHelpInfo(HELPINFO* info);
    void OnContextMenu(CWnd* window, CPoint point);

    BOOL m_bModified = FALSE;
    BOOL m_bAutoModify = FALSE; // derived pages switch it on once their controls are filled
    BOOL m_bPageHelp = FALSE;   // help for the page as a whole instead of per control
    UINT m_nTemplateId = 0;
    BOOL m_bValidate = TRUE; // FALSE while a wizard steps back, so the page may leave unchecked
    int m_nWizardStep = eNoStep;

    DECLARE_MESSAGE_MAP()
};
