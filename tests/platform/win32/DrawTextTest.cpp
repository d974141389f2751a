/*
 * Lays out short strings with TextLayout and checks the lines, runs, tab positions, prefix
 * underlines and widths that come back. Each layout is built from a text, DT_ flags, a line width,
 * a tab distance and a function that gives a character's advance. Since that function is a plain
 * lambda, no font or device context is needed and the expected numbers can be worked out by hand.
 */
#include "platform/win32/GdiText.h"
#include "platform/win32/TextLayout.h"

#include <gtest/gtest.h>

using zvr::win32::TextLayout;

namespace {

// Every character 10 units wide, so widths read as character counts.
const TextLayout::Advance kTen = [](char32_t) { return 10.0; };

// Joins the runs of a line with nothing between them, so an expanded tab leaves no trace here;
// tests of tab positions look at the runs themselves.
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

// "aaa bbb" is 7 characters, 70 units: it stays whole at 75 and 70 and breaks at 69. Trailing
// blanks go even where there is room, as in the case 200 wide, and a width of 0 still yields a
// line for its one word.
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

// A "\r\n" pair counts as one break, and a break at the very end opens no further line, while two
// in a row keep the empty line between them. Empty text has no lines at all, so Lines()[0] can't
// be read for it. The last case is 70 wide in a width of 30: DT_SINGLELINE wins over DT_WORDBREAK.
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

TEST(TextLayout, ExpandsTabsToStops) {
    TextLayout expanded(U"ab\tc\t\td", DT_EXPANDTABS, 0, 80, kTen);
    ASSERT_EQ(expanded.Lines().size(), 1u);
    const auto& runs = expanded.Lines()[0].runs;
    // Four pieces of tab handling give just three runs: the two tabs in a row move the position
    // twice but add no empty run.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, U"ab");
    EXPECT_EQ(runs[0].x, 0);
    EXPECT_EQ(runs[1].text, U"c");
    EXPECT_EQ(runs[1].x, 80);
    EXPECT_EQ(runs[2].text, U"d");
    EXPECT_EQ(runs[2].x, 240); // 90 -> 160 -> 240
    EXPECT_EQ(expanded.Lines()[0].width, 250);

    // A tab exactly on a stop moves to the next one.
    EXPECT_EQ(TextLayout(U"abcdefgh\tx", DT_EXPANDTABS, 0, 80, kTen).Lines()[0].runs[1].x, 160);

    // Without expansion a tab is a character like any other.
    TextLayout plain(U"ab\tc", 0, 0, 80, kTen);
    EXPECT_EQ(plain.Lines()[0].runs.size(), 1u);
    EXPECT_EQ(plain.Lines()[0].width, 40);
}

TEST(TextLayout, WordBreakMeasuresWithExpandedTabs) {
    // "a<tab>b" is 90 wide with tabs expanded, 30 without.
    EXPECT_EQ(TextLayout(U"a\tb c", DT_WORDBREAK | DT_EXPANDTABS, 100, 80, kTen).Lines().size(), 2u);
    // Unexpanded, the whole text is 5 characters, 50 units, and fits in 100. Expanded, " c" would
    // take the 90 to 110, hence the second line above.
    EXPECT_EQ(TextLayout(U"a\tb c", DT_WORDBREAK, 100, 80, kTen).Lines().size(), 1u);
}

// The underline position counts the characters shown, not those given: in "Save &As" five stand
// before the A, so it is 50. A width of 0 means no underline, as for a doubled prefix or one at
// the end with nothing to mark.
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

TEST(TextLayout, WidthIsTheWidestLineRoundedOnce) {
    const TextLayout::Advance third = [](char32_t) { return 10.0 / 3; };
    // Rounding each advance to 3 before adding would give 9 and 18 instead of 10 and 20.
    TextLayout layout(U"abc\nabcdef", 0, 0, 80, third);
    EXPECT_EQ(layout.Lines()[0].width, 10);
    EXPECT_EQ(layout.Width(), 20);
}
