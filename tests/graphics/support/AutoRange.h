// Shorthands of the plot tests: a missing value, and a range that a plot finds for itself.
#pragma once

#include "platform/framework/types/FRect.h"
#include "platform/framework/types/Missing.h"

namespace zvr::test {

inline constexpr double M = kMissing;
inline const FRect kAuto(M, M, M, M);

} // namespace zvr::test
