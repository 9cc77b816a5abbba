/*
 * Edits one quantity's name, unit, comment, display format and uncertainty formula, and renames a
 * quantity through the whole document. FormShow takes the quantity at indexV into grandeurModif
 * and fills the fields. OKBtnClick then runs the checks in order: name, single-line texts,
 * uncertainty, unit. Only after all of them pass does it write the format, name, comment and
 * precision. Renaming uses RemplaceNom and RemplaceNomModele, which replace whole-name occurrences
 * line by line. They rewrite the expressions memo, the model lines and the uncertainty formulas in
 * single undo steps.
 */
#include "app/modif.h"

#include "app/grandeursDlg.h"

#include "numerics/protege.h"
#include "app/mesMain.h"
#include "app/valeurs.h"
#include "document/formules/grandeurs.h"
#include "document/modele/modeles.h"
#include "document/modele/pages.h"
#include "files/memovaleurs.h"
#include "numerics/affichenombre.h"
#include "numerics/constmes.h"
#include "numerics/dialogue.h"
#include "numerics/exceptions.h"
#include "numerics/mesutil.h"
#include "numerics/saisienombre.h"
#include "numerics/servicesPrincipal.h"
#include "platform/aide.h"

#include <QShowEvent>
#include <QTextBlock>
#include <QTextCursor>

#include <cmath>
#include <limits>
#include "numerics/nan.h"

namespace {

// The digits of each format that has some: the word of the label and the range.
struct Tchiffres
{
    // mot is the word after "number of" in the label; mini and maxi bound the precision spin box.
    const QString *mot;
    int mini, maxi;
};
const Tchiffres *chiffresDuFormat(int format)
{
    static const Tchiffres table[] = {{&constmes::MotChiffres, 2, 12},  // Exponentiel
                                      {&constmes::MotDecimales, 0, 12}, // Fixe
                                      {&constmes::MotChiffres, 2, 12},  // Longue durée
                                      {&constmes::MotBits, 1, 8},       // Date et heure
                                      {&constmes::MotBits, 1, 8}};      // Date
    // The table is indexed from fExponent, so the second format of the range (Fixe by its comment)
    // gets decimals from 0 to 12. A format outside fExponent..fDate gets null, which hides the
    // precision row.
    return format >= fExponent && format <= fDate ? &table[format - fExponent] : nullptr;
}

// The line with ancien replaced by nouveau. In an expression the head of the line's own
// definition stays; in a model line the head is the modelled quantity, which follows, and
// primes after the name are its derivatives (y', y''), which the model compiles after it.
QString remplaceLigne(const QString &ligne, const QString &ancien, const QString &nouveau, bool modele = false)
{
    const qsizetype n = ligne.size();
    const qsizetype m = ancien.size();
    // What follows '_' is the unit.
    const qsizetype souligne = ligne.indexOf(u'_');
    // Only text before the first '_' is searched; the unit after it is copied unchanged.
    const qsizetype fin = souligne < 0 ? n : souligne;
    qsizetype tete = 0;
    while (tete < n && ligne[tete] == u' ')
        ++tete;
    // estTete is true for an occurrence at the first non-space character followed by optional
    // spaces and '='. In "x = x+1", renaming x to u gives "x = u+1" in an expression.
    const auto estTete = [&](qsizetype i) {
        if (i != tete)
            return false;
        qsizetype k = i + m;
        while (k < n && ligne[k] == u' ')
            ++k;
        return k < n && ligne[k] == u'=';
    };
    // The end of the name at i: past its primes in a model line.
    const auto finNom = [&](qsizetype i) {
        qsizetype k = i + m;
        // The primes only move the boundary test. Replacement advances by m, so they are copied
        // after the new name: "y''=" renamed to z gives "z''=".
        while (modele && k < n && (ligne[k] == u'\'' || ligne[k] == u'"'))
            ++k;
        return k;
    };
    QString resultat;
    resultat.reserve(n);
    qsizetype i = 0;
    while (i < n) {
        // Both neighbours must fail isCaractereNom, so ancien inside a longer name is left alone.
        // In a model line, the head is replaced too.
        const bool occurrence = i < fin && QStringView(ligne).mid(i, m) == ancien &&
                                (i == 0 || !isCaractereNom(ligne[i - 1])) &&
                                (finNom(i) >= n || !isCaractereNom(ligne[finNom(i)])) && (modele || !estTete(i));
        if (occurrence) {
            resultat += nouveau;
            // Scanning resumes after the replaced text, so the new name is never searched again.
            i += m;
        } else {
            resultat += ligne[i];
            ++i;
        }
    }
    return resultat;
}

// Every line of the memo that remplace changes rewritten, in one step of the memo's undo.
template <class F>
void remplaceDansMemo(QPlainTextEdit &memo, F remplace)
{
    QTextDocument *document = memo.document();
    QTextCursor curseur(document);
    // One edit block makes the whole rename a single undo step. Unchanged lines are not touched.
    curseur.beginEditBlock();
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
        const QString texte = b.text();
        const QString nouveauTexte = remplace(texte);
        if (nouveauTexte == texte)
            continue;
        curseur.setPosition(b.position());
        // The selection stops one character before the block's end, so the paragraph separator
        // survives and the line count stays the same.
        curseur.setPosition(b.position() + b.length() - 1, QTextCursor::KeepAnchor);
        curseur.insertText(nouveauTexte);
    }
    curseur.endEditBlock();
}

