// The coordinates dialog: adding and deleting coordinates, the worlds given on OK, the
// velocity and acceleration quantities written into the memo, the line kinds, the lists,
// Cancel and the page tables, each graph's modelling flag, the real modal from the Graphe
// tab, and images of the dialog to look at.
#include "coordphys_fixture.h"

#include "commun/boutonAide.h"

#include "document/reglagesAjustement.h"
#include "files/mesfile.h"
#include "numerics/constmes.h"
#include "views/ongletGraphe.h"

#include <QLabel>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

namespace {

bool entreePermise(QComboBox *c, int index)
{
    return static_cast<QStandardItemModel *>(c->model())->item(index)->isEnabled();
}

QStringList dernieresLignes(int n)
{
    const QStringList l = FValeurs->Memo->toPlainText().split(u'\n', Qt::SkipEmptyParts);
    return l.mid(std::max<qsizetype>(0, l.size() - n));
}

} // namespace

// The first activation of the main window makes the one dialog.
TEST_F(DialogueCoordonnees, LaPremiereActivationFaitLeDialogue)
{
    demarre();
    ASSERT_NE(FcoordonneesPhys, nullptr);
    EXPECT_EQ(FcoordonneesPhys->windowTitle(), QStringLiteral("Coordonnées du graphe"));
    EXPECT_EQ(FcoordonneesPhys->size(), QSize(570, 550));
}

// A new coordinate takes the first Variable not plotted yet, in the world of a coordinate
// of the same unit, else the right axis, else none; six hide "Ajouter une courbe", one
// hides "Supprimer".
TEST_F(DialogueCoordonnees, AjouterEtSupprimerDesCoordonnees)
{
    document({"t:s", "x:m", "y:m", "v:m/s", "F:N"});
    coordonnee(1, "t", "x");
    TFcoordonneesPhys &d = ouvre();
    EXPECT_TRUE(d.DeleteBtn->isHidden());
    EXPECT_FALSE(d.AddBtn->isHidden());
    EXPECT_TRUE(d.VariableLB->isTabVisible(0));
    EXPECT_FALSE(d.VariableLB->isTabVisible(1));
    EXPECT_EQ(d.VariableLB->tabText(0), QStringLiteral("x=f(t)"));

    struct Tcas { const char *nomY; int monde; };
    const Tcas attendus[] = {{"y", 1}, {"v", 2}, {"F", 3}};
    for (int k = 0; k < 3; ++k) {
        d.AddBtnClick();
        EXPECT_EQ(d.CourbeCourante, k + 2);
        EXPECT_EQ(d.Transfert->nomX[k + 2], QStringLiteral("t"));
        EXPECT_EQ(d.Transfert->nomY[k + 2], QString::fromUtf8(attendus[k].nomY));
        EXPECT_EQ(d.Transfert->iMonde[k + 2], attendus[k].monde);
    }
    EXPECT_FALSE(d.DeleteBtn->isHidden());
    d.AddBtnClick();
    d.AddBtnClick();
    EXPECT_EQ(d.Transfert->nbreCourbes, 6);
    EXPECT_TRUE(d.AddBtn->isHidden());
    while (d.Transfert->nbreCourbes > 1)
        d.DeleteBtnClick();
    EXPECT_TRUE(d.DeleteBtn->isHidden());
    EXPECT_FALSE(d.AddBtn->isHidden());
}

