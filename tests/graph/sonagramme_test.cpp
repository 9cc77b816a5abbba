// The spectrogram's cells and colours, and its colour scale.
#include "dessin_fixture.h"

#include "graph/graphkerTrace.h"
#include "numerics/fft.h"

namespace {

TEST(CouleurSonagramme, TwoDecadesInFalseColoursOrGrey)
{
    const int decades = ReglagesGraphe.DecadedB;
    const bool fausses = ReglagesGraphe.FaussesCouleurs;
    ReglagesGraphe.DecadedB = 2;
    ReglagesGraphe.FaussesCouleurs = true;
    EXPECT_EQ(CouleurSonagramme(0.1), 0xFF00FF00u); // log10(0.1)/2 + 1 = 0.5
    EXPECT_EQ(CouleurSonagramme(1), 0xFFFF0000u);
    EXPECT_EQ(CouleurSonagramme(0), 0xFF0000FFu); // no logarithm: the blue end
    EXPECT_EQ(CouleurSonagramme(0.001), 0xFF0000FFu); // below the two decades
    EXPECT_EQ(CouleurSonagramme(NaN), 0xFF0000FFu);
    ReglagesGraphe.FaussesCouleurs = false;
    EXPECT_EQ(CouleurSonagramme(0.1), 0xFF7F7F7Fu); // 255 - Round(127.5) = 127
    EXPECT_EQ(CouleurSonagramme(0), 0xFFFFFFFFu);
    ReglagesGraphe.DecadedB = 0; // the value itself
    EXPECT_EQ(CouleurSonagramme(1), 0xFF000000u);
    ReglagesGraphe.DecadedB = decades;
    ReglagesGraphe.FaussesCouleurs = fausses;
}

struct Sonagramme : Dessin
{
    void SetUp() override
    {
        Dessin::SetUp();
        g.canvas = &rec;
        g.monde[0].a = 1; // x pixel = 100 + t
        g.monde[0].b = 100;
        g.monde[1].a = -1; // y pixel = 500 - f
        g.monde[1].b = 500;
        for (int m = 0; m <= 1; ++m) {
            g.monde[m].minInt = -1000;
            g.monde[m].maxInt = 2000;
        }
        Tfourier &F = Fourier();
        F.Sonagramme = std::make_unique<TmatriceSonagramme>();
        for (auto &colonne : *F.Sonagramme)
            colonne.fill(0.1f);
        (*F.Sonagramme)[1][1] = 1;
        (*F.Sonagramme)[2][3] = 0;
        F.NbreColSon = 4;
        F.PasSon = 10;
        ReglagesGraphe.DecadedB = 2;
        ReglagesGraphe.FaussesCouleurs = true;
    }
    void TearDown() override
    {
        Fourier().Sonagramme.reset();
        Fourier().NbreColSon = 0;
        Dessin::TearDown();
    }
    std::shared_ptr<TCourbe> Son(int echantillons)
    {
        TVecteur t(std::size_t(echantillons), 0.0);
        for (int i = 0; i < echantillons; ++i)
            t[std::size_t(i)] = i;
        // Bins every 100 Hz; the first zero after bin 0 ends them.
        auto c = Points(t, {0, 100, 200, 300, 0, 500});
        c->trace = {trSonagramme};
        return c;
    }
};

TEST_F(Sonagramme, OneFilledCellPerColumnAndBin)
{
    auto c = Son(45);
    TraceSonagramme(g, *c);
    const auto cellules = De(Tprimitive::RectanglePlein);
    ASSERT_EQ(cellules.size(), 9u); // columns 1..3, bins 1..3
    // Column 1 from the middle of the first two samples to the middle of samples 0 and 20.
    EXPECT_EQ(cellules[0].rect, QRectF(QPointF(100.5, 350), QPointF(111, 450)));
    EXPECT_EQ(cellules[0].couleur, 0xFFFF0000u);
    EXPECT_EQ(cellules[1].rect, QRectF(QPointF(100.5, 250), QPointF(111, 350)));
    EXPECT_EQ(cellules[1].couleur, 0xFF00FF00u);
    EXPECT_EQ(cellules[5].rect, QRectF(QPointF(110, 150), QPointF(126, 250)));
    EXPECT_EQ(cellules[5].couleur, 0xFF0000FFu);
    EXPECT_EQ(cellules[8].rect, QRectF(QPointF(125, 150), QPointF(136, 250)));
}

TEST_F(Sonagramme, CellsStayWithinTheSoundAndThePagesTransform)
{
    // A sound of 40 samples holds no sample 40: its third column is not drawn.
    auto c = Son(40);
    TraceSonagramme(g, *c);
    EXPECT_EQ(De(Tprimitive::RectanglePlein).size(), 6u);
    // The current page's transform of 4 points has 2 bins: bin 1 only.
    rec.primitives.clear();
    Tpage &p = Page(4);
    p.NbreFFT = 4;
    TraceSonagramme(g, *c);
    EXPECT_EQ(De(Tprimitive::RectanglePlein).size(), 2u);
}

TEST_F(Sonagramme, ColourScaleOfAShortBandAndThroughDraw)
{
    g.LimiteFenetre = QRectF(0, 0, 800, 600);
    g.LargCarac = 8;
    g.monde[1].courbeTop = 100;
    g.monde[1].courbeBottom = 200;
    EchelleSonagramme(g); // Round(100/256) = 0 pixels a step: 1 instead
    const auto l = De(Tprimitive::Ligne);
    ASSERT_EQ(l.size(), 101u);
    EXPECT_EQ(l[0].p1, QPointF(0, 200));
    EXPECT_EQ(l[0].p2, QPointF(8, 200));
    EXPECT_EQ(l[0].couleur, 0xFF0000FFu);
    EXPECT_EQ(l[0].epaisseur, 1);
    EXPECT_EQ(l[50].couleur, 0xFF00FF00u);
    EXPECT_EQ(l[100].p1, QPointF(0, 100));
    EXPECT_EQ(l[100].couleur, 0xFFFF0000u);
    rec.primitives.clear();
    g.monde[1].courbeBottom = 612; // 512 pixels: steps of 2
    EchelleSonagramme(g);
    ASSERT_EQ(De(Tprimitive::Ligne).size(), 257u);
    EXPECT_EQ(De(Tprimitive::Ligne)[1].epaisseur, 2);

    Page(4);
    Son(45);
    g.canvas = nullptr;
    Image("sonagramme");
    Dessine();
    EXPECT_EQ(De(Tprimitive::RectanglePlein).size(), 1u + 9u); // the background and the cells
    EXPECT_FALSE(De(Tprimitive::Ligne).empty());
}

// The frequency's title stands beside the colour scale, and the labels beside the title.
TEST_F(Sonagramme, TheFrequencyTitleStandsClearOfTheColourScale)
{
    const CodeGrandeur t = Exp("t", "s"), f = Exp("f", "kHz");
    Tpage &p = Page(45);
    Remplit(p, t, [](int i) { return i; });
    Remplit(p, f, [](int i) { return i < 4 ? 0.1 * i : 0; });
    Courbe(t, f)->trace = {trSonagramme};
    g.canvas = nullptr;
    Image("sonagramme_titre");
    Dessine();
    const auto titres = De(Tprimitive::TexteVertical);
    ASSERT_EQ(titres.size(), 1u);
    EXPECT_EQ(titres[0].texte, u"f/kHz");
    double echelle = -INFINITY; // right end of the colour scale
    for (const Tprimitive &l : De(Tprimitive::Ligne))
        if (l.p1.x() == g.LimiteFenetre.left() && l.p1.y() == l.p2.y() && l.p2.x() - l.p1.x() == g.LargCarac)
            echelle = std::max(echelle, l.p2.x());
    ASSERT_GT(echelle, g.LimiteFenetre.left());
    EXPECT_GE(titres[0].rect.left(), echelle);
    int etiquettes = 0;
    for (const Tprimitive &e : De(Tprimitive::Texte))
        if (e.alH == TTextAlign::Trailing) {
            ++etiquettes;
            EXPECT_GE(e.rect.left(), titres[0].rect.right()) << e.texte.toStdString();
        }
    EXPECT_GT(etiquettes, 2);
}

} // namespace
