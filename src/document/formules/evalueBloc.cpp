// Column-wise evaluation: one node over a whole block of rows, read straight from the page's
// columns, instead of one walk of the tree per row. Each node computes, row by row, what
// Evalue computes, so the values are the same bits; a block that raises is evaluated again
// by the caller row by row, so that each row keeps its own NaN and message.
#include "document/formules/evalue.h"

#include "document/modele/grandeurs.h"
#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/fmath.h"
#include "numerics/pile.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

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

// The values of a node over the block: one value for every row (constant), or n values.
struct Valeurs
{
    const double *p = nullptr;
    double c = 0;
    bool constante() const { return p == nullptr; }
    double operator[](int k) const { return p != nullptr ? p[k] : c; }
};

// Work buffers, one per depth of the tree, and the values of the nodes that several trees
// hold (an uncertainty shares the subtrees of its formula), computed once per block as Evalue
// computes them once per row. Kept from one block to the next.
struct Travail
{
    std::vector<std::vector<double>> tampons;
    std::unordered_map<const Telement *, Valeurs> partages;
    std::vector<std::vector<double>> copies; // the shared values, each in a buffer of its own
    std::size_t copiesUtilisees = 0;

    double *tampon(int profondeur)
    {
        if (tampons.size() <= std::size_t(profondeur))
            tampons.resize(profondeur + 1);
        std::vector<double> &b = tampons[profondeur];
        b.resize(TailleBloc);
        return b.data();
    }
    double *copie()
    {
        if (copiesUtilisees == copies.size())
            copies.emplace_back(TailleBloc);
        return copies[copiesUtilisees++].data();
    }
};

Travail &travail()
{
    static Travail t;
    return t;
}

Valeurs feuille(Pelement t, int debut, int n, double *v)
{
    const Tgrandeur *g = t->Pvar;
    const bool incertitude = t->TypeElement == Incert;
    if (estIndice(g)) {
        if (incertitude)
            return {nullptr, 0};
        for (int k = 0; k < n; ++k)
            v[k] = double(debut + k);
        return {v, 0};
    }
    if (const TVecteur *c = colonne(g, incertitude)) {
        if (std::size_t(debut + n) > c->size())
            throw EMathError(constmes::erOperationInvalide); // the caller's row walk decides
        return {c->data() + debut, 0};
    }
    return {nullptr, incertitude ? g->IncertCourante : g->valCourante};
}

void operation(char16_t op, Valeurs a, Valeurs b, int n, double *v)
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
double appel(FonctionMath f, double a) { return std::isnan(a) ? a : f(a); }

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
            v[k] = appel(f, a[k]);
}

Valeurs valeurs(Pelement t, int debut, int n, double *v, int profondeur);

Valeurs calcul(Pelement t, int debut, int n, double *v, int profondeur)
{
    switch (t->TypeElement) {
    case Nombre:
    case RacineMoinsUn:
        return {nullptr, t->Valeur};
    case Grandeur:
    case Incert:
        return feuille(t, debut, n, v);
    case Operateur: {
        const Valeurs a = valeurs(t->OperG, debut, n, travail().tampon(profondeur), profondeur + 1);
        const Valeurs b = valeurs(t->OperD, debut, n, v, profondeur + 1);
        const char16_t op = t->CodeOp.unicode();
        if (a.constante() && b.constante())
            return {nullptr, OperationReelle(op, a.c, b.c)};
        operation(op, a, b, n, v);
        return {v, 0};
    }
    case Fonction: {
        const Valeurs a = valeurs(t->Operand, debut, n, v, profondeur + 1);
        if (a.constante())
            return {nullptr, appel(t->AdresseF, a.c)};
        fonction(t->AdresseF, a.p, n, v);
        return {v, 0};
    }
    default:
        throw EMathError(constmes::erOperationInvalide); // not reached: EvaluableParBlocs
    }
}

// The values of t; when they are n values, in v or read in place from a column.
Valeurs valeurs(Pelement t, int debut, int n, double *v, int profondeur)
{
    if (PileBasse()) [[unlikely]]
        return SurPileNeuve([=] { return valeurs(t, debut, n, v, profondeur); });
    if (t->detenteurs <= 1)
        return calcul(t, debut, n, v, profondeur);
    Travail &w = travail();
    if (const auto i = w.partages.find(t); i != w.partages.end())
        return i->second;
    Valeurs r = calcul(t, debut, n, v, profondeur);
    if (r.p == v) { // a work buffer that later nodes write over: kept apart
        double *const c = w.copie();
        std::copy_n(v, n, c);
        r.p = c;
    }
    w.partages.emplace(t, r);
    return r;
}

// Whether every node of t is one of those above, each shared node looked at once.
bool evaluable(Pelement t, std::unordered_set<const Telement *> &vus)
{
    if (PileBasse()) [[unlikely]]
        return SurPileNeuve([&] { return evaluable(t, vus); });
    if (t == nullptr)
        return false;
    if (t->detenteurs > 1 && !vus.insert(t).second)
        return true;
    switch (t->TypeElement) {
    case Nombre:
    case RacineMoinsUn:
    case Grandeur:
    case Incert:
        return true;
    case Operateur:
        return evaluable(t->OperG, vus) && evaluable(t->OperD, vus);
    case Fonction: // one random draw per row, in the order of the rows: left to the row walk
        return t->AdresseF != nullptr && t->AdresseF != FonctionAleatoire && evaluable(t->Operand, vus);
    default:
        return false;
    }
}

} // namespace

bool EvaluableParBlocs(Pelement t)
{
    std::unordered_set<const Telement *> vus;
    return evaluable(t, vus);
}

void EvalueBloc(Pelement t, int debut, int n, double *v)
{
    n = std::min(n, TailleBloc);
    Travail &w = travail();
    w.partages.clear();
    w.copiesUtilisees = 0;
    const Valeurs r = valeurs(t, debut, n, v, 0);
    if (r.constante())
        std::fill_n(v, n, r.c);
    else if (r.p != v)
        std::copy_n(r.p, n, v);
}