// The worlds given on OK: "sans" numbered from 3, a single coordinate brought to the left,
// separated curves one world each.
TEST_F(DialogueCoordonnees, LesMondesDonnesParOK)
{
    document({"t:s", "x:m", "y:m", "v:m/s"});
    {
        coordonnee(1, "t", "x");
        coordonnee(2, "t", "y");
        coordonnee(3, "t", "v", 2);
        TFcoordonneesPhys &d = ouvre();
        onglet(d, 1);
        d.MondeCB->setCurrentIndex(2);
        onglet(d, 2);
        d.MondeCB->setCurrentIndex(2);
        ModifFichier = false;
        d.apply();
        EXPECT_TRUE(ModifFichier); // the coordinates are saved with the document
        EXPECT_EQ(graphe().coordonnee[1].iMondeC, 1);
        EXPECT_EQ(graphe().coordonnee[2].iMondeC, 3);
        EXPECT_EQ(graphe().coordonnee[3].iMondeC, 4);
    }
    {
        for (int k = 2; k <= 6; ++k)
            coordonnee(k, {}, {});
        coordonnee(1, "t", "x", 2);
        ouvre().apply();
        EXPECT_EQ(graphe().coordonnee[1].iMondeC, 1);
    }
    {
        coordonnee(1, "t", "x");
        coordonnee(2, "t", "y");
        coordonnee(3, "t", "v", 2);
        TFcoordonneesPhys &d = ouvre();
        d.AnalyseurCB->setChecked(true);
        EXPECT_FALSE(d.MemeEchelleCB->isHidden());
        EXPECT_TRUE(d.MemeXCB->isHidden());
        d.SuperPagesCB->setChecked(false);
        d.apply();
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(graphe().coordonnee[i].iMondeC, i) << i;
        EXPECT_TRUE(graphe().OptionGraphe.contient(OgAnalyseurLogique));
    }
}

// Deleting coordinate 2 of 3 leaves no gap: the other two are saved and read back with
// their worlds and colours.
TEST_F(DialogueCoordonnees, SupprimerLaDeuxiemeGardeLesAutresDansLeFichier)
{
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    document({"t:s", "x:m", "y:m", "v:m/s"});
    coordonnee(1, "t", "x");
    coordonnee(2, "t", "y");
    coordonnee(3, "t", "v", 2);
    graphe().coordonnee[3].couleur = 0xFF123456;
    TFcoordonneesPhys &d = ouvre();
    onglet(d, 1);
    d.DeleteBtnClick();
    EXPECT_EQ(d.CourbeCourante, 1);
    d.apply();
    EXPECT_EQ(graphe().coordonnee[2].nomY, QStringLiteral("v"));
    EXPECT_EQ(graphe().coordonnee[2].iMondeC, 2);
    EXPECT_EQ(graphe().coordonnee[2].couleur, 0xFF123456u);
    EXPECT_TRUE(graphe().coordonnee[3].nomY.isEmpty());

    const QString chemin = dossier.filePath(QStringLiteral("coord.mw3"));
    {
        TFichierMesuriel f;
        ASSERT_TRUE(f.EcritWin(chemin));
    }
    ResetDocument();
    NomFichierDonnees = chemin;
    TFichierMesuriel f;
    ASSERT_TRUE(f.LitWin());
    EXPECT_EQ(graphe().coordonnee[1].nomY, QStringLiteral("x"));
    EXPECT_EQ(graphe().coordonnee[2].nomY, QStringLiteral("v"));
    EXPECT_EQ(graphe().coordonnee[2].nomX, QStringLiteral("t"));
}

// A trajectory with "Vitesse" writes the velocities and their norm; with them existing,
// "Accélération" writes the accelerations of those velocities. The trace gains markers on a
// short page, lines on a long one.
TEST_F(DialogueCoordonnees, VitesseEtAccelerationEcriventLeMemo)
{
    struct Tcas { int n; Ttrace attendu; };
    for (const Tcas c : {Tcas{200, trPoint}, Tcas{300, trLigne}}) {
        SCOPED_TRACE(c.n);
        fenetre->FermeDocument();
        FValeurs->Memo->clear();
        document({"t:s", "xA:m", "yA:m"}, c.n);
        FValeurs->CompileExpressions();
        coordonnee(1, "xA", "yA");
        graphe().coordonnee[1].Trace = {};
        TFcoordonneesPhys &d = ouvre();
        ASSERT_TRUE(d.VitesseCB->isEnabled());
        EXPECT_TRUE(d.LabelVitesse->isHidden());
        d.VitesseCB->setChecked(true);
        d.apply();
        EXPECT_EQ(dernieresLignes(3), (QStringList{"vxA=Diff(xA,t)", "vyA=Diff(yA,t)", "vA=sqrt(vxA^2+vyA^2)"}));
        EXPECT_NE(IndexNom(QStringLiteral("vA")), grandeurInconnue);
        EXPECT_TRUE(graphe().coordonnee[1].Trace.contient(trVitesse));
        EXPECT_TRUE(graphe().coordonnee[1].Trace.contient(c.attendu));

        TFcoordonneesPhys &e = ouvre();
        e.AccelerationCB->setChecked(true);
        e.apply();
        EXPECT_EQ(dernieresLignes(6), (QStringList{"vxA=Diff(xA,t)", "vyA=Diff(yA,t)", "vA=sqrt(vxA^2+vyA^2)",
                                                   "axA=Diff(vxA,t)", "ayA=Diff(vyA,t)", "aA=sqrt(axA^2+ayA^2)"}));
        EXPECT_NE(IndexNom(QStringLiteral("aA")), grandeurInconnue);
    }
}

