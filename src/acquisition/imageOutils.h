#pragma once
// What the image windows share besides their picture control: choosing and loading an image,
// the marks drawn over it, and the key filter of their number edits.
#include <QString>

#include <initializer_list>

class QAbstractButton;
class QColor;
class QImage;
class QLineEdit;
class QPainter;
class QPointF;

// The image chosen through the file choice with the filter "Images"; empty when cancelled.
QString ChoisitImage();
// The image in RGB32; raises EMesuriel when the file cannot be read.
QImage ChargeImage(const QString &nomFichier);
// "Lecture de " followed by the file name without its folder.
QString TitreLecture(const QString &nomFichier);

// The distance between two points, in their pixels.
double Distance(QPointF a, QPointF b);

// A cross at p: two strokes of 3 image pixels on either side.
void DessineCroix(QPainter &p, QPointF centre);
// The mark of a clicked point, drawn in image pixels at zoom pasZoom: a cross 17 screen pixels
// across in the colour, 2 pixels thick, over a 4-pixel halo of white or black, whichever
// stands out from the colour, so that it shows on the curve and on any background.
void DessineMarque(QPainter &p, QPointF centre, const QColor &couleur, double pasZoom);
// A filled triangle with its tip at pointe and its base centred at base, of the given half-width.
void DessineFleche(QPainter &p, QPointF pointe, QPointF base, double demiLargeur);

// The button as wide as the widest of the captions it shows in turn, whatever the one it shows:
// the row it sits in does not shift when the caption changes.
void LargeurCommune(QAbstractButton *bouton, std::initializer_list<QString> legendes);

// The number edits' key filter: the keys the number reader reads, any other refused and said.
void FiltreNombre(QLineEdit *edit);
