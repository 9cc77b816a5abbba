// The global model: its text compiled line by line, its derivative trees, and its weighted
// least-squares fit over the active pages (Gauss-Newton steps with halving), sharing the
// page fit's normal-equation solve and its cut of the deviations to two digits.
#include "modelling/modeleGlb.h"

#include "document/formules/compileDerivee.h"
#include "document/formules/evalue.h"
#include "document/formules/grandeurs.h"
#include "document/modele/modeles.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "document/modele/uniteParametres.h"
#include "document/reglagesAjustement.h"
#include "modelling/cholesky.h"
#include "modelling/modeleNum.h"
#include "numerics/constmes.h"
#include "numerics/dialogue.h"
#include "numerics/exceptions.h"
#include "numerics/fmath.h"
#include "numerics/mesutil.h"

#include <cmath>
#include <limits>
#include "numerics/nan.h"

namespace {

// Index in the line of the blank-free character pos (1-based); the line's start when none.
qsizetype indexDansLigne(const QString &ligne, int pos)
{
    // Counts only non-blank characters, so pos matches the compiler's blank-free text. For
    // example, in "y = a*x" pos 3 is the 'a', which sits at index 4. A pos of 0, or one past the
    // last non-blank character, gives 0.
    int n = 0;
    for (qsizetype i = 0; i < ligne.size(); ++i)
        if (!EstBlanc(ligne[i]) && ++n == pos)
            return i;
    return 0;
}

// Sets CompilationGlobale for the life of the bracket.
class TcompilationGlobale
{
public:
    // The flag is raised only while the bracket lives, and the destructor clears it even when
    // compileM throws out of the scope in compileLine.
    TcompilationGlobale() { CompilationGlobale = true; }
    ~TcompilationGlobale() { CompilationGlobale = false; }
    TcompilationGlobale(const TcompilationGlobale &) = delete;
    TcompilationGlobale &operator=(const TcompilationGlobale &) = delete;
};

// The values of page p that the global models read: its constants, and its fitted
// parameters as they are shown (not through their inverse).
void chargePage(Tpage &p)
{
    // Evalue reads each Tgrandeur's valCourante, so it must first see this page's values.
    // Parameter slots run 1..NbreParam, and a null slot is skipped.
    p.affecteConstParam();
    for (int i = 1; i <= NbreParam; ++i)
        if (Parametres[i] != nullptr)
            Parametres[i]->valCourante = p.ValeurParam[i];
}

double evalueArbre(Pelement t)
{
    // A missing tree counts as a zero derivative. An empty derf slot then adds nothing to A and B,
    // and a released fchi2 removes the x term from the χ² weight.
    return t == nullptr ? 0 : Evalue(t);
}

} // namespace

bool EstGrandeurParPage(CodeGrandeur code)
{
    // A page-model parameter is per page only inside 1..NbreParam. Other codes must be user
    // quantities that are constants or global constants; anything else, including an unknown code,
    // is refused.
    const int n = NumeroParam(code);
    if (n != grandeurInconnue)
        return n >= 1 && n <= NbreParam;
    const Tgrandeur *g = GrandeurUtilisateur(code);
    return g != nullptr && (g->genreG == Constante || g->genreG == ConstanteGlb);
}

double ValeurGlb(const Tpage &p, CodeGrandeur code)
{
    // A global constant has one value for the whole document, so every page sees the same number.
    // Anything else is looked up on the page itself.
    const Tgrandeur *g = GrandeurUtilisateur(code);
    if (g != nullptr && g->genreG == ConstanteGlb)
        return g->valCourante;
    return p.ValeurParametre(code);
}

double IncertGlb(const Tpage &p, CodeGrandeur code)
{
    const Tgrandeur *g = GrandeurUtilisateur(code);
    if (g != nullptr && g->genreG == ConstanteGlb)
        return g->IncertCourante;
    return p.PrecisionParametre(code);
}

TmodeleGlb::~TmodeleGlb()
{
    LibereDerivees();
}

void TmodeleGlb::LibereDerivees()
{
    // Each tree of derf goes through LibereElement in place, so ConstruitModele can build a fresh
    // set into the same slots.
    for (auto &ligne : derf)
        for (Pelement &t : ligne)
            LibereElement(t);
}

void TmodeleGlb::echec(const QString &message)
{
    AfficheErreur(message);
}

// --- compilation

