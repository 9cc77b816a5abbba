#pragma once
// Annotations, shapes and marked points a graph keeps over its curves. The annotation,
// cursor and equivalence code builds them out; the graph object only needs what its
// lifecycle, painting and zoom read.
#include "graphkerCalque.h"
#include "graphkerDessin.h"

#include <QStringList>
#include <QWidget>

// The origin cross: an overlay item over the whole paint box, hidden at creation.
class TReticuleShape : public TobjetCalque
{
};

// The data cursor: an overlay item that follows the curves.
class TcurseurDonnees : public TobjetCalque
{
};

// A marked point of a page (equivalence); painted under the axes at each painting.
class Tequivalence
{
public:
    virtual ~Tequivalence() = default;
    virtual void Draw() {}
    // The point's lines of the graph's LaTeX export, in place of what latexStr held.
    virtual void DrawLatex(QStringList &latexStr) { latexStr.clear(); }
};

// The zoom selection rectangle: a hidden child of the paint box; its position is its
// top-left corner.
class TRectSelect : public QWidget
{
public:
    explicit TRectSelect(QWidget *parent) : QWidget(parent) {}
};
