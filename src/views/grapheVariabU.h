#pragma once
// The variables graph of the "Graphe" tab: one abscissa and up to six ordinates of the
// document, on the current page or on every active page, with the model curves, the
// simulation curves, smoothed curves, phase portraits and parametric curves, the markers of
// each model's fit range and the crossing of two models. Made once by the main window on
// its paint box; its paint handler runs the pipeline below.
#include "document/calculs/systdiff.h"
#include "graph/graphker.h"
#include "graph/graphkerShape.h"
#include "numerics/garde.h"

#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QDomElement;
class TongletGraphe;
class Tpage;

// What the graph reads of the fit engine, which stands above the views: whether the
// differential models form one system, the derivative trees of the fit and the model
// derivatives at the rows. Modelling installs it; by default there is no system and no
// derivative data.
class TetatModeleNum
{
public:
    virtual ~TetatModeleNum() = default;
    virtual bool IsModeleSysteme() const { return false; }
    // Derivative trees of model k (1..4) by parameter j (1..10); none by default.
    virtual const MatriceFonction *derf() const { return nullptr; }
    // dy/dx of model k at each row; none by default.
    virtual const TVecteur *ValeurDeriveeX(int /*k*/) const { return nullptr; }
};
TetatModeleNum &EtatModeleNum();
TetatModeleNum *InstalleEtatModeleNum(TetatModeleNum *etat);
using TgardeEtatModeleNum = Tgarde<InstalleEtatModeleNum>;

// The code of a quantity of the document (an axis or a curve holds its address); 128 when
// it is none of them.
CodeGrandeur CodeGrandeurDe(const Tunite *g);

struct TsectionReglages;
// What writes and reads the variables graph's section of the document files.
TsectionReglages SectionGrapheVariab();

class TgrapheVariab : public TgrapheMes
{
public:
    explicit TgrapheVariab(TPaintBox *paintBox);
    ~TgrapheVariab() override;

    // The paint pipeline on a surface of the given size (the paint box's on screen).
    void PaintBoxPaint(Tcanvas &surface, QSizeF taille);
    // Index of the curve that model values are read on; -1 when none.
    int ChercheCourbeModele() const;
    // The curve whose values the model crosshair marks: its own curve when that is a model
    // or simulation curve of the current page, else the first such curve (a model's before
    // a simulation's), else its own curve (the data line it follows when there is no
    // model); -1 when none.
    int CourbeValeurModele() const;
    // The value of curve k at abscissa x: the model's own value for a model or simulation
    // of x, else the curve's line at x (of its segments that reach x, the one nearest to
    // proche); none where the curve has no value.
    std::optional<double> ValeurCourbeEn(int k, double x, double proche);
    // The graph area on the open print job at y.
    void ImprimerGraphe(float &y);
    // After "Impression du graphe": the graph, the model text and the fit results.
    void ImprModeleBtnClick();
    // Default coordinates: the first Variable against the experimental ones.
    void InitCoordonneesGraphe();
    // --- the mouse tools (grapheVariabSouris.cpp)
    // Takes the tool after its checks (a refused one gives its message and curSelect); the
    // mouse cursor and the tool shapes follow it. False when refused.
    bool SetPenBrush(Tcurseur c);
    // The tool's mouse cursor and shapes, without checks or messages (after every paint too).
    void AppliqueOutil(Tcurseur c);
    // The help line follows the tool: the hint of one that ended goes, the new one's shows.
    // Called after a paint of the Graphe tab (never within it), and with ongletQuitte when
    // another tab shows.
    void MajAideOutil(bool ongletQuitte = false);
    // A tool of the tool menu, by its Tag.
    void ChoixCurseurClick(int tag);
    // The mouse over the paint box, in its pixels; borne: the range marker that sent it.
    void PaintBoxMouseDown(const TsourisGraphe &e, TBorneShape *borne = nullptr);
    void PaintBoxMouseMove(const TsourisGraphe &e, TBorneShape *borne = nullptr);
    void PaintBoxMouseUp(const TsourisGraphe &e, TBorneShape *borne = nullptr);
    // Double click: on the data crosshair, its dialog.
    void PaintBoxDblClick(const TsourisGraphe &e);
    // The residual of the fitted point nearest to P, as the hint shows it; empty when no
    // point of model 1's fit range is near.
    QString AideResidu(QPointF P);
    // Point i of curve c becomes current; the values grid follows it.
    void SetPointCourant(int i, int c);

    // --- the keys (grapheVariabClavier.cpp): true when the key was used.
    bool PanelCentralKeyDown(int key, QChar car, Qt::KeyboardModifiers shift);
    void BarreEspace();

    // --- the vectors (grapheVariabVecteurs.cpp)
    // Tag 1 velocity, 2 acceleration, 3 both, 0 none.
    void VecteursItemClick(int tag);
    // The velocity and acceleration quantities of coordinate k, found or appended to the
    // expressions memo; true when lines were appended.
    bool GrandeursVecteur(int k);

    // The settings in the native document file: the "&" sub-sections of "GRAPHE VAR".
    void EcritConfig();
    // On entry LigneWin is the first line after the section's tag line; returns on the first
    // line that is not a sub-section header.
    void LitConfig();
    // The same settings as children of the XML variant's "Graphe" element.
    void EcritConfigXML(QDomElement &noeud);
    void LitConfigXML(const QDomElement &noeud);

    // The model reading of the fit engine, through its hook.
    bool IsModeleSysteme() const { return EtatModeleNum().IsModeleSysteme(); }
    const MatriceFonction *derf() const { return EtatModeleNum().derf(); }
    const TVecteur *ValeurDeriveeX(int k) const { return EtatModeleNum().ValeurDeriveeX(k); }

