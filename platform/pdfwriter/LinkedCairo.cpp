// What zvr2-report changes in the Cairo and zlib it links from their static archives, through the
// linker's --wrap (see host/CMakeLists.txt): four of the costliest steps of writing a PDF page.
//
// - Content streams are deflated at a level of zlib's that takes about as long as its fastest
//   (kDeflateLevel) instead of its default: the pages are the same, the document a little larger,
//   the deflating several times faster.
// - Numbers are printed by FixedFormat instead of snprintf, which Cairo calls for every coordinate,
//   and a path's coordinates with two decimals, not Cairo's three: a hundredth of a point is a
//   twelfth of the finest device unit a page is drawn in, and a dense plot's page is a fifth smaller.
// - Cairo's own printf for its streams, which looks up the locale's decimal point for every number
//   and passes each through snprintf and a second pass that drops trailing zeros, is done in one
//   pass for the formats that print page content (numbers, integers, characters and strings between
//   plain text) and for matrices. The bytes are Cairo's: the same trimmed numbers, written in fewer
//   pieces to streams that keep no trace of how their bytes were cut.
// - Before each stroke the PDF surface works out its exact extents by stroking the whole path into
//   a polygon, every dash of a styled line and every segment of a long curve. The extents only bound
//   what the stroke may touch (whether it shows within the clip at all), so the path's bounds widened
//   by the pen, which Cairo works out too, serve as well.
#include "platform/pdfwriter/FixedFormat.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdarg>
#include <cstddef>
#include <cstring>
#include <zlib.h>

extern "C" {

struct _cairo_output_stream;
struct _cairo_path_fixed;
struct _cairo_stroke_style;

void _cairo_output_stream_write(_cairo_output_stream* stream, const void* data, size_t length);
void _cairo_output_stream_vprintf(_cairo_output_stream* stream, const char* format, va_list args);

int __real_deflateInit_(z_streamp stream, int level, const char* version, int size);
int __vsnprintf_chk(char* out, size_t size, int flag, size_t room, const char* format, va_list args);
void _cairo_path_fixed_approximate_stroke_extents(const _cairo_path_fixed* path,
                                                  const _cairo_stroke_style* style, const cairo_matrix_t* ctm,
                                                  cairo_bool_t vector, cairo_rectangle_int_t* extents);

} // extern "C"

namespace {

// The longest number printed: a double's 309 integer digits, a sign, a point and 18 decimals.
constexpr std::size_t kNumberRoom = 336;
// Cairo prints a number below 0.1 of "%f" with this many decimals past its first significant one.
constexpr int kSignificantDecimals = 6;
// ... and never with more than these.
constexpr int kMostDecimals = 18;
// The coordinates of "%g" (a path's) are printed with this many decimals.
constexpr int kCoordinateDecimals = 2;
// The level content streams are deflated at.
constexpr int kDeflateLevel = 4;

// Past the sign and the integer digits of a printed number.
const char* PastInteger(const char* text) {
    if (*text == '+' || *text == '-')
        ++text;
    while (*text >= '0' && *text <= '9')
        ++text;
    return text;
}

// A number as Cairo prints it into its streams: a coordinate ("%g") with kCoordinateDecimals, any other
// ("%f") with six, or below 0.1 with six past its first significant one; then trailing zeros and a
// bare point dropped, and zero unsigned. Returns the length.
std::size_t PrintNumber(char* out, double value, bool coordinate) {
    if (value == 0.0) { // of either sign, as every row of a table places its text
        *out = '0';
        return 1;
    }
    int decimals = coordinate ? kCoordinateDecimals : kSignificantDecimals;
    if (!coordinate && !(std::fabs(value) >= 0.1)) {
        zvr::pdf::FormatFixed(out, kNumberRoom, value, kMostDecimals);
        const char* digit = PastInteger(out);
        if (*digit == '.')
            ++digit;
        int zeros = 0;
        while (*digit++ == '0')
            ++zeros;
        decimals = std::min(zeros + kSignificantDecimals, kMostDecimals);
    }
    auto length = static_cast<std::size_t>(zvr::pdf::FormatFixed(out, kNumberRoom, value, decimals));
    const char* point = PastInteger(out);
    if (*point != '.')
        return length;
    while (out[length - 1] == '0')
        --length;
    if (out + length - 1 == point)
        --length;
    return length;
}

// Whether every conversion of a format is a plain "%g", "%f", "%d", "%c" or "%s", which
// PrintToStream prints.
bool PrintsItself(const char* format) {
    for (const char* at = format; *at; ++at) {
        if (*at != '%')
            continue;
        const char conversion = *++at;
        if (conversion != 'g' && conversion != 'f' && conversion != 'd' && conversion != 'c' &&
            conversion != 's')
            return false;
    }
    return true;
}

// Prints a format that PrintsItself passes into a buffer, written once it fills and at the end; a
// string that does not fit is written as it stands, as Cairo writes every string.
void PrintToStream(_cairo_output_stream* stream, const char* format, va_list args) {
    char text[4 * kNumberRoom];
    std::size_t used = 0;
    const auto flush = [&] {
        _cairo_output_stream_write(stream, text, used);
        used = 0;
    };
    for (const char* at = format; *at; ++at) {
        if (used + kNumberRoom > sizeof text)
            flush();
        if (*at != '%') {
            text[used++] = *at;
            continue;
        }
        switch (*++at) {
        case 'd':
            used += static_cast<std::size_t>(
                zvr::pdf::FormatInteger(text + used, kNumberRoom, va_arg(args, int)));
            break;
        case 'c':
            // Cairo prints a character as a text of one: a zero prints nothing.
            if (const auto character = static_cast<char>(va_arg(args, int)))
                text[used++] = character;
            break;
        case 's': {
            const char* string = va_arg(args, const char*);
            const std::size_t length = std::strlen(string);
            if (used + length > sizeof text) {
                flush();
                _cairo_output_stream_write(stream, string, length);
            } else {
                std::memcpy(text + used, string, length);
                used += length;
            }
            break;
        }
        default: used += PrintNumber(text + used, va_arg(args, double), *at == 'g');
        }
    }
    flush();
}

} // namespace

