/*
 * Runs a print job page by page into a PDF. Run asks the Pages object to prepare, loads the writer
 * library, then records each page in a fresh PageDC and passes the metafile to the writer; the
 * file is saved only if no page failed. One CPrintInfo is shared with the callbacks throughout,
 * and they steer the loop through its page range and m_bContinuePrinting.
 */
#include "platform/mfc/drawing/CPrintJob.h"

#include "platform/mfc/drawing/CMetaFileDC.h"
#include "platform/pdfwriter/IPdfMetafile.h"
#include "platform/win32/kernel/Module.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

CString& PrintFile() {
    // Built on the first call, so HOME is read once; if it is unset or empty, the path falls in
    // the current folder.
    static CString path = [] {
        const char* home = std::getenv("HOME");
        return CString(home && *home ? home : ".") + "/zvr2-print.pdf";
    }();
    return path;
}

// The writer library, loaded for one job.
class PdfWriter {
public:
    PdfWriter() : m_library(::LoadLibrary(CPrintJob::PdfLibrary)) {
        if (!m_library)
            return;
        auto create =
            reinterpret_cast<CreateIPdfMetafileProc>(::GetProcAddress(m_library, "CreateIPdfMetafile"));
        m_dispose =
            reinterpret_cast<DeleteIPdfMetafileProc>(::GetProcAddress(m_library, "DeleteIPdfMetafile"));
        // Both entry points are required, since a writer that could not be disposed of would leak.
        m_writer = create && m_dispose ? create() : nullptr;
    }
    ~PdfWriter() {
        // The writer goes before the library, because m_dispose runs code inside it.
        if (m_writer)
            m_dispose(m_writer);
        if (m_library)
            ::FreeLibrary(m_library);
    }
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    IPdfMetafile* operator->() const { return m_writer; }
    explicit operator bool() const { return m_writer != nullptr; }

private:
    HMODULE m_library = nullptr;
    DeleteIPdfMetafileProc m_dispose = nullptr;
    IPdfMetafile* m_writer = nullptr;
};

// A device context recording one page: a metafile whose frame is the page, drawn in the screen's
// device units, flagged as printing.
class PageDC : public CMetaFileDC {
public:
    PageDC() {
        // 8500 * 254 / 100 is 21590, or 215.9 mm; the height comes to 27940.
        const RECT frame{0, 0, CPrintJob::PageWidth * 254 / 100,
                         CPrintJob::PageHeight * 254 / 100}; // 0.01 mm
        m_ok = CreateEnhanced(nullptr, nullptr, &frame, "Print\0Page\0\0");
        m_bPrinting = TRUE;
    }
    // If the page was already closed, CloseEnhanced returns null and no metafile is left to
    // delete.
    ~PageDC() override { ::DeleteEnhMetaFile(CloseEnhanced()); }
    BOOL Ok() const { return m_ok; }

private:
    BOOL m_ok = FALSE;
};

} // namespace

CString CPrintJob::GetPrintFile() {
    return PrintFile();
}

void CPrintJob::SetPrintFile(LPCTSTR path) {
    PrintFile() = path ? path : "";
}

CRect CPrintJob::Printable(const CDC& dc) {
    // At 96 dots per inch the margin is 48, the right edge 8000 * 96 / 1000 = 768 and the bottom
    // edge 1008.
    const int dx = dc.GetDeviceCaps(LOGPIXELSX), dy = dc.GetDeviceCaps(LOGPIXELSY);
    const int m = PageMargin;
    return CRect(m * dx / 1000, m * dy / 1000, (PageWidth - m) * dx / 1000, (PageHeight - m) * dy / 1000);
}

BOOL CPrintJob::Run(Pages& pages, LPCTSTR path) {
    CPrintInfo info;
    if (!path || !*path || !pages.OnPreparePrinting(&info))
        return FALSE;
    PdfWriter writer;
    PageDC printer; // the printer's attributes for the job as a whole
    if (!writer || !printer.Ok())
        return FALSE;
    pages.OnBeginPrinting(&printer, &info);
    BOOL ok = TRUE;
    for (info.m_nCurPage = info.GetMinPage();
         ok && info.m_bContinuePrinting && info.m_nCurPage <= info.GetMaxPage(); ++info.m_nCurPage) {
        PageDC page;
        if (!page.Ok()) {
            ok = FALSE;
            break;
        }
        pages.OnPrepareDC(&page, &info);
        // Without a page count the job is the first page alone.
        if (!info.m_bContinuePrinting || (info.GetMaxPage() == 0xFFFF && info.m_nCurPage > 1))
            break;
        info.m_rectDraw = Printable(page);
        // Converted only after OnPrepareDC, which may have set another mapping.
        page.DPtoLP(&info.m_rectDraw);
        pages.OnPrint(&page, &info);
        HENHMETAFILE recorded = page.CloseEnhanced();
        // A page the writer refuses ends the loop, but OnEndPrinting is still called.
        ok = recorded && writer->AddPage(recorded, static_cast<int>(info.m_nCurPage));
        ::DeleteEnhMetaFile(recorded);
    }
    pages.OnEndPrinting(&printer, &info);
    return ok && writer->PageCount() > 0 && writer->Save(path);
}
