/*
 * The keyboard-entry dialog builds two three-column grids (symbol, unit, meaning), one for
 * variables and one for constants, and turns each non-empty row into an experimental quantity of
 * the document. OKBtnClick first sets the shared entry state (sort flag, no data file name,
 * keyboard acquisition), then walks the variable rows before the constant rows through etapeLigne,
 * stopping at the first refusal. Only after every row passes is a page added and the document
 * marked modified. The destructor clears the shared NewClavierDlg pointer when it still points at
 * this dialog.
 */
#include "app/newClavier.h"

#include "app/grandeursDlg.h"

#include "numerics/protege.h"
#include "document/formules/grandeurs.h"
#include "document/modele/cycledoc.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "files/mesfile.h"
#include "numerics/constmes.h"
#include "numerics/dialogue.h"
#include "numerics/saisienombre.h"
#include "platform/aide.h"

#include <QHeaderView>
#include <QShowEvent>

namespace {

// Gives a grid of lignes rows its three headed columns and their widths, and one item in every
// cell. It then fixes the grid's height so that each row shows without a scroll bar.
void prepareGrille(TgrilleSaisie *grille, int lignes)
{
    grille->setColumnCount(3);
    grille->setRowCount(lignes);
    grille->setHorizontalHeaderLabels({QStringLiteral("Symbole"), QStringLiteral("Unité"),
                                       QStringLiteral("Signification")});
    grille->setProperty("elementsTraduits", true); // the headers are the interface's
    grille->verticalHeader()->hide();
    const int largeurs[] = {60, 60, 170};
    for (int c = 0; c < 3; ++c)
        grille->setColumnWidth(c, largeurs[c]);
    grille->horizontalHeader()->setStretchLastSection(true);
    for (int l = 0; l < lignes; ++l)
        for (int c = 0; c < 3; ++c)
            grille->setItem(l, c, new QTableWidgetItem);
    // Every row shown, without scrolling: rows of a height of our own, the grid's from them.
    grille->ensurePolished();
    QHeaderView *lignesV = grille->verticalHeader();
    lignesV->setSectionResizeMode(QHeaderView::Fixed);
    lignesV->setDefaultSectionSize(grille->fontMetrics().height() + 10);
    grille->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grille->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Header height plus the rows plus both frame edges: with 3 rows and a 16-pixel font, that is
    // the header + 3 × 26 + 2 × frameWidth.
    grille->setFixedHeight(grille->horizontalHeader()->sizeHint().height() + lignes * lignesV->defaultSectionSize() +
                           2 * grille->frameWidth());
}

// An empty string when the cell holds no item.
QString texte(const TgrilleSaisie *grille, int ligne, int colonne)
{
    const QTableWidgetItem *item = grille->item(ligne, colonne);
    return item != nullptr ? item->text() : QString();
}

} // namespace

TNewClavierDlg::TNewClavierDlg(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    prepareGrille(GridVariab, LignesVariab);
    prepareGrille(GridConst, LignesConst);
    GridVariab->setProperty("grec", true); // Greek letters in the symbols of the variables
    connect(OKBtn, &QPushButton::clicked, this, Commande([this] { OKBtnClick(); }));
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, Commande([] { OuvreAide(RubriqueSaisie); }));
}

TNewClavierDlg::~TNewClavierDlg()
{
    // The shared pointer is cleared only when it designates this dialog, so it is never left
    // pointing at a destroyed one.
    if (NewClavierDlg == this)
        NewClavierDlg = nullptr;
}

void TNewClavierDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show requested by the program resets the controls; a show that comes from the window
    // system, such as a restore, keeps what the user typed.
    if (!event->spontaneous())
        Protege([this] { FormShow(); });
}

void TNewClavierDlg::FormShow()
{
    TriCB->setChecked(!ReglagesFichiers.DataTrie);
    GridVariab->setFocus();
    GridVariab->setCurrentCell(0, ColSymbole); // its edit takes the focus
}

void TNewClavierDlg::OKBtnClick()
{
    // The box the user sees decides the sorting of the new document.
    TriDonnees = !TriCB->isChecked();
    NomFichierDonnees.clear();
    ModeAcquisition = AcqClavier;
    GridVariab->TermineEdition();
    GridConst->TermineEdition();
    // The first refused row returns with the dialog open; etapeLigne has already emptied the
    // document of the rows taken before it.
    for (int l = 0; l < LignesVariab; ++l)
        if (!etapeLigne(GridVariab, l, Variable))
            return;
    for (int l = 0; l < LignesConst; ++l)
        if (!etapeLigne(GridConst, l, Constante))
            return;
    // The page is made only once every quantity exists; when AjoutePage returns true, the current
    // page gets affecteVariableP(false).
    if (AjoutePage())
        pages[pageCourante]->affecteVariableP(false);
    ModifFichier = true;
    accept();
}

bool TNewClavierDlg::etapeLigne(TgrilleSaisie *grille, int ligne, TgenreGrandeur genre)
{
    QString nom = texte(grille, ligne, ColSymbole);
    SupprimeEspaces(nom);
    if (nom.isEmpty())
        return true;
    // Empties the whole document, then focuses the faulty cell. Returning false lets each refusal
    // end etapeLigne in one statement.
    const auto refuse = [&](int colonne) {
        ResetDocument(); // the rows already taken go too
        grille->setCurrentCell(ligne, colonne);
        grille->setFocus();
        return false;
    };
    if (!VerifNom(nom, grandeurInconnue)) {
        // The message is read before refuse calls ResetDocument, and it is shown once the faulty
        // cell has the focus.
        const QString message = MessageErreurCompile;
        refuse(ColSymbole);
        AfficheErreur(message);
        return false;
    }
    for (int colonne : {ColUnite, ColSignification})
        if (!TexteSurUneLigne(texte(grille, ligne, colonne)))
            return refuse(colonne);
    const QString unite = texte(grille, ligne, ColUnite);
    Tunite essai;
    // An unrecognised unit is refused only when the user declines OKMes. When the user accepts,
    // the typed text is still given to the quantity below.
    if (!LitUniteSaisie(essai, unite) && !OKMes(constmes::UniteNonReconnue.arg(unite), constmes::AideUniteNonReconnue))
        return refuse(ColUnite);
    const CodeGrandeur code = AjouteExperimentale(nom, genre);
    // AjouteExperimentale returns grandeurInconnue when it adds nothing; the row is then refused
    // on its symbol.
    if (code == grandeurInconnue) { // 100 quantities: cannot happen from an empty document
        AfficheErreur(constmes::erMaxGrandeurs);
        return refuse(ColSymbole);
    }
    Tgrandeur &g = *grandeurs[code];
    g.fonct.expression = texte(grille, ligne, ColSignification);
    // The result is not checked here: the unit was already read or accepted above.
    LitUniteSaisie(g, unite);
    // The last angle unit typed decides the document's.
    if (g.nomUnite() == u"°")
        ChangeUniteAngle(true);
    else if (g.nomUnite() == u"rad")
        ChangeUniteAngle(false);
    return true;
}
