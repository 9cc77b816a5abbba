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

// The derivative that the Newton steps of SOLVE use, (re)built from f's tree when it is a
// SOLVE; it converts angles in the document's unit of the moment it is built.
void DeriveeSolve(Tfonction &f);

// The code of quantity object g: a user quantity, a parameter (placed in its slot) or the
// frequency; 128 when none.
CodeGrandeur IndexGrandeur(const Tgrandeur *g);
// Check of a new quantity name for quantity code; false with MessageErreurCompile set.
bool VerifNom(const QString &nom, CodeGrandeur code);
// A name that formulas take for a value of their own whatever quantity bears it (j, pi, the
// number of points): a quantity of that name could never be read by a formula. Not the row
// index i, whose place a quantity so named takes outside the brackets of an index, nor the
// time step, a name of its own outside simulations.
bool NomReserve(const QString &nom);
// A name that a formula can read as a quantity's: what VerifNom accepts, whatever quantity
// bears it. Files may hold others (m_eau: in a formula "_" starts a unit).
bool NomLisibleEnFormule(const QString &nom);
