/*
 * Creates one quantity of one of seven kinds; each kind has its own sheet in PageControl, chosen
 * through a button group whose ids follow Tgenre. Initialise clears the fields and fills the
 * variable lists. OK runs done, then FormCloseQuery, then etapeGenre and the kind's own step (most
 * of them through compile), and finally ajoute. The caller then reads LigneCompile, LigneSignif
 * and Tag. Cancel closes the dialog without any check.
 */
#include "app/newvar.h"

#include "app/grandeursDlg.h"
#include "numerics/protege.h"
#include "document/formules/grandeurs.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "numerics/constmes.h"
#include "numerics/dialogue.h"
#include "numerics/saisienombre.h"
#include "platform/aide.h"

#include <QButtonGroup>
#include <QShowEvent>

#include <cmath>
#include <memory>

TNewVarDlg::TNewVarDlg(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    // The sheet follows the kind list: its tabs are not a second way to choose.
    PageControl->tabBar()->hide();
    GenreGrandeurRG = new QButtonGroup(this);
    // The ids run from 0 to 6 in Tgenre order, so checkedId, genre() and the PageControl index all
    // equal the enum value.
    int id = 0;
    for (QAbstractButton *b : {static_cast<QAbstractButton *>(GenreVarExp), static_cast<QAbstractButton *>(GenreParExp),
                               static_cast<QAbstractButton *>(GenreFonction), static_cast<QAbstractButton *>(GenreDerivee),
                               static_cast<QAbstractButton *>(GenreIntegrale), static_cast<QAbstractButton *>(GenreLissage),
                               static_cast<QAbstractButton *>(GenreTexte)})
        GenreGrandeurRG->addButton(b, id++);
    for (QLineEdit *e : {NomEdit, UniteEdit, SignifEdit, FonctionEdit, IntegraleEdit})
        e->setProperty("grec", true);
    // The integral sign is shown at twice the font size.
    QFont f = SigneIntegrale->font();
    f.setPointSizeF(f.pointSizeF() * 2);
    SigneIntegrale->setFont(f);
    connect(GenreGrandeurRG, &QButtonGroup::idClicked, this, Commande([this](int i) { GenreGrandeurRGClick(i); }));
    connect(NomEdit, &QLineEdit::textChanged, this, Commande([this] { NomEditChange(); }));
    connect(ParametreDerivee, &QCheckBox::toggled, this, Commande([this] { ParametreDeriveeClick(); }));
    // accept reaches the overridden done(Accepted), which runs the checks.
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, Commande([] { OuvreAide(RubriqueSaisie); }));
}

void TNewVarDlg::Initialise(int indexV)
{
    for (QLineEdit *e : {NomEdit, UniteEdit, SignifEdit, IntegraleEdit, FonctionEdit})
        e->clear();
    QStringList variables;
    // Only quantities of genre Variable can be chosen as y, x, integration variable or smoothed
    // variable.
    for (CodeGrandeur i = 0; i < NbreGrandeurs; ++i)
        if (grandeurs[i]->genreG == Variable)
            variables.append(grandeurs[i]->nom);
    for (QComboBox *liste : {VarIntgCB, VarLisseCB, VarDeriveeXCB, VarDeriveeYCB}) {
        liste->clear();
        liste->addItems(variables);
    }
    const int n = int(variables.size());
    // Default choices: the last variable is smoothed, x is the first variable and y the second.
    // With one variable, x and y are both index 0. With none, every list gets index -1.
    VarLisseCB->setCurrentIndex(n - 1);
    VarDeriveeXCB->setCurrentIndex(n > 0 ? 0 : -1);
    VarDeriveeYCB->setCurrentIndex(n > 1 ? 1 : n - 1);
    VarIntgCB->setCurrentIndex(n > 0 ? 0 : -1);
    // An out-of-range indexV selects the nearest end of the kind list.
    const int genre = std::clamp(indexV, int(VariableExp), int(Texte));
    GenreGrandeurRG->button(genre)->setChecked(true);
    PageControl->setCurrentIndex(genre);
    // The derivative options follow the state of their box.
    ParametreDeriveeClick();
}

// checkedId is -1 when no button is checked; that case falls back to 0, an experimental variable.
int TNewVarDlg::genre() const { return std::max(GenreGrandeurRG->checkedId(), 0); }

void TNewVarDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        Protege([this] { FormActivate(); });
}

void TNewVarDlg::FormActivate()
{
    // The smoothing width goes back to 1 at each showing.
    LissageRG->setValue(1);
    NomEdit->setFocus();
}