extern "C" {

void __wrap__cairo_output_stream_printf(_cairo_output_stream* stream, const char* format, ...) {
    va_list args;
    va_start(args, format);
    if (format[0] == '%' && format[1] == 'c' && format[2] == '\0') {
        // A glyph of a Latin font, the most printed of all: as PrintToStream prints it.
        if (const auto character = static_cast<char>(va_arg(args, int)))
            _cairo_output_stream_write(stream, &character, 1);
    } else if (PrintsItself(format))
        PrintToStream(stream, format, args);
    else
        _cairo_output_stream_vprintf(stream, format, args);
    va_end(args);
}

// Cairo prints a matrix with the entries far smaller than its largest of scale and shear as zeros.
void __wrap__cairo_output_stream_print_matrix(_cairo_output_stream* stream, const cairo_matrix_t* matrix) {
    constexpr double kNegligible = 1e-12; // times the largest entry
    cairo_matrix_t m = *matrix;
    const double least =
        kNegligible * std::max({std::fabs(m.xx), std::fabs(m.xy), std::fabs(m.yx), std::fabs(m.yy)});
    for (double* entry : {&m.xx, &m.xy, &m.yx, &m.yy, &m.x0, &m.y0})
        if (std::fabs(*entry) < least)
            *entry = 0;
    __wrap__cairo_output_stream_printf(stream, "%f %f %f %f %f %f", m.xx, m.yx, m.xy, m.yy, m.x0, m.y0);
}

int __wrap_deflateInit_(z_streamp stream, int level, const char* version, int size) {
    return __real_deflateInit_(stream, level == Z_DEFAULT_COMPRESSION ? kDeflateLevel : level, version, size);
}

int __wrap___snprintf_chk(char* out, size_t size, int flag, size_t room, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int length = -1;
    if (room >= size) { // else the checked call fails as it must
        if (std::strcmp(format, "%f") == 0) {
            length = zvr::pdf::FormatFixed(out, size, va_arg(args, double), -1);
        } else if (std::strcmp(format, "%.18f") == 0) {
            length = zvr::pdf::FormatFixed(out, size, va_arg(args, double), 18);
        } else if (std::strcmp(format, "%d") == 0) {
            length = zvr::pdf::FormatInteger(out, size, va_arg(args, int));
        } else if (std::strcmp(format, "%.*f") == 0) {
            va_list copy;
            va_copy(copy, args);
            const int decimals = va_arg(copy, int);
            if (decimals <= zvr::pdf::kMostFixedDecimals)
                length = zvr::pdf::FormatFixed(out, size, va_arg(copy, double), decimals);
            va_end(copy);
        }
    }
    if (length < 0)
        length = __vsnprintf_chk(out, size, flag, room, format, args);
    va_end(args);
    return length;
}

cairo_status_t __wrap__cairo_path_fixed_stroke_extents(const _cairo_path_fixed* path,
                                                       const _cairo_stroke_style* style,
                                                       const cairo_matrix_t* ctm, const cairo_matrix_t*,
                                                       double, cairo_rectangle_int_t* extents) {
    _cairo_path_fixed_approximate_stroke_extents(path, style, ctm, true, extents);
    return CAIRO_STATUS_SUCCESS;
}

} // extern "C"
