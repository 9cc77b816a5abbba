// Formulas as LaTeX mathematics. Each function and column-wide function has its pattern, in
// which %A stands for the argument, %E for the argument in parentheses, %k for the keyword in
// small letters, %n for the column-wide function's name in small letters, %x and %y for the
// names of its quantities, and %G, %D, %F for its operand, start and end.
#include "files/latexFormule.h"

#include "document/formules/grandeurs.h"
#include "document/formules/nomsFonctions.h"
#include "numerics/affichenombre.h"
#include "numerics/mesutil.h"
#include "numerics/pile.h"

#include <array>
#include <cmath>

using enum CodeFonction;
using G = CodeFonctionGlb;

namespace {

struct Tmotif
{
    CodeFonction code;
    QStringView motif;
};

// Functions with a written form of their own; the others are their keyword in small letters
// followed by the argument in parentheses.
constexpr Tmotif MotifsFonctions[] = {
    {absolue, u"| %A |"},
    {echelon, u"\\Upsilon (%A)"},
    {oppose, u"-%E"}, // %E: parentheses around a sum only
    {inverse, u"\\frac{1}{%A}"},
    {ArcTangente, u"\\arctan %E"},
    {entier, u"\\lfloor {%A} \\rfloor"},
    {entierInf, u"\\lfloor {%A} \\rfloor"},
    {entierSup, u"\\lceil {%A} \\rceil"},
    {Carre, u"%E^2"},
    {racine, u"\\sqrt{%A}"},
    {exponentielle, u"\\exp %E"},
    {lognep, u"\\ln %E"},
    {logdec, u"\\log %E"},
    {sinus, u"\\sin %E"},
    {cosinus, u"\\cos %E"},
    {tangente, u"\\tan %E"},
    // \rm would turn the rest of the formula upright: the name stands alone.
    {sinusCardinal, u"\\operatorname{sinc} %E"},
    {errorFunction, u"\\operatorname{erf}(%A)"},
    {ArcSinus, u"\\arcsin (%A)"},
    {arcCosinus, u"\\arccos (%A)"},
    {CodeGamma, u"\\Gamma (%A)"},
    {CodeFact, u"%E!"}, // %E: parentheses around an operation only
    {CosHyper, u"\\cosh (%A)"},
    {sinHyper, u"\\sinh (%A)"},
    {tanHyper, u"\\tanh (%A)"},
    // amsmath has no \atanh.
    {ArgTanHyper, u"\\operatorname{atanh} (%A)"},
    {NotFunction, u"?"},
    {FonctInconnue, u"?"},
    {reelle, u"\\Re %E"},
    {imaginaire, u"\\Im %E"},
    {argument, u"\\arg %E"},
};

// By code of the column-wide functions; empty: no written form.
constexpr std::array<QStringView, NbreFonctionsGlb> MotifsGlb = [] {
    std::array<QStringView, NbreFonctionsGlb> m{};
    auto fixe = [&m](G code, QStringView motif) { m[static_cast<std::size_t>(code)] = motif; };
    for (G code : {G::Position, G::Efficace, G::Initial, G::Frequence, G::Phase, G::Aire})
        fixe(code, u"%n(%x)");
    for (G code : {G::Minimum, G::Moyenne, G::Somme, G::EcartType, G::Maximum})
        fixe(code, u"%n(%G)");
    fixe(G::Pente, u"%n(%x,%y)");
    fixe(G::Origine, u"%n(%x,%y)");
    fixe(G::Cnp, u"C_{%G}{%D}");
    fixe(G::Creneau, u"Creneau(%G,%D)");
    fixe(G::Triangle, u"Triangle(%G,%D)");
    fixe(G::Solve, u"%G");
    fixe(G::Derivee, u"\\frac{ \\mathrm{d} %y}{ \\mathrm{d} %x}");
    // The integration variable is the function's own quantity.
    fixe(G::Integrale, u"\\int_{%D}^{%F}%G\\, \\mathrm{d} %x");
    fixe(G::IntegraleBis, u"\\int_{%D}^{%F}%G\\, \\mathrm{d} %x");
    fixe(G::Poisson, u"Poisson(%x,%G)");
    fixe(G::Gauss, u"Gauss(%G,%D)");
    fixe(G::Bessel, u"BesselJ(%D,%G)");
    fixe(G::Modulo, u"PhaseModulo(%x,%G,%D)");
    return m;
}();

// The pattern with each %letter replaced by what remplace gives for it, in one pass.
template <class F>
QString developpe(QStringView motif, F remplace)
{
    QString r;
    for (qsizetype i = 0; i < motif.size(); ++i) {
        if (motif[i] == u'%' && i + 1 < motif.size()) {
            r += remplace(motif[++i].unicode());
            continue;
        }
        r += motif[i];
    }
    return r;
}

bool estOperateur(Pelement t, QStringView codes)
{
    return t != nullptr && t->TypeElement == Operateur && codes.contains(t->CodeOp);
}

// + and - and the angle sum and difference, written + and -.
bool estAdditif(Pelement t) { return estOperateur(t, u"+-#@"); }

bool estFonction(Pelement t, CodeFonction code)
{
    return t != nullptr && t->TypeElement == Fonction && t->CodeF == code;
}

bool estNegatif(Pelement t)
{
    return t != nullptr && t->TypeElement == Nombre && t != ElementPi && std::signbit(t->Valeur);
}

QString parentheses(const QString &s) { return u'(' + s + u')'; }

// A number written with an exponent, which a power would take for its own.
bool nombreAExposant(Pelement t, const QString &texte)
{
    return t->TypeElement == Nombre && (std::signbit(t->Valeur) || texte.contains(u'E'));
}

// The base of a power, in parentheses unless it is a single term: (a\cdot b)^{2}, (-2)^{x}.
QString basePuissance(Pelement t, const QString &texte)
{
    const bool seul = t->TypeElement != Operateur && !estFonction(t, oppose) && !estFonction(t, Carre)
                      && !nombreAExposant(t, texte);
    return seul ? texte : parentheses(texte);
}

// A name or a plain number, which a square takes without parentheses: t^2, never (t)^2. A
// name with an exponent or a prime of its own keeps them: a double exponent does not compile.
bool termeSimple(Pelement t, const QString &texte)
{
    if (t == nullptr || texte.contains(u'^') || texte.contains(u'\''))
        return false;
    switch (t->TypeElement) {
    case Grandeur: case GrandeurIndicee: case grandeurEuler: return true;
    case Nombre: return !nombreAExposant(t, texte);
    default: return false;
    }
}

QString operateurLatex(Pelement t)
{
    const char16_t op = t->CodeOp.unicode();
    if (op == u'A' || op == u'O' || op == u'X' || op == u'≤' || op == u'≥')
        return {};
    QString L = FormuleLatex(t->OperG);
    QString R = FormuleLatex(t->OperD);
    if (op == u'^')
        return (t->OperG != nullptr ? basePuissance(t->OperG, L) : L) + QStringLiteral("^{") + R + u'}';
    if (op == u'/')
        return QStringLiteral("\\frac{") + L + QStringLiteral("}{") + R + u'}';
    // A sum stays whole under a product or a difference: a\cdot (b+c), a-(b+c); so does a
    // negative term after an operator: a\cdot (-b), a-(-2).
    if (estAdditif(t->OperG) && QStringView(u"#&*@").contains(QChar(op)))
        L = parentheses(L);
    if ((estAdditif(t->OperD) && QStringView(u"-#&*@").contains(QChar(op)))
        || ((estFonction(t->OperD, oppose) || estNegatif(t->OperD)) && QStringView(u"+-#&*@").contains(QChar(op))))
        R = parentheses(R);
    switch (op) {
    case u'+': case u'-': case u'<': case u'=': case u'>': return L + t->CodeOp + R;
    case u'#': return L + u'-' + R;
    case u'@': return L + u'+' + R;
    // The angle of the point (x, y), y on the left: the argument of x + jy.
    case u'&': return QStringLiteral("\\arg(") + R + QStringLiteral("+\\jmath ") + L + u')';
    case u'*':
        // A quotient by a parameter fitted through its inverse: written as typed.
        if (t->quotientInverse)
            return QStringLiteral("\\frac{") + L + QStringLiteral("}{") + R + u'}';
        return L + QStringLiteral("\\cdot ") + R;
    default: return {};
    }
}

QString fonctionLatex(Pelement t)
{
    const QString A = FormuleLatex(t->Operand);
    QStringView motif = u"%k(%A)";
    for (const Tmotif &m : MotifsFonctions)
        if (m.code == t->CodeF)
            motif = m.motif;
    auto entoure = [&]() -> QString {
        switch (t->CodeF) {
        case oppose: return estAdditif(t->Operand) ? parentheses(A) : A;
        case Carre:
            if (termeSimple(t->Operand, A))
                return A;
            break;
        case CodeFact:
            return t->Operand != nullptr && (t->Operand->TypeElement == Operateur || estFonction(t->Operand, oppose)
                                             || estNegatif(t->Operand))
                       ? parentheses(A)
                       : A;
        default: break;
        }
        return A.startsWith(QStringLiteral("\\frac")) ? QStringLiteral("\\left(") + A + QStringLiteral("\\right)")
                                                      : parentheses(A);
    };
    const int code = static_cast<int>(t->CodeF);
    return developpe(motif, [&](char16_t c) -> QString {
        switch (c) {
        case u'A': return A;
        case u'E': return entoure();
        case u'k':
            return code >= 0 && code < NbreFonctions ? nomFonction[std::size_t(code)].toString().toLower() : QString();
        default: return {};
        }
    });
}

QString ifLatex(Pelement t)
{
    return QStringLiteral(" \\textrm{if } ") + FormuleLatex(t->test) + QStringLiteral(" \\quad \\textrm{ then } ")
           + FormuleLatex(t->positif) + QStringLiteral(" \\quad \\textrm{ else } ") + FormuleLatex(t->negatif);
}

// One row per test, then the final else; a link without test holds that else.
QString pieceWiseLatex(Pelement t)
{
    QString r = QStringLiteral("\\begin{dcases} ");
    Pelement lien = t;
    while (lien != nullptr && lien->TypeElement == PieceWise && lien->PWtest != nullptr) {
        r += FormuleLatex(lien->PWtest) + QStringLiteral("& ") + FormuleLatex(lien->PWthen) + QStringLiteral("\\\\ ");
        lien = lien->PWtestElse;
    }
    const Pelement sinon = lien != nullptr && lien->TypeElement == PieceWise ? lien->PWtestElse : lien;
    r += QStringLiteral("\\text{else} & ") + FormuleLatex(sinon) + QStringLiteral("\\\\ ");
    return r + QStringLiteral("\\end{dcases}");
}

} // namespace

