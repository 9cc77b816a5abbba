#pragma once
// The graph object: eleven axis worlds, two vector worlds, six coordinates, the curves
// and annotations, drawn through a canvas. Views fill it and call its drawing.
#include "graphkerCalque.h"
#include "graphkerCanvas.h"
#include "graphkerCourbe.h"
#include "graphkerDefs.h"
#include "graphkerListe.h"
#include "graphkerMonde.h"

#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

class QImage;
class TPaintBox;
class TdessinText;
class TdessinLine;
class TRectSelect;
class TReticuleShape;
class TcurseurDonnees;
class Tequivalence;
class Tunite;
class Tgrandeur;

// A pinch gesture, as the view hands it over.
struct TGestureEventInfo
{
    QPointF Location;
    double Angle = 0;    // radians
    double Distance = 0; // pixels
};

// A Y axis title: painted turned by -90° about its top-left corner, so that it reads
// upwards from Position; Draw stacks the titles along the left side.
struct TtitreY
{
    QString texte;
    QPointF Position;
    TAlphaColor couleur = 0xFF000000;
    float taille = 12;          // font size
    float Width = 0, Height = 0; // of the text plus Marge, along and across the text
    int tag = 0;                 // index of the curve it was made for
    TindiceMonde monde = 1;      // the world it names
};

class TgrapheMes : public TcanvasGraphe
{
public:
    explicit TgrapheMes(TPaintBox *apaintBox);
    virtual ~TgrapheMes();
    TgrapheMes(const TgrapheMes &) = delete;
    TgrapheMes &operator=(const TgrapheMes &) = delete;

    void Reset();
    // Takes the quantities' current names into the coordinates, after a renaming.
    void MajNomGr();
    // A quantity now bears another name: the coordinates that named it name it anew.
    void RenommeCoordonnees(const QString &ancien, const QString &nouveau);
    std::shared_ptr<TCourbe> AjouteCourbe(TVecteurPartage AX, TVecteurPartage AY, TindiceMonde Am, int Nbre,
                                          Tgrandeur *grandeurX, Tgrandeur *grandeurY, int Apage);

    // Automatic scaling and layout
    void ChercheMonde();
    // World 0 takes the first curve's abscissa quantity; each Y world without one, its first
    // curve's ordinate: the axes' labels and titles read their unit and format.
    void LieAxes();
    // A graph drawn under another shares its abscissa: the other's curve area across (NaN:
    // the graph's own), and the room left of it that the graph's Y labels need, which the
    // other keeps at least (the variables graph over its residuals').
    double gaucheImposee = std::numeric_limits<double>::quiet_NaN();
    double droiteImposee = std::numeric_limits<double>::quiet_NaN();
    double placeGaucheMinimale = 0;
    // The room that the last layout gave the Y labels left of the curve area.
    double PlaceGauche = 0;

    // Painting on a surface of the given size: scaling, axes, curves, titles, overlays.
    void Draw(Tcanvas &surface, QSizeF taille);
    void TraceCourbe(int index);
    void DrawAxis(bool initialisation);
    void TraceTitreAxeY(Tgrandeur *g, TindiceMonde m, int indexCourbe);
    void TraceTitreAxeX(Tgrandeur *g, int indexCourbe);
    // Positions of the Y titles stacked along the left side, centred on the height.
    void EmpileTitresY();

    // Output (graphkerSortie.cpp). The bitmap is the graph painted with its overlay layer into an
    // image the size of zoneClipBoard (of the paint box when that is empty).
    QImage ImageGraphe();
    // The same drawing, laid out as on screen but painted largeur pixels wide (the height in
    // proportion): a picture for a page is drawn at the page's resolution, never a screen
    // bitmap scaled up. Null when the graph shows no data (its "Pas de données" picture).
    QImage ImageRapport(int largeur);
    // The title its LaTeX picture has (that of the page of the curve that names the axes),
    // for the report that shows its bitmap; empty when it has none.
    QString TitreRapport() const;
    // The size the drawing is laid out at in those bitmaps.
    QSize TailleImage() const;
    // The bitmap on the print job's page below Bas (printer pixels), 19/21 of the page wide
    // after a margin of 1/21, on a new page when it would pass the bottom; Bas := its bottom.
    void VersImprimante(float &Bas);
    // The bitmap on the clipboard.
    void VersPressePapier();
    // The graph as a pgfplots picture appended to ListeLatex, the points of each curve in a
    // side file beside NomFichier named after it, the export's mark, suffixe and the curve's
    // index (NomFichierCoteLatex, numerics/listeLatex.h). Nothing when
    // the graph is not drawable. EMesuriel when a side file cannot be written.
    void VersLatex(const QString &NomFichier, QChar suffixe);

