#pragma once
// The CSV import: what the ordinary table builder (mesfileCSV.cpp) and the instrument and
// data-logger readers (mesfileCSVDialectes.cpp) share during one call of LitCSV, over the
// row scanner (lignesCSV.h). Names, units and comments are decoded by DecodeTexte (UTF-8
// when they are valid UTF-8, else Windows-1252).
#include "files/lignesCSV.h"

#include "document/genres.h"

#include <QString>
#include <QStringList>

#include <vector>

class Tpage;

// The state of one import: the file's lines and the pages and quantities it made.
class TlectureCSV : public TrangeesCSV
{
public:
    TlectureCSV(QByteArray texte, bool nouveauFichier) : TrangeesCSV(std::move(texte)), nouveau(nouveauFichier) {}

    const bool nouveau;             // a new document, else a merge
    std::vector<Tpage *> pagesLues; // the pages this import filled
    QStringList aSupprimer;         // names of the quantities deleted at the end
};

// --- shared by the readers
// Non-overlapping occurrences of mot in texte.
int OccurrencesCSV(QByteArrayView texte, QByteArrayView mot);
// The name of an empty header field n (from 1): t, V1, V2, then Var3, Var4...
QString NomParDefautCSV(int n);

// --- the instrument and data-logger readers; each answers the result of LitCSV
bool LitOscilloMemoire(TlectureCSV &l);
bool LitOscilloDescription(TlectureCSV &l);
bool LitOscilloEnregistrement(TlectureCSV &l);
// The current line is the one that named the instrument.
bool LitSpectrophotometre(TlectureCSV &l);
bool LitEnregistreur(TlectureCSV &l);
// A line 1 whose fields are each "Name (unit) Run #n": the logger export with one title line.
bool TitreEnregistreur(QByteArrayView ligne, char separateur);
bool LitEnregistreurTitre(TlectureCSV &l);
