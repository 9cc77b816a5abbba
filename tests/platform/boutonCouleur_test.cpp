// The colour button: its swatch menu, what it reports and what it does not.
#include "platform/boutonCouleur.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <QWidgetAction>
#include <gtest/gtest.h>

#include <vector>

TEST(BoutonCouleur, TheMenuChoosesAndReports)
{
    TboutonCouleur b;
    std::vector<TAlphaColor> choisies;
    QObject::connect(&b, &TboutonCouleur::couleurChoisie, [&](TAlphaColor c) { choisies.push_back(c); });
    b.setCouleur(0x000000FF); // opaque, and not reported
    EXPECT_EQ(b.couleur(), 0xFF0000FFu);
    EXPECT_TRUE(choisies.empty());
    ASSERT_NE(b.menu(), nullptr);
    const QList<QAction *> actions = b.menu()->actions();
    ASSERT_EQ(actions.size(), 3); // the swatches, a separator, the colour dialog
    EXPECT_EQ(actions.back()->text(), u"Autres couleurs…");
    auto *grille = qobject_cast<QWidgetAction *>(actions.front())->defaultWidget();
    const QList<QToolButton *> pastilles = grille->findChildren<QToolButton *>();
    ASSERT_EQ(pastilles.size(), 16);
    pastilles[9]->click();
    EXPECT_EQ(choisies, (std::vector<TAlphaColor>{TboutonCouleur::CouleursUsuelles()[9]}));
    EXPECT_EQ(b.couleur(), 0xFFFF0000u);
    b.choisitCouleur(0x12345678);
    EXPECT_EQ(choisies.back(), 0xFF345678u);
}
