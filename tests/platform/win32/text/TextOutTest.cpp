#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/text/GdiText.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

HGDIOBJ Obj(HFONT f) {
    return reinterpret_cast<HGDIOBJ>(f);
}

// A top-down 32-bit DIB section, so the test reads the pixels straight from its bits.
HBITMAP NewBitmap(int width, int height, const std::uint32_t** pixels = nullptr) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (pixels)
        *pixels = static_cast<const std::uint32_t*>(bits);
    return bitmap;
}

// A white 400 x 400 pixel canvas in MM_TEXT, drawn through a memory DC.
class Canvas : public ::testing::Test {
protected:
    static constexpr int kSize = 400;

    void SetUp() override {
        dc = CreateCompatibleDC(nullptr);
        bitmap = NewBitmap(kSize, kSize, &pixels);
        oldBitmap = SelectObject(dc, reinterpret_cast<HGDIOBJ>(bitmap));
        PatBlt(dc, 0, 0, kSize, kSize, WHITENESS);
        SetBkMode(dc, TRANSPARENT);
    }
    void TearDown() override {
        SelectObject(dc, oldBitmap);
        DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
        DeleteDC(dc);
    }
    HFONT Select(int escapement, int height = -40) {
        HFONT font = CreateFont(height, 0, escapement, escapement, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                                0, "Arial");
        DeleteObject(SelectObject(dc, Obj(font)));
        return font;
    }
    // The box of every pixel that is not white; empty when there is none.
    RECT Ink() const {
        RECT r{kSize, kSize, 0, 0};
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if ((pixels[y * kSize + x] & 0xFFFFFF) != 0xFFFFFF)
                    r = {std::min<LONG>(r.left, x), std::min<LONG>(r.top, y), std::max<LONG>(r.right, x + 1),
                         std::max<LONG>(r.bottom, y + 1)};
        return r;
    }

    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    const std::uint32_t* pixels = nullptr;
    HGDIOBJ oldBitmap = nullptr;
};

bool Inside(const RECT& inner, const RECT& outer, int slack) {
    return inner.left >= outer.left - slack && inner.top >= outer.top - slack &&
           inner.right <= outer.right + slack && inner.bottom <= outer.bottom + slack;
}

std::string Show(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// The inflated streams of a PDF file that hold `marker` (by default: that show text), one per page,
// in order.
std::vector<std::string> PageContents(const std::string& path, const char* marker = "BT") {
    std::ifstream in(path, std::ios::binary);
    const std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> pages;
    for (size_t at = pdf.find("stream\n"); at != std::string::npos; at = pdf.find("stream\n", at)) {
        at += 7;
        const size_t end = pdf.find("endstream", at);
        std::string out(1 << 20, '\0');
        uLongf size = out.size();
        if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                       reinterpret_cast<const Bytef*>(pdf.data() + at), end - at) == Z_OK) {
            out.resize(size);
            if (out.find(marker) != std::string::npos)
                pages.push_back(out);
        }
        at = end + 9; // past "endstream"
    }
    return pages;
}

// The content of a one-page PDF document that `draw` draws, if it holds `marker`; empty if not.
std::string OnePdfPage(const char* name, const std::function<void(HDC)>& draw, const char* marker = "BT") {
    const std::string path = ::testing::TempDir() + name;
    HDC doc = zvr::win32::CreatePdfDC(path.c_str(), 612, 792);
    EXPECT_NE(doc, nullptr);
    if (!doc)
        return {};
    StartPage(doc);
    draw(doc);
    EndPage(doc);
    EXPECT_EQ(EndDoc(doc), 1);
    DeleteDC(doc);
    const std::vector<std::string> pages = PageContents(path, marker);
    std::remove(path.c_str());
    EXPECT_EQ(pages.size(), 1u);
    return pages.empty() ? std::string() : pages[0];
}

// The content of a one-page PDF document on which `draw` shows text: 40-unit Arial, the font it is
// given, selected on a transparent background.
std::string OnePdfTextPage(const char* name, const std::function<void(HDC, HFONT)>& draw) {
    return OnePdfPage(name, [&](HDC doc) {
        HFONT arial = CreateFont(-40, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        HGDIOBJ old = SelectObject(doc, Obj(arial));
        SetBkMode(doc, TRANSPARENT);
        draw(doc, arial);
        SelectObject(doc, old);
        DeleteObject(Obj(arial));
    });
}

} // namespace

