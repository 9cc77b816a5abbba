// Every test finds the settings, globals, environment, rights and services as the program
// started with them, whatever the tests before it left (commun/etatGlobal.h): each of these
// two finds them so, then changes them all, and the one that runs second fails if they
// stayed changed.
#include "numerics/affichenombre.h"
#include "numerics/mesutil.h"
#include "numerics/reglagesCalcul.h"
#include "numerics/servicesPrincipal.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The process's rights: those it may take, and those it holds now.
struct Droits
{
    __user_cap_header_struct entete{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct donnees[2]{};
    Droits() { syscall(SYS_capget, &entete, donnees); }
    bool passeOutreLesDroitsDesFichiers() const { return donnees[0].effective & (1u << CAP_FOWNER); }
    bool peutPasserOutre() const { return donnees[0].permitted & (1u << CAP_FOWNER); }
    void yRenonce()
    {
        donnees[0].effective &= ~(1u << CAP_FOWNER);
        syscall(SYS_capset, &entete, donnees);
    }
};

void trouveLeDebutPuisChange()
{
    EXPECT_EQ(ReglagesCalcul.Precision, 4);
    EXPECT_NE(SeparateurDecimal, u'!');
    EXPECT_EQ(ModeAcquisition, AcqClavier);
    EXPECT_NE(RepDocuments, QStringLiteral("/nulle/part/"));
    EXPECT_NE(qgetenv("HOME"), QByteArray("/nulle/part"));
    EXPECT_NE(QLocale().language(), QLocale::Basque);
    EXPECT_FALSE(InstalleMajGenerale([](TtypeMaj) {})); // nothing installed before this test
    Droits droits; // run as the administrator, the process holds what it may take
    EXPECT_EQ(droits.passeOutreLesDroitsDesFichiers(), droits.peutPasserOutre());
    droits.yRenonce();
    ReglagesCalcul.Precision = 9;
    SeparateurDecimal = u'!';
    ModeAcquisition = AcqSimulation;
    RepDocuments = QStringLiteral("/nulle/part/");
    qputenv("HOME", "/nulle/part");
    QLocale::setDefault(QLocale(QLocale::Basque));
}

} // namespace

TEST(EtatGlobal, TheFirstTestChangesEverything) { trouveLeDebutPuisChange(); }

TEST(EtatGlobal, TheSecondFindsItAsTheProgramStarted) { trouveLeDebutPuisChange(); }
