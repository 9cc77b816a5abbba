// The residuals graph: model 1's residuals on the current page, their range widened to the
// Student limit and made symmetric, the two "95%" lines inside the abscissa range.
#include "graphe_fixture.h"

#include "graph/graphkerDessin.h"
#include "numerics/constmes.h"
#include "numerics/statcalc.h"

namespace {

class GrapheResidu : public GrapheVues
{
protected:
    void SetUp() override
    {
        GrapheVues::SetUp();
        t = variable("t", "s");
        y = variable("y", "m");
        indexe();
        p = &page(10);
        remplit(*p, t, [](int i) { return 10.0 + i; });
        remplit(*p, y, [](int i) { return 2.0 * i; });
        Tmodele &m = *Modeles[1];
        m.indexX = t;
        m.indexY = y;
        NbreModele = 1;
        p->Debut[1] = 2;
        p->Fin[1] = 6;
        p->ModeleCalcule = true;
        residu().etatModele = {ModeleDefini, ModeleConstruit};
    }
    // The fit's residuals of rows Debut..Fin and their Student limit.
    void residus(const TVecteur &r, double t95)
    {
        auto &stat = Modeles[1]->ResiduStat;
        if (!stat)
            stat = std::make_unique<TcalculStatistiqueResidu>();
        stat->SetValeur(int(r.size()), 2);
        stat->Residus = r;
        stat->t95 = t95;
        stat->StatOK = true;
    }
    TcanvasEnregistreur peint(double mini = 10, double maxi = 19)
    {
        TcanvasEnregistreur c;
        residu().modif.inclut(gmXY);
        residu().PaintBoxPaint(c, QSizeF(800, 200), mini, maxi);
        return c;
    }
    CodeGrandeur t = 0, y = 0;
    Tpage *p = nullptr;
};

TEST_F(GrapheResidu, SansModeleAjusteLeGrapheEstVide)
{
    residus({0.1, -0.1, 0.2, 0, 0.1}, 1);
    p->ModeleCalcule = false;
    peint();
    EXPECT_TRUE(residu().courbes.empty());
    EXPECT_FALSE(residu().grapheOK);

    p->ModeleCalcule = true;
    Modeles[1]->ResiduStat->StatOK = false;
    residu().Reset();
    peint();
    EXPECT_TRUE(residu().courbes.empty());
}

TEST_F(GrapheResidu, EtendueSymetriqueAuMoinsLaLimiteDeStudent)
{
    struct Tcas { TVecteur r; double t95; double etendue; };
    const Tcas cas[] = {
        {{0.1, -0.2, 0.05, 0, 0.2}, 1, 1.1}, // within ±0.2 t95
        {{-3, 1, 0, 0.5, -1}, 1, 3},         // the largest residual
        {{-3, 1, 0, 0.5, -1}, 4, 4.4},       // 1.1 t95 when larger
    };
    for (const Tcas &c : cas) {
        residus(c.r, c.t95);
        residu().Reset();
        peint();
        EXPECT_DOUBLE_EQ(residu().Etendue(), c.etendue);
        EXPECT_DOUBLE_EQ(residu().monde[1].mini, -residu().monde[1].maxi);
        EXPECT_GT(residu().monde[1].maxi, c.etendue);
        EXPECT_LT(residu().monde[1].maxi, 1.5 * c.etendue);
    }
}

TEST_F(GrapheResidu, CourbeRougeDesResidusSurLAbscisseDuModele)
{
    residus({0.1, -0.2, 0.05, 0, 0.2}, 1);
    peint(10, 19);
    ASSERT_EQ(residu().courbes.size(), 1u);
    const TCourbe &c = *residu().courbes[0];
    EXPECT_EQ(c.Couleur, 0xFFFF0000u);
    EXPECT_EQ(c.Motif, mCroix);
    EXPECT_EQ(c.trace, (TsetTrace{trResidus}));
    EXPECT_EQ(*c.valX, TVecteur({12, 13, 14, 15, 16}));
    EXPECT_EQ(*c.valY, TVecteur({0.1, -0.2, 0.05, 0, 0.2}));
    EXPECT_DOUBLE_EQ(residu().monde[0].mini, 10);
    EXPECT_DOUBLE_EQ(residu().monde[0].maxi, 19);
    EXPECT_TRUE(residu().modif.vide());
}

// The residuals reach -20 mV: the range is ±20 mV, and its graduation is labelled at both
// ends, 20 as well as -20.
TEST_F(GrapheResidu, LesDeuxBoutsDeLaGraduationSontEcrits)
{
    grandeurs[y]->setNomUnite(QStringLiteral("V"));
    residus({0.005, -0.02, 0.01, 0, 0.012}, 0.004);
    const TcanvasEnregistreur c = peint();
    QStringList textes;
    for (const Tprimitive &t : c.deGenre(Tprimitive::Texte))
        textes << t.texte;
    ASSERT_DOUBLE_EQ(residu().Etendue(), 0.02) << textes.join(u'|').toStdString();
    for (const char *attendu : {"-20", "0", "20"})
        EXPECT_TRUE(textes.contains(QString::fromLatin1(attendu))) << attendu << ": " << textes.join(u'|').toStdString();
}

// The labels stand at a third and two thirds of the abscissa range, inside it.
TEST_F(GrapheResidu, LesDeuxEtiquettesSontDansLePremierMonde)
{
    residus({0.1, -0.2, 0.05, 0, 0.2}, 1);
    peint(100, 160);
    ASSERT_EQ(residu().DessinTexts.size(), 2u);
    ASSERT_EQ(residu().DessinLines.size(), 2u);
    const double attendus[] = {120, 140};
    const double niveaux[] = {-1, 1};
    for (std::size_t k = 0; k < 2; ++k) {
        const TdessinText &e = *residu().DessinTexts[k];
        EXPECT_EQ(e.TexteBrut, constmes::Residu95);
        EXPECT_DOUBLE_EQ(e.xReal, attendus[k]);
        EXPECT_DOUBLE_EQ(e.yReal, niveaux[k]);
        EXPECT_GE(e.xReal, residu().monde[0].mini);
        EXPECT_LE(e.xReal, residu().monde[0].maxi);
        EXPECT_DOUBLE_EQ(residu().DessinLines[k]->yReal, niveaux[k]);
    }
}

// The main graph's zoom reaches the residuals at their next paint.
TEST_F(GrapheResidu, LeZoomDuGrapheDesVariablesDeplaceLAbscisse)
{
    residus({0.1, -0.2, 0.05, 0, 0.2}, 1);
    coordonnee(1, "t", "y");
    TcanvasEnregistreur c;
    graphe().PaintBoxPaint(c, QSizeF(800, 600));
    graphe().AffecteZoomArriere();
    const double mini = graphe().monde[0].mini, maxi = graphe().monde[0].maxi;
    peint(mini, maxi);
    EXPECT_DOUBLE_EQ(residu().monde[0].mini, mini);
    EXPECT_DOUBLE_EQ(residu().monde[0].maxi, maxi);
}

// Every paint takes the variables graph's range, also when the curve is not built again:
// the curve stays, world 0, the lines' start and the labels follow.
TEST_F(GrapheResidu, ChaquePeintureSuitLAbscisseDuGrapheDesVariables)
{
    residus({0.1, -0.2, 0.05, 0, 0.2}, 1);
    peint(10, 19);
    const auto courbe = residu().courbes.at(0);
    const double etendues[][2] = {{12, 15}, {-30, 60}, {10, 19}};
    for (const auto &e : etendues) {
        TcanvasEnregistreur c;
        residu().PaintBoxPaint(c, QSizeF(800, 200), e[0], e[1]);
        ASSERT_EQ(residu().courbes.size(), 1u);
        EXPECT_EQ(residu().courbes[0], courbe);
        EXPECT_DOUBLE_EQ(residu().monde[0].mini, e[0]);
        EXPECT_DOUBLE_EQ(residu().monde[0].maxi, e[1]);
        for (std::size_t k = 0; k < 2; ++k) {
            EXPECT_DOUBLE_EQ(residu().DessinLines[k]->xReal, e[0]);
            EXPECT_DOUBLE_EQ(residu().DessinTexts[k]->xReal, e[0] + double(k + 1) * (e[1] - e[0]) / 3);
        }
    }
}

} // namespace
