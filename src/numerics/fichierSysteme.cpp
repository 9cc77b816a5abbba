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

#include <dirent.h>
#include <sys/xattr.h>

namespace {

TsyncFichier syncFichier = ::fsync;
TsyncFichier syncDossier = ::fsync;
TetapeEcriture etapeEcriture = nullptr;
TattenteVerrou attenteVerrou = nullptr;

QString nomAleatoire()
{
    static constexpr char lettres[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString s;
    for (int i = 0; i < lettresAleatoires; ++i)
        s += QLatin1Char(lettres[QRandomGenerator::global()->bounded(int(sizeof lettres - 1))]);
    return s;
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
    const auto fin = steady_clock::now() + seconds(5);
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

bool renommeSansRemplacer(const QString &de, const QString &debut, QStringView fin, QString &nom,
                          const std::function<bool(const QString &)> &avant)
{
    const QByteArray source = cheminNatif(de);
    for (int essai = 0; essai < 64; ++essai) {
        nom = debut + nomAleatoire() + fin.toString();
        const QByteArray natif = cheminNatif(nom);
        if (avant && !avant(nom))
            return false;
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

bool copieAttributs(const QByteArray &source, int fd)
{
    std::vector<char> noms, siens;
    if (!nomsAttributs(source.constData(), -1, noms) || !nomsAttributs(nullptr, fd, siens))
        return false;
    bool ok = true;
    pourChaqueNom(siens, [&](const char *nom) {
        bool garde = false; // a name of the source, whole: never the end of a longer one
        pourChaqueNom(noms, [&](const char *n) { garde = garde || std::strcmp(n, nom) == 0; });
        if (!garde)
            ok = ok && ::fremovexattr(fd, nom) == 0;
    });
    pourChaqueNom(noms, [&](const char *nom) {
        if (std::strcmp(nom, marqueCopie) == 0)
            return; // the source's own state, not one of its attributes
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

TmarqueCopie copieMarquee(int fd)
{
    char valeur[4200]; // on the stack: every read asks, and almost no file has the mark
    const ssize_t n = ::fgetxattr(fd, marqueCopie, valeur, sizeof valeur);
    TmarqueCopie m;
    if (n < 0) {
        m.etat = errno == ENOTSUP ? TmarqueCopie::NonGeree : TmarqueCopie::Absente;
        return m;
    }
    m.etat = TmarqueCopie::Presente;
    const QByteArray o(valeur, qsizetype(n));
    const qsizetype a = o.indexOf(' '), b = a < 0 ? -1 : o.indexOf(' ', a + 1);
    bool okP = false, okI = false;
    if (b > a + 1) {
        m.peripherique = o.first(a).toULongLong(&okP);
        m.inode = o.sliced(a + 1, b - a - 1).toULongLong(&okI);
    }
    if (okP && okI && b + 1 < o.size())
        m.chemin = QFile::decodeName(o.sliced(b + 1));
    return m;
}

QByteArray octetsMarque(const QString &chemin, const struct stat &s)
{
    return QByteArray::number(quint64(s.st_dev)) + ' ' + QByteArray::number(quint64(s.st_ino)) + ' '
           + cheminNatif(QFileInfo(chemin).absoluteFilePath());
}

bool marqueNomme(const TmarqueCopie &m, const struct stat &s)
{
    struct stat nomme {};
    return m.etat == TmarqueCopie::Presente && !m.chemin.isEmpty() && m.peripherique == quint64(s.st_dev)
           && m.inode == quint64(s.st_ino) && ::lstat(cheminNatif(m.chemin).constData(), &nomme) == 0
           && nomme.st_dev == s.st_dev && nomme.st_ino == s.st_ino;
}

QString cibleEcriture(const QString &nom)
{
    QFileInfo f(nom);
    for (int profondeur = 0; profondeur < 40 && f.isSymLink(); ++profondeur) {
        struct stat lien {}, dossier {};
        if (::lstat(cheminNatif(f.filePath()).constData(), &lien) == 0
            && ::stat(cheminNatif(f.path()).constData(), &dossier) == 0
            && (dossier.st_mode & (S_ISVTX | S_IWGRP | S_IWOTH)) != 0 && lien.st_uid != ::geteuid()
            && lien.st_uid != dossier.st_uid)
            throw EMesuriel(constmes::erLienEtranger.arg(QDir::toNativeSeparators(f.filePath())));
        f.setFile(f.symLinkTarget());
    }
    return f.filePath();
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
