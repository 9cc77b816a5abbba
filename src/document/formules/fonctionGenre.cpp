// How a formula's quantity is computed (row by row, per page, once), the recurrences, the
// dependency sets and the substitution of a quantity by its definition.
#include "document/formules/compileDerivee.h"
#include "document/formules/fonction.h"
#include "document/formules/grandeurs.h"
#include "numerics/pile.h"

using Glb = CodeFonctionGlb;

namespace {

// Kinds of a subtree: row by row, per page, once for the document, or through a parameter
// of the parameters graph (the genre of that quantity).
enum Sorte { parLigne = 0, parPage = 1, globale = 2, parametreGlb = 6 };

Sorte combine(Sorte a, Sorte b)
{
    if (a == parLigne || b == parLigne)
        return parLigne;
    if (a == parPage || b == parPage)
        return parPage;
    return globale;
}

bool estParametreModele(const Tgrandeur *g)
{
    return g != nullptr
           && (g->genreG == ParamNormal || g->genreG == ParamDiff1 || g->genreG == ParamDiff2);
}

Sorte sorteGrandeur(const Tgrandeur *g)
{
    if (g == nullptr)
        return globale;
    if (estParametreModele(g))
        return parPage;
    switch (g->genreG) {
    case Variable: return parLigne;
    case Constante: return parPage;
    case ParamGlb: return parametreGlb;
    default: return globale;
    }
}

// The column statistics, computed once per page from their argument.
bool estStatistique(Glb code)
{
    switch (code) {
    case Glb::Minimum: case Glb::Moyenne: case Glb::MoyenneFreq: case Glb::Somme:
    case Glb::SommeFreq: case Glb::Bruit: case Glb::EcartType: case Glb::Maximum:
        return true;
    default:
        return false;
    }
}

bool estIndice(Pelement e)
{
    return e != nullptr && e->TypeElement == Grandeur && e->Pvar == grandeurs[cIndice];
}

bool estOperateur(Pelement e, char16_t op)
{
    return e != nullptr && e->TypeElement == Operateur && e->CodeOp == op;
}

// One walk of the tree, left operand before right: the kind of each subtree, the
// column-wide functions met, and the detection of a recurrence among the indexed
// references to Variables.
class Examen
{
public:
    explicit Examen(const Tfonction &f) : f_(f), propre_(IndexGrandeur(f.addrY)) {}

    Sorte sorte(Pelement t);
    bool recurrent = false;
    bool calculGlb = false;

private:
    Sorte sorteGlb(Pelement t);
    void reference(Pelement t);

