/*
 * Drives the report generator from a method's header, footer and body groups to recorded metafile
 * pages, and from those to text, metafile and PDF output. Most tests fill a method, generate, then
 * read the recorded texts back and compare them with the expected layout. A page number is a
 * comment record while its page is held and becomes text when the page is resolved or exported.
 * Group subclasses bring log messages, cancellation, failing pages and damaged comments into a
 * run. Exports use the pages already generated, but a streamed PDF or putting pages aside has to
 * be started before generating.
 */
#include "tests/report/support/ReportTestSupport.h"
#include "tests/report/support/TestProject.h"

#include "platform/datamodel/definitions/DefInfo.h"
#include "platform/datamodel/definitions/DrawDef2D.h"
#include "platform/mfc/drawing/CMetaFileDC.h"
#include "platform/win32/kernel/Kernel.h"
#include "report/engine/RptMethod.h"
#include "report/items/GrpText.h"
#include "report/output/PageNumberComment.h"
#include "report/output/RgRepGen.h"
#include "table/drawing/EmptyCellMark.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <zlib.h>

using namespace zvr::test;

namespace {

// Also the lower limit of the body. From 800, nine groups of 1000 end at 9800; a tenth would end
// at 10800, past this line, and goes to the next page.
constexpr int kFooterTop = 10200;

// A report of `bodyGroups` text groups 1000 high under a 300 high header at 500 (so the body
// starts at 800) and a page-number footer at 10200: nine groups a page.
void FillMethod(RptMethod& m, int bodyGroups) {
    m.Groups(RptMethod::Header).Add(TextGroup("Report title", CPoint(500, 500), CSize(7500, 300)));
    m.Groups(RptMethod::Footer)
        .Add(InfoGroup(DefInfo::PageNumber, "Page", CPoint(500, kFooterTop), CSize(7500, 250), 0, 1));
    // Body groups all ask for y 0 and are placed one below another as the report flows, so their
    // heights alone decide where pages end.
    for (int i = 0; i < bodyGroups; ++i) {
        const std::string text = "Body " + std::to_string(i + 1);
        m.Groups(RptMethod::Body).Add(TextGroup(text.c_str(), CPoint(500, 0), CSize(7500, 1000)));
    }
}

// Compares whole entries, so looking for "Body 1" is not satisfied by "Body 10".
bool Contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Binary mode keeps the "\r\n" line ends as they were written, which the text export tests
// compare. A file that cannot be opened reads as an empty string.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The process id in front keeps test processes that run at the same time from writing to one
// another's files. The name follows it directly, so 1234 and "report.txt" give "1234report.txt".
std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + name)).string();
}

// Logs one message while it is printed and then prints as an ordinary text group, so the log has
// an entry before the body is finished.
class LoggingGroup : public GrpText {
public:
    using GrpText::GrpText;
    CDC* Print(CDC* dc, DrawDef* def) override {
        // This message number with the argument 42 is expected in the log as "Result 42 was not
        // found".
        m_assist->General(MsgBoard::Error, 16630, 42u);
        return GrpText::Print(dc, def);
    }
};

// Raises the generator's cancel flag in place of printing. It hands back the device context it was
// given, so the current page stays open with what is already on it.
class CancellingGroup : public GrpText {
public:
    using GrpText::GrpText;
    CDC* Print(CDC* dc, DrawDef*) override {
        m_assist->m_cancel = 1;
        return dc;
    }
};

// The method is declared before the generator and so outlives it: members are destroyed in reverse
// order.
class Report : public ::testing::Test {
protected:
    void SetUp() override { UseHostStrings(); }
    RptMethod method{"Test method"};
    RgRepGen gen;
};

} // namespace

// A method without groups is reported as Empty, not as success. The file name and type given to
// the export are good, so its -1 comes from having no pages.
TEST_F(Report, EmptyMethodMakesNoPages) {
    EXPECT_EQ(gen.GenerateReport(&method), RgRepGen::Empty);
    EXPECT_EQ(gen.NumPages(), 0);
    EXPECT_EQ(gen.SendToFile("x.txt", RgRepGen::Text), -1);
}

TEST_F(Report, GroupsFlowOverPagesUnderTheHeaderAndAboveTheFooter) {
    FillMethod(method, 20);
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    ASSERT_EQ(gen.NumPages(), 3);
    // Twenty groups at nine a page: 9 + 9 leaves 2 for the third page.
    const int perPage[] = {9, 9, 2};
    // Number of the first body group expected on the page: 1, then 10, then 19. Finding it on each
    // page shows that no group is lost or repeated at a page's end.
    int next = 1;
    for (int page = 0; page < 3; ++page) {
        const std::vector<std::string> texts = Texts(gen.Page(page));
        EXPECT_EQ(texts.front(), "Report title") << page;
        EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                                [](const std::string& t) { return t.rfind("Body", 0) == 0; }),
                  perPage[page]);
        EXPECT_TRUE(Contains(texts, "Body " + std::to_string(next))) << page;
        next += perPage[page];
        // The page-number field is a comment on every page, not text.
        const std::vector<PageRecord> records = Records(gen.Page(page));
        // A comment record's data starts at byte 12, after its type, size and data length, so
        // offset 16 is the second word of the data.
        EXPECT_EQ(
            std::count_if(records.begin(), records.end(),
                          [](const PageRecord& r) { return r.type == EMR_GDICOMMENT && r.I32(16) == 0x100; }),
            1);
    }
    // The page's frame is the method's page size.
    CRect frame;
    CSize size;
    // The frame is in hundredths of a millimetre: 21590 by 27940 is 8.5 by 11 inches.
    ASSERT_TRUE(gen.GetEMFBounds(gen.Page(0), frame, size));
    EXPECT_EQ(frame, CRect(0, 0, 21590, 27940));
    EXPECT_EQ(size, CSize(8500, 10999)); // 27940 x 0.3937..., truncated
}

