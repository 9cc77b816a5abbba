#pragma once
// The text tables, read from a file (mesfileTableur.cpp) or from the clipboard
// (mesfilePressePapier.cpp) by the same reader.
#include "document/genres.h"

#include <QByteArray>
#include <QString>

class TFichierMesuriel;
class Tpage;

// A text table loaded into the line store f.donnees, then read as a new document or
// appended as a page. The flags of a read are set for its time; the line store is emptied after it. On
// false ErreurFichier is "Format fichier incorrect" and the document is as it was given: a
// new document is emptied again, an append loses what it added.
bool LitTexteTableur(TFichierMesuriel &f, const QString &texte, bool ajout);
// The same from the text's bytes, valid UTF-8 (Utf8Fichier of a file's bytes).
bool LitOctetsTableur(TFichierMesuriel &f, QByteArray utf8, bool ajout);

// The section of the text column of quantity code on page p, as the text tables hold it:
// the tag with the count of lines, the name, then one line a row, each cell as the exports
// write a text (CelluleTexteTabulee: no TAB nor line end inside, then protected), lines ended
// by fin but the last.
QString SectionTextes(CodeGrandeur code, const Tpage &p, const QString &fin);

// The text of the clipboard; empty when it holds none or when no GUI application runs.
QString TextePressePapier();
