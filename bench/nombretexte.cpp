// Number text over 1,000,000 values: entry (GetFloat, ChaineVersReel) against bare
// std::from_chars on the same texts, and display (ReelVersChaine, FormatChiffres) against
// bare std::to_chars with the same digits. Prints the time ratios ours / anchor.
#include "numerics/affichenombre.h"
#include "numerics/saisienombre.h"

#include "rapport.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int nValeurs = 1000000;

const std::vector<double> &valeurs()
{
    static const std::vector<double> v = [] {
        std::mt19937 gen(1);
        std::uniform_real_distribution<double> mantisse(-10, 10);
        std::uniform_int_distribution<int> exposant(-8, 8);
        std::vector<double> r(nValeurs);
        for (double &x : r)
            x = mantisse(gen) * std::pow(10.0, exposant(gen));
        return r;
    }();
    return v;
}

// The texts a file holds: 15 significant digits, '.' as separator.
struct Textes
{
    std::vector<std::string> octets;
    std::vector<QString> chaines;
};

const Textes &textes()
{
    static const Textes t = [] {
        Textes r;
        for (double x : valeurs()) {
            char buf[32];
            auto fin = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 15).ptr;
            r.octets.emplace_back(buf, fin);
            r.chaines.push_back(QString::fromLatin1(buf, fin - buf));
        }
        return r;
    }();
    return t;
}

void FromChars(benchmark::State &state)
{
    const Textes &t = textes();
    for (auto _ : state) {
        double s = 0;
        for (const std::string &o : t.octets) {
            double x;
            std::from_chars(o.data(), o.data() + o.size(), x);
            s += x;
        }
        benchmark::DoNotOptimize(s);
    }
}

void ChaineVersReelBench(benchmark::State &state)
{
    const Textes &t = textes();
    for (auto _ : state) {
        double s = 0;
        for (const QString &c : t.chaines)
            s += ChaineVersReel(c);
        benchmark::DoNotOptimize(s);
    }
}

void GetFloatBench(benchmark::State &state)
{
    const Textes &t = textes();
    for (auto _ : state) {
        double s = 0;
        for (const QString &c : t.chaines)
            s += GetFloat(c);
        benchmark::DoNotOptimize(s);
    }
}

template <int chiffres>
void ToChars(benchmark::State &state)
{
    for (auto _ : state) {
        std::size_t n = 0;
        for (double x : valeurs()) {
            char buf[32];
            n += std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, chiffres).ptr - buf;
        }
        benchmark::DoNotOptimize(n);
    }
}

void ReelVersChaineBench(benchmark::State &state)
{
    for (auto _ : state) {
        qsizetype n = 0;
        for (double x : valeurs())
            n += ReelVersChaine(x).size();
        benchmark::DoNotOptimize(n);
    }
}

void FormatChiffresBench(benchmark::State &state)
{
    for (auto _ : state) {
        qsizetype n = 0;
        for (double x : valeurs())
            n += FormatChiffres(x, 4).size();
        benchmark::DoNotOptimize(n);
    }
}

BENCHMARK(FromChars)->Unit(benchmark::kMillisecond);
BENCHMARK(ChaineVersReelBench)->Unit(benchmark::kMillisecond);
BENCHMARK(GetFloatBench)->Unit(benchmark::kMillisecond);
BENCHMARK(ToChars<15>)->Unit(benchmark::kMillisecond);
BENCHMARK(ReelVersChaineBench)->Unit(benchmark::kMillisecond);
BENCHMARK(ToChars<4>)->Unit(benchmark::kMillisecond);
BENCHMARK(FormatChiffresBench)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    Rapport rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    std::printf("\nOurs / anchor, over %d values\n", nValeurs);
    const struct
    {
        const char *travail, *nous, *ancre;
    } paires[] = {{"ChaineVersReel / from_chars", "ChaineVersReelBench", "FromChars"},
                  {"GetFloat / from_chars", "GetFloatBench", "FromChars"},
                  {"ReelVersChaine / to_chars", "ReelVersChaineBench", "ToChars<15>"},
                  {"FormatChiffres / to_chars", "FormatChiffresBench", "ToChars<4>"}};
    for (const auto &p : paires)
        LigneRatio(p.travail, rapport.Ratio(p.nous, p.ancre), 1.2);
    benchmark::Shutdown();
    return 0;
}
