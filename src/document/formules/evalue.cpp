#include "document/formules/evalue.h"

#include "document/formules/document.h"
#include "document/formules/grandeurs.h"
#include "numerics/constmes.h"
#include "numerics/entiers.h"
#include "numerics/exceptions.h"
#include "numerics/fmath.h"
#include "numerics/maths.h"
#include "numerics/pile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include "numerics/nan.h"

namespace {

// Each call of Evalue is one evaluation with a number of its own; a node that several trees
// hold (a subtree of a formula shared by its uncertainty) keeps its value for the evaluation
// that computed it, so that a shared subtree is computed once and not once per reference.
// An evaluation inside another (a column-wide function walking its rows) has its own number,
// and the outer one gets its number back when it ends.
std::uint64_t derniereEvaluation = 0;
std::uint64_t evaluationCourante = 0;

double valeur(Pelement t);

// Errors are thrown out of line so that the hot switch stays small.
[[noreturn, gnu::cold, gnu::noinline]] void ErreurNonInitialisee()
{
    throw EMathError(constmes::erFonctionNonInitialisee);
}

[[noreturn, gnu::cold, gnu::noinline]] void ErreurOperation()
{
    throw EMathError(constmes::erOperationInvalide);
}

// A comparison holds or not: 1 or 0. A missing operand cannot be compared and raises, so
// that the row becomes NaN with the message instead of taking a branch silently.
inline double Compare(bool vrai, double a, double b)
{
    if (std::isnan(a) || std::isnan(b)) [[unlikely]]
        ErreurOperation();
    return vrai ? 1 : 0;
}

// The bitwise operators work on 32-bit integers, rounded half to even.
std::int32_t Entier32(double x)
{
    const auto n = ArrondiEntier<std::int32_t>(x);
    if (!n) [[unlikely]]
        ErreurOperation();
    return *n;
}

[[gnu::noinline]] double OperationRare(char16_t op, double a, double b)
{
    switch (op) {
    case u'A':
        return Entier32(a) & Entier32(b);
    case u'O':
        return Entier32(a) | Entier32(b);
    case u'X':
        return Entier32(a) ^ Entier32(b);
    case u'#':
        return ModuloTour(a - b);
    case u'@':
        return ModuloTour(a + b);
    case u'&':
        return ArcTangente2(a, b); // the angle of the point (x = b, y = a)
    default:
        return NaN;
    }
}

inline double Operation(char16_t op, double a, double b)
{
    switch (op) {
    case u'+':
        return a + b;
    case u'-':
        return a - b;
    case u'*':
        return a * b;
    case u'/':
        return a / b;
    case u'^':
        return std::pow(a, b);
    case u'=':
        return a == b ? 1 : 0;
    case u'<':
        return Compare(a < b, a, b);
    case u'>':
        return Compare(a > b, a, b);
    case u'\u2264':
        return Compare(a <= b, a, b);
    case u'\u2265':
        return Compare(a >= b, a, b);
    default:
        return OperationRare(op, a, b);
    }
}

// The code of a quantity in the table: its own code when that is still right, else found
// by identity (codes move when quantities are removed).
CodeGrandeur CodeDe(const Tgrandeur *g)
{
    if (g->indexG >= 0 && g->indexG < grandeurInconnue && grandeurs[g->indexG] == g)
        return g->indexG;
    for (CodeGrandeur i = 0; i < NbreGrandeurs; ++i)
        if (grandeurs[i] == g)
            return i;
    return grandeurInconnue;
}

// The number 1..10 of a model parameter, from the table of its genre; 0 when none.
int NumeroParametre(const Tgrandeur *g)
{
    const TableauParametres &table = g->genreG == ParamDiff1   ? ParametresDiff1
                                     : g->genreG == ParamDiff2 ? ParametresDiff2
                                                               : Parametres;
    for (int k = 1; k <= MaxParametres; ++k)
        if (table[k] == g)
            return k;
    return 0;
}

// Value (or uncertainty) of a quantity at a given row (Variable) or page (constant,
// parameter); NaN outside the rows or pages, or for an index that is no integer.
[[gnu::noinline]] double ValeurIndicee(Pelement t, bool incertitude)
{
    if (Pelement index = incertitude ? t->IndexLigneE : t->IndexLigne)
        t->Numero = valeur(index);
    const auto n = ArrondiEntier<int>(t->Numero);
    if (!n)
        return NaN;
    const Tgrandeur *g = t->Pvar;
    switch (g->genreG) {
    case Variable: {
        if (incertitude) // NaN for a row never written
            return *n < 0 || *n >= NmesCourant || !g->ValIncert ? NaN : g->ValIncert.valeur(std::size_t(*n));
        const PVecteur &v = g->valeur;
        if (*n < 0 || *n >= NmesCourant || !v || *n >= static_cast<int>(v->size()))
            return NaN;
        return (*v)[*n];
    }
    case Constante: {
        const CodeGrandeur code = CodeDe(g);
        return code == grandeurInconnue ? NaN : ConstantePage(*n, code, incertitude);
    }
    case ParamNormal:
    case ParamDiff1:
    case ParamDiff2: {
        const int k = NumeroParametre(g);
        return k == 0 ? NaN : ParametrePage(*n, k, incertitude);
    }
    default:
        return NaN;
    }
}

[[gnu::noinline]] double ValeurPieceWise(Pelement t)
{
    while (t != nullptr && t->TypeElement == PieceWise) {
        if (t->PWtest == nullptr)
            return valeur(t->PWtestElse);
        if (valeur(t->PWtest) > 0)
            return valeur(t->PWthen);
        t = t->PWtestElse;
    }
    return valeur(t);
}

// Column-wide functions that make sense in a transfer function: the waveforms take a
// missing duty cycle as one half; any other gives 1.
double GlbComplexe(Pelement t)
{
    using enum CodeFonctionGlb;
    switch (t->CodeFglb) {
    case Bruit:
    case Cnp:
    case Bessel:
        return EvalueGlb(t);
    case Creneau:
    case Triangle: {
        const double temps = Evalue(t->OperandGlb), f = Evalue(t->OperandDebut);
        double r = Evalue(t->OperandFin);
        if (std::isnan(r))
            r = 0.5;
        return t->CodeFglb == Creneau ? ::Creneau(temps, f, r) : ::Triangle(temps, f, r);
    }
    default:
        return 1;
    }
}

void FonctionComplexe(Pelement t, Complexe &z)
{
    Complexe a;
    EvalueComplexe(t->Operand, a);
    switch (t->CodeF) {
    case CodeFonction::absolue:
        z = {ModuleComplexe(a), 0};
        break;
    case CodeFonction::reelle:
        z = {a.reel, 0};
        break;
    case CodeFonction::imaginaire:
        z = {a.imag, 0};
        break;
    case CodeFonction::argument:
        z = {ArgumentComplexe(a), 0}; // radians, whatever the angle unit
        break;
    case CodeFonction::oppose:
        z = {-a.reel, -a.imag};
        break;
    case CodeFonction::inverse:
        DiviseComplexe(ComplexeUn, a, z);
        break;
    case CodeFonction::Carre:
        MultiplieComplexe(a, a, z);
        break;
    case CodeFonction::racine:
        RacineComplexe(a, z);
        break;
    case CodeFonction::exponentielle:
        ExpComplexe(a, z);
        break;
    default:
        z = {std::isnan(a.reel) ? a.reel : t->AdresseF(a.reel), 0};
    }
}

void OperateurComplexe(Pelement t, Complexe &z)
{
    Complexe a, b;
    EvalueComplexe(t->OperG, a);
    EvalueComplexe(t->OperD, b);
    switch (const char16_t op = t->CodeOp.unicode()) {
    case u'+':
        AjouteComplexe(a, b, z);
        break;
    case u'-':
    case u'=':
        SoustraitComplexe(a, b, z);
        break;
    case u'*':
        MultiplieComplexe(a, b, z);
        break;
    case u'/':
        DiviseComplexe(a, b, z);
        break;
    case u'^':
        PuissanceComplexe(a, b, z);
        break;
    default: // comparisons and bitwise operators on the real parts
        z = {Operation(op, a.reel, b.reel), 0};
    }
}

// Half the nodes of a formula are numbers and quantities: read them without a call.
[[gnu::always_inline]] inline double Operande(Pelement t)
{
    if (t != nullptr) {
        if (t->TypeElement == Grandeur)
            return t->Pvar->valCourante;
        if (t->TypeElement == Nombre)
            return t->Valeur;
    }
    return valeur(t);
}

} // namespace

