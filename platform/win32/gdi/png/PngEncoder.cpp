#include "platform/win32/gdi/png/PngEncoder.h"

#include "platform/win32/gdi/png/PngResolution.h"

#include "platform/win32/kernel/SplitRange.h"

#include <cairo.h>
#include <zlib.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace zvr::win32 {

namespace {

constexpr int kLevel = 3;              // deflate level: fast, and small for flat colour
constexpr unsigned char kFilterUp = 2; // each row less the row above
constexpr size_t kChunk = 1 << 16;     // the most one IDAT chunk carries
constexpr int kWindowBits = 15;        // deflate's default window
// A quarter of deflate's default hash table: sliding it costs less, which makes deflating a
// fifth faster for a few tenths of a percent more bytes.
constexpr int kMemLevel = 6;
// Fewer bytes than a deflate stream takes in before it slides its window, which costs about as
// much as deflating flat colour: the window's two halves less deflate's lookahead of 262.
constexpr size_t kWindowRoom = 2 * (size_t{1} << kWindowBits) - 263;
constexpr size_t kMostColours = 256;
constexpr size_t kLeastThreadPixels = 1 << 17; // fewer are packed sooner than a thread starts
constexpr std::uint32_t kPngWhite = 0xFFFFFF;

// The colours of a picture, numbered in order of first appearance, up to 256 of them.
class PngPalette {
public:
    // Adds the colour when it is new; false when the palette is full.
    bool Add(std::uint32_t colour) { return colour == m_last || Insert(colour); }

    // The number of a colour that was added; 0 for any other.
    unsigned char IndexOf(std::uint32_t colour) const {
        size_t slot = Slot(colour);
        while (m_keys[slot] != colour && m_keys[slot] != kEmpty) {
            slot = (slot + 1) % kSlots;
        }
        return m_indexes[slot];
    }

    const std::vector<std::uint32_t>& Colours() const { return m_colours; }

private:
    static constexpr std::uint32_t kEmpty = 0xFF000000; // no RGB colour
    static constexpr size_t kSlots = 1024;              // a table a quarter full at most

    // Adds a colour other than the last one when it is new; false when the palette is full. Kept
    // out of line, so that Add's test of the last colour inlines into the loops over pixels.
    [[gnu::noinline]] bool Insert(std::uint32_t colour) {
        size_t slot = Slot(colour);
        while (m_keys[slot] != kEmpty && m_keys[slot] != colour) {
            slot = (slot + 1) % kSlots;
        }
        if (m_keys[slot] == kEmpty) {
            if (m_colours.size() == kMostColours) {
                return false;
            }
            m_keys[slot] = colour;
            m_indexes[slot] = static_cast<unsigned char>(m_colours.size());
            m_colours.push_back(colour);
        }
        m_last = colour;
        m_lastIndex = m_indexes[slot];
        return true;
    }

    static size_t Slot(std::uint32_t colour) { return (colour * 2654435761u) >> 22; }

    std::array<std::uint32_t, kSlots> m_keys = MakeEmpty();
    std::array<unsigned char, kSlots> m_indexes{};
    std::vector<std::uint32_t> m_colours;
    std::uint32_t m_last = kEmpty;
    unsigned char m_lastIndex = 0;

    static std::array<std::uint32_t, kSlots> MakeEmpty() {
        std::array<std::uint32_t, kSlots> keys;
        keys.fill(kEmpty);
        return keys;
    }
};

// A Cairo RGB24 picture, a row at a time.
struct Picture {
    const unsigned char* pixels;
    int width, height, stride;

