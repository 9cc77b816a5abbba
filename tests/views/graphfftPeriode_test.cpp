// The Fourier tab as a teacher uses it: the tuning fork of the examples and sampled signals
// analysed over one period with the "Période" button, the lines labelled from the start.
#include "graphfft_fixture.h"

#include "numerics/constmes.h"
#include "numerics/mesutil.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

class PeriodeFourier : public FenetreFourier
{
protected:
    // The frequencies of the labels drawn on the spectrum, in the order they were made.
    std::vector<double> frequencesAffichees() const
    {
        std::vector<double> f;
        for (const TdessinText *t : etiquettes(*this->f->GrapheFrequence))
            f.push_back(frequenceEtiquette(t->Text));
        return f;
    }
    // Each frequency a whole multiple of f0 within the relative tolerance; the multiples seen.
    static std::vector<long> harmoniques(const std::vector<double> &frequences, double f0, double tolerance)
    {
        std::vector<long> k;
        for (double f : frequences) {
            if (!std::isfinite(f)) {
                ADD_FAILURE() << "a label that reads no frequency";
                continue;
            }
            const long rang = std::lround(f / f0);
            EXPECT_GE(rang, 1) << f;
            EXPECT_NEAR(f, rang * f0, tolerance * rang * f0) << f;
            k.push_back(rang);
        }
        std::sort(k.begin(), k.end());
        return k;
    }
    void ouvreExemple(const QString &nom)
    {
        dialogues->noms = {RepExemples + nom};
        fenetre->ExemplesItemClick();
        ASSERT_EQ(NomFichierDonnees, RepExemples + nom);
        fenetre->WindowTab->setCurrentWidget(fenetre->FFTtab);
        ASSERT_TRUE(QTest::qWaitFor([&] { return f->GrapheFrequence->grapheOK; }, 5000));
    }
    void periode()
    {
        QTest::mouseClick(f->limitesBtn, Qt::LeftButton);
        peint();
    }
    // "Loupe", then a drag over the spectrum from its axis to x.
    void loupe(int x)
    {
        QTest::mouseClick(f->ZoomBtn, Qt::LeftButton);
        const int gauche = int(std::ceil(f->GrapheFrequence->LimiteCourbe.left()));
        QTest::mousePress(f->PaintBoxFrequence, Qt::LeftButton, {}, QPoint(gauche, 300));
        QTest::mouseMove(f->PaintBoxFrequence, QPoint(x, 300));
        QTest::mouseRelease(f->PaintBoxFrequence, Qt::LeftButton, {}, QPoint(x, 300));
        peint();
    }
    // Lines of 1, 0.5 and 0.25 V at 10, 30 and 50 Hz, sampled so that a period holds
    // echantillons samples, over two and a half periods (or the most rows a page holds).
    void troisRaies(int echantillons)
    {
        pageSignal(std::min(131072, 5 * echantillons / 2), 10.0 * echantillons, {[](double t) {
                       constexpr double pi = std::numbers::pi;
                       return std::sin(2 * pi * 10 * t) + 0.5 * std::sin(2 * pi * 30 * t) + 0.25 * std::sin(2 * pi * 50 * t);
                   }});
        nouvelles();
        peint();
    }
};

