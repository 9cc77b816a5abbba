// The mouse tools of the variables graph, driven as the user does on the Graphe tab: tool
// choice and its refusals, zoom and pan, range markers, vector points, crosshairs, eraser,
// origin change, lines, the residual hint, and the tools reached from "Outils gr.".
#include "graphe_fixture.h"

#include "app/grilleValeurs.h"
#include "app/valeurs.h"
#include "document/formules/compile.h"
#include "document/modele/modeles.h"
#include "graph/cursdata.h"
#include "graph/graphkerCurseur.h"
#include "graph/graphkerDessin.h"
#include "graph/graphkerPaintBox.h"
#include "graph/lecttext.h"
#include "graph/optline.h"
#include "numerics/affichenombre.h"
#include "numerics/constmes.h"
#include "numerics/statcalc.h"
#include "views/menuVecteurs.h"
#include "views/ongletGraphe.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QTimer>
#include <QToolTip>

namespace {

class OutilsGraphe : public GrapheVues
{
protected:
    void SetUp() override
    {
        GrapheVues::SetUp();
        fenetre->show();
        fenetre->TimerDemarrage->stop();
        fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
    }
    // t = 0.1 i, x = 2 i, y = i² on nbPages pages of n rows; coordinate 1 is y(t).
    void document(int nbPages = 1, int n = 12)
    {
        t = variable("t", "s");
        x = variable("x", "m");
        y = variable("y", "m");
        indexe();
        for (int k = 0; k < nbPages; ++k) {
            Tpage &p = page(n);
            remplit(p, t, [](int i) { return 0.1 * i; });
            remplit(p, x, [](int i) { return 2.0 * i; });
            remplit(p, y, [](int i) { return double(i) * i; });
        }
        pageCourante = 1;
        coordonnee(1, "t", "y");
        peintEcran();
    }
    void peintEcran()
    {
        graphe().modif.inclut(gmXY);
        fenetre->PaintBox1->grab();
        QCoreApplication::processEvents();
    }
    // The screen point of row i of curve 0.
    QPoint point(int i)
    {
        const TCourbe &c = *graphe().courbes.front();
        QPointF P;
        graphe().WindowRT((*c.valX)[std::size_t(i)], (*c.valY)[std::size_t(i)], c.iMondeC, P);
        return P.toPoint();
    }
    void glisse(QPoint de, QPoint a, int etapes = 1)
    {
        QWidget *b = fenetre->PaintBox1;
        QTest::mousePress(b, Qt::LeftButton, {}, de);
        for (int k = 1; k <= etapes; ++k)
            QTest::mouseMove(b, de + (a - de) * k / etapes);
        QTest::mouseRelease(b, Qt::LeftButton, {}, a);
    }
    void clic(QPoint P) { QTest::mouseClick(fenetre->PaintBox1, Qt::LeftButton, {}, P); }
    // Model 1 fitted on rows 2 to 10 of page 1, 0.1234 below the data, on curve 0.
    void ecartsDuModele()
    {
        Tpage &p = *pages[1];
        p.Debut[1] = 2;
        p.Fin[1] = 10;
        for (int i = 0; i < p.nmes(); ++i)
            p.Theorique(1)[std::size_t(i)] = double(i) * i - 0.1234;
        graphe().indexCourbeModele = 0;
    }
    // Its residual statistics, without uncertainties: row 5's residual 1.5, Student's limit 2.26.
    static void statistiqueDesResidus()
    {
        NbreModele = 1;
        auto &stat = Modeles[1]->ResiduStat;
        if (!stat)
            stat = std::make_unique<TcalculStatistiqueResidu>();
        stat->SetValeur(9, 2);
        stat->Residus[3] = 1.5;
        stat->t95 = 2.26;
        stat->StatOK = true;
    }
    bool vu(const QString &message) const
    {
        for (const auto &v : dialogues->vus)
            if (v.message == message)
                return true;
        return false;
    }
    TongletGraphe &onglet() { return *graphe().onglet; }
    CodeGrandeur t = 0, x = 0, y = 0;
};

TEST_F(OutilsGraphe, OutilsRefusesRestentStandard)
{
    document(2);
    graphe().superposePage = true;
    EXPECT_FALSE(graphe().SetPenBrush(curOrigine));
    EXPECT_TRUE(vu(constmes::NecessiteUnePage));
    EXPECT_EQ(graphe().curseur, curSelect);

    graphe().superposePage = false;
    grandeurs[t]->fonct.genreC = g_fonction;
    EXPECT_FALSE(graphe().SetPenBrush(curOrigine));
    EXPECT_TRUE(vu(constmes::OrigineExperimentale));
    EXPECT_EQ(graphe().curseur, curSelect);

    // No curve drawn with lines: no model crosshair.
    graphe().ChoixCurseurClick(curReticuleModele);
    EXPECT_TRUE(vu(constmes::ModelisationNonAccessible));
    EXPECT_EQ(graphe().curseur, curSelect);
    // No curve: no data crosshair.
    graphe().courbes.clear();
    graphe().ChoixCurseurClick(curReticuleData);
    EXPECT_EQ(graphe().curseur, curSelect);
}

TEST_F(OutilsGraphe, ZoomPuisDeplacement)
{
    document();
    TgrapheVariab &g = graphe();
    const double mini = g.monde[0].mini;
    // A zoom rectangle of no width only brings the standard tool back.
    g.SetPenBrush(curZoomAv);
    glisse(point(3), point(3));
    EXPECT_EQ(g.curseur, curSelect);
    EXPECT_FALSE(g.CurMovePermis);
    EXPECT_DOUBLE_EQ(g.monde[0].mini, mini);

    g.SetPenBrush(curZoomAv);
    glisse(point(2) + QPoint(-5, -5), point(8) + QPoint(5, 5));
    EXPECT_EQ(g.curseur, curSelect);
    EXPECT_TRUE(g.CurMovePermis);
    EXPECT_GT(g.monde[0].mini, mini);
    peintEcran();

    // After a zoom a press pans: 100 px move world 0 by 100/a₀ in all, in one or ten moves.
    for (int etapes : {1, 10}) {
        const double avant = g.monde[0].mini, a0 = g.monde[0].a;
        const QPoint de(300, 300);
        QTest::mousePress(fenetre->PaintBox1, Qt::LeftButton, {}, de);
        EXPECT_EQ(g.curseur, curMove);
        for (int k = 1; k <= etapes; ++k)
            QTest::mouseMove(fenetre->PaintBox1, de + QPoint(100 * k / etapes, 0));
        QTest::mouseRelease(fenetre->PaintBox1, Qt::LeftButton, {}, de + QPoint(100, 0));
        EXPECT_NEAR(g.monde[0].mini, avant - 100 / a0, 1e-9) << etapes;
        EXPECT_EQ(g.curseur, curSelect);
    }
    // After "Auto" a press no longer pans.
    QTest::mouseClick(fenetre->ZoomAutoBtn, Qt::LeftButton);
    QTest::mousePress(fenetre->PaintBox1, Qt::LeftButton, {}, QPoint(300, 300));
    EXPECT_EQ(g.curseur, curSelect);
    QTest::mouseRelease(fenetre->PaintBox1, Qt::LeftButton, {}, QPoint(300, 300));
}

TEST_F(OutilsGraphe, MarqueurDeDebutRelache)
{
    document();
    TgrapheVariab &g = graphe();
    TCourbe &c = *g.courbes.front();
    Tpage &p = *pages[1];
    c.DebutC = p.Debut[1] = 2;
    c.finC = p.Fin[1] = 8;
    TBorneShape &debut = *g.BorneDebut[1];
    debut.IndexCourbe = 0;
    const auto souris = [](QPoint P, bool bas) {
        TsourisGraphe e;
        e.P = P;
        e.bouton = Qt::LeftButton;
        e.boutons = bas ? Qt::LeftButton : Qt::NoButton;
        return e;
    };
    // Dragged past the end: the page's range stays.
    g.PaintBoxMouseDown(souris(point(2), true), &debut);
    EXPECT_EQ(g.BorneSelect, &debut);
    g.PaintBoxMouseUp(souris(point(10), false), &debut);
    EXPECT_EQ(p.Debut[1], 2);
    EXPECT_EQ(c.DebutC, 2);
    EXPECT_EQ(g.BorneSelect, nullptr);
    g.PaintBoxMouseDown(souris(point(2), true), &debut);
    g.PaintBoxMouseUp(souris(point(4), false), &debut);
    EXPECT_EQ(p.Debut[1], 4);
    EXPECT_EQ(p.Fin[1], 8);
}

TEST_F(OutilsGraphe, PointsDesVecteurs)
{
    document(1, 400);
    coordonnee(1, "x", "y");
    peintEcran();
    onglet().Vecteurs->VitesseItem->trigger();
    peintEcran();
    ASSERT_TRUE(graphe().courbes.front()->trace.contient(trVitesse));
    ReglagesGraphe.UseSelectVecteur = true;
    const std::bitset<256> &choisis = graphe().courbes.front()->PointSelect;
    clic(point(5));
    EXPECT_EQ(choisis.count(), 1u);
    clic(point(300)); // beyond the 256 points that can be chosen
    EXPECT_EQ(choisis.count(), 1u);
    clic(point(5));
    EXPECT_EQ(choisis.count(), 0u);
}

TEST_F(OutilsGraphe, ReticulesDeDonneesEtDeModele)
{
    document();
    TgrapheVariab &g = graphe();
    FValeurs->ModeleVariab->Dimensionne(pages[1]->nmes() + 2, 4); // the grid as the values tab draws it
    onglet().ReticuleDataItem->trigger();
    ASSERT_EQ(g.curseur, curReticuleData);
    const int debut = g.courbes.front()->DebutC, fin = g.courbes.front()->finC;
    EXPECT_EQ(g.CurseurOsc->ic, (fin + debut) / 3);
    EXPECT_TRUE(g.CurseurOsc->Visible);
    EXPECT_EQ(g.indexPointCourant, (fin + debut) / 3);
    // Pressing near a point moves the cursor there, and the point becomes current.
    QTest::mousePress(fenetre->PaintBox1, Qt::LeftButton, {}, point(7));
    EXPECT_EQ(g.CurseurOsc->ic, 7);
    EXPECT_EQ(g.indexPointCourant, 7);
    QTest::mouseRelease(fenetre->PaintBox1, Qt::LeftButton, {}, point(7));
    EXPECT_EQ(FValeurs->GridVariab->currentIndex().row(), 7);

    g.coordonnee[1].Trace = {trLigne};
    peintEcran();
    onglet().ReticuleModeleItem->trigger();
    ASSERT_EQ(g.curseur, curReticuleModele);
    EXPECT_EQ(g.CurseurOsc->ic, (fin + debut) / 2);
}

TEST_F(OutilsGraphe, GommeRectangleEtPoint)
{
    document();
    std::vector<TtypeMaj> codes;
    TgardeMajGenerale garde([&](TtypeMaj code) { codes.push_back(code); });
    graphe().ChoixCurseurClick(curEfface);
    dialogues->reponses = {TreponseDialogue::Oui};
    ModifFichier = false;
    // Rows 3, 4 and 5 lie strictly inside.
    glisse(point(3) + QPoint(-4, 4), point(5) + QPoint(4, -4));
    EXPECT_TRUE(vu(constmes::erSupprDonneesSelect));
    EXPECT_TRUE(ModifFichier);
    ASSERT_EQ(pages[1]->nmes(), 9);
    EXPECT_DOUBLE_EQ((*pages[1]->ValeurVar[t])[3], 0.6);
    EXPECT_EQ(codes, std::vector<TtypeMaj>{TtypeMaj::ValeursGraphe});
    EXPECT_EQ(graphe().curseur, curSelect);

    // A plain click deletes the nearest point, without a question.
    peintEcran();
    dialogues->vus.clear();
    graphe().ChoixCurseurClick(curEfface);
    ModifFichier = false;
    clic(point(8));
    EXPECT_EQ(pages[1]->nmes(), 8);
    EXPECT_TRUE(ModifFichier);
    EXPECT_TRUE(dialogues->vus.empty());
    EXPECT_EQ(codes.size(), 2u);
}

TEST_F(OutilsGraphe, ChangementDOrigine)
{
    document();
    std::vector<TtypeMaj> codes;
    TgardeMajGenerale garde([&](TtypeMaj code) { codes.push_back(code); });
    onglet().CurOrigineItem->trigger();
    EXPECT_TRUE(vu(constmes::PlacerNouvelleOrigine));
    ASSERT_EQ(graphe().curseur, curOrigine);
    const QPoint P = point(4);
    double xo, yo;
    graphe().MondeRT(P, 1, xo, yo);
    ModifFichier = false;
    clic(P);
    EXPECT_TRUE(ModifFichier); // the values changed
    EXPECT_DOUBLE_EQ(graphe().xOrigine, xo);
    EXPECT_NEAR((*pages[1]->ValeurVar[t])[4], 0.4 - xo, 1e-12);
    EXPECT_NEAR((*pages[1]->ValeurVar[t])[0], -xo, 1e-12);
    EXPECT_EQ(codes, std::vector<TtypeMaj>{TtypeMaj::ValeursRecalculees});
    EXPECT_EQ(graphe().curseur, curSelect);
}

TEST_F(OutilsGraphe, LigneParGlisser)
{
    document();
    ModifFichier = false;
    onglet().LigneItem->trigger();
    glisse(QPoint(200, 200), QPoint(202, 201));
    EXPECT_TRUE(vu(constmes::DefinitionLigneGlisser));
    EXPECT_TRUE(graphe().DessinLines.empty());
    EXPECT_EQ(graphe().curseur, curSelect);

    onglet().LigneItem->trigger();
    glisse(QPoint(200, 200), QPoint(300, 250), 4);
    ASSERT_EQ(graphe().DessinLines.size(), 1u);
    EXPECT_TRUE(ModifFichier);
    EXPECT_NEAR(graphe().DessinLines[0]->Point2().x(), 300, 1);
    // Its dialog opens on a double click.
    bool ouvert = false;
    QTimer::singleShot(0, [&] {
        ouvert = OptionLigneDlg != nullptr && OptionLigneDlg->isVisible();
        if (QWidget *w = QApplication::activeModalWidget())
            static_cast<QDialog *>(w)->reject();
    });
    QTest::mouseDClick(fenetre->PaintBox1, Qt::LeftButton, {}, QPoint(250, 225));
    EXPECT_TRUE(ouvert);
}

TEST_F(OutilsGraphe, LeTexteOuvreSonDialogue)
{
    document();
    onglet().TexteItem->trigger();
    ASSERT_EQ(graphe().curseur, curTexte);
    QTimer::singleShot(0, [] {
        ASSERT_NE(LectureTexteDlg, nullptr);
        LectureTexteDlg->Edit->setPlainText(QStringLiteral("chute"));
        LectureTexteDlg->OKBtnClick();
    });
    clic(QPoint(300, 200));
    ASSERT_EQ(graphe().DessinTexts.size(), 1u);
    EXPECT_EQ(graphe().DessinTexts[0]->TexteBrut, "chute");
    EXPECT_EQ(graphe().curseur, curSelect);
}

TEST_F(OutilsGraphe, LeReticuleDeDonneesOuvreSonDialogue)
{
    document();
    onglet().ReticuleDataItem->trigger();
    const QPoint P = graphe().CurseurOsc->Pc.toPoint();
    bool ouvert = false;
    QTimer::singleShot(0, [&] {
        auto *dlg = qobject_cast<TReticuleDataDlg *>(QApplication::activeModalWidget());
        ouvert = dlg != nullptr;
        if (dlg != nullptr)
            dlg->reject();
    });
    QTest::mouseDClick(fenetre->PaintBox1, Qt::LeftButton, {}, P);
    EXPECT_TRUE(ouvert);
}

TEST_F(OutilsGraphe, AideDuResidu)
{
    document();
    TgrapheVariab &g = graphe();
    const Tpage &p = *pages[1];
    ecartsDuModele();
    // In y's unit (m), with a prefix.
    EXPECT_EQ(g.AideResidu(point(5)), QStringLiteral("écart = 123 mm"));
    EXPECT_TRUE(g.AideResidu(point(11)).isEmpty()); // outside the fit range

    statistiqueDesResidus();
    EXPECT_EQ(g.AideResidu(point(5)), QStringLiteral("Résidu studentisé 1.50 m (limite de Student à 95% : 2.26 m)"));
    EXPECT_TRUE(g.AideResidu(point(5)).contains(QStringLiteral("(limite de Student à 95% : ")));
    // A fit with uncertainties: the residual divided by its uncertainty.
    Modeles[1]->ResiduStat->avecIncert = true;
    Modeles[1]->ResiduStat->ResidusNormalises[3] = 0.75;
    EXPECT_EQ(g.AideResidu(point(5)), constmes::ResiduNormalise + FormatChiffres(0.75, 3) + constmes::LimiteStudent +
                                          FormatChiffres(2.26, 3) + u')');
    Modeles[1]->ResiduStat->avecIncert = false;

    g.courbes.front()->incertY = std::make_shared<TVecteur>(TVecteur(std::size_t(p.nmes()), 0.5));
    EXPECT_EQ(g.AideResidu(point(5)),
              constmes::AideEcart + FormatChiffres(0.1234 / 0.5, 3) + QStringLiteral(" * Incertitude"));
    NbreModele = 0;
}

// The fit's residual shows as the graph's hint when the mouse rests on a point of the fit
// range; the mouse gone from the point, the hint does not stay over the graph.
TEST_F(OutilsGraphe, LAideDuResiduNeResteSurLeGraphe)
{
    document();
    TgrapheVariab &g = graphe();
    ecartsDuModele();
    statistiqueDesResidus();
    g.modeleEnCours = true; // the modelling panel shown
    QWidget *boite = fenetre->PaintBox1;
    const QPoint sur = point(5);
    QTest::mouseMove(boite, sur);
    QHelpEvent repos(QEvent::ToolTip, sur, boite->mapToGlobal(sur)); // the mouse rests there
    QApplication::sendEvent(boite, &repos);
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().startsWith(constmes::ResiduStudentise)) << QToolTip::text().toStdString();
    // Far from every point, in the plot's top left corner.
    const QPoint loin = g.LimiteCourbe.topLeft().toPoint() + QPoint(20, 20);
    QTest::mouseMove(boite, loin);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 3000)) << QToolTip::text().toStdString();
    EXPECT_TRUE(boite->toolTip().isEmpty());
    g.modeleEnCours = false;
    NbreModele = 0;
}

TEST_F(OutilsGraphe, Captures)
{
    document();
    TgrapheVariab &g = graphe();
    const double maxi = g.monde[0].maxi;
    g.SetPenBrush(curZoomAv);
    glisse(point(1), point(9));
    capture(fenetre->PaintBox1, QStringLiteral("outils_apres_zoom"));
    EXPECT_LT(g.monde[0].maxi, maxi); // the zoom holds through the paint
    g.SetPenBrush(curBornes);
    QTest::mousePress(fenetre->PaintBox1, Qt::LeftButton, {}, QPoint(150, 150));
    QTest::mouseMove(fenetre->PaintBox1, QPoint(450, 400));
    capture(fenetre->PaintBox1, QStringLiteral("outils_rectangle_bornes"));
    EXPECT_TRUE(g.Selection->Visible);
    QTest::mouseRelease(fenetre->PaintBox1, Qt::LeftButton, {}, QPoint(450, 400));
}

} // namespace
