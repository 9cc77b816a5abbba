// A document that a killed save in place left torn, opened by the document reader as the
// program opens it: never its torn pages, whatever the disk keeps.
#include "documentFichier.h"

#include "commun/disqueEssai.h"
#include "numerics/constmes.h"
#include "numerics/ecritureEnPlace.h"
#include "numerics/exceptions.h"
#include "numerics/fichierAtomique.h"

#include <QDir>
#include <QFileInfo>

#include <csignal>
#include <cstring>
#include <functional>
#include <tuple>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// The save in place killed once its copy is named and the document begun anew: the target
// (its old bytes ancienDocument) no longer those bytes.
QString documentTue;
QByteArray ancienDocument;
void tueDocumentDechire()
{
    QFile f(documentTue);
    const QStringList copies = QFileInfo(documentTue).dir().entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".sauve"));
    if (!copies.isEmpty() && f.open(QIODevice::ReadOnly) && f.readAll() != ancienDocument)
        ::raise(SIGKILL);
}

class CopiesDocument : public FichierTest
{
protected:
    // A document of n pages of 1000 rows each, the values of each page its own.
    static void Document(int n, double decalage)
    {
        ResetDocument();
        const CodeGrandeur t = Exp(QStringLiteral("t"), Variable, QStringLiteral("s"));
        const CodeGrandeur u = Exp(QStringLiteral("u"), Variable, QStringLiteral("V"));
        for (int page = 0; page < n; ++page) {
            ASSERT_TRUE(NouvellePage());
            Tpage &p = *pages[pageCourante];
            p.SetNmes(1000);
            for (int i = 0; i < 1000; ++i) {
                (*p.ValeurVar[t])[i] = i * 0.001 + page;
                (*p.ValeurVar[u])[i] = decalage + page * 1000 + i / 7.0;
            }
        }
    }
    // f run by a process of its own as user uid of group groupe (a recovery copy of the
    // document of its own): its exit status, 0 when f gave true, -1 when killed.
    int enUtilisateur(uid_t uid, gid_t groupe, const std::function<bool()> &f)
    {
        const pid_t pid = ::fork();
        if (pid == 0) {
            NomFichierTravail = chemin(QStringLiteral("travail%1.mw3").arg(uid));
            const bool change = ::setgroups(1, &groupe) == 0 && ::setgid(groupe) == 0 && ::setuid(uid) == 0;
            try {
                ::_exit(!change ? 2 : f() ? 0 : 1);
            } catch (...) {
                ::_exit(3);
            }
        }
        int etat = -1;
        EXPECT_EQ(::waitpid(pid, &etat, 0), pid);
        return WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
    }
};

// On a disk without birth times (ext4 of 128-byte inodes) the teacher's twelve-page document,
// which her group may read and a colleague outside it may write (her access list), is cut to
// nine pages by his save, killed mid-write. A reader of her group, who may not read his copy,
// is told that the document is incomplete and where its copy is: no page of the torn file is
// read. The teacher, whom the copy names, opens her twelve pages.
TEST_F(CopiesDocument, ATornDocumentIsNeverReadByAReaderWhoCannotCheckItsCopy)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "writing as other users needs the administrator";
    const TdisqueEssai disque(dossier.path(), "-I 128");
    if (disque.Chemin().isEmpty())
        GTEST_SKIP() << "no ext4 disk of 128-byte inodes could be mounted";
    ASSERT_EQ(::chmod(QFile::encodeName(dossier.path()).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(disque.Chemin()).constData(), 0755), 0);
    const QString classe = disque.Chemin() + QStringLiteral("/classe");
    ASSERT_TRUE(QDir().mkdir(classe));
    ASSERT_EQ(::chown(QFile::encodeName(classe).constData(), 1234, 1234), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(classe).constData(), 01777), 0);
    const QString nom = classe + QStringLiteral("/tp.mw3");
    Document(12, 0);
    ASSERT_TRUE(FichierMesuriel.EcritWin(nom));
    ancienDocument = Octets(nom);
    ASSERT_EQ(::chown(QFile::encodeName(nom).constData(), 1234, 1234), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(nom).constData(), 0640), 0);
    // user::rw-, user:1235:rw-, group::r--, mask::rw-, other::---
    QByteArray liste("\x02\0\0\0", 4);
    for (const auto &[tag, droits, id] : {std::tuple<quint16, quint16, quint32>{0x01, 6, 0xFFFFFFFFu}, {0x02, 6, 1235},
                                          {0x04, 4, 0xFFFFFFFFu}, {0x10, 6, 0xFFFFFFFFu}, {0x20, 0, 0xFFFFFFFFu}}) {
        liste.append(reinterpret_cast<const char *>(&tag), 2);
        liste.append(reinterpret_cast<const char *>(&droits), 2);
        liste.append(reinterpret_cast<const char *>(&id), 4);
    }
    ASSERT_EQ(::setxattr(QFile::encodeName(nom).constData(), "system.posix_acl_access", liste.constData(),
                         std::size_t(liste.size()), 0),
              0)
        << std::strerror(errno);

    documentTue = nom;
    EXPECT_EQ(enUtilisateur(1235, 1235, [&] {
                  Document(9, 0.5);
                  const TgardeEtapeEcriture garde(tueDocumentDechire);
                  return FichierMesuriel.EcritWin(nom);
              }),
              -1);
    const QByteArray dechire = Octets(nom);
    ASSERT_NE(dechire, ancienDocument);
    const QStringList copies = QDir(classe).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".sauve"));
    ASSERT_EQ(copies.size(), 1);
    const QString copie = classe + u'/' + copies[0];

    ResetDocument();
    EXPECT_EQ(enUtilisateur(1236, 1234, [&] {
                  try {
                      Lit(nom);
                  } catch (const EMesuriel &e) {
                      return e.Message == constmes::erFichierIncomplet.arg(nom, copie) && NbrePages <= 1;
                  }
                  return false;
              }),
              0);
    EXPECT_EQ(Octets(nom), dechire);
    EXPECT_EQ(enUtilisateur(1234, 1234, [&] { return Lit(nom) && NbrePages == 12; }), 0);
    EXPECT_EQ(Octets(nom), ancienDocument);
}

} // namespace
