#pragma once
// How every acquisition window hands its data to the document: the quantities found or
// made, a new page filled, the graph's first coordinate preset, the document marked and the
// main window refreshed. Every check runs before any change: a refused transfer raises its
// reason and leaves the document as it was.
#include "graph/graphkerCourbe.h"
#include "numerics/mesutil.h"

#include <QString>

#include <vector>

struct TcolonneAcquisition
{
    QString nom, unite;
    std::vector<double> valeurs;
    QString signification = {};         // the meaning of a Variable the transfer makes
    std::vector<double> incertitudes = {}; // the rows' uncertainties; empty: none written
};

class AcquisitionTransfer
{
public:
    explicit AcquisitionTransfer(TmodeAcquisition mode) : mode_(mode) {}

    // The columns to write, each filling an experimental Variable of its name (made with its
    // unit when missing; one that exists keeps its own unit). All have the same length.
    std::vector<TcolonneAcquisition> colonnes;
    // The graph's first coordinate (its names, trace, line, marker and colour).
    TCoordonnee coordonnee;
    // The graph's axes share one scale.
    bool orthonorme = false;

    // Raises EMesuriel when the transfer cannot be made: 32 pages, more than 100
    // quantities, a name used twice, a name that is not allowed, or a name of a quantity
    // that is not an experimental Variable (a parameter, the index "i", a formula...).
    void Verifie() const;
    // Verifie, then the page is added and filled, the graph preset, the document marked and
    // the main window refreshed on its graph tab.
    void Execute();

private:
    TmodeAcquisition mode_;
};

// An acquisition window closed while the current page holds no rows leaves the default
// simulation document behind (the main window asks to save a modified document first).
void DocumentApresAcquisition();
