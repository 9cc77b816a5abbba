#pragma once
// Free annotations over a graph: texts (with macros replaced by the page's comment,
// parameters, models and constants) and straight lines or arrows (with a slope, equation
// or extent label). Each keeps the world coordinates of its anchor, so that it follows the
// data when the graph is scaled again. A graph's lists DessinTexts and DessinLines own them.
#include "graphkerCalque.h"
#include "graphkerDefs.h"

#include <QString>
#include <QStringList>
#include <functional>

class QDomElement;
class TgrapheMes;

// What a text labels: a free text, the animated parameter, a spectral line.
enum Tidentification { identNone, identAnimation, identRaie };
// Which end of a line the mouse drags (sdCentre is never set).
enum TselectLigne { sdNone, sdPoint1, sdPoint2, sdCentre };
// Ornament of a text in the older file record (kept in the reading buffer only).
enum TmotifTexte { mtNone, mtCroix, mtFleche, mtVert, mtHoriz, mtLigneRappel, mtDoubleFleche };
// Arrow heads of a line.
enum TmotifLigne { mlNone, mlFlecheDebut, mlDoubleFleche, mlFlecheFin };
// Label drawn at the middle of a line.
enum TtexteLigne { tlNone, tlPente, tlEquation, tlEcartY, tlEcartX };

class TdessinText : public TobjetCalque
{
public:
    explicit TdessinText(TgrapheMes &gr);

    // The text dialog, modal; true when closed by OK.
    bool LitOption();
    // Anchored again at its world point, macros replaced, in front. Called by Draw.
    void Maj() override;
    // Placed at paint box point (X, Y); the world point follows.
    void affecteXY(float X, float Y);
    // Text := TexteBrut with its macros replaced.
    void SetPourCent();
    // The annotation's child elements of an XML node, and back.
    void StoreXML(QDomElement &noeud) const;
    void LoadXML(const QDomElement &noeud);

    void Paint(TcanvasGraphe &g) override;
    void MouseDown(const TsourisGraphe &e) override;
    void MouseMove(const TsourisGraphe &e) override;
    void MouseUp(const TsourisGraphe &e) override;
    void DblClick(const TsourisGraphe &e) override;
    Qt::CursorShape Curseur() const override { return Qt::PointingHandCursor; }

    float x0 = 0, y0 = 0;    // where the mouse took the text, in its own coordinates
    TindiceMonde iMonde = 1; // Y world of yReal
    bool dataFile = false;   // loaded from an older document file: survives the next Reset once
    bool isVertical = false; // read from files; no other use
    bool isCentre = false;   // read from files; no other use
    double xReal = 0, yReal = 0; // world point of the top-left corner
    bool avecCadre = false;
    TgrapheMes *Agraphe;
    TAlphaColor couleurFond = 0xFFFFFFFF; // kept and saved, not painted
    bool isOpaque = false;                // kept and saved, not painted
    Tidentification identification = identNone;
    QString TexteBrut; // as typed, macros included
    QString Text;      // as shown
    TAlphaColor Color = 0xFF0000FF;
    float fontSize = 14;
    bool souligne = false;

private:
    // Width and Height from the canvas metrics of the shown text, line by line.
    void mesure(Tcanvas &c);
    bool saisi_ = false; // pressed, until the release
};

class TdessinLine : public TobjetCalque
{
public:
    using TsourisVue = std::function<void(const TsourisGraphe &)>;

    explicit TdessinLine(TgrapheMes &gr);

    // The line dialog, modal; true when closed by OK.
    bool LitOption();
    // Anchored again at its world point; size and angle stay. Called by Draw.
    void Maj() override;
    // The whole line moves so that its first end is at (X, Y).
    void affectePoint1(float X, float Y);
    // The second end goes to (X, Y): the box is turned by a multiple of 90° so that its
    // width and height stay non-negative. The world point does not change.
    void affectePoint2(float X, float Y);
    // The end being dragged goes to (X, Y).
    void affecteXY(float X, float Y);
    // Between two world points of world iMonde.
    void affecteReal(double X1, double Y1, double X2, double Y2);
    // The view's mouse handlers: the first takes the moves over the line.
    void SetMoveDown(TsourisVue move, TsourisVue down, TsourisVue up);
    // The second end, in paint box pixels.
    QPointF Point2() const;
    void StoreXML(QDomElement &noeud) const;
    void LoadXML(const QDomElement &noeud);
    // The label text by texteLigne (empty for none).
    QString Legende() const;

    void Paint(TcanvasGraphe &g) override;
    bool Contient(QPointF P) const override;
    void MouseDown(const TsourisGraphe &e) override;
    void MouseMove(const TsourisGraphe &e) override;
    void MouseUp(const TsourisGraphe &e) override;
    void DblClick(const TsourisGraphe &e) override;

    TindiceMonde iMonde = 1;
    bool dataFile = false;
    TselectLigne selection = sdNone;
    TmotifLigne motifLigne = mlNone;
    TtexteLigne texteLigne = tlNone;
    TStrokeDash DashLigne = TStrokeDash::Solid; // chosen in the dialog, equal to the stroke's
    TgrapheMes *Agraphe;
    double xReal = 0, yReal = 0; // world point of the first end
    // The stroke.
    TAlphaColor couleur = 0xFF0000FF;
    float epaisseur = 1;
    TStrokeDash strokeDash = TStrokeDash::Solid;
    int genreStroke = 1; // 0 none, 1 solid, 2 gradient, 3 bitmap, 4 resource: all but 0 drawn solid

private:
    void fleche(TcanvasGraphe &g, bool premier) const;
    TsourisVue surDeplacement_;
    bool enfonce_ = false; // between a press and its release
};

// Reads one annotation of the older native record "&n DESSIN" and makes it a text or a
// line of the graph, flagged as coming from the file.
class TtamponTexteLigne
{
public:
    explicit TtamponTexteLigne(TgrapheMes &gr);
    // On entry the record's tag line is current; on return the line after the record.
    // A value that cannot be read or lies outside its range raises the reader's error.
    void LoadMW3();

    float x0 = 0, y0 = 0;
    double xReal = 0, yReal = 0;
    double widthReal = 0, heightReal = 0;
    TindiceMonde iMonde = 1;
    bool avecCadre = false;
    TgrapheMes *Agraphe;
    TAlphaColor couleurFond = 0xFFFFFFFF;
    TAlphaColor color = 0xFF0000FF;
    bool autoSize = true;
    bool wordWrap = false;
    int fontSize = 14;
    TselectLigne selection = sdNone;
    TmotifLigne motifLigne = mlNone;
    TtexteLigne texteLigne = tlNone;
    TStrokeDash DashLigne = TStrokeDash::Solid;
    // The stroke.
    int genreStroke = 1;
    TAlphaColor couleurStroke = 0xFF0000FF;
    float epaisseurStroke = 1;
    TStrokeDash strokeDash = TStrokeDash::Solid;
    QStringList textes;
    bool isTitre = false, isOpaque = false, Souligne = false, vertical = false, centre = false;
    bool isTexte = false, avecLigneRappel = false;
    TmotifTexte MotifTexte = mtNone;
    int numPoint = 0, numPage = 0;
    float hauteur = 0;
    Tidentification identification = identNone;

private:
    void litLigne6();
    void litLigne7();
    void cree();
};

// Keyword of the older annotation record, a sub-section of the variables graph's settings.
inline constexpr QStringView CleDessin = u"DESSIN";
