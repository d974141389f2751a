// RgProgressDlg: the dialog that shows a report generation's progress: the current group's
// name and action, a bar for the group and one for the whole report, and a cancel button
// that asks the dialog's parent (or the main window) to cancel the generation. The host
// creates it from its own template and hands it to the generator as its progress window.
#pragma once

#include "platform/mfc/dialogs/CDialog.h"
#include "platform/mfc/dialogs/CtrlWnd.h"

class RgProgressDlg : public CDialog {
    DECLARE_DYNCREATE(RgProgressDlg)
public:
    // The template's controls.
    enum { IDD = 16654, IdGroupName = 16656, IdGroupAction = 16658, IdGroupBar = 16660, IdReportBar = 16662 };

    RgProgressDlg() : CDialog(IDD) {}
    explicit RgProgressDlg(UINT templateId, CWnd* parent = nullptr) : CDialog(templateId, parent) {}

    CProgressCtrl m_groupBar;
    CProgressCtrl m_reportBar;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCancel() override;

    LRESULT OnSetGrpName(WPARAM, LPARAM text);
    LRESULT OnSetGrpAction(WPARAM, LPARAM text);
    LRESULT OnSetGrpRange(WPARAM, LPARAM steps);
    LRESULT OnSetRptRange(WPARAM, LPARAM steps);
    LRESULT OnIncGrpBar(WPARAM, LPARAM steps);
    LRESULT OnIncRptBar(WPARAM, LPARAM steps);

    DECLARE_MESSAGE_MAP()

private:
    // A range of 0 to `steps` and position 0 on the bar, as wide as the count.
    void ResetBar(int id, LPARAM steps);
};
