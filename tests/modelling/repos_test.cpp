// The main window left alone costs nothing: once what the user did is painted, no paint box
// of the window paints again until something changes (a paint never asks for another one).
// Each state a user leaves the window in, reached with its buttons, menus, mouse and keys.
#include "modeles_fixture.h"

#include "commun/repos.h"
#include "modelling/animationParam.h"
#include "modelling/grapheParamU.h"
#include "numerics/paramanimation.h"
#include "views/ongletGraphe.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

class Repos : public ExempleOuvert
{
protected:
    // A point inside the plot area, at fractions fx, fy of its width and height.
    QPoint dans(double fx, double fy) const
    {
        const QRectF &r = GrapheVariab->LimiteCourbe;
        return QPointF(r.left() + fx * r.width(), r.top() + fy * r.height()).toPoint();
    }
    // The screen point of row i of the first curve.
    QPoint point(int i) const
    {
        const TCourbe &c = *GrapheVariab->courbes.front();
        QPointF P;
        GrapheVariab->WindowRT((*c.valX)[std::size_t(i)], (*c.valY)[std::size_t(i)], c.iMondeC, P);
        return P.toPoint();
    }
    // A tool of the "Outils gr." menu chosen.
    void outil(QAction *item, Tcurseur attendu)
    {
        fenetre->CurseurMenu->aboutToShow();
        item->trigger();
        ASSERT_EQ(GrapheVariab->curseur, attendu) << item->text().toStdString();
    }
    void auRepos(const std::string &etat, QWidget *surface = nullptr)
    {
        repos::AuRepos(fenetre.get(), surface != nullptr ? surface : fenetre->PaintBox1, etat);
    }
    // A crosshair tool moved through the points given and left, then a point marked with the
    // space bar and left: `marques` marked points in all.
    void reticule(QAction *item, Tcurseur c, std::initializer_list<QPoint> souris, const std::string &etat,
                  std::size_t marques)
    {
        outil(item, c);
        for (const QPoint &P : souris)
            QTest::mouseMove(fenetre->PaintBox1, P);
        auRepos(etat);
        QTest::keyClick(fenetre->PanelCentral, Qt::Key_Space);
        ASSERT_EQ(GrapheVariab->Equivalences[1].size(), marques);
        auRepos(etat + ", point marqué");
    }
};

TEST_F(Repos, FittedGraphAndResidualsLeftAloneDoNotPaint)
{
    ouvreExemple(QStringLiteral("ChargeRC.mw3"));
    QTest::mouseClick(fenetre->AjusteBtn, Qt::LeftButton);
    ASSERT_TRUE(PageCourante()->ParamAjustes);
    auRepos("ajusté");
    fenetre->ResidusItem->trigger();
    ASSERT_TRUE(fenetre->PaintBoxResidu->isVisible());
    auRepos("résidus", fenetre->PaintBoxResidu);
}

// Each tool of the "Outils gr." menu, used on the fitted graph and then left.
TEST_F(Repos, EachToolLeftAloneDoesNotPaint)
{
    ouvreExemple(QStringLiteral("ChargeRC.mw3"));
    QTest::mouseClick(fenetre->AjusteBtn, Qt::LeftButton);
    ASSERT_TRUE(PageCourante()->ParamAjustes);
    QWidget *box = fenetre->PaintBox1;
    ASSERT_NO_FATAL_FAILURE(reticule(onglet().ReticuleItem, curReticule, {dans(0.3, 0.5), dans(0.4, 0.4)},
                                     "réticule libre", 1));
    ASSERT_NO_FATAL_FAILURE(reticule(onglet().ReticuleModeleItem, curReticuleModele, {dans(0.5, 0.5)},
                                     "réticule modèle", 2));

    // A tangent: the equivalence tool's point alone, with its tangent.
    outil(onglet().EquivalenceItem, curEquivalence);
    ReglagesGraphe.LigneRappelCurseur = lrTangente;
    QTest::mouseMove(box, point(10));
    QTest::mouseClick(box, Qt::LeftButton, {}, point(10));
    ASSERT_EQ(GrapheVariab->Equivalences[1].size(), 3u);
    auRepos("tangente");

    for (const auto &[item, c] : {std::pair{onglet().TexteItem, curTexte}, {onglet().LigneItem, curLigne},
                                  {onglet().GommeItem, curEfface}, {fenetre->SelectItem, curSelect}}) {
        outil(item, c);
        QTest::mouseMove(box, dans(0.6, 0.6));
        auRepos(item->text().toStdString());
    }
    fenetre->ZoomBtn->click();
    ASSERT_EQ(GrapheVariab->curseur, curZoomAv);
    QTest::mouseMove(box, dans(0.6, 0.3));
    auRepos("loupe");
}

