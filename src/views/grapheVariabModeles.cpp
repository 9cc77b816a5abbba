// The variables graph: model and simulation curves, the crossing marks of two models and
// the markers of the fit ranges.
#include "views/grapheVariabU.h"

#include "document/formules/grandeurs.h"
#include "document/modele/modeles.h"
#include "document/modele/pages.h"
#include "graph/graphkerEquivalence.h"
#include "numerics/derivee.h"
#include "numerics/reglagesCalcul.h"

#include <cmath>

namespace {

// Page p's constants, parameters and columns are the current ones while it lives; the
// current page's come back after.
class TpageTemporaire
{
public:
    // The page is switched only when p differs from pageCourante and lies in 1..NbrePages.
    // Otherwise change_ stays false, nothing is loaded here and the destructor reloads nothing.
    explicit TpageTemporaire(int p) : change_(p != pageCourante && p >= 1 && p <= NbrePages)
    {
        if (change_)
            charge(p);
    }
    ~TpageTemporaire()
    {
        // The current page is reloaded only while PageCourante() still returns a page, so the
        // destructor does nothing once there is none.
        if (change_ && ::PageCourante() != nullptr)
            charge(pageCourante);
    }
    // Copying is removed, because a copy's destructor would reload the current page a second time.
    TpageTemporaire(const TpageTemporaire &) = delete;
    TpageTemporaire &operator=(const TpageTemporaire &) = delete;

private:
    // The page's constants and parameters are assigned first, then its columns through
    // affecteVariableP(false), in that order.
    static void charge(int p)
    {
        pages[std::size_t(p)]->affecteConstParam();
        pages[std::size_t(p)]->affecteVariableP(false);
    }
    bool change_;
};

// A curve whose Page lies outside 1..NbrePages gets nullptr, and every caller in this file skips
// such a curve.
Tpage *pageDe(const TCourbe &c) { return c.Page >= 1 && c.Page <= NbrePages ? pages[std::size_t(c.Page)] : nullptr; }

// First and last finite values of a column over the page's rows.
bool etendue(const Tpage &page, CodeGrandeur code, double &mini, double &maxi)
{
    // A code outside 0..grandeurInconnue-1, or a column the page lacks, gives false, and mini and
    // maxi are left untouched.
    if (code < 0 || code >= grandeurInconnue || !page.ValeurVar[std::size_t(code)])
        return false;
    const TVecteur &v = *page.ValeurVar[std::size_t(code)];
    mini = INFINITY;
    maxi = -INFINITY;
    // The loop stops at the shorter of the row count and the column length, so a column shorter
    // than nmes() is never read past its end.
    for (int i = 0; i < std::min(page.nmes(), int(v.size())); ++i)
        if (std::isfinite(v[std::size_t(i)])) {
            mini = std::min(mini, v[std::size_t(i)]);
            maxi = std::max(maxi, v[std::size_t(i)]);
        }
    // mini and maxi end as the smallest and largest finite values. When no row is finite, mini
    // stays +INFINITY and the function returns false; for example, an all-NaN column.
    return mini <= maxi;
}

CodeGrandeur codeAxe(const Tunite *axe) { return CodeGrandeurDe(axe); }

bool modeleValide(int i) { return i >= 1 && i <= NbreModele && Modeles[std::size_t(i)] != nullptr; }

// A differential model is integrated from the row of its initial values over its fit range
// alone, never outside it, whatever range the plot shows: mini and maxi narrowed to that
// range, false when nothing of it is left.
bool bornesDifferentiel(const Tpage &page, int k, double &mini, double &maxi)
{
    // Column 0 gives the abscissa values of the fit range's first and last rows.
    const PVecteur &x = page.ValeurVar[0];
    const int debut = page.Debut[std::size_t(k)], fin = page.Fin[std::size_t(k)];
    // The range needs debut < fin, with fin inside both the page's rows and column 0, or no bounds
    // are given.
    if (!x || debut < 0 || fin <= debut || fin >= page.nmes() || fin >= int(x->size()))
        return false;
    const double a = (*x)[std::size_t(debut)], b = (*x)[std::size_t(fin)];
    // The plot's interval is intersected with the range. For example, a plot of [0, 10] with range
    // values 2 and 6 gives [2, 6]. A plot of [7, 10] gives mini 7 and maxi 6, so the function
    // returns false.
    mini = std::max(mini, std::min(a, b));
    maxi = std::min(maxi, std::max(a, b));
    return mini < maxi;
}

void copieColonne(const TVecteur &source, TVecteurPartage &dest)
{
    dest = std::make_shared<TVecteur>(source);
}

} // namespace