// A quantity already named as a velocity, though not designated, is used rather than written
// again; the time quantity cannot carry vectors.
TEST_F(DialogueCoordonnees, UneVitesseDuMemeNomEstReprise)
{
    FValeurs->Memo->clear();
    document({"t:s", "xA:m", "yA:m", "vxA:m/s"});
    FValeurs->CompileExpressions();
    coordonnee(1, "xA", "yA");
    TFcoordonneesPhys &d = ouvre();
    d.VitesseCB->setChecked(true);
    d.apply();
    const QString memo = FValeurs->Memo->toPlainText();
    EXPECT_FALSE(memo.contains(QStringLiteral("vxA=")));
    EXPECT_TRUE(memo.contains(QStringLiteral("vyA=Diff(yA,t)")));

    coordonnee(1, "t", "yA");
    TFcoordonneesPhys &e = ouvre();
    EXPECT_FALSE(e.VitesseCB->isEnabled());
}

// A plain y(t) graph is not a wrong trajectory: the vector boxes are grey, and "Coordonnées
// incorrectes" is said only of coordinates that cannot carry vectors (a constant).
TEST_F(DialogueCoordonnees, CoordonneesIncorrectesSeulementPourUneTrajectoire)
{
    document({"t:s", "xA:m", "yA:m"});
    AjouteExperimentale(QStringLiteral("k"), Constante);
    indexe();
    struct Tcas { const char *x, *y; bool vecteurs, avertit; };
    for (const Tcas c : {Tcas{"t", "yA", false, false}, Tcas{"xA", "yA", true, false}, Tcas{"k", "yA", false, true}}) {
        SCOPED_TRACE(c.x);
        coordonnee(1, c.x, c.y);
        TFcoordonneesPhys &d = ouvre(graphe(), !c.vecteurs && c.avertit); // the constants' list
        ASSERT_EQ(d.Transfert->nomX[1], QString::fromUtf8(c.x));
        EXPECT_EQ(d.VitesseCB->isEnabled(), c.vecteurs);
        EXPECT_EQ(d.AccelerationCB->isEnabled(), c.vecteurs);
        EXPECT_EQ(!d.LabelVitesse->isHidden(), c.avertit);
        EXPECT_EQ(d.LabelVitesse->text(), QStringLiteral("Coordonnées incorrectes"));
    }
    coordonnee(1, "t", "yA");
    TFcoordonneesPhys &d = ouvre();
    d.show();
    capture(&d, QStringLiteral("coordphys_yt"));
    d.hide();
}

// Line kinds: a spline over more than 1024 points shows as segments and cannot be chosen;
// "Modèle" only when models are permitted; "Incertitude" as marker draws the ellipses.
TEST_F(DialogueCoordonnees, TypesDeLigneEtMarqueurIncertitude)
{
    document({"t:s", "x:m"}, 1100);
    coordonnee(1, "t", "x");
    graphe().coordonnee[1].Trace = {trLigne};
    graphe().coordonnee[1].Ligne = LiSpline;
    {
        TFcoordonneesPhys &d = ouvre();
        EXPECT_EQ(d.LigneRG->currentIndex(), int(LiDroite));
        EXPECT_FALSE(entreePermise(d.LigneRG, LiSpline));
        EXPECT_FALSE(entreePermise(d.LigneRG, LiModele));
        EXPECT_FALSE(d.LigneRG->isHidden());
    }
    TFcoordonneesPhys &d = ouvre(graphe(), false, true);
    EXPECT_TRUE(entreePermise(d.LigneRG, LiModele));
    d.LigneRG->setCurrentIndex(LiModele);
    EXPECT_TRUE(d.PointCB->isChecked());
    EXPECT_FALSE(d.PointCB->isEnabled());
    ReglagesAjustement.TraceEllipse = false;
    d.PointCombo->setCurrentIndex(mIncert);
    EXPECT_TRUE(ReglagesAjustement.TraceEllipse);
    EXPECT_EQ(d.Transfert->Motif[1], mIncert);
    EXPECT_EQ(ReglagesGraphe.MotifCoord[1], mIncert);
}