// Every line of the expressions memo rewritten.
void renommeMemo(const QString &ancien, const QString &nouveau)
{
    const auto remplace = [&](const QString &l) { return RemplaceNom(l, ancien, nouveau); };
    // Without the values window, the stored memo is rebuilt line by line in its original order.
    if (FValeurs == nullptr) {
        const QStringList lignes = MemoValeurs().Lignes();
        MemoValeurs().Vide();
        for (const QString &l : lignes)
            MemoValeurs().Ajoute(remplace(l));
        return;
    }
    remplaceDansMemo(*FValeurs->Memo, remplace);
}

// The model lines, as the document keeps them and as the panels show them (the page model's
// and the global model's).
void renommeModeles(const QString &ancien, const QString &nouveau)
{
    const auto remplace = [&](const QString &l) { return RemplaceNomModele(l, ancien, nouveau); };
    // Both the document's model text and the two model panels of the main window are rewritten, so
    // the panels and the document stay in agreement.
    for (QString &l : TexteModele)
        l = remplace(l);
    if (FMesurielMain != nullptr)
        for (QPlainTextEdit *memo : {FMesurielMain->MemoModele, FMesurielMain->MemoModeleGlb})
            remplaceDansMemo(*memo, remplace);
}

} // namespace

QString RemplaceNom(const QString &texte, const QString &ancien, const QString &nouveau)
{
    // An empty name, or a text without it, returns unchanged. The split judges each line's head
    // and '_' separately.
    if (ancien.isEmpty() || !texte.contains(ancien))
        return texte;
    QStringList lignes = texte.split(u'\n');
    for (QString &l : lignes)
        l = remplaceLigne(l, ancien, nouveau);
    return lignes.join(u'\n');
}

QString RemplaceNomModele(const QString &ligne, const QString &ancien, const QString &nouveau)
{
    // Comment lines are never rewritten.
    if (ancien.isEmpty() || isCommentaire(ligne) || !ligne.contains(ancien))
        return ligne;
    return remplaceLigne(ligne, ancien, nouveau, true);
}

TModifDlg::TModifDlg(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    for (QLineEdit *e : {EditNom, EditUnite, EditComm, EditIncertitude})
        e->setProperty("grec", true);
    connect(PrecisionCB, &QComboBox::currentIndexChanged, this, Commande([this] { PrecisionCBChange(); }));
    connect(RazIncertitudeBtn, &QPushButton::clicked, this, Commande([this] { RazIncertitudeBtnClick(); }));
    connect(OKBtn, &QPushButton::clicked, this, Commande([this] { OKBtnClick(); }));
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, Commande([] { OuvreAide(RubriqueSaisie); }));
}

void TModifDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only non-spontaneous shows, those the application itself causes, refill the fields.
    if (!event->spontaneous())
        Protege([this] { FormShow(); });
}

