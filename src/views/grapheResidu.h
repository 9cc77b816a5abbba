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
    // What is drawn is no longer the current page's residuals for its model as it stands:
    // another page, another fit, or a model that is no longer computed.
    bool Perime() const;
    // Half the residuals' range, symmetric about zero; world 1 shows a little more, for the
    // labels at its ends.
    double Etendue() const { return etendue_; }

    TVecteurPartage dXresidu, dYresidu;

private:
    // What a curve is drawn from: the page, whether its model is computed, and model 1's
    // residuals with their Student limit.
    struct Tsource
    {
        int page = 0;
        bool calcule = false;
        TVecteur residus;
        double t95 = 0;
        // A residual that is not a number (a row without a value) matches its like.
        bool operator==(const Tsource &autre) const;
    };
    Tsource sourceCourante() const;
    Tsource sourceTracee_;
    void PlaceAbscisse(double mini, double maxi);
    // The "95%" lines at -t95 and +t95 on world 1, across the box, and their labels at a third
    // and two thirds of the abscissa range mini..maxi.
    void ajouteLignes95(double t95, double mini, double maxi);
    // World 1 on ±etendue_ widened so that the end ticks keep their labels on this surface.
    void placeOrdonnee(Tcanvas &surface, QSizeF taille);

    double etendue_ = 0; // half the residuals' range, symmetric about zero
};
