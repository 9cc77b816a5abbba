// What the fuzz targets of the readers share: a document started once with no recovery copy
// and scripted dialogues, and each input written to a file of this process before it is read.
#pragma once

#include "document/modele/cycledoc.h"
#include "files/memovaleurs.h"
#include "numerics/dialogueScripte.h"
#include "numerics/mesutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>

// The file of this process with that extension, in memory where the system offers it.
inline QString FichierEssai(const char *extension)
{
    const QString dossier = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    return dossier + QStringLiteral("/mesuriel-fuzz-%1.%2")
                         .arg(QCoreApplication::applicationPid())
                         .arg(QLatin1StringView(extension));
}

// Before each input: the dialogues' record emptied, the bytes written to `nom`, then an empty
// document and no kept values. False when the file could not be written.
inline bool PrepareEssai(const QString &nom, const uint8_t *donnees, size_t taille)
{
    static TServiceDialogueScripte *dialogues = [] {
        DebutDocument();
        NomFichierTravail.clear(); // no recovery copy
        return new TServiceDialogueScripte;
    }();
    dialogues->vus.clear();
    {
        QFile f(nom);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(reinterpret_cast<const char *>(donnees), qint64(taille));
    }
    ResetDocument();
    MemoValeurs().Vide();
    return true;
}