void TModifDlg::FormShow()
{
    // An index outside 0..grandeurInconnue-1 leaves grandeurModif null and the fields as they
    // were; OK then rejects.
    grandeurModif = indexV >= 0 && indexV < grandeurInconnue ? grandeurs[indexV] : nullptr;
    if (grandeurModif == nullptr)
        return;
    const Tgrandeur &g = *grandeurModif;
    // Name, unit and comment are editable only for an experimental quantity.
    const bool experimentale = g.fonct.genreC == g_experimentale;
    EditNom->setText(g.nom);
    EditNom->setEnabled(experimentale);
    GenreLabel->setText(constmes::NomGenreGrandeur[g.genreG] + u' ' + constmes::NomGenreCalcul[g.fonct.genreC]);
    EditUnite->setText(g.nomUnite());
    EditUnite->setEnabled(experimentale);
    const bool texte = g.fonct.genreC == g_texte;
    ModifForme->setRowVisible(EditUnite, !texte);
    EditComm->setText(g.fonct.expression);
    EditComm->setEnabled(experimentale);
    // A format without an item of the list (binary, hexadecimal) shows none and is kept.
    PrecisionCB->setCurrentIndex(g.FormatU < PrecisionCB->count() ? int(g.FormatU) : -1);
    oldFormatU = g.FormatU;
    // The range is set before the value, so the spin box clamps the stored precision into the
    // chosen format's range.
    PrecisionCBChange();
    PrecisionSE->setValue(g.PrecisionU);
    EditIncertitude->setText(g.IncertCalc.expression);
    // The uncertainty row is shown only for an experimental quantity with an index below
    // MaxGrandeurs.
    const bool incertitude = indexV < MaxGrandeurs && experimentale;
    ModifForme->setRowVisible(IncertitudeLayout, incertitude);
    AffSignifCB->setChecked(g.AffSignif);
}

void TModifDlg::PrecisionCBChange()
{
    const Tchiffres *chiffres = chiffresDuFormat(PrecisionCB->currentIndex());
    // Index -1 gives no table entry, so the row is hidden.
    ModifForme->setRowVisible(PrecisionSE, chiffres != nullptr);
    if (chiffres == nullptr)
        return;
    LabelPrecision->setText(constmes::NombreDe + *chiffres->mot);
    PrecisionSE->setRange(chiffres->mini, chiffres->maxi);
}

// --- OK

void TModifDlg::OKBtnClick()
{
    if (grandeurModif == nullptr) {
        reject();
        return;
    }
    // Each check that fails keeps the dialog open. The uncertainty and unit steps apply their own
    // change as soon as they pass.
    if (!verifieNom() || !TexteSurUneLigne(EditUnite) || !TexteSurUneLigne(EditComm) || !etapeIncertitude() || !etapeUnite())
        return;
    Tgrandeur &g = *grandeurModif;
    // With no item chosen (binary, hexadecimal) the stored format stays.
    if (PrecisionCB->currentIndex() >= 0)
        g.FormatU = TnombreFormat(PrecisionCB->currentIndex());
    if (EditNom->isEnabled() && EditNom->text() != g.nom)
        renomme(EditNom->text());
    g.fonct.expression = EditComm->text();
    g.PrecisionU = PrecisionSE->value();
    g.AffSignif = AffSignifCB->isChecked();
    accept();
}

// A new name goes through the same test as at creation, this quantity excepted.
bool TModifDlg::verifieNom()
{
    // A disabled or unchanged name passes. Otherwise VerifNom's message is shown and focus returns
    // to the field.
    if (!EditNom->isEnabled() || EditNom->text() == grandeurModif->nom)
        return true;
    if (VerifNom(EditNom->text(), indexV))
        return true;
    AfficheErreur(MessageErreurCompile);
    EditNom->setFocus();
    return false;
}

namespace {
// A number typed with a decimal comma ("0,2"), as the grid takes it, written as the formula
// "0.2": the formulas read a comma as a separator. Any other text is a formula, kept.
QString SansVirguleDecimale(const QString &texte)
{
    if (!texte.contains(u','))
        return texte;
    // A text GetFloat rejects, or one giving an infinite or NaN value, is kept as a formula.
    try {
        const double x = GetFloat(texte);
        return std::isfinite(x) ? ReelVersChaine(x) : texte;
    } catch (const EGetFloatError &) {
        return texte;
    }
}
} // namespace

