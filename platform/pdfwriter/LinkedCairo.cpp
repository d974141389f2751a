// What zvr2-report changes in the Cairo and zlib it links from their static archives, through the
// linker's --wrap (see host/CMakeLists.txt): three of the costliest steps of writing a PDF page.
//
// - Content streams are deflated at zlib's fastest level instead of its default: the pages are the
//   same, the document somewhat larger, the deflating several times faster.
// - Numbers are printed by FixedFormat instead of snprintf, which Cairo calls for every coordinate.
// - Before each stroke the PDF surface works out its exact extents by stroking the whole path into
//   a polygon, every dash of a styled line and every segment of a long curve. The extents only bound
//   what the stroke may touch (whether it shows within the clip at all), so the path's bounds widened
//   by the pen, which Cairo works out too, serve as well.
#include "platform/pdfwriter/FixedFormat.h"

#include <cairo.h>
#include <cstdarg>
#include <cstring>
#include <zlib.h>

extern "C" {

struct _cairo_path_fixed;
struct _cairo_stroke_style;

int __real_deflateInit_(z_streamp stream, int level, const char* version, int size);
int __vsnprintf_chk(char* out, size_t size, int flag, size_t room, const char* format, va_list args);
void _cairo_path_fixed_approximate_stroke_extents(const _cairo_path_fixed* path,
                                                  const _cairo_stroke_style* style, const cairo_matrix_t* ctm,
                                                  cairo_bool_t vector, cairo_rectangle_int_t* extents);

int __wrap_deflateInit_(z_streamp stream, int level, const char* version, int size) {
    return __real_deflateInit_(stream, level == Z_DEFAULT_COMPRESSION ? Z_BEST_SPEED : level, version, size);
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
