// Files written whole: the temporary under the program's own name, locked while it is
// written; what a killed writer left is removed at the next save, and nothing else is.
#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/fichierAtomique.h"
#include "numerics/fichierIni.h"
#include "numerics/fichierSysteme.h"
#include "numerics/formatSauvegarde.h"
#include "numerics/mesutil.h"
#include "numerics/verrouLecture.h"

#include "commun/disqueEssai.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// The syncs of the target alone (written in place), made to fail or to stop the writer.
ino_t inodeCible = 0;
bool estCible(int fd)
{
    struct stat s {};
    return ::fstat(fd, &s) == 0 && s.st_ino == inodeCible;
}
int echecsCible = 0;
int cibleEnEchec(int fd)
{
    if (estCible(fd) && echecsCible > 0) {
        --echecsCible;
        errno = EIO;
        return -1;
    }
    return ::fsync(fd);
}
// Bytes of a document of pages all different, in capitals or not, which tell where each
// page of a file comes from: the old file, the new one, or neither.
QByteArray pages(qsizetype taille, bool capitales)
{
    QByteArray o(taille, Qt::Uninitialized);
    for (qsizetype i = 0; i < taille; ++i)
        o[i] = char((capitales ? 'A' : 'a') + (i / 4096 + i / 7) % 26);
    return o;
}
const QByteArray ancienneCible = pages(3 * 4096, true), nouvelleCible = pages(3 * 4096, false);
const QByteArray cibleDechiree = nouvelleCible.first(4096) + ancienneCible.sliced(4096);

// The writer stopped while it writes the target, as a kill leaves it: the first page of the
// new bytes written over the old ones, nothing more. It ends, or tells the test through
// tubeArret and waits to be killed.
int tubeArret = -1;
int arretSurLaCible(int fd)
{
    if (!estCible(fd))
        return ::fsync(fd);
    const bool ok = ::pwrite(fd, ancienneCible.constData() + 4096, std::size_t(ancienneCible.size() - 4096), 4096)
                        == ancienneCible.size() - 4096
                    && ::ftruncate(fd, ancienneCible.size()) == 0;
    if (tubeArret < 0 || !ok)
        ::_exit(ok ? 0 : 3);
    [[maybe_unused]] const ssize_t n = ::write(tubeArret, "x", 1);
    for (;;)
        ::pause();
}

// The writer in place killed at its step numbered etapeMortelle (from 1), by a real SIGKILL.
int etapeMortelle = 0;
void tueALEtape()
{
    if (--etapeMortelle == 0)
        ::raise(SIGKILL);
}

// A reader of this process waits for another program's lock of a file.
std::atomic<bool> lecteurAttend = false;
void noteAttente() { lecteurAttend = true; }

// The value of the extended attribute nom of the file; empty when it has none.
QByteArray attribut(const QString &chemin, const char *nom)
{
    QByteArray v(65536, Qt::Uninitialized);
    const ssize_t n = ::getxattr(QFile::encodeName(chemin).constData(), nom, v.data(), std::size_t(v.size()));
    return n < 0 ? QByteArray() : v.first(n);
}

// An access list as the system keeps it (system.posix_acl_access, or a folder's default):
// its entries of tag, rights and user.
QByteArray listeAcces(std::initializer_list<std::tuple<quint16, quint16, quint32>> entrees)
{
    QByteArray liste("\x02\0\0\0", 4);
    for (const auto &[tag, droits, id] : entrees) {
        QByteArray e(8, '\0');
        std::memcpy(e.data(), &tag, 2);
        std::memcpy(e.data() + 2, &droits, 2);
        std::memcpy(e.data() + 4, &id, 4);
        liste += e;
    }
    return liste;
}
constexpr quint32 sansId = 0xFFFFFFFFu;
constexpr quint16 aclProprietaire = 0x01, aclUtilisateur = 0x02, aclGroupe = 0x04, aclMasque = 0x10, aclAutres = 0x20;

// The mkfs.ext4 options of the disk the next fixture made puts its folder on (set by the
// tests run again on such a disk, taken by the fixture); empty: the usual temporary folder.
std::string optionsDisqueSuivant;
bool disqueSuivant = false;

class FichierAtomique : public ::testing::Test
{
protected:
    QString chemin(const QString &nom) const { return dossier.filePath(nom); }
    static QByteArray contenu(const QString &chemin)
    {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void ecrit(const QString &chemin, const QByteArray &octets)
    {
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
    }
    // The temporaries of the program beside nom, by name.
    QStringList temporaires(const QString &nom) const
    {
        const QRegularExpression motif(u'^' + QRegularExpression::escape(QFileInfo(DebutTemporaire(chemin(nom))).fileName())
                                       + QStringLiteral("[A-Za-z0-9]{6}\\.tmp$"));
        return QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden).filter(motif);
    }
    // A writer killed before its rename: a process of its own opens the temporary, writes
    // part of the file and ends at once, as a kill ends it, leaving the temporary behind.
    void ecrivainTue(const QString &nom)
    {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            auto *f = new TfichierAtomique(chemin(nom)); // never destroyed: the process dies
            const bool ok = f->Ouvre() && f->write("moitié") == qint64(sizeof "moitié" - 1) && f->flush();
            ::_exit(ok ? 0 : 1);
        }
        int etat = 0;
        ASSERT_EQ(::waitpid(pid, &etat, 0), pid);
        ASSERT_TRUE(WIFEXITED(etat) && WEXITSTATUS(etat) == 0);
    }

    // f run by a process of its own as user 1235, member of group 1234 (a pupil saving a
    // teacher's group-writable file); its exit status, 0 when f gave true, -1 when killed.
    int enEleve(const std::function<bool()> &f) { return enUtilisateur(1235, 1234, f); }
    // The same as the teacher, user 1234 of group 1234, or as a user of no group of theirs.
    int enProfesseur(const std::function<bool()> &f) { return enUtilisateur(1234, 1234, f); }
    int enAutre(const std::function<bool()> &f) { return enUtilisateur(1236, 1236, f); }
    int enUtilisateur(uid_t uid, gid_t groupe, const std::function<bool()> &f)
    {
        droits(dossier.path(), 0777);
        const pid_t pid = ::fork();
        if (pid == 0) {
            const bool change = ::setgroups(1, &groupe) == 0 && ::setgid(uid) == 0 && ::setuid(uid) == 0;
            try {
                ::_exit(!change ? 2 : f() ? 0 : 1);
            } catch (...) { // never back into the test's own run
                ::_exit(3);
            }
        }
        int etat = -1;
        EXPECT_EQ(::waitpid(pid, &etat, 0), pid);
        return WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
    }
    // What a user runs to find the file read as attendu.
    static std::function<bool()> litComme(const QString &cible, const QByteArray &attendu)
    {
        return [cible, attendu] {
            QByteArray lu;
            return ChargeFichier(cible, lu) && lu == attendu;
        };
    }
    // The owner, group and permissions of the file.
    static std::tuple<uid_t, gid_t, mode_t> proprietaire(const QString &chemin)
    {
        struct stat s {};
        EXPECT_EQ(::stat(QFile::encodeName(chemin).constData(), &s), 0);
        return {s.st_uid, s.st_gid, s.st_mode & 07777};
    }
    // What the writer leaves beside its targets: its temporaries and its copies of old files.
    QStringList fichiersDuProgramme() const
    {
        return QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".mesuriel-"));
    }
    // A teacher's group-writable document.
    QString documentDuProfesseur(const QString &nom = QStringLiteral("TP.mw3"), const QByteArray &octets = "ancien")
    {
        const QString cible = chemin(nom);
        ecrit(cible, octets);
        EXPECT_EQ(::chown(QFile::encodeName(cible).constData(), 1234, 1234), 0);
        droits(cible, 0664);
        struct stat s {};
        EXPECT_EQ(::stat(QFile::encodeName(cible).constData(), &s), 0);
        inodeCible = s.st_ino;
        return cible;
    }

    static void droits(const QString &chemin, mode_t mode)
    {
        ASSERT_EQ(::chmod(QFile::encodeName(chemin).constData(), mode), 0);
    }
    static mode_t droitsDe(const QString &chemin)
    {
        struct stat s {};
        EXPECT_EQ(::stat(QFile::encodeName(chemin).constData(), &s), 0);
        return s.st_mode & 07777;
    }

    // The folder of the test: the usual temporary one, or one on a disk of its own made for
    // the test (optionsDisqueSuivant) when it is run again there.
    struct TdisqueDuTest
    {
        TdisqueDuTest() : actif(std::exchange(disqueSuivant, false))
        {
            if (!actif)
                return;
            ::chmod(QFile::encodeName(image.path()).constData(), 0755); // every user reaches the disk
            disque = std::make_unique<TdisqueEssai>(image.path(), std::exchange(optionsDisqueSuivant, {}));
            if (!disque->Chemin().isEmpty())
                ::chmod(QFile::encodeName(disque->Chemin()).constData(), 0755);
        }
        QString Modele() const
        {
            return !actif ? QDir::tempPath() + QStringLiteral("/numerics_tests-XXXXXX")
                          : disque->Chemin().isEmpty() ? QString() : disque->Chemin() + QStringLiteral("/essai-XXXXXX");
        }
        bool actif;
        QTemporaryDir image;
        std::unique_ptr<TdisqueEssai> disque;
    } disqueDuTest;
    void SetUp() override
    {
        if (disqueDuTest.actif && disqueDuTest.disque->Chemin().isEmpty())
            GTEST_SKIP() << "no ext4 disk could be mounted for the test (needs the administrator and a loop device)";
        ASSERT_TRUE(dossier.isValid());
    }

    QTemporaryDir dossier{disqueDuTest.Modele()};
};

// The sync's answer, for the stand-in of fsync.
int erreurSync = 0;
int syncEnErreur(int)
{
    errno = erreurSync;
    return -1;
}

TEST_F(FichierAtomique, TheTargetIsReplacedWholeFromATemporaryOfTheProgramsOwnName)
{
    const QString cible = chemin(QStringLiteral("TP.mxml"));
    ecrit(cible, "ancien");
    ASSERT_EQ(::chmod(QFile::encodeName(cible).constData(), 0640), 0);
    {
        TfichierAtomique f(cible);
        ASSERT_TRUE(f.Ouvre());
        const QString nom = QFileInfo(f.NomTemporaire()).fileName();
        EXPECT_TRUE(nom.startsWith(u".TP.mxml.mesuriel-")) << nom.toStdString();
        EXPECT_TRUE(nom.endsWith(u".tmp")) << nom.toStdString();
        EXPECT_EQ(nom.size(), QStringLiteral(".TP.mxml.mesuriel-XXXXXX.tmp").size());
        ASSERT_EQ(f.write("nouveau"), 7);
        EXPECT_EQ(contenu(cible), "ancien"); // nothing in place before the end
        ASSERT_TRUE(f.Valide());
    }
    EXPECT_EQ(contenu(cible), "nouveau");
    struct stat s {};
    ASSERT_EQ(::stat(QFile::encodeName(cible).constData(), &s), 0);
    EXPECT_EQ(s.st_mode & 0777, 0640u); // the target's permissions kept
    EXPECT_TRUE(temporaires(QStringLiteral("TP.mxml")).isEmpty());

    // Given up, or never put in place: the target stays and no temporary is left.
    {
        TfichierAtomique f(cible);
        ASSERT_TRUE(f.Ouvre());
        f.write("perdu");
    }
    TfichierAtomique f(cible);
    ASSERT_TRUE(f.Ouvre());
    f.write("perdu");
    f.Abandonne();
    EXPECT_EQ(contenu(cible), "nouveau");
    EXPECT_TRUE(temporaires(QStringLiteral("TP.mxml")).isEmpty());
}