// The tuning fork (440 Hz, damped, at 22.05 kHz): its lines are labelled as soon as the tab
// shows, without touching "Raies affichées", and read 441.4·k within 3 % before and after
// "Période" (the period padded with zeros read 344.5, 689.1, 1034 Hz).
TEST_F(PeriodeFourier, TheTuningForkShowsItsHarmonicsBeforeAndAfterThePeriod)
{
    ouvreExemple(QStringLiteral("Diapason.wav"));
    capture(fenetre->FourierPanel, QStringLiteral("fourier_diapason_avant"));
    const std::vector<double> avant = frequencesAffichees();
    ASSERT_GE(avant.size(), 3u); // labelled at once
    EXPECT_EQ(f->NbreHarmAffSpin->value(), std::min(NbreHarmAff, f->listePic.Nbre)); // the lines labelled
    EXPECT_EQ(harmoniques(avant, 441.4, 0.03), (std::vector<long>{1, 2, 3}));

    periode();
    capture(fenetre->FourierPanel, QStringLiteral("fourier_diapason_apres"));
    const Tpage &p = *pages[pageCourante];
    EXPECT_EQ(p.NbreFFT, p.finFFT - p.debutFFT + 1); // the period at its own count
    const std::vector<double> apres = frequencesAffichees();
    ASSERT_GE(apres.size(), 3u);
    const std::vector<long> k = harmoniques(apres, 441.4, 0.03);
    EXPECT_EQ(std::vector<long>(k.begin(), k.begin() + 3), (std::vector<long>{1, 2, 3}));
    // The labels are the strongest lines of the peak list.
    ASSERT_GE(f->listePic.Nbre, int(apres.size()));
    for (std::size_t i = 0; i < apres.size(); ++i)
        EXPECT_NEAR(apres[i], f->listePic.pics[i].valeurF, 1e-3 * apres[i]) << i;
    EXPECT_NEAR(f->listePic.pics[0].valeurF, 22050.0 / 50, 1e-9); // 50 samples a period
    QTest::mouseClick(f->TempsBtn, Qt::LeftButton); // the period over the signal
    peint();
    peintTemps();
    capture(fenetre->FourierPanel, QStringLiteral("fourier_diapason_periode_temps"));
}

// Sampled signals whose period is no power of two of samples: after "Période" the lines lie
// exactly at k/T with the harmonics' amplitudes (a square wave's 4/(πk) within 1 %).
TEST_F(PeriodeFourier, OnePeriodGivesTheHarmonicsOfSampledSignals)
{
    grandeursSignal({QStringLiteral("u")});
    constexpr double pi = std::numbers::pi;
    const struct
    {
        double frequence, fe;
        int lignes;
        Tsignal signal;
        std::vector<double> amplitudes; // of harmonics 1, 2, 3...
    } cas[] = {
        {50, 1000, 1000, [](double t) { return 0.5 + std::cos(2 * pi * 50 * t); }, {1}},
        {441, 44100, 4410, [](double t) { return 2 * std::sin(2 * pi * 441 * t + 1) + 0.5 * std::sin(2 * pi * 1323 * t); },
         {2, 0, 0.5}},
        {441, 44100, 4410,
         [](double t) { return std::fmod(std::lround(t * 44100), 100) < 50 ? 1.0 : -1.0; },
         {4 / pi, 0, 4 / (3 * pi), 0, 4 / (5 * pi)}},
    };
    f->FenetreItems[0]->trigger(); // "Fenêtre rectangulaire"
    for (const auto &c : cas) {
        pageSignal(c.lignes, c.fe, {c.signal});
        nouvelles();
        f->NbreHarmAffSpin->setValue(10); // a spectrum of one line lowered it
        peint();
        periode();
        const Tpage &p = *pages[pageCourante];
        const int N = int(std::lround(c.fe / c.frequence));
        ASSERT_EQ(p.finFFT - p.debutFFT + 1, N) << c.frequence;
        EXPECT_EQ(p.NbreFFT, N);
        std::size_t raies = 0;
        for (std::size_t k = 0; k < c.amplitudes.size(); ++k) {
            if (c.amplitudes[k] == 0)
                continue;
            ++raies;
            const double fk = double(k + 1) * c.frequence;
            const auto pic = std::find_if(f->listePic.pics.begin(), f->listePic.pics.begin() + f->listePic.Nbre,
                                          [&](const Tpic &q) { return std::abs(q.valeurF - fk) < 1e-6 * fk; });
            ASSERT_NE(pic, f->listePic.pics.begin() + f->listePic.Nbre) << c.frequence << " " << k + 1;
            EXPECT_NEAR(pic->valeurH, c.amplitudes[k], 0.01 * c.amplitudes[k]) << c.frequence << " " << k + 1;
        }
        // Only the harmonics are lines: nothing between them.
        for (int i = 0; i < f->listePic.Nbre; ++i) {
            const double rang = f->listePic.pics[std::size_t(i)].valeurF / c.frequence;
            EXPECT_NEAR(rang, std::round(rang), 1e-6) << c.frequence;
        }
        EXPECT_GE(etiquettes(*f->GrapheFrequence).size(), raies);
    }
}

