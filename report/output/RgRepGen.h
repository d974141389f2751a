// RgRepGen: generates a report method into page metafiles, one per page, with the page
// headers and footers, and gets the pages out: played into a device context with their page
// numbers, as text, on the clipboard, as PDF through the PDF writer library, or as one
// combined metafile.
#pragma once

#include "report/engine/RgAssist.h"
#include "report/output/PageSplit.h"
#include "report/output/PagesAside.h"

#include <memory>
#include <optional>
#include <span>
#include <vector>

class RgRepGen : public RgAssist {
    DECLARE_DYNCREATE(RgRepGen)
public:
    enum FileType { Text = 1, Pdf = 2, Emf = 3 };
    enum { Empty = -1, NoIds = -2 };
    static constexpr const char* PdfLibrary = "ZvrPdf.dll";

    RgRepGen();
    ~RgRepGen() override;

    // Opens the PDF writer before the report is generated, so that each page but the last is played
    // as soon as it is finished, its page numbers left for the end; SendToFile(Pdf) then finishes the
    // document. Such pages are gone from the report, but for what their numbers need: the report is
    // then for this PDF alone. 0 when the writer cannot be loaded.
    int StartPdf();
    // Keeps each page but the last in an unnamed temporary file once it is finished, instead of in
    // memory, for a report written out once it is whole (text, PNG pages, one metafile): its memory
    // then does not grow with its pages. Such pages are read back as they are played. 0 when the file
    // cannot be made.
    int PutPagesAside();

    // 0 when pages were made, Empty for an empty method, NoIds when the id checks left none.
    int GenerateReport(RptMethod* method);

    // Plays page `page` (1-based) into the DC at its own frame, its page numbers drawn; 0 for
    // a page out of range.
    int RenderPage(CDC* dc, int page, CRect& rect);
    // A new metafile of page `page` with its page numbers drawn; null when out of range. The
    // caller deletes it.
    HENHMETAFILE ResolvePgNum(int page);
    // The frame (0.01 mm) and the size (thousandths of an inch); 0 on failure.
    unsigned GetEMFBounds(HENHMETAFILE emf, CRect& frame, CSize& size);
    // Appends the text of the metafile, one row per text line (12 points of the reference
    // device); returns 0.
    int EmfToText(HENHMETAFILE const& emf, CStringArray& lines, const char* delimiter, const char* lineEnd,
                  const char* quote);
    // The text of a page for the clipboard: tab-separated, quoted, rows ended by CR LF.
    HGLOBAL SendToClipboard(HENHMETAFILE const& emf);
    // -1 without pages or path, -2 for an unknown type; else 0 on success, 1 on failure.
    int SendToFile(const char* path, FileType type, const char* delimiter = "\t",
                   const char* lineEnd = "\r\n", const char* quote = "\"");

protected:
    // The PDF writer library, by name.
    CString m_pdfLibrary{PdfLibrary};

    void PageFinished(int index) override;

private:
    class PdfWriter;

    void InitForRpt();
    void InitHeadFoot();
    // Records a header or footer list; the closed template, or null.
    HENHMETAFILE RecordTemplate(RptGrps& groups);
    // The page with its page numbers spliced into a copy of its records; null when they cannot be,
    // and ResolvePgNum records the page again.
    HENHMETAFILE SplicePgNum(int page);
    // The records that draw each page number of the page, recorded in the state at its comment.
    std::optional<std::vector<std::vector<BYTE>>> NumberDrawings(HENHMETAFILE emf, int page,
                                                                 std::span<const BYTE> bytes,
                                                                 const std::vector<size_t>& comments);
    // Adds page `page` to the writer: its numbers where its body was played already, else the page
    // resolved whole; false on a failure.
    bool AddToPdf(PdfWriter& writer, int page);
    // The page at `index`: the one held, or one read back from those put aside, which stays until
    // another is read back; null when it cannot be read.
    HENHMETAFILE PageAt(size_t index);
    int SendToAscii(const char* path, const char* delimiter, const char* lineEnd, const char* quote);
    int SendToPDF(const char* path);
    int SendToEMF(const char* path);
    void ReportSystemError();

    std::unique_ptr<PdfWriter> m_pdf; // open while pages are played as they come
    CString m_reportName;             // of the last report generated, the title of its PDF
    // By page index, the pages played while generating, their bodies gone: the layers of such a page
    // are body 0, stretch 0, body 1, stretch 1 ... body n.
    std::vector<std::optional<PageSplit>> m_streamed;
    std::unique_ptr<PagesAside> m_aside; // where finished pages go, once PutPagesAside is called
};
