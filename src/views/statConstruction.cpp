/*
 * Turns the current page's data into the content of the statistics tab as plain data.
 * ConstruitStatistique takes the page's statistics object and resolves the analysed quantity and
 * its counts, choosing them itself when the stored names match no variable. It then loads the
 * values and fills the two grids and the curves and marks of TconstructionStat. The choice travels
 * through the globals IndexStat and IndexEffectif and through the names in TetatStat, which are
 * rewritten whenever the automatic choice or a fallback changes them. Given counts or frequencies
 * that fail are retried in the other mode and then as automatic classes, and TcourbesStat widens
 * the graph's worlds as each curve is added, so the order of its calls matters.
 */
#include "views/statConstruction.h"

#include "document/formules/grandeurs.h"
#include "document/modele/pages.h"
#include "graph/graphkerDefs.h"
#include "numerics/affichenombre.h"
#include "numerics/constmes.h"
#include "numerics/entiers.h"
#include "numerics/fmath.h"
#include "numerics/maths.h"

#include <algorithm>
#include <cmath>

// gauss reads these 31 entries mirrored, so points k and 60 - k share entry k and entry 30 serves
// the centre point alone.
const std::array<double, 31> DemiGauss = {
    0.0022,  0.003,   0.004,   0.00525, 0.00675, 0.00875, 0.0112,  0.01415, 0.01775, 0.022, 0.027,
    0.0328,  0.0395,  0.047,   0.05545, 0.06475, 0.07485, 0.0857,  0.0971,  0.10895, 0.121, 0.13305,
    0.14485, 0.15615, 0.1666,  0.17605, 0.18415, 0.1907,  0.1955,  0.1985,  0.19945};

int PrecisionStat(double sigma, double moyenne)
{
    // In floating point first: sigma = 0 gives +inf, a zero mean -inf or NaN.
    double p = std::ceil(-std::log10(sigma / std::abs(moyenne))) + 1;
    if (std::isnan(p))
        p = 3;
    // NaN becomes 3, and every other result is held to 3..8. Example: sigma 0.02 on a mean of 10
    // gives -log10(0.002) ≈ 2.7, which ceils to 3, plus 1 gives 4.
    return int(std::clamp(p, 3.0, 8.0));
}

bool StatPageValide()
{
    // StatPage is valid only while some page from 1 to NbrePages still owns it. A null StatPage
    // returns false without scanning the pages.
    for (int p = 1; p <= NbrePages && StatPage != nullptr; ++p)
        if (pages[p] != nullptr && pages[p]->Stat.get() == StatPage)
            return true;
    return false;
}

