/*
 * Edits the shared graph settings ReglagesGraphe. Two spin boxes choose a page (1 to 13) and a
 * curve (1 to 6); the combos show that entry, and each change is stored at once. A curve change
 * also goes at once to the matching coordinate of the current Graphe. OK stores the grid, cursor,
 * width and page-mark settings and copies all six curves to the graph. Cancel only closes, so
 * changes already stored stay.
 */
#include "app/optionCouleur.h"

#include "graph/graphker.h"
#include "graph/graphkerDefs.h"
#include "numerics/protege.h"
#include "platform/aide.h"

#include <QShowEvent>

#include <algorithm>
#include <cmath>

namespace {

// The style lists offer the first four pen styles, the marker lists the first six markers:
// an entry holding another shows no item.
constexpr int nbreStyles = 4;
constexpr int nbreMotifs = 6;
// Pen styles of the data cursor, Solid .. DashDotDot.
constexpr int dernierStyleReticule = int(TStrokeDash::DashDotDot);

// -1 leaves the combo showing no item.
int indexStyle(TStrokeDash s) { return int(s) < nbreStyles ? int(s) : -1; }
int indexMotif(Tmotif m) { return int(m) < nbreMotifs ? int(m) : -1; }

} // namespace

TOptionCouleurDlg::TOptionCouleurDlg(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    connect(OKBtn, &QPushButton::clicked, this, Commande([this] { OKBtnClick(); }));
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, Commande([] { OuvreAide(RubriqueGraphes); }));
    connect(ResetBtn, &QPushButton::clicked, this, Commande([this] { ResetBtnClick(); }));
    connect(PageSE, &QSpinBox::valueChanged, this, Commande([this](int) { PageSEChange(); }));
    connect(CourbeSE, &QSpinBox::valueChanged, this, Commande([this](int) { CourbeSEClick(); }));
    connect(CouleurComboPage, &TboutonCouleur::couleurChoisie, this,
            Commande([this](TAlphaColor c) { CouleurComboPageColorSelected(c); }));
    connect(LigneCombo, &QComboBox::activated, this, Commande([this](int i) { LigneComboChange(i); }));
    connect(PointCombo, &QComboBox::activated, this, Commande([this](int i) { PointComboChange(i); }));
    connect(CouleurComboCourbe, &TboutonCouleur::couleurChoisie, this,
            Commande([this](TAlphaColor c) { CouleurComboCourbeColorSelected(c); }));
    connect(LigneComboBis, &QComboBox::activated, this, Commande([this](int i) { LigneComboBisClick(i); }));
    connect(PointComboBis, &QComboBox::activated, this, Commande([this](int i) { PointComboBisClick(i); }));
    // The tags are ±1 to ±4; tag 0 has no button.
    for (int tag : {1, 2, 3, 4, -1, -2, -3, -4})
        connect(choixModele(tag), &TboutonCouleur::couleurChoisie, this,
                Commande([this, tag](TAlphaColor c) { ColorModeleChange(tag, c); }));
}

void TOptionCouleurDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        Protege([this] { FormActivate(); });
}

TboutonCouleur *TOptionCouleurDlg::choixModele(int tag) const
{
    // Indexed by tag + 4: tag -4 gives ColorComboSup4 at index 0, tag 1 gives ColorComboMod1 at
    // index 5. The null slot at index 4 stands for tag 0, which no caller here passes.
    static constexpr TboutonCouleur *TOptionCouleurDlg::*modeles[] = {
        &TOptionCouleurDlg::ColorComboSup4, &TOptionCouleurDlg::ColorComboSup3, &TOptionCouleurDlg::ColorComboSup2,
        &TOptionCouleurDlg::ColorComboSup1, nullptr,                            &TOptionCouleurDlg::ColorComboMod1,
        &TOptionCouleurDlg::ColorComboMod2, &TOptionCouleurDlg::ColorComboMod3, &TOptionCouleurDlg::ColorComboMod4};
    return this->*modeles[tag + 4];
}

// The spin value is mapped to a settings index through IndexPage.
int TOptionCouleurDlg::entreePage() const { return IndexPage(PageSE->value()); }

// The clamp keeps the curve in 1 to 6 even before FormActivate sets the range.
int TOptionCouleurDlg::courbe() const { return std::clamp(CourbeSE->value(), 1, 6); }

void TOptionCouleurDlg::FormActivate()
{
    const TreglagesGraphe &G = ReglagesGraphe;
    // The ranges are set before the entries are read, at each showing.
    PageSE->setRange(1, 13);
    CourbeSE->setRange(1, 6);
    ReticuleColor->setCouleur(G.CouleurReticule);
    FondReticuleColor->setCouleur(G.CouleurFondReticule);
    // Both background pickers start from the same stored colour.
    FondColor->setCouleur(G.CouleurFondReticule);
    // A stored style outside Solid to DashDotDot is shown clamped to the nearest end.
    ReticuleCB->setCurrentIndex(std::clamp(G.StyleReticule, 0, dernierStyleReticule));
    WidthEcranSE->setValue(int(std::lround(G.WidthEcran)));
    GrilleColor->setCouleur(G.CouleurGrille);
    // Cleared at each showing; curve edits set it again.
    Modification = false;
    (G.ReperePage == SPstyle ? TraitRB : G.ReperePage == SPmotif ? MotifRB : CouleurRB)->setChecked(true);
    for (int tag : {1, 2, 3, 4, -1, -2, -3, -4})
        choixModele(tag)->setCouleur(G.CouleurModele[tag]);
    // Fills the page and curve combos for the current spin values.
    PageSEChange();
    CourbeSEClick();
}