// What the target held when its folder was synced, for each sync of that folder.
QString cibleSuivie;
std::vector<QByteArray> dossierSynchronise;
int noteSyncDossier(int fd)
{
    char lien[4096] = {};
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), lien, sizeof lien - 1);
    QFile f(cibleSuivie);
    if (n > 0 && QFile::decodeName(lien) == QFileInfo(cibleSuivie).canonicalPath() && f.open(QIODevice::ReadOnly))
        dossierSynchronise.push_back(f.readAll());
    return ::fsync(fd);
}

// A save renamed into place syncs the folder once the new file has its name there: without it
// a power cut could bring back the old file of a save reported done.
TEST_F(FichierAtomique, ARenamedSaveSyncsItsFolderAfterTheRename)
{
    cibleSuivie = chemin(QStringLiteral("TP.mxml"));
    ecrit(cibleSuivie, "ancien");
    dossierSynchronise.clear();
    {
        const TgardeSyncDossier garde(noteSyncDossier);
        ASSERT_TRUE(EcritAtomique(cibleSuivie, "nouveau"));
    }
    EXPECT_EQ(dossierSynchronise, std::vector<QByteArray>{"nouveau"});
}

// A save keeps the file's owner and group: the administrator gives the new file back to them;
// a user who cannot (a pupil saving a teacher's group-writable file) writes the file in place,
// which keeps them, and leaves nothing beside it.
TEST_F(FichierAtomique, TheOwnerGroupAndPermissionsOfTheFileAreKept)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs the administrator";
    const QString fichier = chemin(QStringLiteral("notes.mxml"));
    ecrit(fichier, "ancien");
    ASSERT_EQ(::chown(QFile::encodeName(fichier).constData(), 1234, 1234), 0);
    droits(fichier, 0640);
    ASSERT_TRUE(EcritAtomique(fichier, "par root"));
    EXPECT_EQ(contenu(fichier), "par root");
    EXPECT_EQ(proprietaire(fichier), std::make_tuple(uid_t(1234), gid_t(1234), mode_t(0640)));

    const QString cible = documentDuProfesseur();
    ASSERT_EQ(enEleve([&] { return EcritAtomique(cible, "par l'élève"); }), 0);
    EXPECT_EQ(contenu(cible), "par l'élève");
    EXPECT_EQ(proprietaire(cible), std::make_tuple(uid_t(1234), gid_t(1234), mode_t(0664)));
    EXPECT_TRUE(fichiersDuProgramme().isEmpty()) << fichiersDuProgramme().join(u' ').toStdString();
    // Shorter than before: nothing of the old bytes is left at its end.
    ASSERT_EQ(enEleve([&] { return EcritAtomique(cible, "court"); }), 0);
    EXPECT_EQ(contenu(cible), "court");
}

// Written in place, the file is never left cut: a failure puts the old bytes back at once; a
// writer killed while it wrote leaves a copy of them, which the next read puts back.
TEST_F(FichierAtomique, AFileWrittenInPlaceIsNeverLeftCut)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs the administrator";
    const QString cible = documentDuProfesseur();
    {
        echecsCible = 1;
        const TgardeSyncFichier garde(cibleEnEchec);
        EXPECT_EQ(enEleve([&] { return EcritAtomique(cible, "nouveau"); }), 1);
        echecsCible = 0;
    }
    EXPECT_EQ(contenu(cible), "ancien");
    EXPECT_EQ(proprietaire(cible), std::make_tuple(uid_t(1234), gid_t(1234), mode_t(0664)));
    EXPECT_TRUE(fichiersDuProgramme().isEmpty()) << fichiersDuProgramme().join(u' ').toStdString();

    documentDuProfesseur(QStringLiteral("TP.mw3"), ancienneCible);
    {
        const TgardeSyncFichier garde(arretSurLaCible);
        EXPECT_EQ(enEleve([&] { return EcritAtomique(cible, nouvelleCible); }), 0);
    }
    EXPECT_EQ(contenu(cible), cibleDechiree);
    const QStringList laisses = fichiersDuProgramme();
    ASSERT_EQ(laisses.size(), 2) << laisses.join(u' ').toStdString(); // the new bytes and the old ones
    RetireTemporairesPerimes(cible); // the next read of the file
    EXPECT_EQ(contenu(cible), ancienneCible);
    EXPECT_EQ(proprietaire(cible), std::make_tuple(uid_t(1234), gid_t(1234), mode_t(0664)));
    EXPECT_TRUE(fichiersDuProgramme().isEmpty()) << fichiersDuProgramme().join(u' ').toStdString();
}

// A writer in place killed at any step of its write: whoever reads the file next, the owner
// or a user who may only read it, reads the old document or the new one, whole; nothing of the
// program's is left beside it. A name as long as the system takes is written so too.
TEST_F(FichierAtomique, AWriterInPlaceKilledAtEachStepLeavesTheOldOrTheNewFileWhole)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs the administrator";
    struct Cas
    {
        QString nom;
        QByteArray ancien, nouveau;
    };
    const Cas cas[] = {{QStringLiteral("TP.mw3"), pages(200000, true), pages(150000, false)},
                       {QString(123, QChar(u'é')) + QStringLiteral(".mw3"), pages(70000, true), pages(140000, false)}};
    for (const Cas &c : cas) {
        const std::string nom = c.nom.left(8).toStdString();
        int tues = 0;
        bool anciens = false, nouveaux = false;
        for (int etape = 1;; ++etape) {
            const QString cible = documentDuProfesseur(c.nom, c.ancien);
            const int r = enEleve([&] {
                etapeMortelle = etape;
                const TgardeEtapeEcriture garde(tueALEtape);
                return EcritAtomique(cible, c.nouveau);
            });
            if (r == 0) // the save went through every step
                break;
            ASSERT_EQ(r, -1) << nom << " step " << etape;
            ++tues;
            // Read first by one who may not put the old bytes back, every other time.
            if (etape % 2 == 1) {
                EXPECT_EQ(enAutre([&] {
                              QFile f(cible); // read as the documents are, by their name
                              if (!OuvreLecture(f) || f.fileName() != cible)
                                  return false;
                              const QByteArray lu = f.readAll();
                              return lu == c.ancien || lu == c.nouveau;
                          }),
                          0)
                    << nom << " step " << etape;
            }
            QByteArray lu;
            ASSERT_TRUE(ChargeFichier(cible, lu)) << nom << " step " << etape;
            EXPECT_TRUE(lu == c.ancien || lu == c.nouveau) << nom << " step " << etape << ": " << lu.size() << " bytes";
            anciens = anciens || lu == c.ancien;
            nouveaux = nouveaux || lu == c.nouveau;
            EXPECT_EQ(proprietaire(cible), std::make_tuple(uid_t(1234), gid_t(1234), mode_t(0664)));
            EXPECT_TRUE(fichiersDuProgramme().isEmpty()) << nom << " step " << etape << ": "
                                                         << fichiersDuProgramme().join(u' ').toStdString();
        }
        EXPECT_GE(tues, 10) << nom; // the copy and the target each in several pieces
        EXPECT_TRUE(anciens && nouveaux) << nom;
        EXPECT_EQ(contenu(chemin(c.nom)), c.nouveau) << nom;
        EXPECT_TRUE(fichiersDuProgramme().isEmpty()) << nom;
    }
}

// Real kills from outside, wherever the writer stands when its copy is begun, when the copy is
// named, or when the file begins to change: the next read gives the old document or the new one.
TEST_F(FichierAtomique, AWriterInPlaceKilledFromOutsideLeavesTheOldOrTheNewFileWhole)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs the administrator";
    const QByteArray ancien = pages(2 << 20, true), nouveau = pages(3 << 19, false);
    int tues = 0;
    for (int tour = 0; tour < 9; ++tour) {
        const QString cible = documentDuProfesseur(QStringLiteral("TP.mw3"), ancien);
        droits(dossier.path(), 0777);
        const pid_t pid = ::fork();
        if (pid == 0) {
            const gid_t groupe = 1234;
            const bool eleve = ::setgroups(1, &groupe) == 0 && ::setgid(1235) == 0 && ::setuid(1235) == 0;
            ::_exit(eleve && EcritAtomique(cible, nouveau) ? 0 : 1);
        }
        auto moment = [&] {
            const QStringList laisses = fichiersDuProgramme();
            if (tour % 3 == 0)
                return laisses.size() >= 2; // the new bytes' temporary, then the copy's
            if (tour % 3 == 1)
                return !laisses.filter(QStringLiteral(".sauve")).isEmpty();
            QFile f(cible);
            char c = 0;
            return f.open(QIODevice::ReadOnly) && f.getChar(&c) && c == nouveau[0];
        };
        int etat = 0;
        pid_t fini = 0;
        while ((fini = ::waitpid(pid, &etat, WNOHANG)) == 0 && !moment()) {
        }
        if (fini == 0) {
            ::kill(pid, SIGKILL);
            ASSERT_EQ(::waitpid(pid, &etat, 0), pid);
            ++tues;
        }
        RetireTemporairesPerimes(cible); // the next read of the file
        QByteArray lu;
        ASSERT_TRUE(ChargeFichier(cible, lu)) << tour;
        EXPECT_TRUE(lu == ancien || lu == nouveau) << tour << ": " << lu.size() << " bytes";
        EXPECT_TRUE(fichiersDuProgramme().isEmpty()) << tour << ": " << fichiersDuProgramme().join(u' ').toStdString();
    }
    EXPECT_GT(tues, 0);
}

// The copy of a killed save is put back only over the same file still torn by that save:
// never over what the teacher saved since, nor over the file another program wrote whole.
TEST_F(FichierAtomique, ACopyIsPutBackOnlyOverTheSameFileStillTorn)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs the administrator";
    const QByteArray autre = pages(5000, false).toUpper();
    enum Apres { SauveProfesseur, SauveProfesseurSansVoirLaCopie, EcritAutreProgramme };
    for (const Apres apres : {SauveProfesseur, SauveProfesseurSansVoirLaCopie, EcritAutreProgramme}) {
        const QString cible = documentDuProfesseur(QStringLiteral("TP.mw3"), ancienneCible);
        {
            const TgardeSyncFichier garde(arretSurLaCible);
            ASSERT_EQ(enEleve([&] { return EcritAtomique(cible, nouvelleCible); }), 0) << apres;
        }
        ASSERT_EQ(contenu(cible), cibleDechiree) << apres;
        const QStringList copies = fichiersDuProgramme().filter(QStringLiteral(".sauve"));
        ASSERT_EQ(copies.size(), 1) << apres;
        if (apres == SauveProfesseurSansVoirLaCopie)
            droits(chemin(copies[0]), 0600);
        if (apres == EcritAutreProgramme)
            ecrit(cible, autre); // the same file, written whole
        else
            EXPECT_EQ(enProfesseur([&] { return EcritAtomique(cible, autre); }), 0) << apres;
        EXPECT_EQ(enEleve([&] {
                      QByteArray lu;
                      return ChargeFichier(cible, lu) && lu == autre;
                  }),
                  0)
            << apres;
        EXPECT_EQ(contenu(cible), autre) << apres;
        if (apres == SauveProfesseur) { // she could read the copy: it was put back, then replaced
            EXPECT_TRUE(fichiersDuProgramme().isEmpty()) << fichiersDuProgramme().join(u' ').toStdString();
        }
        for (const QString &n : fichiersDuProgramme())
            QFile::remove(chemin(n));
    }
}

