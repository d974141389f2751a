#include "platform/win32/text/GlyphInk.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace zvr::win32 {

namespace {

// Farther than this from an edge, in user units, the sums here and Cairo's agree on its side: they
// differ in the last bits of coordinates of a few thousand units at most.
constexpr double kTolerance = 1e-6;
// Glyph indexes are 16 bits in the fonts this system reads.
constexpr unsigned long kGlyphIndexes = 1ul << 16;
// A font's boxes are kept in pages of this many glyphs, made as a glyph of theirs is asked for: a
// Latin text's glyphs lie on one or two.
constexpr unsigned long kPageGlyphs = 256;
// The boxes' room kept per thread, and the fonts held, before starting afresh.
constexpr std::size_t kMostBoxes = std::size_t{1} << 16;
constexpr std::size_t kMostFonts = 64;

// A glyph's ink shown at the origin; none for a glyph without ink, which Cairo leaves out.
struct Box {
    double left, top, right, bottom;
    bool ink;
    bool known; // measured: a page's other boxes are not until asked for
};

// The boxes this thread asked for, each font held while its glyphs are kept.
class Boxes {
public:
    Boxes() = default;
    Boxes(const Boxes&) = delete;
    Boxes& operator=(const Boxes&) = delete;
    ~Boxes() { Clear(); }

    // The glyph's box; `glyph` below kGlyphIndexes.
    const Box& Of(cairo_scaled_font_t* font, unsigned long glyph) {
        if (m_room >= kMostBoxes)
            Clear();
        std::vector<std::unique_ptr<Box[]>>& pages = PagesOf(font);
        const unsigned long page = glyph / kPageGlyphs;
        if (page >= pages.size())
            pages.resize(page + 1);
        if (!pages[page]) {
            pages[page] = std::make_unique<Box[]>(kPageGlyphs);
            m_room += kPageGlyphs;
        }
        Box& box = pages[page][glyph % kPageGlyphs];
        if (!box.known) {
            const cairo_glyph_t alone{glyph, 0, 0};
            cairo_text_extents_t e;
            cairo_scaled_font_glyph_extents(font, &alone, 1, &e);
            box = Box{e.x_bearing,
                      e.y_bearing,
                      e.x_bearing + e.width,
                      e.y_bearing + e.height,
                      e.width > 0 && e.height > 0,
                      true};
        }
        return box;
    }

private:
    struct FontBoxes {
        cairo_scaled_font_t* font;
        std::vector<std::unique_ptr<Box[]>> pages; // by glyph index / kPageGlyphs
    };

    // The font's pages, the font held from its first glyph on. Texts come mostly in one font after
    // another, so the last font is looked at first.
    std::vector<std::unique_ptr<Box[]>>& PagesOf(cairo_scaled_font_t* font) {
        if (m_last < m_fonts.size() && m_fonts[m_last].font == font)
            return m_fonts[m_last].pages;
        const auto same = [&](const FontBoxes& kept) { return kept.font == font; };
        auto it = std::find_if(m_fonts.begin(), m_fonts.end(), same);
        if (it == m_fonts.end()) {
            if (m_fonts.size() >= kMostFonts)
                Clear();
            m_fonts.push_back(FontBoxes{cairo_scaled_font_reference(font), {}});
            it = m_fonts.end() - 1;
        }
        m_last = static_cast<std::size_t>(it - m_fonts.begin());
        return it->pages;
    }

    void Clear() {
        for (const FontBoxes& kept : m_fonts)
            cairo_scaled_font_destroy(kept.font);
        m_fonts.clear();
        m_room = 0;
    }

    std::vector<FontBoxes> m_fonts;
    std::size_t m_last = 0; // the font asked for last, in m_fonts
    std::size_t m_room = 0; // boxes in the pages made
};

} // namespace

std::optional<bool> GlyphInk::Inside(cairo_scaled_font_t* font, std::span<const cairo_glyph_t> glyphs,
                                     const RECT& box) {
    if (!font || cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS)
        return std::nullopt;
    thread_local Boxes boxes;
    bool any = false;
    double left = 0, top = 0, right = 0, bottom = 0;
    for (const cairo_glyph_t& glyph : glyphs) {
        if (glyph.index >= kGlyphIndexes)
            return std::nullopt;
        const Box& ink = boxes.Of(font, glyph.index);
        if (!ink.ink)
            continue;
        const double l = ink.left + glyph.x, t = ink.top + glyph.y;
        const double r = ink.right + glyph.x, b = ink.bottom + glyph.y;
        left = any ? std::min(left, l) : l;
        top = any ? std::min(top, t) : t;
        right = any ? std::max(right, r) : r;
        bottom = any ? std::max(bottom, b) : b;
        any = true;
    }
    if (!any)
        return true; // no ink at all
    if (right - left < kTolerance || bottom - top < kTolerance)
        return std::nullopt;
    const double margin = std::min({left - box.left, top - box.top, box.right - right, box.bottom - bottom});
    if (margin > kTolerance)
        return true;
    if (margin < -kTolerance)
        return false;
    return std::nullopt;
}

} // namespace zvr::win32
