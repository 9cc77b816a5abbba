#pragma once
// The LaTeX document being built: one list of lines for the whole run, to which the export,
// the graphs' pictures and the model results append; the escapes of the user's own text;
// and the scope during which unit and value texts come out in siunitx form.
#include "numerics/uniteker.h"

#include <QString>
#include <QStringList>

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