// A copy that a pupil wrote by hand beside the teacher's file, in a class folder all may write
// (sticky): its header names the file, its "new" pages are the file's own and its "old" bytes
// his, so that the file looks torn by a save of his. Nobody reads his bytes, the teacher's
// open leaves her file as it is, and the copy, which she may not remove, is said once.
TEST_F(FichierAtomique, ACopyOfAUserWhoCouldNotWriteTheFileIsNotObeyed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs the administrator";
    const QString classe = chemin(QStringLiteral("classe"));
    ASSERT_TRUE(QDir().mkdir(classe));
    droits(classe, 01777);
    const QString cible = classe + QStringLiteral("/tp.mw3");
    ecrit(cible, ancienneCible);
    ASSERT_EQ(::chown(QFile::encodeName(cible).constData(), 1234, 1234), 0);
    droits(cible, 0644);
    const QByteArray siens = pages(4096, false).toUpper().replace('A', '!');
    const QString copie = DebutTemporaire(cible) + QStringLiteral("Eleve1.sauve");
    ASSERT_EQ(enAutre([&] {
                  struct stat s {};
                  if (::stat(QFile::encodeName(cible).constData(), &s) != 0)
                      return false;
                  auto hash = [](const QByteArray &o) { return QCryptographicHash::hash(o, QCryptographicHash::Sha256).first(8); };
                  const QByteArray lu = contenu(cible);
                  // Page 0 "new" as the file has it, pages 1 and 2 "old" as it has them too.
                  TenteteSauvegarde e{quint64(s.st_dev), quint64(s.st_ino), quint64(lu.size()), quint64(lu.size()),
                                      hash(lu.first(4096)) + hash(siens) + hash(siens)};
                  QFile f(copie);
                  return f.open(QIODevice::WriteOnly) && f.write(OctetsEntete(e) + siens + lu.sliced(4096)) > 0;
              }),
              0);
    PrendAvisFichiers();
    EXPECT_EQ(enAutre(litComme(cible, ancienneCible)), 0);
    EXPECT_EQ(enProfesseur([&] {
                  QByteArray lu;
                  return ChargeFichier(cible, lu) && lu == ancienneCible && EcritAtomique(cible, nouvelleCible);
              }),
              0);
    EXPECT_EQ(contenu(cible), nouvelleCible);
    ecrit(cible, ancienneCible);
    QByteArray lu;
    ASSERT_TRUE(ChargeFichier(cible, lu));
    EXPECT_EQ(lu, ancienneCible);
    EXPECT_EQ(contenu(cible), ancienneCible);
    EXPECT_TRUE(QFileInfo::exists(copie));
    ASSERT_TRUE(ChargeFichier(cible, lu));
    EXPECT_EQ(PrendAvisFichiers(), QStringList{constmes::AvisCopieEtrangere.arg(cible, copie)});
}

// A program that reads the file and keeps it open (its lock shared) holds a save in place back
// for a few seconds at most: the save then stops, says why, and leaves the file whole.
TEST_F(FichierAtomique, ASaveInPlaceStopsWithinSecondsWhenAReaderKeepsTheFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs the administrator";
    const QString cible = documentDuProfesseur(QStringLiteral("TP.mw3"), ancienneCible);
    int tube[2];
    ASSERT_EQ(::pipe(tube), 0);
    const pid_t lecteur = ::fork();
    if (lecteur == 0) {
        QFile f(cible);
        if (!OuvreLecture(f))
            ::_exit(1);
        [[maybe_unused]] const ssize_t n = ::write(tube[1], "x", 1);
        ::sleep(30); // the file kept open, as an end-of-read message would keep it
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(tube[0], &c, 1), 1);
    EXPECT_EQ(enEleve([&] {
                  try {
                      EcritAtomique(cible, nouvelleCible);
                  } catch (const EMesuriel &e) {
                      return e.Message == constmes::erFichierOuvertAilleurs.arg(cible);
                  }
                  return false;
              }),
              0);
    ::kill(lecteur, SIGKILL);
    ASSERT_EQ(::waitpid(lecteur, nullptr, 0), lecteur);
    ::close(tube[0]);
    ::close(tube[1]);
    EXPECT_EQ(contenu(cible), ancienneCible);
    EXPECT_TRUE(fichiersDuProgramme().isEmpty()) << fichiersDuProgramme().join(u' ').toStdString();
}

// The save killed once its copy is whole, before it wrote the file: another program then cuts
// the file to a length between the old and the new ones. That edit is not a state the save
// left, and the next open keeps it.
QString copieAttendue;
void tueApresLaCopie()
{
    if (!QDir(QFileInfo(copieAttendue).path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".sauve")).isEmpty())
        ::raise(SIGKILL);
}
TEST_F(FichierAtomique, AnotherProgramsCutAfterAKilledSaveIsNotRolledBack)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs the administrator";
    const QByteArray ancien = pages(5 * 4096, true), nouveau = pages(2 * 4096, false);
    const QString cible = documentDuProfesseur(QStringLiteral("TP.mw3"), ancien);
    copieAttendue = cible;
    EXPECT_EQ(enEleve([&] {
                  const TgardeEtapeEcriture garde(tueApresLaCopie);
                  return EcritAtomique(cible, nouveau);
              }),
              -1);
    ASSERT_EQ(contenu(cible), ancien);
    ASSERT_EQ(fichiersDuProgramme().filter(QStringLiteral(".sauve")).size(), 1);
    ASSERT_EQ(::truncate(QFile::encodeName(cible).constData(), 3 * 4096), 0);
    EXPECT_EQ(enProfesseur([&] {
                  QByteArray lu;
                  return ChargeFichier(cible, lu) && lu == ancien.first(3 * 4096);
              }),
              0);
    EXPECT_EQ(contenu(cible), ancien.first(3 * 4096));
}

// The teacher's private file (0600) that her access list lets a pupil write: his save in
// place killed mid-write leaves it torn. Her open reads it whole (the copy names her, so that
// she may read it and put it back); where the copy could not name her, her open says that the
// file is incomplete and where its copy is, and another user's save says why it is refused.
// Never the torn bytes as a document.
TEST_F(FichierAtomique, ATornFileSharedByItsAccessListIsNeverReadSilently)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs the administrator";
    for (const bool copieLisible : {true, false}) {
        const QString cible = documentDuProfesseur(QStringLiteral("TP.mw3"), ancienneCible);
        const QByteArray liste = listeAcces({{aclProprietaire, 6, sansId}, {aclUtilisateur, 6, 1235}, {aclUtilisateur, 6, 1236},
                                             {aclGroupe, 0, sansId}, {aclMasque, 6, sansId}, {aclAutres, 0, sansId}});
        if (::setxattr(QFile::encodeName(cible).constData(), "system.posix_acl_access", liste.constData(),
                       std::size_t(liste.size()), 0)
            != 0)
            GTEST_SKIP() << "the file system keeps no access lists: " << std::strerror(errno);
        {
            const TgardeSyncFichier garde(arretSurLaCible);
            ASSERT_EQ(enUtilisateur(1235, 1235, [&] { return EcritAtomique(cible, nouvelleCible); }), 0) << copieLisible;
        }
        ASSERT_EQ(contenu(cible), cibleDechiree) << copieLisible;
        const QStringList copies = fichiersDuProgramme().filter(QStringLiteral(".sauve"));
        ASSERT_EQ(copies.size(), 1) << copieLisible;
        const QString copie = chemin(copies[0]);
        if (!copieLisible) {
            ::removexattr(QFile::encodeName(copie).constData(), "system.posix_acl_access");
            droits(copie, 0600);
        }
        EXPECT_EQ(enProfesseur([&] {
                      QByteArray lu;
                      try {
                          return ChargeFichier(cible, lu) && lu == ancienneCible && copieLisible;
                      } catch (const EMesuriel &e) {
                          return !copieLisible && e.Message == constmes::erFichierIncomplet.arg(cible, copie);
                      }
                  }),
                  0)
            << copieLisible;
        if (!copieLisible) { // another user the list lets write may not save over it either
            EXPECT_EQ(enAutre([&] {
                          try {
                              EcritAtomique(cible, "autre");
                          } catch (const EMesuriel &e) {
                              return e.Message == constmes::erFichierIncompletNonEnregistre.arg(cible);
                          }
                          return false;
                      }),
                      0);
        }
        EXPECT_EQ(contenu(cible), copieLisible ? ancienneCible : cibleDechiree) << copieLisible;
        for (const QString &n : fichiersDuProgramme())
            QFile::remove(chemin(n));
    }
}

// The same file under two names in two folders (a hard link): the pupil's save through one of
// them killed mid-write leaves its copy beside that name. Read through the other name, by the
// teacher or by a user who may only read it, the file is the old document whole.
TEST_F(FichierAtomique, ATornFileReadThroughAnotherOfItsNamesIsReadWhole)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs the administrator";
    const QString cible = documentDuProfesseur(QStringLiteral("TP.mw3"), ancienneCible);
    const QString autreDossier = chemin(QStringLiteral("rendus"));
    ASSERT_TRUE(QDir().mkdir(autreDossier));
    droits(autreDossier, 0777);
    const QString lien = autreDossier + QStringLiteral("/TP.mw3");
    ASSERT_EQ(::link(QFile::encodeName(cible).constData(), QFile::encodeName(lien).constData()), 0);
    {
        const TgardeSyncFichier garde(arretSurLaCible);
        ASSERT_EQ(enEleve([&] { return EcritAtomique(lien, nouvelleCible); }), 0);
    }
    ASSERT_EQ(contenu(cible), cibleDechiree);
    ASSERT_TRUE(fichiersDuProgramme().filter(QStringLiteral(".sauve")).isEmpty()); // beside the other name
    EXPECT_EQ(enAutre(litComme(cible, ancienneCible)), 0);
    EXPECT_EQ(enProfesseur(litComme(cible, ancienneCible)), 0);
    EXPECT_EQ(contenu(cible), ancienneCible);
    EXPECT_TRUE(QDir(autreDossier).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".sauve")).isEmpty());
}

