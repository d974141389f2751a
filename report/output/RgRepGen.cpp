/*
 * Records a report's pages as enhanced metafiles, then plays them on a device or exports them as
 * text, PDF or one tall metafile. Page numbers are left in the pages as comments while recording,
 * as the page count is known only at the end, and each output draws them in later. Finished pages
 * stay in m_pages, go to a scratch file, or are cut into pieces for a PDF writer that is already
 * running; PageAt reads from the first two. StartPdf and PutPagesAside therefore take effect on a
 * report only when called before GenerateReport.
 */
#include "report/output/RgRepGen.h"

#include "platform/mfc/dialogs/CDialog.h"
#include "platform/pdfwriter/IPdfMetafile.h"
#include "platform/win32/kernel/Kernel.h"
#include "platform/win32/kernel/Module.h"
#include "platform/win32/kernel/files/OutputFile.h"
#include "platform/win32/metafile/EmfRecord.h"
#include "platform/win32/metafile/EnhMetaFile.h"
#include "platform/win32/metafile/EnhMetaFileBytes.h"
#include "report/engine/RptMethod.h"
#include "report/output/PageNumberComment.h"
#include "report/output/PageNumberSplice.h"
#include "table/drawing/EmptyCellMark.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

IMPLEMENT_DYNCREATE(RgRepGen, RgAssist)

