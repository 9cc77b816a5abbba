// Text tables appended to the open document as a page: columns matched by position or by
// name, uncertainty columns, new quantities, the constants block, and the refusals that leave
// the document as it was.
#include "lectureTableur.h"

#include "document/modele/cycledoc.h"
#include "numerics/constmes.h"

namespace {

using Ajout = LectureTableur;

TEST_F(Ajout, SameNamesKeepTheirOrderAndTheCommentLinesAreJoined)
{
    DocumentTX();
    ASSERT_TRUE(AjouteTexte("Essai\n2\nt\tx\n5\t6\n7\t8\n")) << ErreurFichier.toStdString();
    ASSERT_EQ(NbrePages, 2);
    EXPECT_EQ(pageCourante, 2);
    EXPECT_EQ(Colonne("t", 2), (std::vector<double>{5, 7}));
    EXPECT_EQ(Colonne("x", 2), (std::vector<double>{6, 8}));
    EXPECT_EQ(pages[2]->CommentaireP, u"Essai2"_s);
    EXPECT_EQ(Colonne("x", 1), (std::vector<double>{11}));
    EXPECT_EQ(NbreGrandeurs, 2);
    EXPECT_TRUE(ModifFichier);
    EXPECT_FALSE(AjoutEnCours || LectureEnCours);
}

// A table appended to a simulation is data: its page keeps the rows read, and the document
// is no longer a simulation that would make their abscissa again.
TEST_F(Ajout, APageAppendedToASimulationKeepsItsRows)
{
    DocumentTX();
    ModeAcquisition = AcqSimulation;
    ASSERT_TRUE(AjouteTexte("t\tx\n5\t6\n7\t8\n"));
    pages[2]->RecalculP();
    EXPECT_EQ(Colonne("t", 2), (std::vector<double>{5, 7}));
    EXPECT_EQ(Colonne("x", 2), (std::vector<double>{6, 8}));
    EXPECT_EQ(ModeAcquisition, AcqFichier);
}

TEST_F(Ajout, ColumnsAreMatchedByName)
{
    struct Cas
    {
        QByteArray texte;
        std::vector<double> t, x, y;
    };
    // Reordered names; an unknown name takes the first Variable no column took, even one
    // named later in the line; no names: by position.
    for (const Cas &c : {Cas{"x\tt\ty\n6\t5\t4\n", {5}, {6}, {4}},
                         Cas{"t\tz\tx\n1\t2\t3\n", {1}, {3}, {2}},
                         Cas{"1\t2\t3\n", {1}, {2}, {3}}}) {
        ResetDocument();
        DocumentTX({"y"});
        ASSERT_TRUE(AjouteTexte(c.texte)) << c.texte.constData();
        EXPECT_EQ(Colonne("t", 2), c.t) << c.texte.constData();
        EXPECT_EQ(Colonne("x", 2), c.x) << c.texte.constData();
        EXPECT_EQ(Colonne("y", 2), c.y) << c.texte.constData();
        EXPECT_EQ(NbreGrandeurs, 3);
    }
}

TEST_F(Ajout, SigmaColumnGoesToTheUncertaintiesAndAnExtraColumnIsANewVariable)
{
    DocumentTX();
    ASSERT_TRUE(AjouteTexte("t\tx\tsigma_x\tU(V)\n1\t2\t0.5\t9\n"));
    EXPECT_EQ(Colonne("x", 2), (std::vector<double>{2}));
    EXPECT_EQ(Incertitudes("x", 2), (std::vector<double>{0.5}));
    EXPECT_EQ(Colonne("U", 2), (std::vector<double>{9}));
    EXPECT_EQ(G("U").nomUnite(), u"V"_s);
    EXPECT_EQ(G("U").fonct.genreC, g_experimentale);
}

TEST_F(Ajout, AppendedPageIsComputed)
{
    DocumentTX();
    auto *y = new Tgrandeur;
    y->init("y", QString(), "2*x+1", Variable);
    y->fonct.genreC = g_forward;
    const CodeGrandeur cy = AjouteGrandeur(y);
    int pos = 0, lon = 0;
    ASSERT_TRUE(y->CompileG(pos, lon, 0)) << MessageErreurCompile.toStdString();
    MajGrandeurs();
    ModifFichier = false;
    ASSERT_TRUE(AjouteTexte("t\tx\n0\t3\n1\t4\n"));
    EXPECT_EQ(Colonne("y", 2), (std::vector<double>{7, 9}));
    EXPECT_EQ(cy, IndexNomGrandeur("y"));
    EXPECT_TRUE(ModifFichier);
}

TEST_F(Ajout, ConstantsBlockFillsKnownConstantsAndCreatesTheOthers)
{
    DocumentTX();
    const CodeGrandeur k = Exp("k", Constante, "N/m");
    ASSERT_TRUE(AjouteTexte("t\tx\n0\t1\n\nk\tm\t\nN\tkg\t\nraideur\tmasse\t\n25\t0.125\t\n"));
    EXPECT_EQ(pages[2]->ValeurConst[k], 25);
    EXPECT_EQ(G("k").nomUnite(), u"N/m"_s); // a known constant keeps its unit
    EXPECT_EQ(G("m").genreG, Constante);
    EXPECT_EQ(G("m").nomUnite(), u"kg"_s);
    EXPECT_EQ(G("m").fonct.expression, u"masse"_s);
    EXPECT_EQ(pages[2]->ValeurConst[IndexNomGrandeur("m")], 0.125);
}

TEST_F(Ajout, TextWithoutRowsLeavesTheDocumentAsItWas)
{
    DocumentTX();
    memo.lignes = {"'gardée"};
    ModifFichier = false;
    // The names line creates a Variable for the column that nothing takes: gone again.
    for (const QByteArray &texte : {QByteArray("t\tx\tnouvelle\n"), QByteArray("t\tx\tsigma_x\n"),
                                    QByteArray("commentaire\n"), QByteArray()}) {
        EXPECT_FALSE(AjouteTexte(texte)) << texte.constData();
        EXPECT_EQ(ErreurFichier, constmes::erFormatFichier);
        EXPECT_EQ(NbrePages, 1);
        EXPECT_EQ(pageCourante, 1);
        EXPECT_EQ(NbreGrandeurs, 2);
        EXPECT_EQ(memo.lignes, QStringList({"'gardée"}));
        EXPECT_FALSE(ModifFichier || AjoutEnCours || LectureEnCours);
    }
}

} // namespace
