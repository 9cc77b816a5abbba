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

// The copies of other users met beside each target, each said once in the process.
std::vector<std::pair<QString, QStringList>> etrangeres;
QSet<QString> avisDonnes;

void noteCopieEtrangere(const QString &cible, const QString &copie)
{
    if (avisDonnes.contains(copie))
        return;
    avisDonnes.insert(copie);
    auto it = std::find_if(etrangeres.begin(), etrangeres.end(), [&](const auto &e) { return e.first == cible; });
    if (it == etrangeres.end())
        it = etrangeres.insert(etrangeres.end(), {cible, {}});
    it->second.append(copie);
}

// A copy of the target's old bytes: its path, its descriptor, locked by this process, its header.
struct Tsauvegarde
{
    QString chemin;
    int fd = -1;
    TenteteSauvegarde entete;
};

// Where copies of the target cible lie: the program's copies beside its name, and the one its
// mark m names, beside another name of the file (a hard link), perhaps in a folder this user
// may not list.
QStringList cheminsDesCopies(const QString &cible, const TmarqueCopie &m)
{
    const QFileInfo d(DebutTemporaire(cible));
    QStringList chemins;
    for (const QString &n : nomsDuDossier(d.dir()))
        if (nomDuProgramme(n, d.fileName(), FinSauvegarde))
            chemins.append(d.absoluteDir().filePath(n));
    if (m.etat == TmarqueCopie::Presente && nomDuProgramme(QFileInfo(m.chemin).fileName(), {}, FinSauvegarde)
        && !chemins.contains(m.chemin))
        chemins.append(m.chemin);
    return chemins;
}

// f for each whole copy of the old bytes of the target cible (its descriptor fd, which the
// caller locked, its mark m) that a writer killed while it wrote cible in place left, with the
// target's state; the copies not obeyed are said. douteuse, when given, takes a copy not
// obeyed that says the file torn where the file system keeps no marks: nothing tells whether
// the program made it, and the file is not read.
template <class F>
void pourChaqueSauvegarde(const QString &cible, int fd, const TmarqueCopie &m, F f, QString *douteuse = nullptr)
{
    struct stat c {};
    if (::fstat(fd, &c) != 0)
        return;
    pourChaqueLibre(cheminsDesCopies(cible, m), [&](const QString &chemin, int copie) {
        struct stat s0 {};
        if (::fstat(copie, &s0) != 0)
            return;
        Tsauvegarde s{chemin, copie, {}};
        if (!CopieHonoree(s0, naissanceFichier(copie), m, fd)) {
            // Only the copy of a user who may write the file can say anything about it: a
            // reader's copy is left, and said, whatever it claims.
            if (douteuse != nullptr && m.etat == TmarqueCopie::NonGeree && S_ISREG(s0.st_mode) && LisEntete(copie, s.entete)
                && EtatCible(s.entete, copie, fd) == Tetat::Dechire && ecrivainPermis(fd, s0.st_uid, s0.st_gid)) {
                *douteuse = chemin;
                return;
            }
            noteCopieEtrangere(cible, chemin);
            return;
        }
        if (LisEntete(copie, s.entete))
            f(s, EtatCible(s.entete, copie, fd));
    }, LOCK_SH); // the target's lock keeps apart those who put it back and those who read it
}

// The copy removed, and its removal on the disk.
void retire(const Tsauvegarde &s)
{
    retireSiMeme(s.chemin, s.fd);
    synchroniseDossier(s.chemin);
}

} // namespace

bool CopieHonoree(const struct stat &copie, const QByteArray &naissance, const TmarqueCopie &marque, int cible)
{
    if (!S_ISREG(copie.st_mode) || copie.st_nlink != 1)
        return false;
    // No mark to say who could write the file: only a copy that nobody but the program could
    // have made for this reader, her own, private as the program makes its copies. The owner
    // of a file says who created it, not who made it a copy, hence never another's.
    if (marque.etat == TmarqueCopie::NonGeree ? copie.st_uid != ::geteuid() || (copie.st_mode & (S_IWGRP | S_IWOTH)) != 0
                                              : !marqueNomme(marque, copie, naissance))
        return false;
    // The mark proves that its writer could write the file when he set it; a right taken
    // away since (his entry of the access list removed, the mode narrowed) takes his copy's
    // word away with it.
    return ecrivainPermis(cible, copie.st_uid, copie.st_gid);
}

