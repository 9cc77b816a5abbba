/*
 * Checks that EsystemeLineaireError is caught as Exception, exposing its message both as Message
 * and through what().
 */
#include "numerics/constmes.h"
#include "numerics/exceptions.h"

#include <gtest/gtest.h>

TEST(Exceptions, AllDeriveFromOneBaseAndCarryTheirMessage)
{
    try {
        throw EsystemeLineaireError(constmes::erSystemeLineaire);
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message, QStringLiteral("Erreur résolution système linéaire"));
        EXPECT_STREQ(e.what(), "Erreur résolution système linéaire");
    }
}
