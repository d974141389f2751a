/*
 * Checks how text is broken into lines and placed, first on the layout alone and then through the
 * drawing calls of a device context. The layout tests pass an advance function of their own, so
 * their widths follow from the character count and need no font. The later tests share a fixture
 * that maps a page in thousandths of an inch, selects a font and draws on a recording back end.
 * Measured results come back through return values and the rectangle, while drawn ones are read
 * from the recorded text calls and fills, in logical units. Those expected numbers depend on the
 * metrics of the face that "Arial" resolves to.
 */
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/text/GdiText.h"
#include "platform/win32/text/TextLayout.h"
#include "platform/win32/text/TextRenderer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

using zvr::win32::TextLayout;

namespace {

// Every character 10 units wide, so widths read as character counts.
const TextLayout::Advance kTen = [](char32_t) { return 10.0; };

// Joins the runs of each line, so the gap a tab leaves and the x of each run are lost; tests that
// care about those read the runs directly. A line without runs still gives an empty string, which
// keeps an empty line apart from no line at all.
std::vector<std::u32string> LineTexts(const TextLayout& layout) {
    std::vector<std::u32string> out;
    for (const auto& line : layout.Lines()) {
        std::u32string text;
        for (const auto& run : line.runs)
            text += run.text;
        out.push_back(text);
    }
    return out;
}

using Lines = std::vector<std::u32string>;

} // namespace

// A word joins the line while the line's width is no more than the limit: "aaa bbb" is 70 wide, so
// it fits in 75 and 70 but not in 69. Blanks at the end of the text are dropped too, and a width
// of 0 still gives every word its line instead of losing it.
TEST(TextLayout, BreaksWordsGreedilyAtBlanks) {
    struct Case {
        std::u32string text;
        int width;
        Lines lines;
    } cases[] = {
        {U"aaa bbb ccc", 75, {U"aaa bbb", U"ccc"}},
        {U"aaa bbb ccc", 70, {U"aaa bbb", U"ccc"}}, // exactly fits
        {U"aaa bbb ccc", 69, {U"aaa", U"bbb", U"ccc"}},
        {U"aaa   bbb", 40, {U"aaa", U"bbb"}},                     // blanks at a break vanish
        {U"a verylongword b", 50, {U"a", U"verylongword", U"b"}}, // a long word stands alone
        {U"  aa bb", 45, {U"  aa", U"bb"}},                       // leading blanks stay
        {U"aa bb  ", 200, {U"aa bb"}},
        {U"one\r\ntwo three", 60, {U"one", U"two", U"three"}},
        {U"x", 0, {U"x"}},
    };
    for (const Case& c : cases) {
        TextLayout layout(c.text, DT_WORDBREAK, c.width, 80, kTen);
        EXPECT_EQ(LineTexts(layout), c.lines) << c.width;
    }
}

