// The Graphe tab as the user sees it, grabbed from the screen: the fit-range markers and the
// velocity arrows stay inside the plot area, and the markers are drawn where the last scale
// puts them, once. And the help line under it: a tool's hint while the tool is in use on its
// tab, the invitation to open a document only while none is open.
#include "modeles_fixture.h"

#include "graph/graphkerCurseur.h"
#include "graph/graphkerEquivalence.h"
#include "modelling/curModeleU.h"
#include "numerics/affichenombre.h"
#include "numerics/constmes.h"
#include "views/menuVecteurs.h"
#include "views/ongletGraphe.h"

#include <QTest>

#include <vector>

namespace {

class GrapheEcran : public ExempleOuvert
{
protected:
    // The graph as on screen, saved under nom for a look.
    QImage ecran(const QString &nom) const { return capture(fenetre->PaintBox1, nom); }
    // Pixel of image i in colour c (its own antialiased edge aside).
    static bool deCouleur(const QImage &i, int x, int y, TAlphaColor c)
    {
        const QColor p = i.pixelColor(x, y), q = QColor::fromRgba(c);
        return std::abs(p.red() - q.red()) < 40 && std::abs(p.green() - q.green()) < 40 &&
               std::abs(p.blue() - q.blue()) < 40;
    }
    // The left edges of the vertical bars of colour c across the plot area: runs of columns
    // whose pixels are c from top to bottom of the area.
    static std::vector<int> barres(const QImage &i, TAlphaColor c)
    {
        const QRect r = GrapheVariab->LimiteCourbe.toAlignedRect().adjusted(0, 4, 0, -4);
        std::vector<int> bords;
        bool avant = false;
        for (int x = 0; x < i.width(); ++x) {
            int n = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                n += deCouleur(i, x, y, c);
            const bool barre = n > r.height() * 9 / 10;
            if (barre && !avant)
                bords.push_back(x);
            avant = barre;
        }
        return bords;
    }
};

// The fit's range markers: two bars at the ends of the fitted rows, in the curve's colour,
// drawn only inside the plot area; after "Zoom ar." they move with the scale and nothing
// stays where they were.
TEST_F(GrapheEcran, FitRangeMarkersStayInThePlotAreaAndFollowTheScale)
{
    ouvreExemple(QStringLiteral("ChargeRC.mw3"));
    QTest::mouseClick(fenetre->AjusteBtn, Qt::LeftButton);
    ASSERT_TRUE(PageCourante()->ParamAjustes);
    const TAlphaColor bleu = GrapheVariab->courbes.front()->Couleur;
    QImage image = ecran(QStringLiteral("bornes_ajustement"));
    const QRect zone = GrapheVariab->LimiteCourbe.toAlignedRect();
    ASSERT_EQ(barres(image, bleu).size(), 2u);
    // The start marker stands on the first row, at the area's left edge: nothing of it on
    // the left of the edge, in the middle of the height (away from the first point).
    for (int y = zone.top() + zone.height() / 4; y < zone.bottom() - zone.height() / 4; ++y)
        for (int x = zone.left() - 4; x < zone.left(); ++x)
            ASSERT_FALSE(deCouleur(image, x, y, bleu)) << x << ", " << y;

    fenetre->ZoomArrBtn->click();
    image = ecran(QStringLiteral("bornes_zoom_arriere"));
    const std::vector<int> apres = barres(image, bleu);
    ASSERT_EQ(apres.size(), 2u);
    // The bars are at t = 0 and t = 6 s of the new scale.
    for (const auto &[x, t] : {std::pair{apres[0], 0.0}, {apres[1], 6.0}}) {
        QPointF P;
        GrapheVariab->WindowXY(t, 0, 1, P);
        EXPECT_NEAR(x, P.x(), 3) << t;
    }
}

// The last velocity arrow of a falling ball points down out of the plot area: it is cut at
// the area's edge.
TEST_F(GrapheEcran, VelocityArrowsStayInThePlotArea)
{
    ouvreExemple(QStringLiteral("ChuteLibre.mw3"));
    ReglagesGraphe.CouleurVitesseImposee = true;
    ReglagesGraphe.CouleurVecteur[1] = 0xFF00C000; // green: no other drawing has it
    onglet().Vecteurs->VitesseItem->trigger();
    ASSERT_TRUE(GrapheVariab->coordonnee[1].Trace.contient(trVitesse));
    const QImage image = ecran(QStringLiteral("vecteurs_vitesse"));
    const QRect zone = GrapheVariab->LimiteCourbe.toAlignedRect();
    int dedans = 0;
    for (int y = zone.top(); y <= zone.bottom(); ++y)
        for (int x = zone.left(); x <= zone.right(); ++x)
            dedans += deCouleur(image, x, y, 0xFF00C000);
    EXPECT_GT(dedans, 100); // the arrows are drawn
    // Under the area (the scale's legend stands above it).
    for (int y = zone.bottom() + 1; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_FALSE(deCouleur(image, x, y, 0xFF00C000)) << x << ", " << y;
}

// Before any document the line invites to open one, and so does the start-up's simulation;
// an example opened, it says nothing; closed, the invitation comes back.
TEST_F(GrapheEcran, HelpLineInvitesToOpenADocumentOnlyWhileNoneIsOpen)
{
    EXPECT_EQ(fenetre->Aide->text(), constmes::AideInitiale);
    demarre();
    EXPECT_EQ(fenetre->Aide->text(), constmes::AideNouveauOuvrir);
    dialogues->noms = {RepExemples + QStringLiteral("ChargeRC.mw3")};
    fenetre->ExemplesItem->trigger();
    ASSERT_EQ(NbrePages, 1);
    EXPECT_EQ(fenetre->Aide->text(), QString());
    for (QWidget *onglet : {fenetre->GrapheTab, fenetre->FFTtab, fenetre->StatTab, fenetre->ValeursTab}) {
        fenetre->WindowTab->setCurrentWidget(onglet);
        QCoreApplication::processEvents();
        EXPECT_EQ(fenetre->Aide->text(), QString()) << onglet->objectName().toStdString();
    }
    fenetre->fileCloseItem->trigger();
    EXPECT_EQ(fenetre->Aide->text(), constmes::AideNouveauOuvrir);
}

// A tool's hint shows while the tool is in use on the Graphe tab: from its choice, gone on
// another tab and back with the Graphe tab, gone when the tool ends (Escape, or Standard).
TEST_F(GrapheEcran, ToolHintsShowWhileTheirToolIsInUseOnItsTab)
{
    ouvreExemple(QStringLiteral("ChargeRC.mw3"));
    QTest::mouseClick(fenetre->AjusteBtn, Qt::LeftButton);
    ASSERT_TRUE(PageCourante()->ParamAjustes);
    const auto aide = [this](const QString &attendu) {
        return QTest::qWaitFor([&] { return fenetre->Aide->text() == attendu; }, 5000);
    };
    const auto choisit = [this](QAction *item) {
        fenetre->CurseurMenu->aboutToShow();
        item->trigger();
    };
    for (const auto &[item, texte] : {std::pair{onglet().ReticuleModeleItem, constmes::AideReticuleModele},
                                      {onglet().EquivalenceItem, constmes::AideEquivalence},
                                      {onglet().ReticuleItem, constmes::AideReticule}}) {
        const std::string nom = item->text().toStdString();
        choisit(item);
        EXPECT_TRUE(aide(texte)) << nom << ": " << fenetre->Aide->text().toStdString();
        capture(fenetre.get(), QStringLiteral("aide_outil"));
        for (QWidget *onglet : {fenetre->ValeursTab, fenetre->FFTtab, fenetre->StatTab}) {
            fenetre->WindowTab->setCurrentWidget(onglet);
            EXPECT_TRUE(aide(QString())) << nom << " on " << onglet->objectName().toStdString();
        }
        fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
        EXPECT_TRUE(aide(texte)) << nom << " back on the graph";
        QTest::keyClick(fenetre->PanelCentral, Qt::Key_Escape);
        ASSERT_EQ(GrapheVariab->curseur, curSelect) << nom;
        EXPECT_TRUE(aide(QString())) << nom << " after Escape: " << fenetre->Aide->text().toStdString();
    }
    choisit(onglet().EquivalenceItem);
    EXPECT_TRUE(aide(constmes::AideEquivalence));
    choisit(fenetre->SelectItem);
    EXPECT_TRUE(aide(QString())) << "after Standard: " << fenetre->Aide->text().toStdString();
}

// "Réticule modèle" far from the curve: the crosshair follows the mouse, but the space bar
// marks, and "Valeurs modélisées" lists, the model's value at the crosshair's abscissa;
// near the curve too, the model's own value.
TEST_F(GrapheEcran, TheModelCrosshairMarksTheModelsValueWhereverTheMouseIs)
{
    ouvreExemple(QStringLiteral("ChargeRC.mw3"));
    QTest::mouseClick(fenetre->AjusteBtn, Qt::LeftButton);
    ASSERT_TRUE(PageCourante()->ParamAjustes);
    const auto param = [](const QString &nom) -> double {
        for (int i = 1; i <= NbreParam; ++i)
            if (Parametres[std::size_t(i)]->nom == nom)
                return PageCourante()->ValeurParam[std::size_t(i)];
        ADD_FAILURE() << "no parameter " << nom.toStdString();
        return NAN;
    };
    const double E = param(QStringLiteral("E")), tau = param(QStringLiteral("tau"));
    const auto modele = [&](double t) { return E * (1 - std::exp(-t / tau)); };
    onglet().CurModeleItem->trigger();
    ASSERT_NE(CurseurModeleDlg, nullptr);
    ASSERT_TRUE(CurseurModeleDlg->isVisible());
    fenetre->CurseurMenu->aboutToShow();
    onglet().ReticuleModeleItem->trigger();
    ASSERT_EQ(GrapheVariab->curseur, curReticuleModele);
    ecran(QStringLiteral("reticule_modele"));
    const QRectF zone = GrapheVariab->LimiteCourbe;
    QPointF surCourbe;
    GrapheVariab->WindowXY(2, modele(2), 1, surCourbe);
    // Far below the curve at 3 s (the data lie near 4.75 V there), then on the curve at 2 s.
    QPointF loin;
    GrapheVariab->WindowXY(3, 0, 1, loin);
    loin.setY(zone.bottom() - 10);
    int rangee = 2;
    for (const QPointF &P : {loin, surCourbe}) {
        QTest::mouseMove(fenetre->PaintBox1, P.toPoint());
        QTest::keyClick(fenetre->PanelCentral, Qt::Key_Space);
        const auto &marques = *GrapheVariab->EquivalencesPage(1);
        ASSERT_EQ(int(marques.size()), rangee - 1) << P.x() << ", " << P.y();
        const Tequivalence &e = *marques.back();
        EXPECT_NEAR(e.ve, P == loin ? 3 : 2, 0.05);
        EXPECT_NEAR(e.phe, modele(e.ve), 1e-9 * E) << e.ve;
        EXPECT_EQ(CurseurModeleDlg->tableau->item(rangee, 1)->text(), FormatPrecision(modele(e.ve)));
        ++rangee;
    }
    capture(CurseurModeleDlg, QStringLiteral("reticule_modele_valeurs"));
    ecran(QStringLiteral("reticule_modele_marques"));
    CurseurModeleDlg->close();
}

// Whichever crosshair of the tool menu the space bar marks with, what it shows where the mouse
// leaves it is what the space bar marks: the free crosshair the mouse's point, the model
// crosshair the model's value at the mouse's abscissa, on the curve as far below or above
// it; its horizontal line stands at that value.
TEST_F(GrapheEcran, EveryCrosshairShowsWhatTheSpaceBarMarks)
{
    ouvreExemple(QStringLiteral("ChargeRC.mw3"));
    QTest::mouseClick(fenetre->AjusteBtn, Qt::LeftButton);
    ASSERT_TRUE(PageCourante()->ParamAjustes);
    double E = NAN, tau = NAN;
    for (int i = 1; i <= NbreParam; ++i) {
        const double v = PageCourante()->ValeurParam[std::size_t(i)];
        (Parametres[std::size_t(i)]->nom == QStringLiteral("E") ? E : tau) = v;
    }
    ASSERT_TRUE(std::isfinite(E) && std::isfinite(tau));
    const auto modele = [&](double t) { return E * (1 - std::exp(-t / tau)); };
    const QRectF zone = GrapheVariab->LimiteCourbe;
    std::vector<std::pair<QPointF, const char *>> souris;
    for (const double t : {0.7, 2.0, 3.3}) {
        QPointF P;
        GrapheVariab->WindowXY(t, modele(t), 1, P);
        souris.push_back({P, "on the curve"});
        souris.push_back({{P.x(), zone.bottom() - 10}, "far below"});
        souris.push_back({{P.x(), zone.top() + 10}, "far above"});
    }
    struct Toutil
    {
        QAction *item;
        Tcurseur outil;
        const char *nom;
    };
    const Toutil outils[] = {{onglet().ReticuleItem, curReticule, "free"},
                             {onglet().ReticuleModeleItem, curReticuleModele, "model"}};
    for (const Toutil &o : outils) {
        fenetre->CurseurMenu->aboutToShow();
        o.item->trigger();
        ASSERT_EQ(GrapheVariab->curseur, o.outil) << o.nom;
        for (const auto &[P, ou] : souris) {
            SCOPED_TRACE(std::string(o.nom) + " crosshair, " + ou + " at x = " + std::to_string(P.x()));
            auto &marques = *GrapheVariab->EquivalencesPage(1);
            marques.clear();
            QTest::mouseMove(fenetre->PaintBox1, P.toPoint());
            if (o.outil == curReticuleModele && P == souris[4].first)
                ecran(QStringLiteral("reticule_modele_souris_loin"));
            TcurseurDonnees &c = *GrapheVariab->CurseurOsc;
            c.MajTextes();
            const QString lu = c.texteX() + QStringLiteral(" ; ") + c.texteY();
            const QPointF ligne = c.Pc;
            QTest::keyClick(fenetre->PanelCentral, Qt::Key_Space);
            ASSERT_EQ(marques.size(), 1u);
            const Tequivalence &e = *marques.back();
            const QString marque = GrapheVariab->monde[0].Axe->formatValeurEtUnite(e.ve) + QStringLiteral(" ; ") +
                                   GrapheVariab->monde[e.mondepH].Axe->formatValeurEtUnite(e.phe);
            EXPECT_EQ(lu, marque);
            if (o.outil == curReticuleModele) {
                EXPECT_NEAR(e.phe, modele(e.ve), 1e-9 * E) << e.ve;
                QPointF surModele;
                GrapheVariab->WindowRT(e.ve, modele(e.ve), e.mondepH, surModele);
                EXPECT_NEAR(ligne.y(), surModele.y(), 0.5);
                EXPECT_NEAR(ligne.x(), P.x(), 8); // the abscissa the mouse chose
            }
        }
        QTest::keyClick(fenetre->PanelCentral, Qt::Key_Escape);
    }
    // A new scale under the model crosshair: it comes back onto the model's value at the
    // abscissa the mouse left it at, which the space bar marks.
    fenetre->CurseurMenu->aboutToShow();
    onglet().ReticuleModeleItem->trigger();
    QTest::mouseMove(fenetre->PaintBox1, souris[4].first.toPoint());
    TcurseurDonnees &c = *GrapheVariab->CurseurOsc;
    c.MajTextes();
    const double x = c.xr;
    fenetre->ZoomArrBtn->click();
    fenetre->PaintBox1->grab(); // the new scale; the crosshair placed again asks a repaint
    ecran(QStringLiteral("reticule_modele_zoom_arriere"));
    ASSERT_EQ(GrapheVariab->curseur, curReticuleModele);
    c.MajTextes();
    EXPECT_NEAR(c.xr, x, 1e-9);
    EXPECT_NEAR(c.yr, modele(x), 1e-6 * E);
    auto &marques = *GrapheVariab->EquivalencesPage(1);
    marques.clear();
    QTest::keyClick(fenetre->PanelCentral, Qt::Key_Space);
    ASSERT_EQ(marques.size(), 1u);
    EXPECT_EQ(c.texteY(), GrapheVariab->monde[1].Axe->formatValeurEtUnite(marques.back()->phe));
    marques.clear();
}

} // namespace
