// Recalculation of a page: every computed quantity in table order, by its way of
// computation; one row after an edit; the column-wide quantities after rows were deleted;
// the uncertainties; the model curves as smoothed columns.
#include "document/calculs/colonnes.h"
#include "document/calculs/fourierp.h"
#include "document/calculs/systeme.h"
#include "document/formules/analyseur.h"
#include "document/formules/evalue.h"
#include "document/formules/grandeurs.h"
#include "document/formules/noeudsVus.h"
#include "document/modele/modeles.h"
#include "document/modele/pages.h"
#include "numerics/constmes.h"
#include "numerics/derivee.h"
#include "numerics/entiers.h"
#include "numerics/exceptions.h"
#include "numerics/fmath.h"
#include "numerics/lissage.h"
#include "numerics/mesutil.h"
#include "numerics/pile.h"
#include "numerics/reglagesCalcul.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include "numerics/nan.h"

namespace {

// Value of a row: a division by zero (or an overflow) is an error there, so that the row
// becomes NaN with a message instead of an infinity that no graph or statistic can use.
double ValeurFinie(Pelement t)
{
    const double v = Evalue(t);
    if (std::isinf(v))
        throw EMathError(constmes::erValeurInfinie);
    return v;
}

// A work column kept from one computation to the next, so that computing the same
// columns again does not allocate (and page in) fresh memory each time.
std::vector<double> &Tampon()
{
    static std::vector<double> tampon;
    return tampon;
}

// The quantities whose uncertainty column the computation of the page under way has just
// filled with NaN, so that the end of the page need not do it again.
TsetGrandeur &IncertitudesVides()
{
    static TsetGrandeur vides;
    return vides;
}

bool EstCalculeParColonne(const Tgrandeur &g)
{
    switch (g.fonct.genreC) {
    case g_experimentale:
    case g_forward:
    case g_texte:
        return false;
    default:
        return !g.fonct.isSysteme;
    }
}

bool FormuleLigneALigne(TgenreCalcul c)
{
    return c == g_fonction || c == g_equation || c == g_a_affecter || c == g_decalage;
}

bool AUneFormuleIncertitude(const Tgrandeur &g)
{
    return g.fonct.genreC == g_experimentale && !g.IncertCalc.expression.isEmpty();
}

// The uncertainty formula typed by the user, compiled when it is not yet.
Pelement ArbreIncertitude(Tgrandeur &g)
{
    if (g.IncertCalc.calcul == nullptr && !g.IncertCalc.expression.isEmpty())
        g.CompileIncertitude();
    return g.IncertCalc.calcul;
}

// Does the formula name nothing but numbers and the exact quantities of the program (the
// row count, the time step of a simulation)?
bool FormuleExacte(const Tfonction &f)
{
    TsetGrandeur autres = f.depend;
    for (CodeGrandeur c = cFrequence; c <= cNpoints; ++c)
        autres.reset(std::size_t(c));
    return f.calcul != nullptr && autres.none();
}

// The uncertainty of a constant computed by its formula: the propagation tree's value. A
// formula that names no measured quantity (g=9.81, n=Npoints) has no tree: its value is
// as exact as its numbers, whether written in a formula or given a name, so u = 0 rather
// than an unknown that would spread to every formula that names it.
double IncertitudePropagee(const Tgrandeur &g)
{
    if (g.IncertCalc.calcul != nullptr)
        return EvalueOuNaN(g.IncertCalc.calcul);
    return FormuleExacte(g.fonct) ? 0 : NaN;
}

// An uncertainty column never written reads NaN already: it stays out of memory.
void RemplitNaN(const ColonneIncert &v, int n)
{
    v.remplitNaN(0, std::size_t(std::max(n, 0)));
}

// Does the tree name the quantity g anywhere? A node that several trees hold is looked at once.
bool ContientGrandeur(Pelement t, const Tgrandeur *g, TnoeudsVus &vus)
{
    if (PileBasse()) [[unlikely]]
        return SurPileNeuve([&] { return ContientGrandeur(t, g, vus); });
    if (t->detenteurs > 1 && !vus.ajoute(t))
        return false;
    if (t->Pvar == g || t->varx == g || t->vary == g)
        return true;
    for (Pelement e : {t->OperG, t->OperD, t->Operand, t->test, t->positif, t->negatif, t->PWtest,
                       t->PWthen, t->PWtestElse, t->OperandGlb, t->OperandDer, t->OperandDebut,
                       t->OperandFin, t->IndexLigne, t->IndexLigneE})
        if (e != nullptr && ContientGrandeur(e, g, vus))
            return true;
    return false;
}

bool ContientGrandeur(Pelement t, const Tgrandeur *g)
{
    TnoeudsVus vus;
    return t != nullptr && ContientGrandeur(t, g, vus);
}

// Does the tree hold a column-wide function anywhere (MOY and the like included)?
bool ContientFonctionGlb(Pelement t)
{
    if (t == nullptr)
        return false;
    if (PileBasse()) [[unlikely]]
        return SurPileNeuve([t] { return ContientFonctionGlb(t); });
    switch (t->TypeElement) {
    case FonctionGlb:
        return true;
    case Operateur:
        return ContientFonctionGlb(t->OperG) || ContientFonctionGlb(t->OperD);
    case Fonction:
        return ContientFonctionGlb(t->Operand);
    case IfThenElse:
        return ContientFonctionGlb(t->test) || ContientFonctionGlb(t->positif)
               || ContientFonctionGlb(t->negatif);
    case PieceWise:
        return ContientFonctionGlb(t->PWtest) || ContientFonctionGlb(t->PWthen)
               || ContientFonctionGlb(t->PWtestElse);
    case GrandeurIndicee:
    case grandeurEuler:
        return ContientFonctionGlb(t->IndexLigne);
    default:
        return false;
    }
}

// The columns a Variable's computation reads and writes on one page: its value column (or
// its own smoothed column), its uncertainty column and the sources' columns.
struct Colonnes {
    Tpage &p;
    bool lisse;
    const PVecteur &de(CodeGrandeur c) const
    {
        static const PVecteur aucune;
        if (c < 0 || c >= grandeurInconnue)
            return aucune;
        return lisse ? p.ValeurLisse[c] : p.ValeurVar[c];
    }
};

} // namespace

