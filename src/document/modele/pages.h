#pragma once
// A page: one series of measurements. It holds the rows of every Variable, the value of
// every Constante, the fitted model parameters, the Fourier data and the fit intervals;
// its storage is indexed by quantity code, the quantities themselves being global. Also the
// table of pages and the document-wide values the pages are computed with.
#include "document/formules/grandeurs.h"
#include "document/genres.h"
#include "numerics/maths.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class Tsauvegarde;
class TcalculStatistique;
class TStatistiqueDeuxVar;
enum class TcalculFFT; // numerics/fft.h

using TableauParam = std::array<double, MaxParametres + 1>;     // 1..10
using TableauGrandeur = std::array<double, grandeurInconnue + 1>; // by quantity code
using TableauReal = std::array<double, NbreIntervalles + 1>;      // 1..4
using TableauBornes = std::array<int, NbreIntervalles + 1>;       // 1..4
template <class T>
using ParGrandeur = std::array<T, grandeurInconnue + 1>;

class Tpage
{
public:
    Tpage();
    ~Tpage();
    Tpage(const Tpage &) = delete;
    Tpage &operator=(const Tpage &) = delete;

    // --- storage per quantity code
    bool AjouteGrandeurP(CodeGrandeur index);
    void LibereGrandeurP(CodeGrandeur index);
    void LibereLisseP(CodeGrandeur index);
    void GenereLisseP(CodeGrandeur index);
    void NewFourierP(CodeGrandeur index);
    void LibereFourierP(CodeGrandeur index);
    void TransfereVariabP(CodeGrandeur indexOrig, CodeGrandeur IndexDest);
    // Frees the quantity's storage and moves the storage of the later codes down by one
    // (Tsauvegarde::SauvePage keeps the data first when it is to be undone).
    void SupprimeGrandeurP(CodeGrandeur index);

    // --- rows
    int nmes() const { return Fnmes; }
    // Sets the row count (cut to 131,072); the capacity grows to a power of two and new
    // rows read NaN. Returns the count kept.
    int SetNmes(int NewNmes);
    QString getTexteVar(CodeGrandeur indexV, int indexP) const;
    void setTexteVar(CodeGrandeur indexV, int indexP, const QString &Value);
    bool getPointActif(int index) const;
    void setPointActif(int index, bool Value);
    // Sorts the rows on the sort quantity when asked; true when a row moved.
    bool Tri();

    // --- rows deleted with an undo record (sauvegarde.cpp, with the other deletions)
    // Deletes rows debut..fin (either order), then computes the column-wide quantities again.
    void SupprimeLignes(int debut, int fin);
    // After confirmation, deletes the rows whose (x, y) lie strictly inside the
    // rectangle; true when a row was deleted.
    bool EffacePage(double xdebut, double ydebut, double xfin, double yfin, CodeGrandeur indexX,
                    CodeGrandeur indexY);

    // --- loading and reading
    void affecteConstParam();
    void affecteVariableP(bool lisse);
    double ValeurParametre(CodeGrandeur i) const;
    double PrecisionParametre(CodeGrandeur i) const;
    bool isIncertitudeDefinie(CodeGrandeur i) const;
    QString TitrePage() const;
    QString ParamNum(int k) const;
    // name=(value ±uncertainty) unit; under ModeLatex, text ready for the LaTeX document.
    QString ParamEtPrec(int k, bool avecPrecision) const;
    // The value of parameter k with three digits as its result line writes it: at the same
    // power of ten, given into `exposant`, then its unit ("2,28 mW"); the number alone for a
    // parameter without unit (exposant 0).
    QString ParamEtUnite(int k, int &exposant) const;
    void AffecteNbreFFT();

    // --- recalculation: the computations (calculs/recalcul.cpp, systeme.cpp, fourierp.cpp)
    // Every computed quantity of the page, in table order, with the systems and the
    // uncertainties; nothing without user quantities.
    void RecalculP();
    // Quantity index on this page by its way of computation; lisse: on the smoothed
    // columns, into its own smoothed column.
    void calcColonneP(CodeGrandeur index, bool lisse);
    // Row numeroLigne after an edit: the row-by-row formulas and the row's uncertainties.
    void calculLigne(int numeroLigne);
    // What depends on whole columns, after rows were deleted.
    void calculGlb();
    void RecalculIncert(CodeGrandeur index);
    void CalculIncertFonction(CodeGrandeur index, int j);
    void CalculIncertConst(CodeGrandeur i);
    // The model curves as smoothed columns, and the formulas that use them.
    void RemplitVarLisse();
    // Step (or ratio) of the simulated abscissa; 1 outside a simulation.
    void setDeltaSimulation();
    // Spectrum of one quantity over the page's spectrum window.
    void GenereSpectreFourierP(CodeGrandeur index);
    // Spectrum of one quantity over the whole page for a spectrum, a correlation or an
    // envelope.
    void CalculFourierP(CodeGrandeur index, TcalculFFT calculFFT);
    // The Fourier-based quantities again (the spectrum window changed), with what uses them.
    void RecalculFourierP();

