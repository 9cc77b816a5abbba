/*
 * Tests of the Fourier tab that go through the fixture in one order: typed Variables first, then
 * pages of sampled signals, then the refresh a newly opened document gets, then a grab of the
 * frequency panel, which runs its paint. Each test then reads what that paint left: the graph's
 * curves and grapheOK, the peak list, the labels and their place, and which buttons are enabled or
 * checked. SpectreDeuxRaies prepares one two-line document shared by two of the tests.
 */
#include "graphfft_fixture.h"

#include "graph/graphkerDessin.h"
#include "numerics/constmes.h"

#include <QSignalSpy>

// Each case builds a new current page, so the second case is painted from a page of its own and
// not from the first one.
TEST_F(FenetreFourier, NineRowsGiveASpectrumEightDoNot)
{
    grandeursSignal({QStringLiteral("y")});
    const struct
    {
        int lignes;
        bool spectre;
    } cas[] = {{8, false}, {9, true}};
    for (const auto &c : cas) {
        pageSignal(c.lignes, 100, {sinus(1, 10)});
        nouvelles();
        peint();
        // grapheOK, the presence of curves and the tool bar's state are expected to switch at the
        // same row count.
        EXPECT_EQ(f->GrapheFrequence->grapheOK, c.spectre) << c.lignes;
        EXPECT_EQ(!f->GrapheFrequence->courbes.empty(), c.spectre) << c.lignes;
        EXPECT_EQ(f->FFTToolBar->isEnabled(), c.spectre) << c.lignes;
    }
}

TEST_F(FenetreFourier, TheSonagramNeedsMoreThan8192Rows)
{
    grandeursSignal({QStringLiteral("y")});
    // At 8000 Hz, 8192 rows are refused and 8193 allowed.
    for (const auto &[lignes, permis] : {std::pair{8192, false}, std::pair{8193, true}}) {
        pageSignal(lignes, 8000, {sinus(1, 440)});
        // The button is checked before the refresh, so the refresh and the paint are what must
        // release it when it is disabled.
        f->SonagrammeBtn->setChecked(true);
        nouvelles();
        peint();
        EXPECT_EQ(f->SonagrammeBtn->isEnabled(), permis) << lignes;
        EXPECT_EQ(f->SonagrammeBtn->isChecked(), permis) << lignes; // a disabled button is released
    }
}

TEST_F(FenetreFourier, OneVariableIsNotEnoughAndSaysSoAfterThePaint)
{
    // Only "t" exists, so the page has no column besides time to analyse.
    grandeursSignal({});
    pageSignal(64, 100, {});
    nouvelles();
    // Both the checked state and the click handler are set, so the time panel is also painted.
    f->TempsBtn->setChecked(true);
    f->TempsBtnClick();
    peint();
    peintTemps();
    EXPECT_TRUE(messages().empty()); // never inside the paint
    // The message shows only once the events posted during the paints have run.
    QCoreApplication::processEvents();
    EXPECT_EQ(messages(), std::vector<QString>{constmes::PasAssezVariables});
    EXPECT_TRUE(f->GrapheFrequence->courbes.empty());
}

TEST_F(FenetreFourier, OnlyVariablesBeyondTheFirstQuantityAreAnalysed)
{
    grandeursSignal({QStringLiteral("u"), QStringLiteral("v")});
    variable(QStringLiteral("k"), QStringLiteral("V"), Constante);
    // "t" is the first quantity, "k" is a Constante and "inconnue" names no quantity, so only "v"
    // is kept.
    f->ListeY = {QStringLiteral("t"), QStringLiteral("k"), QStringLiteral("inconnue"), QStringLiteral("v")};
    f->ValideListeY();
    EXPECT_EQ(f->ListeY, QStringList{QStringLiteral("v")});
    f->ListeY = {QStringLiteral("t")};
    f->ValideListeY(); // emptied: the second Variable of the document
    EXPECT_EQ(f->ListeY, QStringList{QStringLiteral("u")});
}

// 1 + sin(2π·50t) + 0.5·sin(2π·150t) over 1 s at 1 kHz.
class SpectreDeuxRaies : public FenetreFourier
{
protected:
    void SetUp() override
    {
        FenetreFourier::SetUp();
        grandeursSignal({QStringLiteral("u"), QStringLiteral("v")});
        // v has a mean of 1 and two lines, 50 Hz at amplitude 1 and 150 Hz at 0.5; u is a single
        // line at 120 Hz.
        const Tsignal deuxRaies = [](double t) {
            return 1 + std::sin(2 * std::numbers::pi * 50 * t) + 0.5 * std::sin(2 * std::numbers::pi * 150 * t);
        };
        // 1000 rows at 1000 Hz make one second of signal.
        pageSignal(1000, 1000, {sinus(2, 120), deuxRaies});
        // Up to 10 labels are asked for, more than the lines v has.
        NbreHarmAff = 10;
        nouvelles();
    }
};