// --- one quantity

void Tpage::CalculIncertFonction(CodeGrandeur index, int j)
{
    Tgrandeur &g = *grandeurs[index];
    const double u = g.IncertCalc.calcul != nullptr ? EvalueOuNaN(g.IncertCalc.calcul) : NaN;
    if (IncertVar[index])
        IncertVar[index].ecrit(std::size_t(j), u);
}

void Tpage::CalculIncertConst(CodeGrandeur i)
{
    Tgrandeur &g = *grandeurs[i];
    if (AUneFormuleIncertitude(g)) {
        const Pelement t = ArbreIncertitude(g);
        IncertConst[i] = t != nullptr ? EvalueOuNaN(t) : NaN;
    } else if (g.fonct.genreC == g_experimentale) {
        // typed with the page: unchanged
    } else if (g.fonct.genreC == g_fonction) {
        IncertConst[i] = IncertitudePropagee(g);
    } else {
        IncertConst[i] = NaN;
    }
    g.IncertCourante = IncertConst[i];
}

namespace {

void IncertitudeGlb(Tgrandeur &g)
{
    if (g.fonct.genreC == g_fonction)
        g.IncertCourante = IncertitudePropagee(g);
    else if (g.fonct.genreC != g_experimentale)
        g.IncertCourante = NaN;
}

// Each row's uncertainty from the formula the user typed, the row being current.
void IncertitudesFormule(Tpage &p, CodeGrandeur i)
{
    Tgrandeur &g = *grandeurs[i];
    const Pelement t = ArbreIncertitude(g);
    if (!p.IncertVar[i])
        return;
    TVecteur &u = *p.IncertVar[i];
    if (t != nullptr) {
        EvalueColonneOuNaN(t, p.nmes(), u.data());
        return;
    }
    for (int r = 0; r < p.nmes(); ++r) {
        affecteLigne(r);
        u[r] = NaN;
    }
}

// Uncertainty of a first derivative from those of x and y, over the rows where both are
// numbers, the window made odd and kept within 3..11.
void IncertitudeDeDerivee(Tpage &p, CodeGrandeur index)
{
    Tgrandeur &g = *grandeurs[index];
    const Pelement t = g.fonct.calcul;
    const CodeGrandeur cx = t != nullptr ? CodeDeGrandeur(t->varx) : grandeurInconnue;
    const CodeGrandeur cy = t != nullptr ? CodeDeGrandeur(t->vary) : grandeurInconnue;
    const auto avecColonnes = [&p](CodeGrandeur c) {
        return EstUtilisateur(c) && p.ValeurVar[c] && p.IncertVar[c];
    };
    if (!p.IncertVar[index] || !avecColonnes(cx) || !avecColonnes(cy)) {
        RemplitNaN(p.IncertVar[index], p.nmes() + 1);
        return;
    }
    // Row n is NaN too, as the rows left out below.
    if (p.IncertVar[index]->size() > std::size_t(p.nmes()))
        (*p.IncertVar[index])[p.nmes()] = NaN;
    const double v = t->OperandGlb != nullptr ? EvalueOuNaN(t->OperandGlb) : NaN;
    const int w = FenetreDerivee(v, t->OperandGlb != nullptr, 11, ReglagesCalcul.NbreDerivee);
    const int n = p.nmes();
    const LignesValides l = Valides(*p.ValeurVar[cx], *p.ValeurVar[cy], n);
    const int m = l.nombre();
    std::vector<double> uxs, uys;
    if (!l.toutes) {
        uxs = Paquete(l, p.IncertVar[cx].lignes());
        uys = Paquete(l, p.IncertVar[cy].lignes());
    }
    const std::span<const double> ux = l.toutes ? p.IncertVar[cx].lignes() : uxs;
    const std::span<const double> uy = l.toutes ? p.IncertVar[cy].lignes() : uys;
    TVecteur &sortie = *p.IncertVar[index];
    if (l.toutes && m > 2 && sortie.size() >= std::size_t(m)) {
        IncertitudeDerivee(l.x, l.y, ux, uy, m, sortie, w); // every row written
        return;
    }
    std::vector<double> &u = Tampon();
    u.assign(m, NaN);
    IncertitudeDerivee(l.x, l.y, ux, uy, m, u, w);
    Depaquete(l, u, sortie, n);
}

void Derivee(Tpage &p, CodeGrandeur index, const Colonnes &c, TVecteur &sortie, bool seconde)
{
    const int n = p.nmes();
    const Pelement t = grandeurs[index]->fonct.calcul;
    const PVecteur &x = c.de(CodeDeGrandeur(t->varx));
    const PVecteur &y = c.de(CodeDeGrandeur(t->vary));
    if (!x || !y) {
        std::fill(sortie.begin(), sortie.begin() + n, NaN);
        return;
    }
    const double v = t->OperandGlb != nullptr ? EvalueOuNaN(t->OperandGlb) : NaN;
    const int w = FenetreDerivee(v, t->OperandGlb != nullptr, 15, ReglagesCalcul.NbreDerivee);
    const LignesValides l = Valides(*x, *y, n);
    const int m = l.nombre();
    // With every row known, straight into the column (the sources are other columns).
    const bool direct = l.toutes && x != y && &sortie != &*x && &sortie != &*y;
    std::vector<double> &d = direct ? sortie : Tampon();
    try {
        if (seconde)
            CalculDeriveeSeconde(l.x, l.y, m, d, w);
        else
            CalculDerivee(l.x, l.y, m, d, w);
    } catch (const Exception &e) {
        MessageErreurCalcul = e.Message;
        std::fill(sortie.begin(), sortie.begin() + n, NaN);
        return;
    }
    if (!direct)
        Depaquete(l, d, sortie, n);
}

void Lissage(Tpage &p, CodeGrandeur index, const Colonnes &c, TVecteur &sortie)
{
    const int n = p.nmes();
    const auto vide = [&] { std::fill(sortie.begin(), sortie.begin() + n, NaN); };
    const Pelement t = grandeurs[index]->fonct.calcul;
    const PVecteur &y = c.de(CodeDeGrandeur(t->varx));
    if (!y)
        return vide();
    int ordre = ReglagesCalcul.OrdreFiltrage;
    if (t->OperandDebut != nullptr) {
        const auto o = ArrondiEntier<int>(EvalueOuNaN(t->OperandDebut));
        if (!o) { // no order to smooth with
            MessageErreurCalcul = constmes::erOrdreLissage;
            return vide();
        }
        if (*o < OrdreLissageMini || *o > OrdreLissageMaxi)
            MessageErreurCalcul = constmes::erOrdreLissage;
        ordre = std::clamp(*o, OrdreLissageMini, OrdreLissageMaxi);
    }
    if (&*y == &sortie || sortie.size() < std::size_t(n) || y->size() < std::size_t(n)) {
        vide();
        std::vector<double> &f = Tampon();
        FiltrePasseBas(*y, f, ordre, n);
        std::copy_n(f.begin(), std::min<int>(n, int(f.size())), sortie.begin());
        return;
    }
    FiltrePasseBas(*y, sortie, ordre, n); // every row written
}

void FreqInst(Tpage &p, CodeGrandeur index, const Colonnes &c, TVecteur &sortie)
{
    const int n = p.nmes();
    const Pelement t = grandeurs[index]->fonct.calcul;
    const PVecteur &y = c.de(CodeDeGrandeur(t->varx));
    const PVecteur &temps = c.de(0);
    if (!y || !temps) {
        std::fill(sortie.begin(), sortie.begin() + n, NaN);
        return;
    }
    double niveau;
    if (t->OperandFin != nullptr) {
        niveau = EvalueOuNaN(t->OperandFin);
    } else {
        double maxi, mini;
        MinMaxVecteur(*y, maxi, mini, 0, n - 1);
        niveau = (maxi + mini) / 2;
    }
    FrequenceInstantanee(*temps, *y, n, niveau, sortie);
}

void PhaseContinue(Tpage &p, CodeGrandeur index, const Colonnes &c, TVecteur &sortie)
{
    const int n = p.nmes();
    const PVecteur &y = c.de(CodeDeGrandeur(grandeurs[index]->fonct.calcul->varx));
    if (!y) {
        std::fill(sortie.begin(), sortie.begin() + n, NaN);
        return;
    }
    const TVecteur source(y->begin(), y->begin() + n); // the source may be the output itself
    PhaseDeroulee(source, n, AngleEnDegre ? 360.0 : 2 * std::numbers::pi, sortie);
}

// Trapezoidal integral of the integrand over x, row by row; a row whose integrand fails is
// NaN, and so is every later row.
void Integrale(Tpage &p, CodeGrandeur index, const Colonnes &c, TVecteur &sortie)
{
    const int n = p.nmes();
    const Pelement t = grandeurs[index]->fonct.calcul;
    const PVecteur &xv = c.de(CodeDeGrandeur(t->varx));
    if (!xv || t->OperandGlb == nullptr || n == 0) {
        std::fill(sortie.begin(), sortie.begin() + n, NaN);
        return;
    }
    const TVecteur &x = *xv;
    // The integrand on every row, read in place when it is a quantity; the first row in
    // error counts as 0.
    const TVecteur *colonne = ColonneLue(t->OperandGlb);
    if (colonne != nullptr && (colonne->size() < std::size_t(n) || colonne == &sortie))
        colonne = nullptr;
    std::vector<double> &tampon = Tampon();
    if (colonne == nullptr) {
        tampon.resize(n);
        EvalueColonneOuNaN(t->OperandGlb, n, tampon.data());
        if (std::isnan(tampon[0])) {
            affecteLigne(0);
            try {
                tampon[0] = Evalue(t->OperandGlb);
            } catch (const Exception &) {
                tampon[0] = 0; // its message is kept from the row walk
            }
        }
    }
    const double *const f = colonne != nullptr ? colonne->data() : tampon.data();
    sortie[0] = 0;
    for (int r = 1; r < n; ++r)
        sortie[r] = sortie[r - 1] + (f[r] + f[r - 1]) * (x[r] - x[r - 1]) / 2;
    affecteLigne(0);
}

void RetardCorr(Tpage &p, const Colonnes &c, TVecteur &sortie)
{
    const int n = p.nmes();
    const PVecteur &x = c.de(0);
    const double pas = x && n > 1 ? ((*x)[n - 1] - (*x)[0]) / (n - 1) : NaN;
    for (int r = 0; r < n; ++r)
        sortie[r] = r * pas;
}

// Envelope through the extrema (mode 0 maxima, 1 minima) or through the points where an
// expression changes sign (mode 2), drawn on every row by three-point parabolas.
void EnveloppeExtremums(Tpage &p, CodeGrandeur index, const Colonnes &c, TVecteur &sortie,
                        int mode)
{
    const int n = p.nmes();
    const Pelement t = grandeurs[index]->fonct.calcul;
    const PVecteur &y = c.de(CodeDeGrandeur(t->varx));
    const PVecteur &x = c.de(0);
    if (!y || !x) {
        std::fill(sortie.begin(), sortie.begin() + n, NaN);
        return;
    }
    const LignesValides l = Valides(*x, *y, n);
    const int m = l.nombre();
    std::vector<double> xe, ye;
    int k = 0;
    if (mode == 2) {
        std::vector<double> g(m);
        for (int j = 0; j < m; ++j) {
            affecteLigne(l.toutes ? j : l.lignes[j]);
            g[j] = EvalueOuNaN(t->OperandGlb);
        }
        PassagesParZero(l.x, l.y, g, m, xe, ye);
        k = int(xe.size());
        affecteLigne(0);
    } else {
        try {
            ChercheExtremum(l.x, l.y, m, mode == 0, k, xe, ye);
        } catch (const Exception &e) {
            MessageErreurCalcul = e.Message;
            std::fill(sortie.begin(), sortie.begin() + n, NaN);
            return;
        }
    }
    std::vector<double> env;
    InterpoleParabole(l.x, l.y, m, xe, ye, k, env);
    Depaquete(l, env, sortie, n);
}

// Rows debut..debut+m-1 of a formula by blocks, as the row loop computes them: the value (an
// infinity is an error there), then the uncertainty u (NaN without a formula), which may read
// the new values. False when a row would raise: the column is then left as it was.
// The old values are needed back only when the uncertainty reads the new ones (litLaValeur)
// and raises; an uncertainty that does not name the quantity is computed with the formula. A formula
// that does not name its own quantity (surPlace) is evaluated straight into the column: a
// block that raises is computed again row by row, which writes every row of it.
bool BlocFormule(Tpage &p, CodeGrandeur index, Pelement t, Pelement u, bool litLaValeur, bool surPlace,
                 bool lisse, TVecteur &sortie, int debut, int m)
{
    double valeurs[TailleBloc], anciennes[TailleBloc], incertitudes[TailleBloc];
    double *const cible = sortie.data() + debut;
    const bool avecIncertitude = !lisse && p.IncertVar[index];
    double *const v = surPlace && !litLaValeur ? cible : valeurs;
    // An uncertainty that does not read the new values goes with the formula: the subtrees
    // they share (the formula's own functions in its derivatives) are computed once.
    const bool ensemble = avecIncertitude && u != nullptr && !litLaValeur;
    if (litLaValeur)
        std::copy_n(cible, m, anciennes);
    else if (avecIncertitude && u == nullptr)
        std::fill_n(incertitudes, m, NaN);
    try {
        if (ensemble) {
            // The uncertainty first: its derivatives then ask for the formula's subtrees in
            // the order they read them, each as its holders are about to read it, which lets
            // the evaluator's buffers serve again (the formula, after, finds them computed).
            const Pelement arbres[] = {u, t};
            double *const sorties[] = {incertitudes, v};
            EvalueBlocs(arbres, debut, m, sorties);
        } else
            EvalueBloc(t, debut, m, v);
        if (ContientInfini(v, m))
            return false;
        if (v != cible)
            std::copy_n(v, m, cible);
        if (!avecIncertitude)
            return true;
        if (litLaValeur)
            EvalueBloc(u, debut, m, incertitudes);
    } catch (const Exception &) {
        if (litLaValeur)
            std::copy_n(anciennes, m, cible);
        return false;
    }
    p.IncertVar[index].ecrit(std::size_t(debut), std::span<const double>(incertitudes, std::size_t(m)));
    return true;
}

// A constant of the page or of the document: its value, with the row index at 0, and its
// uncertainty.
void CalculConstante(Tpage &p, CodeGrandeur index)
{
    Tgrandeur &g = *grandeurs[index];
    const Pelement t = g.fonct.calcul;
    grandeurs[cIndice]->valCourante = 0;
    if (g.genreG == Constante) {
        p.ValeurConst[index] = t != nullptr ? EvalueOuNaN(t) : NaN;
        g.valCourante = p.ValeurConst[index];
        p.CalculIncertConst(index);
    } else {
        g.valCourante = t != nullptr ? EvalueOuNaN(t) : NaN;
        IncertitudeGlb(g);
    }
}

// A variable that calcColonneP computes: one with a formula and a column, neither typed nor
// a member of a system (a system's formulas are solved with it).
bool ColonneACalculer(const Tpage &p, CodeGrandeur index)
{
    const Tgrandeur &g = *grandeurs[index];
    const TgenreCalcul genre = g.fonct.genreC;
    if (g.fonct.calcul == nullptr || !p.ValeurVar[index] || genre == g_experimentale || genre == g_texte
        || genre == g_forward || genre == g_diff1 || genre == g_diff2 || genre == g_euler)
        return false;
    return !(g.fonct.isSysteme && (FormuleLigneALigne(genre) || genre == g_derivee
                                   || genre == g_deriveeSeconde));
}

// Row r of a formula computed on its own: its value, NaN with the message on an error, and
// its uncertainty (none for a model curve).
void CalculLigneSeule(Tpage &p, CodeGrandeur index, bool lisse, TVecteur &sortie, int r)
{
    Tgrandeur &g = *grandeurs[index];
    affecteLigne(r);
    double v;
    bool erreur = false;
    try {
        v = ValeurFinie(g.fonct.calcul);
    } catch (const Exception &e) {
        MessageErreurCalcul = e.Message;
        v = NaN;
        erreur = true;
    }
    sortie[r] = v;
    g.valCourante = v;
    if (lisse)
        return; // a model curve has no uncertainty of its own
    if (erreur)
        p.IncertVar[index].remplitNaN(std::size_t(r), std::size_t(r) + 1);
    else
        p.CalculIncertFonction(index, r);
}

// A formula of the row's values, by blocks; a block that fails is computed again row by row.
// Like the row loop, it leaves the last row loaded, the quantity's value set and its
// uncertainty as it was read before being replaced.
void CalculParBlocs(Tpage &p, CodeGrandeur index, Pelement u, bool lisse, TVecteur &sortie)
{
    Tgrandeur &g = *grandeurs[index];
    const Pelement t = g.fonct.calcul;
    const int n = p.nmes();
    const double incertDerniere = g.ValIncert ? g.ValIncert.valeur(std::size_t(n - 1)) : g.IncertCourante;
    const bool litLaValeur = u != nullptr && ContientGrandeur(u, &g);
    const bool surPlace = !ContientGrandeur(t, &g);
    bool dernierParBloc = false;
    for (int debut = 0; debut < n; debut += TailleBloc) {
        const int m = std::min(TailleBloc, n - debut);
        dernierParBloc = BlocFormule(p, index, t, u, litLaValeur, surPlace, lisse, sortie, debut, m);
        if (!dernierParBloc)
            for (int r = debut; r < debut + m; ++r)
                CalculLigneSeule(p, index, lisse, sortie, r);
    }
    if (dernierParBloc) {
        affecteLigne(n - 1);
        g.valCourante = sortie[n - 1];
        g.IncertCourante = incertDerniere;
    }
}

// A formula of the row's values: by blocks when the formula and its uncertainty can be,
// else row by row.
void CalculFormuleLigneALigne(Tpage &p, CodeGrandeur index, bool lisse, TVecteur &sortie)
{
    const Tgrandeur &g = *grandeurs[index];
    const Pelement u = lisse || !p.IncertVar[index] ? nullptr : g.IncertCalc.calcul;
    const int n = p.nmes();
    if (n == 0 || !EvaluableParBlocs(g.fonct.calcul) || (u != nullptr && !EvaluableParBlocs(u))) {
        for (int r = 0; r < n; ++r)
            CalculLigneSeule(p, index, lisse, sortie, r);
        return;
    }
    CalculParBlocs(p, index, u, lisse, sortie);
}

// A function of whole columns (derivative, smoothing, integral, spectral functions…);
// false for a kind that has none.
bool CalculFonctionDeColonnes(Tpage &p, CodeGrandeur index, const Colonnes &c, TVecteur &sortie)
{
    const Tgrandeur &g = *grandeurs[index];
    switch (g.fonct.genreC) {
    case g_lissage:
        Lissage(p, index, c, sortie);
        break;
    case g_FreqInst:
        FreqInst(p, index, c, sortie);
        break;
    case g_phaseContinue:
        PhaseContinue(p, index, c, sortie);
        break;
    case g_retardCorr:
        RetardCorr(p, c, sortie);
        break;
    case g_integrale:
        Integrale(p, index, c, sortie);
        break;
    case g_enveloppe: {
        const auto mode = ArrondiEntier<int>(g.fonct.calcul->valeurGlb).value_or(0);
        if (mode == 3)
            EnveloppeAnalytique(p, index, sortie);
        else
            EnveloppeExtremums(p, index, c, sortie, std::clamp(mode, 0, 2));
        break;
    }
    case g_filtrage:
        FiltreFourier(p, index, sortie);
        break;
    case g_definitionFiltre:
        DefinitionFiltre(p, index, sortie);
        break;
    case g_harmonique:
        Harmoniques(p, index, sortie);
        break;
    case g_correlation:
        Correlation(p, index, sortie);
        break;
    default:
        return false;
    }
    return true;
}

} // namespace

