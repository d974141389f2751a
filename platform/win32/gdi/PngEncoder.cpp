/*
 * Writes a Cairo RGB24 image surface as an 8-bit RGB PNG, appended to a string. The signature,
 * header and background chunks go out first; then each row is packed to three bytes a pixel,
 * filtered against the row above and fed to a single zlib stream. One output buffer is reused
 * throughout, and what deflate leaves in it after a call becomes an IDAT chunk.
 */
#include "platform/win32/gdi/PngEncoder.h"

#include <cairo.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

namespace zvr::win32 {

namespace {

constexpr int kLevel = 2; // deflate level: fast, and small for flat colour
constexpr unsigned char kFilterUp = 2; // each row less the row above
constexpr size_t kChunk = 1 << 16; // the most one IDAT chunk carries

void PutBigEndian(std::string& out, std::uint32_t v) {
    const char bytes[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    out.append(bytes, 4);
}

// The length counts the data alone, while the CRC covers the type and the data. The CRC's pointer
// is taken after both are appended, because appending may move the string's storage.
void PutChunk(std::string& out, const char* type, const unsigned char* data, size_t size) {
    PutBigEndian(out, static_cast<std::uint32_t>(size));
    const size_t start = out.size();
    out.append(type, 4);
    if (size > 0) {
        out.append(reinterpret_cast<const char*>(data), size);
    }
    const auto* typed = reinterpret_cast<const Bytef*>(out.data() + start);
    PutBigEndian(out, static_cast<std::uint32_t>(crc32(0L, typed, static_cast<uInt>(size + 4))));
}

} // namespace

bool EncodePng(_cairo_surface* surface, std::string& png) {
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_RGB24) {
        return false;
    }
    // Cairo may still hold drawing back; flushing completes it before the pixels are read
    // directly.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    if (width <= 0 || height <= 0 || !pixels) {
        return false;
    }

    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    png.append(reinterpret_cast<const char*>(kSignature), sizeof kSignature);
    unsigned char header[13] = {};
    // PNG integers are big-endian: a width of 800 is stored as 0, 0, 3, 32.
    for (int i = 0; i < 4; ++i) {
        header[i] = static_cast<unsigned char>(static_cast<std::uint32_t>(width) >> (24 - 8 * i));
        header[4 + i] = static_cast<unsigned char>(static_cast<std::uint32_t>(height) >> (24 - 8 * i));
    }
    header[8] = 8; // bits per sample
    header[9] = 2; // RGB
    PutChunk(png, "IHDR", header, sizeof header);
    // Three 16-bit samples of 255, white at this bit depth. The chunk has to come before the first
    // IDAT.
    static const unsigned char kWhite[6] = {0, 0xFF, 0, 0xFF, 0, 0xFF};
    PutChunk(png, "bKGD", kWhite, sizeof kWhite);

    z_stream z{};
    if (deflateInit(&z, kLevel) != Z_OK) {
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    // PNG takes the row above the first as zeros, hence the zeroed start. The extra byte in line
    // holds the filter type.
    std::vector<unsigned char> above(rowBytes, 0), row(rowBytes), line(rowBytes + 1);
    std::vector<unsigned char> out(kChunk);
    line[0] = kFilterUp;
    // Deflates what is given, putting out full IDAT chunks; the last status.
    auto drain = [&](int flush) {
        int status = Z_OK;
        // A full buffer may mean that deflate has more to put out, so it is called again; room
        // left over means it has taken all its input.
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            status = deflate(&z, flush);
            const size_t produced = out.size() - z.avail_out;
            if (produced > 0) {
                PutChunk(png, "IDAT", out.data(), produced);
            }
        } while (z.avail_out == 0 && status == Z_OK);
        return status;
    };
    bool ok = true;
    for (int y = 0; y < height && ok; ++y) {
        const auto* source = reinterpret_cast<const std::uint32_t*>(pixels + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            // The pixel is read as a native 32-bit value, so the shifts work in either byte order;
            // the top byte is unused.
            const std::uint32_t p = source[x];
            unsigned char* rgb = &row[static_cast<size_t>(x) * 3];
            rgb[0] = static_cast<unsigned char>(p >> 16);
            rgb[1] = static_cast<unsigned char>(p >> 8);
            rgb[2] = static_cast<unsigned char>(p);
        }
        for (size_t i = 0; i < rowBytes; ++i) {
            // The difference wraps modulo 256: 10 less 250 is stored as 16, and a reader adding
            // 250 gets 10 back.
            line[i + 1] = static_cast<unsigned char>(row[i] - above[i]);
        }
        row.swap(above);
        z.next_in = line.data();
        z.avail_in = static_cast<uInt>(line.size());
        // Z_BUF_ERROR passes: it only says that there was nothing left to do after an exactly
        // filled buffer.
        ok = drain(Z_NO_FLUSH) != Z_STREAM_ERROR;
    }
    ok = ok && drain(Z_FINISH) == Z_STREAM_END;
    deflateEnd(&z);
    PutChunk(png, "IEND", nullptr, 0);
    return ok;
}

} // namespace zvr::win32
