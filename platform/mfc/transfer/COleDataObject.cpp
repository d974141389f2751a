/*
 * Answers requests for data from one of two places: the attached source, which takes precedence,
 * or the clipboard. Attaching to either one restarts the enumeration, and Release cuts the link
 * without freeing the source. The data calls end in GetData, which fills a medium that the caller
 * then owns.
 */
#include "platform/mfc/transfer/COleDataObject.h"

#include "platform/mfc/objects/CFile.h"
#include "platform/mfc/transfer/COleDataSource.h"
#include "platform/win32/user/User.h"

void COleDataObject::Attach(COleDataSource* source) {
    m_source = source;
    m_clipboard = FALSE;
    BeginEnumFormats();
}

BOOL COleDataObject::AttachClipboard() {
    m_source = nullptr;
    m_clipboard = TRUE;
    BeginEnumFormats();
    return TRUE;
}

void COleDataObject::Release() {
    m_source = nullptr;
    m_clipboard = FALSE;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT format, LPFORMATETC) {
    if (m_source) {
        return m_source->HasFormat(format);
    }
    return m_clipboard && ::IsClipboardFormatAvailable(format);
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT format, LPFORMATETC formatEtc) {
    STGMEDIUM medium;
    if (!GetData(format, &medium, formatEtc)) {
        return nullptr;
    }
    // The caller expects a global block, so a medium of another kind is freed here rather than
    // leaked.
    if (medium.tymed != TYMED_HGLOBAL) {
        ReleaseStgMedium(&medium);
        return nullptr;
    }
    return medium.hGlobal;
}

CFile* COleDataObject::GetFileData(CLIPFORMAT format, LPFORMATETC formatEtc) {
    HGLOBAL block = GetGlobalData(format, formatEtc);
    if (!block) {
        return nullptr;
    }
    auto* file = new CSharedFile;
    file->SetHandle(block, FALSE);
    return file;
}

BOOL COleDataObject::GetData(CLIPFORMAT format, LPSTGMEDIUM medium, LPFORMATETC) {
    if (!medium) {
        return FALSE;
    }
    if (m_source) {
        return m_source->GetData(format, medium);
    }
    if (!m_clipboard || !::OpenClipboard(nullptr)) {
        return FALSE;
    }
    HANDLE data = ::GetClipboardData(format);
    // The handle still belongs to the clipboard, so the copy has to be made before the clipboard
    // is closed.
    const BOOL copied = data && ZvrCopyClipboardData(format, data, medium);
    ::CloseClipboard();
    return copied;
}

void COleDataObject::BeginEnumFormats() {
    m_next = 0;
    m_lastFormat = 0;
}

BOOL COleDataObject::GetNextFormat(LPFORMATETC formatEtc) {
    if (m_source) {
        if (m_next >= m_source->GetFormats().size()) {
            return FALSE;
        }
        *formatEtc = m_source->GetFormats()[m_next++];
        return TRUE;
    }
    if (!m_clipboard || !::OpenClipboard(nullptr)) {
        return FALSE;
    }
    // The clipboard is opened for one step at a time; the format returned last marks where to go
    // on, and 0 stands for both start and end.
    m_lastFormat = ::EnumClipboardFormats(m_lastFormat);
    ::CloseClipboard();
    if (!m_lastFormat) {
        return FALSE;
    }
    *formatEtc = FORMATETC{};
    formatEtc->cfFormat = static_cast<CLIPFORMAT>(m_lastFormat);
    return TRUE;
}