    const std::uint32_t* Row(int y) const {
        return reinterpret_cast<const std::uint32_t*>(pixels + static_cast<size_t>(y) * stride);
    }
};

// Rows [first, last) of a picture, deflated on their own: the raw deflate data, with the
// Adler-32 sum and length of the filtered rows it packs.
struct Band {
    int first = 0, last = 0;
    std::string deflated;
    uLong adler = 1; // the sum of no bytes
    uLong length = 0;
    bool ok = true;
};

// A picture is cut into bands of whole rows, each deflated on its own and short enough that
// deflate never slides its window. A band of palette indexes takes the row above it as its
// dictionary, so that it may refer back into the band before. A band of RGB rows starts afresh:
// its rows are three times as long, and deflate hashes a dictionary at about three times the
// cost of packing as many bytes, for a gain of under a percent. The cut depends on the picture
// alone, so that a picture always packs to the same bytes.
std::vector<Band> BandsOf(const Picture& picture, bool indexed) {
    const size_t line = static_cast<size_t>(picture.width) * (indexed ? 1 : 3) + 1;
    const size_t fit = kWindowRoom / line; // rows, the dictionary among them
    const int rows = static_cast<int>(indexed && fit > 1 ? fit - 1 : std::max<size_t>(fit, 1));
    std::vector<Band> bands(static_cast<size_t>((picture.height - 1) / rows + 1));
    for (size_t i = 0; i < bands.size(); ++i) {
        bands[i].first = static_cast<int>(i) * rows;
        bands[i].last = std::min(picture.height, bands[i].first + rows);
    }
    return bands;
}

// Runs `work(begin, end)` for consecutive runs of the bands, one run a thread, shared out between
// threads that each take enough pixels to be worth starting.
void ForEachBand(const Picture& picture, const std::vector<Band>& bands,
                 const std::function<void(size_t begin, size_t end)>& work) {
    const size_t bandPixels = static_cast<size_t>(picture.width) * static_cast<size_t>(bands[0].last);
    const int leastBands = static_cast<int>(std::max<size_t>(1, kLeastThreadPixels / bandPixels));
    SplitRange(static_cast<int>(bands.size()), leastBands,
               [&](int begin, int end) { work(static_cast<size_t>(begin), static_cast<size_t>(end)); });
}

// How many of `count` pixels from the first are of `colour`: four at a time.
[[gnu::always_inline]] inline size_t RunOf(const std::uint32_t* pixels, size_t count, std::uint32_t colour) {
    size_t n = 0;
#if defined(__SSE2__)
    const __m128i rgb = _mm_set1_epi32(0xFFFFFF), wanted = _mm_set1_epi32(static_cast<int>(colour));
    for (; n + 4 <= count; n += 4) {
        const __m128i four =
            _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + n)), rgb);
        const auto same = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi32(four, wanted)));
        if (same != 0xFFFF) {
            return n + static_cast<size_t>(std::countr_one(same)) / 4;
        }
    }
#endif
    while (n < count && (pixels[n] & 0xFFFFFF) == colour) {
        ++n;
    }
    return n;
}

// Adds the colours of a band's rows to `colours`, in order of first appearance; false when they
// are more than 256.
bool CollectColours(const Picture& picture, const Band& band, PngPalette& colours) {
    const auto width = static_cast<size_t>(picture.width);
    std::uint32_t last = picture.Row(band.first)[0] & 0xFFFFFF; // pictures have a pixel
    colours.Add(last);
    for (int y = band.first; y < band.last; ++y) {
        const std::uint32_t* row = picture.Row(y);
        for (size_t x = RunOf(row, width, last); x < width; x += RunOf(row + x, width - x, last)) {
            last = row[x] & 0xFFFFFF;
            if (!colours.Add(last))
                return false;
        }
    }
    return true;
}

// The picture's palette, or none (empty) when it has more than 256 colours. Each run of bands
// that a thread takes collects its colours in order of first appearance, into the palette of its
// first band; joined run by run they come in the order of first appearance in the whole picture.
// A picture of more colours is known as soon as one run holds more than 256.
std::vector<std::uint32_t> ColoursOf(const Picture& picture, const std::vector<Band>& bands) {
    std::vector<PngPalette> found(bands.size());
    std::atomic<bool> full{false};
    ForEachBand(picture, bands, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end && !full.load(std::memory_order_relaxed); ++i) {
            if (!CollectColours(picture, bands[i], found[begin])) {
                full = true;
            }
        }
    });
    PngPalette palette;
    for (const PngPalette& band : found) {
        for (std::uint32_t colour : band.Colours()) {
            if (full || !palette.Add(colour)) {
                return {};
            }
        }
    }
    return palette.Colours();
}

// The palette indexes of a row of `width` pixels; a run of one colour is looked up once.
void IndexRow(const std::uint32_t* pixels, int width, const PngPalette& palette, unsigned char* indexes) {
    const auto count = static_cast<size_t>(width);
    for (size_t x = 0; x < count;) {
        const std::uint32_t colour = pixels[x] & 0xFFFFFF;
        const size_t run = RunOf(pixels + x, count - x, colour);
        const unsigned char index = palette.IndexOf(colour);
        for (const size_t end = x + run; x < end; ++x) {
            indexes[x] = index;
        }
    }
}

// Each of `count` samples less the one above it, sixteen at a time.
void FilterUp(const unsigned char* __restrict samples, const unsigned char* __restrict above, size_t count,
              unsigned char* __restrict filtered) {
    typedef unsigned char Lanes __attribute__((vector_size(16)));
    size_t i = 0;
    for (; i + sizeof(Lanes) <= count; i += sizeof(Lanes)) {
        Lanes now, before;
        std::memcpy(&now, samples + i, sizeof now);
        std::memcpy(&before, above + i, sizeof before);
        const Lanes difference = now - before;
        std::memcpy(filtered + i, &difference, sizeof difference);
    }
    for (; i < count; ++i) {
        filtered[i] = static_cast<unsigned char>(samples[i] - above[i]);
    }
}

