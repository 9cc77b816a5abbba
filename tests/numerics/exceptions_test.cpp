#include "numerics/constmes.h"
#include "numerics/exceptions.h"

#include <gtest/gtest.h>

#include <type_traits>

TEST(Exceptions, AllDeriveFromOneBaseAndCarryTheirMessage)
{
    try {
        throw EsystemeLineaireError(constmes::erSystemeLineaire);
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message, QStringLiteral("Erreur résolution système linéaire"));
        EXPECT_STREQ(e.what(), "Erreur résolution système linéaire");
    }
}

// Every class of the list is one of the program's errors: the sound reader's two included,
// the one nothing raises as well as EWavError.
TEST(Exceptions, EveryClassIsAnErrorOfTheProgram)
{
    auto attrape = [](auto &&leve) -> QString {
        try {
            leve();
        } catch (const Exception &e) {
            return e.Message;
        }
        return {};
    };
    EXPECT_EQ(attrape([] { throw EWaveError(QStringLiteral("onde")); }), u"onde");
    EXPECT_EQ(attrape([] { throw EWavError(QStringLiteral("wav")); }), u"wav");
    EXPECT_EQ(attrape([] { throw EGetFloatError(QStringLiteral("nombre")); }), u"nombre");
    static_assert(!std::is_same_v<EWaveError, EWavError>);
}
