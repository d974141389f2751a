#include "platform/win32/text/FontEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

using zvr::win32::DecodeText;
using zvr::win32::FontEngine;
using zvr::win32::ScaledFont;

namespace {

LOGFONT MakeFont(const char* face, LONG height, LONG weight = FW_NORMAL, BYTE italic = 0) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

std::string FileName(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

ScaledFont Scaled(const LOGFONT& lf, double xScale = 1.0, double yScale = 1.0) {
    auto face = FontEngine::Instance().Resolve(lf);
    EXPECT_NE(face, nullptr);
    return ScaledFont(face, lf, xScale, yScale);
}

} // namespace

// The faces come from fonts-liberation's own folder, so that other versions of the Liberation families
// (fonts-liberation2 has other widths) never change a layout, whatever else the machine has installed.
TEST(FontEngine, ResolvesWindowsFacesToTheirMetricCompatibleFaces) {
    struct Case {
        const char* face;
        LONG weight;
        BYTE italic;
        const char* file;
    } cases[] = {
        {"Arial", FW_NORMAL, 0, "LiberationSans-Regular.ttf"},
        {"arial", FW_BOLD, 0, "LiberationSans-Bold.ttf"},
        {"Times New Roman", FW_NORMAL, 0, "LiberationSerif-Regular.ttf"},
        {"Times New Roman", FW_NORMAL, 1, "LiberationSerif-Italic.ttf"},
        {"Courier New", FW_NORMAL, 0, "LiberationMono-Regular.ttf"},
        {"Courier New", FW_BOLD, 1, "LiberationMono-BoldItalic.ttf"},
        {"Arial", FW_MEDIUM, 0, "LiberationSans-Regular.ttf"},
        {"Arial", FW_SEMIBOLD, 0, "LiberationSans-Bold.ttf"},
    };
    for (const Case& c : cases) {
        auto face = FontEngine::Instance().Resolve(MakeFont(c.face, -139, c.weight, c.italic));
        ASSERT_NE(face, nullptr) << c.face;
        EXPECT_EQ(face->File(), std::string("/usr/share/fonts/truetype/liberation/") + c.file)
            << c.face << " " << c.weight << " " << int(c.italic);
    }
}

TEST(FontEngine, FaceWithoutNameFollowsPitchAndFamily) {
    LOGFONT lf = MakeFont("", -139);
    EXPECT_EQ(FontEngine::FamilyFor(lf), "Liberation Sans");
    lf.lfPitchAndFamily = FF_ROMAN | VARIABLE_PITCH;
    EXPECT_EQ(FontEngine::FamilyFor(lf), "Liberation Serif");
    lf.lfPitchAndFamily = FF_DONTCARE | FIXED_PITCH;
    EXPECT_EQ(FontEngine::FamilyFor(lf), "Liberation Mono");
}

// A font resolved at once on two threads, nothing being resolved ahead, is one face; family lists
// read fontconfig's configuration, which the common faces never need.
TEST(FontEngine, FontResolvedAtOnceOnTwoThreadsIsOneFace) {
    std::shared_ptr<const zvr::win32::FontFace> faces[2];
    std::thread other([&] { faces[1] = FontEngine::Instance().Resolve(MakeFont("Arial", -139)); });
    faces[0] = FontEngine::Instance().Resolve(MakeFont("Arial", -139));
    other.join();
    ASSERT_NE(faces[0], nullptr);
    EXPECT_EQ(faces[0].get(), faces[1].get());
    EXPECT_EQ(FileName(faces[0]->File()), "LiberationSans-Regular.ttf");
    const std::vector<std::string> families = FontEngine::Families(DEFAULT_CHARSET);
    EXPECT_NE(std::find(families.begin(), families.end(), "Liberation Sans"), families.end());
}

// A font resolved ahead on a thread of its own is the face later requests for it get,
// whether they come before or after that thread is done with it; other fonts resolve as before.
TEST(FontEngine, FontResolvedAheadIsTheFaceLaterRequestsGet) {
    const LOGFONT ahead[] = {MakeFont("Arial", -139, FW_BOLD), MakeFont("Times New Roman", -111)};
    FontEngine::ResolveAhead(ahead);
    FontEngine::ResolveAhead(ahead); // a second start does nothing
    const auto regular = FontEngine::Instance().Resolve(MakeFont("Arial", -111));
    const auto first = FontEngine::Instance().Resolve(ahead[0]);
    const auto serif = FontEngine::Instance().Resolve(ahead[1]);
    std::shared_ptr<const zvr::win32::FontFace> other;
    std::thread([&] { other = FontEngine::Instance().Resolve(MakeFont("Arial", -167, FW_BOLD)); }).join();
    ASSERT_NE(regular, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(serif, nullptr);
    EXPECT_EQ(FileName(regular->File()), "LiberationSans-Regular.ttf");
    EXPECT_EQ(FileName(first->File()), "LiberationSans-Bold.ttf");
    EXPECT_EQ(FileName(serif->File()), "LiberationSerif-Regular.ttf");
    EXPECT_EQ(first.get(), other.get()); // the height does not choose the face
}

TEST(FontEngine, UnknownFaceStillResolves) {
    auto face = FontEngine::Instance().Resolve(MakeFont("No Such Face At All", -139));
    ASSERT_NE(face, nullptr);
    EXPECT_FALSE(face->File().empty());
}

TEST(FontEngine, CachesResolvedFaces) {
    auto a = FontEngine::Instance().Resolve(MakeFont("Arial", -139));
    auto b = FontEngine::Instance().Resolve(MakeFont("ARIAL", -200));
    EXPECT_EQ(a.get(), b.get());
}

TEST(FontEngine, CacheLetsGoOfFacesNoLongerInUse) {
    std::weak_ptr<const zvr::win32::FontFace> first =
        FontEngine::Instance().Resolve(MakeFont("Unused 0", -139));
    auto held = FontEngine::Instance().Resolve(MakeFont("Unused 1", -139));
    for (int i = 2; i < 200; ++i)
        FontEngine::Instance().Resolve(MakeFont(("Unused " + std::to_string(i)).c_str(), -139));
    EXPECT_TRUE(first.expired());
    EXPECT_GT(held->GetMetrics().unitsPerEm, 0); // a face in use stays whole
}

// At 1000 units per inch, a 10-point font is 139 units high (the em). Liberation Sans has 2048
// units per em, win ascent 1854 and descent 434. "Hello, World" advances 1479 + 1139 + 455 + 455
// + 1139 + 569 + 569 + 1933 + 1139 + 682 + 455 + 1139 = 11153 design units: 756.97 -> 757.
TEST(FontEngine, ExtentsOfTenPointTextInThousandthsOfAnInch) {
    struct Case {
        const char* face;
        int cx; // design-unit advances x 139 / 2048
        int cy; // round(winAscent x 139 / 2048) + round(winDescent x 139 / 2048)
    } cases[] = {
        {"Arial", 757, 126 + 29},           // 11153 units; 1854 / 434
        {"Times New Roman", 733, 124 + 30}, // 10806 units; 1825 / 443
        {"Courier New", 1001, 116 + 42},    // 12 x 1229 units; 1705 / 615
    };
    for (const Case& c : cases) {
        SIZE size = Scaled(MakeFont(c.face, -139)).Extent("Hello, World");
        EXPECT_EQ(size.cx, c.cx) << c.face;
        EXPECT_EQ(size.cy, c.cy) << c.face;
    }
    EXPECT_EQ(Scaled(MakeFont("Arial", -139)).Extent("").cx, 0);
}

TEST(FontEngine, LogicalExtentsDoNotDependOnTheDeviceResolution) {
    // Thousandths of an inch on the 96 dpi screen, a 600 dpi printer and 1:1.
    for (double scale : {0.096, 0.6, 1.0}) {
        ScaledFont font = Scaled(MakeFont("Arial", -139), scale, scale);
        EXPECT_EQ(font.Extent("Hello, World").cx, 757) << scale;
        EXPECT_EQ(font.Metrics().tmHeight, 155) << scale;
        EXPECT_NEAR(font.EmDevice(), 139 * scale, 1e-9);
    }
    // A degenerate mapping measures one to one instead of dividing by zero.
    EXPECT_EQ(Scaled(MakeFont("Arial", -139), 0.0, 0.0).Extent("Hello, World").cx, 757);
}

TEST(FontEngine, TextMetricsOfTenPointArial) {
    TEXTMETRIC tm = Scaled(MakeFont("Arial", -139)).Metrics();
    EXPECT_EQ(tm.tmAscent, 126);
    EXPECT_EQ(tm.tmDescent, 29);
    EXPECT_EQ(tm.tmHeight, 155);
    EXPECT_EQ(tm.tmInternalLeading, 16); // 155 - 139
    EXPECT_EQ(tm.tmExternalLeading, 5);  // hhea line gap 67 x 139 / 2048 = 4.55
    EXPECT_EQ(tm.tmAveCharWidth, 61);    // frequency-weighted lowercase average 904 x 139 / 2048
    EXPECT_EQ(tm.tmMaxCharWidth, 152);   // 2240 x 139 / 2048
    EXPECT_EQ(tm.tmWeight, FW_NORMAL);
    EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, TMPF_FIXED_PITCH); // set means variable pitch
    EXPECT_EQ(tm.tmPitchAndFamily & 0xF0, FF_SWISS);

    TEXTMETRIC mono = Scaled(MakeFont("Courier New", -139)).Metrics();
    EXPECT_EQ(mono.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);
    EXPECT_EQ(mono.tmAveCharWidth, 83); // 1229 x 139 / 2048 = 83.4
    EXPECT_EQ(mono.tmExternalLeading, 0);
}

TEST(FontEngine, PositiveHeightIsTheCellHeight) {
    for (LONG height : {12, 16, 100, 155, 1000}) {
        TEXTMETRIC cell = Scaled(MakeFont("Arial", height)).Metrics();
        EXPECT_EQ(cell.tmHeight, cell.tmAscent + cell.tmDescent);
        EXPECT_NEAR(cell.tmHeight, height, 1) << height;
        TEXTMETRIC em = Scaled(MakeFont("Arial", -height)).Metrics();
        EXPECT_EQ(em.tmHeight - em.tmInternalLeading, height) << height;
        EXPECT_GT(em.tmHeight, cell.tmHeight) << height;
    }
    // 155 cell units hold a 155 x 2048 / 2288 = 138.75 em, which rounds to the 10-point font.
    TEXTMETRIC tm = Scaled(MakeFont("Arial", 155)).Metrics();
    EXPECT_EQ(tm.tmHeight, 155);
    EXPECT_EQ(tm.tmInternalLeading, 16);
}

TEST(FontEngine, ZeroHeightGetsADefaultSize) {
    TEXTMETRIC tm = Scaled(MakeFont("Arial", 0)).Metrics();
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 16);
}

