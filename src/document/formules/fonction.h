#pragma once
// A compiled formula: its text, its tree, the quantities it depends on and the way its
// quantity is computed. Every quantity owns one for its definition and one for its
// uncertainty formula; a model line derives from it.
#include "document/formules/compile.h"
#include "document/genres.h"

#include <QString>

class Tgrandeur;
class Tpage;
class Tunite;

class Tfonction
{
public:
    Tfonction() = default;
    virtual ~Tfonction();
    Tfonction(const Tfonction &) = delete;
    Tfonction &operator=(const Tfonction &) = delete;

    // Compiles expression into calcul; false with MessageErreurCompile set on failure,
    // posErreur and LongErreur then locating the offending token (1-based).
    bool compileF(int &posErreur, int &LongErreur, bool Ajuste, int ordreEqua);
    // Decides genreC (and the flags) and the genre gf of the quantity from the tree.
    void genreFonction(TgenreGrandeur &gf);
    // Recomputes depend from the tree.
    void SetDependF();
    // The smallest code of an experimental Variable the formula depends on, directly or
    // through computed Variables; 128 when none.
    CodeGrandeur ChercheDebutDepend() const;
    // Every plain node of quantity x is replaced by a copy of x's own definition.
    void ChangementVariable(const Tgrandeur *x);

    Tgrandeur *addrY = nullptr;
    Tgrandeur *addrYp = nullptr;
    Tgrandeur *addrYp2 = nullptr;
    QString expression; // the formula; for an experimental quantity its meaning
    QString signif;
    Pelement calcul = nullptr; // owned
    TsetGrandeur depend;
    TgenreCalcul genreC = g_fonction;
    bool isSysteme = false;
    bool ContientCalculGlb = false;
};

// The genre decision proper, which genreFonction runs unless a test installed its own.
void GenreFonction(Tfonction &f, TgenreGrandeur &gf);
// The derivative that the Newton steps of SOLVE use, (re)built from f's tree when it is a
// SOLVE; it converts angles in the document's unit of the moment it is built.
void DeriveeSolve(Tfonction &f);

// The code of quantity object g: a user quantity, a parameter (placed in its slot) or the
// frequency; 128 when none.
CodeGrandeur IndexGrandeur(const Tgrandeur *g);
// Check of a new quantity name for quantity code; false with MessageErreurCompile set.
bool VerifNom(const QString &nom, CodeGrandeur code);
// ok := false when the uncertainties a chi² test needs are missing for that quantity.
void Chi2PermisGrandeur(bool &ok, CodeGrandeur code);
// Crossing of curves f and g on page p, quantity code running over [x1, x2]: x and y
// (NaN when there is none). Evaluation errors propagate.
void CalculIntersection(CodePage p, CodeGrandeur code, Pelement f, Pelement g, double &x,
                        double &y, double x1, double x2);

// Unit of tree t into u (unit inference); false for no tree.
bool UniteArbre(Pelement t, Tunite &u);

// What the quantities, pages and the parser need of the formula engine's later stages
// (genre decision, name check, unit inference, column-wide recalculation, initial values
// and derivatives). The stages built are there from the start; tests may install fakes. An
// entry left empty gives the documented fallback.
struct TmoteurFormules {
    // Check of a new quantity name; false with MessageErreurCompile set. Fallback: accepted.
    bool (*verifNom)(const QString &nom, CodeGrandeur code) = VerifNom;
    // genreFonction; fallback: the genre of a formula evaluated row by row.
    void (*genre)(Tfonction &f, TgenreGrandeur &gf) = GenreFonction;
    // Unit of a tree into u; false when it could not be inferred (unit left unchanged).
    bool (*uniteArbre)(Pelement t, Tunite &u) = UniteArbre;
    // Initial-value quantity of a recurrence (found or created); fallback: none (128).
    CodeGrandeur (*grandeurInitiale)(Tgrandeur &y, bool parametre) = nullptr;
    // dy/dx, found, created or computed as asked; fallback: none (128).
    CodeGrandeur (*deriveeGrandeur)(Tgrandeur &y, Tgrandeur &x, bool calculer, bool creer) = nullptr;
    // Column-wide quantities of a page after its rows changed; fallback: nothing.
    void (*calculGlb)(Tpage &p) = nullptr;
};
inline TmoteurFormules MoteurFormules;
