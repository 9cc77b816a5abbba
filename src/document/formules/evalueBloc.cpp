// Column-wise evaluation: one node over a whole block of rows, read straight from the page's
// columns, instead of one walk of the tree per row. Each node computes, row by row, what
// Evalue computes, so the values are the same bits; a block that raises is evaluated again
// by the caller row by row, so that each row keeps its own NaN and message.
#include "document/formules/evalue.h"

#include "document/formules/grandeurs.h"
#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/fmath.h"
#include "numerics/pile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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

// The values of the shared nodes met in one group of rows: an open-addressing table emptied
// by a new generation number, so that a group allocates nothing.
class TablePartages
{
public:
    void vide()
    {
        ++generation_;
        nombre_ = 0;
    }
    const Valeurs *trouve(const Telement *t) const
    {
        if (cases_.empty())
            return nullptr;
        for (std::size_t i = indice(t);; i = (i + 1) & (cases_.size() - 1)) {
            const Case &c = cases_[i];
            if (c.generation != generation_)
                return nullptr;
            if (c.noeud == t)
                return &c.valeurs;
        }
    }
    void ajoute(const Telement *t, Valeurs v)
    {
        if (2 * (nombre_ + 1) > cases_.size())
            agrandit();
        std::size_t i = indice(t);
        while (cases_[i].generation == generation_)
            i = (i + 1) & (cases_.size() - 1);
        cases_[i] = {t, v, generation_};
        ++nombre_;
    }

private:
    struct Case
    {
        const Telement *noeud = nullptr;
        Valeurs valeurs;
        std::uint64_t generation = 0;
    };
    std::size_t indice(const Telement *t) const
    {
        return (reinterpret_cast<std::uintptr_t>(t) >> 4) * 0x9E3779B97F4A7C15ull >> 20 & (cases_.size() - 1);
    }
    void agrandit()
    {
        std::vector<Case> anciennes = std::move(cases_);
        cases_.assign(std::max<std::size_t>(64, 2 * anciennes.size()), Case{});
        nombre_ = 0;
        for (const Case &c : anciennes)
            if (c.generation == generation_)
                ajoute(c.noeud, c.valeurs);
    }
    std::vector<Case> cases_;
    std::size_t nombre_ = 0;
    std::uint64_t generation_ = 1;
};

// Work buffers, one per depth of the tree, and the values of the nodes that several trees
// hold (an uncertainty shares the subtrees of its formula), computed once per block as Evalue
// computes them once per row. Kept from one block to the next.
struct Travail
{
    std::vector<std::vector<double>> tampons;
    TablePartages partages;
    std::vector<std::vector<double>> copies; // the shared values, each in a buffer of its own
    std::size_t copiesUtilisees = 0;
    // A tree of many shared nodes keeps a value per shared node: its rows go by smaller
    // groups, so that these values stay in the caches (the group of the last tree seen).
    const Telement *dernierArbre = nullptr;
    int groupe = TailleBloc;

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
    if (const Valeurs *deja = w.partages.trouve(t))
        return *deja;
    Valeurs r = calcul(t, debut, n, v, profondeur);
    if (r.p == v) { // a work buffer that later nodes write over: kept apart
        double *const c = w.copie();
        std::copy_n(v, n, c);
        r.p = c;
    }
    w.partages.ajoute(t, r);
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

const TVecteur *ColonneLue(Pelement t)
{
    return t != nullptr && t->TypeElement == Grandeur ? colonne(t->Pvar, false) : nullptr;
}

bool EvaluableParBlocs(Pelement t)
{
    std::unordered_set<const Telement *> vus;
    return evaluable(t, vus);
}

void EvalueBloc(Pelement t, int debut, int n, double *v)
{
    n = std::min(n, TailleBloc);
    Travail &w = travail();
    const int groupe = w.dernierArbre == t ? w.groupe : TailleBloc;
    std::size_t partages = 0;
    for (int o = 0; o < n; o += groupe) {
        const int m = std::min(groupe, n - o);
        w.partages.vide();
        w.copiesUtilisees = 0;
        const Valeurs r = valeurs(t, debut + o, m, v + o, 0);
        if (r.constante())
            std::fill_n(v + o, m, r.c);
        else if (r.p != v + o)
            std::copy_n(r.p, m, v + o);
        partages = std::max(partages, w.copiesUtilisees);
    }
    w.dernierArbre = t;
    w.groupe = int(std::clamp<std::size_t>(std::size_t(TailleBloc) * 32 / std::max<std::size_t>(partages, 32), 16,
                                           std::size_t(TailleBloc)));
}