// A square wave of 10 Hz over one period, with each window: its tallest lines, 10, 30 and
// 50 Hz, are labelled, and nothing between them (the window spreads each line over the bins
// beside it, which are harmonics too over one period).
TEST_F(PeriodeFourier, OverOnePeriodEveryWindowLabelsTheTallestHarmonics)
{
    grandeursSignal({QStringLiteral("u")});
    for (int fenetre : {0, 1, 2, 3}) {
        SCOPED_TRACE(fenetre);
        f->FenetreItems[std::size_t(fenetre)]->trigger();
        pageSignal(1000, 1000, {[](double t) { return std::fmod(std::lround(t * 1000), 100) < 50 ? 1.0 : -1.0; }});
        nouvelles();
        f->NbreHarmAffSpin->setValue(3);
        peint();
        periode();
        ASSERT_TRUE(pages[pageCourante]->FFTunePeriode);
        EXPECT_EQ(harmoniques(frequencesAffichees(), 10, 1e-6), (std::vector<long>{1, 3, 5}));
    }
}

// A sine that starts at its mean value: "Période" finds its 20 samples. A signal without any
// period leaves the interval as it was and says why.
TEST_F(PeriodeFourier, ThePeriodOfASineFromItsMeanAndASignalWithoutAny)
{
    grandeursSignal({QStringLiteral("u")});
    f->FenetreItems[0]->trigger();
    pageSignal(1000, 1000, {sinus(1, 50)});
    nouvelles();
    peint();
    periode();
    const Tpage &p = *pages[pageCourante];
    EXPECT_EQ(p.finFFT - p.debutFFT + 1, 20);
    EXPECT_TRUE(p.FFTunePeriode);
    ASSERT_GE(f->listePic.Nbre, 1);
    EXPECT_NEAR(f->listePic.pics[0].valeurF, 50, 1e-9);
    EXPECT_NEAR(f->listePic.pics[0].valeurH, 1, 1e-9);
    EXPECT_TRUE(messages().empty());

    pageSignal(1000, 1000, {[](double t) { return 3 * t; }});
    nouvelles();
    peint();
    periode();
    const Tpage &q = *pages[pageCourante];
    EXPECT_EQ(messages(), std::vector<QString>{constmes::PeriodeIntrouvable});
    EXPECT_EQ(q.debutFFT, 0);
    EXPECT_EQ(q.finFFT, 999);
    EXPECT_FALSE(q.FFTunePeriode);
}

// The count of labelled lines comes from the preferences when they hold one, else 10: the
// first spectrum of the program already shows its main lines, and the spin box tells how many.
// A spectrum without any line before does not bring the count down to none.
TEST_F(PeriodeFourier, TheLinesAreLabelledFromTheStartOrAsThePreferencesSay)
{
    const struct
    {
        QByteArray ini;
        bool plat; // a flat signal analysed first
        int etiquettes;
    } cas[] = {{QByteArray(), false, 3}, {QByteArray(), true, 3}, {"[FFT]\nNbreHarmAff=2\n", false, 2}};
    for (const auto &c : cas) {
        if (!c.ini.isEmpty())
            ecritIni(c.ini);
        if (c.plat) {
            fenetre->FermeDocument();
            grandeursSignal({QStringLiteral("u")});
            pageSignal(1000, 1000, {[](double) { return 0.0; }});
            nouvelles();
            peint();
            peint();
            EXPECT_TRUE(etiquettes(*f->GrapheFrequence).empty());
        }
        ModifFichier = false;
        ouvreExemple(QStringLiteral("Diapason.wav"));
        peint();
        EXPECT_EQ(etiquettes(*f->GrapheFrequence).size(), std::size_t(c.etiquettes)) << c.ini.toStdString();
        EXPECT_EQ(f->NbreHarmAffSpin->value(), c.etiquettes);
    }
}