// The reference point is placed in the text's own frame: "top" is the top of the turned text, "left"
// its start in reading direction. The ink must lie in the cell the alignment puts there.
TEST_F(Canvas, RotatedTextAlignsInTheRotatedFrame) {
    const POINT p{200, 200};
    const UINT aligns[] = {TA_LEFT | TA_TOP, TA_RIGHT | TA_BOTTOM, TA_CENTER | TA_BASELINE};
    for (int escapement : {0, 900, 1800, 2700}) {
        for (UINT align : aligns) {
            PatBlt(dc, 0, 0, kSize, kSize, WHITENESS);
            Select(escapement);
            SIZE size{};
            GetTextExtentPoint32(dc, "HHHH", 4, &size);
            TEXTMETRIC tm{};
            GetTextMetrics(dc, &tm);
            SetTextAlign(dc, align);
            TextOut(dc, p.x, p.y, "HHHH", 4);

            // The cell in the text frame: along the baseline a0..a1, across it d0..d1 (down positive).
            double a0 = (align & TA_CENTER) == TA_CENTER ? -size.cx / 2.0 : (align & TA_RIGHT) ? -size.cx : 0;
            double d0 = (align & TA_BASELINE) == TA_BASELINE ? -tm.tmAscent
                        : (align & TA_BOTTOM)                ? -tm.tmHeight
                                                             : 0;
            double a1 = a0 + size.cx, d1 = d0 + tm.tmHeight;
            double angle = escapement * M_PI / 1800, c = std::round(std::cos(angle)),
                   s = std::round(std::sin(angle));
            double xs[] = {a0 * c + d0 * s, a1 * c + d1 * s}, ys[] = {-a0 * s + d0 * c, -a1 * s + d1 * c};
            RECT cell{LONG(p.x + std::min(xs[0], xs[1])), LONG(p.y + std::min(ys[0], ys[1])),
                      LONG(p.x + std::max(xs[0], xs[1])), LONG(p.y + std::max(ys[0], ys[1]))};
            RECT ink = Ink();
            SCOPED_TRACE("escapement " + std::to_string(escapement) + " align " + std::to_string(align) +
                         " ink " + Show(ink) + " cell " + Show(cell));
            EXPECT_TRUE(Inside(ink, cell, 1));
            // The ink runs along the text for nearly its whole extent.
            int along = (escapement % 1800 == 0) ? ink.right - ink.left : ink.bottom - ink.top;
            EXPECT_GT(along, size.cx * 8 / 10);
        }
    }
}

TEST_F(Canvas, OpaqueModeFillsTheTextCell) {
    Select(0);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(0, 0, 255));
    TextOut(dc, 100, 100, "x", 1);
    SIZE size{};
    GetTextExtentPoint32(dc, "x", 1, &size);
    RECT ink = Ink();
    EXPECT_TRUE(Inside(ink, RECT{100, 100, 100 + size.cx, 100 + size.cy}, 1)) << Show(ink);
    EXPECT_GE(ink.bottom - ink.top, size.cy - 1);
    EXPECT_EQ(GetPixel(dc, 101, 101), RGB(0, 0, 255));
}

// A noncharacter (U+FFFF, a damaged metafile's text) takes its place among the characters around it,
// and the text is drawn, as it was before and after it: one such character once lost the whole text.
TEST_F(Canvas, TextHoldingANoncharacterIsDrawnWhole) {
    Select(0);
    ASSERT_TRUE(TextOut(dc, 100, 100, "H\xEF\xBF\xBFH", 5));
    const RECT ink = Ink();
    SIZE size{};
    GetTextExtentPoint32(dc, "H\xEF\xBF\xBFH", 5, &size);
    EXPECT_GT(ink.right - ink.left, size.cx * 8 / 10) << Show(ink);
}

TEST_F(Canvas, ExtTextOutOpaqueAndClippedRectangles) {
    Select(0);
    SetBkColor(dc, RGB(0, 255, 0));
    RECT box{50, 50, 150, 80};
    ExtTextOut(dc, 60, 60, ETO_OPAQUE, &box, nullptr, 0, nullptr);
    EXPECT_EQ(GetPixel(dc, 50, 50), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dc, 149, 79), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dc, 150, 80), RGB(255, 255, 255));

    PatBlt(dc, 0, 0, kSize, kSize, WHITENESS);
    RECT clip{100, 100, 140, 400};
    ExtTextOut(dc, 90, 100, ETO_CLIPPED, &clip, "WWWWWW", 6, nullptr);
    RECT ink = Ink();
    EXPECT_TRUE(Inside(ink, clip, 0)) << Show(ink);
    EXPECT_GT(ink.right - ink.left, 30);
}