bool TmodeleGlb::compileLigne(const QString &ligne, int numero, QString &message, int &pos, int &lon)
{
    // Both start at 0, so an error found before compileM, or reset after it, points at the start
    // of the line.
    pos = lon = 0;
    const bool superposee = ligne.contains(QStringLiteral(":="));
    if (!superposee) {
        const qsizetype egal = ligne.indexOf(u'=');
        if (egal < 0) {
            message = constmes::erSyntaxeModele;
            return false;
        }
        // A line giving a value to a global parameter stays in the text.
        if (NumeroParamGlb(IndexNom(SansBlancs(ligne.left(egal)))) != grandeurInconnue)
            return true;
    }
    // A reference, so the increment below lands on the counter of the kind being compiled. The
    // check comes first: at NbreIntervalles the line is refused before the count grows, keeping
    // indices in 1..NbreIntervalles.
    int &nombre = superposee ? NbreFonctionSuperposeeGlb : NbreModeleGlb;
    if (nombre >= NbreIntervalles) {
        message = constmes::erMaxModeles;
        return false;
    }
    ++nombre;
    Tmodele &m = superposee ? *FonctionsSuperposeesGlb[nombre] : *ModelesGlb[nombre];
    // LigneMemo is the 0-based index of the line in Memo, comment lines included.
    m.LigneMemo = numero;
    bool ok = false;
    try {
        // The scope limits the global-compilation flag to this one compileM call.
        TcompilationGlobale globale;
        ok = m.compileM(SansBlancs(ligne), pos, lon);
    } catch (const ECompile &e) {
        // ok stays false, so a thrown error and a plain false return both leave through the same
        // branch below. A plain false keeps whatever message compileM left.
        MessageErreurCompile = e.Message;
    }
    if (!ok) {
        message = MessageErreurCompile;
        return false;
    }
    // Superposed lines may only be plain functions, and model lines may not be differential. These
    // errors are about the whole line, so pos and lon go back to 0. The counter has already grown
    // by then, but CompileModele stops at the first failure.
    if (superposee && m.genreC != g_fonction) {
        message = constmes::erTypeModeles;
        pos = lon = 0;
        return false;
    }
    if (!superposee && (m.genreC == g_diff1 || m.genreC == g_diff2)) {
        message = constmes::erSystemeDiffUniquement;
        pos = lon = 0;
        return false;
    }
    return true;
}

bool TmodeleGlb::CompileModele(const QStringList &Memo, int &PosErreur, int &LongErreur)
{
    // Every count starts from zero because each call compiles the whole text again.
    NbreParamGlb = 0;
    MessageErreurCompile.clear();
    PosErreur = LongErreur = 0;
    NbreModeleGlb = 0;
    NbreFonctionSuperposeeGlb = 0;
    TetatsModele etat;
    QString message;
    int debutLigne = 0;
    bool ok = true;
    for (int i = 0; i < Memo.size(); ++i) {
        const QString &ligne = Memo[i];
        int pos = 0, lon = 0;
        if (!isCommentaire(ligne) && !compileLigne(ligne, i, message, pos, lon)) {
            // The faulty characters, or the start of the line when the compiler names none.
            PosErreur = debutLigne + int(indexDansLigne(ligne, pos)) + 1;
            // No length is given when the compiler gave no position, so only the line start is
            // marked.
            LongErreur = pos >= 1 ? lon : 0;
            ok = false;
            break;
        }
        debutLigne += int(ligne.size()) + 1;
    }
    if (!ok) {
        MessageErreurCompile = message;
        echec(message);
    } else {
        // On success the host gets ModeleDefini or PasDeModele, plus SimulationDefinie when there
        // is a superposed function. On failure it gets an empty state. Either way the host hears
        // of the change.
        etat.inclut(NbreModeleGlb >= 1 ? TetatModeleHote::ModeleDefini : TetatModeleHote::PasDeModele);
        if (NbreFonctionSuperposeeGlb >= 1)
            etat.inclut(TetatModeleHote::SimulationDefinie);
    }
    hote_.SetEtatModele(etat);
    hote_.ModeleModifie();
    return ok;
}

// --- construction