TEST_F(SpectreDeuxRaies, TheLinesAreLabelledInBlueWithTheirUnit)
{
    f->ListeY = {QStringLiteral("v")};
    peint(); // computes and makes the labels
    peint();
    const auto l = etiquettes(*f->GrapheFrequence);
    // v's two sinusoids give the two labels, even though 10 were asked for.
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(NbreHarmAff, 10);                 // the count asked stays...
    EXPECT_EQ(f->NbreHarmAffSpin->value(), 2); // ...the spin box shows the peaks labelled
    // The tolerance is the curve's second abscissa, which is one frequency step when the axis
    // starts at zero.
    const double pas = (*f->GrapheFrequence->courbes[0]->valX)[1];
    const double attendues[] = {50, 150}; // strongest first
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(f->listePic.pics[i].valeurF, attendues[i], pas) << i;
        // 0xFF0000FF is opaque blue in Qt's ARGB form.
        EXPECT_EQ(l[i]->Color, 0xFF0000FFu);
        EXPECT_EQ(l[i]->fontSize, 16);
        EXPECT_EQ(l[i]->Text, grandeurs[cFrequence]->formatValeurEtUnite(f->listePic.pics[i].valeurF));
        EXPECT_TRUE(l[i]->Text.endsWith(u"Hz")) << l[i]->Text.toStdString();
    }
    capture(fenetre->FourierPanel, QStringLiteral("fourier_raies"));
}

TEST_F(SpectreDeuxRaies, WithTwoQuantitiesTheLabelsAreTheSecondOnes)
{
    // With two quantities, the first one is the function drawn and the second one is the one whose
    // peaks are listed.
    f->ListeY = {QStringLiteral("u"), QStringLiteral("v")};
    peint();
    EXPECT_EQ(f->GrapheFrequence->courbes.size(), 2u);
    EXPECT_EQ(f->listePic.index, IndexNom(QStringLiteral("v")));
    EXPECT_EQ(f->indexFonction, IndexNom(QStringLiteral("u")));
}

// Two adjacent lines, at 8 and 9 Hz, over exactly one second: the weaker one is no local maximum.
TEST_F(FenetreFourier, OverOnePeriodWithTheRectangleEveryLineAboveTheThresholdIsAPeak)
{
    grandeursSignal({QStringLiteral("y")});
    const Tsignal s = [](double t) {
        return std::sin(2 * std::numbers::pi * 8 * t) + 0.5 * std::sin(2 * std::numbers::pi * 9 * t);
    };
    // 128 rows at 128 Hz cover exactly one second, so 8 Hz and 9 Hz fall on neighbouring frequency
    // steps.
    pageSignal(128, 128, {s});
    Fourier().FenetreFFT = Tfenetre::rectangulaire;
    nouvelles(); // a new document is not analysed over one period
    for (const auto &[periode, pics] : {std::pair{false, 1}, std::pair{true, 2}}) {
        pages[pageCourante]->FFTunePeriode = periode;
        // Setting gmEchelle after changing FFTunePeriode makes the paint compute again.
        f->GrapheFrequence->modif = {gmEchelle};
        peint();
        // Without the one-period analysis only the 8 Hz line is found; with it, 9 Hz is listed as
        // a second peak.
        ASSERT_EQ(f->listePic.Nbre, pics) << periode;
        EXPECT_NEAR(f->listePic.pics[0].valeurF, 8, 1e-9);
        if (pics == 2) {
            EXPECT_NEAR(f->listePic.pics[1].valeurF, 9, 1e-9);
        }
    }
}

TEST_F(FenetreFourier, TheEnvelopeStopsAt32768Points)
{
    grandeursSignal({QStringLiteral("y")});
    f->enveloppeSpectre = true;
    Fourier().FenetreFFT = Tfenetre::Hamming;
    NbreHarmAff = 3;
    // Both row counts are powers of two, so NbreFFT should equal the row count; the envelope is
    // drawn at 32768 points and not at 65536.
    for (const auto &[lignes, enveloppe] : {std::pair{32768, true}, std::pair{65536, false}}) {
        pageSignal(lignes, 8000, {sinus(1, 440, 0.2)});
        nouvelles();
        peint();
        peint();
        const Tpage &p = *pages[pageCourante];
        EXPECT_EQ(p.NbreFFT, lignes);
        const auto &courbes = f->GrapheFrequence->courbes;
        const auto ligne = std::find_if(courbes.begin(), courbes.end(),
                                        [](const auto &c) { return c->trace == TsetTrace{trLigne}; });
        ASSERT_EQ(ligne != courbes.end(), enveloppe) << lignes;
        if (enveloppe) {
            // It is drawn in a lighter version of coordinate 1's colour, with a thin line.
            EXPECT_EQ((*ligne)->Couleur, EclaircitCouleur(ReglagesGraphe.CouleurCoord[1]));
            EXPECT_TRUE((*ligne)->traceFin);
            EXPECT_FALSE(etiquettes(*f->GrapheFrequence).empty());
        } else
            EXPECT_TRUE(etiquettes(*f->GrapheFrequence).empty());
    }
}

