// Appending the pages of another native file: quantities matched by name, memo lines
// filtered, a name of the wrong kind refused, and the page limit.
#include "documentFichier.h"

namespace {

class AjouteWin : public FichierTest
{
protected:
    // The open document: t and x, one page of one row.
    void DocumentTX()
    {
        t = Exp("t");
        x = Exp("x");
        Page({t, x}, {{0, 1}});
    }
    // A file of Variables t, x and the given sections, with `nbrePages` pages of two rows.
    QString Fichier(const QStringList &noms, const QStringList &sections, int nbrePages = 2)
    {
        QStringList l = {"ORBELINE MESURIEL WINDOWS 1.0", QStringLiteral("£%1 NOM VAR").arg(noms.size())};
        l += noms;
        l += QStringLiteral("£%1 GENRE VAR").arg(noms.size());
        for (int j = 0; j < noms.size(); ++j)
            l += "0";
        l += sections;
        for (int p = 1; p <= nbrePages; ++p) {
            l += {"£1 PAGE COMMENT", QStringLiteral("série %1").arg(p), "&2 VALEUR VAR"};
            QString r1, r2;
            for (int j = 0; j < noms.size(); ++j) {
                r1 += QStringLiteral("%1 ").arg(10 * p + j);
                r2 += QStringLiteral("%1,5 ").arg(10 * p + j);
            }
            l += {r1, r2, "&2 INCERT VAR", "1 1 1", "1 1 1", "&2 OPTIONS", "0", "1"};
        }
        const QString nom = chemin("autre.mw3");
        EcritLignes(nom, l);
        return nom;
    }
    // Display formats of the document's own quantities, which a merge must keep.
    void formatsPropres() const
    {
        grandeurs[t]->FormatU = fFixed;
        grandeurs[x]->FormatU = fExponent;
    }
    CodeGrandeur t = 0, x = 0;
};

TEST_F(AjouteWin, PagesAreAddedWithTheirRowsUnderTheFileName)
{
    DocumentTX();
    ASSERT_TRUE(FichierMesuriel.AjouteWin(Fichier({"t", "x"}, {})));
    ASSERT_EQ(NbrePages, 3);
    EXPECT_EQ(pages[2]->CommentaireP, u"autre.mw3 : série 1"_s);
    EXPECT_EQ(Colonne(2, x), (std::vector<double>{11, 11.5}));
    EXPECT_EQ(Colonne(3, t), (std::vector<double>{20, 20.5}));
    EXPECT_TRUE(pages[2]->Active); // options and uncertainties are not appended
    EXPECT_TRUE(std::isnan((*pages[2]->IncertVar[x])[0]));
    EXPECT_EQ(NbreGrandeurs, 2);
    EXPECT_FALSE(AjoutEnCours);
    EXPECT_FALSE(LectureEnCours);
}

TEST_F(AjouteWin, MemoAddsOnlyWhatTheDocumentDoesNotDefine)
{
    DocumentTX();
    const CodeGrandeur v = Exp("v");
    grandeurs[v]->fonct.genreC = g_fonction;
    MajIndexGrandeurs();
    memo.lignes = {"v=dx/dt"};
    ASSERT_TRUE(FichierMesuriel.AjouteWin(
        Fichier({"t", "x"}, {"£4 MEMO GRANDEURS", "v=dx/dt", "w = 2*x", "x[0]=3", "'mesures"})));
    EXPECT_EQ(memo.lignes, QStringList({"v=dx/dt", "w = 2*x", "'mesures"}));
}

TEST_F(AjouteWin, NameOfAComputedQuantityStopsTheAppendBeforeAnyChange)
{
    t = Exp("t");
    Exp("y");
    Exp("u");
    x = Exp("x");
    grandeurs[x]->fonct.genreC = g_fonction;
    MajIndexGrandeurs();
    Page({t}, {{0}});
    const QString fichier = Fichier({"t", "z", "x"}, {});
    EXPECT_FALSE(FichierMesuriel.AjouteWin(fichier));
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message, u"Erreur à la lecture du fichier\nFichier : "_s + fichier);
    EXPECT_TRUE(ErreurFichier.isEmpty()); // shown once, by the append
    EXPECT_EQ(NbrePages, 1);
    EXPECT_EQ(NbreGrandeurs, 4); // z, checked before x, was not created either
    EXPECT_EQ(IndexNom("z"), grandeurInconnue);
}

TEST_F(AjouteWin, ColumnsBeyondTheDocumentVariablesAreNotStored)
{
    DocumentTX();
    ASSERT_TRUE(FichierMesuriel.AjouteWin(Fichier({"t", "y", "z"}, {}, 1)));
    // y is created within the count of the document's experimental Variables; z is beyond it.
    EXPECT_EQ(NbreGrandeurs, 3);
    EXPECT_EQ(grandeurs[2]->nom, "y");
    EXPECT_EQ(Colonne(2, 2), (std::vector<double>{11, 11.5}));
    EXPECT_EQ(IndexNom("z"), grandeurInconnue);
    EXPECT_TRUE(std::isnan((*pages[2]->ValeurVar[x])[0]));
}

TEST_F(AjouteWin, TheDocumentHoldsThirtyTwoPagesAtMost)
{
    DocumentTX();
    for (int p = 2; p <= 31; ++p)
        Page({t, x}, {{0, 1}});
    EXPECT_TRUE(FichierMesuriel.AjouteWin(Fichier({"t", "x"}, {}, 3)));
    EXPECT_EQ(NbrePages, 32);
    EXPECT_EQ(pages[32]->CommentaireP, u"autre.mw3 : série 1"_s);
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message, u"32 pages au maximum, non lues : 2"_s);
}

