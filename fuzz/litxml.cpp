// Fuzz target of the XML variant's reader: any bytes, read as a document, must end in a
// result and a message, never a crash, a hang or undefined behaviour; a document that was
// read is written again.
#include "document/modele/cycledoc.h"
#include "files/memovaleurs.h"
#include "files/mesfile.h"
#include "numerics/dialogueScripte.h"
#include "numerics/mesutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>

namespace {

QString fichierEssai(const char *extension)
{
    const QString dossier = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    return dossier + QStringLiteral("/mesuriel-fuzz-%1.%2")
                         .arg(QCoreApplication::applicationPid())
                         .arg(QLatin1StringView(extension));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille)
{
    static TServiceDialogueScripte *dialogues = [] {
        DebutDocument();
        NomFichierTravail.clear(); // no recovery copy
        return new TServiceDialogueScripte;
    }();
    static const QString lu = fichierEssai("mxml");
    static const QString ecrit = fichierEssai("sortie.mxml");
    dialogues->vus.clear();
    {
        QFile f(lu);
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        f.write(reinterpret_cast<const char *>(donnees), qint64(taille));
    }
    ResetDocument();
    MemoValeurs().Vide();
    if (FichierMesuriel.LitXML(lu, true))
        FichierMesuriel.EcritXML(ecrit);
    return 0;
}