namespace {

// A hundredth of a millimetre is 1/2540 inch, so 1000/2540 thousandths. An A4 width of 21000
// becomes 8267.7, which the int casts below cut to 8267.
constexpr double kHundredthMmToThousandthInch = 0.39370078740157477;

// Reaches the record callbacks through their LPARAM, so it must outlive the enumeration; both
// callers keep it on their stack.
struct RenderData {
    int page;
    int count;
    RgAssist* assist;
};

void DrawPageNumber(HDC hdc, const PageNumberComment& comment, const RenderData& render) {
    CString text;
    text.Format(16410, render.page, render.count);
    CDC dc;
    dc.Attach(hdc);
    // A copy, as the comment is const and DrawData gets a rectangle of its own to work with.
    CRect rect = comment.rect;
    render.assist->DrawData(&dc, comment.label, text, comment.labelPos, comment.align, rect);
    // Without the detach, the CDC's destructor would delete a DC that belongs to the enumeration's
    // caller.
    dc.Detach();
}

// Plays every record; a page-number comment is drawn as "page N of M" in its rectangle.
int PageRenderRecordProc(HDC hdc, HANDLETABLE* table, const ENHMETARECORD* record, int handles, LPARAM data) {
    if (record->iType == EMR_GDICOMMENT)
        if (auto comment = PageNumberComment::FromRecord(record))
            DrawPageNumber(hdc, *comment, *reinterpret_cast<const RenderData*>(data));
    PlayEnhMetaFileRecord(hdc, table, record, static_cast<UINT>(handles));
    return 1;
}

struct SpliceData {
    RenderData render;
    size_t comments; // page numbers still to come
};

// Plays the records that set the state a page number is drawn in, and draws each page number
// between two marks; stops after the last.
int SpliceRecordProc(HDC hdc, HANDLETABLE* table, const ENHMETARECORD* record, int handles, LPARAM data) {
    auto* splice = reinterpret_cast<SpliceData*>(data);
    if (record->iType == EMR_GDICOMMENT) {
        if (auto comment = PageNumberComment::FromRecord(record)) {
            PageNumberSplice::WriteMark(hdc);
            DrawPageNumber(hdc, *comment, splice->render);
            PageNumberSplice::WriteMark(hdc);
            // Zero ends the enumeration after the last number, since nothing behind it affects a
            // number's drawing. The count must start at the number of comments in the metafile,
            // and at least one.
            return --splice->comments > 0 ? 1 : 0;
        }
        return 1;
    }
    // Leaving out records that only draw keeps the recording small, while fonts, colours, mapping
    // and saved states still reach the DC, so each number is drawn under the state that the page
    // has at its comment.
    if (!PageNumberSplice::OnlyDraws(record->iType))
        PlayEnhMetaFileRecord(hdc, table, record, static_cast<UINT>(handles));
    return 1;
}

// A text of the page where it starts: an empty one is a table cell with nothing in it (its mark),
// kept so that the cells after it stay in their columns.
struct TextPiece {
    int top;
    CString text;
};

// TextExtractRecordProc fills `pieces` in record order, then JoinLines turns them into `lines`.
// Tops and `lineHeight` are both in device units, which is what makes them comparable.
struct TextData {
    int lineHeight;
    CString delimiter, lineEnd, quote;
    CStringArray* lines;
    std::vector<TextPiece> pieces;
};

// The text of a text record, as UTF-8; empty when the record does not hold it whole.
CString RecordText(const ENHMETARECORD* record) {
    if (record->nSize < sizeof(EMREXTTEXTOUTW))
        return CString();
    const auto* text = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
    const DWORD count = text->emrtext.nChars, offset = text->emrtext.offString;
    const bool wide = record->iType == EMR_EXTTEXTOUTW;
    const uint64_t bytes = static_cast<uint64_t>(count) * (wide ? 2 : 1);
    // The offset is tested first so that the subtraction cannot wrap, and the byte count is 64
    // bits wide so that doubling a huge character count cannot overflow. In a record of 100 bytes
    // with its text at 76, 12 wide characters just fit and 13 are refused.
    if (offset > record->nSize || bytes > record->nSize - offset)
        return CString();
    const BYTE* p = reinterpret_cast<const BYTE*>(record) + offset;
    if (!wide)
        return CString(reinterpret_cast<const char*>(p), static_cast<int>(count));
    const std::string out = EmfUtf8(p, count);
    return CString(out.c_str(), static_cast<int>(out.size()));
}

int TextExtractRecordProc(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) {
    auto* extract = reinterpret_cast<TextData*>(data);
    // Tested before the record type, because the mark of an empty cell need not be a text record
    // and would otherwise be dropped by the filter below.
    if (const std::optional<LONG> cell = EmptyCellMark::TopOf(record)) {
        extract->pieces.push_back({std::max(*cell, LONG{0}), CString()});
        return 1;
    }
    if (record->iType != EMR_EXTTEXTOUTA && record->iType != EMR_EXTTEXTOUTW)
        return 1;
    if (record->nSize < sizeof(EMREXTTEXTOUTW))
        return 1;
    const CString text = RecordText(record);
    if (text.IsEmpty())
        return 1;
    const auto* out = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
    // A text that begins above the page counts as starting at its top edge, so it sorts into the
    // first line.
    extract->pieces.push_back({std::max(out->rclBounds.top, LONG{0}), text});
    return 1;
}

// Joins the page's texts into lines: a text whose top lies within half a line of the first text
// of a line belongs to it, so that texts of one row in different fonts stay on one line. Texts
// of a line follow in record order; a line's index is its first top in lines, after the line
// before it.
void JoinLines(TextData& data) {
    std::vector<size_t> order(data.pieces.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Sorts indexes rather than the pieces themselves, so that the record order can be restored
    // within each line. With a line height of 20, tops 100, 108 and 115 make two lines: 108 is 8
    // below 100, less than half a line, but 115 is 15 below.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return data.pieces[a].top < data.pieces[b].top; });
    CStringArray& lines = *data.lines;
    for (size_t first = 0; first < order.size();) {
        const int top = data.pieces[order[first]].top;
        size_t end = first + 1;
        while (end < order.size() && data.pieces[order[end]].top - top < data.lineHeight / 2)
            ++end;
        // The indexes are record positions, so sorting them plainly undoes the order by height
        // within this line.
        std::sort(order.begin() + static_cast<std::ptrdiff_t>(first),
                  order.begin() + static_cast<std::ptrdiff_t>(end));
        // Keeps lines apart that fall on the same index. With height 20, a line at 100 takes row
        // 5; one at 115 would give 5 again, but six rows exist by then, so it takes row 6. Rows
        // skipped on the way are created empty.
        const int row = std::max(top / data.lineHeight, lines.GetSize());
        lines.SetSize(row + 1);
        CString& line = lines[row];
        for (size_t i = first; i < end; ++i) {
            if (i > first)
                line += data.delimiter;
            line += data.quote + data.pieces[order[i]].text + data.quote;
        }
        first = end;
    }
}

// The failures the data layer posts while a report is generated (a database that cannot be
// read, or written for the report's working rows): they change what the report shows, so they
// go to its error log rather than past it, each once however often its data are read. Other
// messages go on as before.
class DataFailures {
public:
    // The hook captures this object, which is why it cannot be copied. The hook it replaces is
    // kept, both to pass milder messages on and to be put back by the destructor, so such objects
    // must end in the reverse order of their making.
    DataFailures()
        : m_previous(MsgBoard::SetHook([this](const MsgBoard::Message& message) { Take(message); })) {}
    ~DataFailures() { MsgBoard::SetHook(std::move(m_previous)); }
    DataFailures(const DataFailures&) = delete;
    DataFailures& operator=(const DataFailures&) = delete;

    void MoveInto(CStringArray& log) {
        std::lock_guard lock(m_mutex);
        for (const CString& text : m_texts)
            log.Add(text);
        // Only the waiting texts are cleared; m_taken keeps them, so a failure already logged is
        // not logged again when its data are read once more.
        m_texts.clear();
    }

private:
    void Take(const MsgBoard::Message& message) {
        if (message.severity >= MsgBoard::Error) {
            std::lock_guard lock(m_mutex);
            if (m_taken.insert(message.text).second)
                m_texts.push_back(message.text);
        } else if (m_previous) {
            m_previous(message);
        }
    }

    MsgBoard::Hook m_previous;
    std::mutex m_mutex;
    std::vector<CString> m_texts;
    std::set<CString> m_taken;
};

} // namespace

// The PDF writer library and its writer; a failed piece fails the document.
class RgRepGen::PdfWriter {
public:
    // Gives a writer only when the library loads, both entry points exist and the writer is made;
    // on each other path the library is released and null returned. The constructor is private, so
    // make_unique cannot be used.
    static std::unique_ptr<PdfWriter> Load(const char* name) {
        HMODULE library = LoadLibrary(name);
        if (!library)
            return nullptr;
        auto create = reinterpret_cast<CreateIPdfMetafileProc>(GetProcAddress(library, "CreateIPdfMetafile"));
        auto dispose =
            reinterpret_cast<DeleteIPdfMetafileProc>(GetProcAddress(library, "DeleteIPdfMetafile"));
        IPdfMetafile* writer = create && dispose ? create() : nullptr;
        if (!writer) {
            FreeLibrary(library);
            return nullptr;
        }
        return std::unique_ptr<PdfWriter>(new PdfWriter(library, writer, dispose));
    }
    ~PdfWriter() {
        // The writer goes before its library, as the code that disposes of it lives there.
        m_dispose(m_writer);
        FreeLibrary(m_library);
    }
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    // Adds a piece and deletes it; false once any piece failed.
    bool Add(HENHMETAFILE piece, int page, int layer) {
        // The writer is not called once a piece has failed, or for a null piece, which itself
        // counts as a failure. Took deletes the piece in each case, so the caller gives up the
        // handle whatever the result.
        return Took(piece, !m_failed && piece && m_writer->AddPiece(piece, page, layer));
    }
    // Adds the report's last page whole, as Add.
    bool AddLast(HENHMETAFILE page, int number) {
        return Took(page, !m_failed && page && m_writer->AddLastPage(page, number));
    }
    bool Failed() const { return m_failed; }
    // The document's title, given before its first page.
    void SetTitle(const char* title) { m_writer->SetTitle(title); }
    int PageCount() const { return m_writer->PageCount(); }
    bool Save(const char* path) { return !m_failed && m_writer->Save(path); }

private:
    PdfWriter(HMODULE library, IPdfMetafile* writer, DeleteIPdfMetafileProc dispose)
        : m_library(library), m_writer(writer), m_dispose(dispose) {}

