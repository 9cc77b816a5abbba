// The keys of the variables graph on the Graphe tab, and the velocity and acceleration
// vectors: the "Vecteurs" menu, the formulas it appends and the vector options dialog.
#include "graphe_fixture.h"

#include "document/modele/cycledoc.h"
#include "graph/graphkerCurseur.h"
#include "graph/graphkerDessin.h"
#include "graph/graphkerEnregistreur.h"
#include "graph/graphkerEquivalence.h"
#include "graph/graphkerPaintBox.h"
#include "numerics/constmes.h"
#include "app/valeurs.h"
#include "views/menuVecteurs.h"
#include "views/ongletGraphe.h"
#include "views/optvitesse.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

namespace {

class ClavierGraphe : public GrapheVues
{
protected:
    void SetUp() override
    {
        GrapheVues::SetUp();
        // The window is shown so that widgets get real sizes and mouse events land where they are
        // sent. Stopping TimerDemarrage keeps its timeout from firing during the test.
        fenetre->show();
        fenetre->TimerDemarrage->stop();
        fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
    }
    // t = 0.1 i, x = 2 i, y = i² on a page of n rows; coordinate 1 is y(t).
    void document(int n = 12)
    {
        t = variable("t", "s");
        x = variable("x", "m");
        y = variable("y", "m");
        indexe();
        Tpage &p = page(n);
        remplit(p, t, [](int i) { return 0.1 * i; });
        remplit(p, x, [](int i) { return 2.0 * i; });
        remplit(p, y, [](int i) { return double(i) * i; });
        pageCourante = 1;
        coordonnee(1, "t", "y");
        // The first paint builds the curves, so courbes.front() exists when point() is called.
        peintEcran();
    }
    void peintEcran()
    {
        // gmXY asks for the coordinates to be laid out again. grab() renders PaintBox1, which
        // paints the graph, and processEvents then delivers what that paint posted.
        graphe().modif.inclut(gmXY);
        fenetre->PaintBox1->grab();
        QCoreApplication::processEvents();
    }
    QPoint point(int i)
    {
        // This gives the pixel of row i of the first curve, mapped through WindowRT in the curve's
        // world and rounded by toPoint. For example, with document(), row 9 is t = 0.9 and y = 81.
        const TCourbe &c = *graphe().courbes.front();
        QPointF P;
        graphe().WindowRT((*c.valX)[std::size_t(i)], (*c.valY)[std::size_t(i)], c.iMondeC, P);
        return P.toPoint();
    }
    void touche(Qt::Key k, const QString &texte = {})
    {
        // The text argument lets Space carry " ". sendEvent delivers the key to the central panel
        // synchronously, before touche returns.
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier, texte);
        QApplication::sendEvent(fenetre->PanelCentral, &e);
    }
    TongletGraphe &onglet() { return *graphe().onglet; }
    QStringList memo() const { return FValeurs->Memo->toPlainText().split(u'\n', Qt::SkipEmptyParts); }
    CodeGrandeur t = 0, x = 0, y = 0;
};

TEST_F(ClavierGraphe, EchapSelonLOutil)
{
    document();
    onglet().TexteItem->trigger();
    touche(Qt::Key_Escape);
    // Escape leaves the text tool in place but brings the eraser back to the selection tool.
    EXPECT_EQ(graphe().curseur, curTexte);
    onglet().GommeItem->trigger();
    touche(Qt::Key_Escape);
    EXPECT_EQ(graphe().curseur, curSelect);
}

TEST_F(ClavierGraphe, PageSuivanteSArreteALaDerniereLigne)
{
    document();
    onglet().EquivalenceItem->trigger();
    ASSERT_EQ(graphe().curseur, curEquivalence);
    // The equivalence is placed on row 9, so ve = 0.9. PageDown moves to t = 1.1, which is row 11,
    // the last of 12 rows. Home goes back to row 0, where t = 0.
    ReglagesGraphe.LigneRappelCurseur = lrXdeY; // a plain point, no tangents to find
    QTest::mouseClick(fenetre->PaintBox1, Qt::LeftButton, {}, point(9));
    ASSERT_NE(graphe().EquivalenceCourante, nullptr);
    EXPECT_DOUBLE_EQ(graphe().EquivalenceCourante->ve, 0.9);
    touche(Qt::Key_PageDown);
    EXPECT_DOUBLE_EQ(graphe().EquivalenceCourante->ve, 1.1);
    touche(Qt::Key_Home);
    EXPECT_DOUBLE_EQ(graphe().EquivalenceCourante->ve, 0);
}

