#pragma once
// The PDF report: the ticked parts of the document laid out in a text document (headings,
// text lines, graph bitmaps, grids as tabulated text), then written as a PDF file.
#include "files/impressionDocument.h"

#include <QString>
#include <QStringList>

class QImage;
class QTextCursor;
class QTextDocument;

// The width of a graph's bitmap in the report; its height keeps the bitmap's proportions.
inline constexpr int LargeurImageRapport = 500;
// The resolution of the report's pages (dots per inch): its pictures are drawn at it.
inline constexpr int ResolutionRapport = 300;
// The pixels a picture LargeurImageRapport wide takes on the report's page.
int PixelsImageRapport();

// A heading: bold, 14 points, centred, on a line of its own; what follows is plain text again.
void AjouteTitreRapport(QTextCursor &curseur, const QString &titre);
// Each line as plain, left-aligned text on a line of its own.
void AjouteLignesRapport(QTextCursor &curseur, const QStringList &lignes);
// The bitmap, 500 wide, added to the document as an image of its own (no file is involved),
// then a line break. Nothing for an empty bitmap.
void AjouteImageRapport(QTextCursor &curseur, const QImage &image);

// A grid as a table without borders, each column as wide as its widest cell and set apart
// from the next by three characters' width; what follows is plain text again.
void AjouteGrilleRapport(QTextCursor &curseur, const TgrilleLatex &grille);
// A grid as lines of text where a TAB counts for five characters: column c is
// w(c) = 1 + (its longest cell's length div 5) TABs wide and each cell is followed by
// w(c) - (its length div 5) TABs.
QStringList GrilleEnTexte(const TgrilleLatex &grille);

// Empties the document, then: the expressions under "Grandeurs"; the model lines under
// "Modélisation", then each active page's title and fit results; the variables graph under
// its title (titreVariab) when it has one; the
// Fourier graph under "Fourier"; the statistics graph and both grids (as tables) under
// "Statistique".
// A part is there only when ticked and offered (VisibiliteImpression); a graph that shows no
// data is left out, with its heading and grids. The graphs are drawn PixelsImageRapport wide.
void ConstruitRapport(QTextDocument &document, const TchoixLatex &choix, const TcontexteLatex &contexte);

// The document laid out on A4 pages with their margins, as the PDF file has it; a heading
// that would end a page starts the next one, with what follows it.
void MetEnPagesRapport(QTextDocument &document);

// The document on A4 pages, without header, footer or page numbers, as the PDF file nom
// (replaced only once whole). EMesuriel "Erreur d'écriture du fichier …" (its name) when it cannot be written,
// erFichierProtege when the user protected it.
void EcritRapportPdf(const QTextDocument &document, const QString &nom);
