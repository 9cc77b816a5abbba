// The statistics tab: the choice of the analysed quantity, the rebuild's grids, curves and
// marks, the tab's handlers and its pictures.
#include "stat_fixture.h"

#include "commun/horsZone.h"
#include "files/saveasU.h"
#include "graph/graphkerDessin.h"
#include "graph/graphkerEnregistreur.h"
#include "numerics/constmes.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QGuiApplication>
#include <QTableWidget>

#include <cmath>

namespace {

// Each case builds a two-variable document and lets the rebuild choose which variable is X and
// which holds the counts. Worked sums: 0.1+0.2+0.3+0.4 = 1 is read as frequencies, and
// 10+20+30+40.5 = 100.5 still passes as percentages. In the fourth case A = {1, 1, 2, 3} repeats a
// value, so B becomes X and A supplies the counts.
TEST_F(Statistique, TheQuantityAndTheModeAreChosenFromTheFirstTwoVariables)
{
    // One row of the table: the two columns, the names expected as X and as counts, and the mode
    // expected.
    struct Tcas
    {
        const char *nom;
        TVecteur a, b;
        QString x, n; // expected X and counts
        TClasseStat mode;
    };
    // In the last case A repeats 2 and B holds non-integers. No given mode fits, so the mode stays
    // csAuto, with B as the quantity.
    const std::vector<Tcas> cas = {
        {"distinct X, integer counts", {1.5, 2.5, 3.5, 4.5}, {2, 5, 3, 1}, "A", "B", csEffectifDonne},
        {"exchanged", {2, 5, 3, 1}, {1.5, 2.5, 3.5, 4.5}, "B", "A", csEffectifDonne},
        {"frequencies of 1", {1.5, 2.5, 3.5, 4.5}, {0.1, 0.2, 0.3, 0.4}, "A", "B", csFrequenceDonnee},
        {"percentages within 1", {1.5, 2.5, 3.5, 4.5}, {10, 20, 30, 40.5}, "A", "B", csFrequenceDonnee},
        {"frequencies but exchanged counts first", {1, 1, 2, 3}, {0.1, 0.2, 0.3, 0.4}, "B", "A", csEffectifDonne},
        // No test passes: the second variable, under its own name everywhere.
        {"none", {1, 2, 2, 3}, {1.5, 2.5, 2.5, 7}, "B", "A", csAuto},
    };
    for (const Tcas &c : cas) {
        SCOPED_TRACE(c.nom);
        document({{"A", c.a}, {"B", c.b}});
        // Emptying both remembered names leaves the choice to the rebuild, so a name kept from the
        // previous case cannot decide this one.
        StatOptDlg->NomStat.clear();
        StatOptDlg->NomEffectif.clear();
        ASSERT_TRUE(reconstruit().grapheOK);
        EXPECT_EQ(StatOptDlg->NomStat, c.x);
        EXPECT_EQ(grandeurs[IndexStat]->nom, c.x);
        EXPECT_EQ(StatOptDlg->NomEffectif, c.n);
        EXPECT_EQ(StatPage->ClasseStat, c.mode);
        // The title is built from the chosen X name.
        EXPECT_EQ(StatOptDlg->construction.titre, "Statistique : " + c.x);
        // Refilling the name list must select the same quantity the rebuild chose.
        OngletStat->RemplitListeNom();
        EXPECT_EQ(fenetre->ListeNom->currentText(), c.x);
    }
}

// Each case asks for a mode the counts cannot satisfy. 30.5 and 49.5 are not integers but sum to
// 100, so the mode falls back to frequencies. 2.5+3.5+1.5 = 7.5 is neither integer nor 100, so it
// falls back to csAuto. 20+30+40 = 90 is not 100 but is integer, so it falls back to counts.
TEST_F(Statistique, GivenModesThatFailFallBackAndSayItOnceAtTheNextPaint)
{
    struct Tcas
    {
        TVecteur n;
        TClasseStat mode, repli;
        QString message;
    };
    const std::vector<Tcas> cas = {
        {{20, 30.5, 49.5}, csEffectifDonne, csFrequenceDonnee, constmes::erEffectifNonEntier},
        {{2.5, 3.5, 1.5}, csEffectifDonne, csAuto, "Effectif non entier !"},
        {{20, 30, 40}, csFrequenceDonnee, csEffectifDonne, "Somme des fréquences différente de 100 !"},
    };
    // The tab must be shown so that repainting its paint box runs the rebuild.
    montreOnglet();
    for (const Tcas &c : cas) {
        document({{"x", {1, 2, 3}}, {"n", c.n}});
        choisit("x", "n", c.mode);
        // A known text in the help line shows whether the paint wrote its message there.
        fenetre->Aide->setText(QStringLiteral("avant"));
        // The gmXY flag makes the next paint rebuild the graph, and that rebuild detects the
        // failing mode.
        GrapheStat->modif.inclut(gmXY);
        fenetre->PaintBoxStat->repaint();
        EXPECT_EQ(fenetre->Aide->text(), c.message);
        EXPECT_EQ(StatPage->ClasseStat, c.repli);
        // The pending error is consumed once it has been shown.
        EXPECT_TRUE(StatOptDlg->erreurStat.isEmpty());
        fenetre->Aide->setText(QStringLiteral("après"));
        // This second paint has no gmXY flag, so it must leave the help line untouched.
        fenetre->PaintBoxStat->repaint(); // shown once only
        EXPECT_EQ(fenetre->Aide->text(), "après");
    }
}

// The characteristics grid has eight rows for a plain sample and twelve rows once a reference
// value is set.
TEST_F(Statistique, TheCharacteristicsGridHasEightRowsWithoutAReferenceAndTwelveWithOne)
{
    document({{"L", {1, 2, 3, 4, 5, 6}}}, "cm");
    Tgrandeur &x = *grandeurs[IndexNom("L")];
    // Format and precision are set here so the test can check afterwards that the rebuild restored
    // them.
    x.FormatU = fDefaut;
    x.PrecisionU = 5;
    choisit("L", "L", csAuto);
    const TconstructionStat &r = reconstruit();
    ASSERT_EQ(r.statGrid.size(), 8u);
    const std::vector<QString> libelles = {"Taille ", "Etendue : mini", "Etendue : maxi", "Médiane ",
                                           "Moyenne ",  "u(m)",           "Ecart-type  s",  ""};
    for (std::size_t i = 0; i < libelles.size(); ++i)
        EXPECT_EQ(r.statGrid[i][0], libelles[i]) << i;
    // The size row holds the count of values, here the six lengths.
    EXPECT_EQ(r.statGrid[0][1], "6");
    EXPECT_EQ(OngletStat->StatGrid->rowCount(), 8);
    // The table widget shows the same text the rebuild produced.
    EXPECT_EQ(OngletStat->StatGrid->item(4, 1)->text(), r.statGrid[4][1]);
    // Values in the grid carry the quantity's unit.
    EXPECT_TRUE(r.statGrid[4][1].endsWith("cm")) << r.statGrid[4][1].toStdString();
    // The precision was the rebuild's only.
    EXPECT_EQ(x.FormatU, fDefaut);
    EXPECT_EQ(x.PrecisionU, 5);

    // With a reference of 3, rows 8 to 11 are added: "Cible" and "Z-score", each followed by a
    // blank row.
    StatPage->Cible = 3;
    const TconstructionStat &avec = reconstruit();
    ASSERT_EQ(avec.statGrid.size(), 12u);
    EXPECT_EQ(avec.statGrid[8][0], "Cible ");
    EXPECT_EQ(avec.statGrid[10][0], "Z-score");
    for (int vide : {7, 9, 11})
        EXPECT_TRUE(avec.statGrid[vide][0].isEmpty() && avec.statGrid[vide][1].isEmpty());
    EXPECT_EQ(OngletStat->StatGrid->rowCount(), 12);
}

// The data sum to 100 and are integers, so both given modes are accepted on the same document.
TEST_F(Statistique, GivenModesLeaveTheSizeAndMedianRowsEmpty)
{
    for (TClasseStat mode : {csEffectifDonne, csFrequenceDonnee}) {
        document({{"x", {1, 2, 3, 4}}, {"n", {10, 20, 30, 40}}});
        choisit("x", "n", mode);
        const TconstructionStat &r = reconstruit();
        ASSERT_EQ(StatPage->ClasseStat, mode);
        // Rows 0 (size) and 3 (median) stay blank in given modes.
        for (int vide : {0, 3})
            EXPECT_TRUE(r.statGrid[vide][0].isEmpty() && r.statGrid[vide][1].isEmpty());
        ASSERT_EQ(r.distLignes.size(), 4u);
        EXPECT_EQ(r.distLignes[3][0], "4,00"); // three digits: sigma of 1 about 3
        // The count column is filled only in count mode. In frequency mode it is empty.
        EXPECT_EQ(r.distLignes[3][1], mode == csEffectifDonne ? "40" : "");
        EXPECT_EQ(r.distEntete[0], "Valeur ");
    }
}

// For the integer values 1, 2, 2, 3, 3, 3 the class width is 1, so each row is a value and the
// number of times it occurs.
TEST_F(Statistique, IntegerDataWithClassesOfOneGiveOneValuePerClass)
{
    document({{"k", {1, 2, 2, 3, 3, 3}}}, "mm");
    choisit("k", "k", csAuto);
    const TconstructionStat &r = reconstruit();
    ASSERT_EQ(StatPage->EcartDist, 1);
    // The value header carries the unit in parentheses.
    EXPECT_EQ(r.distEntete, (QStringList{"Valeur  (mm)", "Taille "}));
    const std::vector<QStringList> attendu = {{"1", "1"}, {"2", "2"}, {"3", "3"}};
    EXPECT_EQ(r.distLignes, attendu);
    // The third column has zero width and is hidden, since a class of one value needs no upper
    // bound.
    EXPECT_EQ(r.distLargeurs[2], 0);
    EXPECT_TRUE(OngletStat->DistGrid->isColumnHidden(2));
    EXPECT_EQ(OngletStat->DistGrid->rowCount(), 3);
}

// The Gauss curve samples m ± 3s in 61 points, so each step is s/10 and index 30 is the mean.
TEST_F(Statistique, TheGaussCurveHasSixtyOnePointsScaledToTheHistogram)
{
    document({{"x", {10.2, 10.4, 9.9, 10.1, 9.7, 10.0, 10.3, 9.8}}});
    choisit("x", "x", csAuto);
    StatOptDlg->CourbeGaussCB->setChecked(true);
    reconstruit();
    const TcourbeStat *g = courbe("gauss");
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->x.size(), 61u);
    const TcalculStatistique &s = *StatPage;
    // 0.19945 × 2 ≈ 0.3989 ≈ 1/√(2π). The peak is therefore the normal density at the mean,
    // multiplied by the total count and by the class width, which puts it on the histogram's
    // scale.
    EXPECT_NEAR(g->y[30], 0.19945 * 2 * s.Fntotal * s.EcartDist / s.Sigma, 1e-12);
    EXPECT_DOUBLE_EQ(g->x[30], s.Moyenne);
    EXPECT_DOUBLE_EQ(g->x[0], s.Moyenne - 3 * s.Sigma);
    for (int k = 0; k <= 30; ++k)
        EXPECT_EQ(g->y[k], g->y[60 - k]) << k;
    EXPECT_EQ(g->debut, 0);
    EXPECT_EQ(g->fin, 60);
    // The curves reach the graph in the rebuild's order.
    ASSERT_EQ(GrapheStat->courbes.size(), 3u);
    EXPECT_EQ(GrapheStat->courbes[2]->finC, 60);

