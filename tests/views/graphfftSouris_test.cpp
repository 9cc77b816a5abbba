// The Fourier window's tools: the mouse on both panels, the keys, the commands, the output.
#include "graphfft_fixture.h"

#include "../commun/imprimanteEnregistreuse.h"
#include "files/mesLatex.h"
#include "files/mesPrint.h"
#include "files/saveasU.h"
#include "graph/graphkerCurseur.h"
#include "graph/graphkerDessin.h"
#include "graph/graphkerShape.h"
#include "numerics/constmes.h"
#include "numerics/affichenombre.h"
#include "numerics/dialogue.h"
#include "platform/impression.h"
#include "platform/imprimantes.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

class OutilsFourier : public FenetreFourier
{
protected:
    void SetUp() override
    {
        FenetreFourier::SetUp();
        grandeursSignal({u"y"_s});
        pageSignal(1000, 1000, {[](double t) { return 0.5 + std::cos(2 * std::numbers::pi * 50 * t); }});
        NbreHarmAff = 1;
        nouvelles();
        peint();
        peint();
    }
    TgrapheMes &G() const { return *f->GrapheFrequence; }
    TsourisGraphe souris(double x, double y, Qt::MouseButton b = Qt::LeftButton, bool tenu = true) const
    {
        TsourisGraphe e;
        e.P = QPointF(x, y);
        e.bouton = b;
        e.boutons = tenu ? Qt::MouseButtons(b) : Qt::NoButton;
        return e;
    }
    // A drag of the spectrum panel from x0 to x1 at height y.
    void glisse(double x0, double x1, double y)
    {
        f->FrequenceMouseDown(souris(x0, y));
        f->FrequenceMouseMove(souris(x1, y));
        f->FrequenceMouseUp(souris(x1, y));
    }
};

TEST_F(OutilsFourier, AZoomThenPanUntilZeroThenAutoEndsIt)
{
    const double maxi = G().monde[0].maxi;
    f->ZoomAvantItemClick();
    glisse(300, 315, 100); // 15 pixels: ignored
    EXPECT_EQ(G().curseur, curSelect);
    EXPECT_FALSE(f->CurMovePermis);
    EXPECT_EQ(G().monde[0].maxi, maxi);
    f->ZoomAvantItemClick();
    glisse(300, 500, 100);
    peint();
    EXPECT_TRUE(f->CurMovePermis);
    EXPECT_TRUE(G().useDefautX);
    EXPECT_LT(G().monde[0].maxi - G().monde[0].mini, maxi / 2);
    // A press now moves the axis; far to the right it stops at 0.
    for (int i = 0; i < 10; ++i) {
        f->FrequenceMouseDown(souris(100, 100));
        EXPECT_EQ(G().curseur, curMove);
        f->FrequenceMouseMove(souris(900, 100));
        f->FrequenceMouseUp(souris(900, 100));
        EXPECT_EQ(G().curseur, curSelect);
    }
    EXPECT_EQ(G().monde[0].mini, 0);
    f->zoomAutoItemClick();
    EXPECT_FALSE(f->CurMovePermis);
    EXPECT_FALSE(G().useDefautX);
    f->FrequenceMouseDown(souris(300, 100));
    EXPECT_EQ(G().curseur, curSelect);
}

TEST_F(OutilsFourier, TheCrosshairReadsDecibels)
{
    G().monde[1].Graduation = gdB;
    G().modif = {gmEchelle};
    peint();
    f->ReticuleBtnClick();
    const TCourbe &c = *G().courbes[0];
    const int i = 51; // near 50 Hz
    QPointF P;
    G().WindowRT((*c.valX)[i], 0, 1, P);
    f->FrequenceMouseMove(souris(P.x(), 50, Qt::NoButton, false));
    const QString y = G().CurseurOsc->texteY();
    ASSERT_TRUE(y.endsWith(u" dB "_s)) << y.toStdString();
    EXPECT_TRUE(y.startsWith(u" y="_s)) << y.toStdString();
    const QString valeur = y.mid(3, y.size() - 7);
    double f0 = 0, a = 0;
    G().MondeRT(G().CurseurOsc->centre(), 0, f0, a);
    const int k = int(std::lround(f0 / (*c.valX)[1]));
    EXPECT_EQ(valeur, FormatChiffres(20 * std::log10((*c.valY)[k]), 3));
    EXPECT_TRUE(G().CurseurOsc->texteX().startsWith(u" f"_s));
}

