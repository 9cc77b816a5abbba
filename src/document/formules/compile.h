#pragma once
// Expression trees of the formula engine: every formula of the document is compiled
// into a tree of Telement nodes and interpreted on doubles.
#include "document/genres.h"
#include "numerics/fmath.h"

#include <QChar>
#include <QString>

class Tgrandeur;
class Tmodele;

enum CodeElement : std::uint8_t {
    Operateur,
    Fonction,
    Nombre,
    Grandeur,
    IfThenElse,
    PieceWise,
    RacineMoinsUn,
    FonctionGlb,
    GrandeurIndicee,
    grandeurEuler,
    Incert,
    IncertIndicee,
    Texte
};

// Column-wide ("global") functions, in the order of their codes 0..43.
enum class CodeFonctionGlb : std::uint8_t {
    Minimum,          // MIN
    Position,         // POS
    MoyennePonderee,  // MOYP
    Moyenne,          // MOY
    MoyenneFreq,      // MOYF
    Somme,            // SOMME
    SommeFreq,        // SOMMEF
    Efficace,         // EFF
    Initial,          // INIT
    Frequence,        // FREQ
    FreqInst,         // FREQINST
    Phase,            // PHASE
    Bruit,            // BRUIT
    EcartType,        // STDEV
    Pente,            // PENTE
    Origine,          // ORIGINE
    Cnp,              // CNP
    Creneau,          // CRENEAU
    Triangle,         // TRIANGLE
    Filtre,           // FILTRE of a quantity
    DefinitionFiltre, // FILTRE definition
    Enveloppe,        // ENV
    Harmonique,       // HARM
    Correlation,      // CORR
    Solve,            // SOLVE
    EquaDiff1,        // built for first-order differential equations
    EquaDiff2,        // built for second-order differential equations
    Derivee,          // DIFF
    DeriveeSeconde,   // DIFF2
    Aire,             // AIRE
    Lisse,            // LISSE
    RetardCorr,       // TCORR
    PhaseContinue,    // PHASEC
    Integrale,        // INTG
    IntegraleBis,     // INTG, not reachable by name
    IntegraleDefinie, // INTGD
    Poisson,          // POISSON
    Gauss,            // GAUSS
    Binomiale,        // BINOM
    Bessel,           // BESSEL
    Modulo,           // MODUL
    dGaussMean,       // derivative of GAUSS with respect to its mean
    dGaussSigma,      // derivative of GAUSS with respect to its deviation
    Maximum           // MAX
};

struct Telement;
using Pelement = Telement *;

// One node. The fields a kind does not use stay nil or 0.
struct Telement {
    Tgrandeur *varx = nullptr; // column-wide: first quantity; recurrence root: initial value
    Tgrandeur *vary = nullptr; // column-wide: second quantity
    Tgrandeur *Pvar = nullptr; // quantity, indexed, recurrence and uncertainty nodes
    CodeElement TypeElement = Nombre;

    // Operateur: + - * / ^ < > = ≤ ≥, A (AND), O (OR), X (XOR), # @ & (built internally)
    QChar CodeOp;
    Pelement OperG = nullptr;
    Pelement OperD = nullptr;

    // Fonction
    CodeFonction CodeF{};
    FonctionMath AdresseF = nullptr;
    Pelement Operand = nullptr;

    // Nombre (and RacineMoinsUn, 0)
    double Valeur = 0;

    // IfThenElse
    Pelement test = nullptr;
    Pelement positif = nullptr;
    Pelement negatif = nullptr;

    // PieceWise: one link; the last link has nil test and value and the final else
    Pelement PWtest = nullptr;
    Pelement PWthen = nullptr;
    Pelement PWtestElse = nullptr;

    // FonctionGlb
    CodeFonctionGlb CodeFglb{};
    Pelement OperandGlb = nullptr;
    Pelement OperandDer = nullptr;
    Pelement OperandDebut = nullptr;
    Pelement OperandFin = nullptr;
    TgenreGrandeur typeGlb = Variable;
    double valeurGlb = 0;     // cache; for ENV the mode given at compile time
    double valeurInitDer = 0;
    int modePos = 0;          // POS: search mode given at compile time, apart from the cache

    // GrandeurIndicee, grandeurEuler (IndexLigne), IncertIndicee (IndexLigneE)
    Pelement IndexLigne = nullptr;
    Pelement IndexLigneE = nullptr;
    double Numero = 0;
};

// Shared constant nodes, created once by InitElements and never freed by a tree.
extern Pelement ElementZero;
extern Pelement ElementUn;
extern Pelement ElementDeux;
extern Pelement ElementPi;
extern Pelement ElementJ;

Pelement CreeNombre(double x);
Pelement CreeGrandeur(Tgrandeur *g);
Pelement CreeIncert(Tgrandeur *g);
Pelement CreeIncertIndicee(Pelement n);
Pelement CreeGrandeurIndicee(Tgrandeur *g, Pelement index, double numero);
Pelement CreeGrandeurEuler(Tgrandeur *g, Pelement index);
Pelement CreeFonction(CodeFonction code, Pelement arg);
Pelement CreeFonctionSimplifiee(CodeFonction code, Pelement arg);
Pelement CreeOperateur(QChar op, Pelement g, Pelement d);
Pelement CreeOperateurSimplifie(QChar op, Pelement g, Pelement d);
Pelement CreeIfThenElse(Pelement test, Pelement pos, Pelement neg);
Pelement CreePieceWise(Pelement test, Pelement alors, Pelement suite);
Pelement CreeFonctionGlb(CodeFonctionGlb code, Pelement operandGlb, Pelement debut, Pelement fin,
                         Tgrandeur *x, Tgrandeur *y);
Pelement CreeFonctionGlbValeur(CodeFonctionGlb code, Pelement operandGlb, Pelement debut,
                               Pelement fin, Tgrandeur *x, Tgrandeur *y, double valeur,
                               double valeurInit);

Pelement CopieElement(Pelement t);
void LibereArbre(Pelement t);
void LibereElement(Pelement &t);

bool ContientJ(Pelement t);
bool DependDeJ(Pelement t);
void CollecteDependances(Pelement t, TsetGrandeur &s);

// The tree written as a pgfplots expression; empty when it cannot be written.
QString ElementLatex(Pelement t, const Tmodele *modele, const QString &exposantX);

// Start-up: the shared nodes and the special quantities 122..127. Idempotent.
void InitElements();