// The lists: constants after the separator with their prefix, which never reaches the
// names; the separator is never kept selected.
TEST_F(DialogueCoordonnees, LesListesEtLeSeparateur)
{
    document({"t:s", "x:m"});
    AjouteExperimentale(QStringLiteral("k"), Constante);
    indexe();
    coordonnee(1, "t", "x");
    TFcoordonneesPhys &d = ouvre();
    ASSERT_EQ(d.ListeX->count(), 4);
    EXPECT_EQ(d.ListeX->itemText(2), SeparateurListe);
    EXPECT_EQ(d.ListeX->itemText(3), QStringLiteral("Cte:k"));
    d.ListeX->setCurrentIndex(2);
    EXPECT_EQ(d.ListeX->currentIndex(), 1);
    EXPECT_EQ(d.Transfert->nomX[1], QStringLiteral("x"));
    d.ListeY->setCurrentIndex(2);
    EXPECT_EQ(d.ListeY->currentIndex(), 1);
    d.ListeY->setCurrentIndex(3);
    EXPECT_EQ(d.Transfert->nomY[1], QStringLiteral("k"));
    EXPECT_EQ(d.VariableLB->tabText(0), QStringLiteral("k=f(x)"));
}

// A parameters graph whose list holds one constant and the separator opens and confirms
// without error, with no prefix nor separator in its names.
TEST_F(DialogueCoordonnees, UneListeDeConstantesDeDeuxEntrees)
{
    AjouteExperimentale(QStringLiteral("a"), Constante);
    indexe();
    TgrapheMes parametres(nullptr);
    TFcoordonneesPhys *d = nullptr;
    EXPECT_NO_THROW(d = &ouvre(parametres, true));
    ASSERT_EQ(d->ListeVar.size(), 2);
    EXPECT_NO_THROW(d->apply());
    for (int i = 1; i <= 6; ++i)
        for (const QString &nom : {parametres.coordonnee[i].nomX, parametres.coordonnee[i].nomY}) {
            EXPECT_FALSE(nom.contains(QStringLiteral("Cte:")));
            EXPECT_NE(nom, SeparateurListe);
        }
    EXPECT_EQ(parametres.coordonnee[1].nomY, QStringLiteral("a"));
}

// Cancel leaves the graph as it was, but the coordinate's style table keeps the choice; with
// pages told apart by their pen, the style goes to the page's table; "<" turns from the
// first page to the last.
TEST_F(DialogueCoordonnees, AbandonEtTablesDesPages)
{
    document({"t:s", "x:m"}, 10, 3);
    coordonnee(1, "t", "x");
    graphe().superposePage = false;
    {
        TFcoordonneesPhys &d = ouvre();
        d.MondeCB->setCurrentIndex(1);
        d.LigneCombo->setCurrentIndex(int(TStrokeDash::Dash));
        d.reject();
        EXPECT_EQ(graphe().coordonnee[1].iMondeC, 1);
        EXPECT_EQ(graphe().coordonnee[1].styleT, TStrokeDash::Solid);
        EXPECT_EQ(ReglagesGraphe.StyleCoord[1], TStrokeDash::Dash);
    }
    graphe().superposePage = true;
    pageCourante = 1;
    TFcoordonneesPhys &d = ouvre();
    EXPECT_FALSE(d.pagesGB->isHidden());
    EXPECT_FALSE(d.ReperePageGB->isHidden());
    d.TraitRB->setChecked(true);
    EXPECT_EQ(d.pageActive, 1);
    d.PagePrecBtnClick();
    EXPECT_EQ(d.pageActive, 3);
    EXPECT_EQ(d.CommentaireLabel->text(), QStringLiteral("3/3"));
    d.LigneCombo->setCurrentIndex(int(TStrokeDash::Dot));
    EXPECT_EQ(ReglagesGraphe.StylePages[3], TStrokeDash::Dot);
    d.PageSuivBtnClick();
    EXPECT_EQ(d.pageActive, 1);
    d.apply();
    EXPECT_EQ(ReglagesGraphe.ReperePage, SPstyle);
}