void TmodeleGlb::ConstruitModele()
{
    if (NbreModeleGlb < 1)
        return;
    Tmodele &m1 = *ModelesGlb[1];
    const TcoordonneeModele c1 = hote_.Coordonnee(1);
    // Model 1 takes the graph's first abscissa unless its own abscissa is already a per-page
    // quantity. Every other model without a per-page abscissa then shares model 1's.
    if (!EstGrandeurParPage(m1.indexX))
        m1.indexX = IndexNom(c1.nomX);
    for (int k = 2; k <= NbreModeleGlb; ++k)
        if (!EstGrandeurParPage(ModelesGlb[k]->indexX))
            ModelesGlb[k]->indexX = m1.indexX;
    const auto nom = [](CodeGrandeur c) {
        return c >= 0 && c < grandeurInconnue && grandeurs[c] != nullptr ? grandeurs[c]->nom : QString();
    };
    const QString nomX = nom(m1.indexX);
    const QString nomY = nom(m1.indexY);
    // The graph is realigned only when names differ, verifGraphe is set and the user agrees.
    // verifGraphe goes back to true right after, so clearing it skips the question for one call
    // only.
    if ((nomX != c1.nomX || nomY != c1.nomY) && verifGraphe && OKMes(constmes::ModificationGraphe)) {
        hote_.ImposeCoordonnees({{nomX, nomY}});
        hote_.ModeleModifie();
    }
    verifGraphe = true;
    TetatsModele etat = hote_.EtatModele();
    // The model starts out marked linear. Each derivative's set s, filled by DeriveeFonction, is
    // tested against every global parameter. For example, y=a*x+b gives ∂/∂a = x, so it stays
    // linear; y=a*exp(-x/b) gives a ∂/∂a that holds b, so it is not.
    etat.inclut(TetatModeleHote::ModeleLineaire);
    LibereDerivees();
    TsetGrandeur s;
    for (int k = 1; k <= NbreModeleGlb; ++k) {
        Tmodele &m = *ModelesGlb[k];
        for (int j = 1; j <= NbreParamGlb; ++j) {
            DeriveeFonction(m, ParametresGlb[j], derf[k][j], s);
            for (int l = 1; l <= NbreParamGlb; ++l)
                if (s.test(IndexParamGlb(l)))
                    etat.exclut(TetatModeleHote::ModeleLineaire);
        }
        // fchi2, the slope ∂f/∂x, is built only when the χ² setting is on and x is a known
        // quantity. calcul multiplies the abscissa uncertainty by it.
        Tgrandeur *x = m.indexX >= 0 && m.indexX < grandeurInconnue ? grandeurs[m.indexX] : nullptr;
        if (ReglagesAjustement.TraceEllipse && x != nullptr)
            DeriveeFonction(m, x, m.fchi2, s);
        else
            LibereElement(m.fchi2);
    }
    // modeleCalcule stays false until EffectueModele has run with these trees.
    for (int j = 1; j <= NbreParamGlb; ++j)
        ParametresGlb[j]->Adaptable = true;
    UniteParametresGlb();
    modeleCalcule = false;
    etat.inclut(TetatModeleHote::ModeleConstruit);
    hote_.SetEtatModele(etat);
}

void TmodeleGlb::verifIntervalles()
{
    // Example: with 1 active page out of 6, pages are activated in page order until 4 are active.
    // With fewer pages than that, all end up active.
    int actives = 0;
    for (int p = 1; p <= NbrePages; ++p)
        actives += pages[p]->Active ? 1 : 0;
    if (actives >= 3)
        return;
    for (int p = 1; p <= NbrePages && actives < 4; ++p)
        if (!pages[p]->Active) {
            pages[p]->Active = true;
            ++actives;
        }
}

void TmodeleGlb::verifParametres()
{
    for (int j = 1; j <= NbreParamGlb; ++j)
        if (std::isnan(ParametresGlb[j]->valCourante))
            ParametresGlb[j]->valCourante = OrdreDeGrandeur(*ParametresGlb[j]);
}

// --- the fit

