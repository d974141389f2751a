// Texts of numbers as reports and plots print them.
#pragma once

#include "platform/mfc/objects/CString.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// A number that rounds to zero in its text reads without a sign: "0.00", never "-0.00"
// ("-nan" and "-inf" keep theirs).
inline void DropSignOfZero(CString& text) {
    if (!text.IsEmpty() && text[0] == '-' &&
        std::strspn((LPCTSTR)text + 1, "0.e+-") == std::strlen((LPCTSTR)text + 1))
        text.Delete(0);
}

// The decimals that print `value` with `decimals` or more so that a trace level keeps three
// significant digits: a value below 1 that `decimals` would show with fewer, hiding digits that are
// there, gets the decimals it needs (0.00319 at 3 decimals: 5, "0.00319"; 0.1 at 2 stays "0.10"). At
// most three are added: a value below a tenth of the column's last digit is no trace level of the
// column's quantity but noise (a spectrum's tail at 1e-10) and keeps `decimals`.
inline int TraceDecimals(double value, int decimals) {
    constexpr double kThreeDigits = 99.5; // the scaled value from which three digits show
    constexpr int kMostAdded = 3;
    const double size = std::fabs(value);
    if (!(size > 0.0 && size < 1.0))
        return decimals;
    const int shown = std::max(decimals, 0);
    int needed = shown;
    while (needed < shown + kMostAdded && size * std::pow(10.0, needed) < kThreeDigits)
        ++needed;
    const double fine = std::round(size * std::pow(10.0, needed));
    const double coarse = std::round(size * std::pow(10.0, shown)) * std::pow(10.0, needed - shown);
    return fine < kThreeDigits || fine == coarse ? decimals : needed;
}

// The decimals of a column whose largest magnitude is `largest`: enough to show it with four
// significant digits (at most six), never fewer than `least`. A quantity whose size depends on its
// unit, such as a peak's area in mV*sec or in AU*sec, so prints neither as 0 nor with its digits cut
// off, whichever unit it comes in (1.186 at 0 decimals: 3, "1.186"; 0.1840: 4; 50000: `least`).
inline int MagnitudeDecimals(double largest, int least) {
    constexpr int kSignificantDigits = 4;
    constexpr int kMostDecimals = 6;
    if (!(largest > 0.0) || !std::isfinite(largest))
        return least;
    const int whole = static_cast<int>(std::floor(std::log10(largest))) + 1;
    return std::max(least, std::min(kSignificantDigits - whole, kMostDecimals));
}