namespace {

constexpr TAlphaColor Bleu = 0xFF0000FF, Vert = 0xFF008000, Rouge = 0xFFFF0000;

TAlphaColor couleurCoord(int i) { return ReglagesGraphe.CouleurCoord[i]; }

// A quantity of kind Variable with its column on the page, else none.
bool estVariable(int code, const Tpage &page)
{
    // The code is bounds-checked before grandeurs and ValeurVar are indexed.
    return code >= 0 && code < NbreGrandeurs && grandeurs[code] != nullptr && grandeurs[code]->genreG == Variable
           && page.ValeurVar[code] != nullptr;
}

const TVecteur &colonne(const Tpage &page, int code) { return *page.ValeurVar[code]; }

int lignes(const Tpage &page, int code)
{
    // Rows are limited both by the page's count and by the column's size, so a short column is
    // never read past its end.
    return std::min(page.nmes(), int(colonne(page, code).size()));
}

// Every count a whole number and no value of x twice (on a sorted copy: a long page stays fast).
bool testEffectifs(const Tpage &page, int x, int n)
{
    // Only the rows both columns have are tested.
    const int nb = std::min(lignes(page, x), lignes(page, n));
    const TVecteur &vn = colonne(page, n);
    int k;
    for (int i = 0; i < nb; ++i)
        if (!isEntier(vn[i], k))
            return false;
    // The x values are copied and sorted so that equal values sit side by side: x = 1, 3, 1 sorts
    // to 1, 1, 3 and fails.
    TVecteur vx(colonne(page, x).begin(), colonne(page, x).begin() + nb);
    std::sort(vx.begin(), vx.end());
    return std::adjacent_find(vx.begin(), vx.end()) == vx.end();
}

bool testFrequences(const Tpage &page, int n)
{
    const TVecteur &vn = colonne(page, n);
    double s = 0;
    for (int i = 0; i < lignes(page, n); ++i)
        s += vn[i];
    // Frequencies pass as fractions summing to 1 within 0.01, or as percents summing to 100 within
    // 1. A sum of 0.995 passes, 0.98 fails, and 99.2 passes.
    return std::abs(s - 1) < 0.01 || std::abs(s - 100) < 1;
}

// The quantity and the mode when the name given is no variable of the page: of the first two
// experimental variables, one as the values and the other as their counts or frequencies when
// they pass the tests, else the second alone (the first when there is no second).
void choixAutomatique(TetatStat &etat, const Tpage &page, TcalculStatistique &s)
{
    // The mode starts as automatic classes, so every early return leaves a mode that needs no
    // counts.
    s.ClasseStat = csAuto;
    // With no experimental variable, the first variable of indexVariab is used.
    const int A = NbreVariabExp > 0 ? indexVariabExp[0] : indexVariab[0];
    if (NbreVariabExp < 2) {
        IndexStat = A;
        etat.NomStat = grandeurs[A]->nom;
        return;
    }
    const int B = indexVariabExp[1];
    struct Tessai
    {
        int x, n;
        TClasseStat mode;
    };
    // Tried in this order: A with counts B, then B with counts A, then A with frequencies B. The
    // first pair that passes wins.
    for (const Tessai &e : {Tessai{A, B, csEffectifDonne}, Tessai{B, A, csEffectifDonne}, Tessai{A, B, csFrequenceDonnee}}) {
        if (!estVariable(e.x, page) || !estVariable(e.n, page))
            continue;
        const bool passe = e.mode == csEffectifDonne ? testEffectifs(page, e.x, e.n) : testFrequences(page, e.n);
        if (passe) {
            IndexStat = e.x;
            IndexEffectif = e.n;
            etat.NomStat = grandeurs[e.x]->nom;
            etat.NomEffectif = grandeurs[e.n]->nom;
            s.ClasseStat = e.mode;
            return;
        }
    }
    // None passes: B, named so that the caption, the list and the grids agree.
    IndexStat = B;
    etat.NomStat = grandeurs[B]->nom;
}

// The values into the statistics object; given counts that fail are tried as frequencies and
// the other way round, then left for automatic classes.
void chargeStat(TetatStat &etat, const Tpage &page, TcalculStatistique &s)
{
    // Cleared first, so only a failure of this load is shown.
    etat.erreurStat.clear();
    const TVecteur &vx = colonne(page, IndexStat);
    const int nx = lignes(page, IndexStat);
    auto repli = [&] {
        s.ClasseStat = csAuto;
        s.SetValeur(vx, nx, true);
    };
    if (s.ClasseStat == csEffectifDonne || s.ClasseStat == csFrequenceDonnee) {
        const bool effectif = s.ClasseStat == csEffectifDonne;
        // Both columns are cut to the shorter of the two.
        s.SetValeurEffectif(vx, colonne(page, IndexEffectif), std::min(nx, lignes(page, IndexEffectif)));
        if (!s.StatOK) {
            etat.erreurStat = effectif ? constmes::erEffectifNonEntier : constmes::erSommeFrequences;
            // A failed mode is switched to the other mode and Calcul runs again. erreurStat keeps
            // the message of the first mode tried, even when the second mode succeeds.
            s.ClasseStat = effectif ? csFrequenceDonnee : csEffectifDonne;
            s.Calcul();
            if (!s.StatOK)
                repli();
        }
    } else
        s.SetValeur(vx, nx, true);
}

bool poissonPermis(const TcalculStatistique &s)
{
    // Poisson is offered only when the mean is below 64 and every value that is not missing lies
    // within 0.001 of an integer. A NaN mean fails the first test.
    if (!(s.Moyenne < 64) || !s.StatOK)
        return false;
    for (int i = 0; i < std::min(s.FNbre, int(s.Donnees.size())); ++i) {
        const double v = s.Donnees[i];
        if (!std::isnan(v) && !(std::abs(v - std::nearbyint(v)) <= 0.001))
            return false;
    }
    return true;
}

// The display of x for the rest of the rebuild, given back at its end.
class TprecisionProvisoire
{
public:
    // A default format is replaced by the exponent format and the precision is applied, until the
    // destructor puts both back. Copying is deleted so the restore happens exactly once.
    TprecisionProvisoire(Tgrandeur &g, int precision) : g_(g), format_(g.FormatU), precision_(g.PrecisionU)
    {
        if (g.FormatU == fDefaut)
            g.FormatU = fExponent;
        g.PrecisionU = precision;
    }
    ~TprecisionProvisoire()
    {
        g_.FormatU = format_;
        g_.PrecisionU = precision_;
    }
    TprecisionProvisoire(const TprecisionProvisoire &) = delete;
    TprecisionProvisoire &operator=(const TprecisionProvisoire &) = delete;

private:
    Tgrandeur &g_;
    TnombreFormat format_;
    int32_t precision_;
};

QString entier(double v)
{
    // A value that VersEntier cannot hold, NaN for example, gives an empty cell.
    const auto n = VersEntier<long long>(std::nearbyint(v));
    return n ? QString::number(*n) : QString();
}

// First (from 1) and last (from 256) class with a count; 1 and 1 when none.
void classesOccupees(const TcalculStatistique &s, int &i, int &j)
{
    constexpr int dernier = TcalculStatistique::NbreClassesMax - 1;
    // Class 0 is skipped, and the scan ends at NbreClassesMax - 1 or at the last index of
    // NbreDist, whichever is lower. Example: counts 0, 3, 0, 5, 0 in classes 1..5 give i = 2 and j
    // = 4.
    const int taille = std::min(dernier, int(s.NbreDist.size()) - 1);
    i = 1;
    while (i <= taille && !(s.NbreDist[i] > 0))
        ++i;
    if (i > taille) {
        i = j = 1;
        return;
    }
    j = taille;
    // j never drops below i, since class i already has a count.
    while (j > i && !(s.NbreDist[j] > 0))
        --j;
}

// The number of values given with their counts or frequencies (the missing ones left out).
int valeursDonnees(const TcalculStatistique &s) { return std::clamp(s.NbreClasse, 0, int(s.BornesDist.size())); }

void remplitDistGrid(const TcalculStatistique &s, Tgrandeur &x, TconstructionStat &res)
{
    const QString U = x.NomAff(0);
    const QString avecUnite = U.isEmpty() ? QString() : QStringLiteral(" (") + U + u')';
    res.distLignes.clear();
    // There are three layouts: given values, integer data in classes one wide, and general classes
    // with both bounds.
    const bool donne = s.ClasseStat == csEffectifDonne || s.ClasseStat == csFrequenceDonnee;
    if (donne) {
        const bool effectif = s.ClasseStat == csEffectifDonne;
        res.distLargeurs = {70, 50, 0};
        res.distLargeurGrille = effectif ? 122 : 124;
        res.distEntete = effectif ? QStringList{QStringLiteral("Valeur ") + U, QStringLiteral("Taille ")}
                                  : QStringList{QStringLiteral("Valeur ") + avecUnite, QString()};
        for (int i = 0; i < valeursDonnees(s); ++i)
            res.distLignes.push_back({x.formatNombre(s.BornesDist[i], 1),
                                      effectif ? entier(s.NbreDist[i]) : QString()});
        return;
    }
    int i, j;
    classesOccupees(s, i, j);
    // Each class one wide is shown by its midpoint as an integer, so bounds 2.5 and 3.5 show 3.
    if (s.DataInteger && s.EcartDist == 1) {
        res.distLargeurs = {70, 50, 0};
        res.distLargeurGrille = 124;
        res.distEntete = {QStringLiteral("Valeur ") + avecUnite, QStringLiteral("Taille ")};
        for (int k = i; k <= j; ++k)
            res.distLignes.push_back({entier((s.BornesDist[k - 1] + s.BornesDist[k]) / 2), entier(s.NbreDist[k])});
        return;
    }
    res.distLargeurs = {70, 70, 50};
    res.distLargeurGrille = 210;
    res.distEntete = U.isEmpty() ? QStringList{QStringLiteral("Minimum"), QStringLiteral("Maximum"), QStringLiteral("Taille ")}
                                 : QStringList{QStringLiteral("Mini") + avecUnite, QStringLiteral("Maxi") + avecUnite,
                                               QStringLiteral("Taille ")};
    for (int k = i; k <= j; ++k)
        res.distLignes.push_back(
            {x.formatNombre(s.BornesDist[k - 1], 1), x.formatNombre(s.BornesDist[k], 1), entier(s.NbreDist[k])});
}

// The mean to the last digit its uncertainty shows: a mean zero to that uncertainty is 0, not
// the rounding noise of the sum ("−56,8 aV" beside 44,7 mV).
double moyenneAffichee(const TcalculStatistique &s, const Tgrandeur &x)
{
    const double u = s.sigmaMoyenne;
    if (!(u > 0) || !std::isfinite(u) || !std::isfinite(s.Moyenne))
        return s.Moyenne;
    // Example: u = 0.0447 with PrecisionU 3 gives floor(log10 u) = -2 and a step of 10^(-2-3+1) =
    // 1e-4, so a mean of 1.23456 shows as 1.2346. A precision below 1 counts as 1.
    const double pas = std::pow(10.0, std::floor(std::log10(u)) - std::max(x.PrecisionU, 1) + 1);
    const double m = std::nearbyint(s.Moyenne / pas) * pas;
    return m == 0 ? 0.0 : m; // no "-0"
}

void remplitStatGrid(const TcalculStatistique &s, Tgrandeur &x, TconstructionStat &res)
{
    const bool cible = !std::isnan(s.Cible);
    // Rows that are not assigned stay empty pairs. With given counts, rows 0 and 3 (size and
    // median) stay empty too.
    res.statGrid.assign(cible ? 12 : 8, {});
    const bool donne = s.ClasseStat == csEffectifDonne || s.ClasseStat == csFrequenceDonnee;
    if (!donne) {
        res.statGrid[0] = {QStringLiteral("Taille "), QString::number(s.Fntotal)};
        res.statGrid[3] = {QStringLiteral("Médiane "), x.formatValeurEtUnite(s.Mediane)};
    }
    res.statGrid[1] = {QStringLiteral("Etendue : mini"), x.formatValeurEtUnite(s.Min)};
    res.statGrid[2] = {QStringLiteral("Etendue : maxi"), x.formatValeurEtUnite(s.Max)};
    res.statGrid[4] = {QStringLiteral("Moyenne "), x.formatValeurEtUnite(moyenneAffichee(s, x))};
    res.statGrid[5] = {QStringLiteral("u(m)"), x.formatValeurEtUnite(s.sigmaMoyenne)};
    res.statGrid[6] = {QStringLiteral("Ecart-type  s"), x.formatValeurEtUnite(s.Sigma)};
    if (cible) {
        res.statGrid[8] = {QStringLiteral("Cible "), x.formatValeurEtUnite(s.Cible)};
        res.statGrid[10] = {QStringLiteral("Z-score"), FormatPrecision(s.Zscore)};
    }
}

// Builds the curves and marks in their order, widening the worlds as the laws need.
class TcourbesStat
{
public:
    TcourbesStat(const TcalculStatistique &s, Tgrandeur *frequence, TconstructionStat &res)
        : s_(s), frequence_(frequence), res_(res)
    {
    }

