/*
 * Turns down a save path that IsDatabaseFile recognises: from OnFileNameOK a nonzero return means
 * refusal, not approval.
 */
#include "host/view/window/OutputFileDialog.h"

#include "host/DatabaseFiles.h"

OutputFileDialog::OutputFileDialog(LPCTSTR defaultExt, LPCTSTR fileName, LPCTSTR filter, CWnd* parent)
    : CFileDialog(FALSE, defaultExt, fileName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, parent) {}

BOOL OutputFileDialog::OnFileNameOK() {
    m_refusal.clear();
    return zvr::host::IsDatabaseFile((LPCTSTR)GetPathName(), m_refusal);
}
