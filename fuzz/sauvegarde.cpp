// Fuzz target of the recovery copy's format (numerics/formatSauvegarde.h): the input is a copy
// found beside a file. Its header is read from its bytes alone; one that is read writes back to
// the same bytes, its lengths fit the copy, and the target is then checked against it as a
// reader would: its old bytes whole are the old file, and any target, the input's own bytes
// among them, is judged without reading past the header's hashes.
#include "numerics/formatSauvegarde.h"

#include "cibles.h"
#include "essai.h"

int EssaiSauvegarde(const uint8_t *donnees, size_t taille)
{
    const QByteArrayView copie(reinterpret_cast<const char *>(donnees), qsizetype(taille));
    TenteteSauvegarde e;
    if (!LisEntete(copie, e))
        return 0;
    Exige(quint64(e.taille()) + e.ancienne == quint64(taille), "les longueurs de l'en-tête ne remplissent pas la copie");
    Exige(OctetsEntete(e) == copie.first(e.taille()), "l'en-tête relu ne s'écrit pas de même");
    const QByteArrayView anciens = copie.sliced(e.taille());
    const quint64 peripherique = e.peripherique, inode = e.inode;
    Exige(EtatCible(e, copie, peripherique, inode, anciens) == Tetat::Ancien, "les anciens octets ne sont pas l'ancien fichier");
    Exige(EtatCible(e, copie, peripherique, inode + 1, anciens) == Tetat::Etranger, "un autre fichier est pris pour le sien");
    EtatCible(e, copie, peripherique, inode, copie);
    EtatCible(e, copie, peripherique, inode, anciens.chopped(anciens.size() / 2));
    return 0;
}

CIBLE_FUZZ(EssaiSauvegarde)