    void histogramme(bool distribution)
    {
        const bool donne = s_.ClasseStat == csEffectifDonne || s_.ClasseStat == csFrequenceDonnee;
        if (!donne) {
            TcourbeStat points;
        points.role = QStringLiteral("points");
            // The raw values are drawn as points on y = 0, cut to FNbre.
            points.x.assign(s_.Donnees.begin(), s_.Donnees.begin() + std::min(s_.FNbre, int(s_.Donnees.size())));
            points.y.assign(points.x.size(), 0.0);
            points.fin = int(points.x.size()) - 1;
            points.trace = TsetTrace{trPoint};
            points.couleur = couleurCoord(1);
            res_.courbes.push_back(std::move(points));
        }
        TcourbeStat h;
        h.role = QStringLiteral("histogramme");
        // A third of the standard deviation is kept as margin on each side of the bars.
        const double marge = s_.Sigma / 3;
        int i = 0, j = 0;
        if (donne) {
            const int n = valeursDonnees(s_);
            h.x.assign(s_.BornesDist.begin(), s_.BornesDist.begin() + n);
            h.y.assign(s_.NbreDist.begin(), s_.NbreDist.begin() + n);
            h.debut = 0;
            h.fin = n - 1;
            h.trace = TsetTrace{trPoint};
            h.motif = mHisto;
            // The bars are as wide as the values' mean spacing: the margin holds half of it.
            const double bord = std::max(marge, s_.EcartDist / 2);
            res_.mini0 = s_.BornesDist[0] - bord;
            res_.maxi0 = s_.BornesDist[std::max(0, n - 1)] + bord;
        } else {
            classesOccupees(s_, i, j);
            // j + 1 values: the classes are drawn from bound i - 1 to bound j.
            h.x.assign(s_.BornesDist.begin(), s_.BornesDist.begin() + j + 1);
            h.y.assign(s_.NbreDist.begin(), s_.NbreDist.begin() + j + 1);
            // Example: with i = 2 and j = 4, x holds bounds 0..4 and the histogram is drawn from
            // index 1 to index 4.
            h.debut = i - 1;
            h.fin = j;
            h.trace = TsetTrace{trStat};
            res_.mini0 = s_.BornesDist[i - 1] - marge;
            res_.maxi0 = s_.BornesDist[j] + marge;
        }
        h.couleur = couleurCoord(1);
        h.varY = frequence_;
        res_.mini1 = 0;
        // The y world reaches 5% above the tallest class.
        res_.maxi1 = 1.05 * s_.maxDist;
        res_.courbes.push_back(std::move(h));
        // The curve through the class means is drawn only for automatic classes.
        if (distribution && !donne) {
            TcourbeStat d;
        d.role = QStringLiteral("distribution");
            d.x.assign(s_.MoyDist.begin(), s_.MoyDist.begin() + j + 1);
            d.y.assign(s_.NbreDist.begin(), s_.NbreDist.begin() + j + 1);
            d.debut = i;
            d.fin = j;
            d.trace = TsetTrace{trLigne};
            d.couleur = couleurCoord(2);
            d.varY = frequence_;
            res_.courbes.push_back(std::move(d));
        }
        // Every value equal: a world that still has a width.
        if (!(res_.maxi0 > res_.mini0)) {
            const double v = res_.mini0;
            // Example: v = 200 gives a world of 198..202, and v = 10 gives 9.5..10.5.
            res_.mini0 = v - std::max(0.5, std::abs(v) / 100);
            res_.maxi0 = v + std::max(0.5, std::abs(v) / 100);
        }
        if (!(res_.maxi1 > 0))
            res_.maxi1 = 1;
    }

