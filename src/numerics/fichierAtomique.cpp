#include "numerics/fichierAtomique.h"
#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/mesutil.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

constexpr QStringView marqueTemporaire = u".mesuriel-";
constexpr int lettresAleatoires = 6;
// The whole copy of a target written in place, beside it while it is written.
constexpr QStringView FinSauvegarde = u".sauve";
constexpr qsizetype octetsNomMax = 255; // NAME_MAX of the usual file systems

QByteArray cheminNatif(const QString &chemin) { return QFile::encodeName(chemin); }

// The path still names the open file descriptor's file (a cleaner may have removed it).
bool memeFichier(int fd, const QByteArray &chemin)
{
    struct stat ouvert {}, nomme {};
    return ::fstat(fd, &ouvert) == 0 && ::lstat(chemin.constData(), &nomme) == 0 && ouvert.st_dev == nomme.st_dev
           && ouvert.st_ino == nomme.st_ino;
}

// The target with its symbolic links followed, as the rename must replace the file they name.
QString cibleReelle(const QString &nom)
{
    QFileInfo f(nom);
    for (int profondeur = 0; profondeur < 40 && f.isSymLink(); ++profondeur)
        f.setFile(f.symLinkTarget());
    return f.filePath();
}

TsyncFichier syncFichier = ::fsync;
TsyncFichier syncDossier = ::fsync;

// The bytes are on the disk. Only the errors that say that this file cannot be synced (a
// special file, a file system without sync) pass: an error of the disk, a full disk or an
// exhausted quota loses the file.
bool synchronise(int fd)
{
    int r = 0;
    do
        r = syncFichier(fd);
    while (r != 0 && errno == EINTR);
    return r == 0 || errno == EINVAL || errno == EROFS;
}

QString nomAleatoire()
{
    static constexpr char lettres[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString s;
    for (int i = 0; i < lettresAleatoires; ++i)
        s += QLatin1Char(lettres[QRandomGenerator::global()->bounded(int(sizeof lettres - 1))]);
    return s;
}

TetapeEcriture etapeEcriture = nullptr;

// A point of the write in place where a kill leaves a state of its own: tests stop the writer there.
void etape()
{
    if (etapeEcriture)
        etapeEcriture();
}

// The lock of the file fd, waiting for whoever holds it. A file system without locks leaves the
// file unlocked: its readers and writers then go on as they would without one.
void verrouille(int fd, int operation)
{
    while (::flock(fd, operation) != 0 && errno == EINTR) {
    }
}

// A new file debut + six random letters and digits + fin, created with mode and locked for as
// long as it is open: its descriptor, nom its name; -1 when it cannot be made. A cleaner that
// took the lock first, or removed the name meanwhile, makes this try start again under another
// name. On a file system without locks it is written unlocked, and no cleaner removes it.
int creeVerrouille(const QString &debut, QStringView fin, mode_t mode, QString &nom)
{
    for (int essai = 0; essai < 64; ++essai) {
        nom = debut + nomAleatoire() + fin.toString();
        const QByteArray natif = cheminNatif(nom);
        const int fd = ::open(natif.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        const int verrou = ::flock(fd, LOCK_EX | LOCK_NB);
        if ((verrou != 0 && errno == EWOULDBLOCK) || !memeFichier(fd, natif)) {
            ::close(fd);
            continue;
        }
        return fd;
    }
    return -1;
}

// The file de renamed debut + six random letters and digits + fin, a name that no file had:
// nom its new name; false when it could not be.
bool renommeSansRemplacer(const QString &de, const QString &debut, QStringView fin, QString &nom)
{
    const QByteArray source = cheminNatif(de);
    for (int essai = 0; essai < 64; ++essai) {
        nom = debut + nomAleatoire() + fin.toString();
        const QByteArray natif = cheminNatif(nom);
        if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, natif.constData(), RENAME_NOREPLACE) == 0)
            return true;
        if (errno == EEXIST)
            continue;
        if (errno != EINVAL && errno != ENOSYS) // a file system that cannot refuse to replace
            return false;
        struct stat s {};
        if (::lstat(natif.constData(), &s) == 0)
            continue;
        return ::rename(source.constData(), natif.constData()) == 0;
    }
    return false;
}

