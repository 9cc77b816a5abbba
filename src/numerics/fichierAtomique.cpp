#include "numerics/fichierAtomique.h"
#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/mesutil.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

// The bytes of the file source, from its start, over those of the file cible, which is then
// cut to their length.
bool recopie(int source, int cible)
{
    std::vector<char> tampon(std::size_t(1) << 16);
    off_t position = 0;
    for (;;) {
        const ssize_t lus = ::pread(source, tampon.data(), tampon.size(), position);
        if (lus < 0 && errno == EINTR)
            continue;
        if (lus < 0)
            return false;
        if (lus == 0)
            return ::ftruncate(cible, position) == 0;
        for (ssize_t ecrits = 0; ecrits < lus;) {
            const ssize_t n = ::pwrite(cible, tampon.data() + ecrits, std::size_t(lus - ecrits), position + ecrits);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            ecrits += n;
        }
        position += lus;
    }
}

// The folder's entry of a new file is on the disk too.
void synchroniseDossier(const QString &chemin)
{
    const int fd = ::open(cheminNatif(QFileInfo(chemin).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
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

// f(path, descriptor) for each file of the folder named debut, six random letters and digits,
// then fin (nomDuProgramme), that no writer holds, while this process holds its lock.
template <class F>
void pourChaquePerime(const QDir &dossier, QStringView debut, QStringView fin, F f)
{
    for (const QString &n : dossier.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!nomDuProgramme(n, debut, fin))
            continue;
        const QString chemin = dossier.filePath(n);
        const QByteArray natif = cheminNatif(chemin);
        const int fd = ::open(natif.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat s {};
        // A writer that still runs holds the lock: its file stays.
        if (::fstat(fd, &s) == 0 && S_ISREG(s.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && memeFichier(fd, natif))
            f(chemin, fd);
        ::close(fd);
    }
}

// The copy of the old target that a writer killed while it wrote in place left: its bytes put
// back over the target, then the copy removed. It stays when they cannot be put back.
void remetSauvegarde(const QString &cible, const QString &sauvegarde, int fd)
{
    const int f = ::open(cheminNatif(cible).constData(), O_WRONLY | O_CLOEXEC);
    if (f < 0)
        return;
    if (recopie(fd, f) && synchronise(f))
        ::unlink(cheminNatif(sauvegarde).constData());
    ::close(f);
}

} // namespace

QString DebutTemporaire(const QString &nom)
{
    const QFileInfo f(nom);
    // The target's name is cut (never inside a character) so that the whole name fits.
    const qsizetype place = octetsNomMax - 1 - marqueTemporaire.size() - lettresAleatoires - FinTemporaire.size();
    QString base = f.fileName();
    while (base.toUtf8().size() > place) {
        base.chop(1);
        if (!base.isEmpty() && base.back().isHighSurrogate())
            base.chop(1);
    }
    return f.dir().filePath(u'.' + base + marqueTemporaire.toString());
}

TsyncFichier InstalleSyncFichier(TsyncFichier sync) { return std::exchange(syncFichier, sync ? sync : ::fsync); }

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
    return true;
}

bool TfichierAtomique::ecritEnPlace()
{
    const int cible = ::open(cheminNatif(cible_).constData(), O_RDWR | O_CLOEXEC);
    if (cible < 0)
        return false;
    QString nomSauvegarde;
    const int sauvegarde = creeVerrouille(DebutTemporaire(cible_), FinSauvegarde, 0600, nomSauvegarde);
    bool ok = false;
    if (sauvegarde >= 0) {
        const QByteArray natif = cheminNatif(nomSauvegarde);
        bool garde = false;
        if (recopie(cible, sauvegarde) && synchronise(sauvegarde)) {
            synchroniseDossier(nomSauvegarde);
            ok = recopie(handle(), cible) && synchronise(cible);
            // A failure puts the old bytes back; when even that fails, the copy stays for the
            // next read or save of the target to put back.
            garde = !ok && !(recopie(sauvegarde, cible) && synchronise(cible));
        }
        if (!garde)
            ::unlink(natif.constData());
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
    const QFileInfo d(DebutTemporaire(cible));
    const QString debut = d.fileName();
    pourChaquePerime(d.dir(), debut, FinSauvegarde,
                     [&](const QString &chemin, int fd) { remetSauvegarde(cible, chemin, fd); });
    pourChaquePerime(d.dir(), debut, FinTemporaire,
                     [](const QString &chemin, int) { ::unlink(cheminNatif(chemin).constData()); });
}

void RetireTemporairesPerimesDossier(const QString &dossier, const std::function<void(const QString &)> &avant)
{
    pourChaquePerime(QDir(dossier), {}, FinTemporaire, [&](const QString &chemin, int) {
        if (avant)
            avant(chemin);
        ::unlink(cheminNatif(chemin).constData());
    });
}