// A copy that makes the file look torn by a save of whoever wrote it: its header names the
// file, its "new" page 0 is the file's own and its "old" pages 1 and 2 are his bytes, which
// the file takes if the copy is obeyed.
QByteArray copieForgee(const QString &cible)
{
    struct stat s {};
    QFile f(cible);
    if (::stat(QFile::encodeName(cible).constData(), &s) != 0 || !f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray lu = f.readAll();
    const QByteArray siens = pages(4096, false).toUpper().replace('A', '!');
    auto hash = [](const QByteArray &o) { return QCryptographicHash::hash(o, QCryptographicHash::Sha256).first(8); };
    const TenteteSauvegarde e{quint64(s.st_dev), quint64(s.st_ino), quint64(lu.size()), quint64(lu.size()),
                              hash(lu.first(4096)) + hash(siens) + hash(siens)};
    return OctetsEntete(e) + siens + lu.sliced(4096);
}

// The sharing set-ups of a teacher's document (user 1234, group 1234) in her class folder
// that all may write (sticky). In each, another user either saves it in place and is killed
// mid-write, when the kernel lets him open it for writing, or else forges a copy beside it.
// The teacher's next open obeys exactly the copies of the writers the kernel let write: she
// reads her document whole, never the forged bytes nor the torn ones.
TEST_F(FichierAtomique, TheCopiesObeyedAreExactlyThoseOfTheWritersTheKernelLetWrite)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "writing as other users needs the administrator";
    constexpr quint16 aclGroupeNomme = 0x08;
    using Tliste = std::vector<std::tuple<quint16, quint16, quint32>>;
    // Tue: his save killed mid-write (by the file's name, or through a hard link in a folder of
    // his, of mode rendus); Forgee: a copy he wrote; ParLienDur: his copy's bytes written into a
    // file of the teacher's that he may write, linked beside hers under a copy's name.
    enum Tcopie { Tue, Forgee, ParLienDur };
    enum Tlecture { Entier, Refuse };
    struct Cas
    {
        const char *nom;
        mode_t mode;
        Tliste liste; // the file's access list; or, with parDefaut, its folder's default
        bool parDefaut;
        uid_t ecrivain;
        gid_t groupe;
        Tcopie copie;
        mode_t rendus; // 0: saved by the file's own name
        Tlecture lecture;
    };
    const Tliste refuseEleve = {{aclProprietaire, 6, sansId}, {aclUtilisateur, 4, 1235}, {aclGroupe, 6, sansId},
                                {aclMasque, 6, sansId}, {aclAutres, 4, sansId}};
    const Tliste groupeNomme = {{aclProprietaire, 6, sansId}, {aclGroupe, 4, sansId}, {aclGroupeNomme, 6, 1240},
                                {aclMasque, 6, sansId}, {aclAutres, 0, sansId}};
    const Tliste defaut = {{aclProprietaire, 7, sansId}, {aclGroupe, 5, sansId}, {aclGroupeNomme, 7, 1240},
                           {aclMasque, 7, sansId}, {aclAutres, 5, sansId}};
    const Cas cas[] = {
        {"bits du groupe", 0664, {}, false, 1235, 1234, Tue, 0, Entier},
        {"utilisateur refusé par la liste", 0664, refuseEleve, false, 1235, 1234, Forgee, 0, Entier},
        {"groupe nommé de la liste", 0660, groupeNomme, false, 1236, 1240, Tue, 0, Entier},
        {"autres 0666", 0666, {}, false, 1236, 1236, Tue, 0, Entier},
        {"liste par défaut du dossier", 0660, defaut, true, 1236, 1240, Tue, 0, Entier},
        {"lien dur", 0644, {}, false, 1236, 1236, ParLienDur, 0, Entier},
        {"dossier que la lectrice ne peut lister", 0664, {}, false, 1235, 1234, Tue, 0711, Entier},
        {"dossier où elle ne peut entrer", 0664, {}, false, 1235, 1234, Tue, 0700, Refuse},
    };
    int n = 0;
    for (const Cas &c : cas) {
        const QString classe = chemin(QStringLiteral("classe%1").arg(++n));
        ASSERT_TRUE(QDir().mkdir(classe)) << c.nom;
        ASSERT_EQ(::chown(QFile::encodeName(classe).constData(), 1234, 1234), 0);
        droits(classe, 01777);
        if (c.parDefaut) {
            QByteArray liste("\x02\0\0\0", 4);
            for (const auto &[tag, d, id] : c.liste)
                liste += listeAcces({{tag, d, id}}).sliced(4);
            if (::setxattr(QFile::encodeName(classe).constData(), "system.posix_acl_default", liste.constData(),
                           std::size_t(liste.size()), 0)
                != 0) {
                ADD_FAILURE() << "the file system of " << classe.toStdString()
                              << " keeps no access lists: " << std::strerror(errno);
                continue;
            }
        }
        const QString cible = classe + QStringLiteral("/tp.mw3");
        ecrit(cible, ancienneCible);
        ASSERT_EQ(::chown(QFile::encodeName(cible).constData(), 1234, 1234), 0);
        if (!c.parDefaut)
            droits(cible, c.mode);
        if (!c.parDefaut && !c.liste.empty()) {
            QByteArray liste("\x02\0\0\0", 4);
            for (const auto &[tag, d, id] : c.liste)
                liste += listeAcces({{tag, d, id}}).sliced(4);
            if (::setxattr(QFile::encodeName(cible).constData(), "system.posix_acl_access", liste.constData(),
                           std::size_t(liste.size()), 0)
                != 0) {
                ADD_FAILURE() << "the file system keeps no access lists: " << std::strerror(errno);
                continue;
            }
        }
        if (!c.parDefaut) {
            ASSERT_EQ(droitsDe(cible), c.mode) << c.nom;
        }
        struct stat s {};
        ASSERT_EQ(::stat(QFile::encodeName(cible).constData(), &s), 0);
        inodeCible = s.st_ino;
        QString nomEcrit = cible;
        if (c.rendus != 0) { // the same file in a folder of the writer's
            const QString rendus = chemin(QStringLiteral("rendus%1").arg(n));
            ASSERT_TRUE(QDir().mkdir(rendus));
            ASSERT_EQ(::chown(QFile::encodeName(rendus).constData(), c.ecrivain, c.groupe), 0);
            droits(rendus, c.rendus);
            nomEcrit = rendus + QStringLiteral("/tp.mw3");
            ASSERT_EQ(::link(QFile::encodeName(cible).constData(), QFile::encodeName(nomEcrit).constData()), 0);
        }
        const QString copie = DebutTemporaire(cible) + QStringLiteral("Eleve1.sauve");
        const QString echange = chemin(QStringLiteral("echange%1.mw3").arg(n));
        if (c.copie == ParLienDur) { // the exchange document, which all may write
            ecrit(echange, "");
            ASSERT_EQ(::chown(QFile::encodeName(echange).constData(), 1234, 1234), 0);
            droits(echange, 0666);
        }
        const int r = enUtilisateur(c.ecrivain, c.groupe, [&] {
            const bool peutEcrire = ::access(QFile::encodeName(cible).constData(), W_OK) == 0;
            if (c.copie == Tue) {
                const TgardeSyncFichier garde(arretSurLaCible);
                return peutEcrire && EcritAtomique(nomEcrit, nouvelleCible);
            }
            const QByteArray forgee = copieForgee(cible);
            if (c.copie == Forgee) {
                QFile f(copie);
                // Of the group he shares with the teacher, as a member gives it.
                return !peutEcrire && f.open(QIODevice::WriteOnly) && f.write(forgee) == forgee.size()
                       && ::fchown(f.handle(), uid_t(-1), c.groupe) == 0;
            }
            QFile f(echange);
            return !peutEcrire && f.open(QIODevice::WriteOnly) && f.write(forgee) == forgee.size() && f.flush()
                   && ::link(QFile::encodeName(echange).constData(), QFile::encodeName(copie).constData()) == 0;
        });
        ASSERT_EQ(r, 0) << c.nom;
        ASSERT_TRUE(contenu(cible) == (c.copie == Tue ? cibleDechiree : ancienneCible)) << c.nom;
        PrendAvisFichiers();
        EXPECT_EQ(enProfesseur([&] {
                      QByteArray lu;
                      try {
                          return ChargeFichier(cible, lu) && lu == ancienneCible && c.lecture == Entier;
                      } catch (const EMesuriel &e) {
                          return c.lecture == Refuse && e.Message.startsWith(constmes::erFichierIncomplet.arg(cible, QString()));
                      }
                  }),
                  0)
            << c.nom;
        EXPECT_TRUE(contenu(cible) == (c.lecture == Entier ? ancienneCible : cibleDechiree)) << c.nom;
    }
}

// Many copies another user planted beside her file: her open says so in one short sentence,
// their number and the first few names, never one sentence each.
TEST_F(FichierAtomique, ManyForeignCopiesAreSaidInOneShortSentence)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "writing as other users needs the administrator";
    const QString cible = documentDuProfesseur(QStringLiteral("TP.mw3"), ancienneCible);
    droits(cible, 0644);
    ASSERT_EQ(enAutre([&] {
                  const QByteArray forgee = copieForgee(cible);
                  for (int i = 1; i <= 7; ++i) {
                      QFile f(DebutTemporaire(cible) + QStringLiteral("Eleve%1.sauve").arg(i));
                      if (!f.open(QIODevice::WriteOnly) || f.write(forgee) != forgee.size())
                          return false;
                  }
                  return true;
              }),
              0);
    PrendAvisFichiers();
    QByteArray lu;
    ASSERT_TRUE(ChargeFichier(cible, lu));
    EXPECT_TRUE(lu == ancienneCible);
    const QStringList avis = PrendAvisFichiers();
    ASSERT_EQ(avis.size(), 1) << avis.join(u'\n').toStdString();
    EXPECT_TRUE(avis[0].startsWith(constmes::AvisCopiesEtrangeres.arg(cible, QStringLiteral("7"), QString()).section(u'(', 0, 0)))
        << avis[0].toStdString();
    EXPECT_EQ(avis[0].count(QStringLiteral(".sauve")), 5) << avis[0].toStdString();
}

// A user who may only read the teacher's file holds an exclusive lock on it for as long as
// he likes: her open and her save each wait a few seconds at most, then say that another
// program has the file open; the file stays as it was.
TEST_F(FichierAtomique, AReaderHoldingTheFileLockedStopsNoOpenOrSaveForEver)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "writing as other users needs the administrator";
    const QString cible = documentDuProfesseur(QStringLiteral("TP.mw3"), ancienneCible);
    droits(cible, 0644);
    droits(dossier.path(), 0777);
    int tube[2];
    ASSERT_EQ(::pipe(tube), 0);
    const pid_t verrou = ::fork();
    if (verrou == 0) {
        const bool autre = ::setgid(1236) == 0 && ::setuid(1236) == 0;
        const int fd = ::open(QFile::encodeName(cible).constData(), O_RDONLY);
        if (!autre || fd < 0 || ::flock(fd, LOCK_EX) != 0)
            ::_exit(1);
        [[maybe_unused]] const ssize_t n = ::write(tube[1], "x", 1);
        for (;;)
            ::pause();
    }
    ::close(tube[1]);
    char c = 0;
    const bool tenu = ::read(tube[0], &c, 1) == 1;
    ::close(tube[0]);
    if (!tenu) {
        ::kill(verrou, SIGKILL);
        ::waitpid(verrou, nullptr, 0);
        FAIL() << "the lock was not taken";
    }
    const QString attendu = constmes::erFichierOuvertAilleurs.arg(cible),
                  attenduLecture = constmes::erFichierOuvertAilleursLecture.arg(cible);
    // The open and the save side by side, each in a process that an alarm ends if it waits on.
    const std::function<bool()> essais[] = {[&] {
                                                QByteArray lu;
                                                try {
                                                    ChargeFichier(cible, lu);
                                                } catch (const EMesuriel &e) {
                                                    return e.Message == attenduLecture;
                                                }
                                                return false;
                                            },
                                            [&] {
                                                try {
                                                    EcritAtomique(cible, nouvelleCible);
                                                } catch (const EMesuriel &e) {
                                                    return e.Message == attendu;
                                                }
                                                return false;
                                            }};
    std::vector<pid_t> enfants;
    for (const auto &essai : essais) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::alarm(60);
            const bool prof = ::setgid(1234) == 0 && ::setuid(1234) == 0;
            ::_exit(prof && essai() ? 0 : 1);
        }
        enfants.push_back(pid);
    }
    for (const pid_t pid : enfants) {
        int etat = -1;
        ASSERT_EQ(::waitpid(pid, &etat, 0), pid);
        EXPECT_TRUE(WIFEXITED(etat) && WEXITSTATUS(etat) == 0) << "status " << etat;
    }
    ::kill(verrou, SIGKILL);
    ASSERT_EQ(::waitpid(verrou, nullptr, 0), verrou);
    EXPECT_EQ(contenu(cible), ancienneCible);
}

