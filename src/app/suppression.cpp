/*
 * Asks for one quantity and applies an operation to it: deletion, sort by a variable, or
 * continuous phase. offerte decides, per operation, which quantities the list shows. FormShow
 * fills the list and preselects nomDefaut. OKBtnClick turns the selected name into a code with
 * IndexNom and runs supprime, trie or phase. Each of these marks the file as modified and sends an
 * update through WMMesMaj. Only a refused new phase quantity keeps the dialog open.
 */
#include "app/suppression.h"

#include "app/grandeursDlg.h"
#include "numerics/protege.h"
#include "document/calculs/colonnes.h"
#include "document/formules/grandeurs.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "document/modele/sauvegarde.h"
#include "files/memovaleurs.h"
#include "numerics/constmes.h"
#include "numerics/dialogue.h"
#include "numerics/fmath.h"
#include "numerics/mesutil.h"
#include "numerics/servicesPrincipal.h"

#include <QShowEvent>

#include <memory>
#include <numbers>

namespace {

// Deletion offers experimental and text quantities; sort offers any Variable; phase offers
// Variables that are experimental or angles; oFFT offers none.
bool offerte(Toperation operation, const Tgrandeur &g)
{
    const TgenreCalcul calcul = g.fonct.genreC;
    switch (operation) {
    case oSuppression: return calcul == g_experimentale || calcul == g_texte;
    case oTriVariable: return g.genreG == Variable;
    case oPhase: return g.genreG == Variable && (calcul == g_experimentale || g.isAngle());
    case oFFT: return false;
    }
    // Reached only for a value outside the enumeration.
    return false;
}

} // namespace

TSuppressionDlg::TSuppressionDlg(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    connect(OKBtn, &QPushButton::clicked, this, Commande([this] { OKBtnClick(); }));
    connect(CancelBtn, &QPushButton::clicked, this, Commande([this] { CancelBtnClick(); }));
}

void TSuppressionDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the system, for example when the window is restored, so the
    // list and its selection are left as they are.
    if (!event->spontaneous())
        Protege([this] { FormShow(); });
}

void TSuppressionDlg::FormShow()
{
    TriCB->setVisible(Operation == oTriVariable);
    TriCB->setChecked(TriDonnees);
    ListeVariableBox->clear();
    // Quantity 0 is listed only when it is experimental, whatever the operation; the loop below
    // starts at 1.
    if (NbreGrandeurs > 0 && grandeurs[0]->fonct.genreC == g_experimentale)
        ListeVariableBox->addItem(grandeurs[0]->nom);
    Label2->clear();
    // For oFFT the title and first label keep their previous text; the second label stays empty.
    if (Operation != oFFT) {
        setWindowTitle(constmes::TitreOperation[Operation]);
        Label1->setText(constmes::Ligne1Operation[Operation]);
        Label2->setText(constmes::Ligne2Operation[Operation]);
    }
    for (CodeGrandeur i = 1; i < NbreGrandeurs; ++i)
        if (offerte(Operation, *grandeurs[i]))
            ListeVariableBox->addItem(grandeurs[i]->nom);
    const QList<QListWidgetItem *> trouves = ListeVariableBox->findItems(nomDefaut, Qt::MatchExactly);
    // When nomDefaut is not listed, row -1 leaves nothing selected; OK then closes without acting.
    ListeVariableBox->setCurrentRow(trouves.isEmpty() ? -1 : ListeVariableBox->row(trouves.first()));
    OKBtn->setFocus();
}

void TSuppressionDlg::CancelBtnClick()
{
    // The sort check box is visible only for oTriVariable, so only a sort records its state on
    // Cancel.
    if (TriCB->isVisibleTo(this))
        TriDonnees = TriCB->isChecked();
    reject();
}

void TSuppressionDlg::OKBtnClick()
{
    const QListWidgetItem *item = ListeVariableBox->currentItem();
    // With no selection, grandeurInconnue is passed on, and the dialog is still accepted.
    const CodeGrandeur code = item != nullptr ? IndexNom(item->text()) : grandeurInconnue;
    if (EstUtilisateur(code)) {
        switch (Operation) {
        case oSuppression: supprime(code); break;
        case oTriVariable: trie(code); break;
        case oPhase:
            if (!phase(code))
                return;
            break;
        case oFFT: break;
        }
    }
    accept();
}

