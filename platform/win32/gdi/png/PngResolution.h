// A PNG file's chunks, and what the file states beside its picture in them: its resolution (the pHYs
// chunk, in pixels per metre) and texts (tEXt chunks: a keyword, a NUL byte, the text in Latin-1).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zvr::win32 {

// Bytes a PNG chunk adds to its data: its length, type and CRC.
constexpr std::size_t kPngChunkFrame = 4 + 4 + 4;
// Bytes of the pHYs chunk's data: pixels per unit across and down, and the unit.
constexpr std::uint32_t kPngResolutionData = 4 + 4 + 1;

// Appends `v` as PNG numbers are stored: four bytes, most significant first.
void PutBigEndian(std::string& out, std::uint32_t v);

// Appends the chunk `type` holding the `size` bytes at `data` to `out`: its length, type, data and CRC.
void PutPngChunk(std::string& out, const char* type, const unsigned char* data, size_t size);

// Puts a pHYs chunk for dpi pixels per inch, both ways, right after the IHDR chunk of a complete PNG
// file in memory. A file without a valid IHDR, or a dpi below one, is left as it is.
void AddPngResolution(std::string& png, int dpi);

// Puts a tEXt chunk of `keyword` and `text` right before the image data of a complete PNG file in
// memory, after its header, resolution and palette. A file without a valid IHDR is left as it is.
void AddPngText(std::string& png, std::string_view keyword, std::string_view text);

// The text of `keyword` among the chunks before the picture in `head`, the first bytes of a PNG
// file; none when it is no PNG or states no such text there.
std::optional<std::string> PngText(std::string_view head, std::string_view keyword);

} // namespace zvr::win32
