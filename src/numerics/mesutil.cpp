#include "numerics/mesutil.h"
#include "numerics/fichierAtomique.h"
#include "numerics/verrouLecture.h"

#include <QDir>
#include <QFile>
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
    NomFichierBitmap = RepIni + QStringLiteral("mesurielM.bmp");
}

namespace {
// The paths exist before any other code runs: the document, the files and the windows read them.
const bool cheminsConstruits = (ConstruitChemins(), true);

} // namespace

bool EcritAtomique(const QString &nom, const QByteArray &octets)
{
    TfichierAtomique fichier(nom);
    return fichier.Ouvre() && fichier.write(octets) == octets.size() && fichier.Valide();
}

bool ChargeFichier(const QString &nom, QByteArray &octets) { return LitOctetsVerrouille(nom, octets); }
