// The native file of a document with awkward numbers (NaN, -0, 1.5E-300, the smallest
// subnormal, values that round at the 15th digit), Greek names and texts, and pages long
// enough to span several blocks of the writer and the reader: the file and its recovery copy
// are kept in the fixtures byte for byte, and the file read back is written again unchanged.
#include "documentFichier.h"

#include "numerics/ligneswin.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

class Identique : public FichierTest
{
protected:
    // Values of row i, column j: exact quotients times exact powers of ten, so that every
    // machine computes the same doubles.
    static double valeur(int page, int i, int j)
    {
        static const double speciaux[] = {NaN, -0.0, 1.5e-300, 5e-324, -2.5e-7, 123456789012345678.0,
                                          0.1 + 0.2, 1e21, -1e-5, 99999.99999999999};
        if ((i + j) % 97 == 3)
            return speciaux[(i / 97 + j + page) % 10];
        double x = double((i * 7919 + j * 104729 + page * 31) % 100003) / 997;
        for (int k = 0; k < (i + 3 * j) % 9; ++k)
            x *= 10;
        for (int k = 0; k < (2 * i + j) % 7; ++k)
            x /= 10;
        return (i + j) % 5 == 0 ? -x : x;
    }

    void Document()
    {
        const CodeGrandeur t = Exp("t", Variable, "s");
        const CodeGrandeur theta = Exp(u"θ"_s, Variable, "rad");
        const CodeGrandeur omega = Exp(u"Ω"_s, Variable, u"µV"_s);
        const CodeGrandeur nom = Exp(u"étiquette"_s);
        const CodeGrandeur m = Exp(u"λ"_s, Constante, "nm");
        grandeurs[nom]->fonct.genreC = g_texte;
        grandeurs[theta]->fonct.expression = u"angle θ ≤ π"_s;
        MajIndexGrandeurs();
        memo.lignes = {u"'Δθ ≥ 2°, ρ ≤ 3"_s, u"y = t⁴+t⁵ --> 3 m"_s};
        const int longueurs[] = {3000, 700};
        for (int page = 0; page < 2; ++page) {
            ASSERT_TRUE(NouvellePage());
            Tpage &p = *pages[pageCourante];
            const int n = longueurs[page];
            p.SetNmes(n);
            const CodeGrandeur codes[] = {t, theta, omega};
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < 3; ++j)
                    (*p.ValeurVar[codes[j]])[i] = valeur(page, i, j);
            for (int i = 0; i < n; i += 37)
                (*p.IncertVar[theta])[i] = valeur(page, i, 4);
            p.setTexteVar(nom, 0, u"début α"_s);
            p.setTexteVar(nom, n / 2, u"ω = 2π·f"_s);
            p.CommentaireP = u"série Σ n°"_s + QString::number(page + 1);
            p.ValeurConst[m] = page == 0 ? -0.0 : 1.5e-300;
            p.IncertConst[m] = page == 0 ? NaN : 5e-324;
        }
    }
};

TEST_F(Identique, FileAndRecoveryCopyKeepTheirBytes)
{
    Document();
    ASSERT_TRUE(FichierMesuriel.EcritWin(chemin("un.mw3")));
    const QByteArray fichier = Octets(chemin("un.mw3"));
    EXPECT_EQ(fichier, Octets(QStringLiteral(MESURIEL_FIXTURES "/identique.mw3")));
    EXPECT_EQ(Octets(NomFichierTravail), Octets(QStringLiteral(MESURIEL_FIXTURES "/identique_travail.mw3")));

    ResetDocument();
    memo.lignes.clear();
    ASSERT_TRUE(Lit(chemin("un.mw3")));
    ASSERT_EQ(NbrePages, 2);
    EXPECT_EQ(pages[1]->nmes(), 3000);
    const TVecteur &t = *pages[1]->ValeurVar[0];
    EXPECT_EQ(t[100], 0); // -0 is written as 0
    EXPECT_EQ(t[197], 1.5e-300);
    EXPECT_EQ(t[294], 5e-324);
    EXPECT_TRUE(std::isnan(t[3]));
    EXPECT_EQ(Octets(NomFichierTravail), Octets(QStringLiteral(MESURIEL_FIXTURES "/identique_travail.mw3")));
    ASSERT_TRUE(FichierMesuriel.EcritWin(chemin("deux.mw3")));
    EXPECT_EQ(Octets(chemin("deux.mw3")), fichier);
}

} // namespace

namespace {

// An open puts the file in the recovery copy, in working form, unless the copy holds that
// very file unchanged already: opening again what was just saved or opened writes nothing.
TEST_F(Identique, RecoveryCopyFollowsTheFileOpenedAndOnlyWhenItChanged)
{
    Document();
    ASSERT_TRUE(FichierMesuriel.EcritWin(chemin("un.mw3")));
    const QByteArray travail = Octets(NomFichierTravail);
    const QFileInfo copie(NomFichierTravail);
    const QDateTime ecrite = copie.lastModified();
    ResetDocument();
    ASSERT_TRUE(Lit(chemin("un.mw3")));
    EXPECT_EQ(QFileInfo(NomFichierTravail).lastModified(), ecrite); // unchanged file: no write

    // Another file, whose Greek letter is recoded: the copy holds its working form.
    EcritLignes(chemin("autre.mw3"), {"ORBELINE MESURIEL WINDOWS 1.0", "£1 NOM VAR", "x", "£1 GENRE VAR", "0",
                                      "£1 PAGE COMMENT", "", "&2 VALEUR VAR", "1 ", "2 ", "&2 OPTIONS", "1", "1"});
    QByteArray autre = Octets(chemin("autre.mw3"));
    autre.replace("\nx\n", "\n\x8D\n"); // ρ on disk
    Ecrit(chemin("autre.mw3"), autre);
    ResetDocument();
    ASSERT_TRUE(Lit(chemin("autre.mw3")));
    EXPECT_EQ(grandeurs[0]->nom, u"ρ"_s);
    EXPECT_EQ(Octets(NomFichierTravail), RecodeFichierLecture(autre));

    // The first file again: back in the copy; then the first file changed on disk.
    ResetDocument();
    ASSERT_TRUE(Lit(chemin("un.mw3")));
    EXPECT_EQ(Octets(NomFichierTravail), travail);
    ASSERT_TRUE(FichierMesuriel.EcritWin(chemin("un.mw3")));
    QByteArray modifie = Octets(chemin("un.mw3"));
    ASSERT_TRUE(modifie.contains("1,5E-300"));
    modifie.replace("1,5E-300", "2,5E-300");
    Ecrit(chemin("un.mw3"), modifie);
    ResetDocument();
    ASSERT_TRUE(Lit(chemin("un.mw3")));
    EXPECT_EQ(Octets(NomFichierTravail), RecodeFichierLecture(modifie));
}

} // namespace
