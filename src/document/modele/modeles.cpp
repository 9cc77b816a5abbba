/*
 * Compiles a model line such as "y(x)=expression", "y'=…" or "y[i]:=…" into a Tmodele and
 * classifies it as a function, an implicit equation, a first- or second-order differential
 * equation or a recurrence. For fitted function models it also spots sinusoidal forms and rewrites
 * divisions by parameters as products by their inverses. It then tabulates models for drawing:
 * each generator writes a value into a quantity's valCourante, evaluates the compiled tree and
 * collects the results, so the shared quantities, parameters and current page are mutable state
 * that every call here reads and changes. Page fit intervals are kept inside rows where both the
 * abscissa and the ordinate exist. Other helpers check chi² uncertainties, locate curve crossings
 * by bisection, and forget models and tracked trees that read removed quantities.
 */
#include "document/modele/modeles.h"

#include "document/formules/compile.h"
#include "document/formules/document.h"
#include "document/formules/evalue.h"
#include "document/formules/grandeurs.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "numerics/constmes.h"
#include "numerics/entiers.h"
#include "numerics/exceptions.h"
#include "numerics/mesutil.h"
#include "numerics/pile.h"
#include "numerics/statcalc.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include "numerics/nan.h"

namespace {

// The error position and length go into the caller's references before the throw, so
// compileModele, which catches ECompile, still reports where the fault lies.
[[noreturn]] void erreurLigne(const QString &message, int &posErreur, int &LongErreur, int position,
                              int longueur)
{
    posErreur = position;
    LongErreur = longueur;
    throw ECompile(message);
}

// Any evaluation Exception becomes NaN, so tabulation keeps running and the NaN point is later
// dropped by compacte.
double evalueSansErreur(Pelement t)
{
    try {
        return Evalue(t);
    } catch (const Exception &) {
        return NaN;
    }
}

// The number (1..NbreParam) of a model parameter quantity, 0 when it is none.
int numeroParametre(const Tgrandeur *g)
{
    for (int i = 1; i <= NbreParam; ++i)
        if (Parametres[i] == g)
            return i;
    return 0;
}

// A global compilation looks the name up among global parameters, a page compilation among page
// parameters; a number outside 1..count becomes 0, meaning "not a parameter".
int numeroParametreNom(const QString &nom)
{
    if (CompilationGlobale) {
        const int n = NumeroParamGlb(IndexNom(nom));
        return n >= 1 && n <= NbreParamGlb ? n : 0;
    }
    const int n = NumeroParam(IndexNom(nom));
    return n >= 1 && n <= NbreParam ? n : 0;
}

// What a global model may take as its ordinate or abscissa: a user quantity or a parameter
// of the page models (its value fitted on each page).
bool estGrandeurModele(CodeGrandeur code)
{
    if (EstUtilisateur(code))
        return true;
    if (!CompilationGlobale)
        return false;
    const int n = NumeroParam(code);
    return n >= 1 && n <= NbreParam;
}

// The quantity of a code a global model reads per page (constants and page-model parameters).
bool estValeurParPage(CodeGrandeur code)
{
    // A code that NumeroParam recognises counts, as does any constant or global constant; other
    // quantities do not vary from page to page.
    if (NumeroParam(code) != grandeurInconnue)
        return true;
    const Tgrandeur *g = GrandeurUtilisateur(code);
    return g != nullptr && (g->genreG == Constante || g->genreG == ConstanteGlb);
}

// Returns the parameter number only for a Grandeur leaf whose quantity is a ParamNormal, and 0 for
// null or for any other node.
int parametreNoeud(Pelement t)
{
    if (t == nullptr || t->TypeElement != Grandeur || t->Pvar == nullptr || t->Pvar->genreG != ParamNormal)
        return 0;
    return numeroParametre(t->Pvar);
}

// A parameter seen elsewhere than as a divisor cannot be fitted through its inverse; when
// it already was, the caller must compile the line again.
void perdMarques(int p)
{
    // The range check makes perdMarques(0) a no-op, so callers may pass the result of
    // parametreNoeud unchecked.
    if (p < 1 || p > MaxParametres)
        return;
    if (ParamInverse[p])
        ParamInverseModifie = true;
    ParamInverse[p] = false;
    ParamInversable[p] = false;
}

// x/p with p invertible becomes x*p, p being then stored and shown as its inverse.
void inverseParametres(Pelement &t)
{
    if (t == nullptr)
        return;
    // When PileBasse() reports true, the same call is rerun through SurPileNeuve rather than
    // recursing further here.
    if (PileBasse()) [[unlikely]]
        return SurPileNeuve([&t] { inverseParametres(t); });
    RendUnique(t); // changed in place: not for the other holders
    switch (t->TypeElement) {
    case Operateur: {
        const int droite = parametreNoeud(t->OperD);
        // Only a division whose right operand is a bare invertible parameter is rewritten: x/T
        // becomes x*T with quotientInverse set and ParamInverse[T] true; the leaf T itself needs
        // no recursion.
        if (droite != 0 && t->CodeOp == u'/' && ParamInversable[droite]) {
            ParamInverse[droite] = true;
            t->CodeOp = u'*';
            t->quotientInverse = true;
            inverseParametres(t->OperG);
        } else {
            // The parameter stands as the right operand of some other operator (or of a division
            // it may not invert), so it loses both marks.
            if (droite != 0)
                perdMarques(droite);
            inverseParametres(t->OperG);
            inverseParametres(t->OperD);
        }
        // A bare parameter as left operand loses its marks whatever the operator; if it had
        // already been inverted elsewhere, perdMarques raises ParamInverseModifie.
        perdMarques(parametreNoeud(t->OperG));
        break;
    }
    case Fonction:
        inverseParametres(t->Operand);
        break;
    case IfThenElse:
        inverseParametres(t->test);
        inverseParametres(t->positif);
        inverseParametres(t->negatif);
        break;
    case PieceWise:
        inverseParametres(t->PWtest);
        inverseParametres(t->PWthen);
        inverseParametres(t->PWtestElse);
        break;
    case FonctionGlb:
        inverseParametres(t->OperandGlb);
        break;
    default:
        break;
    }
}

// The expression in capitals, one code unit for one, so that positions match the text.
QString majuscules(const QString &s)
{
    QString r = s;
    for (QChar &c : r)
        c = c.toUpper();
    return r;
}

// The name ending just before position fin, and the one starting at debut.
qsizetype debutNom(const QString &s, qsizetype fin)
{
    // Example: in "A*SIN(" with fin 1, the loop steps back over A and returns 0, so the name is
    // s.mid(0, 1).
    while (fin > 0 && isCaractereNom(s[fin - 1]))
        --fin;
    return fin;
}

qsizetype finNom(const QString &s, qsizetype debut)
{
    while (debut < s.size() && isCaractereNom(s[debut]))
        ++debut;
    return debut;
}

// Bounds the current page's row index (124) and, for an abscissa that follows the rows,
// relates each abscissa value to its nearest row, so that the other Variables the model
// reads take the value of that row.
class TlecteurLignes
{
public:
    explicit TlecteurLignes(const Tmodele &m) : modele(m)
    {
        // The row index quantity starts at row 0 for every reader, even when no row is linked
        // later.
        if (grandeurs[cIndice] != nullptr)
            grandeurs[cIndice]->valCourante = 0;
        // Only a user abscissa gets a page; otherwise place merely sets the abscissa's
        // valCourante.
        page = EstUtilisateur(m.indexX) ? PageCourante() : nullptr;
        if (page == nullptr)
            return;
        // The Variables the model reads, apart from its abscissa, must follow the row that each
        // abscissa value falls on.
        for (CodeGrandeur c = 0; c < NbreGrandeurs; ++c)
            if (m.depend.test(c) && c != m.indexX && grandeurs[c]->genreG == Variable)
                aRafraichir.push_back(c);
        const PVecteur &colonne = page->ValeurVar[m.indexX];
        const int n = page->nmes();
        // Rows are linked only when the column exists, the page has rows and the abscissa is code
        // 0 or monotone; monotone also demands at least three rows.
        if (!colonne || n < 1 || !(m.indexX == 0 || monotone(*colonne, n)))
            return;
        origine = (*colonne)[0];
        // Linear map from abscissa value to row: a column going 0…10 over 11 rows gives echelle 1,
        // so v = 3.4 rounds to row 3.
        echelle = (n - 1) / ((*colonne)[n - 1] - origine);
        lie = true;
    }