    // Positive values near 0: the curve starts at its first x >= 0.
    document({{"x", {0.1, 0.2, 0.3, 1.5, 2.0}}});
    choisit("x", "x", csAuto);
    reconstruit();
    g = courbe("gauss");
    ASSERT_NE(g, nullptr);
    ASSERT_LT(g->x[0], 0);
    EXPECT_GE(g->x[g->debut], -1e-12);
    EXPECT_LT(g->x[g->debut - 1], 0);
}

// Laws are offered only for integer data with small values. 2.002 is not an integer and is
// refused. A maximum of 64 is accepted, and a maximum of 66 is not.
TEST_F(Statistique, LawsAreOfferedOnlyForSmallIntegerData)
{
    struct Tcas
    {
        TVecteur v;
        bool permis;
    };
    const std::vector<Tcas> cas = {{{1, 2, 2, 3, 4}, true},
                                   {{1, 2, 2.002, 3, 4}, false},
                                   {{63, 64, 65, 66}, false},
                                   {{62, 63, 63, 64}, true}};
    for (const Tcas &c : cas) {
        document({{"k", c.v}});
        choisit("k", "k", csAuto);
        reconstruit();
        EXPECT_EQ(StatOptDlg->PoissonPermis, c.permis) << c.v[2];
        // Both law boxes are ticked before FormShow, so the test can see FormShow hide the Poisson
        // box and untick the binomial box when laws are refused.
        StatOptDlg->CourbePoissonCB->setChecked(true);
        StatOptDlg->CourbeBinomeCB->setChecked(true);
        StatOptDlg->FormShow();
        EXPECT_EQ(StatOptDlg->CourbePoissonCB->isVisibleTo(StatOptDlg), c.permis);
        EXPECT_EQ(StatOptDlg->CourbeBinomeCB->isChecked(), c.permis);
        reconstruit();
        // The Poisson curve exists only when laws were permitted.
        EXPECT_EQ(courbe("poisson") != nullptr, c.permis);
    }
}

