// The weighted least-squares fit: Gauss-Newton iterations with step halving, then damped
// steps where halving fails, on the parameters of the models of the current page, until the
// step left is negligible against the parameters' deviations.
#include "modelling/modeleNum.h"

#include "document/formules/evalue.h"
#include "document/formules/grandeurs.h"
#include "document/modele/modeles.h"
#include "document/modele/pages.h"
#include "document/reglagesAjustement.h"
#include "numerics/constmes.h"
#include "numerics/dialogue.h"
#include "numerics/exceptions.h"
#include "numerics/statcalc.h"

#include <cmath>
#include <utility>

namespace {

// Row i of a column that may be missing.
double valeurOuNaN(const PVecteur &v, int i)
{
    return v ? (*v)[i] : std::numeric_limits<double>::quiet_NaN();
}

// The columns of the variables model m reads, its ordinate included: a row where one of
// them is missing is no point of the fit. The integrator of a differential model walks every
// row; only its ordinate is read here.
std::vector<const TVecteur *> ColonnesLues(const Tpage &p, const Tmodele &m)
{
    std::vector<const TVecteur *> colonnes;
    if (EstUtilisateur(m.indexY) && p.ValeurVar[m.indexY])
        colonnes.push_back(p.ValeurVar[m.indexY].get());
    if (m.differentiel())
        return colonnes;
    for (CodeGrandeur c = 0; c < NbreGrandeurs; ++c) {
        const Tgrandeur *g = GrandeurUtilisateur(c);
        if (c != m.indexY && m.depend.test(std::size_t(c)) && g && g->genreG == Variable && p.ValeurVar[c])
            colonnes.push_back(p.ValeurVar[c].get());
    }
    return colonnes;
}

// Row i takes part in the fit: active, and every column read has a value.
bool PointUtilise(const Tpage &p, const std::vector<const TVecteur *> &colonnes, int i)
{
    if (!p.getPointActif(i))
        return false;
    for (const TVecteur *c : colonnes)
        if (std::isnan((*c)[i]))
            return false;
    return true;
}

// Calls f(i) for each row i of model k's interval that takes part in the fit: its ordinate
// has a value and PointUtilise takes it. Stops, and gives false, as soon as f gives false.
template <class F>
bool pourPointsAjustes(const Tpage &p, const Tmodele &m, int k, F f)
{
    const TVecteur &y = *p.ValeurVar[m.indexY];
    const auto lues = ColonnesLues(p, m);
    for (int i = p.Debut[k]; i <= p.Fin[k]; ++i)
        if (!std::isnan(y[i]) && PointUtilise(p, lues, i) && !f(i))
            return false;
    return true;
}

} // namespace

// --- the fit in progress

TmodeleNum::Tajustement TmodeleNum::tousModeles(bool messages) const
{
    Tajustement a;
    for (int k = 1; k <= NbreModele; ++k)
        a.modeles.push_back(k);
    for (int j = 1; j <= NbreParam; ++j)
        a.parametres.push_back(j);
    a.messages = messages;
    return a;
}

TmodeleNum::Tajustement TmodeleNum::unModele(int m) const
{
    Tajustement a;
    a.modeles.push_back(m);
    for (int j = 1; j <= NbreParam; ++j)
        if (Modeles[m]->depend.test(100 + j))
            a.parametres.push_back(j);
    a.mono = true;
    return a;
}

void TmodeleNum::message(const QString &texte, int aide) const
{
    if (courant.messages)
        AfficheErreur(texte, aide);
}

void TmodeleNum::messageCalcul() const
{
    message(constmes::erDomaineDefinition + QStringLiteral(" : ") + MessageErreurCalcul, 0);
}

void TmodeleNum::sauve()
{
    const Tpage &p = *PageCourante();
    for (int j : courant.parametres)
        sauvegarde[j] = p.ValeurParam[j];
}

void TmodeleNum::restaure()
{
    Tpage &p = *PageCourante();
    for (int j : courant.parametres)
        p.ValeurParam[j] = sauvegarde[j];
}

// --- entries

void TmodeleNum::EffectueModele(bool Ajuste, bool WithMessage)
{
    if (NbreModele >= 1)
        Effectue(tousModeles(WithMessage), Ajuste);
}

void TmodeleNum::EffectueModeleMono(int m)
{
    if (m >= 1 && m <= NbreModele)
        Effectue(unModele(m), true);
}

