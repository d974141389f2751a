#include "platform/win32/text/TextRenderer.h"

#include "platform/win32/gdi/DeviceContext.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <string>
#include <vector>

namespace zvr::win32 {

namespace {

// The largest glyph drawn, in device units high or wide: the rasteriser fails on larger ones. Text
// asking for more keeps its layout, with its glyphs drawn at this size.
constexpr double kLargestGlyph = 1 << 14;

// The largest glyph a raster takes from the glyph cache. The cache renders a glyph whole, however
// little of it shows, so larger ones are filled as outlines, which touches only the pixels in view.
constexpr double kLargestCachedGlyph = 256;

void ShowGlyphs(cairo_t* cr, const std::string& utf8, const std::vector<cairo_glyph_t>& glyphs,
                const std::vector<cairo_text_cluster_t>& clusters, double size) {
    if (size > kLargestCachedGlyph && cairo_surface_get_type(cairo_get_target(cr)) == CAIRO_SURFACE_TYPE_IMAGE) {
        cairo_glyph_path(cr, glyphs.data(), int(glyphs.size()));
        cairo_fill(cr);
        return;
    }
    cairo_show_text_glyphs(cr, utf8.data(), int(utf8.size()), glyphs.data(), int(glyphs.size()), clusters.data(),
                           int(clusters.size()), cairo_text_cluster_flags_t(0));
}

void SetColor(cairo_t* cr, COLORREF color) {
    cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
}

// The text's own frame on the device: x along the baseline in reading direction, y down across it.
struct Frame {
    double ox, oy; // the baseline start
    double ux, uy; // reading direction
    double dx, dy; // "down" for the glyphs

    void Point(double along, double down, double& x, double& y) const {
        x = ox + along * ux + down * dx;
        y = oy + along * uy + down * dy;
    }
    // A band along the baseline from top to bottom (down distances), as a closed path.
    void Band(cairo_t* cr, double from, double to, double top, double bottom) const {
        double x, y;
        Point(from, top, x, y);
        cairo_move_to(cr, x, y);
        Point(to, top, x, y);
        cairo_line_to(cr, x, y);
        Point(to, bottom, x, y);
        cairo_line_to(cr, x, y);
        Point(from, bottom, x, y);
        cairo_line_to(cr, x, y);
        cairo_close_path(cr);
    }
};

} // namespace

std::optional<ScaledFont> SelectedScaledFont(const DeviceContext& dc) {
    const LOGFONT& lf = dc.SelectedFont().Log();
    auto face = FontEngine::Instance().Resolve(lf);
    if (!face)
        return std::nullopt;
    return ScaledFont(std::move(face), lf, dc.ScaleX(), dc.ScaleY());
}

const TextRenderer& TextRenderer::Instance() {
    static const TextRenderer renderer;
    return renderer;
}

namespace {

// Whether the glyphs' ink lies inside the box, so that clipping to it would change nothing.
bool InkInside(cairo_t* cr, const std::vector<cairo_glyph_t>& glyphs, const RECT& box) {
    if (glyphs.empty())
        return true;
    cairo_text_extents_t ink; // from the first glyph's origin
    cairo_glyph_extents(cr, glyphs.data(), int(glyphs.size()), &ink);
    if (ink.width <= 0 || ink.height <= 0)
        return true;
    const double left = glyphs[0].x + ink.x_bearing, top = glyphs[0].y + ink.y_bearing;
    return left >= box.left && top >= box.top && left + ink.width <= box.right && top + ink.height <= box.bottom;
}

} // namespace

void TextRenderer::Paint(_cairo* cr, const DeviceContext& dc, const TextCall& call, const RECT* clip) const {
    auto font = SelectedScaledFont(dc);
    if (!font)
        return;
    std::u32string text = DecodeText(call.text);
    const auto& state = dc.Current();
    const auto& metrics = font->Face().GetMetrics();
    TEXTMETRIC tm = font->Metrics();
    double sx = std::fabs(dc.ScaleX()), sy = std::fabs(dc.ScaleY());

    // Glyph offsets along the baseline, in device units, from the call's logical advances.
    std::vector<double> offsets(text.size());
    double width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        offsets[i] = width;
        width += (i < call.dx.size() ? call.dx[i] : 0) * sx;
    }
    double ascent = tm.tmAscent * sy, descent = tm.tmDescent * sy;

    UINT align = state.textAlign;
    double start = (align & TA_CENTER) == TA_CENTER ? -width / 2 : (align & TA_RIGHT) ? -width : 0;
    double baseline = (align & TA_BASELINE) == TA_BASELINE ? 0 : (align & TA_BOTTOM) ? -descent : ascent;
    // Escapement turns counter-clockwise as seen on the device, whichever way the mapping runs.
    double angle = font->LogFont().lfEscapement * M_PI / 1800.0;
    POINT origin = dc.LPtoDP(call.origin);
    Frame frame{double(origin.x), double(origin.y), std::cos(angle),
                -std::sin(angle), std::sin(angle),  std::cos(angle)};
    frame.Point(start, baseline, frame.ox, frame.oy);

    cairo_save(cr);
    cairo_set_font_face(cr, font->Face().CairoFace());
    cairo_matrix_t matrix;
    cairo_matrix_init_rotate(&matrix, -angle);
    const double wide = std::min(font->EmDevice() * font->Stretch(), kLargestGlyph);
    const double high = std::min(font->EmDevice(), kLargestGlyph);
    cairo_matrix_scale(&matrix, wide, high);
    cairo_set_font_matrix(cr, &matrix);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);

    // One glyph per code point, one cluster each, so PDF text extracts as the text it shows.
    std::vector<cairo_glyph_t> glyphs(text.size());
    std::vector<cairo_text_cluster_t> clusters(text.size());
    std::string utf8 = EncodeText(text);
    for (std::size_t i = 0; i < text.size(); ++i) {
        glyphs[i].index = font->Face().GlyphIndex(text[i]);
        frame.Point(offsets[i], 0, glyphs[i].x, glyphs[i].y);
        char32_t c = text[i];
        clusters[i] = {c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4, 1}; // its UTF-8 bytes
    }

    const bool opaque = state.bkMode == OPAQUE && !text.empty();
    const bool lines = (font->LogFont().lfUnderline || font->LogFont().lfStrikeOut) && width > 0;
    if (clip && (opaque || lines || !InkInside(cr, glyphs, *clip))) {
        cairo_rectangle(cr, clip->left, clip->top, clip->right - clip->left, clip->bottom - clip->top);
        cairo_clip(cr);
    }
    if (opaque) {
        SetColor(cr, state.bkColor);
        frame.Band(cr, 0, width, -ascent, descent);
        cairo_fill(cr);
    }
    SetColor(cr, state.textColor);
    if (!glyphs.empty())
        ShowGlyphs(cr, utf8, glyphs, clusters, std::max(std::abs(wide), std::abs(high)));

    double unit = font->EmDevice() / metrics.unitsPerEm;
    if (font->LogFont().lfUnderline && width > 0) {
        double top = -metrics.underlinePosition * unit;
        frame.Band(cr, 0, width, top, top + std::max(1.0, metrics.underlineThickness * unit));
        cairo_fill(cr);
    }
    if (font->LogFont().lfStrikeOut && width > 0) {
        double top = -metrics.strikeoutPosition * unit;
        frame.Band(cr, 0, width, top, top + std::max(1.0, metrics.strikeoutSize * unit));
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

} // namespace zvr::win32
