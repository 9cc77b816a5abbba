// Column-wise evaluation: one node over a whole block of rows, read straight from the page's
// columns, instead of one walk of the tree per row. Each node computes, row by row, what
// Evalue computes, so the values are the same bits; a block that raises is evaluated again
// by the caller row by row, so that each row keeps its own NaN and message.
#include "document/formules/evalue.h"

#include "document/formules/grandeurs.h"
#include "document/formules/noeudsVus.h"
#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/fmath.h"
#include "numerics/pile.h"
#include "numerics/versions.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

bool estIndice(const Tgrandeur *g) { return g == grandeurs[cIndice]; }

// Whether affecteLigne loads the quantity's columns on each row (the Variables of the index).
bool chargeeParLigne(const Tgrandeur *g)
{
    for (int k = 0; k < NbreVariab; ++k)
        if (grandeurs[indexVariab[k]] == g)
            return true;
    return false;
}

// The value column a quantity node reads on each row; none for a value that stays.
const TVecteur *colonne(const Tgrandeur *g)
{
    if (g->genreG != Variable || !g->valeur)
        return nullptr;
    return chargeeParLigne(g) ? &*g->valeur : nullptr;
}

// The same for an uncertainty column, which reads NaN without taking memory when no row
// of it was ever written.
std::span<const double> colonneIncert(const Tgrandeur *g)
{
    if (g->genreG != Variable || !g->ValIncert || !chargeeParLigne(g))
        return {};
    return g->ValIncert.lignes();
}

// The values of a node over the block: one value for every row (constant), or n values.
struct Valeurs
{
    const double *p = nullptr;
    double c = 0;
    bool constante() const { return p == nullptr; }
    double operator[](int k) const { return p != nullptr ? p[k] : c; }
};

// The sines and cosines kept for their twins in one group of rows: an open-addressing table
// emptied by a new generation number, so that a group allocates nothing. The number also
// tells which group a shared node's values, kept in the node, belong to.
class TablePartages
{
public:
    void vide()
    {
        ++generation_;
        nombre_ = 0;
    }
    std::uint64_t generation() const { return generation_; }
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
    std::size_t indice(const Telement *t) const { return IndiceNoeud(t, cases_.size()); }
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
    // A value per shared node, for the whole block: smaller groups of rows would keep them in
    // the caches, but each node's cost per group would make a long formula's rows cost more
    // than in proportion to its size. A buffer whose node's holders have all read it serves
    // again (libres): x^2^…^2 and its derivative, each square read by the next one and by
    // the derivative's product beside it, then take a few buffers instead of one a square
    // (8 MB a group of rows for 4,000 of them, which went out to the memory and back).
    std::size_t copiesUtilisees = 0;
    std::vector<int> libres;

    double *tampon(int profondeur)
    {
        if (tampons.size() <= std::size_t(profondeur))
            tampons.resize(profondeur + 1);
        std::vector<double> &b = tampons[profondeur];
        b.resize(TailleBloc);
        return b.data();
    }
    // A buffer for one node's values: one given back, else one more.
    int prend()
    {
        if (!libres.empty()) {
            const int i = libres.back();
            libres.pop_back();
            return i;
        }
        if (copiesUtilisees == copies.size())
            copies.emplace_back(TailleBloc);
        return int(copiesUtilisees++);
    }
    double *copie() { return copies[std::size_t(prend())].data(); }
    void rend(int i) { libres.push_back(i); }
};

Travail &travail()
{
    static Travail t;
    return t;
}

// Whether shared node t has its values over this group of rows already. They are kept in
// the node itself: a long formula's walks look at its nodes many times per group, and a
// table of thousands of them left the caches at each look-up.
bool dejaCalcule(Pelement t) { return t->groupeMemo == travail().partages.generation(); }

Valeurs connues(Pelement t) { return {t->valeursGroupe, t->valeurGroupe}; }

