/*
 * Shows the common open or save dialog through one OPENFILENAME, whose pointers lead into this
 * object's own strings and buffers. The constructor fills it, DoModal runs the dialog on it, and
 * the getters read the result back from it. While the dialog is up, the static hook finds the
 * object through lCustData and puts the chosen name to OnFileNameOK.
 */
#include "platform/mfc/dialogs/CFileDialog.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : m_ofn{}, m_bOpenFileDialog(bOpenFileDialog) {
    m_pParentWnd = pParentWnd;
    if (lpszFilter) {
        m_filter = lpszFilter;
        // The string keeps embedded nulls, so "Text|*.txt|" becomes two null-ended strings in one
        // buffer.
        std::replace(m_filter.begin(), m_filter.end(), '|', '\0');
        m_filter.push_back('\0'); // the list ends with an empty string
    }
    if (lpszDefExt)
        m_defExt = lpszDefExt;
    // The buffer starts zeroed and its last byte is never written, so a long name is cut but still
    // ends in a null.
    if (lpszFileName)
        strncpy(m_szFileName, lpszFileName, sizeof m_szFileName - 1);
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.lpstrFilter = lpszFilter ? m_filter.c_str() : nullptr;
    m_ofn.nFilterIndex = 1;
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = sizeof m_szFileName;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = sizeof m_szFileTitle;
    m_ofn.lpstrDefExt = lpszDefExt ? m_defExt.c_str() : nullptr;
    m_ofn.Flags = dwFlags | OFN_EXPLORER;
}

INT_PTR CFileDialog::DoModal() {
    m_ofn.hwndOwner = ModalOwnerOf(m_pParentWnd);
    m_ofn.Flags |= OFN_ENABLEHOOK;
    m_ofn.lpfnHook = FileNameHook;
    m_ofn.lCustData = reinterpret_cast<LPARAM>(this);
    BOOL chosen = m_bOpenFileDialog ? ::GetOpenFileName(&m_ofn) : ::GetSaveFileName(&m_ofn);
    return chosen ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const {
    return CString(m_ofn.lpstrFile);
}

CString CFileDialog::GetFileName() const {
    return CString(m_ofn.lpstrFile + std::min<size_t>(m_ofn.nFileOffset, strlen(m_ofn.lpstrFile)));
}

CString CFileDialog::GetFileExt() const {
    size_t length = strlen(m_ofn.lpstrFile);
    if (m_ofn.nFileExtension == 0 || m_ofn.nFileExtension >= length)
        return CString();
    return CString(m_ofn.lpstrFile + m_ofn.nFileExtension);
}

CString CFileDialog::GetFileTitle() const {
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    // Only the last dot counts: "a.tar.gz" gives "a.tar", while ".profile", with its dot at 0,
    // stays whole.
    return dot > 0 ? name.Left(dot) : name;
}

BOOL CFileDialog::OnFileNameOK() {
    return FALSE;
}

UINT_PTR CFileDialog::FileNameHook(HWND, UINT message, WPARAM, LPARAM lParam) {
    const auto* notify = reinterpret_cast<const OFNOTIFY*>(lParam);
    // The message is tested first because lParam points to an OFNOTIFY only for WM_NOTIFY.
    if (message != WM_NOTIFY || !notify || notify->hdr.code != CDN_FILEOK)
        return 0;
    return reinterpret_cast<CFileDialog*>(notify->lpOFN->lCustData)->OnFileNameOK();
}