void TgrapheVariab::MajCourbesModele()
{
    // Nothing is refreshed unless a model or a simulation is defined.
    if (!etatModele.contient(ModeleDefini) && !etatModele.contient(SimulationDefinie))
        return;
    for (const auto &pc : courbes) {
        TCourbe &c = *pc;
        Tpage *page = pageDe(c);
        if (page == nullptr)
            continue;
        const int i = c.IndexModele;
        // A negative IndexModele -i names superposed function i. Its curve is regenerated over the
        // extent of that function's X column on the curve's page.
        if (i < 0 && -i <= NbreFonctionSuperposee) {
            Tmodele *f = FonctionsSuperposees[std::size_t(-i)];
            double mini = 0, maxi = 0;
            if (f != nullptr && etendue(*page, f->indexX, mini, maxi))
                regenereSimulation(c, mini, maxi, false);
            continue;
        }
        // Data curves, and models above 4, keep the columns they have.
        if (!modeleValide(i) || c.CourbeExp || i > 4)
            continue;
        const Tmodele &mod = *Modeles[std::size_t(i)];
        if (c.ModeleParametrique || c.PortraitDePhase) {
            // Parametric and phase-plane curves always use model 1's fit range.
            c.DebutC = page->Debut[1];
            c.finC = page->Fin[1];
            // Adetruire is true here, where the curve holds fresh copies of the columns. It is
            // false further down, where the curve points at the page's own columns.
            c.Adetruire = true;
            TVecteurPartage a, b;
            if (c.ModeleParametrique && modeleValide(2)) {
                if (page->ModeleCalcule) {
                    // With a computed fit, the theoretical columns of models 1 and 2 are paired;
                    // otherwise the two models' measured Y columns are.
                    copieColonne(page->Theorique(1), a);
                    copieColonne(page->Theorique(2), b);
                } else if (page->ValeurVar[std::size_t(mod.indexY)] && page->ValeurVar[std::size_t(Modeles[2]->indexY)]) {
                    copieColonne(*page->ValeurVar[std::size_t(mod.indexY)], a);
                    copieColonne(*page->ValeurVar[std::size_t(Modeles[2]->indexY)], b);
                } else
                    continue;
            } else if (c.PortraitDePhase) {
                const CodeGrandeur yp = mod.indexYp;
                // The phase plane needs the model's derivative column indexYp as well as its Y
                // column. Without them the curve is left unchanged.
                if (yp < 0 || yp >= grandeurInconnue || !page->ValeurLisse[std::size_t(yp)] ||
                    !page->ValeurVar[std::size_t(mod.indexY)])
                    continue;
                if (page->ModeleCalcule)
                    copieColonne(page->Theorique(1), a);
                else
                    copieColonne(*page->ValeurVar[std::size_t(mod.indexY)], a);
                copieColonne(page->ModeleCalcule ? *page->ValeurLisse[std::size_t(yp)] : *page->ValeurVar[std::size_t(yp)],
                             b);
            } else
                continue;
            // Model 1 (or Y) on the abscissa when ModeleParamX1.
            c.valX = c.ModeleParamX1 ? a : b;
            c.valY = c.ModeleParamX1 ? b : a;
            continue;
        }
        // A fit that just failed leaves nothing to draw: neither the last curve nor the data
        // joined in the model's colour, which would pass for it.
        if (page->ModeleErrone) {
            // DebutC 0 with finC -1 is an empty row range, so nothing of this curve is drawn.
            c.DebutC = 0;
            c.finC = -1;
            continue;
        }
        // An ordinary model curve draws the rows of its own model's fit range, sharing the page's
        // columns.
        c.DebutC = page->Debut[std::size_t(i)];
        c.finC = page->Fin[std::size_t(i)];
        if (mod.indexX >= 0 && mod.indexX < grandeurInconnue)
            c.valX = page->ValeurVar[std::size_t(mod.indexX)];
        if (page->ModeleCalcule) {
            // Theorique(i) is called before ValeurTheorique[i] is read, and its return value is
            // discarded.
            page->Theorique(i);
            c.valY = page->ValeurTheorique[std::size_t(i)];
        } else if (mod.indexY >= 0 && mod.indexY < grandeurInconnue)
            c.valY = page->ValeurVar[std::size_t(mod.indexY)];
        c.Adetruire = false;
    }
}