    void marque(double x, TAlphaColor couleur, const QString &texte)
    {
        // A mark outside the x world, or at NaN, is dropped.
        if (!(x >= res_.mini0 && x <= res_.maxi0))
            return;
        // Each mark is pushed twice at the same x: once without text and once with its label
        // padded by spaces.
        res_.marques.push_back({x, couleur, {}});
        res_.marques.push_back({x, couleur, u' ' + texte + u' '});
    }

    void gauss()
    {
        if (!(s_.Sigma > 0))
            return; // every value equal: no curve
        TcourbeStat g;
        g.role = QStringLiteral("gauss");
        g.x.resize(61);
        g.y.resize(61);
        const double pas = s_.Sigma / 10;
        // The table's entries are multiplied by 2 × Fntotal × EcartDist / Sigma. Example: 100
        // values, classes 0.5 wide and sigma 2 give a factor of 50.
        const double facteur = 2 * s_.Fntotal * s_.EcartDist / s_.Sigma;
        for (int k = 0; k <= 60; ++k) {
            // 61 points, 0.1 sigma apart, span the mean ± 3 sigma.
            g.x[k] = s_.Moyenne + (k - 30) * pas;
            g.y[k] = DemiGauss[k <= 30 ? k : 60 - k] * facteur;
        }
        g.fin = 60;
        // For positive data the curve starts at the first point that is not below zero. Example:
        // mean 1 and sigma 1 give a step of 0.1 and debut = ceil(30 - 10) = 20, which is the point
        // at x = 0.
        if (s_.Min > 0 && g.x[0] < 0)
            g.debut = std::clamp(int(std::ceil(30 - s_.Moyenne / pas)), 0, 60);
        g.trace = TsetTrace{trLigne};
        g.couleur = couleurCoord(3);
        // The curve's top stays inside the graph (its peak may pass the tallest class).
        res_.maxi1 = std::max(res_.maxi1, 1.05 * g.y[30]);
        res_.courbes.push_back(std::move(g));
    }