// Heights and widths from a damaged file, or a default size in a vast mapping, stop at a 2^20 em and
// average width instead of overflowing the metrics.
TEST(FontEngine, HugeSizesKeepTheMetricsInRange) {
    struct Case {
        LONG height;
        LONG width;
        double scale;
        int em;
        int average; // 0: the face's own
    } cases[] = {
        {INT32_MIN, 0, 1.0, 1 << 20, 0},
        {INT32_MAX, 0, 1.0, 1 << 20, 0},
        {0, 0, 1e-9, 1 << 20, 0},
        {-139, INT32_MAX, 0.096, 139, 1 << 20},
        {-139, INT32_MIN, 1.0, 139, 1 << 20},
    };
    for (const Case& c : cases) {
        LOGFONT lf = MakeFont("Arial", c.height);
        lf.lfWidth = c.width;
        TEXTMETRIC tm = Scaled(lf, c.scale, c.scale).Metrics();
        SCOPED_TRACE(std::to_string(c.height) + " " + std::to_string(c.width));
        EXPECT_EQ(tm.tmHeight, static_cast<long long>(tm.tmAscent) + tm.tmDescent);
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, c.em);
        if (c.average) {
            EXPECT_EQ(tm.tmAveCharWidth, c.average);
        }
        EXPECT_LT(tm.tmMaxCharWidth, 4 << 20);
    }
}

