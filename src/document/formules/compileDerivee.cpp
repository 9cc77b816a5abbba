#include "document/formules/compileDerivee.h"

#include "document/formules/fonction.h"
#include "document/formules/grandeurs.h"
#include "numerics/pile.h"

#include <cmath>
#include <numbers>

using enum CodeFonction;
using Glb = CodeFonctionGlb;

namespace {

// The operands are shared, not copied: a copy at every level made the derivative of a
// chain of n operators n² nodes.
Pelement copie(Pelement t)
{
    return PartageElement(t);
}

Pelement F(CodeFonction code, Pelement a)
{
    return CreeFonctionSimplifiee(code, a);
}

Pelement Op(char16_t op, Pelement g, Pelement d)
{
    return CreeOperateurSimplifie(QChar(op), g, d);
}

// 1 − u²
Pelement unMoinsCarre(Pelement u)
{
    return Op(u'-', ElementUn, F(Carre, copie(u)));
}

// The number of angle units in one radian, read at run time (180/π in degrees, else 1).
Pelement angleParRadian()
{
    return CreeFonction(UtilisateurToRadian, ElementUn);
}

bool estGrandeurDe(Pelement t, const Tgrandeur *x)
{
    return t != nullptr && t->TypeElement == Grandeur && t->Pvar == x;
}

// The derivative of the function of node f at its argument u; nil where it is 0.
Pelement deriveeEnU(Pelement f)
{
    Pelement u = f->Operand;
    switch (f->CodeF) {
    case absolue: return F(signe, copie(u));
    case inverse: return F(oppose, F(inverse, F(Carre, copie(u))));
    case ArcTangente: return F(inverse, Op(u'+', ElementUn, F(Carre, copie(u))));
    case entier:
    case fractionnaire:
    case SexaToDeci: return ElementUn;
    case sinus: return F(cosinus, copie(u));
    case cosinus: return F(oppose, F(sinus, copie(u)));
    case tangente: return Op(u'+', ElementUn, F(Carre, F(tangente, copie(u))));
    case sinusCardinal: return F(derSinCardinal, copie(u));
    case BesselCardinal: return F(derBesselCardinal, copie(u));
    case Carre: return CreeOperateur(u'*', ElementDeux, copie(u));
    case racine: return F(inverse, Op(u'*', ElementDeux, F(racine, copie(u))));
    case exponentielle: return copie(f);
    case lognep: return F(inverse, copie(u));
    case logdec: return Op(u'/', CreeNombre(1 / std::log(10.0)), copie(u));
    case ArcSinus: return F(inverse, F(racine, unMoinsCarre(u)));
    case arcCosinus: return F(oppose, F(inverse, F(racine, unMoinsCarre(u))));
    case CosHyper: return F(sinHyper, copie(u));
    case sinHyper: return F(CosHyper, copie(u));
    case tanHyper: return F(inverse, F(Carre, F(CosHyper, copie(u))));
    case ArgTanHyper: return F(inverse, unMoinsCarre(u));
    case errorFunction: // 2/√π·exp(−u²)
        return Op(u'*', CreeNombre(2 / std::sqrt(std::numbers::pi)),
                  F(exponentielle, F(oppose, F(Carre, copie(u)))));
    // GAMMA and FACT would need the digamma function, which the library does not have;
    // the steps (SIGN, INT...) and the other codes are flat or have no derivative.
    default: return nullptr;
    }
}

// Functions whose argument is an angle in the document's unit, and those whose result is.
bool argumentAngle(CodeFonction code)
{
    return code == sinus || code == cosinus || code == tangente || code == sinusCardinal
           || code == BesselCardinal;
}

bool resultatAngle(CodeFonction code)
{
    return code == ArcTangente || code == ArcSinus || code == arcCosinus;
}

Pelement deriveeGlb(Pelement t, Tgrandeur *x)
{
    switch (t->CodeFglb) {
    case Glb::Solve:
    case Glb::EquaDiff1:
    case Glb::EquaDiff2: return DeriveeElement(t->OperandGlb, x);
    case Glb::Integrale: return copie(t->OperandGlb);
    case Glb::Poisson: // dP/dλ = P·(n/λ − 1)
        if (!estGrandeurDe(t->OperandGlb, x))
            return ElementZero;
        return CreeOperateur(u'*', copie(t),
                             CreeOperateur(u'-',
                                           CreeOperateur(u'/', CreeGrandeur(t->varx), CreeGrandeur(x)),
                                           ElementUn));
    case Glb::Gauss:
        if (estGrandeurDe(t->OperandGlb, x))
            return Op(u'*', DeriveeElement(t->OperandGlb, x),
                      CreeFonctionGlb(Glb::dGaussMean, copie(t->OperandGlb), copie(t->OperandDebut),
                                      nullptr, t->varx, nullptr));
        if (estGrandeurDe(t->OperandDebut, x))
            return Op(u'*', DeriveeElement(t->OperandDebut, x),
                      CreeFonctionGlb(Glb::dGaussSigma, copie(t->OperandGlb), copie(t->OperandDebut),
                                      nullptr, t->varx, nullptr));
        return ElementZero;
    default: return ElementZero;
    }
}

} // namespace

