// IPdfMetafile: the PDF writer library's writer object. The library (ZvrPdf.dll, loaded by
// name) creates it with "CreateIPdfMetafile" and disposes of it with "DeleteIPdfMetafile".
// Pages are enhanced metafiles in thousandths of an inch, added whole or in pieces; the document is
// written when saved, one PDF page per report page at the first metafile's frame size, its text
// searchable and its fonts embedded as subsets.
#pragma once

#include "platform/win32/WinTypes.h"

class IPdfMetafile {
public:
    // Adds the page after the last page, played into the document at once; nonzero on success, 0
    // for a missing or unreadable metafile or once the document is saved.
    virtual int AddPage(HENHMETAFILE page, int pageNumber) = 0;
    // Adds a piece of page `pageNumber` (from 1), played into the document at once, as AddPage. A
    // page is made of its pieces laid one over another by their layers, which run from 0, each given
    // once; a page added whole is its one piece at layer 0. Pieces may come in any order.
    virtual int AddPiece(HENHMETAFILE piece, int pageNumber, int layer) = 0;
    // Adds page `pageNumber`, the document's last, whole, as AddPage; 0 unless it follows the highest
    // page number given. It plays beside the pages still playing rather than after those of its own
    // run: a report's last page is often made after all others.
    virtual int AddLastPage(HENHMETAFILE page, int pageNumber) = 0;
    // Gives the document its title (UTF-8), as readers show it; nonzero on success, 0 once a page
    // was added.
    virtual int SetTitle(const char* title) = 0;
    // The highest page number given.
    virtual int PageCount() const = 0;
    // Writes the document; nonzero on success. A failure leaves no file behind.
    virtual int Save(const char* path) = 0;

protected:
    ~IPdfMetafile() = default;
};

using CreateIPdfMetafileProc = IPdfMetafile* (*)();
using DeleteIPdfMetafileProc = void (*)(IPdfMetafile*);