// Worked numbers: the sum is 18 over 7 values, so m ≈ 2.571. That rounds to 3, and twice that
// gives N = 6.
TEST_F(Statistique, ThePoissonCurveDrawsNPointsAndScalesOnNPlusOne)
{
    document({{"k", {1, 2, 2, 3, 3, 3, 4}}});
    choisit("k", "k", csAuto);
    StatOptDlg->PoissonPermis = true;
    StatOptDlg->CourbePoissonCB->setChecked(true);
    reconstruit();
    const TcourbeStat *p = courbe("poisson");
    ASSERT_NE(p, nullptr);
    const int n = 6; // 2 × round(18/7)
    // x holds N+1 points, but the drawn range ends at N−1, so N bars are shown.
    ASSERT_EQ(p->x.size(), std::size_t(n + 1));
    EXPECT_EQ(p->fin, n - 1);
    EXPECT_EQ(p->motif, mHisto);
    EXPECT_FALSE(p->courbeExp);
    EXPECT_EQ(p->varY, nullptr);
    const TcalculStatistique &s = *StatPage;
    // The value at k = 2 is the Poisson probability e^(−m)·m²/2!, multiplied by the 7 values and
    // the class width.
    EXPECT_NEAR(p->y[2], std::exp(-s.Moyenne) * s.Moyenne * s.Moyenne / 2 * 7 * s.EcartDist, 1e-12);
    EXPECT_EQ(StatOptDlg->construction.mini0, 0);
    // The abscissa world runs from 0 to N.
    EXPECT_EQ(StatOptDlg->construction.maxi0, n);
    // The label at a tenth of the abscissa world.
    bool label = false;
    for (const TmarqueStat &m : StatOptDlg->construction.marques)
        label = label || (m.texte == " Poisson " && m.x == n / 10.0);
    EXPECT_TRUE(label);
}

