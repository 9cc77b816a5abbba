// Names that the formulas also know (the row index i, the time step Δt, the constants pi and
// j, the number of points Npoints) through every format, both ways: a quantity read under
// such a name comes back in every format, under its own name or, for a name that a formula
// would always take for its own value, under a free one that the read says.
#include "lectureTableur.h"

#include "files/mesfileXML.h"
#include "numerics/constmes.h"

namespace {

class NomsReserves : public LectureTableur
{
protected:
    struct Cas
    {
        const char *nom; // the column's name in the file
        const char *lu;  // the quantity's name once read
    };
    static constexpr Cas cas[] = {
        {"i", "i"},        {"Δt", "Δt"},       {"e", "e"},   {"f", "f"},
        {"Npoints", "Npoints2"}, {"pi", "pi2"}, {"π", "π2"}, {"j", "j2"},
    };

    // What the read said: the renaming of the column, or nothing for a name kept.
    std::vector<QString> messages()
    {
        std::vector<QString> m;
        for (const auto &v : dialogues.vus)
            m.push_back(v.message);
        dialogues.vus.clear();
        return m;
    }
    static std::vector<QString> renommage(const Cas &c)
    {
        if (QString::fromUtf8(c.nom) == QString::fromUtf8(c.lu))
            return {};
        return {constmes::NomReserveRenomme.arg(QString::fromUtf8(c.nom), QString::fromUtf8(c.lu))};
    }
    // The document read holds t, the column and u, with their values.
    static void attendu(const Cas &c)
    {
        EXPECT_EQ(Noms(), QStringList({u"t"_s, QString::fromUtf8(c.lu), u"u"_s}));
        EXPECT_EQ(Colonne(QString::fromUtf8(c.lu)), (std::vector<double>{1, 3}));
        EXPECT_EQ(Colonne(u"u"_s), (std::vector<double>{2, 4}));
    }
    // The document written as XML and as a native file, each read back unchanged and silently.
    void ecritEtRelit(const Cas &c)
    {
        ASSERT_TRUE(FichierMesuriel.EcritXML(chemin("d.mxml")));
        ASSERT_TRUE(FichierMesuriel.EcritWin(chemin("d.mw3")));
        ResetDocument();
        ASSERT_TRUE(FichierMesuriel.LitXML(chemin("d.mxml"), true));
        attendu(c);
        ResetDocument();
        ASSERT_TRUE(Lit(chemin("d.mw3")));
        attendu(c);
        EXPECT_TRUE(messages().empty());
    }
};

TEST_F(NomsReserves, ImportedColumnsComeBackFromEveryFormat)
{
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        const QByteArray nom = c.nom;
        ASSERT_TRUE(Ouvre(Fichier("t;" + nom + ";u\n0;1;2\n1;3;4\n")));
        attendu(c);
        EXPECT_EQ(messages(), renommage(c));
        ecritEtRelit(c);

        ASSERT_TRUE(OuvreTexte("t\t" + nom + "\tu\n0\t1\t2\n1\t3\t4\n"));
        attendu(c);
        EXPECT_EQ(messages(), renommage(c));
        ecritEtRelit(c);
    }
}

// Files written before with such a name, native or XML, open with the column.
TEST_F(NomsReserves, FilesOnDiskOpenWithTheColumn)
{
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        ResetDocument();
        const CodeGrandeur t = Exp("t"), n = Exp(QString::fromUtf8(c.nom)), u = Exp("u");
        Page({t, n, u}, {{0, 1, 2}, {1, 3, 4}});
        ASSERT_TRUE(FichierMesuriel.EcritXML(chemin("ancien.mxml")));
        ASSERT_TRUE(FichierMesuriel.EcritWin(chemin("ancien.mw3")));
        ResetDocument();
        ASSERT_TRUE(FichierMesuriel.LitXML(chemin("ancien.mxml"), true));
        attendu(c);
        EXPECT_EQ(messages(), renommage(c));
        ResetDocument();
        ASSERT_TRUE(Lit(chemin("ancien.mw3")));
        attendu(c);
        EXPECT_EQ(messages(), renommage(c));
    }
}

// Names the formulas cannot read (in a formula "_" starts a unit), which native and XML files
// hold, are kept; each read says so once, in one line that names them all, beside the
// renaming of a reserved name. A text table has them without the "_" and says nothing.
TEST_F(NomsReserves, NamesNoFormulaReadsAreKeptAndSaidOnce)
{
    const CodeGrandeur t = Exp("t"), m = Exp("m_eau"), mu = Exp("mu_s"), j = Exp("j"), x = Exp("x");
    Page({t, m, mu, j, x}, {{0, 1, 2, 3, 4}, {1, 5, 6, 7, 8}});
    ASSERT_TRUE(FichierMesuriel.EcritXML(chemin("eau.mxml")));
    ASSERT_TRUE(FichierMesuriel.EcritWin(chemin("eau.mw3")));
    const std::vector<QString> dit = {constmes::NomReserveRenomme.arg(u"j"_s, u"j2"_s) + u'\n' +
                                      constmes::NomsHorsFormules.arg(u"m_eau, mu_s"_s)};
    for (const char *f : {"eau.mxml", "eau.mw3"}) {
        SCOPED_TRACE(f);
        ResetDocument();
        ASSERT_TRUE(QByteArray(f).endsWith("xml") ? FichierMesuriel.LitXML(chemin(f), true) : Lit(chemin(f)));
        EXPECT_EQ(Noms(), QStringList({u"t"_s, u"m_eau"_s, u"mu_s"_s, u"j2"_s, u"x"_s}));
        EXPECT_EQ(Colonne(u"mu_s"_s), (std::vector<double>{2, 6}));
        EXPECT_EQ(messages(), dit);
    }
    ASSERT_TRUE(Ouvre(Fichier("t;m_eau;v1\n0;1;2\n")));
    EXPECT_EQ(Noms(), QStringList({u"t"_s, u"meau"_s, u"v1"_s}));
    EXPECT_TRUE(messages().empty());
}

// A table appended with a column named i makes it a quantity of its own, as a new table does.
TEST_F(NomsReserves, AnAppendedColumnNamedIIsRead)
{
    DocumentTX();
    ASSERT_TRUE(AjouteTexte("t\tx\ti\n5\t6\t7\n"));
    EXPECT_EQ(Noms(), QStringList({"t", "x", "i"}));
    EXPECT_EQ(Colonne("i", 2), (std::vector<double>{7}));
}

} // namespace
