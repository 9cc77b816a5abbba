#pragma once
// Printing the document and its PDF report on the export context (files/latex.h): which
// optional parts are offered, and the print job of the ticked parts.
#include "files/latex.h"

#include <QString>

class QPrinter;

// The optional parts that are offered (their boxes shown).
struct TvisibiliteImpression
{
    bool modele = false;        // the model panel is visible or a model is defined
    bool grapheFourier = false; // the Fourier window exists
    bool grapheStat = false;    // the statistics exist
    bool gridParam = false;     // two pages or more, and a constant or a parameter
};
TvisibiliteImpression VisibiliteImpression(const TcontexteLatex &contexte);

// The parts to print; a part that is not offered is never printed.
struct TchoixImpression
{
    bool grandeurs = true;
    bool modele = false;
    bool grapheVariab = true;
    bool grapheFourier = false;
    bool grapheStat = false;
    bool gridParam = false;
};

// One print job on printer, named "Mesuriel " + NomFichierDonnees: the header line (an
// empty one too), the expressions, the parameters grid, the model with the results of each
// active page under its title, then the graphs, every part below the one before. False, with
// ImprimanteOK cleared and nothing printed, when the job could not start.
bool ImprimeDocument(QPrinter &printer, const QString &entete, const TchoixImpression &choix,
                     const TcontexteLatex &contexte);
