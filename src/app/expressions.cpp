/*
 * Compiles and annotates the lines of the expressions memo against the document's table of
 * quantities. CompileLigne removes the blanks while keeping each character's place, converts the
 * old syntax, splits the name from the formula, then finds or adds the quantity and compiles it.
 * If compilation fails, every quantity added since the call began is removed. A line with no '='
 * is only checked through grandeurProvisoire and marked with "-->" or " ?". AnnoteLignes is meant
 * to run after all lines have compiled, and ParametreManquant scans the current page for typed
 * constants still missing.
 */
#include "app/expressions.h"

#include "document/formules/ancienneSyntaxe.h"
#include "document/formules/evalue.h"
#include "document/formules/fonction.h"
#include "document/formules/grandeurs.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/mesutil.h"
#include "numerics/saisienombre.h"

#include <QList>

#include <cmath>
#include <limits>
#include "numerics/nan.h"

namespace {

const QString Fleche = QStringLiteral("-->");
const QString Inconnu = QStringLiteral(" ?");
const QString Crochet0 = QStringLiteral("[0]");

// The line without its annotation.
QString avantFleche(const QString &ligne)
{
    const qsizetype f = ligne.indexOf(Fleche);
    return f >= 0 ? ligne.left(f) : ligne;
}

bool estVide(const QString &ligne) { return ligne.trimmed().isEmpty(); }

bool estAVenir(CodeGrandeur code)
{
    return code < MaxGrandeurs && grandeurs[code] != nullptr && grandeurs[code]->fonct.genreC == g_forward;
}

// The line without its blanks, with the place in the line of each character kept, so that
// an error found in it selects the faulty text of the line itself.
struct TligneSansBlancs
{
    QString texte;
    QList<int> origine;