void TmodeleNum::Effectue(const Tajustement &a, bool Ajuste)
{
    Tpage *page = PageCourante();
    if (page == nullptr)
        return;
    Tpage &p = *page;
    p.ModeleCalcule = false;
    p.ModeleErrone = true;
    p.ParamAjustes = false;
    courant = a;
    enCours = true;
    struct Fin {
        bool &enCours;
        ~Fin() { enCours = false; }
    } fin{enCours};
    chi2Refuse = false;
    erreurParam = false;
    NbreIterations = 0;
    if (!InitialiseAjustement())
        return;
    Sprecedent.fill(0);
    Chi2precedent.fill(0);
    CalculModele(Ajuste || a.mono);
    if (erreurCalcul) {
        messageCalcul();
        return;
    }
    sauve();
    p.ModeleErrone = Ajuste && !BoucleAjustement();
    if (p.ModeleErrone)
        return;
    CalcIntersection();
    p.ParamAjustes = Ajuste && converge;
    p.ModeleCalcule = true;
    ExtrapoleModele();
    for (int k = 1; k <= NbreModele; ++k)
        Modeles[k]->CalculResidu(k, csSigma);
    if (Ajuste)
        normaliseSinusoides();
}

// --- steps

// Σy² over the rows of model k's interval that take part (a value, active); its degrees of
// freedom ν lose every other row.
double TmodeleNum::sommeY2(int k) const
{
    const Tpage &p = *PageCourante();
    Tmodele &m = *Modeles[k];
    double s = 0;
    int nu = std::max(p.Fin[k] - p.Debut[k] + 1 - m.NbreParamModele, 1);
    const PVecteur &y = EstUtilisateur(m.indexY) ? p.ValeurVar[m.indexY] : nullptr;
    const auto colonnes = ColonnesLues(p, m);
    for (int i = p.Debut[k]; i <= p.Fin[k]; ++i) {
        const double v = valeurOuNaN(y, i);
        if (!std::isnan(v) && PointUtilise(p, colonnes, i))
            s += v * v;
        else
            --nu;
    }
    m.NbrePointsModele = nu;
    return s;
}

bool TmodeleNum::InitialiseAjustement()
{
    if (!enCours)
        courant = tousModeles(true);
    Tpage *page = PageCourante();
    if (page == nullptr || courant.modeles.empty())
        return false;
    Tpage &p = *page;
    // Models integrated together share model 1's interval; count their points on it.
    if (!courant.mono && IsModeleSysteme && Modeles[1]->differentiel())
        for (int k = 2; k <= NbreModele; ++k) {
            p.Debut[k] = p.Debut[1];
            p.Fin[k] = p.Fin[1];
        }
    for (int k : courant.modeles) {
        if (p.Fin[k] < p.Debut[k])
            std::swap(p.Debut[k], p.Fin[k]);
        p.Debut[k] = std::max(p.Debut[k], 0);
        p.Fin[k] = std::min(p.Fin[k], p.nmes() - 1);
        Tmodele &m = *Modeles[k];
        if (p.Fin[k] - p.Debut[k] + 1 < m.NbreParamModele) {
            message(constmes::erNombreValeursModele, 0);
            return false;
        }
        m.SommeCarreY = sommeY2(k);
        if (m.NbrePointsModele < 1) {
            message(constmes::erNombreValeursModele, 0);
            return false;
        }
    }
    const double reference = Modeles[courant.modeles.front()]->SommeCarreY;
    for (int k : courant.modeles) {
        C[k] = p.chi2Actif ? 1 : reference / Modeles[k]->SommeCarreY;
        if (!std::isfinite(C[k]))
            C[k] = 1; // a model whose every value is 0
    }
    for (int j = 1; j <= MaxParametres; ++j)
        if (!courant.mono || Modeles[courant.modeles.front()]->depend.test(100 + j))
            p.incertParam[j] = std::numeric_limits<double>::quiet_NaN();
    // Nothing to fit when every value is 0; values of any size otherwise (nC, nF...).
    return reference > 0;
}

bool TmodeleNum::chi2Possible() const
{
    if (!ReglagesAjustement.TraceEllipse || chi2Refuse)
        return false;
    for (int k : courant.modeles)
        if (!Modeles[k]->chi2Permis())
            return false;
    return true;
}