    bool Took(HENHMETAFILE piece, bool added) {
        // A failure is never cleared: one lost piece makes every later Add return false and keeps
        // Save from writing a document with a gap.
        m_failed = m_failed || !added;
        if (piece)
            DeleteEnhMetaFile(piece);
        return !m_failed;
    }

    HMODULE m_library;
    IPdfMetafile* m_writer;
    DeleteIPdfMetafileProc m_dispose;
    bool m_failed = false;
};

// Defaulted here rather than in the class, because destroying m_pdf needs PdfWriter's full
// definition, which exists only in this source.
RgRepGen::RgRepGen() = default;
RgRepGen::~RgRepGen() = default;

// ---- Generation

int RgRepGen::GenerateReport(RptMethod* method) {
    // Runs the whole generation: clears the last report, sets the run state, records headers and
    // footers, prints the body and closes the last page. It returns Empty or NoIds when there is
    // nothing to print, and 0 otherwise, even when a page could not be made; m_lastErrorLog then
    // holds the log.
    ClearMetafiles();
    m_streamed.clear();
    m_errorLog.RemoveAll();
    m_lastErrorLog.RemoveAll();
    if (!method || method->IsEmpty())
        return Empty;
    m_cancel = 0;
    m_method = method;
    m_reportName = method->m_name;
    if (m_pdf)
        m_pdf->SetTitle(m_reportName);
    m_runCurves.Clear();
    m_runResults.Clear();
    const int height = method->GetPageSize().cy;
    m_bodyLimit = m_firstBodyLimit = height;
    m_headerHeight = m_firstHeaderHeight = 0;
    m_generating = 1;
    // A static flag that outlasts this call, so every way out from here on must go through
    // `restore`. The early return for an empty method comes before it and needs none.
    DrawDef::m_bIgnoreFontScaling = 1;
    for (int list = 0; list < RptMethod::ListCount; ++list) {
        RptGrps& groups = method->Groups(static_cast<RptMethod::List>(list));
        for (int i = 0; i < groups.GetSize(); ++i)
            groups.GetAt(i)->SetAssist(this);
    }
    const auto restore = [this] {
        m_method = nullptr;
        m_runCurves.Clear();
        m_runResults.Clear();
        m_cancel = 0;
        m_generating = 0;
        DrawDef::m_bIgnoreFontScaling = 0;
    };
    CheckIds(m_ids, m_dbClass, 0);
    CheckIds(m_identDates, m_dbClass, 0);
    // A report on a database class needs something to print: identifiers, dated identifiers or an
    // object. With m_dbClass zero it runs without them. CheckIds comes first, since it may change
    // the lists tested here.
    if (m_ids.GetSize() == 0 && m_identDates.GetSize() == 0 && !m_object && m_dbClass != 0) {
        restore();
        return NoIds;
    }
    // Made before the first data are read for headers and footers, so that their failures are
    // caught as well, and kept until the function returns.
    DataFailures failures;
    InitForRpt();
    InitHeadFoot();
    if (CDC* dc = StartNewPage(nullptr)) {
        // Printing can move on to another page, so the DC it returns replaces the one passed in;
        // null means that a page could not be made. The log is filled right after the body, so
        // that it can be printed behind it.
        dc = PrintGrps(dc, &method->Groups(RptMethod::Body));
        failures.MoveInto(m_errorLog);
        if (dc && m_errorLog.GetSize() > 0)
            dc = PrintErrorLog(dc);
        // Taken from m_pageDC rather than `dc`, which is null after a failed page. The footer is
        // replayed while the DC still records. This page is stored without PageFinished, so it
        // stays whole in m_pages and SendToPDF adds it in full.
        if (HDC last = m_pageDC.Detach()) {
            ReplayFooter(last);
            if (HENHMETAFILE page = CloseEnhMetaFile(last))
                m_pages.push_back(page);
        }
        // A page that could not be made ends the report early; its log is kept for the caller.
        if (!dc) {
            m_lastErrorLog.Copy(m_errorLog);
            m_errorLog.RemoveAll();
        }
    }
    restore();
    return 0;
}

void RgRepGen::InitForRpt() {
    if (!m_progressWnd)
        return;
    int ticks = 0;
    for (int list = 0; list < RptMethod::ListCount; ++list)
        ticks += m_method->Groups(static_cast<RptMethod::List>(list)).TotalProgressTicks();
    SetRptRange(ticks);
    SetGrpName("");
    CString action;
    action.Format(16473, (LPCTSTR)m_method->m_name);
    SetGrpAction(action);
}

HENHMETAFILE RgRepGen::RecordTemplate(RptGrps& groups) {
    // The groups print from the top left corner, and m_pen is left where they end; InitHeadFoot
    // reads a header's height from it. The metafile returned belongs to the caller.
    m_pen = CPoint(0, 0);
    HDC hdc = CreatePage();
    if (!hdc)
        return nullptr;
    CDC dc;
    dc.Attach(hdc);
    dc.m_bPrinting = TRUE;
    PrintGrps(&dc, &groups);
    dc.Detach();
    return CloseEnhMetaFile(hdc);
}

void RgRepGen::InitHeadFoot() {
    // Off while the templates are recorded, as each must stay on its one DC, which RecordTemplate
    // closes itself; on again at the end for the body.
    m_allowPageBreak = 0;
    const CSize page = m_method->GetPageSize();
    const int bottom = page.cy - m_method->Margins().bottom;
    // Records one header and footer pair and works out the room left for the body. The header's
    // height is read from m_pen before the pen is reset for the footer. The limit is the top of
    // the footers or, without any, the page height less the bottom margin: for a page of 11000
    // with a margin of 500, that is 10500, while footers starting at 10200 give 10200.
    const auto record = [this](RptMethod::List headerList, HENHMETAFILE& header, int& height,
                               RptMethod::List footerList, HENHMETAFILE& footer, int& limit, int fallback) {
        RptGrps& headers = m_method->Groups(headerList);
        if (headers.GetSize() > 0) {
            header = RecordTemplate(headers);
            height = m_pen.y;
        }
        RptGrps& footers = m_method->Groups(footerList);
        m_pen = CPoint(0, 0);
        if (footers.GetSize() > 0) {
            limit = footers.GetBoundingRect().top;
            footer = RecordTemplate(footers);
        } else {
            limit = fallback;
        }
    };
    record(RptMethod::Header, m_header, m_headerHeight, RptMethod::Footer, m_footer, m_bodyLimit, bottom);
    record(RptMethod::FirstHeader, m_firstHeader, m_firstHeaderHeight, RptMethod::FirstFooter, m_firstFooter,
           m_firstBodyLimit, bottom);
    m_pen = CPoint(0, 0);
    m_allowPageBreak = 1;
}

// ---- Output

int RgRepGen::RenderPage(CDC* dc, int page, CRect&) {
    // Pages count from 1 here, and from 0 in m_pages.
    if (page < 1 || page > NumPages() || !dc)
        return 0;
    HENHMETAFILE emf = PageAt(static_cast<size_t>(page - 1));
    CRect frame;
    CSize size;
    if (!GetEMFBounds(emf, frame, size))
        return 0;
    // The metafile is played at its own recorded size, in thousandths of an inch, so the DC's
    // mapping must already use that unit. The rectangle passed in is not used.
    const CRect play(static_cast<int>(frame.left * kHundredthMmToThousandthInch),
                     static_cast<int>(frame.top * kHundredthMmToThousandthInch),
                     static_cast<int>(frame.right * kHundredthMmToThousandthInch),
                     static_cast<int>(frame.bottom * kHundredthMmToThousandthInch));
    RenderData data{page, NumPages(), this};
    EnumEnhMetaFile(dc->GetSafeHdc(), emf, PageRenderRecordProc, &data, &play);
    return 1;
}

// Gives the frame in hundredths of a millimetre, as the header stores it, and the size in
// thousandths of an inch. Both are cleared first, so a caller that ignores a zero result sees
// empty values. A null metafile fails without a message, a header that cannot be read with one.
unsigned RgRepGen::GetEMFBounds(HENHMETAFILE emf, CRect& frame, CSize& size) {
    frame.SetRectEmpty();
    size = CSize(0, 0);
    if (!emf)
        return 0;
    ENHMETAHEADER header{};
    if (!GetEnhMetaFileHeader(emf, sizeof header, &header)) {
        ReportSystemError();
        return 0;
    }
    frame = CRect(header.rclFrame.left, header.rclFrame.top, header.rclFrame.right, header.rclFrame.bottom);
    frame.NormalizeRect();
    size = CSize(static_cast<int>(frame.Width() * kHundredthMmToThousandthInch),
                 static_cast<int>(frame.Height() * kHundredthMmToThousandthInch));
    return 1;
}

void RgRepGen::ReportSystemError() {
    // Reads the thread's last error, so it must be called directly after the call that failed.
    CString text;
    text.Format("error %u", static_cast<unsigned>(GetLastError()));
    General(MsgBoard::Error, 16880, (LPCTSTR)text);
}

HENHMETAFILE RgRepGen::ResolvePgNum(int page) {
    if (page < 1 || page > NumPages())
        return nullptr;
    // The splice keeps the page's records and adds only the numbers. When it is not possible, the
    // page is recorded afresh by playing it through RenderPage, which draws the numbers on the
    // way. Either result is a new metafile that the caller must delete.
    if (HENHMETAFILE spliced = SplicePgNum(page))
        return spliced;
    CRect frame;
    CSize size;
    if (!GetEMFBounds(PageAt(static_cast<size_t>(page - 1)), frame, size))
        return nullptr;
    HDC hdc = CreateEnhMetaFile(m_reference, nullptr, &frame, "Zelvar Export");
    if (!hdc) {
        ReportSystemError();
        return nullptr;
    }
    // Makes one logical unit a thousandth of an inch, with the page's size spread over the
    // reference device's full pixel area. RenderPage's play rectangle is in these units, so
    // without this mapping the page would come out at the wrong scale.
    SetMapMode(hdc, MM_ANISOTROPIC);
    SetWindowExtEx(hdc, size.cx, size.cy, nullptr);
    SetViewportExtEx(hdc, GetDeviceCaps(hdc, HORZRES), GetDeviceCaps(hdc, VERTRES), nullptr);
    CDC dc;
    dc.Attach(hdc);
    dc.m_bPrinting = TRUE;
    CRect rect(0, 0, size.cx, size.cy);
    RenderPage(&dc, page, rect);
    dc.Detach();
    HENHMETAFILE resolved = CloseEnhMetaFile(hdc);
    if (!resolved)
        ReportSystemError();
    return resolved;
}

HENHMETAFILE RgRepGen::SplicePgNum(int page) {
    HENHMETAFILE emf = PageAt(static_cast<size_t>(page - 1));
    const auto bytes = EnhMetaFileBytes(emf);
    if (!bytes || bytes->empty())
        return nullptr;
    const std::vector<size_t> comments = PageNumberSplice::Comments(*bytes);
    // A copy even when nothing changes: callers delete what they get, while the original still
    // belongs to m_pages or the scratch file's cache.
    if (comments.empty())
        return CopyEnhMetaFile(emf, nullptr);
    const auto drawings = NumberDrawings(emf, page, *bytes, comments);
    if (!drawings)
        return nullptr;
    return AdoptEnhMetaFileBits(PageNumberSplice::Splice(*bytes, comments, *drawings));
}

std::optional<std::vector<std::vector<BYTE>>> RgRepGen::NumberDrawings(HENHMETAFILE emf, int page,
                                                                       std::span<const BYTE> bytes,
                                                                       const std::vector<size_t>& comments) {
    // Draws the page's numbers into a separate metafile of the same frame and cuts out the records
    // between the marks, one list per comment. AddToPdf passes the `head` of a split page instead
    // of a page; both work because only state records and comments matter. The page count is read
    // here, so the report must be finished.
    const RECT frame = EmfReadHeader(bytes.data()).rclFrame;
    HDC hdc = CreatePage(frame);
    if (!hdc)
        return std::nullopt;
    // The page's frame on the page's own units: its records play one to one.
    const auto thousandths = [](LONG hundredthsMm) {
        // Rounds to the nearest unit: 21000 hundredths of a millimetre give 8267.7, hence 8268.
        return static_cast<LONG>(std::lround(hundredthsMm / 2.54));
    };
    const RECT play{thousandths(frame.left), thousandths(frame.top), thousandths(frame.right),
                    thousandths(frame.bottom)};
    SpliceData data{{page, NumPages(), this}, comments.size()};
    // The result is not looked at, since the callback returns zero on purpose after the last
    // number; Drawings checks that all of them were recorded.
    EnumEnhMetaFile(hdc, emf, SpliceRecordProc, &data, &play);
    HENHMETAFILE drawn = CloseEnhMetaFile(hdc);
    const auto recorded = drawn ? EnhMetaFileBytes(drawn) : nullptr;
    if (drawn)
        DeleteEnhMetaFile(drawn);
    return PageNumberSplice::Drawings(recorded ? std::span<const BYTE>(*recorded) : std::span<const BYTE>(),
                                      comments.size());
}

int RgRepGen::EmfToText(HENHMETAFILE const& emf, CStringArray& lines, const char* delimiter,
                        const char* lineEnd, const char* quote) {
    ENHMETAHEADER header{};
    if (!emf || !GetEnhMetaFileHeader(emf, sizeof header, &header) || header.szlMillimeters.cy <= 0)
        return 0;
    // The line height is that of 12 point text in device pixels. A device 3300 pixels and 279 mm
    // high gives 300 dots per inch, hence lines of 50 pixels. Zero is refused below, as JoinLines
    // divides by it.
    const int dpi = static_cast<int>(header.szlDevice.cy * 25.4 / header.szlMillimeters.cy);
    const int lineHeight = dpi * 12 / 72;
    if (lineHeight <= 0)
        return 0;
    CStringArray page;
    TextData data{lineHeight, delimiter ? delimiter : "", lineEnd ? lineEnd : "", quote ? quote : "", &page,
                  {}};
    // No DC is needed, because the callback only reads the records and plays none.
    EnumEnhMetaFile(nullptr, emf, TextExtractRecordProc, &data, nullptr);
    JoinLines(data);
    for (int i = 0; i < page.GetSize(); ++i) {
        // An empty row gets no line end, so the gaps that JoinLines leaves between texts add no
        // blank lines to a file or the clipboard text. The rows are added behind whatever `lines`
        // already holds.
        if (!page[i].IsEmpty())
            page[i] += data.lineEnd;
        lines.Add(page[i]);
    }
    return 0;
}

HGLOBAL RgRepGen::SendToClipboard(HENHMETAFILE const& emf) {
    if (!emf)
        return nullptr;
    // Builds the clipboard text with tabs between cells and quotes around them, in a movable block
    // that the caller receives; the clipboard itself is not touched here. A page without texts
    // gives a block of one zero byte.
    CStringArray rows;
    EmfToText(emf, rows, "\t", "\r\n", "\"");
    size_t size = 1;
    for (int i = 0; i < rows.GetSize(); ++i)
        size += static_cast<size_t>(rows[i].GetLength());
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, size);
    if (!block)
        return nullptr;
    // One text: the rows one after the other, a single zero at the end.
    char* p = static_cast<char*>(GlobalLock(block));
    for (int i = 0; i < rows.GetSize(); ++i) {
        std::memcpy(p, (LPCTSTR)rows[i], static_cast<size_t>(rows[i].GetLength()));
        p += rows[i].GetLength();
    }
    GlobalUnlock(block);
    return block;
}

