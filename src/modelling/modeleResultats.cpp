// What a fit leaves besides the parameters: crossings of consecutive models, the models
// outside their intervals, sinusoids written with a positive amplitude.
#include "modelling/modeleNum.h"

#include "document/formules/evalue.h"
#include "document/formules/fonction.h"
#include "document/formules/grandeurs.h"
#include "document/modele/modeles.h"
#include "document/modele/pages.h"
#include "modelling/hoteModele.h"
#include "numerics/exceptions.h"
#include "numerics/fmath.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include "numerics/nan.h"

namespace {

// Half a turn in the document's angle unit, π radians converted by RadianVersAngle, so adding it
// flips a sinusoid's sign whatever unit its phase is kept in.
double demiTour()
{
    return RadianVersAngle(std::numbers::pi);
}

// Brings a phase back through the arctangent of its own sine and cosine, so whole turns added by
// the normalisation below fall away.
double principal(double phase)
{
    return ArcTangente2(SinusAngle(phase), CosinusAngle(phase));
}

} // namespace

// Each crossing slot is reset to NaN first, so a pair that is skipped or fails never keeps the
// crossing of an earlier model or page.
void TmodeleNum::CalcIntersection()
{
    Tpage &p = *pages[pageCourante];
    for (int k = 2; k <= NbreIntervalles; ++k)
        p.X_inter[k] = p.Y_inter[k] = NaN;
    // Crossings are sought only between explicit functions of a system, with at least two models
    // and at least one row.
    if (!IsModeleSysteme || NbreModele < 2 || Modeles[1]->genreC != g_fonction || p.nmes() == 0)
        return;
    for (int k = 2; k <= NbreModele; ++k) {
        const Tmodele &a = *Modeles[k - 1];
        const Tmodele &b = *Modeles[k];
        // A pair on different axes, or whose x is not a user quantity with values, keeps NaN.
        if (a.indexX != b.indexX || a.indexY != b.indexY || !EstUtilisateur(a.indexX)
            || !p.ValeurVar[a.indexX])
            continue;
        int debut = 0, fin = 0;
        // Disjoint intervals give the gap between them as the search range, overlapping ones give
        // the overlap. With model 1 on rows 0..9 and model 2 on rows 15..30, the search runs from
        // row 9 to row 15.
        if (p.Fin[k - 1] < p.Debut[k]) { // the gap between the intervals
            debut = p.Fin[k - 1];
            fin = p.Debut[k];
        } else if (p.Fin[k] < p.Debut[k - 1]) {
            debut = p.Fin[k];
            fin = p.Debut[k - 1];
        } else { // their overlap
            debut = std::max(p.Debut[k - 1], p.Debut[k]);
            fin = std::min(p.Fin[k - 1], p.Fin[k]);
        }
        const int dernier = p.nmes() - 1;
        debut = std::clamp(debut, 0, dernier);
        fin = std::clamp(fin, 0, dernier);
        // The range grows one row on each side until it covers five rows or the whole table. An
        // overlap of 12..12 becomes 11..13, then 10..14.
        while (fin - debut + 1 < 5 && (debut > 0 || fin < dernier)) {
            debut = std::max(debut - 1, 0);
            fin = std::min(fin + 1, dernier);
        }
        const TVecteur &x = *p.ValeurVar[a.indexX];
        try {
            // If CalculIntersection throws, NaN is written again, because the call may already
            // have written to both outputs.
            CalculIntersection(pageCourante, a.indexX, a.calcul, b.calcul, p.X_inter[k], p.Y_inter[k],
                               x[debut], x[fin]);
        } catch (const Exception &) {
            p.X_inter[k] = p.Y_inter[k] = NaN;
        }
    }
}

// Only rows outside each model's Debut..Fin are written. Rows inside keep the values of the fit.
void TmodeleNum::ExtrapoleModele()
{
    Tpage &p = *pages[pageCourante];
    if (!HoteModele().Extrapole() || !p.ModeleCalcule)
        return;
    // Only explicit and equation models of a system are evaluated. For the others the extrapolated
    // rows become NaN.
    const bool calcule =
        IsModeleSysteme && (Modeles[1]->genreC == g_fonction || Modeles[1]->genreC == g_equation);
    // Constants and parameters are loaded once, before affecteLigne selects each row in turn.
    p.affecteConstParam();
    p.affecteVariableP(false);
    for (int k = 1; k <= NbreModele; ++k) {
        TVecteur &theorique = p.Theorique(k);
        for (int i = 0; i < p.nmes(); ++i) {
            if (i >= p.Debut[k] && i <= p.Fin[k])
                continue;
            if (!calcule) {
                theorique[i] = NaN;
                continue;
            }
            affecteLigne(i);
            const double v = EvalueOuNaN(Modeles[k]->calcul);
            theorique[i] = std::isfinite(v) ? v : NaN; // a row outside the domain has none
        }
    }
    p.RemplitVarLisse();
}

// For each sinusoid of the current fit, a negative amplitude becomes positive by adding half a
// turn to the phase. A negative period or frequency is mirrored: cos(−ωt+φ)=cos(ωt−φ) gives −φ,
// and sin(−ωt+φ)=sin(ωt+π−φ) gives half a turn minus φ.
void TmodeleNum::normaliseSinusoides()
{
    Tpage &p = *pages[pageCourante];
    // In a one-model fit, only the parameters of that fit may be changed. In a joint fit, every
    // parameter may be.
    const auto utilise = [&](int j) {
        return !courant.mono
               || std::find(courant.parametres.begin(), courant.parametres.end(), j)
                      != courant.parametres.end();
    };
    const auto valide = [](CodeGrandeur j) { return j >= 1 && j <= NbreParam; };
    for (int k : courant.modeles) {
        const Tmodele &m = *Modeles[k];
        if (!m.IsSinusoide || !valide(m.Amplitude) || !valide(m.Phase))
            continue;
        double &amplitude = p.ValeurParam[m.Amplitude];
        double &phase = p.ValeurParam[m.Phase];
        if (amplitude < 0 && utilise(m.Amplitude)) {
            amplitude = -amplitude;
            phase += demiTour();
        }
        const bool periode = valide(m.PeriodeOuFrequence);
        if (periode && p.ValeurParam[m.PeriodeOuFrequence] < 0) {
            phase = m.IsCosinus ? -phase : demiTour() - phase;
            // A one-model fit reduces the phase and flips the period's sign here. A joint fit does
            // both below, whatever the period's sign.
            if (courant.mono) {
                phase = principal(phase);
                p.ValeurParam[m.PeriodeOuFrequence] = -p.ValeurParam[m.PeriodeOuFrequence];
            }
        }
        if (!courant.mono) {
            phase = principal(phase);
            if (periode)
                p.ValeurParam[m.PeriodeOuFrequence] = std::abs(p.ValeurParam[m.PeriodeOuFrequence]);
        }
    }
}