// The first-page header runs from 500 to 2500. Seven groups of 1000 then end at 9500, and an
// eighth would end at 10500, below the footer's top at 10200. Page two goes back to the ordinary
// header and takes the other five.
TEST_F(Report, FirstPageTemplatesReplaceTheOrdinaryOnesOnPageOne) {
    FillMethod(method, 12);
    method.Groups(RptMethod::FirstHeader).Add(TextGroup("First page", CPoint(500, 500), CSize(7500, 2000)));
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    ASSERT_EQ(gen.NumPages(), 2);
    const auto first = Texts(gen.Page(0)), second = Texts(gen.Page(1));
    EXPECT_EQ(first.front(), "First page");
    EXPECT_FALSE(Contains(first, "Report title"));
    EXPECT_EQ(second.front(), "Report title");
    // Body from 2500 on page 1: seven groups fit above the footer.
    EXPECT_TRUE(Contains(first, "Body 7"));
    EXPECT_FALSE(Contains(first, "Body 8"));
}

TEST_F(Report, PageBreaksStartPagesExceptAtTheEndAndWithoutHeaderTheBodyStartsAtTheMargin) {
    RptGrps& body = method.Groups(RptMethod::Body);
    body.Add(TextGroup("one", CPoint(500, 0), CSize(7500, 300)));
    // The 100 is space left above the next group on the new page, so "two" starts at 600 and not
    // at the margin of 500.
    body.Add(PageBreak(100));
    body.Add(TextGroup("two", CPoint(500, 0), CSize(7500, 300)));
    // Nothing follows this break, so it must not add an empty third page.
    body.Add(PageBreak());
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    ASSERT_EQ(gen.NumPages(), 2);
    const auto one = PlacedTexts(gen.Page(0)), two = PlacedTexts(gen.Page(1));
    ASSERT_EQ(one.size(), 1u);
    ASSERT_EQ(two.size(), 1u);
    // Device units of the 600 dpi reference: the top margin (500) is 300, plus the break's 100 is 360.
    EXPECT_NEAR(one[0].top, 300, 2);
    EXPECT_NEAR(two[0].top, 360, 2);
}

TEST_F(Report, PageNumbersAreResolvedInTheTextExport) {
    FillMethod(method, 12);
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    const std::string path = TempPath("report.txt");
    ASSERT_EQ(gen.SendToFile(path.c_str(), RgRepGen::Text), 0);
    const std::string text = Read(path);
    std::remove(path.c_str());
    // The total in the number is known only once the whole report is generated, so it can be
    // filled in at export but not while page one is being recorded.
    EXPECT_NE(text.find("\"Page 1 of 2\"\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\"Page 2 of 2\"\r\n"), std::string::npos);
    EXPECT_NE(text.find("\"Body 12\"\r\n"), std::string::npos);
    EXPECT_EQ(text.find("\"Page 3"), std::string::npos);

    // Played into a DC, the page shows its number as text.
    HENHMETAFILE resolved = gen.ResolvePgNum(2);
    // ResolvePgNum counts pages from 1, where Page counts from 0. It gives a new metafile that the
    // caller must delete; 0 and 3 lie outside this two-page report and give null.
    ASSERT_NE(resolved, nullptr);
    EXPECT_TRUE(Contains(Texts(resolved), "Page 2 of 2"));
    DeleteEnhMetaFile(resolved);
    EXPECT_EQ(gen.ResolvePgNum(0), nullptr);
    EXPECT_EQ(gen.ResolvePgNum(3), nullptr);
    CMetaFileDC dc;
    // The description is an application name and a title, each ended by a zero, with one more zero
    // after them. The literal's own terminator supplies that last one.
    dc.CreateEnhanced(nullptr, nullptr, nullptr, "zvr\0test\0");
    CRect rect;
    EXPECT_EQ(gen.RenderPage(&dc, 3, rect), 0);
    // Nothing was rendered, but the recording still has to be closed and its metafile deleted.
    DeleteEnhMetaFile(dc.CloseEnhanced());
}

TEST_F(Report, PageNumbersGoIntoACopyOfThePageBeforeTheirComment) {
    FillMethod(method, 12);
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    // Page(1) and ResolvePgNum(2) are the same page, first as it is held and then with its number
    // put in.
    const std::vector<PageRecord> page = Records(gen.Page(1));
    HENHMETAFILE resolved = gen.ResolvePgNum(2);
    ASSERT_NE(resolved, nullptr);
    const std::vector<PageRecord> records = Records(resolved);
    ENHMETAHEADER header{};
    ASSERT_NE(GetEnhMetaFileHeader(resolved, sizeof header, &header), 0u);
    DeleteEnhMetaFile(resolved);
    // Putting records in changes the count, and the header of the copy has to agree with what is
    // really there.
    EXPECT_EQ(header.nRecords, records.size());
    // The page's records all stay as they are, in order (the header's counts aside); the number's
    // text comes in just before the page-number comment.
    size_t kept = 1, added = 0;
    // Walks both lists at once. A record equal byte for byte to the next unmatched one of the page
    // is taken as that one; whatever else turns up was added. Index 0, the header, is left out of
    // the comparison.
    for (size_t i = 1; i < records.size(); ++i) {
        if (kept < page.size() && records[i].bytes == page[kept].bytes) {
            ++kept;
            continue;
        }
        ++added;
        EXPECT_TRUE(records[i].type == EMR_EXTTEXTOUTW || records[i].type == EMR_SETTEXTALIGN)
            << records[i].type;
        // Stops before page[kept] is read past the end, which would happen if a record had been
        // added after the page's last one.
        ASSERT_LT(kept, page.size());
        EXPECT_EQ(page[kept].type, EMR_GDICOMMENT);
        EXPECT_EQ(page[kept].I32(12), static_cast<LONG>(PageNumberComment::Identifier));
    }
    // Reached only if each record of the page was found in the copy, in its old order.
    EXPECT_EQ(kept, page.size());
    EXPECT_GT(added, 0u);
}

