#pragma once
// The formula parser: recursive descent over the scanner's tokens with an explicit
// operand stack. Every rule pushes the node it builds; a rule that combines operands pops
// them. Used by Tfonction::compileF only; the column-wide functions' argument syntaxes
// live in analyseurGlb.cpp.
#include "document/formules/compile.h"
#include "document/formules/scanner.h"
#include "document/genres.h"

#include <array>
#include <memory>
#include <string_view>

class Tfonction;
class Tgrandeur;
struct ArgumentsGlb;

// A tree held while it is built, freed when an error interrupts the building.
struct LibereurArbre {
    void operator()(Telement *t) const { LibereArbre(t); }
};
using Parbre = std::unique_ptr<Telement, LibereurArbre>;

// The code of a quantity object (user quantity, parameter placed in its slot, special
// quantity); 128 when none.
CodeGrandeur CodeDeGrandeur(const Tgrandeur *g);

class Tanalyseur
{
public:
    Tanalyseur(Tfonction &f, int &posErreur, int &LongErreur, bool Ajuste, int ordreEqua);
    ~Tanalyseur(); // frees what is left on the stack
    Tanalyseur(const Tanalyseur &) = delete;
    Tanalyseur &operator=(const Tanalyseur &) = delete;

    // Compiles the formula's text into its tree (returned, owned by the caller); the
    // formula's depend receives the dependencies. Raises ECompile.
    Pelement Compile();

private:
    static constexpr int TaillePile = 128;
    // Nesting of factors: beyond it the formula is refused before the machine's stack is.
    static constexpr int ProfondeurMax = 256;

    // --- operand stack
    void empile(Pelement t);
    Pelement depile();

    // --- tokens
    void suivant() { sc.LitToken(); }
    bool tokenEst(QStringView s) const { return sc.token == s; }
    bool estSeparateur() const { return tokenEst(u",") || tokenEst(u";"); }
    void attend(QStringView s, const QString &message);
    void ouvre();
    void ferme();
    void separateur();
    [[noreturn]] void erreur(const QString &message) const;

    // --- grammar
    bool comparaison(); // true when a comparison operator was read
    void expression();
    void terme();
    void puissance();
    void facteur();
    void facteurNom();
    bool testComparaison(); // a comparison read as the test of IF or PIECEWISE
    void fonction(CodeFonction code);
    void incertitude();
    void siAlorsSinon();
    void pieceWise();

    // --- names
    void nomGrandeur();
    void pousseGrandeur(Tgrandeur *g, CodeGrandeur code);
    void pousseParametre(int i);
    void nouveauParametre(const QString &nom);
    void nouveauParametreGlb(const QString &nom);
    void indice(Tgrandeur *g);

    // --- column-wide functions (analyseurGlb.cpp)
    bool fonctionGlb();
    // The arguments as the syntax's letters say (see syntaxes in analyseurGlb.cpp).
    void argumentsGlb(std::string_view syntaxe, ArgumentsGlb &a);
    void argumentGlb(char lettre, ArgumentsGlb &a);
    void temps(ArgumentsGlb &a);
    void modeEnveloppe(ArgumentsGlb &a);
    CodeFonctionGlb filtre(ArgumentsGlb &a);
    void solve(ArgumentsGlb &a);
    void derivee();
    Tgrandeur *litGrandeur(bool toutGenre);
    double modeRecherche();
    void equation();
    void fonctionTransfert();
    void integraleDefinie();

    // --- differential equations and recurrences
    void prepareEquations();
    Pelement enveloppeEquation(Pelement t);
    CodeGrandeur valeurInitiale(Tgrandeur &y, Tgrandeur *&initiale);

    Tfonction &f;
    Tscanner sc;
    bool Ajuste;
    int ordreEqua;
    std::array<Pelement, TaillePile> pile{};
    int nbrePile = 0;
    int profondeur = 0;
    bool complexe = false;
    bool jPermis = false;
    bool dansTest = false;
    bool dansSolve = false; // SOLVE names the quantity it solves for
    TsetGrandeur permis;
    int debutFormule = 0; // where the first token of the formula starts
    int posOperateur = 0; // the last comparison operator read
    int longOperateur = 0;
    Tgrandeur *initialeY = nullptr;  // initial value of y (differential equations)
    Tgrandeur *initialeYp = nullptr; // initial value of y' (second order)
};
