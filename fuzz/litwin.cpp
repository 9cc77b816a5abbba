// Fuzz target of the native file reader: any bytes, read as a document and appended to
// it, must end in a result and a message, never a crash, a hang or undefined behaviour.
#include "document/formules/grandeurs.h"
#include "document/modele/cycledoc.h"
#include "document/modele/pages.h"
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

QString fichierEssai()
{
    static const QString nom = [] {
        const QString dossier = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        return dossier + QStringLiteral("/mesuriel-fuzz-%1.mw3").arg(QCoreApplication::applicationPid());
    }();
    return nom;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille)
{
    static TServiceDialogueScripte *dialogues = [] {
        DebutDocument();
        NomFichierTravail.clear(); // no recovery copy
        return new TServiceDialogueScripte;
    }();
    dialogues->vus.clear();
    {
        QFile f(fichierEssai());
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        f.write(reinterpret_cast<const char *>(donnees), qint64(taille));
    }
    ResetDocument();
    MemoValeurs().Vide();
    NomFichierDonnees = fichierEssai();
    if (FichierMesuriel.LitWin())
        FichierMesuriel.AjouteWin(fichierEssai());
    return 0;
}
