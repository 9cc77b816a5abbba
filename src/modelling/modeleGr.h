#pragma once
// The predefined model shapes: one object per model slot turns a chosen shape into model
// lines (the fitted line, then the lines that draw its asymptotes, envelopes and tangents),
// estimates the shape's parameters from the data of the current page and copies them into
// the document's parameter vector. The modelling panel hands the lines to the model text,
// compiles and fits them as any typed model.
#include "document/genres.h"
#include "document/modele/pages.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

class QPainter;
class QRectF;
class THoteModele;

// The kinds of shape; the ordinal is the tag of the shape buttons of the choice dialog.
enum TgenreModeleGr : std::uint8_t {
    mgAffine, mgParabolique, mgSinus, mgSinusAmorti, mgEchelon1, mgPuissance, mgSinusDiverge, mgRadio,
    mgManuel, mgQualite, mgPasseBas1, mgPasseHaut1, mgPasseBande, mgPasseBas2, mgPasseHaut2,
    mgHyperbolique, mgLineaire, mgSigmoide, mgGauss, mgLorentz, mgAffineDouble
};
inline constexpr int NbreGenresModeleGr = int(mgAffineDouble) + 1;

// Number of parameters of each kind.
inline constexpr std::array<int, NbreGenresModeleGr> NbreParamModeleGr = {2, 3, 4, 5, 2, 2, 5, 2, 0, 5, 2,
                                                                            2, 3, 3, 3, 2, 1, 4, 3, 3, 4};

// The tag (kind ordinal) of a button, a thumbnail, a number read back: a kind, or none.
bool GenreModeleGrValide(int tag);

class TmodeleGr
{
public:
    // Records the kind and the slot (outside 1..4: slot 1), takes the axes of the graph's first
    // coordinate and writes the model lines. The damped oscillation by its pulsation switches
    // the document to radians first.
    void Init(TgenreModeleGr Agenre, THoteModele &Agraphe, int Numero);
    // Estimates parametreGr over rows debut..fin of the current page and sets modeleOK. The
    // rows are narrowed to those where both axes hold a number; the rise and the decay may
    // move the start (changeDebutDemande), the decay the time origin of the page.
    void InitialiseParametre(int &debut, int &fin, bool changeDebutDemande);
    // parametreGr into p at the numbers of the document's model parameters of the names
    // written; a name that is no model parameter is skipped. SetParametres: the other way.
    void GetParametres(TableauParam &p) const;
    void SetParametres(const TableauParam &p);
    // The thumbnail of kind tag drawn in rectangle r (axes in black, shape in red).
    static void ImagePaint(QPainter &Canvas, const QRectF &r, int tag);

    QStringList Expression;
    TgenreModeleGr Genre = mgAffine;
    bool modeleOK = false;
    std::array<double, 6> parametreGr{}; // 1..5
    int mondeGr = 1;
    std::int32_t numeroModele = 1;
    QString nX, nY;
    std::array<QString, 6> nomParam; // 1..5
    std::uint32_t couleur = 0;

private:
    QString unique(const QString &nom) const;
    void choisitNoms();
    void ecritLignes();
    void ecritFiltre(const QString &L2);
    struct Tdonnees;
    bool estime(Tdonnees &d);
    bool estimeSinus(Tdonnees &d, bool moyenne);
    bool fondamental(Tdonnees &d, double L, double &T, double &phi);
    bool estimeAmorti(Tdonnees &d);
    bool estimeDiverge(Tdonnees &d);
    bool estimeEchelon(Tdonnees &d);
    bool estimeRadio(Tdonnees &d);
    bool estimeFiltre(Tdonnees &d);
    bool estimePasseBande(Tdonnees &d);
    bool estimeSigmoide(Tdonnees &d);
};

// The shapes of slots 1..4 (0 unused), kept for the whole run.
inline std::array<TmodeleGr, 5> ModeleGraphique;
