// The desktop's entry for the program and its document types, as installed beside it.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString source(const QString &chemin) { return QStringLiteral(MESURIEL_FIXTURES "/../../share/") + chemin; }

QStringList lignes(const QString &chemin)
{
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << chemin.toStdString();
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

TEST(Bureau, TheDesktopEntryHandsTheFilesToTheProgram)
{
    const QStringList entree = lignes(source(QStringLiteral("applications/mesuriel.desktop")));
    ASSERT_FALSE(entree.isEmpty());
    EXPECT_EQ(entree.first(), u"[Desktop Entry]");
    for (const char *ligne : {"Type=Application", "Name=Mesuriel", "Exec=mesuriel %F", "Icon=mesuriel",
                              "Terminal=false", "MimeType=application/x-mesuriel;application/x-mesuriel+xml;"})
        EXPECT_TRUE(entree.contains(QString::fromUtf8(ligne))) << ligne;
    EXPECT_TRUE(QFile::exists(source(QStringLiteral("icons/hicolor/scalable/apps/mesuriel.svg"))));
}

// The types as the desktop's database sees them: the package compiled by update-mime-database,
// then the names, the contents and the extensions in any case recognised.
TEST(Bureau, TheDocumentTypesAreKnownByNameAndContents)
{
    const QString outil = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (outil.isEmpty())
        GTEST_SKIP() << "update-mime-database is not installed";
    QTemporaryDir donnees;
    ASSERT_TRUE(donnees.isValid());
    const QString mime = donnees.filePath(QStringLiteral("mime"));
    ASSERT_TRUE(QDir().mkpath(mime + QStringLiteral("/packages")));
    ASSERT_TRUE(QFile::copy(source(QStringLiteral("mime/packages/mesuriel.xml")), mime + QStringLiteral("/packages/mesuriel.xml")));
    QProcess compile;
    compile.start(outil, {mime});
    ASSERT_TRUE(compile.waitForFinished(60000));
    ASSERT_EQ(compile.exitCode(), 0) << compile.readAllStandardError().toStdString();
    const QStringList globs = lignes(mime + QStringLiteral("/globs2"));
    EXPECT_TRUE(globs.filter(QStringLiteral(":application/x-mesuriel:*.mw3")).size() == 1);
    EXPECT_TRUE(globs.filter(QStringLiteral(":application/x-mesuriel+xml:*.mxml")).size() == 1);

    // Qt reads the database of the data folders named at its first use in the process, and an
    // earlier test of a run may have used it: the names and contents are asked of a process of
    // this program that runs this test alone, its data folders the compiled package first.
    qputenv("XDG_DATA_DIRS", donnees.path().toUtf8() + ":/usr/local/share:/usr/share");
    if (qEnvironmentVariableIsSet("MESURIEL_BASE_SEULE")) {
        const QMimeDatabase base;
        EXPECT_EQ(base.mimeTypeForFile(QStringLiteral("/d/essai.MW3"), QMimeDatabase::MatchExtension).name(),
                  u"application/x-mesuriel");
        EXPECT_EQ(base.mimeTypeForFile(QStringLiteral("/d/essai.mxml"), QMimeDatabase::MatchExtension).name(),
                  u"application/x-mesuriel+xml");
        EXPECT_EQ(base.mimeTypeForData(QByteArray("ORBELINE MESURIEL WINDOWS 1.0\n\xA3" "2 NOM VAR\nt\nx\n")).name(),
                  u"application/x-mesuriel");
    } else {
        QProcess seul;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MESURIEL_BASE_SEULE"), QStringLiteral("1"));
        seul.setProcessEnvironment(env);
        seul.setProcessChannelMode(QProcess::MergedChannels);
        seul.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=Bureau.TheDocumentTypesAreKnownByNameAndContents")});
        ASSERT_TRUE(seul.waitForFinished(120000));
        EXPECT_EQ(seul.exitCode(), 0) << seul.readAll().toStdString();
    }
    // The XML documents by their root element, which Qt does not look at: the desktop's table.
    EXPECT_TRUE(lignes(mime + QStringLiteral("/XMLnamespaces")).contains(QStringLiteral(" Mesuriel application/x-mesuriel+xml")));
}

} // namespace
