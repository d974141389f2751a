#include "platform/win32/text/GlyphInk.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace zvr::win32 {

namespace {

// Farther than this from an edge, in user units, the sums here and Cairo's agree on its side: they
// differ in the last bits of coordinates of a few thousand units at most.
constexpr double kTolerance = 1e-6;
// Kept per thread before starting afresh.
constexpr std::size_t kMostGlyphs = std::size_t{1} << 14;
constexpr std::size_t kMostFonts = 64;

// A glyph's ink shown at the origin; none for a glyph without ink, which Cairo leaves out.
struct Box {
    double left, top, right, bottom;
    bool ink;
};

struct Key {
    cairo_scaled_font_t* font;
    unsigned long glyph;
    bool operator==(const Key&) const = default;
};

struct KeyHash {
    std::size_t operator()(const Key& key) const {
        return std::hash<const void*>()(key.font) ^
               (std::hash<unsigned long>()(key.glyph) * 0x9E3779B97F4A7C15u);
    }
};

// The boxes this thread asked for, each font held while its glyphs are kept.
class Boxes {
public:
    Boxes() = default;
    Boxes(const Boxes&) = delete;
    Boxes& operator=(const Boxes&) = delete;
    ~Boxes() { Clear(); }

    const Box& Of(cairo_scaled_font_t* font, unsigned long glyph) {
        const Key key{font, glyph};
        if (auto it = m_boxes.find(key); it != m_boxes.end())
            return it->second;
        if (m_boxes.size() >= kMostGlyphs || m_fonts.size() >= kMostFonts)
            Clear();
        if (std::find(m_fonts.begin(), m_fonts.end(), font) == m_fonts.end())
            m_fonts.push_back(cairo_scaled_font_reference(font));
        const cairo_glyph_t alone{glyph, 0, 0};
        cairo_text_extents_t e;
        cairo_scaled_font_glyph_extents(font, &alone, 1, &e);
        const Box box{e.x_bearing, e.y_bearing, e.x_bearing + e.width, e.y_bearing + e.height,
                      e.width > 0 && e.height > 0};
        return m_boxes.emplace(key, box).first->second;
    }

private:
    void Clear() {
        m_boxes.clear();
        for (cairo_scaled_font_t* font : m_fonts)
            cairo_scaled_font_destroy(font);
        m_fonts.clear();
    }

    std::unordered_map<Key, Box, KeyHash> m_boxes;
    std::vector<cairo_scaled_font_t*> m_fonts;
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
