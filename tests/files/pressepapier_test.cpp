// The clipboard as a text table, offscreen: pasted text reads like the same file, as a new
// document or appended.
#include "lectureTableur.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

class PressePapier : public LectureTableur
{
protected:
    static void Colle(const QString &texte) { QGuiApplication::clipboard()->setText(texte); }
};

TEST_F(PressePapier, PastedTableReadsLikeTheSameFile)
{
    const QByteArray texte = "t\tx\r\ns\tm\r\n0\t1,5\r\n1\t2,5\r\n";
    ASSERT_TRUE(OuvreTexte(texte));
    const QStringList noms = Noms(), unites = Unites();
    const std::vector<double> x = Colonne("x");

    ResetDocument();
    NomFichierDonnees = QStringLiteral("ancien.mw3");
    ModifFichier = false;
    Colle(QString::fromUtf8(texte));
    ASSERT_TRUE(FichierMesuriel.LitPressePapier());
    EXPECT_EQ(Noms(), noms);
    EXPECT_EQ(Unites(), unites);
    EXPECT_EQ(Colonne("x"), x);
    EXPECT_EQ(x, (std::vector<double>{1.5, 2.5}));
    EXPECT_TRUE(NomFichierDonnees.isEmpty());
    EXPECT_EQ(ModeAcquisition, AcqClipBoard);
    EXPECT_TRUE(ModifFichier);
    EXPECT_FALSE(LectureEnCours);
}

TEST_F(PressePapier, SingleRowOfTabSeparatedValues)
{
    Colle(QStringLiteral("1,5\t2,5\t3,5"));
    ASSERT_TRUE(FichierMesuriel.LitPressePapier());
    EXPECT_EQ(Noms(), QStringList({"var1", "var2", "var3"}));
    EXPECT_EQ(Colonne("var2"), (std::vector<double>{2.5}));
}

TEST_F(PressePapier, AppendIntoADocumentWithoutPageIsANewDocument)
{
    Colle(QStringLiteral("t\tx\r0\t1\r1\t2"));
    ASSERT_TRUE(FichierMesuriel.AjoutePressePapier());
    EXPECT_EQ(NbrePages, 1);
    EXPECT_EQ(Noms(), QStringList({"t", "x"}));
    EXPECT_EQ(ModeAcquisition, AcqClipBoard);
    // With a page, the pasted rows are a new page.
    Colle(QStringLiteral("x\tt\n5\t4\n"));
    ASSERT_TRUE(FichierMesuriel.AjoutePressePapier());
    ASSERT_EQ(NbrePages, 2);
    EXPECT_EQ(Colonne("t", 2), (std::vector<double>{4}));
    EXPECT_EQ(Colonne("x", 2), (std::vector<double>{5}));
}

// A pasted table of 130 columns keeps 100 and says so, as the same file does.
TEST_F(PressePapier, ColumnsBeyondTheQuantityTableAreSaid)
{
    QString noms, rangee;
    for (int i = 0; i < 130; ++i) {
        noms += u"x%1\t"_s.arg(i);
        rangee += u"%1\t"_s.arg(i);
    }
    Colle(noms + QStringLiteral("\r\n") + rangee + QStringLiteral("\r\n"));
    ASSERT_TRUE(FichierMesuriel.LitPressePapier());
    EXPECT_EQ(NbreGrandeurs, MaxGrandeurs);
    EXPECT_EQ(Colonne("x99"), (std::vector<double>{99}));
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message, u"100 grandeurs au maximum, colonnes non lues : 30"_s);
}

TEST_F(PressePapier, EmptyClipboardIsRefused)
{
    Colle(QString());
    EXPECT_FALSE(FichierMesuriel.LitPressePapier());
    EXPECT_EQ(NbrePages, 0);
    EXPECT_EQ(NbreGrandeurs, 0);
}

// A header is a header when it is not a number: an energy E, alone in its column.
TEST_F(PressePapier, AOneColumnTableHeadedEKeepsItsName)
{
    Colle(QStringLiteral("E\r\nJ\r\n1,5\r\n2,5\r\n"));
    ASSERT_TRUE(FichierMesuriel.LitPressePapier());
    EXPECT_EQ(Noms(), QStringList({"E"}));
    EXPECT_EQ(Unites(), QStringList({"J"}));
    EXPECT_EQ(Colonne("E"), (std::vector<double>{1.5, 2.5}));
}

// "E1" is no number a user writes (no digit before its exponent): a first line of such
// cells names the columns, whatever their separation, and no empty row comes of it.
TEST_F(PressePapier, AHeaderOfExponentLikeNamesIsAHeader)
{
    struct Cas
    {
        QString texte;
        QStringList noms;
        std::vector<std::vector<double>> colonnes;
    };
    const Cas cas[] = {
        {u"E1\tE2\r\n1,5\t2\r\n3\t4\r\n"_s, {"E1", "E2"}, {{1.5, 3}, {2, 4}}},
        {u"E1 E2\n1 2\n3 4\n"_s, {"E1", "E2"}, {{1, 3}, {2, 4}}},
        {u"E1;E2\n1,5;2\n3;4\n"_s, {"E1", "E2"}, {{1.5, 3}, {2, 4}}},
        {u"E1\r\n1\r\n2\r\n"_s, {"E1"}, {{1, 2}}},
        {u"e2\tE3\r\n1e2\t2E-1\r\n"_s, {"e2", "E3"}, {{100}, {0.2}}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.texte.toStdString());
        ResetDocument();
        Colle(c.texte);
        ASSERT_TRUE(FichierMesuriel.LitPressePapier());
        EXPECT_EQ(Noms(), c.noms);
        for (qsizetype j = 0; j < c.noms.size(); ++j)
            EXPECT_EQ(Colonne(c.noms[j]), c.colonnes[std::size_t(j)]);
    }
}

