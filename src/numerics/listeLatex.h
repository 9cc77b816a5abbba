#pragma once
// The LaTeX document being built: one list of lines for the whole run, to which the export,
// the graphs' pictures and the model results append; the escapes of the user's own text;
// and the scope during which unit and value texts come out in siunitx form.
#include "numerics/uniteker.h"

#include <QString>
#include <QStringList>

#include <functional>

// The lines of the last document built, in order; emptied when a new one starts.
inline QStringList ListeLatex;

// s unchanged: program LaTeX.
void AjouteLigneLatex(const QString &s);
// s in text form (ChaineLatexTexte): Greek letters, superscripts, & # % written for LaTeX;
// backslashes and braces pass, so program LaTeX may go through too. Empty: an empty line.
void AjouteTexteLatex(const QString &s);
// "\item " followed by s in text form.
void AjouteItemLatex(const QString &s);

// The user's own text (comments, titles, meanings, cells, axis titles) with the characters
// LaTeX reads as commands, \ { } $ _ ^ ~, written as characters, and [ kept from opening an
// optional argument; to be put in text form next.
QString EchappeLatex(const QString &s);
// EchappeLatex, then the text form: what a user's text becomes in the document.
QString TexteUtilisateurLatex(const QString &s);

// ModeLatex for the lifetime of the guard, then as it was (false outside an export), also
// when an error leaves the scope.
class TgardeModeLatex
{
public:
    TgardeModeLatex() : avant_(ModeLatex) { ModeLatex = true; }
    ~TgardeModeLatex() { ModeLatex = avant_; }
    TgardeModeLatex(const TgardeModeLatex &) = delete;
    TgardeModeLatex &operator=(const TgardeModeLatex &) = delete;

private:
    bool avant_;
};

// --- the side files of the graphs, beside the LaTeX file, which names them without folder

// The mark of the export being written, in its side files' names: each export writes its
// side files under names of its own before the LaTeX file, which names them, replaces the
// old one; a reader never finds the LaTeX file of one export with the side files of
// another. Six ASCII letters and digits, drawn by TgardeMarqueLatex; empty outside an export.
inline QString MarqueLatex;

// A fresh MarqueLatex for the lifetime of the guard, then as it was; drawn again while
// prise says that a file already bears it.
class TgardeMarqueLatex
{
public:
    explicit TgardeMarqueLatex(const std::function<bool(const QString &marque)> &prise = {});
    ~TgardeMarqueLatex() { MarqueLatex = avant_; }
    TgardeMarqueLatex(const TgardeMarqueLatex &) = delete;
    TgardeMarqueLatex &operator=(const TgardeMarqueLatex &) = delete;

private:
    QString avant_;
};

// The side files' names are made of ASCII letters, digits and hyphens, which pgfplots opens
// whatever the name held (a quote would be taken for TeX's file-name quoting). The LaTeX
// file's own name without extension is kept to those, every other character written as "-"
// and its four hexadecimal digits ("chute 2" gives "chute-00202", "chute (2)"
// "chute-0020-00282-0029"): two exports of different names never share a side file. A name
// too long for that is cut and followed by "--" and a hash of the whole name, which the first
// form never holds.
QString BaseFichiersCoteLatex(const QString &nomFichier);
// The side file of curve k of the graph told by suffixe, without folder: the base, then "-"
// and MarqueLatex during an export, then suffixe, k and ".txt" ("chute-k3Zf9aV0.txt").
QString NomFichierCoteLatex(const QString &nomFichier, QChar suffixe, int k);
// nom (without folder) is the name of a side file of nomFichier written by an export, the one
// marked marque, or any when marque is empty.
bool EstFichierCoteLatex(const QString &nomFichier, const QString &nom, const QString &marque = {});