// Two numbers a page (header and footer), texts of two lengths ("Page 9 of N", "Page 10 of N"),
// and a report without numbers, whose pages come back as they were recorded.
TEST_F(Report, EachPageNumberGoesInBeforeItsOwnCommentAndPagesWithoutNumbersStayAsTheyAre) {
    // Added before FillMethod puts in the title, this header field gives each page a second
    // number. It sits at 100 to 350, above the title, so the body still starts at 800.
    method.Groups(RptMethod::Header)
        .Add(InfoGroup(DefInfo::PageNumber, "Sheet", CPoint(500, 100), CSize(7500, 250)));
    FillMethod(method, 90);
    // Ninety groups at nine a page fill ten pages, so pages 9 and 10 both exist and their numbers
    // differ in length.
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    ASSERT_GE(gen.NumPages(), 10);
    for (const int number : {9, 10}) {
        const std::vector<PageRecord> page = Records(gen.Page(number - 1));
        HENHMETAFILE resolved = gen.ResolvePgNum(number);
        ASSERT_NE(resolved, nullptr);
        const std::vector<PageRecord> records = Records(resolved);
        const std::vector<std::string> texts = Texts(resolved);
        DeleteEnhMetaFile(resolved);
        // The page's records in order, each run of added ones just before a page-number comment.
        std::vector<size_t> addedBefore;
        size_t kept = 1, run = 0;
        for (size_t i = 1; i < records.size(); ++i) {
            if (kept < page.size() && records[i].bytes == page[kept].bytes) {
                // A run of added records ends at the first record that matches the page again. The
                // index of that record is kept, as it must be the comment the number belongs to.
                if (run > 0)
                    addedBefore.push_back(kept);
                run = 0;
                ++kept;
            } else {
                ++run;
            }
        }
        EXPECT_EQ(kept, page.size());
        // Two separate runs, one for the header's number and one for the footer's. Both texts put
        // before a single comment would give one run.
        ASSERT_EQ(addedBefore.size(), 2u);
        for (const size_t at : addedBefore) {
            EXPECT_EQ(page[at].type, EMR_GDICOMMENT);
            EXPECT_EQ(page[at].I32(12), static_cast<LONG>(PageNumberComment::Identifier));
        }
        // For page 9 of a ten-page report this is "9 of 10", looked for after both "Sheet " and
        // "Page ".
        const std::string of = std::to_string(number) + " of " + std::to_string(gen.NumPages());
        EXPECT_TRUE(Contains(texts, "Sheet " + of) && Contains(texts, "Page " + of)) << number;
    }

    RptMethod plain{"No numbers"};
    plain.Groups(RptMethod::Body).Add(TextGroup("Body", CPoint(500, 0), CSize(7500, 1000)));
    RgRepGen other;
    ASSERT_EQ(other.GenerateReport(&plain), 0);
    // Even with nothing to put in, the result is a metafile for the caller to delete.
    HENHMETAFILE resolved = other.ResolvePgNum(1);
    ASSERT_NE(resolved, nullptr);
    const std::vector<PageRecord> records = Records(resolved), page = Records(other.Page(0));
    DeleteEnhMetaFile(resolved);
    ASSERT_EQ(records.size(), page.size());
    // Starts at 0, unlike the comparisons above: with no record added, the header must be the same
    // too.
    for (size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(records[i].bytes, page[i].bytes) << i;
}

TEST_F(Report, TextLinesAreTwelvePointsOfTheReferenceDevice) {
    // Recorded against the screen (96 dpi): a line is 16 device units.
    CMetaFileDC dc;
    dc.CreateEnhanced(nullptr, nullptr, nullptr, "zvr\0test\0");
    dc.TextOut(0, 0, CString("a"));
    dc.TextOut(200, 5, CString("b"));
    dc.TextOut(0, 40, CString("c"));
    // A top above the page counts as the first line. The text comes after "b" although its x is 0,
    // so the cells of a line are not put in order of x here.
    dc.TextOut(0, -30, CString("above"));
    HENHMETAFILE emf = dc.CloseEnhanced();
    CStringArray lines;
    gen.EmfToText(emf, lines, "\t", "\r\n", "\"");
    ASSERT_EQ(lines.GetSize(), 3);
    EXPECT_EQ(lines[0], "\"a\"\t\"b\"\t\"above\"\r\n");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "\"c\"\r\n");

    // The clipboard text holds every row, with a single zero at its end.
    HGLOBAL block = gen.SendToClipboard(emf);
    ASSERT_NE(block, nullptr);
    const std::string clip(static_cast<const char*>(GlobalLock(block)));
    GlobalUnlock(block);
    // The block belongs to the caller. Its text was copied into a string before it is unlocked and
    // freed.
    GlobalFree(block);
    // The empty line between the two rows adds nothing to the clipboard text, not even a line end.
    EXPECT_EQ(clip, "\"a\"\t\"b\"\t\"above\"\r\n\"c\"\r\n");
    EXPECT_EQ(gen.SendToClipboard(nullptr), nullptr);
    DeleteEnhMetaFile(emf);
}

