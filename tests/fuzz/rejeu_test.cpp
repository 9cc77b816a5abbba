// The findings of the fuzz targets (tests/fixtures/fuzz/<target>) and their seed corpora
// (fuzz/corpus/<target>), each fed to its target's own test function: every check of the
// harness that fails on a file is a failure of this test, named with the file.
#include "cibles.h"
#include "essai.h"

#include <QDirIterator>
#include <gtest/gtest.h>

#include <string>

namespace {

struct Cible
{
    const char *nom;
    int (*essai)(const uint8_t *, size_t);
};

const Cible cibles[] = {
    {"litwin", EssaiLitWin},     {"litxml", EssaiLitXML},         {"litcsv", EssaiLitCSV},
    {"littableur", EssaiLitTableur}, {"fusion", EssaiFusion},     {"ajoutewin", EssaiAjouteWin},
    {"litwav", EssaiLitWav},     {"pressepapier", EssaiPressePapier}, {"reglages", EssaiReglages},
    {"fichierini", EssaiFichierIni}, {"formule", EssaiFormule},   {"arduino", EssaiArduino},
    {"oscillo", EssaiOscillo},   {"video", EssaiVideo},       {"sauvegarde", EssaiSauvegarde},
};

// A target is named in the test's messages.
void PrintTo(const Cible &c, std::ostream *os) { *os << c.nom; }

// The files of a folder, in the order of their names.
QStringList fichiers(const QString &dossier)
{
    QStringList l;
    for (QDirIterator it(dossier, QDir::Files); it.hasNext();)
        l.append(it.next());
    l.sort();
    return l;
}

class Rejeu : public ::testing::TestWithParam<Cible>
{
protected:
    void SetUp() override
    {
        EchecEssai = [](const char *quoi) { ADD_FAILURE() << quoi; };
    }
};

TEST_P(Rejeu, FindingsAndSeedsPassTheHarness)
{
    const QString nom = QString::fromLatin1(GetParam().nom);
    const QStringList entrees = fichiers(QStringLiteral(MESURIEL_FIXTURES "/fuzz/") + nom)
                              + fichiers(QStringLiteral(MESURIEL_CORPUS "/") + nom);
    ASSERT_FALSE(entrees.isEmpty()) << "no input for " << GetParam().nom;
    for (const QString &chemin : entrees) {
        SCOPED_TRACE(chemin.toStdString());
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray octets = f.readAll();
        GetParam().essai(reinterpret_cast<const uint8_t *>(octets.constData()), size_t(octets.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(Cibles, Rejeu, ::testing::ValuesIn(cibles),
                         [](const ::testing::TestParamInfo<Cible> &info) { return std::string(info.param.nom); });

} // namespace