void TmodeleNum::CalculModele(bool derivees)
{
    if (!enCours && courant.modeles.empty())
        courant = tousModeles(true);
    Tpage &p = *PageCourante();
    p.affecteConstParam();
    p.affecteVariableP(false);
    erreurCalcul = false;
    depassement = false;
    p.chi2Actif = chi2Possible();
    for (int k : courant.modeles) {
        S[k] = 0;
        p.Chi2[k] = 0;
    }
    try {
        const auto calcule = [&](int k1, int k2) {
            if (Modeles[k1]->differentiel())
                integre(k1, k2, derivees);
            else
                CalculValeursFonction(k1, k2, derivees);
        };
        if (courant.mono || !IsModeleSysteme)
            for (int k : courant.modeles)
                calcule(k, k);
        else
            calcule(1, NbreModele);
        AccumuleMoindresCarres(derivees);
    } catch (const Exception &e) {
        MessageErreurCalcul = e.Message;
        erreurCalcul = true;
    }
    testeConvergence();
}

void TmodeleNum::CalculValeursFonction(int k1, int k2, bool derivees)
{
    Tpage &p = *PageCourante();
    const int capacite = p.NmesMax + 1;
    for (int k = k1; k <= k2; ++k) {
        Tmodele &m = *Modeles[k];
        ValeurDeriveeX[k].assign(capacite, 0);
        if (!EstUtilisateur(m.indexY) || !p.ValeurVar[m.indexY])
            continue;
        TVecteur &theorique = p.Theorique(k);
        if (derivees)
            for (int j : courant.parametres)
                derivParam[k][j].resize(capacite);
        // The model, its derivatives and dy/dx in one evaluation per row: the derivatives
        // share the model's subtrees, computed once.
        std::vector<Pelement> arbres{m.calcul};
        std::vector<int> colonnes; // parameter of each derivative tree
        if (derivees)
            for (int j : courant.parametres) {
                if (derf[k][j] != nullptr) {
                    arbres.push_back(derf[k][j]);
                    colonnes.push_back(j);
                } else {
                    std::fill(derivParam[k][j].begin(), derivParam[k][j].end(), 0);
                }
            }
        const bool pente = p.chi2Actif && m.fchi2 != nullptr;
        if (pente)
            arbres.push_back(m.fchi2);
        // How dy/dx moves with each parameter, for the weights' share of the χ² slope.
        std::vector<int> colonnesPente;
        if (pente && derivees)
            for (int j : courant.parametres) {
                derivPente[k][j].assign(capacite, 0);
                if (derfPente[k][j] != nullptr) {
                    arbres.push_back(derfPente[k][j]);
                    colonnesPente.push_back(j);
                }
            }
        const std::size_t iPente = 1 + colonnes.size();
        std::vector<double> valeurs(arbres.size());
        pourPointsAjustes(p, m, k, [&](int i) {
            affecteLigne(i);
            EvalueEnsemble(arbres, valeurs);
            for (std::size_t a = 0; a <= colonnes.size(); ++a)
                if (!std::isfinite(valeurs[a]))
                    throw EMathError(constmes::erCalcul);
            theorique[i] = valeurs[0];
            for (std::size_t a = 0; a < colonnes.size(); ++a)
                derivParam[k][colonnes[a]][i] = valeurs[a + 1];
            ValeurDeriveeX[k][i] = pente ? valeurs[iPente] : 0;
            for (std::size_t a = 0; a < colonnesPente.size(); ++a) {
                const double v = valeurs[iPente + 1 + a];
                derivPente[k][colonnesPente[a]][i] = std::isfinite(v) ? v : 0;
            }
            return true;
        });
    }
}