void TOptionCouleurDlg::PageSEChange()
{
    const int p = entreePage();
    const TreglagesGraphe &G = ReglagesGraphe;
    CouleurComboPage->setCouleur(G.CouleurPages[p]);
    LigneCombo->setCurrentIndex(indexStyle(G.StylePages[p]));
    PointCombo->setCurrentIndex(indexMotif(G.MotifPages[p]));
}

void TOptionCouleurDlg::CourbeSEClick()
{
    const int n = courbe();
    const TreglagesGraphe &G = ReglagesGraphe;
    CouleurComboCourbe->setCouleur(G.CouleurCoord[n]);
    LigneComboBis->setCurrentIndex(indexStyle(G.StyleCoord[n]));
    PointComboBis->setCurrentIndex(indexMotif(G.MotifCoord[n]));
}

// --- the Pages tab: stored at once

void TOptionCouleurDlg::CouleurComboPageColorSelected(TAlphaColor couleur)
{
    ReglagesGraphe.CouleurPages[entreePage()] = couleur;
}

void TOptionCouleurDlg::LigneComboChange(int index)
{
    // Any index outside the offered styles, including -1, is ignored.
    if (index >= 0 && index < nbreStyles)
        ReglagesGraphe.StylePages[entreePage()] = TStrokeDash(index);
}

void TOptionCouleurDlg::PointComboChange(int index)
{
    if (index >= 0 && index < nbreMotifs)
        ReglagesGraphe.MotifPages[entreePage()] = Tmotif(index);
}

void TOptionCouleurDlg::ResetBtnClick()
{
    TreglagesGraphe &G = ReglagesGraphe;
    // The 13 page entries cycle through the 6 curve settings: index i takes curve i % 6 + 1, so
    // index 7 takes curve 2 and index 12 takes curve 1.
    for (int i = 0; i <= 12; ++i) {
        const int n = i % 6 + 1;
        G.CouleurPages[i] = G.CouleurCoord[n];
        G.StylePages[i] = G.StyleCoord[n];
        G.MotifPages[i] = G.MotifCoord[n];
    }
    // Refreshes the combos of the page being shown.
    PageSEChange();
}

// --- the Courbes tab: the defaults at once, and the graph's ordinate

void TOptionCouleurDlg::courbeVersGraphe(int n) const
{
    // Without a graph, only the stored defaults change.
    if (Graphe == nullptr)
        return;
    const TreglagesGraphe &G = ReglagesGraphe;
    TCoordonnee &c = Graphe->coordonnee[n];
    c.couleur = G.CouleurCoord[n];
    c.styleT = G.StyleCoord[n];
    c.Motif = G.MotifCoord[n];
}

void TOptionCouleurDlg::courbeEditee()
{
    // Marks that a curve was edited, then pushes that curve to the graph.
    Modification = true;
    courbeVersGraphe(courbe());
}

void TOptionCouleurDlg::CouleurComboCourbeColorSelected(TAlphaColor couleur)
{
    ReglagesGraphe.CouleurCoord[courbe()] = couleur;
    courbeEditee();
}

void TOptionCouleurDlg::LigneComboBisClick(int index)
{
    if (index < 0 || index >= nbreStyles)
        return;
    ReglagesGraphe.StyleCoord[courbe()] = TStrokeDash(index);
    courbeEditee();
}

void TOptionCouleurDlg::PointComboBisClick(int index)
{
    if (index < 0 || index >= nbreMotifs)
        return;
    ReglagesGraphe.MotifCoord[courbe()] = Tmotif(index);
    courbeEditee();
}

void TOptionCouleurDlg::ColorModeleChange(int tag, TAlphaColor couleur)
{
    ReglagesGraphe.CouleurModele[tag] = couleur;
}

// --- OK

void TOptionCouleurDlg::OKBtnClick()
{
    TreglagesGraphe &G = ReglagesGraphe;
    G.CouleurGrille = GrilleColor->couleur();
    G.CouleurReticule = ReticuleColor->couleur();
    // Both pickers edit the one label background: the "Etiquette" one is kept.
    G.CouleurFondReticule = FondColor->couleur();
    // With no selection (-1), the stored cursor style is kept.
    if (ReticuleCB->currentIndex() >= 0)
        G.StyleReticule = ReticuleCB->currentIndex();
    G.WidthEcran = float(WidthEcranSE->value());
    // The mark style follows the radio buttons: Trait gives SPstyle, Motif gives SPmotif, any
    // other choice SPcouleur.
    G.ReperePage = TraitRB->isChecked() ? SPstyle : MotifRB->isChecked() ? SPmotif : SPcouleur;
    // All six curves are copied, not only the ones edited.
    for (int n = 1; n <= 6; ++n)
        courbeVersGraphe(n);
    accept();
}
