// Cairo's streams print the same bytes through the program's shortcut (LinkedCairo.cpp) as through
// Cairo's own printf, for the numbers of page content and for the formats left to Cairo, but for a
// path's coordinates, printed with two decimals.
#include <gtest/gtest.h>

#ifdef ZVR_LINKED_CAIRO

#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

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

} // namespace

#else

TEST(LinkedCairo, NeedsCairosArchives) {
    GTEST_SKIP() << "the program links Cairo as a shared library, without the shortcut";
}

#endif