TEST_F(ClavierGraphe, LaBarreDEspacePresDUneMarqueLaRetire)
{
    document();
    onglet().ReticuleItem->trigger();
    ASSERT_EQ(graphe().curseur, curReticule);
    // This reference to coordinate 1's marks is read again after each key, without fetching it
    // anew.
    const auto &marques = graphe().Equivalences[1];
    // The first Space adds a mark with a reticle recall line. The second, at the same place, finds
    // it close by and removes it, leaving the list empty.
    touche(Qt::Key_Space, QStringLiteral(" "));
    ASSERT_EQ(marques.size(), 1u);
    EXPECT_EQ(marques[0]->LigneRappel, lrReticule);
    touche(Qt::Key_Space, QStringLiteral(" "));
    EXPECT_TRUE(marques.empty());
}

// Marks placed side by side: the labels of their values, at the bottom and on the left,
// never cover one another (an older one showing beside a newer one's text).
TEST_F(ClavierGraphe, LesEtiquettesDesMarquesNeSeCouvrentPas)
{
    document();
    onglet().ReticuleItem->trigger();
    ASSERT_EQ(graphe().curseur, curReticule);
    const QPoint depart = point(5);
    for (int k = 0; k < 3; ++k) {
        // Three marks are placed, each 15 pixels right of and 15 pixels above the previous one,
        // starting at row 5's point.
        QTest::mouseMove(fenetre->PaintBox1, depart + QPoint(15 * k, -15 * k));
        touche(Qt::Key_Space, QStringLiteral(" "));
    }
    ASSERT_EQ(graphe().Equivalences[1].size(), 3u);
    TcanvasEnregistreur rec;
    // The lambda repaints into the recorder and keeps the rectangles of texts starting with "t="
    // or "y=", which are the marks' value labels.
    const auto etiquettes = [this, &rec] {
        rec.primitives.clear();
        graphe().PaintBoxPaint(rec, QSizeF(fenetre->PaintBox1->size()));
        std::vector<QRectF> r;
        for (const Tprimitive &p : rec.deGenre(Tprimitive::Texte))
            if (p.texte.startsWith(u"t=") || p.texte.startsWith(u"y="))
                r.push_back(p.rect);
        return r;
    };
    // The crosshair away from them: the six labels, none over another. (The recording's
    // letters have their own sizes: the crosshair is placed in its pixels.)
    etiquettes();
    TcurseurDonnees &c = *graphe().CurseurOsc;
    // The crosshair is placed 5 pixels inside the top-right corner of the curve area, away from
    // the marks.
    c.Pc = graphe().LimiteCourbe.topRight() + QPointF(-5, 5);
    const std::vector<QRectF> six = etiquettes();
    // Three marks with a t label and a y label each make 6 rectangles.
    ASSERT_EQ(six.size(), 6u);
    for (std::size_t i = 0; i < six.size(); ++i)
        for (std::size_t j = i + 1; j < six.size(); ++j)
            EXPECT_FALSE(six[i].intersects(six[j])) << i << ", " << j;
    // On the last mark, the crosshair's readings, painted over the graph, cover none of them.
    const Tequivalence &e = *graphe().Equivalences[1].back();
    // The crosshair is moved onto the last mark's point, mapped in that mark's own world.
    graphe().WindowRT(e.ve, e.phe, e.mondepH, c.Pc);
    const std::vector<QRectF> dessous = etiquettes();
    // BoitesLectures gives the boxes of the crosshair's readings in this recording. Exactly two
    // are expected.
    const std::vector<QRectF> lectures = c.BoitesLectures(rec);
    ASSERT_EQ(dessous.size(), 6u);
    ASSERT_EQ(lectures.size(), 2u);
    for (const QRectF &l : lectures)
        for (const QRectF &r : dessous)
            EXPECT_FALSE(l.intersects(r));
    fenetre->SelectItem->trigger();
    capture(fenetre->PaintBox1, QStringLiteral("marques_etiquettes"));
}