    // --- fit intervals of the models (modeles.cpp)
    // Interval i over the whole page, less the rows where model i's x or y is missing.
    void ResetDebutFin(int i);
    // Every interval brought back within the rows, its ends on rows where its model's x and
    // y hold a number.
    void VerifIntervalles();

    void ResetP();

    std::vector<bool> FPointActif;            // active mark of each row
    ParGrandeur<std::unique_ptr<QStringList>> FTexteVar; // texts of a text Variable's rows
    int Fnmes = 0;
    int NmesMax = 1024;
    bool ParamAjustes = false;
    bool changeAdresse = false;
    bool Active = true;
    bool ModeleCalcule = false;
    bool ModeleErrone = false;
    CodePage Numero = 1;
    // Never reused during the run: undo records find their page by it (Numero changes
    // when pages move).
    const std::uint64_t Identite;
    std::unique_ptr<TcalculStatistique> Stat;
    std::unique_ptr<TStatistiqueDeuxVar> Stat2;
    TableauParam ValeurParam{};
    TableauParam incertParam{};
    TableauParam EcartTypeParam{};
    TableauParam StudentParam{};
    std::array<QString, MaxParametres + 1> nomParam; // 1..10
    ParGrandeur<PVecteur> ValeurVar;
    ParGrandeur<PVecteur> ValeurLisse; // the same vector as ValeurVar when not smoothed
    ParGrandeur<PVecteur> FenetreFourier;
    // The abscissas of the windowed samples (FenetreFourier), the spectra's work buffer: apart
    // from the smoothed columns, which the graph and the formulas read as smoothed values.
    PVecteur AbscisseFourier;
    ParGrandeur<ColonneIncert> IncertVar; // in memory from the first uncertainty written
    ParGrandeur<QString> TexteConst;
    TableauGrandeur ValeurConst{};
    TableauGrandeur IncertConst{};
    ParGrandeur<int> iRaie1{};
    ParGrandeur<PVecteur> FFTimag;
    ParGrandeur<PVecteur> FFTreel;
    ParGrandeur<PVecteur> FFTampl;
    // Model curves 1..4 at the rows, made (NaN) by the first use: a page without models
    // holds none.
    mutable std::array<PVecteur, NbreIntervalles + 1> ValeurTheorique;
    TVecteur &Theorique(int m) const;
    int debutFFT = 0;
    int finFFT = -1;
    // debutFFT..finFFT is one period of the signal ("Période"): its spectrum is taken at the
    // period's own count of samples, not padded, so that its lines are the harmonics.
    bool FFTunePeriode = false;
    bool AllDataFFT = true;
    double PeriodeFFT = 0;
    int NbreFFT = 0;
    bool ModifiedP = false;
    bool TriAfaire = false;
    QString CommentaireP;
    TableauReal X_inter{};
    TableauReal Y_inter{};
    TableauReal PrecisionModele{};
    TableauReal Chi2{};
    // The page's own fit quality of each model, as its result lines show it: every page has
    // its fit, whatever page was fitted last.
    TableauReal sigmaY{};
    TableauReal chi2Relatif{};
    TableauBornes Debut{};
    TableauBornes Fin{};
    bool chi2Actif = false;
    QStringList TexteResultatModele;
    int NbrePointsSauves = 0;

private:
    void redimensionne(PVecteur &v) const;
    void deplaceLignes(const std::vector<int> &gardees, int lignesAvant);
    std::unique_ptr<Tsauvegarde> sauveLignes(const std::vector<int> &lignes) const;
    bool ligneNaN(CodeGrandeur code, int ligne) const;
};

// --- the table of pages and the document-wide values
inline std::array<Tpage *, MaxPages + 1> pages{}; // 0 is the spare page
inline int NbrePages = 0;
inline int pageCourante = 0;
inline QString NomFichierDonnees;
inline QString nomGrandeurTri;
inline CodeGrandeur indexTri = 0;
inline double MinSimulation = 0;
inline double MaxSimulation = 1;
inline bool EchelleLogSimulation = false;
inline double DeltaSimulation = 0;
// The main lines of a spectrum labelled, from the start unless the preferences or a document
// hold another count.
inline constexpr int NbreHarmAffDefaut = 10;
inline int NbreHarmAff = NbreHarmAffDefaut;
inline bool OptimiseFFT = false;
inline bool CompileAfaire = false;

// The current page; none when no page is current.
inline Tpage *PageCourante()
{
    return pageCourante >= 1 && pageCourante <= NbrePages ? pages[pageCourante] : nullptr;
}

// Every page computed again (calculs/recalcul.cpp), the current one loaded back.
void RecalculToutesPages();
// The Fourier-based quantities of every page again (the spectrum window changed), the
// current page loaded back (calculs/fourierp.cpp).
void RecalculFourier();

// Runs f on every page holding data, the spare page excepted.
template <class F>
void PourChaquePage(F f)
{
    for (int p = 1; p <= NbrePages; ++p)
        if (pages[p] != nullptr)
            f(*pages[p]);
}

// The sort quantity from its name (the first quantity when there is none), and the unit of
// the frequency, the inverse of the sort quantity's.
void AffecteGrandeurTri();
