#pragma once
// The picture control of the image windows (video, curve digitising, chronophotography,
// interference profile). It shows one image at the windows' common zoom, turns control pixels
// into image pixels and back, finds the reference point under the mouse, and lets its window
// draw marks over the picture in image pixels. It sits at the top left of its panel and
// follows the panel's size once an image is shown.
#include <QImage>
#include <QPointF>
#include <QSize>
#include <QWidget>

#include <functional>
#include <span>

class ImageCanvas : public QWidget
{
    Q_OBJECT
public:
    // The cursors the windows' modes ask for.
    enum Curseur { Defaut, Croix, Deplacement, Cache };

    // The panel is the parent: its resizes reapply the zoom rule while an image is shown.
    explicit ImageCanvas(QWidget *panneau);

    // The zoom rule: z = min(panel width / image width, panel height / image height),
    // floor(z) when z > 1, z otherwise; 1 for an empty image or panel.
    static double zoom(QSize image, QSize panneau);

    // The image, drawn as it is (the window reloads it before each new set of marks). Its
    // size becomes the image size; the zoom is applied to the panel's size.
    void setImage(const QImage &image);
    const QImage &image() const { return Fimage; }
    bool aImage() const { return !Fimage.isNull(); }
    // Image size without an image (640 x 480 at creation), the zoom then stays as it is.
    void setTailleImage(QSize taille) { FtailleImage = taille; }
    int largeur() const { return FtailleImage.width(); }
    int hauteur() const { return FtailleImage.height(); }

    // The zoom rule for this panel size: pasZoom, the displayed size and the control's size.
    void appliqueZoom(QSize panneau);
    double pasZoom() const { return FpasZoom; }
    int largeurAff() const { return FtailleAff.width(); }
    int hauteurAff() const { return FtailleAff.height(); }

    QPointF versImage(QPointF controle) const { return controle / FpasZoom; }
    QPointF versControle(QPointF image) const { return image * FpasZoom; }
    // A control position counts only strictly inside the displayed picture.
    bool dedans(QPointF controle) const;
    // The index of the first point (control pixels) less than rayon away from the mouse; -1 if none.
    static int pointProche(QPointF souris, std::span<const QPointF> points, double rayon);

    void setCurseur(Curseur c);
    Curseur curseur() const { return Fcurseur; }

    // The window's marks, drawn after the image by a painter scaled to image pixels.
    void setDessus(std::function<void(QPainter &)> dessus) { Fdessus = std::move(dessus); }

signals:
    // Control pixels; the window turns them into image pixels.
    void appui(QPointF pos, Qt::MouseButton bouton);
    void deplacement(QPointF pos, Qt::MouseButtons boutons);
    void relache(QPointF pos, Qt::MouseButton bouton);
    void doubleClic(QPointF pos, Qt::MouseButton bouton);
    void sortie();
    // The zoom or the displayed size changed (new image size, resize of the panel).
    void zoomChange();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    QImage Fimage;
    QSize FtailleImage{640, 480};
    QSize FtailleAff{640, 480};
    double FpasZoom = 1;
    Curseur Fcurseur = Defaut;
    std::function<void(QPainter &)> Fdessus;
};