// The Poisson bars are outlined in their colour over the histogram, which stays seen
// through them: no bar filled, in the model colour or any other.
TEST_F(Statistique, PoissonBarsAreOutlinedOverTheHistogram)
{
    document({{"k", {1, 2, 2, 3, 3, 3, 4, 4, 5, 2}}});
    choisit("k", "k", csAuto);
    StatOptDlg->PoissonPermis = true;
    StatOptDlg->CourbePoissonCB->setChecked(true);
    montreOnglet();
    ASSERT_NE(courbe("poisson"), nullptr);
    TcanvasEnregistreur c;
    GrapheStat->modif.inclut(gmXY);
    OngletStat->PaintBoxStatPaint(c);
    // Index 2 of the coordinate colours is the Poisson colour checked below.
    const TAlphaColor poisson = ReglagesGraphe.CouleurCoord[2];
    int contours = 0, pleins = 0;
    TAlphaColor trait = 0;
    // The loop remembers the colour of the last pen set. A rectangle drawn while that pen has the
    // Poisson colour counts as an outline, and a solid filled one counts as a fill.
    for (const Tprimitive &p : c.primitives) {
        if (p.genre == Tprimitive::Trait)
            trait = p.couleur;
        else if (p.genre == Tprimitive::Rectangle && trait == poisson)
            ++contours;
        else if (p.genre == Tprimitive::RectanglePlein && p.solide && trait == poisson)
            ++pleins;
    }
    EXPECT_GT(contours, 0);
    EXPECT_EQ(pleins, 0);
    GrapheStat->modif.inclut(gmXY);
    // The picture is written after the checks, with the graph rebuilt once more.
    capture(fenetre->PaintBoxStat, QStringLiteral("statistique_poisson"));
}

// The data 9 and 11 give m = 10 and a sample s ≈ 1.095. The ±2s marks at about 7.81 and 12.19 fall
// outside the abscissa world, while m ± u(m) stays near the mean.
TEST_F(Statistique, MarksOutsideTheAbscissaWorldAreNotMade)
{
    document({{"x", {9, 11, 9, 11, 9, 11}}});
    choisit("x", "x", csAuto);
    StatOptDlg->int1umCB->setChecked(true);
    StatOptDlg->int2SigmaCB->setChecked(true);
    StatOptDlg->MoyenneCB->setChecked(true);
    const TconstructionStat &r = reconstruit();
    std::vector<QString> textes;
    for (const TmarqueStat &m : r.marques) {
        EXPECT_GE(m.x, r.mini0);
        EXPECT_LE(m.x, r.maxi0);
        // Marks that are lines go to DessinLines and the others are labels, which is why the two
        // counts below must split the marks.
        if (!m.ligne())
            textes.push_back(m.texte);
    }
    // ± u(m) lies inside; ± 2s lies beyond the histogram's margin of s/3.
    ASSERT_GE(textes.size(), 3u);
    EXPECT_TRUE(textes[0].startsWith(" Moyenne  "));
    EXPECT_EQ(textes[1], " m-u(m) ");
    EXPECT_EQ(textes[2], " m+u(m) ");
    for (const QString &t : textes)
        EXPECT_FALSE(t.contains("2s"));
    EXPECT_EQ(GrapheStat->DessinTexts.size(), textes.size());
    EXPECT_EQ(GrapheStat->DessinLines.size(), r.marques.size() - textes.size());
}

