#pragma once
// What a read left out: rows, pages or columns beyond what the document holds, and counts of
// a damaged or cut file that do not match the lines it holds. The readers note each loss as
// they go and say them all in one message at the end of a read they keep, with what they
// changed (names, line breaks). A document read with a loss keeps no file name (the
// application forgets it), so that saving it never writes over the whole file it came from.
#include <QString>
#include <QStringList>

class Tunite;

// Forgets the losses of the previous read (the start of every read).
void DebutPertes();
// A limit of the document cut data: "32 pages au maximum : 1 page non lue".
void PerteLimite(const QString &texte);
// The file does not hold what its counts say: what was kept.
void PerteEndommage(const QString &texte);
// Whether the read under way has noted a loss.
bool PertesNotees();
// What a read did not store, counted as it goes: rows of the file that no page holds,
// cells whose value no quantity holds (a text in a column of numbers, a value past the
// header's columns or in a unit its quantity cannot take), columns that no quantity takes.
// A missing value written as one (an empty cell, NAN) is stored. The counts stay after the
// read's message until the next read starts, so that a caller may check that every cell
// given was stored or counted.
struct TnonStockes
{
    qsizetype rangees = 0;
    qsizetype cellules = 0;
    qsizetype colonnes = 0;
    qsizetype pages = 0; // pages or runs of the file beyond the document's pages
};
void NoteNonStockes(const TnonStockes &n);
TnonStockes NonStockes();
// Titles of columns for a message: each between « », separated by commas.
QString TitresColonnes(const QStringList &titres);
// The message of n cells of a column of numbers (its quantity nom) that are no value.
QString TexteCellulesNonLues(const QString &nom, qsizetype n);
// The message of n cells of a table's column (titre, in unite) refused for a quantity nom in
// uniteGrandeur.
QString TexteColonneAutreUnite(const QString &titre, const QString &unite, const QString &nom,
                               const QString &uniteGrandeur, qsizetype n);
// A change the read made to what the file held (a line break of a name, a unit or a meaning
// made a blank: the native file keeps each on one line), said at the end of the read.
void NoteModification(const QString &texte);
// The unit of a table's column, read into u (a quantity, whose name the message gives): a
// text the parser cannot read is kept as written, without a dimension, and said at the end of
// the read.
void DonneUniteLue(Tunite &u, const QString &texte);
// The name a quantity read under nom takes: nom, or when the document already has a quantity
// of that name (two names that the file made one), a name of its own (NomDistinct), said in
// one line with the others at the end of the read.
QString NomLuDistinct(const QString &nom);
// The read is kept. Every format reads a quantity under the name it was written with, save a
// name that the formulas keep for a value of their own (pi, j, Npoints): such an experimental
// quantity, which no formula could read, takes a free name here (pi2), and what the read set
// that names it follows (graph coordinates, sort column, Fourier and statistics choices, model
// heads); formulas that named it meant that value and still do. Other names that formulas
// cannot read (m_eau) are kept and said. Then one message says what was lost and what was
// changed; a loss makes the read count as lossy.
void AnnoncePertes();
// The last read that was kept lost data: its document must not be saved over its file.
bool LectureAvecPertes();