// Lines of 1, 0.5 and 0.25 V at 10, 30 and 50 Hz over a period of 1000 and of 4099 samples:
// after "Période" the labels are those three lines, whatever the count, and none sits on the
// transform's rounding noise; "Raies affichées" raised to 10 comes down to the three.
TEST_F(PeriodeFourier, TheLabelsGoToTheTallestLinesWhateverThePeriodsCount)
{
    constexpr double pi = std::numbers::pi;
    grandeursSignal({QStringLiteral("u")});
    f->FenetreItems[0]->trigger(); // "Fenêtre rectangulaire"
    for (int echantillons : {1000, 4099}) {
        pageSignal(3 * echantillons, 10.0 * echantillons, {[](double t) {
                       return std::sin(2 * pi * 10 * t) + 0.5 * std::sin(2 * pi * 30 * t) + 0.25 * std::sin(2 * pi * 50 * t);
                   }});
        nouvelles();
        peint();
        periode();
        f->NbreHarmAffSpin->setValue(10); // as many as there are
        peint();
        const Tpage &p = *pages[pageCourante];
        ASSERT_EQ(p.finFFT - p.debutFFT + 1, echantillons);
        capture(fenetre->FourierPanel, QStringLiteral("fourier_periode_%1").arg(echantillons));
        std::vector<double> fr = frequencesAffichees();
        std::sort(fr.begin(), fr.end());
        ASSERT_EQ(fr.size(), 3u) << echantillons;
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_NEAR(fr[k], 10.0 * (2 * k + 1), 1e-3) << echantillons;
        EXPECT_EQ(f->NbreHarmAffSpin->value(), 3) << echantillons;
    }
}

// "Raies affichées" asked at 10 over a spectrum of three lines labels three and shows 3, but
// keeps the count asked, which the settings and the preferences save: the next data, a
// spectrum of five lines, gets its five labels.
TEST_F(PeriodeFourier, AFewLinesLeaveTheCountAskedForTheNextData)
{
    constexpr double pi = std::numbers::pi;
    grandeursSignal({QStringLiteral("u")});
    f->FenetreItems[0]->trigger(); // "Fenêtre rectangulaire"
    troisRaies(1000);
    periode();
    f->NbreHarmAffSpin->setValue(10);
    peint();
    ASSERT_EQ(frequencesAffichees().size(), 3u);
    EXPECT_EQ(f->NbreHarmAffSpin->value(), 3);
    EXPECT_EQ(NbreHarmAff, 10);
    pageSignal(3000, 10000, {[](double t) {
                   double u = 0;
                   for (int k = 1; k <= 9; k += 2)
                       u += std::sin(2 * pi * 10 * k * t) / k;
                   return u;
               }});
    nouvelles();
    peint();
    periode();
    EXPECT_EQ(frequencesAffichees().size(), 5u);
    EXPECT_EQ(f->NbreHarmAffSpin->value(), 5);
    EXPECT_EQ(NbreHarmAff, 10);
}

