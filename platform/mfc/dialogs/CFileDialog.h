// The framework's file dialog: the common open or save dialog with a filter of "text|pattern|...|" pairs,
// a default extension and an initial name; the path chosen is read back from m_ofn.
#pragma once

#include "platform/mfc/dialogs/CDialog.h"
#include "platform/mfc/objects/CString.h"
#include "platform/win32/user/common/CommonDialogs.h"

#include <string>

class CFileDialog : public CDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                CWnd* pParentWnd = nullptr);

    // IDOK with the path in m_ofn, IDCANCEL when the user gave up (or the path did not fit).
    INT_PTR DoModal() override;
    CString GetPathName() const;  // the full path
    CString GetFileName() const;  // the name with its extension
    CString GetFileExt() const;   // the extension without its dot; empty when there is none
    CString GetFileTitle() const; // the name without its extension

    // Whether the path chosen (GetPathName) is refused: nonzero keeps the dialog from taking it, before a
    // save dialog asks to replace a file; the dialog then ends as cancelled. None is refused by default.
    virtual BOOL OnFileNameOK();

    OPENFILENAME m_ofn;
    BOOL m_bOpenFileDialog;

private:
    // The dialog's hook, which asks OnFileNameOK of the dialog in lCustData.
    static UINT_PTR FileNameHook(HWND, UINT message, WPARAM, LPARAM lParam);

    std::string m_filter; // with its '|' turned into the nulls that the dialog reads
    std::string m_defExt;
    char m_szFileName[MAX_PATH] = "";
    char m_szFileTitle[MAX_PATH] = "";
};
