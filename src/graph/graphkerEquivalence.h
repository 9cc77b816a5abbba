#pragma once
// Marked points of a page: equivalence points found by parallel tangents, points with their
// tangent, plain points with reminder lines to the axes. Painted under the axes, written
// into the LaTeX export and kept in the XML document.
#include "document/formules/grandeurs.h"
#include "graphkerDefs.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class QDomElement;
class TgrapheMes;

// Colour of the tangent lines.
inline constexpr TAlphaColor CouleurEquivalence = 0xFFFF0000;

class Tequivalence
{
public:
    // Every value 0, on world 1; used before LoadXML.
    explicit Tequivalence(TgrapheMes *gr);
    // The point (v, ph) of slope p, a plain point in the current page's colour.
    Tequivalence(double v, double ph, double p, TgrapheMes *gr);

    // Moves the point to data index i (the arrow keys).
    void SetValeurEquivalence(int i);
    // Painted with its labels clear of those in places (the labels of the marks painted
    // before it), which its own join.
    void Paint(std::vector<QRectF> &places);
    // The point's lines of the graph's LaTeX export, in place of what latexStr held.
    void DrawLatex(QStringList &latexStr);
    // The child elements of an "Index" node; LoadXML raises the reader's error on a world
    // or a kind out of range.
    void StoreXML(QDomElement &noeud) const;
    void LoadXML(const QDomElement &noeud);

    double pente = 0;
    bool modelisee = false;
    TlienGrandeur varY; // from the Y world 1 when first needed
    TgrapheMes *aGraphe = nullptr;
    TAlphaColor couleur = 0;
    int index1 = 0, index2 = 0;
    QString commentaire;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0; // tangent points
    double ve = 0, phe = 0;
    TindiceMonde mondepH = 1;
    TligneRappel LigneRappel = lrXdeY;
    bool isIntersection = false;
    // False for a point read from a file that did not keep its tangent points: it keeps its
    // values and draws no tangent.
    bool tangentesConnues = true;

    // varY, filled from the Y world 1 when still none.
    Tgrandeur *grandeurY();

private:
    struct Tboite
    {
        double xa, xb, ya, yb;
        // The abscissas, within [xa, xb], where the line of slope c through (a, b) stays
        // between ya and yb.
        std::pair<double, double> abscisses(double a, double b, double c) const;
    };
    void recalcule();
    void rappels(QPointF P);
    void etiquettes(QPointF P, std::vector<QRectF> &places);
    void droite(double a, double b, double c, const Tboite &boite);
    void etiquettePente();
    Tboite boiteTangente() const;
    QString coordLatex(double x, double y) const;
    QString ligneLatex(double a, double b, double c, const Tboite &boite) const;
    QPointF dernierMilieu_; // middle of the last line drawn, for the slope label
};