    // n for the laws: twice the rounded mean, or the rounded maximum when larger.
    int nLoi() const
    {
        // Example: mean 3.4 and max 9 give max(2 × 3, 9) = 9. The value is held to -1..4096 before
        // the cast and becomes 0 when the cast fails.
        const double n = std::max(2 * std::nearbyint(s_.Moyenne), std::nearbyint(s_.Max));
        return VersEntier<int>(std::clamp(n, -1.0, 4096.0)).value_or(0);
    }

    void poisson()
    {
        const int n = nLoi();
        // No curve is drawn when n is 0 or less.
        if (n <= 0)
            return;
        TcourbeStat p = loi(QStringLiteral("poisson"), n, [&](int k) { return LoiPoisson(k, s_.Moyenne); });
        p.motif = mHisto;
        p.courbeExp = false;
        p.indexModele = 1;
        p.barresCreuses = true; // over the histogram, which stays readable through them
        p.couleur = couleurCoord(2);
        // The world reads the largest value for k = 0..n: n + 1 values, n drawn.
        const double plusGrand = *std::max_element(p.y.begin(), p.y.end());
        res_.mini0 = 0;
        res_.maxi0 = std::max(res_.maxi0, double(n));
        res_.mini1 = 0;
        if (1.05 * plusGrand > res_.maxi1)
            res_.maxi1 = 1.05 * plusGrand;
        res_.courbes.push_back(std::move(p));
        etiquette(QStringLiteral("Poisson"), couleurCoord(2));
    }

