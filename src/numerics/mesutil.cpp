#include "numerics/mesutil.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QFileInfo>
#include <QStandardPaths>


namespace {

QString avecSeparateur(const QString &dossier)
{
    return dossier.endsWith(QLatin1Char('/')) ? dossier : dossier + QLatin1Char('/');
}

// The folder of the running executable; works before the application object exists.
QString dossierProgramme()
{
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return exe.isEmpty() ? QDir::currentPath() : QFileInfo(exe).absolutePath();
}

// Help, examples and Arduino sketches are installed under share/mesuriel beside bin/; a
// program run from its build tree, not installed, finds them in the build tree's copy.
QString dossierRessources()
{
    const QString installe = QDir::cleanPath(dossierProgramme() + QStringLiteral("/../share/mesuriel"));
#ifdef MESURIEL_PARTAGE_CONSTRUCTION
    if (!QFileInfo(installe).isDir() && QFileInfo(QStringLiteral(MESURIEL_PARTAGE_CONSTRUCTION)).isDir())
        return avecSeparateur(QStringLiteral(MESURIEL_PARTAGE_CONSTRUCTION));
#endif
    return avecSeparateur(installe);
}

} // namespace

void ConstruitChemins()
{
    RepHome = avecSeparateur(QDir::homePath());
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = RepHome + QStringLiteral("Documents");
    RepDocuments = avecSeparateur(QDir(documents).filePath(QStringLiteral("Mesuriel")));
    QDir().mkpath(RepDocuments);
    const QString ressources = dossierRessources();
    FichierAidePdf = ressources + QStringLiteral("Aide/Mesuriel.pdf");
    FichierAideHtml = ressources + QStringLiteral("Aide/Mesuriel.html");
    RepExemples = ressources + QStringLiteral("Exemples/");
    RepArduino = ressources + QStringLiteral("Arduino/");
    RepIni = RepDocuments;
    NomFichierIni = RepIni + QStringLiteral("mesurielM.ini");
    NomFichierTravail = RepIni + QStringLiteral("mesWinMac.mw3");
}

namespace {
// The paths exist before any other code runs: the document, the files and the windows read them.
const bool cheminsConstruits = (ConstruitChemins(), true);
// The six random letters and digits a save's temporary bears, told from a word of one case
// a user or the program gave a file ("doc.mw3.backup", the recovery copy's ".verrou"):
// ASCII letters and digits of two kinds at least.
bool suffixeTemporaire(QStringView suffixe)
{
    bool minuscule = false, majuscule = false, chiffre = false;
    for (const QChar c : suffixe) {
        const char16_t u = c.unicode();
        if (u >= 'a' && u <= 'z')
            minuscule = true;
        else if (u >= 'A' && u <= 'Z')
            majuscule = true;
        else if (u >= '0' && u <= '9')
            chiffre = true;
        else
            return false;
    }
    return int(minuscule) + int(majuscule) + int(chiffre) >= 2;
}

} // namespace

void RetireTemporairesPerimes(const QString &nom)
{
    const QFileInfo f(nom);
    const QString debut = f.fileName() + u'.';
    const QDir dossier = f.absoluteDir();
    for (const QString &n : dossier.entryList({debut + QStringLiteral("??????")}, QDir::Files | QDir::Hidden)) {
        if (suffixeTemporaire(QStringView(n).sliced(debut.size())))
            QFile::remove(dossier.filePath(n));
    }
}

bool EcritAtomique(const QString &nom, const QByteArray &octets)
{
    RetireTemporairesPerimes(nom);
    QSaveFile fichier(nom);
    if (!fichier.open(QIODevice::WriteOnly))
        return false;
    if (fichier.write(octets) != octets.size()) {
        fichier.cancelWriting();
        return false;
    }
    return fichier.commit();
}

bool ChargeFichier(const QString &nom, QByteArray &octets)
{
    QFile fichier(nom);
    if (!fichier.open(QIODevice::ReadOnly))
        return false;
    octets = fichier.readAll();
    return fichier.error() == QFileDevice::NoError;
}
