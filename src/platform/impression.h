#pragma once
// Text lines printed one under the other between graphs, with one shared position on
// the page and a new page when the bottom margin is reached. Lengths are in units of
// the printer's device (its pixels).
#include <QPointF>
#include <QString>
#include <QStringList>

class QAbstractItemModel;
class QPainter;
class QPrinter;

struct TPrinterRecord
{
    QPointF Cur;       // current writing position
    float MargeTexte;  // page width / 21: left edge of the lines and top of every page
    QPointF Finish;    // right and bottom limits: page size minus the margin
    float HeightLine;  // 1.1 times the height of "A" in the printing font
};
inline TPrinterRecord Imprimante{};
// Printing works; cleared when the printer cannot start or a line cannot be printed. The
// print menu items follow it.
inline bool ImprimanteOK = true;

// The print job in progress, shared by text lines and graphs. DebutImpression starts a
// painter on the printer (false, and ImprimanteOK cleared, when the printer cannot
// start); without any printer (and no file to print to) it says so, pointing to the PDF
// export, instead of failing in silence. FinImpression ends the job.
bool DebutImpression(QPrinter &printer);
void FinImpression();
// Ends the print job when it goes out of scope, however the printing ends (a graph may fail).
struct TfinImpression
{
    ~TfinImpression() { FinImpression(); }
};
QPainter *CanevasImpression();

// Prepares text printing: font size 12, margins and limits from the page, y raised to
// at least the top margin (a new page when below the bottom limit).
void InitImpression(float &y);
// Writes one line at the current position, then goes to the next line; y := the new
// position. A failure clears ImprimanteOK and is not reported further.
void ImprimeLigne(const QString &texte, float &y);
void LigneSuivante();
void NouvellePageImpression();
// The title when not empty, then every line.
void ImprimeLignes(const QStringList &lignes, const QString &titre, float &y);
// One line per row of the grid: every cell's text followed by one space.
void ImprimeGrille(const QAbstractItemModel &grille, float &y);
