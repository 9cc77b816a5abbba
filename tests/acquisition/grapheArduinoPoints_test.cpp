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
