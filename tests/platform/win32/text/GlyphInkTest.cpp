// GlyphInk answers as Cairo's own ink extents do, and leaves the answer to them at the box's edges.
#include "platform/win32/text/GlyphInk.h"
#include "platform/win32/text/FontEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

using zvr::win32::FontEngine;
using zvr::win32::GlyphInk;

namespace {

// Liberation Sans at an em of 100 units, unhinted, as text is laid out for PDF.
class GlyphInkTest : public ::testing::Test {
protected:
    void SetUp() override {
        LOGFONT lf{};
        lf.lfHeight = -100;
        std::strcpy(lf.lfFaceName, "Arial");
        m_face = FontEngine::Instance().Resolve(lf);
        ASSERT_NE(m_face, nullptr);
        cairo_matrix_t size, identity;
        cairo_matrix_init_scale(&size, 100, 100);
        cairo_matrix_init_identity(&identity);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        m_font = cairo_scaled_font_create(m_face->CairoFace(), &size, &identity, options);
        cairo_font_options_destroy(options);
    }
    void TearDown() override { cairo_scaled_font_destroy(m_font); }

    // The text's glyphs from (x, y), each advanced 60 units.
    std::vector<cairo_glyph_t> Glyphs(const char* text, double x, double y) const {
        std::vector<cairo_glyph_t> glyphs;
        for (const char* c = text; *c; ++c, x += 60)
            glyphs.push_back({m_face->GlyphIndex(static_cast<unsigned char>(*c)), x, y});
        return glyphs;
    }

    // Cairo's ink box of the glyphs, rounded outwards to whole units.
    RECT Ink(const std::vector<cairo_glyph_t>& glyphs, cairo_scaled_font_t* font = nullptr) const {
        cairo_text_extents_t ink;
        cairo_scaled_font_glyph_extents(font ? font : m_font, glyphs.data(), static_cast<int>(glyphs.size()),
                                        &ink);
        const double left = glyphs[0].x + ink.x_bearing, top = glyphs[0].y + ink.y_bearing;
        return RECT{static_cast<LONG>(std::floor(left)), static_cast<LONG>(std::floor(top)),
                    static_cast<LONG>(std::ceil(left + ink.width)),
                    static_cast<LONG>(std::ceil(top + ink.height))};
    }

    std::shared_ptr<const zvr::win32::FontFace> m_face;
    cairo_scaled_font_t* m_font = nullptr;
};

TEST_F(GlyphInkTest, AnswersAsCairosInkExtents) {
    const auto glyphs = Glyphs("Wg|j", 1000.25, 2000.5);
    const RECT ink = Ink(glyphs);
    struct Case {
        const char* what;
        RECT box;
        bool inside;
    } cases[] = {
        {"a unit around the ink", {ink.left - 1, ink.top - 1, ink.right + 1, ink.bottom + 1}, true},
        {"far around the ink", {0, 0, 10000, 10000}, true},
        {"left edge cuts it", {ink.left + 2, ink.top - 1, ink.right + 1, ink.bottom + 1}, false},
        {"top edge cuts it", {ink.left - 1, ink.top + 2, ink.right + 1, ink.bottom + 1}, false},
        {"right edge cuts it", {ink.left - 1, ink.top - 1, ink.right - 2, ink.bottom + 1}, false},
        {"bottom edge cuts it (the descender)",
         {ink.left - 1, ink.top - 1, ink.right + 1, ink.bottom - 2},
         false},
        {"elsewhere", {0, 0, 100, 100}, false},
    };
    for (const Case& c : cases) {
        const std::optional<bool> inside = GlyphInk::Inside(m_font, glyphs, c.box);
        ASSERT_TRUE(inside.has_value()) << c.what;
        EXPECT_EQ(*inside, c.inside) << c.what;
    }
}

TEST_F(GlyphInkTest, LeavesInkOnAnEdgeToCairo) {
    // The first glyph placed so that its ink starts on the box's left edge.
    const cairo_glyph_t alone{m_face->GlyphIndex('H'), 0, 0};
    cairo_text_extents_t h;
    cairo_scaled_font_glyph_extents(m_font, &alone, 1, &h);
    const auto glyphs = Glyphs("Hl", 500 - h.x_bearing, 800);
    const RECT ink = Ink(glyphs);
    EXPECT_EQ(GlyphInk::Inside(m_font, glyphs, RECT{500, ink.top - 1, ink.right + 1, ink.bottom + 1}),
              std::nullopt);
}

TEST_F(GlyphInkTest, GlyphsWithoutInkAreInsideAnyBox) {
    EXPECT_EQ(GlyphInk::Inside(m_font, Glyphs("   ", 0, 0), RECT{5000, 5000, 5001, 5001}), true);
    // A space before the ink counts for nothing.
    const auto glyphs = Glyphs(" W", 100, 300);
    const RECT ink = Ink(Glyphs("W", 160, 300));
    EXPECT_EQ(
        GlyphInk::Inside(m_font, glyphs, RECT{ink.left - 1, ink.top - 1, ink.right + 1, ink.bottom + 1}),
        true);
}

// The boxes kept are each font's own: the same glyphs asked for in two sizes by turns, and glyphs
// far apart in the font, are answered as Cairo answers for that font.
TEST_F(GlyphInkTest, KeepsEachFontsGlyphsApart) {
    cairo_matrix_t size, identity;
    cairo_matrix_init_scale(&size, 10, 10);
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_scaled_font_t* small = cairo_scaled_font_create(m_face->CairoFace(), &size, &identity, options);
    cairo_font_options_destroy(options);
    std::vector<cairo_glyph_t> glyphs = Glyphs("Ag", 1000, 2000);
    for (char32_t far : {U'\u0416', U'\u20AC'}) // Cyrillic Zhe and the euro sign, past the first glyphs
        glyphs.push_back({m_face->GlyphIndex(far), 1000 + 60.0 * glyphs.size(), 2000});
    ASSERT_GT(glyphs.back().index, 256u);
    const RECT large = Ink(glyphs), little = Ink(glyphs, small);
    const RECT aroundLarge{large.left - 1, large.top - 1, large.right + 1, large.bottom + 1};
    const RECT aroundSmall{little.left - 1, little.top - 1, little.right + 1, little.bottom + 1};
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(GlyphInk::Inside(small, glyphs, aroundSmall), true) << round;
        EXPECT_EQ(GlyphInk::Inside(m_font, glyphs, aroundSmall), false) << round;
        EXPECT_EQ(GlyphInk::Inside(m_font, glyphs, aroundLarge), true) << round;
    }
    cairo_scaled_font_destroy(small);
}

// Each thread keeps its own glyphs; a font in error is left to Cairo.
TEST_F(GlyphInkTest, ServesEveryThreadAndNoBrokenFont) {
    const auto glyphs = Glyphs("Peak", 300, 400);
    const RECT ink = Ink(glyphs);
    const RECT around{ink.left - 1, ink.top - 1, ink.right + 1, ink.bottom + 1};
    std::optional<bool> answers[2];
    std::thread first([&] { answers[0] = GlyphInk::Inside(m_font, glyphs, around); });
    std::thread second([&] { answers[1] = GlyphInk::Inside(m_font, glyphs, RECT{0, 0, 1, 1}); });
    first.join();
    second.join();
    EXPECT_EQ(answers[0], true);
    EXPECT_EQ(answers[1], false);
    EXPECT_EQ(GlyphInk::Inside(nullptr, glyphs, around), std::nullopt);
}

} // namespace
