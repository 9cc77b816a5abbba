#include "numerics/derivee.h"
#include "numerics/fft.h"
#include "numerics/reglagesCalcul.h"
#include "numerics/versions.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

using V = std::vector<double>;

// The bits of each value, so that two NaNs or 0 and −0 are told apart as well.
std::vector<std::uint64_t> Bits(const V &v)
{
    std::vector<std::uint64_t> b;
    for (double x : v)
        b.push_back(std::bit_cast<std::uint64_t>(x));
    return b;
}

// What the kernels compute with the version VersionNoyaux names: the slopes of jittered and of
// evenly spaced abscissas (with a missing and an infinite value) for windows whose sums are
// unrolled and not, and the complex and real transforms of lengths with an odd and an even
// number of stages, windowed.
std::vector<V> Calculs()
{
    std::vector<V> r;
    std::mt19937 gen(11);
    std::uniform_real_distribution<double> u(-1, 1);
    const int n = 1500;
    for (double gigue : {0.0, 0.01}) {
        V x, y;
        for (int i = 0; i < n; ++i) {
            x.push_back(45000 + (i + gigue * u(gen)) * 1e-3);
            y.push_back(std::sin(i * 0.02) + 1e-3 * u(gen));
        }
        y[300] = NAN;
        y[900] = INFINITY;
        for (int w : {3, 5, 9, 15, 31, 41}) {
            V d;
            CalculDerivee(x, y, n, d, w);
            r.push_back(d);
        }
    }
    for (int N : {8, 64, 512, 8192}) {
        Tfourier f;
        f.FenetreFFT = Tfenetre::Hamming;
        V x(N), re, im, xr, reR, imR;
        for (double &v : x)
            v = 2 + u(gen);
        xr = x;
        f.PrepareTablesFFT(N);
        f.FenetrePermute(x, re, im, N);
        f.TransformeeFFT(N, re, im, true);
        f.TransformeeReelle(xr, reR, imR, N);
        for (V *v : {&re, &im, &reR, &imR}) {
            v->resize(N);
            r.push_back(*v);
        }
        f.PrepareTablesFFTInverse(N); // the inverse butterflies are kernels of their own
        f.PermuteInverse(re, im, N);
        f.TransformeeFFT(N, re, im, false);
        r.push_back(re);
        r.push_back(im);
    }
    return r;
}

} // namespace

TEST(Versions, EveryVersionTheProcessorRunsGivesTheBitsOfThePlainCode)
{
    ReglagesCalcul.NbreDerivee = 5;
    ReglagesCalcul.ExtrapoleDerivee = true;
    VersionNoyaux = Tversion::base;
    const std::vector<V> attendu = Calculs();
    int comparees = 0;
    for (Tversion v : {Tversion::avx2, Tversion::avx512}) {
        if (!VersionExecutable(v))
            continue; // the disassembly of tests/sansFusion.sh still checks its code
        VersionNoyaux = v;
        const std::vector<V> obtenu = Calculs();
        ASSERT_EQ(obtenu.size(), attendu.size());
        for (std::size_t k = 0; k < attendu.size(); ++k)
            ASSERT_EQ(Bits(obtenu[k]), Bits(attendu[k])) << NomVersion(v) << ", computation " << k;
        ++comparees;
    }
    RecordProperty("versionsCompared", comparees);
}

TEST(Versions, TheKernelsTakeTheWidestVersionTheProcessorRuns)
{
    if (std::getenv("MESURIEL_VERSIONS"))
        GTEST_SKIP() << "versions limited by MESURIEL_VERSIONS";
    Tversion plusLarge = Tversion::base;
    for (Tversion v : {Tversion::avx2, Tversion::avx512})
        if (VersionExecutable(v))
            plusLarge = v;
    EXPECT_EQ(VersionProcesseur(), plusLarge);
    EXPECT_EQ(VersionNoyaux, plusLarge);
}

// MESURIEL_VERSIONS names the widest version allowed; another value allows every one and is
// said once on stderr, so that a mistyped name does not measure the wide versions unseen.
TEST(Versions, AnUnknownValueOfTheVariableIsSaidAndIgnored)
{
    const struct
    {
        const char *valeur;
        Tversion plafond;
        std::string message;
    } cas[] = {
        {nullptr, Tversion::avx512, ""},
        {"base", Tversion::base, ""},
        {"avx2", Tversion::avx2, ""},
        {"avx512", Tversion::avx512, ""},
        {"sse2", Tversion::avx512, "MESURIEL_VERSIONS : valeur inconnue « sse2 », ignorée\n"},
        {"", Tversion::avx512, ""},
    };
    for (const auto &c : cas) {
        testing::internal::CaptureStderr();
        const Tversion plafond = PlafondVersions(c.valeur);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message) << (c.valeur ? c.valeur : "none");
        EXPECT_EQ(plafond, c.plafond) << (c.valeur ? c.valeur : "none");
    }
}