// A merge is all or nothing: whatever section of the file fails, before or after a good page,
// the document is exactly as before.
TEST_F(AjouteWin, AFailedMergeLeavesTheDocumentAsItWas)
{
    const QStringList page = {"£1 PAGE COMMENT", "bonne", "&2 VALEUR VAR", "5 6", "7 8", "&2 OPTIONS", "0", "1"};
    struct Cas
    {
        const char *nom;
        QStringList suite; // after the names t, x and a good page
        const char *message; // shown by the merge, or empty (ErreurFichier then says why)
    };
    const std::vector<Cas> cas = {
        {"unknown genre after a page", {"£1 GENRE VAR", "genre"}, ""},
        {"constant named like a Variable", {"£1 NOM CONST", "x"}, "Erreur à la lecture du fichier"},
        {"memo that swallows the next page", {"£9 MEMO GRANDEURS", "z=2*x"}, ""},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        ResetDocument();
        dialogues.vus.clear();
        DocumentTX();
        formatsPropres();
        memo.lignes = {"v=2*x"};
        const EtatDocument avant;
        QStringList l = QStringList{"ORBELINE MESURIEL WINDOWS 1.0", "£2 NOM VAR", "t", "x"} + page + c.suite;
        if (QString::fromLatin1(c.nom).startsWith("memo"))
            l = QStringList{"ORBELINE MESURIEL WINDOWS 1.0", "£2 NOM VAR", "t", "x"} + c.suite + page;
        EcritLignes(chemin("mauvais.mw3"), l);
        EXPECT_FALSE(FichierMesuriel.AjouteWin(chemin("mauvais.mw3")));
        EXPECT_EQ(EtatDocument(), avant);
        if (*c.message != 0) {
            ASSERT_EQ(dialogues.vus.size(), 1u);
            EXPECT_EQ(dialogues.vus[0].message, QString::fromUtf8(c.message) + u"\nFichier : "_s + chemin("mauvais.mw3"));
        }
        EXPECT_FALSE(AjoutEnCours);
    }
}

// Rows are never taken from the next page, in a merge as in a read.
TEST_F(AjouteWin, RowCountsOfAMergedPageAreCheckedAgainstItsLines)
{
    DocumentTX();
    EcritLignes(chemin("compte.mw3"),
                {"ORBELINE MESURIEL WINDOWS 1.0", "£2 NOM VAR", "t", "x", "£1 PAGE COMMENT", "un", "&5 VALEUR VAR",
                 "1 2", "3 4", "£1 PAGE COMMENT", "deux", "&1 VALEUR VAR", "5 6"});
    ASSERT_TRUE(FichierMesuriel.AjouteWin(chemin("compte.mw3")));
    ASSERT_EQ(NbrePages, 3);
    EXPECT_EQ(Colonne(2, x), (std::vector<double>{2, 4}));
    EXPECT_EQ(Colonne(3, x), (std::vector<double>{6}));
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message, u"Fichier incomplet ou endommagé : page 2 : 2 lignes lues sur 5 annoncées"_s);
}

// Pages appended to a simulation hold data: the recalculation that makes a simulation's
// abscissa must not make theirs (nor give them its 8 rows), now or once the document is
// saved and read again. A file that says it is a simulation appends its pages as data too.
TEST_F(AjouteWin, PagesAppendedToASimulationKeepTheRowsRead)
{
    DocumentTX();
    ModeAcquisition = AcqSimulation;
    const QString autre = Fichier({"t", "x"}, {"£2 ACQUISITION", "SIMULATION", ""});
    EcritLignes(chemin("faux.mw3"), {"texte"});
    EXPECT_FALSE(FichierMesuriel.AjouteWin(chemin("faux.mw3")));
    EXPECT_EQ(ModeAcquisition, AcqSimulation); // nothing appended: still a simulation
    ASSERT_TRUE(FichierMesuriel.AjouteWin(autre));
    ASSERT_EQ(NbrePages, 3);
    EXPECT_EQ(ModeAcquisition, AcqFichier);
    const auto verifie = [this](const char *quand) {
        for (int p = 1; p <= NbrePages; ++p)
            pages[p]->RecalculP(); // as the merge command, and every later change, does
        ASSERT_EQ(NbrePages, 3) << quand;
        EXPECT_EQ(Colonne(1, t), (std::vector<double>{0})) << quand;
        EXPECT_EQ(Colonne(2, t), (std::vector<double>{10, 10.5})) << quand;
        EXPECT_EQ(Colonne(2, x), (std::vector<double>{11, 11.5})) << quand;
        EXPECT_EQ(Colonne(3, t), (std::vector<double>{20, 20.5})) << quand;
        EXPECT_EQ(Colonne(3, x), (std::vector<double>{21, 21.5})) << quand;
    };
    verifie("appended");
    ASSERT_TRUE(FichierMesuriel.EcritWin(chemin("fusion.mw3")));
    ResetDocument();
    ASSERT_TRUE(Lit(chemin("fusion.mw3")));
    t = IndexNom("t");
    x = IndexNom("x");
    verifie("read again");
}

TEST_F(AjouteWin, FileWithoutHeaderIsRefused)
{
    DocumentTX();
    EcritLignes(chemin("autre.mw3"), {"texte", "£1 PAGE COMMENT", "", "&1 VALEUR VAR", "1 2", "£1 TRIGO"});
    EXPECT_FALSE(FichierMesuriel.AjouteWin(chemin("autre.mw3")));
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message, u"Format fichier incorrect\nFichier : "_s + chemin("autre.mw3"));
    EXPECT_EQ(NbrePages, 1);
}

} // namespace
