#include "platform/win32/gdi/png/PngResolution.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace zvr::win32 {

namespace {

constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
constexpr size_t kSignatureSize = sizeof kSignature - 1;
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

std::uint32_t BigEndianAt(std::string_view bytes, size_t at) {
    std::uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i)
        v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// Calls `chunk(type, data)` for each whole chunk of `png` (a PNG file, or its first bytes)
// before its image data, until it returns false; the offset where that stopped, or where the
// image data or the bytes begin that hold no whole chunk.
template <class Chunk> size_t EachChunkBeforeThePicture(std::string_view png, Chunk chunk) {
    size_t at = kSignatureSize;
    while (at + kPngChunkFrame <= png.size()) {
        const size_t size = BigEndianAt(png, at);
        const std::string_view type = png.substr(at + 4, 4);
        if (type == "IDAT" || size > png.size() - at - kPngChunkFrame ||
            !chunk(type, png.substr(at + 8, size)))
            break;
        at += kPngChunkFrame + size;
    }
    return at;
}

// Puts the chunk `type` holding `data` at `at` in a PNG file in memory.
void InsertChunk(std::string& png, size_t at, const char* type, std::string_view data) {
    std::string chunk;
    PutBigEndian(chunk, static_cast<std::uint32_t>(data.size()));
    chunk.append(type, 4);
    chunk.append(data);
    PutBigEndian(chunk, Crc32(reinterpret_cast<const unsigned char*>(chunk.data()) + 4, chunk.size() - 4));
    png.insert(at, chunk);
}

// Whether `png` is a PNG file, or its first bytes, that starts with its header chunk.
bool HasHeader(std::string_view png) {
    return png.size() >= kIhdrEnd && png.compare(0, kSignatureSize, kSignature) == 0 &&
           png.compare(kSignatureSize + 4, 4, "IHDR") == 0;
}

} // namespace

void PutBigEndian(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>(v >> shift & 0xFF));
}

void AddPngResolution(std::string& png, int dpi) {
    if (dpi < 1)
        return;
    const auto perMetre = static_cast<std::uint32_t>(std::lround(dpi / 0.0254));
    std::string data;
    PutBigEndian(data, perMetre);
    PutBigEndian(data, perMetre);
    data.push_back(1); // the unit is the metre
    if (HasHeader(png))
        InsertChunk(png, kIhdrEnd, "pHYs", data);
}

void AddPngText(std::string& png, std::string_view keyword, std::string_view text) {
    if (HasHeader(png))
        InsertChunk(png, EachChunkBeforeThePicture(png, [](auto, auto) { return true; }), "tEXt",
                    std::string(keyword) + '\0' + std::string(text));
}

std::optional<std::string> PngText(std::string_view head, std::string_view keyword) {
    std::optional<std::string> text;
    if (!HasHeader(head))
        return text;
    EachChunkBeforeThePicture(head, [&](std::string_view type, std::string_view data) {
        if (type == "tEXt" && data.size() > keyword.size() && data.compare(0, keyword.size(), keyword) == 0 &&
            data[keyword.size()] == '\0')
            text = data.substr(keyword.size() + 1);
        return !text;
    });
    return text;
}

} // namespace zvr::win32
