// IPdfMetafile: the PDF writer library's writer object. The library (ZvrPdf.dll, loaded by
// name) creates it with "CreateIPdfMetafile" and disposes of it with "DeleteIPdfMetafile".
// Pages are enhanced metafiles in thousandths of an inch; the document is written when
// saved, one PDF page per metafile at the metafile's frame size, its text searchable and its
// fonts embedded as subsets.
#pragma once

#include "platform/win32/WinTypes.h"

class IPdfMetafile {
public:
    // Adds the page, played into the document at once; nonzero on success, 0 for a missing or
    // unreadable metafile or once the document is saved.
    virtual int AddPage(HENHMETAFILE page, int pageNumber) = 0;
    virtual int PageCount() const = 0;
    // Writes the document; nonzero on success. A failure leaves no file behind.
    virtual int Save(const char* path) = 0;

protected:
    ~IPdfMetafile() = default;
};

using CreateIPdfMetafileProc = IPdfMetafile* (*)();
using DeleteIPdfMetafileProc = void (*)(IPdfMetafile*);