void Tpage::calcColonneP(CodeGrandeur index, bool lisse)
{
    Tgrandeur &g = *grandeurs[index];
    if (Fnmes == 0 && g.genreG != ConstanteGlb)
        return;
    LibereFourierP(index);
    if (lisse) {
        if (g.genreG != Variable)
            return;
        GenereLisseP(index);
        affecteVariableP(true);
    }
    if (g.genreG == Constante || g.genreG == ConstanteGlb) {
        CalculConstante(*this, index);
        return;
    }
    if (g.genreG != Variable || !ColonneACalculer(*this, index))
        return;
    const TgenreCalcul genre = g.fonct.genreC;
    TVecteur &sortie = *(lisse ? ValeurLisse[index] : ValeurVar[index]);
    const int n = Fnmes;
    if (FormuleLigneALigne(genre)) {
        CalculFormuleLigneALigne(*this, index, lisse, sortie);
        return;
    }
    const Colonnes c{*this, lisse};
    if (genre == g_derivee || genre == g_deriveeSeconde) {
        Derivee(*this, index, c, sortie, genre == g_deriveeSeconde);
        if (!lisse) {
            if (genre == g_derivee)
                IncertitudeDeDerivee(*this, index);
            else
                RemplitNaN(IncertVar[index], n + 1);
        }
        return;
    }
    if (!CalculFonctionDeColonnes(*this, index, c, sortie) || lisse)
        return;
    RemplitNaN(IncertVar[index], n + 1);
    IncertitudesVides().set(index);
}