    void binome()
    {
        const int n = nLoi();
        // A mean above the number of trials is no binomial law.
        if (n <= 0 || !(s_.Moyenne <= s_.Fntotal) || s_.Fntotal <= 0)
            return;
        TcourbeStat b = loi(QStringLiteral("binomiale"), n, [&](int k) {
            // Terms for k above the sample size are 0.
            return k > s_.Fntotal ? 0.0 : LoiBinomiale(s_.Fntotal, k, s_.Moyenne);
        });
        b.motif = mBarreD;
        b.couleur = couleurCoord(3);
        res_.mini0 = 0;
        res_.maxi0 = std::max(res_.maxi0, double(n));
        res_.courbes.push_back(std::move(b));
        etiquette(QStringLiteral("Binomiale"), couleurCoord(3));
    }

    void intervalle(double h, const QString &nom, TAlphaColor couleur)
    {
        marque(s_.Moyenne - h, couleur, QStringLiteral("m-") + nom);
        marque(s_.Moyenne + h, couleur, QStringLiteral("m+") + nom);
    }

private:
    template <class F>
    TcourbeStat loi(const QString &role, int n, F probabilite)
    {
        TcourbeStat c;
        c.role = role;
        c.x.resize(n + 1);
        c.y.resize(n + 1);
        // Probabilities are scaled to counts per class by Fntotal × EcartDist.
        const double facteur = s_.Fntotal * s_.EcartDist;
        for (int k = 0; k <= n; ++k) {
            c.x[k] = k;
            c.y[k] = probabilite(k) * facteur;
        }
        c.fin = n - 1;
        c.trace = TsetTrace{trPoint};
        return c;
    }

    void etiquette(const QString &texte, TAlphaColor couleur)
    {
        // The label sits at a tenth of the x world's maximum, and only when that point lies inside
        // the world. Example: a world of 0..40 puts it at 4.
        const double x = res_.maxi0 / 10;
        if (x >= res_.mini0 && x <= res_.maxi0)
            res_.marques.push_back({x, couleur, u' ' + texte + u' '});
    }

