#pragma once
// Expression trees of the formula engine: every formula of the document is compiled
// into a tree of Telement nodes and interpreted on doubles.
#include "document/genres.h"
#include "numerics/fmath.h"

#include <QChar>
#include <QString>

#include <cstdint>

class Tgrandeur;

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
// A node may have several holders: a derivative or an uncertainty tree refers to the
// subtrees of its formula instead of copying them (PartageElement), so that its size grows
// with the formula's, not with its square. Nothing changes a node that another holder
// sees: a change starts with RendUnique.
struct Telement {
    Tgrandeur *varx = nullptr; // column-wide: first quantity; recurrence root: initial value
    Tgrandeur *vary = nullptr; // column-wide: second quantity
    Tgrandeur *Pvar = nullptr; // quantity, indexed, recurrence and uncertainty nodes
    CodeElement TypeElement = Nombre;
    // Holders of the node; the last one to let it go (LibereArbre) frees it.
    int detenteurs = 1;

    // Operateur: + - * / ^ < > = ≤ ≥, A (AND), O (OR), X (XOR), # @ & (built internally)
    QChar CodeOp;
    // A quotient x/p by a parameter fitted through its inverse, rewritten x*p: p holds 1/p.
    // Kept on the node, as the parameters' flags change when the models compile again.
    bool quotientInverse = false;
    Pelement OperG = nullptr;
    Pelement OperD = nullptr;

    // Fonction
    CodeFonction CodeF{};
    FonctionMath AdresseF = nullptr;
    Pelement Operand = nullptr;

    // Nombre (and RacineMoinsUn, 0)
    double Valeur = 0;

    // A node with several holders is computed once per evaluation: its value, and the
    // number of the evaluation that computed it (the evaluator's own). Beside the fields an
    // evaluation reads, in the same cache line.
    double memo = 0;
    std::uint64_t evaluationMemo = 0;
    // The same for an evaluation by blocks of rows: the node's values over the group of rows
    // (a column, or one value) and the number of the group that computed them.
    const double *valeursGroupe = nullptr;
    double valeurGroupe = 0;
    std::uint64_t groupeMemo = 0;
    // The evaluator's buffer that holds valeursGroupe (−1: none of its own), and the holders
    // that have still to read them in this group, after which the buffer serves again.
    int copieGroupe = -1;
    int lecturesGroupe = 0;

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

// A copy of tree t made of new nodes (the uncertainty and text nodes excepted, which
// belong to no tree).
Pelement CopieElement(Pelement t);
// Another holder of tree t, for the derivative and uncertainty trees: its operators and
// functions are shared (see Telement), its leaves copied.
Pelement PartageElement(Pelement t);
// A holder lets tree t go; nodes left without holder are freed.
void LibereArbre(Pelement t);
// Frees the uncertainty and text nodes that no tree owns; done before the shared nodes
// (zero, one…) that their row index trees may hold are freed.
void LibereNoeudsPartages();
void LibereElement(Pelement &t);
// Before t is changed in place: a node that has other holders is replaced, for this
// holder, by a node of its own with the same content (its children shared).
void RendUnique(Pelement &t);

// The longest path from the root of t to a leaf, in nodes (0 for no tree). The compiler
// refuses a formula deeper than ProfondeurMaxArbre: every walk over a tree (evaluation,
// units, derivative, uncertainty, copy, LaTeX) then stays within the stacks it runs on.
int ProfondeurArbre(Pelement t);
inline constexpr int ProfondeurMaxArbre = 5000;

bool ContientJ(Pelement t);
bool DependDeJ(Pelement t);
// Adds to s the code (IndexNom) of every quantity a node of t reads: plain, indexed,
// recurrence and uncertainty nodes, the quantities of column-wide functions and every
// operand, index and bound included. The quantities must be alive.
void CollecteDependances(Pelement t, TsetGrandeur &s);
// Whether a node of t reads quantity g, the same nodes as above (by address: g is never read).
bool LitGrandeur(Pelement t, const Tgrandeur *g);

// The tree written as a pgfplots expression, quantity `abscisse` written x followed by
// exposantX; empty when it cannot be written.
QString ElementLatex(Pelement t, CodeGrandeur abscisse, const QString &exposantX);

// Start-up: the shared nodes and the special quantities 122..127. Idempotent.
void InitElements();