// The R, G and B samples of a row of `width` pixels, each less the one above it. Four pixels are
// subtracted at once, no channel borrowing from the next, and their twelve samples are stored
// with the four bytes after them, which the next pixels write over; the last pixels are written
// one at a time, so as not to pass the row's end.
void FilterUpRgb(const std::uint32_t* __restrict pixels, const std::uint32_t* __restrict above, int width,
                 unsigned char* __restrict filtered) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i blue = _mm_set1_epi32(0xFF), green = _mm_set1_epi32(0xFF00);
    const __m128i pixel = _mm_set1_epi64x(0xFFFFFF), second = _mm_set1_epi64x(0xFFFFFF000000);
    const __m128i firstPair = _mm_set_epi64x(0, 0xFFFFFFFFFFFF);
    const __m128i secondPair = _mm_set_epi64x(0xFFFFFFFF, static_cast<long long>(0xFFFF000000000000));
    for (; x + 6 <= width; x += 4) {
        const __m128i now = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + x));
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + x));
        const __m128i difference = _mm_sub_epi8(now, before);
        // 0x..RRGGBB to 0x00BBGGRR, which lies in memory as R, G, B and a zero.
        const __m128i rgb = _mm_or_si128(_mm_and_si128(difference, green),
                                         _mm_or_si128(_mm_slli_epi32(_mm_and_si128(difference, blue), 16),
                                                      _mm_and_si128(_mm_srli_epi32(difference, 16), blue)));
        // Two pixels' samples in the low six bytes of each half, then all four in twelve bytes.
        const __m128i pairs =
            _mm_or_si128(_mm_and_si128(rgb, pixel), _mm_and_si128(_mm_srli_epi64(rgb, 8), second));
        const __m128i twelve = _mm_or_si128(_mm_and_si128(pairs, firstPair),
                                            _mm_and_si128(_mm_srli_si128(pairs, 2), secondPair));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(filtered + static_cast<size_t>(x) * 3), twelve);
    }
#endif
    constexpr std::uint32_t kHigh = 0x80808080;
    for (; x < width; ++x) {
        const std::uint32_t p = pixels[x], q = above[x];
        const std::uint32_t d = ((p | kHigh) - (q & ~kHigh)) ^ ((p ^ ~q) & kHigh);
        unsigned char* rgb = filtered + static_cast<size_t>(x) * 3;
        rgb[0] = static_cast<unsigned char>(d >> 16);
        rgb[1] = static_cast<unsigned char>(d >> 8);
        rgb[2] = static_cast<unsigned char>(d);
    }
}

// Adler-32 of `size` bytes, continued from `adler`: zlib's sum, sixteen bytes at a time. Over a
// round of blocks, the first sum gains the blocks' bytes and the second gains the first sum
// before the round once for each byte, each block's bytes once for each block after it, and
// each byte once for itself and each byte after it in its block.
std::uint32_t Adler32(std::uint32_t adler, const unsigned char* bytes, size_t size) {
#if defined(__SSE2__)
    constexpr std::uint32_t kBase = 65521;
    constexpr size_t kMostBlocks = 128; // no column sum of bytes passes a signed 16-bit lane
    std::uint32_t a = adler & 0xFFFF, b = adler >> 16;
    const __m128i zero = _mm_setzero_si128();
    const __m128i lowWeights = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
    const __m128i highWeights = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
    while (size >= 16) {
        const size_t blocks = std::min(size / 16, kMostBlocks);
        __m128i sums = zero, earlier = zero, low = zero, high = zero;
        for (size_t k = 0; k < blocks; ++k, bytes += 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
            earlier = _mm_add_epi32(earlier, sums);
            sums = _mm_add_epi32(sums, _mm_sad_epu8(block, zero));
            low = _mm_add_epi16(low, _mm_unpacklo_epi8(block, zero));
            high = _mm_add_epi16(high, _mm_unpackhi_epi8(block, zero));
        }
        const __m128i weighted =
            _mm_add_epi32(_mm_madd_epi16(low, lowWeights), _mm_madd_epi16(high, highWeights));
        auto total = [](__m128i v) {
            alignas(16) std::uint32_t lanes[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(lanes), v);
            return std::uint64_t{lanes[0]} + lanes[1] + lanes[2] + lanes[3];
        };
        const std::uint64_t sum = total(sums);
        b = static_cast<std::uint32_t>((b + 16 * blocks * a + 16 * total(earlier) + total(weighted)) % kBase);
        a = static_cast<std::uint32_t>((a + sum) % kBase);
        size -= 16 * blocks;
    }
    for (; size > 0; --size) {
        a += *bytes++;
        b += a;
    }
    return (a % kBase) | (b % kBase) << 16;
#else
    return static_cast<std::uint32_t>(adler32(adler, bytes, static_cast<uInt>(size)));
#endif
}

