#include "platform/win32/gdi/png/PngResolution.h"

#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace zvr::win32 {

namespace {

constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
constexpr size_t kSignatureSize = sizeof kSignature - 1;
constexpr size_t kIhdrEnd = kSignatureSize + kPngChunkFrame + 13;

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
    PutPngChunk(chunk, type, reinterpret_cast<const unsigned char*>(data.data()), data.size());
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

void PutPngChunk(std::string& out, const char* type, const unsigned char* data, size_t size) {
    PutBigEndian(out, static_cast<std::uint32_t>(size));
    const size_t start = out.size();
    out.append(type, 4);
    if (size > 0)
        out.append(reinterpret_cast<const char*>(data), size);
    const auto* typed = reinterpret_cast<const Bytef*>(out.data() + start);
    PutBigEndian(out, static_cast<std::uint32_t>(crc32(0L, typed, static_cast<uInt>(size + 4))));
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
