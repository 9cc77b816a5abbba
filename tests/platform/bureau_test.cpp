// The desktop services: the Qt one hands paths and addresses to QDesktopServices, whose
// handlers stand in for the desktop here; the recorder and the absent service open nothing.
#include "platform/bureau.h"
#include "platform/bureauScripte.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Stands in for the desktop: keeps what it was handed.
class Bureau : public QObject
{
    Q_OBJECT
public:
    // Each URL handed to the handler, in the order received.
    QList<QUrl> recus;
public slots:
    // setUrlHandler calls this slot by its name, "ouvre".
    void ouvre(const QUrl &url) { recus.append(url); }
};

} // namespace

TEST(Ouvre, FileNameReachesTheDesktopUnchangedAndNothingRuns)
{
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString ancien = QDir::currentPath();
    // Any touch run by a shell would create x or y in this temporary directory, where the test
    // looks for them.
    QDir::setCurrent(dossier.path());
    TServiceBureauQt qt;
    // The guard installs qt as the service for this scope.
    TgardeServiceBureau garde(&qt);
    Bureau bureau;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &bureau, "ouvre");

    // Quotes, $(), backticks and a backslash in the name must reach the handler unchanged and must
    // not run.
    const QString chemin = dossier.path() + QStringLiteral("/mes \"données\" $(touch x) `touch y` \\z.mw3");
    EXPECT_TRUE(OuvreFichier(chemin));
    ASSERT_EQ(bureau.recus.size(), 1);
    EXPECT_TRUE(bureau.recus[0].isLocalFile());
    EXPECT_EQ(bureau.recus[0].toLocalFile(), chemin);
    EXPECT_FALSE(QFileInfo::exists(dossier.filePath(QStringLiteral("x"))));
    EXPECT_FALSE(QFileInfo::exists(dossier.filePath(QStringLiteral("y"))));

    // Removing the handler keeps later tests from reaching this destroyed Bureau, and the working
    // directory is restored.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QDir::setCurrent(ancien);
}

TEST(Ouvre, WebAddressIsHandedAsItIs)
{
    TServiceBureauQt qt;
    TgardeServiceBureau garde(&qt);
    Bureau bureau;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &bureau, "ouvre");
    const QString adresse = QStringLiteral("https://exemple.org/page?q=$(touch%20x)&r=\"a\"");
    EXPECT_TRUE(OuvreURL(adresse));
    ASSERT_EQ(bureau.recus.size(), 1);
    // The query, with its $() and quotes, is passed on as it is.
    EXPECT_EQ(bureau.recus[0], QUrl(adresse));
    EXPECT_EQ(bureau.recus[0].host(), QStringLiteral("exemple.org"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

TEST(Ouvre, WithoutADesktopNothingOpensAndTheRecorderKeepsWhatItWasGiven)
{
    Bureau bureau;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &bureau, "ouvre");
    // With no service installed the call fails, and the handler is never reached.
    EXPECT_FALSE(OuvreFichier(QStringLiteral("/tmp/a.mw3"))); // no service installed
    {
        TServiceBureauScripte enregistreur;
        EXPECT_TRUE(OuvreFichier(QStringLiteral("/tmp/b.mw3")));
        // A refused call is still recorded.
        enregistreur.accepte = false;
        EXPECT_FALSE(OuvreURL(QStringLiteral("https://exemple.org")));
        EXPECT_EQ(enregistreur.fichiers, QStringList{QStringLiteral("/tmp/b.mw3")});
        EXPECT_EQ(enregistreur.urls, QStringList{QStringLiteral("https://exemple.org")});
    }
    // Leaving the block removes the recorder, so no service remains.
    EXPECT_FALSE(OuvreURL(QStringLiteral("https://exemple.org"))); // the recorder is gone
    EXPECT_TRUE(bureau.recus.isEmpty());
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

#include "bureau_test.moc"
