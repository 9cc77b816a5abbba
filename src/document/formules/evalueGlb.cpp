// Column-wide functions of the formula language. Those that summarise a column (or one
// value per page) are computed when row 0 is evaluated and served from the node's cache
// for the other rows; those that depend on the row are computed at every evaluation.
#include "document/formules/evalue.h"

#include "document/formules/document.h"
#include "document/formules/grandeurs.h"
#include "numerics/constmes.h"
#include "numerics/derivee.h"
#include "numerics/entiers.h"
#include "numerics/exceptions.h"
#include "numerics/fmath.h"
#include "numerics/periode.h"
#include "numerics/pile.h"

#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <span>
#include <vector>
#include "numerics/nan.h"

namespace {

// The current values of every quantity and parameter, put back when a pass over other rows
// or pages ends, also by an error: the row or page being computed, and a value SOLVE is
// trying, stay as they were.
class EtatCourant
{
public:
    EtatCourant()
    {
        for (int i = 0; i < grandeurInconnue; ++i)
            sauve(grandeurs[i], g_[i]);
        for (int t = 0; t < 4; ++t)
            for (int k = 1; k <= MaxParametres; ++k)
                sauve((*tables()[t])[k], p_[t][k]);
    }
    ~EtatCourant()
    {
        for (int i = 0; i < grandeurInconnue; ++i)
            restaure(grandeurs[i], g_[i]);
        for (int t = 0; t < 4; ++t)
            for (int k = 1; k <= MaxParametres; ++k)
                restaure((*tables()[t])[k], p_[t][k]);
        MessageErreurCalcul = message_;
    }
    EtatCourant(const EtatCourant &) = delete;
    EtatCourant &operator=(const EtatCourant &) = delete;

private:
    struct Valeurs
    {
        double v = 0, u = 0, im = 0;
    };
    static std::array<TableauParametres *, 4> tables()
    {
        return {&Parametres, &ParametresDiff1, &ParametresDiff2, &ParametresGlb};
    }
    static void sauve(const Tgrandeur *g, Valeurs &s)
    {
        if (g != nullptr)
            s = {g->valCourante, g->IncertCourante, g->valCouranteIm};
    }
    static void restaure(Tgrandeur *g, const Valeurs &s)
    {
        if (g != nullptr) {
            g->valCourante = s.v;
            g->IncertCourante = s.u;
            g->valCouranteIm = s.im;
        }
    }
    std::array<Valeurs, grandeurInconnue> g_;
    std::array<std::array<Valeurs, MaxParametres + 1>, 4> p_;
    QString message_ = MessageErreurCalcul;
};

// One quantity's current value, put back at the end of a scope.
class ValeurGardee
{
public:
    explicit ValeurGardee(Tgrandeur *g) : g_(g), v_(g->valCourante) {}
    ~ValeurGardee() { g_->valCourante = v_; }
    ValeurGardee(const ValeurGardee &) = delete;
    ValeurGardee &operator=(const ValeurGardee &) = delete;

private:
    Tgrandeur *g_;
    double v_;
};

// The current row: the row index's value to the nearest integer (0 when it has none).
int LigneCourante()
{
    return ArrondiEntier<int>(grandeurs[cIndice]->valCourante).value_or(0);
}

double MoyenneCentree(std::span<const double> v)
{
    double s = 0;
    for (double x : v)
        s += x;
    const double m = s / v.size();
    double e = 0; // second pass: the rounding error of the first
    for (double x : v)
        e += x - m;
    return m + e / v.size();
}

std::span<const double> Colonne(const Tgrandeur *g, int n)
{
    if (g == nullptr || !g->valeur || static_cast<int>(g->valeur->size()) < n)
        return {};
    return std::span<const double>(*g->valeur).first(n);
}

// --- statistics of the argument over the rows or over the pages

// The argument's values over the rows (typeGlb 0) or one per page.
std::vector<double> ValeursArgument(Pelement t)
{
    std::vector<double> v;
    EtatCourant garde;
    if (t->typeGlb == Variable) {
        v.resize(NmesCourant);
        for (int i = 0; i < NmesCourant; ++i)
            v[i] = ValeurLigne(t->OperandGlb, i);
    } else {
        for (int i = 1; i <= NombrePages(); ++i) {
            ChargeConstantesPage(i);
            v.push_back(Evalue(t->OperandGlb));
        }
    }
    return v;
}

// MIN, MAX (missing values skipped), MOY, SOMME, STDEV (missing values propagate); the
// deviation is summed about the mean, so that dates keep their precision.
double Statistique(Pelement t)
{
    using enum CodeFonctionGlb;
    if (t->typeGlb == Variable ? NmesCourant < 2 : NombrePages() == 0)
        return NaN;
    const std::vector<double> v = ValeursArgument(t);
    switch (t->CodeFglb) {
    case Minimum:
    case Maximum: {
        double r = NaN;
        for (double x : v)
            if (std::isnan(r) || (t->CodeFglb == Minimum ? x < r : x > r))
                r = x;
        return r;
    }
    case Somme: {
        double s = 0;
        for (double x : v)
            s += x;
        return s;
    }
    case Moyenne:
        return MoyenneCentree(v);
    default: { // EcartType
        const double m = MoyenneCentree(v);
        double s2 = 0;
        for (double x : v)
            s2 += (x - m) * (x - m);
        return std::sqrt(s2 / (static_cast<double>(v.size()) - 1));
    }
    }
}

// MOYF and SOMMEF over the first half of the spectrum.
double StatistiqueSpectre(Pelement t)
{
    using enum CodeFonctionGlb;
    const int m = NbreFFTCourant;
    if (t->typeGlb != Variable || m < 2)
        return NaN;
    double s = 0;
    {
        EtatCourant garde;
        for (int i = 0; i < m / 2; ++i) {
            affecteLigneFFT(i);
            s += Evalue(t->OperandGlb);
        }
    }
    return t->CodeFglb == SommeFreq ? s : s / m;
}

// --- one period of a signal over the rows

struct Periode
{
    int debut = 0, fin = 0;
    bool montant = false;
    double niveau = NaN;
};

void MinMax(std::span<const double> s, double &mini, double &maxi)
{
    mini = maxi = NaN;
    for (double x : s) {
        if (std::isnan(mini) || x < mini)
            mini = x;
        if (std::isnan(maxi) || x > maxi)
            maxi = x;
    }
}

// From row i, the first row where the signal is no longer on the side it started.
int Passe(std::span<const double> s, int i, double niveau, bool dessous)
{
    const int n = static_cast<int>(s.size());
    if (dessous)
        while (i < n && s[i] < niveau)
            ++i;
    else
        while (i < n && s[i] > niveau)
            ++i;
    return i;
}

int PasseOuEgal(std::span<const double> s, int i, double niveau, bool dessus)
{
    const int n = static_cast<int>(s.size());
    if (dessus)
        while (i < n && s[i] >= niveau)
            ++i;
    else
        while (i < n && s[i] <= niveau)
            ++i;
    return i;
}

// Rows first..last span one period, crossing the level the same way at both ends; the
// whole page when there is no complete period. A level given outside the signal has no
// crossing at all: "Niveau hors du signal".
Periode UnePeriode(std::span<const double> s, double niveau, bool niveauDonne)
{
    const int n = static_cast<int>(s.size());
    Periode p;
    double mini, maxi;
    MinMax(s, mini, maxi);
    if (std::isnan(niveau)) {
        niveau = (mini + maxi) / 2;
        niveauDonne = false;
    }
    if (niveauDonne && !(mini < niveau && niveau < maxi))
        throw EMathError(constmes::erNiveauHorsSignal);
    p.niveau = niveau;
    p.montant = niveau > s[0];
    p.debut = Passe(s, 0, niveau, p.montant);
    if (p.debut == 0)
        p.montant = s[1] > niveau;
    int i = PasseOuEgal(s, p.debut, niveau, p.montant);
    p.fin = Passe(s, i, niveau, p.montant);
    if (p.fin >= n) {
        p.debut = 0;
        p.fin = n - 1;
    }
    return p;
}

// Time at which w crosses the level between rows k - 1 and k (linear interpolation).
double Croisement(std::span<const double> t0, std::span<const double> w, double niveau, int k)
{
    return t0[k] - (t0[k] - t0[k - 1]) * (w[k] - niveau) / (w[k] - w[k - 1]);
}

double FrequenceOuPhase(Pelement t, std::span<const double> s, const Periode &p)
{
    using enum CodeFonctionGlb;
    const int n = static_cast<int>(s.size());
    const std::span<const double> t0 = NbreGrandeurs > 0 ? Colonne(grandeurs[0], n)
                                                         : std::span<const double>();
    if (t0.empty())
        return NaN;
    const double t1 = p.debut > 0 ? Croisement(t0, s, p.niveau, p.debut) : t0[p.debut];
    const double t2 = p.fin < n - 1 ? Croisement(t0, s, p.niveau, p.fin) : t0[p.fin];
    if (t->CodeFglb == Frequence)
        return t2 > t1 ? 1 / (t2 - t1) : NaN;
    // PHASE: the first crossing of the compared signal at its own mid level, the same way.
    const std::span<const double> w = Colonne(t->vary, n);
    if (w.empty())
        return NaN;
    double mini, maxi;
    MinMax(w, mini, maxi);
    const double m = (mini + maxi) / 2;
    const int k = Passe(w, PasseOuEgal(w, 0, m, p.montant), m, p.montant);
    if (k >= n)
        return NaN;
    const double tk = k > 0 ? Croisement(t0, w, m, k) : t0[k];
    double e = (tk - t1) / (t2 - t1);
    if (e > 0.5)
        e -= 1;
    else if (e < -0.5)
        e += 1;
    return AngleEnDegre ? 360 * e : 2 * std::numbers::pi * e;
}

// POS over rows: the abscissa at the row the search mode picks in the argument's values.
double PositionLignes(Pelement t, std::span<const double> x)
{
    const int n = static_cast<int>(x.size());
    std::vector<double> g(n);
    {
        EtatCourant garde;
        for (int i = 0; i < n; ++i)
            g[i] = ValeurLigne(t->OperandGlb, i);
    }
    int k = -1;
    switch (t->modePos) {
    case 3:
    case 4:
        for (int i = 0; i < n; ++i)
            if (!std::isnan(g[i]) && (k < 0 || (t->modePos == 3 ? g[i] < g[k] : g[i] > g[k])))
                k = i;
        break;
    case 2:
        for (int i = 1; i <= n - 2 && k < 0; ++i)
            if (g[i - 1] > g[i] && g[i - 1] * g[i] <= 0)
                k = i;
        break;
    default:
        for (int i = 1; i <= n - 2 && k < 0; ++i)
            if (g[i] > g[i - 1] && g[i] * g[i - 1] <= 0)
                k = i;
    }
    return k < 0 ? NaN : x[k];
}

// POS, MOYP, EFF, FREQ, PHASE and AIRE of a Variable.
double SurLignes(Pelement t)
{
    using enum CodeFonctionGlb;
    const int n = NmesCourant;
    const std::span<const double> s = Colonne(t->varx, n);
    if (n <= 1 || s.empty())
        return NaN;
    switch (t->CodeFglb) {
    case Position:
        return PositionLignes(t, s);
    case Aire: {
        const std::span<const double> y = Colonne(t->vary, n);
        return y.empty() ? NaN : SurfaceCycle(s, y, n);
    }
    default:
        break;
    }
    const bool avecNiveau = t->CodeFglb == Frequence || t->CodeFglb == Phase;
    const double niveau = avecNiveau && t->OperandFin != nullptr ? Evalue(t->OperandFin) : NaN;
    const Periode p = UnePeriode(s, niveau, !std::isnan(niveau));
    if (avecNiveau)
        return FrequenceOuPhase(t, s, p);
    const std::span<const double> periode = s.subspan(p.debut, p.fin - p.debut + 1);
    if (t->CodeFglb == MoyennePonderee)
        return MoyenneCentree(periode);
    double s2 = 0; // EFF
    for (double v : periode)
        s2 += v * v;
    return std::sqrt(s2 / periode.size());
}

// POS, MOYP and EFF of a constant or parameter: one value per page; the abscissa of a page
// is the document's first Constante, or the quantity itself.
double SurPages(Pelement t)
{
    using enum CodeFonctionGlb;
    const int N = NombrePages();
    if (N == 0 || t->CodeFglb == Frequence || t->CodeFglb == Phase || t->CodeFglb == Aire)
        return NaN;
    const Tgrandeur *x = t->varx;
    const Tgrandeur *abscisse = NbreConst > 0 ? grandeurs[indexConst[0]] : x;
    double vMin = NaN, vMax = NaN, aMin = NaN, aMax = NaN, s = 0, s2 = 0;
    {
        EtatCourant garde;
        for (int i = 1; i <= N; ++i) {
            ChargeConstantesPage(i);
            const double v = x->valCourante;
            if (!std::isnan(v) && (std::isnan(vMin) || v < vMin)) {
                vMin = v;
                aMin = abscisse->valCourante;
            }
            if (!std::isnan(v) && (std::isnan(vMax) || v > vMax)) {
                vMax = v;
                aMax = abscisse->valCourante;
            }
            s += v;
            s2 += v * v;
        }
    }
    switch (t->CodeFglb) {
    case Position:
        return t->modePos == 2 || t->modePos == 3 ? aMin : aMax;
    case MoyennePonderee:
        return s / N;
    default: // EFF
        return std::sqrt(s2 / N);
    }
}

double PremiereValeur(Pelement t)
{
    for (double v : Colonne(t->varx, NmesCourant))
        if (!std::isnan(v))
            return v;
    return NaN;
}

// Least squares of y on x over the rows, about the means; missing values propagate.
double PenteOuOrigine(Pelement t)
{
    using enum CodeFonctionGlb;
    const int n = NmesCourant;
    const std::span<const double> x = Colonne(t->varx, n), y = Colonne(t->vary, n);
    if (n == 0 || x.empty() || y.empty())
        return NaN;
    const double mx = MoyenneCentree(x), my = MoyenneCentree(y);
    double sxx = 0, sxy = 0;
    for (int i = 0; i < n; ++i) {
        sxx += (x[i] - mx) * (x[i] - mx);
        sxy += (x[i] - mx) * (y[i] - my);
    }
    const double pente = sxy / sxx;
    return t->CodeFglb == Pente ? pente : my - mx * pente;
}

// The value a cached function takes on this page.
double CalculCache(Pelement t)
{
    using enum CodeFonctionGlb;
    switch (t->CodeFglb) {
    case Minimum:
    case Moyenne:
    case Somme:
    case EcartType:
    case Maximum:
        return Statistique(t);
    case MoyenneFreq:
    case SommeFreq:
        return StatistiqueSpectre(t);
    case Initial:
        return PremiereValeur(t);
    case Pente:
    case Origine:
        return PenteOuOrigine(t);
    default: // POS, MOYP, EFF, FREQ, PHASE, AIRE
        if (t->varx == nullptr)
            return NaN;
        return t->varx->genreG == Variable ? SurLignes(t) : SurPages(t);
    }
}

// --- functions computed at each evaluation

// True when the subtree may change from one evaluation to the next within a page: it
// reads a row value, a model parameter, a random number or the current row.
bool Varie(const Telement *t);

bool QuantiteVarie(const Tgrandeur *g)
{
    return g != nullptr && g->genreG != Constante && g->genreG != ConstanteGlb;
}

bool GlbVarie(const Telement *t)
{
    using enum CodeFonctionGlb;
    switch (t->CodeFglb) {
    case Bruit:
    case Solve:
    case Derivee:
    case DeriveeSeconde:
        return true;
    case Gauss:
    case Binomiale:
    case Modulo:
    case Poisson:
    case dGaussMean:
    case dGaussSigma:
        return QuantiteVarie(t->varx) || Varie(t->OperandGlb) || Varie(t->OperandDebut);
    case Cnp:
    case Bessel:
    case Creneau:
    case Triangle:
    case IntegraleDefinie:
        return Varie(t->OperandGlb) || Varie(t->OperandDebut) || Varie(t->OperandFin);
    case Integrale: // its argument is read over every row anyway
        return Varie(t->OperandDebut) || Varie(t->OperandFin);
    default: // cached per page, or a whole column
        return false;
    }
}

bool Varie(const Telement *t)
{
    if (t == nullptr)
        return false;
    if (PileBasse()) [[unlikely]]
        return SurPileNeuve([t] { return Varie(t); });
    switch (t->TypeElement) {
    case Grandeur:
    case Incert:
        return QuantiteVarie(t->Pvar);
    case grandeurEuler:
        return QuantiteVarie(t->Pvar) || Varie(t->IndexLigne);
    case GrandeurIndicee:
        return Varie(t->IndexLigne);
    case IncertIndicee:
        return Varie(t->IndexLigneE);
    case Operateur:
        return Varie(t->OperG) || Varie(t->OperD);
    case Fonction:
        return t->CodeF == CodeFonction::aleatoire || Varie(t->Operand);
    case IfThenElse:
        return Varie(t->test) || Varie(t->positif) || Varie(t->negatif);
    case PieceWise:
        return Varie(t->PWtest) || Varie(t->PWthen) || Varie(t->PWtestElse);
    case FonctionGlb:
        return GlbVarie(t);
    default:
        return false;
    }
}

// Trapezoidal integral of the argument over x between two bounds, inside the rows.
double IntegraleBornes(Pelement t)
{
    double a = Evalue(t->OperandDebut), b = Evalue(t->OperandFin);
    const int n = NmesCourant;
    if (n < 2)
        throw EMathError(constmes::erIntegralePoints);
    const std::span<const double> x = Colonne(t->varx, n);
    if (x.empty() || std::isnan(a) || std::isnan(b))
        return NaN;
    double signe = 1;
    if (a > b) {
        std::swap(a, b);
        signe = -1;
    }
    int p = 0;
    while (p < n - 2 && !(x[p] >= a))
        ++p;
    int q = n - 1;
    while (q > p && !(x[q] <= b))
        --q;
    EtatCourant garde;
    const Pelement G = t->OperandGlb;
    double somme = 0;
    double gPrec = ValeurLigne(G, p > 0 ? p - 1 : p);
    if (p > 0) {
        const double g1 = ValeurLigne(G, p);
        somme = (g1 + (g1 - gPrec) / (x[p] - x[p - 1]) * (a - x[p]) / 2) * (x[p] - a);
        gPrec = g1;
    }
    for (int i = p + 1; i <= q; ++i) {
        const double g = ValeurLigne(G, i);
        somme += (g + gPrec) * (x[i] - x[i - 1]) / 2;
        gPrec = g;
    }
    if (q < n - 1) {
        const double g1 = ValeurLigne(G, q + 1), d = b - x[q];
        somme += d * (gPrec + (g1 - gPrec) / (x[q + 1] - x[q]) * d / 2);
    }
    return signe * somme;
}

// Integral of an expression of the dummy variable by trapezoids, the step halved until the
// change is below a thousandth of the value, 7 refinements (256 intervals) at most.
double IntegraleExpression(Pelement t)
{
    const double a = Evalue(t->OperandDebut), b = Evalue(t->OperandFin);
    Tgrandeur *muette = grandeurs[cMuette];
    ValeurGardee garde(muette);
    const auto g = [&](double u) {
        muette->valCourante = u;
        return Evalue(t->OperandGlb);
    };
    double h = (b - a) / 2;
    double I = h * (g(a) + g(b) + 2 * g(a + h)) / 2;
    for (int nouveaux = 2;; nouveaux *= 2) {
        h /= 2;
        double s = 0;
        for (int k = 0; k < nouveaux; ++k)
            s += g(a + (2 * k + 1) * h);
        const double suivant = I / 2 + h * s;
        const bool fini = suivant / 1000 > std::abs(suivant - I) || nouveaux > 100;
        I = suivant;
        if (fini)
            return I;
    }
}

// An integral served from the node for the other rows of the page when nothing in it
// changes with the row (typeGlb then says "per page"); recomputed at row 0.
double IntegraleCachee(Pelement t, double (*calcul)(Pelement))
{
    const int r = LigneCourante();
    if (r != 0 && t->typeGlb != Variable)
        return t->valeurGlb;
    if (r == 0) {
        t->typeGlb = GlbVarie(t) ? Variable : Constante;
        t->valeurGlb = NaN;
    }
    const double v = calcul(t);
    if (r == 0)
        t->valeurGlb = v;
    return v;
}

// --- SOLVE

// f'(y): the derivative tree built at compile time, else a central difference (a SOLVE
// nested in a formula gets no derivative tree).
double DeriveeEquation(Pelement t, Tgrandeur *y)
{
    if (t->OperandDer != nullptr)
        return Evalue(t->OperandDer);
    const double y0 = y->valCourante;
    const double h = 1e-7 * std::max(1.0, std::abs(y0));
    y->valCourante = y0 + h;
    const double f1 = Evalue(t->OperandGlb);
    y->valCourante = y0 - h;
    const double f2 = Evalue(t->OperandGlb);
    y->valCourante = y0;
    return (f1 - f2) / (2 * h);
}

// Damped Newton from y's current value, 12 passes at most. Converged when f is 0 or the
// next step is negligible beside y, whatever the scale of the equation. NaN otherwise.
double Newton(Pelement t, Tgrandeur *y)
{
    const auto pasNegligeable = [](double pas, double v) {
        return std::abs(pas) <= 1e-12 * std::max(1.0, std::abs(v));
    };
    double f = Evalue(t->OperandGlb);
    double pas = f / DeriveeEquation(t, y);
    bool converge = f == 0 || pasNegligeable(pas, y->valCourante);
    bool diverge = false;
    for (int passe = 0; !converge && !diverge && passe < 12; ++passe) {
        const double ref = f * f;
        y->valCourante -= pas;
        f = Evalue(t->OperandGlb);
        double c = 1;
        for (int k = 0; k < 5 && f * f > ref; ++k) {
            c /= 3;
            y->valCourante += pas * c;
            f = Evalue(t->OperandGlb);
        }
        if (std::isnan(y->valCourante) || std::isnan(f))
            return NaN;
        pas = f / DeriveeEquation(t, y);
        converge = f == 0 || pasNegligeable(pas, y->valCourante);
        diverge = f * f > ref && !converge;
    }
    return converge ? y->valCourante : NaN;
}

double Resoud(Pelement t, Tgrandeur *y, int r)
{
    const double maxi = t->OperandFin != nullptr ? Evalue(t->OperandFin) : NaN;
    const double mini = t->OperandDebut != nullptr ? Evalue(t->OperandDebut) : NaN;
    bool hasard = false;
    if (t->OperandDebut == nullptr) {
        if (std::isnan(y->valCourante) && y->genreG == Variable && r >= 1 && y->valeur
            && r - 1 < static_cast<int>(y->valeur->size()))
            y->valCourante = (*y->valeur)[r - 1];
        hasard = std::isnan(y->valCourante);
    } else if (t->OperandFin == nullptr)
        y->valCourante = mini;
    else
        y->valCourante = (mini + maxi) / 2;
    double v = NaN;
    if (hasard) {
        for (int k = 0; k < 4 && std::isnan(v); ++k) {
            y->valCourante = (2 * Aleatoire() - 1) * std::pow(10.0, k);
            v = Newton(t, y);
        }
    } else
        v = Newton(t, y);
    if (t->OperandDebut != nullptr && t->OperandFin != nullptr) {
        double bas = mini, haut = maxi;
        OrdonneReels(bas, haut);
        if (v < bas || v > haut)
            v = NaN;
    }
    return v;
}

// SOLVE leaves its root as the current value of the quantity it defines.
double Resolution(Pelement t)
{
    Tgrandeur *y = t->vary;
    if (y == nullptr)
        return NaN;
    double v;
    try {
        v = Resoud(t, y, LigneCourante());
    } catch (const Exception &) {
        v = NaN;
    }
    y->valCourante = v;
    return v;
}

// Normal random number of standard deviation sigma, by the polar method.
double BruitGaussien(double sigma)
{
    double u, v, s;
    do {
        u = 2 * Aleatoire() - 1;
        v = 2 * Aleatoire() - 1;
        s = u * u + v * v;
    } while (s >= 1 || s == 0);
    return u * std::sqrt(-2 * std::log(s) / s) * sigma;
}

double ValeurX(Pelement t)
{
    return t->varx != nullptr ? t->varx->valCourante : NaN;
}

double DeriveeLigne(Pelement t)
{
    using enum CodeFonctionGlb;
    const int n = NmesCourant, r = LigneCourante();
    const std::span<const double> x = Colonne(t->varx, n), y = Colonne(t->vary, n);
    if (x.empty() || y.empty() || r < 0 || r >= n)
        return NaN;
    return t->CodeFglb == Derivee ? DeriveePoint(x, y, r, n) : DeriveeSecondePoint(x, y, r, n);
}

double Combinaisons(Pelement t)
{
    const auto n = ArrondiEntier<int>(Evalue(t->OperandGlb));
    const auto p = ArrondiEntier<int>(Evalue(t->OperandDebut));
    return n && p ? Combinaison(*n, *p) : NaN;
}

double LoiBinomialeNoeud(Pelement t)
{
    const auto n = ArrondiEntier<int>(Evalue(t->OperandGlb));
    const auto k = ArrondiEntier<int>(Evalue(t->OperandDebut));
    const double x = ValeurX(t);
    return n && k ? LoiBinomiale(*n, *k, x) : NaN;
}

// Three operands evaluated in the order G, D, F.
struct Trois
{
    double g, d, f;
};
Trois Operandes(Pelement t)
{
    const double g = Evalue(t->OperandGlb);
    const double d = Evalue(t->OperandDebut);
    const double f = Evalue(t->OperandFin);
    return {g, d, f};
}
struct Deux
{
    double g, d;
};
Deux Operandes2(Pelement t)
{
    const double g = Evalue(t->OperandGlb);
    const double d = Evalue(t->OperandDebut);
    return {g, d};
}

} // namespace

