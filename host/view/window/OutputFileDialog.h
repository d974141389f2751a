// OutputFileDialog: the save dialog in which zvr2-view's user names a file for the program to write. It
// refuses the database shown and its system schema, by whatever name or link, before it asks to replace a
// file, and keeps why for the caller to say.
#pragma once

#include "platform/mfc/dialogs/CFileDialog.h"

#include <string>

class OutputFileDialog : public CFileDialog {
public:
    // A save dialog that asks before it replaces a file; `filter` as CFileDialog takes it.
    OutputFileDialog(LPCTSTR defaultExt, LPCTSTR fileName, LPCTSTR filter, CWnd* parent);

    BOOL OnFileNameOK() override;
    // Why the name chosen was refused; empty when none was.
    const std::string& Refusal() const { return m_refusal; }

private:
    std::string m_refusal;
};