// A row of a table is one line however its texts' tops differ within half a line (16 device
// units a line on the screen), and keeps its empty cells (a table marks them) in their places; an
// opaque fill without text is no cell.
TEST_F(Report, TextRowsAreWholeLinesWithTheirEmptyCells) {
    // One text output. With options 0 no box is passed to the output call; with either flag the
    // box of the piece is.
    struct Piece {
        int x, y;
        const char* text;
        UINT options;
    };
    struct Case {
        const char* what;
        std::vector<Piece> pieces;
        std::vector<std::string> lines;
    };
    const UINT clipped = ETO_CLIPPED, opaque = ETO_OPAQUE;
    // Half a line is 8 units. Tops 15 and 16 share a row although 15 / 16 and 16 / 16 fall in
    // different lines; 0 and 8 do not. In the heading case 3 and 0 share a row and 14 starts the
    // next.
    const std::vector<Case> cases = {
        {"tops a unit apart across a line boundary",
         {{0, 15, "a", 0}, {100, 16, "b", 0}},
         {"\"a\"\t\"b\"\r\n"}},
        {"an empty cell between two",
         {{0, 0, "1", clipped}, {100, 0, "", clipped}, {200, 0, "5.275", clipped}},
         {"\"1\"\t\"\"\t\"5.275\"\r\n"}},
        {"a fill is no cell", {{0, 0, "1", 0}, {100, 0, "", opaque}, {200, 0, "2", 0}}, {"\"1\"\t\"2\"\r\n"}},
        {"half a line apart starts a line", {{0, 0, "a", 0}, {0, 8, "b", 0}}, {"\"a\"\r\n", "\"b\"\r\n"}},
        {"a two-line heading beside a centred one",
         {{0, 3, "Name", 0}, {100, 0, "Area", 0}, {100, 14, "(mV*sec)", 0}},
         {"\"Name\"\t\"Area\"\r\n", "\"(mV*sec)\"\r\n"}},
    };
    for (const Case& c : cases) {
        CMetaFileDC dc;
        dc.CreateEnhanced(nullptr, nullptr, nullptr, "zvr\0test\0");
        for (const Piece& p : c.pieces) {
            const CRect box(p.x, p.y, p.x + 90, p.y + 14);
            // An empty text that is only clipped stands for an empty table cell and is written as
            // a mark. An empty text with the opaque flag goes through ExtTextOut as a plain fill,
            // which must not become a cell.
            if (!*p.text && p.options == clipped)
                EmptyCellMark::Write(&dc, box);
            else
                dc.ExtTextOut(p.x, p.y, p.options, p.options ? &box : nullptr, CString(p.text), nullptr);
        }
        HENHMETAFILE emf = dc.CloseEnhanced();
        CStringArray lines;
        gen.EmfToText(emf, lines, "\t", "\r\n", "\"");
        std::vector<std::string> shown;
        // Empty lines only show the distance between rows, so they are dropped and the cases list
        // just the rows with content.
        for (int i = 0; i < lines.GetSize(); ++i)
            if (!lines[i].IsEmpty())
                shown.emplace_back((LPCTSTR)lines[i]);
        EXPECT_EQ(shown, c.lines) << c.what;
        DeleteEnhMetaFile(emf);
    }
}

TEST_F(Report, TheErrorLogIsPrintedAfterTheBodyAndEmptied) {
    auto* logging = new LoggingGroup(TextDef("x", CSize(7500, 300)));
    logging->Origin(CPoint(500, 0));
    method.Groups(RptMethod::Body).Add(logging);
    // The group logs its message while the body is printed, so the message can be expected only on
    // the last page, after the body.
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    const auto texts = Texts(gen.Page(gen.NumPages() - 1));
    EXPECT_TRUE(Contains(texts, "Messages of the report"));
    EXPECT_TRUE(Contains(texts, "Result 42 was not found"));
    // Inside the page's left margin (500), 100 in from it, whatever x the last group left.
    for (const PlacedText& placed : PlacedTexts(gen.Page(gen.NumPages() - 1))) {
        if (placed.text == "Result 42 was not found") {
            EXPECT_EQ(placed.x, method.Margins().left + 100);
        }
    }
    // The log is emptied once it is printed, so the next report does not repeat it. Its entries
    // can still be read through LastErrorLog.
    EXPECT_EQ(gen.ErrorLog().GetSize(), 0);
    ASSERT_EQ(gen.LastErrorLog().GetSize(), 1);
    EXPECT_EQ(gen.LastErrorLog()[0], "Result 42 was not found");
}

TEST_F(Report, CancelStopsTheGroupsAndKeepsThePagesMade) {
    FillMethod(method, 12);
    RptGrps& body = method.Groups(RptMethod::Body);
    // Index 10 is just after "Body 10". Page one holds groups 1 to 9, so page two has "Body 10"
    // alone when the flag is raised, and groups 11 and 12 are not printed.
    body.InsertAt(10, new CancellingGroup(TextDef("cancel", CSize(10, 10))));
    // A cancelled report still returns 0, and the pages made so far can be used.
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    ASSERT_EQ(gen.NumPages(), 2);
    const auto second = Texts(gen.Page(1));
    EXPECT_TRUE(Contains(second, "Body 10"));
    EXPECT_FALSE(Contains(second, "Body 11"));
    // The flag is cleared at the end; left set, it would still be up for the next report.
    EXPECT_EQ(gen.m_cancel, 0);
}

TEST_F(Report, ExportsCheckTheirArguments) {
    FillMethod(method, 1);
    // Exporting with no pages also gives -1, so a page is made first to tie the results below to
    // the arguments.
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    EXPECT_EQ(gen.SendToFile("", RgRepGen::Text), -1);
    EXPECT_EQ(gen.SendToFile(nullptr, RgRepGen::Pdf), -1);
    // A value that is no known file type has its own result, -2, apart from the -1 for a null or
    // empty name.
    EXPECT_EQ(gen.SendToFile("x", static_cast<RgRepGen::FileType>(4)), -2);
}