// CR LF counts as one break, and a lone CR or LF as one each. A break at the very end opens no
// further line, and empty text has no lines. DT_SINGLELINE leaves the break characters in the text
// and wins over DT_WORDBREAK: "aaa bbb" stays whole although it is 70 wide in 30.
TEST(TextLayout, SplitsAtHardBreaksUnlessSingleLine) {
    struct Case {
        std::u32string text;
        UINT format;
        Lines lines;
    } cases[] = {
        {U"a\r\nb\nc\rd", 0, {U"a", U"b", U"c", U"d"}},
        {U"a\n\nb", 0, {U"a", U"", U"b"}},
        {U"a\r\n", 0, {U"a"}},
        {U"", 0, {}},
        {U"a\r\nb", DT_SINGLELINE, {U"a\r\nb"}},
        {U"aaa bbb", DT_SINGLELINE | DT_WORDBREAK, {U"aaa bbb"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LineTexts(TextLayout(c.text, c.format, 30, 80, kTen)), c.lines);
}

// The fourth constructor argument is the distance between tab stops, here 80. A tab ends the run,
// and the next run starts at the first stop beyond the current end: "ab" ends at 20, so "c" starts
// at 80.
TEST(TextLayout, ExpandsTabsToStops) {
    TextLayout expanded(U"ab\tc\t\td", DT_EXPANDTABS, 0, 80, kTen);
    ASSERT_EQ(expanded.Lines().size(), 1u);
    const auto& runs = expanded.Lines()[0].runs;
    // Two tabs in a row leave no empty run between them, so there are three runs and not four.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, U"ab");
    EXPECT_EQ(runs[0].x, 0);
    EXPECT_EQ(runs[1].text, U"c");
    EXPECT_EQ(runs[1].x, 80);
    EXPECT_EQ(runs[2].text, U"d");
    EXPECT_EQ(runs[2].x, 240); // 90 -> 160 -> 240
    // The last run starts at 240 and is 10 wide.
    EXPECT_EQ(expanded.Lines()[0].width, 250);

    // A tab exactly on a stop moves to the next one.
    EXPECT_EQ(TextLayout(U"abcdefgh\tx", DT_EXPANDTABS, 0, 80, kTen).Lines()[0].runs[1].x, 160);

    // Without expansion a tab is a character like any other.
    TextLayout plain(U"ab\tc", 0, 0, 80, kTen);
    EXPECT_EQ(plain.Lines()[0].runs.size(), 1u);
    EXPECT_EQ(plain.Lines()[0].width, 40);
}

// With stops, "b" ends at 90 and " c" would reach 110, past the limit of 100, so the line breaks.
// Without them the five characters take 50 and stay together.
TEST(TextLayout, WordBreakMeasuresWithExpandedTabs) {
    // "a<tab>b" is 90 wide with tabs expanded, 30 without.
    EXPECT_EQ(TextLayout(U"a\tb c", DT_WORDBREAK | DT_EXPANDTABS, 100, 80, kTen).Lines().size(), 2u);
    EXPECT_EQ(TextLayout(U"a\tb c", DT_WORDBREAK, 100, 80, kTen).Lines().size(), 1u);
}

// The underline's x is measured in the text as shown, without the prefix: in "Save As" five
// characters come before the "A", hence 50. A width of 0 means no underline, as for a doubled
// prefix, which shows one "&", and for a prefix at the end, which simply vanishes.
TEST(TextLayout, PrefixUnderlinesTheNextCharacter) {
    struct Case {
        std::u32string text;
        UINT format;
        std::u32string shown;
        int underlineX;
        int underlineWidth;
    } cases[] = {
        {U"&File", 0, U"File", 0, 10}, {U"Save &As", 0, U"Save As", 50, 10},
        {U"a&&b", 0, U"a&b", 0, 0},    {U"&a&b", 0, U"ab", 0, 10}, // the first prefix counts
        {U"end&", 0, U"end", 0, 0},    {U"&File", DT_NOPREFIX, U"&File", 0, 0},
    };
    for (const Case& c : cases) {
        TextLayout layout(c.text, c.format, 0, 80, kTen);
        ASSERT_EQ(layout.Lines().size(), 1u);
        EXPECT_EQ(LineTexts(layout)[0], c.shown);
        EXPECT_EQ(layout.Lines()[0].underlineX, c.underlineX);
        EXPECT_EQ(layout.Lines()[0].underlineWidth, c.underlineWidth);
    }
}

// Advances are summed as fractions and rounded at the end: six of 10/3 make 20. Rounding each one
// to 3 first would give 18, and 9 instead of 10 for the short line.
TEST(TextLayout, WidthIsTheWidestLineRoundedOnce) {
    const TextLayout::Advance third = [](char32_t) { return 10.0 / 3; };
    TextLayout layout(U"abc\nabcdef", 0, 0, 80, third);
    EXPECT_EQ(layout.Lines()[0].width, 10);
    EXPECT_EQ(layout.Width(), 20);

    // A line longer than the int range (a huge font) stops at its end instead of wrapping round.
    const TextLayout::Advance huge = [](char32_t) { return 1.5e9; };
    // Three advances of 1.5e9 make 4.5e9, about twice what an int holds.
    EXPECT_EQ(TextLayout(U"abc", 0, 0, 80, huge).Width(), INT32_MAX);
}

// ---- DrawText on a device context

namespace {

// A device that keeps the text calls and fills it gets, at 96 dpi.
struct Output {
    struct Text {
        POINT origin;
        UINT options;
        std::string text;
    };
    std::vector<Text> texts;
    std::vector<RECT> fills;
};

// Only PatBlt and ExtTextOut leave a record, because DrawText's text and underline arrive through
// them; the other drawing calls merely report success. The device keeps a reference to the Output,
// which must therefore outlive it.
class RecordingDevice : public zvr::win32::DeviceBackend {
public:
    explicit RecordingDevice(Output& out) : m_out(out) {}
    zvr::win32::DeviceKind Kind() const override { return zvr::win32::DeviceKind::Memory; }
    int DeviceCaps(int index) const override { return index == LOGPIXELSX || index == LOGPIXELSY ? 96 : 0; }
    bool LineTo(zvr::win32::DeviceContext&, POINT, POINT) override { return true; }
    bool Polyline(zvr::win32::DeviceContext&, std::span<const POINT>) override { return true; }
    bool Polygon(zvr::win32::DeviceContext&, std::span<const POINT>) override { return true; }
    bool Rectangle(zvr::win32::DeviceContext&, RECT) override { return true; }
    bool RoundRect(zvr::win32::DeviceContext&, RECT, SIZE) override { return true; }
    bool Ellipse(zvr::win32::DeviceContext&, RECT) override { return true; }
    bool PatBlt(zvr::win32::DeviceContext&, RECT rect, DWORD) override {
        m_out.fills.push_back(rect);
        return true;
    }
    bool FillRgn(zvr::win32::DeviceContext&, const zvr::win32::Region&, HBRUSH) override { return true; }
    COLORREF SetPixel(zvr::win32::DeviceContext&, POINT, COLORREF color) override { return color; }
    // The text is copied into a string of its own, so a record stays valid after the call has
    // returned.
    bool ExtTextOut(zvr::win32::DeviceContext&, const zvr::win32::TextCall& call) override {
        m_out.texts.push_back({call.origin, call.options, std::string(call.text)});
        return true;
    }
    bool StretchBlt(zvr::win32::DeviceContext&, RECT, const zvr::win32::DeviceContext*, RECT,
                    DWORD) override {
        return true;
    }
    bool StretchDIBits(zvr::win32::DeviceContext&, RECT, RECT, const zvr::win32::DibSource&, DWORD) override {
        return true;
    }
    bool SetDIBitsToDevice(zvr::win32::DeviceContext&, POINT, RECT, const zvr::win32::DibSource&) override {
        return true;
    }

private:
    Output& m_out;
};

// A report page: thousandths of an inch, y downwards, on a 96 dpi device; 10-point Arial.
class DrawTextOnPage : public ::testing::Test {
protected:
    void SetUp() override {
        using zvr::win32::DeviceContext;
        dc = DeviceContext::Add(std::make_unique<DeviceContext>(std::make_unique<RecordingDevice>(out)));
        ASSERT_NE(dc, nullptr);
        // The mode comes first, since the fixed mapping modes ignore the extents. 1000 logical
        // units then cover 96 pixels, one inch on this device.
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowExtEx(dc, 1000, 1000, nullptr);
        SetViewportExtEx(dc, 96, 96, nullptr);
        // Ten points are 10/72 inch, 138.9 thousandths, hence 139. The minus sign asks for that em
        // height rather than a cell height.
        font = CreateFont(-139, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(font));
    }
    // The old font goes back in first, because a font must not be deleted while it is selected
    // into a device context.
    void TearDown() override {
        SelectObject(dc, old);
        DeleteObject(reinterpret_cast<HGDIOBJ>(font));
        DeleteDC(dc);
    }
    // Measures without drawing. The width of r is the limit for word breaks on the way in, and r
    // holds the measured rectangle on the way out, so a test must set it again before the next
    // call.
    int Calc(const char* text, UINT format, RECT& r) {
        return DrawText(dc, text, -1, &r, format | DT_CALCRECT);
    }

    Output out;
    HDC dc = nullptr;
    HFONT font = nullptr;
    HGDIOBJ old = nullptr;
};

// "Hello, World" is 757 units wide and a line 155 high (tmExternalLeading 5); see FontEngineTest.
constexpr const char* kThree = "Hello, World Hello, World Hello, World";

} // namespace

// The results are in page units, not pixels: at 0.096 pixels to a unit the same text covers only
// about 73 pixels.
TEST_F(DrawTextOnPage, MeasuresAndMetricsInLogicalUnits) {
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32(dc, "Hello, World", 12, &size));
    EXPECT_EQ(size.cx, 757);
    EXPECT_EQ(size.cy, 155);
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    EXPECT_EQ(tm.tmHeight, 155);
    EXPECT_EQ(tm.tmExternalLeading, 5);
    char face[LF_FACESIZE];
    // The count includes the terminating null: five letters and one.
    EXPECT_EQ(GetTextFace(dc, LF_FACESIZE, face), 6);
    EXPECT_STREQ(face, "Arial");
}

// Each thread keeps the font it realised last: a font or a mapping that changes between two texts,
// by any one field, must give the new one, and going back gives the old one again.
TEST_F(DrawTextOnPage, RealisesTheFontAndMappingOfTheMoment) {
    // The last row repeats the first after the same font was used at a viewport of 600, so a font
    // kept from the larger mapping would show up here.
    struct Case {
        LONG height, width, escapement, weight;
        BYTE italic;
        const char* face;
        int viewport; // device units per 1000 logical units
    } cases[] = {
        {-139, 0, 0, FW_NORMAL, 0, "Arial", 96},           {-139, 0, 0, FW_BOLD, 0, "Arial", 96},
        {-139, 0, 0, FW_NORMAL, 1, "Arial", 96},           {-139, 0, 0, FW_NORMAL, 0, "Courier New", 96},
        {-200, 0, 0, FW_NORMAL, 0, "Courier New", 96},     {-200, 122, 0, FW_NORMAL, 0, "Courier New", 96},
        {-200, 122, 900, FW_NORMAL, 0, "Courier New", 96}, {-200, 122, 900, FW_NORMAL, 0, "Courier New", 600},
        {-139, 0, 0, FW_NORMAL, 0, "Arial", 600},          {-139, 0, 0, FW_NORMAL, 0, "Arial", 96},
    };
    zvr::win32::DeviceContext& context = *zvr::win32::DeviceContext::FromHandle(dc);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.height) + " " + std::to_string(c.viewport));
        // Zeroed as a whole because the comparison below covers every byte, including the part of
        // the face name after its end. It also terminates the name, as strncpy never writes the
        // last character.
        LOGFONT lf{};
        lf.lfHeight = c.height;
        lf.lfWidth = c.width;
        lf.lfEscapement = c.escapement;
        lf.lfWeight = c.weight;
        lf.lfItalic = c.italic;
        std::strncpy(lf.lfFaceName, c.face, LF_FACESIZE - 1);
        HFONT created = CreateFontIndirect(&lf);
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(created));
        SetViewportExtEx(dc, c.viewport, c.viewport, nullptr);
        // Built directly from the font and the scale, without going through the device context, so
        // it cannot pick up a font kept from an earlier case. The window extent stays 1000, which
        // makes the scale 0.096 or 0.6.
        const zvr::win32::ScaledFont expected(zvr::win32::FontEngine::Instance().Resolve(lf), lf,
                                              c.viewport / 1000.0, c.viewport / 1000.0);
        const auto realised = zvr::win32::SelectedScaledFont(context);
        ASSERT_NE(realised, nullptr);
        EXPECT_EQ(realised->Face().File(), expected.Face().File());
        EXPECT_EQ(std::memcmp(&realised->LogFont(), &lf, sizeof lf), 0);
        // The em in pixels is what tells two mappings of one font apart: 139 units are 13.3 pixels
        // at 0.096 and 83.4 at 0.6.
        EXPECT_EQ(realised->EmDevice(), expected.EmDevice());
        EXPECT_EQ(realised->Stretch(), expected.Stretch());
        SIZE size{};
        ASSERT_TRUE(GetTextExtentPoint32(dc, "Hello, World", 12, &size));
        EXPECT_EQ(size.cx, expected.Extent("Hello, World").cx);
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(font));
        DeleteObject(reinterpret_cast<HGDIOBJ>(created));
    }
}

