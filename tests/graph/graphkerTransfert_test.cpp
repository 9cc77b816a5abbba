// The settings snapshot of the coordinates dialog: in from the graph, out to it.
#include "graph/graphker.h"
#include "graph/graphkerTransfert.h"

#include <gtest/gtest.h>

namespace {

TEST(TransfertGraphe, CreationDefaults)
{
    TtransfertGraphe t;
    // Worlds are indexed 0 to mondeMax, and curves 1 to 6 in the loop below.
    for (int m = 0; m <= mondeMax; ++m) {
        EXPECT_EQ(t.Grad[m], gLin);
        EXPECT_TRUE(t.Zero[m]);
        // The snapshot starts with a dB floor of 0, unlike a new Tmonde whose floor is 1e-6.
        EXPECT_EQ(t.MinidB[m], 0);
    }
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(t.Trace[i], TsetTrace{trLigne});
        EXPECT_EQ(t.Ligne[i], LiDroite);
        EXPECT_EQ(t.nomX[i], "X");
        EXPECT_EQ(t.nomY[i], "Y");
        EXPECT_EQ(t.iMonde[i], 1);
        EXPECT_EQ(t.Couleur[i], 0xFF000000u);
        EXPECT_EQ(t.Style[i], TStrokeDash::Solid);
        EXPECT_EQ(t.Motif[i], mCroix);
    }
    EXPECT_TRUE(t.optionGr.vide());
    EXPECT_TRUE(t.optionModele.vide());
    EXPECT_FALSE(t.SuperPage || t.UseDefaut || t.UseDefautX);
    EXPECT_EQ(t.PasPoint, 1);
    EXPECT_TRUE(t.AutoTick);
    EXPECT_EQ(t.nbreCourbes, 0);
    EXPECT_EQ(t.agraphe, nullptr);
}

TEST(TransfertGraphe, RoundTripLeavesALinearGraphAsItWas)
{
    TgrapheMes g(nullptr);
    g.coordonnee[2].nomX = "t";
    g.coordonnee[2].nomY = "u";
    g.coordonnee[2].iMondeC = 3;
    g.coordonnee[2].Trace = {trPoint, trLigne};
    g.coordonnee[2].Ligne = LiSpline;
    g.coordonnee[2].couleur = 0xFF00FF00;
    g.coordonnee[2].styleT = TStrokeDash::Dot;
    g.coordonnee[2].Motif = mCarre;
    g.monde[3].zeroInclus = false;
    g.monde[4].MinidB = 1e-3;
    g.OptionGraphe = {OgQuadrillage, OgPolaire};
    g.OptionModele = {OmEchelle};
    g.superposePage = true;
    g.useDefaut = true;
    g.useDefautX = true;
    g.AutoTick = false;
    g.PasPoint = 4;
    TtransfertGraphe t;
    t.agraphe = &g;
    t.nbreCourbes = 5;
    // AssignEntree fills the snapshot from agraphe, so agraphe has to be set before the call.
    t.AssignEntree();
    EXPECT_EQ(t.nomY[2], "u");
    EXPECT_EQ(t.iMonde[2], 3);
    EXPECT_FALSE(t.Zero[3]);
    EXPECT_EQ(t.MinidB[4], 1e-3);
    EXPECT_EQ(t.PasPoint, 4);
    // nbreCourbes is left as the caller set it, since AssignEntree does not write it.
    EXPECT_EQ(t.nbreCourbes, 5); // never copied
    TgrapheMes avant(nullptr);
    t.agraphe = &avant;
    // Written out to a graph fresh from its constructor. Both graphs start from the same defaults,
    // so a field-by-field match over every curve and world shows that each value made the full
    // round trip.
    t.AssignSortie();
    {
        const TgrapheMes *h = &avant;
        for (int i = 1; i <= 6; ++i) {
            // Curves and worlds that were never changed are compared too, so a value dropped or
            // shifted in either direction would show up as a mismatch here.
            const TCoordonnee &a = h->coordonnee[i], &b = g.coordonnee[i];
            EXPECT_EQ(a.nomX, b.nomX);
            EXPECT_EQ(a.nomY, b.nomY);
            EXPECT_EQ(a.iMondeC, b.iMondeC);
            EXPECT_EQ(a.Trace, b.Trace);
            EXPECT_EQ(a.Ligne, b.Ligne);
            EXPECT_EQ(a.couleur, b.couleur);
            EXPECT_EQ(a.styleT, b.styleT);
            EXPECT_EQ(a.Motif, b.Motif);
        }
        for (int m = 0; m <= mondeMax; ++m) {
            EXPECT_EQ(h->monde[m].Graduation, g.monde[m].Graduation);
            EXPECT_EQ(h->monde[m].zeroInclus, g.monde[m].zeroInclus);
            EXPECT_EQ(h->monde[m].MinidB, g.monde[m].MinidB);
        }
        EXPECT_EQ(h->OptionGraphe, g.OptionGraphe);
        EXPECT_EQ(h->OptionModele, g.OptionModele);
        EXPECT_TRUE(h->superposePage && h->useDefaut && h->useDefautX);
        EXPECT_FALSE(h->AutoTick);
        EXPECT_EQ(h->PasPoint, 4);
    }
}

TEST(TransfertGraphe, OnlyALinearWorldKeepsItsZero)
{
    TgrapheMes g(nullptr);
    TtransfertGraphe t;
    t.agraphe = &g;
    t.AssignEntree();
    ASSERT_TRUE(t.Zero[1] && t.Zero[2]);
    t.Grad[1] = gLog; // switched in the dialog, zero still ticked
    t.Grad[2] = gdB;
    // On the way out a log or dB world loses zeroInclus in the graph, and the snapshot's Zero is
    // cleared with it. World 0 stays linear and keeps its zero.
    t.AssignSortie();
    EXPECT_EQ(g.monde[1].Graduation, gLog);
    EXPECT_FALSE(g.monde[1].zeroInclus);
    EXPECT_FALSE(t.Zero[1]);
    EXPECT_FALSE(g.monde[2].zeroInclus);
    EXPECT_FALSE(t.Zero[2]);
    EXPECT_TRUE(g.monde[0].zeroInclus);
    EXPECT_TRUE(t.Zero[0]);
}

} // namespace