void TgrapheVariab::regenereSimulation(TCourbe &c, double mini, double maxi, bool extrapole)
{
    // The curve's negated index selects the superposed function, as in MajCourbesModele.
    const int i = -c.IndexModele;
    Tmodele *f = FonctionsSuperposees[std::size_t(i)];
    Tpage *page = pageDe(c);
    if (f == nullptr || page == nullptr || f->calcul == nullptr)
        return;
    // The function is computed with the curve's page's constants and columns. The current page's
    // come back when this object is destroyed, at the end of the method.
    TpageTemporaire temporaire(c.Page);
    auto X = std::make_shared<TVecteur>();
    auto Y = std::make_shared<TVecteur>();
    int fin = -1;
    if (f->genreC == g_equation)
        f->GenereEquation(*X, *Y, codeAxe(monde[0].Axe.get()), codeAxe(monde[1].Axe.get()), c.Page, fin);
    else {
        // When extrapolating over an abscissa that is not the function's own X, the bounds come
        // from the default time range (for column 0 with useDefaut) or from the extent of the
        // curve's X column. If that column has no finite value, the curve is left unchanged.
        if (extrapole && (c.varX == nullptr || CodeGrandeurDe(c.varX.get()) != f->indexX)) {
            if (c.varX != nullptr && CodeGrandeurDe(c.varX.get()) == 0 && useDefaut) {
                mini = MiniTemps;
                maxi = MaxiTemps;
            } else if (c.varX != nullptr && !etendue(*page, CodeGrandeurDe(c.varX.get()), mini, maxi))
                return;
        }
        // Points are generated between mini and maxi, spaced for a log axis when world 0 is
        // graduated in log.
        f->GenereM(*X, *Y, mini, maxi, monde[0].Graduation == gLog, fin);
    }
    c.valX = X;
    c.valY = Y;
    c.DebutC = 0;
    c.finC = fin;
    c.Adetruire = true;
}

void TgrapheVariab::regenereModele(TCourbe &c)
{
    const int i = c.IndexModele;
    // IndexModele must already be a valid model index; the only caller in this file checks it with
    // modeleValide.
    Tmodele &mod = *Modeles[std::size_t(i)];
    if (mod.calcul == nullptr || pageDe(c) == nullptr)
        return;
    Tpage &page = *pageDe(c);
    auto X = std::make_shared<TVecteur>();
    auto Y = std::make_shared<TVecteur>();
    int fin = -1;
    switch (mod.genreC) {
    case g_equation:
        mod.GenereEquation(*X, *Y, codeAxe(monde[0].Axe.get()), codeAxe(monde[1].Axe.get()), c.Page, fin);
        break;
    case g_diff1:
    case g_diff2: {
        // All models of a system at once, on model 1's curve.
        const bool systeme = IsModeleSysteme();
        // In a system, model 1's call integrates every model at once. Calls for the other models
        // return without touching their curves.
        if (systeme && i != 1)
            return;
        const int first = systeme ? 1 : i, last = systeme ? NbreModele : i;
        const Tmonde &w = monde[0];
        // A log axis stores decimal exponents, so mini -1 becomes 0.1 and maxi 2 becomes 100.
        double xmin = w.Graduation == gLog ? std::pow(10.0, w.mini) : w.mini;
        double xmax = w.Graduation == gLog ? std::pow(10.0, w.maxi) : w.maxi;
        // Breaking here leaves X and Y empty with fin -1, so the curve is set to an empty one
        // rather than kept.
        if (!bornesDifferentiel(page, first, xmin, xmax))
            break; // an empty curve
        CourbesModeles ys, yps;
        if (mod.genreC == g_diff1)
            CourbeEquaDiff1(c.Page, page.Debut[std::size_t(first)], ValeurXDiff, ys, first, last, xmin, xmax);
        else
            CourbeEquaDiff2(c.Page, page.Debut[std::size_t(first)], ValeurXDiff, ys, yps, first, xmin, xmax, last);
        // The results of every model of the system are kept in ValeurYDiff and ValeurYpDiff, not
        // only model i's.
        for (int k = first; k <= last; ++k) {
            ValeurYDiff[k] = ys[std::size_t(k)];
            ValeurYpDiff[k] = yps[std::size_t(k)];
        }
        *X = ValeurXDiff;
        *Y = ValeurYDiff[i];
        // The last drawable row is capped by NmesMax as well as by the length of the integration.
        fin = std::min(int(X->size()), page.NmesMax) - 1;
        break;
    }
    default: {
        // miniMod and maxiMod hold only when the curve's abscissa is the model's X. Otherwise the
        // default time range or the extent of the model's X column replaces them, and a column
        // without any finite value leaves the curve unchanged.
        double mini = miniMod, maxi = maxiMod;
        const bool surX = c.varX != nullptr && CodeGrandeurDe(c.varX.get()) == mod.indexX;
        if (!surX) {
            if (mod.indexX == 0 && useDefaut) {
                mini = MiniTemps;
                maxi = MaxiTemps;
            } else if (!etendue(page, mod.indexX, mini, maxi))
                return;
        }
        // Log spacing is used only when the model is drawn against its own X.
        mod.GenereM(*X, *Y, mini, maxi, surX && monde[0].Graduation == gLog, fin);
        break;
    }
    }
    c.valX = X;
    c.valY = Y;
    c.DebutC = 0;
    c.finC = fin;
    c.Adetruire = true;
}