// The values of shared node t for this group, in its buffer `copie` (−1 when they lie
// elsewhere); the holder that computed them has them, the others are still to read them.
void retient(Pelement t, Valeurs v, int copie)
{
    t->valeursGroupe = v.p;
    t->valeurGroupe = v.c;
    t->groupeMemo = travail().partages.generation();
    t->copieGroupe = copie;
    t->lecturesGroupe = t->detenteurs;
}

// A holder of t has done with the values it read (the operation that took them is over): the
// last one gives t's buffer back. A holder that never reads them (one outside the trees
// evaluated) only keeps the buffer taken to the end of the group.
void lu(Pelement t)
{
    if (t->detenteurs <= 1 || t->copieGroupe < 0)
        return;
    if (--t->lecturesGroupe == 0) {
        travail().rend(t->copieGroupe);
        t->copieGroupe = -1;
    }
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
    std::span<const double> c;
    if (incertitude)
        c = colonneIncert(g);
    else if (const TVecteur *valeurs = colonne(g))
        c = *valeurs;
    if (c.data() != nullptr) {
        if (std::size_t(debut + n) > c.size())
            throw EMathError(constmes::erOperationInvalide); // the caller's row walk decides
        return {c.data() + debut, 0};
    }
    return {nullptr, incertitude ? g->IncertCourante : g->valCourante};
}

// v[k] := f(a[k], b[k]), one loop for each form of the operands (one of them at most is
// constant), so that the compiler vectorizes the plain ones.
template <typename F>
[[gnu::always_inline]] inline void applique(Valeurs a, Valeurs b, int n, double *v, F f)
{
    if (!a.constante() && !b.constante())
        for (int k = 0; k < n; ++k)
            v[k] = f(a.p[k], b.p[k]);
    else if (!a.constante()) {
        const double c = b.c;
        for (int k = 0; k < n; ++k)
            v[k] = f(a.p[k], c);
    } else {
        const double c = a.c;
        for (int k = 0; k < n; ++k)
            v[k] = f(c, b.p[k]);
    }
}

// The loops over the rows are compiled for each version of numerics/versions.h and chosen
// at start like the other kernels: the same operations on each value, so the same results.
// The loops above are inlined into each version, which compiles them for its registers.

template <Tversion>
MESURIEL_TOUJOURS_EN_LIGNE void operationCorps(char16_t op, Valeurs a, Valeurs b, int n, double *v)
{
    switch (op) {
    case u'+':
        return applique(a, b, n, v, [](double x, double y) { return x + y; });
    case u'-':
        return applique(a, b, n, v, [](double x, double y) { return x - y; });
    case u'*':
        return applique(a, b, n, v, [](double x, double y) { return x * y; });
    case u'/':
        return applique(a, b, n, v, [](double x, double y) { return x / y; });
    default:
        return applique(a, b, n, v, [op](double x, double y) { return OperationReelle(op, x, y); });
    }
}

VERSIONS_NOYAU(void, operation, (char16_t op, Valeurs a, Valeurs b, int n, double *v), (op, a, b, n, v))

// A missing value never reaches the routine, as in Evalue; the commonest ones inline.
double appel(FonctionMath f, double a) { return std::isnan(a) ? a : f(a); }

template <typename F>
[[gnu::always_inline]] inline void chaque(const double *a, int n, double *v, F f)
{
    for (int k = 0; k < n; ++k)
        v[k] = std::isnan(a[k]) ? a[k] : f(a[k]);
}

template <Tversion>
MESURIEL_TOUJOURS_EN_LIGNE void fonctionCorps(FonctionMath f, const double *a, int n, double *v)
{
    // The routines of the table, written out: the same operations, without a call per row.
    const bool radians = !AngleEnDegre;
    if (f == FonctionOppose)
        chaque(a, n, v, [](double x) { return -x; });
    else if (f == FonctionCarre)
        chaque(a, n, v, [](double x) { return x * x; });
    else if (f == FonctionRacine)
        chaque(a, n, v, [](double x) { return std::sqrt(x); });
    else if (f == FonctionInverse)
        chaque(a, n, v, [](double x) { return 1 / x; });
    else if (f == FonctionAbsolue)
        chaque(a, n, v, [](double x) { return std::fabs(x); });
    else if (f == FonctionExponentielle)
        chaque(a, n, v, [](double x) { return std::exp(x); });
    else if (f == FonctionLognep)
        chaque(a, n, v, [](double x) { return std::log(x); });
    else if (f == SinusAngle && radians)
        chaque(a, n, v, [](double x) { return std::sin(x); });
    else if (f == CosinusAngle && radians)
        chaque(a, n, v, [](double x) { return std::cos(x); });
    else
        for (int k = 0; k < n; ++k)
            v[k] = appel(f, a[k]);
}

