// The row scanner without quotes, as the text tables and the clipboard split their lines: a
// field is what lies between two separators, whatever character it begins with, and a line
// ends where it physically does.
#include "lectureTableur.h"

#include "files/lignesCSV.h"

#include <random>

namespace {

// The characters a copied cell may begin with: every printable one, the blank, the writers'
// protections (apostrophe, '&'), and the first byte of a character beyond ASCII.
QByteArray debutsDeChamp()
{
    QByteArray d;
    for (char c = ' '; c <= '~'; ++c)
        d += c;
    d += "\xC3";
    return d;
}

struct LignesTableurEcrites
{
    QByteArray texte;
    std::vector<std::vector<QByteArray>> lignes;
};

// Rows of `colonnes` TAB-separated fields, each beginning with the character of its turn
// (a quote among them), some empty; the last row half filled; lines ended by `fin`.
LignesTableurEcrites ecritLignesTableur(std::mt19937 &alea, const QByteArray &fin, int colonnes)
{
    const QByteArray debuts = debutsDeChamp();
    LignesTableurEcrites e;
    const int rangees = 8;
    int k = 0;
    for (int r = 0; r < rangees; ++r) {
        std::vector<QByteArray> ligne;
        const int n = r + 1 == rangees ? colonnes / 2 : colonnes;
        for (int j = 0; j < n; ++j) {
            QByteArray champ;
            if (alea() % 5 != 0) {
                champ += debuts[k++ % debuts.size()];
                if (champ == "\xC3")
                    champ += "\xA9"; // é
                for (unsigned m = alea() % 4; m > 0; --m)
                    champ += "a \"'&,;"[alea() % 7];
            }
            ligne.push_back(champ);
        }
        while (!ligne.empty() && ligne.back().isEmpty())
            ligne.pop_back(); // an empty last field is none
        e.lignes.push_back(ligne);
        e.texte += ligne.empty() ? QByteArray() : ligne.front();
        for (size_t j = 1; j < ligne.size(); ++j)
            e.texte += '\t' + ligne[j];
        e.texte += fin;
    }
    return e;
}

TEST(LignesTableur, EveryFieldStartAndLineEndGivesBackTheFieldsWritten)
{
    for (const QByteArray &fin : {QByteArray("\n"), QByteArray("\r\n")})
        for (unsigned graine = 1; graine <= 40; ++graine) {
            std::mt19937 alea(graine);
            const LignesTableurEcrites e = ecritLignesTableur(alea, fin, 5);
            TrangeesCSV l(e.texte);
            l.guillemets = false;
            l.separateur = '\t';
            for (size_t r = 0; r < e.lignes.size(); ++r) {
                l.Lit();
                ASSERT_FALSE(l.fin) << graine << " " << r;
                EXPECT_EQ(l.Numero(), int(r) + 1) << graine;
                std::vector<QByteArray> lus;
                for (QByteArrayView c : l.champs)
                    lus.push_back(c.toByteArray());
                EXPECT_EQ(lus, e.lignes[r]) << "seed " << graine << " line " << r << " end " << fin.size();
                // The line apart splits the same.
                TrangeesCSV seule{QByteArray()};
                seule.guillemets = false;
                seule.separateur = '\t';
                seule.Decoupe(QByteArrayView(l.ligne));
                EXPECT_EQ(seule.champs.size(), l.champs.size());
            }
            l.Lit();
            EXPECT_TRUE(l.fin);
        }
}

TEST(LignesTableur, BlanksPartTheFieldsWhenTheSeparatorIsABlank)
{
    TrangeesCSV l{QByteArray()};
    l.guillemets = false;
    l.separateur = ' ';
    l.Decoupe("  \"a b\"\t 'c  &d ");
    std::vector<QByteArray> lus;
    for (QByteArrayView c : l.champs)
        lus.push_back(c.toByteArray());
    EXPECT_EQ(lus, (std::vector<QByteArray>{"\"a", "b\"", "'c", "&d"}));
    l.separateur = '\t';
    l.Decoupe("\t \"x\t\"\t");
    lus.clear();
    for (QByteArrayView c : l.champs)
        lus.push_back(c.toByteArray());
    EXPECT_EQ(lus, (std::vector<QByteArray>{"", " \"x", "\""}));
}

// A copied table whose text cells begin with a quote (its text columns named by their
// sections): each TAB parts two cells, so the values after them stay in their columns.
class TableauGuillemets : public LectureTableur
{
};

TEST_F(TableauGuillemets, ACellOpeningWithAQuoteEndsAtTheNextTab)
{
    for (const QByteArray &fin : {QByteArray("\n"), QByteArray("\r\n")}) {
        QByteArray texte = "t\ta\tb\tx" + fin;
        texte += "1\t\"\t\"\t7" + fin;
        texte += "2\t\"u\t\"\"v\"\t8" + fin;
        texte += "3\t\"" + fin;
        texte += "4\t\"\t\"\t9" + fin;
        // The sections that make a and b text columns.
        texte += fin + "&5 VARIAB_TEXTE" + fin + "a" + fin + "\"" + fin + "\"u" + fin + "\"" + fin + "\"" + fin;
        texte += "&5 VARIAB_TEXTE" + fin + "b" + fin + "\"" + fin + "\"\"v\"" + fin + fin + "\"" + fin;
        ASSERT_TRUE(OuvreTexte(texte)) << ErreurFichier.toStdString();
        EXPECT_EQ(Noms(), (QStringList{"t", "a", "b", "x"}));
        EXPECT_EQ(Colonne("t"), (std::vector<double>{1, 2, 3, 4}));
        const std::vector<double> x = Colonne("x");
        ASSERT_EQ(x.size(), 4u);
        EXPECT_EQ(x[0], 7);
        EXPECT_EQ(x[1], 8);
        EXPECT_TRUE(std::isnan(x[2]));
        EXPECT_EQ(x[3], 9);
    }
}

// Every character a text cell may begin with, the cell holding blanks too: the values after
// it stay in their column, whatever the line end.
TEST_F(TableauGuillemets, EveryStartOfATextCellLeavesTheNextValueInItsColumn)
{
    const QByteArray debuts = debutsDeChamp();
    for (const QByteArray &fin : {QByteArray("\n"), QByteArray("\r\n")}) {
        QByteArray texte = "t\ta\tx" + fin, section;
        std::vector<double> t, x;
        for (int r = 0; r < debuts.size(); ++r) {
            QByteArray cellule = debuts.mid(r, 1) + (debuts[r] == '\xC3' ? "\xA9" : "") + "a b\"";
            texte += QByteArray::number(r + 1) + '\t' + cellule + '\t' + QByteArray::number(2 * r) + fin;
            section += "z" + fin;
            t.push_back(r + 1);
            x.push_back(2 * r);
        }
        texte += fin + "&" + QByteArray::number(debuts.size() + 1) + " VARIAB_TEXTE" + fin + "a" + fin + section;
        ASSERT_TRUE(OuvreTexte(texte)) << ErreurFichier.toStdString();
        EXPECT_EQ(Colonne("t"), t);
        EXPECT_EQ(Colonne("x"), x);
    }
}

} // namespace