void TgrapheVariab::ExtrapoleCourbes()
{
    if (NbreModele > 0 && etatModele.contient(ModeleDefini)) {
        // chercheMinMax runs first, before miniMod and maxiMod are read by regenereModele.
        chercheMinMax();
        for (const auto &pc : courbes) {
            TCourbe &c = *pc;
            Tpage *page = pageDe(c);
            const int i = c.IndexModele;
            if (page == nullptr || page->ModeleErrone || !modeleValide(i) || c.CourbeExp)
                continue;
            // Each curve is computed with its own page loaded, for this loop iteration only.
            TpageTemporaire temporaire(c.Page);
            if (c.ModeleParametrique && modeleValide(2)) {
                double tmin = 0, tmax = 0;
                // The parametric pair is generated over the extent of column 0 on the curve's
                // page.
                if (!etendue(*page, 0, tmin, tmax))
                    continue;
                auto a = std::make_shared<TVecteur>(), b = std::make_shared<TVecteur>();
                int fin = -1;
                GenereModeleParametrique(*a, *b, fin, tmin, tmax);
                c.valX = c.ModeleParamX1 ? a : b;
                c.valY = c.ModeleParamX1 ? b : a;
                c.DebutC = 0;
                c.finC = fin;
            } else if (c.PortraitDePhase) {
                Tmodele &mod = *Modeles[1];
                auto y = std::make_shared<TVecteur>(), yp = std::make_shared<TVecteur>();
                int fin = -1;
                // A second-order equation is integrated over column 0's extent, narrowed to model
                // 1's fit range.
                if (mod.genreC == g_diff2) {
                    const Tmonde &w = monde[0];
                    double tmin = 0, tmax = 0;
                    if (!etendue(*page, 0, tmin, tmax) || !bornesDifferentiel(*page, 1, tmin, tmax))
                        continue;
                    CourbesModeles ys, yps;
                    CourbeEquaDiff2(c.Page, page->Debut[1], ValeurXDiff, ys, yps, 1, tmin, tmax, 1);
                    *y = ys[1];
                    *yp = yps[1];
                    fin = int(y->size()) - 1;
                    (void)w;
                } else {
                    double tmin = 0, tmax = 0;
                    if (!etendue(*page, 0, tmin, tmax) || mod.calcul == nullptr)
                        continue;
                    auto t = std::make_shared<TVecteur>();
                    // The abscissa t is kept only to differentiate y point by point. Rows past fin
                    // keep NaN.
                    mod.GenereM(*t, *y, tmin, tmax, false, fin);
                    yp->assign(y->size(), NAN);
                    for (int k = 0; k <= fin; ++k)
                        (*yp)[std::size_t(k)] = DeriveePoint(*t, *y, k, fin + 1);
                }
                c.valX = c.ModeleParamX1 ? y : yp;
                c.valY = c.ModeleParamX1 ? yp : y;
                c.DebutC = 0;
                c.finC = fin;
            } else if (c.Motif != mIncert)
                regenereModele(c);
            // Model 1's curve also gets a derivative column. Rows before DebutC, and rows after
            // the curve's last, stay NaN.
            if (i == 1 && !c.CourbeExp && c.valX && c.valY) {
                const int fin = FinCourbe(c);
                auto d = std::make_shared<TVecteur>(c.valY->size(), NAN);
                for (int k = std::max(c.DebutC, 0); k <= fin; ++k)
                    (*d)[std::size_t(k)] = DeriveePoint(*c.valX, *c.valY, k, fin + 1);
                c.valYder = d;
            }
        }
    }
    // Simulations are always extrapolated over miniMod..maxiMod, after chercheMinMax has run
    // again.
    if (NbreFonctionSuperposee > 0 && etatModele.contient(SimulationDefinie)) {
        chercheMinMax();
        for (const auto &pc : courbes)
            if (pc->IndexModele < 0 && -pc->IndexModele <= NbreFonctionSuperposee)
                regenereSimulation(*pc, miniMod, maxiMod, true);
    }
}