// The cases cover constant values (s = 0), values symmetric about 0, all zeros, and a mean of 10
// over three values. Every graph box is ticked and laws are forced on, so every curve is tried.
TEST_F(Statistique, DegenerateDataRebuildWithoutACrash)
{
    const std::vector<TVecteur> cas = {{5, 5, 5, 5}, {-1, 0, 1}, {0, 0, 0}, {9, 10, 11}};
    for (const TVecteur &v : cas) {
        document({{"x", v}});
        choisit("x", "x", csAuto);
        for (QCheckBox *b : StatOptDlg->GrapheGB->findChildren<QCheckBox *>())
            b->setChecked(true);
        StatOptDlg->PoissonPermis = true;
        const TconstructionStat &r = reconstruit();
        ASSERT_TRUE(r.grapheOK);
        // Both worlds must have positive width even when the spread is zero.
        EXPECT_LT(r.mini0, r.maxi0);
        EXPECT_LT(r.mini1, r.maxi1);
        if (StatPage->Sigma == 0) {
            EXPECT_EQ(courbe("gauss"), nullptr);
        }
        // 9, 10, 11: a mean of 10 over 3 trials is no binomial law.
        if (v[0] == 9) {
            EXPECT_EQ(courbe("binomiale"), nullptr);
        }
        // Showing the tab also paints the graph, so painting is checked for a crash as well.
        montreOnglet();
    }
}

// Cases: s = 0 with a nonzero mean gives the maximum of 8; s = 1 gives the floor of 3, as do both
// zero; s = 0.01 about 10 gives 4; s = 1e−12 is capped at 8; s = 5 stays at 3.
TEST_F(Statistique, ThePrecisionOfTheDisplayIsHeldWithinThreeAndEight)
{
    struct Tcas
    {
        double sigma, moyenne;
        int precision;
    };
    const std::vector<Tcas> cas = {{0, 10, 8}, {1, 0, 3}, {0, 0, 3}, {0.01, 10, 4}, {1e-12, 1, 8}, {5, 1, 3}};
    for (const Tcas &c : cas)
        EXPECT_EQ(PrecisionStat(c.sigma, c.moyenne), c.precision) << c.sigma << " " << c.moyenne;
}

// Only the eight characteristic rows are copied. Cells are joined by tabs and rows by CRLF, with
// no trailing line break, and the blank row 7 becomes a single tab.
TEST_F(Statistique, CopyTablePutsOnlyTheCharacteristicsOnTheClipboard)
{
    document({{"x", {1, 2, 3}}});
    choisit("x", "x", csAuto);
    reconstruit();
    OngletStat->CopyGridItem->trigger();
    const QString texte = QGuiApplication::clipboard()->text();
    const QStringList lignes = texte.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lignes.size(), 8);
    EXPECT_EQ(lignes[0], "Taille \t3");
    EXPECT_EQ(lignes[1].section(u'\t', 0, 0), "Etendue : mini");
    EXPECT_EQ(lignes[7], "\t");
    EXPECT_FALSE(texte.endsWith('\n'));
    // Text from the distribution grid, such as its headers, must not be copied.
    EXPECT_FALSE(texte.contains("Mini") || texte.contains("Valeur"));
}

// A right click on either grid or on the graph opens the tab's menu at the mouse: a grid
// reports the click in its viewport, below its header.
TEST_F(Statistique, TheMenuOpensAtTheMouseOnTheGridsAndTheGraph)
{
    document({{"x", {1, 2, 2, 3}}});
    montreOnglet();
    fenetre->move(60, 40);
    // Events are processed so the window's move takes effect before global positions are mapped.
    QCoreApplication::processEvents();
    // For each grid the event goes to its viewport, the area below the header, where a real right
    // click would land.
    QWidget *zones[] = {OngletStat->StatGrid->viewport(), OngletStat->DistGrid->viewport(), fenetre->PaintBoxStat};
    for (QWidget *zone : zones) {
        ASSERT_TRUE(zone->isVisible());
        QContextMenuEvent clic(QContextMenuEvent::Mouse, QPoint(12, 8), zone->mapToGlobal(QPoint(12, 8)));
        QCoreApplication::sendEvent(zone, &clic);
        ASSERT_TRUE(OngletStat->StatPopupMenu->isVisible());
        // The menu opens at the global point of the click.
        EXPECT_EQ(OngletStat->StatPopupMenu->pos(), zone->mapToGlobal(QPoint(12, 8)));
        OngletStat->StatPopupMenu->close();
    }
}

