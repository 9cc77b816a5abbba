#pragma once
// The data cursor: a crosshair over the whole graph that sits on a data point of a curve
// (or anywhere, when free) and shows its coordinates with their units.
#include "graphkerDefs.h"
#include "graphkerShape.h"

class TgrapheMes;

class TcurseurDonnees : public TReticuleShape
{
public:
    // Hidden, full crosshair, on curve 0 of world 1, no point yet.
    explicit TcurseurDonnees(TgrapheMes *Agraphe = nullptr);
    void Paint(TcanvasGraphe &g) override;
    // After the graph's scaling: labels placed by the side they fit, polar mode and pole.
    void Maj() override;
    // Moves to point ic of curve indexCourbe; false (nothing changed) without that curve.
    bool Accroche();
    // Its values and their texts where it stands (on its point when it holds to the data);
    // unchanged when its owner writes them.
    void MajTextes();

    QPointF Pc;            // screen point of the cursor
    int ic = -1;           // index of the data point in its curve
    double xr = 0, yr = 0; // world coordinates
    int indexCourbe = 0;   // in the graph's courbes; -1: free
    TindiceMonde mondeC = 1; // Y world; 0: not placed
    bool isData = false;   // snaps to point ic of curve indexCourbe
    // The owner places the cursor and writes its texts itself (SetCentre, SetTexteX and
    // SetTexteY, as the Fourier window's readout does): painting keeps them.
    bool textesImposes = false;
    TgrapheMes *graphe = nullptr;
};