void TgrapheVariab::MajIntersections()
{
    auto *liste = EquivalencesPage(pageCourante);
    if (liste == nullptr)
        return;
    const auto estMarque = [](const std::shared_ptr<Tequivalence> &e) {
        // Only crossing marks drawn with the crosshair recall line are managed here; other
        // equivalences are never touched.
        return e->isIntersection && e->LigneRappel == lrReticule;
    };
    // With crossings switched off, or fewer than two models, every crossing mark is removed.
    if (!ReglagesGraphe.TraceIntersection || NbreModele < 2) {
        std::erase_if(*liste, estMarque);
        return;
    }
    const Tpage &page = *pages[std::size_t(pageCourante)];
    // One mark per crossing: model i owns the (i-1)-th mark of the page.
    std::vector<std::shared_ptr<Tequivalence>> marques;
    for (const auto &e : *liste)
        if (estMarque(e))
            marques.push_back(e);
    std::vector<std::shared_ptr<Tequivalence>> gardees;
    // Model i's crossing reuses the existing mark of rank i-2: model 2 takes mark 0 and model 3
    // takes mark 1.
    for (int i = 2; i <= std::min(NbreModele, int(NbreIntervalles)); ++i) {
        const double x = page.X_inter[std::size_t(i)], y = page.Y_inter[std::size_t(i)];
        const bool valide = !std::isnan(x) && !std::isnan(y);
        const std::size_t rang = std::size_t(i - 2);
        // An invalid crossing still uses up its rank. Its mark is not kept and is removed below,
        // while the next model keeps its own rank.
        if (!valide)
            continue;
        std::shared_ptr<Tequivalence> e;
        if (rang < marques.size()) {
            e = marques[rang];
        } else {
            // A missing mark is created and appended to the page's list. The cursor's recall line
            // is switched to the crosshair as well.
            e = std::make_shared<Tequivalence>(x, y, 0, this);
            e->isIntersection = true;
            e->LigneRappel = lrReticule;
            e->mondepH = 1;
            liste->push_back(e);
            ReglagesGraphe.LigneRappelCurseur = lrReticule;
        }
        e->ve = e->x1 = e->x2 = x;
        e->phe = e->y1 = e->y2 = y;
        gardees.push_back(e);
    }
    // Marks not reused for a valid crossing are dropped, including any beyond the last model.
    std::erase_if(*liste, [&](const std::shared_ptr<Tequivalence> &e) {
        return estMarque(e) && std::find(gardees.begin(), gardees.end(), e) == gardees.end();
    });
}

void TgrapheVariab::PlaceBornes()
{
    const CodeGrandeur abscisse = codeAxe(monde[0].Axe.get());
    for (int index = 0; index < int(courbes.size()); ++index) {
        const TCourbe &c = *courbes[std::size_t(index)];
        const int i = c.IndexModele;
        // Markers belong to data curves of the current page whose model index lies in 1..4.
        if (c.Page != pageCourante || !c.CourbeExp || i <= 0 || i > 4 || !c.valX || !c.valY)
            continue;
        // A marker is vertical only when the abscissa is the model's X and is also indexTri;
        // borneVerticale applies the same rule.
        const bool vertical =
            modeleValide(i) && Modeles[std::size_t(i)]->indexX == abscisse && abscisse == indexTri;
        // Each model has a start marker and an end marker, both drawn in the curve's colour.
        for (TBorneShape *b : {BorneDebut[i].get(), BorneFin[i].get()}) {
            b->Stroke.couleur = c.Couleur;
            b->FillCouleur = c.Couleur;
            b->Visible = true;
            b->IndexCourbe = index;
            b->haut = float(LimiteCourbe.top());
            b->bas = float(LimiteCourbe.bottom());
            b->Dispose(vertical);
            // Each marker stands on its row of this page's curve, placed at every paint; the
            // one being dragged follows the mouse. One whose row cannot be placed is hidden,
            // never left where it stood for another page.
            if (b != BorneSelect) {
                const int k = b->genre() == bsDebut ? c.DebutC : c.finC;
                QPointF P(NAN, NAN);
                if (k >= 0 && k < int(c.valX->size()) && k < int(c.valY->size()))
                    WindowXY((*c.valX)[std::size_t(k)], (*c.valY)[std::size_t(k)], c.iMondeC, P);
                if (std::isfinite(P.x()) && std::isfinite(P.y()))
                    b->DisposeCentre(P);
                else
                    b->Visible = false;
            }
            // Markers are raised above the curves at every placement.
            b->BringToFront();
        }
    }
}
