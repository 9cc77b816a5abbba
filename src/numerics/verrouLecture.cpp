#include "numerics/verrouLecture.h"
#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/fichierAtomique.h"
#include "numerics/fichierSysteme.h"
#include "numerics/formatSauvegarde.h"
#include "numerics/mesutil.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include <cstring>

#include <grp.h>
#include <pwd.h>
#include <sys/mman.h>
#include <sys/xattr.h>

namespace {

// A dead temporary is removed only by the user who wrote it (or the administrator): another
// user's, even in a folder where this one may remove it, is his to clean, and one planted under
// the program's name is never taken for this user's own.
bool temporaireAPersonne(int fd)
{
    struct stat s {};
    const uid_t moi = ::geteuid();
    return ::fstat(fd, &s) == 0 && (s.st_uid == moi || moi == 0);
}

QStringList avis;
QSet<QString> avisDonnes; // each copy said once in the process

void noteCopieEtrangere(const QString &cible, const QString &copie)
{
    if (avisDonnes.contains(copie))
        return;
    avisDonnes.insert(copie);
    avis.append(constmes::AvisCopieEtrangere.arg(QDir::toNativeSeparators(cible), QDir::toNativeSeparators(copie)));
}

// The user uid belongs to the group gid: as the system's users say, or, for a user it does not
// know, as the copy's group shows it: a file takes a group its writer is not in only from a
// folder that gives its own group (set-group-id) to what is made in it.
bool membre(uid_t uid, gid_t gid, const struct stat &dossier)
{
    if (const passwd *p = ::getpwuid(uid)) {
        int n = 64;
        std::vector<gid_t> groupes(64);
        if (::getgrouplist(p->pw_name, p->pw_gid, groupes.data(), &n) < 0) {
            groupes.resize(std::size_t(n));
            if (::getgrouplist(p->pw_name, p->pw_gid, groupes.data(), &n) < 0)
                return false;
        }
        groupes.resize(std::size_t(n));
        return std::find(groupes.begin(), groupes.end(), gid) != groupes.end();
    }
    return !((dossier.st_mode & S_ISGID) && dossier.st_gid == gid);
}

// Whether the access list of the file fd lets the user uid, or the group gid, write it
// (entries of tag, rights and id after a 4-byte version; the mask limits them).
bool listeLaisseEcrire(int fd, uid_t uid, gid_t gid, bool membreGroupe, bool &avecListe)
{
    QByteArray liste(4096, Qt::Uninitialized);
    const ssize_t n = ::fgetxattr(fd, "system.posix_acl_access", liste.data(), std::size_t(liste.size()));
    avecListe = n >= 4;
    if (!avecListe)
        return false;
    constexpr quint16 utilisateur = 0x02, groupeProprietaire = 0x04, groupe = 0x08, masque = 0x10, ecriture = 2;
    bool permis = false, masqueEcrit = true;
    for (ssize_t i = 4; i + 8 <= n; i += 8) {
        quint16 tag = 0, droits = 0;
        quint32 id = 0;
        std::memcpy(&tag, liste.constData() + i, 2);
        std::memcpy(&droits, liste.constData() + i + 2, 2);
        std::memcpy(&id, liste.constData() + i + 4, 4);
        const bool ecrit = droits & ecriture;
        if (tag == masque)
            masqueEcrit = ecrit;
        else if ((tag == utilisateur && id == uid) || (tag == groupe && id == gid && membreGroupe)
                 || (tag == groupeProprietaire && membreGroupe))
            permis = permis || ecrit;
    }
    return permis && masqueEcrit;
}

// A copy of the target's old bytes: its path, its descriptor, locked by this process, its header.
struct Tsauvegarde
{
    QString chemin;
    int fd = -1;
    TenteteSauvegarde entete;
};

// The names under which the copies of the target cible (its descriptor fd) lie: its own, and
// the other name of the file (a hard link) that its mark names, where a save wrote it.
QStringList nomsDeLaCible(const QString &cible, int fd)
{
    QStringList noms{cible};
    const QFileInfo copie(copieMarquee(fd));
    const QString n = copie.fileName();
    if (!nomDuProgramme(n, {}, FinSauvegarde))
        return noms;
    const QString autre = copie.dir().filePath(n.mid(1, n.size() - 1 - marqueTemporaire.size() - lettresAleatoires
                                                            - FinSauvegarde.size()));
    if (DebutTemporaire(autre) != DebutTemporaire(cible))
        noms.append(autre);
    return noms;
}

// f for each whole copy of the old bytes of the target cible (its descriptor fd, which the
// caller locked) that a writer killed while it wrote cible in place left, with the target's state.
template <class F>
void pourChaqueSauvegarde(const QString &cibleNommee, int fd, F f)
{
    for (const QString &cible : nomsDeLaCible(cibleNommee, fd)) {
        const QFileInfo d(DebutTemporaire(cible));
        struct stat c {}, dossier {};
        if (::fstat(fd, &c) != 0 || ::stat(cheminNatif(d.path()).constData(), &dossier) != 0)
            continue;
        pourChaquePerime(d.dir(), d.fileName(), FinSauvegarde, [&](const QString &chemin, int copie) {
            struct stat s0 {};
            if (::fstat(copie, &s0) != 0)
                return;
            if (!CopieDeConfiance(s0, c, dossier, fd)) {
                noteCopieEtrangere(cible, chemin);
                return;
            }
            Tsauvegarde s{chemin, copie, {}};
            if (LisEntete(copie, s.entete))
                f(s, EtatCible(s.entete, copie, fd));
        }, LOCK_SH); // the target's lock keeps apart those who put it back and those who read it
    }
}

// The copy removed, and its removal on the disk.
void retire(const Tsauvegarde &s)
{
    ::unlink(cheminNatif(s.chemin).constData());
    synchroniseDossier(s.chemin);
}

} // namespace

