#pragma once
// The expressions memo compiled line by line. A line is a comment, defines a computed
// quantity (name = formula, y' = ... for a differential equation, x[i] = ... for a
// recurrence and x[0] = ... for its first value), or evaluates a formula once ("-->" and its
// value follow). What follows "-->" is the program's annotation, which the compilation
// ignores. The lines are read and changed through TlignesMemo, which the values window
// implements over its memo's text and the tests over a list.
#include <QString>

class TlignesMemo
{
public:
    virtual ~TlignesMemo() = default;
    virtual int Nombre() const = 0;
    virtual QString Ligne(int i) const = 0;
    virtual void Remplace(int i, const QString &ligne) = 0;
    // A new line i, before the line that was i (at the end when i is Nombre()).
    virtual void Insere(int i, const QString &ligne) = 0;
    virtual void Supprime(int i) = 0;
};

// Where a line failed: position (from 1) and length of the faulty text within the line, and
// the help topic of the message (MessageErreurCompile).
struct TerreurLigne
{
    int position = 1;
    int longueur = 1;
    int aide = 0;
};

// Leading empty lines go; empty lines at the end are cut down to one.
void RangeLignes(TlignesMemo &memo);
// Compiles line i into the document. False when it fails: MessageErreurCompile says why, the
// quantities the line added are removed again.
bool CompileLigne(TlignesMemo &memo, int i, TerreurLigne &erreur);
// Once every line compiled: the lines of global constants show their value after "-->",
// those of other quantities lose their annotation, and the formulas evaluated once show
// their value and unit.
void AnnoteLignes(TlignesMemo &memo);
// The message asking for the value of the first typed constant missing on the current page
// that a formula uses; empty when none is missing.
QString ParametreManquant();
