// The Monte Carlo estimate of the parameter uncertainties: the measured values of the
// current page drawn again and again within their standard uncertainties, the models fitted
// on each draw, and the mean and standard deviation of every parameter over the draws.
#include "modelling/monteCarlo.h"

#include "modelling/modelisation.h"

#include "app/mesMain.h"
#include "document/formules/evalue.h"
#include "document/formules/grandeurs.h"
#include "document/modele/modeles.h"
#include "document/modele/pages.h"
#include "document/reglagesAjustement.h"
#include "graph/graphker.h"
#include "numerics/affichenombre.h"
#include "numerics/constmes.h"
#include "numerics/dialogue.h"
#include "numerics/exceptions.h"

#include <QPlainTextEdit>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>
#include "numerics/nan.h"

namespace {

// A measured column of the page and its values before the run; put back however the run
// ends, with the flag of the run cleared.
struct TcolonneSauvee
{
    CodeGrandeur code;
    bool tiree; // its uncertainty is defined: it is drawn
    TVecteur valeurs;
    std::vector<int> lignesFixes; // rows never drawn: the start of a differential model
};

// The rows where a differential model's integration starts, by quantity. The fit starts
// from the measured abscissa there, and from the measured y when y's datum is its initial
// value: the draws start from the same point, as an explicit form holds its origin.
std::vector<std::pair<CodeGrandeur, int>> DepartsDifferentiels(const TmodeleNum &moteur, const Tpage &p)
{
    std::vector<std::pair<CodeGrandeur, int>> departs;
    if (p.nmes() == 0)
        return departs;
    const bool systeme = moteur.IsModeleSysteme && NbreModele >= 1 && Modeles[1]->differentiel();
    for (int k = 1; k <= NbreModele; ++k) {
        const Tmodele &m = *Modeles[std::size_t(k)];
        if (!m.differentiel())
            continue;
        const int k1 = systeme ? 1 : k;
        const int ligne = std::clamp(std::min(p.Debut[std::size_t(k1)], p.Fin[std::size_t(k1)]), 0, p.nmes() - 1);
        departs.emplace_back(0, ligne);
        if (m.calcul != nullptr && m.addrY != nullptr && m.calcul->varx == m.addrY)
            departs.emplace_back(m.indexY, ligne);
    }
    return departs;
}

class TrestaureDonnees
{
public:
    explicit TrestaureDonnees(Tpage &p) : p_(p) {}
    ~TrestaureDonnees()
    {
        for (const TcolonneSauvee &c : colonnes)
            if (p_.ValeurVar[c.code])
                *p_.ValeurVar[c.code] = c.valeurs;
        try {
            p_.RecalculP();
            p_.affecteVariableP(false);
        } catch (const Exception &) { // the data are back; a failed computation shows at the next refresh
        }
    }
    std::vector<TcolonneSauvee> colonnes;

private:
    Tpage &p_;
};

// The flag of the run, cleared however it ends.
struct TdrapeauActif
{
    explicit TdrapeauActif(bool &d) : drapeau(d) { drapeau = true; }
    ~TdrapeauActif() { drapeau = false; }
    bool &drapeau;
};

double Valeur(const TVecteur &v, int i)
{
    return i >= 0 && i < int(v.size()) ? v[std::size_t(i)] : NaN;
}

double Valeur(const PVecteur &v, int i)
{
    return v ? Valeur(*v, i) : NaN;
}

// The same for an uncertainty column, NaN where none was ever written.
double Valeur(const ColonneIncert &v, int i)
{
    return i >= 0 ? v.valeur(std::size_t(i)) : NaN;
}

double ZeroSiNaN(double x)
{
    return std::isnan(x) ? 0 : x;
}

} // namespace

double TirageGauss(std::mt19937_64 &alea, double m, double s)
{
    // u1 in (0, 1], so that its logarithm is finite.
    const double u1 = (double(alea() >> 11) + 1) * 0x1.0p-53;
    const double u2 = double(alea() >> 11) * 0x1.0p-53;
    if (std::isnan(m) || std::isnan(s))
        return NaN;
    return m + s * std::sqrt(-2 * std::log(u1)) * std::cos(2 * std::numbers::pi * u2);
}