TEST_F(Report, PdfAndCombinedMetafileExports) {
    FillMethod(method, 12);
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    const std::string pdf = TempPath("report.pdf"), emf = TempPath("report.emf");
    ASSERT_EQ(gen.SendToFile(pdf.c_str(), RgRepGen::Pdf), 0);
    const std::string bytes = Read(pdf);
    EXPECT_EQ(bytes.rfind("%PDF", 0), 0u);
    EXPECT_NE(bytes.find("/FontFile"), std::string::npos); // fonts embedded
    EXPECT_NE(bytes.find("/Count 2"), std::string::npos);  // every page
    // No ".part" file may be left beside the finished PDF.
    EXPECT_FALSE(std::filesystem::exists(pdf + ".part"));
    std::remove(pdf.c_str());

    ASSERT_EQ(gen.SendToFile(emf.c_str(), RgRepGen::Emf), 0);
    HENHMETAFILE combined = GetEnhMetaFile(emf.c_str());
    ASSERT_NE(combined, nullptr);
    ENHMETAHEADER header{};
    GetEnhMetaFileHeader(combined, sizeof header, &header);
    // The combined metafile sets the pages one below another, so two pages of 27940 give a frame
    // twice as high.
    EXPECT_EQ(header.rclFrame.bottom, 2 * 27940);
    const auto texts = Texts(combined);
    EXPECT_TRUE(Contains(texts, "Page 1 of 2"));
    EXPECT_TRUE(Contains(texts, "Page 2 of 2"));
    DeleteEnhMetaFile(combined);
    std::remove(emf.c_str());
}

TEST(PageNumberComment, RoundTripsAndRefusesDamagedComments) {
    PageNumberComment c{CRect(1, 2, 3, 4), 2, 1, "Page"};
    std::vector<BYTE> data = c.Build();
    // Four bytes for the identifier, then 44 for the rest of the comment with its label.
    ASSERT_EQ(data.size(), 4u + 44u);
    // Puts the 12 bytes of a comment record before the data: the record type, the size of the
    // whole record and the length of the data. For 48 bytes of data the record is 60 bytes long.
    auto record = [](const std::vector<BYTE>& d) {
        std::vector<BYTE> r(12 + d.size());
        const DWORD head[3] = {EMR_GDICOMMENT, static_cast<DWORD>(r.size()), static_cast<DWORD>(d.size())};
        std::memcpy(r.data(), head, 12);
        std::memcpy(r.data() + 12, d.data(), d.size());
        return r;
    };
    std::vector<BYTE> good = record(data);
    auto parsed = PageNumberComment::FromRecord(reinterpret_cast<const ENHMETARECORD*>(good.data()));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->rect, CRect(1, 2, 3, 4));
    EXPECT_EQ(parsed->labelPos, 2);
    EXPECT_EQ(parsed->align, 1);
    EXPECT_EQ(parsed->label, "Page");

    std::vector<BYTE> tooBig = data;
    tooBig[12] = 200; // a size past the record
    std::vector<BYTE> unterminated = data;
    // Leaves no zero from byte 40 to the end, so a reader looking for the label's end would run
    // out of the record.
    std::fill(unterminated.begin() + 40, unterminated.end(), 'x');
    std::vector<BYTE> otherType = data;
    // Byte 4 starts the data's second word, 0x100 in a good comment; this makes it 0x101.
    otherType[4] = 1;
    for (const auto& bad : {tooBig, unterminated, otherType}) {
        std::vector<BYTE> r = record(bad);
        EXPECT_FALSE(PageNumberComment::FromRecord(reinterpret_cast<const ENHMETARECORD*>(r.data())));
        // Both readers must refuse the same records. Otherwise a comment that cannot be parsed
        // could still be copied by its bytes.
        EXPECT_TRUE(PageNumberComment::BytesOf(reinterpret_cast<const ENHMETARECORD*>(r.data())).empty());
    }
}

TEST_F(Report, PlaceholderAndOptionGate) {
    // The project has a name but no options, so the notice below can name it as the one lacking
    // the option.
    TestProject project({}, "Lab");
    gen.SetUserNameTypeProj("ann", "chemist", &project, "");
    RptGrp* group = TextGroup("hidden", CPoint(0, 0), CSize(4000, 500));
    group->Def()->m_name = "Purity plot";
    // The group is not part of a method being generated, so it has to be given its generator by
    // hand before it draws.
    group->SetAssist(&gen);
    // On screen the refused group shows a notice in its place; on paper it draws nothing and takes
    // no room.
    for (int printing : {0, 1}) {
        CMetaFileDC dc;
        dc.CreateEnhanced(nullptr, nullptr, nullptr, "zvr\0test\0");
        dc.m_bPrinting = printing;
        // Set again for each pass, so the check that the pen has not moved does not depend on the
        // pass before.
        gen.m_pen = CPoint(0, 100);
        group->FailedOption(&dc, group->Def(), 1);
        HENHMETAFILE emf = dc.CloseEnhanced();
        const auto texts = Texts(emf);
        if (printing) {
            EXPECT_TRUE(texts.empty());
            EXPECT_EQ(gen.m_pen.y, 100);
        } else {
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0],
                      "Purity plot needs the photodiode-array option; project Lab does not have it");
        }
        DeleteEnhMetaFile(emf);
    }
    // The notice is built from this name, and building it must leave the definition unchanged.
    EXPECT_EQ(group->Def()->m_name, "Purity plot");

    // With the placeholder switch on screen, a group draws only its name.
    gen.m_placeholders = 1;
    CMetaFileDC dc;
    dc.CreateEnhanced(nullptr, nullptr, nullptr, "zvr\0test\0");
    group->Draw(&dc, group->Def());
    HENHMETAFILE emf = dc.CloseEnhanced();
    EXPECT_EQ(Texts(emf), std::vector<std::string>{"Purity plot"});
    DeleteEnhMetaFile(emf);
    // The group was never added to a method, so the test deletes it itself.
    delete group;
}