    int courbePointCourant = 0;
    bool erreurCalcul = false, erreurParam = false;
    double xOrigine = 0;
    Ttableau<TVecteur, 1, 4> ValeurYDiff, ValeurYpDiff;
    TVecteur ValeurXDiff;
    bool orthoAverifier = false;
    Ttableau<std::unique_ptr<TBorneShape>, 1, 4> BorneDebut, BorneFin;
    TBorneShape *BorneSelect = nullptr;
    bool InitManuelleAfaire = true;
    int ParamAnimCourant = 0;
    int NbrePasAnimation = 100;
    bool EchelleAutoAnimation = false;
    bool verifGraphe = true;
    // A press pans the graph (after a zoom, not after the automatic scale).
    bool CurMovePermis = false;
    // The main window's tab commands made on this graph, and what runs when it goes.
    QPointer<TongletGraphe> onglet;
    std::function<void()> OnDetruit;
    QPointF OrigineP;        // the last mouse position
    int BorneActive = 1;     // the model whose fit range the rectangle chooses
    int iPropCourbe = 0;     // the curve the properties window shows

    // --- the steps of the pipeline (grapheVariabCourbes.cpp, grapheVariabModeles.cpp)
    void AjouteCourbes();
    void SetCoordonnee();
    void SetCourbesCoordonnee(TindiceMonde m, int k, int p);
    void MajCourbesModele();      // model curves on their fit range
    void ExtrapoleCourbes();      // model and simulation curves over the abscissa range
    void MajIntersections();
    void PlaceBornes();
    void PeintBornes(Tcanvas &surface); // placed, then painted over the layer

    // --- parameter animation (grapheVariabAnimation.cpp): the records ParamAnimation[1..6]
    // hold record i = 0..5 of the document's experimental constant i, shown by a group box
    // and a track bar (TgroupeAnimation, TsliderAnimation).
    void SetAnimation();
    void verifAnimation();
    void SetStyleAnimation();
    void CalculeAnimation();
    void SliderAnimationChange(int tag);
    bool paramSuivant();
    bool paramPrecedent();
    void GBAnimationClick(int tag);
    void GBAnimationDblClick();
    void SetCoordAnimation();
    void VerifCoordAnimation();
    void AddCourbesAnimation();
    // The value banner shown (avec) or removed.
    void TitreAnimation(bool avec);

private:
    // Where the mouse left the model crosshair: a new scale or a new fit brings it back
    // onto the model's value at that abscissa.
    std::optional<double> abscisseReticuleModele_;
    // --- the steps of PaintBoxPaint
    void refaitCourbes();                          // the curves again after what changed
    void noteTempsPage(const Tpage *page);         // its time range for the default axes
    void metAEchelle(const Tpage *page);           // model curves, worlds, extrapolation
    void dessine(Tcanvas &surface, QSizeF taille); // the graph, markers, the line drawn
    void finPeinture();                            // deferred messages, tool, crosshair
    // --- the steps of SetCourbesCoordonnee (grapheVariabCourbes.cpp)
    struct TcourbesCoordonnee;
    TcourbesCoordonnee DessinCoordonnee(TindiceMonde m, TCoordonnee &co, int p);
    void CourbeDesDonnees(TcourbesCoordonnee &d);
    void CourbesDesModeles(TcourbesCoordonnee &d);
    void CourbeDUnModele(TcourbesCoordonnee &d, int i, bool partageY);
    void CourbeCalculeeDUnModele(TcourbesCoordonnee &d, int i);
    void CourbeDeDeuxGrandeursModelisees(TcourbesCoordonnee &d);
    void CourbeImpliciteOuLissee(TcourbesCoordonnee &d);
    void CourbesDesSimulations(TcourbesCoordonnee &d);
    void CourbeDesVitesses(TcourbesCoordonnee &d);
    void effaceRectangle();
    void changeOrigine();
    void choisitBornes();
    void relacheBorne(TBorneShape &b);
    // The marker held by the mouse let go where its row is, its range unchanged.
    void lacheBorne();
    void basculePointVecteur();
    void placeReticule(QPointF P);
    // The model crosshair at the abscissa of P, on the model's value there: its lines and
    // its readout show what the space bar marks. Where the model has no value it stays.
    void placeReticuleModele(QPointF P);
    // The model crosshair on curve k's value at x (of its values there, the nearest to
    // proche); false, and nothing moved, where it has none.
    bool metReticuleModele(int k, double x, double proche);
    void deplaceReticuleDonnees(QPointF P);
    bool borneVerticale(int modele) const;
    void pasEquivalence(int key, bool ajoute);
    void RafraichitCourbesAnimation(const Tpage &page);
    std::unique_ptr<TdessinText> texteEnAttente_; // the text tool's, until placed
    std::unique_ptr<TdessinLine> ligneEnAttente_; // the line tool's, until released
    QPointF dernierPan_;                          // where the last pan event was
    std::optional<Tcurseur> outilAide_;           // the tool whose hint the help line shows
    void lieGrandeurs(TCoordonnee &c);
    void litNoeudXML(const QDomElement &parent, int k, int m, bool &minDLu);
    void ecritAnimationXML(QDomElement &noeud);
    bool litAnimationXML(const QDomElement &e);
    // The flags of one curve rebuild.
    bool enCours_ = false, modeleAjoute_ = false, simulationAjoutee_ = false;
    // The coordinate being built is drawn as a fit in progress draws it (lines and points, of
    // the model kind), whatever the user set for it, which stays as set.
    bool traceAjustement_ = false;
    void ajouteFallbackSimulation();
    void ajouteCopieIntervalle(int k);
    void regenereSimulation(TCourbe &c, double mini, double maxi, bool extrapole);
    void regenereModele(TCourbe &c);
};
