/*
 * Splices a pHYs chunk into a finished PNG held in a string, so that the picture states its print
 * size. The chunk is built apart as length, type, data and CRC, then inserted in one step; the
 * pixel data is untouched.
 */
#include "platform/win32/gdi/PngResolution.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace zvr::win32 {

namespace {

constexpr size_t kSignatureSize = 8;
constexpr size_t kIhdrEnd = kSignatureSize + kPngChunkFrame + 13;

std::uint32_t Crc32(const unsigned char* data, size_t size) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i)
        c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

} // namespace

void PutBigEndian(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>(v >> shift & 0xFF));
}

void AddPngResolution(std::string& png, int dpi) {
    // The size test comes first, so comparing the type at byte 12 stays within the string.
    if (dpi < 1 || png.size() < kIhdrEnd || png.compare(kSignatureSize + 4, 4, "IHDR") != 0)
        return;
    // 96 dpi gives 96 / 0.0254 = 3779.5, stored as 3780.
    const auto perMetre = static_cast<std::uint32_t>(std::lround(dpi / 0.0254));
    std::string chunk;
    PutBigEndian(chunk, kPngResolutionData);
    chunk += "pHYs";
    PutBigEndian(chunk, perMetre);
    PutBigEndian(chunk, perMetre);
    chunk.push_back(1); // the unit is the metre
    // A PNG chunk's CRC covers type and data but not the length, hence the 4 bytes skipped.
    PutBigEndian(chunk, Crc32(reinterpret_cast<const unsigned char*>(chunk.data()) + 4, chunk.size() - 4));
    png.insert(kIhdrEnd, chunk);
}

} // namespace zvr::win32
