// The method a file's extension selects, and the name it is given.
#include "files/mesfile.h"
#include "numerics/constmes.h"
#include "numerics/mesutil.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using M = TmethodeFichier;

// One row of a table of cases: the name given to the choosing function, the method it must pick
// and the name it must give back.
struct Cas
{
    const char *nom;
    M methode;
    // The expected name. When the input has no extension, the native one is appended, so
    // "/d/essai" gives "/d/essai.mw3".
    const char *donne;
};

// Calls choix on each case and checks both fields. Each EXPECT streams the input name, so a
// failure names its case and the loop goes on.
void Verifie(TchoixFichier (*choix)(const QString &), std::initializer_list<Cas> cas)
{
    for (const Cas &c : cas) {
        const TchoixFichier r = choix(QString::fromUtf8(c.nom));
        EXPECT_EQ(r.methode, c.methode) << c.nom;
        EXPECT_EQ(r.nom, QString::fromUtf8(c.donne)) << c.nom;
    }
}

TEST(Dispatch, OpenChoosesByExtensionInAnyCase)
{
    // "/d.v2/essai" shows that a dot in a directory is no extension: the name still gets ".mw3".
    Verifie(ChoixOuverture, {{"/d/essai", M::LitWin, "/d/essai.mw3"},
                             {"/d.v2/essai", M::LitWin, "/d.v2/essai.mw3"},
                             {"/d/essai.MW3", M::LitWin, "/d/essai.MW3"},
                             {"/d/mesures.Csv", M::LitCSV, "/d/mesures.Csv"},
                             {"/d/son.WAV", M::LitWav, "/d/son.WAV"},
                             {"/d/doc.mxml", M::LitXML, "/d/doc.mxml"},
                             {"/d/table.txt", M::LitTableur, "/d/table.txt"}});
}

// A name without extension is the file on disk that will be read: ".mw3" first, then an
// older ".MW3"; a name that exists under neither gets the lower-case extension.
TEST(Dispatch, ANameWithoutExtensionIsTheNativeFileOnDisk)
{
    // A real directory is needed because, without an extension, the choice depends on which files
    // exist.
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString base = dossier.filePath(QStringLiteral("essai"));
    const auto cree = [](const QString &nom) {
        QFile f(nom);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    // Nothing is on disk yet, so the lower-case extension is chosen.
    EXPECT_EQ(ChoixOuverture(base).nom, base + QStringLiteral(".mw3"));
    cree(base + QStringLiteral(".MW3"));
    EXPECT_EQ(ChoixOuverture(base).nom, base + QStringLiteral(".MW3"));
    EXPECT_EQ(ChoixAjout(base).nom, base + QStringLiteral(".MW3"));
    cree(base + QStringLiteral(".mw3"));
    EXPECT_EQ(ChoixOuverture(base).nom, base + QStringLiteral(".mw3"));
    EXPECT_EQ(ChoixOuverture(base).methode, M::LitWin);
}

TEST(Dispatch, SaveWritesNativeOnlyForTheNativeExtension)
{
    // Only ".mw3" saves natively. Any other extension saves as XML under ".mxml", so
    // "/d/mesures.csv" gives "/d/mesures.mxml".
    Verifie(ChoixEnregistrement, {{"/d/essai.mw3", M::EcritWin, "/d/essai.mw3"},
                                  {"/d/mesures.csv", M::EcritXML, "/d/mesures.mxml"},
                                  {"/d/doc.MXML", M::EcritXML, "/d/doc.MXML"}});
    // Save-as always writes natively, replacing any extension: "/d/essai.txt" gives
    // "/d/essai.mw3".
    Verifie(ChoixEnregistrementSous, {{"/d/essai.txt", M::EcritWin, "/d/essai.mw3"},
                                      {"/d/essai", M::EcritWin, "/d/essai.mw3"}});
}

TEST(Dispatch, AppendChoosesByExtension)
{
    // A ".WAV" gives LitWav, a read rather than an append. ".dat" and ".txt" both fall to the
    // spreadsheet append.
    Verifie(ChoixAjout, {{"/d/autre", M::AjouteWin, "/d/autre.mw3"},
                         {"/d/autre.Mw3", M::AjouteWin, "/d/autre.Mw3"},
                         {"/d/t.CSV", M::AjouteCSV, "/d/t.CSV"},
                         {"/d/t.dat", M::AjouteTableur, "/d/t.dat"},
                         {"a.WAV", M::LitWav, "a.WAV"},
                         {"b.mxml", M::AjouteXML, "b.mxml"},
                         {"c.txt", M::AjouteTableur, "c.txt"},
                         {"d", M::AjouteWin, "d.mw3"}});
}

TEST(Dispatch, XmlDocumentIsNeverMerged)
{
    // Cleared first, so the check shows that AjouteXML itself set erFormatFichier.
    ErreurFichier.clear();
    EXPECT_FALSE(FichierMesuriel.AjouteXML(QStringLiteral("/d/b.mxml")));
    EXPECT_EQ(ErreurFichier, constmes::erFormatFichier);
}

} // namespace

TEST(ReglagesFichiers, StartAtTheirInitialValues)
{
    EXPECT_TRUE(ReglagesFichiers.VraiCSV);
    // One expectation covers both flags, so a failure does not say which one was set.
    EXPECT_FALSE(ReglagesFichiers.DataTrie || ReglagesFichiers.ValeursSeules);
}
