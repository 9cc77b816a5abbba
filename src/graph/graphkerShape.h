#pragma once
// Interactive shapes over a graph: the range markers of a fit, the zoom selection rectangle
// and the crosshair. They know nothing of graphs beyond the overlay layer they live in; the
// views move them with the mouse through the handlers they install (SetMoveDown).
#include "graphkerCalque.h"

#include <QRectF>
#include <QString>
#include <functional>
#include <vector>

enum TgenreBorne { bsDebut, bsFin };     // start or end of a fit range
enum TpositionX { Xgauche, Xdroit, Xauto }; // side of the abscissa text
enum TpositionY { Yhaut, Ybas, Yauto };     // side of the ordinate text

struct TtraitForme
{
    TStrokeDash dash = TStrokeDash::Solid;
    float epaisseur = 1;
    TAlphaColor couleur = 0xFF000000;
};

// A shape of the overlay layer with a stroke, a fill and the view's mouse handlers. Without
// handlers the mouse goes through it to the view.
class Tforme : public TobjetCalque
{
public:
    // Handlers get the events in paint box pixels.
    using TgestionSouris = std::function<void(const TsourisGraphe &)>;
    // Registers the shape on AOwner's layer when given.
    explicit Tforme(TgrapheMes *AOwner);
    void SetMoveDown(TgestionSouris move, TgestionSouris down, TgestionSouris up);
    bool Contient(QPointF P) const override;
    void MouseDown(const TsourisGraphe &e) override;
    void MouseMove(const TsourisGraphe &e) override;
    void MouseUp(const TsourisGraphe &e) override;
    Qt::CursorShape Curseur() const override { return Qt::PointingHandCursor; }

    TtraitForme Stroke;
    bool FillSolide = false;            // fill kind: solid or none
    TAlphaColor FillCouleur = 0xFFFFFFFF;

protected:
    TgestionSouris OnMouseMove, OnMouseDown, OnMouseUp;
};

// Marker of the start or end of a model's fit range: a 16-pixel square, or a 4-pixel bar
// from haut to bas; red inside when selected.
class TBorneShape : public Tforme
{
public:
    explicit TBorneShape(TgrapheMes *AOwner = nullptr);
    void Paint(TcanvasGraphe &g) override;

    bool isSelected() const { return FisSelected; }
    void SetIsSelected(bool b);
    TgenreBorne genre() const { return Fgenre; }
    void SetGenre(TgenreBorne g);
    // A bar (true) or a square, laid out again and painted.
    bool avecVert() const { return Fvert; }
    void SetAvecVert(bool b);
    // The marked point: the bar's axis at its top, or the square's centre.
    QPointF GetCentre() const;
    // Puts the marked point at P: the bar's axis (the bar only moves across), or the square's centre.
    void SetCentre(QPointF P);
    // A bar (vert) or a square; and SetCentre without asking for a paint: for the paint that
    // places the marker and then draws it, which must not schedule another paint.
    void Dispose(bool vert);
    void DisposeCentre(QPointF P);

    int IndexModele = 0;
    int IndexCourbe = 0;
    float haut = 0, bas = 0; // of the bar, pixels
    float XRadius = 8, YRadius = 8;

private:
    void dimensions(); // the box from the kind (bar or square) and haut, bas
    bool FisSelected = false;
    TgenreBorne Fgenre = bsDebut;
    bool Fvert = false;
};

// The translucent yellow rectangle of zooms and deletions; its position is its top-left corner.
class TRectSelect : public Tforme
{
public:
    explicit TRectSelect(TgrapheMes *AOwner = nullptr);
    void Paint(TcanvasGraphe &g) override;
};

// Crosshair, cartesian or polar, with the texts of its coordinates.
class TReticuleShape : public Tforme
{
public:
    explicit TReticuleShape(TgrapheMes *AOwner = nullptr);
    void Paint(TcanvasGraphe &g) override;

    bool isVert() const { return FisVert; }
    bool isHoriz() const { return FisHoriz; }
    bool isPolaire() const { return FisPolaire; }
    void SetIsPolaire(bool b) { FisPolaire = b; }
    void SetIsHoriz(bool b) { FisHoriz = b; }
    bool complet() const { return FComplet; }
    void SetComplet(bool b) { FComplet = b; }
    QPointF centre() const { return Fcentre; }
    void SetCentre(QPointF P); // repaints
    QPointF origine() const { return Forigine; }
    void SetOrigine(QPointF P); // repaints
    const QString &texteX() const { return FTexteX; }
    void SetTexteX(const QString &s) { FTexteX = s; }
    const QString &texteY() const { return FTexteY; }
    void SetTexteY(const QString &s) { FTexteY = s; }
    // The boxes of its readings on the paint box, where its painting puts them (none for a
    // polar crosshair, whose readings stand along its arc).
    std::vector<QRectF> BoitesLectures(Tcanvas &c) const;

    int IndexModele = 0, IndexCourbe = 0; // for the owners' use
    TpositionX positionX = Xgauche;
    TpositionY positionY = Yhaut;
    int numero = 0; // 2 for the second crosshair; the arc radius of polar mode follows it
    // The text layout: font size and colour of the texts.
    float tailleTexte = 14;
    TAlphaColor couleurTexte = 0xFF000000;

protected:
    bool FisVert = true, FisHoriz = true, FisPolaire = false, FComplet = true;
    QPointF Fcentre, Forigine;
    QString FTexteX, FTexteY;

private:
    void peintCartesien(TcanvasGraphe &g);
    void peintPolaire(TcanvasGraphe &g);
    // Where the readings of the cartesian crosshair stand, in its own coordinates.
    QRectF zoneLectures() const;
    // The box of its X (abscisse) or Y reading in its own coordinates, at the font of its
    // texts; empty without that reading.
    QRectF boiteLecture(Tcanvas &c, bool abscisse) const;
    // s over an opaque yellow rectangle, top-left corner at P.
    void texte(TcanvasGraphe &g, QPointF P, const QString &s);
};