// The rectangle's width limits the lines only with DT_WORDBREAK, and its right edge ends at the
// widest line, whether that is narrower or wider than before. In 800 units one greeting of 757
// fits and a second does not, which gives three lines. External leading adds 5 to every line, the
// last one included, and centring does not move the measured rectangle.
TEST_F(DrawTextOnPage, WordBreakHeightIsLinesTimesLineHeight) {
    struct Case {
        int width;
        UINT format;
        int height;
        int right;
    } cases[] = {
        {800, DT_WORDBREAK, 3 * 155, 757},
        {800, DT_WORDBREAK | DT_EXTERNALLEADING, 3 * 160, 757},
        {1600, DT_WORDBREAK, 2 * 155, 1553}, // two greetings and a blank: 22875 units
        {5000, DT_WORDBREAK, 155, 2348},     // 3 x 11153 + 2 x 569 units
        {100, DT_WORDBREAK, 6 * 155, 363},   // wider words stand alone; "World" is 5348 units
        {800, 0, 155, 2348},                 // no word break: one line
        {800, DT_WORDBREAK | DT_CENTER, 3 * 155, 757},
    };
    for (const Case& c : cases) {
        // The bottom of 300 is no limit: three lines reach 665.
        RECT r{100, 200, 100 + c.width, 300};
        EXPECT_EQ(Calc(kThree, c.format, r), c.height) << c.width << " " << c.format;
        EXPECT_EQ(r.left, 100);
        EXPECT_EQ(r.top, 200);
        EXPECT_EQ(r.right, 100 + c.right) << c.width << " " << c.format;
        EXPECT_EQ(r.bottom, 200 + c.height);
    }
}

