// The Arduino window in point mode on a simulated board: the marks of the stored points and of
// the current values as the live graph draws them, and the captions of its options dialog.
#include "acquisition_fixture.h"

#include "acquisition/arduinoDlg.h"
#include "acquisition/grapheArduino.h"
#include "graph/graphkerPaintBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

class ArduinoPoints : public SurCarteSimulee<AcquisitionDemarree>
{
protected:
    // "Acquisition" once the window has decoded a line sent after the previous click.
    void acquisition(TArduinoForm &f)
    {
        const int avant = board.envoyees;
        ASSERT_TRUE(QTest::qWaitFor([&] { return board.envoyees > avant + 1 && f.NbreColonnes == 1; }, 10000));
        f.StartBtn->click();
    }
    // The pixels of channel 1's colour (pure blue, the edges of the antialiased marks left out).
    static std::vector<QPoint> pixelsBleus(const QImage &image)
    {
        std::vector<QPoint> p;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y);
                if (qBlue(c) > 200 && qRed(c) < 90 && qGreen(c) < 90)
                    p.emplace_back(x, y);
            }
        return p;
    }
};

// Values at the ends of their ranges (index 0, readings of 0): every mark lies whole inside the
// plot, off its axes, and each stored point is a mark a few pixels across.
TEST_F(ArduinoPoints, MarksAreVisibleAndWholeInsideThePlot)
{
    TArduinoForm &f = montreArduino();
    ASSERT_TRUE(f.VoieSerie->Active());
    ASSERT_TRUE(f.pointparpoint);
    board.Cadence(10, [](int) { return QByteArray("0\r\n"); });
    for (int k = 0; k < 3; ++k)
        acquisition(f);
    ASSERT_EQ(f.grapheA->NbrePoints(), 3);
    // The next line read: the current values are those of index 3.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.grapheA->monde[0]->valeurC == 3; }, 10000));
    const QImage graphe = f.PaintBox->grab().toImage();
    capture(&f, QStringLiteral("arduino_points"));
    const QRectF trace = f.grapheA->limiteCourbe; // the plot the last paint used, inside the axes
    const TmondeArduino &x = *f.grapheA->monde[0], &y = *f.grapheA->monde[1];
    const std::vector<QPoint> bleus = pixelsBleus(graphe);
    ASSERT_FALSE(bleus.empty());
    const QRectF dedans = trace.adjusted(2, 1, -1, -2); // the axes' pen left out
    const auto dehors = std::count_if(bleus.begin(), bleus.end(), [&](QPoint p) { return !dedans.contains(p); });
    EXPECT_EQ(dehors, 0);
    // Points 0..2 stored, the current one at index 3: the mark around each stored point.
    for (int j = 0; j < 3; ++j) {
        const QPointF centre(x.RealToWindow(j), y.RealToWindow(0));
        QRect boite;
        int n = 0;
        for (const QPoint &p : bleus)
            if (std::abs(p.x() - centre.x()) < 8 && std::abs(p.y() - centre.y()) < 8) {
                boite |= QRect(p, QSize(1, 1));
                ++n;
            }
        EXPECT_GE(n, 12) << j;
        EXPECT_GE(boite.width(), 6) << j;
        EXPECT_GE(boite.height(), 6) << j;
    }
}

// Two channels with the default ranges (Mini 0, Maxi 1): the first point (0, 90) lies far above
// the others, and it is in view as they are, a red circle inside the plot.
TEST_F(ArduinoPoints, EveryStoredPointIsInViewTheFirstOneToo)
{
    TArduinoForm &f = montreArduino();
    ASSERT_TRUE(f.pointparpoint);
    QByteArray ligne;
    board.Cadence(10, [&ligne](int) { return ligne; });
    const double points[4][2] = {{0, 90}, {1, 10}, {2, 20}, {3, 30}};
    for (const auto &p : points) {
        ligne = QByteArray::number(p[0]) + ',' + QByteArray::number(p[1]) + "\r\n";
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.NbreColonnes == 2 && f.grapheA->monde[2]->valeurC == p[1]; }, 10000));
        f.StartBtn->click();
    }
    f.TimerGrapheTimer();
    EXPECT_EQ(f.labelVoie[0]->text(), QStringLiteral("index=4"));
    const QImage graphe = f.PaintBox->grab().toImage();
    capture(&f, QStringLiteral("arduino_points_premier"));
    const QRectF trace = f.grapheA->limiteCourbe;
    const TmondeArduino &x = *f.grapheA->monde[1], &y = *f.grapheA->monde[2];
    EXPECT_GE(y.maxi, 90);
    for (const auto &p : points) {
        const QPointF centre(x.RealToWindow(p[0]), y.RealToWindow(p[1]));
        EXPECT_TRUE(trace.contains(centre)) << p[1];
        int rouges = 0;
        for (int dy = -8; dy <= 8; ++dy)
            for (int dx = -8; dx <= 8; ++dx) {
                const QPoint q = centre.toPoint() + QPoint(dx, dy);
                if (!graphe.rect().contains(q))
                    continue;
                const QRgb c = graphe.pixel(q);
                rouges += qRed(c) > 200 && qGreen(c) < 90 && qBlue(c) < 90;
            }
        EXPECT_GE(rouges, 12) << p[1];
    }
}

TEST_F(ArduinoPoints, TheOptionsSayFirstColumnRight)
{
    TArduinoForm &f = montreArduino();
    QString legende;
    QTimer::singleShot(0, [&] {
        auto *dlg = qobject_cast<TArduinoDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        legende = dlg->TempsArduinoCB->text();
        dlg->reject();
    });
    f.ToolsBtn->click();
    EXPECT_EQ(legende, QStringLiteral("Temps fourni par Arduino (première colonne)"));
}

} // namespace