// A period of 1000, 4099 or 65,521 samples, the count of labels left as it starts: after
// "Période" the three lines are labelled at once, and still after "Loupe", though the spectrum
// of the whole signal, whose lines merge at its scale, showed a single label.
TEST_F(PeriodeFourier, LongPeriodsAreLabelledAsTheShortOne)
{
    grandeursSignal({QStringLiteral("u")});
    f->FenetreItems[0]->trigger(); // "Fenêtre rectangulaire"
    for (int echantillons : {1000, 4099, 65521}) {
        troisRaies(echantillons);
        periode();
        const Tpage &p = *pages[pageCourante];
        ASSERT_EQ(p.finFFT - p.debutFFT + 1, echantillons);
        for (const char *etat : {"période", "loupe"}) {
            std::vector<double> fr = frequencesAffichees();
            std::sort(fr.begin(), fr.end());
            ASSERT_EQ(fr.size(), 3u) << echantillons << " " << etat;
            for (std::size_t k = 0; k < 3; ++k)
                EXPECT_NEAR(fr[k], 10.0 * double(2 * k + 1), 1e-3) << echantillons << " " << etat;
            EXPECT_EQ(f->NbreHarmAffSpin->value(), 3) << echantillons << " " << etat;
            loupe(200);
        }
    }
}

// After "Loupe" the spectrum's baseline runs from its first line to the right edge, lines lying
// beyond it, and nothing of it is drawn left of the frequency axis.
TEST_F(PeriodeFourier, AfterLoupeTheBaselineStaysRightOfTheAxis)
{
    grandeursSignal({QStringLiteral("u")});
    f->FenetreItems[0]->trigger();
    troisRaies(1000);
    periode();
    loupe(200);
    const TgrapheMes &G = *f->GrapheFrequence;
    ASSERT_LT(G.monde[0].maxi, 1000); // the lines up to 5 kHz lie beyond the view
    const QImage image = capture(f->PaintBoxFrequence, QStringLiteral("fourier_loupe_base"));
    const QColor couleur = QColor::fromRgba(ReglagesGraphe.CouleurCoord[1]);
    auto spectre = [&](int x) {
        for (int y = int(G.monde[1].affecte(0)) - 2; y <= int(G.monde[1].affecte(0)) + 2; ++y)
            if (image.pixelColor(x, y) == couleur)
                return true;
        return false;
    };
    const int axe = int(std::floor(G.LimiteCourbe.left()));
    for (int x = axe - 12; x < axe; ++x)
        EXPECT_FALSE(spectre(x)) << x << " (axis at " << G.LimiteCourbe.left() << ")";
    for (int x = int(G.WindowX(10)) + 2; x < int(G.LimiteCourbe.right()) - 2; ++x) // from the first line on
        EXPECT_TRUE(spectre(x)) << x;
}

// With the envelope drawn, one period keeps the labels on the lines (50 and 150 Hz), not on
// the envelope's maxima between them.
TEST_F(PeriodeFourier, WithTheEnvelopeOnePeriodLabelsTheLines)
{
    constexpr double pi = std::numbers::pi;
    grandeursSignal({QStringLiteral("u")});
    f->FenetreItems[0]->trigger();
    f->enveloppeSpectre = true;
    pageSignal(1000, 10000, {[](double t) { return std::sin(2 * pi * 50 * t) + 0.5 * std::sin(2 * pi * 150 * t); }});
    nouvelles();
    f->NbreHarmAffSpin->setValue(10);
    peint();
    periode();
    capture(fenetre->FourierPanel, QStringLiteral("fourier_periode_enveloppe"));
    f->enveloppeSpectre = false;
    ASSERT_EQ(pages[pageCourante]->finFFT - pages[pageCourante]->debutFFT + 1, 200);
    const bool enveloppe = std::any_of(f->GrapheFrequence->courbes.begin(), f->GrapheFrequence->courbes.end(),
                                       [](const auto &c) { return c->trace.contient(trLigne); });
    EXPECT_TRUE(enveloppe);
    std::vector<double> fr = frequencesAffichees();
    std::sort(fr.begin(), fr.end());
    ASSERT_EQ(fr.size(), 2u);
    EXPECT_NEAR(fr[0], 50, 1e-6);
    EXPECT_NEAR(fr[1], 150, 1e-6);
}

