/*
 * Turns an expression tree into fully parenthesised text so that tests can compare a built tree
 * with an expected string. TexteArbre recurses over the element kinds, printing a variable by its
 * name, an operator in infix form between its operands and a function by its position in the name
 * list of NomFonctionTest. Element kinds it does not handle print as "texte".
 */
#pragma once
// A tree written fully parenthesised, to compare trees built by the engine with the
// expected ones: ((3*x)+b), SIN(x), IF(test,then,else), PW(test,then,next), u(x).
#include "document/compile.h"
#include "document/grandeurs.h"

#include <QString>
#include <QStringList>

#include "document_fixture.h" // readable texts in failures

inline QString NomFonctionTest(CodeFonction code)
{
    // The names must keep the order of CodeFonction, since the code's integer value is the index;
    // a code outside the list gets an empty name from value().
    static const QStringList noms = QString(
        "ABS SIGN ECH OPP INV ATAN INT CEIL FLOOR FRAC ROUND SQR SQRT EXP LN LOG SIN COS TAN SINC "
        "SC1 J1C J1C1 ERF RAND ASIN ACOS GAMMA FACT CH SH TH NOT ATH RE IM ARG ANGLE TODATE "
        "EXTMOIS EXTJOUR EXTANNEE EXTHEURE DEGDEC ANGLERAD INCONNUE").split(u' ');
    return noms.value(static_cast<int>(code));
}

inline QString TexteArbre(Pelement t)
{
    if (t == nullptr)
        return QStringLiteral("nil");
    auto nom = [&] { return t->Pvar != nullptr ? t->Pvar->nom : QStringLiteral("?"); };
    // Without an index tree the row number held in the node is printed, so a fixed row 3 prints as
    // x[3].
    auto indice = [&](Pelement i) { return i != nullptr ? TexteArbre(i) : QString::number(t->Numero); };
    switch (t->TypeElement) {
    // The shared pi node is told apart by identity; other numbers use 17 significant digits so
    // that a double prints without loss.
    case Nombre: return t == ElementPi ? QStringLiteral("pi") : QString::number(t->Valeur, 'g', 17);
    case Grandeur: return nom();
    case grandeurEuler: return nom() + u'{' + TexteArbre(t->IndexLigne) + u'}';
    case GrandeurIndicee: return nom() + u'[' + indice(t->IndexLigne) + u']';
    case Incert: return QStringLiteral("u(") + nom() + u')';
    case IncertIndicee: return QStringLiteral("u(") + nom() + u'[' + indice(t->IndexLigneE) + QStringLiteral("])");
    case RacineMoinsUn: return QStringLiteral("j");
    case Operateur: return u'(' + TexteArbre(t->OperG) + t->CodeOp + TexteArbre(t->OperD) + u')';
    case Fonction: return NomFonctionTest(t->CodeF) + u'(' + TexteArbre(t->Operand) + u')';
    case IfThenElse:
        return QStringLiteral("IF(") + TexteArbre(t->test) + u',' + TexteArbre(t->positif) + u','
               + TexteArbre(t->negatif) + u')';
    case PieceWise:
        return QStringLiteral("PW(") + TexteArbre(t->PWtest) + u',' + TexteArbre(t->PWthen) + u','
               + TexteArbre(t->PWtestElse) + u')';
    case FonctionGlb: {
        QString s = QStringLiteral("G") + QString::number(static_cast<int>(t->CodeFglb)) + u'(';
        if (t->varx != nullptr)
            s += t->varx->nom + u';';
        if (t->vary != nullptr)
            s += t->vary->nom + u';';
        return s + TexteArbre(t->OperandGlb) + u',' + TexteArbre(t->OperandDebut) + u','
               + TexteArbre(t->OperandFin) + u')';
    }
    default: return QStringLiteral("texte");
    }
}
