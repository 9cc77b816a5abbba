#pragma once
// The quantities, the variables of the formula language: the quantity class, the quantity
// table with the model parameters and the special quantities, the per-kind index lists, the
// name lookups, and the engine's own state (current row count, last error messages). Their
// storage on the pages is the model's (modele/registre.h).
#include "document/formules/fonction.h"
#include "document/genres.h"
#include "numerics/garde.h"
#include "numerics/maths.h"
#include "numerics/uniteker.h"

#include <QString>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <span>
#include <vector>

// A column shared by its page and the quantities that read it in place; growing the
// page's capacity resizes the same vector, so readers keep a valid column.
using PVecteur = std::shared_ptr<TVecteur>;

// The uncertainty column of a Variable on a page. Most documents never give one, so its rows
// take memory only from the first write: until then every row reads NaN. Copies share the
// column and its allocation (the page's and the current quantity's, the graphs'); a null one
// stands for a quantity without that column (a Constante, a free code).
class ColonneIncert
{
public:
    ColonneIncert() = default;
    // A column of `taille` rows reading NaN, none in memory yet.
    static ColonneIncert Nouvelle(std::size_t taille);

    explicit operator bool() const { return etat_ != nullptr; }
    bool operator==(const ColonneIncert &) const = default;
    void reset() { etat_.reset(); }

    // Whether a row was ever written (the rows are in memory).
    bool enMemoire() const { return etat_ && !etat_->v.empty(); }
    // The rows for writing (or for a reader that needs a vector): made, NaN, on the first use.
    TVecteur &operator*() const;
    TVecteur *operator->() const { return &**this; }
    // The same as a column shared with a graph or a test's helper (made as above).
    operator PVecteur() const { return etat_ ? PVecteur(etat_, &**this) : PVecteur{}; }
    // The rows when in memory; null when every row reads NaN.
    const TVecteur *lue() const { return enMemoire() ? &etat_->v : nullptr; }
    // Row i; NaN when never written or outside the rows.
    double valeur(std::size_t i) const
    {
        return etat_ && i < etat_->v.size() ? etat_->v[i] : std::numeric_limits<double>::quiet_NaN();
    }
    // The taille() rows as they read: NaN throughout when none was written (a block shared
    // by every such column).
    std::span<const double> lignes() const;
    std::size_t taille() const { return etat_ ? etat_->taille : 0; }
    // New row count; the rows in memory follow, the new ones NaN.
    void redimensionne(std::size_t taille) const;
    // Rows debut..fin-1 NaN again (nothing to do when none is in memory).
    void remplitNaN(std::size_t debut, std::size_t fin) const;
    // Row i set to x; a NaN in a column never written changes nothing and takes no memory.
    void ecrit(std::size_t i, double x) const
    {
        if (enMemoire() || !std::isnan(x))
            (**this)[i] = x;
    }
    // The same for rows debut, debut + 1… from valeurs.
    void ecrit(std::size_t debut, std::span<const double> valeurs) const;

private:
    struct Etat
    {
        TVecteur v; // empty until the first write, then taille rows
        std::size_t taille = 0;
    };
    std::shared_ptr<Etat> etat_;
};

// Value per page, indexed by page number 0..32.
using TableauPage = std::array<double, MaxPages + 1>;

class Tgrandeur : public Tunite
{
public:
    Tgrandeur();
    ~Tgrandeur();
    Tgrandeur(const Tgrandeur &) = delete;
    Tgrandeur &operator=(const Tgrandeur &) = delete;

    // Resets the unit, names the quantity N, stores E as its meaning or formula; a
    // non-empty U is parsed as the unit text.
    void init(const QString &N, const QString &U, const QString &E, TgenreGrandeur Agenre);
    void SetUnite();
    bool CompileG(int &posErreur, int &LongErreur, int ordreEqua);
    bool CompileIncertitude();
    // Axis title; exposant is the power-of-ten factor the axis values are divided by. Without
    // signification, the name whatever AffSignif says.
    QString axe(bool avecResidu, bool endB, double exposant, bool signification = true);
    QString TitreAff() const;
    // The current value with the significant digits its uncertainty allows.
    QString ValeurNum(bool isLatex) const;

    TgenreGrandeur genreG = Variable;
    double valCourante;          // NaN at creation
    double valCouranteIm = 0;
    double IncertCourante = 0;
    Tfonction fonct;             // the definition, owned
    PVecteur valeur;             // current page's value (or smoothed) column
    ColonneIncert ValIncert;     // current page's uncertainty column
    PVecteur valeurR, valeurI, valeurA; // current page's Fourier transform
    TableauPage valeurPage{};
    TableauPage IncertPage{};
    Tfonction IncertCalc;        // uncertainty formula, owned
    bool AffSignif = false;
    TgenreMecanique GenreMecanique = gm_position;
    QString nomVarPosition;
    CodeGrandeur indexG = 0;

    // The quantity leaves the table (set aside by a compilation, or kept by the undo stack):
    // the links held outside the document no longer give it.
    void QuitteTable() { vie_ = std::make_shared<const char>(); }

private:
    friend class TlienGrandeur;
    // Lives while the quantity is in the table: the links held outside the document watch it.
    std::shared_ptr<const char> vie_ = std::make_shared<const char>();
};

