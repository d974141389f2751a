/*
 * Tests the string class from printf-style formatting and searching to in-place edits, comparison,
 * raw buffer access and loading from resources. Tables of cases hold results already computed next
 * to the expected text, and single loops compare them. Out-of-range positions and counts are
 * clamped rather than rejected, and the edit tests run on one string whose contents carry over
 * from call to call. Strings may also appear as arguments of their own Format, so the old text
 * must stay readable until the new one is complete.
 */
#include "platform/mfc/objects/CString.h"
#include "platform/win32/kernel/Resource.h"

#include <gtest/gtest.h>

#include <string>

TEST(CStringFormat, FollowsTheCLibrary) {
    CString name("peak");
    struct Case {
        CString actual;
        const char* expected;
    };
    // Forwards any mix of argument types to Format and returns the string, so that a table row can
    // hold the finished result. CString objects go through it as well as plain values.
    auto format = [](auto... args) {
        CString s;
        s.Format(args...);
        return s;
    };
    Case cases[] = {
        {format("%5d|%-5d|%05d", 42, 42, 42), "   42|42   |00042"},
        {format("%.3f %8.2f %e", 3.14159, -2.5, 12345.678), "3.142    -2.50 1.234568e+04"},
        {format("%g %g %g %g", 0.0001, 100000.0, 1e6, 1.5e-5), "0.0001 100000 1e+06 1.5e-05"},
        {format("%.3s|%6s|%-6s|", "abcdef", "ab", "ab"), "abc|    ab|ab    |"},
        {format("%s and %s", name, CString("more")), "peak and more"}, // CStrings pass as text
        {format("100%% %c", 'x'), "100% x"},
        {format("%x %X %o %u", 255, 255, 8, 4000000000u), "ff FF 10 4000000000"},
        {format("%d:%d:%d:%d", -1, 0, 12, 1 << 30), "-1:0:12:1073741824"},
        {format("%*d|%.*f", 4, 7, 1, 0.25), "   7|0.2"},
        {format("no arguments"), "no arguments"},
        {format(""), ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.actual, c.expected);

    CString self("x");
    // Writing the result straight into the string's buffer would destroy the arguments while they
    // are still being read.
    self.Format("%s%s", self, self); // its own text as argument
    EXPECT_STREQ(self, "xx");

    // Texts on either side of the length formatted in one go come out whole, their own text too.
    for (const int length : {254, 255, 256, 1000}) {
        // The lengths straddle 256: with the added bar or terminator, 254 and 255 sit at the edge,
        // and 1000 is far beyond it. The comparison uses std::string so that a cut-off or repeated
        // piece shows as a difference.
        const std::string text(static_cast<size_t>(length), 'a');
        CString long_;
        long_.Format("%s|", text.c_str());
        EXPECT_EQ(std::string(static_cast<LPCTSTR>(long_)), text + "|");
        CString own(text.c_str());
        own.Format("%s%s", own, own);
        EXPECT_EQ(std::string(static_cast<LPCTSTR>(own)), text + text);
    }
}

TEST(CString, FindMidAndTrimAtTheEdges) {
    // Ten characters: a is at 2, the comma at 3, b at 4, semicolons at 5 and 6, c at 7, and blanks
    // at both ends.
    const CString s("  a,b;;c  ");
    // A negative start moves to 0 while the count is kept, so Mid(-3, 4) gives the first four
    // characters. A negative count gives an empty string, and an excessive one stops at the end.
    struct Case {
        CString actual;
        const char* expected;
    } cases[] = {
        {s.Mid(2, 3), "a,b"}, {s.Mid(8), "  "},         {s.Mid(20), ""},    {s.Mid(-3, 4), "  a,"},
        {s.Mid(3, -1), ""},   {s.Mid(5, 100), ";;c  "}, {s.Left(3), "  a"}, {s.Left(-1), ""},
        {s.Left(50), s},      {s.Right(3), "c  "},      {s.Right(99), s},   {s.Right(0), ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.actual, c.expected);

    // Empty search text matches at the start position up to and including the end: 10 is accepted
    // and 11 is not. A negative start searches from 0.
    struct FindCase {
        int actual, expected;
    } finds[] = {
        {s.Find(';'), 5},       {s.Find(';', 6), 6},    {s.Find(';', 7), -1},      {s.Find(';', 10), -1},
        {s.Find(';', -5), 5},   {s.Find(";c"), 6},      {s.Find(""), 0},           {s.Find("", 10), 10},
        {s.Find("", 11), -1},   {s.Find("zz"), -1},     {s.ReverseFind(' '), 9},   {s.ReverseFind('q'), -1},
        {s.FindOneOf(",;"), 3}, {s.FindOneOf("q"), -1}, {CString().Find('a'), -1},
    };
    for (const FindCase& f : finds)
        EXPECT_EQ(f.actual, f.expected);

    // The lambdas capture nothing, so they convert to plain function pointers. A text argument to
    // the trim calls is a set of characters, not a suffix: "0." strips the zeros of "0.500" and
    // stops at the 5.
    struct TrimCase {
        const char* input;
        void (*trim)(CString&);
        const char* expected;
    } trims[] = {
        {" \t\r\n x y \n", [](CString& t) { t.TrimLeft(); }, "x y \n"},
        {" \t\r\n x y \n", [](CString& t) { t.TrimRight(); }, " \t\r\n x y"},
        {"   ", [](CString& t) { t.TrimRight(); }, ""},
        {"   ", [](CString& t) { t.TrimLeft(); }, ""},
        {"xxaxx", [](CString& t) { t.TrimLeft('x'); }, "axx"},
        {"xxaxx", [](CString& t) { t.TrimRight('x'); }, "xxa"},
        {"xxxx", [](CString& t) { t.TrimRight('x'); }, ""},
        {"0.500", [](CString& t) { t.TrimRight("0."); }, "0.5"},
        {"", [](CString& t) { t.TrimRight("0"); }, ""},
    };
    for (const TrimCase& t : trims) {
        CString text(t.input);
        t.trim(text);
        EXPECT_STREQ(text, t.expected) << '"' << t.input << '"';
    }
}

TEST(CString, EditsClampToTheString) {
    CString s("abcabc");
    EXPECT_EQ(s.Replace("bc", "XYZ"), 2);
    EXPECT_STREQ(s, "aXYZaXYZ");
    // Empty search text replaces nothing and returns 0.
    EXPECT_EQ(s.Replace("", "q"), 0);
    EXPECT_EQ(s.Replace('Z', 'z'), 2);
    EXPECT_EQ(s.Remove('X'), 2);
    EXPECT_STREQ(s, "aYzaYz");
    // Delete returns the new length, not the number removed: "aYzaYz" keeps its first four
    // characters. Deleting at 10, past the end, changes nothing and returns 4 again.
    EXPECT_EQ(s.Delete(4, 100), 4); // past the end: only what is there
    EXPECT_EQ(s.Delete(10), 4);
    // Positions outside the string are moved to its nearest end, so -2 inserts at the front and 99
    // at the back. Insert also returns the new length.
    EXPECT_EQ(s.Insert(-2, '<'), 5);
    EXPECT_EQ(s.Insert(99, ">"), 6);
    EXPECT_STREQ(s, "<aYza>");
    s.MakeUpper();
    EXPECT_STREQ(s, "<AYZA>");
    // The length is 6, so index 6 is the first one past the text.
    EXPECT_EQ(s.GetAt(6), '\0'); // outside the string
}

TEST(CString, ComparesAndConcatenates) {
    CString a("Apple");
    EXPECT_EQ(a.CompareNoCase("aPPLE"), 0);
    EXPECT_LT(a.CompareNoCase("apples"), 0);
    EXPECT_GT(a.CompareNoCase("APP"), 0);
    EXPECT_LT(a.Compare("apple"), 0); // 'A' sorts before 'a'
    EXPECT_TRUE(a == "Apple");
    EXPECT_TRUE("Apple" == a);
    EXPECT_TRUE(a != CString("apple"));
    EXPECT_TRUE(a < "Banana");
    EXPECT_STREQ("x" + a + '!' + CString("y") + "z", "xApple!yz");
    // A null pointer is accepted and makes an empty string.
    CString nullText(static_cast<LPCTSTR>(nullptr));
    EXPECT_TRUE(nullText.IsEmpty());
}

TEST(CString, BufferAccess) {
    CString s("abc");
    char* p = s.GetBuffer(10);
    strcpy(p, "longer text");
    s.ReleaseBuffer();
    EXPECT_STREQ(s, "longer text");
    p = s.GetBuffer(0);
    // ReleaseBuffer without an argument measures up to the first terminator, so this write cuts
    // the string to two characters.
    p[2] = '\0';
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 2);
    // Sets the length to 5 outright. The explicit 1 given to ReleaseBuffer then decides the final
    // length, without a search for a terminator.
    s.GetBufferSetLength(5);
    s.ReleaseBuffer(1);
    EXPECT_STREQ(s, "l");
}

TEST(CString, LoadsStringsThroughTheResourceChain) {
    // Registers a module made from resource text. The later calls name only an id, so the string
    // has to be found through the chain of loaded modules.
    HINSTANCE module = ResourceLoadModuleText(
        "STRING 16413 \"Page %d of %d\"\nSTRING 4318 \"Replace %s in %s?\"\n", "host", "");
    ASSERT_NE(module, nullptr);
    CString s("old");
    EXPECT_TRUE(s.LoadString(16413));
    EXPECT_STREQ(s, "Page %d of %d");
    // Given a number first, Format loads that string resource and uses it as the pattern for the
    // remaining arguments.
    s.Format(16413u, 2, 7);
    EXPECT_STREQ(s, "Page 2 of 7");
    s.Format(4318u, "Method 1", CString("Project"));
    EXPECT_STREQ(s, "Replace Method 1 in Project?");
    // A missing id returns FALSE and also empties the string, so the text from the previous call
    // does not linger.
    EXPECT_FALSE(s.LoadString(1));
    EXPECT_TRUE(s.IsEmpty());
    ResourceFreeModule(module);
}
