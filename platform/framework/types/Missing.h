// The marks of a missing value, which every layer reads as "not set": a number left to the
// data, an open side of a range, an unmeasured result.
#pragma once

inline constexpr double kMissing = -50000.0;
inline constexpr int kMissingLong = -2147483647 - 1;
