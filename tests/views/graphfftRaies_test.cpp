// Which lines of a spectrum the Fourier tab labels: the real lines of signals sampled over
// whole periods, and never the bins of rounding noise beside them, in amplitude and in
// decibels, for one page and for superposed pages in separate panels.
#include "graphfft_fixture.h"

#include <QTest>

#include <random>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// 1024 rows at 1024 Hz: each whole frequency in hertz is one bin of the spectrum, and the
// fundamental is sought between bins 8 and 128.
constexpr int RangsRaies = 1024;
constexpr double FeRaies = 1024;

// A sum of sines {amplitude, frequency} sampled exactly, plus a noise of amplitude bruit
// (the same draw on every call).
Tsignal sommeSinus(std::vector<std::pair<double, double>> raies, double bruit = 0)
{
    auto tirage = std::make_shared<std::vector<double>>(RangsRaies);
    std::mt19937 g(7);
    std::uniform_real_distribution<double> u(-bruit, bruit);
    for (double &v : *tirage)
        v = u(g);
    return [=](double t) {
        const auto r = std::size_t(std::clamp(std::lround(t * FeRaies), 0L, long(RangsRaies - 1)));
        double y = (*tirage)[r];
        for (const auto &[a, freq] : raies)
            y += a * std::sin(2 * std::numbers::pi * freq * t);
        return y;
    };
}

struct TcasRaies
{
    const char *nom;
    Tsignal signal;
    float precision;              // PrecisionFFT, the threshold of the options dialog
    double plancherdB;            // MinidB of the decibel axis
    std::vector<QString> lineaire; // the labels in amplitude, tallest line first
    std::vector<QString> decibels; // in decibels
};

std::vector<TcasRaies> casRaies()
{
    const std::vector<QString> f50{u"50 Hz"_s}, f50et120{u"50 Hz"_s, u"120 Hz"_s};
    return {
        {"1 V at 50 Hz", sommeSinus({{1, 50}}), 0.02f, 1e-6, f50, f50},
        {"1 V at 50 Hz, no threshold", sommeSinus({{1, 50}}), 0, 1e-6, f50, f50},
        {"1 V at 50 Hz and a noise of 1e-13 V, no threshold", sommeSinus({{1, 50}}, 1e-13), 0, 1e-6, f50, f50},
        // The fundamental outside the band where it is sought, which holds only noise.
        {"1 V at 5 Hz", sommeSinus({{1, 5}}), 0.02f, 1e-6, {u"5 Hz"_s}, {u"5 Hz"_s}},
        {"1 V at 5 Hz and a noise of 1e-13 V", sommeSinus({{1, 5}}, 1e-13), 0.02f, 1e-6, {u"5 Hz"_s}, {u"5 Hz"_s}},
        {"1 V at 300 Hz", sommeSinus({{1, 300}}), 0.02f, 1e-6, {u"300 Hz"_s}, {u"300 Hz"_s}},
        {"1 V at 300 Hz and 0.01 V at 400 Hz, 0.5 %", sommeSinus({{1, 300}, {0.01, 400}}), 0.005f, 1e-6,
         {u"300 Hz"_s, u"400 Hz"_s}, {u"300 Hz"_s, u"400 Hz"_s}},
        // A line at -40 dB: under a threshold of 2 %, over one of 0.5 % or none.
        {"1 V at 50 Hz and 0.01 V at 120 Hz, 2 %", sommeSinus({{1, 50}, {0.01, 120}}), 0.02f, 1e-6, f50, f50},
        {"1 V at 50 Hz and 0.01 V at 120 Hz, 0.5 %", sommeSinus({{1, 50}, {0.01, 120}}), 0.005f, 1e-6, f50et120,
         f50et120},
        {"1 V at 50 Hz and 0.01 V at 120 Hz, no threshold", sommeSinus({{1, 50}, {0.01, 120}}), 0, 1e-6, f50et120,
         f50et120},
        // Either side of the 120 dB a decibel axis spans below its tallest line.
        {"a line at -100 dB", sommeSinus({{1, 50}, {1e-5, 120}}), 0, 1e-6, f50et120, f50et120},
        {"a line at -140 dB", sommeSinus({{1, 50}, {1e-7, 120}}), 0, 1e-6, f50, f50},
        // Under the decibel axis's floor: drawn in amplitude only.
        {"a line at -80 dB, the floor at -60 dB", sommeSinus({{1, 50}, {1e-4, 120}}), 0, 1e-3, f50et120, f50},
    };
}

} // namespace

class RaiesFourier : public FenetreFourier
{
protected:
    TgrapheMes &G() const { return *f->GrapheFrequence; }
    std::vector<QString> textes() const
    {
        std::vector<QString> l;
        for (const TdessinText *t : etiquettes(G()))
            l.push_back(t->Text);
        return l;
    }
    // The spectrum of the current page with at most eight labels, drawn anew.
    void trace(const TcasRaies &c, bool decibels)
    {
        ReglagesGraphe.PrecisionFFT = c.precision;
        f->AffecteNbreRaies(8);
        G().monde[1].Graduation = decibels ? gdB : gLin;
        G().monde[1].MinidB = c.plancherdB;
        G().modif = {gmXY};
        f->majRaiesAfaire = true;
        peint();
        peint();
    }
};