void TNewVarDlg::GenreGrandeurRGClick(int index)
{
    GenreGrandeurRG->button(index)->setChecked(true);
    PageControl->setCurrentIndex(index);
}

void TNewVarDlg::NomEditChange()
{
    // The heads on the derivative, integral and function sheets follow the typed name, e.g. "v=".
    const QString tete = NomEdit->text() + u'=';
    for (QLabel *l : {NomDerivee, NomIntg, NomFonction})
        l->setText(tete);
}

void TNewVarDlg::ParametreDeriveeClick()
{
    const bool options = ParametreDerivee->isChecked();
    OptionsDeriveeGB->setVisible(options);
    LissageRG->setVisible(options);
}

// --- OK

void TNewVarDlg::done(int resultat)
{
    // Only an accepted result goes through the checks. fermer starts false, so the dialog stays
    // open unless FormCloseQuery returns true.
    if (resultat == QDialog::Accepted) {
        bool fermer = false;
        Protege([&] { fermer = FormCloseQuery(); });
        if (!fermer)
            return;
    }
    QDialog::done(resultat);
}

bool TNewVarDlg::FormCloseQuery()
{
    // The name without its spaces is written back, so the field shows the name that is actually
    // used.
    QString nom = NomEdit->text();
    SupprimeEspaces(nom);
    NomEdit->setText(nom);
    // The lines are rebuilt on every attempt. A name "v" with the comment "speed" gives
    // "'v=speed".
    LigneCompile.clear();
    const QString signif = SignifEdit->text();
    LigneSignif = signif.isEmpty() ? QString() : u'\'' + nom + u'=' + signif;
    MessageErreurCompile.clear();
    // The name and the room in the table are checked before anything is made.
    if (!VerifNom(nom, grandeurInconnue)) {
        AfficheErreur(MessageErreurCompile);
        NomEdit->setFocus();
        return false;
    }
    // Room is checked before anything is built, so the failure branch in ajoute is not reached
    // from this path.
    if (NbreGrandeurs >= MaxGrandeurs) {
        AfficheErreur(constmes::erMaxGrandeurs);
        NomEdit->setFocus();
        return false;
    }
    if (!TexteSurUneLigne(UniteEdit) || !TexteSurUneLigne(SignifEdit))
        return false;
    const QString unite = UniteEdit->text();
    {
        Tunite essai;
        if (!LitUniteSaisie(essai, unite) &&
            !OKMes(constmes::UniteNonReconnue.arg(unite), constmes::AideUniteNonReconnue)) {
            UniteEdit->setFocus();
            return false;
        }
    }
    // The unique_ptr frees the quantity on any refused step; ownership is released only to ajoute.
    auto g = std::make_unique<Tgrandeur>();
    MessageErreurCompile.clear();
    LigneInit.clear();
    // The kind's step reports a refusal only by leaving MessageErreurCompile non-empty.
    etapeGenre(*g, nom, unite);
    if (!MessageErreurCompile.isEmpty())
        return false; // g is freed
    g->AffSignif = CheckBox1->isChecked();
    ajoute(g.release());
    return true;
}

void TNewVarDlg::etapeGenre(Tgrandeur &g, const QString &nom, const QString &unite)
{
    switch (genre()) {
    case VariableExp:
    case ParametreExp:
        // Both experimental kinds get no formula: a Variable for VariableExp, a Constante for
        // ParametreExp.
        InitialiseGrandeur(g, nom, unite, QString(), genre() == VariableExp ? Variable : Constante);
        g.fonct.genreC = g_experimentale;
        break;
    case Fonction: etapeFonction(g, nom, unite); break;
    case Derivee: etapeDerivee(g, nom, unite); break;
    case Integrale: etapeIntegrale(g, nom, unite); break;
    case Lissage: etapeLissage(g, nom); break;
    case Texte:
        InitialiseGrandeur(g, nom, QString(), QString(), Variable);
        g.fonct.genreC = g_texte;
        // When the user declines the confirmation, the message is set without being shown, so OK
        // is refused silently.
        if (!OKMes(constmes::GrandeurNonNumerique))
            MessageErreurCompile = constmes::erVariableNonNumerique;
        break;
    }
}

