#pragma once
// The missing value of every column and result: one definition for the whole program.
#include <limits>

inline constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