TEST(FontEngine, WidthStretchesTheGlyphs) {
    LOGFONT lf = MakeFont("Arial", -139);
    int natural = Scaled(lf).Extent("Hello, World").cx;
    lf.lfWidth = 122; // twice the average character width of 61.36
    ScaledFont wide = Scaled(lf);
    EXPECT_NEAR(wide.Extent("Hello, World").cx, natural * 122 / 61.355, 1.0);
    EXPECT_EQ(wide.Metrics().tmAveCharWidth, 122);
    EXPECT_EQ(wide.Metrics().tmHeight, 155);
}

TEST(FontEngine, DecodesUtf8AndTakesOtherBytesAsWindows1252) {
    struct Case {
        const char* bytes;
        std::u32string text;
    } cases[] = {
        {"abc", U"abc"},
        {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},     // UTF-8
        {"\xE9t\xE9", U"\u00E9t\u00E9"},             // Windows-1252
        {"\x80 \x96 \x81", U"\u20AC \u2013 \u0081"}, // where it is not Latin-1
        {"\xE2\x82\xAC", U"\u20AC"},                 // three bytes
        {"\xC0\xAF", U"\u00C0\u00AF"},               // overlong
        {"\xE2\x82", U"\u00E2\u201A"},               // truncated
        {"\xED\xA0\x80", U"\u00ED\u00A0\u20AC"},     // a surrogate
    };
    const ScaledFont font = Scaled(MakeFont("Arial", -139));
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeText(c.bytes), c.text) << c.bytes;
        // Measured from the bytes, the text is the characters it decodes to.
        EXPECT_EQ(font.Extent(std::string_view(c.bytes)).cx, font.Extent(std::u32string_view(c.text)).cx)
            << c.bytes;
    }
}