// All the bytes at position in the file fd.
bool ecritTout(int fd, const char *octets, std::size_t longueur, off_t position)
{
    for (std::size_t ecrits = 0; ecrits < longueur;) {
        const ssize_t n = ::pwrite(fd, octets + ecrits, longueur - ecrits, position + off_t(ecrits));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        ecrits += std::size_t(n);
    }
    return true;
}

// longueur bytes (fewer at the end of the file) at position in the file fd; false on an error.
bool litA(int fd, off_t position, std::size_t longueur, QByteArray &octets)
{
    octets.resize(qsizetype(longueur));
    std::size_t lus = 0;
    while (lus < longueur) {
        const ssize_t n = ::pread(fd, octets.data() + lus, longueur - lus, position + off_t(lus));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        lus += std::size_t(n);
    }
    octets.resize(qsizetype(lus));
    return true;
}

// The bytes of the file source from debutSource on, over those of the file cible from
// debutCible on, which is then cut where they end. Each piece written is a step of the write.
bool recopie(int source, off_t debutSource, int cible, off_t debutCible = 0)
{
    constexpr std::size_t piece = std::size_t(1) << 16;
    QByteArray tampon;
    for (off_t position = 0;; position += tampon.size()) {
        if (!litA(source, debutSource + position, piece, tampon))
            return false;
        if (tampon.isEmpty())
            return ::ftruncate(cible, debutCible + position) == 0;
        if (!ecritTout(cible, tampon.constData(), std::size_t(tampon.size()), debutCible + position))
            return false;
        etape();
    }
}

