// The framework's colour dialog: the common colour dialog opened on an initial colour, its answer kept in
// m_cc until the object goes.
#pragma once

#include "platform/mfc/dialogs/CDialog.h"
#include "platform/win32/user/common/CommonDialogs.h"

class CColorDialog : public CDialog {
    DECLARE_DYNAMIC(CColorDialog)
public:
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);

    // IDOK with the colour chosen in GetColor, IDCANCEL when the user gave up.
    INT_PTR DoModal() override;
    COLORREF GetColor() const { return m_cc.rgbResult; }
    void SetCurrentColor(COLORREF clr) { m_cc.rgbResult = clr; }
    // The sixteen custom colours that every colour dialog of the process shares.
    static COLORREF* GetSavedCustomColors();

    CHOOSECOLOR m_cc;
};
