/*
 * Checks that ReglagesProgramme starts with an empty Langue, LanguePstCirc at fr and no valid
 * version-check date.
 */
#include "app/reglagesProgramme.h"

#include <gtest/gtest.h>

TEST(ReglagesProgramme, StartAtTheirInitialValues)
{
    EXPECT_TRUE(ReglagesProgramme.Langue.isEmpty());
    EXPECT_EQ(ReglagesProgramme.LanguePstCirc, TLanguagePstCirc::fr);
    EXPECT_FALSE(ReglagesProgramme.DateVerifVersion.isValid()); // none yet
}