// The folder's entries are on the disk: a file created, renamed or removed stays so.
void synchroniseDossier(const QString &chemin)
{
    const int fd = ::open(cheminNatif(QFileInfo(chemin).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        syncDossier(fd); // a stand-in of its own: tests count the files' syncs
        ::close(fd);
    }
}

// The names of the extended attributes of the file (a path, or a descriptor when chemin is
// null), each ended by a zero; false when they cannot be listed.
bool nomsAttributs(const char *chemin, int fd, std::vector<char> &noms)
{
    for (int essai = 0; essai < 8; ++essai) {
        const ssize_t n = chemin ? ::listxattr(chemin, nullptr, 0) : ::flistxattr(fd, nullptr, 0);
        if (n < 0)
            return errno == ENOTSUP; // a file system without them
        noms.resize(std::size_t(n));
        const ssize_t m = chemin ? ::listxattr(chemin, noms.data(), noms.size()) : ::flistxattr(fd, noms.data(), noms.size());
        if (m >= 0) {
            noms.resize(std::size_t(m));
            return true;
        }
        if (errno != ERANGE) // grown meanwhile: listed again
            return false;
    }
    return false;
}

template <class F>
void pourChaqueNom(const std::vector<char> &noms, F f)
{
    for (std::size_t i = 0; i < noms.size(); i += std::strlen(noms.data() + i) + 1)
        f(noms.data() + i);
}

// The extended attributes of the file source, its access list among them, given to the new
// file fd, which loses those of its own (an access list taken from its folder's default);
// false when one could not be, which would lose it.
bool copieAttributs(const QByteArray &source, int fd)
{
    std::vector<char> noms, siens;
    if (!nomsAttributs(source.constData(), -1, noms) || !nomsAttributs(nullptr, fd, siens))
        return false;
    bool ok = true;
    pourChaqueNom(siens, [&](const char *nom) {
        if (std::find_if(noms.begin(), noms.end(), [&](const char &c) { return std::strcmp(&c, nom) == 0; }) == noms.end())
            ok = ok && ::fremovexattr(fd, nom) == 0;
    });
    pourChaqueNom(noms, [&](const char *nom) {
        const ssize_t n = ::getxattr(source.constData(), nom, nullptr, 0);
        if (n < 0) {
            ok = ok && errno == ENODATA; // removed meanwhile
            return;
        }
        std::vector<char> valeur(std::size_t(n) + 1);
        const ssize_t m = ::getxattr(source.constData(), nom, valeur.data(), valeur.size());
        ok = ok && m >= 0 && ::fsetxattr(fd, nom, valeur.data(), std::size_t(m), 0) == 0;
    });
    return ok;
}

// The whole copy of a target written in place (".sauve") holds, before the target's old bytes,
// what names the file it belongs to and the save that tore it: the file's device and inode, the
// old and new lengths, and a hash of each block of the new bytes. It is put back only over that
// same file while each of its blocks is an old or a new one: a file written whole since, by
// another save or another program, is never rolled back.
constexpr char magieSauvegarde[16] = "MESURIEL-SAUVE1";
constexpr std::size_t octetsBloc = 4096; // a page: a kill or a power cut leaves whole pages
constexpr std::size_t octetsHash = 8;

struct TenteteSauvegarde
{
    quint64 peripherique = 0, inode = 0, ancienne = 0, nouvelle = 0;
    QByteArray hashs; // octetsHash bytes a block of the new bytes
    off_t taille() const { return off_t(sizeof magieSauvegarde + 4 * sizeof(quint64)) + off_t(hashs.size()); }
};

QByteArray hashBloc(const QByteArray &octets)
{
    return QCryptographicHash::hash(octets, QCryptographicHash::Sha256).first(octetsHash);
}

quint64 blocs(quint64 longueur) { return (longueur + octetsBloc - 1) / octetsBloc; }

// The header of the copy of the file cible about to be written with the bytes of nouveau.
bool enteteSauvegarde(int cible, int nouveau, TenteteSauvegarde &e)
{
    struct stat c {}, n {};
    if (::fstat(cible, &c) != 0 || ::fstat(nouveau, &n) != 0)
        return false;
    e = {quint64(c.st_dev), quint64(c.st_ino), quint64(c.st_size), quint64(n.st_size), {}};
    QByteArray bloc;
    for (quint64 i = 0; i < blocs(e.nouvelle); ++i) {
        if (!litA(nouveau, off_t(i * octetsBloc), octetsBloc, bloc))
            return false;
        e.hashs += hashBloc(bloc);
    }
    return quint64(e.hashs.size()) == blocs(e.nouvelle) * octetsHash;
}

QByteArray octetsEntete(const TenteteSauvegarde &e)
{
    QByteArray o(magieSauvegarde, sizeof magieSauvegarde);
    for (const quint64 v : {e.peripherique, e.inode, e.ancienne, e.nouvelle})
        o.append(reinterpret_cast<const char *>(&v), sizeof v);
    return o + e.hashs;
}

// The header of a whole copy: false for any other file, or a copy cut.
bool lisEntete(int fd, TenteteSauvegarde &e)
{
    QByteArray o;
    struct stat s {};
    constexpr std::size_t fixe = sizeof magieSauvegarde + 4 * sizeof(quint64);
    if (!litA(fd, 0, fixe, o) || o.size() != qsizetype(fixe) || !o.startsWith(QByteArrayView(magieSauvegarde, sizeof magieSauvegarde))
        || ::fstat(fd, &s) != 0)
        return false;
    quint64 v[4];
    std::memcpy(v, o.constData() + sizeof magieSauvegarde, sizeof v);
    e = {v[0], v[1], v[2], v[3], {}};
    if (blocs(e.nouvelle) * octetsHash > quint64(s.st_size) || e.ancienne > quint64(s.st_size)
        || !litA(fd, off_t(fixe), std::size_t(blocs(e.nouvelle) * octetsHash), e.hashs))
        return false;
    return quint64(e.hashs.size()) == blocs(e.nouvelle) * octetsHash && quint64(s.st_size) == quint64(e.taille()) + e.ancienne;
}

// What the target is to a copy of its old bytes.
enum class Tetat { Etranger, Ancien, Nouveau, Dechire };

// The target fd against the copy (its header e): another file, or changed since by another
// write (Etranger); its old bytes or its new ones, whole; or torn by that save, each block old
// or new.
Tetat etatCible(const TenteteSauvegarde &e, int copie, int cible)
{
    struct stat s {};
    if (::fstat(cible, &s) != 0 || quint64(s.st_dev) != e.peripherique || quint64(s.st_ino) != e.inode)
        return Tetat::Etranger;
    const quint64 longueur = quint64(s.st_size);
    // Written over the old bytes, then cut to the new length: never shorter than both.
    if (longueur > std::max(e.ancienne, e.nouvelle) || longueur < std::min(e.ancienne, e.nouvelle))
        return Tetat::Etranger;
    bool ancien = longueur == e.ancienne, nouveau = longueur == e.nouvelle;
    QByteArray t, a;
    // Ranges of a block at most, cut at the end of the new bytes: the rest of an old file
    // longer than the new one follows them until the new length is set.
    for (quint64 debut = 0; debut < longueur;) {
        quint64 fin = std::min(debut - debut % octetsBloc + octetsBloc, longueur);
        if (debut < e.nouvelle)
            fin = std::min(fin, e.nouvelle);
        if (!litA(cible, off_t(debut), std::size_t(fin - debut), t) || quint64(t.size()) != fin - debut)
            return Tetat::Etranger;
        const bool estNouveau = debut < e.nouvelle && debut % octetsBloc == 0
                                && std::min(debut + octetsBloc, e.nouvelle) == fin
                                && hashBloc(t) == e.hashs.sliced(qsizetype(debut / octetsBloc * octetsHash), octetsHash);
        const bool estAncien = fin <= e.ancienne && litA(copie, e.taille() + off_t(debut), std::size_t(fin - debut), a) && a == t;
        if (!estNouveau && !estAncien)
            return Tetat::Etranger;
        ancien = ancien && estAncien;
        nouveau = nouveau && estNouveau;
        debut = fin;
    }
    return ancien ? Tetat::Ancien : nouveau ? Tetat::Nouveau : Tetat::Dechire;
}

// The name is debut (any: a dot, then whatever comes before the mark), the mark, six random
// letters and digits, then fin: a file of the writer's own.
bool nomDuProgramme(QStringView nom, QStringView debut, QStringView fin)
{
    const qsizetype aleatoire = nom.size() - fin.size() - lettresAleatoires;
    if (!nom.endsWith(fin) || aleatoire < 1)
        return false;
    const QStringView lettres = nom.sliced(aleatoire, lettresAleatoires);
    if (!std::all_of(lettres.begin(), lettres.end(), EstAlphanumeriqueAscii))
        return false;
    if (!debut.isEmpty())
        return aleatoire == debut.size() && nom.startsWith(debut);
    return nom.startsWith(u'.') && nom.first(aleatoire).endsWith(marqueTemporaire)
           && aleatoire > marqueTemporaire.size() + 1;
}

// The names in the folder, as the system lists them: every read of a file looks for what a
// killed writer left beside it, and QDir's listing (information on each entry, sorted) cost
// more than reading a small table. Each name is checked by its caller.
QStringList nomsDuDossier(const QDir &dossier)
{
    QStringList noms;
    DIR *d = ::opendir(cheminNatif(dossier.path()).constData());
    if (!d)
        return noms;
    while (const dirent *e = ::readdir(d))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            noms.append(QFile::decodeName(e->d_name));
    ::closedir(d);
    return noms;
}

// f(path, descriptor) for each file of the folder named debut, six random letters and digits,
// then fin (nomDuProgramme), that no writer holds, while this process holds its lock (verrou:
// LOCK_EX to remove it; LOCK_SH to read it beside others who read it too).
template <class F>
void pourChaquePerime(const QDir &dossier, QStringView debut, QStringView fin, F f, int verrou = LOCK_EX)
{
    for (const QString &n : nomsDuDossier(dossier)) {
        if (!nomDuProgramme(n, debut, fin))
            continue;
        const QString chemin = dossier.filePath(n);
        const QByteArray natif = cheminNatif(chemin);
        const int fd = ::open(natif.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat s {};
        // A writer that still runs holds the lock: its file stays.
        if (::fstat(fd, &s) == 0 && S_ISREG(s.st_mode) && ::flock(fd, verrou | LOCK_NB) == 0
            && memeFichier(fd, natif))
            f(chemin, fd);
        ::close(fd);
    }
}

// A copy of the target's old bytes: its path, its descriptor, locked by this process, its header.
struct Tsauvegarde
{
    QString chemin;
    int fd = -1;
    TenteteSauvegarde entete;
};

// f for each whole copy of the old bytes of the target cible (its descriptor fd, which the
// caller locked) that a writer killed while it wrote cible in place left, with the target's state.
template <class F>
void pourChaqueSauvegarde(const QString &cible, int fd, F f)
{
    const QFileInfo d(DebutTemporaire(cible));
    pourChaquePerime(d.dir(), d.fileName(), FinSauvegarde, [&](const QString &chemin, int copie) {
        Tsauvegarde s{chemin, copie, {}};
        if (lisEntete(copie, s.entete))
            f(s, etatCible(s.entete, copie, fd));
    }, LOCK_SH); // the target's lock keeps apart those who put it back and those who read it
}

// The copy removed, and its removal on the disk.
void retire(const Tsauvegarde &s)
{
    ::unlink(cheminNatif(s.chemin).constData());
    synchroniseDossier(s.chemin);
}

// The copies that killed writers left of the target cible (its descriptor fd, locked by the
// caller): a copy of the file's bytes as they are, old or new, is removed (the new ones synced
// first); where fd may write, the old bytes are put back over the file while it is torn, then
// the copy removed. A copy that belongs to another file stays. True when the file is still torn.
bool remetSauvegardes(const QString &cible, int fd, bool ecriture)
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
    return dechire;
}

// A regular file opened to be read without waiting (a pipe would hold the open): -1 else.
int ouvreFichier(const QString &chemin, int acces)
{
    const int fd = ::open(cheminNatif(chemin).constData(), acces | O_NONBLOCK | O_CLOEXEC);
    struct stat s {};
    if (fd >= 0 && (::fstat(fd, &s) != 0 || !S_ISREG(s.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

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

QString DebutTemporaire(const QString &nom)
{
    const QFileInfo f(nom);
    // The target's name is cut (never inside a character) so that the whole name fits, with
    // the longer of the two ends.
    const qsizetype place = octetsNomMax - 1 - marqueTemporaire.size() - lettresAleatoires
                            - std::max(FinTemporaire.size(), FinSauvegarde.size());
    QString base = f.fileName();
    while (base.toUtf8().size() > place) {
        base.chop(1);
        if (!base.isEmpty() && base.back().isHighSurrogate())
            base.chop(1);
    }
    return f.dir().filePath(u'.' + base + marqueTemporaire.toString());
}

TsyncFichier InstalleSyncFichier(TsyncFichier sync) { return std::exchange(syncFichier, sync ? sync : ::fsync); }
TsyncFichier InstalleSyncDossier(TsyncFichier sync) { return std::exchange(syncDossier, sync ? sync : ::fsync); }

TetapeEcriture InstalleEtapeEcriture(TetapeEcriture etape) { return std::exchange(etapeEcriture, etape); }

bool FichierProtege(const QString &nom)
{
    const QByteArray natif = cheminNatif(cibleReelle(nom));
    struct stat s {};
    if (::stat(natif.constData(), &s) != 0)
        return false;
    // The administrator may write anything: only the permission bits tell what the owner meant.
    if (::geteuid() == 0)
        return (s.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    return ::faccessat(AT_FDCWD, natif.constData(), W_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EPERM);
}

TfichierAtomique::TfichierAtomique(const QString &nom) : nom_(nom), cible_(cibleReelle(nom)) {}

void TfichierAtomique::refuseProtege()
{
    if (!FichierProtege(cible_))
        return;
    Abandonne();
    throw EMesuriel(constmes::erFichierProtege.arg(QDir::toNativeSeparators(nom_)));
}

TfichierAtomique::~TfichierAtomique() { Abandonne(); }

bool TfichierAtomique::Ouvre(OpenMode mode)
{
    Abandonne();
    echec_ = false;
    enPlace_ = false;
    unsetError();
    refuseProtege();
    RetireTemporairesPerimes(cible_);
    struct stat existant {};
    const bool existe = ::stat(cheminNatif(cible_).constData(), &existant) == 0;
    // In place of a file: private, then with that file's owner, group and permissions; a new
    // file gets the usual ones.
    QString nom;
    const int fd = creeVerrouille(DebutTemporaire(cible_), FinTemporaire, existe ? 0600 : 0666, nom);
    if (fd < 0)
        return false;
    if (existe) {
        struct stat cree {};
        const bool autreProprietaire = ::fstat(fd, &cree) != 0 || cree.st_uid != existant.st_uid
                                       || cree.st_gid != existant.st_gid;
        // Only the administrator gives a file to another user: a file the saver cannot give
        // back to its owner is written in place.
        if (autreProprietaire && ::fchown(fd, existant.st_uid, existant.st_gid) != 0)
            enPlace_ = S_ISREG(existant.st_mode);
        ::fchmod(fd, existant.st_mode & 07777); // after the owner, which clears the set-id bits
        // Then the access list, which sets the group bits, and the other extended attributes:
        // a file that cannot take them is written in place too.
        if (!enPlace_ && !copieAttributs(cheminNatif(cible_), fd))
            enPlace_ = S_ISREG(existant.st_mode);
    }
    if (!QFile::open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::unlink(cheminNatif(nom).constData());
        ::close(fd);
        return false;
    }
    temporaire_ = nom;
    return true;
}

bool TfichierAtomique::Valide()
{
    if (temporaire_.isEmpty() || !isOpen())
        return false;
    bool ok = !echec_ && flush() && error() == QFileDevice::NoError && synchronise(handle());
    refuseProtege(); // protected while it was written
    const QByteArray natif = cheminNatif(temporaire_);
    ok = ok && memeFichier(handle(), natif)
         && (enPlace_ ? ecritEnPlace() : ::rename(natif.constData(), cheminNatif(cible_).constData()) == 0);
    if (!ok || enPlace_) { // written in place, the temporary has served
        Abandonne();
        return ok;
    }
    temporaire_.clear();
    close();
    synchroniseDossier(cible_); // else a power cut may bring the old file back
    return true;
}

// A whole copy of the target's old bytes (descriptor cible), before the target is written with
// those of nouveau: written under a temporary name, synced, then named ".sauve", the folder
// synced, so that a copy of that name is always whole. Those who may read the target may read
// it (its read bits and access list). Its descriptor, locked, nom its name; -1 when it could not be made.
int copieSauvegarde(const QString &cibleNom, int cible, int nouveau, QString &nom)
{
    struct stat c {};
    TenteteSauvegarde entete;
    QString temporaire;
    if (::fstat(cible, &c) != 0 || !enteteSauvegarde(cible, nouveau, entete))
        return -1;
    const QString debut = DebutTemporaire(cibleNom);
    const int fd = creeVerrouille(debut, FinTemporaire, 0600, temporaire);
    if (fd < 0)
        return -1;
    etape();
    [[maybe_unused]] const int groupe = ::fchown(fd, uid_t(-1), c.st_gid); // a member of it gives it
    ::fchmod(fd, 0600 | (c.st_mode & 0044));
    copieAttributs(cheminNatif(cibleNom), fd); // its access list, where one lets users read it
    const QByteArray o = octetsEntete(entete);
    bool ok = ecritTout(fd, o.constData(), std::size_t(o.size()), 0) && recopie(cible, 0, fd, off_t(o.size()))
              && synchronise(fd);
    etape();
    ok = ok && renommeSansRemplacer(temporaire, debut, FinSauvegarde, nom);
    if (!ok) {
        ::unlink(cheminNatif(temporaire).constData());
        ::close(fd);
        return -1;
    }
    etape();
    synchroniseDossier(nom);
    etape();
    return fd;
}

bool TfichierAtomique::ecritEnPlace()
{
    const int cible = ::open(cheminNatif(cible_).constData(), O_RDWR | O_CLOEXEC);
    if (cible < 0)
        return false;
    // Readers and other writers of the file wait until it is whole again.
    verrouille(cible, LOCK_EX);
    etape();
    // What a killed writer left goes back before the file's bytes are copied: a file still
    // torn is not written.
    QString nomSauvegarde;
    const int sauvegarde = remetSauvegardes(cible_, cible, true) ? -1 : copieSauvegarde(cible_, cible, handle(), nomSauvegarde);
    bool ok = false;
    if (sauvegarde >= 0) {
        ok = recopie(handle(), 0, cible) && synchronise(cible);
        etape();
        TenteteSauvegarde entete;
        // A failure puts the old bytes back; when even that fails, the copy stays for the next
        // read or save of the target to put back.
        const bool garde = !ok && !(lisEntete(sauvegarde, entete) && recopie(sauvegarde, entete.taille(), cible)
                                    && synchronise(cible));
        if (!garde) {
            retire({nomSauvegarde, sauvegarde, {}});
            etape();
        }
        ::close(sauvegarde);
    }
    ::close(cible);
    return ok;
}

qint64 TfichierAtomique::writeData(const char *donnees, qint64 longueur)
{
    const qint64 n = QFile::writeData(donnees, longueur);
    if (n != longueur)
        echec_ = true; // a short write spoils the whole file, whatever follows
    return n;
}

void TfichierAtomique::Abandonne()
{
    if (!temporaire_.isEmpty()) {
        const QByteArray natif = cheminNatif(temporaire_);
        if (isOpen() && memeFichier(handle(), natif))
            ::unlink(natif.constData());
        temporaire_.clear();
    }
    if (isOpen())
        close();
}

void RetireTemporairesPerimes(const QString &nom)
{
    const QString cible = cibleReelle(nom);
    // A copy is put back under the lock of the file, once no writer is at it, only where it
    // is needed: the file is opened for writing only then.
    if (const int fd = ouvreFichier(cible, O_RDONLY); fd >= 0) {
        verrouille(fd, LOCK_SH);
        const bool aRemettre = remetSauvegardes(cible, fd, false);
        ::close(fd);
        if (const int f = aRemettre ? ouvreFichier(cible, O_RDWR) : -1; f >= 0) {
            verrouille(f, LOCK_EX);
            remetSauvegardes(cible, f, true);
            ::close(f);
        }
    }
    const QFileInfo d(DebutTemporaire(cible));
    pourChaquePerime(d.dir(), d.fileName(), FinTemporaire,
                     [](const QString &chemin, int) { ::unlink(cheminNatif(chemin).constData()); });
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
// is still torn; -1 when it is not a regular file.
int descripteurLecture(const QString &nom)
{
    const QString cible = cibleReelle(nom);
    // The usual case first: under the file's lock, which a writer in place holds while it
    // writes, a folder without any file a writer left means a file that is whole.
    int fd = ouvreFichier(cible, O_RDONLY);
    if (fd >= 0) {
        verrouille(fd, LOCK_SH);
        if (!fichiersDuProgrammeDansLeDossier(cible))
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
        fd = anciens;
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
        const ssize_t n = ::read(fd, octets.data() + lus, std::size_t(octets.size() - lus));
        if (n > 0)
            lus += n;
        else if (n == 0)
            break;
        else if (errno != EINTR)
            ok = false;
    }
    ::close(fd);
    octets.resize(ok ? lus : 0);
    return ok;
}

void RetireTemporairesPerimesDossier(const QString &dossier, const std::function<void(const QString &)> &avant)
{
    pourChaquePerime(QDir(dossier), {}, FinTemporaire, [&](const QString &chemin, int) {
        if (avant)
            avant(chemin);
        ::unlink(cheminNatif(chemin).constData());
    });
}