    // Characters of code 32 or below are dropped: "y = a" gives texte "y=a" with origine [0, 2,
    // 4].
    explicit TligneSansBlancs(const QString &ligne)
    {
        for (int k = 0; k < ligne.size(); ++k)
            if (ligne[k].unicode() > 32) {
                texte += ligne[k];
                origine.append(k);
            }
    }
    // After an old-syntax rewrite the memo line is texte itself, so each position maps to itself.
    void identite()
    {
        origine.clear();
        for (int k = 0; k < texte.size(); ++k)
            origine.append(k);
    }
    // An error at position (from 1) and length within texte, placed in the line.
    void place(TerreurLigne &erreur) const
    {
        if (origine.isEmpty())
            return;
        // The clamps place an error that runs past the end on the last character. With origine [0,
        // 2, 4], position 3 and length 1 give debut 2 and fin 2, hence position 5 and length 1 in
        // the line.
        const int debut = std::clamp(erreur.position - 1, 0, int(origine.size()) - 1);
        const int fin = std::clamp(debut + std::max(erreur.longueur, 1) - 1, debut, int(origine.size()) - 1);
        erreur.position = origine[debut] + 1;
        erreur.longueur = origine[fin] - origine[debut] + 1;
    }
};

// The name of a defining line: primes give the order of a differential equation, "[i]"
// ends the name of a recurrence.
struct TnomLigne
{
    QString nom;
    int ordre = 0;
    bool recurrenceSuivante = false; // x[i+1]=, refused
};

TnomLigne analyseNom(QString nom)
{
    TnomLigne n;
    // "y'" gives order 1, while "y''" and "y\"" give order 2. The "[i]" suffixes are checked only
    // when there is no prime.
    if (nom.endsWith(u'\'')) {
        nom.chop(1);
        n.ordre = 1;
        if (nom.endsWith(u'\'')) {
            nom.chop(1);
            n.ordre = 2;
        }
    } else if (nom.endsWith(u'"')) {
        nom.chop(1);
        n.ordre = 2;
    }
    if (n.ordre == 0) {
        // "x[i]" is named x. "x[i+1]" keeps its name but is flagged for refusal.
        if (nom.endsWith(QStringLiteral("[i]")))
            nom.chop(3);
        else if (nom.endsWith(QStringLiteral("[i+1]")))
            n.recurrenceSuivante = true;
    }
    n.nom = nom;
    return n;
}

void remplaceSiChangee(TlignesMemo &memo, int i, const QString &ligne)
{
    // Only a line whose text differs is rewritten.
    if (memo.Ligne(i) != ligne)
        memo.Remplace(i, ligne);
}

// A formula evaluated once: the line becomes the formula followed by "-->", or by " ?"
// when it does not compile. An earlier " ?" is not repeated.
void formuleSeule(TlignesMemo &memo, int i)
{
    QString partie = avantFleche(memo.Ligne(i));
    // Trailing blanks are cut before the test for " ?", so "a*b ?  " becomes "a*b" again.
    while (partie.endsWith(u' '))
        partie.chop(1);
    if (partie.endsWith(Inconnu))
        partie.chop(Inconnu.size());
    bool compile = false;
    // With no grandeurProvisoire, compile stays false and the line ends in " ?".
    if (grandeurProvisoire != nullptr) {
        grandeurProvisoire->fonct.expression = partie;
        int pos = 1, longueur = 1;
        compile = grandeurProvisoire->CompileG(pos, longueur, 0);
    }
    remplaceSiChangee(memo, i, partie + (compile ? Fleche : Inconnu));
}

// The quantity named by a line: one still to be defined takes the formula and goes to the
// end of the table; otherwise a new one is added. nullptr when the table is full.
Tgrandeur *grandeurDeLigne(const QString &nom, const QString &formule)
{
    const CodeGrandeur code = IndexNom(nom);
    // A quantity that is still to be defined is moved to the last code by successive swaps, which
    // keeps the others in order.
    if (estAVenir(code)) {
        Tgrandeur *g = grandeurs[code];
        g->fonct.expression = formule;
        for (CodeGrandeur c = code; c < NbreGrandeurs - 1; ++c)
            EchangeGrandeurs(c, c + 1);
        return g;
    }
    auto *g = new Tgrandeur;
    g->init(nom, QString(), formule, Variable);
    // A failed addition frees the quantity and returns nullptr, which CompileLigne reports as
    // erMaxGrandeurs.
    if (AjouteGrandeur(g) == grandeurInconnue) {
        delete g;
        return nullptr;
    }
    return g;
}

// After x[0] = …: the quantity x, still to be defined, unless it exists.
void annonceRecurrence(const QString &nom)
{
    if (!nom.endsWith(Crochet0))
        return;
    const QString base = nom.chopped(Crochet0.size());
    // The compilation message is saved and set back so that the checks and the addition below
    // cannot replace it; the line itself has already compiled.
    const QString message = MessageErreurCompile;
    if (!estAVenir(IndexNom(base)) && VerifNom(base, grandeurInconnue)) {
        auto *g = new Tgrandeur;
        g->init(base, QString(), QString(), Variable);
        g->fonct.genreC = g_forward;
        if (AjouteGrandeur(g) == grandeurInconnue)
            delete g;
    }
    MessageErreurCompile = message;
}

void commentaireParametre(TlignesMemo &memo, int i)
{
    // The parameter comment is not inserted twice: the line after i already holding it is enough.
    if (i + 1 < memo.Nombre() && memo.Ligne(i + 1).contains(constmes::CommentaireParamModele))
        return;
    memo.Insere(i + 1, u'\'' + constmes::CommentaireParamModele);
}

// The value and unit of a formula evaluated once, after "-->".
QString valeurFormule(const QString &formule)
{
    if (grandeurProvisoire == nullptr)
        return {};
    Tgrandeur &g = *grandeurProvisoire;
    g.fonct.expression = formule;
    int pos = 1, longueur = 1;
    if (!g.CompileG(pos, longueur, 0))
        return {};
    if (!g.UniteDonnee)
        g.SetUnite();
    // The quantity of code cIndice has its current value set to 0 before the evaluation.
    grandeurs[cIndice]->valCourante = 0;
    double v = NaN;
    // An evaluation error yields NaN, which is formatted like any other value.
    try {
        v = Evalue(g.fonct.calcul);
    } catch (const Exception &) {
        v = NaN;
    }
    return g.formatValeurEtUnite(v);
}

} // namespace

void RangeLignes(TlignesMemo &memo)
{
    // For example, "", "", "a=1", "", "" becomes "a=1", "": the leading blanks go, and the
    // trailing ones are cut while three or more lines remain with the last two empty.
    while (memo.Nombre() > 0 && estVide(memo.Ligne(0)))
        memo.Supprime(0);
    while (memo.Nombre() >= 3 && estVide(memo.Ligne(memo.Nombre() - 1)) && estVide(memo.Ligne(memo.Nombre() - 2)))
        memo.Supprime(memo.Nombre() - 1);
}