int RgRepGen::SendToFile(const char* path, FileType type, const char* delimiter, const char* lineEnd,
                         const char* quote) {
    // The result is -1 without pages or a path and -2 for an unknown type; the exports themselves
    // return 0 for success and 1 for failure. The delimiter, line end and quote matter only for
    // text.
    if (NumPages() == 0 || !path || !*path)
        return -1;
    switch (type) {
    case Text: return SendToAscii(path, delimiter, lineEnd, quote);
    case Pdf: return SendToPDF(path);
    case Emf: return SendToEMF(path);
    default: return -2;
    }
}

int RgRepGen::SendToAscii(const char* path, const char* delimiter, const char* lineEnd, const char* quote) {
    zvr::win32::OutputFile file(path);
    if (!file.IsOpen())
        return 1;
    int result = 0;
    for (int page = 1; page <= NumPages(); ++page) {
        // The numbers must be real text records before the text is extracted; in the stored page
        // they are only comments, which the extraction passes over.
        HENHMETAFILE resolved = ResolvePgNum(page);
        if (!resolved) {
            result = 1;
            continue;
        }
        CStringArray rows;
        EmfToText(resolved, rows, delimiter, lineEnd, quote);
        for (int i = 0; i < rows.GetSize(); ++i)
            if (!file.Write((LPCTSTR)rows[i], static_cast<size_t>(rows[i].GetLength())))
                result = 1;
        if (!DeleteEnhMetaFile(resolved))
            ReportSystemError();
    }
    // A page that could not be resolved leaves no file: the text would lack it.
    if (result != 0 || !file.Commit())
        result = 1;
    return result;
}