TEST_F(OutilsFourier, TheSpaceBarLabelsOnlyUnderTheCrosshair)
{
    const std::size_t avant = G().DessinTexts.size();
    QTest::keyClick(f->PaintBoxFrequence, Qt::Key_Space); // swallowed, nothing else
    EXPECT_EQ(G().DessinTexts.size(), avant);
    f->ReticuleBtnClick();
    G().CurseurOsc->SetCentre(QPointF(400, 100));
    QTest::keyClick(f->PaintBoxFrequence, Qt::Key_Space);
    ASSERT_EQ(G().DessinTexts.size(), avant + 1);
    const TdessinText &t = *G().DessinTexts[avant];
    EXPECT_EQ(t.Color, 0xFF0000FFu);
    EXPECT_NEAR(t.Position.x() + t.Width / 2, 400, 0.5);
    QTest::keyClick(f->PaintBoxFrequence, Qt::Key_Space); // the same place: it goes
    EXPECT_EQ(G().DessinTexts.size(), avant);
}

TEST_F(OutilsFourier, ThePeriodCommandAnalysesOnePeriod)
{
    f->PeriodeBtnClick();
    const Tpage &p = *pages[pageCourante];
    EXPECT_TRUE(p.FFTunePeriode);
    EXPECT_EQ(p.finFFT - p.debutFFT + 1, 20); // 20 rows of 1 ms at 50 Hz
    EXPECT_LT(p.debutFFT, 20);
    peint();
    EXPECT_EQ(p.NbreFFT, 20); // the spectrum of that period alone, at its own count
    EXPECT_TRUE(f->GrapheFrequence->grapheOK);
}

TEST_F(OutilsFourier, TheTimePanelSetsTheInterval)
{
    f->TempsBtn->click();
    f->PaintBoxTemps->grab();
    const TRectSelect &S = *f->GrapheTemps->Selection;
    ASSERT_GT(S.Width, 100);
    const double L = S.Position.x();
    // A narrow interval: a press on both edges takes the start.
    f->TempsMouseDown(souris(L + S.Width / 2, 20));
    EXPECT_EQ(f->curseurTemps, curDeplace);
    f->TempsMouseUp(souris(L + S.Width / 2, 20));
    f->GrapheTemps->Selection->Width = 4;
    f->TempsMouseDown(souris(L + 2, 20));
    EXPECT_EQ(f->curseurTemps, curDebut);
    f->TempsMouseUp(souris(L + 2, 20));
    // The start dragged to the middle: the rows follow.
    f->GrapheTemps->Selection->Width = float(S.Width);
    f->PaintBoxTemps->grab();
    const double R = S.Position.x() + S.Width;
    const double milieu = (S.Position.x() + R) / 2;
    f->TempsMouseDown(souris(S.Position.x(), 20));
    f->TempsMouseMove(souris(milieu, 20));
    f->TempsMouseUp(souris(milieu, 20));
    const Tpage &p = *pages[pageCourante];
    EXPECT_NEAR(p.debutFFT, 500, 25);
    EXPECT_EQ(G().modif, TsetModifGraphe{gmEchelle});
}