VERSIONS_NOYAU(void, fonction, (FonctionMath f, const double *a, int n, double *v), (f, a, n, v))

// A function of an operation, g(a op b), in one loop instead of two: the operation's value,
// then the function as fonction applies it. False for the other functions and operators.
template <typename Op>
[[gnu::always_inline]] inline bool fonctionDe(FonctionMath f, Valeurs a, Valeurs b, int n, double *v, Op op)
{
    const auto puis = [&](auto g) {
        applique(a, b, n, v, [op, g](double x, double y) {
            const double r = op(x, y);
            return std::isnan(r) ? r : g(r);
        });
        return true;
    };
    if (f == FonctionCarre)
        return puis([](double x) { return x * x; });
    if (f == FonctionAbsolue)
        return puis([](double x) { return std::fabs(x); });
    if (f == FonctionRacine)
        return puis([](double x) { return std::sqrt(x); });
    if (f == FonctionOppose)
        return puis([](double x) { return -x; });
    if (f == FonctionInverse)
        return puis([](double x) { return 1 / x; });
    if (f == FonctionExponentielle)
        return puis([](double x) { return std::exp(x); });
    if (f == FonctionLognep)
        return puis([](double x) { return std::log(x); });
    if (f == SinusAngle && !AngleEnDegre)
        return puis([](double x) { return std::sin(x); });
    if (f == CosinusAngle && !AngleEnDegre)
        return puis([](double x) { return std::cos(x); });
    return false;
}

template <Tversion>
MESURIEL_TOUJOURS_EN_LIGNE bool operationPuisFonctionCorps(char16_t op, FonctionMath f, Valeurs a, Valeurs b, int n,
                                                           double *v)
{
    switch (op) {
    case u'+':
        return fonctionDe(f, a, b, n, v, [](double x, double y) { return x + y; });
    case u'-':
        return fonctionDe(f, a, b, n, v, [](double x, double y) { return x - y; });
    case u'*':
        return fonctionDe(f, a, b, n, v, [](double x, double y) { return x * y; });
    case u'/':
        return fonctionDe(f, a, b, n, v, [](double x, double y) { return x / y; });
    default:
        return false;
    }
}

VERSIONS_NOYAU(bool, operationPuisFonction, (char16_t op, FonctionMath f, Valeurs a, Valeurs b, int n, double *v),
               (op, f, a, b, n, v))

Valeurs valeurs(Pelement t, int debut, int n, double *v, int profondeur);

// Whether a sine or cosine node may have a twin, the other function over the same values (a
// formula's SIN(u) and the COS(u) of its derivative): its operand is shared, or is a quantity
// (leaves are copied, not shared).
bool jumelable(Pelement t)
{
    return (t->AdresseF == SinusAngle || t->AdresseF == CosinusAngle)
           && (t->Operand->detenteurs > 1 || t->Operand->TypeElement == Grandeur);
}

// The key under which the sine or the cosine of an operand is kept for its twin: the
// operand node, or the quantity a leaf reads, marked by the function (objects aligned on 8
// bytes leave their three low bits free).
const Telement *jumeau(const Telement *operande, FonctionMath f)
{
    const bool feuille = operande->TypeElement == Grandeur;
    const auto adresse = feuille ? reinterpret_cast<std::uintptr_t>(operande->Pvar)
                                 : reinterpret_cast<std::uintptr_t>(operande);
    return reinterpret_cast<const Telement *>(adresse | (f == SinusAngle ? 1 : 2) | (feuille ? 4 : 0));
}