    void place(double v) const
    {
        grandeurs[modele.indexX]->valCourante = v;
        if (page == nullptr)
            return;
        // Out of range or unlinked values leave the row index and the stored Variable values as
        // they were.
        const auto r = lie ? ArrondiEntier((v - origine) * echelle) : std::nullopt;
        if (r && *r >= 0 && *r < page->nmes()) {
            grandeurs[cIndice]->valCourante = *r;
            for (CodeGrandeur c : aRafraichir) {
                Tgrandeur &g = *grandeurs[c];
                // Stored (non-function) Variables take their column value at row r.
                if (g.fonct.genreC != g_fonction && g.valeur)
                    g.valCourante = (*g.valeur)[*r];
            }
        }
        // Function Variables are evaluated again for every value, even one outside the rows, so
        // they follow the new abscissa.
        for (CodeGrandeur c : aRafraichir) {
            Tgrandeur &g = *grandeurs[c];
            if (g.fonct.genreC == g_fonction)
                g.valCourante = evalueSansErreur(g.fonct.calcul);
        }
    }

private:
    static bool monotone(const TVecteur &x, int n)
    {
        if (n < 3)
            return false;
        // The direction comes from rows 0 and 2; each step must then agree, with ties allowed, and
        // a NaN fails both tests and ends the check.
        const bool croissant = x[2] > x[0];
        for (int i = 1; i < n; ++i)
            if (croissant ? !(x[i] >= x[i - 1]) : !(x[i] <= x[i - 1]))
                return false;
        return true;
    }

    const Tmodele &modele;
    Tpage *page = nullptr;
    std::vector<CodeGrandeur> aRafraichir;
    bool lie = false;
    double origine = 0;
    double echelle = 0;
};

// Keeps the points j with keep(j), in order, in X and Y (and T); returns their count.
template <class Garde>
int compacte(TVecteur &X, TVecteur &Y, TVecteur *T, int n, Garde garde)
{
    // Since k never exceeds j, each point is read before any write can reach it, so compaction
    // works in place.
    int k = 0;
    for (int j = 0; j < n; ++j) {
        if (!garde(j))
            continue;
        X[k] = X[j];
        Y[k] = Y[j];
        if (T != nullptr)
            (*T)[k] = (*T)[j];
        ++k;
    }
    return k;
}

// The first n points sorted on the key (X, or the parameter T), carrying the others.
void trie(TVecteur &cle, TVecteur &a, TVecteur *b, int n)
{
    // Sorting an index permutation and then applying it to each vector keeps the points paired;
    // the stable sort leaves equal keys in generation order.
    std::vector<int> ordre(n);
    std::iota(ordre.begin(), ordre.end(), 0);
    std::stable_sort(ordre.begin(), ordre.end(), [&](int i, int j) { return cle[i] < cle[j]; });
    const auto applique = [&](TVecteur &v) {
        TVecteur copie(v.begin(), v.begin() + n);
        for (int j = 0; j < n; ++j)
            v[j] = copie[ordre[j]];
    };
    applique(cle);
    applique(a);
    if (b != nullptr)
        applique(*b);
}

double seuil(const TVecteur &v, int n)
{
    // The bend threshold is 1/128 of the value range over the first n points: a range of 0…256
    // gives 2.
    double maxi = NaN;
    double mini = NaN;
    MinMaxVecteur(v, maxi, mini, 0, n - 1);
    return (maxi - mini) / 128;
}

double deuxiemeDifference(const TVecteur &v, int p)
{
    // The absolute second difference at p, which needs 1 ≤ p ≤ size − 2.
    return std::abs(v[p + 1] + v[p - 1] - 2 * v[p]);
}

void agrandit(TVecteur &v, int taille)
{
    // Grows only, padding with NaN; a larger vector keeps its size and content.
    if (int(v.size()) < taille)
        v.resize(taille, NaN);
}

} // namespace

