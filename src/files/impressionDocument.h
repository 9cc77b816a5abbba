#pragma once
// Printing the document and its PDF report: what they find around them (the graphs, as
// callbacks of the windows that own them, the grids, the model panel's state), which
// optional parts exist, and the print job of the ticked parts.
#include <QString>

#include <functional>

class QAbstractItemModel;
class QImage;
class QPrinter;

// Prints a graph (and what goes with it) on the print job's page below bas, a new page when
// it does not fit, and leaves bas below what it printed.
using TimprimeGraphe = std::function<void(float &bas)>;
// The bitmap of a graph's drawing zone.
using TimageGraphe = std::function<QImage()>;

// A graph exists when its callbacks are set: the main window sets them for the windows it has.
struct TcontexteImpression
{
    TimprimeGraphe imprimeVariab;  // the variables graph
    TimprimeGraphe imprimeFourier; // the Fourier window's spectrum
    TimprimeGraphe imprimeStat;    // the statistics: graph, caption line and both grids
    TimageGraphe imageVariab;
    TimageGraphe imageFourier;
    TimageGraphe imageStat;
    const QAbstractItemModel *gridParam = nullptr; // the parameters grid of the values window
    const QAbstractItemModel *statGrid = nullptr;  // the grids of the statistics
    const QAbstractItemModel *distGrid = nullptr;
    bool panelModeleVisible = false;
    bool modeleDefini = false; // the variables graph's model state holds ModeleDefini

    bool fourierExiste() const { return imprimeFourier || imageFourier; }
    bool statExiste() const { return imprimeStat || imageStat; }
};

// The optional parts that are offered (their boxes shown).
struct TvisibiliteImpression
{
    bool modele = false;        // the model panel is visible or a model is defined
    bool grapheFourier = false; // the Fourier window exists
    bool grapheStat = false;    // the statistics exist
    bool gridParam = false;     // two pages or more, and a constant or a parameter
};
TvisibiliteImpression VisibiliteImpression(const TcontexteImpression &contexte);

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
                     const TcontexteImpression &contexte);