// Whether node t is one of the functions above of an operation that no other node holds (a
// sine or cosine that may have a twin is left to sinusCosinus).
bool fusionnable(Pelement t)
{
    const FonctionMath f = t->AdresseF;
    const Pelement o = t->Operand;
    if (o->TypeElement != Operateur || o->detenteurs > 1)
        return false;
    const char16_t op = o->CodeOp.unicode();
    const bool trigo = (f == SinusAngle || f == CosinusAngle) && !AngleEnDegre && !jumelable(t);
    return (op == u'+' || op == u'-' || op == u'*' || op == u'/')
           && (f == FonctionCarre || f == FonctionAbsolue || f == FonctionRacine || f == FonctionOppose
               || f == FonctionInverse || f == FonctionExponentielle || f == FonctionLognep || trigo);
}

// The sine or the cosine of node t over a[0..n-1] into v, the other one kept for its twin:
// both from one call, which gives the same values as the two routines.
void sinusCosinus(Pelement t, const double *a, int n, double *v)
{
    Travail &w = travail();
    const bool sinus = t->AdresseF == SinusAngle, degres = AngleEnDegre;
    double *const autre = w.copie();
    for (int k = 0; k < n; ++k) {
        double r = a[k];
        if (std::isnan(r)) {
            v[k] = autre[k] = r;
            continue;
        }
        if (degres)
            AngleVersRadian(r);
        double s, c;
#ifdef __GLIBC__
        ::sincos(r, &s, &c);
#else
        s = std::sin(r);
        c = std::cos(r);
#endif
        v[k] = sinus ? s : c;
        autre[k] = sinus ? c : s;
    }
    w.partages.ajoute(jumeau(t->Operand, sinus ? CosinusAngle : SinusAngle), {autre, 0});
}

// Whether the values of t are had without a buffer written: a number, a quantity's column
// read in place (not the index, whose values are made), or a shared node whose values this
// block holds already.
bool sansTampon(Pelement t)
{
    switch (t->TypeElement) {
    case Nombre:
    case RacineMoinsUn:
        return true;
    case Grandeur:
    case Incert:
        return !estIndice(t->Pvar);
    default:
        return t->detenteurs > 1 && dejaCalcule(t);
    }
}

// The height of t's tree above the nodes that take no buffer, counted up to `borne`.
int hauteur(Pelement t, int borne)
{
    if (borne == 0 || sansTampon(t))
        return 0;
    switch (t->TypeElement) {
    case Operateur: return 1 + std::max(hauteur(t->OperG, borne - 1), hauteur(t->OperD, borne - 1));
    case Fonction: return 1 + hauteur(t->Operand, borne - 1);
    default: return 1;
    }
}

