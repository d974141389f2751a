/*
 * Turns progress messages into texts and bar movements on the dialog's controls, and a cancel into
 * a message to the window that runs the report. The handlers take their value in LPARAM and reach
 * the controls by id, so they work without the two bar members being attached.
 */
#include "report/output/RgProgressDlg.h"

#include "platform/mfc/app/CWinApp.h"
#include "platform/win32/user/User.h"
#include "report/engine/RgAssist.h"

IMPLEMENT_DYNCREATE(RgProgressDlg, CDialog)

BEGIN_MESSAGE_MAP(RgProgressDlg, CDialog)
ON_MESSAGE(WM_RG_SETGRPNAME, OnSetGrpName)
ON_MESSAGE(WM_RG_SETGRPACTION, OnSetGrpAction)
ON_MESSAGE(WM_RG_SETGRPRANGE, OnSetGrpRange)
ON_MESSAGE(WM_RG_SETRPTRANGE, OnSetRptRange)
ON_MESSAGE(WM_RG_INCGRPBAR, OnIncGrpBar)
ON_MESSAGE(WM_RG_INCRPTBAR, OnIncRptBar)
END_MESSAGE_MAP()

void RgProgressDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // A template that lacks one of the four controls leaves both bars unattached instead of
    // letting DDX_Control run on a missing one.
    for (int id : {IdGroupName, IdGroupAction, IdGroupBar, IdReportBar})
        if (!::GetDlgItem(m_hWnd, id))
            return;
    DDX_Control(pDX, IdGroupBar, m_groupBar);
    DDX_Control(pDX, IdReportBar, m_reportBar);
}

void RgProgressDlg::OnCancel() {
    CWnd* parent = GetParent();
    HWND target = parent ? parent->GetSafeHwnd() : nullptr;
    if (!target && AfxGetMainWnd())
        target = AfxGetMainWnd()->GetSafeHwnd();
    // Sent, not posted: the target has handled the cancel before the dialog closes.
    if (target)
        ::SendMessage(target, WM_RG_CANCEL, 0, 0);
    CDialog::OnCancel();
}

// The pointer is read when the message is handled, so the sender's text must live until then.
LRESULT RgProgressDlg::OnSetGrpName(WPARAM, LPARAM text) {
    SetDlgItemText(IdGroupName, reinterpret_cast<LPCTSTR>(text));
    return 0;
}

LRESULT RgProgressDlg::OnSetGrpAction(WPARAM, LPARAM text) {
    SetDlgItemText(IdGroupAction, reinterpret_cast<LPCTSTR>(text));
    return 0;
}

void RgProgressDlg::ResetBar(int id, LPARAM steps) {
    ::SendDlgItemMessage(m_hWnd, id, PBM_SETRANGE32, 0, steps);
    ::SendDlgItemMessage(m_hWnd, id, PBM_SETPOS, 0, 0);
}

LRESULT RgProgressDlg::OnSetGrpRange(WPARAM, LPARAM steps) {
    ResetBar(IdGroupBar, steps);
    return 0;
}

LRESULT RgProgressDlg::OnSetRptRange(WPARAM, LPARAM steps) {
    ResetBar(IdReportBar, steps);
    return 0;
}

LRESULT RgProgressDlg::OnIncGrpBar(WPARAM, LPARAM steps) {
    ::SendDlgItemMessage(m_hWnd, IdGroupBar, PBM_DELTAPOS, static_cast<WPARAM>(steps), 0);
    return 0;
}

LRESULT RgProgressDlg::OnIncRptBar(WPARAM, LPARAM steps) {
    ::SendDlgItemMessage(m_hWnd, IdReportBar, PBM_DELTAPOS, static_cast<WPARAM>(steps), 0);
    return 0;
}
