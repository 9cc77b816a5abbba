#include "numerics/ecritureEnPlace.h"
#include "numerics/fichierAtomique.h"
#include "numerics/fichierSysteme.h"
#include "numerics/formatSauvegarde.h"
#include "numerics/verrouLecture.h"

namespace {

// A whole copy of the target's old bytes (descriptor cible), before the target is written with
// those of nouveau: written under a temporary name, synced, then named ".sauve", the folder
// synced, so that a copy of that name is always whole. Those who may read the target may read
// it (its read bits and access list). Its descriptor, locked, nom its name; -1 when it could not be made.
int copieSauvegarde(const QString &cibleNom, int cible, int nouveau, QString &nom)
{
    struct stat c {};
    TenteteSauvegarde entete;
    QString temporaire;
    if (::fstat(cible, &c) != 0 || !EnteteSauvegarde(cible, nouveau, entete))
        return -1;
    const QString debut = DebutTemporaire(cibleNom);
    const int fd = creeVerrouille(debut, FinTemporaire, 0600, temporaire);
    if (fd < 0)
        return -1;
    marqueEtape();
    [[maybe_unused]] const int groupe = ::fchown(fd, uid_t(-1), c.st_gid); // a member of it gives it
    ::fchmod(fd, 0600 | (c.st_mode & 0044));
    copieAttributs(cheminNatif(cibleNom), fd); // its access list, where one lets users read it
    const QByteArray o = OctetsEntete(entete);
    bool ok = ecritTout(fd, o.constData(), std::size_t(o.size()), 0) && recopie(cible, 0, fd, off_t(o.size()))
              && synchronise(fd);
    marqueEtape();
    ok = ok && renommeSansRemplacer(temporaire, debut, FinSauvegarde, nom);
    if (!ok) {
        ::unlink(cheminNatif(temporaire).constData());
        ::close(fd);
        return -1;
    }
    marqueEtape();
    synchroniseDossier(nom);
    marqueEtape();
    return fd;
}

} // namespace

TecritureEnPlace EcritEnPlace(const QString &cibleNom, int nouveau)
{
    const int cible = ::open(cheminNatif(cibleNom).constData(), O_RDWR | O_CLOEXEC);
    if (cible < 0)
        return TecritureEnPlace::Echec;
    // Readers and other writers of the file wait until it is whole again; a reader that keeps
    // it longer than a few seconds makes the save stop, nothing written.
    if (!verrouilleSansAttendreToujours(cible, LOCK_EX)) {
        ::close(cible);
        return TecritureEnPlace::Occupe;
    }
    marqueEtape();
    // What a killed writer left goes back before the file's bytes are copied: a file still
    // torn is not written.
    if (RemetSauvegardes(cibleNom, cible, true)) {
        ::close(cible);
        return TecritureEnPlace::Dechire;
    }
    QString nomSauvegarde;
    const int sauvegarde = copieSauvegarde(cibleNom, cible, nouveau, nomSauvegarde);
    bool ok = false;
    if (sauvegarde >= 0) {
        ok = recopie(nouveau, 0, cible) && synchronise(cible);
        marqueEtape();
        TenteteSauvegarde entete;
        // A failure puts the old bytes back; when even that fails, the copy stays for the next
        // read or save of the target to put back.
        const bool garde = !ok && !(LisEntete(sauvegarde, entete) && recopie(sauvegarde, entete.taille(), cible)
                                    && synchronise(cible));
        if (!garde) {
            ::unlink(cheminNatif(nomSauvegarde).constData());
            synchroniseDossier(nomSauvegarde);
            marqueEtape();
        }
        ::close(sauvegarde);
    }
    ::close(cible);
    return ok ? TecritureEnPlace::Ecrit : TecritureEnPlace::Echec;
}
