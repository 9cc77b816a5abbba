#pragma once
// The one checked conversion of a double to an integer. Converting NaN, an infinity or a
// value outside the integer's range is undefined behaviour in C++, so every such
// conversion goes through here and the caller decides what a refusal means (most often:
// NaN in, NaN out).
#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

// x truncated towards zero, or nothing when x is NaN, infinite or out of Entier's range.
template <std::signed_integral Entier = int>
constexpr std::optional<Entier> VersEntier(double x) noexcept
{
    // Both bounds are powers of two, hence exact doubles: [-2^(b-1), 2^(b-1)).
    constexpr double bas = static_cast<double>(std::numeric_limits<Entier>::min());
    const double t = std::trunc(x);
    if (!(t >= bas && t < -bas))
        return std::nullopt;
    return static_cast<Entier>(t);
}

// Same check, result through n (left unchanged on refusal); true when converted.
template <std::signed_integral Entier>
constexpr bool VersEntier(double x, Entier &n) noexcept
{
    const auto r = VersEntier<Entier>(x);
    if (r)
        n = *r;
    return r.has_value();
}

// x rounded to the nearest integer, halves to even (the default rounding mode), checked.
template <std::signed_integral Entier = int>
std::optional<Entier> ArrondiEntier(double x) noexcept
{
    return VersEntier<Entier>(std::nearbyint(x));
}

// The count of values actually usable: n, never below zero nor beyond the shorter of two arrays.
inline int NombreUtile(int n, std::size_t a, std::size_t b) noexcept
{
    const auto plusCourt = static_cast<long long>(std::min(a, b));
    return static_cast<int>(std::clamp<long long>(n, 0, plusCourt));
}