void TSuppressionDlg::supprime(int code)
{
    if (!OKformat(constmes::SuppressionDe, {grandeurs[code]->nom}))
        return;
    // The formulas that use it lose their text; the expressions memo is compiled again by
    // the opener and rebuilds the computed quantities from their lines.
    for (CodeGrandeur i = code + 1; i < NbreGrandeurs; ++i) {
        Tgrandeur &g = *grandeurs[i];
        // Only quantities after the deleted one are checked: computed ones whose dependency set
        // contains its code lose their expression.
        if (g.fonct.genreC != g_experimentale && g.fonct.depend.test(code))
            g.fonct.expression.clear();
    }
    SupprimeGrandeur(code);
    ModifFichier = true;
    WMMesMaj(TtypeMaj::ListeGrandeurs);
}

void TSuppressionDlg::trie(int code)
{
    TriDonnees = false; // so that the sort below takes place
    // Quantity 0 is sorted by directly. A computed quantity is sorted by name and index. Any other
    // experimental quantity is swapped into place 0 and the sort name is cleared, so that place 0
    // is the sort key.
    if (code == 0) {
        nomGrandeurTri = grandeurs[0]->nom;
        indexTri = 0;
    } else if (grandeurs[code]->fonct.genreC != g_experimentale) {
        nomGrandeurTri = grandeurs[code]->nom;
        indexTri = code;
    } else {
        // The chosen variable becomes the first one: the sort variable and default abscissa.
        nomGrandeurTri.clear();
        EchangeGrandeursDlg(0, code);
    }
    // Each page is flagged and sorted right away.
    PourChaquePage([](Tpage &p) {
        p.TriAfaire = true;
        p.Tri();
    });
    if (Tpage *p = PageCourante())
        p->affecteVariableP(false);
    // Restored only after the sort, because it was forced false above so the sort would run.
    TriDonnees = TriCB->isChecked();
    ModifFichier = true;
    WMMesMaj(TtypeMaj::DocumentTrie);
}

bool TSuppressionDlg::phase(int code)
{
    Tgrandeur &choisie = *grandeurs[code];
    if (choisie.fonct.genreC == g_experimentale) {
        // In place: each value within half a turn of the previous one that is a number.
        const double tour = AngleEnDegre ? 360.0 : 2 * std::numbers::pi;
        PourChaquePage([code, tour](Tpage &p) {
            // A page without values for this quantity is skipped.
            if (!p.ValeurVar[code])
                return;
            TVecteur &v = *p.ValeurVar[code];
            // n guards against a vector shorter than the page's row count.
            const int n = std::min(p.nmes(), int(v.size()));
            // PhaseDeroulee reads from a copy while it writes into v.
            const TVecteur source(v.begin(), v.begin() + n);
            PhaseDeroulee(source, n, tour, v);
        });
        RecalculToutesPages(); // what is computed from it follows
        ModifFichier = true;
        WMMesMaj(TtypeMaj::ValeursRecalculees);
        return true;
    }
    // A computed quantity gets a new one instead, for example theta → thetaC = PhaseC(theta). Any
    // failing check shows an error and returns false, so the dialog stays open.
    const QString nom = choisie.nom + u'C';
    if (!VerifNom(nom, grandeurInconnue)) {
        AfficheErreur(MessageErreurCompile);
        return false;
    }
    if (NbreGrandeurs >= MaxGrandeurs) {
        AfficheErreur(constmes::erMaxGrandeurs);
        return false;
    }
    auto g = std::make_unique<Tgrandeur>();
    InitialiseGrandeur(*g, nom, choisie.nomUnite(), QStringLiteral("PhaseC(") + choisie.nom + u')', Variable);
    int position = 0;
    int longueur = 0;
    if (!g->CompileG(position, longueur, 0)) {
        AfficheErreur(MessageErreurCompile);
        return false;
    }
    g->fonct.SetDependF();
    const QString ligne = g->nom + u'=' + g->fonct.expression;
    // AjouteGrandeur takes ownership of the released pointer.
    AjouteGrandeur(g.release());
    RecalculToutesPages();
    // The defining line is added to the memo so the expressions keep the new quantity.
    MemoValeurs().Ajoute(ligne);
    WMMesMaj(TtypeMaj::ListeGrandeurs);
    ModifFichier = true;
    return true;
}