    const Tfonction &f_;
    CodeGrandeur propre_;
    bool actif_ = true;
    bool vu_ = false;
};

Sorte Examen::sorte(Pelement t)
{
    if (t == nullptr)
        return globale;
    if (PileBasse()) [[unlikely]]
        return SurPileNeuve([this, t] { return sorte(t); });
    switch (t->TypeElement) {
    // Only a recurrence formula (y[i]=…) holds these references to the previous row.
    case grandeurEuler:
        recurrent = true;
        return sorteGrandeur(t->Pvar);
    case Grandeur:
    // u(X) varies as X does.
    case Incert:
        return sorteGrandeur(t->Pvar);
    case GrandeurIndicee:
    case IncertIndicee: {
        if (t->Pvar == nullptr || t->Pvar->genreG != Variable)
            return globale;
        if (t->TypeElement == GrandeurIndicee ? t->IndexLigne == nullptr : t->IndexLigneE == nullptr)
            return parPage;
        if (t->TypeElement == GrandeurIndicee)
            reference(t);
        return parLigne;
    }
    case Operateur: {
        const Sorte g = sorte(t->OperG);
        return combine(g, sorte(t->OperD));
    }
    case Fonction: return sorte(t->Operand);
    case IfThenElse: {
        const Sorte test = sorte(t->test);
        const Sorte alors = sorte(t->positif);
        return combine(combine(test, alors), sorte(t->negatif));
    }
    case PieceWise: // its last link has no test: always row by row
        sorte(t->PWtest);
        sorte(t->PWthen);
        sorte(t->PWtestElse);
        return parLigne;
    case FonctionGlb: return sorteGlb(t);
    default: return globale; // numbers, j, text
    }
}

Sorte Examen::sorteGlb(Pelement t)
{
    const Glb code = t->CodeFglb;
    if (!estStatistique(code) && code != Glb::IntegraleDefinie)
        calculGlb = true;
    if (estStatistique(code)) {
        const Sorte k = sorte(t->OperandGlb);
        t->typeGlb = static_cast<TgenreGrandeur>(k);
        return k == parLigne ? parPage : k == parPage ? globale : k;
    }
    switch (code) {
    case Glb::FreqInst: case Glb::Cnp: case Glb::Creneau: case Glb::Triangle: case Glb::Filtre:
    case Glb::DefinitionFiltre: case Glb::Enveloppe: case Glb::Harmonique: case Glb::Correlation:
    case Glb::EquaDiff1: case Glb::EquaDiff2: case Glb::Derivee: case Glb::DeriveeSeconde:
    case Glb::Lisse: case Glb::RetardCorr: case Glb::PhaseContinue: case Glb::Poisson:
    case Glb::Gauss: case Glb::Binomiale: case Glb::Bessel: case Glb::Modulo:
    case Glb::dGaussMean: case Glb::dGaussSigma:
    // A SOLVE below the root has no quantity to read its genre from: solved row by row.
    case Glb::Solve:
        return parLigne;
    case Glb::Integrale: return t->OperandDebut != nullptr ? parPage : parLigne;
    case Glb::IntegraleDefinie: return parPage;
    default: // POS, MOYP, EFF, INIT, FREQ, PHASE, PENTE, ORIGINE, AIRE
        return t->varx != nullptr && (t->varx->genreG == Constante || estParametreModele(t->varx))
                   ? globale
                   : parPage;
    }
}

// X[e], X a Variable and e an expression: a reference to an earlier row (y[i-1]), or to
// the current row of a quantity computed later or from this one, makes the formula a
// recurrence; a reference forward in the rows (x[i+1]) ends the detection.
void Examen::reference(Pelement t)
{
    const Pelement e = t->IndexLigne;
    const Tgrandeur *X = t->Pvar;
    if (actif_ && !vu_ && estIndice(e)) {
        const CodeGrandeur codeX = IndexGrandeur(X);
        if (codeX >= propre_)
            recurrent = true;
        else
            recurrent = (propre_ < grandeurInconnue && X->fonct.depend.test(propre_)) || vu_;
        vu_ = recurrent;
    }
    if (actif_ && estOperateur(e, u'+')) {
        actif_ = false;
        recurrent = false;
    }
    if (!recurrent && actif_ && estOperateur(e, u'-'))
        recurrent = true;
    vu_ = vu_ || X == f_.addrY;
}

TgenreGrandeur genreDeSorte(Sorte s)
{
    switch (s) {
    case parLigne: return Variable;
    case parPage: return Constante;
    case parametreGlb: return ParamGlb;
    default: return ConstanteGlb;
    }
}

// The way of computation of a formula whose root is a column-wide function; g_fonction
// for those computed like any formula.
TgenreCalcul calculRacine(Glb code)
{
    switch (code) {
    case Glb::FreqInst: return g_FreqInst;
    case Glb::Filtre: return g_filtrage;
    case Glb::DefinitionFiltre: return g_definitionFiltre;
    case Glb::Enveloppe: return g_enveloppe;
    case Glb::Harmonique: return g_harmonique;
    case Glb::Correlation: return g_correlation;
    case Glb::Solve: return g_equation;
    case Glb::EquaDiff1: return g_diff1;
    case Glb::EquaDiff2: return g_diff2;
    case Glb::Derivee: return g_derivee;
    case Glb::DeriveeSeconde: return g_deriveeSeconde;
    case Glb::Lisse: return g_lissage;
    case Glb::RetardCorr: return g_retardCorr;
    case Glb::PhaseContinue: return g_phaseContinue;
    case Glb::Integrale: return g_integrale;
    default: return g_fonction;
    }
}

void ajouteCode(TsetGrandeur &s, const Tgrandeur *g)
{
    if (g == nullptr)
        return;
    const CodeGrandeur code = IndexNom(g->nom);
    if (code != grandeurInconnue)
        s.set(code);
}

// What a column-wide function reads at every evaluation, besides its quantities. The laws
// (POISSON to MODUL and the derivatives of GAUSS) read their arguments like CNP does.
bool litArgument(Glb code)
{
    switch (code) {
    case Glb::Bruit: case Glb::Cnp: case Glb::Creneau: case Glb::Triangle: case Glb::Filtre:
    case Glb::Solve: case Glb::EquaDiff1: case Glb::EquaDiff2: case Glb::Integrale:
    case Glb::IntegraleDefinie: case Glb::Bessel: case Glb::Poisson: case Glb::Gauss:
    case Glb::Binomiale: case Glb::Modulo: case Glb::dGaussMean: case Glb::dGaussSigma:
        return true;
    default:
        return false;
    }
}

bool litDebut(Glb code)
{
    switch (code) {
    case Glb::Cnp: case Glb::Creneau: case Glb::Triangle: case Glb::Solve: case Glb::Bessel:
    case Glb::Gauss: case Glb::Binomiale: case Glb::Modulo: case Glb::dGaussMean:
    case Glb::dGaussSigma:
        return true;
    default:
        return false;
    }
}

void collecte(Pelement t, TsetGrandeur &s)
{
    if (t == nullptr)
        return;
    if (PileBasse()) [[unlikely]]
        return SurPileNeuve([t, &s] { collecte(t, s); });
    switch (t->TypeElement) {
    case Grandeur:
    case GrandeurIndicee:
    case grandeurEuler: ajouteCode(s, t->Pvar); break;
    case Operateur:
        collecte(t->OperG, s);
        collecte(t->OperD, s);
        break;
    case Fonction: collecte(t->Operand, s); break;
    case IfThenElse:
        collecte(t->test, s);
        collecte(t->positif, s);
        collecte(t->negatif, s);
        break;
    case PieceWise:
        collecte(t->PWtest, s);
        collecte(t->PWthen, s);
        collecte(t->PWtestElse, s);
        break;
    case FonctionGlb: {
        const Glb code = t->CodeFglb;
        ajouteCode(s, t->varx);
        ajouteCode(s, t->vary);
        if (litArgument(code))
            collecte(t->OperandGlb, s);
        if (litDebut(code))
            collecte(t->OperandDebut, s);
        if (code == Glb::Creneau || code == Glb::Triangle)
            collecte(t->OperandFin, s);
        break;
    }
    default: break;
    }
}

CodeGrandeur debutDepend(const TsetGrandeur &depend, TsetGrandeur &vus)
{
    CodeGrandeur debut = grandeurInconnue;
    for (CodeGrandeur c = 0; c < NbreGrandeurs; ++c) {
        if (!depend.test(c) || vus.test(c))
            continue;
        vus.set(c);
        const Tgrandeur &g = *grandeurs[c];
        if (g.genreG != Variable)
            continue;
        const CodeGrandeur d = g.fonct.genreC == g_experimentale ? c : debutDepend(g.fonct.depend, vus);
        debut = std::min(debut, d);
    }
    return debut;
}

void substitue(Pelement &t, const Tgrandeur *x)
{
    if (t == nullptr)
        return;
    if (PileBasse()) [[unlikely]]
        return SurPileNeuve([&t, x] { substitue(t, x); });
    if (t->TypeElement != Grandeur)
        RendUnique(t); // its children change: not for the other holders
    switch (t->TypeElement) {
    case Grandeur:
        if (t->Pvar == x) {
            LibereElement(t);
            t = CopieElement(x->fonct.calcul);
        }
        break;
    case Operateur:
        substitue(t->OperG, x);
        substitue(t->OperD, x);
        break;
    case Fonction: substitue(t->Operand, x); break;
    case IfThenElse:
        substitue(t->test, x);
        substitue(t->positif, x);
        substitue(t->negatif, x);
        break;
    case PieceWise:
        substitue(t->PWtest, x);
        substitue(t->PWthen, x);
        substitue(t->PWtestElse, x);
        break;
    case FonctionGlb: substitue(t->OperandGlb, x); break;
    default: break;
    }
}

} // namespace

