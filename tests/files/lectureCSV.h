#pragma once
// What the tests of the CSV import share: the fixtures of tests/fixtures/csv, files
// written on the spot, and the columns and quantities read.
#include "documentFichier.h"

#include <vector>

class LectureCSV : public FichierTest
{
protected:
    void SetUp() override
    {
        FichierTest::SetUp();
        FormatDateCourte = QStringLiteral("dd/MM/yyyy");
    }

    static QString Fixture(const char *nom)
    {
        return QStringLiteral(MESURIEL_FIXTURES "/csv/") + QLatin1String(nom) + QStringLiteral(".csv");
    }
    // Opens the file as a new document.
    static bool Ouvre(const QString &fichier)
    {
        ResetDocument();
        return FichierMesuriel.LitCSV(fichier, true);
    }
    static bool OuvreFixture(const char *nom) { return Ouvre(Fixture(nom)); }
    static bool Ajoute(const QString &fichier) { return FichierMesuriel.LitCSV(fichier, false); }
    // A file of the given bytes in the test's folder.
    QString Fichier(const QByteArray &octets, const QString &nom = QStringLiteral("essai.csv"))
    {
        const QString f = chemin(nom);
        Ecrit(f, octets);
        return f;
    }

    static Tgrandeur &G(const QString &nom)
    {
        const CodeGrandeur code = IndexNomGrandeur(nom);
        EXPECT_NE(code, grandeurInconnue) << nom.toStdString();
        return *grandeurs[code == grandeurInconnue ? 0 : code];
    }
    // The rows of the Variable of that name on a page (0: the current one); nothing for a
    // name or a column the page lacks.
    static std::vector<double> Colonne(const QString &nom, int page = 0, bool incert = false)
    {
        const int n = page == 0 ? pageCourante : page;
        const CodeGrandeur c = IndexNomGrandeur(nom);
        if (c == grandeurInconnue || !(incert ? pages[n]->IncertVar[c] : pages[n]->ValeurVar[c]))
            return {};
        return FichierTest::Colonne(n, c, incert);
    }
    static QStringList Noms()
    {
        QStringList l;
        for (CodeGrandeur c = 0; c < NbreGrandeurs; ++c)
            l.append(grandeurs[c]->nom);
        return l;
    }
    static QStringList Unites()
    {
        QStringList l;
        for (CodeGrandeur c = 0; c < NbreGrandeurs; ++c)
            l.append(grandeurs[c]->nomUnite());
        return l;
    }
};

// Compares columns that may hold NaN.
inline ::testing::Matcher<std::vector<double>> Valeurs(const std::vector<double> &v)
{
    std::vector<::testing::Matcher<double>> m;
    for (double x : v)
        m.push_back(::testing::NanSensitiveDoubleEq(x));
    return ::testing::ElementsAreArray(m);
}
