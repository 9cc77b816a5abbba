// Column-wise evaluation: one node over a whole block of rows, read straight from the page's
// columns, instead of one walk of the tree per row. Each node computes, row by row, what
// Evalue computes, so the values are the same bits; a block that raises is evaluated again
// by the caller row by row, so that each row keeps its own NaN and message.
#include "document/formules/evalue.h"

#include "document/modele/grandeurs.h"
#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/fmath.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// What a sub-tree depends on.
enum class Nature {
    constante, // the same on every row of the page: evaluated once per block
    ligne,     // a function of the row's loaded values: evaluated node by node
    autre      // anything else (tests, recurrences, column-wide functions, random numbers)
};

// Deeper trees are left to the row-by-row walk (the work buffers are per depth).
constexpr int profondeurMaxi = 64;

bool estIndice(const Tgrandeur *g) { return g == grandeurs[cIndice]; }

// The value or uncertainty column a quantity node reads on each row, when affecteLigne loads
// it (the Variables of the index, with that column); none for a value that stays.
const TVecteur *colonne(const Tgrandeur *g, bool incertitude)
{
    const PVecteur &v = incertitude ? g->ValIncert : g->valeur;
    if (g->genreG != Variable || !v)
        return nullptr;
    for (int k = 0; k < NbreVariab; ++k)
        if (grandeurs[indexVariab[k]] == g)
            return &*v;
    return nullptr;
}

Nature combine(Nature a, Nature b)
{
    if (a == Nature::autre || b == Nature::autre)
        return Nature::autre;
    return a == Nature::ligne || b == Nature::ligne ? Nature::ligne : Nature::constante;
}

Nature nature(Pelement t, int profondeur)
{
    if (t == nullptr || profondeur > profondeurMaxi)
        return Nature::autre;
    switch (t->TypeElement) {
    case Nombre:
    case RacineMoinsUn:
        return Nature::constante;
    case Grandeur:
    case Incert:
        return estIndice(t->Pvar) || colonne(t->Pvar, t->TypeElement == Incert) != nullptr
                   ? Nature::ligne
                   : Nature::constante;
    case Operateur:
        return combine(nature(t->OperG, profondeur + 1), nature(t->OperD, profondeur + 1));
    case Fonction:
        if (t->AdresseF == nullptr || t->AdresseF == FonctionAleatoire)
            return Nature::autre; // one draw per row, in the order of the rows
        return nature(t->Operand, profondeur + 1);
    default:
        return Nature::autre;
    }
}

// Work buffers, one per depth of the tree, kept from one block to the next.
double *tampon(int profondeur)
{
    static std::vector<std::vector<double>> tampons;
    if (tampons.size() <= std::size_t(profondeur))
        tampons.resize(profondeur + 1);
    std::vector<double> &b = tampons[profondeur];
    if (b.size() < std::size_t(TailleBloc))
        b.resize(TailleBloc);
    return b.data();
}

// The values of a quantity node: its column read in place, or the row index into v.
const double *feuille(Pelement t, int debut, int n, double *v)
{
    const Tgrandeur *g = t->Pvar;
    const bool incertitude = t->TypeElement == Incert;
    if (estIndice(g)) {
        for (int k = 0; k < n; ++k)
            v[k] = incertitude ? 0 : double(debut + k);
        return v;
    }
    const TVecteur &c = *colonne(g, incertitude);
    if (std::size_t(debut + n) > c.size())
        throw EMathError(constmes::erOperationInvalide); // the caller's row walk decides
    return c.data() + debut;
}

void operation(char16_t op, const double *a, const double *b, int n, double *v)
{
    switch (op) {
    case u'+':
        for (int k = 0; k < n; ++k)
            v[k] = a[k] + b[k];
        return;
    case u'-':
        for (int k = 0; k < n; ++k)
            v[k] = a[k] - b[k];
        return;
    case u'*':
        for (int k = 0; k < n; ++k)
            v[k] = a[k] * b[k];
        return;
    case u'/':
        for (int k = 0; k < n; ++k)
            v[k] = a[k] / b[k];
        return;
    default:
        for (int k = 0; k < n; ++k)
            v[k] = OperationReelle(op, a[k], b[k]);
    }
}

// A missing value never reaches the routine, as in Evalue; the commonest ones inline.
void fonction(FonctionMath f, const double *a, int n, double *v)
{
    if (f == FonctionOppose)
        for (int k = 0; k < n; ++k)
            v[k] = std::isnan(a[k]) ? a[k] : -a[k];
    else if (f == FonctionCarre)
        for (int k = 0; k < n; ++k)
            v[k] = std::isnan(a[k]) ? a[k] : a[k] * a[k];
    else
        for (int k = 0; k < n; ++k)
            v[k] = std::isnan(a[k]) ? a[k] : f(a[k]);
}

// The n values of t: v, or a column read in place; v may be written either way.
const double *valeurs(Pelement t, int debut, int n, double *v, int profondeur)
{
    if (nature(t, profondeur) == Nature::constante) {
        std::fill_n(v, n, Evalue(t));
        return v;
    }
    switch (t->TypeElement) {
    case Grandeur:
    case Incert:
        return feuille(t, debut, n, v);
    case Operateur: {
        const double *const a = valeurs(t->OperG, debut, n, tampon(profondeur), profondeur + 1);
        const double *const b = valeurs(t->OperD, debut, n, v, profondeur + 1);
        operation(t->CodeOp.unicode(), a, b, n, v);
        return v;
    }
    case Fonction:
        fonction(t->AdresseF, valeurs(t->Operand, debut, n, v, profondeur + 1), n, v);
        return v;
    default:
        throw EMathError(constmes::erOperationInvalide); // not reached: nature() said so
    }
}

} // namespace

bool EvaluableParBlocs(Pelement t)
{
    return nature(t, 0) != Nature::autre;
}

void EvalueBloc(Pelement t, int debut, int n, double *v)
{
    n = std::min(n, TailleBloc);
    const double *const r = valeurs(t, debut, n, v, 0);
    if (r != v)
        std::copy_n(r, n, v);
}
