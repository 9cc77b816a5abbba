#pragma once
// The residuals of model 1's fit on the current page against its abscissa, under the
// variables graph, with their uncertainty bars when uncertainties are drawn and the two
// "95%" lines at plus and minus the Student limit of the residuals.
#include "graph/graphker.h"

class TgrapheResidu : public TgrapheMes
{
public:
    explicit TgrapheResidu(TPaintBox *paintBox);
    ~TgrapheResidu() override;

    // The paint on a surface of the given size; mini, maxi: the variables graph's abscissa
    // range, which both graphs share.
    void PaintBoxPaint(Tcanvas &surface, QSizeF taille, double mini, double maxi);
    // The residual curve and its lines.
    void SetCoordonnee(double mini, double maxi);

    TVecteurPartage dXresidu, dYresidu;

private:
    void PlaceAbscisse(double mini, double maxi);
    // The "95%" lines at -t95 and +t95 on world 1, across the box, and their labels at a third
    // and two thirds of the abscissa range mini..maxi.
    void ajouteLignes95(double t95, double mini, double maxi);
};