TEST_F(Statistique, SaveGraphWritesThePictureOfTheGraphArea)
{
    document({{"x", {1, 2, 2, 3}}});
    montreOnglet();
    const QString nom = home.path() + QStringLiteral("/histogramme");
    QString titre;
    // The zero-delay timer fires once the modal save dialog runs its own event loop. It fills in
    // the name and confirms. Without a modal dialog it returns, so the title stays empty and the
    // check below fails.
    QTimer::singleShot(0, [&] {
        auto *f = qobject_cast<TSaveAsForm *>(QApplication::activeModalWidget());
        if (f == nullptr)
            return;
        titre = f->windowTitle();
        f->NomEdit->setText(nom);
        f->OkBtn->click();
    });
    OngletStat->SaveGrapheStatItem->trigger();
    EXPECT_EQ(titre, "Sauvegarde graphe statistique");
    const QImage image(nom + QStringLiteral(".png"));
    ASSERT_FALSE(image.isNull());
    // ".png" is appended to the name. The image covers the clipboard zone in device pixels, that
    // is its size times the pixel ratio.
    EXPECT_EQ(image.size(), OngletStat->ZoneClipBoardStat->size() * OngletStat->ZoneClipBoardStat->devicePixelRatio());
}

TEST_F(Statistique, TheQuantityListChangesTheAnalysedQuantity)
{
    document({{"a", {1, 2, 3, 4}}, {"b", {5, 7, 7, 9}}, {"c", {1, 1, 2, 2}}});
    montreOnglet();
    ASSERT_EQ(fenetre->ListeNom->count(), 3);
    // Choosing the third entry switches the quantity to "c" and flags the graph for a rebuild.
    fenetre->ListeNom->setCurrentIndex(2);
    EXPECT_EQ(StatOptDlg->NomStat, "c");
    EXPECT_EQ(IndexStat, IndexNom("c"));
    EXPECT_TRUE(GrapheStat->modif.contient(gmXY));
    fenetre->PaintBoxStat->repaint();
    EXPECT_EQ(StatOptDlg->construction.titre, "Statistique : c");
    // After the repaint, the minimum row shows c's smallest value, 1.
    EXPECT_EQ(OngletStat->StatGrid->item(1, 1)->text().left(1), "1");
}

TEST_F(Statistique, AListOfOneNameSelectsIt)
{
    document({{"seul", {1, 2, 3}}});
    // A remembered name absent from the document and a stale index must not stop a one-entry list
    // from selecting its entry.
    StatOptDlg->NomStat = QStringLiteral("absent");
    IndexStat = 128;
    OngletStat->RemplitListeNom();
    EXPECT_EQ(fenetre->ListeNom->currentIndex(), 0);
    EXPECT_EQ(StatOptDlg->NomStat, "seul");
}

TEST_F(Statistique, AClosedDocumentForgetsTheQuantity)
{
    document({{"x", {1, 2, 3}}});
    choisit("x", "x", csAuto);
    reconstruit();
    montreOnglet();
    // Closing the document forgets the quantity name and drops the statistics page.
    fenetre->WMMesMaj(TtypeMaj::DocumentFerme);
    EXPECT_TRUE(StatOptDlg->NomStat.isEmpty());
    EXPECT_EQ(StatPage, nullptr);
}

// "Nombre de classes imposé" 5, chosen in the options dialog with a reference of 10 cm: five
// classes from the smallest to the largest length, every value counted; the reference in
// the grid with its unit; the footer names the terms the grid shows, and no other.
TEST_F(Statistique, FiveImposedClassesAreFiveAndTheGridSaysWhatTheFooterNames)
{
    const TVecteur longueurs{10.2, 10.4, 9.9, 10.1, 9.7, 10.0, 10.3, 9.8, 10.6, 9.5, 10.0, 10.1};
    document({{"L", longueurs}}, "cm");
    montreOnglet();
    StatOptDlg->FormShow();
    // Row 0 selects L, the class group row selects the imposed-count mode, the spin box asks for 5
    // classes and the reference is set to 10. OKBtnClick then applies the choices.
    StatOptDlg->ListeGr->setCurrentRow(0);
    StatOptDlg->ClasseGroupe->setCurrentRow(csNombreImpose);
    StatOptDlg->NombreSpin->setValue(5);
    StatOptDlg->EditCible->setText(QStringLiteral("10"));
    StatOptDlg->OKBtnClick();
    GrapheStat->modif.inclut(gmXY);
    montreOnglet();
    ASSERT_EQ(StatPage->ClasseStat, csNombreImpose);

    // Classes (9,5; 9,72], (9,72; 9,94] ... (10,38; 10,6]: 2, 2, 4, 2, 2 lengths.
    const QTableWidget &classes = *OngletStat->DistGrid;
    ASSERT_EQ(classes.rowCount(), 5); // the titles are the grid's header
    const int attendus[] = {2, 2, 4, 2, 2};
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(classes.item(r, 2)->text(), QString::number(attendus[r])) << r;
    EXPECT_EQ(StatPage->DebutDist, 9.5);
    // The width is (10.6 − 9.5)/5 = 0.22, giving bounds 9.5, 9.72, 9.94, 10.16, 10.38, 10.6. The
    // smallest length, 9.5, is counted in the first class, and the counts add up to 12.
    EXPECT_DOUBLE_EQ(StatPage->EcartDist, 0.22);
    // Bounds are written with a decimal comma.
    EXPECT_EQ(classes.item(0, 0)->text(), "9,50");
    EXPECT_EQ(classes.item(4, 1)->text(), "10,6");

    const QTableWidget &grille = *OngletStat->StatGrid;
    ASSERT_EQ(grille.rowCount(), 12);
    EXPECT_EQ(grille.item(8, 0)->text(), "Cible ");
    EXPECT_TRUE(grille.item(8, 1)->text().endsWith(QStringLiteral(" cm"))) << grille.item(8, 1)->text().toStdString();
    QStringList libelles;
    for (int r = 0; r < grille.rowCount(); ++r)
        libelles << grille.item(r, 0)->text();
    const QString pied = OngletStat->MemoVocabulaire->toPlainText();
    // The footer names only m, u(m) and s, and the grid must show each of them.
    EXPECT_EQ(pied, "m : moyenne ; u(m) : incertitude type sur la moyenne\ns : écart type d'échantillon");
    EXPECT_TRUE(libelles.contains("u(m)"));
    EXPECT_TRUE(libelles.contains("Ecart-type  s"));
    EXPECT_TRUE(libelles.contains("Moyenne "));
}

