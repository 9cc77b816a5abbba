/*
 * Helpers shared by the image windows: choosing and loading an image file, small drawing routines
 * for marks over an image, and two widget helpers for edits and buttons. The drawing routines work
 * in whatever units the painter uses. DessineMarque divides its sizes by the zoom, so with a
 * painter scaled to image pixels its cross keeps a fixed size on screen.
 */
#include "acquisition/imageOutils.h"

#include "numerics/constmes.h"
#include "numerics/dialogue.h"
#include "numerics/exceptions.h"
#include "platform/champNombre.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

QString ChoisitImage()
{
    TdemandeFichier demande;
    demande.filtres = {QStringLiteral("Images (*.bmp *.jpg *.png *.gif *.tif *.tga *.jpeg)")};
    return NomFichierOuvrir(demande);
}

QImage ChargeImage(const QString &nomFichier)
{
    QImageReader lecteur(nomFichier);
    // Auto-transform applies the orientation stored in the file, so the pixels come out upright.
    lecteur.setAutoTransform(true);
    QImage image = lecteur.read();
    if (image.isNull())
        throw EMesuriel(constmes::erImageIllisible + QFileInfo(nomFichier).fileName());
    // Every loaded image is turned into RGB32 before it is returned.
    return image.convertToFormat(QImage::Format_RGB32);
}

QString TitreLecture(const QString &nomFichier)
{
    return QStringLiteral("Lecture de ") + QFileInfo(nomFichier).fileName();
}

double Distance(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

void DessineCroix(QPainter &p, QPointF c)
{
    p.drawLine(c - QPointF(3, 0), c + QPointF(3, 0));
    p.drawLine(c - QPointF(0, 3), c + QPointF(0, 3));
}

void DessineMarque(QPainter &p, QPointF c, const QColor &couleur, double pasZoom)
{
    // A zero or negative zoom counts as 1, which avoids dividing by zero below.
    const double z = pasZoom > 0 ? pasZoom : 1;
    // At zoom 2, demi is 4 image pixels, that is 8 screen pixels on each side of the centre.
    const double demi = 8 / z;
    const auto croix = [&](const QColor &teinte, double epaisseur) {
        QPen stylo(teinte, epaisseur / z);
        stylo.setCapStyle(Qt::SquareCap);
        p.setPen(stylo);
        p.drawLine(c - QPointF(demi, 0), c + QPointF(demi, 0));
        p.drawLine(c - QPointF(0, demi), c + QPointF(0, demi));
    };
    // Luma with the usual weights: pure blue (0, 0, 255) gives about 29, which is dark and gets a
    // white halo; yellow (255, 255, 0) gives about 226 and gets a black one.
    const bool sombre = 0.299 * couleur.red() + 0.587 * couleur.green() + 0.114 * couleur.blue() < 128;
    const QPen avant = p.pen();
    // The 4-wide halo goes first and the 2-wide colour on top, leaving one screen pixel of halo on
    // each side.
    croix(sombre ? Qt::white : Qt::black, 4);
    croix(couleur, 2);
    // The caller's pen is put back, so later drawing is unaffected.
    p.setPen(avant);
}

void DessineFleche(QPainter &p, QPointF pointe, QPointF base, double demiLargeur)
{
    const QPointF d = pointe - base;
    const double l = std::hypot(d.x(), d.y());
    // A zero-length arrow has no direction, so nothing is drawn.
    if (l == 0)
        return;
    // n is the unit normal times the half-width. Example: tip (10, 0), base (0, 0), half-width 2
    // give n = (0, 2) and the triangle (10, 0), (0, 2), (0, -2).
    const QPointF n(-d.y() / l * demiLargeur, d.x() / l * demiLargeur);
    QPainterPath chemin;
    chemin.moveTo(pointe);
    chemin.lineTo(base + n);
    chemin.lineTo(base - n);
    chemin.closeSubpath();
    // The triangle is filled with the pen's colour; the painter's brush is not used.
    p.fillPath(chemin, p.pen().color());
}

void FiltreNombre(QLineEdit *edit) { FiltreChampNombre(edit); }

void LargeurCommune(QAbstractButton *bouton, std::initializer_list<QString> legendes)
{
    const QString legende = bouton->text();
    // The measure starts from the current caption, so the button is never narrower than that
    // caption.
    int largeur = bouton->sizeHint().width();
    for (const QString &l : legendes) {
        bouton->setText(l);
        largeur = std::max(largeur, bouton->sizeHint().width());
    }
    // Each caption is set only to measure it; the one shown before is put back.
    bouton->setText(legende);
    bouton->setFixedWidth(largeur);
}
