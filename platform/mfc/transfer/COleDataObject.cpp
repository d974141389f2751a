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

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT format, LPFORMATETC) {
    if (m_source) {
        return m_source->GetGlobalData(format);
    }
    if (!m_clipboard || !::OpenClipboard(nullptr)) {
        return nullptr;
    }
    HGLOBAL copy = ZvrCopyGlobal(static_cast<HGLOBAL>(::GetClipboardData(format)));
    ::CloseClipboard();
    return copy;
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

BOOL COleDataObject::GetData(CLIPFORMAT format, LPSTGMEDIUM medium, LPFORMATETC formatEtc) {
    HGLOBAL block = GetGlobalData(format, formatEtc);
    if (!block || !medium) {
        if (block) {
            ::GlobalFree(block);
        }
        return FALSE;
    }
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = block;
    return TRUE;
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
    m_lastFormat = ::EnumClipboardFormats(m_lastFormat);
    ::CloseClipboard();
    if (!m_lastFormat) {
        return FALSE;
    }
    *formatEtc = FORMATETC{};
    formatEtc->cfFormat = static_cast<CLIPFORMAT>(m_lastFormat);
    return TRUE;
}