// "Sans modélisation" ends the modelling of the graph edited only.
TEST_F(DialogueCoordonnees, ChaqueGrapheGardeSonDrapeauDeModelisation)
{
    document({"t:s", "x:m"});
    graphe().modeleEnCours = true;
    TgrapheMes parametres(nullptr);
    parametres.modeleEnCours = true;
    TFcoordonneesPhys &d = ouvre(parametres, true, true);
    EXPECT_FALSE(d.FinModeleBtn->isHidden());
    EXPECT_FALSE(d.LigneCB->isEnabled());
    d.FinModeleBtnClick();
    EXPECT_FALSE(parametres.modeleEnCours);
    EXPECT_TRUE(graphe().modeleEnCours);
    EXPECT_TRUE(ServiceVues().ModeleEnCours());
    EXPECT_TRUE(d.LigneCB->isEnabled());
}

// "Coord." of the Graphe tab shows the dialog for real; OK writes the graph.
TEST_F(DialogueCoordonnees, LeBoutonCoordDeLOngletGrapheMontreLeDialogue)
{
    demarre();
    fenetre->FermeDocument();
    document({"t:s", "x:m", "y:m"});
    coordonnee(1, "t", "x");
    fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
    peint();
    ASSERT_TRUE(graphe().grapheOK);
    QString titre;
    repond([&titre](QDialog &w) {
        titre = w.windowTitle();
        auto &d = static_cast<TFcoordonneesPhys &>(w);
        d.AddBtnClick();
        // The page selection answered the same way, from inside the dialog.
        repond([](QDialog &p) { p.reject(); });
        d.PagesBtnClick();
        d.OKBtn->click();
    });
    graphe().modif = {};
    QTest::mouseClick(fenetre->CoordonneesBtn, Qt::LeftButton);
    EXPECT_EQ(titre, QStringLiteral("Coordonnées du graphe"));
    EXPECT_EQ(graphe().coordonnee[2].nomY, QStringLiteral("y"));
    EXPECT_TRUE(graphe().modif.contient(gmXY));
}

// "Aide" : l'aide à la rubrique des graphes, le dialogue gardé tel que l'utilisateur l'a
// réglé, appliqué ensuite par OK.
TEST_F(DialogueCoordonnees, LAideGardeLeDialogueEtSesChoix)
{
    demarre();
    fenetre->FermeDocument();
    document({"t:s", "x:m", "y:m"});
    coordonnee(1, "t", "x");
    fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
    peint();
    ASSERT_TRUE(graphe().grapheOK);
    QString choisi;
    const TclicAide aide = ClicAide<TFcoordonneesPhys>(
        [this] { QTest::mouseClick(fenetre->CoordonneesBtn, Qt::LeftButton); }, QStringLiteral("HelpBtn"),
        [](TFcoordonneesPhys &d) { d.ListeY->setCurrentIndex(d.ListeY->findText(QStringLiteral("y"))); },
        [&choisi](TFcoordonneesPhys &d) {
            choisi = d.ListeY->currentText();
            d.OKBtn->click();
        });
    EXPECT_TRUE(aide.ouvert);
    EXPECT_TRUE(aide.resteOuvert);
    EXPECT_EQ(choisi, QStringLiteral("y"));
    EXPECT_EQ(aide.urls, QStringList{AdresseAide(QStringLiteral("graphes"))});
    EXPECT_EQ(graphe().coordonnee[1].nomY, QStringLiteral("y"));
}

TEST_F(DialogueCoordonnees, LaSelectionDesPagesPorteSonTitre)
{
    document({"t:s", "x:m"}, 10, 2);
    TFcoordonneesPhys &d = ouvre();
    QString titre;
    repond([&titre](QDialog &p) {
        titre = p.windowTitle();
        p.reject();
    });
    d.PagesBtnClick();
    EXPECT_EQ(titre, constmes::ChoixPagesAffichees);
}

