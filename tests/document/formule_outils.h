#pragma once
// Helpers of the formula tests: compile a text and write a tree as a compact prefix text.
#include "document/formules/evalue.h"
#include "document/formules/fonction.h"
#include "document/formules/grandeurs.h"
#include "document/formules/nomsFonctions.h"
#include "document_fixture.h"
#include "numerics/exceptions.h"

#include <charconv>

// In a namespace of their own: other test files define helpers of the same names.
namespace formule {

struct Compilation {
    bool ok = false;
    QString message;
    int pos = -1;
    int lon = -1;
    QString arbre;
};

inline QString TexteNombre(double v)
{
    char tampon[32];
    auto [fin, ec] = std::to_chars(tampon, tampon + sizeof tampon, v);
    return QString::fromLatin1(tampon, fin - tampon);
}

// +(2,*(3,SQR(4))), IF(t,a,b), PW(t,v,PW(else)), MOY(x), POS(x=t,y,m=4), x[3], y{i-1}, u(x)
inline QString TexteArbre(Pelement t)
{
    if (t == nullptr)
        return QStringLiteral("nil");
    auto nom = [](const Tgrandeur *g) {
        return g == grandeurs[cMuette] ? QStringLiteral("muette") : g->nom;
    };
    switch (t->TypeElement) {
    case Nombre:
        return t == ElementPi ? QStringLiteral("pi") : TexteNombre(t->Valeur);
    case RacineMoinsUn:
        return QStringLiteral("j");
    case Grandeur:
        return nom(t->Pvar);
    case Incert:
        return QStringLiteral("u(") + nom(t->Pvar) + u')';
    case Operateur:
        return t->CodeOp + QStringLiteral("(") + TexteArbre(t->OperG) + u',' + TexteArbre(t->OperD) + u')';
    case Fonction: {
        const int code = static_cast<int>(t->CodeF);
        QString n = nomFonction[code].toString();
        if (t->CodeF == CodeFonction::angle)
            n = QStringLiteral("ANGLE");
        return n + u'(' + TexteArbre(t->Operand) + u')';
    }
    case IfThenElse:
        return QStringLiteral("IF(") + TexteArbre(t->test) + u',' + TexteArbre(t->positif) + u','
               + TexteArbre(t->negatif) + u')';
    case PieceWise:
        if (t->PWtest == nullptr)
            return QStringLiteral("PW(") + TexteArbre(t->PWtestElse) + u')';
        return QStringLiteral("PW(") + TexteArbre(t->PWtest) + u',' + TexteArbre(t->PWthen) + u','
               + TexteArbre(t->PWtestElse) + u')';
    case FonctionGlb: {
        QStringList parties;
        if (t->varx != nullptr)
            parties << QStringLiteral("x=") + nom(t->varx);
        if (t->vary != nullptr)
            parties << QStringLiteral("y=") + nom(t->vary);
        if (t->OperandGlb != nullptr)
            parties << TexteArbre(t->OperandGlb);
        if (t->OperandDebut != nullptr)
            parties << QStringLiteral("D=") + TexteArbre(t->OperandDebut);
        if (t->OperandFin != nullptr)
            parties << QStringLiteral("F=") + TexteArbre(t->OperandFin);
        if (t->CodeFglb == CodeFonctionGlb::Position || t->CodeFglb == CodeFonctionGlb::Enveloppe)
            parties << QStringLiteral("m=") + TexteNombre(t->valeurGlb);
        QString n = nomFonctionGlb[static_cast<int>(t->CodeFglb)].toString();
        if (t->CodeFglb == CodeFonctionGlb::EquaDiff1 || t->CodeFglb == CodeFonctionGlb::EquaDiff2)
            n = t->CodeFglb == CodeFonctionGlb::EquaDiff1 ? QStringLiteral("EQUADIFF1")
                                                          : QStringLiteral("EQUADIFF2");
        return n + u'(' + parties.join(u',') + u')';
    }
    case GrandeurIndicee:
        return nom(t->Pvar) + u'['
               + (t->IndexLigne != nullptr ? TexteArbre(t->IndexLigne) : TexteNombre(t->Numero)) + u']';
    case grandeurEuler:
        return nom(t->Pvar) + u'{' + TexteArbre(t->IndexLigne) + u'}';
    default:
        return QStringLiteral("?");
    }
}

// Compiles texte as the definition of `defini` (nil for a formula of no quantity); the
// formula may name every user quantity unless permis says otherwise.
inline Compilation Compile(const QString &texte, Tfonction &f, bool ajuste = false, int ordre = 0)
{
    f.expression = texte;
    Compilation r;
    r.ok = f.compileF(r.pos, r.lon, ajuste, ordre);
    if (r.ok)
        r.arbre = TexteArbre(f.calcul);
    else
        r.message = MessageErreurCompile;
    return r;
}

// A tree freed at the end of the scope.
struct Arbre
{
    explicit Arbre(Pelement a) : t(a) {}
    ~Arbre() { LibereArbre(t); }
    Arbre(const Arbre &) = delete;
    Arbre &operator=(const Arbre &) = delete;
    Pelement t;
};

// The message of the math error the evaluation of t raises; empty when none.
inline QString MessageErreur(Pelement t)
{
    try {
        Evalue(t);
    } catch (const EMathError &e) {
        return e.Message;
    }
    return {};
}

// The derivative lookup of the document, without the document: y' found by name, or
// created as a derivative quantity when asked.
inline CodeGrandeur DeriveeFictive(Tgrandeur &y, Tgrandeur &, bool, bool creer)
{
    const QString nom = y.nom + u'\'';
    const CodeGrandeur code = IndexNomGrandeur(nom);
    if (code != grandeurInconnue || !creer)
        return code;
    return NouvelleGrandeur(nom, Variable, g_derivee);
}

inline TsetGrandeur ToutesGrandeurs()
{
    TsetGrandeur s;
    for (CodeGrandeur i = 0; i < NbreGrandeurs; ++i)
        s.set(i);
    return s;
}

} // namespace formule
