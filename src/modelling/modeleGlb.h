#pragma once
// The global model: model lines whose ordinate and abscissa take one value per page (page
// constants, global constants, parameters of the page models) and whose unknown names are
// global parameters shared by every page; compiled into ModelesGlb, built (derivative
// trees, units) and fitted by weighted least squares over the active pages. No widget: the
// parameters graph drives it through a host that holds its state and coordinates. Fit
// failures are shown through the dialog service, never raised.
#include "document/calculs/systdiff.h"
#include "document/modele/modeles.h"
#include "modelling/hoteModele.h"
#include "numerics/maths.h"

#include <QStringList>

#include <array>

class Tpage;

// The value of quantity code on page p for a global model: the page's constant, the
// constant of the document, or the page's fitted parameter; NaN when none.
double ValeurGlb(const Tpage &p, CodeGrandeur code);
// Its uncertainty on that page (constants and fitted parameters); NaN when none.
double IncertGlb(const Tpage &p, CodeGrandeur code);
// Whether a quantity may be read per page by the global model and its graph.
bool EstGrandeurParPage(CodeGrandeur code);

class TmodeleGlb
{
public:
    explicit TmodeleGlb(THoteModele &hote) : hote_(hote) { suivis_.suit(derf); }
    ~TmodeleGlb();
    TmodeleGlb(const TmodeleGlb &) = delete;
    TmodeleGlb &operator=(const TmodeleGlb &) = delete;

    // Compiles every line of Memo into ModelesGlb and FonctionsSuperposeesGlb, after
    // emptying the model, its parameters and the host's state. On error (shown in the error
    // box) PosErreur is the 1-based position of the faulty text in Memo joined by '\n' and
    // LongErreur its length; false then.
    bool CompileModele(const QStringList &Memo, int &PosErreur, int &LongErreur);
    // Abscissa, graph check, derivative trees, units; the host gains ModeleConstruit.
    void ConstruitModele();
    // Fewer than 3 active pages: inactive ones made active, in page order, up to 4.
    void verifIntervalles();
    // Every global parameter without a value takes its order of magnitude.
    void verifParametres();
    // Computes the models with the current global parameters and, with Ajuste, fits them.
    void EffectueModele(bool Ajuste);

    void LibereDerivees();

    // ∂(model k)/∂(global parameter j), k 1..4, j 1..10; owned.
    MatriceFonction derf{};
    bool erreurCalcul = false;
    bool modeleCalcule = false;
    bool verifGraphe = true;
    bool converge = false;
    bool augmente = false;
    int NbreIterations = 0;

private:
    bool compileLigne(const QString &ligne, int numero, QString &message, int &pos, int &lon);
    bool prepare();
    void calcul(bool derivees);
    void resout(bool avecPas);
    void sauve();
    void restaure();
    void normaliseSinusoides();
    void echec(const QString &message);

    THoteModele &hote_;
    TarbresSuivis suivis_; // derf, let go of with the models
    std::array<double, NbreIntervalles + 1> S{}, Sprecedent{}, Chi2precedent{}, C{};
    std::array<std::array<double, MaxParametres + 1>, MaxParametres + 1> A{};
    std::array<double, MaxParametres + 1> B{}, d{}, sauvegarde{};
};
