#include "platform/pdfwriter/FixedFormat.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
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

// The longest text FormatExactly prints: a sign, 20 digits and a point.
constexpr std::size_t kLongestExact = 22;

// The most decimals printed with integers alone: a significand of 53 bits times 5 to this power
// stays within 128 bits.
constexpr int kMostExactDecimals = 18;

constexpr std::array<std::uint64_t, kMostExactDecimals + 1> kPowersOfFive = [] {
    std::array<std::uint64_t, kMostExactDecimals + 1> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i)
        powers[i] = powers[i - 1] * 5;
    return powers;
}();

// Prints a finite `value` whose digits fit in 64 bits, the common case of a page coordinate, with
// integers only: value = m * 2^e, so value * 10^d = m * 5^d * 2^(e + d) exactly, rounded to the
// nearest integer and to even on a tie, as printf rounds. 0 where it does not apply.
std::size_t FormatExactly(char* text, double value, int decimals) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const auto biased = static_cast<int>((bits >> 52) & 0x7ff);
    if (biased == 0x7ff || decimals > kMostExactDecimals)
        return 0;
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t significand = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const int exponent = (biased == 0 ? 1 : biased) - 1075 + decimals;
    unsigned __int128 scaled = static_cast<unsigned __int128>(significand) * kPowersOfFive[decimals];
    if (exponent > 0) {
        if (exponent >= 64 || (scaled >> (64 - exponent)) != 0)
            return 0;
        scaled <<= exponent;
    } else if (exponent < 0) {
        // Below half of one unit in the last place printed, all of it rounds away.
        if (-exponent > 100)
            scaled = 0;
        else {
            const int shift = -exponent;
            const unsigned __int128 kept = scaled >> shift;
            const unsigned __int128 rest = scaled - (kept << shift);
            const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
            scaled = kept + ((rest > half || (rest == half && (kept & 1) != 0)) ? 1 : 0);
        }
    }
    if ((scaled >> 64) != 0)
        return 0;
    char digits[24];
    const std::to_chars_result done =
        std::to_chars(digits, digits + sizeof digits, static_cast<std::uint64_t>(scaled));
    const auto count = static_cast<std::size_t>(done.ptr - digits);
    const auto places = static_cast<std::size_t>(decimals);
    // At least one digit before the point, zeros after it as needed.
    const std::size_t zeros = count > places ? 0 : places + 1 - count;
    const std::size_t whole = count + zeros - places;
    char* out = text;
    if ((bits >> 63) != 0)
        *out++ = '-';
    std::memset(out, '0', zeros);
    std::memcpy(out + zeros, digits, count);
    if (places > 0) {
        std::memmove(out + whole + 1, out + whole, places);
        out[whole] = '.';
        ++out;
    }
    return static_cast<std::size_t>(out + count + zeros - text);
}

} // namespace

int FormatFixed(char* out, std::size_t size, double value, int decimals) {
    char text[kLongest];
    decimals = decimals < 0 ? kDefaultDecimals : std::min(decimals, kMostFixedDecimals);
    // Straight into `out` where any text of FormatExactly fits.
    char* const exact = size > kLongestExact ? out : text;
    if (const std::size_t length = FormatExactly(exact, value, decimals)) {
        if (exact == text)
            return Copy(out, size, text, length);
        out[length] = '\0';
        return static_cast<int>(length);
    }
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