double EvalueGlb(Pelement t)
{
    using enum CodeFonctionGlb;
    if (PileBasse()) [[unlikely]]
        return SurPileNeuve([t] { return EvalueGlb(t); });
    switch (t->CodeFglb) {
    case Minimum:
    case Moyenne:
    case Somme:
    case EcartType:
    case Maximum:
    case MoyenneFreq:
    case SommeFreq:
    case Position:
    case MoyennePonderee:
    case Efficace:
    case Frequence:
    case Phase:
    case Aire:
    case Initial:
    case Pente:
    case Origine:
        if (LigneCourante() == 0) {
            t->valeurGlb = NaN; // a failure leaves no other page's value behind
            t->valeurGlb = CalculCache(t);
        }
        return t->valeurGlb;
    case Bruit:
        return BruitGaussien(Evalue(t->OperandGlb));
    case Cnp:
        return Combinaisons(t);
    case Gauss: {
        const auto [m, s] = Operandes2(t);
        return DensiteGauss(ValeurX(t), m, s);
    }
    case dGaussMean:
    case dGaussSigma: {
        const auto [m, s] = Operandes2(t);
        return t->CodeFglb == dGaussMean ? DeriveeGaussMoyenne(ValeurX(t), m, s)
                                         : DeriveeGaussSigma(ValeurX(t), m, s);
    }
    case Binomiale:
        return LoiBinomialeNoeud(t);
    case Bessel: {
        const auto [ordre, x] = Operandes2(t);
        return BesselJn(x, ordre);
    }
    case Modulo: {
        const auto [b, c] = Operandes2(t);
        return ModuloIntervalle(ValeurX(t), b, c);
    }
    case Poisson:
        return LoiPoisson(ValeurX(t), Evalue(t->OperandGlb));
    case Creneau: {
        const auto [temps, f, r] = Operandes(t);
        return ::Creneau(temps, f, r);
    }
    case Triangle: {
        const auto [temps, f, r] = Operandes(t);
        return ::Triangle(temps, f, r);
    }
    case Derivee:
    case DeriveeSeconde:
        return DeriveeLigne(t);
    case Solve:
        return Resolution(t);
    case Integrale:
        return IntegraleCachee(t, IntegraleBornes);
    case IntegraleDefinie:
        return IntegraleCachee(t, IntegraleExpression);
    default: // the whole-column functions, computed by the page recalculation
        return t->valeurGlb;
    }
}
