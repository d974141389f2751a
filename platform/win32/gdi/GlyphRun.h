// GlyphRun: glyphs of one face, size, turn and colour under one clip, with the text they show,
// shown by a single Cairo call. The PDF device gathers consecutive plain text calls into one run,
// so a page of table cells costs a few text operations instead of one per cell. Cairo's types
// stay inside the platform layer: only its Cairo back ends and the text painter include this.
//
// A run is made once and started afresh for each text laid out in it: it keeps its room, and its
// reference to the face from one start to the next in that face, which every thread playing pages
// would otherwise take and drop on the face's shared count for every text.
#pragma once

#include "platform/win32/gdi/Gdi.h"

#include <cairo.h>
#include <span>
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

    GlyphRun() = default;
    ~GlyphRun();
    GlyphRun(const GlyphRun&) = delete;
    GlyphRun& operator=(const GlyphRun&) = delete;
    friend void swap(GlyphRun& a, GlyphRun& b) noexcept;

    // Empties the run and gives it a style and a device clip (null for none); the run holds a
    // reference to the style's face until it is started in another or goes.
    void Start(const Style& style, const std::vector<RECT>* clip);
    // Empties the run; it keeps its style and clip.
    void Clear();

    bool Empty() const { return m_glyphs.empty(); }
    const Style& GetStyle() const { return m_style; }
    const std::vector<cairo_glyph_t>& Glyphs() const { return m_glyphs; }
    // The device clip the glyphs are shown under; null for none.
    const std::vector<RECT>* Clip() const { return m_clipped ? &m_clip : nullptr; }

    // The bytes of a code point in UTF-8.
    static int Utf8Bytes(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }
    // Adds a text, `utf8` and `text` the same, and gives its glyphs, one for each code point, for
    // the caller to set. A noncharacter stands as U+FFFD in the text the glyphs carry.
    std::span<cairo_glyph_t> Add(std::string_view utf8, std::u32string_view text);
    // Whether `other` can be shown by the same call: same style and clip.
    bool Joins(const GlyphRun& other) const;
    void Append(const GlyphRun& other);

    // Sets the face, its size and turn, without hinting, on `cr`. A context that shows the face at
    // that size and turn already is left as it is: only this sets fonts, so it has its hinting too.
    void SetFont(cairo_t* cr) const;
    // Shows the glyphs in the run's colour on `cr`, whose transform, clip and font are set, one
    // cluster per code point so that PDF text extracts as the text shown.
    void Show(cairo_t* cr) const;

private:
    Style m_style;
    cairo_matrix_t m_matrix{}; // the style's font matrix: its em turned; none for no style
    bool m_clipped = false;
    std::vector<RECT> m_clip;
    std::string m_utf8;
    std::vector<cairo_glyph_t> m_glyphs;
    std::vector<cairo_text_cluster_t> m_clusters;
};

} // namespace zvr::win32