bool TmodeleGlb::prepare()
{
    bool chi2 = ReglagesAjustement.TraceEllipse;
    for (int k = 1; k <= NbreModeleGlb; ++k) {
        Tmodele &m = *ModelesGlb[k];
        // Only the active pages whose x and y hold a number count.
        int n = 0;
        double somme = 0;
        for (int p = 1; p <= NbrePages; ++p) {
            const Tpage &page = *pages[p];
            const double x = ValeurGlb(page, m.indexX);
            const double y = ValeurGlb(page, m.indexY);
            if (!page.Active || !std::isfinite(x) || !std::isfinite(y))
                continue;
            ++n;
            somme += y * y;
        }
        m.NbrePointsModele = n - NbreParamGlb;
        if (m.NbrePointsModele <= 0) {
            echec(constmes::erTropDeParametres);
            return false;
        }
        m.SommeCarreY = somme;
        m.sigmaY = NaN;
        // These are starting references for the first calcul's comparison only. Each fitting step
        // replaces them with the sums it has just computed.
        Sprecedent[k] = 2 * somme;
        Chi2precedent[k] = 100.0 * m.NbrePointsModele;
        // The χ² fit is used only when the setting is on and every model permits it; one refusal
        // turns it off for all.
        chi2 = chi2 && m.chi2Permis();
    }
    chi2ActifGlb = chi2;
    // Without χ², each model is scaled to model 1's size by the ratio of their sums of y². For
    // example, sums of 100 and 4 give C = 25 for the second model. With χ², the uncertainties
    // weigh the points instead.
    for (int k = 1; k <= NbreModeleGlb; ++k)
        C[k] = chi2 ? 1 : ModelesGlb[1]->SommeCarreY / ModelesGlb[k]->SommeCarreY;
    return true;
}

void TmodeleGlb::calcul(bool derivees)
{
    // Each call rebuilds S, χ², the lower triangle of A and B from scratch over all active pages.
    // Any evaluation failure stops it through erreurCalcul.
    erreurCalcul = false;
    const int N = NbreParamGlb;
    for (int k = 1; k <= NbreModeleGlb; ++k)
        S[k] = Chi2Glb[k] = 0;
    for (auto &ligne : A)
        ligne.fill(0);
    B.fill(0);
    try {
        for (int p = 1; p <= NbrePages && !erreurCalcul; ++p) {
            Tpage &page = *pages[p];
            if (!page.Active)
                continue;
            chargePage(page);
            for (int k = 1; k <= NbreModeleGlb && !erreurCalcul; ++k) {
                Tmodele &m = *ModelesGlb[k];
                const double x = ValeurGlb(page, m.indexX);
                const double y = ValeurGlb(page, m.indexY);
                // A model ignores a page where its x or y is not finite, as prepare counted. A
                // non-finite model value, by contrast, is an error.
                if (!std::isfinite(x) || !std::isfinite(y))
                    continue;
                const double v = Evalue(m.calcul);
                if (!std::isfinite(v)) {
                    erreurCalcul = true;
                    break;
                }
                const double r = v - y;
                S[k] += r * r;
                double w = C[k];
                // The weight is w = 1/(ux² + uy²), with ux the x uncertainty times ∂f/∂x. For
                // example, uy = 0.1 and ux = 0 give w = 100. With no uncertainty at all the
                // fallback is 1e6/y², so y = 2 gives 250000. With y = 0 as well, w becomes 0 and
                // the point drops out.
                if (chi2ActifGlb) {
                    const auto ouZero = [](double u) { return std::isfinite(u) ? u : 0.0; };
                    const double uy = ouZero(IncertGlb(page, m.indexY));
                    const double ux = ouZero(IncertGlb(page, m.indexX) * evalueArbre(m.fchi2));
                    w = 1 / (ux * ux + uy * uy);
                    if (!std::isfinite(w))
                        w = 1e6 / (y * y);
                    if (!std::isfinite(w))
                        w = 0;
                    Chi2Glb[k] += w * r * r;
                }
                if (!derivees)
                    continue;
                std::array<double, MaxParametres + 1> dj{};
                for (int j = 1; j <= N; ++j)
                    dj[j] = evalueArbre(derf[k][j]);
                // B accumulates Σ r·w·∂f/∂pj and A the lower triangle Σ w·∂f/∂pl·∂f/∂pj (l ≤ j).
                // resout mirrors that triangle before factorising.
                for (int j = 1; j <= N; ++j) {
                    B[j - 1] += r * w * dj[j];
                    for (int l = 1; l <= j; ++l)
                        A[j - 1][l - 1] += w * dj[l] * dj[j];
                }
            }
        }
    } catch (const Exception &) {
        erreurCalcul = true;
    }
    // chargePage left the last active page's values in the quantities, so the current page's
    // values are put back.
    if (Tpage *courante = PageCourante())
        courante->affecteConstParam();
    converge = true;
    augmente = false;
    for (int k = 1; k <= NbreModeleGlb && !erreurCalcul; ++k) {
        Tmodele &m = *ModelesGlb[k];
        const double nu = m.NbrePointsModele;
        double delta = 0;
        // With χ², a model has converged when χ² moved by less than 1% of ν or is below 0.1ν; for
        // ν = 10 that is |Δ| < 0.1 or χ² < 1. Without χ², it has converged when S moved by at most
        // 0.1% or the relative deviation √(S/Σy²) is at most 1e-6. augmente is set when any
        // model's figure rose.
        if (chi2ActifGlb) {
            m.chi2Relatif = Chi2Glb[k] / nu;
            delta = Chi2Glb[k] - Chi2precedent[k];
            converge = converge && (std::abs(delta) < 0.01 * nu || Chi2Glb[k] < 0.1 * nu);
        } else {
            m.sigmaY = std::sqrt(S[k] / nu);
            PrecisionModeleGlb[k] = std::sqrt(S[k] / m.SommeCarreY);
            delta = S[k] - Sprecedent[k];
            converge = converge && (std::abs(delta) <= 0.001 * Sprecedent[k] || PrecisionModeleGlb[k] <= 1e-6);
        }
        augmente = augmente || delta > 0;
    }
}

