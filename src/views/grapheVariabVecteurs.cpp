// Velocity and acceleration vectors of the variables graph: the "Vecteurs" menu, and the
// vector quantities of a coordinate, found in the document or appended to the expressions.
#include "views/grapheVariabU.h"
#include "views/menuVecteurs.h"

#include "app/mesMain.h"
#include "app/valeurs.h"
#include "document/formules/grandeurs.h"
#include "document/modele/cycledoc.h"
#include "document/modele/pages.h"
#include "numerics/constmes.h"
#include "numerics/protege.h"
#include "platform/fiche.h"
#include "views/optvitesse.h"

#include <QActionGroup>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>

namespace {

// The names the memo defines ("name=..." lines), so that a line is never appended twice
// before the memo is compiled.
bool definiDansMemo(const QString &nom)
{
    if (FValeurs == nullptr)
        return false;
    // Each line is split at its first '='; the part before it, trimmed, is the name, so "vx =
    // Diff(x,t)" defines "vx", while a line starting with '=' defines nothing.
    const QStringList lignes = FValeurs->Memo->toPlainText().split(u'\n');
    for (const QString &l : lignes) {
        const qsizetype egal = l.indexOf(u'=');
        if (egal > 0 && l.left(egal).trimmed() == nom)
            return true;
    }
    return false;
}

void ajouteLigne(const QString &ligne)
{
    if (FValeurs != nullptr)
        FValeurs->Memo->appendPlainText(ligne);
    // Set even when there is no memo: GrandeursVecteur reads this flag to learn whether anything
    // was appended.
    CompileAfaire = true;
}

// The name of the derivative of position (prefix "v" or "a"), found or appended as
// "name=Diff(de,t)". cree: the name is new to the document (appended now or earlier in
// this same change).
QString nomDerivee(CodeGrandeur designee, const QString &prefixe, const QString &position, const QString &de,
                bool &cree)
{
    cree = false;
    // A code in 0..grandeurInconnue-1 means the document already designates this derivative, so
    // its name is used, nothing is appended and cree stays false.
    if (designee >= 0 && designee < grandeurInconnue)
        return grandeurs[designee]->nom;
    QString base = position;
    // A trailing prime is dropped: position "x'" gives "vx".
    if (base.endsWith(u'\''))
        base.chop(1);
    const QString nom = prefixe + base;
    if (IndexNomGrandeur(nom) != grandeurInconnue)
        return nom; // an undesignated quantity of that name: used as it is
    // cree is true even when the memo already holds the line, so the norm is still built for a
    // name appended earlier in this same change.
    cree = true;
    if (!definiDansMemo(nom))
        ajouteLigne(nom + QStringLiteral("=Diff(") + de + u',' + grandeurs[0]->nom + u')');
    return nom;
}

} // namespace

void TgrapheVariab::VecteursItemClick(int tag)
{
    TCoordonnee &c1 = coordonnee[1];
    // Both flags are cleared on coordinates 1 and 2 first, so the chosen tag replaces the previous
    // choice rather than adding to it.
    for (int k = 1; k <= 2; ++k) {
        coordonnee[k].Trace.exclut(trVitesse);
        coordonnee[k].Trace.exclut(trAcceleration);
    }
    if (tag == 2 || tag == 3)
        c1.Trace.inclut(trAcceleration);
    if (tag == 1 || tag == 3)
        c1.Trace.inclut(trVitesse);
    // Every other ordinate, up to the sixth, takes coordinate 1's whole Trace set.
    for (int k = 2; k <= std::min(NbreOrdonnee, 6); ++k)
        coordonnee[k].Trace = c1.Trace;
    if (c1.Trace.contient(trVitesse) || c1.Trace.contient(trAcceleration)) {
        bool ajout = false;
        for (int k = 1; k <= std::min(NbreOrdonnee, 6); ++k)
            ajout = GrandeursVecteur(k) || ajout;
        // The memo is compiled only when lines were appended.
        if (ajout && FValeurs != nullptr)
            FValeurs->MajBtnClick();
    }
    modif.inclut(gmXY);
    Repaint();
}