void TmodeleNum::AccumuleMoindresCarres(bool derivees)
{
    Tpage &p = *PageCourante();
    const int N = int(courant.parametres.size());
    const auto deborde = [this] {
        depassement = true;
        throw EMathError(constmes::erDepassementModele);
    };
    // False when a χ² weight is not finite (an uncertainty of 0 without x term).
    const auto accumule = [&](bool chi2) {
        for (int a = 0; a < N; ++a) {
            B[a] = 0;
            A[a].fill(0);
        }
        for (int k : courant.modeles) {
            const Tmodele &m = *Modeles[k];
            S[k] = 0;
            p.Chi2[k] = 0;
            const TVecteur &y = *p.ValeurVar[m.indexY];
            const TVecteur &theorique = p.Theorique(k);
            const ColonneIncert &uy = p.IncertVar[m.indexY];
            const ColonneIncert ux = EstUtilisateur(m.indexX) ? p.IncertVar[m.indexX] : ColonneIncert{};
            const bool pondere = pourPointsAjustes(p, m, k, [&](int i) {
                const double r = theorique[i] - y[i];
                // A square that overflows would leave the sum infinite, or the point without
                // weight (1/∞): the model cannot be compared with the data there.
                if (!std::isfinite(r * r))
                    deborde();
                S[k] += r * r;
                double w = courant.mono ? 1 : C[k];
                // With an x uncertainty the weight w = 1/σ² moves with the parameters
                // through dy/dx: the χ² is Σ(r/σ)², whose slope along p_j is
                // (∂r/∂p_j - r·w·u_x²·(dy/dx)·∂(dy/dx)/∂p_j)/σ. The normal equations
                // take that slope, so that they come to rest where the χ² is least.
                double correction = 0;
                if (chi2) {
                    // No x term without an x uncertainty, whatever the slope there.
                    const double ex = sansTermeX ? 0 : ux.valeur(std::size_t(i)); // NaN below 0 too
                    const double termeX = std::isnan(ex) || ex == 0 ? 0 : ex * ValeurDeriveeX[k][i];
                    const double ey = uy.valeur(std::size_t(i));
                    if (std::isinf(termeX * termeX))
                        deborde();
                    w = 1 / (ey * ey + termeX * termeX);
                    if (!std::isfinite(w))
                        return false;
                    p.Chi2[k] += w * r * r;
                    if (termeX != 0)
                        correction = r * w * ex * termeX;
                }
                if (!derivees)
                    return true;
                const auto pente = [&](int a) {
                    const int j = courant.parametres[a];
                    const double dj = derivParam[k][j][i];
                    return correction != 0 && !derivPente[k][j].empty() ? dj - correction * derivPente[k][j][i] : dj;
                };
                std::array<double, MaxParametres + 1> dr{};
                for (int a = 0; a < N; ++a)
                    dr[a] = pente(a);
                for (int a = 0; a < N; ++a) {
                    B[a] += w * r * dr[a];
                    for (int b = 0; b <= a; ++b)
                        A[a][b] += w * dr[b] * dr[a];
                }
                return true;
            });
            if (!pondere)
                return false;
        }
        // Slopes whose products overflow leave the normal equations without a number, which
        // the solve would take for a parameter that the model does not depend on.
        if (derivees)
            for (int a = 0; a < N; ++a)
                for (int b = 0; b <= a; ++b)
                    if (!std::isfinite(A[a][b]) || !std::isfinite(B[a]))
                        deborde();
        return true;
    };
    if (accumule(p.chi2Actif))
        return;
    chi2Refuse = true;
    p.chi2Actif = false;
    accumule(false);
}

void TmodeleNum::testeConvergence()
{
    Tpage &p = *PageCourante();
    converge = true;
    augmente = false;
    for (int k : courant.modeles) {
        Tmodele &m = *Modeles[k];
        const double nu = m.NbrePointsModele;
        p.PrecisionModele[k] = std::sqrt(S[k] / m.SommeCarreY);
        m.sigmaY = p.sigmaY[k] = std::sqrt(S[k] / nu);
        if (!p.chi2Actif) {
            const double dS = S[k] - Sprecedent[k];
            augmente = augmente || dS > 1e-7 * S[k];
            converge = converge && (std::abs(dS) < 0.001 * Sprecedent[k] || p.PrecisionModele[k] < 0.001);
        } else {
            m.chi2Relatif = p.chi2Relatif[k] = p.Chi2[k] / nu;
            const double dChi2 = p.Chi2[k] - Chi2precedent[k];
            converge = converge && (std::abs(dChi2) < 0.001 * nu || p.Chi2[k] < 0.1 * nu);
            // judged on the χ² itself, the sum the step lowers
            augmente = augmente || dChi2 > 1e-7 * p.Chi2[k];
        }
    }
}

void TmodeleNum::appliquePas(double facteur)
{
    Tpage &p = *PageCourante();
    for (std::size_t a = 0; a < courant.parametres.size(); ++a) {
        const int j = courant.parametres[a];
        const double delta = d[a] * facteur;
        double &v = p.ValeurParam[j];
        v = ParamInverse[j] ? 1 / (1 / v + delta) : v + delta;
    }
}

