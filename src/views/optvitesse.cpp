/*
 * Edits the vector options kept in ReglagesGraphe and records which variables are the velocity and
 * acceleration of the positions grandeurX and grandeurY. Every show reloads the controls through
 * init, so the caller sets grandeurX and grandeurY before showing the dialog, and OK runs apply
 * and then accept. A designation lives on the quantities themselves, as GenreMecanique plus
 * nomVarPosition. designe keeps a single quantity per genre and position by turning any previous
 * holder back into gm_position. The colour buttons write ReglagesGraphe as soon as a colour is
 * picked, and apply writes the same colours again.
 */
#include "views/optvitesse.h"

#include "document/formules/grandeurs.h"
#include "document/modele/cycledoc.h"
#include "graph/graphkerDefs.h"
#include "numerics/constmes.h"
#include "numerics/protege.h"

#include <QPushButton>

#include <cmath>

namespace {

// The quantity of the list's selection; grandeurInconnue when none.
CodeGrandeur selection(const QListWidget *liste)
{
    const QListWidgetItem *item = liste->currentItem();
    // A list with no selected item gives grandeurInconnue, and designe then leaves the existing
    // designation as it is.
    return item != nullptr && item->isSelected() ? IndexNomGrandeur(item->text()) : grandeurInconnue;
}

// The list offers noms and selects the quantity of code when it is one of them.
void remplit(QListWidget *liste, const QStringList &noms, CodeGrandeur code)
{
    liste->clear();
    liste->addItems(noms);
    // A negative code, or grandeurInconnue as returned by designee when nothing matches, leaves
    // the list with no current row.
    if (code < 0 || code >= grandeurInconnue)
        return;
    const int i = int(noms.indexOf(grandeurs[code]->nom));
    if (i >= 0)
        liste->setCurrentRow(i);
}

// Only the designated quantity, not a derivative the lookup would designate on the way.
CodeGrandeur designee(TgenreMecanique genre, const QString &position)
{
    // The first quantity in code order with the matching genre and position is returned.
    for (CodeGrandeur c = 0; c < NbreGrandeurs; ++c)
        if (grandeurs[c] != nullptr && grandeurs[c]->GenreMecanique == genre && grandeurs[c]->nomVarPosition == position)
            return c;
    return grandeurInconnue;
}

// Code becomes the genre of position; any other of that genre for it goes back to a position.
void designe(CodeGrandeur code, TgenreMecanique genre, const QString &position)
{
    if (code < 0 || code >= grandeurInconnue)
        return;
    // Earlier holders are demoted before code takes the role, so a position never ends up with two
    // velocity quantities or two acceleration quantities.
    for (CodeGrandeur c = 0; c < NbreGrandeurs; ++c)
        if (c != code && grandeurs[c] != nullptr && grandeurs[c]->GenreMecanique == genre &&
            grandeurs[c]->nomVarPosition == position)
            grandeurs[c]->GenreMecanique = gm_position;
    grandeurs[code]->GenreMecanique = genre;
    grandeurs[code]->nomVarPosition = position;
}

} // namespace

TOptionsVitesseDlg::TOptionsVitesseDlg(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    Boutons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abandon"));
    connect(Boutons, &QDialogButtonBox::accepted, this, Commande([this] {
        apply();
        accept();
    }));
    connect(Boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A colour picked applies at once.
    connect(CouleurVitesse, &TboutonCouleur::couleurChoisie, this,
            Commande([](TAlphaColor c) { ReglagesGraphe.CouleurVecteur[1] = c; }));
    connect(CouleurAcceleration, &TboutonCouleur::couleurChoisie, this,
            Commande([](TAlphaColor c) { ReglagesGraphe.CouleurVecteur[2] = c; }));
}

void TOptionsVitesseDlg::showEvent(QShowEvent *event)
{
    init();
    QDialog::showEvent(event);
}

void TOptionsVitesseDlg::init()
{
    const TreglagesGraphe &r = ReglagesGraphe;
    // EchelleVecteur is shown in hundredths, so 0.03 shows as 3. The spin is held to 1..9, and a
    // scale that is not finite shows 3.
    const double taille = std::nearbyint(r.EchelleVecteur * 100);
    EchelleVecteurSE->setValue(std::isfinite(taille) ? int(std::clamp(taille, 1.0, 9.0)) : 3);
    NbreSE->setValue(r.NbreVecteur);
    ProlongeCB->setChecked(r.ProlongeVecteur);
    ProjeteCB->setChecked(r.ProjeteVecteur);
    UseSelectCB->setChecked(r.UseSelectVecteur);
    // The box is the reverse of CouleurVitesseImposee: it is checked when no vector colour is
    // imposed.
    CouleurPointCB->setChecked(!r.CouleurVitesseImposee);
    CouleurVitesse->setCouleur(r.CouleurVecteur[1]);
    CouleurAcceleration->setCouleur(r.CouleurVecteur[2]);
    AbscisseLabel->setText(constmes::AbscisseEgal + grandeurX);
    OrdonneeLabel->setText(constmes::OrdonneeEgal + grandeurY);
    // Rebuilt on each show from the Variable quantities, with code 0 left out, so all four lists
    // offer the same names.
    ListeVar.clear();
    for (CodeGrandeur c = 1; c < NbreGrandeurs; ++c)
        if (grandeurs[c] != nullptr && grandeurs[c]->genreG == Variable)
            ListeVar.append(grandeurs[c]->nom);
    // Each list preselects the quantity that is designated at present.
    remplit(VitesseX, ListeVar, designee(gm_vitesse, grandeurX));
    remplit(VitesseY, ListeVar, designee(gm_vitesse, grandeurY));
    remplit(AccelerationX, ListeVar, designee(gm_acceleration, grandeurX));
    remplit(AccelerationY, ListeVar, designee(gm_acceleration, grandeurY));
}

void TOptionsVitesseDlg::apply()
{
    TreglagesGraphe &r = ReglagesGraphe;
    // Converts back from hundredths, so 3 becomes 0.03.
    r.EchelleVecteur = EchelleVecteurSE->value() / 100.0;
    r.NbreVecteur = NbreSE->value();
    r.CouleurVitesseImposee = !CouleurPointCB->isChecked();
    r.ProlongeVecteur = ProlongeCB->isChecked();
    r.ProjeteVecteur = ProjeteCB->isChecked();
    r.UseSelectVecteur = UseSelectCB->isChecked();
    r.CouleurVecteur[1] = CouleurVitesse->couleur();
    r.CouleurVecteur[2] = CouleurAcceleration->couleur();
    // The designations are applied after the options and in this order, so later calls win. For
    // example, choosing the same variable in VitesseX and VitesseY leaves it as the velocity of
    // grandeurY only, because the second call rewrites nomVarPosition. A variable chosen as both a
    // velocity and an acceleration ends up as an acceleration.
    designe(selection(VitesseX), gm_vitesse, grandeurX);
    designe(selection(VitesseY), gm_vitesse, grandeurY);
    designe(selection(AccelerationX), gm_acceleration, grandeurX);
    designe(selection(AccelerationY), gm_acceleration, grandeurY);
}