// A header, palette and background chunk: for palette indexes when `colours` is not empty, else
// for RGB.
void PutHeader(std::string& png, const Picture& picture, const std::vector<std::uint32_t>& colours) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    png.append(reinterpret_cast<const char*>(kSignature), sizeof kSignature);
    unsigned char header[13] = {};
    for (int i = 0; i < 4; ++i) {
        header[i] = static_cast<unsigned char>(static_cast<std::uint32_t>(picture.width) >> (24 - 8 * i));
        header[4 + i] =
            static_cast<unsigned char>(static_cast<std::uint32_t>(picture.height) >> (24 - 8 * i));
    }
    header[8] = 8;                       // bits per sample
    header[9] = colours.empty() ? 2 : 3; // RGB, or palette indexes
    PutPngChunk(png, "IHDR", header, sizeof header);
    if (colours.empty()) {
        static const unsigned char kWhiteRgb[6] = {0, 0xFF, 0, 0xFF, 0, 0xFF};
        PutPngChunk(png, "bKGD", kWhiteRgb, sizeof kWhiteRgb);
        return;
    }
    std::vector<unsigned char> entries;
    for (std::uint32_t c : colours) {
        entries.insert(entries.end(), {static_cast<unsigned char>(c >> 16),
                                       static_cast<unsigned char>(c >> 8), static_cast<unsigned char>(c)});
    }
    PutPngChunk(png, "PLTE", entries.data(), entries.size());
    for (size_t i = 0; i < colours.size(); ++i) {
        if (colours[i] == kPngWhite) { // a picture without white has no background entry to name
            const auto index = static_cast<unsigned char>(i);
            PutPngChunk(png, "bKGD", &index, 1);
        }
    }
}

// The zlib stream's head as deflate writes it at a fast level: a 32 KB window, no dictionary.
constexpr unsigned char kZlibHead[2] = {0x78, 0x5E};