TEST_F(Statistique, PicturesOfTheTab)
{
    // Number of classes imposed.
    document({{"L", {10.2, 10.4, 9.9, 10.1, 9.7, 10.0, 10.3, 9.8, 10.6, 9.5, 10.0, 10.1}}}, "cm");
    // The class count and the reference are set on the page directly, without the dialog.
    choisit("L", "L", csNombreImpose);
    StatPage->NbreClasse = 5;
    StatPage->Cible = 10;
    StatOptDlg->CourbeGaussCB->setChecked(true);
    StatOptDlg->MoyenneCB->setChecked(true);
    StatOptDlg->int1umCB->setChecked(true);
    montreOnglet();
    GrapheStat->modif.inclut(gmXY);
    capture(fenetre.get(), QStringLiteral("statistique_classes"));
    EXPECT_EQ(StatPage->ClasseStat, csNombreImpose);
    EXPECT_EQ(OngletStat->StatGrid->rowCount(), 12);
    // Values with their counts, then with their frequencies.
    document({{"x", {1, 2, 3, 4, 5}}, {"n", {3, 8, 12, 6, 1}}});
    choisit("x", "n", csEffectifDonne);
    StatOptDlg->DistributionCB->setChecked(true);
    GrapheStat->modif.inclut(gmXY);
    montreOnglet();
    capture(fenetre.get(), QStringLiteral("statistique_effectifs"));
    EXPECT_EQ(StatPage->ClasseStat, csEffectifDonne);
    // 10+25+30+25+10 = 100, so the frequency mode holds.
    document({{"x", {1, 2, 3, 4, 5}}, {"f", {10, 25, 30, 25, 10}}});
    choisit("x", "f", csFrequenceDonnee);
    GrapheStat->modif.inclut(gmXY);
    montreOnglet();
    const QImage image = capture(fenetre.get(), QStringLiteral("statistique_frequences"));
    EXPECT_EQ(StatPage->ClasseStat, csFrequenceDonnee);
    EXPECT_FALSE(image.isNull());
}

// The Gauss curve spans m ± 3s, wider than the histogram's axis: it is cut at the plot area,
// never drawn over the ordinate axis and its labels.
TEST_F(Statistique, TheGaussCurveStaysInsideThePlot)
{
    document({{"L", {10.2, 10.4, 9.9, 10.1, 9.7, 10.0, 10.3, 9.8, 10.6, 9.5, 10.0, 10.1}}}, "cm");
    choisit("L", "L", csAuto);
    StatOptDlg->CourbeGaussCB->setChecked(true);
    StatOptDlg->Int1SigmaCB->setChecked(true);
    montreOnglet();
    const TcourbeStat *g = courbe("gauss");
    ASSERT_NE(g, nullptr);
    // Starting left of the axis ensures the clipping is actually exercised.
    ASSERT_LT(g->x[std::size_t(g->debut)], GrapheStat->monde[0].mini); // it starts left of the axis
    TcanvasEnregistreur c;
    GrapheStat->modif.inclut(gmXY);
    OngletStat->PaintBoxStatPaint(c);
    // Any stroke in the curve's colour that lies beyond the plot area, widened by the margin, the
    // pen width and one pixel, is reported.
    const std::vector<QRectF> dehors = HorsZone(c, {g->couleur}, GrapheStat->LimiteCourbe,
                                                GrapheStat->Marge + GrapheStat->penWidth + 1);
    EXPECT_TRUE(dehors.empty()) << DecritHorsZone(dehors);
    GrapheStat->modif.inclut(gmXY);
    capture(fenetre->PaintBoxStat, QStringLiteral("statistique_gauss_ecart_type"));
}