Tmodele::Tmodele() : ResiduStat(std::make_unique<TcalculStatistiqueResidu>()) {}

Tmodele::~Tmodele()
{
    // fchi2 is released here.
    LibereElement(fchi2);
}

// --- compilation

bool Tmodele::compileM(const QString &LigneCourante, int &posErreur, int &LongErreur)
{
    // ":=" means a value that is not fitted, its expression starting after the '='; otherwise the
    // first '=' is taken and the model is fitted.
    MessageErreurCompile.clear();
    posErreur = 0;
    LongErreur = 0;
    const QString &ligne = LigneCourante;
    const qsizetype affecte = ligne.indexOf(QStringLiteral(":="));
    qsizetype egal = 0; // index of the "=" the expression follows
    if (affecte >= 0) {
        Ajuste = false;
        egal = affecte + 1;
    } else {
        egal = ligne.indexOf(u'=');
        if (egal < 0)
            erreurLigne(constmes::erSyntaxeModele, posErreur, LongErreur, 0, 0);
        Ajuste = true;
    }
    indexX = grandeurInconnue;
    indexYp = grandeurInconnue;
    genreC = g_fonction;
    // The head is everything before ":=" or "=", holding the ordinate, derivative marks, "[i]" and
    // "(abscissa)".
    const QString tete = ligne.left(affecte >= 0 ? affecte : egal);

    // The ordinate's name; y' may itself be the name of a quantity.
    qsizetype fin = 0;
    // The ordinate's name runs up to the first quote, parenthesis, colon, equal sign or bracket.
    while (fin < tete.size() && !QStringView(u"\"'(:=[").contains(tete[fin]))
        ++fin;
    QString nom = tete.left(fin);
    indexY = IndexNom(nom);
    // When the bare name is not a model quantity, the following quote is tried as part of it, so a
    // quantity named v' is used as an ordinate rather than as the derivative of v.
    if (!estGrandeurModele(indexY) && fin < tete.size() && (tete[fin] == u'\'' || tete[fin] == u'"')) {
        ++fin;
        nom = tete.left(fin);
        indexY = IndexNom(nom);
    }
    int ordre = 0;
    // "[i]" sets order −1, which marks a recurrence; that form alone lets a g_euler kind through
    // compileExpression.
    if (tete.mid(fin, 3) == QStringLiteral("[i]")) {
        ordre = -1;
        fin += 3;
    }
    if (!estGrandeurModele(indexY))
        erreurLigne(constmes::erVariableNonReconnue.arg(nom), posErreur, LongErreur, 1, int(nom.size()));
    addrY = grandeurs[indexY];
    // Each ' adds 1 to the order and each " adds 2, and "(name)" gives the abscissa: "y''(t)" has
    // order 2, while "y'\"" reaches 3 and is refused.
    for (qsizetype i = fin; i < tete.size(); ++i) {
        const QChar c = tete[i];
        if (c == u'(') {
            qsizetype ferme = tete.indexOf(u')', i + 1);
            if (ferme < 0)
                ferme = tete.size();
            const QString nomX = tete.mid(i + 1, ferme - i - 1);
            indexX = IndexNom(nomX);
            if (!estGrandeurModele(indexX))
                erreurLigne(constmes::erVariableNonReconnue.arg(nomX), posErreur, LongErreur, int(i + 2),
                            int(nomX.size()));
            i = ferme;
        } else if (c == u'\'') {
            ordre += 1;
        } else if (c == u'"') {
            ordre += 2;
        }
    }
    if (ordre > 2)
        erreurLigne(constmes::erOrdreEquaDiff, posErreur, LongErreur, 0, int(egal + 1));
    // A global differential model keeps its text and kind without compiling the expression, and
    // the result is true.
    if (CompilationGlobale && ordre >= 1) {
        // Across pages there is no row to integrate along: the caller refuses the kind.
        genreC = ordre == 1 ? g_diff1 : g_diff2;
        expression = ligne.mid(egal + 1);
        enTete = tete;
        return true;
    }
    if (ordre >= 1) {
        // A differential equation integrates along code 0: any other written abscissa, or an
        // ordinate of code 0, is refused.
        if ((indexX != grandeurInconnue && indexX != 0) || indexY == 0)
            erreurLigne(constmes::erAbscisseEquaDiff, posErreur, LongErreur, 1, int(tete.size()));
        indexX = 0;
    }

    expression = ligne.mid(egal + 1);
    enTete = tete;
    bool ok = false;
    // egal + 1 is the column where the expression starts, used to move compileF's error position
    // onto the line.
    compileExpression(ordre, int(egal + 1), posErreur, LongErreur, ok);
    return ok;
}