// Every case in amplitude and in decibels, on one page, then on two superposed pages in
// separate panels (the labels are the current page's): the labels are those of the lines.
TEST_F(RaiesFourier, OnlyTheLinesOfASpectrumAreLabelledNeverItsRoundingNoise)
{
    for (const bool superposees : {false, true}) {
        for (const TcasRaies &c : casRaies()) {
            fenetre->FermeDocument();
            grandeursSignal({u"y"_s});
            for (int p = 0; p < (superposees ? 2 : 1); ++p)
                pageSignal(RangsRaies, FeRaies, {c.signal});
            nouvelles();
            f->FenetreItems[0]->trigger(); // the rectangle: each line on its own bin
            G().superposePage = superposees;
            if (superposees)
                G().OptionGraphe.inclut(OgAnalyseurLogique);
            for (const bool decibels : {false, true}) {
                SCOPED_TRACE(std::string(c.nom) + (decibels ? ", in dB" : ", in amplitude")
                             + (superposees ? ", superposed pages" : ""));
                trace(c, decibels);
                const std::vector<QString> &attendues = decibels ? c.decibels : c.lineaire;
                EXPECT_EQ(textes(), attendues);
                EXPECT_EQ(f->NbreHarmAffSpin->value(), int(c.lineaire.size())); // the lines found
            }
        }
    }
    capture(fenetre->FourierPanel, u"fourier_raies_sans_bruit"_s);
}

// Over one period ("Période"), every bin is a harmonic: with no threshold, the harmonics the
// signal holds are labelled, not the rounding noise of the others.
TEST_F(RaiesFourier, OverOnePeriodOnlyTheHarmonicsOfTheSignalAreLabelled)
{
    const std::vector<QString> attendues{u"64 Hz"_s, u"192 Hz"_s};
    for (const double bruit : {0.0, 1e-13}) {
        fenetre->FermeDocument();
        grandeursSignal({u"y"_s});
        pageSignal(RangsRaies, FeRaies, {sommeSinus({{1, 64}, {0.01, 192}}, bruit)});
        nouvelles();
        f->FenetreItems[0]->trigger();
        peint();
        QTest::mouseClick(f->limitesBtn, Qt::LeftButton);
        ASSERT_TRUE(pages[pageCourante]->FFTunePeriode);
        for (const bool decibels : {false, true}) {
            SCOPED_TRACE(std::string(bruit > 0 ? "1e-13 V of noise" : "no noise") + (decibels ? ", in dB" : ", in amplitude"));
            trace({"", {}, 0, 1e-6, attendues, attendues}, decibels);
            EXPECT_EQ(textes(), attendues);
        }
    }
}

// The envelope draws each line with the lobes of its window, every lobe a maximum of the
// curve: the labels are the lines of the signal, never a lobe, whatever the window, the scale,
// on one page or on superposed pages, together or separated, as many labels asked as may be.
TEST_F(RaiesFourier, OnTheEnvelopeEveryLabelIsALineOfTheSignal)
{
    // Each page's lines {amplitude, frequency}, between the bins of 1024 rows at 1024 Hz (no
    // whole count of periods), one 11.8 Hz from a line ten times taller.
    const std::vector<std::vector<std::pair<double, double>>> signaux{
        {{1, 50.3}, {0.3, 150.9}},
        {{1, 80.6}, {0.2, 241.8}, {0.1, 92.4}},
    };
    const std::vector<std::pair<int, const char *>> fenetres{
        {0, "rectangle"}, {1, "Hamming"}, {2, "flat top"}, {3, "Blackman"}, {4, "adjusted rectangle"}};
    for (const int nbPages : {1, 2})
        for (const bool separees : {false, true}) {
            if (nbPages == 1 && separees)
                continue;
            fenetre->FermeDocument();
            grandeursSignal({u"y"_s});
            for (int p = 0; p < nbPages; ++p)
                pageSignal(RangsRaies, FeRaies, {sommeSinus(signaux[std::size_t(p)])});
            nouvelles();
            f->enveloppeSpectre = true;
            G().superposePage = nbPages > 1;
            if (separees)
                G().OptionGraphe.inclut(OgAnalyseurLogique);
            else
                G().OptionGraphe.exclut(OgAnalyseurLogique);
            for (const auto &[item, nomFenetre] : fenetres) {
                f->FenetreItems[std::size_t(item)]->trigger();
                for (const bool decibels : {false, true})
                    for (int p = nbPages; p >= 1; --p) {
                        SCOPED_TRACE(std::string(nomFenetre) + (decibels ? ", in dB" : ", in amplitude") + ", page "
                                     + std::to_string(p) + " of " + std::to_string(nbPages)
                                     + (separees ? ", separated" : ""));
                        pageCourante = p;
                        fenetre->WMMesMaj(TtypeMaj::PageCourante);
                        trace({"", {}, 0.02f, 1e-6, {}, {}}, decibels);
                        f->AffecteNbreRaies(10);
                        f->majRaiesAfaire = true;
                        peint();
                        const auto &raies = signaux[std::size_t(p - 1)];
                        std::vector<int> vues(raies.size(), 0);
                        for (const QString &t : textes()) {
                            const double v = frequenceEtiquette(t);
                            const auto r = std::find_if(raies.begin(), raies.end(), [v](const auto &l) {
                                return std::fabs(l.second - v) <= 1;
                            });
                            if (r == raies.end())
                                ADD_FAILURE() << t.toStdString() << " is no line of the signal";
                            else
                                ++vues[std::size_t(r - raies.begin())];
                        }
                        for (std::size_t i = 0; i < raies.size(); ++i)
                            EXPECT_EQ(vues[i], 1) << raies[i].second << " Hz";
                        if (item == 1 && p == 1 && nbPages == 2)
                            capture(fenetre->FourierPanel, u"fourier_enveloppe_raies%1%2"_s.arg(
                                                               separees ? u"_separees"_s : QString(),
                                                               decibels ? u"_dB"_s : QString()));
                    }
            }
        }
}