// The dB floor spin is in decibels, the world keeps the floor as a data value: each figure
// typed comes back on the next opening, an untouched default stays exact, and every point
// above the floor is drawn on a dB axis.
TEST_F(DialogueCoordonnees, LePlancherDecibelAllerRetour)
{
    document({"t:s", "u:V"}); // u = 2i + 1: 1 to 19 V
    coordonnee(1, "t", "u");
    graphe().monde[1].Graduation = gdB;
    const struct { int tape; double plancher; } cas[] = {{-60, 1e-3}, {0, 1}, {-120, 1e-6}};
    for (const auto &c : cas) {
        TFcoordonneesPhys &d = ouvre();
        ASSERT_FALSE(d.MinidBEdit->isHidden());
        d.MinidBEdit->setValue(c.tape);
        d.apply();
        EXPECT_DOUBLE_EQ(graphe().monde[1].MinidB, c.plancher) << c.tape;
        TFcoordonneesPhys &e = ouvre();
        EXPECT_EQ(e.MinidBEdit->value(), c.tape);
        if (c.tape == -60) {
            e.show();
            capture(&e, QStringLiteral("coordonnees_plancher_dB"));
            e.reject();
        }
        peint();
        const Tmonde &w = graphe().monde[1];
        EXPECT_EQ(w.Graduation, gdB) << c.tape;
        EXPECT_NEAR(w.mini, 0, 1e-9) << c.tape; // 1 V, the smallest
        EXPECT_NEAR(w.maxi, 20 * std::log10(19), 1e-9) << c.tape;
    }
    // The default untouched stays exact; a floor that is no positive value becomes the default.
    for (const double plancher : {1e-6, 0.0, -60.0}) {
        graphe().monde[1].MinidB = plancher;
        TFcoordonneesPhys &d = ouvre();
        EXPECT_EQ(d.MinidBEdit->value(), -120) << plancher;
        d.apply();
        EXPECT_EQ(graphe().monde[1].MinidB, 1e-6) << plancher;
        peint();
        EXPECT_NEAR(graphe().monde[1].mini, 0, 1e-9) << plancher;
    }
}

// Images of the dialog on each of its coordinates, and in polar mode with the pages shown.
TEST_F(DialogueCoordonnees, Images)
{
    document({"t:s", "x:m", "y:m", "vitesse:m/s"}, 10, 2);
    coordonnee(1, "t", "x");
    coordonnee(2, "t", "y");
    coordonnee(3, "t", "vitesse", 2);
    graphe().superposePage = true;
    TFcoordonneesPhys &d = ouvre();
    d.show();
    for (int k = 0; k < 3; ++k) {
        onglet(d, k);
        const QImage image = capture(&d, QStringLiteral("coordonnees_%1").arg(k + 1));
        EXPECT_EQ(image.size(), QSize(570, 550));
    }
    d.PolaireCB->setChecked(true);
    capture(&d, QStringLiteral("coordonnees_polaire"));
    d.reject();
}

namespace {
// The page comment shown whole in the pages group: a long one wraps onto as many lines as it
// needs, none cut at the dialog's edge.
TEST_F(DialogueCoordonnees, LeCommentaireDeLaPageEstEntier)
{
    document({"t:s", "x:m"}, 10, 2);
    coordonnee(1, "t", "x");
    pages[1]->CommentaireP =
        QStringLiteral("Charge du condensateur C = 100 µF à travers R = 10 kΩ, générateur de 5 V, mesure de uC");
    graphe().superposePage = true;
    pageCourante = 1;
    TFcoordonneesPhys &d = ouvre();
    d.show();
    QApplication::processEvents();
    QWidget *commentaire = d.findChild<QWidget *>(QStringLiteral("CommentaireLabel"));
    ASSERT_NE(commentaire, nullptr);
    const auto *etiquette = qobject_cast<QLabel *>(commentaire);
    ASSERT_NE(etiquette, nullptr);
    EXPECT_EQ(etiquette->text(), pages[1]->CommentaireP);
    EXPECT_TRUE(etiquette->wordWrap());
    // Several lines, all of them inside the label and the label inside its group.
    const QFontMetrics mesure(etiquette->font());
    const QRect place = mesure.boundingRect(QRect(0, 0, etiquette->width(), 10000), Qt::TextWordWrap,
                                            etiquette->text());
    EXPECT_GT(place.height(), mesure.height());
    EXPECT_LE(place.height(), etiquette->height());
    EXPECT_TRUE(d.pagesGB->rect().contains(QRect(etiquette->mapTo(d.pagesGB, QPoint()), etiquette->size())));
    EXPECT_EQ(d.width(), 570);
    EXPECT_GT(d.height(), 550); // grown by the lines beyond the first
    capture(&d, QStringLiteral("coordonnees_commentaire"));
    d.reject();
}
} // namespace

