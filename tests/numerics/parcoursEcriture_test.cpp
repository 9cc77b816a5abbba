// The walk of a save's path: each link followed from the folder where it lies, as the kernel
// follows it, and no further than the kernel would.
#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/fichierSysteme.h"
#include "numerics/mesutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/openat2.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class ParcoursEcriture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dossier.isValid());
        racine = QFileInfo(dossier.path()).canonicalFilePath();
    }
    QString sous(const QString &nom) const { return racine + u'/' + nom; }
    void lien(const QString &nom, const QString &vise) const { ASSERT_TRUE(QFile::link(vise, sous(nom))) << nom.toStdString(); }

    QTemporaryDir dossier;
    QString racine;
};

// Links relative and absolute, ".." after a link and inside a link's target: the real path is
// the one the kernel reaches (".." goes up from the folder a link led to, never from its name).
TEST_F(ParcoursEcriture, EachLinkIsFollowedFromTheFolderWhereItLies)
{
    ASSERT_TRUE(QDir().mkpath(sous(QStringLiteral("a/b"))) && QDir().mkpath(sous(QStringLiteral("c"))));
    QFile f(sous(QStringLiteral("a/b/f")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    lien(QStringLiteral("l1"), QStringLiteral("a/b"));
    lien(QStringLiteral("c/l2"), QStringLiteral("../a/b/f"));
    lien(QStringLiteral("l3"), sous(QStringLiteral("a/b")));
    lien(QStringLiteral("a/b/l4"), QStringLiteral("../../c"));
    lien(QStringLiteral("c/l5"), QStringLiteral("l2"));
    struct Cas
    {
        const char *donne, *reel;
    };
    const Cas cas[] = {
        {"l1/../f", "a/f"},                   // ".." through a link: the parent of a/b
        {"c/l2", "a/b/f"},                    // a relative target that goes up
        {"l3/f", "a/b/f"},                    // an absolute target
        {"l1/l4/nouveau.mw3", "c/nouveau.mw3"}, // a link found through a link, up twice
        {"c/l5", "a/b/f"},                    // a link to a link, from the folder of each
        {"a/./b//f", "a/b/f"},
        {"c/../a/b/f", "a/b/f"},
        {"manque/x/f", "manque/x/f"}, // a folder missing: the rest as given
    };
    for (const Cas &c : cas) {
        const QString donne = sous(QString::fromUtf8(c.donne));
        EXPECT_EQ(TparcoursEcriture(donne).Cible(), sous(QString::fromUtf8(c.reel))) << c.donne;
        EXPECT_EQ(cibleEcriture(donne), sous(QString::fromUtf8(c.reel))) << c.donne;
        // The kernel agrees where the file exists.
        const QString canonique = QFileInfo(donne).canonicalFilePath();
        if (!canonique.isEmpty()) {
            EXPECT_EQ(canonique, sous(QString::fromUtf8(c.reel))) << c.donne;
        }
    }
}

// A chain of links: forty are followed, as the kernel follows them; one more refuses the path
// and names the link too many, never taken for another user's.
TEST_F(ParcoursEcriture, FortyLinksAreFollowedAndOneMoreIsRefused)
{
    QFile f(sous(QStringLiteral("fin.mw3")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // l0 -> l1 -> ... -> l40 -> fin.mw3: from l1, forty links; from l0, forty-one.
    for (int i = 0; i <= liensMax; ++i)
        lien(QStringLiteral("l%1").arg(i), i == liensMax ? QStringLiteral("fin.mw3") : QStringLiteral("l%1").arg(i + 1));
    EXPECT_EQ(TparcoursEcriture(sous(QStringLiteral("l1"))).Cible(), sous(QStringLiteral("fin.mw3")));
    const int fd = ::open(QFile::encodeName(sous(QStringLiteral("l0"))).constData(), O_RDONLY | O_CLOEXEC);
    EXPECT_TRUE(fd < 0 && errno == ELOOP) << "the kernel follows more links than liensMax";
    if (fd >= 0)
        ::close(fd);
    try {
        TparcoursEcriture(sous(QStringLiteral("l0"))).Cible();
        ADD_FAILURE() << "forty-one links followed";
    } catch (const EMesuriel &e) {
        EXPECT_EQ(e.Message, constmes::erTropDeLiens.arg(sous(QStringLiteral("l40"))));
    }
}

// A container whose filter refuses openat2 with EPERM: a save still goes through, opened by
// its path once the walk found none of its parts a link.
TEST_F(ParcoursEcriture, ASaveGoesThroughWhereOpenat2IsRefused)
{
    const QString cible = sous(QStringLiteral("doc.mw3"));
    const QByteArray natif = QFile::encodeName(cible);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        sock_filter filtre[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat2, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        sock_fprog programme{static_cast<unsigned short>(sizeof filtre / sizeof filtre[0]), filtre};
        if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &programme) != 0)
            ::_exit(2);
        open_how comment{};
        comment.flags = O_RDONLY;
        if (::syscall(SYS_openat2, AT_FDCWD, "/", &comment, sizeof comment) >= 0 || errno != EPERM)
            ::_exit(3); // the filter does not refuse it
        try {
            QByteArray lu;
            ::_exit(EcritAtomique(cible, "premier") && EcritAtomique(cible, "second") && ChargeFichier(cible, lu)
                            && lu == "second"
                        ? 0
                        : 1);
        } catch (...) {
            ::_exit(4);
        }
    }
    int etat = -1;
    ASSERT_EQ(::waitpid(pid, &etat, 0), pid);
    ASSERT_TRUE(WIFEXITED(etat));
    EXPECT_EQ(WEXITSTATUS(etat), 0);
    QFile f(cible);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "second");
}

} // namespace