void EvalueComplexe(Pelement t, Complexe &z)
{
    if (t == nullptr)
        ErreurNonInitialisee();
    if (PileBasse()) [[unlikely]]
        return SurPileNeuve([t, &z] { EvalueComplexe(t, z); });
    switch (t->TypeElement) {
    case Nombre:
        z = {t->Valeur, 0};
        break;
    case RacineMoinsUn:
        z = ComplexeI;
        break;
    case Grandeur:
        z = {t->Pvar->valCourante, t->Pvar->valCouranteIm};
        break;
    case Operateur:
        OperateurComplexe(t, z);
        break;
    case Fonction:
        FonctionComplexe(t, z);
        break;
    case IfThenElse: {
        Complexe test;
        EvalueComplexe(t->test, test);
        EvalueComplexe(test.reel > 0 ? t->positif : t->negatif, z);
        break;
    }
    case PieceWise: {
        Complexe test;
        while (t != nullptr && t->TypeElement == PieceWise && t->PWtest != nullptr) {
            EvalueComplexe(t->PWtest, test);
            if (test.reel > 0)
                return EvalueComplexe(t->PWthen, z);
            t = t->PWtestElse;
        }
        EvalueComplexe(t != nullptr && t->TypeElement == PieceWise ? t->PWtestElse : t, z);
        break;
    }
    case FonctionGlb:
        z = {GlbComplexe(t), 0};
        break;
    default: // indexed, recurrence and uncertainty nodes are real
        z = {Evalue(t), 0};
    }
}

