// Annotations in the document files, read through the settings handler of the variables
// graph as its owner will install it: the older DESSIN records of the native file, and the
// child elements of the XML variant.
#include "files/documentFichier.h"

#include "files/mesfileWin.h"
#include "files/reglagesfichier.h"
#include "graph/graphker.h"
#include "graph/graphkerFormes.h"
#include "numerics/constmes.h"
#include "numerics/ligneswin.h"
#include "numerics/noeudxml.h"

#include <QDomElement>

namespace {

class DessinFichier : public FichierTest
{
protected:
    void TearDown() override
    {
        // Annotations read from a record survive the first Reset, which only clears their dataFile
        // flag; the second Reset empties both lists.
        g.Reset();
        g.Reset();
        FinDocument(); // the next test reads its file into an empty document
        FichierTest::TearDown();
    }
    // A native file whose variables graph holds the sub-sections given.
    bool LitAvec(const QStringList &sousSections)
    {
        // Native file: header, a 2-line names section (x, y), the variables graph section followed
        // by the given sub-sections, then one page with its comment, two rows of values and the
        // options.
        QStringList l = {"ORBELINE MESURIEL WINDOWS 1.0", "£2 NOM VAR", "x", "y", "£0 GRAPHE VAR"};
        l += sousSections;
        l += QStringList{"£1 PAGE COMMENT", "essai", "&2 VALEUR VAR", "1 2", "3 4", "&2 OPTIONS", "1", "1"};
        EcritLignes(chemin("f.mw3"), l);
        NomFichierDonnees = chemin("f.mw3");
        numPages.clear();
        // Installs litReglages as the reader of the variables graph section while LitWin runs.
        const TgardeSectionReglages garde(CleGrapheVar, {.lit = [this] { litReglages(); }});
        return FichierMesuriel.LitWin();
    }
    // The variables graph's sub-sections: its annotation records, the others passed over.
    void litReglages()
    {
        // Reads sub-sections while each line starts with the sub-section mark.
        while (LigneWin.startsWith(CarSousSection)) {
            if (LigneWin.section(u' ', 1).trimmed() == CleDessin) {
                TtamponTexteLigne t(g);
                // LoadMW3 leaves LigneWin on the line after its record, so no further line is read
                // before looping. The test with three records checks that this stops neither early
                // nor late.
                t.LoadMW3();
                numPages << t.numPage;
                continue;
            }
            // Any other sub-section is skipped by its own line count.
            SauteLignesWin(NbreLignesSection(LigneWin));
            LitLigneWin();
        }
    }
    // A record: lines 1 to 14 with the values given for lines 5, 6, 7, 12 (isTexte) and 14,
    // then the text lines.
    static QStringList Dessin(const QString &l5, const QString &l6, const QString &l7, bool texte,
                              const QString &l14 = "0", const QStringList &textes = {}, const QString &l10 = "0")
    {
        // The tag counts 14 lines plus the text lines: with two texts it reads "&16 DESSIN". Index
        // k of the result is line k of the record, with index 0 the tag line, which is how the
        // error cases address them.
        QStringList r = {QStringLiteral("&%1 DESSIN").arg(14 + textes.size()), "1.5", "2.5", "10", "20", l5, l6, l7,
                         "0", "0", l10, "0", texte ? "1" : "0", "0", l14};
        return r + textes;
    }

