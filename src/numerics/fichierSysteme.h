#pragma once
// What the file writer (fichierAtomique.h), its write in place (ecritureEnPlace.h), its
// recovery copies (formatSauvegarde.h) and its readers (verrouLecture.h) share: the
// system's calls on descriptors, each retried when a signal cuts it, and the names of the
// program's own files beside a target.
#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

inline constexpr QStringView marqueTemporaire = u".mesuriel-";
inline constexpr int lettresAleatoires = 6;
// The whole copy of a target written in place, beside it while it is written.
inline constexpr QStringView FinSauvegarde = u".sauve";
inline constexpr qsizetype octetsNomMax = 255; // NAME_MAX of the usual file systems

QByteArray cheminNatif(const QString &chemin);
// The path still names the open file descriptor's file (a cleaner may have removed it).
bool memeFichier(int fd, const QByteArray &chemin);
// The target with its symbolic links followed, as the rename must replace the file they name.
QString cibleReelle(const QString &nom);

// The bytes are on the disk. Only the errors that say that this file cannot be synced (a
// special file, a file system without sync) pass: an error of the disk, a full disk or an
// exhausted quota loses the file.
bool synchronise(int fd);
// The folder's entries are on the disk: a file created, renamed or removed stays so.
void synchroniseDossier(const QString &chemin);

// A point of the write in place where a kill leaves a state of its own: tests stop the
// writer there (InstalleEtapeEcriture).
void marqueEtape();

// While it lives, every wait of this thread on another program's lock ends by fin at the
// latest: a scan of many files shares one deadline, whatever each file costs.
class TecheanceVerrous
{
public:
    explicit TecheanceVerrous(std::chrono::steady_clock::time_point fin);
    ~TecheanceVerrous();
    TecheanceVerrous(const TecheanceVerrous &) = delete;
    TecheanceVerrous &operator=(const TecheanceVerrous &) = delete;

private:
    std::optional<std::chrono::steady_clock::time_point> precedente_;
};

// The lock of the file fd, waiting no longer than a few seconds for whoever holds it (any user
// who may read a file may hold it for ever): false when it is still held then. A file system
// without locks leaves the file unlocked: its readers and writers then go on as they would
// without one.
bool verrouilleSansAttendreToujours(int fd, int operation);

// A new file debut + six random letters and digits + fin, created with mode and locked for as
// long as it is open: its descriptor, nom its name; -1 when it cannot be made. A cleaner that
// took the lock first, or removed the name meanwhile, makes this try start again under another
// name. On a file system without locks it is written unlocked, and no cleaner removes it.
// debut is a real path (cibleEcriture): the file is made only while no part of it is a link.
int creeVerrouille(const QString &debut, QStringView fin, mode_t mode, QString &nom);
// The file de renamed debut + six random letters and digits + fin, a name that no file had:
// nom its new name; false when it could not be. avant, when given, is called with each name
// before the file takes it (false stops). Both are in the folder of de, a real path, which is
// held open while the file is renamed.
bool renommeSansRemplacer(const QString &de, const QString &debut, QStringView fin, QString &nom,
                          const std::function<bool(const QString &)> &avant = {});

// The file de renamed vers, which it replaces, in their folder (both names are in the same
// one) as ouvreSansLien opens it; false when it could not be.
bool renommeParDessus(const QString &de, const QString &vers);

// All the bytes at position in the file fd.
bool ecritTout(int fd, const char *octets, std::size_t longueur, off_t position);
// longueur bytes (fewer at the end of the file) at position in the file fd; false on an error.
bool litA(int fd, off_t position, std::size_t longueur, QByteArray &octets);
// The bytes of the file source from debutSource on, over those of the file cible from
// debutCible on, which ends where they end: it takes that length before they are written when
// it grows, after when it shrinks, never one between. Each piece written is a step of the write.
bool recopie(int source, off_t debutSource, int cible, off_t debutCible = 0);

// The extended attributes of the file source (a descriptor: the file checked, never a path
// that another name may take meanwhile), its access list among them, given to the new file fd,
// which loses those of its own (an access list taken from its folder's default); false when
// one could not be, which would lose it.
bool copieAttributs(int source, int fd);

// The calls on an extended attribute of the file fd, as fgetxattr, fsetxattr and fremovexattr;
// a user attribute (user.*) fails with ENOTSUP where tests run as on a file system that keeps
// none (InstalleAttributsUtilisateur, ecritureEnPlace.h).
ssize_t litAttribut(int fd, const char *nom, void *valeur, std::size_t taille);
int poseAttribut(int fd, const char *nom, const void *valeur, std::size_t taille, int options);
int retireAttribut(int fd, const char *nom);

// What a file created again under the same device and inode cannot take: the birth time of the
// inode ("b<seconds>.<nanoseconds>"), or where the file system keeps none its generation
// ("g<number>", read only through a descriptor open for reading or writing); empty when the
// file system gives neither. fd may be a descriptor of O_PATH.
QByteArray naissanceFichier(int fd);