bool TModifDlg::etapeIncertitude()
{
    Tgrandeur &g = *grandeurModif;
    // Parameters (index MaxGrandeurs and above) and an unchanged formula skip the step.
    if (indexV >= MaxGrandeurs || EditIncertitude->text() == g.IncertCalc.expression)
        return true;
    QString texte = EditIncertitude->text();
    SupprimeEspaces(texte);
    // Spaces are removed first, so "0, 2" also converts.
    texte = SansVirguleDecimale(texte);
    const QString ancienne = g.IncertCalc.expression;
    g.IncertCalc.expression = texte;
    // The message is cleared so that an empty one after a failure falls back to erSyntaxe instead
    // of showing an older error.
    MessageErreurCompile.clear();
    if (!texte.isEmpty() && !g.CompileIncertitude()) {
        // A refused formula changes nothing: the previous one is compiled again.
        const QString message = MessageErreurCompile;
        g.IncertCalc.expression = ancienne;
        g.CompileIncertitude();
        AfficheErreur(message.isEmpty() ? constmes::erSyntaxe : message);
        EditIncertitude->setFocus();
        return false;
    }
    if (texte.isEmpty())
        g.CompileIncertitude(); // frees the tree
    // On every page the uncertainties of this quantity and of each quantity with a later code are
    // recomputed.
    PourChaquePage([this](Tpage &p) {
        for (CodeGrandeur c = indexV; c < NbreGrandeurs; ++c)
            p.RecalculIncert(c);
    });
    if (Tpage *p = PageCourante())
        p->affecteVariableP(false);
    WMMesMaj(TtypeMaj::ValeurEditee);
    return true;
}

bool TModifDlg::etapeUnite()
{
    Tgrandeur &g = *grandeurModif;
    const QString texte = EditUnite->text();
    if (texte == g.nomUnite())
        return true;
    Tunite essai;
    // The unit is first read into a scratch Tunite. An unrecognised unit goes on only if the user
    // accepts it; a refusal returns focus to the field.
    if (!LitUniteSaisie(essai, texte) && !OKMes(constmes::UniteNonReconnue.arg(texte), constmes::AideUniteNonReconnue)) {
        EditUnite->setFocus();
        return false;
    }
    LitUniteSaisie(g, texte);
    // Except for the frequency, each quantity with no unit name or no given unit gets its unit set
    // again after the change.
    if (indexV != cFrequence)
        for (CodeGrandeur i = 0; i < NbreGrandeurs; ++i) {
            Tgrandeur &autre = *grandeurs[i];
            if (autre.nomUnite().isEmpty() || !autre.UniteDonnee)
                autre.SetUnite();
        }
    WMMesMaj(indexV <= MaxGrandeurs ? TtypeMaj::UniteGrandeur : TtypeMaj::UniteParametre);
    return true;
}

void TModifDlg::renomme(const QString &nouveau)
{
    Tgrandeur &g = *grandeurModif;
    const QString ancien = g.nom;
    // The memo, the models and every uncertainty formula are rewritten while g.nom still holds the
    // old name. The sort key follows the rename.
    renommeMemo(ancien, nouveau);
    renommeModeles(ancien, nouveau);
    for (CodeGrandeur i = 0; i < NbreGrandeurs; ++i) {
        QString &formule = grandeurs[i]->IncertCalc.expression;
        formule = RemplaceNom(formule, ancien, nouveau);
    }
    g.nom = nouveau;
    if (nomGrandeurTri == ancien)
        nomGrandeurTri = nouveau;
    if (indexV < MaxGrandeurs)
        WMMesMaj(TtypeMaj::NomGrandeur);
    oldFormatU = g.FormatU;
}

void TModifDlg::RazIncertitudeBtnClick()
{
    // Parameters have no uncertainty to clear.
    if (grandeurModif == nullptr || indexV >= MaxGrandeurs)
        return;
    Tgrandeur &g = *grandeurModif;
    g.IncertCalc.expression.clear();
    g.CompileIncertitude();
    EditIncertitude->clear();
    const CodeGrandeur code = indexV;
    PourChaquePage([&g, code](Tpage &p) {
        // Variable pages get their allocated uncertainty array filled with NaN over its whole
        // size. Constant pages get NaN, and constants and global constants also lose their current
        // uncertainty.
        if (g.genreG == Variable && p.IncertVar[code])
            p.IncertVar[code].remplitNaN(0, p.IncertVar[code].taille());
        else if (g.genreG == Constante)
            p.IncertConst[code] = NaN;
    });
    if (g.genreG == Constante || g.genreG == ConstanteGlb)
        g.IncertCourante = NaN;
}