    const TcalculStatistique &s_;
    Tgrandeur *frequence_;
    TconstructionStat &res_;
};

} // namespace

bool ConstruitStatistique(TetatStat &etat, const TchoixStat &choix, TconstructionStat &res)
{
    // Reset first, so every early return of false leaves no graph and no curves from before.
    res.grapheOK = false;
    res.courbes.clear();
    res.marques.clear();
    Tpage *page = PageCourante();
    // A StatPage whose page no longer owns it is dropped before anything reads it.
    if (!StatPageValide())
        StatPage = nullptr;
    if (NbreGrandeurs <= 0 || NbreVariab <= 0 || page == nullptr)
        return false;
    // Each page keeps its own statistics object, made on first use, and StatPage then points at
    // the current page's object.
    if (!page->Stat)
        page->Stat = std::make_unique<TcalculStatistique>();
    StatPage = page->Stat.get();
    TcalculStatistique &s = *StatPage;
    IndexStat = IndexNom(etat.NomStat);
    if (!estVariable(IndexStat, *page))
        choixAutomatique(etat, *page, s);
    // Catches the case where even the automatic choice found no variable column on the page.
    if (!estVariable(IndexStat, *page))
        return false;
    IndexEffectif = IndexNom(etat.NomEffectif);
    // Counts that are missing from the page are replaced by the first experimental variable. Only
    // given counts drop back to automatic classes, while a frequency mode keeps the replacement
    // column.
    if (!estVariable(IndexEffectif, *page)) {
        IndexEffectif = NbreVariabExp > 0 ? indexVariabExp[0] : indexVariab[0];
        etat.NomEffectif = grandeurs[IndexEffectif]->nom;
        if (s.ClasseStat == csEffectifDonne)
            s.ClasseStat = csAuto;
    }
    chargeStat(etat, *page, s);
    // Computed before the StatOK test, so a failed load still updates PoissonPermis.
    etat.PoissonPermis = poissonPermis(s);
    if (!s.StatOK)
        return false;
    res.grapheOK = true;
    res.titre = QStringLiteral("Statistique : ") + etat.NomStat;
    const bool donne = s.ClasseStat == csEffectifDonne || s.ClasseStat == csFrequenceDonnee;
    // The given modes label the y axis with the counts quantity, and the other modes with the
    // state's default frequency quantity.
    etat.FrequenceGr = donne ? grandeurs[IndexEffectif] : etat.frequenceDefaut.get();
    Tgrandeur *frequence = etat.FrequenceGr.get();
    Tgrandeur &x = *grandeurs[IndexStat];
    // Kept alive until the function returns, so the grids and the mark labels all use the
    // statistics precision. The quantity's own format comes back on return.
    const TprecisionProvisoire precision(x, PrecisionStat(s.Sigma, s.Moyenne));
    remplitDistGrid(s, x, res);
    remplitStatGrid(s, x, res);

    TcourbesStat c(s, frequence, res);
    // The histogram comes first because it sets the worlds. The marks that follow are tested
    // against its world alone, and the laws widen the world afterwards.
    c.histogramme(choix.distribution);
    if (choix.moyenne)
        c.marque(s.Moyenne, Bleu, QStringLiteral("Moyenne  ") + x.formatValeurEtUnite(moyenneAffichee(s, x)));
    if (!std::isnan(s.Cible))
        c.marque(s.Cible, Vert, QStringLiteral("Cible  ") + x.formatValeurEtUnite(s.Cible));
    if (choix.gauss)
        c.gauss();
    if (choix.poisson)
        c.poisson();
    if (choix.binome)
        c.binome();
    // The intervals come after the laws, so their marks are tested against the widened world.
    if (choix.int1um)
        c.intervalle(s.sigmaMoyenne, QStringLiteral("u(m)"), Rouge);
    if (choix.int2um)
        c.intervalle(2 * s.sigmaMoyenne, QStringLiteral("2u(m)"), Bleu);
    if (choix.int2Sigma)
        c.intervalle(2 * s.Sigma, QStringLiteral("2s"), Rouge);
    if (choix.int1Sigma)
        c.intervalle(s.Sigma, QStringLiteral("s"), Vert);
    return true;
}