void Tmodele::compileExpression(int ordre, int posEgal, int &posErreur, int &LongErreur, bool &ok)
{
    if (expression.isEmpty())
        erreurLigne(constmes::erExpressionVide, posErreur, LongErreur, posEgal, 1);
    // compileF receives depend holding every quantity code, each parameter at 100 + i and, in
    // simulation, cDeltaT.
    depend.reset();
    for (CodeGrandeur c = 0; c < NbreGrandeurs; ++c)
        depend.set(c);
    for (int i = 1; i <= NbreParam; ++i)
        depend.set(100 + i);
    if (ModeAcquisition == AcqSimulation)
        depend.set(cDeltaT);
    ok = compileF(posErreur, LongErreur, Ajuste, ordre);
    if (!ok) {
        // compileF's error position counts from the expression start; adding posEgal makes it
        // count from the line start.
        posErreur += posEgal;
        return;
    }
    TgenreGrandeur genre = Variable;
    genreFonction(genre);
    // A recurrence is accepted only when written with "[i]" (order −1).
    if (genreC == g_euler && ordre >= 0)
        erreurLigne(constmes::erSuperpositionPages, posErreur, LongErreur, 0, 0);
    // Global models choose a per-page abscissa, look for a sinusoid only when they are functions,
    // count as implicit unless they are functions and never get parameters inverted.
    if (CompilationGlobale) {
        choisitAbscisseGlb();
        if (genreC == g_fonction)
            chercheSinusoide();
        Implicite = genreC != g_fonction;
        indexYp = grandeurInconnue;
        return;
    }
    if (genreC == g_fonction || genreC == g_equation)
        choisitAbscisse();
    // Implicite compares the quantities the model reads, its parameters apart.
    TsetGrandeur lues;
    for (CodeGrandeur c = 0; c < NbreGrandeurs; ++c)
        lues.set(c, depend.test(c));
    // True when the model reads nothing beyond the listed codes: y(t)=a*t reads only t and is
    // explicit, while y(t)=a*t+z with z a Variable is implicit.
    const auto seulement = [&lues](std::initializer_list<CodeGrandeur> permis) {
        TsetGrandeur reste = lues;
        for (CodeGrandeur c : permis)
            if (c >= 0 && c < grandeurInconnue)
                reste.reset(c);
        return reste.none();
    };
    switch (genreC) {
    case g_fonction:
        Implicite = seulement({indexX});
        // The written abscissa is not read directly, so each read Variable computed from it is
        // passed to ChangementVariable.
        if (EstUtilisateur(indexX) && !depend.test(indexX))
            for (CodeGrandeur c = 0; c < NbreGrandeurs; ++c) {
                Tgrandeur &g = *grandeurs[c];
                if (depend.test(c) && g.genreG == Variable && g.fonct.genreC == g_fonction
                    && g.fonct.depend.test(indexX))
                    ChangementVariable(&g);
            }
        indexYp = grandeurInconnue;
        // With time (code 0) as the abscissa, indexYp receives the code that DeriveeGrandeur gives
        // for the derivative of y.
        if (indexX == 0)
            indexYp = DeriveeGrandeur(*addrY, *grandeurs[0], false, false);
        break;
    case g_equation:
        Implicite = true;
        break;
    case g_diff1:
        Implicite = seulement({indexX, indexY});
        break;
    case g_diff2:
        indexYp = IndexGrandeur(addrYp);
        Implicite = seulement({indexX, indexY, indexYp});
        break;
    case g_euler:
        // A "[i]" recurrence is explicit; any other euler model keeps its previous Implicite.
        if (ordre == -1)
            Implicite = false;
        break;
    default:
        erreurLigne(constmes::erSuperpositionPages, posErreur, LongErreur, 0, 0);
    }
    // Parameters are inverted before the sinusoid search, which then removes the inverse marks
    // from the phase and period.
    if (genreC == g_fonction && ordre >= 0) {
        inverseParametres(calcul);
        chercheSinusoide();
    }
}

void Tmodele::choisitAbscisse()
{
    // A written abscissa is kept only when it is a user Variable; otherwise the first pass takes
    // the first read Variable other than y and the second pass any Variable other than y.
    if (indexX != grandeurInconnue && (!EstUtilisateur(indexX) || grandeurs[indexX]->genreG != Variable))
        indexX = grandeurInconnue;
    for (int passe = 0; passe < 2 && indexX == grandeurInconnue; ++passe)
        for (CodeGrandeur c = 0; c < NbreGrandeurs; ++c)
            if ((passe == 1 || depend.test(c)) && c != indexY && grandeurs[c]->genreG == Variable) {
                indexX = c;
                break;
            }
}

// The abscissa of a global model: the one written, else the first constant or page-model
// parameter the expression reads, else none (the graph's abscissa is taken when built).
void Tmodele::choisitAbscisseGlb()
{
    // The loop stops at the first match, so the lowest qualifying code wins.
    if (indexX != grandeurInconnue && !estValeurParPage(indexX))
        indexX = grandeurInconnue;
    for (CodeGrandeur c = 0; c < grandeurInconnue && indexX == grandeurInconnue; ++c)
        if (c != indexY && depend.test(c) && estValeurParPage(c))
            indexX = c;
}

// A*SIN(…+phi) or A*COS(…-phi) with A and phi parameters; the period or frequency is the
// parameter written next to the abscissa (…*f*t, t/T), else the first other parameter
// named T…, F…, ω… or Ω….
void Tmodele::chercheSinusoide()
{
    // Every early return below leaves the model marked as not sinusoidal.
    IsSinusoide = false;
    IsCosinus = false;
    Amplitude = Phase = PeriodeOuFrequence = grandeurInconnue;
    const QString E = majuscules(expression);
    qsizetype a = E.indexOf(QStringLiteral("*SIN("));
    if (a < 0) {
        a = E.indexOf(QStringLiteral("*COS("));
        IsCosinus = a >= 0;
    }
    // "*SIN(" at position 0 has no amplitude name before it, so a must be at least 1.
    if (a < 1)
        return;
    const qsizetype d = debutNom(E, a);
    // Names are cut from the original text at the positions found in E, which majuscules keeps
    // identical.
    const int amplitude = numeroParametreNom(expression.mid(d, a - d));
    if (amplitude == 0)
        return;
    const qsizetype debutArg = a + 5;
    qsizetype finArg = debutArg;
    // Finds the parenthesis that closes the argument by counting nesting levels, or stops at the
    // end of the text.
    for (int niveau = 1; finArg < E.size(); ++finArg) {
        if (E[finArg] == u'(')
            ++niveau;
        else if (E[finArg] == u')' && --niveau == 0)
            break;
    }
    const QString argument = E.mid(debutArg, finArg - debutArg);
    // The first '+', else the first '-', of the argument must be followed by a parameter name: in
    // A*SIN(W*T+PHI) the phase is PHI.
    qsizetype signe = argument.indexOf(u'+');
    if (signe < 0)
        signe = argument.indexOf(u'-');
    if (signe < 0)
        return;
    const qsizetype debutPhase = debutArg + signe + 1;
    const int phase = numeroParametreNom(expression.mid(debutPhase, finNom(E, debutPhase) - debutPhase));
    if (phase == 0)
        return;
    Amplitude = amplitude;
    Phase = phase;
    IsSinusoide = true;

    // Page models look for the name of quantity 0, global ones for their chosen abscissa.
    const CodeGrandeur codeX = CompilationGlobale ? indexX : 0;
    const Tgrandeur *gx = codeX >= 0 && codeX < grandeurInconnue && (CompilationGlobale || NbreGrandeurs > 0)
                              ? grandeurs[codeX]
                              : nullptr;
    const QString x = gx != nullptr ? majuscules(gx->nom) : QString();
    int periode = 0;
    // Matches "*x" not followed by a name character and takes the name before '*': with x named T,
    // "W*T" gives W.
    for (qsizetype i = E.indexOf(u'*' + x); !x.isEmpty() && i >= 0 && periode == 0;
         i = E.indexOf(u'*' + x, i + 1)) {
        const qsizetype apres = i + 1 + x.size();
        if (apres < E.size() && isCaractereNom(E[apres]))
            continue;
        const qsizetype debut = debutNom(E, i);
        periode = numeroParametreNom(expression.mid(debut, i - debut));
    }
    // Matches "x/" not preceded by a name character and takes the name after '/': "T/P" gives P.
    for (qsizetype i = E.indexOf(x + u'/'); !x.isEmpty() && i >= 0 && periode == 0;
         i = E.indexOf(x + u'/', i + 1)) {
        if (i > 0 && isCaractereNom(E[i - 1]))
            continue;
        const qsizetype debut = i + x.size() + 1;
        periode = numeroParametreNom(expression.mid(debut, finNom(E, debut) - debut));
    }
    const TableauParametres &params = CompilationGlobale ? ParametresGlb : Parametres;
    const int nbre = CompilationGlobale ? NbreParamGlb : NbreParam;
    // Fallback: the first parameter other than the amplitude and phase whose name starts with T,
    // t, F, f, ω or Ω.
    for (int i = 1; i <= nbre && periode == 0; ++i) {
        if (i == amplitude || i == phase || params[i] == nullptr || params[i]->nom.isEmpty())
            continue;
        if (QStringView(u"TtFfωΩ").contains(params[i]->nom[0]))
            periode = i;
    }
    if (periode != 0)
        PeriodeOuFrequence = periode;
    if (CompilationGlobale)
        return;
    // In page models the phase and period are never fitted through their inverse; perdMarques(0)
    // does nothing when no period was found.
    perdMarques(Phase);
    perdMarques(periode);
}