// Filters and deflates bands of a picture one after another: palette indexes when `colours` is
// not empty, else RGB. Each band is a deflate stream of its own, with the row above it as its
// dictionary so that it may refer back into the band before. The last band ends the deflate
// data; the others end on a byte boundary, so that the bands follow one another as one stream.
class BandPacker {
public:
    BandPacker(const Picture& picture, const std::vector<std::uint32_t>& colours)
        : m_picture(picture), m_indexed(!colours.empty()),
          m_rowBytes(static_cast<size_t>(picture.width) * (m_indexed ? 1 : 3)),
          m_row(m_indexed ? m_rowBytes : 0), m_above(m_row.size()), m_line(m_rowBytes + 1), m_out(kChunk),
          m_black(m_indexed ? 0 : static_cast<size_t>(picture.width), 0) {
        for (std::uint32_t colour : colours) {
            m_palette.Add(colour);
        }
        m_line[0] = kFilterUp;
        m_ready = deflateInit2(&m_z, kLevel, Z_DEFLATED, -kWindowBits, kMemLevel, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    BandPacker(const BandPacker&) = delete;
    BandPacker& operator=(const BandPacker&) = delete;
    ~BandPacker() {
        if (m_ready)
            deflateEnd(&m_z);
    }

    void Pack(Band& band, bool last) {
        band.ok = m_ready && deflateReset(&m_z) == Z_OK;
        for (int y = m_indexed && band.first > 0 ? band.first - 1 : band.first; y < band.last && band.ok;
             ++y) {
            FilterRow(y);
            const auto size = static_cast<uInt>(m_line.size());
            if (y < band.first) {
                band.ok = deflateSetDictionary(&m_z, m_line.data(), size) == Z_OK;
                continue;
            }
            band.adler = Adler32(band.adler, m_line.data(), m_line.size());
            band.length += size;
            m_z.next_in = m_line.data();
            m_z.avail_in = size;
            band.ok = Drain(Z_NO_FLUSH, band) != Z_STREAM_ERROR;
        }
        band.ok =
            band.ok && (last ? Drain(Z_FINISH, band) == Z_STREAM_END : Drain(Z_SYNC_FLUSH, band) == Z_OK);
    }

private:
    // Row y less the row above it, after the filter type; RGB rows are read from the picture,
    // the first below a black one.
    void FilterRow(int y) {
        if (!m_indexed) {
            FilterUpRgb(m_picture.Row(y), y > 0 ? m_picture.Row(y - 1) : m_black.data(), m_picture.width,
                        m_line.data() + 1);
            return;
        }
        if (y == 0) {
            std::fill(m_above.begin(), m_above.end(), 0);
        } else if (y != m_indexedRow + 1) {
            IndexRow(m_picture.Row(y - 1), m_picture.width, m_palette, m_above.data());
        }
        IndexRow(m_picture.Row(y), m_picture.width, m_palette, m_row.data());
        FilterUp(m_row.data(), m_above.data(), m_rowBytes, m_line.data() + 1);
        m_row.swap(m_above);
        m_indexedRow = y;
    }

    // Deflates what is given, keeping what comes out; the last status.
    int Drain(int flush, Band& band) {
        int status = Z_OK;
        do {
            m_z.next_out = m_out.data();
            m_z.avail_out = static_cast<uInt>(m_out.size());
            status = deflate(&m_z, flush);
            band.deflated.append(reinterpret_cast<const char*>(m_out.data()), m_out.size() - m_z.avail_out);
        } while (m_z.avail_out == 0 && status == Z_OK);
        return status;
    }

    const Picture& m_picture;
    const bool m_indexed;
    const size_t m_rowBytes;
    PngPalette m_palette;
    // PngPalette indexes of the last row indexed and of the row above it.
    std::vector<unsigned char> m_row, m_above;
    int m_indexedRow = -1;
    std::vector<unsigned char> m_line, m_out;
    const std::vector<std::uint32_t> m_black;
    z_stream m_z{};
    bool m_ready = false;
};

// The zlib stream of the bands, in image data chunks. Both strings are sized once, the picture's
// with room for the end chunk and a resolution chunk its caller may add: hundreds of kilobytes of
// data are then not copied again each time a string outgrows its storage, into fresh pages.
void PutImageData(std::string& png, const std::vector<Band>& bands) {
    size_t streamSize = sizeof kZlibHead + 4;
    for (const Band& band : bands)
        streamSize += band.deflated.size();
    std::string stream;
    stream.reserve(streamSize);
    stream.append(reinterpret_cast<const char*>(kZlibHead), sizeof kZlibHead);
    uLong adler = 1;
    for (const Band& band : bands) {
        stream += band.deflated;
        adler = adler32_combine(adler, band.adler, static_cast<z_off_t>(band.length));
    }
    PutBigEndian(stream, static_cast<std::uint32_t>(adler));
    const size_t imageChunks = streamSize + (streamSize / kChunk + 1) * kPngChunkFrame;
    const size_t endChunk = kPngChunkFrame, resolutionChunk = kPngChunkFrame + kPngResolutionData;
    png.reserve(png.size() + imageChunks + endChunk + resolutionChunk);
    for (size_t at = 0; at < stream.size(); at += kChunk) {
        const auto* data = reinterpret_cast<const unsigned char*>(stream.data() + at);
        PutPngChunk(png, "IDAT", data, std::min(kChunk, stream.size() - at));
    }
}

} // namespace

bool EncodePng(_cairo_surface* surface, std::string& png) {
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_RGB24) {
        return false;
    }
    cairo_surface_flush(surface);
    const Picture picture{cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
                          cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface)};
    if (picture.width <= 0 || picture.height <= 0 || !picture.pixels) {
        return false;
    }
    std::vector<Band> bands = BandsOf(picture, true);
    const std::vector<std::uint32_t> colours = ColoursOf(picture, bands);
    if (colours.empty()) { // RGB bands are cut otherwise
        bands = BandsOf(picture, false);
    }
    PutHeader(png, picture, colours);
    // Each thread packs the next band that no other has taken: bands across a dense drawing take
    // longer than bands of flat colour, and a thread given a run of them would hold up the rest.
    std::atomic<size_t> next{0};
    ForEachBand(picture, bands, [&](size_t, size_t) {
        BandPacker packer(picture, colours);
        for (size_t i = next++; i < bands.size(); i = next++) {
            packer.Pack(bands[i], i + 1 == bands.size());
        }
    });
    if (!std::all_of(bands.begin(), bands.end(), [](const Band& band) { return band.ok; })) {
        return false;
    }
    PutImageData(png, bands);
    PutPngChunk(png, "IEND", nullptr, 0);
    return true;
}

} // namespace zvr::win32
