// Painting of a whole graph: the steps of Draw, on the recorder and on an image.
#include "dessin_fixture.h"

#include "numerics/constmes.h"

namespace {

// A curve y = x² over 0..10 on page 1, in t (s) and x (m).
struct DessinSimple : Dessin
{
    CodeGrandeur t = 0, x = 0;
    void SetUp() override
    {
        Dessin::SetUp();
        t = Exp("t", "s");
        x = Exp("x", "m");
        Tpage &p = Page(11);
        Remplit(p, t, [](int i) { return double(i); });
        Remplit(p, x, [](int i) { return double(i * i); });
    }
};

TEST_F(DessinSimple, MeasuresOfAn800By600Box)
{
    Courbe(t, x);
    Dessine();
    EXPECT_EQ(g.dimPoint, 5);
    EXPECT_EQ(g.penWidth, 1);
    EXPECT_EQ(g.fontSize, 18);
    EXPECT_EQ(NbrePointsTrace, 4096);
    EXPECT_EQ(g.BorneFenetre, QRectF(QPointF(-50, -600), QPointF(850, 1200)));
    EXPECT_EQ(g.monde[0].minInt, -50);
    EXPECT_EQ(g.monde[3].maxInt, 1200);
    EXPECT_EQ(g.LargCarac, 8);
    EXPECT_EQ(g.HautCarac, 16);
    EXPECT_FLOAT_EQ(g.Marge, 3.2f);
    EXPECT_FLOAT_EQ(g.margeCaracY, -19.2f);
    // The white background comes first.
    ASSERT_GE(rec.primitives.size(), 3u);
    EXPECT_EQ(rec.primitives[0].genre, Tprimitive::Remplissage);
    EXPECT_EQ(rec.primitives[0].couleur, 0xFFFFFFFFu);
    const Tprimitive fond = De(Tprimitive::RectanglePlein).front();
    EXPECT_EQ(fond.rect, QRectF(0, 0, 800, 600));
    EXPECT_EQ(fond.couleur, 0xFFFFFFFFu);
    EXPECT_EQ(g.canvas, nullptr); // the painter is not kept

    // A wide panel keeps twice its width of points; a 49-pixel box is left as it is.
    TailleFenetreGraphe = QPointF(2500, 600);
    Dessine();
    EXPECT_EQ(NbrePointsTrace, 5000);
    Dessine(49, 600);
    EXPECT_TRUE(rec.primitives.empty());
}

TEST_F(DessinSimple, NoDataMessageWithoutCurvesOrPage)
{
    Dessine();
    EXPECT_EQ(Textes(), QStringList{constmes::PasDeDonnees});
    const Tprimitive texte = De(Tprimitive::Texte).front();
    EXPECT_EQ(texte.rect, QRectF(400 - 14 * 4, 300 - 8, 14 * 8, 16)); // centred
    Courbe(t, x);
    pageCourante = 0;
    Dessine();
    EXPECT_EQ(Textes(), QStringList{constmes::PasDeDonnees});
    EXPECT_FALSE(g.grapheOK);
    pageCourante = 1;
    Dessine();
    EXPECT_FALSE(Textes().contains(constmes::PasDeDonnees));
}

TEST_F(DessinSimple, ImageHasAWhiteBackgroundABlackAxisAndTheCurvesColour)
{
    auto c = Courbe(t, x);
    c->Motif = mCarrePlein;
    c->Couleur = 0xFFFF0000;
    const QImage image = Image("smoke");
    EXPECT_EQ(image.pixel(790, 300), 0xFFFFFFFFu);
    EXPECT_EQ(image.pixel(0, 0), 0xFFFFFFFFu);
    // The X axis line, black, at the bottom of the curve area.
    const int y = int(g.LimiteCourbe.bottom());
    bool noir = false;
    for (int dy = -1; dy <= 1; ++dy)
        noir = noir || image.pixel(600, y + dy) == 0xFF000000u;
    EXPECT_TRUE(noir);
    // Point (5, 25): a filled red square around its pixel.
    const double px = g.monde[0].pixel(5), py = g.monde[1].pixel(25);
    EXPECT_EQ(image.pixel(int(std::lround(px)), int(std::lround(py))), 0xFFFF0000u);
}

TEST_F(DessinSimple, OneTitleForTwoCurvesOfAQuantity)
{
    Courbe(t, x);
    Tpage &p2 = Page(11);
    Remplit(p2, t, [](int i) { return double(i); });
    Remplit(p2, x, [](int i) { return 2.0 * i; });
    Courbe(t, x, 1, 2);
    Dessine();
    const auto titres = De(Tprimitive::TexteVertical);
    ASSERT_EQ(titres.size(), 1u);
    EXPECT_EQ(titres[0].texte, QStringLiteral("x/m"));
    EXPECT_EQ(g.TitreY.size(), 1u);
    EXPECT_EQ(Textes().count(QStringLiteral("t/s")), 1);
}

TEST_F(DessinSimple, TextQuantityGetsNoAxisNorTitle)
{
    grandeurs[x]->fonct.genreC = g_texte;
    Courbe(t, x);
    Dessine();
    EXPECT_TRUE(De(Tprimitive::TexteVertical).empty());
    for (const Tprimitive &p : De(Tprimitive::Texte))
        EXPECT_NE(p.alV, TTextAlign::Center) << p.texte.toStdString(); // no Y label
    const double gauche = g.LimiteCourbe.left();
    for (const Tprimitive &l : De(Tprimitive::Ligne))
        EXPECT_FALSE(l.p1.x() == gauche && l.p2.x() == gauche && l.p1.y() != l.p2.y()); // no Y axis line
    EXPECT_TRUE(Textes().contains(QStringLiteral("t/s")));
}

TEST_F(Dessin, YTitlesStackedAboutTheMiddleOfTheLeftSide)
{
    g.canvas = &rec; // "  " is 16 pixels wide
    g.LimiteFenetre = QRectF(0, 0, 800, 600);
    g.TitreY.resize(2);
    g.TitreY[0].Width = 100;
    g.TitreY[1].Width = 60;
    g.EmpileTitresY();
    EXPECT_EQ(g.TitreY[0].Position.y(), 396); // (600 - (2·16 + 160)) / 2 = 204 above the bottom
    EXPECT_EQ(g.TitreY[1].Position.y(), 280);
    g.TitreY.resize(12);
    for (TtitreY &t : g.TitreY)
        t.Width = 100;
    g.EmpileTitresY(); // taller than the box: from the bottom
    EXPECT_EQ(g.TitreY[0].Position.y(), 600);
    // The abscissa axis at 560: no title below it; 5 titles of 100 and their spaces (580) are
    // more than the 560 above it, so they are written smaller, 96 each.
    g.LimiteCourbe = QRectF(60, 10, 730, 550);
    g.TitreY.resize(5);
    for (TtitreY &t : g.TitreY) {
        t.Width = 100;
        t.taille = 12;
    }
    g.EmpileTitresY();
    EXPECT_EQ(g.TitreY[0].Position.y(), 560);
    EXPECT_FLOAT_EQ(g.TitreY[0].Width, 96);
    EXPECT_FLOAT_EQ(g.TitreY[0].taille, 12 * 0.96f);
    EXPECT_NEAR(g.TitreY[4].Position.y() - g.TitreY[4].Width, 16, 1e-3);
}

TEST_F(DessinSimple, YTitleIsTurnedTextAtItsPlace)
{
    Courbe(t, x);
    Dessine();
    const auto titres = De(Tprimitive::TexteVertical);
    ASSERT_EQ(titres.size(), 1u);
    // "x/m": 24 pixels + Marge, centred on the left side.
    const double largeur = 24 + 3.2 + 16;
    EXPECT_NEAR(titres[0].ancre.y(), 600 - (600 - largeur) / 2, 1e-4);
    EXPECT_EQ(titres[0].ancre.x(), 0);
    EXPECT_EQ(titres[0].couleur, g.courbes[0]->Couleur);
    EXPECT_EQ(titres[0].rect.bottom(), titres[0].ancre.y()); // it reads upwards
}

} // namespace

