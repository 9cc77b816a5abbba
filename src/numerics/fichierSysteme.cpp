#include "numerics/fichierSysteme.h"
#include "numerics/ecritureEnPlace.h"
#include "numerics/fichierAtomique.h"
#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/mesutil.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include <climits>

#include <dirent.h>
#include <linux/fs.h>
#include <linux/openat2.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/xattr.h>

namespace {

TsyncFichier syncFichier = ::fsync;
TsyncFichier syncDossier = ::fsync;
TetapeEcriture etapeEcriture = nullptr;
TattenteVerrou attenteVerrou = nullptr;
bool attributsUtilisateur = true;
// The deadline of the waits on locks that a TecheanceVerrous sets.
thread_local std::optional<std::chrono::steady_clock::time_point> echeanceVerrous;

// A user attribute where tests run as on a file system that keeps none.
bool refuseAttribut(const char *nom)
{
    if (attributsUtilisateur || std::strncmp(nom, "user.", 5) != 0)
        return false;
    errno = ENOTSUP;
    return true;
}

QString nomAleatoire()
{
    static constexpr char lettres[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString s;
    for (int i = 0; i < lettresAleatoires; ++i)
        s += QLatin1Char(lettres[QRandomGenerator::global()->bounded(int(sizeof lettres - 1))]);
    return s;
}

// The names of the extended attributes of the file fd, each ended by a zero; false when they
// cannot be listed.
bool nomsAttributs(int fd, std::vector<char> &noms)
{
    for (int essai = 0; essai < 8; ++essai) {
        const ssize_t n = ::flistxattr(fd, nullptr, 0);
        if (n < 0)
            return errno == ENOTSUP; // a file system without them
        noms.resize(std::size_t(n));
        const ssize_t m = ::flistxattr(fd, noms.data(), noms.size());
        if (m >= 0) {
            noms.resize(std::size_t(m));
            if (!attributsUtilisateur) // as a file system that keeps none lists them
                for (std::size_t i = 0; i < noms.size();) {
                    const std::size_t l = std::strlen(noms.data() + i) + 1;
                    if (std::strncmp(noms.data() + i, "user.", 5) == 0)
                        noms.erase(noms.begin() + std::ptrdiff_t(i), noms.begin() + std::ptrdiff_t(i + l));
                    else
                        i += l;
                }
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

} // namespace

QByteArray cheminNatif(const QString &chemin) { return QFile::encodeName(chemin); }

bool memeFichier(int fd, const QByteArray &chemin)
{
    struct stat ouvert {}, nomme {};
    return ::fstat(fd, &ouvert) == 0 && ::lstat(chemin.constData(), &nomme) == 0 && ouvert.st_dev == nomme.st_dev
           && ouvert.st_ino == nomme.st_ino;
}

QString cibleReelle(const QString &nom)
{
    QFileInfo f(nom);
    for (int profondeur = 0; profondeur < 40 && f.isSymLink(); ++profondeur)
        f.setFile(f.symLinkTarget());
    return f.filePath();
}

bool synchronise(int fd)
{
    int r = 0;
    do
        r = syncFichier(fd);
    while (r != 0 && errno == EINTR);
    return r == 0 || errno == EINVAL || errno == EROFS;
}

void marqueEtape()
{
    if (etapeEcriture)
        etapeEcriture();
}

bool verrouilleSansAttendreToujours(int fd, int operation)
{
    using namespace std::chrono;
    auto fin = steady_clock::now() + seconds(5);
    if (echeanceVerrous && *echeanceVerrous < fin)
        fin = *echeanceVerrous;
    for (;;) {
        if (::flock(fd, operation | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return true; // a file system without locks: as verrouille
        if (steady_clock::now() >= fin)
            return false;
        if (attenteVerrou)
            attenteVerrou();
        std::this_thread::sleep_for(milliseconds(20));
    }
}

TecheanceVerrous::TecheanceVerrous(std::chrono::steady_clock::time_point fin) : precedente_(echeanceVerrous)
{
    if (!echeanceVerrous || fin < *echeanceVerrous)
        echeanceVerrous = fin;
}

TecheanceVerrous::~TecheanceVerrous() { echeanceVerrous = precedente_; }

int creeVerrouille(const QString &debut, QStringView fin, mode_t mode, QString &nom)
{
    for (int essai = 0; essai < 64; ++essai) {
        nom = debut + nomAleatoire() + fin.toString();
        const QByteArray natif = cheminNatif(nom);
        const int fd = ouvreSansLien(nom, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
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

bool renommeSansRemplacer(const QString &de, const QString &debut, QStringView fin, QString &nom,
                          const std::function<bool(const QString &)> &avant)
{
    // In the folder as it was opened: a link put in its path since is never gone through.
    const int dossier = ouvreSansLien(QFileInfo(de).path(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dossier < 0)
        return false;
    const QByteArray source = cheminNatif(QFileInfo(de).fileName());
    bool ok = false;
    for (int essai = 0; essai < 64; ++essai) {
        nom = debut + nomAleatoire() + fin.toString();
        const QByteArray natif = cheminNatif(QFileInfo(nom).fileName());
        if (avant && !avant(nom))
            break;
        if (::renameat2(dossier, source.constData(), dossier, natif.constData(), RENAME_NOREPLACE) == 0) {
            ok = true;
            break;
        }
        if (errno == EEXIST)
            continue;
        if (errno != EINVAL && errno != ENOSYS) // a file system that cannot refuse to replace
            break;
        struct stat s {};
        if (::fstatat(dossier, natif.constData(), &s, AT_SYMLINK_NOFOLLOW) == 0)
            continue;
        ok = ::renameat(dossier, source.constData(), dossier, natif.constData()) == 0;
        break;
    }
    ::close(dossier);
    return ok;
}

bool renommeParDessus(const QString &de, const QString &vers)
{
    const int dossier = ouvreSansLien(QFileInfo(vers).path(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dossier < 0)
        return false;
    const bool ok = ::renameat(dossier, cheminNatif(QFileInfo(de).fileName()).constData(), dossier,
                               cheminNatif(QFileInfo(vers).fileName()).constData())
                    == 0;
    ::close(dossier);
    return ok;
}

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

bool recopie(int source, off_t debutSource, int cible, off_t debutCible)
{
    // The file takes its final length before its bytes when it grows, after them when it
    // shrinks: a kill leaves it at its old length or its new one, never between, so that a
    // length between them is another program's edit (formatSauvegarde.h).
    struct stat s {};
    if (::fstat(source, &s) != 0)
        return false;
    const off_t longueur = debutCible + std::max<off_t>(s.st_size - debutSource, 0);
    struct stat c {};
    if (::fstat(cible, &c) != 0)
        return false;
    if (c.st_size < longueur) {
        if (::ftruncate(cible, longueur) != 0)
            return false;
        marqueEtape();
    }
    constexpr std::size_t piece = std::size_t(1) << 16;
    QByteArray tampon;
    for (off_t position = 0; debutCible + position < longueur; position += tampon.size()) {
        if (!litA(source, debutSource + position, std::size_t(std::min<off_t>(off_t(piece), longueur - debutCible - position)),
                  tampon))
            return false;
        if (tampon.isEmpty())
            return false; // cut meanwhile
        if (!ecritTout(cible, tampon.constData(), std::size_t(tampon.size()), debutCible + position))
            return false;
        marqueEtape();
    }
    return ::ftruncate(cible, longueur) == 0;
}

void synchroniseDossier(const QString &chemin)
{
    const int fd = ::open(cheminNatif(QFileInfo(chemin).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        syncDossier(fd); // a stand-in of its own: tests count the files' syncs
        ::close(fd);
    }
}

bool copieAttributs(int source, int fd)
{
    std::vector<char> noms, siens;
    if (!nomsAttributs(source, noms) || !nomsAttributs(fd, siens))
        return false;
    bool ok = true;
    pourChaqueNom(siens, [&](const char *nom) {
        bool garde = false; // a name of the source, whole: never the end of a longer one
        pourChaqueNom(noms, [&](const char *n) { garde = garde || std::strcmp(n, nom) == 0; });
        if (!garde)
            ok = ok && retireAttribut(fd, nom) == 0;
    });
    pourChaqueNom(noms, [&](const char *nom) {
        if (std::strcmp(nom, marqueCopie) == 0)
            return; // the source's own state, not one of its attributes
        const ssize_t n = litAttribut(source, nom, nullptr, 0);
        if (n < 0) {
            ok = ok && errno == ENODATA; // removed meanwhile
            return;
        }
        std::vector<char> valeur(std::size_t(n) + 1);
        const ssize_t m = litAttribut(source, nom, valeur.data(), valeur.size());
        ok = ok && m >= 0 && poseAttribut(fd, nom, valeur.data(), std::size_t(m), 0) == 0;
    });
    return ok;
}

ssize_t litAttribut(int fd, const char *nom, void *valeur, std::size_t taille)
{
    return refuseAttribut(nom) ? -1 : ::fgetxattr(fd, nom, valeur, taille);
}

int poseAttribut(int fd, const char *nom, const void *valeur, std::size_t taille, int options)
{
    return refuseAttribut(nom) ? -1 : ::fsetxattr(fd, nom, valeur, taille, options);
}

int retireAttribut(int fd, const char *nom) { return refuseAttribut(nom) ? -1 : ::fremovexattr(fd, nom); }

QByteArray naissanceFichier(int fd)
{
    struct statx x {};
    if (::statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_BTIME, &x) == 0 && (x.stx_mask & STATX_BTIME) != 0)
        return 'b' + QByteArray::number(qint64(x.stx_btime.tv_sec)) + '.' + QByteArray::number(x.stx_btime.tv_nsec);
    unsigned int generation = 0; // FS_IOC_GETVERSION takes a long but writes an int
    if (::ioctl(fd, FS_IOC_GETVERSION, &generation) == 0)
        return 'g' + QByteArray::number(generation);
    return {};
}

TmarqueCopie copieMarquee(int fd)
{
    char valeur[4200]; // on the stack: every read asks, and almost no file has the mark
    const ssize_t n = litAttribut(fd, marqueCopie, valeur, sizeof valeur);
    TmarqueCopie m;
    if (n < 0) {
        m.etat = errno == ENOTSUP ? TmarqueCopie::NonGeree : TmarqueCopie::Absente;
        return m;
    }
    m.etat = TmarqueCopie::Presente;
    m.octets = QByteArray(valeur, qsizetype(n));
    // Four numbers and a birth, then an absolute path: any other form names no copy.
    const QList<QByteArray> champs = m.octets.split(' ');
    if (champs.size() < 5)
        return m;
    bool ok[3] = {};
    m.peripherique = champs[0].toULongLong(&ok[0]);
    m.inode = champs[1].toULongLong(&ok[1]);
    m.utilisateur = champs[2].toULongLong(&ok[2]);
    m.naissance = champs[3] == "-" ? QByteArray() : champs[3];
    const qsizetype debutChemin = champs[0].size() + champs[1].size() + champs[2].size() + champs[3].size() + 4;
    if (ok[0] && ok[1] && ok[2] && debutChemin < m.octets.size() && m.octets[debutChemin] == '/')
        m.chemin = QFile::decodeName(m.octets.sliced(debutChemin));
    return m;
}

QByteArray octetsMarque(const QString &chemin, const struct stat &s, const QByteArray &naissance)
{
    return QByteArray::number(quint64(s.st_dev)) + ' ' + QByteArray::number(quint64(s.st_ino)) + ' '
           + QByteArray::number(quint64(s.st_uid)) + ' ' + (naissance.isEmpty() ? QByteArray("-") : naissance) + ' '
           + cheminNatif(QFileInfo(chemin).absoluteFilePath());
}

bool marqueNomme(const TmarqueCopie &m, const struct stat &s, const QByteArray &naissance)
{
    struct stat nomme {};
    return m.etat == TmarqueCopie::Presente && !m.chemin.isEmpty() && m.peripherique == quint64(s.st_dev)
           && m.inode == quint64(s.st_ino) && m.utilisateur == quint64(s.st_uid) && m.naissance == naissance
           && ::lstat(cheminNatif(m.chemin).constData(), &nomme) == 0 && nomme.st_dev == s.st_dev
           && nomme.st_ino == s.st_ino;
}

bool copieDisparue(const TmarqueCopie &m)
{
    if (m.etat != TmarqueCopie::Presente || m.chemin.isEmpty())
        return m.etat == TmarqueCopie::Presente; // a mark of another form names nothing
    const int fd = ::open(cheminNatif(m.chemin).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR;
    struct stat s {};
    const bool lu = ::fstat(fd, &s) == 0;
    // A birth the descriptor cannot tell (a generation) is no proof of another file.
    const QByteArray naissance = naissanceFichier(fd);
    ::close(fd);
    return lu
           && (m.peripherique != quint64(s.st_dev) || m.inode != quint64(s.st_ino) || m.utilisateur != quint64(s.st_uid)
               || (!naissance.isEmpty() && naissance != m.naissance));
}

namespace {

// A symbolic link (its state lien) in the folder of state dossier that another user planted:
// the folder lets others create names and the link is neither this user's nor the folder
// owner's.
bool lienEtranger(const struct stat &lien, const struct stat &dossier)
{
    return (dossier.st_mode & (S_ISVTX | S_IWGRP | S_IWOTH)) != 0 && lien.st_uid != ::geteuid()
           && lien.st_uid != dossier.st_uid;
}

QByteArray cheminParent(const QByteArray &chemin)
{
    const qsizetype i = chemin.lastIndexOf('/');
    return i <= 0 ? QByteArray("/") : chemin.first(i);
}

QByteArray joint(const QByteArray &dossier, const QByteArray &nom)
{
    return dossier.endsWith('/') ? dossier + nom : dossier + '/' + nom;
}

} // namespace

QString cibleEcriture(const QString &nom)
{
    // The path walked as the kernel walks it, a part at a time from a folder held open, each
    // link read and checked where it lies before it is followed ("..": the parent of what the
    // walk reached, not of the link's name).
    QByteArray chemin = cheminNatif(nom);
    if (!chemin.startsWith('/'))
        chemin = joint(cheminNatif(QDir::currentPath()), chemin);
    QList<QByteArray> restes = chemin.split('/');
    std::reverse(restes.begin(), restes.end());
    QByteArray reel = "/";
    int dossier = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    int liens = 0;
    while (!restes.isEmpty() && dossier >= 0) {
        const QByteArray partie = restes.takeLast();
        if (partie.isEmpty() || partie == ".")
            continue;
        if (partie == "..") {
            const int parent = ::openat(dossier, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
            ::close(dossier);
            dossier = parent;
            reel = cheminParent(reel);
            continue;
        }
        struct stat s {}, d {};
        if (::fstatat(dossier, partie.constData(), &s, AT_SYMLINK_NOFOLLOW) != 0 || ::fstat(dossier, &d) != 0) {
            reel = joint(reel, partie); // a name still to be made, or none: the write says it
            break;
        }
        if (S_ISLNK(s.st_mode)) {
            if (lienEtranger(s, d) || ++liens > 40) {
                ::close(dossier);
                throw EMesuriel(constmes::erLienEtranger.arg(QDir::toNativeSeparators(QFile::decodeName(joint(reel, partie)))));
            }
            QByteArray vise(PATH_MAX, Qt::Uninitialized);
            const ssize_t n = ::readlinkat(dossier, partie.constData(), vise.data(), std::size_t(vise.size()));
            if (n <= 0) {
                reel = joint(reel, partie);
                break;
            }
            vise.resize(n);
            if (vise.startsWith('/')) {
                ::close(dossier);
                dossier = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
                reel = "/";
            }
            const QList<QByteArray> parties = vise.split('/');
            for (auto it = parties.rbegin(); it != parties.rend(); ++it)
                restes.append(*it); // in front of what is left, which is taken from the end
            continue;
        }
        reel = joint(reel, partie);
        if (restes.isEmpty() || !S_ISDIR(s.st_mode))
            break;
        const int suivant = ::openat(dossier, partie.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(dossier);
        dossier = suivant;
    }
    if (dossier >= 0)
        ::close(dossier);
    // Whatever the walk did not reach (a folder missing) follows as given.
    for (auto it = restes.rbegin(); it != restes.rend(); ++it)
        if (!it->isEmpty())
            reel = joint(reel, *it);
    return QFile::decodeName(reel);
}

int ouvreSansLien(const QString &chemin, int flags, mode_t mode)
{
    open_how comment {};
    comment.flags = quint64(flags);
    comment.mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? mode : 0;
    comment.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const QByteArray natif = cheminNatif(chemin);
    const long fd = ::syscall(SYS_openat2, AT_FDCWD, natif.constData(), &comment, sizeof comment);
    if (fd >= 0 || (errno != ENOSYS && errno != E2BIG))
        return int(fd);
    return ::open(natif.constData(), flags, mode); // a kernel without openat2: its path as it is
}

void retireSiMeme(const QString &chemin, int fd)
{
    const int dossier = ::open(cheminNatif(QFileInfo(chemin).path()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dossier < 0)
        return;
    const QByteArray nom = cheminNatif(QFileInfo(chemin).fileName());
    struct stat ouvert {}, nomme {};
    if (::fstat(fd, &ouvert) == 0 && ::fstatat(dossier, nom.constData(), &nomme, AT_SYMLINK_NOFOLLOW) == 0
        && ouvert.st_dev == nomme.st_dev && ouvert.st_ino == nomme.st_ino)
        ::unlinkat(dossier, nom.constData(), 0);
    ::close(dossier);
}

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

QStringList nomsDuDossier(const QDir &dossier)
{
    QStringList noms;
    // The entries straight from the folder's descriptor into a buffer on the stack: opendir
    // would also ask for the folder's state and allocate its own buffer, at every read.
    const int fd = ::open(cheminNatif(dossier.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return noms;
    alignas(dirent64) char tampon[16384];
    for (;;) {
        const ssize_t n = ::getdents64(fd, tampon, sizeof tampon);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        for (ssize_t i = 0; i < n;) {
            const auto *e = reinterpret_cast<const dirent64 *>(tampon + i);
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                noms.append(QFile::decodeName(e->d_name));
            i += e->d_reclen;
        }
    }
    ::close(fd);
    return noms;
}

TsyncFichier InstalleSyncFichier(TsyncFichier sync) { return std::exchange(syncFichier, sync ? sync : ::fsync); }
TsyncFichier InstalleSyncDossier(TsyncFichier sync) { return std::exchange(syncDossier, sync ? sync : ::fsync); }

TetapeEcriture InstalleEtapeEcriture(TetapeEcriture etape) { return std::exchange(etapeEcriture, etape); }
TattenteVerrou InstalleAttenteVerrou(TattenteVerrou attente) { return std::exchange(attenteVerrou, attente); }
bool InstalleAttributsUtilisateur(bool gardes) { return std::exchange(attributsUtilisateur, gardes); }