// --- the whole page

void Tpage::RecalculP()
{
    if (NbreGrandeurs == 0)
        return;
    IncertitudesVides().reset();
    affecteConstParam();
    affecteVariableP(false);
    if (ModeAcquisition == AcqSimulation)
        GenereAbscisseSimulee(*this);
    // The uncertainties the user gave as formulas come first: the uncertainties propagated
    // through the formulas below read them.
    for (CodeGrandeur i = 0; i < NbreGrandeurs; ++i) {
        Tgrandeur &g = *grandeurs[i];
        if (!AUneFormuleIncertitude(g))
            continue;
        if (g.genreG == Variable)
            IncertitudesFormule(*this, i);
        else if (g.genreG == Constante)
            CalculIncertConst(i);
    }
    bool systemes = true;
    for (CodeGrandeur i = 0; i < NbreGrandeurs; ++i)
        systemes = systemes && grandeurs[i]->fonct.genreC != g_forward;
    for (CodeGrandeur i = 0; i < NbreGrandeurs; ++i)
        if (EstCalculeParColonne(*grandeurs[i]))
            calcColonneP(i, false);
    if (systemes) {
        CodeGrandeur premier = grandeurInconnue;
        ResoudRecurrences(*this, premier);
        ResoudEquaDiff(*this, premier);
        for (CodeGrandeur i = premier + 1; i < NbreGrandeurs; ++i)
            if (EstCalculeParColonne(*grandeurs[i]))
                calcColonneP(i, false);
    }
    affecteVariableP(false);
    for (CodeGrandeur i = 0; i < NbreGrandeurs; ++i) {
        Tgrandeur &g = *grandeurs[i];
        switch (g.genreG) {
        case Constante:
            CalculIncertConst(i);
            break;
        case ConstanteGlb:
            IncertitudeGlb(g);
            break;
        case Variable:
            switch (g.fonct.genreC) {
            case g_fonction:
            case g_derivee:
            case g_deriveeSeconde:
            case g_experimentale: // typed, read, or from its formula above
            case g_texte:
                break;
            default:
                if (!IncertitudesVides().test(i)) // not already, by the computation above
                    RemplitNaN(IncertVar[i], Fnmes + 1);
            }
            break;
        default:
            break;
        }
    }
    ModifiedP = false;
}

