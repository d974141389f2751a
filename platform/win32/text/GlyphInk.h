// GlyphInk: whether a run of glyphs puts its ink inside a box, worked out from each glyph's own ink
// as Cairo gives it, kept per thread. Cairo's look-up of a glyph locks its scaled font, which every
// thread playing PDF pages shares; a page of table cells asks it for thousands of glyphs.
#pragma once

#include "platform/win32/WinTypes.h"

#include <cairo.h>
#include <optional>
#include <span>

namespace zvr::win32 {

class GlyphInk {
public:
    // True or false as Cairo's ink extents of the glyphs (cairo_scaled_font_glyph_extents) would
    // answer, in the font's user space; none when the ink comes so close to an edge of the box that
    // only Cairo's own sums can tell, or for a glyph index past 16 bits, which no font read has.
    static std::optional<bool> Inside(cairo_scaled_font_t* font, std::span<const cairo_glyph_t> glyphs,
                                      const RECT& box);
};

} // namespace zvr::win32