void Tfonction::genreFonction(TgenreGrandeur &gf)
{
    Tfonction &f = *this;
    f.ContientCalculGlb = false;
    Pelement racine = f.calcul;
    if (racine == nullptr) {
        if (f.genreC == g_forward) {
            gf = Variable;
        } else {
            gf = ConstanteGlb;
            f.genreC = g_fonction;
        }
        return;
    }
    Examen examen(f);
    if (racine->TypeElement == FonctionGlb && calculRacine(racine->CodeFglb) != g_fonction) {
        const Glb code = racine->CodeFglb;
        gf = Variable;
        f.genreC = calculRacine(code);
        f.ContientCalculGlb = true;
        if (code == Glb::Solve) {
            DeriveeSolve(f);
            racine = f.calcul;
        }
        if (code == Glb::Integrale && racine->OperandDebut != nullptr)
            gf = Constante;
        f.isSysteme = f.isSysteme || f.genreC == g_diff1 || f.genreC == g_diff2;
        return;
    }
    gf = genreDeSorte(examen.sorte(racine));
    f.ContientCalculGlb = examen.calculGlb;
    if (racine->TypeElement == FonctionGlb) {
        f.genreC = g_fonction;
        return;
    }
    if (examen.recurrent) {
        f.genreC = g_euler;
        f.isSysteme = true;
    } else {
        f.genreC = g_fonction;
    }
}

void DeriveeSolve(Tfonction &f)
{
    if (f.calcul == nullptr || f.calcul->TypeElement != FonctionGlb || f.calcul->CodeFglb != Glb::Solve)
        return;
    RendUnique(f.calcul);
    Pelement racine = f.calcul;
    LibereElement(racine->OperandDer);
    racine->OperandDer = DeriveeElement(racine->OperandGlb, racine->vary);
}

void Tfonction::SetDependF()
{
    if (calcul == nullptr)
        return;
    depend.reset();
    if (genreC == g_euler)
        ajouteCode(depend, calcul->varx);
    collecte(calcul, depend);
}

CodeGrandeur Tfonction::ChercheDebutDepend() const
{
    TsetGrandeur vus;
    return debutDepend(depend, vus);
}

void Tfonction::ChangementVariable(const Tgrandeur *x)
{
    if (x != nullptr)
        substitue(calcul, x);
}
