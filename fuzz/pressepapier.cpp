// Fuzz target of the clipboard reader: any text (the bytes as UTF-8) pasted as a new
// document, then appended to it, or to an open document of two pages when refused.
#include <QClipboard>
#include <QGuiApplication>

#include "cibles.h"
#include "essai.h"

int EssaiPressePapier(const uint8_t *donnees, size_t taille)
{
    static const QString nom = FichierEssai("presse");
    if (!PrepareEssai(nom, donnees, taille))
        return 0;
    QGuiApplication::clipboard()->setText(QString::fromUtf8(reinterpret_cast<const char *>(donnees), qsizetype(taille)));
    if (!Lecture([] { return FichierMesuriel.LitPressePapier(); }))
        DocumentDeuxPages();
    Ajout([] { return FichierMesuriel.AjoutePressePapier(); });
    return 0;
}

CIBLE_FUZZ(EssaiPressePapier)
