/*
 * Computes the unit of a formula tree and, in the other direction, gives model parameters the
 * units a tree needs. Forward, TuniteCalc walks the tree bottom-up: each operator or function
 * combines units that its operands computed into fresh TuniteCalc objects, and CalcUnite catches
 * any EUniteError raised on the way once, leaving Correct false. Backward, PropageUnite walks
 * top-down with the wanted unit, inverts each function or operator to get the unit its operand
 * must have, and writes that unit into each parameter node it meets. Products and quotients are
 * where one side is solved from the other; they first run the forward calculation to find which
 * side still lacks a unit. Both walks move to a fresh stack when PileBasse reports a low stack.
 */
#include "document/formules/compileUnite.h"

#include "document/formules/grandeurs.h"
#include "numerics/exceptions.h"
#include "numerics/maths.h"
#include "numerics/mesutil.h"
#include "numerics/pile.h"

#include <optional>
#include <vector>

using enum CodeFonction;
using Glb = CodeFonctionGlb;

namespace {

bool sansDimension(const Tunite &u)
{
    // A plain number: the unit is correct and every base-dimension exponent equals that of a
    // default TdimensionBase.
    return u.Correct && u.Dimension == TdimensionBase{};
}

// An exponent written as a number n or 1/m, n and m integers (within 1e-6): that integer,
// racine telling the second form.
std::optional<int> exposantEntier(Pelement e, bool &racine)
{
    racine = false;
    if (e == nullptr || e->TypeElement != Nombre)
        return std::nullopt;
    int n = 0;
    if (isEntier(e->Valeur, n))
        return n;
    // For example, 0.5 is no integer but 1/0.5 = 2 is, so it returns 2 with racine true; 3 returns
    // 3 with racine false; 0.3 returns nothing, since 1/0.3 is about 3.33.
    if (e->Valeur != 0 && isEntier(1 / e->Valeur, n) && n != 0) {
        racine = true;
        return n;
    }
    return std::nullopt;
}

// Functions that keep the unit of their argument.
bool gardeUnite(CodeFonction code)
{
    switch (code) {
    case absolue: case oppose: case entier: case fractionnaire: case reelle: case imaginaire:
    // Rounding keeps the unit as INT does.
    case entierSup: case entierInf: case arrondi:
        return true;
    default:
        return false;
    }
}

bool estParametre(const Tgrandeur *g)
{
    if (g == nullptr)
        return false;
    switch (g->genreG) {
    case ParamNormal: case ParamDiff1: case ParamDiff2: case ParamGlb: return true;
    default: return false;
    }
}

const Tgrandeur *premiereGrandeur()
{
    // Frequencies take the inverse of this quantity's unit, and differential equations use it too;
    // it is nil when there are no quantities, and unite() below maps nil to the plain number.
    return NbreGrandeurs > 0 ? grandeurs[0] : nullptr;
}

} // namespace

// --- forward

void TuniteCalc::CalcGrandeur(const Tunite &G)
{
    RecopieUnite(G);
}

void TuniteCalc::devientCalculee()
{
    // The typed name and the imposed flags of an operand must not stay on a combined unit such as
    // m·s⁻¹.
    imposeNomUnite(QString());
    UniteDonnee = false;
    UniteImposee = false;
    PrefixeImpose = false;
}

void TuniteCalc::CalcUnite(Pelement F)
{
    try {
        calcule(F);
    } catch (const EUniteError &) {
        Correct = false;
    }
}

void TuniteCalc::calcule(Pelement F)
{
    // Self keeps whatever it held before.
    if (F == nullptr)
        return;
    if (PileBasse()) [[unlikely]]
        return SurPileNeuve([this, F] { calcule(F); });
    switch (F->TypeElement) {
    case Nombre: RecopieUnite(UniteNulle); break;
    case Grandeur:
    case GrandeurIndicee:
    case grandeurEuler:
    // An uncertainty has the unit of its quantity.
    case Incert:
    case IncertIndicee:
        if (F->Pvar != nullptr)
            CalcGrandeur(*F->Pvar);
        break;
    case IfThenElse:
    case PieceWise: CalcIf(F); break;
    case Operateur: CalcOperateur(F); break;
    case Fonction: CalcFonction(F); break;
    case FonctionGlb: CalcFonctionGlb(F); break;
    default: break; // j, text: unchanged
    }
}