    TgrapheMes g{nullptr};
    QList<int> numPages;
};

TEST_F(DessinFichier, TextRecordGivesAFramedTextOfSize14)
{
    ASSERT_TRUE(LitAvec(Dessin("12", "1 2 0 0 0 16711680", "255", true, "3", {u"première"_s, "seconde"}, "1")));
    ASSERT_EQ(g.DessinTexts.size(), 1u);
    EXPECT_TRUE(g.DessinLines.empty());
    const TdessinText &t = *g.DessinTexts[0];
    EXPECT_TRUE(t.dataFile);
    EXPECT_EQ(t.fontSize, 14); // the record's height is not used
    EXPECT_EQ(t.xReal, 1.5);
    EXPECT_EQ(t.yReal, 2.5);
    EXPECT_EQ(t.iMonde, 2);
    EXPECT_EQ(t.Color, 0xFFFF0000u);
    EXPECT_TRUE(t.avecCadre);
    EXPECT_EQ(t.TexteBrut, u"première\nseconde"_s);
    EXPECT_EQ(t.Text, t.TexteBrut);
    EXPECT_EQ(g.Calque().back(), &t);
    EXPECT_EQ(numPages, QList<int>{1});
}

TEST_F(DessinFichier, LineRecordTakesColourBrushAndThickness)
{
    ASSERT_TRUE(LitAvec(Dessin("0", "4 3 0 3", "255 1 3 1 1", false) + Dessin("0", "5", "16777215 2", false) +
                        QStringList{"&1 AUTRE", "x"} + Dessin("0", "", "", false)));
    EXPECT_EQ(numPages, (QList<int>{4, 5, 0})); // each record read to its end, no further
    ASSERT_EQ(g.DessinLines.size(), 3u);
    EXPECT_TRUE(g.DessinTexts.empty());
    const TdessinLine &a = *g.DessinLines[0];
    EXPECT_TRUE(a.dataFile);
    EXPECT_EQ(a.xReal, 1.5);
    EXPECT_EQ(a.yReal, 2.5);
    EXPECT_EQ(a.iMonde, 3);
    EXPECT_EQ(a.texteLigne, tlEcartY);
    EXPECT_EQ(a.couleur, 0xFF0000FFu);
    EXPECT_EQ(a.genreStroke, 1);
    EXPECT_EQ(a.epaisseur, 3);
    EXPECT_EQ(a.motifLigne, mlNone);
    EXPECT_EQ(a.DashLigne, TStrokeDash::Solid);
    EXPECT_EQ(a.strokeDash, TStrokeDash::Solid);
    EXPECT_EQ(a.selection, sdNone);
    EXPECT_EQ(a.Width, 0); // the record holds no size
    EXPECT_EQ(a.Height, 0);
    EXPECT_EQ(a.RotationAngle, 0);
    const TdessinLine &b = *g.DessinLines[1];
    EXPECT_EQ(b.couleur, 0xFF000000u); // too light to be seen
    EXPECT_EQ(b.genreStroke, 2);       // drawn solid
    EXPECT_EQ(b.epaisseur, 1);         // two values: no thickness
    EXPECT_EQ(b.iMonde, 1);
    const TdessinLine &c = *g.DessinLines[2];
    EXPECT_EQ(c.couleur, 0xFF0000FFu); // empty lines: the defaults
    EXPECT_EQ(c.genreStroke, 1);
}

TEST_F(DessinFichier, ASinglePageNumberLeavesTheRestOfItsLineAtTheDefaults)
{
    ASSERT_TRUE(LitAvec(Dessin("0", "2", "255", true)));
    EXPECT_EQ(numPages, QList<int>{2});
    const TdessinText &t = *g.DessinTexts[0];
    EXPECT_EQ(t.iMonde, 1);
    EXPECT_EQ(t.Color, 0xFF0000FFu);
    EXPECT_EQ(t.identification, identNone);
    EXPECT_EQ(t.TexteBrut, "");
}

TEST_F(DessinFichier, RecordAnnotationsSurviveOneReset)
{
    ASSERT_TRUE(LitAvec(Dessin("0", "1", "255", true) + Dessin("0", "1", "255", false)));
    g.Reset();
    ASSERT_EQ(g.DessinTexts.size(), 1u);
    ASSERT_EQ(g.DessinLines.size(), 1u);
    EXPECT_FALSE(g.DessinTexts[0]->dataFile);
    EXPECT_FALSE(g.DessinLines[0]->dataFile);
    g.Reset();
    EXPECT_TRUE(g.DessinTexts.empty());
    EXPECT_TRUE(g.DessinLines.empty());
}

TEST_F(DessinFichier, AValueThatCannotBeReadOrIsOutOfRangeEndsTheRead)
{
    const QStringList bon = Dessin("0", "1", "255", true);
    struct Cas
    {
        int ligne; // of the record, 0 its tag line
        const char *texte;
    };
    // Each case replaces one line of a valid record. The read must fail with erLectureFichier and
    // leave no page, and the graph is emptied with two Resets before the next case.
    for (const Cas &c : {Cas{5, "1.5"}, Cas{14, "x"}, Cas{14, "7"}, Cas{6, "a"}, Cas{6, "0 11"}, Cas{6, "0 1 3"},
                         Cas{6, "0 1 0 5"}, Cas{6, "0 1 0 0 0 bleu"}, Cas{7, "255 5"}, Cas{7, "255 1 2.5"},
                         Cas{0, "&13 DESSIN"}}) {
        QStringList l = bon;
        l[c.ligne] = c.texte;
        EXPECT_FALSE(LitAvec(l)) << c.ligne << ' ' << c.texte;
        EXPECT_EQ(ErreurFichier, constmes::erLectureFichier);
        EXPECT_EQ(NbrePages, 0);
        g.Reset();
        g.Reset();
    }
}

TEST_F(DessinFichier, XmlElementsGoBackIntoTheLists)
{
    const CodeGrandeur x = Exp("x");
    Page({x}, {{1}, {2}});
    TgrapheMes source(nullptr);
    auto *t = source.DessinTexts.Add(std::make_unique<TdessinText>(source));
    t->TexteBrut = "%S\nsuite";
    t->avecCadre = true;
    t->xReal = 3;
    auto *l = source.DessinLines.Add(std::make_unique<TdessinLine>(source));
    l->texteLigne = tlPente;
    l->Width = 12.5;
    int monde = 1;
    // Writes each text as TEXTE, with its Monde replaced by the current value of monde, and each
    // line as SHAPE.
    const auto ecrit = [&](QDomElement &e) {
        for (const auto &d : source.DessinTexts) {
            QDomElement n = e.ownerDocument().createElement("TEXTE");
            d->StoreXML(n);
            n.firstChildElement("Monde").firstChild().setNodeValue(QString::number(monde));
            e.appendChild(n);
        }
        for (const auto &d : source.DessinLines) {
            QDomElement n = e.ownerDocument().createElement("SHAPE");
            d->StoreXML(n);
            e.appendChild(n);
        }
    };
    // Rebuilds TEXTE and SHAPE children into g's lists; other tags are ignored.
    const auto lit = [&](const QDomElement &e) {
        for (QDomElement n = e.firstChildElement(); !n.isNull(); n = n.nextSiblingElement()) {
            if (n.tagName() == u"TEXTE") {
                auto d = std::make_unique<TdessinText>(g);
                d->LoadXML(n);
                g.DessinTexts.Add(std::move(d));
            } else if (n.tagName() == u"SHAPE") {
                auto d = std::make_unique<TdessinLine>(g);
                d->LoadXML(n);
                g.DessinLines.Add(std::move(d));
            }
        }
    };
    {
        const TgardeSectionReglages garde(CleGrapheVar, {.ecritXML = ecrit, .litXML = lit});
        ASSERT_TRUE(FichierMesuriel.EcritXML(chemin("a.mxml")));
        // A world of 11 is rejected on reading, so faux.mxml must fail below.
        monde = 11;
        ASSERT_TRUE(FichierMesuriel.EcritXML(chemin("faux.mxml")));
        // Empties the document so that only what a.mxml holds is read.
        ResetDocument();
        ASSERT_TRUE(FichierMesuriel.LitXML(chemin("a.mxml"), true));
        ASSERT_EQ(g.DessinTexts.size(), 1u);
        ASSERT_EQ(g.DessinLines.size(), 1u);
        EXPECT_EQ(g.DessinTexts[0]->TexteBrut, "%S\nsuite");
        EXPECT_TRUE(g.DessinTexts[0]->avecCadre);
        EXPECT_EQ(g.DessinTexts[0]->xReal, 3);
        EXPECT_EQ(g.DessinLines[0]->texteLigne, tlPente);
        EXPECT_EQ(g.DessinLines[0]->Width, 12.5f);
        g.Reset(); // not from an older record: gone at once
        EXPECT_TRUE(g.DessinTexts.empty());
        EXPECT_TRUE(g.DessinLines.empty());
        EXPECT_FALSE(FichierMesuriel.LitXML(chemin("faux.mxml"), true));
        EXPECT_EQ(ErreurFichier, constmes::erLectureFichier);
        EXPECT_EQ(NbrePages, 0);
    }
}

} // namespace