bool Tmodele::compileModele(const QString &LigneCourante, int &posErreur, int &LongErreur)
{
    // On a compile error the message is kept and enTete cleared, while posErreur and LongErreur
    // hold what erreurLigne set.
    bool ok = false;
    try {
        ok = compileM(LigneCourante, posErreur, LongErreur);
    } catch (const ECompile &e) {
        MessageErreurCompile = e.Message;
    }
    if (!ok)
        enTete.clear();
    return ok;
}

// --- tabulation

double Tmodele::valeurModele()
{
    return evalueSansErreur(calcul);
}

double Tmodele::ValeurEn(double x)
{
    // NaN when the abscissa is not a user quantity or nothing has been compiled.
    if (!EstUtilisateur(indexX) || calcul == nullptr)
        return std::numeric_limits<double>::quiet_NaN();
    const TlecteurLignes lecteur(*this);
    lecteur.place(x);
    return valeurModele();
}

void Tmodele::GenereM(TVecteur &X, TVecteur &Y, double miniX, double maxiX, bool logX, int &PointFinal)
{
    // L is at least 193; k, the points added per bend, is 0 for L = 193 and 3 for L = 481 (962 −
    // 386 = 576, /192), which gives M = 480.
    constexpr int NbrePoints = 193;
    const int L = int(std::max<std::size_t>({X.size(), Y.size(), std::size_t(NbrePoints)}));
    agrandit(X, L);
    agrandit(Y, L);
    const int k = std::max((2 * L - 386) / 192, 0); // points added at a bend
    const int M = 96 * k + 192;                     // fine steps over the range
    PointFinal = -1;
    // PointFinal stays −1, meaning no curve is drawn.
    if (!EstUtilisateur(indexX) || (logX && !(miniX > 0 && maxiX > 0)))
        return; // geometric steps need positive bounds
    const TlecteurLignes lecteur(*this);
    const auto valeur = [&](double v) {
        lecteur.place(v);
        return valeurModele();
    };
    // With bounds 1…100 in log mode the ratio is 10^(2/192), so 193 points end at 100.
    const double raison = std::pow(10.0, std::log10(maxiX / miniX) / (NbrePoints - 1));
    const double pas = (maxiX - miniX) / (NbrePoints - 1);
    X[0] = miniX;
    for (int j = 1; j < NbrePoints; ++j)
        X[j] = logX ? X[j - 1] * raison : X[j - 1] + pas;
    for (int j = 0; j < NbrePoints; ++j)
        Y[j] = valeur(X[j]);
    // NaN points go before the threshold and the bends are found, so indexes from here on refer to
    // the compacted points.
    int n = compacte(X, Y, nullptr, NbrePoints, [&](int j) { return !std::isnan(Y[j]); });
    const double limite = seuil(Y, n);
    const double raisonFine = std::pow(10.0, std::log10(maxiX / miniX) / M);
    const double pasFin = (maxiX - miniX) / M;
    int fin = n; // points are appended here
    for (int p = 1; p < n - 1;) {
        // At a bend, k points are appended starting from X[p − 1] at the fine step while room
        // remains; with k = 3 they span 3/480 of the range, just past one coarse step of 1/192,
        // and p skips its neighbour.
        if (deuxiemeDifference(Y, p) > limite && fin + k <= L) {
            double x = X[p - 1];
            for (int j = 0; j < k; ++j) {
                x = logX ? x * raisonFine : x + pasFin;
                X[fin] = x;
                Y[fin] = valeur(x);
                ++fin;
            }
            p += 2;
        } else {
            p += 1;
        }
    }
    n = compacte(X, Y, nullptr, fin, [&](int j) { return !std::isnan(Y[j]); });
    // Appended points sit at the end, so the sort by X puts them back in place for drawing.
    trie(X, Y, nullptr, n);
    PointFinal = n - 1;
}

