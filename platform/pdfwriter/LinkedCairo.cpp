// What zvr2-report changes in the Cairo and zlib it links from their static archives, through the
// linker's --wrap (see host/CMakeLists.txt): four of the costliest steps of writing a PDF page.
//
// - Content streams are deflated at a level of zlib's that takes about as long as its fastest
//   (kDeflateLevel) instead of its default: the pages are the same, the document a little larger,
//   the deflating several times faster. A stream that grows large (a dense plot's page) goes on at
//   zlib's default level, where the room it saves is worth the time.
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
// - A stroke drawn under a plain scale (the device units a page is recorded in) is written in those
//   units: Cairo would write its path in points, with a matrix that only shapes the pen. Points that
//   lie on whole units within Cairo's own precision are written as integers, which a dense plot's
//   thousands of short lines take far less room in.
#include "platform/pdfwriter/FixedFormat.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>
#include <zlib.h>

extern "C" {

struct _cairo_output_stream;
struct _cairo_path_fixed;
struct _cairo_stroke_style;

using cairo_int_status_t = int; // Cairo's statuses and its own, which pass through unread

// The head of Cairo's PDF operators, which it passes to every drawing call.
struct _cairo_pdf_operators {
    _cairo_output_stream* stream;
    cairo_matrix_t cairo_to_pdf;
};

using cairo_fixed_t = int32_t;
struct cairo_point_t {
    cairo_fixed_t x;
    cairo_fixed_t y;
};

void _cairo_output_stream_write(_cairo_output_stream* stream, const void* data, size_t length);
void _cairo_output_stream_vprintf(_cairo_output_stream* stream, const char* format, va_list args);

int __real_deflateInit_(z_streamp stream, int level, const char* version, int size);
int __real_deflate(z_streamp stream, int flush);
int __real_deflateEnd(z_streamp stream);
int __vsnprintf_chk(char* out, size_t size, int flag, size_t room, const char* format, va_list args);
void _cairo_path_fixed_approximate_stroke_extents(const _cairo_path_fixed* path,
                                                  const _cairo_stroke_style* style, const cairo_matrix_t* ctm,
                                                  cairo_bool_t vector, cairo_rectangle_int_t* extents);

_cairo_path_fixed* _cairo_path_fixed_create();
void _cairo_path_fixed_destroy(_cairo_path_fixed* path);
cairo_status_t _cairo_path_fixed_move_to(_cairo_path_fixed* path, cairo_fixed_t x, cairo_fixed_t y);
cairo_status_t _cairo_path_fixed_line_to(_cairo_path_fixed* path, cairo_fixed_t x, cairo_fixed_t y);
cairo_status_t _cairo_path_fixed_curve_to(_cairo_path_fixed* path, cairo_fixed_t x0, cairo_fixed_t y0,
                                          cairo_fixed_t x1, cairo_fixed_t y1, cairo_fixed_t x2,
                                          cairo_fixed_t y2);
cairo_status_t _cairo_path_fixed_close_path(_cairo_path_fixed* path);
using PathPointFn = cairo_status_t (*)(void* closure, const cairo_point_t* point);
using PathCurveFn = cairo_status_t (*)(void* closure, const cairo_point_t* b, const cairo_point_t* c,
                                       const cairo_point_t* d);
using PathCloseFn = cairo_status_t (*)(void* closure);
cairo_status_t _cairo_path_fixed_interpret(const _cairo_path_fixed* path, PathPointFn move_to,
                                           PathPointFn line_to, PathCurveFn curve_to, PathCloseFn close_path,
                                           void* closure);

cairo_status_t _cairo_pdf_operators_flush(_cairo_pdf_operators* operators);
cairo_int_status_t _cairo_pdf_operators_emit_stroke_style(_cairo_pdf_operators* operators,
                                                          const _cairo_stroke_style* style, double scale);
cairo_int_status_t __real__cairo_pdf_operators_stroke(_cairo_pdf_operators* operators,
                                                      const _cairo_path_fixed* path,
                                                      const _cairo_stroke_style* style,
                                                      const cairo_matrix_t* ctm,
                                                      const cairo_matrix_t* ctm_inverse);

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
// The level content streams are deflated at, and past kLargeStream bytes, kLargeStreamLevel: both
// match lazily, so a stream changes from one to the other without flushing what it holds.
constexpr int kDeflateLevel = 4;
constexpr uLong kLargeStream = uLong{1} << 18;
constexpr int kLargeStreamLevel = 6;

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

// Cairo's path coordinates are fixed-point numbers with this many fractional bits.
constexpr int kFixedFractionBits = 8;
constexpr double kFixedOne = 1 << kFixedFractionBits;
// The largest magnitude of a fixed-point coordinate.
constexpr double kMostFixed = static_cast<double>(INT32_MAX) / kFixedOne;

// A copy of a stroke's path in its user space, built point by point; `failed` where a point does not
// fit the fixed-point range or memory ran out.
struct UserPath {
    const cairo_matrix_t* toUser;
    double snap; // how near a whole user unit a point lies that is written as one
    _cairo_path_fixed* path;
    bool failed = false;

    // A fixed-point device coordinate as a user one; where it fails, the path is marked failed.
    bool ToUser(const cairo_point_t* point, cairo_fixed_t* x, cairo_fixed_t* y) {
        double ux = point->x / kFixedOne, uy = point->y / kFixedOne;
        cairo_matrix_transform_point(toUser, &ux, &uy);
        for (double* u : {&ux, &uy}) {
            if (std::fabs(*u - std::round(*u)) <= snap)
                *u = std::round(*u);
            if (!(std::fabs(*u) < kMostFixed))
                failed = true;
        }
        if (failed)
            return false;
        *x = static_cast<cairo_fixed_t>(std::lround(ux * kFixedOne));
        *y = static_cast<cairo_fixed_t>(std::lround(uy * kFixedOne));
        return true;
    }

    cairo_status_t Done(cairo_status_t status) {
        if (status != CAIRO_STATUS_SUCCESS)
            failed = true;
        return failed ? CAIRO_STATUS_INVALID_PATH_DATA : CAIRO_STATUS_SUCCESS;
    }
};

cairo_status_t UserMoveTo(void* closure, const cairo_point_t* point) {
    auto& user = *static_cast<UserPath*>(closure);
    cairo_fixed_t x, y;
    return user.Done(user.ToUser(point, &x, &y) ? _cairo_path_fixed_move_to(user.path, x, y)
                                                : CAIRO_STATUS_INVALID_PATH_DATA);
}

cairo_status_t UserLineTo(void* closure, const cairo_point_t* point) {
    auto& user = *static_cast<UserPath*>(closure);
    cairo_fixed_t x, y;
    return user.Done(user.ToUser(point, &x, &y) ? _cairo_path_fixed_line_to(user.path, x, y)
                                                : CAIRO_STATUS_INVALID_PATH_DATA);
}

cairo_status_t UserCurveTo(void* closure, const cairo_point_t* b, const cairo_point_t* c,
                           const cairo_point_t* d) {
    auto& user = *static_cast<UserPath*>(closure);
    cairo_fixed_t x[3], y[3];
    const bool fits =
        user.ToUser(b, &x[0], &y[0]) && user.ToUser(c, &x[1], &y[1]) && user.ToUser(d, &x[2], &y[2]);
    return user.Done(fits ? _cairo_path_fixed_curve_to(user.path, x[0], y[0], x[1], y[1], x[2], y[2])
                          : CAIRO_STATUS_INVALID_PATH_DATA);
}

cairo_status_t UserClosePath(void* closure) {
    auto& user = *static_cast<UserPath*>(closure);
    return user.Done(_cairo_path_fixed_close_path(user.path));
}

// Whether a matrix only scales, alike in both directions and down, and moves.
bool ShrinksAlike(const cairo_matrix_t& m) {
    return m.xy == 0 && m.yx == 0 && m.xx == m.yy && m.xx > 0 && m.xx < 1;
}

bool IsIdentity(const cairo_matrix_t& m) {
    return m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0 && m.x0 == 0 && m.y0 == 0;
}

// The streams of this thread deflated at kDeflateLevel that have not yet grown large.
thread_local std::vector<z_streamp> t_smallStreams;

// Forgets a small stream; whether it was one.
bool ForgetSmallStream(z_streamp stream) {
    const auto found = std::find(t_smallStreams.begin(), t_smallStreams.end(), stream);
    if (found == t_smallStreams.end())
        return false;
    t_smallStreams.erase(found);
    return true;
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
    if (level != Z_DEFAULT_COMPRESSION)
        return __real_deflateInit_(stream, level, version, size);
    const int status = __real_deflateInit_(stream, kDeflateLevel, version, size);
    if (status == Z_OK) {
        try {
            t_smallStreams.push_back(stream);
        } catch (const std::bad_alloc&) { // it stays at the faster level
        }
    }
    return status;
}

int __wrap_deflate(z_streamp stream, int flush) {
    if (stream->total_in >= kLargeStream && ForgetSmallStream(stream))
        deflateParams(stream, kLargeStreamLevel, Z_DEFAULT_STRATEGY);
    return __real_deflate(stream, flush);
}

int __wrap_deflateEnd(z_streamp stream) {
    ForgetSmallStream(stream);
    return __real_deflateEnd(stream);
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

// A stroke under a plain scale, its path written in user units: the pen's style first, where Cairo
// keeps it, then the path within the scale. Anything else is stroked as Cairo strokes it.
cairo_int_status_t __wrap__cairo_pdf_operators_stroke(_cairo_pdf_operators* operators,
                                                      const _cairo_path_fixed* path,
                                                      const _cairo_stroke_style* style,
                                                      const cairo_matrix_t* ctm,
                                                      const cairo_matrix_t* ctm_inverse) {
    if (!ShrinksAlike(*ctm) || !IsIdentity(operators->cairo_to_pdf))
        return __real__cairo_pdf_operators_stroke(operators, path, style, ctm, ctm_inverse);
    // Cairo holds a point to within half its fixed-point step: a whole unit that near is the point.
    UserPath user{ctm_inverse, 0.5 / kFixedOne / ctm->xx, _cairo_path_fixed_create()};
    cairo_int_status_t status = CAIRO_STATUS_NO_MEMORY;
    if (user.path && _cairo_path_fixed_interpret(path, UserMoveTo, UserLineTo, UserCurveTo, UserClosePath,
                                                 &user) == CAIRO_STATUS_SUCCESS) {
        status = _cairo_pdf_operators_flush(operators);
        if (status == CAIRO_STATUS_SUCCESS)
            status = _cairo_pdf_operators_emit_stroke_style(operators, style, 1);
    }
    if (status == CAIRO_STATUS_SUCCESS) {
        static const cairo_matrix_t identity{1, 0, 0, 1, 0, 0};
        __wrap__cairo_output_stream_printf(operators->stream, "q ");
        __wrap__cairo_output_stream_print_matrix(operators->stream, ctm);
        __wrap__cairo_output_stream_printf(operators->stream, " cm\n");
        status = __real__cairo_pdf_operators_stroke(operators, user.path, style, &identity, &identity);
        __wrap__cairo_output_stream_printf(operators->stream, "Q\n");
    } else
        status = __real__cairo_pdf_operators_stroke(operators, path, style, ctm, ctm_inverse);
    if (user.path)
        _cairo_path_fixed_destroy(user.path);
    return status;
}

} // extern "C"
