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

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr QStringView marqueTemporaire = u".mesuriel-";
constexpr int lettresAleatoires = 6;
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
    unsetError();
    refuseProtege();
    RetireTemporairesPerimes(cible_);
    struct stat existant {};
    const bool existe = ::stat(cheminNatif(cible_).constData(), &existant) == 0;
    const QString debut = DebutTemporaire(cible_);
    for (int essai = 0; essai < 64; ++essai) {
        const QString nom = debut + nomAleatoire() + FinTemporaire.toString();
        const QByteArray natif = cheminNatif(nom);
        // In place of a file: private, then with that file's permissions; a new file gets the
        // usual ones.
        const int fd = ::open(natif.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, existe ? 0600 : 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        // Locked for as long as it is written; a cleaner that took the lock first, or removed
        // the name meanwhile, makes this try start again under another name. On a file system
        // without locks it is written unlocked, and no cleaner removes it.
        const int verrou = ::flock(fd, LOCK_EX | LOCK_NB);
        if ((verrou != 0 && errno == EWOULDBLOCK) || !memeFichier(fd, natif)) {
            ::close(fd);
            continue;
        }
        if (existe)
            ::fchmod(fd, existant.st_mode & 07777);
        if (!QFile::open(fd, mode, QFileDevice::AutoCloseHandle)) {
            ::unlink(natif.constData());
            ::close(fd);
            return false;
        }
        temporaire_ = nom;
        return true;
    }
    return false;
}

bool TfichierAtomique::Valide()
{
    if (temporaire_.isEmpty() || !isOpen())
        return false;
    bool ok = !echec_ && flush() && error() == QFileDevice::NoError && synchronise(handle());
    refuseProtege(); // protected while it was written
    const QByteArray natif = cheminNatif(temporaire_);
    ok = ok && memeFichier(handle(), natif) && ::rename(natif.constData(), cheminNatif(cible_).constData()) == 0;
    if (!ok) {
        Abandonne();
        return false;
    }
    temporaire_.clear();
    close();
    return true;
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
    const QString debut = DebutTemporaire(cibleReelle(nom));
    const QFileInfo d(debut);
    const QString prefixe = d.fileName();
    const QDir dossier = d.dir();
    for (const QString &n : dossier.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (n.size() != prefixe.size() + lettresAleatoires + FinTemporaire.size() || !n.startsWith(prefixe)
            || !n.endsWith(FinTemporaire))
            continue;
        const QStringView aleatoire = QStringView(n).sliced(prefixe.size(), lettresAleatoires);
        if (!std::all_of(aleatoire.begin(), aleatoire.end(), EstAlphanumeriqueAscii))
            continue;
        const QByteArray natif = cheminNatif(dossier.filePath(n));
        const int fd = ::open(natif.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat s {};
        // A writer that still runs holds the lock: its temporary stays.
        if (::fstat(fd, &s) == 0 && S_ISREG(s.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && memeFichier(fd, natif))
            ::unlink(natif.constData());
        ::close(fd);
    }
}