void Tmodele::GenereMGlb(TVecteur &X, TVecteur &Y, double miniX, double maxiX, bool logX, int &PointFinal)
{
    // A global curve always has 257 points with no NaN removal or refinement, and PointFinal is
    // always 256.
    constexpr int NbrePas = 256;
    agrandit(X, NbrePas + 1);
    agrandit(Y, NbrePas + 1);
    const double raison = std::pow(10.0, std::log10(maxiX / miniX) / NbrePas);
    const double pas = (maxiX - miniX) / NbrePas;
    Tgrandeur *x = indexX >= 0 && indexX < grandeurInconnue ? grandeurs[indexX] : nullptr;
    X[0] = miniX;
    for (int j = 0; j <= NbrePas; ++j) {
        if (j > 0)
            X[j] = logX ? X[j - 1] * raison : X[j - 1] + pas;
        if (x != nullptr)
            x->valCourante = X[j];
        Y[j] = valeurModele();
    }
    PointFinal = NbrePas;
}

void Tmodele::GenereEquation(TVecteur &X, TVecteur &Y, CodeGrandeur axeX, CodeGrandeur axeY, int page,
                             int &PointFinal)
{
    // All 341 points are set to NaN first, so an early return still leaves PointFinal at 340 over
    // an empty curve.
    constexpr int NbrePoints = 341;
    agrandit(X, NbrePoints);
    agrandit(Y, NbrePoints);
    PointFinal = NbrePoints - 1;
    std::fill_n(X.begin(), NbrePoints, NaN);
    std::fill_n(Y.begin(), NbrePoints, NaN);
    if (grandeurs[cIndice] != nullptr)
        grandeurs[cIndice]->valCourante = 0;
    if (!EstUtilisateur(indexX) || !EstUtilisateur(indexY) || !EstUtilisateur(axeX) || !EstUtilisateur(axeY)
        || page < 1 || page > NbrePages)
        return;
    // The experimental Variable the abscissa comes from, which the points run over.
    CodeGrandeur u = indexX;
    // A computed abscissa is run over through the first quantity it depends on, when that is a
    // user quantity.
    if (grandeurs[indexX]->fonct.genreC != g_experimentale) {
        const CodeGrandeur debut = grandeurs[indexX]->fonct.ChercheDebutDepend();
        if (EstUtilisateur(debut))
            u = debut;
    }
    const PVecteur &colonne = pages[page]->ValeurVar[u];
    if (!colonne)
        return;
    double maxi = NaN;
    double mini = NaN;
    MinMaxVecteur(*colonne, maxi, mini, 0, pages[page]->nmes() - 1);
    // The step is range/341, so the points run from mini to mini + 340/341 of the range: 0…341
    // gives steps of 1 ending at 340.
    const double pas = (maxi - mini) / NbrePoints;
    // Computes again the function or equation Variables with codes in (de, a], in code order,
    // optionally only those depending on dependDe.
    const auto evalueFormules = [](CodeGrandeur de, CodeGrandeur a, const Tgrandeur *dependDe) {
        for (CodeGrandeur c = de + 1; c <= a && c < NbreGrandeurs; ++c) {
            Tgrandeur &g = *grandeurs[c];
            if (g.genreG != Variable || (g.fonct.genreC != g_fonction && g.fonct.genreC != g_equation))
                continue;
            if (dependDe != nullptr && !g.fonct.depend.test(IndexNom(dependDe->nom)))
                continue;
            g.valCourante = evalueSansErreur(g.fonct.calcul);
        }
    };
    for (int j = 0; j < NbrePoints; ++j) {
        // Order matters: the quantities up to the abscissa follow u, then the model gives y, then
        // the quantities up to the axes that read y follow it.
        grandeurs[u]->valCourante = mini + j * pas;
        evalueFormules(u, indexX, nullptr);
        // y reads NaN while its own model is being evaluated.
        addrY->valCourante = NaN;
        addrY->valCourante = valeurModele();
        evalueFormules(indexY, std::max(axeX, axeY), addrY);
        X[j] = grandeurs[axeX]->valCourante;
        Y[j] = grandeurs[axeY]->valCourante;
    }
}

// Residues are measured minus theoretical values over rows Debut…Fin of interval mC on the current
// page; any failed check leaves the reset statistics.
void Tmodele::CalculResidu(int mC, int /*Classe*/)
{
    *ResiduStat = TcalculStatistiqueResidu();
    const Tpage *courante = PageCourante();
    if (mC < 1 || mC > NbreIntervalles || courante == nullptr || !EstUtilisateur(indexY))
        return;
    const Tpage &p = *courante;
    const int debut = p.Debut[mC];
    const int n = p.Fin[mC] - debut + 1;
    // The interval must fit the page rows and the residue capacity, and the ordinate must have a
    // column.
    if (n > NbreMaxPointsResidus || n < 1 || debut < 0 || debut + n > p.nmes() || !p.ValeurVar[indexY])
        return;
    ResiduStat->SetValeur(n, NbreParamModele);
    const TVecteur &y = *p.ValeurVar[indexY];
    const TVecteur &theorique = p.Theorique(mC);
    for (int i = 0; i < n; ++i)
        ResiduStat->Residus[i] = y[debut + i] - theorique[debut + i];
    ResiduStat->Calcul();
}

void Tmodele::Assign(const Tmodele &A)
{
    // Trees, addresses and depend are not copied, which is why OublieModelesLisant also checks the
    // codes.
    indexX = A.indexX;
    indexY = A.indexY;
    indexYp = A.indexYp;
    Implicite = A.Implicite;
    Ajuste = A.Ajuste;
    enTete = A.enTete;
    IsSinusoide = A.IsSinusoide;
    IsCosinus = A.IsCosinus;
    Amplitude = A.Amplitude;
    Phase = A.Phase;
    PeriodeOuFrequence = A.PeriodeOuFrequence;
    Lineaire = A.Lineaire;
    LineaireVar = A.LineaireVar;
    couleurM = A.couleurM;
    LigneMemo = A.LigneMemo;
}

// chi² is allowed only when the ordinate and every read quantity except the abscissa have known
// uncertainties; the loop stops at the first failure.
bool Tmodele::chi2Permis() const
{
    bool ok = true;
    if (EstUtilisateur(indexY))
        Chi2PermisGrandeur(ok, indexY);
    for (CodeGrandeur c = 0; c < NbreGrandeurs && ok; ++c)
        if (depend.test(c) && c != indexX)
            Chi2PermisGrandeur(ok, c);
    return ok;
}