// The window shapes the spectra, no value of the page: the spectrum is computed again with it
// and the rest of the program is not told that values changed (a fitted model stays whole).
TEST_F(OutilsFourier, AWindowItemSetsTheWindowAndRecomputesTheSpectraOnly)
{
    std::vector<TtypeMaj> codes;
    TgardeMajGenerale espion([&](TtypeMaj c) { codes.push_back(c); });
    f->FenetreItems[3]->trigger();
    EXPECT_EQ(Fourier().FenetreFFT, Tfenetre::Blackman);
    EXPECT_EQ(f->FenetreBtn->text(), u"Blackman");
    EXPECT_TRUE(codes.empty());
    EXPECT_EQ(f->FenetreItems[2]->text(), u"Fenêtre à toit plat ");
    peint();
    const Tpage &p = *pages[pageCourante];
    const TVecteur &y = *p.ValeurVar[1], &w = *p.FenetreFourier[1];
    for (int i : {0, 100, 512, 999})
        EXPECT_NEAR(w[std::size_t(i)], y[std::size_t(i)] * Tfourier::ValeurFenetre(Tfenetre::Blackman, i, 1024) * 2.381, 1e-12) << i;
}

// The tab's buttons open their menus under themselves (the form that holds them in the code
// is never shown); a right click on a panel opens its menu at the mouse.
TEST_F(OutilsFourier, TheMenusOpenUnderTheirButtonsAndAtTheMouse)
{
    fenetre->move(60, 40);
    QCoreApplication::processEvents();
    for (const auto &[bouton, menu] : {std::pair{f->FenetreBtn, f->FenetreMenu}, std::pair{f->SourisBtn, f->SourisMenu}}) {
        QTest::mouseClick(bouton, Qt::LeftButton);
        ASSERT_TRUE(menu->isVisible()) << bouton->text().toStdString();
        EXPECT_EQ(menu->pos(), bouton->mapToGlobal(QPoint(0, bouton->height()))) << bouton->text().toStdString();
        // The tab with the menu over it, as the screen shows them.
        QImage ecran = fenetre->grab().toImage();
        QPainter peintre(&ecran);
        peintre.drawPixmap(menu->pos() - fenetre->mapToGlobal(QPoint(0, 0)), menu->grab());
        peintre.end();
        QDir().mkpath(QStringLiteral(MESURIEL_CAPTURES));
        ecran.save(QStringLiteral(MESURIEL_CAPTURES "/fourier_menu_") + bouton->objectName() + QStringLiteral(".png"));
        menu->close();
    }
    f->PaintBoxTemps->show();
    QCoreApplication::processEvents();
    for (const auto &[panneau, menu] :
         {std::pair{f->PaintBoxFrequence, f->PopupMenuFFT}, std::pair{f->PaintBoxTemps, f->PopupMenuTemps}}) {
        QContextMenuEvent clic(QContextMenuEvent::Mouse, QPoint(30, 20), panneau->mapToGlobal(QPoint(30, 20)));
        QCoreApplication::sendEvent(panneau, &clic);
        ASSERT_TRUE(menu->isVisible());
        EXPECT_EQ(menu->pos(), panneau->mapToGlobal(QPoint(30, 20)));
        menu->close();
    }
}

TEST_F(OutilsFourier, RefusingThePrintPrintsNothing)
{
    TjournalImpression journal;
    TgardeServiceImprimantes garde(TserviceImprimantes{
        [] { return QStringList{u"Laboratoire"_s}; },
        [&](const QString &) { return std::make_unique<TimprimanteEnregistreuse>(journal); }});
    dialogues->reponses = {TreponseDialogue::Non, TreponseDialogue::Oui};
    f->ImprimeBtnClick();
    EXPECT_EQ(journal.debuts, 0);
    f->ImprimeBtnClick();
    EXPECT_EQ(journal.debuts, 1);
    EXPECT_EQ(messages(), (std::vector<QString>{constmes::ImpressionGraphe, constmes::ImpressionGraphe}));
}

TEST_F(OutilsFourier, WithoutAnyPrinterTheMessagePointsToThePdfExport)
{
    TgardeServiceImprimantes aucune(TserviceImprimantes{[] { return QStringList(); }, {}});
    dialogues->reponses = {TreponseDialogue::Oui};
    f->ImprimeBtnClick();
    EXPECT_EQ(messages(), (std::vector<QString>{constmes::ImpressionGraphe, constmes::AucuneImprimante}));
    ImprimanteOK = true;
}