QString NomLatex(const Tgrandeur *g) { return g != nullptr ? NomLatexMath(g->nom) : QString(); }

QString FonctionGlbLatex(Pelement p)
{
    if (p == nullptr || p->TypeElement != FonctionGlb)
        return {};
    const auto code = static_cast<std::size_t>(p->CodeFglb);
    if (code >= MotifsGlb.size() || MotifsGlb[code].isEmpty())
        return {};
    return developpe(MotifsGlb[code], [&](char16_t c) -> QString {
        switch (c) {
        case u'n': return nomFonctionGlb[code].toString().toLower();
        case u'x': return NomLatex(p->varx);
        case u'y': return NomLatex(p->vary);
        case u'G': return FormuleLatex(p->OperandGlb);
        case u'D': return FormuleLatex(p->OperandDebut);
        case u'F': return FormuleLatex(p->OperandFin);
        default: return {};
        }
    });
}

QString FormuleLatex(Pelement p)
{
    if (p == nullptr)
        return {};
    if (PileBasse()) [[unlikely]]
        return SurPileNeuve([p] { return FormuleLatex(p); });
    switch (p->TypeElement) {
    case Nombre: return p == ElementPi ? QStringLiteral("\\pi") : ReelVersChaine(p->Valeur);
    case Grandeur: return NomLatex(p->Pvar);
    case GrandeurIndicee:
    case IncertIndicee: {
        // An index given by an expression is not shown: its stored number, 0, is.
        const double n = std::nearbyint(p->Numero);
        const QString numero = std::isfinite(n) ? QString::number(n, 'f', 0) : QStringLiteral("0");
        return NomLatex(p->Pvar) + u'[' + numero + u']';
    }
    case Operateur: return operateurLatex(p);
    case Fonction: return fonctionLatex(p);
    case IfThenElse: return ifLatex(p);
    case PieceWise: return pieceWiseLatex(p);
    case RacineMoinsUn: return QStringLiteral("\\jmath");
    case FonctionGlb: return FonctionGlbLatex(p);
    default: return {};
    }
}