    // Overlay layer, in z-order (the last on top). The items are owned elsewhere and leave
    // the layer when they are destroyed.
    void AjouteCalque(TobjetCalque *objet); // on top
    void RetireCalque(TobjetCalque *objet);
    void AuPremierPlan(TobjetCalque *objet);
    const std::vector<TobjetCalque *> &Calque() const { return calque_; }
    // The topmost visible item under P, or none.
    TobjetCalque *ObjetSous(QPointF P) const;
    void PeintCalque();
    // Mouse events of the paint box: to the item under the mouse (the item pressed keeps
    // them until release), else to the view's handlers below.
    void SourisBas(const TsourisGraphe &e);
    void SourisDeplace(const TsourisGraphe &e);
    void SourisHaut(const TsourisGraphe &e);
    void DoubleClic(const TsourisGraphe &e);
    std::function<void(const TsourisGraphe &)> OnMouseDown, OnMouseMove, OnMouseUp, OnDblClick;
    Qt::CursorShape curseurVue = Qt::ArrowCursor; // shown where no item is

    // Values to pixels and back
    void WindowXY(double xr, double yr, TindiceMonde m, QPointF &P) const;
    void RTversXY(double &xr, double &yr, TindiceMonde m) const;
    void WindowRT(double xr, double yr, TindiceMonde m, QPointF &P) const;
    float WindowX(double xr) const;
    float WindowY(double yr, TindiceMonde m) const;
    void MondeXY(QPointF Pint, TindiceMonde m, double &xr, double &yr) const;
    void MondeRT(QPointF Pint, TindiceMonde m, double &xr, double &yr) const;
    // Zoom and scale changes
    void AffecteZoomAvant(bool avecY);
    void AffecteZoomGesture(const TGestureEventInfo &EventInfo);
    void AffecteZoomArriere();
    void changeEchelleX(float xnew, float xold);
    bool AjusteMonde();
    void chercheMinMax();
    void SetUnitePente(TindiceMonde iMonde);

    // Picking (graphkerPicking.cpp): distances in paint box pixels, below 64; the first
    // candidate wins between equals. P moves onto the point found.
    int PointProche(QPointF &P, int indexCourbe, bool limite, bool Xseul);
    // Among the curves of the current page; at most -1 when none.
    int PointProcheGrandeur(QPointF &P, int &indexCourbe, TindiceMonde &aMonde);
    int CourbeProche(QPointF P);
    // The point of Acourbe nearest to x (m = 0) or to y (on world 1 otherwise), within a
    // starting tolerance of the axis; -1 when none.
    int PointProcheReal(double x, double y, const TCourbe &Acourbe, TindiceMonde m) const;
    bool isAxeX(QPointF P) const;
    void GetCurseurProche(QPointF P, bool force);
    bool InitReticule();
    // The data cursor onto the data point nearest to P.
    void SetSegmentInt(QPointF P);
    void SetReticuleModele(QPointF &OrigineP);

    // Marked points (graphkerEquivalence.cpp).
    void ResetEquivalence();
    void AjouteEquivalence(int i, bool effaceDouble);
    void traceUneCourbe(const TVecteur &xvecteur, const TVecteur &yvecteur, int N, int Neq, TAlphaColor aColor,
                        TindiceMonde m = 1);
    // The list of page p, or none outside pages 1..32.
    std::vector<std::shared_ptr<Tequivalence>> *EquivalencesPage(int p);

    // Asks the view to paint again: OnRepaint when installed, else the paint box.
    void Repaint();
    std::function<void()> OnRepaint;

