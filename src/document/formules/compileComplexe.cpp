/*
 * Rewrites a formula tree that contains j into a tree on real numbers. EnReel walks the tree and
 * copies the parts that need nothing rewritten. At each ABS, RE, IM or ARG it calls ModuleArbre,
 * PartieReelleArbre, PartieImaginaireArbre or ArgumentArbre. These call one another, and each
 * turns an operator or function of a complex argument into real expressions of the operands' real
 * and imaginary parts, moduli and arguments. Only + - * / ^ and OPP, INV, SQR, SQRT and EXP are
 * split this way; other complex operations throw ECompile. Each finished part sits in a Parbre
 * while the next part is built, and release() passes it to the node that uses it.
 */
#include "document/formules/compileComplexe.h"

#include "document/formules/analyseur.h" // Parbre
#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/pile.h"

#include <cmath>
#include <numbers>

using enum CodeFonction;
using namespace constmes;

namespace {

using Partie = Pelement (*)(Pelement);

// Puts a freshly built tree into a Parbre holder, so that it has an owner until release() hands it
// to a parent node.
Parbre tenir(Pelement t)
{
    return Parbre(t);
}

// Builds through the simplifying constructor. The ElementZero tests further down rely on the
// shared zero node that the part functions return for parts that are known to be zero.
Pelement op(char16_t code, Pelement g, Pelement d)
{
    return CreeOperateurSimplifie(QChar(code), g, d);
}

Pelement fn(CodeFonction code, Pelement a)
{
    return CreeFonctionSimplifiee(code, a);
}

Pelement nombre(double v)
{
    return CreeNombre(v);
}

// j anywhere below t, indexes included.
bool porteJ(Pelement t)
{
    if (t == nullptr)
        return false;
    // Deep trees carry on the walk on a fresh stack, so the recursion depth is limited by
    // ProfondeurMaxArbre and not by the current stack.
    if (PileBasse()) [[unlikely]]
        return SurPileNeuve([t] { return porteJ(t); });
    switch (t->TypeElement) {
    case RacineMoinsUn:
        return true;
    case Operateur:
        return porteJ(t->OperG) || porteJ(t->OperD);
    case Fonction:
        return porteJ(t->Operand);
    case IfThenElse:
        return porteJ(t->test) || porteJ(t->positif) || porteJ(t->negatif);
    case PieceWise:
        return porteJ(t->PWtest) || porteJ(t->PWthen) || porteJ(t->PWtestElse);
    case FonctionGlb:
        return porteJ(t->OperandGlb) || porteJ(t->OperandDebut) || porteJ(t->OperandFin);
    case GrandeurIndicee:
    case grandeurEuler:
        return porteJ(t->IndexLigne);
    case IncertIndicee:
        return porteJ(t->IndexLigneE);
    default:
        return false;
    }
}

// Something to rewrite below t: j, or RE, IM and ARG (which the evaluator cannot compute).
bool aRecrire(Pelement t)
{
    if (t == nullptr)
        return false;
    if (PileBasse()) [[unlikely]]
        return SurPileNeuve([t] { return aRecrire(t); });
    // Used by EnReel to decide between copying and rewriting. Unlike porteJ, it also reports RE,
    // IM and ARG when their operand holds no j.
    switch (t->TypeElement) {
    case RacineMoinsUn:
        return true;
    case Operateur:
        return aRecrire(t->OperG) || aRecrire(t->OperD);
    case Fonction:
        return t->CodeF == reelle || t->CodeF == imaginaire || t->CodeF == argument
               || aRecrire(t->Operand);
    case IfThenElse:
        return aRecrire(t->test) || aRecrire(t->positif) || aRecrire(t->negatif);
    case PieceWise:
        return aRecrire(t->PWtest) || aRecrire(t->PWthen) || aRecrire(t->PWtestElse);
    case FonctionGlb:
        return aRecrire(t->OperandGlb) || aRecrire(t->OperandDebut) || aRecrire(t->OperandFin);
    case GrandeurIndicee:
    case grandeurEuler:
        return aRecrire(t->IndexLigne);
    default:
        return false;
    }
}

// A filter's transfer function holds its own j, evaluated by the filter.
bool estFiltre(Pelement t)
{
    return t->TypeElement == FonctionGlb
           && (t->CodeFglb == CodeFonctionGlb::Filtre || t->CodeFglb == CodeFonctionGlb::DefinitionFiltre);
}

// Values that are real whatever j they hold inside: parts without j, ABS RE IM ARG of
// anything, column-wide functions, indexed and recurrence references (EnReel rewrites
// their operands).
bool estReel(Pelement t)
{
    if (!porteJ(t))
        return true;
    switch (t->TypeElement) {
    case Fonction:
        return t->CodeF == absolue || t->CodeF == reelle || t->CodeF == imaginaire
               || t->CodeF == argument;
    case FonctionGlb:
    case GrandeurIndicee:
    case grandeurEuler:
        return true;
    default:
        return false;
    }
}

// Only a literal exponent can be split: for z^x, with x a quantity, this throws
// erExposantComplexe.
double exposant(Pelement n)
{
    if (n->TypeElement != Nombre)
        throw ECompile(erExposantComplexe);
    return n->Valeur;
}

// IF and PIECEWISE: the test made real, the part taken in every branch.
Pelement parBranches(Partie partie, Pelement z)
{
    // A test is compared, not split, so it only has to be real. The part is taken in both
    // branches, which keeps the branch structure.
    if (z->TypeElement == IfThenElse) {
        auto test = tenir(EnReel(z->test));
        auto alors = tenir(partie(z->positif));
        auto sinon = tenir(partie(z->negatif));
        return CreeIfThenElse(test.release(), alors.release(), sinon.release());
    }
    auto test = tenir(EnReel(z->PWtest));
    // The last PieceWise link has nil test and nil value. The value is skipped here, and the nil
    // test gives nil through EnReel.
    auto alors = tenir(z->PWthen != nullptr ? partie(z->PWthen) : nullptr);
    auto suite = tenir(partie(z->PWtestElse));
    return CreePieceWise(test.release(), alors.release(), suite.release());
}

// The imaginary part of an exponent is in radians; SIN, COS and arguments take the
// document's angle unit.
Pelement versAngle(Pelement radians)
{
    // A zero imaginary part stays the shared zero node: zero is the same angle in any unit, and
    // ElementZero tests can still match it.
    return radians == ElementZero ? radians : CreeFonction(angle, radians);
}

Pelement carre(Pelement a)
{
    return fn(Carre, a);
}

// SQR(re) + SQR(im)
Pelement sommeCarres(Pelement re, Pelement im)
{
    return op(u'+', carre(re), carre(im));
}

// SQR(Re a) + SQR(Im a)
Pelement sommeCarres(Pelement a)
{
    // Both parts of a are built here from a itself, for |a²| and the other cases that need Re² +
    // Im² of an operand.
    auto re = tenir(PartieReelleArbre(a));
    auto im = tenir(PartieImaginaireArbre(a));
    return sommeCarres(re.release(), im.release());
}

// partie(L) code partie(R)
Pelement parTermes(Partie partie, char16_t code, Pelement L, Pelement R)
{
    // Serves + and − on real or imaginary parts, * and / on moduli, and @ and # on arguments.
    auto a = tenir(partie(L));
    auto b = tenir(partie(R));
    return op(code, a.release(), b.release());
}

bool estBranche(Pelement z)
{
    return z->TypeElement == IfThenElse || z->TypeElement == PieceWise;
}

// [[noreturn]] lets the default of each switch end a function that returns a Pelement, without any
// return statement.
[[noreturn]] void fonctionInterdite()
{
    throw ECompile(erFonctionComplexe);
}

[[noreturn]] void operateurInterdit()
{
    throw ECompile(erOperateurComplexe);
}

// --- real part

Pelement reelleDivision(Pelement L, Pelement R)
{
    // Re(L/R) = (Re L·Re R + Im L·Im R)/(Re R² + Im R²), with shortcuts for the cases where one
    // part of R is zero. For example, L = 1 and R = j give rr = zero, so the result is Im 1 / Im j
    // = 0/1, and Re(1/j) = Re(−j) = 0.
    auto rr = tenir(PartieReelleArbre(R));
    auto ir = tenir(PartieImaginaireArbre(R));
    if (rr.get() == ElementZero) {
        auto il = tenir(PartieImaginaireArbre(L));
        return op(u'/', il.release(), ir.release());
    }
    if (ir.get() == ElementZero) {
        auto rl = tenir(PartieReelleArbre(L));
        return op(u'/', rl.release(), rr.release());
    }
    auto rl = tenir(PartieReelleArbre(L));
    auto il = tenir(PartieImaginaireArbre(L));
    // rr and ir are released into the numerator below, so the denominator is built from copies of
    // them.
    auto den = tenir(sommeCarres(CopieElement(rr.get()), CopieElement(ir.get())));
    Pelement num = op(u'+', op(u'*', rl.release(), rr.release()), op(u'*', il.release(), ir.release()));
    return op(u'/', num, den.release());
}

Pelement imaginaireDivision(Pelement L, Pelement R)
{
    // Im(L/R) = (Re R·Im L − Re L·Im R)/|R|². For L = 1 and R = j, ir is one and rr is zero, which
    // gives −(1/1) = −1, the imaginary part of 1/j = −j.
    auto rr = tenir(PartieReelleArbre(R));
    auto ir = tenir(PartieImaginaireArbre(R));
    if (ir.get() == ElementZero) {
        auto il = tenir(PartieImaginaireArbre(L));
        return op(u'/', il.release(), rr.release());
    }
    if (rr.get() == ElementZero) {
        auto rl = tenir(PartieReelleArbre(L));
        return fn(oppose, op(u'/', rl.release(), ir.release()));
    }
    auto rl = tenir(PartieReelleArbre(L));
    auto il = tenir(PartieImaginaireArbre(L));
    auto den = tenir(sommeCarres(CopieElement(rr.get()), CopieElement(ir.get())));
    Pelement num = op(u'-', op(u'*', rr.release(), il.release()), op(u'*', rl.release(), ir.release()));
    return op(u'/', num, den.release());
}

// modL^n * f(argL*n), f being COS for the real part and SIN for the imaginary part
Pelement partiePuissance(CodeFonction f, Pelement L, Pelement R)
{
    // De Moivre: |L|^n·cos(n·arg L) or |L|^n·sin(n·arg L). For L = j and n = 2 this gives 1²·cos(2
    // quarter turns) = −1. arg is already in the document's angle unit, which is what COS and SIN
    // take.
    const double n = exposant(R);
    auto module = tenir(ModuleArbre(L));
    auto angle = tenir(ArgumentArbre(L));
    Pelement m = op(u'^', module.release(), nombre(n));
    return op(u'*', m, fn(f, op(u'*', angle.release(), nombre(n))));
}

// SQRT(mod a) * f(arg a * 0.5)
Pelement partieRacine(CodeFonction f, Pelement a)
{
    // The principal root: √|a| at half the argument.
    auto module = tenir(ModuleArbre(a));
    auto angle = tenir(ArgumentArbre(a));
    return op(u'*', fn(racine, module.release()), fn(f, op(u'*', angle.release(), nombre(0.5))));
}

Pelement reelleOperateur(Pelement z)
{
    Pelement L = z->OperG;
    Pelement R = z->OperD;
    switch (z->CodeOp.unicode()) {
    case u'+':
    case u'-':
        return parTermes(PartieReelleArbre, z->CodeOp.unicode(), L, R);
    case u'*': {
        auto rl = tenir(PartieReelleArbre(L));
        auto rr = tenir(PartieReelleArbre(R));
        auto il = tenir(PartieImaginaireArbre(L));
        auto ir = tenir(PartieImaginaireArbre(R));
        // Re(L·R) = Re L·Re R − Im L·Im R.
        Pelement reel = op(u'*', rl.release(), rr.release());
        return op(u'-', reel, op(u'*', il.release(), ir.release()));
    }
    case u'/':
        return reelleDivision(L, R);
    case u'^':
        return partiePuissance(cosinus, L, R);
    default:
        operateurInterdit();
    }
}

Pelement reelleFonction(Pelement z)
{
    Pelement a = z->Operand;
    switch (z->CodeF) {
    case oppose:
        return fn(oppose, PartieReelleArbre(a));
    case inverse: {
        // Re(1/a) = Re a / |a|².
        auto re = tenir(PartieReelleArbre(a));
        auto module = tenir(ModuleArbre(a));
        return op(u'/', re.release(), carre(module.release()));
    }
    case Carre: {
        // Re(a²) = Re a² − Im a².
        auto re = tenir(PartieReelleArbre(a));
        auto im = tenir(PartieImaginaireArbre(a));
        return op(u'-', carre(re.release()), carre(im.release()));
    }
    case racine:
        return partieRacine(cosinus, a);
    case exponentielle: {
        auto im = tenir(PartieImaginaireArbre(a));
        auto re = tenir(PartieReelleArbre(a));
        // Re(e^a) = e^(Re a)·cos(Im a), where Im a is in radians and is turned into the angle unit
        // first.
        return op(u'*', fn(cosinus, versAngle(im.release())), fn(exponentielle, re.release()));
    }
    default:
        fonctionInterdite();
    }
}

// --- imaginary part

Pelement imaginaireOperateur(Pelement z)
{
    Pelement L = z->OperG;
    Pelement R = z->OperD;
    switch (z->CodeOp.unicode()) {
    case u'+':
    case u'-':
        return parTermes(PartieImaginaireArbre, z->CodeOp.unicode(), L, R);
    case u'*': {
        auto il = tenir(PartieImaginaireArbre(L));
        auto rr = tenir(PartieReelleArbre(R));
        auto ir = tenir(PartieImaginaireArbre(R));
        auto rl = tenir(PartieReelleArbre(L));
        Pelement gauche = op(u'*', il.release(), rr.release());
        // Im(L·R) = Im L·Re R + Im R·Re L.
        return op(u'+', gauche, op(u'*', ir.release(), rl.release()));
    }
    case u'/':
        return imaginaireDivision(L, R);
    case u'^':
        return partiePuissance(sinus, L, R);
    default:
        operateurInterdit();
    }
}

Pelement imaginaireFonction(Pelement z)
{
    Pelement a = z->Operand;
    switch (z->CodeF) {
    case oppose:
        return fn(oppose, PartieImaginaireArbre(a));
    case inverse: {
        auto im = tenir(PartieImaginaireArbre(a));
        auto module = tenir(ModuleArbre(a));
        // Im(1/a) = −Im a / |a|².
        return op(u'/', fn(oppose, im.release()), carre(module.release()));
    }
    case Carre: {
        auto re = tenir(PartieReelleArbre(a));
        auto im = tenir(PartieImaginaireArbre(a));
        // Im(a²) = 2·Re a·Im a.
        return op(u'*', ElementDeux, op(u'*', re.release(), im.release()));
    }
    case racine:
        return partieRacine(sinus, a);
    case exponentielle: {
        auto re = tenir(PartieReelleArbre(a));
        auto im = tenir(PartieImaginaireArbre(a));
        // Im(e^a) = e^(Re a)·sin(Im a).
        return op(u'*', fn(exponentielle, re.release()), fn(sinus, versAngle(im.release())));
    }
    default:
        fonctionInterdite();
    }
}

// --- modulus

Pelement moduleOperateur(Pelement z)
{
    Pelement L = z->OperG;
    Pelement R = z->OperD;
    const char16_t code = z->CodeOp.unicode();
    switch (code) {
    case u'+':
    case u'-': {
        auto il = tenir(PartieImaginaireArbre(L));
        auto ir = tenir(PartieImaginaireArbre(R));
        auto rl = tenir(PartieReelleArbre(L));
        auto rr = tenir(PartieReelleArbre(R));
        // When both operands are real or both are purely imaginary, the result is one ABS with no
        // root. For j + j, the real parts are zero and the result is ABS(1 + 1) = 2.
        if (il.get() == ElementZero && ir.get() == ElementZero)
            return fn(absolue, op(code, rl.release(), rr.release()));
        if (rl.get() == ElementZero && rr.get() == ElementZero)
            return fn(absolue, op(code, il.release(), ir.release()));
        Pelement re = op(code, rl.release(), rr.release());
        Pelement im = op(code, il.release(), ir.release());
        // Otherwise the result is √((Re L ± Re R)² + (Im L ± Im R)²).
        return fn(racine, sommeCarres(re, im));
    }
    case u'*':
    case u'/':
        // |L·R| = |L|·|R| and |L/R| = |L|/|R|.
        return parTermes(ModuleArbre, code, L, R);
    case u'^': {
        const double n = exposant(R);
        auto module = tenir(ModuleArbre(L));
        // |L^n| = |L|^n, with n a literal.
        return op(u'^', module.release(), nombre(n));
    }
    default:
        operateurInterdit();
    }
}

Pelement moduleFonction(Pelement z)
{
    Pelement a = z->Operand;
    switch (z->CodeF) {
    case oppose:
        return ModuleArbre(a);
    case inverse:
        return fn(inverse, ModuleArbre(a));
    case Carre:
        // |a²| = |a|² = Re a² + Im a², so no root is taken.
        return sommeCarres(a);
    case racine:
        // |√a| = √|a| = √√(Re a² + Im a²).
        return fn(racine, fn(racine, sommeCarres(a)));
    case exponentielle:
        // |e^a| = e^(Re a), because the imaginary part only turns the value.
        return fn(exponentielle, PartieReelleArbre(a));
    default:
        fonctionInterdite();
    }
}

// --- argument

Pelement argumentOperateur(Pelement z)
{
    Pelement L = z->OperG;
    Pelement R = z->OperD;
    const char16_t code = z->CodeOp.unicode();
    switch (code) {
    case u'+':
    case u'-': {
        auto il = tenir(PartieImaginaireArbre(L));
        auto ir = tenir(PartieImaginaireArbre(R));
        auto rl = tenir(PartieReelleArbre(L));
        auto rr = tenir(PartieReelleArbre(R));
        Pelement im = op(code, il.release(), ir.release());
        // & is the angle of the point (right operand, left operand), that is, of (Re, Im) of the
        // sum or difference.
        return op(u'&', im, op(code, rl.release(), rr.release()));
    }
    case u'*':
    case u'/':
        // The arguments are added for a product and subtracted for a quotient, through @ and #,
        // which reduce their result to one turn.
        return parTermes(ArgumentArbre, code == u'*' ? u'@' : u'#', L, R);
    case u'^': {
        const double n = exposant(R);
        auto angle = tenir(ArgumentArbre(L));
        // arg(L^n) = n·arg L. Unlike @ and #, this product is not reduced to one turn.
        return op(u'*', nombre(n), angle.release());
    }
    default:
        operateurInterdit();
    }
}

Pelement argumentFonction(Pelement z)
{
    Pelement a = z->Operand;
    switch (z->CodeF) {
    case oppose: {
        auto im = tenir(PartieImaginaireArbre(a));
        auto re = tenir(PartieReelleArbre(a));
        // −a is the point (−Re a, −Im a), and its angle comes from & directly.
        return op(u'&', fn(oppose, im.release()), fn(oppose, re.release()));
    }
    case inverse:
        // arg(1/a) = −arg a.
        return fn(oppose, ArgumentArbre(a));
    case Carre:
        return op(u'*', ElementDeux, ArgumentArbre(a));
    case racine: {
        auto im = tenir(PartieImaginaireArbre(a));
        auto re = tenir(PartieReelleArbre(a));
        // Half the angle of the point (Re a, Im a), built from & directly and not through
        // ArgumentArbre.
        return op(u'*', nombre(0.5), op(u'&', im.release(), re.release()));
    }
    case exponentielle:
        // arg(e^a) is Im a, turned from radians into the document's angle unit.
        return versAngle(PartieImaginaireArbre(a));
    default:
        fonctionInterdite();
    }
}

} // namespace

