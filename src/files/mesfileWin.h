#pragma once
// Routines shared by the writer, the reader and the append of the native file: the file
// on disk, the reading of data lines and of value rows, and the trimming of empty rows.
#include "document/genres.h"

#include <QByteArray>
#include <QString>

#include <span>

class Tpage;

inline constexpr char EnteteWin[] = "ORBELINE MESURIEL WINDOWS 1.0";

// --- the file on disk
// Writes the bytes in place of the file, only once they are all written (every document
// and table writer goes through it). False when the file could not be written.
bool EcritAtomique(const QString &nom, const QByteArray &octets);
// LignesWin recoded into the file, which is replaced only once the whole text is written;
// then the recovery copy. False when the file could not be written.
bool EnregistreLignesWin(const QString &nom);
// The file recoded into LignesWin, the reader at line 0; its working form in *travail.
// False when the file could not be read.
bool ChargeLignesWin(const QString &nom, QByteArray *travail = nullptr);
// The recovery copy of the current document (NomFichierTravail), in working form.
void EcritCopieTravail(const QByteArray &travail);

// --- reading
// The next line of a section's data, decoded or plain. A leading '#' or "Â£" is data
// here: the line level turns them into a tag character, which only a tag line may have.
QString LitDonneeWin(bool code);
// Passes over n lines; stops at the end of the file.
void SauteLignesWin(int n);
// From the current line: passes over every "&" sub-section with its lines. The first line
// that does not begin with '&' is then current.
void SauteSousSectionsWin();
// The n rows of a VALEUR VAR sub-section (the current line is its tag): column j of a row
// goes to the page's values of codes[j] (grandeurInconnue: not stored), a missing column
// is NaN. A row with a text that is not a number ends the page's rows: the page keeps the
// rows before it and the lines up to the next tag are passed over. Rows beyond 131,072
// are read and dropped. On return the line after the rows is current.
void LitValeursWin(Tpage &p, int n, std::span<const CodeGrandeur> codes);
// The n rows of an INCERT VAR sub-section into the page's uncertainties; a missing or
// unreadable value is NaN. On return the line after the rows is current.
void LitIncertitudesWin(Tpage &p, int n, std::span<const CodeGrandeur> codes);

// A memo line as the document files store it: without the result that the values window
// shows after "-->".
QString SansResultat(const QString &ligne);

// Drops the last rows while every experimental value is NaN and every text is empty.
void RetireLignesVides(Tpage &p);
