// Number text over 1,000,000 values: entry (GetFloat, ChaineVersReel) against bare
// std::from_chars on the same texts, and display (ReelVersChaine, FormatChiffres) against
// bare std::to_chars with the same digits. Prints the time ratios ours / anchor.
#include "numerics/affichenombre.h"
#include "numerics/saisienombre.h"

#include "paires.h"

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
    // Built once and shared by both sides of every pair: a mantissa in [-10, 10) times 10^e with e
    // from −8 to 8, seed 1.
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
    // Each text kept as bytes for the anchor and as a QString for ours, so neither side pays a
    // conversion the other skips.
    std::vector<std::string> octets;
    std::vector<QString> chaines;
};

const Textes &textes()
{
    static const Textes t = [] {
        Textes r;
        for (double x : valeurs()) {
            char buf[32];
            // 32 bytes hold the longest result: sign, 15 digits, point and a signed two-digit
            // exponent.
            auto fin = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 15).ptr;
            r.octets.emplace_back(buf, fin);
            r.chaines.push_back(QString::fromLatin1(buf, fin - buf));
        }
        return r;
    }();
    return t;
}

Tcote FromChars()
{
    const Textes &t = textes();
    return {[&t] {
        double s = 0;
        for (const std::string &o : t.octets) {
            double x;
            // The sum passed to DoNotOptimize keeps the compiler from dropping the conversions.
            std::from_chars(o.data(), o.data() + o.size(), x);
            s += x;
        }
        benchmark::DoNotOptimize(s);
    }};
}

// s += lit(text) over the texts.
template <double (*lit)(const QString &)>
Tcote Lecture()
{
    const Textes &t = textes();
    return {[&t] {
        double s = 0;
        for (const QString &c : t.chaines)
            s += lit(c);
        benchmark::DoNotOptimize(s);
    }};
}

template <int chiffres>
Tcote ToChars()
{
    // Calling valeurs() here builds the values during setup, so neither calibration nor the first
    // batch pays for them.
    valeurs();
    return {[] {
        std::size_t n = 0;
        for (double x : valeurs()) {
            char buf[32];
            // Only the length is summed, the text itself being dropped.
            n += std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, chiffres).ptr - buf;
        }
        benchmark::DoNotOptimize(n);
    }};
}

// The total length of ecrit(value) over the values.
template <QString (*ecrit)(double)>
Tcote Ecriture()
{
    valeurs();
    return {[] {
        qsizetype n = 0;
        for (double x : valeurs())
            n += ecrit(x).size();
        benchmark::DoNotOptimize(n);
    }};
}

// A plain function of one double with 4 digits, the form Ecriture needs, matched by ToChars<4>.
QString FormatChiffresTexte(double x) { return FormatChiffres(x, 4); }

void EnregistrePaires()
{
    const struct
    {
        const char *nom, *travail;
        Tfabrique nous, ancre;
    } paires[] = {{"ChaineVersReel vs FromChars", "ChaineVersReel / from_chars", Lecture<ChaineVersReel>, FromChars},
                  {"GetFloat vs FromChars", "GetFloat / from_chars", Lecture<GetFloat>, FromChars},
                  {"ReelVersChaine vs ToChars<15>", "ReelVersChaine / to_chars", Ecriture<ReelVersChaine>, ToChars<15>},
                  {"FormatChiffres vs ToChars<4>", "FormatChiffres / to_chars", Ecriture<FormatChiffresTexte>, ToChars<4>}};
    // Every pair has goal 1.2 and its times shown in milliseconds.
    for (const auto &p : paires)
        Paire(p.nom, p.nous, p.ancre, p.travail, 1.2).Unite(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char **argv)
{
    EnregistrePaires();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\nOurs / anchor, over %d values\n", nValeurs);
    LignesPaires();
    benchmark::Shutdown();
    return 0;
}
