/*
 * Carries out on Linux the descriptor-level calls that fichierSysteme.h declares: reads and writes
 * retried after signals, locks bounded by a deadline, renames inside a folder opened once,
 * attribute copies, the copy mark's encoding and checks, a write-permission test from mode and
 * access list, and a path walk that checks each symbolic link before following it. File-scope
 * hooks (both sync functions, a step callback, a lock-wait callback and the user-attribute switch)
 * start with the real behaviour, and the Installe functions swap them, each returning the previous
 * hook so a caller can restore it. The lock deadline is per thread: TecheanceVerrous narrows it
 * for its lifetime, and verrouilleSansAttendreToujours reads it.
 */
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

#include <acl/libacl.h>
#include <dirent.h>
#include <grp.h>
#include <pwd.h>
#include <sys/acl.h>
#include <linux/fs.h>
#include <linux/openat2.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/xattr.h>

namespace {

// Both start as fsync. InstalleSyncFichier and InstalleSyncDossier replace them, and passing them
// a null puts fsync back.
TsyncFichier syncFichier = ::fsync;
TsyncFichier syncDossier = ::fsync;
// A null callback means nothing extra runs: marqueEtape and the lock loop just skip the call.
TetapeEcriture etapeEcriture = nullptr;
TattenteVerrou attenteVerrou = nullptr;
// When false, user.* attributes are refused with ENOTSUP and dropped from listings, as on a file
// system that keeps none.
bool attributsUtilisateur = true;
// The deadline of the waits on locks that a TecheanceVerrous sets.
thread_local std::optional<std::chrono::steady_clock::time_point> echeanceVerrous;

// A user attribute where tests run as on a file system that keeps none.
bool refuseAttribut(const char *nom)
{
    // Only user.* names are refused, and only while attributsUtilisateur is false. errno is set so
    // that callers see the same error a real unsupported file system gives.
    if (attributsUtilisateur || std::strncmp(nom, "user.", 5) != 0)
        return false;
    errno = ENOTSUP;
    return true;
}

QString nomAleatoire()
{
    // 62 characters. sizeof counts the terminating zero, so bounded draws an index from 0 to 61.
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
    // The list can grow between the size query and the read, which then fails with ERANGE and
    // makes another try. After eight such tries the result is false.
    for (int essai = 0; essai < 8; ++essai) {
        const ssize_t n = ::flistxattr(fd, nullptr, 0);
        // Any failure other than ENOTSUP gives false. ENOTSUP gives true with noms left unchanged.
        if (n < 0)
            return errno == ENOTSUP; // a file system without them
        noms.resize(std::size_t(n));
        const ssize_t m = ::flistxattr(fd, noms.data(), noms.size());
        if (m >= 0) {
            noms.resize(std::size_t(m));
            // Each entry is a zero-terminated name and l includes its zero. Erasing [i, i+l)
            // removes exactly one name, and i then already points at the next.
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

// Calls f on each zero-terminated name packed in noms; an empty list makes no call.
template <class F>
void pourChaqueNom(const std::vector<char> &noms, F f)
{
    for (std::size_t i = 0; i < noms.size(); i += std::strlen(noms.data() + i) + 1)
        f(noms.data() + i);
}

} // namespace

QByteArray cheminNatif(const QString &chemin) { return QFile::encodeName(chemin); }

// lstat on the path, not stat: a symbolic link now standing at the name is a different inode, so
// the test fails.
bool memeFichier(int fd, const QByteArray &chemin)
{
    struct stat ouvert {}, nomme {};
    return ::fstat(fd, &ouvert) == 0 && ::lstat(chemin.constData(), &nomme) == 0 && ouvert.st_dev == nomme.st_dev
           && ouvert.st_ino == nomme.st_ino;
}

// Follows at most 40 links, the kernel's own bound. On a longer chain or a loop it returns the
// name reached at that point. symLinkTarget gives an absolute path, so relative targets resolve
// against the link's folder.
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
    // errno is read straight after the loop, before any other call can change it. EINTR has
    // already been retried.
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
    // The wait is five seconds, cut short to the thread's deadline when a TecheanceVerrous set an
    // earlier one. A deadline already passed still allows one try with no sleep: the first failure
    // finds now >= fin and returns false.
    auto fin = steady_clock::now() + seconds(5);
    if (echeanceVerrous && *echeanceVerrous < fin)
        fin = *echeanceVerrous;
    for (;;) {
        if (::flock(fd, operation | LOCK_NB) == 0)
            return true;
        // EINTR is treated like a held lock and tried again. Any other error than EWOULDBLOCK
        // counts as a file system without locks.
        if (errno != EWOULDBLOCK && errno != EINTR)
            return true; // a file system without locks: as verrouille
        if (steady_clock::now() >= fin)
            return false;
        // Runs between tries, before the 20 ms sleep; about 250 tries fit in five seconds.
        if (attenteVerrou)
            attenteVerrou();
        std::this_thread::sleep_for(milliseconds(20));
    }
}

// Saves the deadline in force and only ever tightens it: a nested object with a later fin keeps
// the outer deadline. The destructor restores the saved value, so nested objects must end in
// reverse order, as scopes ensure.
TecheanceVerrous::TecheanceVerrous(std::chrono::steady_clock::time_point fin) : precedente_(echeanceVerrous)
{
    if (!echeanceVerrous || fin < *echeanceVerrous)
        echeanceVerrous = fin;
}

TecheanceVerrous::~TecheanceVerrous() { echeanceVerrous = precedente_; }

// O_EXCL makes a taken name fail with EEXIST, which draws a new name. Any other open error ends at
// once with -1, and so do 64 names taken or lost.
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
        // The lock comes before the name check. A cleaner removes a name only while holding its
        // lock (pourChaqueLibre). So once this lock is held and the name still names fd, the file
        // is kept. A lock error other than EWOULDBLOCK keeps the file unlocked.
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
    // Both names are used relative to the opened folder, so only their last parts matter.
    const QByteArray source = cheminNatif(QFileInfo(de).fileName());
    bool ok = false;
    for (int essai = 0; essai < 64; ++essai) {
        nom = debut + nomAleatoire() + fin.toString();
        const QByteArray natif = cheminNatif(QFileInfo(nom).fileName());
        // avant sees each full name before the try. A false from it stops the loop with ok still
        // false.
        if (avant && !avant(nom))
            break;
        // RENAME_NOREPLACE makes the kernel refuse an existing name in the same step (EEXIST), and
        // another name is drawn.
        if (::renameat2(dossier, source.constData(), dossier, natif.constData(), RENAME_NOREPLACE) == 0) {
            ok = true;
            break;
        }
        if (errno == EEXIST)
            continue;
        if (errno != EINVAL && errno != ENOSYS) // a file system that cannot refuse to replace
            break;
        // Without RENAME_NOREPLACE the name is first checked free with fstatat. A link counts as
        // taken, since it is not followed. The name is then taken with a plain renameat.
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
    // Both names are resolved in vers's folder, so de must sit in that same folder; only their
    // last parts reach renameat.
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
    // pwrite leaves the file offset alone, and a short write continues where it stopped. A return
    // of 0 ends with false instead of looping.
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
    // The array is sized first, then cut back to what was read. An early end of file is no error:
    // 100 bytes asked at 950 in a 1000-byte file give 50 bytes and true.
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
    // The target's final length. A 1000-byte source read from debutSource 200 into debutCible 10
    // gives 10 + 800 = 810. A source shorter than debutSource copies nothing, leaving just
    // debutCible.
    const off_t longueur = debutCible + std::max<off_t>(s.st_size - debutSource, 0);
    struct stat c {};
    if (::fstat(cible, &c) != 0)
        return false;
    // Growth happens first and marks a step, so a kill after it leaves the new length in place.
    if (c.st_size < longueur) {
        if (::ftruncate(cible, longueur) != 0)
            return false;
        marqueEtape();
    }
    constexpr std::size_t piece = std::size_t(1) << 16;
    QByteArray tampon;
    // Works in pieces of 64 KiB, the last one only up to longueur. position advances by what was
    // actually read.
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
    // This last truncate shortens a target that was longer, once all bytes are in place. For a
    // target that grew it changes nothing.
    return ::ftruncate(cible, longueur) == 0;
}

void synchroniseDossier(const QString &chemin)
{
    // The folder is opened with O_RDONLY, because fsync needs a descriptor of the folder itself. A
    // folder that cannot be opened is not synced, and no error is reported.
    const int fd = ::open(cheminNatif(QFileInfo(chemin).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        syncDossier(fd); // a stand-in of its own: tests count the files' syncs
        ::close(fd);
    }
}

bool copieAttributs(int source, int fd)
{
    // noms holds the source's attribute names, siens those of the new file.
    std::vector<char> noms, siens;
    if (!nomsAttributs(source, noms) || !nomsAttributs(fd, siens))
        return false;
    bool ok = true;
    // First removes each attribute of fd that the source lacks, such as an access list inherited
    // from the folder's default. Names are compared whole with strcmp.
    pourChaqueNom(siens, [&](const char *nom) {
        bool garde = false; // a name of the source, whole: never the end of a longer one
        pourChaqueNom(noms, [&](const char *n) { garde = garde || std::strcmp(n, nom) == 0; });
        if (!garde)
            ok = ok && retireAttribut(fd, nom) == 0;
    });
    // Then copies each of the source's attributes. The size is asked first; m, not n, is the
    // length actually read and set.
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

// Each of these three wrappers returns -1 with ENOTSUP for a refused user.* name, without calling
// the system. Otherwise it returns the system call's result.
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
    // With an empty path and AT_EMPTY_PATH, statx reads the descriptor's own inode, which also
    // works on O_PATH. The mask check skips a file system that returned no birth time. Seconds 12
    // and 5 nanoseconds give "b12.5".
    struct statx x {};
    if (::statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_BTIME, &x) == 0 && (x.stx_mask & STATX_BTIME) != 0)
        return 'b' + QByteArray::number(qint64(x.stx_btime.tv_sec)) + '.' + QByteArray::number(x.stx_btime.tv_nsec);
    unsigned int generation = 0; // FS_IOC_GETVERSION takes a long but writes an int
    // The generation is used only when no birth time is known.
    if (::ioctl(fd, FS_IOC_GETVERSION, &generation) == 0)
        return 'g' + QByteArray::number(generation);
    return {};
}

TmarqueCopie copieMarquee(int fd)
{
    char valeur[4200]; // on the stack: every read asks, and almost no file has the mark
    // A value longer than the buffer fails with ERANGE, which is not ENOTSUP, so it reads as
    // Absente.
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
    // Where the path starts: the lengths of the four fields plus their four spaces. "3 42 1000 -
    // /a b" gives 1+2+4+1+4 = 12, the '/'.
    const qsizetype debutChemin = champs[0].size() + champs[1].size() + champs[2].size() + champs[3].size() + 4;
    // A path is kept only when all three numbers parse and a '/' stands at that offset. Otherwise
    // chemin stays empty, meaning a mark of another form. The birth field itself is not checked.
    if (ok[0] && ok[1] && ok[2] && debutChemin < m.octets.size() && m.octets[debutChemin] == '/')
        m.chemin = QFile::decodeName(m.octets.sliced(debutChemin));
    return m;
}

QByteArray octetsMarque(const QString &chemin, const struct stat &s, const QByteArray &naissance)
{
    // Single spaces, in the order copieMarquee reads them. An empty birth is written "-", which
    // copieMarquee turns back into empty.
    return QByteArray::number(quint64(s.st_dev)) + ' ' + QByteArray::number(quint64(s.st_ino)) + ' '
           + QByteArray::number(quint64(s.st_uid)) + ' ' + (naissance.isEmpty() ? QByteArray("-") : naissance) + ' '
           + cheminNatif(QFileInfo(chemin).absoluteFilePath());
}

bool marqueNomme(const TmarqueCopie &m, const struct stat &s, const QByteArray &naissance)
{
    struct stat nomme {};
    // Besides every field matching, lstat of the mark's path must reach the same device and inode.
    // A copy that was renamed or removed, or a link at its name, fails the test.
    return m.etat == TmarqueCopie::Presente && !m.chemin.isEmpty() && m.peripherique == quint64(s.st_dev)
           && m.inode == quint64(s.st_ino) && m.utilisateur == quint64(s.st_uid) && m.naissance == naissance
           && ::lstat(cheminNatif(m.chemin).constData(), &nomme) == 0 && nomme.st_dev == s.st_dev
           && nomme.st_ino == s.st_ino;
}

bool copieDisparue(const TmarqueCopie &m)
{
    // A mark without a path counts as gone. No mark, or no user attributes at all, counts as not
    // gone.
    if (m.etat != TmarqueCopie::Presente || m.chemin.isEmpty())
        return m.etat == TmarqueCopie::Presente; // a mark of another form names nothing
    // O_PATH with O_NOFOLLOW opens a file this user cannot read, and opens a link at the name
    // itself rather than its target.
    const int fd = ::open(cheminNatif(m.chemin).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    // Only a missing name or a missing folder proves the copy gone; EACCES and any other error
    // give false.
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR;
    struct stat s {};
    const bool lu = ::fstat(fd, &s) == 0;
    // A birth the descriptor cannot tell (a generation) is no proof of another file.
    const QByteArray naissance = naissanceFichier(fd);
    ::close(fd);
    // Gone when fstat worked and the device, inode or owner differs, or when a birth was read and
    // differs. A failed fstat gives false.
    return lu
           && (m.peripherique != quint64(s.st_dev) || m.inode != quint64(s.st_ino) || m.utilisateur != quint64(s.st_uid)
               || (!naissance.isEmpty() && naissance != m.naissance));
}

namespace {

// The groups of the user uid: the process's own for its user, else those the system's user
// database lists, with groupe; none for a user it does not know.
std::optional<std::vector<gid_t>> groupesDe(uid_t uid, gid_t groupe)
{
    // groupe comes first in every list returned.
    std::vector<gid_t> groupes{groupe};
    // For the process's own user, getgroups fills slots 2 onward and slot 1 holds the effective
    // group. If getgroups fails, only those two remain.
    if (uid == ::geteuid()) {
        const int n = ::getgroups(0, nullptr);
        groupes.resize(std::size_t(std::max(n, 0)) + 2);
        const int m = ::getgroups(n, groupes.data() + 2);
        groupes.resize(std::size_t(std::max(m, 0)) + 2);
        groupes[0] = groupe;
        groupes[1] = ::getegid();
        return groupes;
    }
    passwd p {};
    passwd *trouve = nullptr;
    // 16 KiB holds the database entry's strings. A failed or empty lookup gives nullopt: a user
    // the database does not know.
    std::vector<char> tampon(16384);
    if (::getpwuid_r(uid, &p, tampon.data(), tampon.size(), &trouve) != 0 || trouve == nullptr)
        return std::nullopt;
    // When the list is too small, getgrouplist sets n to the count it needs, and up to four tries
    // use that count. Its result includes pw_gid.
    int n = 64;
    for (int essai = 0; essai < 4; ++essai) {
        std::vector<gid_t> liste(static_cast<std::size_t>(n));
        const int avant = n;
        if (::getgrouplist(p.pw_name, p.pw_gid, liste.data(), &n) >= 0) {
            liste.resize(std::size_t(n));
            groupes.insert(groupes.end(), liste.begin(), liste.end());
            break;
        }
        if (n <= avant) // no larger count asked for: nothing more to learn
            break;
    }
    return groupes;
}

} // namespace

bool ecrivainPermis(int fd, uid_t uid, gid_t groupe)
{
    // uid 0 may write whatever the mode or the list says.
    if (uid == 0)
        return true;
    struct stat s {};
    if (::fstat(fd, &s) != 0)
        return false;
    // The entries of the file's access list, or those of its mode where it has none.
    enum Tclasse { Proprietaire, Utilisateur, GroupeProprietaire, Groupe, Masque, Autres };
    struct Tentree
    {
        Tclasse classe;
        bool ecrit;
        id_t id;
    };
    std::vector<Tentree> entrees;
    // A null from acl_get_fd leaves entries empty, and the mode bits are used instead. Entries
    // whose tag or permissions cannot be read are skipped.
    if (acl_t liste = ::acl_get_fd(fd)) {
        acl_entry_t e = nullptr;
        for (int r = ::acl_get_entry(liste, ACL_FIRST_ENTRY, &e); r == 1; r = ::acl_get_entry(liste, ACL_NEXT_ENTRY, &e)) {
            acl_tag_t tag = ACL_UNDEFINED_TAG;
            acl_permset_t droits = nullptr;
            if (::acl_get_tag_type(e, &tag) != 0 || ::acl_get_permset(e, &droits) != 0)
                continue;
            const bool ecrit = ::acl_get_perm(droits, ACL_WRITE) == 1;
            id_t id = 0;
            // Only named users and groups carry a qualifier. It is copied out and freed at once,
            // and an entry whose qualifier cannot be read is skipped.
            if (tag == ACL_USER || tag == ACL_GROUP) {
                void *q = ::acl_get_qualifier(e);
                if (q == nullptr)
                    continue;
                id = tag == ACL_USER ? id_t(*static_cast<uid_t *>(q)) : id_t(*static_cast<gid_t *>(q));
                ::acl_free(q);
            }
            switch (tag) {
            case ACL_USER_OBJ: entrees.push_back({Proprietaire, ecrit, 0}); break;
            case ACL_USER: entrees.push_back({Utilisateur, ecrit, id}); break;
            // The owning group's entry takes the file's group as its id, so the group search below
            // matches it like a named group.
            case ACL_GROUP_OBJ: entrees.push_back({GroupeProprietaire, ecrit, id_t(s.st_gid)}); break;
            case ACL_GROUP: entrees.push_back({Groupe, ecrit, id}); break;
            case ACL_MASK: entrees.push_back({Masque, ecrit, 0}); break;
            case ACL_OTHER: entrees.push_back({Autres, ecrit, 0}); break;
            default: break;
            }
        }
        ::acl_free(liste);
    }
    if (entrees.empty())
        entrees = {{Proprietaire, (s.st_mode & S_IWUSR) != 0, 0},
                   {GroupeProprietaire, (s.st_mode & S_IWGRP) != 0, id_t(s.st_gid)},
                   {Autres, (s.st_mode & S_IWOTH) != 0, 0}};
    // entree finds the first entry of class c that accepte takes, or end.
    auto entree = [&](Tclasse c, auto accepte) {
        return std::find_if(entrees.begin(), entrees.end(), [&](const Tentree &e) { return e.classe == c && accepte(e); });
    };
    const auto tous = [](const Tentree &) { return true; };
    const auto masque = entree(Masque, tous);
    // With no mask entry (mode bits, or a list without named entries), the mask limits nothing.
    const bool masqueEcrit = masque == entrees.end() || masque->ecrit;
    // The owner is judged by the owner's entry alone, never by the mask or by groups.
    if (uid == s.st_uid) {
        const auto e = entree(Proprietaire, tous);
        return e != entrees.end() && e->ecrit;
    }
    // A named user's entry decides for that user, under the mask.
    if (const auto e = entree(Utilisateur, [&](const Tentree &x) { return x.id == id_t(uid); }); e != entrees.end())
        return e->ecrit && masqueEcrit;
    // A user the database does not know (a machine that does not share the directory of the
    // one where he wrote) may belong to any group: an entry of the group class that gives
    // write may be his, and the kernel's check when he set the mark stands.
    const std::optional<std::vector<gid_t>> groupes = groupesDe(uid, groupe);
    // For an unknown user only groupe is matched; peutEtre below covers the rest.
    const std::vector<gid_t> connus = groupes ? *groupes : std::vector<gid_t>{groupe};
    auto sien = [&](const Tentree &x) { return std::find(connus.begin(), connus.end(), gid_t(x.id)) != connus.end(); };
    bool membre = false, ecrit = false, peutEtre = false;
    // Each group-class entry is checked. One entry of hers that gives write is enough, under the
    // mask. If she belongs to some group entry and none gives write, the others' entry is never
    // consulted.
    for (const Tentree &e : entrees)
        if (e.classe == GroupeProprietaire || e.classe == Groupe) {
            if (sien(e)) {
                membre = true;
                ecrit = ecrit || e.ecrit;
            }
            // Set only when the user's groups are unknown: any group entry that gives write
            // counts.
            peutEtre = peutEtre || (!groupes && e.ecrit);
        }
    if (peutEtre && masqueEcrit)
        return true;
    if (membre)
        return ecrit && masqueEcrit;
    // Only a user who matched no owner, named-user or group entry falls to the others' entry.
    const auto autres = entree(Autres, tous);
    return autres != entrees.end() && autres->ecrit;
}

namespace {

// A symbolic link (its state lien) in the folder of state dossier that another user planted:
// the folder lets others create names and the link is neither this user's nor the folder
// owner's.
bool lienEtranger(const struct stat &lien, const struct stat &dossier)
{
    // A sticky, group-writable or world-writable folder lets others make names in it. A link owned
    // by the effective user or by the folder's owner passes.
    return (dossier.st_mode & (S_ISVTX | S_IWGRP | S_IWOTH)) != 0 && lien.st_uid != ::geteuid()
           && lien.st_uid != dossier.st_uid;
}

QByteArray cheminParent(const QByteArray &chemin)
{
    // Cuts at the last slash. With no slash, or only the first, the result is "/": "/a" gives "/"
    // and "/a/b" gives "/a".
    const qsizetype i = chemin.lastIndexOf('/');
    return i <= 0 ? QByteArray("/") : chemin.first(i);
}

QByteArray joint(const QByteArray &dossier, const QByteArray &nom)
{
    // Avoids a doubled slash after the root: joining "/" and "a" gives "/a".
    return dossier.endsWith('/') ? dossier + nom : dossier + '/' + nom;
}

} // namespace

QString cibleEcriture(const QString &nom) { return TparcoursEcriture(nom).Cible(); }

TparcoursEcriture::TparcoursEcriture(const QString &nom)
{
    // A relative name is made absolute from the current folder, then split on '/'. The leading
    // slash and any doubled slash yield empty parts, which avance skips.
    QByteArray chemin = cheminNatif(nom);
    if (!chemin.startsWith('/'))
        chemin = joint(cheminNatif(QDir::currentPath()), chemin);
    restes_ = chemin.split('/');
    // Reversed so the next part is last: avance takes it with takeLast, and suit puts a link's
    // parts in front by appending them.
    std::reverse(restes_.begin(), restes_.end());
    // The walk starts at the root with reel_ "/". A failed open leaves dossier_ at -1, which stops
    // the walk before its first part.
    dossier_ = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
}

TparcoursEcriture::~TparcoursEcriture()
{
    if (dossier_ >= 0)
        ::close(dossier_);
}

QString TparcoursEcriture::Cible()
{
    // Worked out once; later calls return the same path.
    if (!fait_) {
        fait_ = true;
        // Each avance handles one part. The loop ends when parts run out, when the held folder
        // could not be opened, or when avance says the walk is over.
        while (!restes_.isEmpty() && dossier_ >= 0 && avance()) {
        }
        // Whatever the walk did not reach (a folder missing) follows as given.
        for (auto it = restes_.rbegin(); it != restes_.rend(); ++it)
            if (!it->isEmpty())
                reel_ = joint(reel_, *it);
        restes_.clear();
    }
    return QFile::decodeName(reel_);
}

bool TparcoursEcriture::avance()
{
    const QByteArray partie = restes_.takeLast();
    // Empty parts and "." change nothing.
    if (partie.isEmpty() || partie == ".")
        return true;
    if (partie == "..") {
        // reel_ loses its last part to match the folder now held.
        remonte();
        return true;
    }
    struct stat s {}, d {};
    // The name is not followed, so a link shows as a link. The held folder's own state is what
    // suit checks the link against.
    if (::fstatat(dossier_, partie.constData(), &s, AT_SYMLINK_NOFOLLOW) != 0 || ::fstat(dossier_, &d) != 0) {
        reel_ = joint(reel_, partie); // a name still to be made, or none: the write says it
        return false;
    }
    if (S_ISLNK(s.st_mode))
        return suit(partie, s, d);
    reel_ = joint(reel_, partie);
    // A file, or the last part, ends the walk with reel_ complete; only a folder with parts after
    // it is entered.
    if (restes_.isEmpty() || !S_ISDIR(s.st_mode))
        return false;
    // O_NOFOLLOW refuses the name if it became a link since the fstatat. A failed open leaves -1,
    // which stops the loop in Cible.
    const int suivant = ::openat(dossier_, partie.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    ::close(dossier_);
    dossier_ = suivant;
    return true;
}

void TparcoursEcriture::remonte()
{
    const int parent = ::openat(dossier_, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
    ::close(dossier_);
    dossier_ = parent;
    reel_ = cheminParent(reel_);
}

bool TparcoursEcriture::suit(const QByteArray &partie, const struct stat &lien, const struct stat &dossier)
{
    // Both checks are made against the folder holding the link, and they throw before its target
    // is read.
    if (lienEtranger(lien, dossier))
        refuse(constmes::erLienEtranger, joint(reel_, partie));
    // liens_ counts every link of the walk, those reached through other links included, so the
    // 41st throws.
    if (++liens_ > liensMax)
        refuse(constmes::erTropDeLiens, joint(reel_, partie));
    // readlinkat adds no zero, and n is the target's length. An empty or unreadable target ends
    // the walk with the link's own name in reel_.
    QByteArray vise(PATH_MAX, Qt::Uninitialized);
    const ssize_t n = ::readlinkat(dossier_, partie.constData(), vise.data(), std::size_t(vise.size()));
    if (n <= 0) {
        reel_ = joint(reel_, partie);
        return false;
    }
    vise.resize(n);
    // An absolute target restarts from the root. A relative one goes on from the folder holding
    // the link, which is still held.
    if (vise.startsWith('/'))
        repartDeLaRacine();
    const QList<QByteArray> parties = vise.split('/');
    // A target "b/c" with restes_ [d] gives [d, c, b]: b is taken next, then c, then d.
    for (auto it = parties.rbegin(); it != parties.rend(); ++it)
        restes_.append(*it); // in front of what is left, which is taken from the end
    return true;
}

void TparcoursEcriture::repartDeLaRacine()
{
    ::close(dossier_);
    dossier_ = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    reel_ = "/";
}

void TparcoursEcriture::refuse(const QString &message, const QByteArray &chemin)
{
    // message carries a %1 for the path, shown with the platform's separators.
    throw EMesuriel(message.arg(QDir::toNativeSeparators(QFile::decodeName(chemin))));
}

int ouvreSansLien(const QString &chemin, int flags, mode_t mode)
{
    // comment is openat2's open_how. mode is set only when the call may create a file, since
    // openat2 refuses a nonzero mode otherwise.
    open_how comment {};
    comment.flags = quint64(flags);
    comment.mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? mode : 0;
    // RESOLVE_NO_SYMLINKS makes a link in any part, the last included, fail with ELOOP.
    comment.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const QByteArray natif = cheminNatif(chemin);
    const long fd = ::syscall(SYS_openat2, AT_FDCWD, natif.constData(), &comment, sizeof comment);
    // Only ENOSYS, E2BIG and EPERM fall back to open. Every other result, success or error such as
    // ELOOP, is returned as it is.
    if (fd >= 0 || (errno != ENOSYS && errno != E2BIG && errno != EPERM))
        return int(fd);
    // A kernel without openat2, or a filter that refuses it: the path as it is, which the
    // walk found free of links.
    return ::open(natif.constData(), flags, mode);
}

void retireSiMeme(const QString &chemin, int fd)
{
    // The folder stays open from the check to the unlink, so both act on the same folder even if
    // its path changes meanwhile.
    const int dossier = ::open(cheminNatif(QFileInfo(chemin).path()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dossier < 0)
        return;
    const QByteArray nom = cheminNatif(QFileInfo(chemin).fileName());
    struct stat ouvert {}, nomme {};
    // The name's own inode, never a link's target, must be fd's. Otherwise nothing is removed, and
    // failures are not reported.
    if (::fstat(fd, &ouvert) == 0 && ::fstatat(dossier, nom.constData(), &nomme, AT_SYMLINK_NOFOLLOW) == 0
        && ouvert.st_dev == nomme.st_dev && ouvert.st_ino == nomme.st_ino)
        ::unlinkat(dossier, nom.constData(), 0);
    ::close(dossier);
}

int ouvreFichier(const QString &chemin, int acces)
{
    // O_NONBLOCK keeps open from hanging on a FIFO; on a regular file it changes no read.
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
    // Where the six letters start: ".f.mesuriel-Ab12Cd.tmp" with fin ".tmp" gives 22 - 4 - 6 = 12.
    const qsizetype aleatoire = nom.size() - fin.size() - lettresAleatoires;
    if (!nom.endsWith(fin) || aleatoire < 1)
        return false;
    const QStringView lettres = nom.sliced(aleatoire, lettresAleatoires);
    if (!std::all_of(lettres.begin(), lettres.end(), EstAlphanumeriqueAscii))
        return false;
    // With debut given, the name must be exactly debut, the letters and fin.
    if (!debut.isEmpty())
        return aleatoire == debut.size() && nom.startsWith(debut);
    // Without debut: a leading dot, at least one more character, the mark, then the letters.
    // ".mesuriel-Ab12Cd" fails, because aleatoire 10 is not above 11.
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
    // alignas keeps each dirent64 aligned where it is read. d_reclen steps to the next record, and
    // a read of 0 bytes ends the listing.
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

// A null sync puts fsync back; each Installe returns the hook it replaced.
TsyncFichier InstalleSyncFichier(TsyncFichier sync) { return std::exchange(syncFichier, sync ? sync : ::fsync); }
TsyncFichier InstalleSyncDossier(TsyncFichier sync) { return std::exchange(syncDossier, sync ? sync : ::fsync); }

// Here a null removes the callback.
TetapeEcriture InstalleEtapeEcriture(TetapeEcriture etape) { return std::exchange(etapeEcriture, etape); }
TattenteVerrou InstalleAttenteVerrou(TattenteVerrou attente) { return std::exchange(attenteVerrou, attente); }
bool InstalleAttributsUtilisateur(bool gardes) { return std::exchange(attributsUtilisateur, gardes); }
