#include "platform/win32/text/TextRenderer.h"

#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/GlyphRun.h"
#include "platform/win32/gdi/Region.h"
#include "platform/win32/text/GlyphInk.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace zvr::win32 {

namespace {

// The largest glyph drawn, in device units high or wide: the rasteriser fails on larger ones. Text
// asking for more keeps its layout, with its glyphs drawn at this size.
constexpr double kLargestGlyph = 1 << 14;

void SetTextColour(cairo_t* cr, COLORREF color) {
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

std::shared_ptr<const ScaledFont> SelectedScaledFont(const DeviceContext& dc) {
    // Kept without the engine's lookup or a count of references to the face, which every thread
    // playing pages would otherwise touch on every text.
    struct Last {
        LOGFONT lf;
        double scaleX = 0, scaleY = 0;
        std::shared_ptr<const ScaledFont> font;
    };
    thread_local Last last;
    const LOGFONT& lf = dc.SelectedFont().Log();
    const double scaleX = dc.ScaleX(), scaleY = dc.ScaleY();
    if (last.font && last.scaleX == scaleX && last.scaleY == scaleY &&
        std::memcmp(&last.lf, &lf, sizeof lf) == 0)
        return last.font;
    auto face = FontEngine::Instance().Resolve(lf);
    if (!face)
        return nullptr;
    last.font = std::make_shared<const ScaledFont>(std::move(face), lf, scaleX, scaleY);
    last.lf = lf;
    last.scaleX = scaleX;
    last.scaleY = scaleY;
    return last.font;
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
    if (const std::optional<bool> clear = GlyphInk::Inside(cairo_get_scaled_font(cr), glyphs, box))
        return *clear;
    cairo_text_extents_t ink; // from the first glyph's origin
    cairo_glyph_extents(cr, glyphs.data(), int(glyphs.size()), &ink);
    if (ink.width <= 0 || ink.height <= 0)
        return true;
    const double left = glyphs[0].x + ink.x_bearing, top = glyphs[0].y + ink.y_bearing;
    return left >= box.left && top >= box.top && left + ink.width <= box.right &&
           top + ink.height <= box.bottom;
}

// A text call laid out on the device: the frame and sizes the background and lines are drawn by;
// its glyphs go into a run.
struct Layout {
    Frame frame;
    double width = 0, ascent = 0, descent = 0;
    double unit = 0; // device units per font design unit
    bool opaque = false, underline = false, strikeOut = false;
    const FontFace::Metrics* metrics = nullptr;
};

// The call's characters as UTF-8: its own bytes, unless some of them were not UTF-8 and were
// decoded as Windows-1252, each into a character of more bytes than one; then encoded into `room`.
std::string_view Utf8Of(const TextCall& call, std::string& room) {
    std::size_t bytes = 0;
    for (char32_t c : call.chars)
        bytes += GlyphRun::Utf8Bytes(c);
    if (bytes == call.text.size())
        return call.text;
    EncodeTextTo(call.chars, room);
    return room;
}

// Lays the call out, its glyphs into `run`, which is started afresh.
Layout Lay(const DeviceContext& dc, const TextCall& call, GlyphRun& run) {
    const ScaledFont& font = *call.font;
    const std::u32string_view text = call.chars;
    const auto& state = dc.Current();
    double sx = std::fabs(dc.ScaleX()), sy = std::fabs(dc.ScaleY());

    double width = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        width += (i < call.dx.size() ? call.dx[i] : 0) * sx;
    double ascent = font.Ascent() * sy, descent = font.Descent() * sy;

    UINT align = state.textAlign;
    double start = (align & TA_CENTER) == TA_CENTER ? -width / 2 : (align & TA_RIGHT) ? -width : 0;
    double baseline = (align & TA_BASELINE) == TA_BASELINE ? 0 : (align & TA_BOTTOM) ? -descent : ascent;
    // Escapement turns counter-clockwise as seen on the device, whichever way the mapping runs.
    double angle = font.LogFont().lfEscapement * M_PI / 1800.0;
    POINT origin = dc.LPtoDP(call.origin);
    Frame frame{double(origin.x), double(origin.y), std::cos(angle),
                -std::sin(angle), std::sin(angle),  std::cos(angle)};
    frame.Point(start, baseline, frame.ox, frame.oy);

    const GlyphRun::Style style{font.Face().CairoFace(),
                                std::min(font.EmDevice() * font.Stretch(), kLargestGlyph),
                                std::min(font.EmDevice(), kLargestGlyph), angle, state.textColor};
    run.Start(style, state.clip ? &state.clip->Rects() : nullptr);
    std::string room;
    const std::span<cairo_glyph_t> glyphs = run.Add(Utf8Of(call, room), text);
    // Glyph offsets along the baseline, in device units, from the call's logical advances.
    double offset = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        glyphs[i].index = font.Face().GlyphIndex(text[i]);
        frame.Point(offset, 0, glyphs[i].x, glyphs[i].y);
        offset += (i < call.dx.size() ? call.dx[i] : 0) * sx;
    }
    const auto& lf = font.LogFont();
    const auto& metrics = font.Face().GetMetrics();
    return Layout{frame,
                  width,
                  ascent,
                  descent,
                  font.EmDevice() / metrics.unitsPerEm,
                  state.bkMode == OPAQUE && !text.empty(),
                  lf.lfUnderline && width > 0,
                  lf.lfStrikeOut && width > 0,
                  &metrics};
}

} // namespace

bool TextRenderer::Plain(_cairo* cr, const DeviceContext& dc, const TextCall& call, const RECT* clip,
                         GlyphRun& run) const {
    const Layout laid = Lay(dc, call, run);
    if (laid.opaque || laid.underline || laid.strikeOut || run.GetStyle().angle != 0)
        return false;
    if (clip) {
        // Left set: the next text, mostly in the same font, then finds its scaled font made.
        run.SetFont(cr);
        if (!InkInside(cr, run.Glyphs(), *clip))
            return false;
    }
    return true;
}

void TextRenderer::Paint(_cairo* cr, const DeviceContext& dc, const TextCall& call, const RECT* clip) const {
    GlyphRun run;
    const Layout laid = Lay(dc, call, run);
    const Frame& frame = laid.frame;
    const double width = laid.width;
    cairo_save(cr);
    run.SetFont(cr);
    if (clip && (laid.opaque || laid.underline || laid.strikeOut || !InkInside(cr, run.Glyphs(), *clip))) {
        cairo_rectangle(cr, clip->left, clip->top, clip->right - clip->left, clip->bottom - clip->top);
        cairo_clip(cr);
    }
    if (laid.opaque) {
        SetTextColour(cr, dc.Current().bkColor);
        frame.Band(cr, 0, width, -laid.ascent, laid.descent);
        cairo_fill(cr);
    }
    run.Show(cr);

    const auto& metrics = *laid.metrics;
    if (laid.underline) {
        double top = -metrics.underlinePosition * laid.unit;
        frame.Band(cr, 0, width, top, top + std::max(1.0, metrics.underlineThickness * laid.unit));
        cairo_fill(cr);
    }
    if (laid.strikeOut) {
        double top = -metrics.strikeoutPosition * laid.unit;
        frame.Band(cr, 0, width, top, top + std::max(1.0, metrics.strikeoutSize * laid.unit));
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

} // namespace zvr::win32
