#include "platform/win32/gdi/GlyphRun.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zvr::win32 {

// The largest glyph a raster takes from the glyph cache. The cache renders a glyph whole, however
// little of it shows, so larger ones are filled as outlines, which touches only the pixels in view.
constexpr double kLargestCachedGlyph = 256;

GlyphRun::GlyphRun(const Style& style, std::optional<std::vector<RECT>> clip)
    : m_style(style), m_clip(std::move(clip)) {
    if (m_style.face)
        cairo_font_face_reference(m_style.face);
}

GlyphRun::~GlyphRun() {
    if (m_style.face)
        cairo_font_face_destroy(m_style.face);
}

void GlyphRun::Add(std::string_view utf8, std::u32string_view text,
                   const std::vector<cairo_glyph_t>& glyphs) {
    m_utf8 += utf8;
    m_glyphs.insert(m_glyphs.end(), glyphs.begin(), glyphs.end());
    for (char32_t c : text)
        m_clusters.push_back({c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4, 1}); // its UTF-8 bytes
}

bool GlyphRun::Joins(const GlyphRun& other) const {
    const auto same = [](const RECT& a, const RECT& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    if (!(m_style == other.m_style) || m_clip.has_value() != other.m_clip.has_value())
        return false;
    return !m_clip ||
           std::equal(m_clip->begin(), m_clip->end(), other.m_clip->begin(), other.m_clip->end(), same);
}

void GlyphRun::Append(const GlyphRun& other) {
    m_utf8 += other.m_utf8;
    m_glyphs.insert(m_glyphs.end(), other.m_glyphs.begin(), other.m_glyphs.end());
    m_clusters.insert(m_clusters.end(), other.m_clusters.begin(), other.m_clusters.end());
}

void GlyphRun::SetFont(cairo_t* cr) const {
    cairo_set_font_face(cr, m_style.face);
    cairo_matrix_t matrix;
    cairo_matrix_init_rotate(&matrix, -m_style.angle);
    cairo_matrix_scale(&matrix, m_style.wide, m_style.high);
    cairo_set_font_matrix(cr, &matrix);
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