Pelement EnReel(Pelement t)
{
    if (t == nullptr)
        return nullptr;
    if (PileBasse()) [[unlikely]]
        return SurPileNeuve([t] { return EnReel(t); });
    // A subtree with nothing to rewrite is copied whole. A filter is copied whole too, because its
    // transfer function keeps its own j, which the filter evaluates.
    if (!aRecrire(t) || estFiltre(t))
        return CopieElement(t);
    switch (t->TypeElement) {
    case Operateur: {
        auto g = tenir(EnReel(t->OperG));
        auto d = tenir(EnReel(t->OperD));
        return CreeOperateur(t->CodeOp, g.release(), d.release());
    }
    case Fonction:
        switch (t->CodeF) {
        case absolue:
            // ABS, RE, IM and ARG are the only places where a complex operand is allowed. Each
            // becomes the matching real tree of its operand.
            return ModuleArbre(t->Operand);
        case reelle:
            return PartieReelleArbre(t->Operand);
        case imaginaire:
            return PartieImaginaireArbre(t->Operand);
        case argument:
            return ArgumentArbre(t->Operand);
        default:
            // Any other function only needs its operand made real. A j reached inside it is
            // refused further down.
            return CreeFonction(t->CodeF, EnReel(t->Operand));
        }
    case IfThenElse:
    case PieceWise:
        return parBranches(EnReel, t);
    case FonctionGlb: {
        auto g = tenir(EnReel(t->OperandGlb));
        auto debut = tenir(EnReel(t->OperandDebut));
        auto fin = tenir(EnReel(t->OperandFin));
        Pelement c = CreeFonctionGlbValeur(t->CodeFglb, g.release(), debut.release(), fin.release(),
                                           t->varx, t->vary, t->valeurGlb, t->valeurInitDer);
        // CreeFonctionGlbValeur does not take the POS search mode, so it is copied here after the
        // node is built.
        c->modePos = t->modePos;
        return c;
    }
    case GrandeurIndicee:
        return CreeGrandeurIndicee(t->Pvar, EnReel(t->IndexLigne), t->Numero);
    case grandeurEuler:
        return CreeGrandeurEuler(t->Pvar, EnReel(t->IndexLigne));
    default: // j outside ABS, RE, IM and ARG
        // A j that is not under ABS, RE, IM or ARG reaches this point. For example, 2*j rewrites
        // its right operand and throws erResultatReel.
        throw ECompile(erResultatReel);
    }
}

