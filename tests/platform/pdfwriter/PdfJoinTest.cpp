// Joining the PDF writer's partial documents: sound parts join, pages whole or of pieces; a part that
// is not as Cairo writes it, a piece that cannot be a form, or a page order that does not fit the
// parts, is refused.
#include "platform/pdfwriter/PdfJoin.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/Gdi.h"

#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A Cairo document of letter pages, each with a box in its own shade and a line of text.
std::string Part(int pages, int shade) {
    std::string document;
    HDC dc = zvr::win32::CreatePdfStreamDC(document, 612, 792);
    for (int i = 0; i < pages; ++i) {
        HBRUSH brush = CreateSolidBrush(RGB(shade + i, 0, 0));
        const RECT box{10, 10, 200, 100};
        FillRect(dc, &box, brush);
        DeleteObject(brush);
        TextOut(dc, 20, 150, "Page text", 9);
        EndPage(dc);
    }
    EndDoc(dc);
    DeleteDC(dc);
    return document;
}

// Replaces the first `from` at or after `after` with `to`, of the same length, so offsets stay.
void Replace(std::string& s, const std::string& from, const std::string& to, const std::string& after = "") {
    ASSERT_EQ(from.size(), to.size());
    const size_t at = s.find(from, after.empty() ? 0 : s.find(after));
    ASSERT_NE(at, std::string::npos) << from;
    s.replace(at, from.size(), to);
}

using Piece = zvr::pdf::PdfJoin::Piece;

template <class Order> bool Join(const std::vector<std::string>& parts, const Order& order) {
    std::FILE* out = std::tmpfile();
    std::vector<std::string_view> views(parts.begin(), parts.end());
    zvr::pdf::PdfJoin join(views);
    const bool joined = join.Write(order, out);
    std::fclose(out);
    return joined;
}

TEST(PdfJoin, RefusesPartsThatAreNotAsCairoWritesThem) {
    const std::vector<std::string> sound{Part(2, 10), Part(2, 20)};
    const std::vector<int> order{0, 1, 1, 0};
    ASSERT_TRUE(Join(sound, order));

    struct Case {
        const char* what;
        std::function<void(std::string&)> spoil;
    };
    const Case cases[] = {
        {"objects moved off their offsets", [](std::string& s) { s.insert(s.find(" 0 obj") - 1, " "); }},
        {"truncated", [](std::string& s) { s.resize(s.size() - 40); }},
        {"stream data longer than its /Length", [](std::string& s) { Replace(s, "endstream", "xndstream"); }},
        {"an object in use marked free", [](std::string& s) { Replace(s, " n \n", " f \n", "xref"); }},
        {"catalog with a key of its own",
         [](std::string& s) { Replace(s, "/Type /Catalog", "/Tipe /Catalog"); }},
        {"a kid that is no page", [](std::string& s) { Replace(s, "/Type /Page %", "/Type /Pags %"); }},
        {"a reference to no object", [](std::string& s) { Replace(s, "/Parent 1 0 R", "/Parent 0 0 R"); }},
        {"an unterminated string", [](std::string& s) { Replace(s, "/MediaBox [", "/MediaBox ("); }},
        {"a second cross-reference section", [](std::string& s) { Replace(s, "xref\n0 ", "xref\n1 "); }},
    };
    for (const Case& c : cases) {
        for (size_t spoilt = 0; spoilt < sound.size(); ++spoilt) {
            SCOPED_TRACE(std::string(c.what) + " in part " + std::to_string(spoilt));
            std::vector<std::string> parts = sound;
            c.spoil(parts[spoilt]);
            EXPECT_FALSE(Join(parts, order));
        }
    }

    // The order must take every page of every part once, from parts that exist.
    for (const std::vector<int>& wrong :
         std::vector<std::vector<int>>{{0, 1, 1}, {0, 1, 1, 0, 0}, {0, 1, 2, 0}, {}})
        EXPECT_FALSE(Join(sound, wrong)) << wrong.size();
    EXPECT_FALSE(Join({}, std::vector<int>{}));
}

// A page of pieces needs each piece's page to hold its content, resources and box, and each kid
// taken once.
TEST(PdfJoin, RefusesPiecesThatCannotBeForms) {
    const std::vector<std::string> sound{Part(2, 10), Part(2, 20)};
    const std::vector<std::vector<Piece>> pages{{{0, 0}, {1, 1}}, {{1, 0}}, {{0, 1}}};
    ASSERT_TRUE(Join(sound, pages));
    for (const char* key : {"/Contents", "/Resources", "/MediaBox"}) {
        SCOPED_TRACE(key);
        std::vector<std::string> parts = sound;
        std::string spoilt = key;
        spoilt[1] = 'Q';
        Replace(parts[0], key, spoilt, "/Type /Page %");
        EXPECT_FALSE(Join(parts, pages));
    }
    for (const std::vector<std::vector<Piece>>& wrong : std::vector<std::vector<std::vector<Piece>>>{
             {{{0, 0}, {0, 0}}, {{1, 0}}, {{0, 1}}, {{1, 1}}}, {{{0, 0}, {1, 1}}, {}, {{1, 0}}, {{0, 1}}}})
        EXPECT_FALSE(Join(sound, wrong));
}

} // namespace