int RgRepGen::StartPdf() {
    // Called before generation, so that GenerateReport can give the title ahead of the first page
    // and PageFinished can stream the pages.
    m_pdf = PdfWriter::Load(m_pdfLibrary);
    return m_pdf ? 1 : 0;
}

int RgRepGen::PutPagesAside() {
    m_aside = std::make_unique<PagesAside>();
    if (m_aside->IsOpen())
        return 1;
    // Without the file m_aside stays null, and finished pages simply remain in memory.
    m_aside.reset();
    return 0;
}

HENHMETAFILE RgRepGen::PageAt(size_t index) {
    // The handle returned remains owned by m_pages or m_aside and must not be deleted. One read
    // back lasts only until another index is asked for. A page already streamed to the PDF is in
    // neither place and comes back null.
    if (m_pages[index] || !m_aside || !m_aside->Holds(index))
        return m_pages[index];
    HENHMETAFILE page = m_aside->At(index);
    if (!page)
        General(MsgBoard::Error, 16880, "a page put aside in the temporary folder cannot be read back");
    return page;
}

void RgRepGen::PageFinished(int index) {
    if (m_aside) {
        // The result can be ignored: a page that the file does not take stays in m_pages, where
        // PageAt looks first. Pages put aside are not streamed to the PDF writer.
        m_aside->Put(static_cast<size_t>(index), m_pages[static_cast<size_t>(index)]);
        return;
    }
    if (!m_pdf || m_pdf->Failed())
        return;
    HENHMETAFILE& emf = m_pages[static_cast<size_t>(index)];
    const auto bytes = EnhMetaFileBytes(emf);
    auto split = bytes ? PageSplit::Of(*bytes) : std::nullopt;
    if (!split)
        return; // played whole at the end
    if (split->bodies.empty()) {
        m_pdf->Add(emf, index + 1, 0); // takes the page
    } else {
        // Bodies take the even layers and leave the odd ones between them for the numbers that
        // AddToPdf adds later. A page with two stretches has its bodies on 0, 2 and 4 and its
        // numbers on 1 and 3.
        for (size_t k = 0; k < split->bodies.size(); ++k)
            m_pdf->Add(AdoptEnhMetaFileBits(std::move(split->bodies[k])), index + 1, static_cast<int>(2 * k));
        DeleteEnhMetaFile(emf);
    }
    emf = nullptr;
    split->bodies.clear();
    // Pages must finish in rising order, since a lower index would cut off the entries after it. A
    // page passed over, because it could not be split, leaves an empty entry that makes AddToPdf
    // add it whole.
    m_streamed.resize(static_cast<size_t>(index) + 1);
    m_streamed[static_cast<size_t>(index)] = std::move(split);
}

