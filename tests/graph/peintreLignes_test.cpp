// The QPainter canvas draws a batch of strokes merged per pixel column, and a batch of
// filled cells as one image, when that leaves the pixels as they are: each picture is
// compared with the same strokes and cells handed one by one to the painter.
#include "dessin_fixture.h"

#include "graph/graphkerTrace.h"
#include "numerics/fft.h"

#include <random>
#include <span>

namespace {

// The canvas as it was: every stroke straight to the painter.
class TpeintreBrut : public TcanvasPainter
{
public:
    explicit TpeintreBrut(QPainter &p) : TcanvasPainter(p), p_(p) {}
    void drawLines(std::span<const QLineF> traits) override { p_.drawLines(traits.data(), int(traits.size())); }
    void fillRects(std::span<const QRectF> rects, std::span<const TAlphaColor> couleurs) override
    {
        Tcanvas::fillRects(rects, couleurs);
    }

private:
    QPainter &p_;
};

// The pixels of f(canvas) painted on a grey image, through the merging canvas or the plain one.
template <class F>
QImage Peint(bool brut, F f, int W = 200, int H = 150)
{
    QImage image(W, H, QImage::Format_ARGB32_Premultiplied);
    image.fill(0xFF808080);
    QPainter p(&image);
    std::unique_ptr<TcanvasPainter> c = brut ? std::make_unique<TpeintreBrut>(p) : std::make_unique<TcanvasPainter>(p);
    f(p, *c);
    p.end();
    return image;
}

// Vertical downward strokes of one pixel at least, several per column, their ends on
// sixty-fourths, on half pixels and anywhere: overlapping, touching and apart.
std::vector<QLineF> Traits(unsigned graine)
{
    std::mt19937 gen(graine);
    std::uniform_int_distribution<int> quart(0, 3);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<QLineF> r;
    double x = 2;
    for (int i = 0; i < 3000; ++i) {
        x += quart(gen) == 0 ? 1 : 0.03125 * quart(gen);
        auto fin = [&](double v) {
            switch (quart(gen)) {
            case 0: return std::floor(v * 64) / 64;
            case 1: return std::floor(v) + 0.5;
            default: return v;
            }
        };
        const double haut = fin(140 * u(gen) - 5), longueur = 1 + 30 * u(gen) * u(gen);
        const double xs = fin(x);
        r.emplace_back(xs, haut, xs, haut + longueur);
        if (x > 195)
            x = 2;
    }
    return r;
}

TEST(PeintreLignes, MergedStrokesDrawTheSamePixels)
{
    const struct
    {
        const char *nom;
        QTransform t;
        QColor couleur;
        bool lisse;
        bool montant; // one stroke drawn upwards: the batch goes out as it is
    } cas[] = {
        {"plain", {}, Qt::red, false, false},
        {"moved by whole pixels", QTransform::fromTranslate(3, -7), Qt::blue, false, false},
        {"moved by half a pixel", QTransform::fromTranslate(0.5, 0.25), Qt::blue, false, false},
        {"scaled", QTransform::fromScale(1.5, 1.5), Qt::black, false, false},
        {"translucent", {}, QColor(0, 0, 255, 100), false, false},
        {"antialiased", {}, Qt::black, true, false},
        {"one stroke upwards", {}, Qt::black, false, true},
    };
    for (const auto &k : cas)
        for (unsigned graine = 1; graine <= 3; ++graine) {
            std::vector<QLineF> traits = Traits(graine);
            if (k.montant)
                traits[100] = QLineF(traits[100].p2(), traits[100].p1());
            auto dessine = [&](QPainter &p, TcanvasPainter &c) {
                p.setTransform(k.t);
                p.setRenderHint(QPainter::Antialiasing, k.lisse);
                c.setStroke(TStrokeDash::Solid, 1, k.couleur.rgba());
                c.drawLines(traits);
            };
            EXPECT_EQ(Peint(false, dessine), Peint(true, dessine)) << k.nom << ", strokes " << graine;
        }
}

// Cells of fractional edges, on half pixels and anywhere, overlapping, some beyond the
// image or turned over (negative sizes), in a few colours.
std::vector<QRectF> Cellules(unsigned graine, std::vector<TAlphaColor> &couleurs, bool opaques)
{
    std::mt19937 gen(graine);
    std::uniform_real_distribution<double> u(0, 1);
    std::uniform_int_distribution<int> cas(0, 3);
    std::vector<QRectF> r;
    couleurs.clear();
    for (int i = 0; i < 2000; ++i) {
        auto v = [&](double a, double b) {
            const double x = a + (b - a) * u(gen);
            return cas(gen) == 0 ? std::floor(x) + 0.5 : x;
        };
        r.emplace_back(v(-20, 210), v(-20, 160), v(-4, 12), v(-3, 6));
        couleurs.push_back((opaques || i % 3 ? 0xFF000000u : 0x80000000u) | (gen() & 0xFFFFFF));
    }
    return r;
}

TEST(PeintreLignes, CellsLaidOutAsOneImageDrawTheSamePixels)
{
    const struct
    {
        const char *nom;
        QTransform t;
        bool opaques, lisse;
    } cas[] = {
        {"plain", {}, true, false},
        {"moved by whole pixels", QTransform::fromTranslate(-7, 5), true, false},
        {"moved by half a pixel", QTransform::fromTranslate(0.5, 0), true, false},
        {"scaled", QTransform::fromScale(2, 1), true, false},
        {"translucent cells", {}, false, false},
        {"antialiased", {}, true, true},
    };
    for (const auto &k : cas)
        for (unsigned graine = 1; graine <= 3; ++graine) {
            std::vector<TAlphaColor> couleurs;
            const std::vector<QRectF> cellules = Cellules(graine, couleurs, k.opaques);
            auto dessine = [&](QPainter &p, TcanvasPainter &c) {
                p.setTransform(k.t);
                p.setRenderHint(QPainter::Antialiasing, k.lisse);
                c.fillRects(cellules, couleurs);
                c.fillRect(QRectF(0, 0, 30, 30)); // the fill is the last cell's colour
            };
            EXPECT_EQ(Peint(false, dessine), Peint(true, dessine)) << k.nom << ", cells " << graine;
        }
}

// Whole graphs of a document, painted as the program paints them.
struct PeintreGraphes : Dessin
{
    CodeGrandeur t = 0, x = 0, u = 0, z = 0;
    void SetUp() override
    {
        Dessin::SetUp();
        t = Exp("t", "s");
        x = Exp("x", "V");
        u = Exp("u", "m");
        z = Exp("z", "m");
    }
    QImage Graphe(bool brut)
    {
        return Peint(
            brut,
            [&](QPainter &, TcanvasPainter &c) {
                g.grapheOK = true;
                g.Draw(c, QSizeF(800, 600));
            },
            800, 600);
    }
};

TEST_F(PeintreGraphes, GraphsDrawTheSamePixelsAsStrokeByStroke)
{
    const struct
    {
        const char *nom;
        int lignes;
        bool temps; // x(t), else z(u)
        TsetTrace trace;
    } cas[] = {
        {"time signal", 131072, true, {trLigne}},
        {"short time signal", 1024, true, {trLigne}},
        {"zig-zag", 4000, false, {trLigne}},
        {"points with marks", 300, false, {trPoint}},
        {"line and marks", 2000, true, {trLigne, trPoint}},
    };
    for (const auto &k : cas) {
        g.Reset();
        Tpage &p = Page(k.lignes);
        Remplit(p, t, [](int i) { return i * 1e-4; });
        Remplit(p, x, [](int i) { return std::sin(i * 2e-3) + 0.3 * std::sin(i * 0.7) + (i % 997 == 0 ? 2 : 0); });
        Remplit(p, u, [](int i) { return i; });
        Remplit(p, z, [](int i) { return i % 2 + 0.01 * (i % 7); });
        auto c = k.temps ? Courbe(t, x) : Courbe(u, z);
        c->trace = k.trace;
        c->Motif = mCroix;
        c->StyleT = TStrokeDash::Solid;
        c->Couleur = 0xFFFF0000;
        const QImage rapide = Graphe(false);
        EXPECT_EQ(rapide, Graphe(true)) << k.nom;
        int rouges = 0; // the curve is there
        for (int y = 0; y < rapide.height(); ++y)
            for (int i = 0; i < rapide.width(); ++i)
                rouges += rapide.pixel(i, y) == 0xFFFF0000u;
        EXPECT_GT(rouges, 500) << k.nom;
    }
}

TEST_F(PeintreGraphes, SpectrogramDrawsTheSamePixelsAsCellByCell)
{
    Page(10);
    Tfourier &F = Fourier();
    F.Sonagramme = std::make_unique<TmatriceSonagramme>();
    for (std::size_t j = 0; j <= 100; ++j)
        for (std::size_t k = 0; k < 1025; ++k)
            (*F.Sonagramme)[j][k] = float(std::exp(-std::pow((double(k) - 2.0 * double(j)) / 20.0, 2)) + 1e-3 * double(k % 7));
    F.NbreColSon = 101;
    F.PasSon = 32;
    TVecteur temps(32 * 102), freq(300);
    for (std::size_t i = 0; i < temps.size(); ++i)
        temps[i] = double(i) / 8000;
    for (std::size_t k = 0; k < freq.size(); ++k)
        freq[k] = 10.0 * double(k);
    auto c = Points(temps, freq);
    c->trace = {trSonagramme};
    const bool avant = ReglagesGraphe.FaussesCouleurs;
    for (const bool fausses : {true, false}) {
        ReglagesGraphe.FaussesCouleurs = fausses;
        EXPECT_EQ(Graphe(false), Graphe(true)) << fausses;
    }
    ReglagesGraphe.FaussesCouleurs = avant;
    F.Sonagramme.reset();
}

} // namespace