TEST_F(FenetreFourier, SeparatedCurvesOfSuperposedPagesTakeOneWorldEach)
{
    grandeursSignal({QStringLiteral("y")});
    for (double freq : {10.0, 20.0, 30.0})
        pageSignal(256, 256, {sinus(1, freq)});
    nouvelles();
    TgrapheMes &G = *f->GrapheFrequence;
    G.superposePage = true;
    // OgAnalyseurLogique separates the superposed pages, giving each one its own world.
    G.OptionGraphe.inclut(OgAnalyseurLogique);
    // Only world 1 is set to dB, so the loop below checks that worlds 2 and 3 take the same
    // graduation and floor.
    G.monde[1].Graduation = gdB;
    G.monde[1].MinidB = 1e-4;
    G.modif = {gmXY};
    peint();
    ASSERT_EQ(G.courbes.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const TCourbe &c = *G.courbes[i];
        EXPECT_EQ(c.iMondeC, i + 1);
        EXPECT_EQ(c.Page, i + 1);
        EXPECT_EQ(c.DebutC, 1); // the mean value is never drawn
        EXPECT_EQ(G.monde[i + 1].Graduation, gdB);
        EXPECT_EQ(G.monde[i + 1].MinidB, 1e-4);
    }
}

// Superposed pages, with or without the envelope, together or separated: the labels are the
// current page's peaks, as soon as another page becomes current, and stand in its panel.
TEST_F(FenetreFourier, TheLabelsOfSuperposedPagesFollowTheCurrentPage)
{
    grandeursSignal({QStringLiteral("y")});
    for (double freq : {10.0, 20.0, 30.0})
        pageSignal(256, 256, {sinus(1, freq)});
    // One label per page: its single peak at 10·p Hz.
    NbreHarmAff = 1;
    nouvelles();
    TgrapheMes &G = *f->GrapheFrequence;
    for (const bool enveloppe : {false, true})
        for (const bool separees : {false, true}) {
            SCOPED_TRACE(std::string(enveloppe ? "envelope" : "lines") + (separees ? ", separated" : ""));
            f->enveloppeSpectre = enveloppe;
            G.superposePage = true;
            if (separees)
                G.OptionGraphe.inclut(OgAnalyseurLogique);
            else
                G.OptionGraphe.exclut(OgAnalyseurLogique);
            pageCourante = 1;
            fenetre->WMMesMaj(TtypeMaj::ValeursRecalculees);
            peint();
            // Pages are visited in the order 1, 3, 2, so the current page moves both up and down.
            for (int p : {1, 3, 2}) {
                pageCourante = p;
                fenetre->WMMesMaj(TtypeMaj::PageCourante);
                peint();
                const auto l = etiquettes(G);
                ASSERT_EQ(l.size(), 1u) << "page " << p;
                EXPECT_EQ(l[0]->Text, grandeurs[cFrequence]->formatValeurEtUnite(10.0 * p)) << "page " << p;
                // Its bottom in the page's panel, its top at most up to the panel above.
                const int m = separees ? p : 1;
                const double bas = l[0]->Position.y() + l[0]->Height;
                EXPECT_GT(bas, G.monde[m].courbeTop) << "page " << p;
                EXPECT_LE(bas, G.monde[m].courbeBottom) << "page " << p;
                EXPECT_GE(l[0]->Position.y(), m > 1 ? G.monde[m - 1].courbeBottom : G.LimiteCourbe.top()) << "page " << p;
            }
            capture(f->PaintBoxFrequence, QStringLiteral("fourier_pages_%1%2")
                                              .arg(enveloppe ? QStringLiteral("enveloppe") : QStringLiteral("raies"),
                                                   separees ? QStringLiteral("_separees") : QString()));
        }
}

TEST_F(FenetreFourier, ASuperposedPageChosenStaysTheCrosshairsCurve)
{
    grandeursSignal({QStringLiteral("y")});
    for (double freq : {10.0, 20.0, 30.0})
        pageSignal(256, 256, {sinus(1, freq)});
    nouvelles();
    f->GrapheFrequence->superposePage = true;
    // Page 2 is made inactive, so only pages 1 and 3 give curves.
    for (int p = 1; p <= 3; ++p)
        pages[p]->Active = p != 2;
    pageCourante = 3;
    fenetre->WMMesMaj(TtypeMaj::PageCourante);
    f->GrapheFrequence->modif = {gmXY};
    peint();
    EXPECT_EQ(f->GrapheFrequence->courbes.size(), 2u);
    EXPECT_EQ(f->CourbeCourante, 1); // page 3 minus one, past the two curves: the last
}
