#include "numerics/rungekutta.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// y' = -y from y(0) = 1 by steps of 0.1: each step multiplies by the RK4 polynomial
// 1 - h + h²/2 - h³/6 + h⁴/24, so y(1) = 0.36787977441249875 (not e⁻¹ = 0.3678794).
TEST(RungeKutta4, DecroissanceExponentielle)
{
    TrungeKutta4 rk(1);
    std::array<double, 1> y{1};
    for (int i = 0; i < 10; ++i)
        rk.Pas(i * 0.1, 0.1, y, [](double, std::span<const double> v, std::span<double> k) {
            k[0] = -v[0];
        });
    EXPECT_NEAR(y[0], 0.36787977441249875, 1e-15);
    EXPECT_NEAR(y[0], 0.3678798, 5e-8);
}

// x'' = -ω²x as the system (x, x'): over 10 periods of 100 steps the energy follows the
// RK4 amplification |R(iωH)|^(2N) = 0.9999991458538333 (Python, complex arithmetic).
TEST(RungeKutta4, OscillateurGardeSonEnergie)
{
    const double omega = 3;
    const double periode = 2 * std::numbers::pi / omega;
    const double H = periode / 100;
    TrungeKutta4 rk(2);
    std::array<double, 2> v{1, 0};
    const auto pente = [omega](double, std::span<const double> e, std::span<double> k) {
        k[0] = e[1];
        k[1] = -omega * omega * e[0];
    };
    for (int i = 0; i < 1000; ++i)
        rk.Pas(i * H, H, v, pente);
    const double energie = v[0] * v[0] + v[1] * v[1] / (omega * omega);
    EXPECT_NEAR(energie, 0.9999991458538333, 1e-12);
    EXPECT_NEAR(v[0], 1, 1e-5); // back at the start after whole periods
}

// The stages read the abscissa at x, x + H/2, x + H/2 and x + H: y' = x² is integrated
// exactly (Simpson's rule), also backwards.
TEST(RungeKutta4, AbscissesDesEtapesEtPasNegatif)
{
    TrungeKutta4 rk(1);
    const auto pente = [](double x, std::span<const double>, std::span<double> k) { k[0] = x * x; };
    std::array<double, 1> y{0};
    rk.Pas(1, 2, y, pente);
    EXPECT_NEAR(y[0], (27.0 - 1.0) / 3, 1e-13);
    rk.Pas(3, -2, y, pente);
    EXPECT_NEAR(y[0], 0, 1e-13);
}

TEST(RungeKutta4, NaNSePropage)
{
    TrungeKutta4 rk(2);
    std::array<double, 2> y{std::numeric_limits<double>::quiet_NaN(), 1};
    rk.Pas(0, 0.1, y, [](double, std::span<const double> v, std::span<double> k) {
        k[0] = v[0];
        k[1] = 0;
    });
    EXPECT_TRUE(std::isnan(y[0]));
    EXPECT_EQ(y[1], 1);
}

} // namespace
