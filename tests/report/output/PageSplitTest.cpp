// A page cut at its page-number fields: its pieces, played one over another with each number between,
// draw what the page with its numbers spliced in draws; pages that cannot be cut exactly are refused.
#include "tests/report/support/ReportTestSupport.h"

#include "platform/win32/gdi/Gdi.h"
#include "platform/win32/metafile/EnhMetaFileBytes.h"
#include "report/output/PageNumberComment.h"
#include "report/output/PageNumberSplice.h"
#include "report/output/PageSplit.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

using namespace zvr::test;

namespace {

constexpr int kWidth = 408, kHeight = 528; // half a letter page at the screen's resolution

std::vector<BYTE> BytesOf(HENHMETAFILE emf) {
    const auto bytes = EnhMetaFileBytes(emf);
    return bytes ? std::vector<BYTE>(bytes->begin(), bytes->end()) : std::vector<BYTE>{};
}

std::span<const BYTE> View(const zvr::win32::ArenaBytes& bytes) {
    return {bytes.data(), bytes.size()};
}

HENHMETAFILE Adopt(std::span<const BYTE> bytes) {
    return AdoptEnhMetaFileBits(zvr::win32::ArenaBytes(bytes.data(), bytes.size()));
}

// A letter page recorded by `draw`, closed and read back as bytes.
std::vector<BYTE> Record(const std::function<void(HDC)>& draw) {
    const RECT frame{0, 0, 21590, 27940};
    HDC dc = CreateEnhMetaFile(nullptr, nullptr, &frame, nullptr);
    draw(dc);
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    std::vector<BYTE> bytes = BytesOf(emf);
    DeleteEnhMetaFile(emf);
    return bytes;
}

void Field(HDC dc) {
    const std::vector<BYTE> comment = PageNumberComment{CRect(100, 370, 600, 410), 0, 0, "Page"}.Build();
    GdiComment(dc, static_cast<UINT>(comment.size()), comment.data());
}

// The text records of `text` drawn at (x, y) on a page of its own: how a page number is drawn.
std::vector<BYTE> Drawing(int x, int y, const char* text, std::initializer_list<UINT> alignments = {}) {
    const std::vector<BYTE> page = Record([&](HDC dc) {
        for (const UINT align : alignments)
            SetTextAlign(dc, align);
        TextOut(dc, x, y, text, static_cast<int>(std::strlen(text)));
    });
    std::vector<BYTE> drawing;
    EmfForEachRecord(page, [&](size_t at, DWORD type, DWORD size) {
        if (type == EMR_EXTTEXTOUTW || type == EMR_EXTTEXTOUTA || type == EMR_SETTEXTALIGN)
            drawing.insert(drawing.end(), page.begin() + static_cast<std::ptrdiff_t>(at),
                           page.begin() + static_cast<std::ptrdiff_t>(at + size));
    });
    return drawing;
}

// Two fields: the first after a fill, a font, a clip that cuts through its number, a colour and a
// line, the second after a line that goes on from where the first ended and some text.
std::vector<BYTE> TwoFieldPage() {
    return Record([](HDC dc) {
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        const RECT box{50, 50, 300, 150};
        FillRect(dc, &box, red);
        DeleteObject(red);
        SelectObject(dc, CreateFont(-40, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"));
        IntersectClipRect(dc, 60, 60, 700, 395);
        SetTextColor(dc, RGB(0, 0, 255));
        MoveToEx(dc, 100, 200, nullptr);
        LineTo(dc, 600, 200);
        Field(dc);
        LineTo(dc, 600, 300);
        TextOut(dc, 100, 250, "Body", 4);
        Field(dc);
        Rectangle(dc, 400, 420, 500, 500);
    });
}

// Two fields with only text and state between them, then a drawing.
std::vector<BYTE> SharedStretchPage() {
    return Record([](HDC dc) {
        Rectangle(dc, 50, 50, 300, 150);
        TextOut(dc, 100, 200, "Before", 6);
        Field(dc);
        SetTextColor(dc, RGB(0, 128, 0));
        TextOut(dc, 100, 300, "Between", 7);
        Field(dc);
        TextOut(dc, 100, 500, "After", 5);
        Rectangle(dc, 400, 420, 500, 500);
    });
}

// `rows` rows of a table, each in a state saved for it with its cells' alignments and colours, then
// the field last, as a report's footer comes.
std::vector<BYTE> FooterAfterRows(int rows) {
    return Record([rows](HDC dc) {
        SetTextColor(dc, RGB(0, 0, 128));
        for (int r = 0; r < rows; ++r) {
            const int saved = SaveDC(dc);
            for (const UINT align : {TA_LEFT, TA_RIGHT, TA_CENTER}) {
                SetTextAlign(dc, align);
                SetTextColor(dc, r % 7 ? RGB(0, 0, 0) : RGB(255, 0, 0));
                TextOut(dc, 100 + 80 * static_cast<int>(align), 10 + (r % 30) * 11, "1.5", 3);
            }
            MoveToEx(dc, 20, 10 + (r % 30) * 11, nullptr);
            LineTo(dc, 380, 10 + (r % 30) * 11);
            RestoreDC(dc, saved);
        }
        SetTextAlign(dc, TA_RIGHT);
        Field(dc);
        Field(dc);
    });
}

// The pixels of metafiles played one after the other into one bitmap, each from a fresh state.
std::vector<uint32_t> Pixels(const std::vector<std::span<const BYTE>>& layers) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = -kHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    EXPECT_NE(bitmap, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT white{0, 0, kWidth, kHeight};
    HBRUSH paper = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &white, paper);
    DeleteObject(paper);
    const RECT play{0, 0, kWidth, kHeight};
    for (const auto layer : layers) {
        HENHMETAFILE emf = Adopt(layer);
        EXPECT_NE(emf, nullptr);
        PlayEnhMetaFile(dc, emf, &play);
        DeleteEnhMetaFile(emf);
    }
    const auto* first = static_cast<const uint32_t*>(bits);
    std::vector<uint32_t> pixels(first, first + kWidth * kHeight);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return pixels;
}

std::vector<DWORD> Types(std::span<const BYTE> metafile) {
    std::vector<DWORD> types;
    EmfForEachRecord(metafile, [&](size_t, DWORD type, DWORD) { types.push_back(type); });
    return types;
}

bool Has(const std::vector<DWORD>& types, DWORD type) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

// Inserts a raw record before the page's first field.
std::vector<BYTE> WithRecordBeforeField(const std::vector<BYTE>& page, std::vector<BYTE> record) {
    const std::vector<size_t> comments = PageNumberSplice::Comments(page);
    std::vector<std::vector<BYTE>> inserted(comments.size());
    inserted[0] = std::move(record);
    const zvr::win32::ArenaBytes out = PageNumberSplice::Splice(page, comments, inserted);
    return std::vector<BYTE>(out.begin(), out.end());
}

std::vector<BYTE> RawRecord(DWORD type, std::initializer_list<DWORD> values) {
    std::vector<BYTE> record(8 + 4 * values.size());
    emfPut32(record.data(), type);
    emfPut32(record.data() + 4, static_cast<DWORD>(record.size()));
    BYTE* p = record.data() + 8;
    for (const DWORD v : values)
        p = emfPut32(p, v);
    return record;
}

} // namespace

// Each page's pieces, played one over another with each stretch between the bodies, draw what the
// page with its numbers spliced in draws.
TEST(PageSplit, PiecesWithTheirNumbersDrawWhatTheSplicedPageDraws) {
    const std::vector<std::vector<BYTE>> drawings = {Drawing(100, 370, "Page 1 of 2"),
                                                     Drawing(100, 450, "Page 1 of 2")};
    const struct {
        const char* what;
        std::vector<BYTE> page;
        size_t stretches;
    } cases[] = {
        {"a field after a line, one after text", TwoFieldPage(), 2},
        {"fields with only text between", SharedStretchPage(), 1},
        {"a field after rows drawn in saved states", FooterAfterRows(40), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto split = PageSplit::Of(c.page);
        ASSERT_TRUE(split);
        ASSERT_EQ(split->comments.size(), 2u);
        ASSERT_EQ(split->stretches.size(), c.stretches);
        ASSERT_EQ(split->bodies.size(), c.stretches + 1);
        std::vector<zvr::win32::ArenaBytes> numbers;
        std::vector<std::span<const BYTE>> layers = {View(split->bodies[0])};
        for (size_t k = 0; k < c.stretches; ++k) {
            auto number = split->NumberPiece(k, drawings);
            ASSERT_TRUE(number);
            numbers.push_back(std::move(*number));
        }
        for (size_t k = 0; k < c.stretches; ++k) {
            layers.push_back(View(numbers[k]));
            layers.push_back(View(split->bodies[k + 1]));
        }
        const zvr::win32::ArenaBytes spliced =
            PageNumberSplice::Splice(c.page, PageNumberSplice::Comments(c.page), drawings);
        const std::vector<uint32_t> expected = Pixels({View(spliced)});
        EXPECT_NE(expected, Pixels({c.page})) << "the numbers draw nothing";
        EXPECT_EQ(Pixels(layers), expected);
    }
}

// A stretch carries the font, clip and colour its number is drawn in, and the texts run on with its
// number, but no other drawing; the body after it draws its line, which carries its own start.
TEST(PageSplit, AStretchHoldsItsNumberWithTheTextsBesideIt) {
    const auto split = PageSplit::Of(TwoFieldPage());
    ASSERT_TRUE(split);
    const std::vector<std::vector<BYTE>> drawings = {Drawing(100, 370, "Page 1 of 2"),
                                                     Drawing(100, 450, "Page 1 of 2")};
    const auto first = split->NumberPiece(0, drawings);
    const auto second = split->NumberPiece(1, drawings);
    ASSERT_TRUE(first && second);
    const std::vector<DWORD> number = Types(View(*first));
    for (const DWORD state :
         {EMR_EXTCREATEFONTINDIRECTW, EMR_SELECTOBJECT, EMR_INTERSECTCLIPRECT, EMR_SETTEXTCOLOR})
        EXPECT_TRUE(Has(number, state)) << state;
    for (const DWORD drawing : {EMR_POLYLINE16, EMR_FILLRGN, EMR_RECTANGLE, EMR_GDICOMMENT})
        EXPECT_FALSE(Has(number, drawing)) << drawing;
    EXPECT_EQ(std::count(number.begin(), number.end(), EMR_EXTTEXTOUTW), 1);
    const std::vector<DWORD> withText = Types(View(*second));
    EXPECT_EQ(std::count(withText.begin(), withText.end(), EMR_EXTTEXTOUTW), 2); // "Body" and its number
    const std::vector<DWORD> after = Types(View(split->bodies[1]));
    EXPECT_EQ(std::count(after.begin(), after.end(), EMR_POLYLINE16), 1);
    EXPECT_FALSE(Has(after, EMR_EXTTEXTOUTW));
}

// What numbering a page keeps to the report's end holds none of the page's drawings, nor the states
// they were drawn in and left, however long the page.
TEST(PageSplit, TheHeadOfAPageDoesNotGrowWithItsBody) {
    const auto few = PageSplit::Of(FooterAfterRows(3));
    const auto many = PageSplit::Of(FooterAfterRows(300));
    ASSERT_TRUE(few && many);
    EXPECT_EQ(many->head.size(), few->head.size());
    EXPECT_LT(many->head.size(), 1024u);
}

TEST(PageSplit, APageWithoutFieldsNeedsNoCutting) {
    const std::vector<BYTE> page = Record([](HDC dc) { Rectangle(dc, 10, 10, 100, 100); });
    const auto split = PageSplit::Of(page);
    ASSERT_TRUE(split);
    EXPECT_TRUE(split->bodies.empty());
    EXPECT_TRUE(split->comments.empty());
}

// A record whose effect a replay cannot stand for refuses the split before a field, not after the
// last one.
TEST(PageSplit, PagesThatCannotBeCutExactlyAreRefused) {
    const std::vector<BYTE> page = TwoFieldPage();
    const struct {
        const char* what;
        std::vector<BYTE> record;
    } cases[] = {
        {"unknown record", RawRecord(0x7777, {1})},
        {"line from the current position", RawRecord(EMR_POLYLINETO16, {0, 0, 10, 10, 1, 0x00100010})},
        {"curve from the current position", RawRecord(EMR_POLYBEZIERTO16, {0, 0, 10, 10, 1, 0x00100010})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(PageSplit::Of(WithRecordBeforeField(page, c.record)));
        std::vector<BYTE> after = page;
        after.insert(after.end() - 20, c.record.begin(), c.record.end()); // before the end record
        emfPut32(after.data() + 48, static_cast<DWORD>(after.size()));
        emfPut32(after.data() + 52, emfGet32(after.data() + 52) + 1);
        EXPECT_TRUE(PageSplit::Of(after));
    }

    const std::vector<BYTE> moving = Record([](HDC dc) {
        SetTextAlign(dc, TA_UPDATECP);
        TextOut(dc, 10, 10, "moves", 5);
        SetTextAlign(dc, 0);
        Field(dc);
    });
    EXPECT_FALSE(PageSplit::Of(moving)) << "text that moves the current position";
}

// A number's drawing must leave the text alignment the pieces after it were cut with.
TEST(PageSplit, NumberDrawingsThatChangeTheAlignmentAreRefused) {
    const auto split = PageSplit::Of(TwoFieldPage());
    ASSERT_TRUE(split);
    const std::vector<BYTE> second = Drawing(100, 450, "Page 1 of 2");
    const struct {
        std::initializer_list<UINT> alignments;
        bool taken;
    } cases[] = {{{}, true}, {{TA_RIGHT}, false}, {{TA_UPDATECP}, false}};
    for (const auto& c : cases)
        EXPECT_EQ(split->NumberPiece(0, {Drawing(100, 370, "Page 1 of 2", c.alignments), second}).has_value(),
                  c.taken);
    std::vector<BYTE> restored = Drawing(100, 370, "Page 1 of 2", {TA_RIGHT});
    const std::vector<BYTE> back = RawRecord(EMR_SETTEXTALIGN, {split->alignments[0]});
    restored.insert(restored.end(), back.begin(), back.end());
    EXPECT_TRUE(split->NumberPiece(0, {restored, second}));
}
