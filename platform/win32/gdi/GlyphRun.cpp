#include "platform/win32/gdi/GlyphRun.h"

#include "platform/win32/text/FontEngine.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zvr::win32 {

// The largest glyph a raster takes from the glyph cache. The cache renders a glyph whole, however
// little of it shows, so larger ones are filled as outlines, which touches only the pixels in view.
constexpr double kLargestCachedGlyph = 256;

GlyphRun::~GlyphRun() {
    if (m_style.face)
        cairo_font_face_destroy(m_style.face);
}

void swap(GlyphRun& a, GlyphRun& b) noexcept {
    std::swap(a.m_style, b.m_style);
    std::swap(a.m_matrix, b.m_matrix);
    std::swap(a.m_clipped, b.m_clipped);
    a.m_clip.swap(b.m_clip);
    a.m_utf8.swap(b.m_utf8);
    a.m_glyphs.swap(b.m_glyphs);
    a.m_clusters.swap(b.m_clusters);
}

void GlyphRun::Start(const Style& style, const std::vector<RECT>* clip) {
    if (style.face != m_style.face) {
        if (style.face)
            cairo_font_face_reference(style.face);
        if (m_style.face)
            cairo_font_face_destroy(m_style.face);
    }
    if (!(style == m_style)) {
        cairo_matrix_init_rotate(&m_matrix, -style.angle);
        cairo_matrix_scale(&m_matrix, style.wide, style.high);
    }
    m_style = style;
    m_clipped = clip != nullptr;
    if (clip)
        m_clip.assign(clip->begin(), clip->end());
    Clear();
}

void GlyphRun::Clear() {
    m_utf8.clear();
    m_glyphs.clear();
    m_clusters.clear();
}

namespace {

// Cairo refuses a whole text that holds a code point Unicode keeps out of texts (a noncharacter such as
// U+FFFF, a surrogate, a value past U+10FFFF), and shows none of its glyphs.
bool TakenAsText(char32_t c) {
    return c < 0x110000 && (c < 0xD800 || c > 0xDFFF) && (c < 0xFDD0 || c > 0xFDEF) && (c & 0xFFFE) != 0xFFFE;
}

} // namespace

std::span<cairo_glyph_t> GlyphRun::Add(std::string_view utf8, std::u32string_view text) {
    if (std::all_of(text.begin(), text.end(), TakenAsText)) {
        m_utf8 += utf8;
        for (char32_t c : text)
            m_clusters.push_back({Utf8Bytes(c), 1});
    } else {
        // Such a code point stands as U+FFFD in the text the glyphs carry; its glyph is the font's own.
        for (char32_t c : text) {
            const char32_t shown = TakenAsText(c) ? c : U'\uFFFD';
            EncodeTextTo(std::u32string_view(&shown, 1), m_utf8);
            m_clusters.push_back({Utf8Bytes(shown), 1});
        }
    }
    const std::size_t first = m_glyphs.size();
    m_glyphs.resize(first + text.size());
    return std::span(m_glyphs).subspan(first);
}

bool GlyphRun::Joins(const GlyphRun& other) const {
    const auto same = [](const RECT& a, const RECT& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    if (!(m_style == other.m_style) || m_clipped != other.m_clipped)
        return false;
    return !m_clipped ||
           std::equal(m_clip.begin(), m_clip.end(), other.m_clip.begin(), other.m_clip.end(), same);
}

void GlyphRun::Append(const GlyphRun& other) {
    m_utf8 += other.m_utf8;
    m_glyphs.insert(m_glyphs.end(), other.m_glyphs.begin(), other.m_glyphs.end());
    m_clusters.insert(m_clusters.end(), other.m_clusters.begin(), other.m_clusters.end());
}

void GlyphRun::SetFont(cairo_t* cr) const {
    cairo_matrix_t current;
    cairo_get_font_matrix(cr, &current);
    if (cairo_get_font_face(cr) == m_style.face && current.xx == m_matrix.xx && current.yx == m_matrix.yx &&
        current.xy == m_matrix.xy && current.yy == m_matrix.yy && current.x0 == m_matrix.x0 &&
        current.y0 == m_matrix.y0)
        return;
    cairo_set_font_face(cr, m_style.face);
    cairo_set_font_matrix(cr, &m_matrix);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

void GlyphRun::Show(cairo_t* cr) const {
    cairo_set_source_rgb(cr, GetRValue(m_style.color) / 255.0, GetGValue(m_style.color) / 255.0,
                         GetBValue(m_style.color) / 255.0);
    if (m_glyphs.empty())
        return;
    const double size = std::max(std::abs(m_style.wide), std::abs(m_style.high));
    if (size > kLargestCachedGlyph &&
        cairo_surface_get_type(cairo_get_target(cr)) == CAIRO_SURFACE_TYPE_IMAGE) {
        cairo_glyph_path(cr, m_glyphs.data(), int(m_glyphs.size()));
        cairo_fill(cr);
        return;
    }
    cairo_show_text_glyphs(cr, m_utf8.data(), int(m_utf8.size()), m_glyphs.data(), int(m_glyphs.size()),
                           m_clusters.data(), int(m_clusters.size()), cairo_text_cluster_flags_t(0));
}

} // namespace zvr::win32
