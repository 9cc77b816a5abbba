// A fitted model and the Fourier tab: what the tab changes in the spectra alone leaves the
// fit, its curve and its results as they were.
#include "modeles_fixture.h"
#include "graph/graphkerCourbe.h"
#include "views/graphfft.h"

#include <QPlainTextEdit>
#include <QTimer>
#include <QtTest/QTest>

#include <cmath>

namespace {

class FourierEtModele : public ModelesDemarres
{
protected:
    void SetUp() override
    {
        ModelesDemarres::SetUp();
        fenetreAvant = Fourier().FenetreFFT;
    }
    void TearDown() override
    {
        Fourier().FenetreFFT = fenetreAvant;
        ModelesDemarres::TearDown();
    }
    Tfenetre fenetreAvant = Tfenetre::rectangulaire;
};

} // namespace

// A fit of u = a·t + b, then Hamming and Blackman chosen in the Fourier tab: the data did not
// change, so the fit stays computed, its results read as before and its line is drawn. (The
// fit is made with the Fourier tab in front: the tab change alone is not what is looked at.)
TEST_F(FourierEtModele, AWindowOfTheFourierTabKeepsTheFitWithItsCurveAndResults)
{
    ModeAcquisition = AcqClavier;
    fenetre->majFichierEnCours = false;
    fenetre->resize(900, 600);
    fenetre->show();
    fenetre->TimerDemarrage->stop(); // this document, not the start-up's new simulation
    Donnees(64, 0, 0.01, [](double x) { return 2 * x + 1 + 0.05 * std::sin(60 * x); });
    fenetre->WindowTab->setCurrentWidget(fenetre->FFTtab);
    fenetre->MemoModele->setPlainText(QStringLiteral("u=a*t+b"));
    ServiceModeles().LanceModele(true);
    ASSERT_TRUE(QTest::qWaitFor([] { return PageCourante()->ModeleCalcule; }, 5000));
    const QString resultats = fenetre->MemoResultat->toPlainText();
    ASSERT_FALSE(resultats.isEmpty());
    const double a = Param(QStringLiteral("a"));

    ASSERT_NE(FGrapheFFT, nullptr);
    for (int fenetreFFT : {1, 3}) { // "Fenêtre de Hamming", "Fenêtre de Blackman"
        FGrapheFFT->FenetreItems[std::size_t(fenetreFFT)]->trigger();
        QCoreApplication::processEvents(); // the repaints it asked for
    }
    EXPECT_EQ(Fourier().FenetreFFT, Tfenetre::Blackman);
    EXPECT_TRUE(PageCourante()->ModeleCalcule);
    EXPECT_EQ(fenetre->MemoResultat->toPlainText(), resultats);
    EXPECT_EQ(Param(QStringLiteral("a")), a);
    peint();
    const auto courbes = CourbesModeleAffichees();
    ASSERT_EQ(courbes.size(), 1u);
    EXPECT_GT(FinCourbe(*courbes[0]), courbes[0]->DebutC); // the fitted line is drawn
}