// The values of the operands of operator o, left then right, the result to go to v. One of
// them is computed in v at this depth, the other in this depth's buffer with the depths
// below: the lower one goes below, so that a long chain such as x*x*…*x, or the derivative
// of x^2^…^2, takes a few buffers, not one per operator (which, a buffer of a block each,
// left the caches behind for a long formula).
std::pair<Valeurs, Valeurs> operandes(Pelement o, int debut, int n, double *v, int profondeur)
{
    constexpr int borne = 4;
    double *const tampon = travail().tampon(profondeur);
    const Pelement g = o->OperG, d = o->OperD;
    if (sansTampon(g)) { // read in place: the right operand may use this depth's buffer
        const Valeurs a = valeurs(g, debut, n, tampon, profondeur + 1);
        return {a, valeurs(d, debut, n, v, profondeur)};
    }
    if (sansTampon(d) || hauteur(d, borne) <= hauteur(g, borne)) {
        const Valeurs a = valeurs(g, debut, n, v, profondeur);
        return {a, valeurs(d, debut, n, tampon, profondeur + 1)};
    }
    const Valeurs a = valeurs(g, debut, n, tampon, profondeur + 1);
    return {a, valeurs(d, debut, n, v, profondeur + 1)};
}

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
        const auto [a, b] = operandes(t, debut, n, v, profondeur);
        const char16_t op = t->CodeOp.unicode();
        Valeurs r{v, 0};
        if (a.constante() && b.constante())
            r = {nullptr, OperationReelle(op, a.c, b.c)};
        else
            operation(op, a, b, n, v);
        lu(t->OperG);
        lu(t->OperD);
        return r;
    }
    case Fonction: {
        if (fusionnable(t)) { // the operation's operands at the depths they would have had
            const Pelement o = t->Operand;
            const auto [a, b] = operandes(o, debut, n, v, profondeur + 1);
            const char16_t op = o->CodeOp.unicode();
            Valeurs r{v, 0};
            if (a.constante() && b.constante())
                r = {nullptr, appel(t->AdresseF, OperationReelle(op, a.c, b.c))};
            else
                operationPuisFonction(op, t->AdresseF, a, b, n, v);
            lu(o->OperG);
            lu(o->OperD);
            return r;
        }
        const bool trigo = jumelable(t);
        if (trigo) // its twin over the same operand may have left its values
            if (const Valeurs *deja = travail().partages.trouve(jumeau(t->Operand, t->AdresseF)))
                return *deja;
        const Valeurs a = valeurs(t->Operand, debut, n, v, profondeur + 1);
        Valeurs r{v, 0};
        if (a.constante())
            r = {nullptr, appel(t->AdresseF, a.c)};
        else if (trigo)
            sinusCosinus(t, a.p, n, v);
        else
            fonction(t->AdresseF, a.p, n, v);
        lu(t->Operand);
        return r;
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
    if (dejaCalcule(t))
        return connues(t);
    // Computed straight into a buffer of its own, which later nodes do not write over until
    // its holders have read it; given back at once when the values are had elsewhere.
    const int copie = w.prend();
    double *const c = w.copies[std::size_t(copie)].data();
    const Valeurs r = calcul(t, debut, n, c, profondeur);
    const bool propre = r.p == c;
    if (!propre)
        w.rend(copie);
    retient(t, r, propre ? copie : -1);
    return r;
}

// Whether every node of t is one of those above, each shared node looked at once.
bool evaluable(Pelement t, TnoeudsVus &vus)
{
    if (PileBasse()) [[unlikely]]
        return SurPileNeuve([&] { return evaluable(t, vus); });
    if (t == nullptr)
        return false;
    if (t->detenteurs > 1 && !vus.ajoute(t))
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

// On the bits (no sign, every exponent bit and no mantissa): a loop of vector instructions.
template <Tversion>
MESURIEL_TOUJOURS_EN_LIGNE bool contientInfiniCorps(const double *v, int n)
{
    std::uint64_t infinis = 0;
    for (int k = 0; k < n; ++k)
        infinis |= (std::bit_cast<std::uint64_t>(v[k]) << 1) == 0xFFE0000000000000ull;
    return infinis != 0;
}

VERSIONS_NOYAU(bool, contientInfini, (const double *v, int n), (v, n))

} // namespace

const TVecteur *ColonneLue(Pelement t)
{
    return t != nullptr && t->TypeElement == Grandeur ? colonne(t->Pvar) : nullptr;
}

bool EvaluableParBlocs(Pelement t)
{
    TnoeudsVus vus;
    return evaluable(t, vus);
}

void EvalueBlocs(std::span<const Pelement> arbres, int debut, int n, std::span<double *const> sorties)
{
    n = std::min(n, TailleBloc);
    Travail &w = travail();
    w.partages.vide();
    w.copiesUtilisees = 0;
    w.libres.clear();
    for (std::size_t i = 0; i < arbres.size(); ++i) {
        double *const v = sorties[i];
        const Valeurs r = valeurs(arbres[i], debut, n, v, 0);
        if (r.constante())
            std::fill_n(v, n, r.c);
        else if (r.p != v)
            std::copy_n(r.p, n, v);
    }
}

int TamponsPartagesDuDernierBloc() { return int(travail().copiesUtilisees); }

bool ContientInfini(const double *v, int n) { return contientInfini(v, n); }

void EvalueBloc(Pelement t, int debut, int n, double *v)
{
    EvalueBlocs({&t, 1}, debut, n, {&v, 1});
}