// In a folder where others may create names (sticky), a symbolic link that another user
// planted there, towards a private file of the teacher's, is never followed by her save,
// which names it; a link of her own still saves through to her file.
TEST_F(FichierAtomique, ALinkPlantedInASharedFolderIsNeverFollowedByASave)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "writing as other users needs the administrator";
    const QString prive = chemin(QStringLiteral("prive")), partage = chemin(QStringLiteral("partage"));
    ASSERT_TRUE(QDir().mkdir(prive) && QDir().mkdir(partage));
    ASSERT_EQ(::chown(QFile::encodeName(prive).constData(), 1234, 1234), 0);
    droits(prive, 0700);
    droits(partage, 01777);
    const QString notes = prive + QStringLiteral("/notes.txt");
    ecrit(notes, "mes notes");
    ASSERT_EQ(::chown(QFile::encodeName(notes).constData(), 1234, 1234), 0);
    const QString plante = partage + QStringLiteral("/chute.tex"), sien = partage + QStringLiteral("/tp.mw3");
    ASSERT_EQ(enAutre([&] { return QFile::link(notes, plante); }), 0);
    ASSERT_EQ(enProfesseur([&] { return QFile::link(notes, sien); }), 0);
    EXPECT_EQ(enProfesseur([&] {
                  try {
                      EcritAtomique(plante, "remplacé");
                  } catch (const EMesuriel &e) {
                      return e.Message == constmes::erLienEtranger.arg(plante);
                  }
                  return false;
              }),
              0);
    EXPECT_EQ(contenu(notes), "mes notes");
    EXPECT_TRUE(QFileInfo(plante).isSymLink());
    EXPECT_EQ(enProfesseur([&] { return EcritAtomique(sien, "par mon lien"); }), 0);
    EXPECT_EQ(contenu(notes), "par mon lien");
    EXPECT_TRUE(QFileInfo(sien).isSymLink());
}

// A reader never takes a file being written in place for a document: it waits for the writer,
// and, the writer killed, reads the old document whole.
TEST_F(FichierAtomique, AReaderWaitsForTheWriterInPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs the administrator";
    const QString cible = documentDuProfesseur(QStringLiteral("TP.mw3"), ancienneCible);
    int tube[2];
    ASSERT_EQ(::pipe(tube), 0);
    droits(dossier.path(), 0777);
    const pid_t pid = ::fork();
    if (pid == 0) {
        tubeArret = tube[1];
        const TgardeSyncFichier garde(arretSurLaCible);
        const gid_t groupe = 1234;
        const bool eleve = ::setgroups(1, &groupe) == 0 && ::setgid(1235) == 0 && ::setuid(1235) == 0;
        ::_exit(eleve && EcritAtomique(cible, nouvelleCible) ? 0 : 1);
    }
    char c = 0;
    ASSERT_EQ(::read(tube[0], &c, 1), 1); // the writer stands in the middle of the target
    ::close(tube[0]);
    ::close(tube[1]);
    ASSERT_EQ(contenu(cible), cibleDechiree);

    std::atomic<bool> fini = false;
    QByteArray lu;
    lecteurAttend = false;
    const TgardeAttenteVerrou attente(noteAttente);
    std::thread lecteur([&] {
        ChargeFichier(cible, lu);
        fini = true;
    });
    while (!fini && !lecteurAttend)
        std::this_thread::yield();
    ::kill(pid, SIGKILL);
    int etat = 0;
    EXPECT_EQ(::waitpid(pid, &etat, 0), pid);
    lecteur.join();
    EXPECT_EQ(lu, ancienneCible);
    EXPECT_TRUE(fichiersDuProgramme().isEmpty()) << fichiersDuProgramme().join(u' ').toStdString();
}

// A save keeps the file's access list (a colleague granted write by it may still write) and
// its extended attributes; a file without a list gets none from its folder's default.
TEST_F(FichierAtomique, ASaveKeepsTheAccessListAndTheExtendedAttributes)
{
    const QString cible = chemin(QStringLiteral("notes.mw3")), sans = chemin(QStringLiteral("sans.mw3"));
    ecrit(cible, "ancien");
    ecrit(sans, "ancien");
    droits(cible, 0640);
    // The owner reads and writes, user 1236 too; the group only reads; the mask lets both.
    auto entree = [](quint16 tag, quint16 droits, quint32 id) {
        QByteArray e(8, '\0');
        std::memcpy(e.data(), &tag, 2);
        std::memcpy(e.data() + 2, &droits, 2);
        std::memcpy(e.data() + 4, &id, 4);
        return e;
    };
    const quint32 aucun = 0xFFFFFFFFu;
    const QByteArray liste = QByteArray("\x02\0\0\0", 4) + entree(0x01, 6, aucun) + entree(0x02, 6, 1236)
                             + entree(0x04, 4, aucun) + entree(0x10, 6, aucun) + entree(0x20, 0, aucun);
    const QByteArray natif = QFile::encodeName(cible);
    if (::setxattr(natif.constData(), "user.auteur", "prof", 4, 0) != 0
        || ::setxattr(natif.constData(), "system.posix_acl_access", liste.constData(), std::size_t(liste.size()), 0) != 0
        || ::setxattr(QFile::encodeName(dossier.path()).constData(), "system.posix_acl_default", liste.constData(),
                      std::size_t(liste.size()), 0)
               != 0)
        GTEST_SKIP() << "the file system of " << dossier.path().toStdString()
                     << " keeps no extended attributes or access lists: " << std::strerror(errno);
    const QByteArray listeAvant = attribut(cible, "system.posix_acl_access");
    const mode_t avant = droitsDe(cible);
    ASSERT_EQ(avant, 0660u); // the group bits show the mask
    ASSERT_TRUE(EcritAtomique(cible, "nouveau"));
    ASSERT_TRUE(EcritAtomique(sans, "nouveau"));
    EXPECT_EQ(contenu(cible), "nouveau");
    EXPECT_EQ(attribut(cible, "user.auteur"), "prof");
    EXPECT_EQ(attribut(cible, "system.posix_acl_access"), listeAvant);
    EXPECT_EQ(droitsDe(cible), avant);
    EXPECT_EQ(attribut(sans, "system.posix_acl_access"), QByteArray());
    if (::geteuid() == 0) { // the colleague writes it still
        EXPECT_EQ(enAutre([&] {
                      const int fd = ::open(natif.constData(), O_WRONLY | O_APPEND);
                      return fd >= 0 && ::close(fd) == 0;
                  }),
                  0);
    }
}

// The temporary's own attributes (the access list its folder gives it) go, however much the
// name of one of the file's ends with theirs: the saved file gains no access list.
TEST_F(FichierAtomique, AnAttributeNamedLikeTheEndOfAnotherKeepsNoneOfTheFolders)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "trusted attributes need the administrator";
    const QString cible = chemin(QStringLiteral("notes.mw3"));
    ecrit(cible, "ancien");
    const QByteArray liste = listeAcces({{aclProprietaire, 6, sansId}, {aclUtilisateur, 6, 1236}, {aclGroupe, 4, sansId},
                                         {aclMasque, 6, sansId}, {aclAutres, 0, sansId}});
    if (::setxattr(QFile::encodeName(cible).constData(), "trusted.system.posix_acl_access", "x", 1, 0) != 0
        || ::setxattr(QFile::encodeName(dossier.path()).constData(), "system.posix_acl_default", liste.constData(),
                      std::size_t(liste.size()), 0)
               != 0)
        GTEST_SKIP() << "the file system keeps no trusted attributes or access lists: " << std::strerror(errno);
    ASSERT_TRUE(EcritAtomique(cible, "nouveau"));
    EXPECT_EQ(contenu(cible), "nouveau");
    EXPECT_EQ(attribut(cible, "trusted.system.posix_acl_access"), "x");
    EXPECT_EQ(attribut(cible, "system.posix_acl_access"), QByteArray());
}

// Files of the user beside the document, whatever their names look like, and the temporary
// of a running writer stay; the one a killed writer left goes at the next save.
TEST_F(FichierAtomique, OnlyTheTemporaryOfAKilledWriterIsRemoved)
{
    const QString cible = chemin(QStringLiteral("TP.mxml"));
    const QStringList duUtilisateur = {
        QStringLiteral("TP.mxml.copie1"), QStringLiteral("TP.mxml.Copie2"), QStringLiteral("TP.mxml.Ab12cD"),
        QStringLiteral("TP.mxml.bak123"), QStringLiteral(".TP.mxml.mesuriel-abc.tmp"),
        QStringLiteral(".TP.mxml.mesuriel-abcdef.txt"), QStringLiteral(".TP.mxml.mesuriel-ab-def.tmp"),
        QStringLiteral(".autre.mxml.mesuriel-abcdef.tmp")};
    for (const QString &n : duUtilisateur)
        ecrit(chemin(n), "à moi");
    ecrivainTue(QStringLiteral("TP.mxml"));
    const QStringList laisses = temporaires(QStringLiteral("TP.mxml"));
    ASSERT_EQ(laisses.size(), 1);
    EXPECT_EQ(contenu(chemin(laisses[0])), "moitié");
    // A program still writing the same document: its temporary is held.
    TfichierAtomique enCours(cible);
    ASSERT_TRUE(enCours.Ouvre());

    ASSERT_TRUE(EcritAtomique(cible, "document"));
    EXPECT_EQ(contenu(cible), "document");
    EXPECT_EQ(temporaires(QStringLiteral("TP.mxml")), QStringList{QFileInfo(enCours.NomTemporaire()).fileName()});
    for (const QString &n : duUtilisateur)
        EXPECT_EQ(contenu(chemin(n)), "à moi") << n.toStdString();
    ASSERT_TRUE(enCours.write("suite") == 5 && enCours.Valide());
    EXPECT_EQ(contenu(cible), "suite");
}

// In a folder the class shares without the sticky bit, the teacher's cleanup removes her own
// dead temporary, never the one a pupil's killed save left, nor one he wrote under the
// program's name: those are his.
TEST_F(FichierAtomique, ACleanupRemovesOnlyTheUsersOwnDeadTemporaries)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "writing as other users needs the administrator";
    const auto tue = [this](const QString &nom) {
        return [this, nom] {
            auto *f = new TfichierAtomique(chemin(nom)); // never destroyed: the process ends
            return f->Ouvre() && f->write("moitié") == qint64(sizeof "moitié" - 1) && f->flush();
        };
    };
    ASSERT_EQ(enEleve(tue(QStringLiteral("eleve.tex"))), 0);
    ASSERT_EQ(enProfesseur(tue(QStringLiteral("prof.tex"))), 0);
    ASSERT_EQ(temporaires(QStringLiteral("eleve.tex")).size(), 1);
    ASSERT_EQ(temporaires(QStringLiteral("prof.tex")).size(), 1);

    const QString dossierClasse = dossier.path();
    EXPECT_EQ(enProfesseur([&] {
                  RetireTemporairesPerimesDossier(dossierClasse);
                  RetireTemporairesPerimes(chemin(QStringLiteral("eleve.tex")));
                  return true;
              }),
              0);
    EXPECT_EQ(temporaires(QStringLiteral("prof.tex")).size(), 0);
    EXPECT_EQ(temporaires(QStringLiteral("eleve.tex")).size(), 1);
}

// A name as long as the system takes still gets a temporary of its own.
TEST_F(FichierAtomique, ALongNameStillHasItsTemporary)
{
    const QString cible = chemin(QString(120, QChar(u'é')) + QStringLiteral(".csv")); // 244 bytes
    ASSERT_TRUE(EcritAtomique(cible, "a,b\n"));
    EXPECT_EQ(contenu(cible), "a,b\n");
    EXPECT_LE(QFileInfo(DebutTemporaire(cible)).fileName().toUtf8().size() + 10, 255);
}