void Tpage::calculLigne(int numeroLigne)
{
    if (numeroLigne < 0 || numeroLigne >= Fnmes)
        return;
    affecteConstParam();
    affecteVariableP(false);
    affecteLigne(numeroLigne);
    for (int k = 0; k < NbreVariab; ++k) {
        const CodeGrandeur i = indexVariab[k];
        Tgrandeur &g = *grandeurs[i];
        if (!ValeurVar[i] || !IncertVar[i])
            continue;
        const ColonneIncert &colonneU = IncertVar[i];
        const auto ligne = std::size_t(numeroLigne);
        switch (g.fonct.genreC) {
        case g_experimentale:
            if (AUneFormuleIncertitude(g)) {
                const Pelement t = ArbreIncertitude(g);
                colonneU.ecrit(ligne, t != nullptr ? EvalueOuNaN(t) : NaN);
            }
            break;
        case g_texte:
            break;
        case g_fonction:
        case g_equation: {
            double v = NaN;
            try {
                v = ValeurFinie(g.fonct.calcul);
            } catch (const Exception &e) {
                MessageErreurCalcul = e.Message;
            }
            (*ValeurVar[i])[numeroLigne] = v;
            g.valCourante = v;
            CalculIncertFonction(i, numeroLigne);
            g.IncertCourante = colonneU.valeur(ligne);
            break;
        }
        default:
            colonneU.remplitNaN(ligne, ligne + 1);
        }
    }
}