TresultatMonteCarlo TirageMonteCarlo(TmodeleNum &moteur, Tpage &p, int N, std::mt19937_64 &alea)
{
    TrestaureDonnees restaure(p);
    p.affecteVariableP(false);
    for (CodeGrandeur i = 0; i < NbreGrandeurs; ++i) {
        const Tgrandeur &g = *grandeurs[std::size_t(i)];
        if (g.genreG == Variable && g.fonct.genreC == g_experimentale && p.ValeurVar[i])
            restaure.colonnes.push_back({i, p.isIncertitudeDefinie(i), *p.ValeurVar[i], {}});
    }
    for (const auto &[code, ligne] : DepartsDifferentiels(moteur, p))
        for (TcolonneSauvee &c : restaure.colonnes)
            if (c.code == code)
                c.lignesFixes.push_back(ligne);
    const TableauParam depart = p.ValeurParam;
    std::vector<std::vector<double>> tirages(std::size_t(NbreParam + 1));
    TresultatMonteCarlo r;
    for (int t = 0; t < N; ++t) {
        for (const TcolonneSauvee &c : restaure.colonnes) {
            if (!c.tiree)
                continue;
            TVecteur &v = *p.ValeurVar[c.code];
            for (int i = 0; i < p.nmes(); ++i)
                v[std::size_t(i)] = TirageGauss(alea, c.valeurs[std::size_t(i)], Valeur(p.IncertVar[c.code], i));
            for (int i : c.lignesFixes)
                v[std::size_t(i)] = c.valeurs[std::size_t(i)];
        }
        p.ValeurParam = depart; // every draw starts from the same values
        try {
            p.RecalculP();
            p.affecteVariableP(false);
            moteur.EffectueModele(true, false);
        } catch (const Exception &) {
            p.ParamAjustes = false;
        }
        if (!p.ParamAjustes) { // a draw the fit could not follow is left out
            ++r.echecs;
            continue;
        }
        for (int j = 1; j <= NbreParam; ++j)
            tirages[std::size_t(j)].push_back(p.ValeurParam[std::size_t(j)]);
    }
    p.ValeurParam = depart;
    r.moyenne.assign(std::size_t(NbreParam + 1), NaN);
    r.ecart.assign(std::size_t(NbreParam + 1), NaN);
    for (int j = 1; j <= NbreParam; ++j) {
        const std::vector<double> &x = tirages[std::size_t(j)];
        if (x.empty())
            continue;
        double moyenne = 0;
        for (double v : x)
            moyenne += v;
        moyenne /= double(x.size());
        double s2 = 0;
        for (double v : x)
            s2 += (v - moyenne) * (v - moyenne);
        r.moyenne[std::size_t(j)] = moyenne;
        r.ecart[std::size_t(j)] = x.size() > 1 ? std::sqrt(s2 / double(x.size() - 1)) : NaN;
    }
    return r;
}

void TserviceModeles::MonteCarloItemClick()
{
    TFMesurielMain *f = FMesurielMain;
    Tpage *page = PageCourante();
    if (f == nullptr || page == nullptr || !prepareModele() || NbreModele < 1)
        return;
    Tpage &p = *page;
    // Every model's x and y must have uncertainties.
    for (int k = 1; k <= NbreModele; ++k) {
        const Tmodele &m = *Modeles[std::size_t(k)];
        for (CodeGrandeur c : {m.indexX, m.indexY})
            if (EstUtilisateur(c) && !p.isIncertitudeDefinie(c)) {
                AfficheErreur(constmes::erIncertitudesNonDefinies);
                return;
            }
    }
    const int N = ReglagesAjustement.NbreMonteCarlo;
    p.VerifIntervalles();
    InitialiseParametresPage();
    TdrapeauActif actif(MonteCarloActif);
    const TresultatMonteCarlo r = TirageMonteCarlo(moteur, p, N, aleaMonteCarlo);

    QStringList lignes{constmes::MethodeMonteCarlo, QString::number(N) + constmes::Iterations,
                       constmes::DefinitionIncertType};
    if (r.echecs > 0)
        lignes << QString::number(r.echecs) + constmes::TiragesEchoues;
    for (int j = 1; j <= NbreParam && r.echecs < N; ++j) {
        Tgrandeur &P = *Parametres[std::size_t(j)];
        lignes << P.nom + u'=' + P.formatValeurEtUnite(r.moyenne[std::size_t(j)])
               << QStringLiteral("u(") + P.nom + QStringLiteral(")=") + P.formatValeurEtUnite(r.ecart[std::size_t(j)]);
        p.ValeurParam[std::size_t(j)] = r.moyenne[std::size_t(j)];
    }
    p.affecteConstParam();

    // The χ² of each model with the mean parameters, on the measured data: the models
    // computed first, which integrates the differential ones and gives dy/dx its values.
    moteur.EffectueModele(false, false);
    p.ParamAjustes = r.echecs < N; // the means of fitted values
    p.affecteVariableP(false);
    for (int k = 1; k <= NbreModele; ++k) {
        const Tmodele &m = *Modeles[std::size_t(k)];
        // A differential model has no closed form: its value is the integrated one.
        const TVecteur *integre = m.differentiel() ? &p.Theorique(k) : nullptr;
        const PVecteur &y = EstUtilisateur(m.indexY) ? p.ValeurVar[m.indexY] : PVecteur{};
        const ColonneIncert uy = EstUtilisateur(m.indexY) ? p.IncertVar[m.indexY] : ColonneIncert{};
        const ColonneIncert ux = EstUtilisateur(m.indexX) ? p.IncertVar[m.indexX] : ColonneIncert{};
        const TVecteur &pente = moteur.ValeurDeriveeX[std::size_t(k)];
        double somme = 0;
        for (int i = p.Debut[std::size_t(k)]; i <= p.Fin[std::size_t(k)]; ++i) {
            affecteLigne(i);
            const double v = integre != nullptr ? Valeur(*integre, i) : EvalueOuNaN(m.calcul);
            const double a = ZeroSiNaN(Valeur(uy, i));
            const double ex = ZeroSiNaN(Valeur(ux, i));
            const double b = ex == 0 ? 0 : ex * (i < int(pente.size()) ? pente[std::size_t(i)] : 0);
            const double poids = a * a + b * b;
            if (poids > 0) // a row without any uncertainty says nothing of the χ²
                somme += (v - Valeur(y, i)) * (v - Valeur(y, i)) / poids;
        }
        lignes << constmes::Chi2Relatif + FormatChiffres(somme / std::max(m.NbrePointsModele, 1), 3);
    }
    f->MemoResultat->clear();
    for (const QString &l : lignes)
        f->MemoResultat->appendPlainText(l);
    RemplitParamGrid();
    if (GrapheVariab != nullptr) {
        GrapheVariab->modif.inclut(gmModele);
        GrapheVariab->modif.inclut(gmValeurModele);
        GrapheVariab->Repaint();
    }
}
