#pragma once
// What the text imports (the CSV import, the text tables and the clipboard) share: the
// decoding of a file's bytes, the cutting into lines, and the dates and times of a cell,
// read in the order of the short date format (FormatDateCourte); and the cells as the table
// exports and copies write them back.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// The bytes of a text as UTF-8 without a byte order mark: a UTF-16 text with its mark is
// converted, a UTF-8 mark dropped; a text without a mark is left as it is.
QByteArray Utf8SansMarque(QByteArray texte);
// Bytes that are no text (an image, a program, random bytes opened as a table): a NUL byte,
// or control characters other than TAB, line ends, form feed and the end-of-file mark for
// more than one byte in a hundred. A text is given in UTF-8 (Utf8SansMarque).
bool OctetsBinaires(QByteArrayView octets);
// Bytes without byte order mark as text: UTF-8, or Windows-1252 when they are not valid UTF-8.
QString DecodeTexte(QByteArrayView octets);
// The text of a file: a byte order mark chooses its coding; without one, DecodeTexte.
QString DecodeTexteFichier(QByteArray octets);
// The same text as valid UTF-8 bytes: a file without a byte order mark that is ASCII or
// valid UTF-8 is returned as it is, without a copy.
QByteArray Utf8Fichier(QByteArray octets);
// A text in UTF-8 and its lines, cut at CR LF, LF or CR (the end of the last line makes no
// empty line); the lines view the bytes, which stay as they were loaded. A line is decoded
// only when asked for as text, so that rows of numbers are read from the bytes.
class TlignesTexte
{
public:
    void charge(QByteArray utf8);
    void vide();
    int size() const { return int(lignes_.size()); }
    QByteArrayView octets(int i) const { return lignes_[size_t(i)]; }
    QString operator[](int i) const { return QString::fromUtf8(lignes_[size_t(i)]); }

private:
    QByteArray texte_;
    std::vector<QByteArrayView> lignes_;
};

// Day number (from 30 December 1899) of a date written with '/' in the order of the short
// date format; a two-digit year is the one at most 50 years ahead of today.
bool LitDateCourte(QByteArrayView t, double &jours);
// Fraction of a day of a time h:mm or h:mm:ss (seconds may have decimals).
bool LitHeureCourte(QByteArrayView t, double &fraction);
// A date and a time in one field ("12/03/2021-10:15", "12/03/2021 10:15"): the hour is the
// run of digits before the first ':', the date what precedes it less one joining character.
bool LitDateHeureCourte(QByteArrayView t, double &jours);
// Day number of a date written year first, as ISO 8601 has it ("2024-03-12"), with or without
// a time of day after a blank or a 'T' ("2024-03-12 10:15:00", "2024-03-12T10:15");
// *heure tells the text held a time. False for any other text and for a date that no
// calendar has (2024-02-30).
bool LitDateIso(QByteArrayView t, double &jours, bool *heure = nullptr);
// Whether the text begins as such a date (four digits, '-', two digits, '-', two digits).
bool FormeDateIso(QByteArrayView t);
// A day number as LitDateIso reads it back: the date "yyyy-MM-dd", with the time of day
// "hh:mm:ss" after a blank when heure is set; empty beyond the years of four digits.
QString EcritDateIso(double jours, bool heure);
// The date, the time of day or both of a day number as the three readers above read them
// back: the date with '/' in the order of the short date format (four-digit year), the time
// h:mm:ss to the second, one blank between them.
QString EcritDateHeureCourte(double jours, bool date, bool heure);
// A text as a cell that a spreadsheet and the program's readers keep as text: an apostrophe
// before a text they would take for a formula (=, +, -, @, TAB or CR first), for a value
// (a number, a date, a time, NaN: "007", "1e3", "12/03/2024") or for the end of the rows or a
// section of the text tables ('&' first: "&co", "&3 INCERT"), and before one that begins
// with apostrophes followed by such a text, so that TexteCellule gives back every text.
// The CSV export and the copy of the table write texts so.
QString CelluleNeutre(QString texte);
// The same for a formula alone: a name, a unit or a meaning in a CSV file.
QString CelluleSansFormule(QString texte);
// The text of a cell written by CelluleNeutre.
QString TexteCellule(QString cellule);
// A text as one cell of a TAB-separated line: TAB and line ends become blanks, so that the
// line never breaks inside the cell.
QString CelluleTabulee(QString texte);
// A text value as one cell of a TAB-separated line, protected as CelluleNeutre protects it
// once its TAB and line ends are blanks: "\tx" is written " x", without an apostrophe that
// nothing would take off.
QString CelluleTexteTabulee(QString texte);
