#pragma once
// The application-wide refresh: after a change of data or definitions, the code that made
// it calls WMMesMaj with what changed, last. The start-up installs the main window's
// refresh; tests install recorders. Without an installed refresh nothing happens.
#include "numerics/garde.h"

#include <functional>

// What changed; the values are the codes the refresh has always been sent.
enum class TtypeMaj : int {
    ModeleAjuste = 0,       // a fit was made: parameters, residuals
    ListeGrandeurs = 1,     // a quantity was created, deleted or compiled
    ValeursRecalculees = 2, // the values were computed again (angle unit, smoothing, derivatives...)
    NouvellesDonnees = 3,   // a new document or new data: compiled and every page recomputed
    PageCourante = 4,       // another page became current
    NouvellePage = 5,       // a page was added
    PageSupprimee = 6,      // a page was deleted
    DocumentFerme = 7,      // the document was closed
    EtapesCommunes = 8,     // nothing in particular: the common steps only
    DocumentTrie = 9,       // the rows were sorted on another quantity
    ValeurEditee = 10,      // a value or a quantity's definition was edited
    UniteGrandeur = 11,     // the unit of a quantity changed
    ValeursModifiees = 12,  // values changed
    UniteParametre = 13,    // the unit of a parameter changed
    ValeursGraphe = 14,     // values changed from the graph (keys, points removed with the mouse)
    NomGrandeur = 15,       // a quantity was renamed
    LignesModifiees = 16,   // rows deleted, cleared or added
    SelectionPages = 17,    // the pages shown were chosen
    ValeursEtGrille = 18,   // values changed and the value grid is drawn again
    AvantChangePage = 19,   // the next or previous page is about to become current
    ParametresEdites = 20   // the parameters grid was edited
};

void WMMesMaj(TtypeMaj typeMaj);
using TmajGenerale = std::function<void(TtypeMaj typeMaj)>;
// Installs the refresh (an empty function: none) and returns the one it replaces.
TmajGenerale InstalleMajGenerale(TmajGenerale maj);
using TgardeMajGenerale = Tgarde<InstalleMajGenerale>;
