#pragma once
// Constants the tests of several files use (one definition, so that the files of a test
// program can be compiled together).
#include <limits>
#include <numbers>

inline constexpr double pi = std::numbers::pi;
inline constexpr double inf = std::numeric_limits<double>::infinity();
