#include "numerics/ecritureEnPlace.h"
#include "numerics/fichierAtomique.h"
#include "numerics/fichierSysteme.h"
#include "numerics/formatSauvegarde.h"
#include "numerics/verrouLecture.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <vector>

#include <sys/xattr.h>

namespace {

// The copy is private to its writer: nobody else may write it, whatever the target's access
// list gave (a copy that others may write would be no proof of a save of the program's where a
// file system keeps no mark). The target's owner may read the copy that another user's save
// made (one its group or its access list lets write): an entry of the copy's access list names
// her, with read, as far as the file system keeps lists. The others keep what the target's
// list let them read, no more.
void ouvreAuProprietaire(int fd, uid_t proprietaire)
{
    struct stat s {};
    if (::fstat(fd, &s) != 0)
        return;
    struct Tentree
    {
        quint16 tag, droits;
        quint32 id;
    };
    constexpr quint16 utilisateurProprietaire = 0x01, utilisateur = 0x02, groupeProprietaire = 0x04, groupe = 0x08,
                      masque = 0x10, autres = 0x20, lecture = 4;
    constexpr quint32 sansId = 0xFFFFFFFFu;
    std::vector<Tentree> entrees;
    QByteArray liste(4096, Qt::Uninitialized);
    const ssize_t n = litAttribut(fd, "system.posix_acl_access", liste.data(), std::size_t(liste.size()));
    for (ssize_t i = 4; n >= 4 && i + 8 <= n; i += 8) {
        Tentree e {};
        std::memcpy(&e.tag, liste.constData() + i, 2);
        std::memcpy(&e.droits, liste.constData() + i + 2, 2);
        std::memcpy(&e.id, liste.constData() + i + 4, 4);
        entrees.push_back(e);
    }
    if (entrees.empty() && s.st_uid == proprietaire)
        return; // its mode gives no one else write
    if (entrees.empty())
        entrees = {{utilisateurProprietaire, quint16((s.st_mode >> 6) & 7), sansId},
                   {groupeProprietaire, quint16((s.st_mode >> 3) & 7), sansId},
                   {autres, quint16(s.st_mode & 7), sansId}};
    // The old mask applied to the group's class, so that adding her widens nobody else's rights.
    quint16 ancienMasque = 7;
    for (const Tentree &e : entrees)
        if (e.tag == masque)
            ancienMasque = e.droits;
    std::erase_if(entrees, [](const Tentree &e) { return e.tag == masque; });
    bool nommee = false;
    for (Tentree &e : entrees) {
        if (e.tag == utilisateur || e.tag == groupe || e.tag == groupeProprietaire)
            e.droits &= ancienMasque;
        if (e.tag != utilisateurProprietaire)
            e.droits &= lecture;
        if (e.tag == utilisateur && e.id == proprietaire) {
            e.droits |= lecture;
            nommee = true;
        }
    }
    if (!nommee && s.st_uid != proprietaire)
        entrees.push_back({utilisateur, lecture, quint32(proprietaire)});
    quint16 nouveauMasque = 0;
    for (const Tentree &e : entrees)
        if (e.tag == utilisateur || e.tag == groupe || e.tag == groupeProprietaire)
            nouveauMasque |= e.droits;
    entrees.push_back({masque, nouveauMasque, sansId});
    std::sort(entrees.begin(), entrees.end(),
              [](const Tentree &a, const Tentree &b) { return a.tag != b.tag ? a.tag < b.tag : a.id < b.id; });
    QByteArray o("\x02\0\0\0", 4);
    for (const Tentree &e : entrees) {
        o.append(reinterpret_cast<const char *>(&e.tag), 2);
        o.append(reinterpret_cast<const char *>(&e.droits), 2);
        o.append(reinterpret_cast<const char *>(&e.id), 4);
    }
    poseAttribut(fd, "system.posix_acl_access", o.constData(), std::size_t(o.size()), 0); // else her read says where it is
}

// A whole copy of the target's old bytes (descriptor cible), before the target is written with
// those of nouveau: written under a temporary name, synced, then named ".sauve", the folder
// synced, so that a copy of that name is always whole. Those who may read the target may read
// it (its read bits and access list). Before it takes its name, the target's mark names it
// (marquee: whether the file system kept it). Its descriptor, locked, nom its name; -1 when
// it could not be made.
int copieSauvegarde(const QString &cibleNom, int cible, int nouveau, QString &nom, bool &marquee)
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
    copieAttributs(cible, fd); // its access list, where one lets users read it
    ouvreAuProprietaire(fd, c.st_uid);
    const QByteArray o = OctetsEntete(entete);
    bool ok = ecritTout(fd, o.constData(), std::size_t(o.size()), 0) && recopie(cible, 0, fd, off_t(o.size()))
              && synchronise(fd);
    marqueEtape();
    struct stat etat {};
    ok = ok && ::fstat(fd, &etat) == 0;
    const QByteArray naissance = naissanceFichier(fd);
    // The mark, which only who may write the target sets, is what makes the copy trusted; a
    // file system without user attributes trusts only the owner's copies (verrouLecture.h).
    marquee = false;
    ok = ok && renommeSansRemplacer(temporaire, debut, FinSauvegarde, nom, [&](const QString &n) {
        const QByteArray marque = octetsMarque(n, etat, naissance);
        marquee = poseAttribut(cible, marqueCopie, marque.constData(), std::size_t(marque.size()), 0) == 0;
        const bool sansAttributs = !marquee && errno == ENOTSUP;
        marqueEtape();
        return marquee || sansAttributs;
    });
    if (!ok) {
        if (marquee)
            retireAttribut(cible, marqueCopie);
        retireSiMeme(temporaire, fd);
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
    // The target's real path, its links followed already: never a link put in it since.
    const int cible = ouvreSansLien(cibleNom, O_RDWR | O_NOFOLLOW | O_CLOEXEC);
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
    // torn, or that may be (a copy this user may not read), is not written.
    if (RemetSauvegardes(cibleNom, cible, true) || !CopieIllisible(cibleNom, cible).isEmpty()) {
        ::close(cible);
        return TecritureEnPlace::Dechire;
    }
    QString nomSauvegarde;
    bool marquee = false;
    // The target names its copy while it is torn (synced with its bytes: the copy beside this
    // name holds for a power cut).
    const int sauvegarde = copieSauvegarde(cibleNom, cible, nouveau, nomSauvegarde, marquee);
    bool ok = false;
    if (sauvegarde >= 0) {
        ok = recopie(nouveau, 0, cible) && synchronise(cible);
        marqueEtape();
        TenteteSauvegarde entete;
        // A failure puts the old bytes back; when even that fails, the copy stays for the next
        // read or save of the target to put back.
        const bool garde = !ok && !(LisEntete(sauvegarde, entete) && recopie(sauvegarde, entete.taille(), cible)
                                    && synchronise(cible));
        // The copy goes before the mark: a mark without its copy is forgotten by the next
        // save, a copy without its mark would be nobody's.
        if (!garde) {
            retireSiMeme(nomSauvegarde, sauvegarde);
            synchroniseDossier(nomSauvegarde);
            if (marquee)
                retireAttribut(cible, marqueCopie);
            marqueEtape();
        }
        ::close(sauvegarde);
    }
    ::close(cible);
    return ok ? TecritureEnPlace::Ecrit : TecritureEnPlace::Echec;
}