void Tpage::calculGlb()
{
    affecteConstParam();
    affecteVariableP(false);
    TsetGrandeur recalculees;
    for (CodeGrandeur i = 0; i < NbreGrandeurs; ++i) {
        Tgrandeur &g = *grandeurs[i];
        const Pelement t = g.fonct.calcul;
        const bool donnees = g.fonct.genreC == g_experimentale || g.fonct.genreC == g_texte;
        bool refaire = g.fonct.ContientCalculGlb;
        if (!donnees) {
            // Means, sums and the like are column-wide too: they change with the rows, and
            // so does the row count.
            refaire = refaire || (t != nullptr && t->TypeElement == FonctionGlb)
                      || (g.fonct.depend & recalculees).any() || ContientFonctionGlb(t)
                      || ContientGrandeur(t, grandeurs[cNpoints]);
        }
        if (!refaire)
            continue;
        calcColonneP(i, false);
        recalculees.set(i);
    }
    if (Tpage *courante = PageCourante(); courante != nullptr && courante != this)
        courante->affecteVariableP(false);
}

void Tpage::RecalculIncert(CodeGrandeur index)
{
    affecteConstParam();
    affecteVariableP(false);
    Tgrandeur &g = *grandeurs[index];
    switch (g.genreG) {
    case Constante:
        CalculIncertConst(index);
        return;
    case ConstanteGlb:
        IncertitudeGlb(g);
        return;
    case Variable:
        break;
    default:
        return;
    }
    if (AUneFormuleIncertitude(g)) {
        IncertitudesFormule(*this, index);
    } else if (g.fonct.genreC == g_fonction) {
        for (int r = 0; r < Fnmes; ++r) {
            affecteLigne(r);
            CalculIncertFonction(index, r);
        }
    } else if (g.fonct.genreC == g_derivee) {
        IncertitudeDeDerivee(*this, index);
    } else if (g.fonct.genreC != g_experimentale && g.fonct.genreC != g_texte) {
        RemplitNaN(IncertVar[index], Fnmes + 1);
    }
}

