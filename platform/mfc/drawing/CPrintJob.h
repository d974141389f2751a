// CPrintJob: the print loop. The printer of this system is a PDF file: every page is recorded as an
// enhanced metafile of a letter page and handed to the PDF writer library, which writes the file when
// the last page is done, whole or not at all. Views print through CView::PrintToFile; other printable
// things implement CPrintJob::Pages.
#pragma once

#include "platform/mfc/drawing/CPrintInfo.h"
#include "platform/mfc/objects/CString.h"

class CDC;

class CPrintJob {
public:
    // What is printed, in the order the loop calls it: once before the first page, then for every page
    // the preparation of its device context and the page itself, once after the last page.
    class Pages {
    public:
        virtual ~Pages() = default;
        // FALSE cancels the job before anything is printed.
        virtual BOOL OnPreparePrinting(CPrintInfo*) { return TRUE; }
        virtual void OnBeginPrinting(CDC*, CPrintInfo*) {}
        virtual void OnPrepareDC(CDC*, CPrintInfo*) {}
        virtual void OnPrint(CDC* dc, CPrintInfo* info) = 0;
        virtual void OnEndPrinting(CDC*, CPrintInfo*) {}
    };

    // Prints the pages into the PDF file; TRUE when the file was written.
    static BOOL Run(Pages& pages, LPCTSTR path);

    // The file print jobs write when the user prints: the host chooses it; by default "zvr2-print.pdf"
    // in the user's home folder.
    static CString GetPrintFile();
    static void SetPrintFile(LPCTSTR path);
    // The page within its margins, in the device units of `dc`.
    static CRect Printable(const CDC& dc);

    // The page (letter), its margin and the name of the PDF writer library.
    static constexpr int PageWidth = 8500, PageHeight = 11000, PageMargin = 500; // thousandths of an inch
    static constexpr const char* PdfLibrary = "ZvrPdf.dll";
};
