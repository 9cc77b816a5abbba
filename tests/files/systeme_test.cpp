/*
 * Tests desktop helpers: opening a file or a web address, centring a dialog over the main window,
 * setting one pixel, and reading the modifier keys. The opening tests register a Bureau as the URL
 * handler for a scheme, so the URL lands in its list instead of reaching the desktop, and they
 * unset it afterwards. The file test also works from a temporary folder, so any command hidden in
 * the name would leave a file there.
 */
#include "files/mesutilGui.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Stands in for the desktop: keeps what it was handed.
class Bureau : public QObject
{
    Q_OBJECT
public:
    // The URLs received, in order of arrival; a single call must yield exactly one entry.
    QList<QUrl> recus;
public slots:
    // setUrlHandler calls this slot by its name, so it must stay a slot; that needs Q_OBJECT and
    // the moc include at the end of the file.
    void ouvre(const QUrl &url) { recus.append(url); }
};

} // namespace

TEST(Ouvre, FileNameReachesTheDesktopUnchangedAndNothingRuns)
{
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString ancien = QDir::currentPath();
    // Makes a command run through a shell, such as touch x, create its file in the temporary
    // folder, where the checks on x and y look for it.
    QDir::setCurrent(dossier.path());
    Bureau bureau;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &bureau, "ouvre");

    const QString chemin = dossier.path() + QStringLiteral("/mes \"données\" $(touch x) `touch y` \\z.mw3");
    EXPECT_TRUE(OuvreFichier(chemin));
    ASSERT_EQ(bureau.recus.size(), 1);
    EXPECT_TRUE(bureau.recus[0].isLocalFile());
    // The name must survive the trip to a local-file URL and back unchanged, including its quotes,
    // backslash and spaces.
    EXPECT_EQ(bureau.recus[0].toLocalFile(), chemin);
    EXPECT_FALSE(QFileInfo::exists(dossier.filePath(QStringLiteral("x"))));
    EXPECT_FALSE(QFileInfo::exists(dossier.filePath(QStringLiteral("y"))));

    // The handler registration is global; undoing it keeps later tests from reaching this
    // destroyed Bureau.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QDir::setCurrent(ancien);
}

TEST(Ouvre, WebAddressIsHandedAsItIs)
{
    Bureau bureau;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &bureau, "ouvre");
    const QString adresse = QStringLiteral("https://exemple.org/page?q=$(touch%20x)&r=\"a\"");
    EXPECT_TRUE(OuvreURL(adresse));
    ASSERT_EQ(bureau.recus.size(), 1);
    EXPECT_EQ(bureau.recus[0], QUrl(adresse));
    EXPECT_EQ(bureau.recus[0].host(), QStringLiteral("exemple.org"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

TEST(CentreFiche, CentresOverTheMainWindow)
{
    QMainWindow principale;
    principale.setGeometry(100, 50, 801, 600);
    QDialog fiche;
    fiche.resize(200, 101);
    CentreFiche(&fiche);
    // Worked numbers: (801 - 200) / 2 = 300.5 gives 300, and (600 - 101) / 2 = 249.5 gives 249, so
    // both halves are rounded down here.
    EXPECT_EQ(fiche.pos(), QPoint(100 + 300, 50 + 249));
    fiche.resize(1000, 700); // larger than the main window: goes up and left
    CentreFiche(&fiche);
    // (801 - 1000) / 2 = -99.5 is expected as -99, and (600 - 700) / 2 = -50, so a negative half
    // is rounded toward zero.
    EXPECT_EQ(fiche.pos(), QPoint(100 - 99, 50 - 50));
}

TEST(DessinePixel, SetsOnePixelAndIgnoresPointsOutside)
{
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(0u);
    DessinePixel(image, 1, 2, 0xFF112233);
    // x = 4 equals the width, one past the last column, so this call and the next must leave the
    // image untouched.
    DessinePixel(image, 4, 0, 0xFFFFFFFF);
    DessinePixel(image, -1, 0, 0xFFFFFFFF);
    EXPECT_EQ(image.pixel(1, 2), 0xFF112233u);
    int allumes = 0;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            allumes += image.pixel(x, y) != 0;
    EXPECT_EQ(allumes, 1);
}

TEST(EtatTouches, OffscreenHoldsNoModifier)
{
    // Under the offscreen platform no key is held, so the state must be empty.
    EXPECT_EQ(EtatTouches(), TShiftState());
    EXPECT_FALSE(ToucheShift());
}

#include "systeme_test.moc"