TEST_F(DrawTextOnPage, DrawingReturnsTheSameHeightAsMeasuring) {
    RECT r{0, 0, 800, 2000};
    EXPECT_EQ(DrawText(dc, kThree, -1, &r, DT_WORDBREAK | DT_EXPANDTABS), 3 * 155);
    EXPECT_EQ(r.right, 800); // drawing leaves the rectangle alone
    EXPECT_EQ(DrawText(dc, "", 0, &r, DT_WORDBREAK), 0);
    EXPECT_EQ(DrawText(dc, "a\r\nb\r\nc", -1, &r, DT_EXTERNALLEADING), 3 * 160);
}

// The return value runs from the rectangle's top to the bottom of the text, so it includes the
// space above. Centred, that is 845 / 2 = 422 in whole units plus 155, or 577; at the bottom it is
// the full 1000.
TEST_F(DrawTextOnPage, SingleLineVerticalPlacementSetsTheReturnValue) {
    RECT r{0, 0, 2000, 1000};
    EXPECT_EQ(DrawText(dc, "Hello\r\nWorld", -1, &r, DT_SINGLELINE), 155);
    EXPECT_EQ(DrawText(dc, "Hello", -1, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER), (1000 - 155) / 2 + 155);
    EXPECT_EQ(DrawText(dc, "Hello", -1, &r, DT_SINGLELINE | DT_BOTTOM | DT_RIGHT), 1000);
    // Without DT_SINGLELINE vertical centring does nothing.
    EXPECT_EQ(DrawText(dc, "Hello", -1, &r, DT_VCENTER), 155);
}