bool RgRepGen::AddToPdf(PdfWriter& writer, int page) {
    // Completes one page in the writer: whole if it was not streamed, nothing more if it was
    // streamed without numbers, and otherwise only the pieces that carry its numbers.
    const auto index = static_cast<size_t>(page - 1);
    if (index >= m_streamed.size() || !m_streamed[index]) {
        // The last page, made after all others, plays beside those still playing.
        HENHMETAFILE whole = ResolvePgNum(page);
        return page == NumPages() ? writer.AddLast(whole, page) : writer.Add(whole, page, 0);
    }
    const PageSplit& streamed = *m_streamed[index];
    if (streamed.comments.empty())
        return true;
    HENHMETAFILE head =
        AdoptEnhMetaFileBits(zvr::win32::ArenaBytes(streamed.head.data(), streamed.head.size()));
    const auto bytes = head ? EnhMetaFileBytes(head) : nullptr;
    const auto drawings = bytes ? NumberDrawings(head, page, *bytes, streamed.comments) : std::nullopt;
    bool added = drawings.has_value();
    for (size_t k = 0; added && k < streamed.stretches.size(); ++k) {
        auto piece = streamed.NumberPiece(k, *drawings);
        added = writer.Add(piece ? AdoptEnhMetaFileBits(std::move(*piece)) : nullptr, page,
                           static_cast<int>(2 * k + 1));
    }
    if (head)
        DeleteEnhMetaFile(head);
    // When the numbers could not be drawn, no piece was offered and the writer knows of no
    // failure; the null piece records it, so that Save refuses the document.
    return added || writer.Add(nullptr, page, 1);
}

