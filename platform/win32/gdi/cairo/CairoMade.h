// What Cairo makes, checked where it is made. Cairo never hands back null: a surface, pattern or
// context it could not make (too large, out of memory) is a nil object in an error state, which draws
// nothing and whose pixels are null. Made() passes a sound object on and lets go of a failed one,
// giving null, so that the caller sees the failure at once and fails its own call.
#pragma once

#include <cairo.h>

namespace zvr::win32 {

namespace cairo_made_detail {

template <class T> struct Kind;
template <> struct Kind<cairo_surface_t> {
    static constexpr auto status = cairo_surface_status;
    static constexpr auto destroy = cairo_surface_destroy;
};
template <> struct Kind<cairo_pattern_t> {
    static constexpr auto status = cairo_pattern_status;
    static constexpr auto destroy = cairo_pattern_destroy;
};
template <> struct Kind<cairo_t> {
    static constexpr auto status = cairo_status;
    static constexpr auto destroy = cairo_destroy;
};

} // namespace cairo_made_detail

// `made` when Cairo made it whole, else null. The first failure's status goes to `failure` when
// given and it holds none yet, as a sticky status for a caller that must report it later.
template <class T> T* Made(T* made, cairo_status_t* failure = nullptr) {
    using Of = cairo_made_detail::Kind<T>;
    const cairo_status_t status = made ? Of::status(made) : CAIRO_STATUS_NULL_POINTER;
    if (status == CAIRO_STATUS_SUCCESS) {
        return made;
    }
    if (failure && *failure == CAIRO_STATUS_SUCCESS) {
        *failure = status;
    }
    if (made) {
        Of::destroy(made);
    }
    return nullptr;
}

} // namespace zvr::win32