Pelement PartieReelleArbre(Pelement z)
{
    if (z == nullptr)
        return nullptr;
    if (PileBasse()) [[unlikely]]
        return SurPileNeuve([z] { return PartieReelleArbre(z); });
    // A real value, even one with j inside an ABS, is its own real part, and EnReel rewrites
    // whatever it holds.
    if (estReel(z))
        return EnReel(z);
    if (z->TypeElement == RacineMoinsUn)
        return ElementZero;
    if (estBranche(z))
        return parBranches(PartieReelleArbre, z);
    if (z->TypeElement == Operateur)
        return reelleOperateur(z);
    // What is left here is a function of a complex argument.
    return reelleFonction(z);
}

Pelement PartieImaginaireArbre(Pelement z)
{
    if (z == nullptr)
        return nullptr;
    if (PileBasse()) [[unlikely]]
        return SurPileNeuve([z] { return PartieImaginaireArbre(z); });
    // The shared zero node, not a new zero, so that callers can recognise it by address.
    if (estReel(z))
        return ElementZero;
    if (z->TypeElement == RacineMoinsUn)
        return ElementUn;
    if (estBranche(z))
        return parBranches(PartieImaginaireArbre, z);
    if (z->TypeElement == Operateur)
        return imaginaireOperateur(z);
    return imaginaireFonction(z);
}