int RgRepGen::SendToPDF(const char* path) {
    if (NumPages() == 0)
        return 1;
    // The writer fed during generation is used up by this export and destroyed at its end. Without
    // one, the library is loaded now and given the title before any page.
    std::unique_ptr<PdfWriter> writer = std::move(m_pdf);
    if (!writer) {
        writer = PdfWriter::Load(m_pdfLibrary);
        if (writer)
            writer->SetTitle(m_reportName);
    }
    if (!writer)
        return 1;
    // A page that cannot be added fails the export: a PDF without it would be incomplete. Where every
    // page before the last is in the writer, the last goes first: it has all its playing still ahead,
    // the others only the small pieces that number them.
    bool failed = writer->Failed();
    const int last = NumPages();
    // With 10 pages and 9 in the writer, page 10 is added first and then 1 to 9; with any other
    // count all go in order. A report of one page counts as last first, and the loop then has
    // nothing to do.
    const bool lastFirst = writer->PageCount() == last - 1;
    if (lastFirst && !failed)
        failed = !AddToPdf(*writer, last);
    for (int page = 1; page <= (lastFirst ? last - 1 : last) && !failed; ++page)
        failed = !AddToPdf(*writer, page);
    if (failed)
        AfxMessageBox("Error occured while generating the PDF file.", MB_OK);
    return !failed && writer->Save(path) ? 0 : 1;
}

