// Fuzz target of the CSV import: any bytes, read as a new document and then merged into
// it, must end in a result and a message, never a crash, a hang or undefined behaviour.
// The seed corpus holds a file of each layout, so that every reader is reached.
#include "document/modele/cycledoc.h"
#include "document/formules/grandeurs.h"
#include "files/memovaleurs.h"
#include "files/mesfile.h"
#include "numerics/affichenombre.h"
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
        return dossier + QStringLiteral("/mesuriel-fuzz-%1.csv").arg(QCoreApplication::applicationPid());
    }();
    return nom;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille)
{
    static TServiceDialogueScripte *dialogues = [] {
        DebutDocument();
        NomFichierTravail.clear(); // no recovery copy
        FormatDateCourte = QStringLiteral("dd/MM/yyyy");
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
    if (FichierMesuriel.LitCSV(fichierEssai(), true))
        FichierMesuriel.LitCSV(fichierEssai(), false);
    return 0;
}
