// Every test finds the settings, globals, environment and services as the program started
// with them, whatever the tests before it left (commun/etatGlobal.h): each of these two finds
// them so, then changes them all, and the one that runs second fails if they stayed changed.
#include "numerics/affichenombre.h"
#include "numerics/mesutil.h"
#include "numerics/reglagesCalcul.h"
#include "numerics/servicesPrincipal.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

void trouveLeDebutPuisChange()
{
    EXPECT_EQ(ReglagesCalcul.Precision, 4);
    EXPECT_NE(SeparateurDecimal, u'!');
    EXPECT_EQ(ModeAcquisition, AcqClavier);
    EXPECT_NE(RepDocuments, QStringLiteral("/nulle/part/"));
    EXPECT_NE(qgetenv("HOME"), QByteArray("/nulle/part"));
    EXPECT_NE(QLocale().language(), QLocale::Basque);
    EXPECT_FALSE(InstalleMajGenerale([](TtypeMaj) {})); // nothing installed before this test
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
