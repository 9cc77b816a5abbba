#include "vues_fixture.h"

// The window made under the views' service asks it, not the base class, for its views.
TEST_F(VuesDemarrees, LaFenetreDemarreSousLeServiceDesVues)
{
    EXPECT_EQ(&ServiceVues(), &service);
    demarre();
    EXPECT_TRUE(fenetre->isVisible());
}