// Every ordinate placement the dialog offers, for W in mJ beside m in g: its title stands by
// the axis that reads its values, the left one, the right one, or its band of separated
// curves; drawn on no axis of its own ("sans"), it names no axis, and the left axis keeps m's
// title alone.
TEST_F(DialogueCoordonnees, ChaqueTitreDOrdonneeNommeLAxeQuiLeGradue)
{
    document({"t:s", "m:g", "W:mJ"});
    enum Tplace { gauche, droite, sans, bande };
    struct Tcas
    {
        const char *nom;
        int placeM, placeW; // MondeCB's index for each coordinate
        bool separees;
        Tplace attenduM, attenduW;
    };
    const Tcas cas[] = {
        {"W on the left", 0, 0, false, gauche, gauche},
        {"W on the right", 0, 1, false, gauche, droite},
        {"W without an axis", 0, 2, false, gauche, sans},
        {"m on the right, W without an axis", 1, 2, false, droite, sans},
        {"both without an axis", 2, 2, false, sans, sans},
        {"separated curves", 0, 0, true, bande, bande},
    };
    for (const Tcas &c : cas) {
        SCOPED_TRACE(c.nom);
        coordonnee(1, "t", "m");
        coordonnee(2, "t", "W");
        TFcoordonneesPhys &d = ouvre();
        d.AnalyseurCB->setChecked(c.separees);
        d.SuperPagesCB->setChecked(false);
        if (!c.separees) {
            onglet(d, 0);
            d.MondeCB->setCurrentIndex(c.placeM);
            onglet(d, 1);
            d.MondeCB->setCurrentIndex(c.placeW);
        }
        d.apply();
        peint();
        const TgrapheMes &g = graphe();
        for (const auto &[nom, attendu] : {std::pair{QStringLiteral("m"), c.attenduM}, {QStringLiteral("W"), c.attenduW}}) {
            std::vector<const TtitreY *> titres;
            for (const TtitreY &t : g.TitreY)
                if (t.tag >= 0 && t.tag < int(g.courbes.size()) && g.courbes[std::size_t(t.tag)]->varY->nom == nom)
                    titres.push_back(&t);
            if (attendu == sans) {
                EXPECT_TRUE(titres.empty()) << nom.toStdString() << " named by " << titres.front()->texte.toStdString();
                continue;
            }
            ASSERT_EQ(titres.size(), 1u) << nom.toStdString();
            const TtitreY &t = *titres.front();
            const int monde = g.courbes[std::size_t(t.tag)]->iMondeC;
            EXPECT_EQ(t.monde, monde) << nom.toStdString();
            if (attendu == droite)
                EXPECT_GT(t.Position.x(), g.LimiteCourbe.right()) << nom.toStdString();
            else
                EXPECT_LT(t.Position.x(), g.LimiteCourbe.left()) << nom.toStdString();
            if (attendu == bande) {
                EXPECT_LE(t.Position.y(), g.monde[monde].courbeBottom + 0.5) << nom.toStdString();
                EXPECT_GE(t.Position.y() - t.Width, g.monde[monde].courbeTop - 0.5) << nom.toStdString();
            }
        }
        if (std::string_view(c.nom) == "W without an axis")
            capture(fenetre->PaintBox1, QStringLiteral("coordonnees_titre_sans_axe"));
    }
}
