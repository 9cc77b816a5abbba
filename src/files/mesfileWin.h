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
// The native file written as it is built: Envoie passes the lines of LignesWin (then
// emptied) to the file, recoded where a byte needs it; Termine replaces the file only once
// every byte is written, then writes the recovery copy (NomFichierTravail, in working form:
// a copy of the file itself when no byte was recoded). False when the file could not be
// written; the recovery copy never fails a save.
class TecritureWin
{
public:
    explicit TecritureWin(const QString &nom);
    ~TecritureWin();
    bool Envoie();
    // Lines of plain ASCII (rows of numbers) joined by LF, after the lines of LignesWin: they
    // need no recode and are not scanned for one.
    bool EnvoieAscii(const QByteArray &lignes);
    bool Termine();

private:
    struct Etat;
    Etat *etat_;
};

// The native file read as the reader goes (OuvreFluxWin), recoded piece by piece. Ouvre is
// false when the file cannot be opened; a failure of the disk later raises EMesuriel
// "Erreur de lecture du fichier". After a successful read, CopieTravail writes the recovery
// copy, unless it already holds this very file unchanged.
class TlectureWin
{
public:
    TlectureWin();
    ~TlectureWin();
    bool Ouvre(const QString &nom);
    void CopieTravail();

private:
    struct Etat;
    Etat *etat_;
};

// Writes the bytes in place of the file, only once they are all written (every document
// and table writer goes through it). False when the file could not be written.
bool EcritAtomique(const QString &nom, const QByteArray &octets);
// The file recoded into LignesWin, the reader at line 0 (the append reads it whole).
// False when the file could not be read.
bool ChargeLignesWin(const QString &nom);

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
