#pragma once
// The classical fourth-order Runge-Kutta step for a system v' = f(x, v). The caller
// supplies the slopes; a second-order equation y'' = g(x, y, y') is the system (y, y')
// whose y slope is the stage value of y'. Free of the document, so every integrator of
// the program (models, differential quantities) shares it.
#include <span>
#include <vector>

class TrungeKutta4
{
public:
    // n: number of state components.
    explicit TrungeKutta4(int n);

    // One step from x to x + H of v (advanced in place). pente(x, etat, k) writes into k
    // the slopes of every component at (x, etat); etat and k have n entries.
    // Stages at x, x + H/2, x + H/2, x + H, as the method has it; NaN propagates.
    template <class Pente>
    void Pas(double x, double H, std::span<double> v, Pente &&pente);

private:
    std::vector<double> k1, k2, k3, k4, etat;
};

inline TrungeKutta4::TrungeKutta4(int n)
    : k1(std::size_t(n > 0 ? n : 0)), k2(k1.size()), k3(k1.size()), k4(k1.size()),
      etat(k1.size())
{
}

template <class Pente>
void TrungeKutta4::Pas(double x, double H, std::span<double> v, Pente &&pente)
{
    const std::size_t n = k1.size();
    const double h = H / 2;
    const auto etape = [&](const std::vector<double> &k, double w) {
        for (std::size_t i = 0; i < n; ++i)
            etat[i] = v[i] + w * k[i];
    };
    pente(x, std::span<const double>(v.data(), n), std::span<double>(k1));
    etape(k1, h);
    pente(x + h, std::span<const double>(etat), std::span<double>(k2));
    etape(k2, h);
    pente(x + h, std::span<const double>(etat), std::span<double>(k3));
    etape(k3, 2 * h);
    pente(x + 2 * h, std::span<const double>(etat), std::span<double>(k4));
    for (std::size_t i = 0; i < n; ++i)
        v[i] += (k1[i] + 2 * k2[i] + 2 * k3[i] + k4[i]) * h / 3;
}
