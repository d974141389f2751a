// GlyphRun: glyphs of one face, size, turn and colour under one clip, with the text they show,
// shown by a single Cairo call. The PDF device gathers consecutive plain text calls into one run,
// so a page of table cells costs a few text operations instead of one per cell. Cairo's types
// stay inside the platform layer: only its Cairo back ends and the text painter include this.
#pragma once

#include "platform/win32/gdi/Gdi.h"

#include <cairo.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zvr::win32 {

class GlyphRun {
public:
    struct Style {
        cairo_font_face_t* face = nullptr;
        double wide = 0, high = 0; // the em, device units
        double angle = 0;          // radians, counter-clockwise on the device
        COLORREF color = 0;
        bool operator==(const Style&) const = default;
    };

    GlyphRun(const Style& style, std::optional<std::vector<RECT>> clip);
    ~GlyphRun();
    GlyphRun(const GlyphRun&) = delete;
    GlyphRun& operator=(const GlyphRun&) = delete;

    bool Empty() const { return m_glyphs.empty(); }
    const Style& GetStyle() const { return m_style; }
    const std::vector<cairo_glyph_t>& Glyphs() const { return m_glyphs; }
    // The device clip the glyphs are shown under; none for none.
    const std::optional<std::vector<RECT>>& Clip() const { return m_clip; }

    // `utf8` and `text` are the same text; one glyph for each of its code points.
    void Add(std::string_view utf8, std::u32string_view text, const std::vector<cairo_glyph_t>& glyphs);
    // Whether `other` can be shown by the same call: same style and clip.
    bool Joins(const GlyphRun& other) const;
    void Append(const GlyphRun& other);

    // Sets the face, its size and turn, without hinting, on `cr`.
    void SetFont(cairo_t* cr) const;
    // Shows the glyphs in the run's colour on `cr`, whose transform, clip and font are set, one
    // cluster per code point so that PDF text extracts as the text shown.
    void Show(cairo_t* cr) const;

private:
    Style m_style;
    std::optional<std::vector<RECT>> m_clip;
    std::string m_utf8;
    std::vector<cairo_glyph_t> m_glyphs;
    std::vector<cairo_text_cluster_t> m_clusters;
};

} // namespace zvr::win32
