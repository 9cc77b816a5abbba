// Fuzz target of the text tables: any bytes, read as a new document and then appended to it
// (or, when refused, appended to a small document of two Variables and a constant), must end
// in a result and a message, never a crash, a hang or undefined behaviour.
#include "document/formules/grandeurs.h"
#include "document/modele/cycledoc.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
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
        return dossier + QStringLiteral("/mesuriel-fuzz-%1.txt").arg(QCoreApplication::applicationPid());
    }();
    return nom;
}

// t and x on one page of two rows, and a constant k.
void petitDocument()
{
    ResetDocument();
    const CodeGrandeur t = AjouteExperimentale(QStringLiteral("t"), Variable);
    const CodeGrandeur x = AjouteExperimentale(QStringLiteral("x"), Variable);
    AjouteExperimentale(QStringLiteral("k"), Constante);
    if (!NouvellePage())
        return;
    Tpage &p = *pages[pageCourante];
    p.SetNmes(2);
    for (int i = 0; i < 2; ++i) {
        (*p.ValeurVar[t])[i] = i;
        (*p.ValeurVar[x])[i] = 2 * i;
    }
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
    if (!FichierMesuriel.LitTableur(fichierEssai()))
        petitDocument();
    FichierMesuriel.AjouteTableur(fichierEssai());
    return 0;
}
