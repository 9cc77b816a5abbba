#pragma once
// The interference profile window's plot: the luminance and the red, green and blue profiles
// along the profile line, drawn under the image points they come from, with two cursors.
#include <QRectF>
#include <QWidget>

#include <array>
#include <functional>

class QPainter;

// A plot axis: screen = a × value + b.
class TmondeOptique
{
public:
    TmondeOptique(double mini, double maxi, double a, double b) : mini(mini), maxi(maxi), a(a), b(b) {}
    double ToScreen(double v) const { return a * v + b; }
    double ToReal(double p) const { return (p - b) / a; }
    double mini, maxi, a, b;
};

// The cursor a press on the plot moves.
enum class TstyleDragX { Aucun, X1, X2 };

// One value per profile index, -4096..4096.
inline constexpr int IndexMaxOptique = 4096;
class TvecteurOptique
{
public:
    double &operator[](int i) { return v_[std::size_t(i + IndexMaxOptique)]; }
    double operator[](int i) const { return v_[std::size_t(i + IndexMaxOptique)]; }
    void efface() { v_.fill(0); }

private:
    std::array<double, 2 * IndexMaxOptique + 1> v_{};
};

class TgrapheOptique
{
public:
    TgrapheOptique();

    // mondeX over valeurX[debutG]..valeurX[finG] across LimiteCourbe, mondeY -0.05..1.05 bottom to top.
    void WindowXY();
    // White ground, the profiles asked for, then the two cursors.
    void DrawG(QPainter &p, QSize taille);

    QRectF LimiteCourbe;
    TmondeOptique mondeX{0, 1, 1, 0}, mondeY{-0.05, 1.05, 1, 0};
    int debutG = 0, finG = 0;
    double dimPix = 1;
    TvecteurOptique valeurX, Intensite, rouge, vert, bleu;
    bool wR = true, wG = true, wB = true, wL = true;
    std::array<double, 3> e_PointX{0, 100, 200}; // paint-box x of the cursors, by TstyleDragX
    double x1 = 0, x2 = 0;
};

// The paint box under the image: its painting and mouse handed to the window.
class TpaintBoxOptique : public QWidget
{
public:
    using QWidget::QWidget;
    std::function<void(QPainter &)> OnPaint;
    std::function<void(QPointF)> OnMouseDown, OnMouseMove, OnMouseUp;
    std::function<void()> OnMouseLeave;

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *) override;
};
