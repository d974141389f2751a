// PNG encoding of a raster picture, made for plots: mostly flat colour with thin lines and
// text. A picture of at most 256 colours is stored as indexes into a palette of them, a third
// of the bytes to pack; any other as RGB. Each row is stored as its difference from the row
// above, which turns flat colour into runs of zeros, and deflated at a fast level, which packs
// such runs nearly as tightly as the slow levels do. A picture is cut into bands of rows, short
// enough that deflate never slides its window, deflated on threads and joined into one stream.
#pragma once

#include <string>

struct _cairo_surface;

namespace zvr::win32 {

// Appends an 8-bit palette or RGB PNG of a Cairo RGB24 image surface to `png`, with a white
// background colour; false for any other surface or an empty one.
bool EncodePng(_cairo_surface* surface, std::string& png);

} // namespace zvr::win32