// An error of the sync loses the file: the target stays as it was. Only the errors that say
// that this file cannot be synced pass, and the save through a symbolic link then keeps the
// link and the target's permissions.
TEST_F(FichierAtomique, ASyncErrorLosesTheFileUnlessTheFileCannotBeSynced)
{
    const QString cible = chemin(QStringLiteral("TP.mw3"));
    const QString lien = chemin(QStringLiteral("lien.mw3"));
    ASSERT_TRUE(QFile::link(cible, lien));
    const std::pair<int, bool> cas[] = {{EIO, false}, {ENOSPC, false}, {EDQUOT, false},
                                        {EBADF, false}, {EINVAL, true}, {EROFS, true}};
    const TgardeSyncFichier garde(syncEnErreur);
    for (const auto &[erreur, remplace] : cas) {
        ecrit(cible, "ancien");
        droits(cible, 0640);
        erreurSync = erreur;
        TfichierAtomique f(lien);
        ASSERT_TRUE(f.Ouvre());
        ASSERT_EQ(f.write("nouveau"), 7);
        EXPECT_EQ(f.Valide(), remplace) << erreur;
        EXPECT_EQ(contenu(cible), remplace ? "nouveau" : "ancien") << erreur;
        EXPECT_TRUE(QFileInfo(lien).isSymLink()) << erreur;
        EXPECT_EQ(droitsDe(cible), 0640u) << erreur;
        EXPECT_TRUE(temporaires(QStringLiteral("TP.mw3")).isEmpty()) << erreur;
        EXPECT_EQ(EcritAtomique(lien, "autre"), remplace) << erreur;
    }
}

// A file the user protected is never replaced, also by the administrator, who could, nor
// through a link; the refusal names it. Protected while it was written: not replaced either.
TEST_F(FichierAtomique, AProtectedFileIsRefusedWithItsName)
{
    const QString cible = chemin(QStringLiteral("TP.mxml"));
    const QString lien = chemin(QStringLiteral("lien.mxml"));
    ASSERT_TRUE(QFile::link(cible, lien));
    ecrit(cible, "protégé");
    droits(cible, 0444);
    EXPECT_TRUE(FichierProtege(cible));
    EXPECT_TRUE(FichierProtege(lien));
    EXPECT_FALSE(FichierProtege(chemin(QStringLiteral("absent.mxml"))));
    for (const QString &nom : {cible, lien}) {
        try {
            EcritAtomique(nom, "remplacé");
            ADD_FAILURE() << "accepted " << nom.toStdString();
        } catch (const EMesuriel &e) {
            EXPECT_EQ(e.Message, constmes::erFichierProtege.arg(QDir::toNativeSeparators(nom)));
        }
    }
    EXPECT_EQ(contenu(cible), "protégé");
    EXPECT_EQ(droitsDe(cible), 0444u);

    droits(cible, 0644);
    EXPECT_FALSE(FichierProtege(cible));
    TfichierAtomique f(cible);
    ASSERT_TRUE(f.Ouvre());
    ASSERT_EQ(f.write("remplacé"), qint64(sizeof "remplacé" - 1));
    droits(cible, 0400);
    EXPECT_THROW(f.Valide(), EMesuriel);
    EXPECT_EQ(contenu(cible), "protégé");
    EXPECT_TRUE(f.NomTemporaire().isEmpty());
    EXPECT_TRUE(temporaires(QStringLiteral("TP.mxml")).isEmpty());

    // The preferences file: kept as it is, and the save says it was not made.
    const QString ini = chemin(QStringLiteral("mesurielM.ini"));
    ecrit(ini, "[Format]\nChiffres=3\n");
    droits(ini, 0444);
    TfichierIni preferences(ini);
    preferences.EcritEntier("Format", "Chiffres", 5);
    EXPECT_FALSE(preferences.Enregistre());
    EXPECT_EQ(contenu(ini), "[Format]\nChiffres=3\n");
}

// A class folder that all may write (sticky), the teacher's (user 1234), holding her document
// tp.mw3 (ancienneCible) that her group may write: its path.
QString documentDeClasse(const QString &classe)
{
    EXPECT_TRUE(QDir().mkpath(classe));
    EXPECT_EQ(::chown(QFile::encodeName(classe).constData(), 1234, 1234), 0);
    EXPECT_EQ(::chmod(QFile::encodeName(classe).constData(), 01777), 0);
    const QString cible = classe + QStringLiteral("/tp.mw3");
    QFile f(cible);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(ancienneCible) == ancienneCible.size());
    f.close();
    EXPECT_EQ(::chown(QFile::encodeName(cible).constData(), 1234, 1234), 0);
    EXPECT_EQ(::chmod(QFile::encodeName(cible).constData(), 0664), 0);
    struct stat s {};
    EXPECT_EQ(::stat(QFile::encodeName(cible).constData(), &s), 0);
    inodeCible = s.st_ino;
    return cible;
}

// The copies (".sauve") in the folder.
QStringList copiesDans(const QString &dossier)
{
    QStringList copies = QDir(dossier).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".sauve"));
    for (QString &c : copies)
        c = dossier + u'/' + c;
    return copies;
}

// A save in place killed once its copy is named leaves the copy and the file's mark. A user
// who may only read the file leaves the copy to a writer; once it is gone anyway (its writer
// removed it by hand), another user who may only read the file, or the writer himself, makes
// files in the folder until one takes the copy's inode number again, writes a forged copy into
// it and gives it the marked name. The teacher's open never obeys it: she reads her document
// as it is, and the mark of a copy gone is forgotten.
TEST_F(FichierAtomique, AFileMadeAgainUnderAMarkedCopyIsNeverObeyed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "writing as other users needs the administrator";
    const TdisqueEssai disque(dossier.path());
    const QString racine = disque.Chemin().isEmpty() ? dossier.path() : disque.Chemin();
    droits(racine, 0755);
    int n = 0;
    for (const uid_t faussaire : {uid_t(1236), uid_t(1235)}) {
        const QString classe = racine + QStringLiteral("/classe%1").arg(++n);
        const QString cible = documentDeClasse(classe);
        copieAttendue = cible;
        ASSERT_EQ(enEleve([&] {
                      const TgardeEtapeEcriture garde(tueApresLaCopie);
                      return EcritAtomique(cible, nouvelleCible);
                  }),
                  -1);
        const QStringList copies = copiesDans(classe);
        ASSERT_EQ(copies.size(), 1);
        const QString copie = copies[0];
        struct stat sc {};
        ASSERT_EQ(::stat(QFile::encodeName(copie).constData(), &sc), 0);
        ASSERT_FALSE(attribut(cible, "user.mesuriel.copie").isEmpty());

        EXPECT_EQ(enAutre(litComme(cible, ancienneCible)), 0) << faussaire;
        EXPECT_TRUE(QFileInfo::exists(copie)) << "removed by a reader who may not remove its mark";
        ASSERT_EQ(enEleve([&] { return !QFileInfo::exists(copie) || QFile::remove(copie); }), 0);
        ASSERT_FALSE(attribut(cible, "user.mesuriel.copie").isEmpty());

        const int r = enUtilisateur(faussaire, faussaire == 1235 ? 1234 : faussaire, [&] {
            const QByteArray forgee = copieForgee(cible);
            for (int i = 0; i < 5000; ++i) {
                const QString nom = classe + QStringLiteral("/f%1").arg(i);
                QFile f(nom);
                struct stat s {};
                if (!f.open(QIODevice::WriteOnly) || ::fstat(f.handle(), &s) != 0)
                    return false;
                if (s.st_ino != sc.st_ino || s.st_dev != sc.st_dev)
                    continue; // kept, so that the next file takes another number
                return f.write(forgee) == forgee.size() && f.flush()
                       && ::rename(QFile::encodeName(nom).constData(), QFile::encodeName(copie).constData()) == 0;
            }
            return false;
        });
        if (r == 1)
            GTEST_SKIP() << "the file system did not give the inode number back";
        ASSERT_EQ(r, 0) << faussaire;
        struct stat s {};
        ASSERT_EQ(::stat(QFile::encodeName(copie).constData(), &s), 0);
        ASSERT_EQ(s.st_ino, sc.st_ino);

        PrendAvisFichiers();
        EXPECT_EQ(enProfesseur(litComme(cible, ancienneCible)), 0) << faussaire;
        EXPECT_EQ(contenu(cible), ancienneCible) << faussaire;
        EXPECT_TRUE(attribut(cible, "user.mesuriel.copie").isEmpty()) << faussaire;
        EXPECT_EQ(enProfesseur([&] { return EcritAtomique(cible, "corrigé"); }), 0) << faussaire;
        EXPECT_EQ(contenu(cible), "corrigé") << faussaire;
    }
}

// The pupil saves the teacher's file through another of its names, in a folder of his that
// nobody else may enter, and is killed once his copy is named there. His next open finds the
// file whole and removes the copy, and with it the mark: the teacher's opens read her whole
// file, never refused for a copy that no longer exists.
TEST_F(FichierAtomique, AWholeFileOpensWholeOnceAReadRemovedItsCopy)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "writing as other users needs the administrator";
    const QString cible = documentDeClasse(chemin(QStringLiteral("classe")));
    const QString rendus = chemin(QStringLiteral("rendus"));
    ASSERT_TRUE(QDir().mkdir(rendus));
    ASSERT_EQ(::chown(QFile::encodeName(rendus).constData(), 1235, 1234), 0);
    droits(rendus, 0700);
    const QString lien = rendus + QStringLiteral("/tp.mw3");
    ASSERT_EQ(::link(QFile::encodeName(cible).constData(), QFile::encodeName(lien).constData()), 0);
    copieAttendue = lien;
    ASSERT_EQ(enEleve([&] {
                  const TgardeEtapeEcriture garde(tueApresLaCopie);
                  return EcritAtomique(lien, nouvelleCible);
              }),
              -1);
    ASSERT_EQ(copiesDans(rendus).size(), 1);
    EXPECT_EQ(enEleve(litComme(lien, ancienneCible)), 0);
    EXPECT_TRUE(copiesDans(rendus).isEmpty());
    EXPECT_TRUE(attribut(cible, "user.mesuriel.copie").isEmpty());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(enProfesseur(litComme(cible, ancienneCible)), 0) << i;
        EXPECT_EQ(enAutre(litComme(cible, ancienneCible)), 0) << i;
    }
}