void TmodeleGlb::resout(bool avecPas)
{
    const int N = NbreParamGlb;
    // M is the full symmetric copy of A. Columns that Cholesky flags in retire are treated as
    // undetermined parameters, and V holds the inverse built column by column.
    MatriceNormale M{}, R{}, V{};
    for (int a = 0; a < N; ++a)
        for (int b = 0; b <= a; ++b)
            M[a][b] = M[b][a] = A[a][b];
    std::array<bool, TailleNormale> retire{};
    FactoriseCholesky(M, R, N, retire, PivotDependant);
    for (int j = 0; j < N; ++j)
        ColonneInverse(R, N, j, V);
    erreurCalcul = false;
    for (int a = 0; a < N; ++a) {
        const int j = a + 1;
        // Each parameter pools only the models that depend on it: n is their degrees of freedom,
        // poids their C-weighted count, ecarts the squares of C·σY. Without χ², s is the RMS of
        // C·σY. For example, one model with C = 1, σY = 0.2 and V_aa = 0.04 gives σ = √0.04·0.2 =
        // 0.04. When no model depends on the parameter, 0/0 gives NaN, which the branch below
        // catches.
        double n = 0, poids = 0, ecarts = 0;
        for (int k = 1; k <= NbreModeleGlb; ++k) {
            const Tmodele &m = *ModelesGlb[k];
            if (!m.depend.test(IndexParamGlb(j)))
                continue;
            n += m.NbrePointsModele;
            poids += m.NbrePointsModele * C[k];
            ecarts += (m.sigmaY * C[k]) * (m.sigmaY * C[k]) * m.NbrePointsModele;
        }
        const double s = chi2ActifGlb ? 1 : std::sqrt(ecarts / n);
        const double sigma = std::sqrt(poids / n * V[a][a]) * s;
        double pas = 0;
        // The Gauss-Newton step is −V·B. Since r = v − y, this step lowers the weighted sum of
        // squares to first order.
        for (int b = 0; b < N; ++b)
            pas -= V[b][a] * B[b];
        // A parameter the data do not determine: no step, no uncertainty.
        if (retire[a] || !std::isfinite(sigma)) {
            ParametresGlb[j]->IncertCourante = NaN;
            pas = 0;
        } else {
            ParametresGlb[j]->IncertCourante = TronqueDeuxChiffres(sigma);
        }
        // Only a step from a determined parameter can be non-finite here, since undetermined ones
        // were set to 0.
        if (!std::isfinite(pas))
            erreurCalcul = true;
        // Without avecPas only the uncertainties change, and d keeps the last step.
        if (avecPas)
            d[a] = pas;
    }
}

void TmodeleGlb::sauve()
{
    // sauvegarde is the last accepted point: restaure returns to it after a failed or rising step.
    for (int j = 1; j <= NbreParamGlb; ++j)
        sauvegarde[j] = ParametresGlb[j]->valCourante;
}

void TmodeleGlb::restaure()
{
    for (int j = 1; j <= NbreParamGlb; ++j)
        ParametresGlb[j]->valCourante = sauvegarde[j];
}