// The fraction of a standard deviation below which a step is lost in rounding. Each
// residual is known to a few epsilons of its datum: the solve then knows a step to about
// ε·√(Σw·y²)/s of the deviation, s² = Q/ν being the weighted variance of the residuals.
double TmodeleNum::bruitPas() const
{
    const Tpage &p = *PageCourante();
    double q = 0, y2 = 0, nu = 0;
    for (int k : courant.modeles) {
        const double w = p.chi2Actif ? (S[k] > 0 ? p.Chi2[k] / S[k] : 0) : (courant.mono ? 1 : C[k]);
        q += p.chi2Actif ? p.Chi2[k] : w * S[k];
        y2 += w * Modeles[k]->SommeCarreY;
        nu += Modeles[k]->NbrePointsModele;
    }
    return q > 0 ? BruitSomme * std::numeric_limits<double>::epsilon() * std::sqrt(nu * y2 / q)
                 : std::numeric_limits<double>::infinity();
}

// Every step of the last solve is negligible against what the data tell of its parameter,
// or lost in rounding. An undetermined parameter takes no step: it is named once the fit
// ends.
bool TmodeleNum::pasNegligeable() const
{
    const Tpage &p = *PageCourante();
    const double fraction = std::max(PasNegligeable, bruitPas());
    for (std::size_t a = 0; a < courant.parametres.size(); ++a) {
        if (indetermine[a])
            continue;
        const int j = courant.parametres[a];
        const double v = ParamInverse[j] ? 1 / p.ValeurParam[j] : p.ValeurParam[j];
        const double echelle = ecartPas[a] > 0 ? fraction * ecartPas[a] : PasNegligeable * std::abs(v);
        if (!(std::abs(d[a]) <= echelle))
            return false;
    }
    return true;
}

// Damped steps from the accepted point, whose derivatives are computed: λ raised tenfold
// until the sum decreases; false when none does up to the largest λ (the accepted point is
// then current again).
bool TmodeleNum::amortit()
{
    const auto a = A;
    const auto b = B;
    for (; amortissement <= AmortissementMax; amortissement *= 10) {
        A = a;
        B = b;
        PasAmorti(amortissement);
        appliquePas(1);
        CalculModele(false);
        if (!augmente && !erreurCalcul) {
            amortissement = std::max(amortissement / 10, AmortissementInitial);
            return true;
        }
        restaure();
    }
    amortissement = AmortissementMax;
    A = a;
    B = b;
    return false;
}

// The names of the undetermined parameters, in the message of the table; empty when none.
QString TmodeleNum::indetermines() const
{
    QStringList noms;
    for (std::size_t a = 0; a < courant.parametres.size(); ++a)
        if (indetermine[a])
            noms << Parametres[courant.parametres[a]]->nom;
    if (noms.isEmpty())
        return {};
    return (noms.size() == 1 ? constmes::erParametreIndetermine : constmes::erParametresIndetermines)
        .arg(noms.join(QStringLiteral(", ")));
}

// The x term of the χ² weights, 1/(u_y² + (u_x·dy/dx)²), falls as the model steepens: far
// from the data, the χ² can then fall by steepening the model rather than by nearing the
// points, down to slopes where no parameter is told by the data any more (a charge fitted
// from E = 1, τ = 1 runs off to E = 1e20, τ < 0). The fit therefore first converges on the
// y uncertainties alone, then takes the x term from there, where it is a correction: the same
// convergence as without it. Only when every fitted row has a y uncertainty of its own, so
// that the first stage has weights.
bool TmodeleNum::termeXDiffere() const
{
    const Tpage &p = *PageCourante();
    if (!p.chi2Actif)
        return false;
    bool termeX = false;
    for (int k : courant.modeles) {
        const Tmodele &m = *Modeles[k];
        const ColonneIncert &uy = p.IncertVar[m.indexY];
        const ColonneIncert ux = EstUtilisateur(m.indexX) ? p.IncertVar[m.indexX] : ColonneIncert{};
        const bool pondere = pourPointsAjustes(p, m, k, [&](int i) {
            const double ey = uy.valeur(std::size_t(i));
            termeX = termeX || ux.valeur(std::size_t(i)) > 0;
            return ey > 0 && std::isfinite(ey);
        });
        if (!pondere)
            return false;
    }
    return termeX;
}