bool TgrapheVariab::GrandeursVecteur(int k)
{
    TCoordonnee &c = coordonnee[k];
    if (NbreGrandeurs == 0)
        return false;
    CodeGrandeur X = IndexNomGrandeur(c.nomX);
    // Two ordinates against time: the trajectory of the second against the first.
    if (X == 0 && NbreOrdonnee == 2 && k == 1) {
        c.nomX = c.nomY;
        c.nomY = coordonnee[2].nomY;
        coordonnee[2].nomX.clear();
        coordonnee[2].nomY.clear();
        coordonnee[2].codeX = coordonnee[2].codeY = grandeurInconnue;
        NbreOrdonnee = 1;
        OptionGraphe.inclut(OgOrthonorme);
        X = IndexNomGrandeur(c.nomX);
    }
    const CodeGrandeur Y = IndexNomGrandeur(c.nomY);
    // No vectors against time (code 0) or for an unknown quantity: both flags go from this
    // coordinate and false is returned.
    if (X == grandeurInconnue || X == 0 || Y == grandeurInconnue) {
        c.Trace.exclut(trVitesse);
        c.Trace.exclut(trAcceleration);
        return false;
    }
    const QString nomX = grandeurs[X]->nom, nomY = grandeurs[Y]->nom;
    const bool avant = CompileAfaire;
    CompileAfaire = false;
    bool creeX, creeY;
    const QString vX = nomDerivee(GrandeurVitesse(nomX), QStringLiteral("v"), nomX, nomX, creeX);
    const QString vY = nomDerivee(GrandeurVitesse(nomY), QStringLiteral("v"), nomY, nomY, creeY);
    // The norm's suffix is the abscissa name without its first character: "x1" gives "1", so the
    // norm is "v1". Coordinate 2 with the same suffix as coordinate 1 gets an extra 'N' so the two
    // norms differ.
    QString suffixe = nomX.mid(1);
    if (k == 2 && suffixe == coordonnee[1].nomX.mid(1))
        suffixe += u'N';
    const auto norme = [&](const QString &nom, const QString &a, const QString &b) {
        if (!definiDansMemo(nom))
            ajouteLigne(nom + QStringLiteral("=Sqrt(") + a + QStringLiteral("^2+") + b + QStringLiteral("^2)"));
    };
    // The norm is appended only when both components are new names; a name created here starts
    // with its prefix, so vX.left(1) is "v".
    if (creeX && creeY)
        norme(vX.left(1) + suffixe, vX, vY);
    if (c.Trace.contient(trAcceleration)) {
        // Accelerations are derived from the velocity names just obtained, not from the positions.
        const QString aX = nomDerivee(GrandeurAcceleration(nomX), QStringLiteral("a"), nomX, vX, creeX);
        const QString aY = nomDerivee(GrandeurAcceleration(nomY), QStringLiteral("a"), nomY, vY, creeY);
        if (creeX && creeY)
            norme(QStringLiteral("a") + suffixe, aX, aY);
    }
    const bool ajout = CompileAfaire;
    CompileAfaire = CompileAfaire || avant;
    return ajout;
}

// --- the menu

TmenuVecteurs::TmenuVecteurs(TFMesurielMain &fenetre, TgrapheVariab &graphe)
    : QObject(&fenetre), f_(fenetre), graphe_(graphe)
{
    VecteursMenu = new QMenu(&fenetre);
    // The group makes the four items exclusive, and "Pas de vecteurs" is checked at first.
    auto *groupe = new QActionGroup(VecteursMenu);
    const auto item = [&](const QString &texte, int tag) {
        QAction *a = VecteursMenu->addAction(texte);
        a->setCheckable(true);
        a->setData(tag);
        groupe->addAction(a);
        connect(a, &QAction::triggered, this, Commande([this, a] { VitesseItemClick(a); }));
        return a;
    };
    VitesseItem = item(QStringLiteral("Vitesse"), 1);
    AccelerItem = item(QStringLiteral("Accélération"), 2);
    VitesseAccItem = item(QStringLiteral("Vitesse et accélération"), 3);
    NoVecteursItem = item(QStringLiteral("Pas de vecteurs"), 0);
    NoVecteursItem->setChecked(true);
    VecteursMenu->addSeparator();
    OptionsVecteursMenu = VecteursMenu->addAction(constmes::OptionsVecteursItem);
    OptionsVecteursBis = VecteursMenu->addAction(constmes::OptionsVecteursBis);
    connect(OptionsVecteursMenu, &QAction::triggered, this, Commande([this] { OptionsVecteursMenuClick(1); }));
    connect(OptionsVecteursBis, &QAction::triggered, this, Commande([this] { OptionsVecteursMenuClick(2); }));
    connect(VecteursMenu, &QMenu::aboutToShow, this, Commande([this] { VecteursMenuPopup(); }));
    connect(f_.VecteursBtn, &QToolButton::clicked, this, Commande([this] {
        VecteursMenu->popup(f_.VecteursBtn->mapToGlobal(QPoint(0, f_.VecteursBtn->height())));
    }));
}

void TmenuVecteurs::VecteursMenuPopup()
{
    const TCoordonnee &c1 = graphe_.coordonnee[1], &c2 = graphe_.coordonnee[2];
    const CodeGrandeur x2 = IndexNomGrandeur(c2.nomX);
    // A second options item shows only when there is more than one curve and coordinate 2 has a
    // known abscissa that differs from coordinate 1's; each item then names its own pair.
    const bool deux = graphe_.courbes.size() > 1 && x2 != grandeurInconnue && c2.nomX != c1.nomX;
    OptionsVecteursBis->setVisible(deux);
    if (deux) {
        OptionsVecteursMenu->setText(constmes::OptionsVecteursItem + u' ' + c1.nomX + u',' + c1.nomY);
        OptionsVecteursBis->setText(constmes::OptionsVecteursItem + u' ' + c2.nomX + u',' + c2.nomY);
    } else
        OptionsVecteursMenu->setText(constmes::OptionsVecteursItem);
}

void TmenuVecteurs::VitesseItemClick(QAction *item)
{
    item->setChecked(true);
    graphe_.VecteursItemClick(item->data().toInt());
}

bool TmenuVecteurs::OptionsVecteursMenuClick(int tag)
{
    // Only coordinates 1 and 2 have an options item.
    if (tag < 1 || tag > 2)
        return false;
    TOptionsVitesseDlg dlg(&f_);
    dlg.grandeurX = graphe_.coordonnee[tag].nomX;
    dlg.grandeurY = graphe_.coordonnee[tag].nomY;
    CentreFiche(&dlg);
    // A cancelled dialog changes nothing and repaints nothing; an accepted one rebuilds the curves
    // through gmXY.
    if (dlg.exec() != QDialog::Accepted)
        return false;
    graphe_.modif.inclut(gmXY);
    graphe_.Repaint();
    return true;
}
