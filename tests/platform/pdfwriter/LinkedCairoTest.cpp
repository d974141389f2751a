// Cairo's streams print the same bytes through the program's shortcut (LinkedCairo.cpp) as through
// Cairo's own printf, for the numbers of page content and for the formats left to Cairo, but for a
// path's coordinates, printed with two decimals. A stroke under a plain scale is written in its user
// units, and a large stream is deflated harder than a small one.
#include <gtest/gtest.h>

#ifdef ZVR_LINKED_CAIRO

#include <cairo-pdf.h>
#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>
#include <zlib.h>

extern "C" {
struct _cairo_output_stream;
_cairo_output_stream* _cairo_memory_stream_create();
cairo_status_t _cairo_memory_stream_destroy(_cairo_output_stream* stream, unsigned char** data,
                                            unsigned long* length);
void _cairo_output_stream_printf(_cairo_output_stream* stream, const char* format, ...);
void __real__cairo_output_stream_printf(_cairo_output_stream* stream, const char* format, ...);
void _cairo_output_stream_print_matrix(_cairo_output_stream* stream, const cairo_matrix_t* matrix);
void __real__cairo_output_stream_print_matrix(_cairo_output_stream* stream, const cairo_matrix_t* matrix);
}

namespace {

// What `print` writes into a memory stream.
template <typename Print> std::string Written(Print print) {
    _cairo_output_stream* stream = _cairo_memory_stream_create();
    print(stream);
    unsigned char* data = nullptr;
    unsigned long length = 0;
    // An empty stream fails to copy its nothing out.
    if (_cairo_memory_stream_destroy(stream, &data, &length) != CAIRO_STATUS_SUCCESS)
        return {};
    std::string text(reinterpret_cast<const char*>(data), length);
    std::free(data);
    return text;
}

// Prints the same arguments both ways and expects the same bytes.
#define EXPECT_PRINTS_AS_CAIRO(...)                                                                          \
    EXPECT_EQ(Written([&](_cairo_output_stream* s) { _cairo_output_stream_printf(s, __VA_ARGS__); }),        \
              Written([&](_cairo_output_stream* s) { __real__cairo_output_stream_printf(s, __VA_ARGS__); }))

// A coordinate as a path prints it: two decimals, trailing zeros and a bare point dropped (leaving "-0"
// of a small negative value, as Cairo does), zero itself unsigned.
std::string Coordinate(double value) {
    char text[400];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string printed(text);
    if (printed.find('.') != std::string::npos) {
        printed.erase(printed.find_last_not_of('0') + 1);
        if (printed.back() == '.')
            printed.pop_back();
    }
    return value == 0.0 ? "0" : printed;
}

TEST(LinkedCairo, PrintsNumbersAsCairoDoes) {
    const double inf = std::numeric_limits<double>::infinity();
    // Zeros and signs, either side of 0.1 (where "%f" turns to significant decimals), values that round
    // to zero or away from it, halfway cases, and values too small or too large for any decimals.
    std::vector<double> values = {0.0,    -0.0,    0.1,    -0.1,    0.09999999999999999, 0.0999995,
                                  0.0001, -0.0001, 1e-7,   -1e-7,   1.23456789e-13,      -3.3333e-15,
                                  1e-19,  5e-324,  0.0005, -0.0005, 0.00049999,          0.5,
                                  2.5,    -2.675,  1.0,    100.0,   123.4567891,         1e15,
                                  1e300,  -1e300,  inf,    -inf,    std::nan(""),        -std::nan("")};
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> page(-2000.0, 2000.0);
    std::uniform_int_distribution<int> scale(-18, 3);
    for (int i = 0; i < 5000; ++i)
        values.push_back(page(random) * std::pow(10.0, scale(random)));
    for (double value : values) {
        SCOPED_TRACE(value);
        EXPECT_EQ(Written([&](_cairo_output_stream* s) {
                      _cairo_output_stream_printf(s, "%g %g m ", value, -value);
                  }),
                  Coordinate(value) + " " + Coordinate(-value) + " m ");
        EXPECT_PRINTS_AS_CAIRO("%f w\n", value);
        EXPECT_PRINTS_AS_CAIRO("/f-%d-%d %f Tf\n", 3, -17, value);
    }
}

TEST(LinkedCairo, PrintsTextAndOtherFormatsAsCairoDoes) {
    // More than any buffer of either holds at once, in numbers and in a string.
    EXPECT_PRINTS_AS_CAIRO("%f %f %f %f %f %f %f %f %f %f %f %f %f %f %f %f q\n", 1e300, -1e300, 1e300,
                           -1e300, 1e300, -1e300, 1e300, -1e300, 1e300, -1e300, 1e300, -1e300, 1e300, -1e300,
                           1e300, -1e300);
    const std::string glyphs(5000, 'g');
    EXPECT_PRINTS_AS_CAIRO("[%s]TJ %s %g", glyphs.c_str(), "", 0.5);
    // a coordinate past two decimals, rounded as printf rounds
    EXPECT_EQ(
        Written([&](_cairo_output_stream* s) { _cairo_output_stream_printf(s, "%g %g l ", 400.738, 2.675); }),
        "400.74 2.67 l ");
    EXPECT_PRINTS_AS_CAIRO("");
    EXPECT_PRINTS_AS_CAIRO("Q\n");
    // Characters, escaped or not, and alone as a glyph is shown; a zero prints nothing.
    for (int character : {int{'x'}, int{'('}, 0, 0xe9, -1}) {
        EXPECT_PRINTS_AS_CAIRO("\\%c%c%s%d", character, character, "W* n\n", character);
        EXPECT_PRINTS_AS_CAIRO("%c", character);
    }
    // Formats left to Cairo: widths, long integers, a percent sign.
    EXPECT_PRINTS_AS_CAIRO("<%02x> %g", 10, 0.25);
    EXPECT_PRINTS_AS_CAIRO("%ld 0 obj\n", 123456789L);
    EXPECT_PRINTS_AS_CAIRO("100%% %f", 0.5);
}

TEST(LinkedCairo, PrintsMatricesAsCairoDoes) {
    const double nan = std::nan("");
    // Entries far smaller than the largest of scale and shear print as zeros, offsets included.
    const cairo_matrix_t matrices[] = {{1, 0, 0, 1, 0, 0},
                                       {0.75, 0, 0, -0.75, 36, 806},
                                       {1, 1e-13, -1e-13, 1, 1e-14, 5},
                                       {1e-20, 0, 0, 1e-20, 1e-33, 1e-31},
                                       {0, 1, -1, 0, 0.05, -0.05},
                                       {0, 0, 0, 0, 1e-300, 0},
                                       {nan, 1, 1e-13, 1, 0, 0},
                                       {2, nan, 0, 1e-13, nan, 3}};
    for (const cairo_matrix_t& matrix : matrices)
        EXPECT_EQ(
            Written([&](_cairo_output_stream* s) { _cairo_output_stream_print_matrix(s, &matrix); }),
            Written([&](_cairo_output_stream* s) { __real__cairo_output_stream_print_matrix(s, &matrix); }))
            << matrix.xx << " " << matrix.yx << " " << matrix.xy << " " << matrix.yy;
}

// What deflating `text` through one stream writes, the stream started by `start`.
std::string Deflated(const std::string& text, const std::function<int(z_stream*)>& start) {
    z_stream stream{};
    EXPECT_EQ(start(&stream), Z_OK);
    std::string out(deflateBound(&stream, text.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    // In pieces, as Cairo feeds its streams.
    constexpr uInt kPiece = 16384;
    while (stream.avail_in > kPiece) {
        const uInt rest = stream.avail_in - kPiece;
        stream.avail_in = kPiece;
        EXPECT_EQ(deflate(&stream, Z_NO_FLUSH), Z_OK);
        stream.avail_in += rest;
    }
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::string Inflated(const std::string& data) {
    z_stream stream{};
    inflateInit(&stream);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    std::string out;
    char piece[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(piece);
        stream.avail_out = sizeof piece;
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(piece, sizeof piece - stream.avail_out);
    }
    inflateEnd(&stream);
    return out;
}

// Page content as a plot writes it: many short lines in whole units, side by side.
std::string PathText(std::size_t bytes) {
    std::mt19937 random(3);
    std::uniform_int_distribution<int> step(0, 3), height(1000, 1100), rise(-30, 30);
    std::string text;
    int x = 0;
    while (text.size() < bytes) {
        x = (x + step(random)) % 4000;
        const int y = height(random);
        text += std::to_string(x) + " " + std::to_string(y) + " m " + std::to_string(x + step(random)) + " " +
                std::to_string(y + rise(random)) + " l\n";
    }
    return text;
}

TEST(LinkedCairo, DeflatesLargeStreamsHarder) {
    const auto fast = [](z_stream* stream) {
        return deflateInit2(stream, 4, Z_DEFLATED, MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    };
    const auto cairos = [](z_stream* stream) { return deflateInit(stream, Z_DEFAULT_COMPRESSION); };
    const std::string small = PathText(100000);
    EXPECT_EQ(Deflated(small, cairos), Deflated(small, fast));
    const std::string large = PathText(2000000);
    const std::string harder = Deflated(large, cairos);
    EXPECT_LT(harder.size(), Deflated(large, fast).size() * 0.98);
    EXPECT_EQ(Inflated(harder), large);
}

// The content streams of a page of 200 by 200 points that `draw` draws on, inflated.
std::string PageContent(const std::function<void(cairo_t*)>& draw) {
    std::string pdf;
    const cairo_write_func_t append = [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    };
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(append, &pdf, 200, 200);
    cairo_t* cr = cairo_create(surface);
    draw(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    std::string content;
    for (std::size_t at = pdf.find("stream\n"); at != std::string::npos; at = pdf.find("stream\n", at + 1)) {
        const std::size_t end = pdf.find("endstream", at);
        if (end != std::string::npos && (at == 0 || pdf[at - 1] != 'd'))
            content += Inflated(pdf.substr(at + 7, end - at - 7));
    }
    return content;
}

// Two lines, the second from (10, y) to (30, 40), stroked `width` wide under `transform`, all of it
// in `unit`s.
std::function<void(cairo_t*)> Lines(std::function<void(cairo_t*)> transform, double y, double width,
                                    double unit = 1) {
    return [=](cairo_t* cr) {
        transform(cr);
        cairo_move_to(cr, 50 * unit, 60 * unit);
        cairo_line_to(cr, 70 * unit, 80 * unit);
        cairo_move_to(cr, 10 * unit, y * unit);
        cairo_line_to(cr, 30 * unit, 40 * unit);
        cairo_set_line_width(cr, width * unit);
        cairo_stroke(cr);
    };
}

TEST(LinkedCairo, WritesAStrokeUnderAPlainScaleInItsUnits) {
    const auto device = [](cairo_t* cr) {
        cairo_scale(cr, 0.12, 0.12);
        cairo_translate(cr, 0.5, 0.5);
    };
    const struct {
        const char* what;
        std::function<void(cairo_t*)> draw;
        std::string written;
    } cases[] = {
        {"whole units, the pen in them", Lines(device, 20, 4),
         "4 w\n0 J\n0 j\n[] 0.0 d\n10 M q 0.12 0 0 0.12 0.06 0.06 cm\n50 60 m 70 80 l 10 20 m 30 40 l "
         "S\nQ\n"},
        {"a point between units", Lines(device, 20.5, 4), "50 60 m 70 80 l 10 20.5 m 30 40 l S\nQ\n"},
        {"no scale: in points, as Cairo writes it", Lines([](cairo_t*) {}, 20, 2),
         "2 w\n0 J\n0 j\n[] 0.0 d\n10 M 50 60 m 70 80 l 10 20 m 30 40 l S\n"},
        {"a turn: in points, as Cairo writes it",
         Lines([](cairo_t* cr) { cairo_rotate(cr, M_PI / 2); }, 20, 2),
         "q 0 1 -1 0 0 0 cm\n50 60 m 70 80 l 10 20 m 30 40 l S Q\n"},
        {"units beyond Cairo's range: in points, as Cairo writes it",
         Lines([](cairo_t* cr) { cairo_scale(cr, 1e-6, 1e-6); }, 20, 4, 1e6),
         "4 w\n0 J\n0 j\n[] 0.0 d\n10 M q 1 0 0 1 0 0 cm\n50 60 m 70 80 l 10 20 m 30 40 l S Q\n"},
    };
    for (const auto& c : cases)
        EXPECT_NE(PageContent(c.draw).find(c.written), std::string::npos) << c.what << "\n"
                                                                          << PageContent(c.draw);
}

TEST(LinkedCairo, KeepsTheDashesAndEndsTextBeforeAScaledStroke) {
    const std::string content = PageContent([](cairo_t* cr) {
        cairo_scale(cr, 0.12, 0.12);
        cairo_set_font_size(cr, 100);
        cairo_move_to(cr, 100, 200);
        cairo_show_text(cr, "A");
        const double dashes[] = {30, 10};
        cairo_set_dash(cr, dashes, 2, 0);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 1000, 0);
        cairo_stroke(cr);
    });
    const std::size_t stroke = content.find("q 0.12 0 0 0.12 0 0 cm\n");
    ASSERT_NE(stroke, std::string::npos) << content;
    EXPECT_LT(content.find("ET\n"), stroke);
    EXPECT_LT(content.find("[ 30 10] 0 d\n"), stroke);
    EXPECT_NE(content.find("0 0 m 1000 0 l S\nQ\n", stroke), std::string::npos) << content;
}

} // namespace

#else

TEST(LinkedCairo, NeedsCairosArchives) {
    GTEST_SKIP() << "the program links Cairo as a shared library, without the shortcut";
}

#endif