// The mark a write in place sets on its target (an extended attribute of the user's, which
// only who may write the file sets) while the target is torn: the path of its copy, so that a
// read through another name of the file (a hard link in another folder) finds it. Never
// copied to another file.
inline constexpr char marqueCopie[] = "user.mesuriel.copie";
// Only who may write the file can set it (the kernel applies its mode bits, its access list
// and its mask), which is what lets a copy be trusted. It names the copy by what no other user
// can make: its device and inode, the writer's user (the copy's owner), the inode's birth
// (naissanceFichier: a file made again under that inode number is another), and its path
// ("<device> <inode> <user> <birth> <path>", "-" for a birth the file system keeps not).
struct TmarqueCopie
{
    // The file has no mark; one; or its file system keeps no user attributes.
    enum Tetat { Absente, Presente, NonGeree } etat = Absente;
    QString chemin; // empty for a mark of another form (an older version's), which names no copy
    quint64 peripherique = 0, inode = 0;
    quint64 utilisateur = 0;
    QByteArray naissance;
    QByteArray octets; // the mark as it is set
};
// The mark of the file fd.
TmarqueCopie copieMarquee(int fd);
// The mark's bytes that name the copy of path chemin, state s and birth naissance.
QByteArray octetsMarque(const QString &chemin, const struct stat &s, const QByteArray &naissance);
// The copy of state s and birth naissance is the one the mark names: its device, inode, owner
// and birth, and the mark's path still names that file.
bool marqueNomme(const TmarqueCopie &m, const struct stat &s, const QByteArray &naissance);
// The copy the mark m names is no longer there: its path is free or names another file. False
// while this user may not look (a folder she may not enter): it may be there still.
bool copieDisparue(const TmarqueCopie &m);

// Whether the user uid may write the file fd now, as its mode and its access list say (read
// with the system's ACL library): the owner's entry for its owner, else a named user's entry
// (under the mask), else the entries of her groups (under the mask: one that gives write is
// enough), else the others'. Her groups are those the system's user database lists (the
// process's own for this user), and groupe, one the kernel let her give a file of hers; a
// user the database does not know may be in any group. The administrator may write any
// file. fd is open for reading or writing, never O_PATH.
bool ecrivainPermis(int fd, uid_t uid, gid_t groupe);

// The file nom with its symbolic links followed, wherever they lie in its path (each folder
// opened in turn without following a link), for a save or an export: its real path, none of
// whose parts is a link. EMesuriel erLienEtranger when a link lies in a folder where others
// may create names (sticky, or that its group or others may write) and belongs neither to this
// user nor to the folder's owner: another user planted it, and it is never followed;
// erTropDeLiens beyond liensMax links, as the kernel stops. TparcoursEcriture walks it.
QString cibleEcriture(const QString &nom);
inline constexpr int liensMax = 40; // the kernel's bound on the links of one path

// The walk of cibleEcriture, as the kernel walks a path: a part at a time from a folder held
// open, each link read and checked where it lies before it is followed. ".." is the parent of
// the folder the walk reached, never of a link's name; a link's target goes in front of what
// is left of the path, from the root when it is absolute, else from the link's folder.
class TparcoursEcriture
{
public:
    explicit TparcoursEcriture(const QString &nom);
    ~TparcoursEcriture();
    TparcoursEcriture(const TparcoursEcriture &) = delete;
    TparcoursEcriture &operator=(const TparcoursEcriture &) = delete;

    // The real path (the walk made once): a name that does not exist, or a part that is no
    // folder, ends it, and what is left follows as given.
    QString Cible();

private:
    // One part of the path; false once the walk is over.
    bool avance();
    void remonte();
    // The link partie of the folder held (its state lien) put in front of what is left.
    bool suit(const QByteArray &partie, const struct stat &lien, const struct stat &dossier);
    void repartDeLaRacine();
    [[noreturn]] void refuse(const QString &message, const QByteArray &chemin);

    QList<QByteArray> restes_; // the parts left, the next one last
    QByteArray reel_ = "/";
    int dossier_ = -1;
    int liens_ = 0;
    bool fait_ = false;
};
// The file of the real path chemin (cibleEcriture) opened with flags (and mode, for a file
// created) only while none of the parts of the path is a symbolic link: a folder that another
// user replaced by a link since is never gone through. -1, errno set, else. Where openat2 is
// missing (ENOSYS) or refused (EPERM, a container's filter), the path is opened as it is: the
// walk just made is then all the check.
int ouvreSansLien(const QString &chemin, int flags, mode_t mode = 0);
// The name chemin removed while it still names the file fd (its folder held while it is
// checked and removed): a folder of its path replaced meanwhile removes nothing else.
void retireSiMeme(const QString &chemin, int fd);

// A regular file opened to be read without waiting (a pipe would hold the open): -1 else.
int ouvreFichier(const QString &chemin, int acces);

// The name is debut (any: a dot, then whatever comes before the mark), the mark, six random
// letters and digits, then fin: a file of the writer's own.
bool nomDuProgramme(QStringView nom, QStringView debut, QStringView fin);
// The names in the folder, as the system lists them: every read of a file looks for what a
// killed writer left beside it, and QDir's listing (information on each entry, sorted) cost
// more than reading a small table. Each name is checked by its caller.
QStringList nomsDuDossier(const QDir &dossier);

// f(path, descriptor) for each regular file of the paths given (never through a symbolic
// link) that no writer holds, while this process holds its lock (verrou: LOCK_EX to remove it;
// LOCK_SH to read it beside others who read it too).
template <class F>
void pourChaqueLibre(const QStringList &chemins, F f, int verrou = LOCK_EX)
{
    for (const QString &chemin : chemins) {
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

// The same for each file of the folder named debut, six random letters and digits, then fin
// (nomDuProgramme).
template <class F>
void pourChaquePerime(const QDir &dossier, QStringView debut, QStringView fin, F f, int verrou = LOCK_EX)
{
    QStringList chemins;
    for (const QString &n : nomsDuDossier(dossier))
        if (nomDuProgramme(n, debut, fin))
            chemins.append(dossier.filePath(n));
    pourChaqueLibre(chemins, f, verrou);
}
