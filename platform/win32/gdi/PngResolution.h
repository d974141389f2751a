// The resolution a PNG file states: its pHYs chunk, in pixels per metre.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zvr::win32 {

// Bytes a PNG chunk adds to its data: its length, type and CRC.
constexpr std::size_t kPngChunkFrame = 4 + 4 + 4;
// Bytes of the pHYs chunk's data: pixels per unit across and down, and the unit.
constexpr std::uint32_t kPngResolutionData = 4 + 4 + 1;

// Appends `v` as PNG numbers are stored: four bytes, most significant first.
void PutBigEndian(std::string& out, std::uint32_t v);

// Puts a pHYs chunk for dpi pixels per inch, both ways, right after the IHDR chunk of a complete PNG
// file in memory. A file without a valid IHDR, or a dpi below one, is left as it is.
void AddPngResolution(std::string& png, int dpi);

} // namespace zvr::win32