int RgRepGen::SendToEMF(const char* path) {
    CRect frame;
    CSize size;
    if (!GetEMFBounds(PageAt(0), frame, size))
        return 1;
    const int count = NumPages();
    // One frame as tall as all pages together, each taken to have the first page's size: three A4
    // pages of 29700 make 89100. The window and viewport heights below grow by the same factor, so
    // the scale stays that of a single page.
    const RECT whole{frame.left, frame.top, frame.right, frame.top + frame.Height() * count};
    // What the file system said of the file, not the last system error (none was set).
    const auto failed = [this, path] {
        const int error = zvr::win32::OutputFile::LastError();
        General(MsgBoard::Error, 16880, zvr::win32::OutputFile::ReasonFor(path, error).c_str());
        return 1;
    };
    HDC hdc = CreateEnhMetaFile(m_reference, path, &whole, "Zelvar Export");
    if (!hdc)
        return failed();
    SetMapMode(hdc, MM_ANISOTROPIC);
    SetWindowExtEx(hdc, size.cx, size.cy * count, nullptr);
    SetViewportExtEx(hdc, GetDeviceCaps(hdc, HORZRES), GetDeviceCaps(hdc, VERTRES) * count, nullptr);
    CDC dc;
    dc.Attach(hdc);
    dc.m_bPrinting = TRUE;
    bool rendered = true;
    for (int page = 1; page <= count && rendered; ++page) {
        // Each page one page height further down.
        SetWindowOrgEx(hdc, 0, -(page - 1) * size.cy, nullptr);
        CRect rect(0, 0, size.cx, size.cy);
        // For page 3 of height 11692 the origin is -23384, so its top lands two page heights down.
        // The loop ends at the first page that cannot be played.
        rendered = RenderPage(&dc, page, rect) != 0;
    }
    SetWindowOrgEx(hdc, 0, 0, nullptr);
    dc.Detach();
    // A page that could not be played leaves no file: the metafile would lack it.
    if (!FinishEnhMetaFile(hdc, rendered))
        return rendered ? failed() : 1;
    return 0;
}