bool CompileLigne(TlignesMemo &memo, int i, TerreurLigne &erreur)
{
    // avant records the table's size, so the quantities this line adds can be removed on failure.
    erreur = {};
    ParamModeleUtilise = false;
    const CodeGrandeur avant = NbreGrandeurs;
    const QString ligne = memo.Ligne(i);
    if (isCommentaire(ligne))
        return true;
    // '=' is sought only before the arrow, so an '=' in an annotation does not make a definition.
    if (!avantFleche(ligne).contains(u'=')) {
        formuleSeule(memo, i);
        return true;
    }
    TligneSansBlancs s(ligne);
    if (ConvertitAncienneSyntaxe(s.texte)) {
        memo.Remplace(i, s.texte);
        s.identite();
    }
    // The first '=' splits the line: the name is to its left, the formula to its right, with any
    // annotation cut.
    const qsizetype egal = s.texte.indexOf(u'=');
    const TnomLigne nom = analyseNom(s.texte.left(egal));
    const auto echec = [&](int position, int longueur) {
        erreur.position = position;
        erreur.longueur = longueur;
        s.place(erreur);
        return false;
    };
    if (nom.recurrenceSuivante) {
        MessageErreurCompile = constmes::erSyntaxeRecurrence;
        erreur.aide = 77;
        return echec(1, int(nom.nom.size()));
    }
    if (!VerifNom(nom.nom, grandeurInconnue))
        return echec(1, int(nom.nom.size()));
    const QString formule = avantFleche(s.texte.mid(egal + 1));
    Tgrandeur *g = grandeurDeLigne(nom.nom, formule);
    if (g == nullptr) {
        MessageErreurCompile = constmes::erMaxGrandeurs;
        return echec(1, int(nom.nom.size()));
    }
    int position = 1, longueur = 1;
    if (!g->CompileG(position, longueur, nom.ordre)) {
        const QString message = MessageErreurCompile;
        // Removal goes from the last code down to avant. The message is saved and set back around
        // the removals so that they cannot replace it.
        for (CodeGrandeur c = NbreGrandeurs - 1; c >= avant; --c)
            RetireGrandeur(c);
        MessageErreurCompile = message;
        // The error's position within the formula is shifted by egal + 1 so that it counts from
        // the start of texte. In "y=a+", an error at the '+' (position 2 of "a+") becomes 2 + 1 +
        // 1 = 4.
        return echec(position + int(egal) + 1, longueur);
    }
    // A first value "x[0]=" may add x as a quantity still to be defined.
    annonceRecurrence(nom.nom);
    if (ParamModeleUtilise)
        commentaireParametre(memo, i);
    return true;
}

void AnnoteLignes(TlignesMemo &memo)
{
    for (int i = 0; i < memo.Nombre(); ++i) {
        const QString ligne = memo.Ligne(i);
        if (isCommentaire(ligne))
            continue;
        const QString partie = avantFleche(ligne);
        // A line is annotated when its text goes on past the arrow.
        const bool annotee = partie.size() < ligne.size();
        const qsizetype egal = partie.indexOf(u'=');
        if (egal < 0) {
            // A formula evaluated once gets a value only if it already had an arrow; a line ending
            // in " ?" has none.
            if (annotee)
                remplaceSiChangee(memo, i, partie + Fleche + valeurFormule(partie));
            continue;
        }
        QString nom = partie.left(egal);
        SupprimeEspaces(nom);
        // Primes and "[i]" are stripped so that "y'" finds y. A name not in the table fails the
        // bound test.
        const CodeGrandeur code = IndexNom(analyseNom(nom).nom);
        if (code < MaxGrandeurs && grandeurs[code]->genreG == ConstanteGlb) {
            Tgrandeur &g = *grandeurs[code];
            remplaceSiChangee(memo, i, partie + Fleche + g.formatNomEtUnite(g.valCourante, false));
        } else if (annotee)
            remplaceSiChangee(memo, i, partie);
    }
}

QString ParametreManquant()
{
    const Tpage *page = PageCourante();
    if (page == nullptr)
        return {};
    // For each typed constant that is NaN on the page, the first quantity depending on it chooses
    // the message: the initial-value message for a differential or Euler calculation, the plain
    // one otherwise.
    for (int k = 0; k < NbreConstExp; ++k) {
        const CodeGrandeur constante = indexConstExp[k];
        if (!std::isnan(page->ValeurConst[constante]))
            continue;
        for (CodeGrandeur i = 0; i < NbreGrandeurs; ++i) {
            if (i == constante || !grandeurs[i]->fonct.depend.test(constante))
                continue;
            const TgenreCalcul calcul = grandeurs[i]->fonct.genreC;
            const bool initiale = calcul == g_diff1 || calcul == g_diff2 || calcul == g_euler;
            return initiale ? constmes::erValeurInitialeParam : constmes::erValeurParam;
        }
    }
    return {};
}