TEST_F(Report, PlotTitlesShrinkTheirSide) {
    DrawDef2D def;
    def.m_title = "One\r\nTwo";
    // All the fonts are filled in, so the title has a usable one whichever entry it takes.
    for (LOGFONT& lf : def.m_fonts) {
        lf.lfHeight = -10;
        std::strcpy(lf.lfFaceName, "Arial");
    }
    const CRect whole(0, 0, 4000, 3000);
    int thickness = 0;
    for (int side = 0; side < 4; ++side) {
        def.m_titleSide = side;
        CMetaFileDC dc;
        dc.CreateEnhanced(nullptr, nullptr, nullptr, "zvr\0test\0");
        CRect r = whole;
        gen.DrawTitle(&dc, r, &def);
        HENHMETAFILE emf = dc.CloseEnhanced();
        // In the order of the side numbers: top, left, bottom, right. Only the entry for the
        // title's own side may differ from 0.
        const int cut[] = {r.top - whole.top, r.left - whole.left, whole.bottom - r.bottom,
                           whole.right - r.right};
        if (side == 0)
            thickness = cut[0];
        // Without this, a title that took no room at all would pass the comparisons below, as each
        // cut would equal a thickness of 0.
        EXPECT_GT(thickness, 0);
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(cut[s], s == side ? thickness : 0) << side;
        // One text per line on every side.
        EXPECT_EQ(Texts(emf).size(), 2u) << side;
        DeleteEnhMetaFile(emf);
    }
    def.m_title.Empty();
    CMetaFileDC dc;
    dc.CreateEnhanced(nullptr, nullptr, nullptr, "zvr\0test\0");
    CRect r = whole;
    gen.DrawTitle(&dc, r, &def);
    // An empty title takes nothing from the rectangle.
    EXPECT_EQ(r, whole);
    DeleteEnhMetaFile(dc.CloseEnhanced());
}

namespace {

// A generator whose PDF writer library can be chosen, and whose page reference can be
// spoilt so that no page can be made.
class TestGen : public RgRepGen {
public:
    void UsePdfLibrary(const char* name) { m_pdfLibrary = name; }
    // Calls go in pairs, true and then false. The saved handle is one static shared by all
    // generators, so a second true would save the spoilt value over the good one, and a false with
    // no true before it would set null.
    void SpoilPages(bool spoil) {
        static HDC kept = nullptr;
        if (spoil) {
            kept = m_reference;
            m_reference = reinterpret_cast<HDC>(static_cast<uintptr_t>(0xBAD0));
        } else {
            m_reference = kept;
        }
    }
};

// The second body group finds that no new page can be made.
class PageFailingGroup : public GrpText {
public:
    using GrpText::GrpText;
    CDC* Print(CDC* dc, DrawDef*) override {
        // The cast holds only when the report is made by a TestGen, as the test using this group
        // does.
        auto* gen = static_cast<TestGen*>(m_assist);
        // The reference is spoilt just for this one call and put back at once, so the generator
        // can still finish the page it has. What StartNewPage gave is returned to it unchanged.
        gen->SpoilPages(true);
        CDC* next = gen->StartNewPage(dc->GetSafeHdc());
        gen->SpoilPages(false);
        return next;
    }
};

// Writes a page-number comment whose recorded size runs past its record.
class DamagedCommentGroup : public GrpText {
public:
    using GrpText::GrpText;
    CDC* Draw(CDC* dc, DrawDef* def) override {
        std::vector<BYTE> data = PageNumberComment{GetBoundingRect(), 0, 0, "Page"}.Build();
        // The size now reads at least 240, where the whole comment is 48 bytes long.
        data[12] = 0xF0; // size far past the data
        GdiComment(dc->GetSafeHdc(), static_cast<UINT>(data.size()), data.data());
        return GrpText::Draw(dc, def);
    }
};

} // namespace

TEST(ReportExport, PdfFailsWithoutItsLibraryAndWhenAPageCannotBeAdded) {
    UseHostStrings();
    RptMethod method{"Test method"};
    FillMethod(method, 12);
    TestGen gen;
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    ASSERT_EQ(gen.NumPages(), 2);
    const std::string pdf = TempPath("failing.pdf");
    // A file left by an earlier run would make the checks that no file exists fail for the wrong
    // reason.
    std::remove(pdf.c_str());
    // If the failing writer were missing, it would fail to load just as the first name does, and
    // the failure at a page would go untested.
    ASSERT_TRUE(std::filesystem::exists(FAILING_PDF_WRITER));
    for (const char* library : {"NoSuchPdfWriter.dll", FAILING_PDF_WRITER}) {
        gen.UsePdfLibrary(library);
        EXPECT_EQ(gen.SendToFile(pdf.c_str(), RgRepGen::Pdf), 1) << library;
        EXPECT_FALSE(std::filesystem::exists(pdf)) << library;
    }
    // The same generator and pages are used again: two failed exports must not keep a later one
    // from working.
    gen.UsePdfLibrary(RgRepGen::PdfLibrary);
    EXPECT_EQ(gen.SendToFile(pdf.c_str(), RgRepGen::Pdf), 0);
    EXPECT_TRUE(std::filesystem::exists(pdf));
    std::remove(pdf.c_str());
}

