// COleDataObject: the receiving side of data transfer. It reads either a data source (in a drag) or
// the clipboard. Data handed out is the caller's: a copy of the block or of the metafile, or a file over one.
#pragma once

#include "platform/mfc/transfer/AfxOle.h"

class CFile;
class COleDataSource;

class COleDataObject {
public:
    COleDataObject() = default;
    ~COleDataObject() = default;
    COleDataObject(const COleDataObject&) = delete;
    COleDataObject& operator=(const COleDataObject&) = delete;

    void Attach(COleDataSource* source);
    BOOL AttachClipboard();
    void Release();

    BOOL IsDataAvailable(CLIPFORMAT format, LPFORMATETC formatEtc = nullptr);
    HGLOBAL GetGlobalData(CLIPFORMAT format, LPFORMATETC formatEtc = nullptr);
    // A new memory file over a copy of the data; the caller deletes it. Null when there is none.
    CFile* GetFileData(CLIPFORMAT format, LPFORMATETC formatEtc = nullptr);
    BOOL GetData(CLIPFORMAT format, LPSTGMEDIUM medium, LPFORMATETC formatEtc = nullptr);

    void BeginEnumFormats();
    BOOL GetNextFormat(LPFORMATETC formatEtc);

private:
    COleDataSource* m_source = nullptr;
    BOOL m_clipboard = FALSE;
    size_t m_next = 0;     // enumeration of a source's formats
    UINT m_lastFormat = 0; // enumeration of the clipboard's formats
};
