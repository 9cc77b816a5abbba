#pragma once
// The line level of the native text file: the lines being written or read, the tag
// lines of sections (£) and sub-sections (&), the lines holding one value, the 8-bit
// coding of text lines and the whole-file byte recode between disk and working form.
// Lines are kept as bytes. Uncoded lines are Windows-1252; coded lines (EcritChaineWin,
// LitChaineWin) put Greek letters and superscripts on one byte each.
// One file is read or written at a time: the state below is not re-entrant.
#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>

#include <functional>

#include "numerics/garde.h"
#include "numerics/mesutil.h" // TAlphaColor

inline constexpr QChar CarSection(0x00A3); // '£'
inline constexpr QChar CarSousSection(u'&');

extern QList<QByteArray> LignesWin; // the lines written, or the lines of the file read
extern int IndexLigneWin;           // index of the next line to read
extern QString LigneWin;            // the reader's current line
extern bool FinFichierWin;          // the reader has passed the last line

// Writing: each call appends one line.
void EcritLigneWin(const QString &s); // Windows-1252, "?" for what it cannot hold
void EcritChaineWin(const QString &s); // coded text
void EcritSectionWin(int n, const QString &cle);     // "£3 NOM VAR"
void EcritSousSectionWin(int n, const QString &cle); // "&12 VALEUR VAR"
void EcritEntierWin(int n);
void EcritReelWin(double x); // "." as separator; an empty line for NaN
void EcritCouleurWin(TAlphaColor c);

TAlphaColor CouleurSansAlpha(TAlphaColor c);
// A stored 24-bit colour made opaque; a colour too light to be seen (R+G+B > 650) is black.
TAlphaColor CouleurVisible(TAlphaColor v);
// The text of a line or a field as a strict integer; as a 64-bit one, blanks around allowed
// (colours were written signed or unsigned, with or without alpha). Raise EGetFloatError.
int EntierStrict(const QByteArray &texte);
long long EntierLong(const QByteArray &texte);

// Reading. Past the last line every line is empty and FinFichierWin is true.
bool LitEnteteWin(); // false for an empty file or a first line without the header words
QString LitLigneWin();
QString LitChaineWin();
double LitReelWin(); // empty, "NAN" and the old marker 1E-26 give NaN; raises EGetFloatError
bool LitBooleanWin();
int LitEntierWin(); // strict; raises EGetFloatError
TAlphaColor LitCouleurWin(); // the current line, no line is read; raises EGetFloatError

// Coding of text lines and Windows-1252 of uncoded lines. ≤ and ≥ are written "<=" and
// ">=", which read back as ≤ and ≥; the micro sign µ as its UTF-8 pair C2 B5, which reads
// back as µ (the byte B5 alone is the Greek μ, as files have always had it).
QByteArray CodeChaineWin(const QString &s);
QString DecodeChaineWin(const QByteArray &ligne);
QByteArray VersWindows1252(const QString &s);
QString DeWindows1252(const QByteArray &ligne);
// The characters of s that a text line (coded, or Windows-1252) does not give back as they
// were, each once, in their order; empty when the line keeps s whole. "<=" and ">=", which
// read back as ≤ and ≥, are no loss: the formulas take both forms alike.
QString CaracteresPerdusWin(const QString &s, bool code);
// What a text line (coded, or Windows-1252) gives back of s once written and read.
QString RelueWin(const QString &s, bool code);
// What sees each text line written (EcritLigneWin, EcritChaineWin) with whether it is coded:
// the check of what a save cannot hold, whoever writes the line. Returns the previous one.
using TobservateurTexteWin = std::function<void(const QString &texte, bool code)>;
TobservateurTexteWin InstalleObservateurTexteWin(TobservateurTexteWin observateur);
using TgardeObservateurTexteWin = Tgarde<InstalleObservateurTexteWin>;
// The text a line holds instead of s (EcritLigneWin, EcritChaineWin; the observer sees it):
// the native writer has the graphs' settings write each renamed quantity under the name the
// file holds for it. Returns the previous one.
using TsubstitutionTexteWin = std::function<QString(const QString &texte)>;
TsubstitutionTexteWin InstalleSubstitutionTexteWin(TsubstitutionTexteWin substitution);
using TgardeSubstitutionTexteWin = Tgarde<InstalleSubstitutionTexteWin>;

// A file read as the reader goes: piece() gives the next bytes of the file in working form
// (empty at its end). LignesWin then holds a window of the file's lines, refilled when the
// reader passes its last one (IndexLigneWin starts again at 1, the line just read kept at
// index 0); the lines point into the piece they came from and are valid until the next
// refill. LitEnteteWin reads the first window.
void OuvreFluxWin(std::function<QByteArray()> piece);
void FermeFluxWin();
// The next line as bytes, as LitLigneWin reads it but without making it LigneWin.
QByteArray LitOctetsWin();

// Whole-file byte recode, in memory: working form -> disk, and disk -> working form. Text
// without a byte that the recode changes (four byte values from 0x80 on) is returned as it
// is, without a copy.
QByteArray RecodeFichierEcriture(const QByteArray &travail);
QByteArray RecodeFichierLecture(const QByteArray &fichier);
// Whether the bytes hold one from 0x80 on (the only ones the recode changes).
bool OctetsEtendus(const QByteArray &octets);
// The working form of LignesWin (LF after every line), and LignesWin loaded from one
// (lines end at LF, CR or CR LF, and point into the text, kept until FermeFluxWin or the
// next load; the reader starts again at line 0).
QByteArray TexteTravailWin();
void ChargeTravailWin(const QByteArray &travail);

// Key entry of numeric edits: '.' and ',' become the decimal separator; a key that a
// number cannot hold becomes QChar(0) (swallowed).
void FiltreToucheNombre(QChar &key);
// A digit or a superscript digit gives its value; any other character 0.
int ValeurChiffre(QChar c);
// The letters and digits of s, in order; a subscript digit is the digit (U₁ gives U1).
QString FiltreAlphaNum(const QString &s);
// Non-overlapping occurrences of sub in s, searched from the left.
int NbreOccurrences(const QString &s, const QString &sub);

// The colour of key `nom` in the section "Color" of the preferences file (a CSimpleIniA);
// c is left alone when the key is missing or 0.
template <class Ini>
void litAttributCouleur(const Ini &ini, const char *nom, TAlphaColor &c)
{
    const long v = ini.GetLongValue("Color", nom, 0);
    if (v != 0)
        c = CouleurVisible(static_cast<TAlphaColor>(v));
}