TEST_F(ClavierGraphe, SupprSansPointCourantRetireLAnnotationSeule)
{
    document();
    std::vector<TtypeMaj> codes;
    // The guard records every general refresh code sent while it lives. Deleting the annotation
    // must send none.
    TgardeMajGenerale garde([&](TtypeMaj code) { codes.push_back(code); });
    graphe().DessinTexts.Add(std::make_unique<TdessinText>(graphe()));
    onglet().TexteItem->trigger();
    ASSERT_NE(graphe().DessinTextCourant, nullptr);
    // With no current point, Delete only drops the current annotation. The list still holds one
    // annotation and the page keeps its 12 rows.
    touche(Qt::Key_Delete);
    EXPECT_EQ(graphe().DessinTextCourant, nullptr);
    EXPECT_EQ(graphe().DessinTexts.size(), 1u);
    EXPECT_EQ(pages[1]->nmes(), 12);
    EXPECT_TRUE(codes.empty());

    // On a current point, its row goes.
    onglet().ReticuleDataItem->trigger();
    // The press on row 6 with the data crosshair makes row 6 the current point. Delete then leaves
    // 11 rows, and row 6 holds the former row 7 with t = 0.7, announced by a single ValeursGraphe.
    QTest::mousePress(fenetre->PaintBox1, Qt::LeftButton, {}, point(6));
    ASSERT_EQ(graphe().indexPointCourant, 6);
    touche(Qt::Key_Delete);
    EXPECT_EQ(pages[1]->nmes(), 11);
    EXPECT_DOUBLE_EQ((*pages[1]->ValeurVar[t])[6], 0.7);
    EXPECT_EQ(codes, std::vector<TtypeMaj>{TtypeMaj::ValeursGraphe});
    QTest::mouseRelease(fenetre->PaintBox1, Qt::LeftButton, {}, point(6));
}

// --- vectors

TEST_F(ClavierGraphe, VitessePuisAccelerationSurXDeTEtYDeT)
{
    document();
    coordonnee(1, "t", "x");
    coordonnee(2, "t", "y");
    peintEcran();
    ASSERT_EQ(graphe().NbreOrdonnee, 2);
    TmenuVecteurs &menu = *onglet().Vecteurs;
    // Velocity on x(t) and y(t) turns coordinate 1 into y(x) and clears coordinate 2. It also
    // makes the graph orthonormal, sets trVitesse and appends three formulas to the memo.
    menu.VitesseItem->trigger();
    EXPECT_TRUE(menu.VitesseItem->isChecked());
    EXPECT_EQ(graphe().coordonnee[1].nomX, "x");
    EXPECT_EQ(graphe().coordonnee[1].nomY, "y");
    EXPECT_TRUE(graphe().coordonnee[2].nomY.isEmpty());
    EXPECT_TRUE(graphe().OptionGraphe.contient(OgOrthonorme));
    EXPECT_TRUE(graphe().coordonnee[1].Trace.contient(trVitesse));
    EXPECT_EQ(memo(), QStringList({"vx=Diff(x,t)", "vy=Diff(y,t)", "v=Sqrt(vx^2+vy^2)"}));
    // vx being a known quantity shows that the appended formulas were compiled.
    ASSERT_NE(IndexNomGrandeur("vx"), grandeurInconnue); // compiled

    // vx, now the velocity of x, adds no line; the accelerations come.
    menu.VitesseAccItem->trigger();
    EXPECT_EQ(memo(), QStringList({"vx=Diff(x,t)", "vy=Diff(y,t)", "v=Sqrt(vx^2+vy^2)", "ax=Diff(vx,t)",
                                   "ay=Diff(vy,t)", "a=Sqrt(ax^2+ay^2)"}));
    // NoVecteurs clears both the velocity flag and the acceleration flag.
    menu.NoVecteursItem->trigger();
    EXPECT_FALSE(graphe().coordonnee[1].Trace.contient(trVitesse));
    EXPECT_FALSE(graphe().coordonnee[1].Trace.contient(trAcceleration));
}

TEST_F(ClavierGraphe, SuffixesEtVitesseExistante)
{
    t = variable("t", "s");
    const CodeGrandeur xA = variable("xA", "m"), yA = variable("yA", "m"), yB = variable("yB", "m");
    variable("vyB", "m/s"); // undesignated: used as it is
    indexe();
    Tpage &p = page(12);
    // Each variable is filled as a different multiple of the row index.
    for (CodeGrandeur c : {t, xA, yA, yB})
        remplit(p, c, [c](int i) { return double(c + 1) * i; });
    pageCourante = 1;
    coordonnee(1, "xA", "yA");
    coordonnee(2, "xA", "yB");
    peintEcran();
    ASSERT_EQ(graphe().NbreOrdonnee, 2);
    onglet().Vecteurs->VitesseItem->trigger();
    // Because vyB already exists, no formula is appended for yB. Coordinate 2 still gets the same
    // trace flags as coordinate 1.
    EXPECT_EQ(memo(), QStringList({"vxA=Diff(xA,t)", "vyA=Diff(yA,t)", "vA=Sqrt(vxA^2+vyA^2)"}));
    EXPECT_EQ(graphe().coordonnee[2].Trace, graphe().coordonnee[1].Trace);
}

