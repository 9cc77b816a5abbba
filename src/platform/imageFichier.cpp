/*
 * Writes the picture as PNG through a TfichierAtomique; throws EMesuriel naming the file when the
 * picture is null, opening fails, or writing or validation fails.
 */
#include "platform/imageFichier.h"

#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/fichierAtomique.h"

#include <QImage>
#include <QImageWriter>

void EnregistreImagePng(const QImage &image, const QString &nom)
{
    TfichierAtomique fichier(nom);
    if (image.isNull() || !fichier.Ouvre())
        throw EMesuriel(constmes::EcritureFichier(nom));
    QImageWriter ecrivain(&fichier, "PNG");
    if (!ecrivain.write(image) || !fichier.Valide())
        throw EMesuriel(constmes::EcritureFichier(nom));
}
