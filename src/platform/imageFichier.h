#pragma once
// Pictures saved to files: written whole or not at all, like the documents.
class QImage;
class QString;

// The picture as a PNG file nom, which it replaces only once whole (TfichierAtomique).
// EMesuriel "Erreur d'écriture du fichier …" (its name) when it cannot be written (a full disk, a folder
// the user may not write), the file left as it was; erFichierProtege when the user protected it.
void EnregistreImagePng(const QImage &image, const QString &nom);
