// The default colours dialog: what is stored at once, at OK, and what "Abandon" keeps; the
// graph whose ordinates follow; its opening from the preferences.
#include "programme_fixture.h"

#include "platform/boutonCouleur.h"
#include "app/optionCouleur.h"
#include "app/options.h"
#include "graph/graphker.h"
#include "graph/graphkerDefs.h"

#include <QTimer>

namespace {

constexpr TAlphaColor rouge = 0xFFFF0000;
constexpr TAlphaColor vert = 0xFF00FF00;
constexpr TAlphaColor jaune = 0xFFFFFF00;

// The window is started for each test and ReglagesGraphe is copied before FormActivate loads the
// dialog, then restored on tear-down, because the dialog writes the global settings directly, many
// of them as soon as a picker changes.
class CouleursParDefaut : public FenetreDemarree
{
protected:
    void SetUp() override
    {
        FenetreDemarree::SetUp();
        demarre();
        avant = ReglagesGraphe;
        dlg.FormActivate();
    }
    void TearDown() override
    {
        ReglagesGraphe = avant;
        FenetreDemarree::TearDown();
    }

    TreglagesGraphe avant;
    TOptionCouleurDlg dlg;
};

TEST_F(CouleursParDefaut, ShowsTheOptions)
{
    const TreglagesGraphe &G = ReglagesGraphe;
    EXPECT_EQ(dlg.windowTitle(), u"Choix des couleurs par défaut");
    // The page spin runs from 1 to 13 and the ordinate spin up to 6.
    EXPECT_EQ(dlg.PageSE->minimum(), 1);
    EXPECT_EQ(dlg.PageSE->maximum(), 13);
    EXPECT_EQ(dlg.CourbeSE->maximum(), 6);
    EXPECT_EQ(dlg.GrilleColor->couleur(), G.CouleurGrille);
    EXPECT_EQ(dlg.FondColor->couleur(), G.CouleurFondReticule);
    EXPECT_EQ(dlg.FondReticuleColor->couleur(), G.CouleurFondReticule);
    // The Sup pickers address CouleurModele with negative indices, -2 here, and the Mod pickers
    // with positive ones.
    EXPECT_EQ(dlg.ColorComboSup2->couleur(), G.CouleurModele[-2]);
    EXPECT_EQ(dlg.ColorComboMod4->couleur(), G.CouleurModele[4]);
    ASSERT_EQ(dlg.ReticuleCB->count(), 5);
    const QStringList traits{QStringLiteral("Plein"), QStringLiteral("Tirets"), QStringLiteral("Pointillés"),
                             QStringLiteral("Mixte"), QStringLiteral("Mixte double")};
    for (int k = 0; k < 5; ++k) // French, as every list of pen styles
        EXPECT_EQ(dlg.ReticuleCB->itemText(k), traits[k]);
    EXPECT_FALSE(dlg.Modification);
    // Page 13 is drawn with entry 0, so it edits entry 0.
    dlg.PageSE->setValue(13);
    EXPECT_EQ(dlg.CouleurComboPage->couleur(), G.CouleurPages[0]);
    // The choice is stored at once, without OK.
    dlg.CouleurComboPage->choisitCouleur(rouge);
    EXPECT_EQ(G.CouleurPages[0], rouge);
    dlg.PageSE->setValue(2);
    dlg.LigneCombo->setCurrentIndex(3);
    // setCurrentIndex does not emit activated, which Qt sends only on a user choice, so the test
    // emits it to run the dialog's handler; items 3 and 5 give DashDot and mCerclePlein.
    emit dlg.LigneCombo->activated(3);
    dlg.PointCombo->setCurrentIndex(5);
    emit dlg.PointCombo->activated(5);
    EXPECT_EQ(G.StylePages[2], TStrokeDash::DashDot);
    EXPECT_EQ(G.MotifPages[2], mCerclePlein);
    // An entry whose style has no item shows none.
    ReglagesGraphe.StylePages[4] = TStrokeDash::DashDotDot;
    dlg.PageSE->setValue(4);
    // LigneCombo has no DashDotDot item, so the entry shows no current item, index -1.
    EXPECT_EQ(dlg.LigneCombo->currentIndex(), -1);
}

TEST_F(CouleursParDefaut, ResetGivesThePagesTheOrdinateDefaults)
{
    TreglagesGraphe &G = ReglagesGraphe;
    G.CouleurCoord[1] = rouge;
    G.StyleCoord[1] = TStrokeDash::Dot;
    G.MotifCoord[1] = mCarre;
    G.CouleurCoord[2] = vert;
    G.StyleCoord[2] = TStrokeDash::Dash;
    G.MotifCoord[2] = mLosange;
    dlg.PageSE->setValue(7);
    // Reset gives each page the defaults of ordinate (p mod 6)+1: pages 1 and 7 take ordinate 2,
    // pages 0, 6 and 12 take ordinate 1, and page 3 takes ordinate 4.
    dlg.ResetBtn->click();
    for (int p : {1, 7}) {
        EXPECT_EQ(G.CouleurPages[p], vert) << p;
        EXPECT_EQ(G.StylePages[p], TStrokeDash::Dash) << p;
        EXPECT_EQ(G.MotifPages[p], mLosange) << p;
    }
    for (int p : {0, 6, 12}) {
        EXPECT_EQ(G.CouleurPages[p], rouge) << p;
        EXPECT_EQ(G.StylePages[p], TStrokeDash::Dot) << p;
        EXPECT_EQ(G.MotifPages[p], mCarre) << p;
    }
    EXPECT_EQ(G.CouleurPages[3], G.CouleurCoord[4]);
    EXPECT_EQ(dlg.CouleurComboPage->couleur(), vert); // page 7 shown again
}

TEST_F(CouleursParDefaut, TheLabelBackgroundIsTheEtiquettePickers)
{
    const TAlphaColor fond = ReglagesGraphe.CouleurFondReticule;
    // The test expects only the FondColor choice to reach CouleurFondReticule at OK; the
    // FondReticuleColor choice leaves it as it was.
    dlg.FondReticuleColor->choisitCouleur(jaune);
    dlg.OKBtnClick();
    EXPECT_EQ(ReglagesGraphe.CouleurFondReticule, fond);
    dlg.FormActivate();
    dlg.FondColor->choisitCouleur(jaune);
    dlg.OKBtnClick();
    EXPECT_EQ(ReglagesGraphe.CouleurFondReticule, jaune);
}

TEST_F(CouleursParDefaut, AnOrdinateWithoutAndWithAGraph)
{
    TCoordonnee &c3 = GrapheVariab->coordonnee[3];
    // Without Graphe, the ordinate choices reach only ReglagesGraphe; the graph's third ordinate
    // keeps its own colour, even after OK.
    c3.couleur = vert;
    dlg.CourbeSE->setValue(3);
    dlg.CouleurComboCourbe->choisitCouleur(rouge);
    emit dlg.PointComboBis->activated(2);
    EXPECT_EQ(ReglagesGraphe.CouleurCoord[3], rouge);
    EXPECT_EQ(ReglagesGraphe.MotifCoord[3], mCercle);
    EXPECT_EQ(c3.couleur, vert);
    dlg.OKBtnClick();
    EXPECT_EQ(c3.couleur, vert);

    const TAlphaColor quatrieme = GrapheVariab->coordonnee[4].couleur;
    TOptionCouleurDlg avecGraphe;
    // With Graphe set, a choice on ordinate 3 is applied at once to that ordinate of the graph and
    // sets Modification. The motif mCercle stored earlier comes with it, and ordinate 4 stays
    // untouched.
    avecGraphe.Graphe = GrapheVariab;
    avecGraphe.FormActivate();
    avecGraphe.CourbeSE->setValue(3);
    EXPECT_EQ(avecGraphe.CouleurComboCourbe->couleur(), rouge);
    avecGraphe.CouleurComboCourbe->choisitCouleur(jaune);
    emit avecGraphe.LigneComboBis->activated(1);
    EXPECT_EQ(c3.couleur, jaune);
    EXPECT_EQ(c3.styleT, TStrokeDash::Dash);
    EXPECT_EQ(c3.Motif, mCercle);
    EXPECT_TRUE(avecGraphe.Modification);
    EXPECT_EQ(GrapheVariab->coordonnee[4].couleur, quatrieme);
    // OK gives every ordinate of the graph its defaults.
    ReglagesGraphe.CouleurCoord[5] = vert;
    // OK copies the defaults to every ordinate of the graph, including ordinate 5, changed after
    // the dialog opened.
    avecGraphe.OKBtnClick();
    EXPECT_EQ(GrapheVariab->coordonnee[5].couleur, vert);
}

TEST_F(CouleursParDefaut, AbandonKeepsWhatIsStoredAtOnce)
{
    const TreglagesGraphe G0 = ReglagesGraphe;
    dlg.PageSE->setValue(1);
    dlg.CouleurComboPage->choisitCouleur(rouge);
    dlg.CourbeSE->setValue(2);
    dlg.CouleurComboCourbe->choisitCouleur(vert);
    dlg.ColorComboMod1->choisitCouleur(jaune);
    dlg.ColorComboSup3->choisitCouleur(rouge);
    dlg.GrilleColor->choisitCouleur(rouge);
    dlg.ReticuleColor->choisitCouleur(vert);
    dlg.ReticuleCB->setCurrentIndex(4);
    // A width and a marking mode different from the current ones are chosen, so the comparison
    // shows whether they were stored.
    dlg.WidthEcranSE->setValue(G0.WidthEcran >= 9 ? 1 : 9);
    (G0.ReperePage == SPmotif ? dlg.TraitRB : dlg.MotifRB)->setChecked(true);
    // Cancel keeps the page, ordinate and model colours already stored, while the grid colour, the
    // crosshair colour and style, the width and ReperePage stay as they were.
    dlg.CancelBtn->click();
    const TreglagesGraphe &G = ReglagesGraphe;
    EXPECT_EQ(G.CouleurPages[1], rouge);
    EXPECT_EQ(G.CouleurCoord[2], vert);
    EXPECT_EQ(G.CouleurModele[1], jaune);
    EXPECT_EQ(G.CouleurModele[-3], rouge);
    EXPECT_EQ(G.CouleurGrille, G0.CouleurGrille);
    EXPECT_EQ(G.CouleurReticule, G0.CouleurReticule);
    EXPECT_EQ(G.StyleReticule, G0.StyleReticule);
    EXPECT_EQ(G.WidthEcran, G0.WidthEcran);
    EXPECT_EQ(G.ReperePage, G0.ReperePage);
    // The same with OK.
    dlg.OKBtnClick();
    EXPECT_EQ(G.CouleurGrille, rouge);
    EXPECT_EQ(G.CouleurReticule, vert);
    EXPECT_EQ(G.StyleReticule, int(TStrokeDash::DashDotDot));
    EXPECT_EQ(G.WidthEcran, float(dlg.WidthEcranSE->value()));
    EXPECT_EQ(G.ReperePage, G0.ReperePage == SPmotif ? SPstyle : SPmotif);
}

TEST_F(CouleursParDefaut, ThePreferencesOpenIt)
{
    ASSERT_NE(OptionsDlg, nullptr);
    ASSERT_TRUE(OptionsDlg->OptionsBtn->isEnabled());
    OptionsDlg->FormActivate();
    EXPECT_FALSE(OptionsDlg->modifGraphe);
    bool vu = false;
    // The colour dialog opened from the preferences has no graph, and Cancel there still leaves
    // modifGraphe set.
    QTimer::singleShot(0, [&vu] {
        auto *couleurs = qobject_cast<TOptionCouleurDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(couleurs, nullptr);
        vu = true;
        EXPECT_EQ(couleurs->Graphe, nullptr);
        couleurs->CancelBtn->click();
    });
    OptionsDlg->OptionsBtn->click();
    EXPECT_TRUE(vu);
    EXPECT_TRUE(OptionsDlg->modifGraphe);
}

TEST_F(CouleursParDefaut, EachTabAsAUserSeesIt)
{
    dlg.show();
    for (int i = 0; i < dlg.PageControl->count(); ++i) {
        dlg.PageControl->setCurrentIndex(i);
        EXPECT_FALSE(capture(&dlg, QStringLiteral("couleurs_%1").arg(i)).isNull());
    }
    // The colour menu is popped up so that its own capture shows it, then hidden.
    dlg.CouleurComboPage->menu()->popup(dlg.mapToGlobal(QPoint(0, 0)));
    capture(dlg.CouleurComboPage->menu(), QStringLiteral("couleurs_menu"));
    dlg.CouleurComboPage->menu()->hide();
}

} // namespace
