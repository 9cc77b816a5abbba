// What the Fourier tab draws and reads on generated signals whose answer is known: the
// height of the lines of a long spectrum, the crosshair, "Période", the envelope of a
// damped sine, the sonagram of a chirp.
#include "graphfft_fixture.h"

#include "graph/graphkerCurseur.h"
#include "graph/graphkerDessin.h"
#include "graph/graphkerEnregistreur.h"
#include "views/optfft.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <map>

using namespace Qt::StringLiterals;

namespace {

constexpr double DeuxPi = 2 * std::numbers::pi;


} // namespace

class TraceFourier : public FenetreFourier
{
protected:
    TgrapheMes &G() const { return *f->GrapheFrequence; }
    // The spectrum panel painted on the recorder, as large as on screen.
    TcanvasEnregistreur enregistre() const
    {
        TcanvasEnregistreur rec;
        f->FrequencePaint(rec);
        return rec;
    }
    // The top of the tallest vertical stroke of colour c within half a pixel of column x.
    static double sommet(const TcanvasEnregistreur &rec, TAlphaColor c, double x)
    {
        double haut = std::numeric_limits<double>::infinity();
        for (const Tprimitive &p : rec.deGenre(Tprimitive::Ligne))
            if (p.couleur == c && p.p1.x() == p.p2.x() && std::fabs(p.p1.x() - x) <= 0.5)
                haut = std::min({haut, p.p1.y(), p.p2.y()});
        return haut;
    }
    double pixelX(double freq) const { return G().WindowX(freq); }
    double valeurY(double y) const
    {
        double x = 0, v = 0;
        G().MondeRT(QPointF(0, y), 1, x, v);
        return v;
    }
    // The largest amplitude of the curve's lines within d of frequency fr.
    static double picSpectre(const TCourbe &c, double fr, double d)
    {
        double a = 0;
        for (int i = c.DebutC; i <= c.finC; ++i)
            if (std::fabs((*c.valX)[i] - fr) <= d)
                a = std::max(a, (*c.valY)[i]);
        return a;
    }
    // The mouse moved over the spectrum panel with no button, as the platform sends it.
    void survole(QPointF P) const
    {
        QMouseEvent e(QEvent::MouseMove, P, f->PaintBoxFrequence->mapToGlobal(P), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(f->PaintBoxFrequence, &e);
    }
};

// 131,072 rows at 1024 Hz: lines of 1 V at 50 Hz and 0.5 V at 173.25 Hz, each on a line of a
// spectrum of 65,536 lines, some thirty-three to a pixel column.
TEST_F(TraceFourier, ALongSpectrumIsDrawnAtTheHeightOfItsPeaks)
{
    grandeursSignal({u"y"_s});
    pageSignal(131072, 1024, {[](double t) { return std::sin(DeuxPi * 50 * t) + 0.5 * std::sin(DeuxPi * 173.25 * t); }});
    NbreHarmAff = 2;
    nouvelles();
    peint();
    peint();
    ASSERT_EQ(G().courbes.size(), 1u);
    const TCourbe &c = *G().courbes[0];
    ASSERT_GT(c.finC - c.DebutC, 20 * G().LimiteCourbe.width());
    const TcanvasEnregistreur rec = enregistre();
    const TAlphaColor couleur = ReglagesGraphe.CouleurCoord[1];
    const double unPixel = 1 / std::fabs(G().monde[1].a);
    for (const auto &[fr, amplitude] : {std::pair{50.0, 1.0}, std::pair{173.25, 0.5}}) {
        const double pic = picSpectre(c, fr, 0.05);
        EXPECT_NEAR(pic, amplitude, 1e-3) << fr;
        const double haut = sommet(rec, couleur, std::nearbyint(pixelX(fr)));
        ASSERT_TRUE(std::isfinite(haut)) << fr;
        EXPECT_NEAR(valeurY(haut), pic, unPixel) << fr;
        std::printf("line %.1f Hz: amplitude %.4f V, spectrum peak %.4f V, drawn %.4f V (1 px = %.4f V)\n", fr,
                    amplitude, pic, valeurY(haut), unPixel);
    }
    capture(fenetre->FourierPanel, u"fourier_long"_s);
}

// 1024 rows at 1024 Hz, a rectangular window: lines of exactly 1 V at 50 Hz and 0.5 V at
// 120 Hz, on bins one hertz apart.
class DeuxRaiesFourier : public TraceFourier
{
protected:
    void SetUp() override
    {
        TraceFourier::SetUp();
        grandeursSignal({u"y"_s});
        pageSignal(1024, 1024, {[](double t) { return std::sin(DeuxPi * 50 * t) + 0.5 * std::sin(DeuxPi * 120 * t); }});
        Fourier().FenetreFFT = Tfenetre::rectangulaire;
        NbreHarmAff = 2;
        nouvelles();
        peint();
        peint();
    }
};

TEST_F(DeuxRaiesFourier, TheCrosshairFollowsTheMouseAndReadsTheLineUnderIt)
{
    f->ReticuleItem->trigger();
    const TcurseurDonnees &C = *G().CurseurOsc;
    ASSERT_TRUE(C.Visible);
    EXPECT_GT(C.centre().x(), G().LimiteCourbe.left()); // on the curve, not in a corner
    for (const auto &[fr, amplitude] : {std::pair{50.0, 1.0}, std::pair{120.0, 0.5}}) {
        peint(); // scaled as on screen (the recorder's letters are of another size)
        survole(QPointF(pixelX(fr) + 0.3, G().LimiteCourbe.center().y()));
        const QPointF place = C.centre();
        EXPECT_NEAR(place.x(), pixelX(fr), 1e-3) << fr;
        peint(); // the painting keeps where the mouse put it
        EXPECT_EQ(C.centre(), place) << fr;
        EXPECT_EQ(C.texteX(), u' ' + grandeurs[cFrequence]->formatNomEtUnite(fr, false) + u' ');
        EXPECT_EQ(C.texteY(), u' ' + grandeurs[1]->formatNomEtUnite(amplitude, false) + u' ');
        double lu = 0, a = 0;
        G().MondeRT(C.centre(), 1, lu, a);
        EXPECT_NEAR(a, amplitude, 1 / std::fabs(G().monde[1].a)) << fr;
        // And it is drawn there: its vertical line over the whole panel.
        const TcanvasEnregistreur rec = enregistre();
        const auto traits = rec.deGenre(Tprimitive::Ligne);
        EXPECT_TRUE(std::any_of(traits.begin(), traits.end(), [&](const Tprimitive &p) {
            return p.couleur == C.Stroke.couleur && p.p1.x() == p.p2.x() && std::fabs(p.p1.x() - C.centre().x()) < 1e-3;
        })) << fr;
        std::printf("crosshair at %.0f Hz reads \"%s\" and \"%s\"\n", fr, qPrintable(C.texteX()), qPrintable(C.texteY()));
    }
    capture(fenetre->FourierPanel, u"fourier_reticule"_s);
}

// 50 Hz at 1600 Hz: 32 samples a period; 1 V and a third harmonic of 0.3 V over 1000 rows.
TEST_F(TraceFourier, PeriodeAnalysesOnePeriodAndFindsTheHarmonicsExactly)
{
    grandeursSignal({u"y"_s});
    pageSignal(1000, 1600, {[](double t) { return 0.2 + std::sin(DeuxPi * 50 * t) + 0.3 * std::sin(DeuxPi * 150 * t); }});
    Fourier().FenetreFFT = Tfenetre::rectangulaire;
    NbreHarmAff = 10;
    nouvelles();
    peint();
    peint();
    ASSERT_TRUE(f->limitesBtn->isEnabled());
    f->limitesBtn->click();
    QCoreApplication::processEvents();
    peint();
    const Tpage &p = *pages[pageCourante];
    EXPECT_EQ(p.finFFT - p.debutFFT + 1, 32);
    EXPECT_EQ(p.NbreFFT, 32);
    ASSERT_EQ(G().courbes.size(), 1u);
    const TCourbe &c = *G().courbes[0];
    EXPECT_NEAR((*c.valX)[1], 50, 1e-9); // the period is the transform's length
    ASSERT_EQ(f->listePic.Nbre, 2);
    EXPECT_NEAR(f->listePic.pics[0].valeurF, 50, 1e-9);
    EXPECT_NEAR(f->listePic.pics[0].valeurH, 1, 1e-9);
    EXPECT_NEAR(f->listePic.pics[1].valeurF, 150, 1e-9);
    EXPECT_NEAR(f->listePic.pics[1].valeurH, 0.3, 1e-9);
    const auto l = etiquettes(G());
    ASSERT_EQ(l.size(), 2u);
    std::printf("period: rows %d..%d, lines %.4f Hz %.6f V and %.4f Hz %.6f V\n", p.debutFFT, p.finFFT,
                f->listePic.pics[0].valeurF, f->listePic.pics[0].valeurH, f->listePic.pics[1].valeurF,
                f->listePic.pics[1].valeurH);
    f->TempsBtn->click();
    QCoreApplication::processEvents();
    capture(fenetre->FourierPanel, u"fourier_periode"_s);
}

// A sine of 1 V at 440 Hz damped with a 50 ms time constant, 4096 rows at 8 kHz: its
// spectrum is one smooth peak at 440 Hz.
TEST_F(TraceFourier, TheEnvelopeOfADampedSineIsDrawnAndLabelledAtItsPeak)
{
    grandeursSignal({u"y"_s});
    pageSignal(4096, 8000, {[](double t) { return std::exp(-t / 0.05) * std::sin(DeuxPi * 440 * t); }});
    NbreHarmAff = 3;
    nouvelles();
    peint();
    peint();
    const std::size_t avant = etiquettes(G()).size();
    ASSERT_GT(avant, 0u);
    TOptionsFFTDlg dlg(f);
    dlg.init();
    dlg.EnveloppeCB->setChecked(true);
    dlg.apply();
    peint();
    peint();
    ASSERT_EQ(G().courbes.size(), 2u);
    const TCourbe &raies = *G().courbes[0], &env = *G().courbes[1];
    ASSERT_EQ(env.trace, TsetTrace{trLigne});
    // The envelope is the lines' smooth outline: its top at 440 Hz, as high as the tallest line.
    const double hautRaies = picSpectre(raies, 440, 20);
    int iMax = env.DebutC;
    for (int i = env.DebutC; i <= env.finC; ++i)
        if ((*env.valY)[i] > (*env.valY)[iMax])
            iMax = i;
    const double fEnv = (*env.valX)[iMax], aEnv = (*env.valY)[iMax];
    EXPECT_NEAR(fEnv, 440, (*env.valX)[1]);
    EXPECT_NEAR(aEnv, hautRaies, 0.05 * hautRaies);
    // Drawn within the plot, in the lighter colour, up to that height.
    const TcanvasEnregistreur rec = enregistre();
    double haut = std::numeric_limits<double>::infinity();
    std::size_t points = 0;
    for (const Tprimitive &p : rec.deGenre(Tprimitive::Polyligne))
        if (p.couleur == env.Couleur)
            for (QPointF P : p.points) {
                haut = std::min(haut, P.y());
                ++points;
            }
    ASSERT_GT(points, 100u);
    EXPECT_NEAR(valeurY(haut), aEnv, 2 / std::fabs(G().monde[1].a));
    EXPECT_GE(haut, G().LimiteCourbe.top() - G().Marge);
    // The labels are those of the envelope's peaks, the first one on its top.
    peint(); // scaled as on screen, where the labels were placed
    const auto l = etiquettes(G());
    ASSERT_GE(l.size(), 1u);
    EXPECT_EQ(l[0]->Text, grandeurs[cFrequence]->formatValeurEtUnite(fEnv));
    for (const TdessinText *t : l) { // each on the envelope (the highest kept in the plot), or
                                      // raised above the label it would cover
        double fr = 0, a = 0;
        G().MondeRT(QPointF(t->Position.x() + t->Width / 2, 0), 1, fr, a);
        double e = 0; // the envelope at that frequency, within the label's half pixel
        for (int i = env.DebutC; i <= env.finC; ++i)
            if (std::fabs((*env.valX)[i] - fr) <= 0.5 / std::fabs(G().monde[0].a))
                e = std::max(e, (*env.valY)[i]);
        QPointF P;
        G().WindowRT(fr, e, 1, P);
        const double bas = t->Position.y() + t->Height;
        const bool releve = std::any_of(l.begin(), l.end(), [&](const TdessinText *u) {
            return u != t && std::fabs(bas - (u->Position.y() - 1)) < 0.5;
        });
        if (!releve) {
            EXPECT_NEAR(bas, std::max(P.y(), G().LimiteCourbe.top() + t->Height), 1) << t->Text.toStdString();
        }
    }
    std::printf("envelope: top %.2f Hz, %.4f V; tallest line %.4f V; %zu labels, first \"%s\"\n", fEnv, aEnv,
                hautRaies, l.size(), qPrintable(l[0]->Text));
    capture(fenetre->FourierPanel, u"fourier_enveloppe"_s);
}

// A chirp from 200 Hz to 3.5 kHz over 16,384 rows at 8 kHz.
TEST_F(TraceFourier, TheSonagramOfAChirpCoversTheBandAndStaysDrawnWhenItsAxisIsDragged)
{
    grandeursSignal({u"son"_s});
    const double duree = 16384 / 8000.0, f0 = 200, f1 = 3500;
    const auto frequence = [&](double t) { return f0 + (f1 - f0) * t / duree; };
    pageSignal(16384, 8000, {[&](double t) { return std::sin(DeuxPi * (f0 + (f1 - f0) * t / (2 * duree)) * t); }});
    ReglagesGraphe.FaussesCouleurs = false; // grey: the darker, the louder
    fenetre->resize(1100, 1200);
    QCoreApplication::processEvents();
    f->SonagrammeBtn->setChecked(true);
    nouvelles();
    peint();
    peint();
    const Tfourier &F = Fourier();
    const double pas = F.PasFreqSon;
    EXPECT_NEAR(pas, 7.8125, 1e-9);
    // Each column's darkest cell sits on the chirp's frequency at that time; the cells cover
    // the band from 0 to the highest frequency shown.
    auto verifie = [&](const char *quand) {
        const TcanvasEnregistreur rec = enregistre();
        std::map<double, std::pair<TAlphaColor, QRectF>> sombre; // by column: darkest cell
        double haut = 1e9, bas = -1e9;
        for (const Tprimitive &p : rec.deGenre(Tprimitive::RectanglePlein)) {
            if (p.rect.width() <= 0 || p.rect.left() < G().LimiteCourbe.left() - 2)
                continue;
            haut = std::min(haut, p.rect.top());
            bas = std::max(bas, p.rect.bottom());
            auto [it, nouveau] = sombre.try_emplace(p.rect.left(), p.couleur, p.rect);
            if (!nouveau && (p.couleur & 0xFF) < (it->second.first & 0xFF))
                it->second = {p.couleur, p.rect};
        }
        ASSERT_GT(sombre.size(), 40u) << quand;
        EXPECT_NEAR(bas, G().WindowY(0, 1), 2 + (G().WindowY(0, 1) - G().WindowY(pas, 1))) << quand;
        EXPECT_NEAR(haut, G().WindowY(F.FreqSonMax, 1), 2 + (G().WindowY(0, 1) - G().WindowY(pas, 1))) << quand;
        int justes = 0, visibles = 0; // columns whose chirp frequency is shown
        for (const auto &[gauche, cellule] : sombre) {
            double t = 0, fr = 0;
            G().MondeRT(cellule.second.center(), 1, t, fr);
            if (frequence(t) > F.FreqSonMax - 100)
                continue;
            ++visibles;
            if (std::fabs(fr - frequence(t)) < 60)
                ++justes;
        }
        EXPECT_GT(visibles, 20) << quand;
        EXPECT_GE(justes, visibles * 9 / 10) << quand;
        std::printf("sonagram %s: %zu columns, cells from %.0f Hz to %.0f Hz, %d of %d columns darkest on the chirp\n",
                    quand, sombre.size(), 0.0, F.FreqSonMax, justes, visibles);
    };
    verifie("at first");
    // On the screen too, from the lowest frequencies up: the chirp's start is dark.
    peint();
    const QImage image = capture(fenetre->FourierPanel, u"fourier_sonagramme_chirp"_s);
    for (const double t : {0.25, 1.0, 1.9}) {
        const QPoint P = f->PaintBoxFrequence->mapTo(fenetre->FourierPanel,
                                                    QPointF(G().WindowX(t), G().WindowY(frequence(t), 1)).toPoint());
        EXPECT_LT(qGray(image.pixel(P)), 128) << t;
    }
    // The frequency axis dragged down to show fewer frequencies: still drawn.
    f->StandardItem->trigger();
    const double gauche = G().LimiteCourbe.left() - 5, b = G().LimiteCourbe.bottom();
    const double avant = F.FreqSonMax;
    TsourisGraphe e;
    e.bouton = Qt::LeftButton;
    e.boutons = Qt::LeftButton;
    e.P = QPointF(gauche, b - 400);
    f->FrequenceMouseDown(e);
    ASSERT_EQ(G().curseur, curFmaxiSon);
    e.P = QPointF(gauche, b - 800);
    f->FrequenceMouseMove(e);
    f->FrequenceMouseUp(e);
    peint();
    EXPECT_LT(F.FreqSonMax, avant);
    verifie("after the drag");
    const QImage apres = capture(fenetre->FourierPanel, u"fourier_sonagramme_glisse"_s);
    const QRectF &L = G().LimiteCourbe; // the axis still ends at the top of the plot
    EXPECT_NEAR(G().WindowY(F.FreqSonMax, 1), L.top(), 2 + std::fabs(G().WindowY(pas, 1) - G().WindowY(0, 1)));
    EXPECT_NEAR(G().WindowY(0, 1), L.bottom(), 2);
    for (const double t : {0.25, 0.9}) {
        const QPoint P = f->PaintBoxFrequence->mapTo(fenetre->FourierPanel,
                                                    QPointF(G().WindowX(t), G().WindowY(frequence(t), 1)).toPoint());
        EXPECT_LT(qGray(apres.pixel(P)), 128) << t;
    }
}

// A period of 65,521 samples (1 Hz sampled at 65,521 Hz) seen from 0 to 9 Hz: each of the
// eight lines in view is drawn, up to its amplitude 1/k.
TEST_F(TraceFourier, EveryLineInViewIsDrawnAfterAZoom)
{
    constexpr double pi = std::numbers::pi;
    constexpr int N = 65521;
    grandeursSignal({QStringLiteral("u")});
    f->FenetreItems[0]->trigger(); // "Fenêtre rectangulaire"
    pageSignal(2 * N, N, {[](double t) {
                   double s = 0;
                   for (int k = 1; k <= 8; ++k)
                       s += std::sin(2 * pi * k * t) / k;
                   return s;
               }});
    nouvelles();
    peint();
    QTest::mouseClick(f->limitesBtn, Qt::LeftButton); // "Période"
    peint();
    const Tpage &p = *pages[pageCourante];
    ASSERT_EQ(p.finFFT - p.debutFFT + 1, N);
    // As "Loupe" leaves it, from 0 to 9 Hz.
    Tmonde &X = G().monde[0];
    X.mini = 0;
    X.maxi = 9;
    X.GetMinMaxDefaut();
    X.defini = true;
    X.zeroInclus = false;
    G().useDefautX = true;
    f->majRaiesAfaire = true;
    const TcanvasEnregistreur rec = enregistre();
    const TAlphaColor couleur = G().courbes.at(0)->Couleur;
    for (int k = 1; k <= 8; ++k) {
        const double haut = sommet(rec, couleur, std::round(pixelX(k)));
        ASSERT_TRUE(std::isfinite(haut)) << k << " Hz not drawn";
        EXPECT_NEAR(valeurY(haut), 1.0 / k, 0.02) << k;
    }
    capture(fenetre->FourierPanel, QStringLiteral("fourier_periode_65521_zoom"));
}

// The line labels cover neither one another nor the axes: the odd harmonics of a square wave,
// over the whole spectrum and from 600 to 1000 Hz, and a line a few pixels from the ordinate axis.
TEST_F(TraceFourier, LineLabelsOverlapNeitherOneAnotherNorTheAxes)
{
    constexpr double pi = std::numbers::pi;
    grandeursSignal({QStringLiteral("u")});
    f->FenetreItems[0]->trigger();
    const auto verifie = [this](std::size_t auMoins, const char *cas) {
        const std::vector<const TdessinText *> l = etiquettes(G());
        EXPECT_GE(l.size(), auMoins) << cas;
        const QRectF zone = G().LimiteCourbe;
        std::vector<QRectF> r;
        for (const TdessinText *t : l) {
            r.emplace_back(t->Position, QSizeF(t->Width, t->Height));
            EXPECT_TRUE(zone.contains(r.back())) << cas << ' ' << t->Text.toStdString();
        }
        for (std::size_t i = 0; i < r.size(); ++i)
            for (std::size_t j = i + 1; j < r.size(); ++j)
                EXPECT_FALSE(r[i].intersects(r[j])) << cas << ' ' << l[i]->Text.toStdString() << " / "
                                                    << l[j]->Text.toStdString();
    };
    pageSignal(10000, 10000, {[](double t) { return std::sin(2 * pi * 50 * t) >= 0 ? 1.0 : -1.0; }});
    nouvelles();
    f->NbreHarmAffSpin->setValue(10);
    peint();
    peint();
    verifie(2, "carré");
    Tmonde &X = G().monde[0];
    X.mini = 600;
    X.maxi = 1000;
    X.GetMinMaxDefaut();
    X.defini = true;
    X.zeroInclus = false;
    G().useDefautX = true;
    f->majRaiesAfaire = true;
    peint();
    verifie(4, "carré de 600 à 1000 Hz");
    capture(fenetre->FourierPanel, QStringLiteral("fourier_etiquettes_carre"));

    f->zoomAutoItemClick();
    pageSignal(10000, 20000, {[](double t) { return std::sin(2 * pi * 49.97 * t); }});
    nouvelles();
    peint();
    peint();
    verifie(1, "49,97 Hz");
    capture(fenetre->FourierPanel, QStringLiteral("fourier_etiquette_axe"));
}

// Superposed pages with the envelope: each page's envelope is drawn thin, in its page's
// colour lightened, whatever the offset of its curve.
TEST_F(TraceFourier, TheEnvelopesOfSuperposedPagesAreThinAndLighterThanTheirLines)
{
    grandeursSignal({u"y"_s});
    for (double freq : {10.0, 20.0, 30.0})
        pageSignal(256, 256, {[freq](double t) { return std::exp(-3 * t) * std::sin(DeuxPi * freq * t); }});
    nouvelles();
    f->enveloppeSpectre = true;
    G().superposePage = true;
    G().modif = {gmXY};
    peint();
    const TcanvasEnregistreur rec = enregistre();
    for (int p = 1; p <= 3; ++p) {
        int claires = 0;
        for (const Tprimitive &l : rec.deGenre(Tprimitive::Polyligne)) {
            EXPECT_NE(l.couleur, GetCouleurPage(p)) << "page " << p; // the lines are its markers
            if (l.couleur == EclaircitCouleur(GetCouleurPage(p))) {
                ++claires;
                EXPECT_EQ(l.epaisseur, 1) << "page " << p;
            }
        }
        EXPECT_GT(claires, 0) << "page " << p;
    }
    capture(f->PaintBoxFrequence, u"fourier_enveloppes_pages"_s);
}

// Separated spectra in decibels: each panel has its title beside it, room above its line,
// and its 0 dB label; the peaks' labels stand in the current quantity's panel.
TEST_F(TraceFourier, SeparatedSpectraInDecibelsHaveTheirTitleRoomAndZeroLabel)
{
    grandeursSignal({u"a"_s, u"b"_s, u"c"_s});
    pageSignal(256, 256, {sinus(1, 10), sinus(2, 20), sinus(1.5, 40)});
    f->ListeY = QStringList{u"a"_s, u"b"_s, u"c"_s};
    NbreHarmAff = 1;
    nouvelles();
    G().OptionGraphe.inclut(OgAnalyseurLogique);
    G().monde[1].Graduation = gdB;
    G().monde[1].MinidB = 1e-4;
    G().modif = {gmXY};
    peint();
    const TcanvasEnregistreur rec = enregistre();
    const double freqs[] = {10, 20, 40};
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        const Tmonde &w = G().monde[k];
        const TAlphaColor couleur = ReglagesGraphe.CouleurCoord[k];
        int titres = 0;
        for (const Tprimitive &t : rec.deGenre(Tprimitive::TexteVertical))
            if (t.texte.startsWith(f->ListeY[k - 1] + u'/')) {
                ++titres;
                EXPECT_GE(t.rect.top(), w.courbeTop) << t.texte.toStdString();
                EXPECT_LE(t.rect.bottom(), w.courbeBottom) << t.texte.toStdString();
                EXPECT_LT(t.rect.right(), G().LimiteCourbe.left()) << t.texte.toStdString();
            }
        EXPECT_EQ(titres, 1);
        EXPECT_GT(sommet(rec, couleur, pixelX(freqs[k - 1])), w.courbeTop + 3 * G().Marge);
        bool zero = false;
        for (const Tprimitive &t : rec.deGenre(Tprimitive::Texte))
            zero = zero || (t.texte == u"0" && t.rect.center().y() > w.courbeTop && t.rect.center().y() < w.courbeBottom &&
                            t.rect.right() <= G().LimiteCourbe.left());
        EXPECT_TRUE(zero);
    }
    const auto l = etiquettes(G());
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0]->Text, grandeurs[cFrequence]->formatValeurEtUnite(40));
    EXPECT_GT(l[0]->Position.y() + l[0]->Height, G().monde[3].courbeTop); // in the gap above at most
    EXPECT_GE(l[0]->Position.y(), G().monde[2].courbeBottom);
    capture(f->PaintBoxFrequence, u"fourier_separes_dB"_s);
}
