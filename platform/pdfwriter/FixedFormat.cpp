#include "platform/pdfwriter/FixedFormat.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace zvr::pdf {

namespace {

constexpr int kDefaultDecimals = 6;
// The longest text: a double's 309 integer digits, a sign, a point and the decimals asked for.
constexpr std::size_t kLongest = 320 + kMostFixedDecimals;

// Copies as much of the text as fits, with its terminating zero, as snprintf does.
int Copy(char* out, std::size_t size, const char* text, std::size_t length) {
    if (size > 0) {
        const std::size_t kept = std::min(length, size - 1);
        std::memcpy(out, text, kept);
        out[kept] = '\0';
    }
    return static_cast<int>(length);
}

} // namespace

int FormatFixed(char* out, std::size_t size, double value, int decimals) {
    char text[kLongest];
    decimals = decimals < 0 ? kDefaultDecimals : std::min(decimals, kMostFixedDecimals);
    const std::to_chars_result done =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return Copy(out, size, text, static_cast<std::size_t>(done.ptr - text));
}

int FormatInteger(char* out, std::size_t size, int value) {
    char text[16];
    const std::to_chars_result done = std::to_chars(text, text + sizeof text, value);
    return Copy(out, size, text, static_cast<std::size_t>(done.ptr - text));
}

} // namespace zvr::pdf
