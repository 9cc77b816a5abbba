// Text annotations: macros, anchoring, painting, mouse, list notifications and XML.
#include "dessin_fixture.h"

#include "document/modele/modeles.h"
#include "graph/graphkerFormes.h"
#include "numerics/exceptions.h"


namespace {

// Fixture for the text tests: it builds left-button events, a page holding parameters, models and
// constants, and expands the macros of a raw text.
class DessinTexte : public Dessin
{
protected:
    static TsourisGraphe Souris(QPointF P)
    {
        TsourisGraphe e;
        e.P = P;
        e.bouton = Qt::LeftButton;
        e.boutons = Qt::LeftButton;
        return e;
    }
    // A page commented "essai" with ten parameters, two models of y(x) and two constants.
    void Document()
    {
        x = Exp("x", "s");
        y = Exp("y", "m");
        // Two constants are added after the two variables, so %C1 and %C2 have something to refer
        // to.
        k = AjouteExperimentale("k", Constante);
        grandeurs[k]->setNomUnite("V");
        k2 = AjouteExperimentale("k2", Constante);
        Tpage &p = Page(2);
        p.CommentaireP = "essai";
        // Ten parameters reach the last single-character index, which %p: uses.
        NbreParam = 10;
        for (int i = 1; i <= 10; ++i) {
            Parametres[i]->nom = QStringLiteral("a%1").arg(i);
            p.ValeurParam[i] = 1.5 * i;
            p.incertParam[i] = 0.01 * i;
        }
        p.ParamAjustes = true;
        NbreModele = 2;
        for (int m = 1; m <= 2; ++m) {
            Modeles[m]->indexX = x;
            Modeles[m]->indexY = y;
        }
        // Models 1 and 2 both give y from x, so their macros read "y(x)=".
        Modeles[1]->expression = "a1*x+a2";
        Modeles[2]->expression = "a3*exp(-x/a4)";
        p.ValeurConst[k] = 2.5;
        p.ValeurConst[k2] = 7;
        // %C1 must refer to k, so k is checked to be the first constant.
        ASSERT_EQ(NbreConst, 2);
        ASSERT_EQ(indexConst[0], k);
    }
    // A throwaway text expands the raw string. The result is in Text, while TexteBrut keeps the
    // macros for the next expansion.
    QString Macros(const QString &brut)
    {
        TdessinText t(g);
        t.TexteBrut = brut;
        t.SetPourCent();
        EXPECT_EQ(t.TexteBrut, brut); // the raw text keeps its macros
        return t.Text;
    }
    CodeGrandeur x = 0, y = 0, k = 0, k2 = 0;
};

TEST_F(DessinTexte, CreationDefaults)
{
    TdessinText t(g);
    EXPECT_EQ(t.Color, 0xFF0000FFu); // opaque blue; the views give their own colour
    EXPECT_EQ(t.couleurFond, 0xFFFFFFFFu);
    EXPECT_EQ(t.fontSize, 14);
    EXPECT_EQ(t.identification, identNone);
    EXPECT_EQ(t.iMonde, 1);
    EXPECT_EQ(t.Opacity, 1);
    EXPECT_EQ(t.Agraphe, &g);
    EXPECT_FALSE(t.dataFile);
    EXPECT_FALSE(t.avecCadre);
}

TEST_F(DessinTexte, MacrosTakeThePageParametersModelsAndConstants)
{
    Document();
    const Tpage &p = *pages[pageCourante];
    // %s and %S both take the page comment, but only the first macro is replaced.
    EXPECT_EQ(Macros("%s %S"), "essai %S"); // either case, the first one only
    // Replacement happens in the raw text, so ß stays ß even though upper-casing would make it two
    // letters.
    EXPECT_EQ(Macros("ß%s!"), "ßessai!");    // in place, though upper-casing makes "SS"
    EXPECT_EQ(Macros("[%P1]"), "[" + p.ParamEtPrec(1, true) + "]");
    EXPECT_EQ(p.ParamEtPrec(1, true), "a1=(1.500 ±0.010) ");
    // ':' follows '9' in ASCII, so %p: names parameter 10.
    EXPECT_EQ(Macros("%p:"), p.ParamEtPrec(10, true)); // index 10 is ':'
    // Once a model macro is present, every '*' in the text shows as '·', including those the user
    // typed.
    EXPECT_EQ(Macros("%M2 et 2*3"), "y(x)=a3·exp(-x/a4) et 2·3"); // the user's '*' too
    EXPECT_EQ(Macros("%M1"), "y(x)=a1·x+a2");
    EXPECT_EQ(Macros("2*3"), "2*3"); // no model macro: the stars stay
    EXPECT_EQ(Macros("%C1 / %c2"),
              grandeurs[k]->formatNomEtUnite(2.5, false) + " / " + grandeurs[k2]->formatNomEtUnite(7, false));
    EXPECT_EQ(Macros("%C1"), "k=2.500 V");
    // Unknown letters and out-of-range indices are left as typed: there is no parameter 0, and
    // only two models and two constants.
    EXPECT_EQ(Macros("%X %Y %P0 %M3 %C3"), "%X %Y %P0 %M3 %C3"); // not substituted
}

TEST_F(DessinTexte, WithoutAPageTheMacrosStay)
{
    // Document is not called, so there is no page and nothing is substituted.
    EXPECT_EQ(Macros("%S %P1 %C1"), "%S %P1 %C1");
}

TEST_F(DessinTexte, MajAnchorsAtTheWorldPointAndSizesFromTheMetrics)
{
    Page(1);
    // The curve gives world 1 a scale for WindowRT and for painting.
    Points({0, 10}, {0, 10});
    auto *t = g.DessinTexts.Add(std::make_unique<TdessinText>(g));
    t->xReal = 5;
    t->yReal = 2;
    t->TexteBrut = "ab\ncde";
    t->avecCadre = true;
    t->Color = 0xFF112233;
    Dessine();
    QPointF attendu;
    g.WindowRT(5, 2, 1, attendu);
    EXPECT_EQ(t->Position, attendu);
    EXPECT_EQ(t->Text, "ab\ncde");
    // At 8 × 16 pixels per character, "cde" gives 3·8 = 24 wide and two lines give 2·16 = 32 high.
    EXPECT_EQ(t->Width, 3 * 8); // the longer line
    EXPECT_EQ(t->Height, 2 * 16);
    // Its own frame: the box in the text colour, then one text per line.
    const auto reperes = De(Tprimitive::Repere);
    ASSERT_GE(reperes.size(), 2u);
    EXPECT_EQ(reperes[reperes.size() - 2].ancre, attendu);
    const auto cadres = De(Tprimitive::Rectangle);
    ASSERT_FALSE(cadres.empty());
    EXPECT_EQ(cadres.back().rect, QRectF(0, 0, 24, 32));
    EXPECT_EQ(cadres.back().couleur, 0xFF112233u);
    EXPECT_EQ(cadres.back().epaisseur, 1);
    const auto textes = De(Tprimitive::Texte);
    ASSERT_GE(textes.size(), 2u);
    // Lines stack down in steps of 16: "ab" is 16 wide at y = 0, and "cde" is 24 wide at y = 16.
    EXPECT_EQ(textes[textes.size() - 2].rect, QRectF(0, 0, 16, 16));
    EXPECT_EQ(textes.back().rect, QRectF(0, 16, 24, 16));
    EXPECT_EQ(textes.back().texte, "cde");
    EXPECT_EQ(textes.back().couleur, 0xFF112233u);
    // Without a frame, no box.
    const auto avant = cadres.size();
    t->avecCadre = false;
    Dessine();
    // Without a frame, exactly one rectangle fewer is drawn.
    EXPECT_EQ(De(Tprimitive::Rectangle).size(), avant - 1);
}

TEST_F(DessinTexte, ListsPutTheItemsOnTheLayerInFrontAndTakeThemOff)
{
    TdessinLine autre(g);
    // Another item is already on the layer, so the test can check where the text goes and what is
    // left after it is removed.
    g.AjouteCalque(&autre);
    auto *t = g.DessinTexts.Add(std::make_unique<TdessinText>(g));
    EXPECT_EQ(g.Calque().back(), t);
    g.DessinTextCourant = t;
    g.DessinTexts.Remove(t);
    EXPECT_TRUE(g.DessinTexts.empty());
    EXPECT_EQ(g.Calque().back(), &autre);
    // Removing the current text also clears DessinTextCourant.
    EXPECT_EQ(g.DessinTextCourant, nullptr); // never left pointing at what went
}

TEST_F(DessinTexte, DraggingMovesTheTextAndItsWorldPoint)
{
    Page(1);
    Points({0, 10}, {0, 10});
    auto *t = g.DessinTexts.Add(std::make_unique<TdessinText>(g));
    t->xReal = 5;
    t->yReal = 5;
    t->TexteBrut = "abc";
    Dessine();
    const QPointF P = t->Position;
    // A press 4 and 6 pixels inside the text stores that offset in x0 and y0. Moves then keep the
    // grab point under the mouse: Position = mouse − (4, 6).
    TsourisGraphe e = Souris(P + QPointF(4, 6));
    g.SourisBas(e);
    EXPECT_EQ(t->Opacity, 0.5f);
    EXPECT_EQ(g.DessinTextCourant, t);
    EXPECT_EQ(QPointF(t->x0, t->y0), QPointF(4, 6));
    e.P += QPointF(30, -20);
    g.SourisDeplace(e);
    EXPECT_EQ(t->Position, P + QPointF(30, -20));
    e.P += QPointF(10, 10);
    g.SourisDeplace(e);
    // The moves add up: (30, -20) then (10, 10) give (40, -10) from the start.
    EXPECT_EQ(t->Position, P + QPointF(40, -10));
    e.boutons = Qt::NoButton;
    g.SourisHaut(e);
    EXPECT_EQ(t->Opacity, 1);
    // The world point followed: the next painting keeps the text where it was dropped.
    Dessine();
    EXPECT_NEAR(t->Position.x(), P.x() + 40, 1e-3);
    EXPECT_NEAR(t->Position.y(), P.y() - 10, 1e-3);
    // A free mouse over a text shows the pointing hand.
    EXPECT_EQ(t->Curseur(), Qt::PointingHandCursor);
    // A drag that began elsewhere passes over the text without taking it along.
    const QPointF ici = t->Position;
    // The text was released, so a move with the button held does not drag it.
    g.SourisDeplace(Souris(ici + QPointF(2, 2)));
    EXPECT_EQ(t->Position, ici);
}

TEST_F(DessinTexte, XmlWritesElevenKeysInOrderAndReadsEveryFieldBack)
{
    TdessinText t(g);
    t.x0 = 3;
    t.y0 = 4.5f;
    t.xReal = 1.25;
    t.yReal = -2e-3;
    t.fontSize = 18;
    t.iMonde = 2;
    t.Color = 0xFF00FF00;
    t.isOpaque = true;
    t.avecCadre = true;
    t.TexteBrut = "%P1 <é>\nfin";
    QDomDocument doc;
    QDomElement noeud = doc.createElement("TEXTE");
    t.StoreXML(noeud);
    QStringList noms;
    for (QDomElement e = noeud.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        noms << e.tagName();
    EXPECT_EQ(noms, (QStringList{"x1", "y1", "x2", "y2", "FontSize", "Monde", "CouleurFond", "Couleur", "isOpaque",
                                 "withCadre", "Texte"}));
    // x2 holds xReal, written in its shortest form.
    EXPECT_EQ(noeud.firstChildElement("x2").text(), "1.25");
    TdessinText lu(g);
    lu.LoadXML(noeud);
    EXPECT_EQ(lu.x0, 3);
    EXPECT_EQ(lu.y0, 4.5f);
    EXPECT_EQ(lu.xReal, 1.25);
    EXPECT_EQ(lu.yReal, -2e-3);
    EXPECT_EQ(lu.fontSize, 18);
    EXPECT_EQ(lu.iMonde, 2);
    // couleurFond keeps its white default through the round trip.
    EXPECT_EQ(lu.couleurFond, 0xFFFFFFFFu); // a white background stays white
    EXPECT_EQ(lu.Color, 0xFF00FF00u);
    EXPECT_TRUE(lu.isOpaque);
    EXPECT_TRUE(lu.avecCadre);
    EXPECT_EQ(lu.TexteBrut, t.TexteBrut);
    EXPECT_FALSE(lu.dataFile);
}

TEST_F(DessinTexte, XmlReadsOlderKeysIgnoresUnknownOnesAndChecksTheWorld)
{
    QDomDocument doc;
    TdessinText t(g);
    // isCadre is read as the frame flag, and Inconnu and Page are skipped. A FontSize of "nan"
    // keeps the default 14, and x2 accepts a comma even though SetUp sets '.' as the separator.
    t.LoadXML(Noeud(doc, "TEXTE", {{"isCadre", "1"}, {"Inconnu", "zz"}, {"Page", "3"}, {"isSouligne", "1"}, {"isVertical", "1"},
                          {"isCentre", "1"}, {"FontSize", "nan"}, {"x2", "2,5"}}));
    EXPECT_TRUE(t.avecCadre);
    EXPECT_TRUE(t.souligne);
    EXPECT_TRUE(t.isVertical);
    EXPECT_TRUE(t.isCentre);
    EXPECT_EQ(t.fontSize, 14); // not a size: kept
    EXPECT_EQ(t.xReal, 2.5);   // either separator
    // Monde must be a whole number in range: "abc", 11, -1 and 1.5 each throw.
    for (const char *faux : {"abc", "11", "-1", "1.5"}) {
        TdessinText u(g);
        EXPECT_THROW(u.LoadXML(Noeud(doc, "TEXTE", {{"Monde", faux}})), Exception) << faux;
    }
    TdessinText v(g);
    // A negative size is refused and the default 14 is kept; the same text then accepts a
    // fractional 9.5.
    v.LoadXML(Noeud(doc, "TEXTE", {{"FontSize", "-3"}}));
    EXPECT_EQ(v.fontSize, 14);
    v.LoadXML(Noeud(doc, "TEXTE", {{"FontSize", "9.5"}}));
    EXPECT_EQ(v.fontSize, 9.5f);
}

TEST_F(DessinTexte, FileTextsSurviveOneResetXmlOnesNone)
{
    QDomDocument doc;
    auto xml = std::make_unique<TdessinText>(g);
    xml->LoadXML(Noeud(doc, "TEXTE", {{"Texte", "xml"}}));
    // The text loaded from XML has dataFile false, so a reset removes it.
    auto *lu = g.DessinTexts.Add(std::move(xml));
    auto fichier = std::make_unique<TdessinText>(g);
    fichier->dataFile = true;
    auto *f = g.DessinTexts.Add(std::move(fichier));
    auto ligne = std::make_unique<TdessinLine>(g);
    ligne->dataFile = true;
    auto *l = g.DessinLines.Add(std::move(ligne));
    // The first reset keeps only items marked dataFile, and those are the very same objects.
    g.Reset();
    ASSERT_EQ(g.DessinTexts.size(), 1u);
    EXPECT_NE(g.DessinTexts[0].get(), lu);
    EXPECT_EQ(g.DessinTexts[0].get(), f);
    ASSERT_EQ(g.DessinLines.size(), 1u);
    EXPECT_EQ(g.DessinLines[0].get(), l);
    // The graph's own items (two deviation lines, the data cursor, the origin cross, the
    // selection), the text and the line.
    EXPECT_EQ(g.Calque().size(), 7u);
    // The second reset removes the items kept by the first, leaving only the graph's five.
    g.Reset();
    EXPECT_TRUE(g.DessinTexts.empty());
    EXPECT_TRUE(g.DessinLines.empty());
    EXPECT_EQ(g.Calque().size(), 5u);
}

} // namespace