TEST_F(Repos, EquivalenceLeftAloneDoesNotPaint)
{
    ouvreExemple(QStringLiteral("TitragePH.mw3"));
    outil(onglet().EquivalenceItem, curEquivalence);
    const QPoint saut = point(int(PageCourante()->nmes()) / 2);
    QTest::mouseMove(fenetre->PaintBox1, saut);
    QTest::mouseClick(fenetre->PaintBox1, Qt::LeftButton, {}, saut);
    ASSERT_EQ(GrapheVariab->Equivalences[1].size(), 1u);
    auRepos("équivalence");
}

TEST_F(Repos, AnimationStoppedLeftAloneDoesNotPaint)
{
    ouvreExemple(QStringLiteral("ChargeRC.mw3"));
    QTest::mouseClick(fenetre->AjusteBtn, Qt::LeftButton);
    // The dialog of the animated constants opens first: its OK.
    QTimer::singleShot(0, [] {
        if (QWidget *d = QApplication::activeModalWidget())
            if (auto *ok = d->findChild<QPushButton *>(QStringLiteral("OKBtn")))
                ok->click();
    });
    fenetre->AnimationBtn->click();
    ASSERT_TRUE(fenetre->PanelAnimation->isVisible());
    TcommandesAnimation &a = *CommandesAnimation;
    a.PlayAnimBtn->click();
    const TparamAnimation &r = *ParamAnimation[std::size_t(GrapheVariabAnim()->ParamAnimCourant + 1)];
    const double avant = r.ValeurA;
    ASSERT_TRUE(QTest::qWaitFor([&] { return r.ValeurA != avant; }, 5000)); // it runs
    a.StopAnimBtn->click();
    auRepos("animation arrêtée");
}

TEST_F(Repos, FourierAndStatisticsTabsLeftAloneDoNotPaint)
{
    ouvreExemple(QStringLiteral("ChargeRC.mw3"));
    fenetre->WindowTab->setCurrentWidget(fenetre->FFTtab);
    auRepos("Fourier", fenetre->FFTtab);
    fenetre->WindowTab->setCurrentWidget(fenetre->StatTab);
    auRepos("Statistique", fenetre->PaintBoxStat);
}

} // namespace

namespace {

// Three charges of 100 µF through 1, 2 and 3 kΩ, each page's τ fitted, on "Graphe param.".
class ReposParam : public ModelesDemarres
{
};

TEST_F(ReposParam, ParametersGraphFittedLeftAloneDoesNotPaint)
{
    fenetre->majFichierEnCours = false;
    const CodeGrandeur R = AjouteExperimentale(QStringLiteral("R"), ::Constante);
    MajIndexGrandeurs();
    NbreParam = 2;
    Parametres[1]->nom = QStringLiteral("E");
    Parametres[2]->nom = QStringLiteral("tau");
    TroisChargesAjustees(R);
    fenetre->resize(1000, 650);
    fenetre->show();
    fenetre->TimerDemarrage->stop(); // this document, not the start-up's new simulation
    ASSERT_TRUE(QTest::qWaitForWindowActive(fenetre.get()));
    WMMesMaj(TtypeMaj::EtapesCommunes);
    ASSERT_TRUE(fenetre->WindowTab->isTabVisible(fenetre->WindowTab->indexOf(fenetre->GrapheParamTab)));
    fenetre->WindowTab->setCurrentWidget(fenetre->GrapheParamTab);
    repos::AuRepos(fenetre.get(), fenetre->PaintBoxParam, "Graphe param.");
    fenetre->MemoModeleGlb->setPlainText(QStringLiteral("tau=a*R"));
    QTest::mouseClick(OngletParam->ModeleGlbBtn, Qt::LeftButton);
    QTest::mouseClick(OngletParam->AjusteGlbBtn, Qt::LeftButton);
    ASSERT_TRUE(GrapheParamGlb()->modele.modeleCalcule);
    repos::AuRepos(fenetre.get(), fenetre->PaintBoxParam, "Graphe param. ajusté");
}

} // namespace
