// FixedFormat: numbers printed as printf prints them with "%.Nf" and "%d", without going through
// printf's format machinery. The PDF writer prints every coordinate of every page this way.
#pragma once

#include <cstddef>

namespace zvr::pdf {

constexpr int kMostFixedDecimals = 200;

// Prints `value` with `decimals` digits after the point into `out` (at most `size` bytes, the
// last a terminating zero), exactly as snprintf(out, size, "%.*f", decimals, value) does, and
// returns the length of the whole text as snprintf does. A negative `decimals` means six; at most
// kMostFixedDecimals.
int FormatFixed(char* out, std::size_t size, double value, int decimals);

// As snprintf(out, size, "%d", value).
int FormatInteger(char* out, std::size_t size, int value);

} // namespace zvr::pdf