namespace {

// The value of node t in the running evaluation.
[[gnu::always_inline]] inline double calcul(Pelement t)
{
    switch (t->TypeElement) {
    case Nombre:
    case RacineMoinsUn: // j alone is 0 in a real tree
        return t->Valeur;
    case Grandeur:
    case grandeurEuler:
        return t->Pvar->valCourante;
    case Operateur: {
        const double a = Operande(t->OperG);
        const double b = Operande(t->OperD);
        return Operation(t->CodeOp.unicode(), a, b);
    }
    case Fonction: {
        const double a = Operande(t->Operand);
        return std::isnan(a) ? a : t->AdresseF(a); // a missing value never reaches the routine
    }
    case IfThenElse:
        return valeur(valeur(t->test) > 0 ? t->positif : t->negatif); // NaN: else
    case PieceWise:
        return ValeurPieceWise(t);
    case FonctionGlb:
        return EvalueGlb(t);
    case Incert:
        return t->Pvar->IncertCourante;
    case GrandeurIndicee:
        return ValeurIndicee(t, false);
    case IncertIndicee:
        return ValeurIndicee(t, true);
    default:
        return NaN;
    }
}

[[gnu::noinline]] double memorise(Pelement t)
{
    const double v = calcul(t);
    t->memo = v;
    t->evaluationMemo = evaluationCourante;
    return v;
}

double valeur(Pelement t)
{
    if (t == nullptr) [[unlikely]]
        ErreurNonInitialisee();
    if (PileBasse()) [[unlikely]]
        return SurPileNeuve([t] { return valeur(t); });
    if (t->detenteurs > 1) [[unlikely]]
        return t->evaluationMemo == evaluationCourante ? t->memo : memorise(t);
    return calcul(t);
}

// One evaluation: the subtrees shared between the trees it evaluates keep their value.
struct Evaluation
{
    std::uint64_t englobante = evaluationCourante;
    Evaluation() { evaluationCourante = ++derniereEvaluation; }
    ~Evaluation() { evaluationCourante = englobante; }
};

} // namespace

double Evalue(Pelement t)
{
    Evaluation evaluation;
    return valeur(t);
}

void EvalueEnsemble(std::span<const Pelement> arbres, std::span<double> valeurs)
{
    Evaluation evaluation;
    for (std::size_t i = 0; i < arbres.size(); ++i)
        valeurs[i] = valeur(arbres[i]);
}

void affecteLigne(int i)
{
    for (int k = 0; k < NbreVariab; ++k) {
        Tgrandeur *g = grandeurs[indexVariab[k]];
        if (g->valeur)
            g->valCourante = (*g->valeur)[i];
        if (g->ValIncert)
            g->IncertCourante = g->ValIncert.valeur(std::size_t(i));
    }
    Tgrandeur *indice = grandeurs[cIndice];
    indice->valCourante = i;
    indice->IncertCourante = 0;
}

void affecteLigneFFT(int i)
{
    for (int k = 0; k < NbreVariab; ++k) {
        Tgrandeur *g = grandeurs[indexVariab[k]];
        if (g->valeurA)
            g->valCourante = (*g->valeurA)[i];
        else if (g->valeur)
            g->valCourante = (*g->valeur)[i];
    }
    grandeurs[cIndice]->valCourante = i;
    Tgrandeur *f = grandeurs[cFrequence];
    if (f->valeur)
        f->valCourante = (*f->valeur)[i];
}

double OperationReelle(char16_t op, double a, double b) { return Operation(op, a, b); }

void EvalueColonneOuNaN(Pelement t, int n, double *v)
{
    const bool blocs = EvaluableParBlocs(t);
    for (int debut = 0; debut < n; debut += TailleBloc) {
        const int m = std::min(TailleBloc, n - debut);
        if (blocs) {
            try {
                EvalueBloc(t, debut, m, v + debut);
                continue;
            } catch (const Exception &) {
                // walked again row by row below, for each row's message
            }
        }
        for (int r = debut; r < debut + m; ++r) {
            affecteLigne(r);
            v[r] = EvalueOuNaN(t);
        }
    }
    if (n > 0)
        affecteLigne(n - 1);
}

double ValeurLigne(Pelement g, int i)
{
    affecteLigne(i);
    return Evalue(g);
}

double ModuloTour(double x)
{
    const double tour = AngleEnDegre ? 360 : 2 * std::numbers::pi;
    return x - tour * std::nearbyint(x / tour);
}

double EvalueOuNaN(Pelement t)
{
    try {
        return Evalue(t);
    } catch (const Exception &e) {
        MessageErreurCalcul = e.Message;
        return NaN;
    }
}