// A quantity held outside the document (a curve, an axis, a marked point, a dialog): it
// never reaches a freed quantity nor one out of the table. While the quantity bound stays,
// the link gives it; once it is freed or leaves the table (a compilation frees or sets aside
// each computed quantity it defines again, a closed document frees all of them, a deletion
// keeps one for undo), the link gives the quantity of the same name in the table, or none,
// looked up at each read: a read never changes the link, only binding it again does.
class TlienGrandeur
{
public:
    TlienGrandeur() = default;
    explicit TlienGrandeur(Tgrandeur *g) { lie(g); }
    // Binds the link to g (to none for nullptr).
    TlienGrandeur &operator=(Tgrandeur *g)
    {
        lie(g);
        return *this;
    }
    Tgrandeur *get() const;
    Tgrandeur *operator->() const { return get(); }
    Tgrandeur &operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Tgrandeur *g) const { return get() == g; }
    // The quantity bound was freed or left the table since: the link gives another, or none.
    bool Remplacee() const { return g_ != nullptr && vie_.expired(); }

private:
    void lie(Tgrandeur *g);
    Tgrandeur *g_ = nullptr;
    std::weak_ptr<const char> vie_;
    QString nom_;
};

// What the document does before any quantity is freed, whichever of its owners frees it:
// its models let go of the quantity (installed by the model part, which the formulas do not
// include; none installed: nothing to do). Returns the previous one.
using TavantLiberation = void (*)(const Tgrandeur *g);
TavantLiberation InstalleAvantLiberation(TavantLiberation f);
using TgardeAvantLiberation = Tgarde<InstalleAvantLiberation>;

// Remembered quantities (owns its items).
using TGrandeursList = std::vector<std::unique_ptr<Tgrandeur>>;

// An index list: the codes of one kind of quantity, in table order.
using TindexGrandeurs = std::array<CodeGrandeur, grandeurInconnue + 1>;

// --- the tables
inline std::array<Tgrandeur *, grandeurInconnue> grandeurs{}; // codes 0..127
inline int NbreGrandeurs = 0;
// Whether code is that of a user quantity (0..NbreGrandeurs-1), not a parameter or a special one.
inline bool EstUtilisateur(CodeGrandeur code) { return code >= 0 && code < NbreGrandeurs; }
// The user quantity of that code, or null.
// The quantity of a code, or none for a code outside the table (grandeurInconnue among them).
inline Tgrandeur *GrandeurDeCode(int code)
{
    return code >= 0 && code < grandeurInconnue ? grandeurs[std::size_t(code)] : nullptr;
}
inline Tgrandeur *GrandeurUtilisateur(CodeGrandeur code) { return EstUtilisateur(code) ? grandeurs[std::size_t(code)] : nullptr; }

// Indexed 1..10; slot 0 unused.
using TableauParametres = std::array<Tgrandeur *, MaxParametres + 1>;
inline TableauParametres Parametres{};
inline TableauParametres ParametresDiff1{};
inline TableauParametres ParametresDiff2{};
inline TableauParametres ParametresGlb{};
inline int NbreParam = 0;
inline int NbreParamGlb = 0;
// Set while a line of the global model (the model across pages) compiles: its unknown names
// become global parameters, and the page-model parameters are plain quantities in it.
inline bool CompilationGlobale = false;
inline std::array<bool, MaxParametres + 1> ParamInverse{};
inline std::array<bool, MaxParametres + 1> ParamInversable{};
inline bool ParamInverseModifie = false;

inline QString MessageErreurCalcul;
inline QString MessageErreurCompile;
inline bool ParamModeleUtilise = false;
inline Tgrandeur *grandeurProvisoire = nullptr;
inline int NmesCourant = 0;
inline int NbreFFTCourant = 0;
inline TGrandeursList ListeGrandeursSauvees;

// --- per-kind index lists, rebuilt together by MajIndexGrandeurs
inline int NbreVariab = 0;
inline TindexGrandeurs indexVariab{};
inline int NbreVariabExp = 0;
inline TindexGrandeurs indexVariabExp{};
inline int NbreVariabTexte = 0;
inline TindexGrandeurs indexVariabTexte{};
inline int NbreConst = 0;
inline TindexGrandeurs indexConst{};
inline int NbreConstExp = 0;
inline TindexGrandeurs indexConstExp{};
inline int NbreConstTexte = 0;
inline TindexGrandeurs indexConstTexte{};
inline int NbreConstGlb = 0;
inline TindexGrandeurs indexConstGlb{};
inline int NbreDefinitionFiltre = 0;
inline TindexGrandeurs indexDefinitionFiltre{};

// --- remembered quantities and parameters
// The quantity leaves the table: the list of remembered quantities owns it from now on.
void MemoriseGrandeur(CodeGrandeur code);
// A quantity named as one remembered takes back its uncertainty formula, unit and
// designation.
void RestaureProprietes(Tgrandeur &g);
void EffaceParametres();

// --- lookups
CodeGrandeur IndexParam(CodeParam i);
CodeGrandeur IndexParamGlb(CodeParam i);
int NumeroParam(CodeGrandeur code);
int NumeroParamGlb(CodeGrandeur code);
CodeGrandeur IndexNomGrandeur(const QString &nom);
CodeGrandeur IndexNom(const QString &nom);
CodeGrandeur IndexValeurInitiale(const Tgrandeur &y);
void VideIndexGrandeurs();
void MajIndexGrandeurs();

// The special quantities 122..127, created once (by InitElements).
void CreeGrandeursSpeciales();
