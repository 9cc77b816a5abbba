#pragma once
// A compiled formula: its text, its tree, the quantities it depends on and the way its
// quantity is computed. Every quantity owns one for its definition and one for its
// uncertainty formula; a model line derives from it.
#include "document/compile.h"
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

// What the quantities, pages and the parser need of the formula engine's later stages
// (genre decision, name check, unit inference, column-wide recalculation, initial values
// and derivatives). The engine installs its routines here at start-up; tests install fakes. An entry left
// empty gives the documented fallback.
struct TmoteurFormules {
    // Check of a new quantity name; false with MessageErreurCompile set. Fallback: accepted.
    bool (*verifNom)(const QString &nom, CodeGrandeur code) = nullptr;
    // genreFonction; fallback: the genre of a formula evaluated row by row.
    void (*genre)(Tfonction &f, TgenreGrandeur &gf) = nullptr;
    // Unit of a tree into u; false when it could not be inferred (unit left unchanged).
    bool (*uniteArbre)(Pelement t, Tunite &u) = nullptr;
    // Initial-value quantity of a recurrence (found or created); fallback: none (128).
    CodeGrandeur (*grandeurInitiale)(Tgrandeur &y, bool parametre) = nullptr;
    // dy/dx, found, created or computed as asked; fallback: none (128).
    CodeGrandeur (*deriveeGrandeur)(Tgrandeur &y, Tgrandeur &x, bool calculer, bool creer) = nullptr;
    // Column-wide quantities of a page after its rows changed; fallback: nothing.
    void (*calculGlb)(Tpage &p) = nullptr;
};
inline TmoteurFormules MoteurFormules;