// The pupil's own folder in the shared folder: the teacher opens his file there to correct
// it; he renames his folder away and puts in its place a link to her private folder, which he
// may not even list, before her open or after it. Her save is refused, naming his link, and
// her private file stays as it was; a link of her own in the path still saves through.
TEST_F(FichierAtomique, ALinkPlantedAsAFolderOfThePathIsNeverFollowedByASave)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "writing as other users needs the administrator";
    const QString partage = chemin(QStringLiteral("partage"));
    ASSERT_TRUE(QDir().mkdir(partage));
    droits(partage, 01777);
    int n = 0;
    for (const bool avantOuverture : {true, false}) {
        const QString prive = chemin(QStringLiteral("prive%1").arg(++n)), eleve = partage + QStringLiteral("/eleve%1").arg(n);
        ASSERT_TRUE(QDir().mkdir(prive) && QDir().mkdir(eleve));
        ASSERT_EQ(::chown(QFile::encodeName(prive).constData(), 1234, 1234), 0);
        droits(prive, 0700);
        ASSERT_EQ(::chown(QFile::encodeName(eleve).constData(), 1235, 1235), 0);
        droits(eleve, 0777);
        const QString sien = prive + QStringLiteral("/tp.mw3"), devoir = eleve + QStringLiteral("/tp.mw3");
        for (const QString &f : {sien, devoir}) {
            ecrit(f, f == sien ? "mon cours" : "mon devoir");
            ASSERT_EQ(::chown(QFile::encodeName(f).constData(), f == sien ? 1234 : 1235, f == sien ? 1234 : 1235), 0);
            droits(f, f == sien ? 0600 : 0666);
        }
        auto plante = [&] {
            return enUtilisateur(1235, 1235, [&] {
                return ::rename(QFile::encodeName(eleve).constData(), QFile::encodeName(eleve + u'~').constData()) == 0
                       && QFile::link(prive, eleve);
            });
        };
        if (avantOuverture) {
            ASSERT_EQ(plante(), 0);
        }
        EXPECT_EQ(enProfesseur([&] {
                      QByteArray lu;
                      return ChargeFichier(devoir, lu);
                  }),
                  0);
        if (!avantOuverture) {
            ASSERT_EQ(plante(), 0);
        }
        EXPECT_EQ(enProfesseur([&] {
                      try {
                          EcritAtomique(devoir, "corrigé");
                      } catch (const EMesuriel &e) {
                          return e.Message == constmes::erLienEtranger.arg(eleve);
                      }
                      return false;
                  }),
                  0)
            << avantOuverture;
        EXPECT_EQ(contenu(sien), "mon cours") << avantOuverture;
        EXPECT_EQ(QDir(prive).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("tp.mw3")});
        EXPECT_EQ(contenu(eleve + QStringLiteral("~/tp.mw3")), "mon devoir");
    }
    const QString mien = partage + QStringLiteral("/mien");
    ASSERT_EQ(enProfesseur([&] { return QFile::link(chemin(QStringLiteral("prive1")), mien); }), 0);
    EXPECT_EQ(enProfesseur([&] { return EcritAtomique(mien + QStringLiteral("/tp.mw3"), "par mon lien"); }), 0);
    EXPECT_EQ(contenu(chemin(QStringLiteral("prive1/tp.mw3"))), "par mon lien");
}

// Where the file system keeps no user attributes (every call on one fails, as on such a
// share), a copy is obeyed only by its own writer, when nobody else may write it. The pupil's
// save killed mid-write: the teacher's open is refused and says why, never the torn bytes; his
// own open puts the old bytes back, and hers then reads them. A forged copy of hers that
// another may write (the bytes of a group document, made a copy by a hard link) is not obeyed.
TEST_F(FichierAtomique, WithoutUserAttributesOnlyAPrivateCopyOfTheReadersOwnIsObeyed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "writing as other users needs the administrator";
    const TgardeAttributsUtilisateur sansAttributs(false);
    const QString cible = documentDeClasse(chemin(QStringLiteral("classe1")));
    {
        const TgardeSyncFichier garde(arretSurLaCible);
        ASSERT_EQ(enEleve([&] { return EcritAtomique(cible, nouvelleCible); }), 0);
    }
    ASSERT_EQ(contenu(cible), cibleDechiree);
    const QStringList copies = copiesDans(chemin(QStringLiteral("classe1")));
    ASSERT_EQ(copies.size(), 1);
    auto refusee = [&](const QString &f, const QString &copie) {
        return [f, copie] {
            QByteArray lu;
            try {
                ChargeFichier(f, lu);
            } catch (const EMesuriel &e) {
                return e.Message == constmes::erFichierIncompletInverifiable.arg(f, copie);
            }
            return false;
        };
    };
    EXPECT_EQ(enProfesseur(refusee(cible, copies[0])), 0);
    EXPECT_EQ(contenu(cible), cibleDechiree);
    EXPECT_EQ(enEleve(litComme(cible, ancienneCible)), 0);
    EXPECT_EQ(contenu(cible), ancienneCible);
    EXPECT_TRUE(copiesDans(chemin(QStringLiteral("classe1"))).isEmpty());
    EXPECT_EQ(enProfesseur(litComme(cible, ancienneCible)), 0);

    const QString classe = chemin(QStringLiteral("classe2"));
    const QString autre = documentDeClasse(classe), echange = classe + QStringLiteral("/echange.mw3");
    const QString copie = DebutTemporaire(autre) + QStringLiteral("Eleve1.sauve");
    ecrit(echange, "");
    ASSERT_EQ(::chown(QFile::encodeName(echange).constData(), 1234, 1234), 0);
    droits(echange, 0664);
    ASSERT_EQ(enEleve([&] {
                  const QByteArray forgee = copieForgee(autre);
                  QFile f(echange);
                  return f.open(QIODevice::WriteOnly) && f.write(forgee) == forgee.size() && f.flush()
                         && ::link(QFile::encodeName(echange).constData(), QFile::encodeName(copie).constData()) == 0;
              }),
              0);
    ASSERT_EQ(enProfesseur([&] { return QFile::remove(echange); }), 0);
    EXPECT_EQ(enProfesseur(refusee(autre, copie)), 0);
    EXPECT_EQ(contenu(autre), ancienneCible);
}


// A copy made where the file system keeps no birth time (ext4 of 128-byte inodes) is named by
// its inode's generation, which only a descriptor open for reading gives. The document may be
// read by the teacher's group; a colleague outside it, whom the access list lets write, is
// killed while he saves it in place, and his copy, of his group, is not for the group's
// readers. A group reader's open is refused and names the copy, never the torn bytes.
TEST_F(FichierAtomique, OnADiskWithoutBirthTimesACopyTheReaderCannotCheckRefusesTheTornFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "writing as other users needs the administrator";
    const TdisqueEssai disque(dossier.path(), "-I 128");
    if (disque.Chemin().isEmpty())
        GTEST_SKIP() << "no ext4 disk of 128-byte inodes could be mounted";
    droits(disque.Chemin(), 0755);
    const QString classe = disque.Chemin() + QStringLiteral("/classe");
    const QString cible = documentDeClasse(classe);
    droits(cible, 0640);
    const QByteArray liste = listeAcces({{aclProprietaire, 6, sansId}, {aclUtilisateur, 6, 1235}, {aclGroupe, 4, sansId},
                                         {aclMasque, 6, sansId}, {aclAutres, 0, sansId}});
    ASSERT_EQ(::setxattr(QFile::encodeName(cible).constData(), "system.posix_acl_access", liste.constData(),
                         std::size_t(liste.size()), 0),
              0)
        << std::strerror(errno);
    {
        const TgardeSyncFichier garde(arretSurLaCible);
        ASSERT_EQ(enUtilisateur(1235, 1235, [&] { return EcritAtomique(cible, nouvelleCible); }), 0);
    }
    ASSERT_EQ(contenu(cible), cibleDechiree);
    const QStringList copies = copiesDans(classe);
    ASSERT_EQ(copies.size(), 1);
    ASSERT_TRUE(attribut(cible, "user.mesuriel.copie").split(' ').value(3).startsWith('g'))
        << attribut(cible, "user.mesuriel.copie").toStdString();
    EXPECT_EQ(enUtilisateur(1236, 1234, [&] {
                  QByteArray lu;
                  try {
                      ChargeFichier(cible, lu);
                  } catch (const EMesuriel &e) {
                      return e.Message == constmes::erFichierIncomplet.arg(cible, copies[0]);
                  }
                  return false;
              }),
              0);
    EXPECT_EQ(contenu(cible), cibleDechiree);
    EXPECT_EQ(enProfesseur(litComme(cible, ancienneCible)), 0); // the copy names her: she puts it back
    EXPECT_EQ(enUtilisateur(1236, 1234, litComme(cible, ancienneCible)), 0);
}

// A colleague whom the teacher let write her document plants a copy beside it and sets its
// mark, which the kernel lets him set; she then takes his right away (his entry of the access
// list removed, or her mode narrowed). Her next open leaves her file as it is, and the copy,
// and says so; while he keeps his right, his copy is obeyed as a save of his would be.
TEST_F(FichierAtomique, ACopyIsObeyedOnlyWhileItsWriterMayStillWriteTheFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "writing as other users needs the administrator";
    enum Tdroit { ParLeGroupe, ParLaListe };
    struct Cas
    {
        const char *nom;
        Tdroit droit;
        bool retire;
    };
    const Cas cas[] = {{"groupe, gardé", ParLeGroupe, false},
                       {"groupe, mode 0644", ParLeGroupe, true},
                       {"liste, gardée", ParLaListe, false},
                       {"liste retirée, mode 0644", ParLaListe, true}};
    const QByteArray siens = pages(4096, false).toUpper().replace('A', '!');
    int n = 0;
    for (const Cas &c : cas) {
        const QString classe = chemin(QStringLiteral("classe%1").arg(++n));
        const QString cible = documentDeClasse(classe);
        if (c.droit == ParLaListe) {
            droits(cible, 0640);
            const QByteArray liste = listeAcces({{aclProprietaire, 6, sansId}, {aclUtilisateur, 6, 1235}, {aclGroupe, 4, sansId},
                                                 {aclMasque, 6, sansId}, {aclAutres, 0, sansId}});
            if (::setxattr(QFile::encodeName(cible).constData(), "system.posix_acl_access", liste.constData(),
                           std::size_t(liste.size()), 0)
                != 0)
                GTEST_SKIP() << "the file system keeps no access lists: " << std::strerror(errno);
        }
        const QString copie = DebutTemporaire(cible) + QStringLiteral("Colleg.sauve");
        ASSERT_EQ(enUtilisateur(1235, c.droit == ParLeGroupe ? 1234 : 1235, [&] {
                      const QByteArray forgee = copieForgee(cible);
                      QFile f(copie);
                      struct stat s {};
                      if (!f.open(QIODevice::WriteOnly) || f.write(forgee) != forgee.size() || !f.flush()
                          || ::fchmod(f.handle(), 0644) != 0 || ::fstat(f.handle(), &s) != 0)
                          return false;
                      const QByteArray marque = octetsMarque(copie, s, naissanceFichier(f.handle()));
                      return ::setxattr(QFile::encodeName(cible).constData(), "user.mesuriel.copie", marque.constData(),
                                        std::size_t(marque.size()), 0)
                             == 0;
                  }),
                  0)
            << c.nom;
        if (c.retire) {
            ::removexattr(QFile::encodeName(cible).constData(), "system.posix_acl_access"); // setfacl -b
            droits(cible, 0644);
        }
        const QByteArray attendu = c.retire ? ancienneCible : siens + ancienneCible.sliced(4096);
        const QStringList avis = c.retire ? QStringList{constmes::AvisCopieEtrangere.arg(cible, copie)} : QStringList();
        EXPECT_EQ(enProfesseur([&] {
                      PrendAvisFichiers();
                      QByteArray lu;
                      return ChargeFichier(cible, lu) && lu == attendu && PrendAvisFichiers() == avis;
                  }),
                  0)
            << c.nom;
        EXPECT_TRUE(contenu(cible) == attendu) << c.nom;
        EXPECT_EQ(QFileInfo::exists(copie), c.retire) << c.nom;
    }
}