void TuniteCalc::CalcOperateur(Pelement F)
{
    if (F->CodeOp == u'^') {
        CalcPuissance(F);
        return;
    }
    // The operands go into separate calculators, so Self is written only by the combining step.
    TuniteCalc g;
    TuniteCalc d;
    g.calcule(F->OperG);
    d.calcule(F->OperD);
    switch (F->CodeOp.unicode()) {
    case u'*':
        // Multiplying adds dimension exponents: m·s⁻¹ times s gives m. Dividing subtracts them.
        AdUnite('+', g, d);
        devientCalculee();
        break;
    case u'/':
        AdUnite('-', g, d);
        devientCalculee();
        break;
    case u'&':
        // The evaluator treats & as a two-argument arctangent, so both operands need the same unit
        // and the result is an angle.
        VerifUniteEgale(g, d);
        if (Correct)
            assignAngle();
        break;
    case u'+': case u'-': case u'#': case u'@': case u'<': case u'=': case u'>':
    case u'\u2264': case u'\u2265': case u'A': case u'O': case u'X':
        VerifUniteEgale(g, d);
        break;
    default: break;
    }
}

void TuniteCalc::CalcPuissance(Pelement F)
{
    TuniteCalc base;
    base.calcule(F->OperG);
    bool racine = false;
    if (const auto n = exposantEntier(F->OperD, racine)) {
        // With x in m, x^2 doubles the exponents to give m², and x^(1/2) halves them.
        MulUnite(racine ? '/' : '*', base, *n);
        devientCalculee();
        return;
    }
    // Any other exponent: a plain number raised to a plain number stays a plain number
    // (10^(L/10)); a unit raised to it has no meaning.
    TuniteCalc exposant;
    exposant.calcule(F->OperD);
    if (sansDimension(base) && sansDimension(exposant)) {
        RecopieUnite(UniteNulle);
        Adaptable = base.Adaptable || exposant.Adaptable;
        return;
    }
    setErreurUnite();
}

void TuniteCalc::CalcFonction(Pelement F)
{
    // The argument's unit goes into Self first; the cases below change it or keep it.
    calcule(F->Operand);
    const CodeFonction code = F->CodeF;
    if (gardeUnite(code))
        return;
    switch (code) {
    case inverse:
        InverseUnite();
        devientCalculee();
        break;
    case ArcTangente: case ArcSinus: case arcCosinus: case argument: assignAngle(); break;
    case Carre:
        PuissUnite('*', 2);
        devientCalculee();
        break;
    case racine:
        PuissUnite('/', 2);
        devientCalculee();
        break;
    case aleatoire: Adaptable = Correct; break;
    // Any other function, such as a logarithm or exponential, gives a plain number.
    default: RecopieUnite(UniteNulle); break;
    }
}

void TuniteCalc::CalcFonctionGlb(Pelement F)
{
    // A missing varx or vary counts as a plain number.
    auto unite = [](const Tgrandeur *g) -> Tunite { return g != nullptr ? Tunite(*g) : UniteNulle; };
    const Tunite x = unite(F->varx);
    const Tunite y = unite(F->vary);
    switch (F->CodeFglb) {
    case Glb::Minimum: case Glb::Moyenne: case Glb::MoyenneFreq: case Glb::Somme:
    case Glb::SommeFreq: case Glb::EcartType: case Glb::Maximum: case Glb::IntegraleDefinie:
        // Extremes, means, sums, standard deviation and definite integrals keep the unit of their
        // operand.
        calcule(F->OperandGlb);
        break;
    case Glb::Frequence:
    case Glb::FreqInst:
        RecopieUnite(unite(premiereGrandeur()));
        InverseUnite();
        devientCalculee();
        break;
    case Glb::Phase: assignAngle(); break;
    case Glb::Bruit: Adaptable = Correct; break;
    case Glb::Pente:
    case Glb::Derivee: {
        Tunite ux = x;
        Tunite uy = y;
        UniteDerivee(ux, uy, gLin, gLin);
        break;
    }
    case Glb::Origine: RecopieUnite(y); break;
    case Glb::DeriveeSeconde: {
        Tunite x2;
        // y over x squared: x's exponents are doubled, then subtracted from y's.
        x2.MulUnite('*', x, 2);
        AdUnite('-', y, x2);
        devientCalculee();
        break;
    }
    case Glb::Aire:
        AdUnite('+', x, y);
        devientCalculee();
        break;
    case Glb::Integrale: {
        TuniteCalc g;
        g.calcule(F->OperandGlb);
        // The integral of the operand over x multiplies the two units.
        AdUnite('+', g, x);
        devientCalculee();
        break;
    }
    case Glb::EquaDiff1:
    case Glb::EquaDiff2: {
        calcule(F->OperandGlb);
        const Tunite t = unite(premiereGrandeur());
        // The operand is the right-hand side; PlusUnite with the first quantity's unit is applied
        // once for EquaDiff1 and twice for EquaDiff2.
        PlusUnite(t);
        if (F->CodeFglb == Glb::EquaDiff2)
            PlusUnite(t);
        devientCalculee();
        break;
    }
    case Glb::Cnp: case Glb::Creneau: case Glb::Triangle: case Glb::Solve: case Glb::Poisson:
    case Glb::Gauss: case Glb::Binomiale: case Glb::Bessel: case Glb::Modulo:
    case Glb::dGaussMean: case Glb::dGaussSigma: case Glb::IntegraleBis: {
        // Self is both the unit checked and the result, so it is copied before the check.
        const Tunite soi = *this;
        VerifUniteEgale(UniteNulle, soi);
        break;
    }
    case Glb::DefinitionFiltre:
    case Glb::Correlation: RecopieUnite(UniteNulle); break;
    default: RecopieUnite(x); break; // POS, MOYP, EFF, INIT, FILTRE, ENV, HARM, LISSE...
    }
}