Pelement DeriveeComposee(Pelement t, Pelement du)
{
    if (du == ElementZero)
        return ElementZero;
    if (t->CodeF == oppose)
        return F(oppose, du);
    Pelement g = deriveeEnU(t);
    if (g == nullptr) {
        LibereArbre(du);
        return ElementZero;
    }
    if (AngleEnDegre && argumentAngle(t->CodeF))
        g = Op(u'/', g, angleParRadian());
    else if (AngleEnDegre && resultatAngle(t->CodeF))
        g = Op(u'*', g, angleParRadian());
    return Op(u'*', du, g);
}

Pelement DeriveeOperation(Pelement t, Pelement du, Pelement dv)
{
    if (du == ElementZero && dv == ElementZero)
        return ElementZero;
    Pelement u = t->OperG;
    Pelement v = t->OperD;
    // v·u' − u·v', the numerator of a quotient and of an angle
    auto croise = [&] { return Op(u'-', Op(u'*', copie(v), du), Op(u'*', copie(u), dv)); };
    switch (t->CodeOp.unicode()) {
    case u'+':
    case u'-': return Op(t->CodeOp.unicode(), du, dv);
    // A sum or difference of angles reduced to one turn has the derivative of the plain
    // sum: reducing the derivative itself would fold a steep slope back into one turn.
    case u'@': return Op(u'+', du, dv);
    case u'#': return Op(u'-', du, dv);
    case u'*': return Op(u'+', Op(u'*', copie(v), du), Op(u'*', copie(u), dv));
    case u'/': return Op(u'/', croise(), F(Carre, copie(v)));
    case u'^': {
        Pelement parV = ElementZero;
        if (dv != ElementZero)
            parV = Op(u'*', dv,
                      Op(u'*', CreeFonction(lognep, copie(u)), Op(u'^', copie(u), copie(v))));
        Pelement parU = ElementZero;
        if (du != ElementZero)
            parU = Op(u'*', Op(u'*', du, copie(v)),
                      Op(u'^', copie(u), Op(u'-', copie(v), ElementUn)));
        return Op(u'+', parV, parU);
    }
    case u'&': { // angle of the point (v, u)
        Pelement numerateur = croise();
        if (AngleEnDegre)
            numerateur = Op(u'*', CreeNombre(180 / std::numbers::pi), numerateur);
        return Op(u'*', numerateur,
                  CreeFonction(inverse, CreeOperateur(u'+', F(Carre, copie(u)), F(Carre, copie(v)))));
    }
    default:
        // Comparisons and AND, OR, XOR are flat where they are defined.
        LibereArbre(du);
        LibereArbre(dv);
        return ElementZero;
    }
}

Pelement DeriveeElement(Pelement t, Tgrandeur *x)
{
    if (t == nullptr)
        return ElementZero;
    if (PileBasse()) [[unlikely]]
        return SurPileNeuve([t, x] { return DeriveeElement(t, x); });
    switch (t->TypeElement) {
    case Grandeur: return t->Pvar == x ? ElementUn : ElementZero;
    case GrandeurIndicee: return t->Pvar == x && t->IndexLigne != nullptr ? ElementUn : ElementZero;
    case IfThenElse:
        return CreeIfThenElse(copie(t->test), DeriveeElement(t->positif, x),
                              DeriveeElement(t->negatif, x));
    case PieceWise:
        return CreePieceWise(copie(t->PWtest),
                             t->PWthen != nullptr ? DeriveeElement(t->PWthen, x) : nullptr,
                             DeriveeElement(t->PWtestElse, x));
    case Operateur:
        return DeriveeOperation(t, DeriveeElement(t->OperG, x), DeriveeElement(t->OperD, x));
    case Fonction: return DeriveeComposee(t, DeriveeElement(t->Operand, x));
    case FonctionGlb: return deriveeGlb(t, x);
    default: return ElementZero; // numbers, j, recurrence, uncertainty and text nodes
    }
}

void DeriveeFonction(const Tfonction &f, Tgrandeur *x, Pelement &d, TsetGrandeur &s)
{
    LibereElement(d);
    if (f.calcul != nullptr)
        d = DeriveeElement(f.calcul, x);
    s.reset();
    CollecteDependances(d, s);
}

void DeriveeParamEquaDiff1(Pelement dfdy, Pelement &e, int i)
{
    Pelement somme = Op(u'+', Op(u'*', copie(dfdy), CreeGrandeur(ParametresDiff1[i])), e);
    e = CreeFonctionGlb(Glb::EquaDiff1, somme, nullptr, nullptr, nullptr, nullptr);
}

void DeriveeParamEquaDiff2(Pelement dfdy, Pelement dfdyp, Pelement &e, int i)
{
    Pelement somme = Op(u'+',
                        Op(u'+', Op(u'*', copie(dfdy), CreeGrandeur(ParametresDiff1[i])),
                           Op(u'*', copie(dfdyp), CreeGrandeur(ParametresDiff2[i]))),
                        e);
    e = CreeFonctionGlb(Glb::EquaDiff2, somme, nullptr, nullptr, nullptr, nullptr);
}

void DeriveeParamEquation(Pelement dFdy, Pelement &e)
{
    e = F(oppose, Op(u'/', e, copie(dFdy)));
}