Pelement ModuleArbre(Pelement z)
{
    if (z == nullptr)
        return nullptr;
    if (PileBasse()) [[unlikely]]
        return SurPileNeuve([z] { return ModuleArbre(z); });
    // A real literal gives its absolute value as a new number. Any other real tree gets an ABS
    // around its real rewrite.
    if (estReel(z)) {
        if (z->TypeElement == Nombre)
            return nombre(std::abs(z->Valeur));
        return CreeFonction(absolue, EnReel(z));
    }
    if (z->TypeElement == RacineMoinsUn)
        return ElementUn;
    if (estBranche(z))
        return parBranches(ModuleArbre, z);
    if (z->TypeElement == Operateur)
        return moduleOperateur(z);
    return moduleFonction(z);
}

Pelement ArgumentArbre(Pelement z)
{
    if (z == nullptr)
        return nullptr;
    if (PileBasse()) [[unlikely]]
        return SurPileNeuve([z] { return ArgumentArbre(z); });
    if (estReel(z)) {
        if (z->TypeElement == Nombre) // a half turn for a negative number
            return z->Valeur < 0 ? CreeFonction(angle, ElementPi) : ElementZero;
        return CreeFonction(argument, EnReel(z));
    }
    if (z->TypeElement == RacineMoinsUn) // a quarter turn
        return CreeFonction(angle, nombre(std::numbers::pi / 2));
    if (estBranche(z))
        return parBranches(ArgumentArbre, z);
    if (z->TypeElement == Operateur)
        return argumentOperateur(z);
    return argumentFonction(z);
}