// A fit that fails gives the start back: what it reached on the way is no result.
bool TmodeleNum::BoucleAjustement()
{
    Tpage &p = *PageCourante();
    for (int j : courant.parametres)
        depart[j] = p.ValeurParam[j];
    const bool ok = itere();
    if (!ok)
        for (int j : courant.parametres)
            p.ValeurParam[j] = depart[j];
    return ok;
}

bool TmodeleNum::itere()
{
    if (!termeXDiffere())
        return boucle(true, true);
    sansTermeX = true;
    struct Fin {
        bool &drapeau;
        ~Fin() { drapeau = false; }
    } fin{sansTermeX};
    CalculModele(true); // the same values, the weights without the x term
    if (!boucle(true, false))
        return false;
    // Not settled on the y uncertainties within the iterations: the x term taken from there
    // would not correct but run off, down to a χ² of nothing. Stopped there, and said, as
    // without the x term; the χ² shown is the whole one.
    if (!converge) {
        sansTermeX = false;
        CalculModele(false);
        converge = false;
        if (erreurCalcul) {
            messageCalcul();
            return false;
        }
        message(constmes::erIterationsModele, AideIterations);
        return true;
    }
    const int premiers = NbreIterations;
    sansTermeX = false;
    CalculModele(true);
    if (erreurCalcul) {
        messageCalcul();
        return false;
    }
    const bool ok = boucle(false, true);
    NbreIterations += premiers;
    return ok;
}

// One run of the iterations from the current, accepted parameters. The first run of a fit
// notes which parameters the data leave undetermined at its start; the last one reports
// the iteration limit.
bool TmodeleNum::boucle(bool premiere, bool finale)
{
    const Tpage &p = *PageCourante();
    NbreIterations = 0;
    amortissement = AmortissementInitial;
    ResoutSysteme(); // the first step, and what the data tell of the start
    if (premiere)
        indetermineDepart = indetermine;
    bool fini = false;
    do {
        ++NbreIterations;
        for (int k : courant.modeles) {
            Sprecedent[k] = S[k];
            Chi2precedent[k] = p.Chi2[k];
        }
        const bool negligeable = pasNegligeable(); // the step at the start
        appliquePas(1);
        CalculModele(true);
        double facteur = 1;
        int h = 0;
        while ((augmente || erreurCalcul) && h < 6) {
            ++h;
            facteur /= 2;
            appliquePas(-facteur);
            CalculModele(false);
        }
        bool amorti = false;
        if (augmente || erreurCalcul) {
            // A sum that overflows went up as far as a sum goes: the steps diverge, the model
            // is not out of its domain.
            const bool calcul = erreurCalcul && !depassement;
            restaure();
            CalculModele(true);
            // The start is the optimum when its step was negligible: every halving then
            // lands higher by rounding alone.
            if (!calcul && negligeable) {
                converge = true;
                ResoutSysteme();
                fini = true;
                break;
            }
            if (erreurCalcul || !amortit()) {
                if (calcul)
                    messageCalcul();
                else
                    message(constmes::erDivergence, AideDivergence);
                return false;
            }
            amorti = true;
        }
        sauve();
        if (h > 0 || amorti) { // the derivatives at the accepted point
            if (!converge)
                ++NbreIterations;
            CalculModele(true);
        }
        ResoutSysteme(); // the next step, and the deviations at the accepted point
        fini = converge && pasNegligeable();
    } while (!fini && NbreIterations <= MaxIterations);
    converge = fini;
    if (!fini) {
        if (finale)
            message(constmes::erIterationsModele, AideIterations);
        return true;
    }
    // At rest, but not on every parameter: the data do not tell the undetermined ones.
    if (const QString texte = indetermines(); !texte.isEmpty()) {
        converge = false;
        // Told at the start, they were lost on the way: the fit ran off to where the data no
        // longer tell them, and diverged.
        const bool diverge = perdus();
        message(diverge ? constmes::erDivergence : texte, diverge ? AideDivergence : 0);
        return false;
    }
    return true;
}

// A parameter that the data told at the start of the fit and no longer tell at its end.
bool TmodeleNum::perdus() const
{
    for (std::size_t a = 0; a < courant.parametres.size(); ++a)
        if (indetermine[a] && !indetermineDepart[a])
            return true;
    return false;
}
