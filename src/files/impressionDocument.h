#pragma once
// Printing the document and its PDF report on the export context (files/latex.h): which
// optional parts are offered, and the print job of the ticked parts.
#include "files/latex.h"

#include <QString>

class QPrinter;

// The optional parts that are offered (their boxes shown): the model when its panel is
// visible or a model is defined, a graph when its window exists (any of its callbacks set),
// the parameters grid from two pages with a constant or a parameter. A part that is not
// offered is never printed.
TvisibiliteLatex VisibiliteImpression(const TcontexteLatex &contexte);

// One print job on printer, named "Mesuriel " + NomFichierDonnees: the header line (an
// empty one too), the expressions, the parameters grid, the model with the results of each
// active page under its title, then the graphs, every part below the one before. False, with
// ImprimanteOK cleared and nothing printed, when the job could not start.
bool ImprimeDocument(QPrinter &printer, const QString &entete, const TchoixLatex &choix,
                     const TcontexteLatex &contexte);