// Metafile text is played as UTF-8 with one advance for each of its code points.
TEST(FontEngine, CodePointsComeBackFromTheirUtf8) {
    const std::u32string text = {U'\0', 0x7F, 0x80, 0xE9, 0x7FF, 0x800, 0xFFFD, 0xFFFF, 0x10000, 0x10FFFF};
    EXPECT_EQ(DecodeText(zvr::win32::EncodeText(text)), text);
}

namespace {

struct Enumerated {
    std::vector<std::string> faces;
    std::vector<int> types;
    int stopAfter = -1;
};

int Collect(ENUMLOGFONTEX* elf, NEWTEXTMETRICEX* ntm, int type, LPARAM lParam) {
    auto* out = reinterpret_cast<Enumerated*>(lParam);
    out->faces.emplace_back(elf->elfLogFont.lfFaceName);
    out->types.push_back(type);
    EXPECT_EQ(ntm->ntmTm.tmHeight, elf->elfLogFont.lfHeight);
    return int(out->faces.size()) != out->stopAfter;
}

Enumerated Enumerate(const char* face, BYTE charSet, int stopAfter = -1) {
    HDC dc = CreateCompatibleDC(nullptr);
    LOGFONT lf = MakeFont(face, 0);
    lf.lfCharSet = charSet;
    Enumerated out;
    out.stopAfter = stopAfter;
    int result = EnumFontFamiliesEx(dc, &lf, Collect, reinterpret_cast<LPARAM>(&out), 0);
    EXPECT_EQ(result, stopAfter < 0 ? 1 : 0);
    DeleteDC(dc);
    return out;
}

} // namespace

TEST(FontEngine, EnumeratesFamiliesWithTheWindowsFacesAmongThem) {
    Enumerated all = Enumerate("", ANSI_CHARSET);
    for (const char* face : {"Arial", "Courier New", "Times New Roman", "Liberation Sans"})
        EXPECT_NE(std::find(all.faces.begin(), all.faces.end(), face), all.faces.end()) << face;
    EXPECT_TRUE(std::is_sorted(all.faces.begin(), all.faces.end()));
    EXPECT_TRUE(
        std::all_of(all.types.begin(), all.types.end(), [](int t) { return t == TRUETYPE_FONTTYPE; }));

    EXPECT_EQ(Enumerate("arial", ANSI_CHARSET).faces, std::vector<std::string>{"Arial"});
    EXPECT_EQ(Enumerate("", DEFAULT_CHARSET, 2).faces.size(), 2u); // a callback returning 0 stops
}