    QRectF zoneClipBoard;
    TPaintBox *paintBox = nullptr;
    TListeY coordonnee;
    float dimPoint = 1;
    bool avecAxeX = true, avecAxeY = true;
    bool grandAxeX = true, grandAxeY = true;
    bool superposePage = false;
    bool empilePage = false;
    TindiceMonde mondeDebut = 1;
    TindiceMonde mondeDerivee = 1;
    Ttableau<Tmonde, 0, 10> monde;
    Ttableau<TmondeVecteur, 1, 2> mondeVecteur;
    std::vector<std::shared_ptr<TCourbe>> courbes;
    // The annotations: adding one puts it on the overlay layer, in front, and asks for a
    // repaint; removing or extracting one takes it off.
    TlisteDessins<TdessinText> DessinTexts;
    TlisteDessins<TdessinLine> DessinLines;
    void NotifyText(TdessinText &item, TnotificationListe action);
    void NotifyLine(TdessinLine &item, TnotificationListe action);
    QRectF LimiteCourbe;
    QRectF LimiteFenetre;
    QRectF BorneFenetre;
    float LargCarac = 8, HautCarac = 16;
    float Marge = 3;
    TcurseurDonnees *CurseurOsc = nullptr; // the graph's own, hidden at creation
    QPointF CurseurDebut;
    std::unique_ptr<Tunite> UnitePente;
    Tcurseur curseur = curSelect;
    bool curseurVisible = false;
    bool grapheOK = false;
    // Said in place of "Pas de données" when the graph knows why it has nothing to draw.
    QString raisonSansDonnees;
    bool verifierOrtho = false;
    TsetModifGraphe modif;
    TsetOptionGraphe OptionGraphe;
    TsetOptionModele OptionModele;
    bool AutoTick = true;
    bool GraduationZeroX = false, GraduationZeroY = false;
    bool useDefaut = false, useDefautX = false;
    // The decibel worlds whose range the curves give get head room above their highest line
    // (Tmonde::MargeDecibel): spectra, whose lines would otherwise touch the top.
    bool margeDecibel = false;
    // The graph's settings are in place (from a file, an acquisition, the default document):
    // when false, the new-data refresh gives the graph default coordinates.
    bool configCharge = false;
    bool useZoom = false;
    int NbreOrdonnee = 1;
    float penWidth = 1;
    double MiniTemps = 0, MaxiTemps = 0;
    int PasPoint = 1;
    float margeCaracY = 0;
    bool UnAxeX = true;
    // Axis titles by the quantities' symbols, their meanings never shown: a graph whose
    // quantities may have no meaning (fitted parameters) titles every axis alike.
    bool titresParSymbole = false;
    double miniMod = 0, maxiMod = 0;
    int indexHisto = 0;
    TdessinText *DessinTextCourant = nullptr;
    TdessinLine *DessinLineCourant = nullptr;
    int indexPointCourant = 0;
    std::shared_ptr<TCourbe> courbeModele; // may outlive Reset
    int indexCourbeModele = 0;
    std::vector<TtitreY> TitreY;
    TReticuleShape *ReticuleOrigine = nullptr;      // the graph's own, hidden at creation
    TRectSelect *Selection = nullptr;               // the graph's own, hidden at creation
    std::unique_ptr<TligneEcart> LineEcartX, LineEcartY; // overlay lines, hidden
    Ttableau<std::vector<std::shared_ptr<Tequivalence>>, 0, 32> Equivalences;
    Tequivalence *EquivalenceCourante = nullptr;
    int indexCourbeEquivalence = 0;
    setEtatModele etatModele;
    // This graph's modelling panel is open: its coordinate lines are the model. Each graph
    // keeps its own, so closing one panel leaves the other graphs' fits going.
    bool modeleEnCours = false;

private:
    bool estPolaire() const { return OptionGraphe.contient(OgPolaire); }
    // Scaling steps
    void rangesCourbe(const TCourbe &c);
    void chercheVecteurs();
    bool testZero(Tmonde &m) const;
    void graduationsZero();
    // Room kept beside the curve area for the Y labels, left and right.
    struct Tplace
    {
        double gauche = 0, droite = 0;
    };
    // The layout of k bands: the curve area, with at least the room asked for the labels, the
    // bands of the Y worlds, their pixel maps and ticks. Returns the room given to the labels.
    Tplace disposeZoneCourbe(int k, Tplace besoin);
    // The room the widest Y label of each side needs, as the axes will draw them (none
    // without a canvas to measure them on; graphkerAxes.cpp).
    Tplace placeEtiquettesY();
    void echelleX();
    void echelleY(TindiceMonde m);
    void orthonorme(TindiceMonde m);
    void echellesVecteurs();
    void memeZero();
    void peintTitresY();
    std::unique_ptr<TRectSelect> selectionPropre_;
    std::unique_ptr<TReticuleShape> reticulePropre_;
    std::unique_ptr<TcurseurDonnees> curseurPropre_;
    std::vector<TobjetCalque *> calque_;
    TobjetCalque *capture_ = nullptr; // the item the mouse pressed
    QPointer<TPaintBox> boite_;        // the paint box while it lives
};
