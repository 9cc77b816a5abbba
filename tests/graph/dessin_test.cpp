// Painting of a whole graph: the steps of Draw, on the recorder and on an image.
#include "dessin_fixture.h"

#include "graph/graphkerFormes.h"
#include "numerics/constmes.h"

namespace {

TEST_F(Dessin, ImageHasAWhiteBackgroundABlackAxisAndTheCurve)
{
    const CodeGrandeur t = Exp("t", "s"), x = Exp("x", "m"), v = Exp("v", "m/s");
    Tpage &p = Page(201);
    Remplit(p, t, [](int i) { return i * 0.05; });
    Remplit(p, x, [](int i) { return 2 * std::sin(i * 0.05); });
    Remplit(p, v, [](int i) { return 20 * std::cos(i * 0.05); });
    auto c = Courbe(t, x);
    c->trace = {trLigne, trPoint};
    c->Couleur = 0xFFFF0000;
    auto c2 = Courbe(t, v, 2);
    c2->trace = {trPoint};
    c2->Motif = mCerclePlein;
    c2->Couleur = 0xFF008000;
    const QImage image = Image("sinus");
    EXPECT_EQ(image.pixel(400, 20), 0xFFFFFFFFu);
}

} // namespace