// Stops are 8 x 61 = 488 apart, counted with the rounded average width; the unrounded 61.36 would
// put the first at 491. "a" ends well before that stop, so "b" starts on it.
TEST_F(DrawTextOnPage, ExpandsTabsToEightAverageCharacters) {
    RECT r{0, 0, 5000, 0};
    Calc("a\tb", DT_EXPANDTABS, r);
    EXPECT_EQ(r.right, 8 * 61 + 77); // tmAveCharWidth 61; "b" is 1139 units: 77.3
    r = {0, 0, 5000, 0};
    Calc("\t\tb", DT_EXPANDTABS, r);
    EXPECT_EQ(r.right, 16 * 61 + 77);
}

// GetTextExtentPoint32 takes "&" as an ordinary character, which makes it the measure for both
// readings of the text.
TEST_F(DrawTextOnPage, PrefixCharactersTakeNoRoom) {
    SIZE file{}, amp{};
    GetTextExtentPoint32(dc, "File", 4, &file);
    GetTextExtentPoint32(dc, "&File", 5, &amp);
    RECT r{0, 0, 5000, 0};
    Calc("&File", 0, r);
    EXPECT_EQ(r.right, file.cx);
    r = {0, 0, 5000, 0};
    Calc("&File", DT_NOPREFIX, r);
    EXPECT_EQ(r.right, amp.cx);
    RECT draw{0, 0, 5000, 1000};
    EXPECT_EQ(DrawText(dc, "&File", -1, &draw, DT_SINGLELINE), 155); // draws the underline too
}

// This mode also uses thousandths of an inch, so the line height stays 155, but y grows upwards.
// The bottom therefore falls to -565 while the returned height stays positive.
TEST_F(DrawTextOnPage, LinesRunDownTheDeviceWhenYPointsUp) {
    SetMapMode(dc, MM_HIENGLISH);
    RECT r{0, -100, 800, -5000};
    EXPECT_EQ(Calc(kThree, DT_WORDBREAK, r), 3 * 155);
    EXPECT_EQ(r.bottom, -100 - 3 * 155);
}