TEST_F(OutilsFourier, TheSavedPictureReadsBack)
{
    QTemporaryDir dossier;
    const QString nom = dossier.path() + u"/spectre"_s;
    QTimer::singleShot(0, [&] {
        if (auto *d = qobject_cast<TSaveAsForm *>(QApplication::activeModalWidget())) {
            d->NomEdit->setText(nom);
            d->OkBtn->click();
        }
    });
    f->SaveGraphItemClick();
    QImage image(nom + u".png"_s);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), f->SplitterTemps->size());
}

TEST_F(OutilsFourier, TheExportsOfferTheFourierGraph)
{
    TcontexteLatex c;
    service.CompleteContexte(c);
    EXPECT_TRUE(c.grapheFourier);
    EXPECT_TRUE(c.imprimeFourier);
    ASSERT_TRUE(c.imageFourier);
    // Drawn as wide as asked, the height in the panel's proportions.
    const QSize panneau = f->PaintBoxFrequence->size();
    const QImage image = c.imageFourier(3 * panneau.width());
    EXPECT_EQ(image.size(), QSize(3 * panneau.width(), 3 * panneau.height()));
    // The print dialog of the main window offers it.
    bool offert = false;
    QTimer::singleShot(0, [&] {
        if (auto *d = qobject_cast<TPrintDlg *>(QApplication::activeModalWidget())) {
            offert = d->GrapheFourierCB->isVisible();
            d->reject();
        }
    });
    fenetre->FilePrintItemClick();
    EXPECT_TRUE(offert);
}

TEST_F(FenetreFourier, ASonagramAt44100Hz)
{
    grandeursSignal({u"son"_s});
    pageSignal(22050, 44100, {[](double t) { return std::sin(2 * std::numbers::pi * (500 + 2000 * t) * t); }});
    Fourier().FreqSonMax = 3000;
    fenetre->resize(1100, 1200); // a row of the sonagram at least a pixel high
    QCoreApplication::processEvents();
    f->SonagrammeBtn->setChecked(true);
    nouvelles();
    peint();
    peint();
    EXPECT_EQ(Fourier().PasSon, 1323);
    EXPECT_NEAR(Fourier().PasFreqSon, 10.7666, 1e-4);
    EXPECT_TRUE(f->TempsBtn->isChecked()); // the time panel comes with it
    TgrapheMes &G = *f->GrapheFrequence;
    ASSERT_EQ(G.courbes.size(), 1u);
    EXPECT_TRUE(G.courbes[0]->trace.contient(trSonagramme));
    capture(f->SplitterTemps, u"fourier_sonagramme"_s);
    // The crosshair reads multiples of the frequency step.
    f->ReticuleBtnClick();
    TsourisGraphe e;
    e.P = QPointF(500, 77);
    f->FrequenceMouseMove(e);
    const QString y = G.CurseurOsc->texteY();
    double t = 0, fr = 0;
    G.MondeRT(G.CurseurOsc->centre(), 1, t, fr);
    EXPECT_TRUE(y.contains(grandeurs[cFrequence]->formatNomEtUnite(
                    std::nearbyint(fr / Fourier().PasFreqSon) * Fourier().PasFreqSon, false)))
        << y.toStdString();
    // The frequency axis dragged towards its foot shows more frequencies, up to 1024 steps.
    f->StandardItemClick();
    const double gauche = G.LimiteCourbe.left() - 5, bas = G.LimiteCourbe.bottom();
    e.P = QPointF(gauche, bas - 100);
    e.bouton = Qt::LeftButton;
    e.boutons = Qt::LeftButton;
    f->FrequenceMouseDown(e);
    EXPECT_EQ(G.curseur, curFmaxiSon);
    e.P = QPointF(gauche, bas - 17);
    f->FrequenceMouseMove(e);
    f->FrequenceMouseUp(e);
    EXPECT_DOUBLE_EQ(Fourier().FreqSonMax, 1024 * Fourier().PasFreqSon);
}