void TuniteCalc::CalcIf(Pelement F)
{
    TuniteCalc alors;
    TuniteCalc sinon;
    if (F->TypeElement == IfThenElse) {
        alors.calcule(F->positif);
        sinon.calcule(F->negatif);
    } else if (F->PWthen == nullptr) { // the last link holds the final else alone
        calcule(F->PWtestElse);
        return;
    } else {
        alors.calcule(F->PWthen);
        sinon.calcule(F->PWtestElse);
    }
    // Both branches must share a unit. The test is never computed, so its unit does not count.
    VerifUniteEgale(alors, sinon);
}

bool UniteArbre(Pelement t, Tunite &u)
{
    if (t == nullptr)
        return false;
    // A fresh calculator makes the result independent of what u held before.
    TuniteCalc calculee;
    calculee.CalcUnite(t);
    u = calculee;
    return true;
}

// --- backward

namespace {

void imposeAuParametre(Tgrandeur &p, const Tunite &U)
{
    // The parameter now holds a computed unit that is not typed, not imposed and no longer
    // adaptable, so later products treat it as known.
    p.RecopieUnite(U);
    p.UniteImposee = false;
    p.UniteDonnee = false;
    p.Adaptable = false;
}

void propageFonction(Pelement t, const Tunite &U)
{
    Tunite V(U);
    V.UniteDonnee = false;
    const CodeFonction code = t->CodeF;
    if (!gardeUnite(code)) {
        switch (code) {
        // The operand of SQR must have unit √U, and the operand of SQRT must have U²; the
        // trigonometric functions want an angle; every other function resets V with Init.
        case inverse: sansErreur(V, [&] { V.InverseUnite(); }); break;
        case Carre: sansErreur(V, [&] { V.PuissUnite('/', 2); }); break;
        case racine: sansErreur(V, [&] { V.PuissUnite('*', 2); }); break;
        case sinus: case cosinus: case tangente: V.assignAngle(); break;
        default: V.Init(); break;
        }
    }
    PropageUnite(t->Operand, V);
}

// Whether t holds a model parameter still without its unit.
bool tientParametreAdaptable(Pelement t)
{
    // An explicit stack replaces recursion, so no PileBasse check is needed. Only branches are
    // pushed, never the IF or PieceWise tests.
    std::vector<Pelement> pile{t};
    while (!pile.empty()) {
        const Pelement e = pile.back();
        pile.pop_back();
        if (e == nullptr)
            continue;
        switch (e->TypeElement) {
        case Grandeur:
        case GrandeurIndicee:
        case grandeurEuler:
            if (estParametre(e->Pvar) && e->Pvar->Adaptable)
                return true;
            break;
        case Fonction: pile.push_back(e->Operand); break;
        case IfThenElse: pile.insert(pile.end(), {e->positif, e->negatif}); break;
        case PieceWise: pile.insert(pile.end(), {e->PWthen, e->PWtestElse}); break;
        case FonctionGlb: pile.push_back(e->OperandGlb); break;
        case Operateur: pile.insert(pile.end(), {e->OperG, e->OperD}); break;
        default: break;
        }
    }
    return false;
}

// The unit of t as a product's operand: that of a sum or difference is the unit of its
// known term even when the other is a parameter still without one (E - uC has the unit of
// uC), so that the product's other operand can be given its unit. An operand whose unit
// cannot be written while a parameter in it has none (sqrt(L/g)) is the one to receive it.
void uniteOperande(TuniteCalc &u, Pelement t)
{
    u.CalcUnite(t);
    if (!u.Correct) {
        // When the unit cannot be computed, t is marked as the side that receives one if a
        // parameter without a unit lies inside it.
        u.Adaptable = tientParametreAdaptable(t);
        return;
    }
    if (!u.Adaptable || t == nullptr || t->TypeElement != Operateur ||
        (t->CodeOp != u'+' && t->CodeOp != u'-'))
        return;
    TuniteCalc g, d;
    uniteOperande(g, t->OperG);
    uniteOperande(d, t->OperD);
    // A sum takes a term's unit only when exactly one of its two terms is known.
    if (!g.Correct || !d.Correct || g.Adaptable == d.Adaptable)
        return;
    u.RecopieUnite(g.Adaptable ? d : g);
    u.Adaptable = false;
}

void propageProduit(Pelement t, const Tunite &U)
{
    TuniteCalc L;
    TuniteCalc R;
    uniteOperande(L, t->OperG);
    uniteOperande(R, t->OperD);
    // With both sides known or both unknown, there is nothing to solve.
    if (L.Adaptable == R.Adaptable)
        return;
    // Only the known side must have a correct unit: the side that holds a parameter still
    // without one may have none that can be written (sqrt(L/g) while g has none); it is the
    // side that receives one.
    const bool gaucheAdaptable = L.Adaptable;
    if (!(gaucheAdaptable ? R : L).Correct)
        return;
    Tunite V;
    sansErreur(V, [&] {
        // For example, with U = m·s⁻¹ and t = a*T where T is in s and a is adaptable, V = m·s⁻¹
        // minus s = m·s⁻², which goes to a. For L/x, x gets L's exponents minus U's.
        if (t->CodeOp == u'*')
            V.AdUnite('-', U, gaucheAdaptable ? R : L);
        else if (gaucheAdaptable)
            V.AdUnite('+', U, R);
        else
            V.AdUnite('-', L, U);
    });
    // The known side gets its own unit back, which reaches any parameters inside it.
    PropageUnite(t->OperG, gaucheAdaptable ? V : L);
    PropageUnite(t->OperD, gaucheAdaptable ? R : V);
}

void propagePuissance(Pelement t, const Tunite &U)
{
    Tunite V(U);
    bool racine = false;
    // For example, with U = m² and t = a^2, a gets m; with t = a^(1/2), a gets m⁴.
    if (const auto n = exposantEntier(t->OperD, racine))
        sansErreur(V, [&] { V.MulUnite(racine ? '*' : '/', U, *n); });
    else
        PropageUnite(t->OperD, UniteNulle);
    PropageUnite(t->OperG, V);
}

void propageOperateur(Pelement t, const Tunite &U)
{
    switch (t->CodeOp.unicode()) {
    case u'+': case u'-': case u'#': case u'@': case u'<': case u'=': case u'>':
    case u'\u2264': case u'\u2265': case u'A': case u'O': case u'X':
        PropageUnite(t->OperG, U);
        PropageUnite(t->OperD, U);
        break;
    case u'*':
    case u'/': propageProduit(t, U); break;
    case u'^': propagePuissance(t, U); break;
    default: break;
    }
}

} // namespace

void PropageUnite(Pelement t, const Tunite &U)
{
    if (t == nullptr)
        return;
    if (PileBasse()) [[unlikely]]
        return SurPileNeuve([t, &U] { PropageUnite(t, U); });
    switch (t->TypeElement) {
    case Grandeur:
    case GrandeurIndicee:
    case grandeurEuler:
        if (estParametre(t->Pvar))
            imposeAuParametre(*t->Pvar, U);
        break;
    case Fonction: propageFonction(t, U); break;
    case IfThenElse:
        PropageUnite(t->positif, U);
        PropageUnite(t->negatif, U);
        break;
    case PieceWise:
        PropageUnite(t->PWthen, U);
        PropageUnite(t->PWtestElse, U);
        break;
    case FonctionGlb:
        // Only the differential-equation forms pass the unit on to their operand; other
        // column-wide functions stop the propagation.
        if (t->CodeFglb == Glb::EquaDiff1 || t->CodeFglb == Glb::EquaDiff2)
            PropageUnite(t->OperandGlb, U);
        break;
    case Operateur: propageOperateur(t, U); break;
    default: break;
    }
}
