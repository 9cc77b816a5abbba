// Spectra of a page and the quantities computed through them: Fourier filters, filter
// definitions, harmonics, correlations and the envelope by the analytic signal.
#include "numerics/fft.h"
#include "recalcul_fixture.h"

#include <complex>
#include <numbers>
#include "commun/nombres.h"

namespace {

using enum CodeFonction;

class Fourier_ : public Recalcul
{
protected:
    // 1024 rows of t (step 1 ms) and u = 3 + sin at bin 20 + 0.5·sin at bin 200: both
    // frequencies fall on bins, so the spectra hold no leakage.
    void SetUp() override
    {
        Recalcul::SetUp();
        NouvellePage();
        p = pages[1];
        t = NouvelleGrandeur(QStringLiteral("t"));
        u = NouvelleGrandeur(QStringLiteral("u"));
        RemplitAvec(*p, t, n, [](int r) { return 1e-3 * r; });
        RemplitAvec(*p, u, n, [](int r) { return U(r); });
    }
    static double U(int r)
    {
        return 3 + std::sin(2 * pi * f1 * 1e-3 * r) + 0.5 * std::sin(2 * pi * f2 * 1e-3 * r);
    }
    // FILTRE(u, H)
    CodeGrandeur Filtre(const QString &nom, Pelement H, CodeGrandeur source)
    {
        return Calculee(nom, Variable, g_filtrage,
                        Glb(CodeFonctionGlb::Filtre, source, grandeurInconnue, H), {source});
    }
    static Pelement F()
    {
        return CreeGrandeur(grandeurs[cFrequence]);
    }
    static constexpr int n = 1024;
    static constexpr double f1 = 20 / 1.024;  // bin 20 of 1024 points of 1 ms
    static constexpr double f2 = 200 / 1.024; // bin 200
    Tpage *p = nullptr;
    CodeGrandeur t = 0, u = 0;
};

// 1/(1 + j·f/fc)
Pelement PasseBasJ(double fc)
{
    const Pelement f = CreeGrandeur(grandeurs[cFrequence]);
    return Op(u'/', N(1), Op(u'+', N(1), Op(u'*', ElementJ, Op(u'/', f, N(fc)))));
}

TEST_F(Fourier_, TransferOneIsTheIdentity)
{
    const CodeGrandeur y = Filtre(QStringLiteral("y"), N(1), u);
    Fourier().FenetreFFT = Tfenetre::Hamming;
    p->RecalculP();
    EXPECT_EQ(Fourier().FenetreFFT, Tfenetre::Hamming); // the setting comes back
    for (int r = 0; r < n; ++r)
        ASSERT_NEAR(Col(1, y)[r], U(r), 1e-9) << r;
    Fourier().FenetreFFT = Tfenetre::rectangulaire;
}

TEST_F(Fourier_, FirstOrderLowPassAsItsFormulaSays)
{
    const double fc = 50;
    const CodeGrandeur y = Filtre(QStringLiteral("y"), PasseBasJ(fc), u);
    p->RecalculP();
    // Each sine is multiplied by |H| and shifted by arg H at its own frequency.
    auto sortie = [&](int r) {
        double s = 3;
        for (auto [f, a] : {std::pair{f1, 1.0}, std::pair{f2, 0.5}}) {
            const std::complex<double> H = 1.0 / std::complex<double>(1, f / fc);
            s += a * std::abs(H) * std::sin(2 * pi * f * 1e-3 * r + std::arg(H));
        }
        return s;
    };
    for (int r = 0; r < n; ++r)
        ASSERT_NEAR(Col(1, y)[r], sortie(r), 1e-9) << r;
}

TEST_F(Fourier_, NaNAtZeroFrequencyGivesAZeroMean)
{
    const CodeGrandeur y = Filtre(QStringLiteral("y"), Op(u'/', F(), F()), u); // f/f
    p->RecalculP();
    for (int r = 0; r < n; ++r)
        ASSERT_NEAR(Col(1, y)[r], U(r) - 3, 1e-9) << r;
}

TEST_F(Fourier_, FilterDefinitionIsUsedBinByBin)
{
    // D = FILTRE(1/(1+j·f/50)) then FILTRE(u, D): the same as the transfer written in place.
    const CodeGrandeur d = Calculee(QStringLiteral("D"), Variable, g_definitionFiltre,
                                    Glb(CodeFonctionGlb::DefinitionFiltre, grandeurInconnue,
                                        grandeurInconnue, PasseBasJ(50)));
    MajIndexGrandeurs();
    const CodeGrandeur y = Filtre(QStringLiteral("y"), Q(d), u);
    const CodeGrandeur z = Filtre(QStringLiteral("z"), PasseBasJ(50), u);
    // A page whose length is no power of two: the definition's bins must still be the
    // filter's bins.
    p->SetNmes(1000);
    p->RecalculP();
    for (int r = 0; r < 1000; ++r)
        ASSERT_NEAR(Col(1, y)[r], Col(1, z)[r], 1e-12) << r;
}

TEST_F(Fourier_, HarmonicKeepsTheFundamentalOnly)
{
    // u has its fundamental at bin 20 and a line at bin 200 (the tenth harmonic).
    const CodeGrandeur h = Calculee(QStringLiteral("h"), Variable, g_harmonique,
                                    Glb(CodeFonctionGlb::Harmonique, u, grandeurInconnue, N(1), N(1)),
                                    {u});
    p->RecalculP();
    EXPECT_EQ(p->iRaie1[h], 20);
    for (int r = 0; r < n; ++r)
        ASSERT_NEAR(Col(1, h)[r], std::sin(2 * pi * f1 * 1e-3 * r), 1e-9) << r;
}

TEST_F(Fourier_, CorrelationIsOneAtLagZero)
{
    const CodeGrandeur v = NouvelleGrandeur(QStringLiteral("v"));
    RemplitAvec(*p, v, n, [](int r) { return U(r); });
    const CodeGrandeur a = Calculee(QStringLiteral("a"), Variable, g_correlation,
                                    Glb(CodeFonctionGlb::Correlation, u, u), {u});
    const CodeGrandeur c = Calculee(QStringLiteral("c"), Variable, g_correlation,
                                    Glb(CodeFonctionGlb::Correlation, v, u), {u, v});
    p->RecalculP();
    EXPECT_DOUBLE_EQ(Col(1, a)[0], 1);
    EXPECT_NEAR(Col(1, c)[0], 1, 1e-12); // two equal columns correlate as one with itself
    // The lag-k value is Σ u[m]·u[m+k] / Σ u², computed directly.
    double s0 = 0;
    for (int m = 0; m < n; ++m)
        s0 += U(m) * U(m);
    for (int k : {1, 7, 100, 500}) {
        double s = 0;
        for (int m = 0; m + k < n; ++m)
            s += U(m) * U(m + k);
        EXPECT_NEAR(Col(1, a)[k], s / s0, 1e-9) << k;
        EXPECT_NEAR(Col(1, c)[k], s / s0, 1e-9) << k;
    }
    EXPECT_EQ(p->NbreFFT, 1024); // the sources' spectra are the page's again
}

TEST_F(Fourier_, EnvelopeByTheAnalyticSignal)
{
    // 2 + cos at bin 2 modulating a carrier at bin 40 (below a sixteenth of the sampling
    // rate, the band the analytic signal keeps): the envelope is the modulation.
    RemplitAvec(*p, u, n, [](int r) {
        return (2 + std::cos(2 * pi * 2 * r / n)) * std::sin(2 * pi * 40 * r / n);
    });
    const CodeGrandeur e = Calculee(
        QStringLiteral("e"), Variable, g_enveloppe,
        CreeFonctionGlbValeur(CodeFonctionGlb::Enveloppe, nullptr, nullptr, nullptr, grandeurs[u],
                              nullptr, 3, 0),
        {u});
    p->RecalculP();
    for (int r = 0; r < n; r += 16)
        ASSERT_NEAR(Col(1, e)[r], 2 + std::cos(2 * pi * 2 * r / n), 1e-6) << r;
}

TEST_F(Fourier_, SpectrumWindowOfThePage)
{
    p->debutFFT = 10;
    p->finFFT = 15;
    p->GenereSpectreFourierP(u);
    EXPECT_EQ(p->debutFFT, 0);
    EXPECT_EQ(p->finFFT, n - 1);
    EXPECT_TRUE(p->AllDataFFT);
    EXPECT_EQ(p->NbreFFT, 1024);
    EXPECT_NEAR((*p->FFTampl[u])[20], 1, 1e-12);
    EXPECT_NEAR((*p->FFTreel[u])[0], 3, 1e-12);
    EXPECT_NEAR((*grandeurs[cFrequence]->valeur)[20], f1, 1e-9);
    p->debutFFT = 10;
    p->finFFT = 18;
    p->GenereSpectreFourierP(u);
    EXPECT_EQ(p->debutFFT, 10);
    EXPECT_EQ(p->finFFT, 18);
    EXPECT_FALSE(p->AllDataFFT);
}

TEST_F(Fourier_, NewSpectrumWindowRecomputesTheFourierQuantities)
{
    const CodeGrandeur h = Calculee(QStringLiteral("h"), Variable, g_harmonique,
                                    Glb(CodeFonctionGlb::Harmonique, u, grandeurInconnue, N(1), N(1)),
                                    {u});
    const CodeGrandeur w = Calculee(QStringLiteral("w"), Variable, g_fonction, Op(u'*', N(2), Q(h)), {h});
    p->RecalculP();
    (*p->ValeurVar[h])[5] = 99;
    (*p->ValeurVar[w])[5] = 99;
    p->debutFFT = 100;
    p->finFFT = 600;
    p->RecalculFourierP();
    EXPECT_NEAR(Col(1, h)[5], std::sin(2 * pi * f1 * 5e-3), 1e-9);
    EXPECT_NEAR(Col(1, w)[5], 2 * std::sin(2 * pi * f1 * 5e-3), 1e-9);
    EXPECT_EQ(p->debutFFT, 100); // the chosen window stays, with u's spectrum over it
    EXPECT_EQ(p->finFFT, 600);
    EXPECT_FALSE(p->ModifiedP);
}

} // namespace