bool CopieDeConfiance(const struct stat &copie, const struct stat &cible, const struct stat &dossier, int fdCible)
{
    if (copie.st_uid == cible.st_uid || copie.st_uid == 0)
        return true;
    // The copy's group is the target's only for a member (see membre), who may write the
    // target when its group may.
    const bool membreGroupe = copie.st_gid == cible.st_gid && membre(copie.st_uid, cible.st_gid, dossier);
    bool avecListe = false;
    if (listeLaisseEcrire(fdCible, copie.st_uid, copie.st_gid, membreGroupe, avecListe))
        return true;
    return !avecListe && membreGroupe && (cible.st_mode & S_IWGRP);
}

QString CopieIllisible(const QString &cibleNommee, int fd)
{
    for (const QString &cible : nomsDeLaCible(cibleNommee, fd)) {
        const QFileInfo d(DebutTemporaire(cible));
        struct stat c {}, dossier {};
        if (::fstat(fd, &c) != 0 || ::stat(cheminNatif(d.path()).constData(), &dossier) != 0)
            continue;
        for (const QString &n : nomsDuDossier(d.dir())) {
            if (!nomDuProgramme(n, d.fileName(), FinSauvegarde))
                continue;
            const QString chemin = d.dir().filePath(n);
            const QByteArray natif = cheminNatif(chemin);
            struct stat s {};
            const int copie = ::open(natif.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (copie >= 0)
                ::close(copie);
            else if (errno == EACCES && ::lstat(natif.constData(), &s) == 0 && S_ISREG(s.st_mode)) {
                if (CopieDeConfiance(s, c, dossier, fd))
                    return chemin;
                noteCopieEtrangere(cible, chemin);
            }
        }
    }
    return {};
}


QStringList PrendAvisFichiers() { return std::exchange(avis, {}); }

bool RemetSauvegardes(const QString &cible, int fd, bool ecriture)
{
    bool dechire = false;
    pourChaqueSauvegarde(cible, fd, [&](const Tsauvegarde &s, Tetat etat) {
        if (etat == Tetat::Dechire && !(ecriture && recopie(s.fd, s.entete.taille(), fd) && synchronise(fd))) {
            dechire = true; // kept for the next read or save
            return;
        }
        if (etat == Tetat::Nouveau && !synchronise(fd))
            return;
        if (etat != Tetat::Etranger)
            retire(s);
    });
    // A mark whose copy is gone (put back or removed, through either name) is forgotten.
    if (const QString copie = copieMarquee(fd); ecriture && !copie.isEmpty() && !QFileInfo::exists(copie))
        ::fremovexattr(fd, marqueCopie);
    return dechire;
}

namespace {

// The target's old bytes from its torn copy, in a file of their own in memory, from its
// start: -1 when there is none.
int anciensOctets(const QString &cible, int fd)
{
    int memoire = -1;
    pourChaqueSauvegarde(cible, fd, [&](const Tsauvegarde &s, Tetat etat) {
        if (etat != Tetat::Dechire || memoire >= 0)
            return;
        memoire = ::memfd_create("mesuriel-sauve", MFD_CLOEXEC);
        if (memoire >= 0 && !recopie(s.fd, s.entete.taille(), memoire)) {
            ::close(memoire);
            memoire = -1;
        }
    });
    return memoire;
}

} // namespace

void RetireTemporairesPerimes(const QString &nom)
{
    const QString cible = cibleReelle(nom);
    // A copy is put back under the lock of the file, once no writer is at it, only where it
    // is needed: the file is opened for writing only then.
    if (const int fd = ouvreFichier(cible, O_RDONLY); fd >= 0) {
        verrouille(fd, LOCK_SH);
        const bool aRemettre = RemetSauvegardes(cible, fd, false);
        ::close(fd);
        // A program that keeps the file open for reading holds it back: the read then takes
        // the old bytes from the copy, and a save says that the file is open elsewhere.
        if (const int f = aRemettre ? ouvreFichier(cible, O_RDWR) : -1; f >= 0) {
            if (verrouilleSansAttendreToujours(f, LOCK_EX))
                RemetSauvegardes(cible, f, true);
            ::close(f);
        }
    }
    const QFileInfo d(DebutTemporaire(cible));
    pourChaquePerime(d.dir(), d.fileName(), FinTemporaire, [](const QString &chemin, int fd) {
        if (temporaireAPersonne(fd))
            ::unlink(cheminNatif(chemin).constData());
    });
}

namespace {

// Whether the folder of cible holds a temporary or a copy of the program's, of any file.
bool fichiersDuProgrammeDansLeDossier(const QString &cible)
{
    const QStringList noms = nomsDuDossier(QFileInfo(cible).dir());
    return std::any_of(noms.begin(), noms.end(), [](const QString &n) {
        return nomDuProgramme(n, {}, FinTemporaire) || nomDuProgramme(n, {}, FinSauvegarde);
    });
}

// The file to read, checked and locked for reading (a descriptor), or its old bytes while it
// is still torn; -1 when it is not a regular file. EMesuriel erFichierIncomplet when it may be
// torn and this user may not read its copy: its torn bytes are never read as a document.
int descripteurLecture(const QString &nom)
{
    // A name that is no symbolic link is its own target: opened without a look at it first.
    QString cible = QFileInfo(nom).filePath();
    int fd = ouvreFichier(cible, O_RDONLY | O_NOFOLLOW);
    if (fd < 0) {
        cible = cibleReelle(nom);
        fd = ouvreFichier(cible, O_RDONLY);
    }
    // The usual case first: under the file's lock, which a writer in place holds while it
    // writes, a folder without any file a writer left means a file that is whole.
    if (fd >= 0) {
        verrouille(fd, LOCK_SH);
        if (!fichiersDuProgrammeDansLeDossier(cible) && copieMarquee(fd).isEmpty())
            return fd;
        ::close(fd);
    }
    RetireTemporairesPerimes(nom);
    fd = ouvreFichier(cible, O_RDONLY);
    if (fd < 0)
        return -1;
    verrouille(fd, LOCK_SH);
    // Still torn: this user may not put its old bytes back, and reads them instead.
    if (const int anciens = anciensOctets(cible, fd); anciens >= 0) {
        ::close(fd);
        return anciens;
    }
    if (const QString copie = CopieIllisible(cible, fd); !copie.isEmpty()) {
        ::close(fd);
        throw EMesuriel(constmes::erFichierIncomplet.arg(QDir::toNativeSeparators(nom), QDir::toNativeSeparators(copie)));
    }
    return fd;
}

} // namespace

bool OuvreLecture(QFile &fichier)
{
    const int fd = descripteurLecture(fichier.fileName());
    if (fd < 0)
        return fichier.open(QIODevice::ReadOnly); // not a regular file: read as it is
    // Opened by its name, which it keeps, then reading the file checked and locked here.
    const bool ok = fichier.open(QIODevice::ReadOnly) && ::dup3(fd, fichier.handle(), O_CLOEXEC) >= 0;
    ::close(fd);
    if (!ok)
        fichier.close();
    return ok;
}

bool LitOctetsVerrouille(const QString &nom, QByteArray &octets)
{
    const int fd = descripteurLecture(nom);
    if (fd < 0) {
        QFile fichier(nom); // not a regular file: read as it is
        if (!fichier.open(QIODevice::ReadOnly))
            return false;
        octets = fichier.readAll();
        return fichier.error() == QFileDevice::NoError;
    }
    // The bytes straight from the descriptor into octets, without a second opening by name
    // as a QFile would make; a file that grows meanwhile is read to its end.
    struct stat s {};
    bool ok = ::fstat(fd, &s) == 0;
    qsizetype lus = 0;
    octets.resize(ok ? qsizetype(s.st_size) + 1 : 0);
    while (ok) {
        if (lus == octets.size())
            octets.resize(octets.size() * 2 + 4096);
        const qsizetype demandes = octets.size() - lus;
        const ssize_t n = ::read(fd, octets.data() + lus, std::size_t(demandes));
        if (n > 0) {
            lus += n;
            // All the bytes its state gave, and fewer than asked: the end, without a read of
            // nothing to learn it (a file system that gives fewer bytes before the end does
            // so short of that size, and is read on).
            if (n < demandes && lus == qsizetype(s.st_size))
                break;
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            ok = false;
        }
    }
    ::close(fd);
    octets.resize(ok ? lus : 0);
    return ok;
}

void RetireTemporairesPerimesDossier(const QString &dossier, const std::function<void(const QString &)> &avant)
{
    pourChaquePerime(QDir(dossier), {}, FinTemporaire, [&](const QString &chemin, int fd) {
        if (!temporaireAPersonne(fd))
            return;
        if (avant)
            avant(chemin);
        ::unlink(cheminNatif(chemin).constData());
    });
}