#include "graph/graphkerPaintBox.h"

namespace {

TEST_F(DessinSimple, PaintBoxPaintsTheGraphWithItsOverlays)
{
    TPaintBox boite;
    boite.resize(640, 480);
    TgrapheMes vue(&boite);
    auto c = vue.AjouteCourbe(pages[1]->ValeurVar[std::size_t(t)], pages[1]->ValeurVar[std::size_t(x)], 1, 11,
                              grandeurs[std::size_t(t)], grandeurs[std::size_t(x)], 1);
    c->trace = {trLigne, trPoint};
    c->Couleur = 0xFF008000;
    c->StyleT = TStrokeDash::Solid;
    vue.LineEcartY->Visible = true; // an overlay line across the middle
    vue.LineEcartY->P1 = QPointF(0, 240.5);
    vue.LineEcartY->P2 = QPointF(640, 240.5);
    vue.LineEcartY->couleur = 0xFFFF00FF;
    vue.LineEcartY->dash = TStrokeDash::Solid;
    TailleFenetreGraphe = QPointF(640, 480);
    boite.OnPaint = [&](Tcanvas &canvas) {
        vue.grapheOK = true;
        vue.Draw(canvas, boite.size());
    };
    const QImage image = boite.grab().toImage();
    const QString dossier = qEnvironmentVariable("MESURIEL_PNG");
    if (!dossier.isEmpty())
        image.save(QDir(dossier).filePath(QStringLiteral("boite.png")));
    EXPECT_EQ(image.pixel(320, 240), 0xFFFF00FFu);
    EXPECT_EQ(image.pixel(630, 10), 0xFFFFFFFFu);
    const QPointF P(vue.monde[0].pixel(10), vue.monde[1].pixel(100));
    EXPECT_EQ(image.pixel(int(P.x()), int(P.y())), 0xFF008000u); // the last point's marker
    vue.Reset();
}

} // namespace