namespace {

// The texts a PDF's content streams show, each text operator's strings joined (kerning aside) and the
// texts one after another, each between bars.
std::string ShownTexts(const std::string& pdf) {
    // Opens with a bar, so that the first text also stands between bars and a search for "|Body
    // 1|" does not match "Body 10".
    std::string shown = "|";
    // This also finds the end of each "endstream". What follows there is not compressed data, so
    // uncompress refuses it and the search moves on.
    for (size_t at = pdf.find("stream\n"); at != std::string::npos; at = pdf.find("stream\n", at + 1)) {
        const size_t end = pdf.find("endstream", at);
        // Room for one stream of up to 1 MiB once unpacked. A larger one does not fit, fails in
        // uncompress and is passed over like one that is not compressed.
        std::string content(1 << 20, '\0');
        uLongf size = content.size();
        if (end == std::string::npos ||
            uncompress(reinterpret_cast<Bytef*>(content.data()), &size,
                       reinterpret_cast<const Bytef*>(pdf.data() + at + 7), end - at - 7) != Z_OK)
            continue;
        content.resize(size);
        for (size_t i = 0; i < content.size(); ++i) {
            if (content[i] == '(') {
                // Copies a string up to its closing bracket. A backslash is dropped and the
                // character after it taken as it is, so an escaped bracket does not end the
                // string.
                for (++i; i < content.size() && content[i] != ')'; ++i)
                    shown += content[i] == '\\' ? content[++i] : content[i];
            } else if (content.compare(i, 2, "TJ") == 0 || content.compare(i, 2, "Tj") == 0) {
                // The bar comes with the operator and not with each string, so "[(Pa) 20 (ge)] TJ"
                // gives "Page|".
                shown += '|';
            }
        }
    }
    return shown;
}

// Three pages, the first two each made of the records before its number, the number and the records
// after it, and every text shown, the numbers too.
void ExpectNumberedPages(const std::string& bytes) {
    EXPECT_NE(bytes.find("/Count 3"), std::string::npos);
    size_t found = 0;
    for (size_t at = bytes.find("/Subtype /Form"); at != std::string::npos;
         at = bytes.find("/Subtype /Form", at + 1))
        ++found;
    // Two pages of three pieces each. The third page is the last one and is not cut.
    EXPECT_EQ(found, 6u);
    const std::string shown = ShownTexts(bytes);
    for (const char* text :
         {"|Report title|", "|Page 1 of 3|", "|Page 2 of 3|", "|Page 3 of 3|", "|Body 1|", "|Body 20|"})
        EXPECT_NE(shown.find(text), std::string::npos) << text << " in " << shown;
}

} // namespace

// Started before the report is generated, the PDF plays each page but the last as it is finished, its
// number drawn in at the end over the page's pieces; a writer that cannot be loaded, or that fails a
// piece, fails the export with no file.
TEST(ReportExport, APdfStartedBeforeGeneratingHasEveryPageWithItsNumber) {
    UseHostStrings();
    RptMethod method{"Test method"};
    FillMethod(method, 20);
    const std::string pdf = TempPath("streamed.pdf");
    // The failing writer loads, so the start succeeds and only the export shows the failure. The
    // missing one already fails at the start, and the export then reports it as well.
    const struct {
        const char* library;
        int started;
        int exported;
    } cases[] = {{RgRepGen::PdfLibrary, 1, 0}, {FAILING_PDF_WRITER, 1, 1}, {"NoSuchPdfWriter.dll", 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.library);
        std::remove(pdf.c_str());
        TestGen gen;
        gen.UsePdfLibrary(c.library);
        EXPECT_EQ(gen.StartPdf(), c.started);
        // Generating does not depend on the PDF: the report has its three pages even when the
        // writer could not be started.
        ASSERT_EQ(gen.GenerateReport(&method), 0);
        ASSERT_EQ(gen.NumPages(), 3);
        EXPECT_EQ(gen.SendToFile(pdf.c_str(), RgRepGen::Pdf), c.exported);
        EXPECT_EQ(std::filesystem::exists(pdf), c.exported == 0);
        if (c.exported == 0)
            ExpectNumberedPages(Read(pdf));
    }
    std::remove(pdf.c_str());
}

namespace {

// Text that moves the current position, which the records after it may draw from.
class MovingTextGroup : public GrpText {
public:
    using GrpText::GrpText;
    CDC* Draw(CDC* dc, DrawDef* def) override {
        // With this alignment the text output moves the current position. Putting the old
        // alignment back afterwards does not undo the move, and that is what keeps the page from
        // being cut.
        const UINT align = dc->SetTextAlign(TA_UPDATECP);
        dc->TextOut(0, 0, "moving");
        dc->SetTextAlign(align);
        return GrpText::Draw(dc, def);
    }
};

} // namespace

// Pages whose header cannot be replayed before their number are played whole at the end; pages
// without numbers are played as they stand when they are finished.
TEST(ReportExport, PagesThatNeedNoCuttingOrCannotBeCutArePlayedWhole) {
    UseHostStrings();
    RptMethod moving{"Test method"};
    FillMethod(moving, 20);
    // In the header, so on each page the moving text is recorded before the footer's number.
    moving.Groups(RptMethod::Header).Add(new MovingTextGroup(TextDef("moving", CSize(7500, 100))));
    // Has body groups alone, without the footer that carries the number, so its pages have nothing
    // to fill in.
    RptMethod plain{"Test method"};
    for (int i = 0; i < 20; ++i) {
        const std::string text = "Body " + std::to_string(i + 1);
        plain.Groups(RptMethod::Body).Add(TextGroup(text.c_str(), CPoint(500, 0), CSize(7500, 1000)));
    }
    const std::string pdf = TempPath("whole.pdf");
    for (RptMethod* method : {&moving, &plain}) {
        TestGen gen;
        ASSERT_EQ(gen.StartPdf(), 1);
        ASSERT_EQ(gen.GenerateReport(method), 0);
        ASSERT_EQ(gen.SendToFile(pdf.c_str(), RgRepGen::Pdf), 0);
        const std::string bytes = Read(pdf);
        EXPECT_NE(bytes.find("/Count " + std::to_string(gen.NumPages())), std::string::npos);
        // Pieces of a cut page are written as forms, so finding none shows that the pages were
        // played whole.
        EXPECT_EQ(bytes.find("/Subtype /Form"), std::string::npos);
        const std::string shown = ShownTexts(bytes);
        EXPECT_NE(shown.find("|Body 1|"), std::string::npos) << shown;
        EXPECT_NE(shown.find("|Body 20|"), std::string::npos) << shown;
        if (method == &moving) {
            EXPECT_NE(shown.find("|Page 3 of 3|"), std::string::npos) << shown;
        }
    }
    std::remove(pdf.c_str());
}

