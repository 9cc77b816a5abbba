// The equivalence tool of the Graphe tab on a generated titration of known equivalence
// volume: a click near the jump marks the point found by parallel tangents, draws the
// tangents and shows its value.
#include "graphe_fixture.h"

#include "graph/graphkerEquivalence.h"
#include "numerics/reglagesCalcul.h"
#include "views/ongletGraphe.h"

#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

// pH of 20.0 mL of a weak acid (0.010 mol/L, pKa 4.76) after V mL of strong base at 0.020
// mol/L, from the charge balance: the equivalence volume is 10.0 mL.
double pHTitrage(double V)
{
    const double ka = std::pow(10.0, -4.76), ke = 1e-14;
    const double volume = 20.0 + V, cA = 0.010 * 20.0 / volume, cB = 0.020 * V / volume;
    double bas = 0, haut = 14;
    for (int k = 0; k < 80; ++k) {
        const double ph = (bas + haut) / 2, h = std::pow(10.0, -ph);
        if (h + cB - ke / h - cA * ka / (ka + h) > 0)
            bas = ph;
        else
            haut = ph;
    }
    return (bas + haut) / 2;
}

class EquivalenceGraphe : public GrapheVues
{
protected:
    void SetUp() override
    {
        GrapheVues::SetUp();
        reglagesGraphe = ReglagesGraphe;
        reglagesCalcul = ReglagesCalcul;
        fenetre->show();
        fenetre->TimerDemarrage->stop();
        fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
        // Every 0.5 mL, every 0.2 mL within 2 mL of the equivalence, as a titration is done.
        for (double v = 0; v <= 20 + 1e-9; v = std::round((v + (std::fabs(v - 10) > 2 ? 0.5 : 0.2)) * 10) / 10)
            volumes.push_back(v);
        V = variable("V", "mL");
        pH = variable("pH");
        indexe();
        Tpage &p = page(int(volumes.size()));
        remplit(p, V, [&](int i) { return volumes[std::size_t(i)]; });
        remplit(p, pH, [&](int i) { return pHTitrage(volumes[std::size_t(i)]); });
        pageCourante = 1;
        coordonnee(1, "V", "pH");
        graphe().modif.inclut(gmXY);
        fenetre->PaintBox1->grab();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        ReglagesGraphe = reglagesGraphe;
        ReglagesCalcul = reglagesCalcul;
        GrapheVues::TearDown();
    }
    QPoint point(double v)
    {
        const TCourbe &c = *graphe().courbes.front();
        const auto i = std::size_t(std::find_if(volumes.begin(), volumes.end(),
                                                [&](double x) { return std::fabs(x - v) < 1e-9; }) -
                                   volumes.begin());
        QPointF P;
        graphe().WindowRT((*c.valX)[i], (*c.valY)[i], c.iMondeC, P);
        return P.toPoint();
    }

    std::vector<double> volumes;
    CodeGrandeur V = 0, pH = 0;
    TreglagesGraphe reglagesGraphe;
    TreglagesCalcul reglagesCalcul;
};

} // namespace

TEST_F(EquivalenceGraphe, AClickNearTheJumpMarksTheEquivalencePointWithItsTangentsAndValue)
{
    // On the jump itself, on its flanks, and on the bends on either side.
    for (const double clic : {10.0, 9.8, 10.2, 9.0, 11.0}) {
        graphe().ResetEquivalence();
        ReglagesCalcul.NbreDerivee = reglagesCalcul.NbreDerivee;
        graphe().onglet->EquivalenceItem->trigger();
        ASSERT_EQ(graphe().curseur, curEquivalence);
        QTest::mouseClick(fenetre->PaintBox1, Qt::LeftButton, {}, point(clic));
        const auto &liste = graphe().Equivalences[1];
        ASSERT_EQ(liste.size(), 1u) << clic;
        const Tequivalence &e = *liste[0];
        EXPECT_NEAR(e.ve, 10.0, 0.1) << clic;
        EXPECT_GT(e.phe, 7) << clic; // a weak acid: basic at equivalence
        EXPECT_LT(e.phe, 10) << clic;
        EXPECT_LT(e.x1, e.ve) << clic;
        EXPECT_GT(e.x2, e.ve) << clic;
        // Painted: the tangents in red, the point's value written under the plot.
        TcanvasEnregistreur rec;
        graphe().PaintBoxPaint(rec, QSizeF(fenetre->PaintBox1->size()));
        const Tequivalence &p = *graphe().Equivalences[1][0]; // as the painting left it
        EXPECT_NEAR(p.ve, 10.0, 0.1) << clic;
        int rouges = 0;
        for (const Tprimitive &l : rec.deGenre(Tprimitive::Ligne))
            rouges += l.couleur == 0xFFFF0000u;
        EXPECT_GE(rouges, 5) << clic; // two reminder lines, three parallels, their ticks
        const QString attendu = QStringLiteral("V=") + grandeurs[V]->formatValeurEtUnite(p.ve);
        bool ecrit = false;
        for (const Tprimitive &t : rec.deGenre(Tprimitive::Texte))
            ecrit = ecrit || t.texte.startsWith(attendu);
        EXPECT_TRUE(ecrit) << clic << ' ' << attendu.toStdString();
        std::printf("click at V = %.1f mL: equivalence V = %.4f mL, pH = %.3f (painted %.4f mL, \"%s\")\n", clic, e.ve,
                    e.phe, p.ve, qPrintable(attendu));
    }
    fenetre->PaintBox1->update();
    capture(fenetre->GraphePanel, QStringLiteral("equivalence_titrage"));
}