// The labels of the marks stand clear of the histogram's bars (a label on a bar cannot be read)
// and of one another: the two tallest classes right of m-s and of the mean, where their labels
// go; then the mean, the target and m ± u(m) over the tallest class.
TEST_F(Statistique, MarkLabelsStandClearOfTheBarsAndOfOneAnother)
{
    // For each case the graph is painted and the rectangles filled in the bar colour are
    // collected. Each label box must then lie inside the plot (one pixel of slack at the top),
    // miss every bar and miss every earlier label.
    const auto verifie = [this](const char *cas) {
        montreOnglet();
        TcanvasEnregistreur c;
        GrapheStat->modif.inclut(gmXY);
        OngletStat->PaintBoxStatPaint(c);
        const TAlphaColor barres = ReglagesGraphe.CouleurCoord[1];
        std::vector<QRectF> pleins;
        for (const Tprimitive &p : c.deGenre(Tprimitive::RectanglePlein))
            if (p.couleur == barres)
                pleins.push_back(p.rect.normalized());
        ASSERT_FALSE(pleins.empty()) << cas;
        ASSERT_GE(GrapheStat->DessinTexts.size(), 3u) << cas;
        std::vector<QRectF> boites;
        for (const auto &t : GrapheStat->DessinTexts) {
            const QRectF boite(t->Position, QSizeF(t->Width, t->Height));
            EXPECT_TRUE(GrapheStat->LimiteCourbe.adjusted(0, -1, 0, 0).contains(boite)) << cas << t->Text.toStdString();
            for (const QRectF &b : pleins)
                EXPECT_FALSE(boite.intersects(b)) << cas << t->Text.toStdString();
            for (const QRectF &b : boites)
                EXPECT_FALSE(boite.intersects(b)) << cas << t->Text.toStdString();
            boites.push_back(boite);
        }
    };
    // Four lengths at 9.6 and four at 10.4 make two tall classes with the mean between them.
    document({{"L", {9.6, 9.6, 9.6, 9.6, 10.4, 10.4, 10.4, 10.4}}}, "cm");
    choisit("L", "L", csAuto);
    StatOptDlg->Int1SigmaCB->setChecked(true);
    StatOptDlg->MoyenneCB->setChecked(true);
    verifie("deux classes");
    GrapheStat->modif.inclut(gmXY);
    capture(fenetre->PaintBoxStat, QStringLiteral("statistique_etiquettes"));

    document({{"L", {10.2, 10.4, 9.9, 10.1, 9.7, 10.0, 10.3, 9.8, 10.6, 9.5, 10.0, 10.1}}}, "cm");
    choisit("L", "L", csNombreImpose);
    StatPage->NbreClasse = 5;
    StatPage->Cible = 10;
    // Ticked boxes carry over to the next document, so ±s is unticked here and m ± u(m) is used in
    // its place.
    StatOptDlg->Int1SigmaCB->setChecked(false);
    StatOptDlg->int1umCB->setChecked(true);
    verifie("cible");
    GrapheStat->modif.inclut(gmXY);
    capture(fenetre->PaintBoxStat, QStringLiteral("statistique_etiquettes_cible"));
}

} // namespace

namespace {

// A mean is written to the digits of its uncertainty: zero to it is 0, not the rounding noise
// of the sum ("−56,8 aV" beside u(m) = 44,7 mV), in the grid and on the graph's mark alike.
TEST_F(Statistique, AMeanIsWrittenToItsUncertaintysDigits)
{
    // Three repetitions of 0.1, 0.2, −0.3 sum to zero only up to floating-point noise.
    document({{"U", {0.1, 0.2, -0.3, 0.1, 0.2, -0.3, 0.1, 0.2, -0.3}}}, "V");
    choisit("U", "U", csAuto);
    const TconstructionStat &r = reconstruit();
    ASSERT_TRUE(r.grapheOK);
    // The sum leaves rounding noise, far below the uncertainty.
    ASSERT_NE(StatPage->Moyenne, 0);
    EXPECT_LT(std::abs(StatPage->Moyenne), 1e-15);
    // Row 5 holds u(m), written in mV.
    EXPECT_TRUE(r.statGrid[5][1].endsWith(QStringLiteral("mV"))) << r.statGrid[5][1].toStdString();
    // Row 4 holds the mean, rounded to u(m)'s digits, so it shows as "0 V".
    EXPECT_EQ(r.statGrid[4][1], QStringLiteral("0 V"));
}

} // namespace
