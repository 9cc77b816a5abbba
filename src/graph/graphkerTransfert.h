#pragma once
// A copy of a graph's settings for the coordinates dialog: taken from the graph when the
// dialog opens, written back when the user confirms.
#include "graphkerDefs.h"

#include <QString>

class TgrapheMes;

class TtransfertGraphe
{
public:
    TtransfertGraphe();
    // From agraphe: each coordinate's names, world, drawing and style, each world's
    // graduation, zero and lowest decibel value, and the graph's options.
    void AssignEntree();
    // The same back into agraphe; only a linear world keeps its zero.
    void AssignSortie();

    Ttableau<Tgraduation, 0, mondeMax> Grad;
    Ttableau<bool, 0, mondeMax> Zero;
    Ttableau<double, 0, mondeMax> MinidB;
    Ttableau<TsetTrace, 1, 6> Trace;
    Ttableau<Tligne, 1, 6> Ligne;
    Ttableau<QString, 1, 6> nomX;
    Ttableau<QString, 1, 6> nomY;
    Ttableau<TindiceMonde, 1, 6> iMonde;
    Ttableau<TAlphaColor, 1, 6> Couleur;
    Ttableau<TStrokeDash, 1, 6> Style;
    Ttableau<Tmotif, 1, 6> Motif;
    TsetOptionGraphe optionGr;
    TsetOptionModele optionModele;
    bool SuperPage = false;
    bool UseDefaut = false, UseDefautX = false;
    int PasPoint = 1;
    bool AutoTick = true;
    int nbreCourbes = 0; // for the dialog's use; never copied
    TgrapheMes *agraphe = nullptr;
};