// White noise repeats itself no better than chance: "Période" finds no period, says so and
// leaves the interval as it was.
TEST_F(PeriodeFourier, WhiteNoiseHasNoPeriod)
{
    grandeursSignal({QStringLiteral("u")});
    f->FenetreItems[0]->trigger();
    std::mt19937 generateur(20261216);
    std::normal_distribution<double> bruit(0, 1);
    pageSignal(1000, 1000, {[&](double) { return bruit(generateur); }});
    nouvelles();
    peint();
    periode();
    const Tpage &p = *pages[pageCourante];
    EXPECT_EQ(messages(), std::vector<QString>{constmes::PeriodeIntrouvable});
    EXPECT_EQ(p.debutFFT, 0);
    EXPECT_EQ(p.finFFT, 999);
    EXPECT_FALSE(p.FFTunePeriode);
}

// A decay under noise, 10,000 rows at 1 kHz: noise makes crossings of the mid level near its
// start, yet "Période" finds no period in it, whatever the noise, says so and labels nothing
// new; the spectrum stays that of the whole signal.
TEST_F(PeriodeFourier, ANoisyDecayHasNoPeriod)
{
    grandeursSignal({QStringLiteral("u")});
    for (double bruit : {0.01, 0.2, 1.0}) {
        std::mt19937 generateur(7);
        std::normal_distribution<double> normale(0, bruit);
        pageSignal(10000, 1000, {[&](double t) { return 5 * std::exp(-t / 2) + normale(generateur); }});
        nouvelles();
        peint();
        dialogues->vus.clear();
        const Tpage &p = *pages[pageCourante];
        const int transformes = p.NbreFFT;
        periode();
        EXPECT_EQ(messages(), std::vector<QString>{constmes::PeriodeIntrouvable}) << bruit;
        EXPECT_EQ(p.debutFFT, 0) << bruit;
        EXPECT_EQ(p.finFFT, 9999) << bruit;
        EXPECT_FALSE(p.FFTunePeriode) << bruit;
        EXPECT_EQ(p.NbreFFT, transformes) << bruit;
    }
}

// Lines close to the ordinate axis, in the full view: the labels pushed right by the axis lie
// over the neighbouring bars. No bar (nor any point of the spectrum) crosses a label's text,
// and each line keeps its label: three harmonics of 87.89 Hz before "Période", 10, 30 and
// 50 Hz after it.
TEST_F(PeriodeFourier, NoBarCrossesALineLabel)
{
    grandeursSignal({QStringLiteral("u")});
    struct Cas
    {
        const char *nom;
        std::function<void()> prepare;
    };
    const Cas cas[] = {
        {"harmonics of 87.89 Hz", [this] {
             pageSignal(2048, 11025, {[](double t) {
                            constexpr double pi = std::numbers::pi;
                            return std::sin(2 * pi * 87.89 * t) + 0.6 * std::sin(2 * pi * 175.78 * t) +
                                   0.3 * std::sin(2 * pi * 263.67 * t);
                        }});
             nouvelles();
             peint();
         }},
        {"10, 30, 50 Hz after Période", [this] {
             troisRaies(1000);
             periode();
         }},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        c.prepare();
        capture(fenetre->FourierPanel, QStringLiteral("fourier_etiquettes_") + QString::number(&c - cas));
        const TgrapheMes &G = *f->GrapheFrequence;
        const std::vector<const TdessinText *> labels = etiquettes(G);
        ASSERT_EQ(labels.size(), 3u);
        for (const TdessinText *e : labels) {
            const QRectF r(e->Position, QSizeF(e->Width, e->Height));
            for (const auto &courbe : G.courbes)
                for (int i = courbe->DebutC; i <= FinCourbe(*courbe); ++i) {
                    QPointF P;
                    G.WindowRT((*courbe->valX)[i], (*courbe->valY)[i], courbe->iMondeC, P);
                    if (P.x() >= r.left() - 1 && P.x() <= r.right() + 1) {
                        ASSERT_GE(P.y(), r.bottom()) << e->Text.toStdString() << " crossed at " << P.x();
                    }
                }
        }
    }
}