void Tpage::RemplitVarLisse()
{
    affecteConstParam();
    TsetGrandeur marquees;
    auto modele = [](int m) -> Tmodele * { return m <= NbreModele ? Modeles[m] : nullptr; };
    auto variable = [this](CodeGrandeur c) {
        return EstUtilisateur(c) && grandeurs[c]->genreG == Variable && ValeurVar[c];
    };
    for (int m = 1; m <= NbreModele; ++m) {
        if (modele(m) == nullptr)
            continue;
        if (EstUtilisateur(modele(m)->indexY))
            marquees.set(modele(m)->indexY);
        if (variable(modele(m)->indexX))
            LibereLisseP(modele(m)->indexX);
    }
    for (int m = 1; m <= NbreModele; ++m) {
        if (modele(m) == nullptr || !variable(modele(m)->indexY))
            continue;
        const CodeGrandeur y = modele(m)->indexY;
        const CodeGrandeur x = modele(m)->indexX;
        bool suite = false;
        for (int k = 1; k < m; ++k)
            suite = suite || (modele(k) != nullptr && modele(k)->indexY == y);
        const TVecteur &theorique = Theorique(m);
        if (suite) {
            // The later piece takes over from the crossing with the earlier one.
            int s = Debut[m];
            const bool croisement = !std::isnan(X_inter[m]) && variable(x);
            while (s > 1 && Fin[m - 1] < s
                   && (!croisement || (*ValeurVar[x])[s] > X_inter[m]))
                --s;
            for (int k = 1; k < m; ++k)
                s = std::max(s, Fin[k]);
            GenereLisseP(y);
            TVecteur &lisse = *ValeurLisse[y];
            for (int r = std::max(s, 0); r < Fnmes && r < int(theorique.size()); ++r)
                lisse[r] = theorique[r];
        } else {
            GenereLisseP(y);
            if (ValeurLisse[y] != ValeurVar[y])
                std::copy_n(theorique.begin(),
                            std::min<std::size_t>(theorique.size(), ValeurLisse[y]->size()),
                            ValeurLisse[y]->begin());
        }
    }
    if (modele(1) != nullptr && modele(1)->genreC == g_diff2)
        for (int m = 1; m <= NbreModele; ++m)
            if (modele(m) != nullptr && EstUtilisateur(modele(m)->indexYp))
                marquees.set(modele(m)->indexYp);
    for (CodeGrandeur i = 0; i < NbreGrandeurs; ++i) {
        Tgrandeur &g = *grandeurs[i];
        if (g.genreG != Variable || marquees.test(i))
            continue;
        const bool donnees = g.fonct.genreC == g_experimentale || g.fonct.genreC == g_texte;
        if (!donnees && (g.fonct.depend & marquees).any()) {
            calcColonneP(i, true);
            marquees.set(i);
        } else {
            LibereLisseP(i);
        }
    }
    affecteVariableP(false);
}

// --- every page

void RecalculToutesPages()
{
    for (int p = 1; p <= NbrePages; ++p) {
        const Tpage &page = *pages[p];
        for (int k = 0; k < NbreConst; ++k) {
            const CodeGrandeur c = indexConst[k];
            grandeurs[c]->valeurPage[p] = page.ValeurConst[c];
            grandeurs[c]->IncertPage[p] = page.IncertConst[c];
        }
        for (int i = 1; i <= NbreParam; ++i) {
            if (Parametres[i] == nullptr)
                continue;
            Parametres[i]->valeurPage[p] = page.ValeurParam[i];
            Parametres[i]->IncertPage[p] = page.incertParam[i];
        }
    }
    PourChaquePage([](Tpage &p) { p.RecalculP(); });
    // Each page computed loaded its constants and parameters: the current page's come back,
    // which the formulas and the model curves read. What a page's computation said stays.
    if (Tpage *p = PageCourante()) {
        const QString erreur = MessageErreurCalcul;
        p->affecteConstParam();
        MessageErreurCalcul = erreur;
        p->affecteVariableP(false);
    }
}