// With TA_UPDATECP the text starts at the current position, and the coordinates given to TextOut
// are ignored.
TEST_F(DrawTextOnPage, UpdateCpMovesThePositionAlongTheText) {
    MoveToEx(dc, 100, 100, nullptr);
    SetTextAlign(dc, TA_UPDATECP);
    TextOut(dc, 0, 0, "Hello, World", 12);
    POINT p{};
    GetCurrentPositionEx(dc, &p);
    EXPECT_EQ(p.x, 100 + 757);
    EXPECT_EQ(p.y, 100);
    // Right-aligned text ends at the current position, 857, and the position then moves back to
    // the text's left edge.
    SetTextAlign(dc, TA_UPDATECP | TA_RIGHT);
    TextOut(dc, 0, 0, "Hello, World", 12);
    GetCurrentPositionEx(dc, &p);
    EXPECT_EQ(p.x, 100);
}

// The third line starts at 510, below the rectangle's bottom of 400, and is still sent to the
// device; keeping it out of sight is left to the clipping option. Centring puts the lines at 100 +
// 43 / 2 = 121 in whole units.
TEST_F(DrawTextOnPage, DrawsEachLineAtItsPlace) {
    struct Case {
        UINT format;
        int x;        // of every line: each is "Hello, World", 757 wide
        UINT options; // ETO_CLIPPED unless DT_NOCLIP
    } cases[] = {
        {DT_WORDBREAK, 100, ETO_CLIPPED},
        {DT_WORDBREAK | DT_CENTER, 100 + (800 - 757) / 2, ETO_CLIPPED},
        {DT_WORDBREAK | DT_RIGHT | DT_NOCLIP, 900 - 757, 0},
    };
    for (const Case& c : cases) {
        // The records pile up across calls, so each case starts from an empty list.
        out.texts.clear();
        RECT r{100, 200, 900, 400};
        DrawText(dc, kThree, -1, &r, c.format);
        ASSERT_EQ(out.texts.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(out.texts[i].text, "Hello, World");
            EXPECT_EQ(out.texts[i].origin.x, c.x);
            EXPECT_EQ(out.texts[i].origin.y, 200 + i * 155);
            EXPECT_EQ(out.texts[i].options, c.options);
        }
    }
    EXPECT_EQ(GetTextAlign(dc), UINT(TA_LEFT | TA_TOP));
}

// The recorded y is the top of the centred line, 422, whatever alignment the caller had set, and
// that alignment is in force again afterwards.
TEST_F(DrawTextOnPage, KeepsTheCallersTextAlignment) {
    SetTextAlign(dc, TA_CENTER | TA_BASELINE);
    RECT r{0, 0, 1000, 1000};
    DrawText(dc, "Hello", -1, &r, DT_SINGLELINE | DT_VCENTER);
    ASSERT_EQ(out.texts.size(), 1u);
    EXPECT_EQ(out.texts[0].origin.y, (1000 - 155) / 2);
    EXPECT_EQ(GetTextAlign(dc), UINT(TA_CENTER | TA_BASELINE));
}

// Each run is a text call of its own, and the tab itself sends none; it only moves the start of
// "b" to the first stop at 488.
TEST_F(DrawTextOnPage, TabsSplitALineIntoRuns) {
    RECT r{0, 0, 5000, 1000};
    DrawText(dc, "a\tb", -1, &r, DT_EXPANDTABS);
    ASSERT_EQ(out.texts.size(), 2u);
    EXPECT_EQ(out.texts[1].text, "b");
    EXPECT_EQ(out.texts[1].origin.x, 8 * 61);
}

TEST_F(DrawTextOnPage, PrefixUnderlinesItsCharacter) {
    RECT r{0, 0, 5000, 1000};
    DrawText(dc, "&File", -1, &r, DT_SINGLELINE);
    ASSERT_EQ(out.texts.size(), 1u);
    EXPECT_EQ(out.texts[0].text, "File");
    ASSERT_EQ(out.fills.size(), 1u);
    // Under "F" (1251 units: 84.9) just below the baseline (ascent 126): the underline is 67 units
    // below it and 150 thick, 4.5 and 10.2 page units; the page has 10.4 units to a pixel.
    RECT u = out.fills[0];
    EXPECT_EQ(u.left, 0);
    EXPECT_EQ(u.right, 85);
    // Offset and thickness are each rounded to whole units: 4.55 gives 5 and 10.18 gives 10, so
    // the bar runs from 131 to 141.
    EXPECT_EQ(u.top, 126 + 5);
    EXPECT_EQ(u.bottom, 126 + 5 + 10);
}