// A PDF page clips a text to its rectangle only where the text would paint outside it, so a page of
// table cells carries no clip per cell. Each text is measured in its own font, whichever came before.
TEST(PdfText, ClipsOnlyTextThatReachesOutOfItsRectangle) {
    struct Case {
        const char* text;
        RECT clip;
        int height;
        BYTE underline;
        bool clipped;
    } cases[] = {
        {"Fits", {90, 90, 400, 160}, -40, 0, false},   // well inside
        {"WWWWWW", {100, 90, 140, 160}, -40, 0, true}, // wider than its rectangle
        {"Ag", {100, 118, 400, 130}, -40, 0, true},    // taller than its rectangle
        {"Fits", {90, 90, 400, 138}, -40, 1, true},    // the glyphs fit, their underline does not
        {"Fits", {90, 120, 400, 180}, -80, 0, true},   // twice the size reaches above it
        {"Fits", {90, 90, 400, 160}, -40, 0, false},   // and back to the first size
    };
    const std::string path = ::testing::TempDir() + "zvr-clipped-text.pdf";
    HDC doc = zvr::win32::CreatePdfDC(path.c_str(), 612, 792);
    ASSERT_NE(doc, nullptr);
    for (const Case& c : cases) {
        StartPage(doc);
        HFONT font =
            CreateFont(c.height, 0, 0, 0, FW_NORMAL, 0, c.underline, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        HGDIOBJ old = SelectObject(doc, Obj(font));
        SetBkMode(doc, TRANSPARENT);
        ExtTextOut(doc, 100, 100, ETO_CLIPPED, &c.clip, c.text, static_cast<UINT>(std::string(c.text).size()),
                   nullptr);
        SelectObject(doc, old);
        DeleteObject(Obj(font));
        EndPage(doc);
    }
    ASSERT_EQ(EndDoc(doc), 1);
    DeleteDC(doc);
    const std::vector<std::string> pages = PageContents(path);
    ASSERT_EQ(pages.size(), std::size(cases));
    for (size_t i = 0; i < pages.size(); ++i)
        EXPECT_EQ(pages[i].find("re W n") != std::string::npos, cases[i].clipped) << i << "\n" << pages[i];
    std::remove(path.c_str());
}

// Text calls in one style are shown together on a PDF page, yet everything keeps its place in the
// drawing order and its clip: text drawn after a fill lies on it, text in another colour, size or
// under another clip starts anew.
TEST(PdfText, TextShownTogetherKeepsItsOrderColourAndClip) {
    const std::string page = OnePdfTextPage("zvr-joined-text.pdf", [](HDC doc, HFONT font) {
        TextOut(doc, 100, 100, "A", 1);
        TextOut(doc, 300, 200, "B", 1);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        RECT band{50, 300, 500, 400};
        FillRect(doc, &band, red);
        DeleteObject(reinterpret_cast<HGDIOBJ>(red));
        TextOut(doc, 100, 320, "C", 1);
        SetTextColor(doc, RGB(0, 0, 255));
        TextOut(doc, 100, 500, "D", 1);
        HFONT twice = CreateFont(-80, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        SelectObject(doc, Obj(twice));
        TextOut(doc, 300, 500, "d", 1);
        SelectObject(doc, Obj(font));
        TextOut(doc, 500, 500, "D", 1);
        IntersectClipRect(doc, 0, 600, 1000, 620); // cuts through "E"
        TextOut(doc, 100, 600, "E", 1);
        DeleteObject(Obj(twice));
    });
    ASSERT_FALSE(page.empty());
    const auto at = [&](const char* what) {
        const size_t found = page.find(what);
        EXPECT_NE(found, std::string::npos) << what << "\n" << page;
        return found;
    };
    const size_t a = at("(A)"), b = at("(B)"), fill = at("1 0 0 rg"), c = at("(C)"), blue = at("0 0 1 rg"),
                 d = at("(D)"), larger = at("(d)"), back = page.find("(D)", larger),
                 clip = page.find("re W n", d), e = at("(E)");
    // Each size sets its text matrix.
    EXPECT_LT(page.find(" Tm", d), larger);
    EXPECT_LT(page.find(" Tm", larger), back);
    EXPECT_LT(a, b);
    EXPECT_LT(b, fill);
    EXPECT_LT(fill, c);
    EXPECT_LT(c, blue);
    EXPECT_LT(blue, d);
    EXPECT_LT(back, clip);
    EXPECT_LT(clip, e);
}

// Bytes that are not UTF-8 are read as Windows-1252, and shown as such among the text around them.
TEST(PdfText, BytesNotUtf8AreShownAsWindows1252) {
    const std::string page = OnePdfTextPage("zvr-windows-1252-text.pdf", [](HDC doc, HFONT) {
        TextOut(doc, 100, 100, "Caf\xE9", 4);
        TextOut(doc, 100, 200, "Na\xC3\xAFve", 6); // UTF-8 after the text above
    });
    // A Latin subset shows e acute and i diaeresis by their Windows-1252 codes.
    EXPECT_NE(page.find("(\\351)]TJ"), std::string::npos) << page;
    EXPECT_NE(page.find("(\\357)"), std::string::npos) << page;
}

// Solid lines of one pen and clip are stroked together on a PDF page, yet every line keeps its
// place in the drawing order, its colour and its clip; a styled line is stroked alone, as its
// dashes run over its own length.
TEST(PdfLines, LinesStrokedTogetherKeepTheirOrderColourAndClip) {
    const std::string page = OnePdfPage(
        "zvr-joined-lines.pdf",
        [](HDC doc) {
            HPEN red = CreatePen(PS_SOLID, 0, RGB(255, 0, 0)), blue = CreatePen(PS_SOLID, 0, RGB(0, 0, 255));
            HPEN dashed = CreatePen(PS_DASH, 0, RGB(255, 0, 0));
            HGDIOBJ old = SelectObject(doc, reinterpret_cast<HGDIOBJ>(red));
            const auto line = [&](int x0, int y0, int x1, int y1) {
                MoveToEx(doc, x0, y0, nullptr);
                LineTo(doc, x1, y1);
            };
            line(101, 101, 201, 101);
            SelectObject(doc,
                         reinterpret_cast<HGDIOBJ>(blue)); // selected, not drawn with: the red lines go on
            SelectObject(doc, reinterpret_cast<HGDIOBJ>(red));
            const POINT bend[] = {{102, 102}, {202, 102}, {202, 202}};
            Polyline(doc, bend, 3);
            HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
            RECT band{50, 300, 500, 400};
            FillRect(doc, &band, green);
            DeleteObject(reinterpret_cast<HGDIOBJ>(green));
            line(103, 303, 203, 303); // on the fill
            SelectObject(doc, reinterpret_cast<HGDIOBJ>(blue));
            line(104, 304, 204, 304);
            SelectObject(doc, reinterpret_cast<HGDIOBJ>(dashed));
            line(105, 505, 205, 505);
            line(106, 506, 206, 506);
            SelectObject(doc, reinterpret_cast<HGDIOBJ>(red));
            IntersectClipRect(doc, 0, 600, 1000, 620);
            line(107, 590, 107, 640); // through the clip
            line(108, 590, 108, 640);
            SelectObject(doc, old);
            for (HPEN pen : {red, blue, dashed})
                DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
        },
        " l");
    ASSERT_FALSE(page.empty());
    // The page's strokes in order, each with what the page holds since the one before.
    std::vector<std::string> strokes;
    for (size_t from = 0, end = 0; (end = page.find(" S Q", from)) != std::string::npos; from = end + 4)
        strokes.push_back(page.substr(from, end - from));
    const auto count = [](const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    };
    ASSERT_EQ(strokes.size(), 6u) << page;
    EXPECT_EQ(count(strokes[0], " m"), 2u) << strokes[0]; // the red line and the bend
    EXPECT_EQ(count(strokes[0], " l"), 3u) << strokes[0];
    EXPECT_NE(strokes[1].find("0 1 0 rg"), std::string::npos) << strokes[1]; // after the fill
    EXPECT_NE(strokes[2].find("0 0 1 RG"), std::string::npos) << strokes[2];
    EXPECT_NE(strokes[3].find(" d"), std::string::npos) << strokes[3];
    EXPECT_EQ(count(strokes[4], " m"), 1u) << strokes[4];
    EXPECT_NE(strokes[5].find("W n"), std::string::npos) << strokes[5];
    EXPECT_EQ(count(strokes[5], " m"), 2u) << strokes[5];
    EXPECT_NE(strokes[5].find("1 0 0 RG"), std::string::npos) << strokes[5];
    for (const std::string& stroke : strokes)
        EXPECT_EQ(count(stroke, " m"), count(stroke, " l") - (&stroke == &strokes[0])) << stroke;
}

TEST_F(Canvas, ExtTextOutPlacesCharactersByTheDxArray) {
    Select(0);
    const INT dx[] = {200, 0};
    ExtTextOut(dc, 50, 100, 0, nullptr, "II", 2, dx);
    RECT ink = Ink();
    EXPECT_GE(ink.right - ink.left, 200);
    EXPECT_LE(ink.right - ink.left, 215);
}

TEST_F(Canvas, UnderlineAndStrikeOutDrawBelowAndThroughTheText) {
    HFONT font = CreateFont(-40, 0, 0, 0, FW_NORMAL, 0, 1, 1, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    DeleteObject(SelectObject(dc, Obj(font)));
    TextOut(dc, 100, 100, "  ", 2); // blanks: only the lines show
    RECT ink = Ink();
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    EXPECT_LT(ink.top, 100 + tm.tmAscent);    // strike-out above the baseline
    EXPECT_GT(ink.bottom, 100 + tm.tmAscent); // underline below it
}

// A page of fonts, sizes, turns and alignments, written as PNG for a look by eye.
TEST_F(Canvas, WritesATextPage) {
    constexpr int kW = 800, kH = 800;
    HBITMAP page = NewBitmap(kW, kH);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(page));
    PatBlt(dc, 0, 0, kW, kH, WHITENESS);
    struct Face {
        const char* name;
        int height;
        int weight;
        BYTE italic;
    } faces[] = {{"Arial", -13, FW_NORMAL, 0},           {"Times New Roman", -16, FW_NORMAL, 0},
                 {"Courier New", -13, FW_NORMAL, 0},     {"Arial", -24, FW_BOLD, 0},
                 {"Times New Roman", -24, FW_NORMAL, 1}, {"Arial", 30, FW_NORMAL, 0}};
    int y = 10;
    for (const Face& f : faces) {
        HFONT font =
            CreateFont(f.height, 0, 0, 0, f.weight, f.italic, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, f.name);
        DeleteObject(SelectObject(dc, Obj(font)));
        std::string text =
            std::string(f.name) + " " + std::to_string(f.height) + ": The quick brown fox 0123";
        TextOut(dc, 10, y, text.c_str(), int(text.size()));
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        y += tm.tmHeight + tm.tmExternalLeading;
    }
    RECT r{10, y + 10, 390, y + 200};
    Select(0, -14);
    FrameRect(dc, &r, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    DrawText(dc,
             "DrawText word-wrapped and centred: the &quick brown fox jumps over the lazy dog.\r\nA\ttab "
             "expanded.",
             -1, &r, DT_WORDBREAK | DT_CENTER | DT_EXPANDTABS);

    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, reinterpret_cast<HGDIOBJ>(pen));
    const POINT centres[] = {{200, 600}, {600, 600}, {600, 300}};
    const UINT aligns[] = {TA_LEFT | TA_TOP, TA_RIGHT | TA_BOTTOM, TA_CENTER | TA_BASELINE};
    for (int i = 0; i < 3; ++i) {
        POINT c = centres[i];
        MoveToEx(dc, c.x - 150, c.y, nullptr);
        LineTo(dc, c.x + 150, c.y);
        MoveToEx(dc, c.x, c.y - 150, nullptr);
        LineTo(dc, c.x, c.y + 150);
        SetTextAlign(dc, aligns[i]);
        for (int escapement : {0, 900, 1800, 2700}) {
            Select(escapement, -18);
            std::string text = "Turned " + std::to_string(escapement / 10) + "\xC2\xB0";
            TextOut(dc, c.x, c.y, text.c_str(), int(text.size()));
        }
    }
    SelectObject(dc, oldPen);
    DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
    std::string path = ::testing::TempDir() + "zvr-text-page.png";
    EXPECT_TRUE(zvr::win32::SaveBitmapAsPng(page, path.c_str())) << path;
    SelectObject(dc, old);
    DeleteObject(reinterpret_cast<HGDIOBJ>(page));
}