QString CopieIllisible(const QString &cible, int fd)
{
    struct stat c {};
    if (::fstat(fd, &c) != 0)
        return {};
    const TmarqueCopie m = copieMarquee(fd);
    for (const QString &chemin : cheminsDesCopies(cible, m)) {
        const QByteArray natif = cheminNatif(chemin);
        if (const int copie = ::open(natif.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC); copie >= 0) {
            ::close(copie);
            continue;
        }
        if (errno != EACCES)
            continue;
        const int nomme = ::open(natif.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (nomme < 0) {
            // In a folder this user may not enter: the copy that the mark names, which only who
            // may write the file set, may be the file's.
            if (errno == EACCES && m.etat == TmarqueCopie::Presente && chemin == m.chemin)
                return chemin;
            continue;
        }
        struct stat s {};
        // A birth this descriptor cannot tell (a generation, which a descriptor of O_PATH
        // never gives) leaves the copy unchecked: taken as the mark says, so that the file is
        // refused rather than read torn, never obeyed for it.
        QByteArray naissance = naissanceFichier(nomme);
        if (naissance.isEmpty())
            naissance = m.naissance;
        const bool honoree = ::fstat(nomme, &s) == 0 && CopieHonoree(s, naissance, m, fd);
        ::close(nomme);
        if (honoree)
            return chemin;
        noteCopieEtrangere(cible, chemin);
    }
    return {};
}

QStringList PrendAvisFichiers()
{
    // Beyond one copy, one sentence for the target: their number and the first few names.
    constexpr qsizetype copiesNommees = 5;
    QStringList avis;
    for (const auto &[cible, copies] : std::exchange(etrangeres, {})) {
        QStringList noms;
        for (const QString &c : copies.first(std::min(copies.size(), copiesNommees)))
            noms.append(QDir::toNativeSeparators(c));
        if (copies.size() == 1)
            avis.append(constmes::AvisCopieEtrangere.arg(QDir::toNativeSeparators(cible), noms[0]));
        else
            avis.append(constmes::AvisCopiesEtrangeres.arg(QDir::toNativeSeparators(cible), QString::number(copies.size()),
                                                           noms.join(QStringLiteral(", "))
                                                               + (copies.size() > copiesNommees ? QStringLiteral("…") : QString())));
    }
    return avis;
}

bool RemetSauvegardes(const QString &cible, int fd, bool ecriture)
{
    bool dechire = false;
    const TmarqueCopie m = copieMarquee(fd);
    // A copy goes only with its mark, so that a mark never outlives its copy: a reader who may
    // not remove the mark (the kernel says so: she may not set it again) leaves the copy for
    // one who may write the file.
    const bool retirable = m.etat != TmarqueCopie::Presente
                           || poseAttribut(fd, marqueCopie, m.octets.constData(), std::size_t(m.octets.size()), XATTR_REPLACE) == 0;
    pourChaqueSauvegarde(cible, fd, m, [&](const Tsauvegarde &s, Tetat etat) {
        if (etat == Tetat::Dechire && !(ecriture && recopie(s.fd, s.entete.taille(), fd) && synchronise(fd))) {
            dechire = true; // kept for the next read or save
            return;
        }
        if (etat == Tetat::Nouveau && !synchronise(fd))
            return;
        if (etat != Tetat::Etranger && retirable)
            retire(s);
    });
    // A mark whose copy is gone (put back or removed, through either name, or its path taken
    // by another file) is forgotten by whoever may; not one whose copy lies where this user may
    // not look.
    if (copieDisparue(copieMarquee(fd)))
        retireAttribut(fd, marqueCopie);
    return dechire;
}

namespace {

// The target's old bytes from its torn copy, in a file of their own in memory, from its
// start: -1 when there is none. douteuse: a copy that says the file torn and that nothing
// lets obey (InstalleAttributsUtilisateur, numerics/ecritureEnPlace.h), else empty.
int anciensOctets(const QString &cible, int fd, QString &douteuse)
{
    int memoire = -1;
    pourChaqueSauvegarde(cible, fd, copieMarquee(fd), [&](const Tsauvegarde &s, Tetat etat) {
        if (etat != Tetat::Dechire || memoire >= 0)
            return;
        memoire = ::memfd_create("mesuriel-sauve", MFD_CLOEXEC);
        if (memoire >= 0 && !recopie(s.fd, s.entete.taille(), memoire)) {
            ::close(memoire);
            memoire = -1;
        }
    }, &douteuse);
    return memoire;
}

} // namespace

namespace {

// The lock of the file fd (then closed) that another program keeps beyond a few seconds:
// EMesuriel message, the file named nom.
void verrouilleOuRefuse(int fd, int operation, const QString &message, const QString &nom)
{
    if (verrouilleSansAttendreToujours(fd, operation))
        return;
    ::close(fd);
    throw EMesuriel(message.arg(QDir::toNativeSeparators(nom)));
}

// RetireTemporairesPerimes, message said when another program keeps the file locked.
void retirePerimes(const QString &nom, const QString &message)
{
    const QString cible = cibleReelle(nom);
    // A copy is put back under the lock of the file, once no writer is at it, only where it
    // is needed: the file is opened for writing only then.
    if (const int fd = ouvreFichier(cible, O_RDONLY); fd >= 0) {
        verrouilleOuRefuse(fd, LOCK_SH, message, nom);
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
            retireSiMeme(chemin, fd);
    });
}

} // namespace

void RetireTemporairesPerimes(const QString &nom) { retirePerimes(nom, constmes::erFichierOuvertAilleurs); }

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
    // Another program that keeps the file locked stops the read within seconds.
    const QString &occupe = constmes::erFichierOuvertAilleursLecture;
    if (fd >= 0) {
        verrouilleOuRefuse(fd, LOCK_SH, occupe, nom);
        if (!fichiersDuProgrammeDansLeDossier(cible) && copieMarquee(fd).etat != TmarqueCopie::Presente)
            return fd;
        ::close(fd);
    }
    retirePerimes(nom, occupe);
    fd = ouvreFichier(cible, O_RDONLY);
    if (fd < 0)
        return -1;
    verrouilleOuRefuse(fd, LOCK_SH, occupe, nom);
    // Still torn: this user may not put its old bytes back, and reads them instead.
    QString douteuse;
    if (const int anciens = anciensOctets(cible, fd, douteuse); anciens >= 0) {
        ::close(fd);
        return anciens;
    }
    if (!douteuse.isEmpty()) {
        ::close(fd);
        throw EMesuriel(constmes::erFichierIncompletInverifiable.arg(QDir::toNativeSeparators(nom),
                                                                   QDir::toNativeSeparators(douteuse)));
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
        retireSiMeme(chemin, fd);
    });
}
