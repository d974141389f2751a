// Property sheets and their pages: tabbed (modal or modeless) and wizards. The sheet window plays the part
// of the common property-sheet control: it owns the tab control and the buttons, creates each page when it
// is first shown and talks to the pages with PSN_ notifications; pages talk back with PSM_ messages.
#pragma once

#include "platform/mfc/dialogs/CDialog.h"
#include "platform/mfc/dialogs/CtrlWnd.h"

#include <set>
#include <vector>

#define AFX_IDC_TAB_CONTROL 0x3020
#define PSP_USETITLE 0x00000008

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
    explicit CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption = 0);
    ~CPropertyPage() override;

    // Tells the sheet that the page has (or no longer has) changes to apply.
    void SetModified(BOOL bChanged = TRUE);
    void CancelToClose();

    virtual BOOL OnSetActive();
    virtual BOOL OnKillActive();
    void OnOK() override;
    void OnCancel() override;
    virtual BOOL OnApply();
    virtual void OnReset();
    virtual BOOL OnQueryCancel();
    virtual LRESULT OnWizardBack();
    virtual LRESULT OnWizardNext();
    virtual BOOL OnWizardFinish();

    // Dialog keys go to the sheet, which knows the pages and the buttons.
    BOOL PreTranslateMessage(MSG*) override { return FALSE; }

    // The tab's text: the caption string if one was given, else the template's caption.
    CString GetCaption() const;

    UINT m_nIDCaption = 0;
    // The parts of the page's description that are used: with PSP_USETITLE in dwFlags, pszTitle is the
    // tab's text.
    struct {
        DWORD dwFlags = 0;
        LPCTSTR pszTitle = nullptr;
    } m_psp;

protected:
    CPropertyPage();
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    BOOL m_bFirstSetActive = TRUE;

    friend class CPropertySheet;
};

class CPropertySheet : public CWnd {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    explicit CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CPropertySheet() override;

    void AddPage(CPropertyPage* pPage);
    void RemovePage(CPropertyPage* pPage);
    void RemovePage(int nPage);
    int GetPageCount() const { return (int)m_pages.size(); }
    CPropertyPage* GetPage(int nPage) const;
    int GetPageIndex(CPropertyPage* pPage) const;
    CPropertyPage* GetActivePage() const { return GetPage(GetActiveIndex()); }
    int GetActiveIndex() const;
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage) { return SetActivePage(GetPageIndex(pPage)); }
    CTabCtrl* GetTabControl() const;

    void SetTitle(LPCTSTR lpszText, UINT nStyle = 0);
    void SetWizardMode() { m_dwFlags |= PSH_WIZARD; }
    BOOL IsWizard() const { return (m_dwFlags & PSH_WIZARD) != 0; }
    void SetWizardButtons(DWORD dwFlags) { PostMessage(PSM_SETWIZBUTTONS, 0, (LPARAM)dwFlags); }
    void SetFinishText(LPCTSTR lpszText) { SendMessage(PSM_SETFINISHTEXT, 0, (LPARAM)lpszText); }
    void PressButton(int nButton) { PostMessage(PSM_PRESSBUTTON, (WPARAM)nButton); }
    void EndDialog(int nEndID);

    // Modal: IDOK, IDCANCEL or ID_WIZFINISH; -1 when the window could not be made.
    virtual INT_PTR DoModal();
    using CWnd::Create;
    virtual BOOL Create(CWnd* pParentWnd = nullptr, DWORD dwStyle = (DWORD)-1, DWORD dwExStyle = 0);
    // Lays out the tab control and the buttons and shows the first page.
    virtual BOOL OnInitDialog();
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    DWORD m_dwFlags = 0; // PSH_ values
    UINT m_nStartPage = 0;
    CString m_strCaption;
    CWnd* m_pParentWnd = nullptr;

protected:
    CPropertySheet();
    LRESULT HandleInitDialog(WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateSheetWindow(HWND owner, DWORD style, DWORD exStyle);
    LRESULT Notify(CPropertyPage* page, UINT code) const;
    BOOL CreatePageWindow(CPropertyPage* page);
    BOOL ActivatePage(int index, int direction, bool killActiveSent = false);
    bool Apply();
    void Cancel();
    void Step(UINT code, int direction);
    void Finish();
    void Layout();
    HWND Button(int id) const { return ::GetDlgItem(m_hWnd, id); }
    void SetWizButtons(DWORD flags);
    int IndexOfTemplate(LRESULT id) const;

    std::vector<CPropertyPage*> m_pages;
    std::vector<HWND> m_pageWnds; // the window each page was given, once it has been shown
    std::set<HWND> m_changed;
    int m_nActive = -1;
    bool m_bModeless = false;
    RECT m_pageRect{};
    CTabCtrl m_tabCtrl;
    ResDialogTemplate m_template;
};