QString Tmodele::expressionLatex(const QString &exposantX) const
{
    return ElementLatex(calcul, indexX, exposantX);
}

void GenereModeleParametrique(TVecteur &X, TVecteur &Y, int &PointFinal, double tmin, double tmax)
{
    // Model 1 gives X and model 2 gives Y, both evaluated with quantity 0 set to t; a bend adds 18
    // points at a step of range/2000.
    constexpr int NbreMax = 2048;
    constexpr int NbrePas = 200;
    constexpr int Ajoutes = 18;
    agrandit(X, NbreMax);
    agrandit(Y, NbreMax);
    PointFinal = -1;
    Tmodele *mx = Modeles[1];
    Tmodele *my = Modeles[2];
    if (mx == nullptr || my == nullptr || NbreGrandeurs == 0)
        return;
    if (grandeurs[cIndice] != nullptr)
        grandeurs[cIndice]->valCourante = 0;
    TVecteur t(NbreMax, NaN);
    const auto point = [&](int j) {
        grandeurs[0]->valCourante = t[j];
        X[j] = evalueSansErreur(mx->calcul);
        Y[j] = evalueSansErreur(my->calcul);
    };
    const double pas = (tmax - tmin) / NbrePas;
    for (int j = 0; j <= NbrePas; ++j) {
        t[j] = tmin + j * pas;
        point(j);
    }
    // At most 100 bends fit (p = 1, 3, …, 199), so fin never exceeds 201 + 1800 = 2001, inside the
    // 2048 slots.
    const double seuilX = seuil(X, NbrePas + 1);
    const double seuilY = seuil(Y, NbrePas + 1);
    const double pasFin = (tmax - tmin) / 2000;
    int fin = NbrePas + 1;
    for (int p = 1; p < NbrePas;) {
        const bool nombres = !std::isnan(X[p]) && !std::isnan(Y[p]);
        if (nombres && (deuxiemeDifference(X, p) > seuilX || deuxiemeDifference(Y, p) > seuilY)) {
            for (int j = 1; j <= Ajoutes; ++j) {
                // The 18 fine steps span 0.009 of the range, just short of t[p + 1], which lies
                // two coarse steps of 0.005 beyond t[p − 1].
                t[fin] = t[p - 1] + j * pasFin;
                point(fin);
                ++fin;
            }
            p += 2;
        } else {
            p += 1;
        }
    }
    const int n = compacte(X, Y, &t, fin, [&](int j) { return !std::isnan(X[j]) && !std::isnan(Y[j]); });
    // Sorting on t puts appended points back in curve order, carrying X and Y.
    trie(t, X, &Y, n);
    PointFinal = n - 1;
}

void InitialiseParametresPage()
{
    Tpage *const courante = PageCourante();
    if (courante == nullptr)
        return;
    Tpage &p = *courante;
    // A missing value is taken from the previous page, else page 1, else the parameter's
    // OrdreDeGrandeur; values already present stay.
    for (int i = 1; i <= NbreParam; ++i) {
        if (!std::isnan(p.ValeurParam[i]))
            continue;
        double v = NaN;
        if (pageCourante > 1)
            v = pages[pageCourante - 1]->ValeurParam[i];
        if (std::isnan(v))
            v = pages[1]->ValeurParam[i];
        if (std::isnan(v) && Parametres[i] != nullptr)
            v = OrdreDeGrandeur(*Parametres[i]);
        p.ValeurParam[i] = v;
    }
}

// --- fit intervals

void Tpage::ResetDebutFin(int i)
{
    // The full page, trimmed at both ends of rows where x or y is missing: with 10 rows and rows
    // 0, 1 and 9 missing it gives 2…8.
    Debut[i] = 0;
    Fin[i] = Fnmes - 1;
    if (i > NbreModele || Modeles[i] == nullptr)
        return;
    const CodeGrandeur x = Modeles[i]->indexX;
    const CodeGrandeur y = Modeles[i]->indexY;
    if (x == grandeurInconnue || y == grandeurInconnue)
        return;
    auto manque = [&](int r) { return ligneNaN(x, r) || ligneNaN(y, r); };
    while (Debut[i] < Fnmes && manque(Debut[i]))
        ++Debut[i];
    while (Fin[i] > Debut[i] && manque(Fin[i]))
        --Fin[i];
}

void Tpage::VerifIntervalles()
{
    for (int i = 1; i <= NbreIntervalles; ++i) {
        // Fin below Debut marks the interval as holding no row.
        if (Fnmes == 0) { // an empty page: an empty interval, never a row -1
            Debut[i] = 0;
            Fin[i] = -1;
            continue;
        }
        if (Fin[i] < 0 || Fin[i] >= Fnmes)
            Fin[i] = Fnmes - 1;
        if (Debut[i] < 0 || Debut[i] >= Fnmes)
            Debut[i] = 0;
        // Bounds outside the page fall back to the first or last row, and reversed bounds are
        // swapped.
        if (Fin[i] < Debut[i])
            std::swap(Debut[i], Fin[i]);
        // A one-row interval is widened to the whole page, then trimmed.
        if (Fin[i] == Debut[i])
            ResetDebutFin(i);
        if (i > NbreModele || Modeles[i] == nullptr)
            continue;
        const CodeGrandeur x = Modeles[i]->indexX;
        const CodeGrandeur y = Modeles[i]->indexY;
        // Leading rows missing y, then x, are skipped; trailing rows are trimmed the same way
        // without crossing Debut.
        for (CodeGrandeur c : {y, x})
            if (c != grandeurInconnue)
                while (Debut[i] >= 0 && Debut[i] < Fnmes && ligneNaN(c, Debut[i]))
                    ++Debut[i];
        for (CodeGrandeur c : {y, x})
            if (c != grandeurInconnue)
                while (Fin[i] > Debut[i] && Fin[i] < Fnmes && ligneNaN(c, Fin[i]))
                    --Fin[i];
    }
}