bool TNewVarDlg::compile(Tgrandeur &g, const QString &nom, const QString &unite, const QString &formule,
                         QLineEdit *edit)
{
    InitialiseGrandeur(g, nom, unite, formule, Variable);
    int position = 0;
    int longueur = 0;
    if (g.CompileG(position, longueur, 0)) { // depends on every quantity
        g.fonct.SetDependF(); // what it really uses
        return true;
    }
    if (MessageErreurCompile.isEmpty())
        MessageErreurCompile = constmes::erSyntaxe;
    AfficheErreur(MessageErreurCompile);
    if (edit != nullptr) {
        edit->setFocus();
        // The selection starts one character before position, clamped at 0. Position 5 with length
        // 2 selects the characters at indexes 4 and 5.
        edit->setSelection(std::max(position - 1, 0), longueur);
    }
    return false;
}

void TNewVarDlg::etapeFonction(Tgrandeur &g, const QString &nom, const QString &unite)
{
    const QString formule = FonctionEdit->text();
    // The line is built before the empty check. Name "v", formula "d/t" and unit "m/s" give
    // "v=d/t_m/s"; with no unit, nothing follows the formula.
    LigneCompile = nom + u'=' + formule + (unite.isEmpty() ? QString() : u'_' + unite);
    if (formule.trimmed().isEmpty()) {
        MessageErreurCompile = constmes::erExpressionVide;
        AfficheErreur(MessageErreurCompile);
        FonctionEdit->setFocus();
        return;
    }
    // The unit is derived by SetUnite only when the compile succeeds and no unit was typed.
    if (compile(g, nom, unite, formule, FonctionEdit) && unite.isEmpty())
        g.SetUnite();
}

void TNewVarDlg::etapeDerivee(Tgrandeur &g, const QString &nom, const QString &unite)
{
    const QString y = VarDeriveeYCB->currentText();
    const QString x = VarDeriveeXCB->currentText();
    // With y "x" and x "t", the box unchecked gives "DIFF(x,t)". Checked with a width of 1, it
    // gives "DIFF(x,t,2,2)".
    QString formule = QStringLiteral("DIFF(") + y + u',' + x;
    if (ParametreDerivee->isChecked())
        formule += u',' + QString::number(LissageRG->value() + 1) + QStringLiteral(",2");
    formule += u')';
    if (!compile(g, nom, unite, formule, nullptr))
        return;
    LigneCompile = nom + u'=' + formule;
    const CodeGrandeur cy = IndexNom(y);
    const CodeGrandeur cx = IndexNom(x);
    // With no typed unit, the unit comes from those of y and x, provided both names are found.
    if (unite.isEmpty() && cy < MaxGrandeurs && cx < MaxGrandeurs)
        g.AdUnite('-', *grandeurs[cy], *grandeurs[cx]);
}

void TNewVarDlg::etapeIntegrale(Tgrandeur &g, const QString &nom, const QString &unite)
{
    const QString formule =
        QStringLiteral("INTG(") + IntegraleEdit->text() + u',' + VarIntgCB->currentText() + u')';
    if (!compile(g, nom, unite, formule, IntegraleEdit))
        return;
    LigneCompile = nom + u'=' + formule;
    if (unite.isEmpty())
        g.SetUnite(); // the integrand's unit times the variable's
}

void TNewVarDlg::etapeLissage(Tgrandeur &g, const QString &nom)
{
    const QString y = VarLisseCB->currentText();
    // E.g. "LISSE(y,3)". The typed unit is not passed to compile; the smoothed copy takes y's unit
    // below.
    const QString formule =
        QStringLiteral("LISSE(") + y + u',' + QString::number(OrdreLissageSE->value()) + u')';
    if (!compile(g, nom, QString(), formule, nullptr))
        return;
    LigneCompile = nom + u'=' + formule;
    if (const CodeGrandeur cy = IndexNom(y); cy < MaxGrandeurs)
        g.RecopieUnite(*grandeurs[cy]);
}

void TNewVarDlg::ajoute(Tgrandeur *g)
{
    // On grandeurInconnue the table did not take g, so it is deleted here.
    CodeGrandeur code = AjouteGrandeur(g);
    if (code == grandeurInconnue) { // checked before: cannot happen
        delete g;
        return;
    }
    // An experimental variable is moved before the computed quantities; code follows it to its new
    // place.
    if (genre() == VariableExp)
        code = PlaceAvantCalculees(code);
    Tag = code;
    // indexG takes the final code, after any move.
    grandeurs[code]->indexG = code;
    // A text quantity adds nothing to compute, so the pages are recomputed only for the other
    // kinds.
    if (genre() != Texte)
        RecalculToutesPages();
    ModifFichier = true;
}