// The row index keeps its name; pi, which formulas take for 3.14, is renamed and said.
TEST_F(PressePapier, PastedColumnsNamedLikeFormulaValues)
{
    Colle(QStringLiteral("t\ti\tpi\r\n0\t1\t2\r\n"));
    ASSERT_TRUE(FichierMesuriel.LitPressePapier());
    EXPECT_EQ(Noms(), QStringList({"t", "i", "pi2"}));
    EXPECT_EQ(Colonne("i"), (std::vector<double>{1}));
    EXPECT_EQ(Colonne("pi2"), (std::vector<double>{2}));
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message, u"Nom réservé aux formules : la grandeur pi est renommée pi2"_s);
}

// A spreadsheet's cell that shows a formula in a date column is no time: the column stays
// one of dates, the cell missing.
TEST_F(PressePapier, AFormulaCellLeavesADateColumnDates)
{
    Colle(QStringLiteral("jour\tx\r\n01/02/2024\t1\r\n=SOMME(A1:A2)\t2\r\n"));
    ASSERT_TRUE(FichierMesuriel.LitPressePapier());
    EXPECT_EQ(G("jour").FormatU, fDate);
    EXPECT_THAT(Colonne("jour"), Valeurs({45323, NaN}));
    EXPECT_EQ(Colonne("x"), (std::vector<double>{1, 2}));
}

// The table the program copies with the uncertainties shown heads them "u(x)" after the
// values of x: they are x's uncertainties, pasted as a document or as a page, not one
// quantity "u" holding the last column. A voltage headed "u(V)" after no column V stays a
// quantity u in volts.
TEST_F(PressePapier, UncertaintyColumnsOfTheCopiedTableAreUncertainties)
{
    const QString copie = u"t\tu(t)\tx\tu(x)\r\ns\ts\tm\tm\r\n0\t0,01\t1,5\t0,02\r\n1\t0,01\t2,5\t\r\n"_s;
    Colle(copie);
    ASSERT_TRUE(FichierMesuriel.LitPressePapier());
    EXPECT_EQ(Noms(), QStringList({"t", "x"}));
    EXPECT_EQ(Unites(), QStringList({"s", "m"}));
    EXPECT_EQ(Colonne("x"), (std::vector<double>{1.5, 2.5}));
    EXPECT_THAT(Incertitudes("t"), Valeurs({0.01, 0.01}));
    EXPECT_THAT(Incertitudes("x"), Valeurs({0.02, NaN}));

    Colle(u"x\tu(x)\tt\tu(t)\r\nm\tm\ts\ts\r\n7\t0,5\t3\t0,25\r\n"_s);
    ASSERT_TRUE(FichierMesuriel.AjoutePressePapier());
    ASSERT_EQ(NbrePages, 2);
    EXPECT_EQ(Noms(), QStringList({"t", "x"}));
    EXPECT_EQ(Colonne("x", 2), (std::vector<double>{7}));
    EXPECT_EQ(Incertitudes("x", 2), (std::vector<double>{0.5}));
    EXPECT_EQ(Incertitudes("t", 2), (std::vector<double>{0.25}));
    EXPECT_TRUE(dialogues.vus.empty());

    ResetDocument();
    Colle(u"t\tu(V)\r\n0\t1,5\r\n"_s);
    ASSERT_TRUE(FichierMesuriel.LitPressePapier());
    EXPECT_EQ(Noms(), QStringList({"t", "u"}));
    EXPECT_EQ(Unites(), QStringList({"", "V"}));
    EXPECT_EQ(Colonne("u"), (std::vector<double>{1.5}));
}

// A unit that the grid shows with a power of ten is pasted with its factor, and keeps the
// text it was shown with.
TEST_F(PressePapier, AUnitWithAPowerOfTenReadsWithItsFactor)
{
    Colle(u"p\tEc\r\n10⁻⁵ m.kg.s⁻¹\t10⁻⁷ J\r\n2\t3\r\n"_s);
    ASSERT_TRUE(FichierMesuriel.LitPressePapier());
    EXPECT_EQ(Unites(), QStringList({u"10⁻⁵ m.kg.s⁻¹"_s, u"10⁻⁷ J"_s}));
    EXPECT_TRUE(G("p").Correct);
    EXPECT_EQ(G("p").puissance, -5);
    EXPECT_EQ(G("Ec").puissance, -7);
    EXPECT_TRUE(G("Ec").UniteEgale(UnitesStandard[17])); // the joule
}

} // namespace