// --- chi² and crossings

void Chi2PermisGrandeur(bool &ok, CodeGrandeur code)
{
    if (!EstUtilisateur(code))
        return;
    const Tgrandeur &g = *grandeurs[code];
    // Only experimental quantities with no computed-uncertainty expression are checked; the others
    // leave ok unchanged.
    if (g.fonct.genreC != g_experimentale || !g.IncertCalc.expression.isEmpty())
        return;
    if (g.genreG == Variable) {
        const Tpage *p = PageCourante();
        if (p == nullptr)
            return;
        const ColonneIncert &incert = p->IncertVar[code];
        // A Variable needs every row's uncertainty on the current page; an absent column is not
        // checked.
        for (int i = 0; incert && i < p->nmes(); ++i)
            if (std::isnan(incert.valeur(std::size_t(i))))
                ok = false;
    } else if (g.genreG == Constante) {
        // A constant needs its uncertainty on each active page.
        for (int i = 1; i <= NbrePages; ++i)
            if (pages[i]->Active && std::isnan(pages[i]->IncertConst[code]))
                ok = false;
    }
}

void CalculIntersection(CodePage p, CodeGrandeur code, Pelement f, Pelement g, double &x,
                        double &y, double x1, double x2)
{
    // Both results stay NaN unless a crossing is found; errors from Evalue are not caught here.
    x = std::numeric_limits<double>::quiet_NaN();
    y = x;
    if (p < 0 || p > NbrePages || pages[p] == nullptr || code < 0 || code >= grandeurInconnue
        || grandeurs[code] == nullptr)
        return;
    pages[p]->affecteConstParam();
    Tgrandeur &t = *grandeurs[code];
    auto ecart = [&](double v) {
        t.valCourante = v;
        return Evalue(f) - Evalue(g);
    };
    double d1 = ecart(x1);
    double d2 = ecart(x2);
    // An end where f − g is exactly zero is taken as it stands.
    if (d1 == 0) { // a root at an end is the crossing
        x = x1;
    } else if (d2 == 0) {
        x = x2;
    } else {
        // Bisection runs only on a sign change, for at most 15 halvings, so the interval shrinks
        // by up to 2^15 = 32768; without a sign change x stays NaN.
        for (int k = 0; k < 15 && d1 * d2 < 0; ++k) {
            x = (x1 + x2) / 2;
            const double d = ecart(x);
            // The root lies between x and x2 when their differences have opposite signs, so x
            // becomes the lower end; otherwise the upper.
            if (d * d2 < 0) {
                x1 = x;
                d1 = d;
            } else {
                x2 = x;
                d2 = d;
            }
        }
    }
    if (std::isnan(x))
        return;
    t.valCourante = x;
    y = Evalue(f);
}

namespace {

// Nothing of the model names a quantity any more: neither its trees nor its codes, which
// the compilation of the expressions gives to other quantities.
void oublie(Tmodele &m)
{
    // Freed trees and cleared addresses and codes leave no reference to quantities that
    // compilation may renumber.
    LibereElement(m.calcul);
    LibereElement(m.fchi2);
    m.addrY = m.addrYp = m.addrYp2 = nullptr;
    m.indexX = m.indexY = m.indexYp = grandeurInconnue;
    m.depend.reset();
}

template <class F> void pourChaqueModele(F f)
{
    // Page models, page superposed functions and their global counterparts, skipping empty slots.
    for (TableauModeles *t : {&Modeles, &FonctionsSuperposees, &ModelesGlb, &FonctionsSuperposeesGlb})
        for (Tmodele *m : *t)
            if (m != nullptr)
                f(*m);
}

std::vector<TarbresSuivis *> &arbresSuivis()
{
    // The live TarbresSuivis objects, each added by its constructor and removed by its destructor.
    static std::vector<TarbresSuivis *> suivis;
    return suivis;
}

// The trees kept beside the models that f says to let go of, freed.
template <class F> void oublieArbresSuivis(F f)
{
    for (TarbresSuivis *a : arbresSuivis())
        a->oublie(f);
}

// Whether tree t reads a quantity of retirees.
bool litRetiree(Pelement t, const TsetGrandeur &retirees)
{
    TsetGrandeur lues;
    CollecteDependances(t, lues);
    return (lues & retirees).any();
}

} // namespace

void OublieModelesLisant(const TsetGrandeur &retirees)
{
    const auto code = [&retirees](CodeGrandeur c) {
        return c >= 0 && c < grandeurInconnue && retirees.test(std::size_t(c));
    };
    const auto retiree = [&code](const Tgrandeur *g) { return g != nullptr && code(IndexGrandeur(g)); };
    // A model's codes count too: a copy of another's (Assign) holds them without a tree.
    pourChaqueModele([&](Tmodele &m) {
        // A model is forgotten when its tree reads a removed quantity or when any of its addresses
        // or codes names one.
        if (litRetiree(m.calcul, retirees) || retiree(m.addrY) || retiree(m.addrYp) || retiree(m.addrYp2)
            || code(m.indexX) || code(m.indexY) || code(m.indexYp))
            oublie(m);
    });
    oublieArbresSuivis([&retirees](Pelement t) { return litRetiree(t, retirees); });
}

void OublieModeles()
{
    pourChaqueModele(oublie);
    // Every tracked tree is let go, whatever it reads.
    oublieArbresSuivis([](Pelement) { return true; });
}

void OublieModelesLisant(const Tgrandeur *g)
{
    pourChaqueModele([g](Tmodele &m) {
        // Same as the set version, matched by address, checking fchi2 as well but not the codes.
        if (m.addrY == g || m.addrYp == g || m.addrYp2 == g || LitGrandeur(m.calcul, g) || LitGrandeur(m.fchi2, g))
            oublie(m);
    });
    oublieArbresSuivis([g](Pelement t) { return LitGrandeur(t, g); });
}

TarbresSuivis::TarbresSuivis()
{
    // Registration lets the OublieModeles functions reach this object until it is destroyed.
    arbresSuivis().push_back(this);
}

TarbresSuivis::~TarbresSuivis()
{
    std::erase(arbresSuivis(), this);
}
