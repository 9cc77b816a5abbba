#pragma once
// The formula scanner: cuts the text of a formula into tokens on demand for the parser,
// and keeps where the last token lies (1-based, in UTF-16 units) so that the window
// holding the formula can select the offending text.
#include <QChar>
#include <QString>

class Tscanner
{
public:
    // The first character is not read yet: call LitCaractere, then LitToken.
    Tscanner(const QString &texte, int &posErreur, int &LongErreur);

    // Reads the next character; "_" (a unit follows) and TAB end the formula.
    void LitCaractere();
    // Reads the next token into token; empty at the end. Raises ECompile.
    void LitToken();
    // The operator the current token stands for, or 0 when it is none. Comparisons
    // are refused (ECompile) outside the test of IF or PIECEWISE.
    QChar OperateurToken(bool dansTest) const;

    QString texte;
    int position = 1;      // index of the next character to read
    int longueur = 0;      // characters of the text
    QChar carCourant;      // the character just read, 0 at the end
    QString token;         // the last token read
    bool textePermis = false; // double-quoted texts allowed (test of IF or PIECEWISE)
    int &posErreur;        // start of the last token
    int &LongErreur;       // its length

private:
    void litIdentificateur();
    void litNombre();
    void litTexte();
    void litChiffres();
};
