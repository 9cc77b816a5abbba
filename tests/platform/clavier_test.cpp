#include "platform/clavier.h"

#include <gtest/gtest.h>

TEST(EtatTouches, OffscreenHoldsNoModifier)
{
    EXPECT_EQ(EtatTouches(), TShiftState());
    EXPECT_FALSE(ToucheShift());
}
