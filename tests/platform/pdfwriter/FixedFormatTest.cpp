// FixedFormat prints numbers exactly as snprintf does, for every precision the PDF writer asks for.
#include "platform/pdfwriter/FixedFormat.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

using zvr::pdf::FormatFixed;
using zvr::pdf::FormatInteger;

// Gives the C library's text as the reference. 600 characters hold the longest case: a sign, 309
// digits, a point and 24 decimals.
std::string Printed(double value, int decimals) {
    char text[600];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string Formatted(double value, int decimals) {
    char text[600];
    const int length = FormatFixed(text, sizeof text, value, decimals);
    // The returned length is checked here, so each comparison of text covers it too.
    EXPECT_EQ(length, static_cast<int>(std::strlen(text))) << value;
    return text;
}

TEST(FixedFormat, PrintsAsPrintfDoesAtEveryPrecision) {
    const double inf = std::numeric_limits<double>::infinity();
    // Halfway cases (rounded to even on the exact binary value), signs, zeros, the limits of a
    // double and values that are not what they print as.
    const double values[] = {0.0,
                             -0.0,
                             0.5,
                             1.5,
                             2.5,
                             -2.5,
                             0.125,
                             0.375,
                             1e-7,
                             -1e-7,
                             0.1,
                             0.3,
                             2.675,
                             1.005,
                             1e-300,
                             5e-324,
                             1e300,
                             -1e300,
                             1.7976931348623157e308,
                             123456.0000005,
                             999999.9999995,
                             4294967296.5,
                             -0.0000005,
                             72.0 / 600.0,
                             inf,
                             -inf,
                             std::nan(""),
                             -std::nan("")};
    // Negative decimals ask for printf's default of 6, so -1 is compared with six decimals.
    for (double value : values)
        for (int decimals : {-1, 0, 1, 2, 3, 6, 12, 18, 24})
            EXPECT_EQ(Formatted(value, decimals), Printed(value, decimals < 0 ? 6 : decimals))
                << value << " with " << decimals;
}

TEST(FixedFormat, PrintsPageCoordinatesAsPrintfDoes) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> page(-2000.0, 2000.0);
    std::uniform_int_distribution<int> scale(-12, 6);
    for (int i = 0; i < 20000; ++i) {
        // The powers from 1e-12 to 1e6 give sizes up to 2e9 and others so small that 3 or 6
        // decimals print only zeros.
        const double value = page(random) * std::pow(10.0, scale(random));
        for (int decimals : {3, 6, 18})
            ASSERT_EQ(Formatted(value, decimals), Printed(value, decimals)) << value;
    }
}

TEST(FixedFormat, RoundsTiesAndLimitsOfTheExactPathAsPrintfDoes) {
    // Exact halves of the last place printed (to even), and values on either side of the largest
    // integer of 64 bits once scaled by the decimals.
    for (int decimals = 0; decimals <= 19; ++decimals) {
        const double unit = std::pow(10.0, -decimals);
        // Half of a negative power of two is an exact tie at that many decimals: for 2, 0.125 lies
        // midway between 0.12 and 0.13 and prints as 0.12. The nextafter values sit one step to
        // either side of the double for half a unit.
        for (double value : {0.5 * std::ldexp(1.0, -decimals), 2.5 * std::ldexp(1.0, -decimals),
                             0.5 * std::ldexp(3.0, -decimals - 1), 1.8446744073709552e19 * unit,
                             1.8446744073709550e19 * unit, 9.2233720368547758e18 * unit,
                             std::nextafter(0.5 * unit, 0.0), std::nextafter(0.5 * unit, 1.0)})
            for (double signed_ : {value, -value})
                EXPECT_EQ(Formatted(signed_, decimals), Printed(signed_, decimals))
                    << signed_ << " with " << decimals;
    }
    // Any double at all: every exponent, subnormals included.
    std::mt19937_64 random(11);
    for (int i = 0; i < 20000; ++i) {
        // Random bits cover the whole range of a double, so infinities and NaNs may turn up as
        // well and must print alike.
        const double value = std::bit_cast<double>(random());
        for (int decimals : {0, 3, 6, 18, 19})
            ASSERT_EQ(Formatted(value, decimals), Printed(value, decimals)) << value;
    }
}

TEST(FixedFormat, CutsShortAsSnprintfDoes) {
    // The number prints as 10 characters, so 11 is the first size that holds it with its
    // terminator, and 10 loses the last digit. Size 0 must write nothing, yet the full length is
    // still returned.
    for (std::size_t size : {0, 1, 2, 5, 9, 10, 11}) {
        // Filled with x so that comparing all 16 bytes also shows a write past the given size.
        char ours[16] = "xxxxxxxxxxxxxxx", theirs[16] = "xxxxxxxxxxxxxxx";
        EXPECT_EQ(FormatFixed(ours, size, -12.345678, -1), std::snprintf(theirs, size, "%f", -12.345678));
        EXPECT_EQ(std::string(ours, sizeof ours), std::string(theirs, sizeof theirs)) << size;
        // This prints 11 characters, so even size 11 cuts off the last digit.
        EXPECT_EQ(FormatInteger(ours, size, -2147483647 - 1),
                  std::snprintf(theirs, size, "%d", -2147483647 - 1));
        EXPECT_EQ(std::string(ours, sizeof ours), std::string(theirs, sizeof theirs)) << size;
    }
}

TEST(FixedFormat, PrintsIntegersAsPrintfDoes) {
    // The smallest int is written as a subtraction because 2147483648 does not fit an int, and its
    // negation would have a wider type than %d takes.
    for (int value : {0, 1, -1, 42, -600, 2147483647, -2147483647 - 1}) {
        char ours[16], theirs[16];
        EXPECT_EQ(FormatInteger(ours, sizeof ours, value), std::snprintf(theirs, sizeof theirs, "%d", value));
        EXPECT_STREQ(ours, theirs);
    }
}

} // namespace