TEST_F(ClavierGraphe, SuffixeDUneSecondeCoordonneeSurLaMemeAbscisse)
{
    t = variable("t", "s");
    const CodeGrandeur xA = variable("xA", "m"), yA = variable("yA", "m"), yB = variable("yB", "m");
    indexe();
    Tpage &p = page(12);
    for (CodeGrandeur c : {t, xA, yA, yB})
        remplit(p, c, [c](int i) { return double(c + 1) * i; });
    pageCourante = 1;
    coordonnee(1, "xA", "yA");
    coordonnee(2, "xA", "yB");
    peintEcran();
    onglet().Vecteurs->VitesseItem->trigger();
    // Without an existing vyB, the second coordinate on the same abscissa gets its own velocity
    // and a magnitude vAN built from vxA and vyB.
    EXPECT_EQ(memo(), QStringList({"vxA=Diff(xA,t)", "vyA=Diff(yA,t)", "vA=Sqrt(vxA^2+vyA^2)", "vyB=Diff(yB,t)",
                                   "vAN=Sqrt(vxA^2+vyB^2)"}));
}

TEST_F(ClavierGraphe, MenuDesVecteursSelonLesCoordonnees)
{
    document();
    TmenuVecteurs &menu = *onglet().Vecteurs;
    // The popup names each options entry after its coordinate's pair. With one coordinate, the
    // plain entry reads "Options" and the second entry is hidden.
    menu.VecteursMenuPopup();
    EXPECT_EQ(menu.OptionsVecteursMenu->text(), "Options");
    EXPECT_FALSE(menu.OptionsVecteursBis->isVisible());
    coordonnee(1, "x", "y");
    coordonnee(2, "t", "y");
    peintEcran();
    menu.VecteursMenuPopup();
    EXPECT_EQ(menu.OptionsVecteursMenu->text(), "Options x,y");
    EXPECT_EQ(menu.OptionsVecteursBis->text(), "Options t,y");
    EXPECT_TRUE(menu.OptionsVecteursBis->isVisible());
}

TEST_F(ClavierGraphe, DialogueDesOptionsDesVecteurs)
{
    document();
    const CodeGrandeur v1 = variable("v1", "m/s"), v2 = variable("v2", "m/s");
    indexe();
    grandeurs[v1]->GenreMecanique = gm_vitesse;
    grandeurs[v1]->nomVarPosition = QStringLiteral("x");
    TOptionsVitesseDlg dlg(fenetre.get());
    dlg.grandeurX = QStringLiteral("x");
    dlg.grandeurY = QStringLiteral("y");
    // init fills ListeVar and the lists. VitesseX starts on v1, the velocity marked for x, and
    // VitesseY has no selection because no variable is marked as y's velocity.
    dlg.init();
    EXPECT_EQ(dlg.AbscisseLabel->text(), "Abscisse = x");
    EXPECT_EQ(dlg.ListeVar, QStringList({"x", "y", "v1", "v2"}));
    ASSERT_NE(dlg.VitesseX->currentItem(), nullptr);
    EXPECT_EQ(dlg.VitesseX->currentItem()->text(), "v1");
    EXPECT_EQ(dlg.VitesseY->currentItem(), nullptr);

    // Size 4 stores 0.04; a list left empty changes nothing.
    dlg.EchelleVecteurSE->setValue(4);
    dlg.apply();
    EXPECT_DOUBLE_EQ(ReglagesGraphe.EchelleVecteur, 0.04);
    EXPECT_EQ(grandeurs[v1]->GenreMecanique, gm_vitesse);
    EXPECT_EQ(grandeurs[y]->GenreMecanique, gm_position);

    // A second velocity of x sends the first back to a position.
    dlg.VitesseX->setCurrentRow(3);
    dlg.apply();
    EXPECT_EQ(grandeurs[v2]->GenreMecanique, gm_vitesse);
    EXPECT_EQ(grandeurs[v2]->nomVarPosition, "x");
    EXPECT_EQ(grandeurs[v1]->GenreMecanique, gm_position);
    EXPECT_EQ(GrandeurVitesse(QStringLiteral("x")), v2);
}

TEST_F(ClavierGraphe, Captures)
{
    document();
    coordonnee(1, "x", "y");
    peintEcran();
    onglet().Vecteurs->VitesseAccItem->trigger();
    // Projection is switched on between the two paints, so the captured image shows the projected
    // vectors.
    ReglagesGraphe.ProjeteVecteur = true;
    peintEcran();
    capture(fenetre->PaintBox1, QStringLiteral("vecteurs_vitesse_acceleration"));
    TOptionsVitesseDlg dlg(fenetre.get());
    dlg.grandeurX = QStringLiteral("x");
    dlg.grandeurY = QStringLiteral("y");
    dlg.show();
    capture(&dlg, QStringLiteral("vecteurs_options"));
    EXPECT_EQ(dlg.windowTitle(), constmes::OptionsVecteurs);
}

} // namespace
