#pragma once
// The cells of the two value grids, in the grids' own coordinates: row 0 the names, row 1
// the units, column 0 the row (or page) numbers, the values from row 2 on. With the
// uncertainties shown every quantity takes two columns, its values then its uncertainties.
// Nothing is stored here: every text is read from the document and every entry written
// into it. The grids' models, the copy of the table, the printing and the tests call these.
#include "document/formules/grandeurs.h"
#include "numerics/servicesPrincipal.h"

#include <QString>

#include <bitset>

// The columns of a grid whose cells can be edited (the others are drawn as fixed).
using TsetColonnes = std::bitset<256>;

// --- the variables grid (one row per measurement of the current page)

// The Variable shown in column c and whether c is its uncertainty column; grandeurInconnue
// for none.
struct TcolonneVariab
{
    CodeGrandeur code = grandeurInconnue;
    bool incertitude = false;
};
TcolonneVariab ColonneVariab(int c, bool incert);
int ColonnesGrilleVariab(bool incert);
// Rows of the page, the two header rows and, for typed data, a blank entry row; at least 3.
int LignesGrilleVariab();
// Permitted columns, the column of the last typed quantity (0: none) and the display
// scaling of every Variable, recomputed at every retrace.
void PermisVariab(bool incert, TsetColonnes &permises, int &derniereCol);
QString TexteVariab(int c, int r, bool incert);
bool EditableVariab(int c, int r, bool incert, const TsetColonnes &permises);
// The characters the editor of the cell lets through: those its reader reads (a number's,
// with the marks of an angle in degrees and minutes); empty for any text (a text quantity,
// a duration, a date or a time, which their readers judge whole).
QStringView SaisieNombreVariab(int c, bool incert);

// What an entry in the variables grid did.
struct TeditionVariab
{
    bool faite = false;        // the page changed: the row is redrawn
    bool majGenerale = false;  // the views are refreshed with code
    TtypeMaj code = TtypeMaj::ValeursRecalculees;
    bool ligneAjoutee = false; // the page grew by a row
    int ligneSuivante = -1;    // grid row whose column 1 is edited next; -1: the grid's own move
};
// The entry s in cell (c, r) of a grid of lignesGrille rows. An entry that does not read
// whole leaves the page as it was and raises EGetFloatError, whose message names it.
TeditionVariab EditeVariab(int c, int r, const QString &s, bool incert, int derniereCol, int lignesGrille);

// The names, the units and every row of the current page, TAB between cells, CR LF between
// rows (none after the last); the blank entry row is not copied. Shown uncertainties are
// columns headed "u(x)" after x's, and a unit keeps the power of ten the grid shows
// ("10⁻⁷ J"): the paste reads both back. Values are written with the
// digits shown, in forms the paste and spreadsheets read back: a power of ten as "E4", dates
// and times with '/' and ':', durations, angles and binary or hexadecimal words as numbers.
// Texts are written as the CSV export writes them (an apostrophe before a text that a
// spreadsheet would take for a formula); each text column follows the rows
// again in a section of its own ("&4 VARIAB_TEXTE", its name, its texts), which the paste
// reads it back from.
QString CopieTableau(bool incert);

// --- the parameters grid (one row per page)

// The quantity of column c: a Constante (code) or model parameter `parametre` (1..10).
struct TcolonneParam
{
    TlienGrandeur g;
    CodeGrandeur code = grandeurInconnue;
    int parametre = 0;
    bool incertitude = false;
};
TcolonneParam ColonneParam(int c, bool incert);
int ColonnesGrilleParam(bool incert);
int LignesGrilleParam();
void PermisParam(bool incert, TsetColonnes &permises);
QString TexteParam(int c, int r, bool incert);
bool EditableParam(int c, int r, bool incert, const TsetColonnes &permises);
QStringView SaisieNombreParam(int c, bool incert);

struct TeditionParam
{
    bool faite = false;      // a value or a text changed
    bool recompile = false;  // the last missing value was typed after a failed compilation
    bool redessine = false;  // the page was recomputed: the row is redrawn
    bool majGenerale = false; // the views are refreshed (code 20)
};
// The entry s in cell (c, r). An equation constant's blank entry makes the value missing;
// any other entry that does not read whole raises EGetFloatError, whose message names it,
// with the page left as it was.
TeditionParam EditeParam(int c, int r, const QString &s, bool incert);