void TmodeleGlb::EffectueModele(bool Ajuste)
{
    NbreIterations = 0;
    if (NbreModeleGlb < 1 || !prepare())
        return;
    // Derivatives, A and B are needed only when fitting; a plain computation only fills S, χ² and
    // σ.
    calcul(Ajuste);
    if (erreurCalcul) {
        echec(constmes::erDomaineDefinition);
        return;
    }
    sauve();
    if (Ajuste) {
        const int N = NbreParamGlb;
        do {
            ++NbreIterations;
            for (int k = 1; k <= NbreModeleGlb; ++k) {
                Sprecedent[k] = S[k];
                Chi2precedent[k] = Chi2Glb[k];
            }
            resout(true);
            if (erreurCalcul) {
                echec(constmes::erDomaineDefinition);
                restaure();
                return;
            }
            for (int j = 1; j <= N; ++j)
                ParametresGlb[j]->valCourante += d[j - 1];
            calcul(true);
            double facteur = 1;
            int h = 0;
            // Each halving pulls the parameters back by half of the previous cut. After h halvings
            // the step taken is d/2^h, so after the limit of 6 it is d/64. These evaluations skip
            // derivatives.
            while (augmente && h < 6 && !erreurCalcul) {
                ++h;
                facteur /= 2;
                for (int j = 1; j <= N; ++j)
                    ParametresGlb[j]->valCourante -= d[j - 1] * facteur;
                calcul(false);
            }
            // A halved point that has not converged needs fresh A and B for the next step.
            if (h > 0 && !converge && !erreurCalcul)
                calcul(true);
            if (erreurCalcul) {
                echec(constmes::erDomaineDefinition);
                restaure();
                return;
            }
            // Still rising at convergence or on the first step: go back to the saved point and
            // recompute there. Derivatives are recomputed only if another step follows.
            if (augmente && (converge || NbreIterations == 1)) {
                augmente = false;
                restaure();
                calcul(!converge);
            }
            // Still rising after that is divergence: the saved point is restored and its values
            // recomputed before leaving.
            if (augmente) {
                echec(constmes::erDivergence);
                restaure();
                calcul(false);
                return;
            }
            sauve();
        } while (NbreIterations < MaxIterations && !converge);
        // The deviations at the point kept, not at the one before the last step.
        calcul(true);
        if (!erreurCalcul)
            resout(false);
        // At the iteration limit the last accepted values are kept, and the message is only shown.
        if (NbreIterations >= MaxIterations)
            echec(constmes::erIterationsModele);
    }
    modeleCalcule = true;
    // Normalising only after a fit keeps computed values that the user typed unchanged.
    if (Ajuste)
        normaliseSinusoides();
}

void TmodeleGlb::normaliseSinusoides()
{
    // Amplitude, Phase and PeriodeOuFrequence are read as global parameter numbers. Anything
    // outside 1..NbreParamGlb gives null, and the model is then left alone.
    const auto param = [](CodeGrandeur n) -> Tgrandeur * {
        return n >= 1 && n <= NbreParamGlb ? ParametresGlb[n] : nullptr;
    };
    for (int k = 1; k <= NbreModeleGlb; ++k) {
        const Tmodele &m = *ModelesGlb[k];
        Tgrandeur *A = param(m.Amplitude);
        Tgrandeur *phi = param(m.Phase);
        if (!m.IsSinusoide || A == nullptr || phi == nullptr)
            continue;
        Tgrandeur *T = param(m.PeriodeOuFrequence);
        // A negative amplitude becomes positive, and the phase gains a half turn in the current
        // angle unit.
        if (A->valCourante < 0) {
            A->valCourante = -A->valCourante;
            phi->valCourante += RadianVersAngle(M_PI);
        }
        // A negative period or frequency is made positive, with the phase mirrored to match:
        // cos(−ωt+φ) = cos(ωt−φ), and sin(−ωt+φ) = sin(ωt+π−φ).
        if (T != nullptr && T->valCourante < 0) {
            phi->valCourante = m.IsCosinus ? -phi->valCourante : RadianVersAngle(M_PI) - phi->valCourante;
            T->valCourante = -T->valCourante;
        }
        // The phase is brought back into a single turn through its sine and cosine. For example,
        // 370° becomes 10° when angles are in degrees.
        phi->valCourante = ArcTangente2(SinusAngle(phi->valCourante), CosinusAngle(phi->valCourante));
    }
}