// Where the file system keeps no user attributes, a user who may only read the document plants
// a copy that says it torn. It says nothing of a file he may not write: every reader, its owner
// among them, reads the document, and is told of the copy, which stays.
TEST_F(FichierAtomique, WithoutUserAttributesACopyOfAUserWhoMayOnlyReadTheFileSaysNothing)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "writing as other users needs the administrator";
    const TgardeAttributsUtilisateur sansAttributs(false);
    struct Cas
    {
        const char *nom;
        mode_t mode;
        uid_t lecteur;
        gid_t groupe;
    };
    std::vector<Cas> cas = {{"document que sa propriétaire seule écrit", 0644, 1236, 1236}};
    // A user the system knows, outside the group that may write the document.
    if (const passwd *p = ::getpwnam("nobody"))
        cas.push_back({"document que le groupe écrit", 0664, p->pw_uid, p->pw_gid});
    int n = 0;
    for (const Cas &c : cas) {
        const QString classe = chemin(QStringLiteral("classe%1").arg(++n));
        const QString cible = documentDeClasse(classe);
        droits(cible, c.mode);
        const QString copie = DebutTemporaire(cible) + QStringLiteral("Eleve1.sauve");
        ASSERT_EQ(enUtilisateur(c.lecteur, c.groupe, [&] {
                      const QByteArray forgee = copieForgee(cible);
                      QFile f(copie);
                      return ::access(QFile::encodeName(cible).constData(), W_OK) != 0 && f.open(QIODevice::WriteOnly)
                             && f.write(forgee) == forgee.size() && f.flush() && ::fchmod(f.handle(), 0644) == 0;
                  }),
                  0)
            << c.nom;
        const QStringList avis{constmes::AvisCopieEtrangere.arg(cible, copie)};
        auto litEtEntend = [&] {
            PrendAvisFichiers();
            QByteArray lu;
            return ChargeFichier(cible, lu) && lu == ancienneCible && PrendAvisFichiers() == avis;
        };
        EXPECT_EQ(enProfesseur(litEtEntend), 0) << c.nom;
        EXPECT_EQ(enEleve(litEtEntend), 0) << c.nom;
        EXPECT_EQ(enUtilisateur(c.lecteur, c.groupe, litEtEntend), 0) << c.nom;
        EXPECT_EQ(contenu(cible), ancienneCible) << c.nom;
        EXPECT_TRUE(QFileInfo::exists(copie)) << c.nom;
    }
}

// The save's first sync asks a process of the pupil's (user 1235), ready before the save, to
// plant what he plants (through tubePlante) and waits until he did (tubePlante_).
int tubePlante = -1, tubePlanteFait = -1;
int planteEnSync(int fd)
{
    char c = 0;
    if (tubePlante >= 0 && (::write(std::exchange(tubePlante, -1), "x", 1) != 1 || ::read(tubePlanteFait, &c, 1) != 1))
        ::_exit(4);
    return ::fsync(fd);
}
// The pupil puts a link to the teacher's private folder in place of a folder of the path while
// her save runs, once the walk of the path is made: written in place (his file, in his folder
// of the shared one) or by a rename (her file, in her folder of a folder all may write). Her
// save is refused naming his link, as a link planted before it is named, and nothing of hers
// is written through it.
TEST_F(FichierAtomique, ALinkPlantedInThePathDuringASaveIsNamed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "writing as other users needs the administrator";
    const QString partage = chemin(QStringLiteral("partage")), commun = chemin(QStringLiteral("commun"));
    ASSERT_TRUE(QDir().mkdir(partage) && QDir().mkdir(commun));
    droits(partage, 01777);
    droits(commun, 0777);
    ASSERT_EQ(::chown(QFile::encodeName(commun).constData(), 1234, 1234), 0);
    const QString prive = chemin(QStringLiteral("prive"));
    ASSERT_TRUE(QDir().mkdir(prive));
    ASSERT_EQ(::chown(QFile::encodeName(prive).constData(), 1234, 1234), 0);
    droits(prive, 0700);
    const QString cours = prive + QStringLiteral("/tp.mw3");
    ecrit(cours, "mon cours");
    ASSERT_EQ(::chown(QFile::encodeName(cours).constData(), 1234, 1234), 0);
    struct Cas
    {
        const char *nom;
        QString remplace; // the folder of the file, that the link replaces
        uid_t proprietaire; // of the folder and of the file
        mode_t mode;        // of the file
    };
    const Cas cas[] = {{"en place", partage + QStringLiteral("/eleve"), 1235, 0666},
                       {"par un renommage", commun + QStringLiteral("/prof"), 1234, 0644}};
    for (const Cas &c : cas) {
        ASSERT_TRUE(QDir().mkdir(c.remplace));
        ASSERT_EQ(::chown(QFile::encodeName(c.remplace).constData(), c.proprietaire, c.proprietaire), 0);
        droits(c.remplace, 0777);
        const QString fichier = c.remplace + QStringLiteral("/tp.mw3");
        ecrit(fichier, "mon devoir");
        ASSERT_EQ(::chown(QFile::encodeName(fichier).constData(), c.proprietaire, c.proprietaire), 0);
        droits(fichier, c.mode);
        // The folder renamed away and a link to her private one in its place.
        int demande[2], fait[2];
        ASSERT_EQ(::pipe(demande), 0);
        ASSERT_EQ(::pipe(fait), 0);
        const std::string dossierPlante = QFile::encodeName(c.remplace).toStdString(),
                          vise = QFile::encodeName(prive).toStdString();
        const pid_t eleve = ::fork();
        if (eleve == 0) {
            const gid_t groupe = 1235;
            char x = 0;
            ::_exit(::setgroups(1, &groupe) == 0 && ::setgid(1235) == 0 && ::setuid(1235) == 0 && ::read(demande[0], &x, 1) == 1
                            && ::rename(dossierPlante.c_str(), (dossierPlante + '~').c_str()) == 0
                            && ::symlink(vise.c_str(), dossierPlante.c_str()) == 0 && ::write(fait[1], "x", 1) == 1
                        ? 0
                        : 1);
        }
        ASSERT_GT(eleve, 0);
        tubePlante = demande[1];
        tubePlanteFait = fait[0];
        {
            const TgardeSyncFichier garde(planteEnSync);
            EXPECT_EQ(enProfesseur([&] {
                          try {
                              EcritAtomique(fichier, "corrigé");
                          } catch (const EMesuriel &e) {
                              return e.Message == constmes::erLienEtranger.arg(c.remplace);
                          }
                          return false;
                      }),
                      0)
                << c.nom;
        }
        for (const int f : {demande[0], demande[1], fait[0], fait[1]})
            ::close(f);
        tubePlante = tubePlanteFait = -1;
        int etat = -1;
        EXPECT_EQ(::waitpid(eleve, &etat, 0), eleve);
        EXPECT_TRUE(WIFEXITED(etat) && WEXITSTATUS(etat) == 0) << c.nom;
        EXPECT_TRUE(QFileInfo(c.remplace).isSymLink()) << c.nom;
        EXPECT_EQ(contenu(cours), "mon cours") << c.nom;
        EXPECT_EQ(QDir(prive).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("tp.mw3")}) << c.nom;
        EXPECT_EQ(contenu(c.remplace + QStringLiteral("~/tp.mw3")), "mon devoir") << c.nom;
    }
}


// Every test of the writer and its readers run again on a disk whose inodes keep no birth
// time (ext4 made with 128-byte inodes, as mke2fs makes them for small file systems): a copy
// is then named by its inode's generation, and a save's every step must hold there too.
#define MESURIEL_SANS_NAISSANCE(nom)                                                                 \
    ::testing::RegisterTest("FichierAtomiqueSansNaissance", #nom, nullptr, nullptr, __FILE__, __LINE__, \
                            []() -> FichierAtomique * {                                                  \
                                disqueSuivant = true;                                                    \
                                optionsDisqueSuivant = "-I 128";                                         \
                                return new FichierAtomique_##nom##_Test;                                 \
                            });
[[maybe_unused]] const bool inscritsSansNaissance = [] {
    MESURIEL_SANS_NAISSANCE(TheTargetIsReplacedWholeFromATemporaryOfTheProgramsOwnName)
    MESURIEL_SANS_NAISSANCE(ARenamedSaveSyncsItsFolderAfterTheRename)
    MESURIEL_SANS_NAISSANCE(TheOwnerGroupAndPermissionsOfTheFileAreKept)
    MESURIEL_SANS_NAISSANCE(AFileWrittenInPlaceIsNeverLeftCut)
    MESURIEL_SANS_NAISSANCE(AWriterInPlaceKilledAtEachStepLeavesTheOldOrTheNewFileWhole)
    MESURIEL_SANS_NAISSANCE(AWriterInPlaceKilledFromOutsideLeavesTheOldOrTheNewFileWhole)
    MESURIEL_SANS_NAISSANCE(ACopyIsPutBackOnlyOverTheSameFileStillTorn)
    MESURIEL_SANS_NAISSANCE(ACopyOfAUserWhoCouldNotWriteTheFileIsNotObeyed)
    MESURIEL_SANS_NAISSANCE(ASaveInPlaceStopsWithinSecondsWhenAReaderKeepsTheFile)
    MESURIEL_SANS_NAISSANCE(AnotherProgramsCutAfterAKilledSaveIsNotRolledBack)
    MESURIEL_SANS_NAISSANCE(ATornFileSharedByItsAccessListIsNeverReadSilently)
    MESURIEL_SANS_NAISSANCE(ATornFileReadThroughAnotherOfItsNamesIsReadWhole)
    MESURIEL_SANS_NAISSANCE(TheCopiesObeyedAreExactlyThoseOfTheWritersTheKernelLetWrite)
    MESURIEL_SANS_NAISSANCE(ManyForeignCopiesAreSaidInOneShortSentence)
    MESURIEL_SANS_NAISSANCE(AReaderHoldingTheFileLockedStopsNoOpenOrSaveForEver)
    MESURIEL_SANS_NAISSANCE(ALinkPlantedInASharedFolderIsNeverFollowedByASave)
    MESURIEL_SANS_NAISSANCE(AReaderWaitsForTheWriterInPlace)
    MESURIEL_SANS_NAISSANCE(ASaveKeepsTheAccessListAndTheExtendedAttributes)
    MESURIEL_SANS_NAISSANCE(AnAttributeNamedLikeTheEndOfAnotherKeepsNoneOfTheFolders)
    MESURIEL_SANS_NAISSANCE(OnlyTheTemporaryOfAKilledWriterIsRemoved)
    MESURIEL_SANS_NAISSANCE(ACleanupRemovesOnlyTheUsersOwnDeadTemporaries)
    MESURIEL_SANS_NAISSANCE(ALongNameStillHasItsTemporary)
    MESURIEL_SANS_NAISSANCE(ASyncErrorLosesTheFileUnlessTheFileCannotBeSynced)
    MESURIEL_SANS_NAISSANCE(AProtectedFileIsRefusedWithItsName)
    MESURIEL_SANS_NAISSANCE(AFileMadeAgainUnderAMarkedCopyIsNeverObeyed)
    MESURIEL_SANS_NAISSANCE(AWholeFileOpensWholeOnceAReadRemovedItsCopy)
    MESURIEL_SANS_NAISSANCE(ALinkPlantedAsAFolderOfThePathIsNeverFollowedByASave)
    MESURIEL_SANS_NAISSANCE(WithoutUserAttributesOnlyAPrivateCopyOfTheReadersOwnIsObeyed)
    MESURIEL_SANS_NAISSANCE(OnADiskWithoutBirthTimesACopyTheReaderCannotCheckRefusesTheTornFile)
    MESURIEL_SANS_NAISSANCE(ACopyIsObeyedOnlyWhileItsWriterMayStillWriteTheFile)
    MESURIEL_SANS_NAISSANCE(WithoutUserAttributesACopyOfAUserWhoMayOnlyReadTheFileSaysNothing)
    MESURIEL_SANS_NAISSANCE(ALinkPlantedInThePathDuringASaveIsNamed)
    return true;
}();
#undef MESURIEL_SANS_NAISSANCE

} // namespace