TEST(ReportPages, APageThatCannotBeMadeEndsTheReportWithAMessage) {
    UseHostStrings();
    RptMethod method{"Test method"};
    FillMethod(method, 1);
    // Placed between two ordinary groups: the one before must be kept and the one after must not
    // be printed.
    method.Groups(RptMethod::Body).Add(new PageFailingGroup(TextDef("fails", CSize(7500, 1000))));
    method.Groups(RptMethod::Body).Add(TextGroup("never", CPoint(500, 0), CSize(7500, 1000)));
    TestGen gen;
    // Failing to make a page ends the report early but does not make it fail: the result is still
    // 0 and the reason is in the log.
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    ASSERT_EQ(gen.NumPages(), 1);
    const auto texts = Texts(gen.Page(0));
    EXPECT_TRUE(Contains(texts, "Body 1"));
    EXPECT_FALSE(Contains(texts, "never"));
    ASSERT_EQ(gen.LastErrorLog().GetSize(), 1);
    EXPECT_EQ(std::string((LPCTSTR)gen.LastErrorLog()[0]),
              "Page 2 could not be made; the report ends on the page before");
}

TEST(ReportPages, DamagedPageNumberCommentsAreSkipped) {
    UseHostStrings();
    RptMethod method{"Test method"};
    FillMethod(method, 2);
    method.Groups(RptMethod::Header).Add(new DamagedCommentGroup(TextDef("in header", CSize(7500, 300))));
    // Index 1 is the group just added, after the title from FillMethod. The title ends at 800, so
    // the group is placed right below it.
    method.Groups(RptMethod::Header).GetAt(1)->Origin(CPoint(500, 800));
    method.Groups(RptMethod::Body).Add(new DamagedCommentGroup(TextDef("in body", CSize(7500, 300))));
    TestGen gen;
    ASSERT_EQ(gen.GenerateReport(&method), 0);
    ASSERT_EQ(gen.NumPages(), 1);
    // The header's damaged comment is not copied into the page; the body's stays but is
    // not read, so only the footer's page number is drawn.
    int comments = 0;
    for (const PageRecord& r : Records(gen.Page(0)))
        comments += r.type == EMR_GDICOMMENT && r.I32(12) == static_cast<LONG>(PageNumberComment::Identifier);
    EXPECT_EQ(comments, 2);
    HENHMETAFILE resolved = gen.ResolvePgNum(1);
    const auto texts = Texts(resolved);
    // Exactly one, from the footer. The damaged comments carry the same label, so reading one of
    // them would bring in a second number.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Page 1 of 1"), 1);
    EXPECT_TRUE(Contains(texts, "in body"));
    // Dropping the damaged comment must not take the header group's own text with it.
    EXPECT_TRUE(Contains(texts, "in header"));
    DeleteEnhMetaFile(resolved);
}

// Pages put aside leave memory as they are finished (all but the last) and come back for every
// export exactly as pages held would; without a temporary folder they stay in memory.
TEST(ReportExport, PagesPutAsideComeBackForEveryExportAsPagesHeld) {
    UseHostStrings();
    RptMethod method{"Test method"};
    FillMethod(method, 20);
    // Generates and exports in one go, so whatever changes how pages are kept has to be set on the
    // generator before this is called.
    const auto exported = [&method](RgRepGen& gen, RgRepGen::FileType type) {
        const std::string path = TempPath(type == RgRepGen::Text ? "aside.txt" : "aside.emf");
        EXPECT_EQ(gen.GenerateReport(&method), 0);
        EXPECT_EQ(gen.SendToFile(path.c_str(), type), 0);
        const std::string bytes = Read(path);
        std::remove(path.c_str());
        return bytes;
    };
    for (const RgRepGen::FileType type : {RgRepGen::Text, RgRepGen::Emf}) {
        RgRepGen held, aside;
        // Comes before generating, because pages are put aside as they are finished.
        ASSERT_EQ(aside.PutPagesAside(), 1);
        EXPECT_EQ(exported(aside, type), exported(held, type));
        ASSERT_EQ(aside.NumPages(), 3);
        // Null here means that the page is not in memory, not that it does not exist: NumPages
        // still counts it and ResolvePgNum brings it back.
        EXPECT_EQ(aside.Page(0), nullptr);
        EXPECT_EQ(aside.Page(1), nullptr);
        EXPECT_NE(aside.Page(2), nullptr);
        HENHMETAFILE first = aside.ResolvePgNum(1);
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(Contains(Texts(first), "Page 1 of 3"));
        DeleteEnhMetaFile(first);
    }

    const char* tmp = std::getenv("TMPDIR");
    // Copied before the variable is changed, since setenv may invalidate the text getenv pointed
    // to.
    const std::string kept = tmp ? tmp : "";
    setenv("TMPDIR", "/nonexistent-folder", 1);
    RgRepGen gen;
    EXPECT_EQ(gen.PutPagesAside(), 0);
    // Put back before the export, whose TempPath asks for the temporary folder and would throw if
    // it did not exist. A variable that was not set is removed again, not left empty.
    tmp ? setenv("TMPDIR", kept.c_str(), 1) : unsetenv("TMPDIR");
    EXPECT_FALSE(exported(gen, RgRepGen::Text).empty());
    // With nowhere to put it, the first page is still held in memory.
    EXPECT_NE(gen.Page(0), nullptr);
}
